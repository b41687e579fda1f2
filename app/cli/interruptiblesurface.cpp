#include "interruptiblesurface.h"

#include "shred/errors.h"
#include "shred/shredrun.h"

#include <cstring>

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void noteInterrupt(int)
{
    interrupted = 1;
}

constexpr int kDone = 100;

}  // namespace

InterruptibleSurface::InterruptibleSurface(tessivane::ShredSurface& shown) : shown_(shown)
{
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    // Writes and syncs carry on rather than fail with EINTR; the next
    // checkpoint is at most one buffer away. The handler is used once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGINT, &action, &previous_);
}

InterruptibleSurface::~InterruptibleSurface()
{
    ::sigaction(SIGINT, &previous_, nullptr);
}

void InterruptibleSurface::stopIfInterrupted() const
{
    if (interrupted)
        throw tessivane::StopRequested{};
}

void InterruptibleSurface::SetOverallMax(int max)
{
    shown_.SetOverallMax(max);
}

void InterruptibleSurface::SetOverallValue(int value)
{
    // A new entry: whatever came before it is finished.
    current_.clear();
    overwriting_.clear();
    stopIfInterrupted();
    shown_.SetOverallValue(value);
}

void InterruptibleSurface::SetCounterCaption(const std::string& caption)
{
    shown_.SetCounterCaption(caption);
}

void InterruptibleSurface::SetCurrentItem(const std::string& text)
{
    const std::size_t prefix = std::strlen(tessivane::kCurrentItemPrefix);
    current_ = text.compare(0, prefix, tessivane::kCurrentItemPrefix) == 0 ? text.substr(prefix) : text;
    overwriting_.clear();
    stopIfInterrupted();
    shown_.SetCurrentItem(text);
}

void InterruptibleSurface::FileProgress(int percent)
{
    // 100 comes once the file is gone.
    if (percent >= kDone) {
        current_.clear();
        overwriting_.clear();
    }
    shown_.FileProgress(percent);
    stopIfInterrupted();
}

void InterruptibleSurface::KeepResponsive()
{
    // Called after each buffer written: the file's data has begun to change.
    overwriting_ = current_;
    shown_.KeepResponsive();
    stopIfInterrupted();
}

int InterruptibleSurface::PassCount()
{
    return shown_.PassCount();
}
