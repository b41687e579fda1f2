#pragma once

#include <QDBusConnection>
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
    // A service that does not answer in this time is given up on: the
    // program is about to end and must not hang on it.
    static constexpr int ReplyTimeoutMs = 2000;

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
    bool serviceThere() const;

    QDBusConnection m_bus;
};

} // namespace tessivane::windows
