#pragma once

#include "shred/list/intake.h"
#include "shred/system/task.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tessivane {

// What an intake reports while it works, from the thread it works on.
class IntakeEvents {
public:
    virtual ~IntakeEvents() = default;
    // Path `index` (0-based, in the order given) was taken in, or why not.
    virtual void Taken(std::size_t /*index*/, const std::string& /*path*/, const TakeResult& /*result*/) {}
};

// How an intake ended: one result for each path taken in, in order; a stop
// leaves the rest untaken.
struct IntakeSummary {
    std::vector<TakeResult> results;
    bool stopped = false;
};

// Paths taken into the shred list as a task. A stop is looked at between two
// paths, never inside one: a folder is on the list with all of its contents
// or not at all, so that a stopped intake never lists a folder as if it held
// less than it does.
class IntakeTask final : public Task<IntakeEvents, IntakeSummary> {
public:
    IntakeTask(Intake& intake, std::vector<std::string> paths) : m_intake(intake), m_paths(std::move(paths)) {}

    IntakeSummary Run(std::stop_token stop, IntakeEvents& events) override;

private:
    Intake& m_intake;
    std::vector<std::string> m_paths;
};

} // namespace tessivane
