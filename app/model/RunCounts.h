#pragma once

#include "shred/run/runevents.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tessivane {
class cFiles;
}

namespace tessivane::model {

// The files a run would overwrite: checked entries that are not folders.
// The main window's list button and the progress window's counter both count
// these, so that "View the 12 File(s)" and "File 3 of 12" mean the same files.
std::size_t FilesToShred(const cFiles& list);

// Where a stopped run left the user's choice, for the words that follow STOP.
struct StopAccount {
    ShredTally destroyed;                       // removed before (or ahead of) the stop
    std::vector<std::string> partlyOverwritten; // begun and not removed
    ShredTally untouched;                       // checked entries the run never began
    std::size_t failed = 0;                     // items with a failure of their own
};

// Counts a stopped run: `turnEnded[i]` tells whether entry i (1-based, as
// the run numbers them) had its turn told as ended.
StopAccount AccountForStop(const cFiles& list, const std::vector<bool>& turnEnded, const RunSummary& summary);

} // namespace tessivane::model
