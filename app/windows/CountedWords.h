#pragma once

#include "shred/run/runevents.h"

#include <QString>
#include <cstddef>

namespace tessivane::windows {

// Numbers of things in words, singular or plural as the number asks:
// "1 file", "12 files", "1 folder", "3 items".
QString countedFiles(std::size_t n);
QString countedFolders(std::size_t n);
QString countedItems(std::size_t n);
// "12 files and 3 folders", "1 file", "2 folders"; empty when both are 0.
QString countedFilesAndFolders(const ShredTally& tally);

} // namespace tessivane::windows
