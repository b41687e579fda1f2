// The run's records: the log lines rendered from them, each failing item
// once, the outcome, and the path shown escaped.

#include "records.h"
#include "recordingevents.h"
#include "shred/list/intake.h"
#include "shred/run/shredrun.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tessivane;
using namespace treehelpers;

TEST(RecordsTest, LinesAreRenderedExactlyAsTheLogWritesThem)
{
    const struct {
        FailureRecord record;
        std::string line;
    } cases[] = {
        {records::file("/t/a|b", "cannot open for writing: Permission denied"),
         "Error attempting to delete file '/t/a|b'.|cannot open for writing: Permission denied"},
        {records::folder("/t/D", "cannot list: Permission denied"),
         "Error attempting to delete folder '/t/D'.|cannot list: Permission denied"},
        {records::folder("/t/D", "new", 2, 0),
         "Error attempting to delete folder '/t/D'. There are 2 files still present in that folder.|new"},
        {records::folder("/t/D", "new", 0, 1),
         "Error attempting to delete folder '/t/D'. There are 1 subfolder still present in that folder.|new"},
        {records::folder("/t/D", "new", 1, 3),
         "Error attempting to delete folder '/t/D'. There are 1 files still present in that folder. There are 3 "
         "subfolder still present in that folder.|new"},
        {records::warning("/t/w", "copy-on-write"),
         "Warning: the file '/t/w' was overwritten, but its old data may remain on the storage.|copy-on-write"},
        {records::warning("/t/w", "lower layer", true),
         "Warning: the file '/t/w' was removed, but its data remains on the storage.|lower layer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogLine(c.record), c.line);
}

TEST(RecordsTest, EachItemOnceWithItsLastTryAndItsAttempts)
{
    const ErrorLog log = {
        records::file("/t/A/B/f1", "refused: busy"),
        records::file("/t/A/f2", "cannot open for writing: Permission denied"),
        records::file("/t/A/B/f1", "refused: busy"),
        records::folder("/t/A/B", "cannot examine: No such file or directory", 2, 0),
        records::file("/t/A/B/f1", "cannot open for writing: Read-only file system"),
        records::folder("/t/A/B", "cannot list: Permission denied", 1, 3),
        // The same path as a file and as a folder, and a warning: items apart.
        records::file("/t/A/B", "other"),
        records::warning("/t/A/f2", "copy-on-write"),
    };
    const std::vector<FailedItem> items = FailedItems(log);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].last, log[4]);
    EXPECT_EQ(items[0].attempts, 3);
    EXPECT_EQ(items[1].last, log[1]);
    EXPECT_EQ(items[2].last, log[5]);
    EXPECT_EQ(items[2].attempts, 2);
    EXPECT_EQ(items[3].last, log[6]);
    EXPECT_EQ(items[4].last, log[7]);
    EXPECT_EQ(CountItems(log, Severity::Failure), 4u);
    EXPECT_EQ(CountItems(log, Severity::Warning), 1u);
    EXPECT_TRUE(FailedItems({}).empty());
}

TEST(RecordsTest, OutcomeIsFailedForAnyFailureAndWarnedForWarningsAlone)
{
    EXPECT_EQ(OutcomeOf({}), RunOutcome::Clean);
    EXPECT_EQ(OutcomeOf({records::warning("/w", "r")}), RunOutcome::Warned);
    EXPECT_EQ(OutcomeOf({records::warning("/w", "r"), records::file("/f", "r")}), RunOutcome::Failed);
}

TEST(RecordsTest, TwoDifferentNamesNeverLookTheSame)
{
    // Invalid bytes, a newline, a bidirectional mark and a backslash: each
    // shown by its bytes, so that no two names look alike.
    const std::vector<std::string> names = {"/t/a\xFE", "/t/a\xFF", "/t/a\n", "/t/a\\n", "/t/a\u202E", "/t/a\\xE2"};
    std::set<std::string> shown;
    for (const std::string& name : names) {
        const std::string text = ShownMessage(records::file(name, "r"));
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        shown.insert(text);
    }
    EXPECT_EQ(shown.size(), names.size());
    // The log line keeps the bytes.
    EXPECT_NE(LogLine(records::file("/t/a\xFE", "r")).find("a\xFE"), std::string::npos);
}

TEST(RecordsTest, AFileRefusedDeepInCheckedFoldersIsOneItemOfARealRun)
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
    ASSERT_EQ(::link(linked.c_str(), (root + "/other-name").c_str()), 0);
    writeFile(root + "/A/B/fine", "fine");

    cFiles list;
    Intake(list).TakePath(root + "/A");
    RecordingEvents events;
    ShredRun run(list, events);
    const RunSummary summary = run.ShredAll();

    ASSERT_EQ(run.Log().size(), 1u);
    EXPECT_EQ(run.Log()[0].path, linked);
    EXPECT_EQ(events.failures, run.Log());
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.outcome, RunOutcome::Failed);
    EXPECT_EQ(summary.shredded.files, 1u);
    EXPECT_FALSE(exists(root + "/A/B/fine"));
    EXPECT_TRUE(exists(linked));
}
