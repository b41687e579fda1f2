#pragma once

#include "shred/shredrun.h"

#include <string>
#include <vector>

namespace tessivane {

// One item a run could not shred, however often it was tried: a file that
// failed inside a checked folder is tried again at every checked folder
// above it, and each try leaves its own line in the error log.
struct FailedItem {
    std::string message; // the message of the item's last line
    std::string reason;  // the description of the item's last line
    int attempts = 1;    // how many lines the log has for the item
};

// The error log's items in the order they first failed, each once. Lines
// name the same item when they name the same file, or the same folder
// whatever the counts in its remainder; a line of another form is an item
// of its own text.
std::vector<FailedItem> FailedItems(const ErrorLog& log);

// A log line split at its last vertical bar (a path may hold bars, the
// description after the last one does not): message, then description.
std::pair<std::string, std::string> SplitLogLine(const std::string& line);

} // namespace tessivane
