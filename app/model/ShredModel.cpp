#include "app/model/ShredModel.h"

#include "app/model/RunCounts.h"
#include "app/model/ShredJob.h"
#include "shred/report/erasurereport.h"
#include "shred/run/exitstatus.h"
#include "shred/system/errors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <utility>

namespace tessivane::model {

namespace {
// The program named in the erasure report.
constexpr char kReportingProgram[] = "tessivane";
// The walk's thread has ended.
constexpr QEvent::Type kIntakeDoneEvent = static_cast<QEvent::Type>(QEvent::User + 1);
} // namespace

ShredModel::ShredModel(QObject* parent) : QObject(parent) {}

ShredModel::~ShredModel()
{
    // The walk and the run read the list: both end before it goes. The job
    // stops its run and waits for its thread; what either posted is dropped.
    if (m_intake.joinable())
        m_intake.join();
    m_job.reset();
}

bool ShredModel::offThread(std::function<void(Intake&)> work, QObject* context, std::function<void()> done)
{
    if (busy())
        return false;
    // Made here, on this thread: the walk's thread only posts that it ended.
    m_intakeDone = [receiver = QPointer<QObject>(context), hadContext = context != nullptr, done = std::move(done)] {
        if (done && (!hadContext || receiver))
            done();
    };
    emit intakeStarted();
    m_intake = std::thread([this, work = std::move(work)] {
        try {
            Intake intake(m_list);
            work(intake);
        } catch (...) {
            m_intakeFailure = std::current_exception();
        }
        QCoreApplication::postEvent(this, new QEvent(kIntakeDoneEvent));
    });
    return true;
}

bool ShredModel::event(QEvent* event)
{
    if (event->type() != kIntakeDoneEvent)
        return QObject::event(event);
    intakeDone();
    return true;
}

void ShredModel::intakeDone()
{
    m_intake.join();
    const std::exception_ptr failure = std::exchange(m_intakeFailure, nullptr);
    const std::function<void()> done = std::exchange(m_intakeDone, {});
    emit listChanged();
    emit intakeEnded();
    // What failed on the walk's thread fails here, as if the walk had run here.
    if (failure)
        std::rethrow_exception(failure);
    done();
}

bool ShredModel::takeArguments(std::vector<std::string> arguments, QObject* context, TakenArguments done)
{
    // Written by the walk's thread, read here after it has been joined.
    auto results = std::make_shared<std::vector<TakeResult>>();
    return offThread(
        [results, arguments = std::move(arguments)](Intake& intake) { *results = intake.TakeArguments(arguments); },
        context, [results, done = std::move(done)] {
            if (done)
                done(*results);
        });
}

bool ShredModel::takePath(std::string path, QObject* context, TakenPath done)
{
    auto result = std::make_shared<TakeResult>();
    return offThread([result, path = std::move(path)](Intake& intake) { *result = intake.TakePath(path); }, context,
                     [result, done = std::move(done)] {
                         if (done)
                             done(*result);
                     });
}

bool ShredModel::setChecked(std::string_view key, bool checked)
{
    // A walk or a run reads the list on its own thread meanwhile.
    if (busy())
        return false;
    try {
        m_list.Item(key).setDelete(checked);
    } catch (const NotFoundError&) {
        return false;
    }
    emit listChanged();
    return true;
}

std::size_t ShredModel::filesToShred() const { return FilesToShred(m_list); }

ShredJob* ShredModel::prepareRun(int passes)
{
    if (busy())
        return nullptr;
    m_job = std::make_unique<ShredJob>(m_list, passes);
    m_passes = passes;
    connect(m_job.get(), &ShredJob::finished, this, &ShredModel::runDone);
    return m_job.get();
}

bool ShredModel::startRun()
{
    if (!m_job || m_job->begun() || busy())
        return false;
    m_running = true;
    m_job->start();
    return true;
}

void ShredModel::runDone(const RunSummary& summary)
{
    m_running = false;
    setRunResult(m_job->log(), summary);
    m_stopAccount = summary.stopped ? m_job->stopAccount(summary) : StopAccount{};
    m_report = m_job->reportWriter(CurrentContext(kReportingProgram, TESSIVANE_VERSION, m_passes));
    m_reportNotWritten = writeReport();
    // The views speak from the event loop, not from inside the job's
    // delivery of its events; the program's end comes after they have.
    QMetaObject::invokeMethod(
        this,
        [this, summary] {
            emit runEnded(summary);
            emit runFinished(exitStatus());
        },
        Qt::QueuedConnection);
}

int ShredModel::exitStatus() const
{
    // A report that was asked for and not written is a failure of its own.
    return ExitStatusFor(m_lastRun, {.allDone = !m_reportNotWritten});
}

void ShredModel::setRunResult(ErrorLog log, RunSummary summary)
{
    m_log = std::move(log);
    m_lastRun = std::move(summary);
}

void ShredModel::setReportFile(std::string path, bool replace)
{
    m_reportFile = std::move(path);
    m_replaceReport = replace;
}

std::optional<std::string> ShredModel::reportRefusal() const
{
    if (m_reportFile.empty())
        return std::nullopt;
    return ReportPathRefusal(m_reportFile, m_list, m_replaceReport);
}

std::optional<std::string> ShredModel::writeReport() const
{
    if (m_reportFile.empty())
        return std::nullopt;
    return WriteReportFile(m_reportFile, m_report ? m_report : WriterOf({}), m_replaceReport);
}

std::string ShredModel::report() const
{
    return m_report ? ReportText(m_report) : std::string();
}

} // namespace tessivane::model
