/*
 * Keeps one progress line on a terminal in step with a run's surface calls: SetCurrentItem moves
 * to a new file and adds the finished one's work to the done total, and FileProgress sets its per
 * cent. draw redraws at most every 100 ms unless a file just reached 100 per cent, and Finish
 * erases the line once anything was drawn.
 */
#include "terminalsurface.h"

#include "shred/descriptors.h"
#include "shred/shredrun.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kDefaultWidth = 80;
constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

TerminalSurface::TerminalSurface(std::FILE* out, bool isTerminal, int passes)
    : out_(out), terminal_(isTerminal), passes_(passes), start_(std::chrono::steady_clock::now())
{
}

void TerminalSurface::SetOverallMax(int max)
{
    max_ = max;
}

void TerminalSurface::SetOverallValue(int value)
{
    value_ = value;
    draw(false);
}

void TerminalSurface::SetCurrentItem(const std::string& text)
{
    if (!terminal_)
        return;
    doneBytes_ += currentBytes_;
    currentBytes_ = 0;
    percent_ = 0;
    // The path is what follows kCurrentItemPrefix; substr throws std::out_of_range when the text
    // is shorter than that prefix.
    path_ = text.substr(std::strlen(tessivane::kCurrentItemPrefix));
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        currentBytes_ = static_cast<std::uint64_t>(st.st_size) * static_cast<std::uint64_t>(passes_);
    draw(false);
}

void TerminalSurface::FileProgress(int percent)
{
    percent_ = percent;
    draw(percent == 100);
}

void TerminalSurface::draw(bool force)
{
    if (!terminal_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && drawn_ && now - lastDraw_ < kRedrawInterval)
        return;
    lastDraw_ = now;
    drawn_ = true;

    const double seconds = std::chrono::duration<double>(now - start_).count();
    // Finished files plus the current file's share: 20 MiB done and a 30 MiB file at 50 per cent
    // give 35 MiB.
    const double bytes = static_cast<double>(doneBytes_) + static_cast<double>(currentBytes_) * percent_ / 100.0;
    const double rate = seconds > 0 ? bytes / kMiB / seconds : 0.0;
    char head[96];
    std::snprintf(head, sizeof head, "[%d/%d] %3d%% %8.1f MiB/s  ", value_, max_, percent_, rate);

    std::size_t width = kDefaultWidth;
    winsize ws{};
    if (::ioctl(::fileno(out_), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        width = ws.ws_col;
    std::string line = head + tessivane::EscapeControlCharacters(path_);
    if (line.size() >= width)
        line = line.substr(0, width - 1);
    // \r returns to the first column and ESC[K clears the rest of the row before the new line is
    // written.
    std::fprintf(out_, "\r\033[K%s", line.c_str());
    std::fflush(out_);
}

void TerminalSurface::Finish()
{
    if (terminal_ && drawn_) {
        std::fputs("\r\033[K", out_);
        std::fflush(out_);
    }
}
