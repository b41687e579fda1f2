#include "taskrunner.h"

#include <exception>
#include <optional>
#include <system_error>
#include <thread>

void TaskRunner::Look()
{
    if (m_looking)
        m_looking->TakePending();
}

void TaskRunner::runWork(const std::function<void(std::stop_token)>& work)
{
    std::exception_ptr failure;
    const auto guarded = [&] {
        try {
            work(m_stop.get_token());
        } catch (...) {
            failure = std::current_exception();
        }
    };
    {
        // Held from here on, on this thread and on every thread the task makes.
        StopSignals signals(m_stop, m_later);
        std::optional<std::thread> worker;
        if (signals.HoldsAny()) {
            const pthread_t waiter = ::pthread_self();
            try {
                worker.emplace([&] {
                    guarded();
                    signals.Wake(waiter);
                });
            } catch (const std::system_error&) {
                // No thread to be had: the task runs here and looks itself.
            }
        }
        if (worker) {
            while (signals.Wait()) {
            }
            worker->join();
        } else {
            m_looking = &signals;
            guarded();
            m_looking = nullptr;
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
