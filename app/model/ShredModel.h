#pragma once

#include "app/model/RunCounts.h"
#include "shred/list/cfiles.h"
#include "shred/report/erasurereport.h"
#include "shred/list/intake.h"
#include "shred/run/runevents.h"
#include "shred/report/runrecord.h"

#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessivane::model {

class ShredJob;

// The program's data, owned by main(): the shred list, the way paths come
// in, and the work done on it. It runs the walks of intake and the run off
// its own thread, keeps what the last run left (its records, its summary,
// its report) and tells how the program is to end. The windows are its
// views: they read it, change it through it, and hear of changes by its
// signals. Work goes one piece at a time: while an intake or a run goes
// on, the list does not change and no other work starts.
class ShredModel : public QObject {
    Q_OBJECT
public:
    explicit ShredModel(QObject* parent = nullptr);
    // A run still going is stopped, and the threads of the work are waited for.
    ~ShredModel() override;

    cFiles& list() { return m_list; }
    const cFiles& list() const { return m_list; }

    // Intake, off this thread. The program's arguments, each one path used
    // as it is, one result each; or one path picked in a window (a folder is
    // walked, a file added). `done` is called on this thread with the
    // results once they are in, after `listChanged`, unless `context` is
    // gone by then. False, and nothing taken, while other work goes on.
    using TakenArguments = std::function<void(const std::vector<TakeResult>&)>;
    using TakenPath = std::function<void(const TakeResult&)>;
    bool takeArguments(std::vector<std::string> arguments, QObject* context = nullptr, TakenArguments done = {});
    bool takePath(std::string path, QObject* context = nullptr, TakenPath done = {});
    // Checks or unchecks the entry with this key; false when there is none
    // or the list is in use.
    bool setChecked(std::string_view key, bool checked);

    // True while an intake or a run goes on.
    bool busy() const { return m_intake.joinable() || running(); }
    bool taking() const { return m_intake.joinable(); }
    bool running() const { return m_running; }

    // The files a run would overwrite: checked entries that are not folders.
    std::size_t filesToShred() const;

    // A run of the list with this pass count, made for its views to follow
    // and started by startRun(); nullptr while other work goes on. The job
    // stays the model's until the next run.
    ShredJob* prepareRun(int passes);
    // Starts the prepared run; false when there is none, or it has begun.
    bool startRun();
    // The run going on or the last one; nullptr before the first.
    ShredJob* job() const { return m_job.get(); }

    // What the last run left: its records and how it ended; after a stop,
    // what was destroyed, begun and never begun.
    const ErrorLog& log() const { return m_log; }
    const RunSummary& lastRun() const { return m_lastRun; }
    const StopAccount& stopAccount() const { return m_stopAccount; }
    void setRunResult(ErrorLog log, RunSummary summary);

    // The erasure report: where it goes after a run (empty: nowhere), and
    // whether it may replace a file there.
    void setReportFile(std::string path, bool replace);
    const std::string& reportFile() const { return m_reportFile; }
    // Why the report cannot go to its file with the list as it is now, or nothing.
    std::optional<std::string> reportRefusal() const;
    // The last run's report, and writing it to the report file; the reason
    // when it could not be written.
    // The text is made when asked for, from what the run kept.
    std::string report() const;
    const ReportWriter& reportWriter() const { return m_report; }
    void setReport(ReportWriter write) { m_report = std::move(write); }
    std::optional<std::string> writeReport() const;
    // Why the last run's report did not reach its file, or nothing.
    const std::optional<std::string>& reportNotWritten() const { return m_reportNotWritten; }

    // The status the last run ends the program with.
    int exitStatus() const;

signals:
    void listChanged();
    // An intake began, and ended (its results follow through its `done`).
    void intakeStarted();
    void intakeEnded();
    // The run has ended and its records, summary and report are kept (the
    // report written where one was asked for): the views say how it went.
    void runEnded(const tessivane::RunSummary& summary);
    // Then the program is to end with this status.
    void runFinished(int status);

private:
    // A walk of a big tree takes a while: it runs on a thread of its own,
    // and `done` follows on this one.
    bool offThread(std::function<void(Intake&)> work, QObject* context, std::function<void()> done);
    // On this thread, once the walk's thread has ended: asked for with a
    // plain event posted to the model, made and deleted inside Qt.
    void intakeDone();
    bool event(QEvent* event) override;
    // On this thread, when the job has told its last event.
    void runDone(const RunSummary& summary);

    cFiles m_list;
    ErrorLog m_log;
    RunSummary m_lastRun;
    StopAccount m_stopAccount;
    std::string m_reportFile;
    bool m_replaceReport = false;
    ReportWriter m_report;
    std::optional<std::string> m_reportNotWritten;
    int m_passes = 0;
    bool m_running = false;
    std::unique_ptr<ShredJob> m_job;
    std::thread m_intake;
    // Set by the walk's thread before it ends, read here after it is joined.
    std::exception_ptr m_intakeFailure;
    // What follows the walk on this thread (the caller's `done`, unless its
    // context has gone).
    std::function<void()> m_intakeDone;
};

} // namespace tessivane::model
