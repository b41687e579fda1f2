#pragma once

#include "shred/shredsurface.h"
#include "stopsignals.h"

#include <string>

// Ctrl-C, SIGTERM or SIGHUP during a run, noted by StopSignals. The run is
// abandoned (StopRequested) at the next point it reports to this surface:
// between entries, or after a buffer the wiper wrote. So it is known what was
// left half-done: the file whose overwriting had begun and that was not yet
// removed. Everything else is passed on to the surface that shows the run.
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

    // The file whose overwriting had begun when the run was abandoned; empty
    // when it was abandoned between files.
    const std::string& partlyOverwritten() const { return m_overwriting; }

private:
    void stopIfInterrupted() const;

    tessivane::ShredSurface& m_shown;
    std::string m_current;     // the file being wiped
    std::string m_overwriting; // the same, once a buffer has been written to it
};
