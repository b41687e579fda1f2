#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace tessivane {

// A long piece of work of the engine (a run over the list, a free-space
// wipe, an intake): it works on the thread that calls Run until its end or
// until `stop` is requested, tells `events` what it does as it goes, on that
// thread, and returns how it ended. A stop is the only way to end it early:
// whoever holds the stop source (a window, a stop signal) requests it, and
// the task ends at its next look. Whatever waits inside the task wakes for a
// stop; nothing polls for one.
template <class Events, class Summary>
class Task {
public:
    using EventsType = Events;
    using SummaryType = Summary;

    virtual ~Task() = default;
    virtual Summary Run(std::stop_token stop, Events& events) = 0;
};

// A task that writes to storage and may be held between two buffers while
// the user is asked whether to stop.
template <class Events, class Summary>
class PausableTask : public Task<Events, Summary> {
public:
    // Holds the task at its next look; false lets it go on. Any thread may
    // call it; a stop ends the pause.
    virtual void SetPaused(bool paused) = 0;
};

// Where a pausable task holds while paused: it calls Hold at every look.
class PauseGate {
public:
    void Set(bool paused)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_paused.store(paused);
        }
        m_resume.notify_all();
    }

    // Returns at once when not paused; else once let go or stopped.
    void Hold(std::stop_token stop)
    {
        if (!m_paused.load())
            return;
        std::unique_lock lock(m_mutex);
        m_resume.wait(lock, stop, [this] { return !m_paused.load(); });
    }

    bool Paused() const { return m_paused.load(); }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_resume;
    std::atomic<bool> m_paused{false};
};

} // namespace tessivane
