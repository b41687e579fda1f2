/*
 * Tests Intake, which turns paths, argument lists and command-line text into entries of a cFiles
 * list, and SplitCommandLine, which breaks command-line text into pieces. Each fixture test lets
 * one Intake fill the fixture's list and compares the resulting paths, in list order, after
 * removing the temporary root. The list puts each folder after everything inside it, merges
 * repeated names, and drops arguments that name nothing. The split table pins down how quotes,
 * spaces and backslashes are handled.
 */
#include "shred/list/intake.h"
#include "shred/system/paths.h"
#include "treefixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

using namespace tessivane;
using namespace treehelpers;

namespace {

// Removes `strip` only where a path begins with it. For example, with root "/tmp/r", "/tmp/r/A/a1"
// becomes "/A/a1". An empty `strip` leaves every path whole.
std::vector<std::string> entries(const cFiles& list, const std::string& strip = {})
{
    std::vector<std::string> out;
    for (const cFile& f : list)
        out.push_back(f.File().rfind(strip, 0) == 0 ? f.File().substr(strip.size()) : f.File());
    return out;
}

class IntakeTest : public TreeFixture {
protected:
    // Adds its entries to the fixture's list, which the tests then read.
    Intake intake{list};
};

} // namespace

TEST_F(IntakeTest, FolderFollowsItsContents)
{
    // Contents come before their folder, deepest first, so deleting in list order finds each
    // folder already empty.
    intake.EnumerateFolder(root + "/A");
    EXPECT_EQ(entries(list, root), (std::vector<std::string>{"/A/B/b1", "/A/B", "/A/a1", "/A"}));
    for (const cFile& f : list) {
        EXPECT_TRUE(f.Delete());
        // In this tree only the file names end in '1'. Every other entry must be a folder.
        EXPECT_EQ(f.IsFolder(), f.File().back() != '1') << f.File();
    }
}

TEST_F(IntakeTest, RepeatedPathsAddNothing)
{
    // The first path already covers B and a1, so the later mentions add nothing and keep the order
    // it set.
    intake.TakeArguments({root + "/A", root + "/A/B", root + "/A", root + "/A/a1"});
    EXPECT_EQ(entries(list, root), (std::vector<std::string>{"/A/B/b1", "/A/B", "/A/a1", "/A"}));
}

TEST_F(IntakeTest, EmptyFolderGivesOneFolderEntry)
{
    makeDir(root + "/E");
    intake.TakePath(root + "/E");
    ASSERT_EQ(list.Count(), 1u);
    // The single entry is Item(1), so Item counts from 1.
    EXPECT_TRUE(list.Item(1).IsFolder());
}

TEST_F(IntakeTest, TrailingSeparatorStaysOnTheFolderEntryOnly)
{
    intake.TakePath(root + "/A/B/");
    // The typed trailing separator stays on the folder's own entry. Its child is still joined with
    // a single separator.
    EXPECT_EQ(entries(list, root), (std::vector<std::string>{"/A/B/b1", "/A/B/"}));
}

// "data/../data/A" is listed, shown and recorded as the folder it names;
// the last component is never followed.
TEST_F(IntakeTest, ATypedPathIsTakenAsTheSystemResolvesIt)
{
    ::symlink((root + "/A").c_str(), (root + "/toA").c_str());
    // The dot-dot steps are resolved, but the final link toA is kept as one entry and is not
    // walked.
    intake.TakeArguments({root + "/A/B/../B/b1", root + "/toA/B/../../toA"});
    EXPECT_EQ(entries(list, root), (std::vector<std::string>{"/A/B/b1", "/toA"}));

    // A relative path, from the working folder.
    cFiles typed;
    Intake fromHere(typed);
    // Saves the working folder so it can be restored after the relative path is taken.
    const std::unique_ptr<char, decltype(&::free)> before(::getcwd(nullptr, 0), &::free);
    ASSERT_EQ(::chdir((root + "/A").c_str()), 0);
    // From root/A, "../.." goes to root's parent, then back down through root's own name. The path
    // therefore names root/A/B, and it is listed with absolute paths.
    fromHere.TakePath("../../" + std::string(LastName(root)) + "/A/../A/B");
    ASSERT_EQ(::chdir(before.get()), 0);
    EXPECT_EQ(entries(typed, root), (std::vector<std::string>{"/A/B/b1", "/A/B"}));
}

TEST_F(IntakeTest, ArgumentsAreUsedAsTheyAre)
{
    writeFile(root + "/\"quoted\"", "q");
    ::symlink((root + "/A").c_str(), (root + "/toA").c_str());
    // The missing path and the empty argument add no entry. The quote marks belong to the file's
    // name.
    intake.TakeArguments({root + "/\"quoted\"", root + "/nothing", "", root + "/toA"});
    // The link to a folder is an item of its own and is not walked.
    EXPECT_EQ(entries(list, root), (std::vector<std::string>{"/\"quoted\"", "/toA"}));
    // The second entry is the link toA.
    EXPECT_FALSE(list.Item(2).IsFolder());
}

TEST_F(IntakeTest, CommandLineTextIsSplitThenTaken)
{
    writeFile(root + "/x:1", "x");
    // Unquoted text is split at the spaces. The colon stays in a name, and y:2, which does not
    // exist, is dropped.
    intake.TakeCommandLine(root + "/A/a1 " + root + "/x:1 " + root + "/y:2");
    EXPECT_EQ(entries(list, root), (std::vector<std::string>{"/A/a1", "/x:1"}));

    cFiles quoted;
    // Quote marks are removed from each piece, and B brings its contents in before itself.
    Intake(quoted).TakeCommandLine("\"" + root + "/A/B\" \"" + root + "/A/a1\"");
    EXPECT_EQ(entries(quoted, root), (std::vector<std::string>{"/A/B/b1", "/A/B", "/A/a1"}));
}

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
    // Shows a failing case in gtest output as its quoted input text.
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << '\'' << c.text << '\''; }
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, Splits) { EXPECT_EQ(SplitCommandLine(GetParam().text), GetParam().pieces); }

// The second and fifth rows show that a space does not always split: a lone path with a space
// stays whole, while the fifth row splits into three pieces. Two spaces give an empty piece, and
// the UNC row stays as one piece.
INSTANTIATE_TEST_SUITE_P(Table, SplitCommandLineTest,
                         ::testing::Values(SplitCase{"", {""}},
                                           SplitCase{"C:\\My Files\\a.txt", {"C:\\My Files\\a.txt"}},
                                           SplitCase{"\"C:\\a b\\x.txt\" \"C:\\y\"", {"C:\\a b\\x.txt", "C:\\y"}},
                                           SplitCase{"\"C:\\a\" C:\\b", {"C:\\a C:\\b"}},
                                           SplitCase{"C:\\a C:\\my file.txt", {"C:\\a", "C:\\my", "file.txt"}},
                                           SplitCase{"C:\\a  D:\\b", {"C:\\a", "", "D:\\b"}},
                                           SplitCase{"\\\\srv\\a \\\\srv\\b", {"\\\\srv\\a \\\\srv\\b"}},
                                           SplitCase{"\"a\" \"\" \"b\"", {"a", "", "b"}},
                                           SplitCase{"C:\\a firstrun D:\\b", {"C:\\a", "firstrun", "D:\\b"}},
                                           SplitCase{"\"/tmp/a\" \"/tmp/b\"", {"/tmp/a", "/tmp/b"}}));
