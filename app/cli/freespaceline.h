#pragma once

#include "shred/freespace/freespace.h"

#include <chrono>
#include <cstdio>

// The free-space wipe's progress on a terminal: one line (bytes written of
// the free bytes, per cent, speed, time left), redrawn when the per cent
// changes and otherwise at most ten times a second. Without a terminal it
// shows nothing.
class FreeSpaceLine {
public:
    FreeSpaceLine(std::FILE* out, bool isTerminal);

    void Show(const tessivane::FreeSpaceProgress& progress);
    // Clears the line.
    void Finish();

private:
    std::FILE* m_out;
    bool m_terminal;
    bool m_drawn = false;
    int m_percent = -1;
    std::chrono::steady_clock::time_point m_lastDraw;
};
