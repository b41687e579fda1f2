#include "app/model/ShredJob.h"

#include "shred/report/erasurereport.h"
#include "shred/run/shredrun.h"
#include "shred/system/descriptors.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>

namespace tessivane::model {

// One event of the run, as it waits to be passed on.
struct ShredJob::Event {
    enum class Kind { Started, Item, FileTurn, ItemEnded, Current, Progress, Failure, Finished };
    Kind kind{};
    qulonglong number = 0; // the count, the index, the file's ordinal or the per cent
    QByteArray path{};
    FailureRecord record{};
    RunSummary summary{};
};

// Queues the run's events for the job's thread, from the run's thread.
class ShredJob::Relay : public RunEvents {
public:
    explicit Relay(ShredJob& job) : m_job(job) {}

    void Started(std::size_t count) override { m_job.post({.kind = Event::Kind::Started, .number = count}); }
    void Item(std::size_t index, const cFile& entry) override
    {
        m_job.post({.kind = Event::Kind::Item, .number = index});
        if (entry.Delete() && !entry.IsFolder())
            m_job.post({.kind = Event::Kind::FileTurn, .number = ++m_fileOrdinal});
    }
    void ItemEnded(std::size_t index, const cFile&, const EntryResult&) override
    {
        m_job.post({.kind = Event::Kind::ItemEnded, .number = index});
    }
    void Current(const std::string& path) override
    {
        m_job.post({.kind = Event::Kind::Current, .path = QByteArray::fromStdString(path)});
    }
    void Progress(int percent) override
    {
        if (m_job.m_hook)
            m_job.m_hook(percent);
        m_job.post({.kind = Event::Kind::Progress, .number = static_cast<qulonglong>(percent)});
    }
    void Failure(const FailureRecord& record) override { m_job.post({.kind = Event::Kind::Failure, .record = record}); }
    void Finished(const RunSummary& summary) override
    {
        m_job.post({.kind = Event::Kind::Finished, .summary = summary});
    }

private:
    ShredJob& m_job;
    qulonglong m_fileOrdinal = 0;
};

void ShredJob::post(Event event)
{
    bool first = false;
    {
        const std::lock_guard lock(m_queueMutex);
        first = m_queue.empty();
        m_queue.push_back(std::move(event));
    }
    if (first)
        QMetaObject::invokeMethod(this, &ShredJob::drain, Qt::QueuedConnection);
}

void ShredJob::drain()
{
    std::vector<Event> batch;
    {
        const std::lock_guard lock(m_queueMutex);
        batch.swap(m_queue);
    }
    for (const Event& e : batch) {
        switch (e.kind) {
        case Event::Kind::Started:
            emit started(e.number);
            break;
        case Event::Kind::Item:
            emit item(e.number);
            break;
        case Event::Kind::FileTurn:
            emit fileTurn(e.number, m_files);
            break;
        case Event::Kind::ItemEnded:
            if (e.number < m_turnEnded.size())
                m_turnEnded[e.number] = true;
            break;
        case Event::Kind::Current:
            emit current(e.path);
            break;
        case Event::Kind::Progress:
            emit progress(static_cast<int>(e.number));
            break;
        case Event::Kind::Failure:
            emit failure(e.record);
            break;
        case Event::Kind::Finished:
            emit finished(e.summary);
            break;
        }
    }
}

namespace {

// The system's folder for temporary files, open; -1 when it cannot be.
Fd temporaryFolder()
{
    return Fd(::open(QFile::encodeName(QDir::tempPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

} // namespace

ShredJob::ShredJob(cFiles& list, int passes, QObject* parent)
    : QObject(parent), m_list(list), m_files(FilesToShred(list)), m_turnEnded(list.Count() + 1, false),
      m_relay(std::make_unique<Relay>(*this)),
      // The report may be asked for once the run has ended (Save report… in
      // the error list): its entries wait in unnamed files in the system's
      // temporary folder, not in this process's memory.
      m_recorder(std::make_shared<ReportRecorder>(list, m_relay.get(), temporaryFolder().get())),
      m_run(std::make_unique<ShredRun>(list, *m_recorder))
{
    // The window that chose the count is hidden while the run works.
    m_run->setPassCount([passes] { return passes; });
}

ShredJob::~ShredJob()
{
    m_stop.request_stop();
    m_run->SetPaused(false);
    if (m_thread.joinable())
        m_thread.join();
}

void ShredJob::start()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] { m_run->ShredAll(m_stop.get_token()); });
}

void ShredJob::setPaused(bool paused) { m_run->SetPaused(paused); }

void ShredJob::stop() { m_stop.request_stop(); }

StopAccount ShredJob::stopAccount(const RunSummary& summary) const
{
    return AccountForStop(m_list, m_turnEnded, summary);
}

const ErrorLog& ShredJob::log() const { return m_run->Log(); }

std::string ShredJob::report(const ReportContext& context) const { return m_recorder->Json(context); }

ReportWriter ShredJob::reportWriter(const ReportContext& context) const
{
    // The recorder reads the list's paths as it writes: the list outlives
    // every window that may save the report.
    return [recorder = m_recorder, context](int fd) { return recorder->WriteTo(fd, context); };
}

} // namespace tessivane::model
