/*
 * Reads this process's mount table from /proc/self/mountinfo and answers questions about the file
 * system a descriptor lies on. ReadMounts turns each line into a MountEntry, undoing the table's
 * octal escapes in paths and the source. MountOf picks the descriptor's mount out of that list by
 * id, and BlockDeviceOf builds on MountOf. FileSystemUuid and BlockDeviceName ask the kernel
 * directly, through an ioctl and a /sys link.
 */
#include "shred/storage/mounts.h"

#include "shred/system/descriptors.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tessivane {

namespace {

// The kernel's ioctl for a file system's UUID (Linux 6.5 and later); the
// system headers here may predate it.
struct FsUuid {
    std::uint8_t len;
    std::uint8_t uuid[16];
};
constexpr unsigned long kGetFsUuid = _IOR(0x15, 0, FsUuid);

// Two lowercase hex digits per byte, so {0x0a, 0xff} gives "0aff"; `two` leaves room for the
// terminating zero.
std::string hex(const std::uint8_t* bytes, std::size_t n)
{
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

// Takes the five leading fields by whitespace. It then finds the " - " separator instead of
// counting, because the optional fields before it vary in number. A line missing either part is
// dropped.
std::optional<MountEntry> parseLine(const std::string& line)
{
    std::istringstream fields(line);
    MountEntry m;
    std::string parent, devno, root, point;
    if (!(fields >> m.id >> parent >> devno >> root >> point))
        return std::nullopt;
    m.root = UnescapeMountField(root);
    m.mountPoint = UnescapeMountField(point);
    // After the optional fields comes " - ", the type, the source and the
    // file system's own options.
    const std::size_t dash = line.find(" - ");
    if (dash == std::string::npos)
        return std::nullopt;
    std::istringstream tail(line.substr(dash + 3));
    std::string source;
    tail >> m.type >> source >> m.superOptions;
    m.source = UnescapeMountField(source);
    return m;
}

} // namespace

std::string UnescapeMountField(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash, three more characters and a first digit of 0 to 3 are decoded, so the
        // value fits a byte: "\040" gives 4*8 = 32, a blank.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<MountEntry> ReadMounts()
{
    std::vector<MountEntry> out;
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);)
        if (auto m = parseLine(line))
            out.push_back(std::move(*m));
    return out;
}

std::optional<MountEntry> MountOf(int fd)
{
    const std::uint64_t id = MountIdOf(fd);
    // An id of 0 is taken as no mount.
    if (id == 0)
        return std::nullopt;
    for (MountEntry& m : ReadMounts())
        if (m.id == id)
            return std::move(m);
    return std::nullopt;
}

bool HasMountOption(const std::string& options, std::string_view option)
{
    std::size_t start = 0;
    // The `<=` lets the piece after the last comma be compared too. Each piece must equal `option`
    // whole, so "data" does not match "data=journal".
    while (start <= options.size()) {
        const std::size_t end = std::min(options.find(',', start), options.size());
        if (std::string_view(options).substr(start, end - start) == option)
            return true;
        start = end + 1;
    }
    return false;
}

std::string FileSystemUuid(int fd)
{
    FsUuid id{};
    // The answer is used only when the ioctl succeeds and its length fits the 16-byte array;
    // all-zero bytes give empty, as no id does.
    if (::ioctl(fd, kGetFsUuid, &id) == 0 && id.len > 0 && id.len <= sizeof id.uuid) {
        bool blank = true;
        for (std::size_t i = 0; i < id.len; ++i)
            blank = blank && id.uuid[i] == 0;
        if (!blank)
            return hex(id.uuid, id.len);
    }
    return {};
}

std::string BlockDeviceOf(int fd)
{
    struct stat st {};
    const auto mount = MountOf(fd);
    // Only a source under /dev/ is tried, so tmpfs or a network source gives empty.
    if (!mount || ::fstat(fd, &st) != 0 || mount->source.rfind("/dev/", 0) != 0)
        return {};
    struct stat dev {};
    // The node must be a block device whose number equals the file's st_dev; otherwise the answer
    // is empty.
    if (::stat(mount->source.c_str(), &dev) != 0 || !S_ISBLK(dev.st_mode) || dev.st_rdev != st.st_dev)
        return {};
    return mount->source;
}

std::string BlockDeviceName(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    // /sys/dev/block/MAJOR:MINOR links to the device's own folder.
    char buf[4096];
    const std::string link = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    const std::string target(buf, static_cast<std::size_t>(n));
    // The link's last component is the device's folder name: a target ending in "/sdb/sdb1" gives
    // "sdb1".
    return target.substr(target.rfind('/') + 1);
}

} // namespace tessivane
