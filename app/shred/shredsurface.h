#pragma once

#include <string>

namespace tessivane {

// What a run shows while it works, and the pass count it reads for every
// file. The progress window implements it; so do the command-line front end
// and the tests. All calls come synchronously from the run's thread.
// Throwing StopRequested from any of them abandons the run at once.
class ShredSurface {
public:
    virtual ~ShredSurface() = default;

    // The overall bar: Max is the number of entries, Value the entry (1-based).
    virtual void SetOverallMax(int max) = 0;
    virtual void SetOverallValue(int value) = 0;
    // The counter caption, "File i of n".
    virtual void SetCounterCaption(const std::string& caption) = 0;
    // The current-item text, "File: " + path (path bytes as on disk).
    virtual void SetCurrentItem(const std::string& text) = 0;
    // The wiper's per cent of the current file, only when it changes. A
    // window sets its per-file bar and pumps its events here.
    virtual void FileProgress(int percent) = 0;
    // Called after every buffer the wiper writes, so a window can pump its
    // events (rate-limited) between per-cent steps of a large file.
    virtual void KeepResponsive() {}
    // The pass count (8 to 50), read afresh for every file.
    virtual int PassCount() = 0;
};

} // namespace tessivane
