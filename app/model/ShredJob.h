#pragma once

#include "app/model/RunCounts.h"
#include "shred/report/erasurereport.h"
#include "shred/run/runevents.h"
#include "shred/report/runrecord.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace tessivane {
class cFiles;
class ReportRecorder;
class ShredRun;
struct ReportContext;
} // namespace tessivane

Q_DECLARE_METATYPE(tessivane::FailureRecord)
Q_DECLARE_METATYPE(tessivane::RunSummary)

namespace tessivane::model {

// One run of the shred list on a thread of its own. Its events arrive as
// signals on the thread the job lives on (the windows'), every one and in the
// order the run made them; `finished` is the last. They come in batches:
// whatever the run reported while the windows were busy is passed on in one
// go, so a run of many small files costs the windows one repaint per batch
// rather than one per event. The list must not change while the job runs.
class ShredJob : public QObject {
    Q_OBJECT
public:
    ShredJob(cFiles& list, int passes, QObject* parent = nullptr);
    // Stops a run that is still going and waits for its thread.
    ~ShredJob() override;

    void start();
    // True once start() has set the run going.
    bool begun() const { return m_thread.joinable(); }
    // Holds the run (and the files wiped ahead of it) at its next look,
    // between two buffers; false lets it go on. From any thread.
    void setPaused(bool paused);
    // Ends the run at its next look; `finished` still comes, naming what was
    // left partly overwritten.
    void stop();

    // The files the run overwrites (see FilesToShred).
    std::size_t files() const { return m_files; }
    // After a stop, once `finished` has come: what was destroyed, begun and
    // never begun.
    StopAccount stopAccount(const RunSummary& summary) const;

    // The run's records, complete once `finished` has come.
    const ErrorLog& log() const;
    // The run's erasure report (JSON), once `finished` has come.
    std::string report(const ReportContext& context) const;
    // Writes it, read from what the run kept; it may outlive the job.
    ReportWriter reportWriter(const ReportContext& context) const;

    // Called on the run's thread with each per cent, before it is passed on:
    // tests hold the run at a chosen point with it.
    void setWorkerProgressHook(std::function<void(int percent)> hook) { m_hook = std::move(hook); }

signals:
    void started(qulonglong count);
    void item(qulonglong index);
    // The turn of a file the run overwrites: the `ordinal`th of `files()`.
    void fileTurn(qulonglong ordinal, qulonglong files);
    void current(const QByteArray& path);
    void progress(int percent);
    void failure(const tessivane::FailureRecord& record);
    void finished(const tessivane::RunSummary& summary);

private:
    class Relay;
    struct Event;
    // From the run's thread: queues the event, and asks for a drain when the
    // queue was empty.
    void post(Event event);
    // On the job's thread: emits every queued event in order.
    void drain();
    // The drain is asked for with a plain event posted to the job: made and
    // deleted inside Qt, nothing of it is touched by two threads.
    bool event(QEvent* event) override;

    const cFiles& m_list;
    const std::size_t m_files;
    // Entries whose turn the run told as ended, by position (1-based).
    std::vector<bool> m_turnEnded;
    std::mutex m_queueMutex;
    std::vector<Event> m_queue;
    std::unique_ptr<Relay> m_relay;
    // Keeps what the erasure report needs, on the run's thread, and passes
    // every event on to the relay.
    std::shared_ptr<ReportRecorder> m_recorder;
    std::unique_ptr<ShredRun> m_run;
    std::function<void(int)> m_hook;
    std::stop_source m_stop;
    std::thread m_thread;
};

} // namespace tessivane::model
