#include "shred/list/intaketask.h"

namespace tessivane {

IntakeSummary IntakeTask::Run(std::stop_token stop, IntakeEvents& events)
{
    IntakeSummary summary;
    summary.results.reserve(m_paths.size());
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        if (stop.stop_requested()) {
            summary.stopped = true;
            break;
        }
        summary.results.push_back(m_intake.TakePath(m_paths[i]));
        events.Taken(i, m_paths[i], summary.results.back());
    }
    return summary;
}

} // namespace tessivane
