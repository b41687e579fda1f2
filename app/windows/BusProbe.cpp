#include "app/windows/BusProbe.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace tessivane::windows {

namespace {

// A bus greets a client that asks for a way to authenticate with the ways
// it offers ("REJECTED EXTERNAL ..."): one line, whatever the bus is.
constexpr char Greeting[] = "\0AUTH\r\n";

// The socket of the first address of the list, "" when it is no local one.
// Values are percent-escaped.
struct LocalSocket {
    QByteArray name;
    bool abstract = false;
};

LocalSocket localSocketOf(const QString& addresses)
{
    const QString first = addresses.section(QLatin1Char(';'), 0, 0);
    if (!first.startsWith(QLatin1String("unix:")))
        return {};
    for (const QString& pair : first.mid(5).split(QLatin1Char(','))) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QByteArray value = QByteArray::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
        if (key == QLatin1String("path"))
            return {value, false};
        if (key == QLatin1String("abstract"))
            return {value, true};
    }
    return {};
}

int remainingMs(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

// Waits for `events` on `fd` until the deadline; false when time ran out.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, remainingMs(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

bool busAnswers(const QString& address, const QDeadlineTimer& deadline)
{
    const LocalSocket socket = localSocketOf(address);
    if (socket.name.isEmpty())
        return true;
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte.
    const std::size_t offset = socket.abstract ? 1 : 0;
    if (offset + static_cast<std::size_t>(socket.name.size()) >= sizeof where.sun_path)
        return false;
    std::memcpy(where.sun_path + offset, socket.name.constData(), static_cast<std::size_t>(socket.name.size()));
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + static_cast<std::size_t>(socket.name.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0 ||
        (errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline))) {
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 &&
            ::send(fd, Greeting, sizeof Greeting - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof Greeting - 1) &&
            waitFor(fd, POLLIN, deadline)) {
            char reply[64];
            answered = ::recv(fd, reply, sizeof reply, 0) > 0;
        }
    }
    ::close(fd);
    return answered;
}

} // namespace tessivane::windows
