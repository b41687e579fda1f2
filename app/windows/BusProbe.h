#pragma once

#include <QDeadlineTimer>
#include <QString>

namespace tessivane::windows {

// Whether a bus at `address` answers at all before `deadline`: the bus
// library's own connection waits many seconds for a bus that takes the
// connection and says nothing (a stopped daemon), and the program must end
// sooner. Asks the first greeting of the bus's protocol on a socket of its
// own and closes it. Only local sockets (unix:path=, unix:abstract=) are
// asked; any other address is taken as answering.
bool busAnswers(const QString& address, const QDeadlineTimer& deadline);

} // namespace tessivane::windows
