#include "interruptiblesurface.h"

#include "shred/errors.h"
#include "shred/shredrun.h"

#include <cstring>

namespace {

constexpr int kDone = 100;

} // namespace

InterruptibleSurface::InterruptibleSurface(tessivane::ShredSurface& shown) : m_shown(shown) {}

void InterruptibleSurface::stopIfInterrupted() const
{
    if (StopSignals::stopRequested())
        throw tessivane::StopRequested{};
}

void InterruptibleSurface::SetOverallMax(int max) { m_shown.SetOverallMax(max); }

void InterruptibleSurface::SetOverallValue(int value)
{
    // A new entry: whatever came before it is finished.
    m_current.clear();
    m_overwriting.clear();
    stopIfInterrupted();
    m_shown.SetOverallValue(value);
}

void InterruptibleSurface::SetCounterCaption(const std::string& caption) { m_shown.SetCounterCaption(caption); }

void InterruptibleSurface::SetCurrentItem(const std::string& text)
{
    const std::size_t prefix = std::strlen(tessivane::kCurrentItemPrefix);
    m_current = text.compare(0, prefix, tessivane::kCurrentItemPrefix) == 0 ? text.substr(prefix) : text;
    m_overwriting.clear();
    stopIfInterrupted();
    m_shown.SetCurrentItem(text);
}

void InterruptibleSurface::FileProgress(int percent)
{
    // 100 comes once the file is gone.
    if (percent >= kDone) {
        m_current.clear();
        m_overwriting.clear();
    }
    m_shown.FileProgress(percent);
    stopIfInterrupted();
}

void InterruptibleSurface::KeepResponsive()
{
    // Called after each buffer written: the file's data has begun to change.
    m_overwriting = m_current;
    m_shown.KeepResponsive();
    stopIfInterrupted();
}

int InterruptibleSurface::PassCount() { return m_shown.PassCount(); }
