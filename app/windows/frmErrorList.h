#pragma once

#include "app/windows/FormWindow.h"

#include <QStringList>
#include <string>
#include <vector>

namespace tessivane::windows {

// Lists what a run could not shred: one row per error-log line, its message
// followed by the reason, under a label that says what the rows mean.
class frmErrorList : public FormWindow {
    Q_OBJECT
public:
    explicit frmErrorList(QWidget* parent = nullptr);

    // Fills the label and the list from the error log.
    void Fill(const std::vector<std::string>& vErrors);

    // Shows the window modally and returns when it has been closed.
    void showModal();

    static const QString Explanation;
    static const QString WarningExplanation;
    // "message|description" -> "message — description".
    static QString rowText(const std::string& logLine);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tessivane::windows
