#include "stopsignals.h"
#include "shred/system/i18n.h"

#include <cerrno>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kCount = std::size(kCaught);
constexpr int kSignalExitBase = 128;

// Written by the handler on whichever thread the signal lands; read by the run.
std::atomic<int> firstSignal{0};
// When the first one came (CLOCK_MONOTONIC, in nanoseconds).
std::atomic<long long> firstAt{0};
// Signals within this long of the first are the same request: `timeout`, a
// process-group kill and a shutdown deliver theirs twice within microseconds.
constexpr long long kTogetherNs = 300'000'000;

// The line a forced end writes: the file the run is on, ready-made, so that
// the handler only copies bytes. Two buffers, the one to read by index: the
// run fills the other one and then flips.
constexpr std::size_t kLineBytes = 4096;
char forcedLines[2][kLineBytes];
std::atomic<std::size_t> forcedLength[2]{};
std::atomic<int> forcedIndex{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long long>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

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

long long monotonicNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Only async-signal-safe work: atomics, clock_gettime, write, sigaction and
// raise. The first signal asks the run to stop; those that come with it are
// the same request; a later one ends the program at once, after one line
// naming the file the run was on.
extern "C" void noteStopSignal(int signal)
{
    const int savedErrno = errno;
    int none = 0;
    if (firstSignal.compare_exchange_strong(none, signal)) {
        firstAt.store(monotonicNs());
        errno = savedErrno;
        return;
    }
    if (monotonicNs() - firstAt.load() < kTogetherNs) {
        errno = savedErrno;
        return;
    }
    const int index = forcedIndex.load();
    const std::size_t length = forcedLength[index].load();
    if (length > 0)
        (void)!::write(STDERR_FILENO, forcedLines[index], length);
    restorePrevious();
    // Delivered with the earlier disposition once this handler returns.
    ::raise(signal);
    errno = savedErrno;
}

bool ignored(const struct sigaction& action) { return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN; }

} // namespace

StopSignals::StopSignals()
{
    firstSignal = 0;
    setForcedEndLine({});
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

StopSignals::OffNewThreads::OffNewThreads()
{
    const sigset_t caught = caughtSet();
    ::pthread_sigmask(SIG_BLOCK, &caught, &m_before);
}

StopSignals::OffNewThreads::~OffNewThreads() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }

void StopSignals::setForcedEndLine(std::string_view line)
{
    const int next = 1 - forcedIndex.load();
    const std::size_t length = std::min(line.size(), kLineBytes);
    std::memcpy(forcedLines[next], line.data(), length);
    forcedLength[next].store(length);
    forcedIndex.store(next);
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
