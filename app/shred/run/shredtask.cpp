/*
 * Runs the shred list once, passing the run's events to the caller's events only during the call.
 */
#include "shred/run/shredtask.h"

namespace tessivane {

RunSummary ShredTask::Run(std::stop_token stop, RunEvents& events)
{
    m_forward.to = &events;
    // Resets the target even when ShredAll throws, so no pointer to these events outlives the
    // call.
    struct Detach {
        Forward& forward;
        ~Detach() { forward.to = nullptr; }
    } detach{m_forward};
    return m_run.ShredAll(std::move(stop));
}

} // namespace tessivane
