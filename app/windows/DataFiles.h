#pragma once

#include <QString>

namespace tessivane::windows {

// Where a data file of the program ("gears.gif", ...) is read from: the
// installed data folder (share/tessivane beside the program's bin folder)
// when it holds the file, else the program's own folder, where the build
// tree keeps it. When neither holds it, the installed path (the one to
// mention in a report).
QString DataFilePath(const QString& programFolder, const QString& name);

// The same for the running program.
QString DataFilePath(const QString& name);

} // namespace tessivane::windows
