/*
 * Lowers an ext4 file system's reserved_clusters setting in sysfs to zero for the length of a
 * fill, then writes the old value back. A record file lets a later start restore a reserve that a
 * crash left lowered. LoweredReserve finds the setting through SettingPath and writes a record
 * line (setting, device, old value) under an exclusive flock before it writes the lowered value.
 * Restore writes the old value back and then drops that line. At start, RestoreLoweredReserves
 * reads the same file, skips devices no longer mounted as ext4, and rewrites the file keeping only
 * the lines it could not give back.
 */
#include "shred/freespace/reserve.h"

#include "shred/system/errors.h"
#include "shred/storage/mounts.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace tessivane {

namespace {

// The value written to lower the reserve; a setting that already reads this text is left alone,
// and nothing is recorded.
constexpr char kLowest[] = "0";
constexpr mode_t kOwnerFile = 0600;

// Cuts trailing spaces and newlines; for a text made only of them, find_last_not_of gives npos,
// npos + 1 wraps to 0, and the text becomes empty.
std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

// Yields the first whitespace-separated word of the file; a file that cannot be opened or holds no
// word gives an empty text, which callers treat as unknown.
std::string readSetting(const std::string& path)
{
    std::ifstream in(path);
    std::string value;
    in >> value;
    return value;
}

// Returns 0 or the errno of the failure.
int writeSetting(const std::string& path, const std::string& value)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The value goes in with one write: a short write counts as EIO, so a setting is never
    // reported as changed when only part of it went in.
    const ssize_t n = ::write(fd, value.data(), value.size());
    const int e = n == static_cast<ssize_t>(value.size()) ? 0 : (n < 0 ? errno : EIO);
    ::close(fd);
    return e;
}

// One record; each field must be a single word, since read() splits on whitespace.
struct Record {
    std::string setting;
    std::string device;
    std::string value;
};

// The records, one a line: the setting's path, the device, the value.
// Changed under a lock; the file is removed when it holds none.
class RecordFile {
public:
    // An empty path leaves the file unopened, so ok() is false and every caller gives up. Only the
    // immediate parent folder is made, owner-only.
    explicit RecordFile(const std::string& path) : m_path(path)
    {
        if (path.empty())
            return;
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0)
            ::mkdir(path.substr(0, slash).c_str(), 0700);
        // O_NOFOLLOW refuses a link as the last name, and O_NONBLOCK keeps the open from waiting
        // on a FIFO; the check below then rejects anything that is not a regular file.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerFile);
        struct stat st {};
        // LOCK_EX waits for any other holder; the lock lasts until the destructor closes the
        // descriptor.
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(m_fd, LOCK_EX) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RecordFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool ok() const { return m_fd >= 0; }

    // Reads the whole file with pread from offset 0, then takes words three at a time, stopping
    // when fewer than three remain.
    std::vector<Record> read() const
    {
        std::vector<Record> out;
        std::string text;
        char buf[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(m_fd, buf, sizeof buf, at);
            if (n <= 0)
                break;
            text.append(buf, static_cast<std::size_t>(n));
            at += n;
        }
        std::istringstream in(text);
        for (Record r; in >> r.setting >> r.device >> r.value;)
            out.push_back(r);
        return out;
    }

    // Writes from offset 0, then truncates to the new length so that a shorter list leaves no tail
    // of old lines, then syncs. True only when all three steps succeed; an empty list leaves an
    // empty file.
    bool write(const std::vector<Record>& records) const
    {
        std::string text;
        for (const Record& r : records)
            text += r.setting + " " + r.device + " " + r.value + "\n";
        return ::pwrite(m_fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
               ::ftruncate(m_fd, static_cast<off_t>(text.size())) == 0 && ::fdatasync(m_fd) == 0;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

// The device of the open file as "MAJOR:MINOR" (major 8, minor 1 gives "8:1"), the form of
// mountinfo's third field; empty when fstat fails.
std::string deviceOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
}

// Whether an ext4 file system is mounted from the device "MAJOR:MINOR".
bool mountedFrom(const std::string& device)
{
    // Each mountinfo line starts with the mount ID, the parent ID and MAJOR:MINOR; the file system
    // type follows the " - " separator.
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string id, parent, devno;
        if (fields >> id >> parent >> devno && devno == device && line.find(" - ext4 ") != std::string::npos)
            return true;
    }
    return false;
}

// Removes every record of `setting` under the lock. When the file cannot be opened or written, the
// record stays for the next start's RestoreLoweredReserves.
void dropRecord(const std::string& recordFile, const std::string& setting)
{
    const RecordFile file(recordFile);
    if (!file.ok())
        return;
    std::vector<Record> records = file.read();
    std::erase_if(records, [&](const Record& r) { return r.setting == setting; });
    file.write(records);
}

} // namespace

std::string LoweredReserve::SettingPath(int fd)
{
    struct statfs fs {};
    // Only ext4, recognised by its statfs magic, qualifies; then the name BlockDeviceName gives
    // must lead to a readable reserved_clusters file.
    if (::fstatfs(fd, &fs) != 0 || static_cast<unsigned long>(fs.f_type) != EXT4_SUPER_MAGIC)
        return {};
    const std::string name = BlockDeviceName(fd);
    if (name.empty())
        return {};
    const std::string path = "/sys/fs/ext4/" + name + "/reserved_clusters";
    return ::access(path.c_str(), R_OK) == 0 ? path : std::string();
}

std::uint64_t LoweredReserve::ReservedBytes(int fd)
{
    const std::string path = SettingPath(fd);
    struct statvfs v {};
    if (path.empty() || ::fstatvfs(fd, &v) != 0)
        return 0;
    // The setting counts clusters: 4096 clusters with a 4096-byte fragment size give 16777216
    // bytes. A value stoull rejects or cannot hold gives 0.
    try {
        // A cluster is a block unless the file system was made with bigalloc,
        // which this leaves at the lower count.
        return std::stoull(readSetting(path)) * v.f_frsize;
    } catch (const std::exception&) {
        return 0;
    }
}

LoweredReserve::LoweredReserve(int fd, std::string recordFile) : m_recordFile(std::move(recordFile))
{
    m_setting = SettingPath(fd);
    if (m_setting.empty()) {
        m_why = "the file system keeps no reserve that can be lowered";
        return;
    }
    // Checked before anything is read or recorded, so a run without root leaves no record.
    if (::geteuid() != 0) {
        m_why = "only the superuser can lower the file system's reserve";
        return;
    }
    m_original = trimmed(readSetting(m_setting));
    // A reserve already at the lowest value needs nothing: why() stays empty while lowered() is
    // false, so the caller can tell this from a failure.
    if (m_original.empty() || m_original == kLowest) {
        m_why = m_original.empty() ? "the file system's reserve cannot be read" : "";
        return;
    }
    // Kept in the record so that a later start can check whether the same device is still mounted.
    m_device = deviceOf(fd);
    // Recorded before it is lowered: a crash then leaves a record, never an
    // unrecorded lowered reserve.
    {
        // The whole list is read, extended and rewritten under one lock, so records left by other
        // runs are kept.
        const RecordFile file(m_recordFile);
        std::vector<Record> records = file.ok() ? file.read() : std::vector<Record>{};
        records.push_back({m_setting, m_device, m_original});
        if (!file.ok() || !file.write(records)) {
            m_why = "the reserve's value cannot be recorded in '" + m_recordFile + "'";
            return;
        }
    }
    // The reserve was never lowered, so the record just written is dropped again.
    if (const int e = writeSetting(m_setting, kLowest); e != 0) {
        m_why = "cannot lower the file system's reserve: " + SystemMessage(e);
        dropRecord(m_recordFile, m_setting);
        return;
    }
    m_lowered = true;
}

LoweredReserve::~LoweredReserve() { Restore(); }

std::string LoweredReserve::Restore()
{
    if (!m_lowered)
        return {};
    // Cleared before the write, so a failed restore is not retried by the destructor; its record
    // stays in the file instead.
    m_lowered = false;
    if (const int e = writeSetting(m_setting, m_original); e != 0)
        return "cannot give the file system its reserve back (" + m_setting + " = " + m_original +
               "): " + SystemMessage(e) + "; the next start tries again";
    dropRecord(m_recordFile, m_setting);
    return {};
}

std::vector<std::string> RestoreLoweredReserves(const std::string& recordFile, bool changeNothing)
{
    std::vector<std::string> out;
    // A missing record file is not created (RecordFile would make it).
    if (recordFile.empty() || ::access(recordFile.c_str(), F_OK) != 0)
        return out;
    const RecordFile file(recordFile);
    if (!file.ok())
        return out;
    std::vector<Record> kept;
    for (const Record& r : file.read()) {
        // Mounted again since (or not at all): the reserve is set anew at
        // each mount, nothing to give back.
        if (!mountedFrom(r.device) || ::access(r.setting.c_str(), F_OK) != 0)
            continue;
        // A dry run reports each record and never rewrites the file, so every record remains.
        if (changeNothing) {
            out.push_back("a free-space wipe left a reserve lowered (" + r.setting + "; it was " + r.value +
                          "): it is given back at the next start that is not a dry run");
            continue;
        }
        if (const int e = writeSetting(r.setting, r.value); e != 0) {
            out.push_back("cannot give back the reserve a free-space wipe lowered (" + r.setting + " = " + r.value +
                          "): " + SystemMessage(e));
            // Kept so that the next start tries again. Records skipped by the mount check are not
            // kept, so they leave the file at the rewrite.
            kept.push_back(r);
        } else {
            out.push_back("gave back the reserve a free-space wipe left lowered (" + r.setting + " = " + r.value + ")");
        }
    }
    if (!changeNothing)
        file.write(kept);
    return out;
}

} // namespace tessivane
