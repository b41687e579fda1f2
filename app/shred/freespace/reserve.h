#pragma once

// The clusters ext4 keeps back from every writer, the superuser included
// (reserved_clusters: 2 % of the file system, at most 4096 clusters), so
// that its own metadata writes never fail. Just-deleted small files lie
// there as often as anywhere; a fill run as root lowers the reserve while
// it takes the last blocks, and gives it back before anything else.

#include <cstdint>
#include <string>
#include <vector>

namespace tessivane {

class LoweredReserve {
public:
    // Lowers the reserve of the ext4 file system an open descriptor lies
    // on to nothing, after recording its value in `recordFile` (so that the
    // next start gives it back after a crash). Does nothing (lowered()
    // false, why() says why) where it cannot: not ext4, not root, no
    // record, or the kernel keeps the setting elsewhere.
    LoweredReserve(int fd, std::string recordFile);
    // Gives the reserve back, if Restore() has not.
    ~LoweredReserve();
    LoweredReserve(const LoweredReserve&) = delete;
    LoweredReserve& operator=(const LoweredReserve&) = delete;

    bool lowered() const { return m_lowered; }
    const std::string& why() const { return m_why; }
    // Gives the reserve back now; why it could not, or an empty text.
    std::string Restore();

    // Where the reserve of the file system `fd` lies on is set, or empty.
    static std::string SettingPath(int fd);
    // The reserve's size in bytes, 0 where there is none or it is unknown.
    static std::uint64_t ReservedBytes(int fd);

private:
    std::string m_setting;
    std::string m_recordFile;
    std::string m_device; // "MAJOR:MINOR" of the file system, as recorded
    std::string m_original;
    std::string m_why;
    bool m_lowered = false;
};

// Gives back the reserves a crashed or killed fill left lowered, recorded
// in `recordFile`: on file systems still mounted from the same device (one
// mounted again has its reserve anew). Returns a line per reserve given
// back, or why not. With `changeNothing` (a dry run) nothing is given back:
// the lines say what the next start will give back.
std::vector<std::string> RestoreLoweredReserves(const std::string& recordFile, bool changeNothing = false);

} // namespace tessivane
