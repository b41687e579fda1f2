/*
 * Helpers for GUI tests of the main window: polling with event handling, loading the window and
 * waiting for its loaded signal, passing the end status to a callback, answering message boxes,
 * and a fixture that builds files and folders in a temporary folder. loadAndWait polls through
 * waitUntil. MessageLog installs a message-box interceptor in its constructor and removes it in
 * its destructor, so the log has to outlive every box it answers.
 */
#include "WindowsTestSupport.h"

#include "app/model/ShredModel.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/frmMain.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // The wait also handles pending events, which lets queued signals such as loaded arrive
        // between checks.
        QTest::qWait(5);
    }
    return true;
}

bool loadAndWait(tessivane::windows::frmMain& w, const std::vector<std::string>& arguments)
{
    bool loaded = false;
    // Connected before Load, so a loaded signal sent during Load is still caught. If Load fails,
    // the && skips the wait.
    const QMetaObject::Connection c =
        QObject::connect(&w, &tessivane::windows::frmMain::loaded, [&loaded] { loaded = true; });
    const bool shown = w.Load(arguments) && waitUntil([&] { return loaded; }, 60000);
    // The lambda holds a reference to the local flag, so it must be disconnected before the flag
    // goes out of scope.
    QObject::disconnect(c);
    return shown;
}

void onEnd(tessivane::windows::frmMain& w, const std::function<void(int)>& ended)
{
    QObject::connect(&w, &tessivane::windows::frmMain::ended, &w, ended);
    QObject::connect(&w.model(), &tessivane::model::ShredModel::runFinished, &w, ended);
}

MessageLog::MessageLog(QMessageBox::StandardButton a) : answer(a)
{
    host::setMessageInterceptor([this](const host::MessageRequest& r) {
        requests.append(r);
        // For example, a Yes|No box with answer Ok gets Yes, because it offers neither Ok nor the
        // answer.
        if (r.buttons.testFlag(answer))
            return answer;
        return r.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    });
}

MessageLog::~MessageLog() { host::setMessageInterceptor({}); }

void WindowsTest::SetUp()
{
    registerAllControls();
    ASSERT_TRUE(tmp.isValid());
}

std::string WindowsTest::path(const QString& relative) const
{
    return QFile::encodeName(QDir(tmp.path()).filePath(relative)).toStdString();
}

std::string WindowsTest::makeFolder(const QString& relative) const
{
    QDir(tmp.path()).mkpath(relative);
    return path(relative);
}

std::string WindowsTest::makeFile(const QString& relative, qint64 bytes) const
{
    const QString full = QDir(tmp.path()).filePath(relative);
    // Creates the parent folders so nested names such as "a/b/c.txt" can be written.
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    return path(relative);
}
