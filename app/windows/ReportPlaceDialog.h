#pragma once

#include <QString>

class QWidget;

namespace tessivane::windows {

// Asks where the erasure report goes. A shredder must leave no trace of its
// own: the toolkit's dialog, not the desktop's (which records recent files),
// and the folders it visits are kept nowhere. It opens in the user's
// documents folder, else the home folder, never in the working folder (the
// program's data folder when started from the menu). Empty when cancelled.
QString askReportPlace(QWidget* parent);

// The folder the dialog opens in.
QString reportStartFolder();

} // namespace tessivane::windows
