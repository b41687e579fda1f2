#include "WindowsTestSupport.h"

#include "app/windows/WindowFactory.h"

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
        QTest::qWait(5);
    }
    return true;
}

MessageLog::MessageLog(QMessageBox::StandardButton a) : answer(a)
{
    host::setMessageInterceptor([this](const host::MessageRequest& r) {
        requests.append(r);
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
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    return path(relative);
}
