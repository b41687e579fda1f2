#pragma once

#include "shred/freespace/freespace.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tessivane {

// A free-space wipe on a thread of its own, for a window: the window reads
// the latest progress and whether it is over (polling, so that no window code
// runs inside the wipe), and may ask it to stop, which removes the fill.
class FreeSpaceJob {
public:
    // Takes a wipe whose plan was accepted.
    explicit FreeSpaceJob(std::unique_ptr<FreeSpaceWipe> wipe);
    // Asks the wipe to stop and waits for its fill to be removed.
    ~FreeSpaceJob();
    FreeSpaceJob(const FreeSpaceJob&) = delete;
    FreeSpaceJob& operator=(const FreeSpaceJob&) = delete;

    void Start();
    // The fill ends at its next buffer and is removed.
    void RequestStop();
    bool Finished() const { return m_finished.load(); }
    FreeSpaceProgress Progress() const;
    // Once Finished(): how it ended, or nothing when it could not begin
    // (then Failure() says why).
    std::optional<FreeSpaceOutcome> Outcome() const;
    std::string Failure() const;

private:
    void run(std::stop_token stop);

    std::unique_ptr<FreeSpaceWipe> m_wipe;
    mutable std::mutex m_mutex;
    FreeSpaceProgress m_progress;
    std::optional<FreeSpaceOutcome> m_outcome;
    std::string m_failure;
    std::atomic<bool> m_finished{false};
    std::jthread m_thread; // last: stopped and joined before the rest goes
};

} // namespace tessivane
