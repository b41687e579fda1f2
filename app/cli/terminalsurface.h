#pragma once

#include "shred/shredsurface.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// Shows a run on a terminal as one progress line (entry i of n, per cent of
// the current file, throughput, path), redrawn at most ten times a second.
// Without a terminal it shows nothing. The pass count is fixed for the run.
class TerminalSurface : public tessivane::ShredSurface {
public:
    TerminalSurface(std::FILE* out, bool isTerminal, int passes);

    void SetOverallMax(int max) override;
    void SetOverallValue(int value) override;
    void SetCounterCaption(const std::string&) override {}
    void SetCurrentItem(const std::string& text) override;
    void FileProgress(int percent) override;
    int PassCount() override { return passes_; }

    // Clears the progress line.
    void Finish();

private:
    void draw(bool force);

    std::FILE* out_;
    bool terminal_;
    int passes_;
    int max_ = 0;
    int value_ = 0;
    int percent_ = 0;
    std::string path_;
    std::uint64_t doneBytes_ = 0;     // work of the files before the current one
    std::uint64_t currentBytes_ = 0;  // work of the current file (size x passes)
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};
