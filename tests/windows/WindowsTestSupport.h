#pragma once

#include "host/MessageBoxService.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <ostream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Readable failure messages for Qt values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_BEGIN_NAMESPACE
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.toString().toStdString(); }
QT_END_NAMESPACE

namespace tessivane::windows {
class frmMain;
}

// Polls `condition`, handling events in between, until it holds or the time
// is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Loads the main window with `arguments` and waits until the model has
// taken them in (off this thread) and the window is on the screen.
bool loadAndWait(tessivane::windows::frmMain& w, const std::vector<std::string>& arguments);
// Hands `ended` the status the program would end with: the window's own
// (CANCEL, the close box), or the model's once a run has ended.
void onEnd(tessivane::windows::frmMain& w, const std::function<void(int)>& ended);

// Message boxes answered by the test: every request is kept, and the answer
// is `answer` when the box offers it (otherwise its first button).
class MessageLog {
public:
    explicit MessageLog(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageLog();
    QList<host::MessageRequest> requests;
    QMessageBox::StandardButton answer;
};

// A fixture with every control class registered and a temporary folder.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Creates a file with `bytes` bytes of content under the temporary folder.
    std::string makeFile(const QString& relative, qint64 bytes = 64) const;
    std::string makeFolder(const QString& relative) const;
    std::string path(const QString& relative) const;

    QTemporaryDir tmp;
};
