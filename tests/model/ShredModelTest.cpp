// The model owns the work: intake off this thread with its end told, a run
// started, kept and reported through it, the program's status said once
// the views have said how the run went, and a model that goes away while
// its run still works.

#include "ModelTestSupport.h"

#include "app/model/ShredModel.h"
#include "shred/run/exitstatus.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

using tessivane::TakeResult;
using tessivane::model::ShredJob;
using tessivane::model::ShredModel;

namespace {

// Every run in these tests is prepared with this same pass count.
constexpr int kPasses = 8;

// Each test gets a fresh temporary directory; root holds its path, and at() builds every file and
// folder name under it, so tests never share files.
class ShredModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fails the test before root is read if the temporary directory could not be made.
        ASSERT_TRUE(tmp.isValid());
        root = treehelpers::tempPath(tmp);
    }
    std::string at(const std::string& name) const { return root + "/" + name; }
    // Takes the paths in and waits until they are.
    void takeAll(ShredModel& model, const std::vector<std::string>& paths)
    {
        bool done = false;
        // A null asker still gets its answer, as the first test shows, so done flips once the
        // model reports the whole take.
        ASSERT_TRUE(model.takeArguments(paths, nullptr, [&](const std::vector<TakeResult>&) { done = true; }));
        // qWaitFor keeps processing events while it polls, which lets the model's answer reach
        // this thread; it gives up after 60 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    }

    QTemporaryDir tmp;
    std::string root;
};

// What a run through the model told, in order.
struct RunEnd {
    // Signals are appended in the order they arrive, so a test can check that runEnded comes
    // before runFinished.
    std::vector<std::string> told; // "ended", "finished N"
    // -1 means runFinished has not arrived yet; wait() polls until the status changes.
    int status = -1;
    explicit RunEnd(ShredModel& model)
    {
        // The model is the context object, so these connections are dropped when the model is
        // destroyed.
        QObject::connect(&model, &ShredModel::runEnded, &model, [this] { told.push_back("ended"); });
        QObject::connect(&model, &ShredModel::runFinished, &model, [this](int s) {
            status = s;
            told.push_back("finished " + std::to_string(s));
        });
    }
    bool wait() { return QTest::qWaitFor([this] { return status != -1; }, 60000); }
};

} // namespace

TEST_F(ShredModelTest, IntakeRunsOffThisThreadAndTellsWhenItIsIn)
{
    treehelpers::makeDir(at("A"));
    makeFile(at("A/a1"), 10);
    makeFile(at("A/a2"), 10);
    ShredModel model;
    std::vector<std::string> told;
    QObject::connect(&model, &ShredModel::intakeStarted, [&] { told.push_back("started"); });
    QObject::connect(&model, &ShredModel::listChanged, [&] { told.push_back("list"); });
    QObject::connect(&model, &ShredModel::intakeEnded, [&] { told.push_back("ended"); });
    std::vector<TakeResult> results;
    ASSERT_TRUE(model.takeArguments({at("A"), at("missing")}, nullptr, [&](const std::vector<TakeResult>& r) {
        told.push_back("done");
        results = r;
    }));
    // The model is already busy when takeArguments returns, because the intake runs off this
    // thread.
    EXPECT_TRUE(model.busy());
    // One piece of work at a time: a second take is refused and takes nothing.
    EXPECT_FALSE(model.takePath(at("A/a1")));
    EXPECT_FALSE(model.prepareRun(kPasses));
    EXPECT_FALSE(model.setChecked(at("A/a1"), false));
    // The completion callback is the last thing reported, so a non-empty result means intake has
    // fully ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 60000));
    EXPECT_EQ(told, (std::vector<std::string>{"started", "list", "ended", "done"}));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].kind, TakeResult::Kind::Taken);
    EXPECT_EQ(results[1].kind, TakeResult::Kind::Missing);
    EXPECT_FALSE(model.busy());
    // The directory is an entry in the list, but filesToShred counts only files: 3 entries, 2
    // files.
    EXPECT_EQ(model.list().Count(), 3u); // a1, a2, A
    EXPECT_EQ(model.filesToShred(), 2u);
    // Edits are accepted again once the model is no longer busy; unchecking a1 leaves 1 file to
    // shred.
    EXPECT_TRUE(model.setChecked(at("A/a1"), false));
    EXPECT_EQ(model.filesToShred(), 1u);
}

TEST_F(ShredModelTest, AnAnswerWhoseAskerHasGoneIsNotGiven)
{
    makeFile(at("f"), 10);
    ShredModel model;
    bool given = false;
    auto asker = std::make_unique<QObject>();
    // The answer is tied to asker, which is destroyed before the take can finish.
    ASSERT_TRUE(model.takePath(at("f"), asker.get(), [&](const TakeResult&) { given = true; }));
    asker.reset();
    // This waits on busy() rather than on given, because given must stay false.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.busy(); }, 60000));
    EXPECT_FALSE(given);
    EXPECT_EQ(model.list().Count(), 1u) << "taken all the same";
}

TEST_F(ShredModelTest, ARunEndsWithItsRecordsItsReportAndThenItsStatus)
{
    struct Case {
        const char* name;
        bool failure;       // a file the wiper refuses
        bool reportBlocked; // the report's folder does not exist
        bool stop;          // stopped in its big file
        int status;
    };
    const Case cases[] = {
        {"clean", false, false, false, tessivane::ExitStatus::Clean},
        {"a failure", true, false, false, tessivane::ExitStatus::Failed},
        {"the report not written", false, true, false, tessivane::ExitStatus::Failed},
        {"stopped", false, false, true, tessivane::ExitStatus::Stopped},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, case1 to case4, so files left by one case cannot affect
        // the next.
        const std::string folder = at("case" + std::to_string(++n));
        treehelpers::makeDir(folder);
        std::vector<std::string> paths{makeFile(folder + "/small", 100)};
        if (c.failure) {
            paths.push_back(makeFile(folder + "/linked", 100));
            // The second name is made outside the folder, which gives the file two links; the case
            // table marks it as a file the wiper refuses.
            ASSERT_EQ(::link(paths.back().c_str(), (folder + "-other-name").c_str()), 0);
        }
        if (c.stop)
            paths.push_back(makeFile(folder + "/big", 4 * kBigFile));
        const std::string report = c.reportBlocked ? folder + "/nowhere/report.json" : folder + "-report.json";
        ShredModel model;
        takeAll(model, paths);
        model.setReportFile(report, false);
        // Connected before startRun, so no signal from the run is missed.
        RunEnd end(model);
        ShredJob* job = model.prepareRun(kPasses);
        ASSERT_NE(job, nullptr);
        std::atomic<bool> stopped{false};
        // Stopped in the big file, once the small one before it has ended.
        if (c.stop)
            job->setWorkerProgressHook([job, &stopped, smallEnded = false](int percent) mutable {
                if (percent == 100)
                    smallEnded = true;
                else if (smallEnded && percent > 0 && !stopped.exchange(true))
                    job->stop();
            });
        EXPECT_FALSE(model.running());
        ASSERT_TRUE(model.startRun());
        EXPECT_TRUE(model.running());
        // While a run is going, a second start is refused.
        EXPECT_FALSE(model.startRun()) << "one run at a time";
        ASSERT_TRUE(end.wait());

        EXPECT_EQ(end.told, (std::vector<std::string>{"ended", "finished " + std::to_string(c.status)}));
        EXPECT_EQ(end.status, c.status);
        EXPECT_EQ(model.exitStatus(), c.status);
        EXPECT_FALSE(model.running());
        EXPECT_EQ(model.lastRun().stopped, c.stop);
        // Only the hard-linked file leaves an entry in the log.
        EXPECT_EQ(model.log().size(), c.failure ? 1u : 0u);
        EXPECT_EQ(model.reportNotWritten().has_value(), c.reportBlocked);
        if (c.stop) {
            // The stopped big file is counted as partly overwritten and is still on disk.
            EXPECT_EQ(model.stopAccount().partlyOverwritten, std::vector<std::string>{paths.back()});
            EXPECT_TRUE(treehelpers::exists(paths.back()));
        }
        if (!c.reportBlocked) {
            QFile file(QString::fromStdString(report));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
            EXPECT_EQ(doc.value("program").toObject().value("name").toString(), QStringLiteral("tessivane"));
            // The model's report text matches the file it wrote, byte for byte.
            EXPECT_EQ(model.report(), treehelpers::readFile(report));
        }
        // In every case, including the stopped one, the small file is removed.
        EXPECT_FALSE(treehelpers::exists(paths.front()));
    }
}

TEST_F(ShredModelTest, AModelDestroyedMidRunEndsItsRunAndTouchesNothingMore)
{
    const std::string first = makeFile(at("1"), kBigFile, 'a');
    const std::string second = makeFile(at("2"), kBigFile, 'b');
    auto model = std::make_unique<ShredModel>();
    takeAll(*model, {first, second});
    int told = 0;
    QObject receiver;
    QObject::connect(model.get(), &ShredModel::runEnded, &receiver, [&] { ++told; });
    QObject::connect(model.get(), &ShredModel::runFinished, &receiver, [&] { ++told; });
    ShredJob* job = model->prepareRun(kPasses);
    ASSERT_NE(job, nullptr);
    std::atomic<bool> held{false};
    // Pausing at the first report above zero holds the run partway through the first file.
    job->setWorkerProgressHook([job, &held](int percent) {
        if (percent > 0 && !held.exchange(true))
            job->setPaused(true);
    });
    ASSERT_TRUE(model->startRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 60000));

    // The model is destroyed while its run is paused; the event processing after this delivers
    // anything still queued, and the receiver must see neither signal.
    model.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(told, 0);
    ASSERT_TRUE(treehelpers::exists(first));
    // The first file has been partly overwritten but not removed; the second has not been touched.
    EXPECT_NE(treehelpers::readFile(first), std::string(kBigFile, 'a'));
    EXPECT_EQ(treehelpers::readFile(second), std::string(kBigFile, 'b'));
}

TEST_F(ShredModelTest, AModelDestroyedMidWalkWaitsForItsWalk)
{
    // A tree wide enough that the walk is still going when the model goes.
    treehelpers::makeDir(at("T"));
    // 200 folders with one file each keep the walk going after takePath returns.
    for (int i = 0; i < 200; ++i) {
        treehelpers::makeDir(at("T/" + std::to_string(i)));
        makeFile(at("T/" + std::to_string(i) + "/f"), 1);
    }
    bool given = false;
    {
        // The model is destroyed right after the take starts, at the end of this scope.
        ShredModel model;
        ASSERT_TRUE(model.takePath(at("T"), nullptr, [&](const TakeResult&) { given = true; }));
    }
    QCoreApplication::processEvents();
    // A take cut short by destroying the model never gives its answer.
    EXPECT_FALSE(given);
    EXPECT_EQ(treehelpers::entryCount(at("T")), 200) << "a walk only reads";
}
