#pragma once

#include "stopsignals.h"

#include "shred/system/task.h"

#include <functional>
#include <stop_token>

// Runs the engine's tasks for the front end, the same way for a run and a
// free-space wipe: the task works on a thread of its own while the thread
// that called Run waits for its end and for the stop signals (StopSignals),
// and the first signal requests the task's stop through the runner's stop
// source. Nothing polls: the waiting thread sleeps until a signal comes or
// the task ends. When the system will make no thread (its limits on threads
// or memory), the task runs on the calling thread and the signals are taken
// at its own looks (Look).
class TaskRunner {
public:
    explicit TaskRunner(StopSignals::Later later) : m_later(later) {}

    template <class Events, class Summary>
    Summary Run(tessivane::Task<Events, Summary>& task, Events& events)
    {
        Summary summary{};
        runWork([&](std::stop_token stop) { summary = task.Run(std::move(stop), events); });
        return summary;
    }

    // Requests the stop for a reason of the caller's own (a reader of the
    // output that went away); any thread may call it.
    void RequestStop() { m_stop.request_stop(); }
    // The task's events call this at every look: without a thread of their
    // own to wait for them, the signals that came are taken here.
    void Look();

private:
    // Runs `work` to its end; what it throws is thrown again here.
    void runWork(const std::function<void(std::stop_token)>& work);

    StopSignals::Later m_later;
    std::stop_source m_stop;
    StopSignals* m_looking = nullptr; // while the task runs on the calling thread
};
