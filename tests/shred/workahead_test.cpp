// Wiping small files ahead of the run changes nothing a person can see: the
// same log lines in the same order, the same counter captions and items.

#include "recordingevents.h"
#include "shred/list/intake.h"
#include "shred/run/shredrun.h"
#include "shred/storage/storage.h"
#include "treehelpers.h"

#include <QDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

using namespace tessivane;
using namespace treehelpers;

namespace {

struct Outcome {
    std::vector<std::string> log; // the records' lines, T for the tree's place
    std::vector<std::size_t> indexes;
    std::vector<std::string> items;
    int passReads = 0;
    bool rootGone = false;
};

struct TreeCase {
    const char* name;
    // Builds the tree under T; then, once listed, changes the list or the tree.
    std::function<void(const std::string& T)> build;
    std::function<void(const std::string& T, cFiles& list)> afterListing;
    std::size_t lines; // in the log of either run
    friend void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }
};

// Files in memory are wiped at their turn: where the temporary folder is on
// tmpfs, the trees go to /var/tmp so that work ahead is compared for real.
QString treeTemplate()
{
    QTemporaryDir probe;
    struct stat st {};
    const Fd fd(::open(probe.path().toLocal8Bit().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const bool inMemory = fd && ::fstat(fd.get(), &st) == 0 && InMemoryFileSystem(fd.get(), st.st_dev);
    const QString base =
        inMemory && QDir(QStringLiteral("/var/tmp")).exists() ? QStringLiteral("/var/tmp") : QDir::tempPath();
    return base + QStringLiteral("/tessivane-test-XXXXXX");
}

class WorkAheadTest : public ::testing::TestWithParam<TreeCase> {
protected:
    Outcome runWith(int jobs)
    {
        static const QString where = treeTemplate();
        QTemporaryDir tmp(where);
        const std::string T = tempPath(tmp) + "/T";
        makeDir(T);
        GetParam().build(T);
        cFiles list;
        Intake(list).TakePath(T);
        if (GetParam().afterListing)
            GetParam().afterListing(T, list);
        Outcome o;
        RecordingEvents surface;
        ShredRun run(list, surface);
        run.setJobs(jobs);
        run.setPassCount(surface.passCount());
        run.ShredAll();
        for (const FailureRecord& r : run.Log())
            o.log.push_back(LogLine(r));
        o.indexes = surface.indexes;
        o.items = surface.items;
        o.passReads = surface.passReads;
        o.rootGone = !exists(T);
        for (auto* v : {&o.log, &o.items})
            for (std::string& s : *v)
                for (std::size_t at; (at = s.find(T)) != std::string::npos;)
                    s.replace(at, T.size(), "T");
        // Unlock what a case locked, so the temporary folder can go.
        std::system(("chattr -R -i '" + T + "' >/dev/null 2>&1").c_str());
        return o;
    }
};

// The immutable flag needs a file system that has it (not tmpfs or overlay).
int LinesOfFailureCase()
{
    QTemporaryDir probe;
    const std::string f = tempPath(probe) + "/probe";
    writeFile(f, "x");
    const bool locks = setImmutable(f, true);
    if (locks)
        setImmutable(f, false);
    return locks ? 3 : 2;
}

void smallFiles(const std::string& folder, int n)
{
    makeDir(folder);
    for (int i = 0; i < n; ++i)
        writeFile(folder + "/f" + std::to_string(i), std::string(4096, char('a' + i % 26)));
}

} // namespace

TEST_P(WorkAheadTest, SameRunAsOneAtATime)
{
    const Outcome one = runWith(1);
    const Outcome many = runWith(8);
    EXPECT_EQ(one.log.size(), GetParam().lines);
    EXPECT_EQ(many.log, one.log);
    EXPECT_EQ(many.indexes, one.indexes);
    EXPECT_EQ(many.items, one.items);
    EXPECT_EQ(many.passReads, one.passReads);
    EXPECT_EQ(many.rootGone, one.rootGone);
}

INSTANTIATE_TEST_SUITE_P(Trees, WorkAheadTest,
                         ::testing::Values(TreeCase{"ManySmallFiles",
                                                    [](const std::string& T) {
                                                        for (int d = 0; d < 5; ++d)
                                                            smallFiles(T + "/d" + std::to_string(d), 30);
                                                        writeFile(T + "/big", std::string(3 << 20, 'B'));
                                                    },
                                                    {},
                                                    0},
                                           TreeCase{"FailuresUncheckedAndLateFiles",
                                                    [](const std::string& T) {
                                                        smallFiles(T + "/a", 20);
                                                        smallFiles(T + "/b", 20);
                                                        ::link((T + "/a/f3").c_str(), (T + "/linked-twin").c_str());
                                                    },
                                                    [](const std::string& T, cFiles& list) {
                                                        list.Item(T + "/b/f7").setDelete(false);
                                                        list.Item(T + "/a/f11").setDelete(false);
                                                        writeFile(T + "/b/late", "late");
                                                        // Locked where the file system allows it.
                                                        std::system(
                                                            ("chattr +i '" + T + "/a/f5' >/dev/null 2>&1").c_str());
                                                        ::unlink((T + "/a/f9").c_str()); // gone before its turn
                                                    },
                                                    // f3 and its twin hard-linked, both chosen: one wipe, no line;
                                                    // f5 locked (where it can be); f9 gone at its turn; b holds the
                                                    // late file. Each has one line, however many folders are above.
                                                    std::size_t(LinesOfFailureCase())}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop while workers are ahead of the run: every file they destroyed is
// counted, and its entry's turn is told as ended, so that a report and the
// lines of a view name it as shredded rather than not reached.
TEST(WorkAheadStopTest, FilesDestroyedAheadOfAStopAreCountedAndTold)
{
    static const QString where = treeTemplate();
    QTemporaryDir tmp(where);
    const std::string T = tempPath(tmp) + "/T";
    makeDir(T);
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i)
        writeFile(T + "/f" + std::to_string(1000 + i), std::string(2048, 'x'));
    cFiles list;
    Intake(list).TakePath(T);
    std::vector<std::size_t> ended;
    struct Ends : RecordingEvents {
        std::vector<std::size_t>* ended = nullptr;
        void ItemEnded(std::size_t index, const cFile& entry, const EntryResult& result) override
        {
            if (result.outcome == EntryOutcome::Shredded && !entry.IsFolder())
                ended->push_back(index);
        }
    } events;
    events.ended = &ended;
    // Stopped at the twentieth file's turn, when workers have run ahead.
    events.onItem = [&](const std::string&) {
        if (events.items.size() == 20)
            events.stop.request_stop();
    };
    ShredRun run(list, events);
    run.setJobs(8);
    run.setPassCount(events.passCount());
    const RunSummary summary = run.ShredAll(events.stop.get_token());
    ASSERT_TRUE(summary.stopped);

    std::size_t gone = 0;
    for (std::size_t i = 1; i <= list.Count(); ++i) {
        const cFile& entry = list.Item(i);
        if (entry.IsFolder() || exists(entry.File()))
            continue;
        ++gone;
        EXPECT_NE(std::find(ended.begin(), ended.end(), i), ended.end()) << entry.File() << " is gone but untold";
    }
    EXPECT_GE(gone, 19U);
    EXPECT_EQ(summary.shredded.files, gone);
    EXPECT_EQ(ended.size(), gone);
}
