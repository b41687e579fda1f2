/*
 * Drives ShredRun over the fixture's tree A (files a1 and B/b1, folder B) and checks three things:
 * what stays on disk, the run's log, and the events that reach the recording surface. Every test
 * first lists A through takeIn, may uncheck entries with setDelete(false), then calls run().
 * Entries get their turns in list order with 1-based indexes, and a folder's own turn comes after
 * those of its contents. Each later assertion reads state that run() left in the fixture's list,
 * log and surface.
 */
#include "shred/system/errors.h"
#include "shred/list/intake.h"
#include "shred/run/shredrun.h"
#include "treefixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace tessivane;
using namespace treehelpers;

namespace {

// Lists the whole of A, giving four entries.
class RunTest : public TreeFixture {
protected:
    void takeIn() { take(A); }
};

struct TreeCase {
    const char* name;
    // An empty string means every entry stays checked.
    const char* unchecked; // relative to A, or empty
    bool a1Stays, AStays, BStays, b1Stays;
    // Lets test output name a case by its name instead of its bytes.
    friend void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }
};

class RunTreeTest : public RunTest, public ::testing::WithParamInterface<TreeCase> {};

} // namespace

TEST_P(RunTreeTest, ShredsWhatIsChecked)
{
    const TreeCase& c = GetParam();
    takeIn();
    // Only a non-empty path unchecks an entry.
    if (*c.unchecked)
        list.Item(A + c.unchecked).setDelete(false);
    run();
    EXPECT_TRUE(log.empty()) << allLines();
    EXPECT_EQ(exists(A + "/a1"), c.a1Stays);
    EXPECT_EQ(exists(A), c.AStays);
    EXPECT_EQ(exists(A + "/B"), c.BStays);
    EXPECT_EQ(exists(A + "/B/b1"), c.b1Stays);
    // Every one of the four entries gets a turn even when unchecked, and the run finishes once.
    EXPECT_EQ(surface.count, 4u);
    EXPECT_EQ(surface.indexes, (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(surface.finishedCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, RunTreeTest,
                         ::testing::Values(TreeCase{"AllChecked", "", false, false, false, false},
                                           TreeCase{"A1Unchecked", "/a1", true, true, false, false},
                                           // B is skipped at its own entry but removed in A's walk.
                                           TreeCase{"BUnchecked", "/B", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, AllUncheckedStepsThroughEveryEntryAndTouchesNothing)
{
    takeIn();
    // The range loop visits every listed entry, so nothing is checked.
    for (cFile& f : list)
        f.setDelete(false);
    run();
    EXPECT_EQ(surface.indexes, (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_TRUE(exists(A + "/B/b1") && exists(A + "/a1"));
    // No file was reported as being wiped, yet every entry still had its turn.
    EXPECT_TRUE(surface.items.empty());
    EXPECT_TRUE(log.empty());
}

// Each turn ends with what it did to its own entry, as the turn found it,
// and with what the listing said the entry is.
TEST_F(RunTest, EachTurnEndsWithItsEntrysOwnResult)
{
    ASSERT_EQ(::symlink("a1", (A + "/ln").c_str()), 0);
    // A name outside the selection: the file is refused, its folder stays.
    ASSERT_EQ(::link((A + "/B/b1").c_str(), (outside + "/b1-too").c_str()), 0);
    writeFile(A + "/keep", "k");
    takeIn();
    for (cFile& f : list)
        if (f.File() == A + "/keep")
            f.setDelete(false);
    // A single job keeps the order of turns the same from run to run.
    run(1);
    struct Want {
        std::string path;
        EntryOutcome outcome;
        ItemType type;
    };
    const std::vector<Want> want = {
        {A + "/B/b1", EntryOutcome::Failed, ItemType::Regular},
        {A + "/B", EntryOutcome::Kept, ItemType::Folder},
        {A + "/a1", EntryOutcome::Shredded, ItemType::Regular},
        {A + "/ln", EntryOutcome::Shredded, ItemType::Link},
        {A + "/keep", EntryOutcome::Unchecked, ItemType::Regular},
        {A, EntryOutcome::Kept, ItemType::Folder},
    };
    ASSERT_EQ(surface.ended.size(), list.Count());
    // Zero works as a start because indexes begin at 1.
    std::size_t last = 0;
    for (const auto& [index, result] : surface.ended) {
        EXPECT_GT(index, last) << "turns end in list order";
        last = index;
        const std::string& path = list.Item(index).File();
        const auto it = std::find_if(want.begin(), want.end(), [&](const Want& w) { return w.path == path; });
        ASSERT_NE(it, want.end()) << path;
        EXPECT_EQ(result.outcome, it->outcome) << path;
        EXPECT_EQ(result.type, it->type) << path;
        EXPECT_TRUE(result.remainsAs.empty()) << path;
    }
}

// Only files with several chosen names are counted: a million files of one
// name each cost the run no table.
TEST_F(RunTest, ChosenNamesAreCountedOnlyForFilesWithSeveral)
{
    // a1 now has two chosen names, so it is the only file in the table, counted 2; b1, with one
    // name, is left out.
    ASSERT_EQ(::link((A + "/a1").c_str(), (A + "/B/a1-too").c_str()), 0);
    takeIn();
    const ChosenNames names = CountChosenNames(list);
    ASSERT_EQ(names.size(), 1U);
    EXPECT_EQ(names.begin()->second, 2U);
}

TEST_F(RunTest, ReportsEachFileAndReadsThePassCountPerFile)
{
    takeIn();
    // Each file asks for its pass count once, so two files give two reads; the folders read none.
    surface.passes = 9;
    run();
    // Only files are reported, b1 before a1 since it comes earlier in the list.
    EXPECT_EQ(surface.items, (std::vector<std::string>{A + "/B/b1", A + "/a1"}));
    EXPECT_EQ(surface.passReads, 2);
    EXPECT_EQ(surface.percents.front(), 0);
    EXPECT_EQ(surface.percents.back(), 100);
}

TEST_F(RunTest, FileAddedAfterListingIsLeftAloneWithTheFolderAndItsCounts)
{
    takeIn();
    list.Item(A + "/a1").setDelete(false);
    list.Item(A + "/B/b1").setDelete(false);
    writeFile(A + "/late", "late");
    run();
    // A still holds a1 and late (2 files) and B (1 subfolder), and that remainder is what its one
    // folder line carries.
    EXPECT_EQ(log, (ErrorLog{records::folder(A, kNewcomersDescription, 2, 1)}));
    EXPECT_TRUE(exists(A + "/late") && exists(A + "/a1") && exists(A + "/B/b1"));
}

TEST(FolderRemainder, Sentences)
{
    // Empty when both counts are zero; otherwise one sentence per non-zero count, files first,
    // each with a leading space and no singular form.
    EXPECT_EQ(FolderRemainder(0, 0), "");
    EXPECT_EQ(FolderRemainder(2, 1),
              " There are 2 files still present in that folder. There are 1 subfolder still present in that folder.");
    EXPECT_EQ(FolderRemainder(0, 1), " There are 1 subfolder still present in that folder.");
    EXPECT_EQ(FolderRemainder(3, 0), " There are 3 files still present in that folder.");
}

TEST_F(RunTest, ReadOnlyAndHiddenFilesAreWiped)
{
    writeFile(A + "/.hidden", "h");
    ::chmod((A + "/.hidden").c_str(), 0400);
    ::chmod((A + "/a1").c_str(), 0444);
    ::chmod((A + "/B").c_str(), 0555);
    takeIn();
    run();
    EXPECT_TRUE(log.empty()) << allLines();
    EXPECT_FALSE(exists(A));
}

TEST_F(RunTest, LinksInsideAChosenFolderNeverReachOutside)
{
    const std::string secret(100000, 's');
    writeFile(outside + "/secret", secret);
    makeDir(outside + "/dir");
    writeFile(outside + "/dir/inner", "inner");
    ::symlink((outside + "/secret").c_str(), (A + "/linkfile").c_str());
    ::symlink((outside + "/dir").c_str(), (A + "/B/linkdir").c_str());
    takeIn();
    // A listed path starting with A (rfind at 0) shows the links were not followed out of A.
    for (const cFile& f : list)
        EXPECT_EQ(f.File().rfind(A, 0), 0u) << f.File();
    run();
    EXPECT_TRUE(log.empty()) << allLines();
    EXPECT_FALSE(exists(A));
    // The links are gone, but the files they pointed to keep their bytes.
    EXPECT_EQ(readFile(outside + "/secret"), secret);
    EXPECT_EQ(readFile(outside + "/dir/inner"), "inner");
}

TEST_F(RunTest, FifoIsRemoved)
{
    ASSERT_EQ(::mkfifo((A + "/B/fifo").c_str(), 0600), 0);
    takeIn();
    run();
    EXPECT_TRUE(log.empty()) << allLines();
    EXPECT_FALSE(exists(A));
}

TEST_F(RunTest, HardLinkedFileIsRefusedAndLogged)
{
    writeFile(A + "/B/b1", "shared content");
    ASSERT_EQ(::link((A + "/B/b1").c_str(), (outside + "/other").c_str()), 0);
    takeIn();
    run();
    // Tried at its own entry only: the walks of B and A do not try it again.
    EXPECT_EQ(log, (ErrorLog{records::file(A + "/B/b1",
                                           "refused: the file has 2 hard links; overwriting it would "
                                           "change files outside the selection")}));
    EXPECT_EQ(readFile(outside + "/other"), "shared content");
    EXPECT_TRUE(exists(A + "/B/b1"));
    EXPECT_FALSE(exists(A + "/a1"));
}

TEST_F(RunTest, ImmutableFileIsLoggedAndLeft)
{
    takeIn();
    ImmutableGuard guard(A + "/a1");
    if (!guard.active())
        GTEST_SKIP() << "the file system under " << root << " has no immutable flag (tmpfs or overlay?)";
    run();
    // Its own entry; A's walk does not try it again. The record says why in
    // words a person can act on.
    EXPECT_EQ(log, (ErrorLog{records::file(A + "/a1", "cannot open for writing: Operation not permitted")}));
    ASSERT_EQ(surface.failures.size(), 1u);
    // EPERM at the open is classed as Immutable, and its explanation names the chattr -i command.
    EXPECT_EQ(surface.failures[0].errnum, EPERM);
    EXPECT_EQ(surface.failures[0].step, "cannot open for writing");
    EXPECT_EQ(surface.failures[0].cause, Cause::Immutable);
    EXPECT_NE(ExplainCause(Cause::Immutable).find("chattr -i"), std::string::npos);
    EXPECT_EQ(readFile(A + "/a1"), kA1);
    // Only a1 is left behind; B and b1, which the flag did not cover, are removed.
    EXPECT_FALSE(exists(A + "/B"));
}

TEST_F(RunTest, StopAbandonsTheRunAtOnce)
{
    takeIn();
    // Stopping at the first progress value abandons the run during the first turn.
    surface.stopAtPercent = 0;
    const RunSummary summary = run();
    EXPECT_TRUE(summary.stopped);
    // Only entry 1 got a turn, the run still finishes once, and b1 keeps its content.
    EXPECT_EQ(surface.indexes, (std::vector<std::size_t>{1}));
    EXPECT_EQ(surface.finishedCount, 1);
    EXPECT_EQ(readFile(A + "/B/b1"), "b1");
}

TEST_F(RunTest, ItemsGoneAtTheirTurnHaveALineAndErrorListClears)
{
    takeIn();
    ::unlink((A + "/B/b1").c_str());
    ::rmdir((A + "/B").c_str());
    const RunSummary summary = run();
    // Not at that path any more is not destroyed: each says so.
    EXPECT_EQ(log,
              (ErrorLog{records::file(A + "/B/b1", kGoneDescription), records::folder(A + "/B", kGoneDescription)}));
    // Two gone items make the run failed with a count of 2, while A, now empty, is still removed.
    EXPECT_EQ(summary.outcome, RunOutcome::Failed);
    EXPECT_EQ(summary.failed, 2u);
    EXPECT_FALSE(exists(A));
}
