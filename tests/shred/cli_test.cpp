// Drives the tessivane-shred binary through a pipe and through a pseudo-terminal.

#include "clirunner.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace clirunner;
using namespace treehelpers;

namespace {

// The lines of `text` that begin with `prefix`, without it.
std::vector<std::string> linesAfter(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

class CliTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        A = root + "/A";
        makeDir(A);
        writeFile(A + "/a1", "a1");
    }

    std::string A;
};

struct UsageCase {
    std::vector<std::string> args;
    friend void PrintTo(const UsageCase& c, std::ostream* os)
    {
        for (const auto& a : c.args)
            *os << a << ' ';
    }
};

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};


} // namespace

// The arguments with DIR standing for the test's folder.
std::vector<std::string> inFolder(std::vector<std::string> args, const std::string& folder)
{
    for (std::string& a : args)
        if (a == "DIR")
            a = folder;
    return args;
}

TEST_P(CliUsageTest, IsAUsageErrorAndChangesNothing)
{
    const Outcome o = runPiped(inFolder(GetParam().args, A));
    EXPECT_EQ(o.status, 2) << o.output;
    // One line that says what is wrong, one that says where help is.
    const std::string tryHelp = "Try 'tessivane-shred --help'.\n";
    EXPECT_EQ(o.output.rfind("tessivane-shred: ", 0), 0u) << o.output;
    ASSERT_GE(o.output.size(), tryHelp.size());
    EXPECT_EQ(o.output.substr(o.output.size() - tryHelp.size()), tryHelp) << o.output;
    EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 2) << o.output;
    EXPECT_TRUE(exists(A + "/a1"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliUsageTest,
    ::testing::Values(UsageCase{{}}, UsageCase{{"--yes"}}, UsageCase{{"--passes", "0", "DIR"}},
                      UsageCase{{"--passes", "51", "DIR"}}, UsageCase{{"--passes=8x", "DIR"}}, UsageCase{{"--passes"}},
                      UsageCase{{"--force", "DIR"}}, UsageCase{{"--force-rep", "DIR"}}, UsageCase{{"-x", "DIR"}},
                      UsageCase{{"-n", "DIR"}}, UsageCase{{"--report", "DIR"}},
                      UsageCase{{"-yn", "9x", "DIR"}}, UsageCase{{"--yes=1", "DIR"}}, UsageCase{{"DIR", "--passes"}},
                      UsageCase{{"--jobs", "0", "DIR"}}, UsageCase{{"-j", "65", "DIR"}},
                      // What was given is quoted escaped, on the one line.
                      UsageCase{{"--passes=8\n\x1b[2J", "DIR"}}, UsageCase{{"--new\nline", "DIR"}}));

// The message names the option as it was written, wherever it stands.
struct OptionErrorCase {
    std::vector<std::string> args;
    const char* message;
    friend void PrintTo(const OptionErrorCase& c, std::ostream* os)
    {
        for (const auto& a : c.args)
            *os << a << ' ';
    }
};

class CliOptionErrorTest : public CliTest, public ::testing::WithParamInterface<OptionErrorCase> {};

TEST_P(CliOptionErrorTest, NamesTheOptionAsWritten)
{
    const Outcome o = runPiped(inFolder(GetParam().args, A));
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_EQ(o.output, std::string("tessivane-shred: ") + GetParam().message + "\nTry 'tessivane-shred --help'.\n");
    EXPECT_TRUE(exists(A + "/a1"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliOptionErrorTest,
    ::testing::Values(
        OptionErrorCase{{"nope", "--bogus"}, "unknown option '--bogus'"},
        OptionErrorCase{{"nope", "--jobs"}, "option '--jobs' needs a value"},
        OptionErrorCase{{"DIR", "nope", "-j"}, "option '-j' needs a value"},
        OptionErrorCase{{"DIR", "-x"}, "unknown option '-x'"}, OptionErrorCase{{"DIR", "-yx"}, "unknown option '-x'"},
        OptionErrorCase{{"DIR", "-yn"}, "option '-n' needs a value"},
        OptionErrorCase{{"DIR", "--yes=1"}, "option '--yes' takes no value"},
        OptionErrorCase{{"DIR", "--ver"}, "option '--ver' is ambiguous"},
        OptionErrorCase{{"DIR", "--passes=0"}, "the pass count must be a whole number from 1 to 50, not '0'"},
        OptionErrorCase{{"DIR", "--new\nline=\xff"}, "unknown option '--new\\nline'"},
        OptionErrorCase{{"-n", "9x\xff", "DIR"}, "the pass count must be a whole number from 1 to 50, not '9x\\xFF'"}));

TEST_F(CliTest, WithoutTerminalOrYesItRefuses)
{
    const Outcome o = runPiped({A});
    EXPECT_EQ(o.status, 3) << o.output;
    EXPECT_TRUE(exists(A + "/a1"));
}

TEST_F(CliTest, ConfirmationMustBeTypedExactly)
{
    for (const char* wrong : {"confirm delete\n", " Confirm Delete\n", "Confirm Delete \n", "\n"}) {
        const Outcome o = runOnTerminal({A}, wrong);
        EXPECT_EQ(o.status, 3) << wrong << o.output;
        EXPECT_NE(o.output.find("tessivane-shred: not confirmed; nothing was changed"), std::string::npos) << o.output;
        EXPECT_TRUE(exists(A + "/a1"));
    }
    const Outcome o = runOnTerminal({"--passes", "9", A}, "Confirm Delete\n");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(exists(A));
}

TEST_F(CliTest, YesRunsAndLoggedFailuresGoToStandardError)
{
    writeFile(root + "/other", "x");
    ::link((root + "/other").c_str(), (A + "/linked").c_str());
    const Outcome failed = runPiped({"--yes", "--", A});
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(
        failed.output.find("tessivane-shred: cannot shred '" + A + "/linked': refused: the file has 2 hard links"),
        std::string::npos)
        << failed.output;
    EXPECT_FALSE(exists(A + "/a1"));

    ::unlink((A + "/linked").c_str());
    const Outcome clean = runPiped({"--yes", A});
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_FALSE(exists(A));
    EXPECT_TRUE(exists(root + "/other"));
    // Not on a terminal: no summary line.
    EXPECT_EQ(clean.output.find("Shredded"), std::string::npos) << clean.output;
    // Every line is a message, and every message says whose it is.
    for (const Outcome* o : {&failed, &clean}) {
        std::istringstream lines(o->output);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("tessivane-shred: ", 0), 0u) << line;
    }
}

TEST_F(CliTest, EachFailingItemIsPrintedOnceAndLogWritesTheLogLinesToANewFile)
{
    // Refused deep inside two checked folders, each of which stays for it.
    makeDir(A + "/B");
    writeFile(root + "/other", "x");
    ::link((root + "/other").c_str(), (A + "/B/linked").c_str());
    const std::string logPath = root + "/run.log";
    const Outcome o = runPiped({"--yes", "--log", logPath, A});
    EXPECT_EQ(o.status, 1) << o.output;
    const std::string line = "tessivane-shred: cannot shred '" + A + "/B/linked': refused: the file has 2 hard links";
    const std::size_t first = o.output.find(line);
    ASSERT_NE(first, std::string::npos) << o.output;
    EXPECT_EQ(o.output.find(line, first + 1), std::string::npos) << o.output;
    // The log file: the log's own lines, for scripts; the user's alone.
    EXPECT_EQ(readFile(logPath), "Error attempting to delete file '" + A +
                                     "/B/linked'.|refused: the file has 2 hard links; overwriting it would change "
                                     "files outside the selection\n");
    struct stat st {};
    ASSERT_EQ(::stat(logPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A log that exists is never replaced, and the run does not start.
    writeFile(A + "/again", "again");
    const Outcome taken = runPiped({"--yes", "--log", logPath, A + "/again"});
    EXPECT_EQ(taken.status, 2) << taken.output;
    EXPECT_NE(taken.output.find("cannot create the log"), std::string::npos) << taken.output;
    EXPECT_EQ(readFile(A + "/again"), "again");
}

TEST_F(CliTest, HelpAndVersionAnswerOnStandardOutput)
{
    const Outcome help = runPiped({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"Usage: tessivane-shred [OPTION]... [--] PATH...", "-n, --passes=N", "-y, --yes",
                             "-v, --verbose", "--dry-run", "--version", "Exit status:", "130", "Example:"})
        EXPECT_NE(help.output.find(part), std::string::npos) << part << "\n" << help.output;
    const Outcome version = runPiped({"--version"});
    EXPECT_EQ(version.status, 0);
    // The GNU layout: name and version, copyright, licence, warranty.
    EXPECT_EQ(version.output, "tessivane-shred (Tessivane) " TESSIVANE_VERSION
                              "\n"
                              "Copyright (C) 2026 The Tessivane developers.\n"
                              "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                              "This is free software: you are free to change and redistribute it.\n"
                              "There is NO WARRANTY, to the extent permitted by law.\n");
    // Asked for help among paths, it still only helps.
    EXPECT_EQ(runPiped({"--yes", A, "--help"}).status, 0);
    EXPECT_TRUE(exists(A + "/a1"));
}

TEST_F(CliTest, ShortOptionsAndOptionsAfterPaths)
{
    writeFile(root + "/b", "b");
    writeFile(root + "/-dash", "d");
    writeFile(root + "/-y", "y");
    // Options after a path count; after "--" everything is a path.
    const Outcome o = runPiped({"A", "-yn9", "--", "b", "-dash"}, root);
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(exists(A));
    EXPECT_FALSE(exists(root + "/b"));
    EXPECT_FALSE(exists(root + "/-dash"));
    EXPECT_TRUE(exists(root + "/-y"));
}

TEST_F(CliTest, OnATerminalASummaryLineEndsTheRun)
{
    makeDir(A + "/B");
    writeFile(A + "/B/b1", "b1");
    writeFile(root + "/other", "x");
    ::link((root + "/other").c_str(), (A + "/B/linked").c_str());
    const Outcome o = runOnTerminal({"-n", "8", A}, "Confirm Delete\n");
    EXPECT_EQ(o.status, 1) << o.output;
    // a1 and b1 are gone; B and A stay around the refused file, which the
    // log names three times (its entry, B's walk, A's walk).
    EXPECT_NE(o.output.find("Shredded 2 files and 0 folders; 1 item failed."), std::string::npos) << o.output;

    ::unlink((A + "/B/linked").c_str());
    const Outcome clean = runOnTerminal({A}, "Confirm Delete\n");
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_NE(clean.output.find("Shredded 0 files and 2 folders."), std::string::npos) << clean.output;
}

TEST_F(CliTest, TheSummaryCountsLinksApartFromFiles)
{
    ::symlink("/etc/hostname", (A + "/to-hostname").c_str());
    ::symlink("a1", (A + "/to-a1").c_str());
    ::mkfifo((A + "/fifo").c_str(), 0600);
    const Outcome o = runOnTerminal({A}, "Confirm Delete\n");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("Shredded 1 file, 2 links, 1 special file and 1 folder."), std::string::npos) << o.output;
    EXPECT_FALSE(exists(A));
}

// The question names what is overwritten (files) and what is only removed
// (folders, links, FIFOs), with the right plurals.
struct PromptCase {
    const char* tree; // f: a file, l: a link, p: a FIFO, d: a folder holding a file
    const char* question;
};

class CliPromptTest : public CliTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(CliPromptTest, SaysWhatIsOverwrittenAndWhatIsRemoved)
{
    const std::string top = root + "/top";
    makeDir(top);
    int n = 0;
    for (const char* c = GetParam().tree; *c; ++c) {
        const std::string item = top + "/" + *c + std::to_string(n++);
        if (*c == 'f')
            writeFile(item, "x");
        else if (*c == 'l')
            ::symlink("/etc/hostname", item.c_str());
        else if (*c == 'p')
            ::mkfifo(item.c_str(), 0600);
        else if (*c == 'd') {
            makeDir(item);
            writeFile(item + "/inner", "y");
        }
    }
    const auto before = snapshot(top);
    const Outcome o = runOnTerminal({"-n", "9", top}, "no\n");
    EXPECT_EQ(o.status, 3) << o.output;
    EXPECT_NE(o.output.find(std::string(GetParam().question) + " This cannot be undone.\r\n"
                                                               "Type the words Confirm Delete to go on: "),
              std::string::npos)
        << o.output;
    EXPECT_EQ(snapshot(top), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliPromptTest,
    ::testing::Values(
        PromptCase{"", "1 entry: 1 folder will be removed."},
        PromptCase{"f", "2 entries: 1 file will be overwritten 9 times and deleted; 1 folder will be removed."},
        PromptCase{"ff", "3 entries: 2 files will be overwritten 9 times and deleted; 1 folder will be removed."},
        PromptCase{"fl",
                   "3 entries: 1 file will be overwritten 9 times and deleted; 1 link and 1 folder will be "
                   "removed."},
        PromptCase{"lld",
                   "5 entries: 1 file will be overwritten 9 times and deleted; 2 links and 2 folders will be "
                   "removed."},
        PromptCase{"lp", "3 entries: 1 link, 1 special file and 1 folder will be removed."}));

// Ctrl-D or Ctrl-C at the question: the question's line is ended before
// anything else is said, and nothing is changed.
TEST_F(CliTest, CtrlDOrCtrlCAtTheQuestionEndsItsLineFirst)
{
    const struct {
        const char* typed;
        int status;
    } cases[] = {{"\x04", 3}, {"\x03", 128 + SIGINT}};
    const std::string question = "Type the words Confirm Delete to go on: ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        int master = -1;
        const pid_t pid = startOnTerminal({A}, master);
        ASSERT_GT(pid, 0);
        std::string output = readUntil(master, question);
        (void)!::write(master, c.typed, 1);
        output += drain(master);
        ::close(master);
        EXPECT_EQ(waitFor(pid), c.status) << output;
        const std::size_t after = output.find(question);
        ASSERT_NE(after, std::string::npos) << output;
        // What the terminal echoes (^C), then the end of the line.
        const std::string rest = output.substr(after + question.size());
        EXPECT_EQ(rest.substr(rest.find_first_not_of("^CD")),
                  "\r\ntessivane-shred: not confirmed; nothing was changed\r\n")
            << output;
        EXPECT_TRUE(exists(A + "/a1"));
    }
}

// -v names each item as its turn destroys it, in the run's order, as
// --dry-run listed them; what the run refuses the dry run names with the
// run's own reason on standard error, keeps off its list (and the folder
// that would still hold it), and ends with the run's status.
TEST_F(CliTest, DryRunListsWhatTheRunThenShredsAndChangesNothing)
{
    makeDir(A + "/B");
    writeFile(A + "/B/b1", "b1");
    writeFile(A + "/new\nline\xff", "odd");
    ::symlink("/etc/hostname", (A + "/B/to-hostname").c_str());
    writeFile(root + "/loose", "loose");
    writeFile(root + "/other", "x");
    ::link((root + "/other").c_str(), (A + "/linked").c_str());
    makeDir(root + "/C");
    writeFile(root + "/C/c1", "c1");
    // As root: a device node and an immutable file, each refused by the run.
    std::vector<std::string> refused{A + "/linked"};
    if (::mknod((root + "/C/null").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0)
        refused.push_back(root + "/C/null");
    writeFile(root + "/C/fixed", "fixed");
    const bool immutable = std::system(("chattr +i " + root + "/C/fixed 2>/dev/null").c_str()) == 0;
    if (immutable)
        refused.push_back(root + "/C/fixed");
    const bool cHoldsRefused = refused.size() > 1;
    const std::vector<std::string> args{A, root + "/loose", root + "/C"};

    const auto before = snapshot(root);
    std::vector<std::string> dry{"--dry-run"};
    dry.insert(dry.end(), args.begin(), args.end());
    const Outcome listed = runPiped(dry);
    EXPECT_EQ(listed.status, 1) << listed.output;
    EXPECT_EQ(snapshot(root), before);
    std::vector<std::string> lines;
    for (const std::string& line : linesAfter(listed.output, ""))
        if (line.rfind("tessivane-shred: ", 0) != 0)
            lines.push_back(line);
    for (const std::string& path : refused) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), path), 0) << path;
        EXPECT_NE(listed.output.find("tessivane-shred: the run would not shred '" + path + "': "), std::string::npos)
            << listed.output;
    }
    EXPECT_NE(listed.output.find("hard links"), std::string::npos) << listed.output;
    // Every other entry once: the contents of a folder before the folder,
    // the typed paths in their order, names escaped; A and C hold what stays.
    ASSERT_EQ(lines.size(), cHoldsRefused ? 7u : 8u) << listed.output;
    EXPECT_EQ(lines[5], root + "/loose");
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_EQ(at(A), static_cast<long>(lines.size()));
    EXPECT_EQ(at(root + "/C") == static_cast<long>(lines.size()), cHoldsRefused);
    for (const char* inside : {"/a1", "/B", "/new\\nline\\xFF"})
        EXPECT_LT(at(A + inside), 5) << inside;
    for (const char* inside : {"/B/b1", "/B/to-hostname"})
        EXPECT_LT(at(A + inside), at(A + "/B")) << inside;

    // The run takes them in the same order, names each one the dry run
    // listed and nothing else, and leaves what the dry run said it would.
    std::vector<std::string> run{"--yes", "-v"};
    run.insert(run.end(), args.begin(), args.end());
    const Outcome shredded = runPiped(run);
    if (immutable)
        std::system(("chattr -i " + root + "/C/fixed").c_str());
    EXPECT_EQ(shredded.status, 1) << shredded.output;
    std::vector<std::string> named;
    for (const std::string& line : linesAfter(shredded.output, "")) {
        for (const char* verb : {"shredded '", "removed folder '", "removed link '"})
            if (line.rfind(verb, 0) == 0 && line.back() == '\'')
                named.push_back(line.substr(std::strlen(verb), line.size() - std::strlen(verb) - 1));
    }
    EXPECT_EQ(named, lines) << shredded.output;
    EXPECT_NE(shredded.output.find("removed link '" + A + "/B/to-hostname'"), std::string::npos);
    EXPECT_NE(shredded.output.find("removed folder '" + A + "/B'"), std::string::npos);
    for (const std::string& path : refused)
        EXPECT_TRUE(exists(path)) << path;
}

// A dry run as an ordinary user: what it cannot remove is named with the
// run's reason, and no folder's mode is touched to list it.
TEST_F(CliTest, DryRunAsAnOrdinaryUserNamesWhatTheRunCouldNotRemove)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    makeDir(A + "/locked");
    writeFile(A + "/locked/l1", "l1");
    ::chmod((A + "/locked").c_str(), 0);
    ::chmod(root.c_str(), 0755);
    const auto before = snapshot(root);
    const Outcome o = runPiped({"--reuid=65534", "--regid=65534", "--clear-groups", TESSIVANE_SHRED_BIN, "--dry-run", A},
                               {}, "/usr/bin/setpriv");
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find("the run would not shred '" + A + "/a1': refused before overwriting: there is no "
                            "permission to remove names from its folder"),
              std::string::npos)
        << o.output;
    EXPECT_EQ(snapshot(root), before);
    ::chmod((A + "/locked").c_str(), 0700);
}

// A stop signal in the middle of a wipe: the run stops at its next
// checkpoint, names what it left partly overwritten and ends as a shell
// reports a program ended by that signal.
class CliStopSignalTest : public CliTest, public ::testing::WithParamInterface<StopSignalCase> {};

TEST_P(CliStopSignalTest, NamesThePartlyOverwrittenFileAndExitsWith128PlusTheSignal)
{
    const StopSignalCase& c = GetParam();
    // Written in full (holes would be skipped) and overwritten 50 times: the
    // run is stopped long before it is done.
    const std::string big = root + "/big";
    const std::string original(std::size_t(16) << 20, 'b');
    writeFile(big, original);
    int master = -1;
    const pid_t pid = startOnTerminal({"--yes", "-n", "50", big}, master, c.ignoredAtStart);
    ASSERT_GT(pid, 0);
    // The signals once the progress line shows the file's overwriting under way.
    std::string output = readUntilPercent(master, 1, 99);
    ASSERT_TRUE(somePercentBetween(output, 1, 99)) << output;
    const int status = stopWith(c.sent, pid, master, output);
    EXPECT_EQ(status, c.status) << output;
    EXPECT_NE(output.find(std::string("tessivane-shred: interrupted by ") + c.name + "; '" + big +
                          "' was left partly overwritten and was not deleted"),
              std::string::npos)
        << output;
    ASSERT_TRUE(exists(big));
    EXPECT_NE(readFile(big), original);
}

INSTANTIATE_TEST_SUITE_P(Table, CliStopSignalTest,
                         ::testing::Values(StopSignalCase{{SIGINT}, 0, 130, "SIGINT"},
                                           StopSignalCase{{SIGTERM}, 0, 143, "SIGTERM"},
                                           StopSignalCase{{SIGHUP}, 0, 129, "SIGHUP"},
                                           // Two at once (`timeout`, a process-group kill): one request.
                                           StopSignalCase{{SIGTERM, SIGTERM}, 0, 143, "SIGTERM"},
                                           StopSignalCase{{SIGINT, SIGTERM}, 0, 130, "SIGINT"},
                                           // Started under nohup: a hang-up goes unnoticed; Ctrl-C still stops.
                                           StopSignalCase{{SIGHUP, SIGINT}, SIGHUP, 130, "SIGINT"}));

TEST_F(CliTest, PathsThatCannotBeExaminedAreNamedAndEndWithStatusOne)
{
    const Outcome missing = runPiped({"--yes", A, root + "/missing"});
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("cannot shred '" + root + "/missing': No such file or directory"), std::string::npos)
        << missing.output;
    EXPECT_FALSE(exists(A)); // the rest was still shredded

    const Outcome nothing = runPiped({"--yes", root + "/missing"});
    EXPECT_EQ(nothing.status, 1) << nothing.output;
    EXPECT_NE(nothing.output.find("nothing to shred"), std::string::npos) << nothing.output;
}

TEST_F(CliTest, ProtectedPathsAreRefusedBeforeAnythingIsListed)
{
    // Without --yes and without a terminal: a refusal exits 2; a missing
    // refusal would stop at the confirmation (3) and change nothing.
    ::symlink("/", (root + "/to-root").c_str());
    const std::vector<std::vector<std::string>> cases = {
        {"/"}, {"/proc"}, {"/sys"}, {"."}, {A + "/.."}, {root + "/to-root/"}, {A, "/dev"},
    };
    for (const auto& args : cases) {
        const Outcome o = runPiped(args);
        EXPECT_EQ(o.status, 2) << args.back() << "\n" << o.output;
        EXPECT_NE(o.output.find("'" + args.back() + "' refused: "), std::string::npos) << o.output;
        EXPECT_TRUE(exists(A + "/a1"));
    }
}

TEST_F(CliTest, ControlCharactersInNamesAreShownEscaped)
{
    const std::string name = A + "/new\nline\x1b[31m";
    writeFile(name, "x");
    ::link(name.c_str(), (root + "/other").c_str());
    const Outcome o = runPiped({"--yes", A});
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find("'" + A + "/new\\nline\\x1B[31m'"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find('\x1b'), std::string::npos);
}

TEST_F(CliTest, NamesThatWouldReorderOrSteerTheLineAreShownByTheirBytes)
{
    // Not there: each gets its "cannot shred" line and nothing is changed.
    const struct {
        std::string name, shown;
    } cases[] = {
        {"invoice\xe2\x80\xaetxt.exe", "invoice\\xE2\\x80\\xAEtxt.exe"}, // right-to-left override
        {"csi\xc2\x9b[2J", "csi\\xC2\\x9B[2J"},                          // C1 control as UTF-8
        {"raw\x9b[2J", "raw\\x9B[2J"},                                   // C1 control as a byte
        {"back\\slash", "back\\\\slash"},
        {"\xd0\xbf\xd0\xb8\xd1\x81\xd1\x8c\xd0\xbc\xd0\xbe",
         "\xd0\xbf\xd0\xb8\xd1\x81\xd1\x8c\xd0\xbc\xd0\xbe"}, // stays readable
    };
    std::vector<std::string> args{"--yes"};
    for (const auto& c : cases)
        args.push_back(root + "/" + c.name);
    const Outcome o = runPiped(args);
    EXPECT_EQ(o.status, 1) << o.output;
    for (const auto& c : cases)
        EXPECT_NE(o.output.find("cannot shred '" + root + "/" + c.shown + "': No such file or directory"),
                  std::string::npos)
            << o.output;
    for (const char* raw : {"\xe2\x80\xae", "\x9b"})
        EXPECT_EQ(o.output.find(raw), std::string::npos) << o.output;
}

namespace {

// Runs tessivane-shred --yes as the unprivileged user "nobody" on a tree that
// user owns; empty when that cannot be done here.
std::optional<Outcome> runAsNobody(const std::string& top, std::vector<std::string> args)
{
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
        return std::nullopt;
    if (std::system(("chown -R 65534:65534 '" + top + "'").c_str()) != 0)
        return std::nullopt;
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", TESSIVANE_SHRED_BIN, "--yes"});
    return runPiped(std::move(args), {}, "/usr/bin/setpriv");
}

} // namespace

namespace {

// Whether another user can reach `path`: every folder above it lets anyone
// search it (a private TMPDIR does not).
bool reachableByOthers(const std::string& path)
{
    for (std::string up = path; !up.empty() && up != "/";) {
        up = up.substr(0, up.rfind('/'));
        struct stat st {};
        if (::stat(up.empty() ? "/" : up.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
    }
    return true;
}

} // namespace

TEST_F(CliTest, OwnReadOnlyAndLockedFoldersAreShreddedLikeAnyOther)
{
    // The temporary folder itself must be reachable by the other user.
    ::chmod(root.c_str(), 0755);
    if (!reachableByOthers(root))
        GTEST_SKIP() << "another user cannot reach " << root << " (a private TMPDIR)";
    const std::string top = root + "/mine";
    makeDir(top);
    makeDir(top + "/ro");
    writeFile(top + "/ro/f1", "f1");
    writeFile(top + "/ro/f2", "f2");
    makeDir(top + "/locked");
    makeDir(top + "/locked/inner");
    writeFile(top + "/locked/inner/f3", "f3");
    if (std::system(("chown -R 65534:65534 '" + top + "'").c_str()) != 0)
        GTEST_SKIP() << "cannot hand the tree to another user";
    ::chmod((top + "/ro").c_str(), 0555);
    ::chmod((top + "/locked/inner").c_str(), 0000);
    ::chmod((top + "/locked").c_str(), 0000);
    const auto o = runAsNobody(top, {top + "/ro", top + "/locked"});
    if (!o)
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    EXPECT_EQ(o->status, 0) << o->output;
    EXPECT_FALSE(exists(top + "/ro"));
    EXPECT_FALSE(exists(top + "/locked"));
}

TEST_F(CliTest, PathThatCannotBeExaminedIsReportedWithTheReason)
{
    ::chmod(root.c_str(), 0755);
    if (!reachableByOthers(root))
        GTEST_SKIP() << "another user cannot reach " << root << " (a private TMPDIR)";
    const std::string shut = root + "/shut";
    makeDir(shut);
    writeFile(shut + "/g", "g");
    ::chmod(shut.c_str(), 0700); // root's, and no search for anyone else
    const auto o = runAsNobody(shut + "/g", {shut + "/g"});
    if (!o)
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    EXPECT_EQ(o->status, 1) << o->output;
    EXPECT_NE(o->output.find("cannot shred '" + shut + "/g': Permission denied"), std::string::npos) << o->output;
    EXPECT_TRUE(exists(shut + "/g"));
}
