/*
 * Keeps one progress line on a terminal in step with a run's events: Current moves to a new file
 * and adds the finished one's work to the done total, Item sets the entry index and Progress the
 * file's per cent. Every event calls draw, which redraws at most every 100 ms unless a file just
 * reached 100 per cent. Finish erases the line once anything was drawn. Without a terminal nothing
 * is tracked or drawn.
 */
#include "terminalprogress.h"

#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kDefaultWidth = 80;
constexpr double kMiB = 1024.0 * 1024.0;

// The longest cut of at most `size` bytes that does not end inside a UTF-8
// sequence (the escaped path is valid UTF-8).
std::size_t utf8Boundary(const std::string& text, std::size_t size)
{
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuation = 0x80;
    // Steps back while the byte at the cut is a continuation byte (10xxxxxx), so the kept prefix
    // ends on a whole character: a two-byte character at bytes 78 and 79 with size 79 cuts at 78.
    while (size > 0 && size < text.size() &&
           (static_cast<unsigned char>(text[size]) & kContinuationMask) == kContinuation)
        --size;
    return size;
}

} // namespace

TerminalProgress::TerminalProgress(std::FILE* out, bool isTerminal, int passes)
    : m_out(out), m_terminal(isTerminal), m_passes(passes), m_start(std::chrono::steady_clock::now())
{}

void TerminalProgress::Started(std::size_t count) { m_max = count; }

void TerminalProgress::Item(std::size_t index, const tessivane::cFile&)
{
    m_value = index;
    draw(false);
}

void TerminalProgress::Current(const std::string& path)
{
    if (!m_terminal)
        return;
    m_doneBytes += m_currentBytes;
    m_currentBytes = 0;
    m_percent = 0;
    m_path = path;
    struct stat st {};
    // lstat does not follow a symlink, and anything but a regular file counts no bytes; a 10 MiB
    // file with 3 passes counts 30 MiB.
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        m_currentBytes = static_cast<std::uint64_t>(st.st_size) * static_cast<std::uint64_t>(m_passes);
    draw(false);
}

void TerminalProgress::Progress(int percent)
{
    m_percent = percent;
    draw(percent == 100);
}

void TerminalProgress::draw(bool force)
{
    if (!m_terminal)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && m_drawn && now - m_lastDraw < kRedrawInterval)
        return;
    m_lastDraw = now;
    m_drawn = true;

    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const double bytes = static_cast<double>(m_doneBytes) + static_cast<double>(m_currentBytes) * m_percent / 100.0;
    const double rate = seconds > 0 ? bytes / kMiB / seconds : 0.0;
    char head[96];
    std::snprintf(head, sizeof head, "[%zu/%zu] %3d%% %8.1f MiB/s  ", m_value, m_max, m_percent, rate);

    std::size_t width = kDefaultWidth;
    winsize ws{};
    if (::ioctl(::fileno(m_out), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        width = ws.ws_col;
    std::string line = head + tessivane::EscapeControlCharacters(m_path);
    // One column stays free, so an 80-column terminal shows at most 79 bytes.
    if (line.size() >= width)
        line = line.substr(0, utf8Boundary(line, width - 1));
    std::fprintf(m_out, "\r\033[K%s", line.c_str());
    std::fflush(m_out);
}

void TerminalProgress::Finish()
{
    if (m_terminal && m_drawn) {
        std::fputs("\r\033[K", m_out);
        std::fflush(m_out);
    }
}
