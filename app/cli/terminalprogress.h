#pragma once

#include "shred/run/runevents.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// Shows a run on a terminal as one progress line (entry i of n, per cent of
// the current file, throughput, path), redrawn at most ten times a second.
// Without a terminal it shows nothing. The pass count is fixed for the run.
class TerminalProgress : public tessivane::RunEvents {
public:
    TerminalProgress(std::FILE* out, bool isTerminal, int passes);

    void Started(std::size_t count) override;
    void Item(std::size_t index, const tessivane::cFile& entry) override;
    void Current(const std::string& path) override;
    void Progress(int percent) override;

    // Clears the progress line.
    void Finish();

private:
    void draw(bool force);

    std::FILE* m_out;
    bool m_terminal;
    int m_passes;
    std::size_t m_max = 0;
    std::size_t m_value = 0;
    int m_percent = 0;
    std::string m_path;
    std::uint64_t m_doneBytes = 0;    // work of the files before the current one
    std::uint64_t m_currentBytes = 0; // work of the current file (size x passes)
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
};
