#include "shred/run/workahead.h"

#include "shred/wipe/edcrypt.h"
#include "shred/system/errors.h"
#include "shred/system/paths.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tessivane {

namespace {

// A run waiting for a job hears of its per cent at most this often: as often
// as a person can follow, and seldom enough that a small file, done within
// it, wakes the run only once, when it is done.
constexpr auto kShowEvery = std::chrono::milliseconds(10);
// A run kept waiting this long for a job doubles the workers (up to the
// most allowed): tiny files keep a few busy without waiting for the device,
// files whose passes are flushed need many in flight.
constexpr auto kGrowAfter = std::chrono::milliseconds(2);

// Descriptors a worker may hold at once: its file, the folder of its job and
// of the jobs queued behind it, and one the wiper may open besides.
constexpr rlim_t kDescriptorsPerWorker = 5;
// Descriptors kept for the run's own walk (one a folder level), its own
// file, the report, the log and the program's own.
constexpr rlim_t kDescriptorsKept = 48;
// Address space a worker takes: its stack and the heap the C library makes
// for a thread (64 MiB reserved), and its buffer.
constexpr rlim_t kBytesPerWorker = rlim_t(80) << 20;
// Workers may take at most this share (1/n) of a limited address space.
constexpr rlim_t kAddressShare = 2;

// Thrown inside a worker's wipe when the run is abandoned.
struct Cancelled {};

} // namespace

WorkAhead::WorkAhead(int workers, FolderFlushes* flushes) : m_flushes(flushes), m_most(std::max(workers, 0))
{
    m_threads.reserve(static_cast<std::size_t>(m_most));
    grow(std::min(m_most, kWorkersAtStart));
}

void WorkAhead::grow(int count)
{
    // As many as the system lets the program have (its limits on threads and
    // memory may allow none): the run does what the workers do not.
    try {
        for (int i = 0; i < count && workers() < m_most; ++i)
            m_threads.emplace_back([this](std::stop_token stop) { work(stop); });
    } catch (const std::system_error&) {
        m_most = workers();
    }
}

WorkAhead::~WorkAhead() { stop(); }

int WorkAhead::WorkersWithinLimits(int wanted)
{
    rlim_t room = wanted > 0 ? static_cast<rlim_t>(wanted) : 0;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        room = std::min(room, limit.rlim_cur > kDescriptorsKept
                                  ? (limit.rlim_cur - kDescriptorsKept) / kDescriptorsPerWorker
                                  : rlim_t(0));
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        room = std::min(room, limit.rlim_cur / kAddressShare / kBytesPerWorker);
    return static_cast<int>(room);
}

std::vector<std::shared_ptr<WorkAhead::Job>> WorkAhead::stop()
{
    for (std::jthread& t : m_threads)
        t.request_stop();
    m_wake.notify_all();
    m_resume.notify_all();
    m_threads.clear(); // joins
    std::vector<std::shared_ptr<Job>> out;
    for (const auto& [position, job] : m_jobs)
        out.push_back(job);
    if (m_waiting)
        out.push_back(std::move(m_waiting));
    m_jobs.clear();
    m_bytes = 0;
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->position < b->position; });
    return out;
}

void WorkAhead::setPaused(bool paused)
{
    {
        // Under the mutex, so that no worker misses the change between its test and its wait.
        std::unique_lock lock(m_mutex);
        m_paused.store(paused);
        if (paused)
            m_idle.wait(lock, [this] { return m_active == 0; });
    }
    m_wake.notify_all();
    m_resume.notify_all();
}

void WorkAhead::submit(std::size_t position, std::shared_ptr<Job> job)
{
    job->position = position;
    m_bytes += job->size;
    m_jobs[position] = job;
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

std::shared_ptr<WorkAhead::Job> WorkAhead::take(std::size_t position)
{
    const auto it = m_jobs.find(position);
    if (it == m_jobs.end())
        return nullptr;
    std::shared_ptr<Job> job = std::move(it->second);
    m_jobs.erase(it);
    m_bytes -= job->size;
    m_waiting = job;
    return job;
}

void WorkAhead::wait(Job& job, const std::stop_token& stop, const std::function<void(int percent)>& tick)
{
    const auto done = [&job] { return job.done.load(std::memory_order_acquire); };
    int shown = -1;
    // Once a stop was told and the wait goes on (a file at 100 per cent is
    // let end), only the job's end or its per cent wakes it.
    bool stopTold = false;
    bool grown = false;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // A job that keeps the run waiting this long: its workers wait
            // for the device, and more of them keep more flushes in flight.
            if (!grown && workers() < m_most && !m_finished.wait_for(lock, stop, kGrowAfter, done) &&
                !stop.stop_requested()) {
                lock.unlock();
                grow(workers());
                grown = true;
                continue;
            }
            // Set under the mutex before the per cent is read: a worker that
            // moves it on after this sees the flag and wakes the wait.
            job.watched.store(true);
            const auto changed = [&] { return done() || (tick && job.percent.load() != shown); };
            if (stopTold)
                m_finished.wait(lock, changed);
            else
                m_finished.wait(lock, stop, changed);
        }
        const bool isDone = done();
        const int percent = job.percent.load();
        if (tick && percent >= 0 && percent != shown) {
            shown = percent;
            tick(percent);
        } else if (tick && !isDone && stop.stop_requested()) {
            tick(-1);
            stopTold = true;
        }
        if (isDone)
            return;
    }
}

void WorkAhead::waitInside(const std::string& folderFullPath, const std::stop_token& stop,
                           const std::function<void(int percent)>& tick)
{
    const std::string prefix = folderFullPath == "/" ? folderFullPath : folderFullPath + "/";
    for (auto& [position, job] : m_jobs)
        if (FullPath(job->path).rfind(prefix, 0) == 0)
            wait(*job, stop, tick);
}

void WorkAhead::work(std::stop_token stop)
{
    EDCrypt wiper;
    wiper.setFolderFlushDeferred(m_flushes != nullptr);
    std::shared_ptr<Job> current;
    // When the run waiting for the current job was last woken for its per cent.
    std::chrono::steady_clock::time_point shownAt;
    wiper.setChunkHandler([this, &stop] {
        // Held here while the user is asked whether to stop.
        if (m_paused.load()) {
            std::unique_lock lock(m_mutex);
            --m_active;
            m_idle.notify_all();
            m_resume.wait(lock, stop, [this] { return !m_paused.load(); });
            ++m_active;
        }
        if (stop.stop_requested())
            throw Cancelled{};
    });
    wiper.setProgressHandler([this, &current, &shownAt](int percent) {
        // Stored before the flag is read (both in one order with the run's
        // own): either the run sees the new per cent, or this sees it waits
        // and wakes it (unless it woke it within kShowEvery).
        current->percent.store(percent);
        if (!current->watched.load())
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - shownAt < kShowEvery)
            return;
        shownAt = now;
        const std::lock_guard lock(m_mutex);
        m_finished.notify_all();
    });
    for (;;) {
        {
            // One lock to hand back a result and take the next job: the
            // workers of many tiny files meet here for every file.
            std::unique_lock lock(m_mutex);
            if (current) {
                current->done.store(true, std::memory_order_release);
                --m_active;
                current.reset();
                m_finished.notify_all();
                m_idle.notify_all();
            }
            if (!m_wake.wait(lock, stop, [this] { return !m_queue.empty() && !m_paused; }))
                return;
            current = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_active;
        }
        shownAt = std::chrono::steady_clock::now();
        try {
            current->check =
                wiper.WipeAt(*current->folder, current->name, current->identity, current->passes, 1, &current->looked);
        } catch (const WipeError& e) {
            // Nothing by that name any more: passed over, as at the run's own turn.
            current->gone = NothingThere(e);
            if (!current->gone) {
                current->error = e.description();
                current->errnum = e.errnum();
                current->step = e.step();
                current->remainsAs = e.remainsAs();
            }
        } catch (const Cancelled&) {
            current->error = "stopped";
        } catch (const std::exception& e) {
            current->error = e.what();
        }
        current->partly = wiper.LeftPartlyOverwritten();
        current->passesMissing = wiper.LeftWithPassesMissing();
        current->notDurable = wiper.RemovalNotDurable();
        current->freedNames = wiper.FreedNameLengths();
        if (wiper.FolderFlushOwed())
            current->removal = m_flushes->Removed(); // the run flushes the folder
    }
}

} // namespace tessivane
