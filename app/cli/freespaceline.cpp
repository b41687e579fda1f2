/*
 * Draws the wipe's single progress line on a terminal and skips redraws when neither the per cent
 * nor 100 ms has changed.
 */
#include "freespaceline.h"
#include "shred/system/i18n.h"

#include <sys/ioctl.h>

#include <string>

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kDefaultWidth = 80;

} // namespace

FreeSpaceLine::FreeSpaceLine(std::FILE* out, bool isTerminal) : m_out(out), m_terminal(isTerminal) {}

void FreeSpaceLine::Show(const tessivane::FreeSpaceProgress& progress)
{
    if (!m_terminal)
        return;
    const int percent = tessivane::PercentWritten(progress);
    const auto now = std::chrono::steady_clock::now();
    // For example, a second report at the same per cent within 100 ms is dropped.
    if (percent == m_percent && now - m_lastDraw < kRedrawInterval)
        return;
    m_percent = percent;
    m_lastDraw = now;
    m_drawn = true;

    std::size_t width = kDefaultWidth;
    winsize ws{};
    // The terminal's column count is used when the query works; otherwise the width is 80.
    if (::ioctl(::fileno(m_out), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        width = ws.ws_col;
    std::string line = _("Wiping free space: ") + tessivane::DescribeProgress(progress);
    // The line is cut to width minus one so that the cursor never wraps onto a new line.
    if (line.size() >= width)
        line.resize(width - 1); // plain ASCII: any cut is a whole character
    // `\r` returns to the first column and `\033[K` clears the rest of the old line.
    std::fprintf(m_out, "\r\033[K%s", line.c_str());
    std::fflush(m_out);
}

void FreeSpaceLine::Finish()
{
    // Nothing is cleared unless a line was actually drawn.
    if (m_terminal && m_drawn) {
        std::fputs("\r\033[K", m_out);
        std::fflush(m_out);
    }
}
