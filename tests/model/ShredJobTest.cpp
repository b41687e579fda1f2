// A run on its own thread, as the windows' thread hears of it: every event
// once and in the run's order, a pause that holds it between two buffers, a
// stop that is accounted for, and a job that goes away mid-run.

#include "ModelTestSupport.h"

#include "app/model/RunCounts.h"
#include "shred/list/cfiles.h"
#include "shred/list/intake.h"

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <memory>

using tessivane::cFiles;
using tessivane::Intake;
using tessivane::model::ShredJob;

namespace {

constexpr int kPasses = 8;

class ShredJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = treehelpers::tempPath(tmp);
    }
    std::string at(const std::string& name) const { return root + "/" + name; }
    void take(const std::string& path) { ASSERT_EQ(Intake(list).TakePath(path).kind, tessivane::TakeResult::Kind::Taken); }

    // Holds the run on its own thread at the first per cent above 0: the
    // run waits at its next look, before another per cent is reported.
    void holdAtFirstPercent(ShredJob& job)
    {
        job.setWorkerProgressHook([&job, this](int percent) {
            if (percent > 0 && !held.exchange(true))
                job.setPaused(true);
        });
    }
    // Stops the run in the middle of its second file, once the first has
    // ended (at 100) and the second has begun.
    void stopInTheSecondFile(ShredJob& job)
    {
        job.setWorkerProgressHook([&job, this, firstEnded = false](int percent) mutable {
            if (percent == 100)
                firstEnded = true;
            else if (firstEnded && percent > 0 && !held.exchange(true))
                job.stop();
        });
    }

    QTemporaryDir tmp;
    std::string root;
    cFiles list;
    std::atomic<bool> held{false};
};

} // namespace

TEST_F(ShredJobTest, EveryEventComesOnceInTheRunsOrderAndFinishedLast)
{
    treehelpers::makeDir(at("A"));
    const std::string a1 = makeFile(at("A/a1"), 5000);
    const std::string a2 = makeFile(at("A/a2"), 70000);
    // A second name makes the wiper refuse the file: a failure of its own.
    const std::string linked = makeFile(at("linked"), 100);
    ASSERT_EQ(::link(linked.c_str(), at("other-name").c_str()), 0);
    take(at("A"));
    take(linked);
    ASSERT_EQ(list.Count(), 4u); // a1, a2, A, linked

    ShredJob job(list, kPasses);
    JobRecorder events(job);
    EXPECT_EQ(job.files(), 3u);
    job.start();
    ASSERT_TRUE(events.waitForFinished());

    ASSERT_FALSE(events.events.empty());
    EXPECT_EQ(events.events.front().kind, JobEvent::Started);
    EXPECT_EQ(events.events.front().number, 4u);
    EXPECT_EQ(events.events.back().kind, JobEvent::Finished);
    EXPECT_EQ(events.count(JobEvent::Started), 1u);
    EXPECT_EQ(events.count(JobEvent::Finished), 1u);
    EXPECT_EQ(events.numbers(JobEvent::Item), (std::vector<qulonglong>{1, 2, 3, 4}));
    EXPECT_EQ(events.numbers(JobEvent::FileTurn), (std::vector<qulonglong>{1, 2, 3}));
    EXPECT_EQ(events.texts(JobEvent::FileTurn), (std::vector<std::string>(3, "3")));
    EXPECT_EQ(events.texts(JobEvent::Current), (std::vector<std::string>{a1, a2, linked}));
    EXPECT_EQ(events.texts(JobEvent::Failure), std::vector<std::string>{linked});

    // Each entry's events follow its own item and come before the next: a
    // file's turn at once, then its path and its per cents, the failure of
    // the refused file within its own turn.
    std::size_t entry = 0;
    int lastPercent = -1;
    for (std::size_t i = 1; i + 1 < events.events.size(); ++i) {
        const JobEvent& e = events.events[i];
        switch (e.kind) {
        case JobEvent::Item:
            EXPECT_EQ(e.number, ++entry);
            lastPercent = -1;
            break;
        case JobEvent::FileTurn:
            EXPECT_EQ(events.events[i - 1].kind, JobEvent::Item) << "event " << i;
            break;
        case JobEvent::Progress:
            EXPECT_GE(static_cast<int>(e.number), lastPercent) << "event " << i;
            lastPercent = static_cast<int>(e.number);
            break;
        case JobEvent::Failure:
            EXPECT_EQ(entry, 4u) << "the refused file's failure comes in its own turn";
            break;
        default:
            break;
        }
    }
    ASSERT_TRUE(events.summary);
    EXPECT_FALSE(events.summary->stopped);
    EXPECT_EQ(events.summary->failed, 1u);
    EXPECT_EQ(events.summary->shredded.files, 2u);
    EXPECT_EQ(events.summary->shredded.folders, 1u);
    EXPECT_FALSE(treehelpers::exists(at("A")));
    EXPECT_TRUE(treehelpers::exists(linked));
    EXPECT_EQ(job.log().size(), 1u);
}

TEST_F(ShredJobTest, APauseHoldsTheRunBetweenTwoBuffersUntilItIsLifted)
{
    const std::string big = makeFile(at("big"), 4 * kBigFile);
    take(big);
    ShredJob job(list, kPasses);
    JobRecorder events(job);
    holdAtFirstPercent(job);
    job.start();
    // The per cent that paused the run is the last one it reports.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return held && !events.numbers(JobEvent::Progress).empty() && events.numbers(JobEvent::Progress).back() > 0; },
        60000));
    const std::size_t atPause = events.count(JobEvent::Progress);
    EXPECT_FALSE(QTest::qWaitFor([&] { return events.count(JobEvent::Progress) > atPause || events.finished(); }, 500))
        << "the run went on while paused";
    EXPECT_TRUE(treehelpers::exists(big));

    job.setPaused(false);
    ASSERT_TRUE(events.waitForFinished());
    EXPECT_GT(events.count(JobEvent::Progress), atPause);
    EXPECT_EQ(events.numbers(JobEvent::Progress).back(), 100u);
    EXPECT_FALSE(events.summary->stopped);
    EXPECT_FALSE(treehelpers::exists(big));
}

TEST_F(ShredJobTest, AStopFinishesNamingWhatWasLeftPartlyOverwrittenAndTheAccountAddsUp)
{
    // Small files before and after the big one: those after it may be wiped
    // ahead of the run, before the stop.
    const std::string first = makeFile(at("1-first"), 100);
    const std::string big = makeFile(at("2-big"), 4 * kBigFile, 'b');
    const std::string bigger = makeFile(at("3-bigger"), 2 * kBigFile, 'c');
    const std::string last = makeFile(at("4-last"), 100, 'd');
    for (const std::string& path : {first, big, bigger, last})
        take(path);
    ShredJob job(list, kPasses);
    JobRecorder events(job);
    stopInTheSecondFile(job);
    job.start();
    ASSERT_TRUE(events.waitForFinished());
    const tessivane::RunSummary& summary = *events.summary;
    EXPECT_EQ(events.events.back().kind, JobEvent::Finished);
    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.partlyOverwritten, std::vector<std::string>{big});
    // Begun and not removed: still there, no longer what it was.
    ASSERT_TRUE(treehelpers::exists(big));
    EXPECT_NE(treehelpers::readFile(big), std::string(4 * kBigFile, 'b'));
    // Never begun: exactly as it was.
    EXPECT_EQ(treehelpers::readFile(bigger), std::string(2 * kBigFile, 'c'));
    EXPECT_FALSE(treehelpers::exists(first));

    const tessivane::model::StopAccount account = job.stopAccount(summary);
    EXPECT_EQ(account.partlyOverwritten, std::vector<std::string>{big});
    EXPECT_EQ(account.failed, 0u);
    // Each file once: destroyed, begun or untouched, as the disk says.
    EXPECT_EQ(account.destroyed.files + account.partlyOverwritten.size() + account.untouched.files, 4u);
    const std::size_t gone = !treehelpers::exists(first) + !treehelpers::exists(last);
    EXPECT_EQ(account.destroyed.files, gone);
    EXPECT_EQ(account.untouched.files, 1u + treehelpers::exists(last));
}

TEST_F(ShredJobTest, AJobDestroyedMidRunEndsItsThreadAndTouchesNothingMore)
{
    // Each file is taken at its turn: nothing is wiped ahead.
    const std::string first = makeFile(at("1"), kBigFile, 'a');
    const std::string second = makeFile(at("2"), kBigFile, 'b');
    const std::string third = makeFile(at("3"), kBigFile, 'c');
    for (const std::string& path : {first, second, third})
        take(path);
    auto job = std::make_unique<ShredJob>(list, kPasses);
    int finishedAfter = 0;
    QObject receiver;
    QObject::connect(job.get(), &ShredJob::finished, &receiver, [&] { ++finishedAfter; });
    holdAtFirstPercent(*job);
    job->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 60000));

    // Stops the run, lets it out of its pause and waits for its thread.
    job.reset();
    // Whatever the run posted before it ended is dropped with the job.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(finishedAfter, 0);
    ASSERT_TRUE(treehelpers::exists(first));
    EXPECT_NE(treehelpers::readFile(first), std::string(kBigFile, 'a'));
    EXPECT_EQ(treehelpers::readFile(second), std::string(kBigFile, 'b'));
    EXPECT_EQ(treehelpers::readFile(third), std::string(kBigFile, 'c'));
}
