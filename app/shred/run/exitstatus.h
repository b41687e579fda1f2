#pragma once

#include "shred/run/runevents.h"

namespace tessivane {

// The statuses a run ends a program with, the same for the windows and the
// front end, as their manuals list them.
struct ExitStatus {
    static constexpr int Clean = 0;  // everything chosen was shredded
    static constexpr int Failed = 1; // something is still there, or a file asked for was not written
    static constexpr int Stopped = 2; // stopped by the user in the windows
    static constexpr int Warned = 4; // everything was shredded, but old data may remain on the storage
};

// What besides the run's own summary decides the status.
struct ExitFacts {
    // Everything asked for beside the run was done: the erasure report (and
    // the front end's log) written, every path given found. Otherwise the
    // status is Failed however the run went.
    bool allDone = true;
    // A stopped run's status: the windows' STOP, or a status that names the
    // front end's stop signal.
    int stopped = ExitStatus::Stopped;
};

// How a run (or a dry run's foresight) ended, as a status.
constexpr int ExitStatusFor(RunOutcome outcome, bool allDone = true)
{
    if (!allDone)
        return ExitStatus::Failed;
    switch (outcome) {
    case RunOutcome::Clean:
        return ExitStatus::Clean;
    case RunOutcome::Failed:
        return ExitStatus::Failed;
    case RunOutcome::Warned:
        break;
    }
    return ExitStatus::Warned;
}

// A run's status: a stop first (nothing after it was done), then what was
// not done beside it, then how the run ended.
inline int ExitStatusFor(const RunSummary& summary, const ExitFacts& facts = {})
{
    return summary.stopped ? facts.stopped : ExitStatusFor(summary.outcome, facts.allDone);
}

} // namespace tessivane
