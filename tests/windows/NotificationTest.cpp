// The desktop notification at the end of a run, on a private session bus of
// the test's own with a stand-in notification service, and its quiet skip
// where there is no bus or no service.
#include "WindowsTestSupport.h"

#include "app/windows/DesktopNotification.h"
#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/frmMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QMetaObject>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QVariantMap>
#include <mutex>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using tessivane::windows::DesktopNotification;
using tessivane::windows::FirstUseRecord;
using tessivane::windows::frmMain;
using tessivane::windows::setControlProperty;

namespace {

// One Notify call as the service received it.
struct Received {
    QString appName;
    QString icon;
    QString summary;
    QVariantMap hints;
};

// Stands in for a desktop's notification server: records every Notify.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<Received> calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }

public slots:
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary, const QString&,
                const QStringList&, const QVariantMap& hints, int)
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back({appName, icon, summary, hints});
        return static_cast<uint>(m_calls.size());
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Received> m_calls;
};

// A notification server that takes every call and never answers one (the
// reply is left pending for good).
class SilentNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<Received> calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }

public slots:
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary, const QString&,
                const QStringList&, const QVariantMap& hints, int)
    {
        setDelayedReply(true);
        const std::lock_guard lock(m_mutex);
        m_calls.push_back({appName, icon, summary, hints});
        return 0;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Received> m_calls;
};

// A session bus of the test's own: a dbus-daemon listening in the temporary
// folder, with no services it could start.
class PrivateBus {
public:
    explicit PrivateBus(const QString& folder)
    {
        const QString config = folder + QStringLiteral("/bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(folder)
                       .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// The stand-in service on its own thread (a blocking call from the test's
// thread is answered there) and its own connection.
template <class Service = FakeNotifications>
class ServiceOnBus {
public:
    static constexpr char Connection[] = "fake-notifications";

    explicit ServiceOnBus(const QString& address)
    {
        m_thread.start();
        m_service.moveToThread(&m_thread);
        QDBusConnection bus = QDBusConnection::connectToBus(address, QLatin1String(Connection));
        m_registered =
            bus.registerObject(QLatin1String(DesktopNotification::Path), &m_service, QDBusConnection::ExportAllSlots) &&
            bus.registerService(QLatin1String(DesktopNotification::Service));
    }
    ~ServiceOnBus()
    {
        QDBusConnection::disconnectFromBus(QLatin1String(Connection));
        m_thread.quit();
        m_thread.wait();
    }
    bool registered() const { return m_registered; }
    std::vector<Received> calls() const { return m_service.calls(); }

private:
    QThread m_thread;
    Service m_service;
    bool m_registered = false;
};

class NotificationTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        bus = std::make_unique<PrivateBus>(tmp.path());
        ASSERT_FALSE(bus->address().isEmpty()) << "dbus-daemon did not start";
    }
    // The program's own session lookup, pointed at the private bus.
    QScopeGuard<std::function<void()>> sessionIs(const QString& address)
    {
        const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const bool had = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        return QScopeGuard<std::function<void()>>([before, had] {
            if (had)
                qputenv("DBUS_SESSION_BUS_ADDRESS", before);
            else
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        });
    }

    std::unique_ptr<PrivateBus> bus;
};

} // namespace

// A run that ends well, through the program's own path to the session bus:
// the service hears what was shredded, under the program's desktop entry.
TEST_F(NotificationTest, ARunThatEndsWellIsAnnouncedOnTheSessionBus)
{
    ServiceOnBus<> service(bus->address());
    ASSERT_TRUE(service.registered());
    const auto restore = sessionIs(bus->address());
    makeFile(QStringLiteral("A/B/b1"), 100);
    makeFile(QStringLiteral("A/a1"), 100);
    const std::string c = makeFile(QStringLiteral("c"), 100);

    frmMain w;
    w.setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
    int endedWith = -1;
    onEnd(w, [&](int status) { endedWith = status; });
    ASSERT_TRUE(loadAndWait(w, {path(QStringLiteral("A")), c}));
    setControlProperty(w.control(QStringLiteral("txtConfirm")), "Text", QStringLiteral("Confirm Delete"));
    QMetaObject::invokeMethod(w.control(QStringLiteral("btnDelete")), "Click");
    ASSERT_TRUE(waitUntil([&] { return endedWith != -1; }, 60000));

    EXPECT_EQ(endedWith, frmMain::ExitClean);
    const std::vector<Received> calls = service.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].summary, QStringLiteral("3 files and 2 folders shredded"));
    EXPECT_EQ(calls[0].appName, QStringLiteral("Tessivane"));
    EXPECT_EQ(calls[0].icon, QStringLiteral("tessivane"));
    EXPECT_EQ(calls[0].hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("tessivane"));
}

// A service that takes the notification and never answers holds up the end
// of the program no longer than the notification's time allows (unbounded,
// the bus library waits 25 s).
TEST_F(NotificationTest, AServiceThatNeverAnswersDoesNotHoldUpTheEnd)
{
    ServiceOnBus<SilentNotifications> service(bus->address());
    ASSERT_TRUE(service.registered());
    const auto restore = sessionIs(bus->address());
    const std::string c = makeFile(QStringLiteral("c"), 100);

    frmMain w;
    w.setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
    int endedWith = -1;
    onEnd(w, [&](int status) { endedWith = status; });
    // The program's own notifier, timed from the run's end on.
    QElapsedTimer sinceEnd;
    w.setEndNotifier([&](const QString& text) {
        sinceEnd.start();
        EXPECT_FALSE(DesktopNotification::sendToSession(text));
    });
    ASSERT_TRUE(loadAndWait(w, {c}));
    setControlProperty(w.control(QStringLiteral("txtConfirm")), "Text", QStringLiteral("Confirm Delete"));
    QMetaObject::invokeMethod(w.control(QStringLiteral("btnDelete")), "Click", Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return endedWith != -1; }, 60000));
    ASSERT_TRUE(sinceEnd.isValid()) << "no notification was sent";
    EXPECT_LT(sinceEnd.elapsed(), DesktopNotification::ReplyTimeoutMs + 1500);
    EXPECT_EQ(endedWith, frmMain::ExitClean);
    ASSERT_EQ(service.calls().size(), 1u);
    EXPECT_EQ(service.calls()[0].summary, QStringLiteral("1 file shredded"));
}

// A bus that takes the connection and never says a word (a stopped daemon):
// given up on as quickly (unbounded, connecting alone waits 25 s).
TEST_F(NotificationTest, ABusThatNeverAnswersDoesNotHoldUpTheEnd)
{
    const QByteArray where = QFile::encodeName(QDir(tmp.path()).filePath(QStringLiteral("silent-bus")));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    const auto closeListener = qScopeGuard([listener] { ::close(listener); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(where.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, where.constData(), static_cast<std::size_t>(where.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0); // connections wait in the queue; none is taken

    const auto restore = sessionIs(QStringLiteral("unix:path=") + QFile::decodeName(where));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(DesktopNotification::sendToSession(QStringLiteral("1 file shredded")));
    EXPECT_LT(clock.elapsed(), DesktopNotification::ReplyTimeoutMs + 1500);
}

TEST_F(NotificationTest, NoServiceOnTheBusIsSkippedQuietly)
{
    const auto restore = sessionIs(bus->address());
    EXPECT_FALSE(DesktopNotification::sendToSession(QStringLiteral("1 file shredded")));
    // Once a service has come, the same bus carries it.
    ServiceOnBus<> service(bus->address());
    ASSERT_TRUE(service.registered());
    EXPECT_TRUE(DesktopNotification::sendToSession(QStringLiteral("1 file shredded")));
    EXPECT_EQ(service.calls().size(), 1u);
}

TEST_F(NotificationTest, NoSessionBusIsSkippedQuietly)
{
    const QByteArray addressBefore = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] {
        qputenv("DBUS_SESSION_BUS_ADDRESS", addressBefore);
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    });
    // No address, and a runtime folder without a bus in it: nothing is
    // connected to and no bus is started.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString runtime = QDir(tmp.path()).filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    EXPECT_TRUE(DesktopNotification::sessionBusAddress().isEmpty());
    EXPECT_FALSE(DesktopNotification::sendToSession(QStringLiteral("1 file shredded")));
    // An address where no bus listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(runtime) + "/no-bus");
    EXPECT_FALSE(DesktopNotification::sendToSession(QStringLiteral("1 file shredded")));
}

#include "NotificationTest.moc"
