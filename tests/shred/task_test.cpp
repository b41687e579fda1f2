// Every long piece of work of the engine runs the same way: a task with a
// stop token and events. A paused run holds where it is and changes nothing
// until it is let go; a stop reaches a run that is paused or waiting for a
// worker at once, with nothing polling for it; an intake stops between two
// paths.

#include "recordingevents.h"
#include "shred/list/intake.h"
#include "shred/list/intaketask.h"
#include "shred/run/shredtask.h"
#include "shred/run/workahead.h"
#include "shred/storage/storage.h"
#include "treehelpers.h"

#include <QDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <map>
#include <thread>

using namespace tessivane;
using namespace treehelpers;

namespace {

// Files in memory are wiped at their turn and never ahead: where the
// temporary folder is on tmpfs, the trees go to /var/tmp.
QString onStorage()
{
    QTemporaryDir probe;
    struct stat st {};
    const Fd fd(::open(probe.path().toLocal8Bit().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const bool inMemory = fd && ::fstat(fd.get(), &st) == 0 && InMemoryFileSystem(fd.get(), st.st_dev);
    const QString base =
        inMemory && QDir(QStringLiteral("/var/tmp")).exists() ? QStringLiteral("/var/tmp") : QDir::tempPath();
    return base + QStringLiteral("/tessivane-test-XXXXXX");
}

// Waits, without sleeping a fixed time, until `ready` holds; false after
// about ten seconds.
bool eventually(const std::function<bool()>& ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

std::map<std::string, std::string> contentsOf(const std::vector<std::string>& files)
{
    std::map<std::string, std::string> out;
    for (const std::string& file : files)
        out[file] = exists(file) ? readFile(file) : std::string("(gone)");
    return out;
}

// The contents once the pause holds: a worker in the middle of a buffer
// when the pause came writes that buffer to its end first, then holds, so
// two reads in a row that agree are what the pause holds.
std::map<std::string, std::string> heldContentsOf(const std::vector<std::string>& files)
{
    std::map<std::string, std::string> held = contentsOf(files);
    eventually([&] {
        auto again = contentsOf(files);
        const bool same = again == held;
        held = std::move(again);
        return same;
    });
    return held;
}

// A run paused at its first per cent; every event that comes while it is
// paused is counted.
struct PausingEvents : RecordingEvents {
    ShredTask* task = nullptr;
    std::atomic<bool> paused{false};
    std::atomic<bool> letGo{false};
    std::atomic<int> whilePaused{0};

    void Current(const std::string& path) override
    {
        counted();
        RecordingEvents::Current(path);
    }
    void Progress(int percent) override
    {
        counted();
        RecordingEvents::Progress(percent);
        if (!paused.exchange(true))
            task->SetPaused(true);
    }
    void ItemEnded(std::size_t index, const cFile& entry, const EntryResult& result) override
    {
        counted();
        RecordingEvents::ItemEnded(index, entry, result);
    }

private:
    void counted()
    {
        if (paused && !letGo)
            ++whilePaused;
    }
};

class ShredTaskTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        const std::string T = tempPath(tmp) + "/T";
        makeDir(T);
        // Large enough that a file's passes take a while; small enough to be
        // wiped ahead with several workers.
        for (int i = 0; i < kFiles; ++i) {
            files.push_back(T + "/f" + std::to_string(i));
            writeFile(files.back(), std::string(kFileBytes, static_cast<char>('a' + i)));
        }
        Intake(list).TakePath(T);
        events.task = &task;
        task.Shredder().setJobs(GetParam());
    }

    static constexpr int kFiles = 12;
    static constexpr std::size_t kFileBytes = 512 * 1024;
    QTemporaryDir tmp{onStorage()};
    std::vector<std::string> files;
    cFiles list;
    ShredTask task{list};
    PausingEvents events;
};

} // namespace

TEST_P(ShredTaskTest, APausedRunChangesNothingUntilLetGoAndThenDoesAllItsWork)
{
    auto run = std::async(std::launch::async, [&] { return task.Run(events.stop.get_token(), events); });
    ASSERT_TRUE(eventually([&] { return events.paused.load(); }));
    const auto held = heldContentsOf(files);
    // Long enough for an unheld run to wipe a file: the contents read again.
    EXPECT_EQ(contentsOf(files), held);
    EXPECT_EQ(events.whilePaused, 0);
    events.letGo = true;
    task.SetPaused(false);
    const RunSummary summary = run.get();
    EXPECT_FALSE(summary.stopped);
    EXPECT_EQ(summary.shredded.files, static_cast<std::size_t>(kFiles));
    for (const std::string& file : files)
        EXPECT_FALSE(exists(file)) << file;
    EXPECT_EQ(events.finishedCount, 1);
}

TEST_P(ShredTaskTest, AStopReachesAPausedRunAtOnce)
{
    auto run = std::async(std::launch::async, [&] { return task.Run(events.stop.get_token(), events); });
    ASSERT_TRUE(eventually([&] { return events.paused.load(); }));
    const auto held = heldContentsOf(files);
    events.stop.request_stop();
    const RunSummary summary = run.get();
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(events.whilePaused, 0);
    // What the pause found is what the stop left.
    EXPECT_EQ(contentsOf(files), held);
    EXPECT_EQ(events.finishedCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ShredTaskTest, ::testing::Values(1, 8),
                         [](const auto& info) { return "jobs" + std::to_string(info.param); });

namespace {

// A file handed to a worker of `ahead`.
std::shared_ptr<WorkAhead::Job> jobFor(const std::string& folder, const std::string& name, int passes)
{
    auto job = std::make_shared<WorkAhead::Job>();
    job->path = folder + "/" + name;
    job->name = name;
    job->folder = std::make_shared<const OpenFolder>(OpenAnchorFolder(folder, {}));
    // The run's own look at the name before handing it out, as the wiper's first.
    EXPECT_EQ(StatItem(*job->folder, name, job->looked), 0);
    const struct stat& st = job->looked.st;
    job->identity = IdentityOf(st);
    job->size = static_cast<std::uint64_t>(st.st_size);
    job->passes = passes;
    return job;
}

struct Stopped {};

} // namespace

TEST(WorkAheadWaitTest, AStopWakesARunWaitingForAJobThatCannotMove)
{
    QTemporaryDir tmp(onStorage());
    const std::string dir = tempPath(tmp);
    writeFile(dir + "/held", std::string(4096, 'h'));
    WorkAhead ahead(2);
    // Held workers start nothing: without the stop the wait would not end.
    ahead.setPaused(true);
    auto job = jobFor(dir, "held", 8);
    ahead.submit(1, job);
    ASSERT_EQ(ahead.take(1), job);
    std::stop_source stop;
    std::jthread stopper([&] {
        if (eventually([&] { return job->watched.load(); }))
            stop.request_stop();
    });
    std::vector<int> told;
    EXPECT_THROW(ahead.wait(*job, stop.get_token(),
                            [&](int percent) {
                                told.push_back(percent);
                                if (percent < 0)
                                    throw Stopped{};
                            }),
                 Stopped);
    EXPECT_EQ(told, std::vector<int>{-1});
    EXPECT_FALSE(job->done);
    ahead.stop();
    EXPECT_EQ(readFile(dir + "/held"), std::string(4096, 'h'));
}

TEST(WorkAheadWaitTest, AWaitingRunHearsThePerCentOfItsJobAsItMoves)
{
    QTemporaryDir tmp(onStorage());
    const std::string dir = tempPath(tmp);
    // Written and flushed eight times over: long enough to be heard of
    // before its end on any disk.
    writeFile(dir + "/big", std::string(std::size_t(16) << 20, 'b'));
    WorkAhead ahead(1);
    auto job = jobFor(dir, "big", 8);
    ahead.submit(1, job);
    ASSERT_EQ(ahead.take(1), job);
    std::vector<int> told;
    ahead.wait(*job, {}, [&](int percent) { told.push_back(percent); });
    ASSERT_TRUE(job->done);
    EXPECT_FALSE(job->error) << *job->error;
    // Woken by the per cent as it moves, not only at the end.
    ASSERT_GE(told.size(), 2U);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(std::adjacent_find(told.begin(), told.end()), told.end());
    EXPECT_EQ(told.back(), 100);
    ahead.release();
    EXPECT_FALSE(exists(dir + "/big"));
}

TEST(IntakeTaskTest, EachPathIsToldInOrderAndAStopComesBetweenTwoPaths)
{
    QTemporaryDir tmp;
    const std::string root = tempPath(tmp);
    makeDir(root + "/a");
    writeFile(root + "/a/inside", "x");
    writeFile(root + "/b", "b");
    const std::vector<std::string> paths{root + "/a", root + "/missing", root + "/b"};
    struct Told : IntakeEvents {
        std::vector<std::pair<std::string, TakeResult::Kind>> taken;
        std::stop_source* stopAfterSecond = nullptr;
        void Taken(std::size_t index, const std::string& path, const TakeResult& result) override
        {
            taken.emplace_back(path, result.kind);
            if (stopAfterSecond && index == 1)
                stopAfterSecond->request_stop();
        }
    };

    cFiles all;
    Intake wholeIntake(all);
    Told told;
    const IntakeSummary whole = IntakeTask(wholeIntake, paths).Run({}, told);
    EXPECT_FALSE(whole.stopped);
    ASSERT_EQ(whole.results.size(), 3U);
    EXPECT_EQ(whole.results[1].kind, TakeResult::Kind::Missing);
    EXPECT_EQ(told.taken.size(), 3U);
    EXPECT_EQ(all.Count(), 3U); // a/inside, a, b

    cFiles some;
    Intake stoppedIntake(some);
    std::stop_source stop;
    Told stopped;
    stopped.stopAfterSecond = &stop;
    const IntakeSummary part = IntakeTask(stoppedIntake, paths).Run(stop.get_token(), stopped);
    EXPECT_TRUE(part.stopped);
    EXPECT_EQ(part.results.size(), 2U);
    EXPECT_EQ(some.Count(), 2U); // the folder with all it holds; b not reached
}
