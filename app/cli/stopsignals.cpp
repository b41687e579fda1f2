#include "stopsignals.h"
#include "shred/system/i18n.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalExitBase = 128;
// The value the wake carries, so that it is never taken for a real signal.
constexpr int kWakeValue = 0x73746f70;

// What asked the task to stop, kept for the lines and the exit status that
// follow the task; written by the thread that takes the signals.
std::atomic<int> firstSignal{0};
// When the first one came (CLOCK_MONOTONIC, in nanoseconds).
std::atomic<long long> firstAt{0};
// Signals within this long of the first are the same request: `timeout`, a
// process-group kill and a shutdown deliver theirs twice within microseconds.
constexpr long long kTogetherNs = 300'000'000;

// The line a forced end writes: set by the task's thread, written by the
// thread that takes the signals.
std::mutex forcedMutex;
std::string forcedLine;

long long monotonicNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool ignored(int signal)
{
    struct sigaction action {};
    return ::sigaction(signal, nullptr, &action) == 0 && !(action.sa_flags & SA_SIGINFO) &&
           action.sa_handler == SIG_IGN;
}

bool isWake(const siginfo_t& info)
{
    return info.si_code == SI_QUEUE && info.si_pid == ::getpid() && info.si_value.sival_int == kWakeValue;
}

} // namespace

StopSignals::StopSignals(std::stop_source stop, Later later) : m_stop(std::move(stop)), m_later(later)
{
    firstSignal = 0;
    firstAt = 0;
    setForcedEndLine({});
    sigemptyset(&m_held);
    for (const int signal : kCaught) {
        if (ignored(signal))
            continue;
        sigaddset(&m_held, signal);
        if (m_wake == 0)
            m_wake = signal;
    }
    ::pthread_sigmask(SIG_BLOCK, &m_held, &m_before);
}

StopSignals::~StopSignals()
{
    siginfo_t info {};
    const timespec now {};
    for (int signal; (signal = ::sigtimedwait(&m_held, &info, &now)) > 0 || (signal < 0 && errno == EINTR);)
        if (signal > 0 && !isWake(info))
            note(signal, true);
    ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

bool StopSignals::Wait()
{
    for (;;) {
        siginfo_t info {};
        const int signal = ::sigwaitinfo(&m_held, &info);
        if (signal < 0)
            continue; // EINTR: a signal we do not hold was handled
        if (isWake(info))
            return false;
        note(signal, false);
        return true;
    }
}

void StopSignals::Wake(pthread_t waiter) const
{
    sigval value {};
    value.sival_int = kWakeValue;
    ::pthread_sigqueue(waiter, m_wake, value);
}

void StopSignals::TakePending()
{
    siginfo_t info {};
    const timespec now {};
    for (int signal; (signal = ::sigtimedwait(&m_held, &info, &now)) > 0;)
        if (!isWake(info))
            note(signal, false);
}

void StopSignals::note(int signal, bool taskOver)
{
    int none = 0;
    if (firstSignal.compare_exchange_strong(none, signal)) {
        firstAt = monotonicNs();
        m_stop.request_stop();
        return;
    }
    if (taskOver || m_later == Later::Drop || monotonicNs() - firstAt.load() < kTogetherNs)
        return;
    endAtOnce(signal);
}

void StopSignals::endAtOnce(int signal)
{
    {
        const std::lock_guard lock(forcedMutex);
        if (!forcedLine.empty())
            (void)!::write(STDERR_FILENO, forcedLine.data(), forcedLine.size());
    }
    // Delivered on this thread with the disposition the program started
    // with, which ends it as the signal would have without us.
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(signal);
    ::pthread_sigmask(SIG_BLOCK, &one, nullptr);
}

void StopSignals::setForcedEndLine(std::string_view line)
{
    const std::lock_guard lock(forcedMutex);
    forcedLine.assign(line);
}

void StopSignals::noteClosedOutput()
{
    int none = 0;
    firstSignal.compare_exchange_strong(none, SIGPIPE);
}

int StopSignals::received() { return firstSignal.load(); }

int StopSignals::exitStatusFor(int signal) { return kSignalExitBase + signal; }

const char* StopSignals::nameOf(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGPIPE:
        return "SIGPIPE";
    default:
        return _("a signal");
    }
}
