#pragma once

#include "shred/list/cfiles.h"
#include "shred/report/runrecord.h"

#include <vector>

namespace tessivane {

// What a run over the list would do, found without changing anything (a dry
// run): each checked file is examined by the wiper's own checks up to its
// first change, so what the run would refuse (a device node, a file with a
// name outside the selection, an immutable file, a folder that keeps its
// names) is told with the run's own words.
struct Foresight {
    // The records the run would log before changing the items: failures
    // and warnings, in list order.
    ErrorLog log;
    // Per list entry: whether the run would destroy it. A folder is kept
    // when something in it is kept (unchecked, or refused).
    std::vector<bool> destroyed;
};

Foresight ForeseeRun(const cFiles& list);

} // namespace tessivane
