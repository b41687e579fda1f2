#pragma once

#include "shred/shredsurface.h"

#include <csignal>
#include <string>

// Ctrl-C during a run. The signal handler only notes the signal; the run is
// abandoned (StopRequested) at the next point it reports to this surface:
// between entries, or after a buffer the wiper wrote. So it is known what was
// left half-done: the file whose overwriting had begun and that was not yet
// removed. A second Ctrl-C ends the program at once, as it would without us.
// Everything else is passed on to the surface that shows the run.
class InterruptibleSurface : public tessivane::ShredSurface {
public:
    // Catches SIGINT until destroyed.
    explicit InterruptibleSurface(tessivane::ShredSurface& shown);
    ~InterruptibleSurface() override;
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
    struct sigaction m_previous {};
    std::string m_current;     // the file being wiped
    std::string m_overwriting; // the same, once a buffer has been written to it
};
