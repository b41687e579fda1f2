#include "stopsignals.h"

#include <atomic>
#include <cstddef>
#include <iterator>

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kCount = std::size(kCaught);
constexpr int kSignalExitBase = 128;

// Written by the handler on whichever thread the signal lands; read by the run.
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

// Written only while the handler cannot run yet; giving a disposition back
// twice (by the handler and by the destructor) does no harm.
struct sigaction previous[kCount];
bool installed[kCount] = {};

void restorePrevious()
{
    for (std::size_t i = 0; i < kCount; ++i)
        if (installed[i])
            ::sigaction(kCaught[i], &previous[i], nullptr);
}

sigset_t caughtSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kCaught)
        sigaddset(&set, signal);
    return set;
}

// Only async-signal-safe work: an atomic store and sigaction.
extern "C" void noteStopSignal(int signal)
{
    int none = 0;
    firstSignal.compare_exchange_strong(none, signal);
    restorePrevious();
}

bool ignored(const struct sigaction& action) { return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN; }

} // namespace

StopSignals::StopSignals()
{
    firstSignal = 0;
    const sigset_t caught = caughtSet();
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    // While the handler runs the others wait; they then meet the earlier
    // dispositions it gave back.
    action.sa_mask = caught;
    // Writes and syncs carry on rather than fail with EINTR; the next
    // checkpoint is at most one buffer away.
    action.sa_flags = SA_RESTART;
    // Made before the run starts its workers; blocked meanwhile, so that a
    // signal never meets a half-made table.
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &caught, &before);
    for (std::size_t i = 0; i < kCount; ++i) {
        installed[i] = false;
        if (::sigaction(kCaught[i], nullptr, &previous[i]) != 0 || ignored(previous[i]))
            continue;
        installed[i] = ::sigaction(kCaught[i], &action, nullptr) == 0;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

StopSignals::~StopSignals() { restorePrevious(); }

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
        return "a signal";
    }
}
