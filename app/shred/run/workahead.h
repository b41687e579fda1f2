#pragma once

#include "shred/list/cfile.h"
#include "shred/system/descriptors.h"
#include "shred/wipe/edcrypt.h"
#include "shred/run/folderflushes.h"
#include "shred/storage/storage.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tessivane {

// Small files wiped ahead of the run by a few worker threads, each with a
// wiper of its own. Many small files cost mostly the device's flush latency,
// and a file system commits flushes that arrive together in one go. The run
// still takes every result in list order, when it reaches the entry.
class WorkAhead {
public:
    // One file handed to a worker; the run waits for it at its turn.
    struct Job {
        std::size_t position = 0; // on the list
        std::string path;         // as on the list
        std::string name;         // in its folder
        std::shared_ptr<const OpenFolder> folder; // shared by the jobs of one folder
        ItemIdentity identity;
        std::int32_t passes = 0;
        std::uint64_t size = 0; // when handed out
        ItemStat looked;        // the run's look at the name before handing it out: the wiper's first

        std::atomic<int> percent{-1};
        std::atomic<bool> done{false};
        // The run waits for it: its per cent, as it moves, wakes the run.
        std::atomic<bool> watched{false};
        // Results, written by the worker before done is set.
        bool gone = false;   // nothing there to wipe
        bool partly = false; // its bytes had begun to change and it was not removed
        bool passesMissing = false; // and not every pass had been written
        std::optional<std::string> error;
        int errnum = 0;   // the system's error behind it
        std::string step; // the step the system refused
        std::string remainsAs; // the name it stays under in its folder, when not its own
        std::string notDurable; // removed, but why the removal may not have reached the storage
        // With the folder's flush left to the run: the removal's number
        // (FolderFlushes), 0 when no flush is owed.
        std::uint64_t removal = 0;
        OverwriteCheck check;
        std::vector<FreedName> freedNames; // the names removed from the folder
    };

    // Files larger than this are wiped at their turn, one at a time: a big
    // file keeps the device busy by itself.
    static constexpr std::uint64_t kLargestFileAhead = std::uint64_t(1) << 20;
    // Jobs handed out and not yet taken back, at most: tiny files cost a
    // worker little, and the more of a folder's removals are done when the
    // run flushes it, the fewer flushes in all.
    static constexpr std::size_t kJobsAhead = 2048;
    // The bytes of the files handed out and not yet taken back, at most.
    static constexpr std::uint64_t kBytesInFlight = std::uint64_t(32) << 20;

    // Up to `workers` threads, fewer (down to none) when the system will not
    // make more: kWorkersAtStart at first, doubled whenever the run is kept
    // waiting for a job. With `flushes`, a worker does not flush the folder after a
    // removal: it numbers the removal, and the run makes it durable.
    explicit WorkAhead(int workers, FolderFlushes* flushes = nullptr);
    // Stops the workers between two chunks and waits for them.
    ~WorkAhead();
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // The workers started so far, and the most there may be.
    int workers() const { return static_cast<int>(m_threads.size()); }
    int mostWorkers() const { return m_most; }
    static constexpr int kWorkersAtStart = 4;

    // How many of `wanted` workers the process's limits leave room for: each
    // holds descriptors (its file, its folder and those of the jobs queued
    // for it) and address space (a stack and a heap of its own), and the
    // run's walk and the program need theirs too. At least 0.
    static int WorkersWithinLimits(int wanted);
    // Jobs handed out and not yet taken back.
    std::size_t pending() const { return m_jobs.size(); }
    std::uint64_t bytesPending() const { return m_bytes; }

    void submit(std::size_t position, std::shared_ptr<Job> job);
    // The job for a list position, if one was handed out; it is then no
    // longer pending, and stop() still returns it until release().
    std::shared_ptr<Job> take(std::size_t position);

    // Waits for the job, on the calling thread: `tick` is called with its
    // per cent as it moves (every few milliseconds at most) and at its end,
    // and with -1 when `stop` is requested (it may throw to end the wait).
    // Nothing but the job's end, its per cent or the stop wakes the wait.
    void wait(Job& job, const std::stop_token& stop, const std::function<void(int percent)>& tick);
    // Stops the workers between two chunks and waits for them; returns every
    // job handed out whose result the run has not taken in, by position
    // (the one it was waiting for among them).
    std::vector<std::shared_ptr<Job>> stop();
    // The run has taken in the job's result.
    void release() { m_waiting.reset(); }

    // While paused, workers hold between two chunks and start nothing new.
    // Pausing returns once every worker holds or is idle: from then on no
    // file changes until the workers are let go again.
    void setPaused(bool paused);

    // Waits for every pending job whose path lies inside the folder.
    void waitInside(const std::string& folderFullPath, const std::stop_token& stop,
                    const std::function<void(int percent)>& tick);

private:
    void work(std::stop_token stop);
    // Starts up to `count` more workers, within the most.
    void grow(int count);

    std::unordered_map<std::size_t, std::shared_ptr<Job>> m_jobs; // by list position
    std::shared_ptr<Job> m_waiting;                               // taken, result not yet taken in
    std::uint64_t m_bytes = 0;                                    // of the jobs in m_jobs
    std::atomic<bool> m_paused{false};
    int m_active = 0; // workers inside a job and not held (under m_mutex)
    std::condition_variable m_idle;
    std::condition_variable_any m_resume;
    std::mutex m_mutex;
    std::condition_variable_any m_wake; // workers: a job is queued
    std::condition_variable_any m_finished; // the run: a job is done, or the one it waits for moved on
    std::deque<std::shared_ptr<Job>> m_queue;
    FolderFlushes* m_flushes;
    int m_most;
    std::vector<std::jthread> m_threads;
};

} // namespace tessivane
