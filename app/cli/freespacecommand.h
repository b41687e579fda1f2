#pragma once

#include <string>

// --free-space DIR: overwrites the free space of the file system that holds
// DIR and removes the fill again. Asks first on a terminal unless `yes`;
// `dryRun` only says what would be done. Returns the exit status.
int WipeFreeSpace(const std::string& folder, bool yes, bool dryRun);

// At every start: removes the fill folders that an earlier wipe could not
// remove itself (it was killed, or the system went down), and gives back a
// reserve one left lowered, and says so. With `changeNothing` (a dry run) it
// only says what the next start will do.
void RemoveLeftoverFillsAtStart(bool changeNothing);
