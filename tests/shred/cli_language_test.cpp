// tessivane-shred speaks the language of the user's locale: German under a
// German locale (its help, its refusals, the engine's reasons, its summary),
// English under the C locale.

#include "clirunner.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace clirunner;
using namespace treehelpers;

namespace {

// Locale variables and their values.
using LocaleValues = std::vector<std::pair<const char*, const char*>>;

// The locale variables of the programs this test starts, set for the test
// and given back after it.
class LocaleFor {
public:
    explicit LocaleFor(const LocaleValues& values)
    {
        for (const char* name : kNames) {
            const char* before = std::getenv(name);
            m_before.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            ::setenv(name, value, 1);
    }
    ~LocaleFor()
    {
        for (const auto& [name, value] : m_before)
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    LocaleFor(const LocaleFor&) = delete;
    LocaleFor& operator=(const LocaleFor&) = delete;

    static constexpr const char* kNames[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"};

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_before;
};

// German as a person sets it; where the system has no German locale, the
// language list over a UTF-8 locale it always has.
LocaleValues german()
{
    if (locale_t de = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr)) {
        ::freelocale(de);
        return {{"LANG", "de_DE.UTF-8"}};
    }
    return {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "de"}};
}

enum class Way { Piped, OnTerminal };

// One thing the program says, in both languages.
struct SpokenCase {
    const char* what;
    std::vector<std::string> args; // "DIR": the test's folder, "FILE": a file in it
    Way way;
    int status;
    const char* english;
    const char* german;
    friend void PrintTo(const SpokenCase& c, std::ostream* os) { *os << c.what; }
};

class CliLanguageTest : public TempFolderTest, public ::testing::WithParamInterface<SpokenCase> {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        dir = root + "/A";
        makeDir(dir);
        writeFile(dir + "/a1", "a1");
    }

    Outcome run(const SpokenCase& c) const
    {
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "DIR" ? dir : a == "FILE" ? dir + "/a1" : a);
        // No --yes without a terminal: a refusal that did not come stops at
        // the confirmation.
        return c.way == Way::OnTerminal ? runOnTerminal(std::move(args), "\n") : runPiped(std::move(args), dir);
    }

    std::string dir;
};

} // namespace

TEST_P(CliLanguageTest, GermanUnderAGermanLocale)
{
    const SpokenCase& c = GetParam();
    const LocaleFor locale(german());
    const Outcome o = run(c);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.german), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find(c.english), std::string::npos) << o.output;
}

TEST_P(CliLanguageTest, EnglishUnderTheCLocale)
{
    const SpokenCase& c = GetParam();
    const LocaleFor locale(LocaleValues{{"LANG", "C"}});
    const Outcome o = run(c);
    EXPECT_EQ(o.status, c.status) << o.output;
    EXPECT_NE(o.output.find(c.english), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find(c.german), std::string::npos) << o.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliLanguageTest,
    ::testing::Values(
        SpokenCase{"help", {"--help"}, Way::Piped, 0, "Usage: tessivane-shred [OPTION]", "Aufruf: tessivane-shred [OPTION]"},
        SpokenCase{"usage error", {"-n", "0", "DIR"}, Way::Piped, 2,
                   "the pass count must be a whole number from 1 to 50, not '0'",
                   "die Zahl der Durchgänge muss eine ganze Zahl von 1 bis 50 sein, nicht '0'"},
        SpokenCase{"no terminal to confirm on", {"DIR"}, Way::Piped, 3,
                   "no terminal to confirm on; nothing was changed",
                   "kein Terminal für die Bestätigung; es wurde nichts verändert"},
        // The engine's own reason, and the front end's line around it.
        SpokenCase{"refused by the engine", {"."}, Way::Piped, 2,
                   "refused: '.' and '..' name a folder by where it stands",
                   "abgelehnt: '.' und '..' benennen einen Ordner nach seiner Lage"},
        SpokenCase{"counted confirmation", {"FILE"}, Way::OnTerminal, 3,
                   "1 entry: 1 file will be overwritten 8 times and deleted",
                   "1 Eintrag: 1 Datei – 8 Mal überschrieben und gelöscht"},
        SpokenCase{"summary", {"--yes", "DIR"}, Way::OnTerminal, 0, "Shredded 1 file and 1 folder.",
                   "Geschreddert: 1 Datei und 1 Ordner."}));
