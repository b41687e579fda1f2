#pragma once

#include <QString>

class QWidget;

// Builds one of the program's windows ("frmMain", "frmBusy", "frmErrorList",
// "frmFileList", "frmFileSelect", "frmHelp")
// from its layout, with its handlers connected but without its start-up
// logic; nullptr for an unknown name. The caller owns the window.
QWidget* createWindowWithoutStartup(const QString& name);

// Registers every control class the windows place: the control libraries'
// and the windows' own plain controls. Idempotent.
void registerAllControls();
