#pragma once

#include "app/windows/FormWindow.h"

#include <string>

namespace tessivane::windows {

// The picker: browses drives (mount points), folders and files with the
// browser list and hands one path back in ReturnValue. OK with a current row
// hides the window, which ends the caller's wait; Cancel empties ReturnValue
// and closes it.
class frmFileSelect : public FormWindow {
    Q_OBJECT
public:
    explicit frmFileSelect(QWidget* parent = nullptr);

    // The picked path, the exact bytes of the row's path; empty when
    // nothing was picked.
    std::string ReturnValue;
    // Kept for callers that name the picker's purpose; nothing reads it.
    QString Title;

public slots:
    void btnSave_Click();
    void btnCancel_Click();
};

} // namespace tessivane::windows
