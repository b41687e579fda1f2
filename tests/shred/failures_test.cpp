// The error log's lines gathered into failing items, each once.

#include "recordingsurface.h"
#include "shred/failures.h"
#include "shred/intake.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tessivane;
using namespace treehelpers;

namespace {

// Checks that FailedItems folds an error log of "message|reason" lines into one entry per failing
// item, keeping its last reason and counting its lines. One test feeds a hand-built log with
// repeated files, one folder in several wordings and a path holding bars and quotes; the other
// shreds a real tree where a hard-linked file is refused and expects exactly one item.
const std::string kFile = "Error attempting to delete file '";
const std::string kFolder = "Error attempting to delete folder '";

// Only the three compared fields, so EXPECT_EQ can compare whole lists and print a mismatch
// through PrintTo.
struct Gathered {
    std::string message;
    std::string reason;
    int attempts;
    bool operator==(const Gathered&) const = default;
    friend void PrintTo(const Gathered& g, std::ostream* os)
    {
        *os << '{' << g.message << " | " << g.reason << " x" << g.attempts << '}';
    }
};

std::vector<Gathered> gathered(const ErrorLog& log)
{
    std::vector<Gathered> out;
    for (const FailedItem& i : FailedItems(log))
        out.push_back({i.message, i.reason, i.attempts});
    return out;
}

} // namespace

TEST(FailedItemsTest, EachItemOnceWithItsLastReasonAndItsAttempts)
{
    const std::string f1 = kFile + "/t/A/B/f1'.";
    const std::string f2 = kFile + "/t/A/f2'.";
    // A path may hold bars, quotes and the words of a remainder.
    const std::string odd = kFile + "/t/x|y'. There are 2 files still present in that folder.'.";
    const std::string b2files = kFolder + "/t/A/B'. There are 2 files still present in that folder.";
    const std::string b1both =
        kFolder +
        "/t/A/B'. There are 1 files still present in that folder. There are 3 subfolder still present in that folder.";
    const std::string bBare = kFolder + "/t/A/B'.";
    const std::string c = kFolder + "/t/C'. There are 1 subfolder still present in that folder.";
    // Folder B appears three times with different remainders, f1 three times, and the barless line
    // twice.
    const ErrorLog log = {
        f1 + "|refused: busy",
        f2 + "|cannot open for writing: Permission denied",
        f1 + "|refused: busy",
        b2files + "|cannot examine: No such file or directory",
        odd + "|cannot remove: Read-only file system",
        f1 + "|cannot open for writing: Read-only file system",
        b1both + "|not on the list",
        c + "|not on the list",
        bBare + "|cannot list: Permission denied",
        "no bar at all",
        "no bar at all",
    };
    // Items come in order of first appearance: f1 has three lines, so attempts 3 and the reason of
    // its last line; B's three wordings gather into one item with bBare's message and last reason;
    // odd splits at its last bar, so its inner bar and remainder-like words stay in the message; a
    // line with no bar keeps an empty reason, counted 2.
    const std::vector<Gathered> expected = {
        {f1, "cannot open for writing: Read-only file system", 3},
        {f2, "cannot open for writing: Permission denied", 1},
        {bBare, "cannot list: Permission denied", 3},
        {odd, "cannot remove: Read-only file system", 1},
        {c, "not on the list", 1},
        {"no bar at all", "", 2},
    };
    EXPECT_EQ(gathered(log), expected);
    // An empty log gives no items.
    EXPECT_TRUE(FailedItems({}).empty());
}

TEST(FailedItemsTest, AFileRefusedDeepInCheckedFoldersIsOneItemOfARealRun)
{
    // A/B/C/linked has a second name outside the tree, so the wiper refuses
    // it at its own entry; the walks of the folders above it do not try it
    // again.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string root = tempPath(tmp);
    makeDir(root + "/A");
    makeDir(root + "/A/B");
    makeDir(root + "/A/B/C");
    const std::string linked = root + "/A/B/C/linked";
    writeFile(linked, "data");
    // A second hard link outside the tree is what makes the wiper refuse linked.
    ASSERT_EQ(::link(linked.c_str(), (root + "/other-name").c_str()), 0);
    writeFile(root + "/A/B/fine", "fine");

    FileSystemObject fs;
    cFiles list;
    // Only A is taken in, so other-name lies outside the run.
    Intake(fs, list).TakePath(root + "/A");
    ErrorLog log;
    RecordingSurface surface;
    ShredRun run(fs, list, log, surface);
    run.ShredAll();

    // One log line and one item with one attempt shows the folders above linked did not log it
    // again.
    ASSERT_EQ(log.size(), 1u);
    const std::vector<FailedItem> items = FailedItems(log);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].message, kFile + linked + "'.");
    EXPECT_EQ(items[0].attempts, 1);
    // The sibling file is wiped while the refused one stays.
    EXPECT_FALSE(exists(root + "/A/B/fine"));
    EXPECT_TRUE(exists(linked));
}
