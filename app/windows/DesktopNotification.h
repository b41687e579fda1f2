#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QString>

namespace tessivane::windows {

// A desktop notification through the freedesktop notification service on a
// session bus. Where there is no bus, or no such service on it (none running
// and none the bus would start), nothing is sent and nothing is said.
class DesktopNotification {
public:
    static constexpr char Service[] = "org.freedesktop.Notifications";
    static constexpr char Path[] = "/org/freedesktop/Notifications";
    static constexpr char Interface[] = "org.freedesktop.Notifications";
    // The desktop entry the notification belongs to (its icon and name).
    static constexpr char DesktopEntry[] = "tessivane";
    // All that is asked of the bus for one notification (does it answer,
    // is the service there, the notification itself) is given up on after
    // this time: the program is about to end and must not hang on a silent
    // bus or service.
    static constexpr int ReplyTimeoutMs = 1500;

    explicit DesktopNotification(QDBusConnection bus);

    // The address of the user's session bus (DBUS_SESSION_BUS_ADDRESS, or
    // the bus in XDG_RUNTIME_DIR); empty when there is none.
    static QString sessionBusAddress();
    // Sends one notification on the user's session bus, connecting for it
    // alone; never starts a bus of its own. True when the service took it.
    static bool sendToSession(const QString& summary, const QString& body = QString());

    // True when the service took the notification.
    bool send(const QString& summary, const QString& body = QString()) const;

private:
    bool send(const QString& summary, const QString& body, const QDeadlineTimer& deadline) const;
    bool serviceThere(const QDeadlineTimer& deadline) const;
    QDBusMessage ask(const QDBusMessage& call, const QDeadlineTimer& deadline) const;

    QDBusConnection m_bus;
};

} // namespace tessivane::windows
