#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace host {

// Processes pending window events at most every IntervalMs: often enough to
// keep a window responsive during long work, rarely enough that pumping per
// item (per file of a walk, per buffer of a wipe) does not cost more than the
// work. The first call always pumps.
class EventPump {
public:
    static constexpr int IntervalMs = 15;

    void operator()()
    {
        if (m_since.isValid() && m_since.elapsed() < IntervalMs)
            return;
        // Started first: a handler run by the pump may destroy the pump's owner.
        m_since.start();
        QCoreApplication::processEvents();
    }

    // The next call pumps whatever the time since the last one.
    void reset() { m_since.invalidate(); }

private:
    QElapsedTimer m_since;
};

} // namespace host
