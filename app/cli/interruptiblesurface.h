#pragma once

#include "shred/shredsurface.h"
#include "stopsignals.h"

#include <string>

// Ctrl-C, SIGTERM or SIGHUP during a run, noted by StopSignals. The run is
// abandoned (StopRequested) at the next point it reports to this surface:
// between entries, or after a buffer the wiper wrote; the run itself knows
// which files it left partly overwritten. Everything else is passed on to the
// surface that shows the run.
class InterruptibleSurface : public tessivane::ShredSurface {
public:
    explicit InterruptibleSurface(tessivane::ShredSurface& shown);
    InterruptibleSurface(const InterruptibleSurface&) = delete;
    InterruptibleSurface& operator=(const InterruptibleSurface&) = delete;

    void SetOverallMax(int max) override;
    void SetOverallValue(int value) override;
    void SetCounterCaption(const std::string& caption) override;
    void SetCurrentItem(const std::string& text) override;
    void FileProgress(int percent) override;
    void KeepResponsive() override;
    int PassCount() override;

private:
    void stopIfInterrupted() const;

    tessivane::ShredSurface& m_shown;
};
