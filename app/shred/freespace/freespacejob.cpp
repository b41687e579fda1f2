/*
 * Runs a FreeSpaceWipe on a jthread and lets a window poll its progress, outcome and failure, all
 * guarded by one mutex. Start launches run, which hands the wipe a local event sink that copies
 * each progress report into m_progress. run then stores either the outcome or the caught error's
 * text, and only after that sets m_finished.
 */
#include "shred/freespace/freespacejob.h"

#include "shred/system/errors.h"

namespace tessivane {

FreeSpaceJob::FreeSpaceJob(std::unique_ptr<FreeSpaceWipe> wipe) : m_wipe(std::move(wipe)) {}

FreeSpaceJob::~FreeSpaceJob()
{
    // The stop comes before the join, so the join waits for the fill to be removed rather than for
    // it to finish.
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

void FreeSpaceJob::Start()
{
    // The thread is joined only by the destructor, so a second Start never begins another wipe.
    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

void FreeSpaceJob::RequestStop() { m_thread.request_stop(); }

FreeSpaceProgress FreeSpaceJob::Progress() const
{
    const std::lock_guard lock(m_mutex);
    return m_progress;
}

std::optional<FreeSpaceOutcome> FreeSpaceJob::Outcome() const
{
    const std::lock_guard lock(m_mutex);
    return m_outcome;
}

std::string FreeSpaceJob::Failure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

void FreeSpaceJob::run(std::stop_token stop)
{
    std::optional<FreeSpaceOutcome> outcome;
    std::string failure;
    // The latest progress, for the window to read.
    struct Latest : FreeSpaceEvents {
        FreeSpaceJob& job;
        explicit Latest(FreeSpaceJob& j) : job(j) {}
        void Progress(const FreeSpaceProgress& progress) override
        {
            const std::lock_guard lock(job.m_mutex);
            job.m_progress = progress;
        }
    } latest(*this);
    try {
        // When Run throws, outcome stays empty and failure carries the text, which is how
        // Outcome() can be empty after Finished().
        outcome = m_wipe->Run(std::move(stop), latest);
    } catch (const Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_outcome = std::move(outcome);
        m_failure = std::move(failure);
    }
    // This is set after the lock is released, so a reader that sees Finished() true already finds
    // the outcome or failure stored.
    m_finished = true;
}

} // namespace tessivane
