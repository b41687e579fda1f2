#include "app/model/ShredJob.h"

#include "shred/shredrun.h"

namespace tessivane::model {

// Passes the run's events on as the job's signals, from the run's thread.
class ShredJob::Relay : public RunEvents {
public:
    explicit Relay(ShredJob& job) : m_job(job) {}

    void Started(std::size_t count) override { emit m_job.started(count); }
    void Item(std::size_t index, const cFile&) override { emit m_job.item(index); }
    void Current(const std::string& path) override { emit m_job.current(QByteArray::fromStdString(path)); }
    void Progress(int percent) override
    {
        if (m_job.m_hook)
            m_job.m_hook(percent);
        emit m_job.progress(percent);
    }
    void Failure(const FailureRecord& record) override { emit m_job.failure(record); }
    void Finished(const RunSummary& summary) override { emit m_job.finished(summary); }

private:
    ShredJob& m_job;
};

ShredJob::ShredJob(cFiles& list, int passes, QObject* parent)
    : QObject(parent), m_relay(std::make_unique<Relay>(*this)), m_run(std::make_unique<ShredRun>(list, *m_relay))
{
    qRegisterMetaType<tessivane::FailureRecord>();
    qRegisterMetaType<tessivane::RunSummary>();
    // The window that chose the count is hidden while the run works.
    m_run->setPassCount([passes] { return passes; });
    // `finished` is the last signal; the thread is done with the run then.
    connect(this, &ShredJob::finished, this, [this] { m_done = true; });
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

const ErrorLog& ShredJob::log() const { return m_run->Log(); }

} // namespace tessivane::model
