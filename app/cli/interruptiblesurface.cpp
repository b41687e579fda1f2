/*
 * Wraps the surface that shows a shred run and passes every call on to it. It throws StopRequested
 * from the item, value, file-progress and responsiveness calls once StopSignals has noted a stop.
 */
#include "interruptiblesurface.h"

#include "shred/errors.h"

InterruptibleSurface::InterruptibleSurface(tessivane::ShredSurface& shown) : m_shown(shown) {}

void InterruptibleSurface::stopIfInterrupted() const
{
    // The stop check reads a flag only, so it is cheap enough to run at every report.
    if (StopSignals::stopRequested())
        throw tessivane::StopRequested{};
}

void InterruptibleSurface::SetOverallMax(int max) { m_shown.SetOverallMax(max); }

void InterruptibleSurface::SetOverallValue(int value)
{
    stopIfInterrupted();
    m_shown.SetOverallValue(value);
}

void InterruptibleSurface::SetCounterCaption(const std::string& caption) { m_shown.SetCounterCaption(caption); }

void InterruptibleSurface::SetCurrentItem(const std::string& text)
{
    stopIfInterrupted();
    m_shown.SetCurrentItem(text);
}

// The surface shows the progress first, so the display is current before the run is abandoned.
void InterruptibleSurface::FileProgress(int percent)
{
    m_shown.FileProgress(percent);
    stopIfInterrupted();
}

void InterruptibleSurface::KeepResponsive()
{
    m_shown.KeepResponsive();
    stopIfInterrupted();
}

int InterruptibleSurface::PassCount() { return m_shown.PassCount(); }
