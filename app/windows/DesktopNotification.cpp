#include "app/windows/DesktopNotification.h"

#include "app/windows/BusProbe.h"
#include "host/MessageBoxService.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>

namespace tessivane::windows {

namespace {
constexpr char ConnectionName[] = "tessivane-session";
// Lets the server pick how long the notification stays.
constexpr int ServerDefaultExpiry = -1;
} // namespace

DesktopNotification::DesktopNotification(QDBusConnection bus) : m_bus(std::move(bus)) {}

QString DesktopNotification::sessionBusAddress()
{
    // Looked up here rather than left to the bus library, which may start a
    // bus daemon of its own (autolaunch) where none runs: a process left
    // behind by a program that is to leave nothing.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + QStringLiteral("/bus");
    if (!runtime.isEmpty() && QFileInfo::exists(socket))
        return QStringLiteral("unix:path=") + socket;
    return QString();
}

bool DesktopNotification::sendToSession(const QString& summary, const QString& body)
{
    const QString address = sessionBusAddress();
    const QDeadlineTimer deadline(ReplyTimeoutMs);
    // A bus that says nothing would hold the connection itself for many
    // seconds.
    if (address.isEmpty() || !busAnswers(address, deadline))
        return false;
    const QString name = QLatin1String(ConnectionName);
    bool sent = false;
    {
        const DesktopNotification notification(QDBusConnection::connectToBus(address, name));
        sent = notification.send(summary, body, deadline);
    }
    QDBusConnection::disconnectFromBus(name);
    return sent;
}

QDBusMessage DesktopNotification::ask(const QDBusMessage& call, const QDeadlineTimer& deadline) const
{
    // At least a millisecond: a call with no time left would take the bus
    // library's own default of many seconds instead.
    const int left = static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
    return m_bus.call(call, QDBus::Block, left);
}

bool DesktopNotification::serviceThere(const QDeadlineTimer& deadline) const
{
    const QString bus = QStringLiteral("org.freedesktop.DBus");
    const QString service = QLatin1String(Service);
    QDBusMessage owned = QDBusMessage::createMethodCall(bus, QStringLiteral("/org/freedesktop/DBus"), bus,
                                                        QStringLiteral("NameHasOwner"));
    owned << service;
    const QDBusReply<bool> running = ask(owned, deadline);
    if (running.isValid() && running.value())
        return true;
    if (deadline.hasExpired())
        return false;
    // Not running, but the bus starts it when it is called.
    const QDBusReply<QStringList> activatable = ask(
        QDBusMessage::createMethodCall(bus, QStringLiteral("/org/freedesktop/DBus"), bus,
                                       QStringLiteral("ListActivatableNames")),
        deadline);
    return activatable.isValid() && activatable.value().contains(service);
}

bool DesktopNotification::send(const QString& summary, const QString& body) const
{
    return send(summary, body, QDeadlineTimer(ReplyTimeoutMs));
}

bool DesktopNotification::send(const QString& summary, const QString& body, const QDeadlineTimer& deadline) const
{
    if (!m_bus.isConnected() || !serviceThere(deadline) || deadline.hasExpired())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(Path),
                                                       QLatin1String(Interface), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QLatin1String(DesktopEntry)}};
    call << host::applicationTitle()         // app_name
         << 0u                               // replaces_id: a new notification
         << QLatin1String(DesktopEntry)      // app_icon: the program's icon by its theme name
         << summary << body << QStringList() // no actions
         << hints << ServerDefaultExpiry;
    return ask(call, deadline).type() == QDBusMessage::ReplyMessage;
}

} // namespace tessivane::windows
