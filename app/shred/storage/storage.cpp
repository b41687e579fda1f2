/*
 * Tells what kind of storage holds a file and whether overwriting reached the blocks that held its
 * data. ClassifyStorage maps the statfs magic through a fixed table to a kind, then refines FUSE
 * mounts by the mount table and ordinary disks by the device's rotational flag. NoticeForList
 * groups a list's entries by that kind for a warning before a run. ReadExtents takes a synced
 * FIEMAP map of a file, and CompareExtents compares the map taken before the passes with the one
 * taken after. The overlay helpers read the overlay mount's options to find a name in its lower
 * and upper layers.
 */
#include "shred/storage/storage.h"
#include "shred/system/i18n.h"

#include "shred/system/descriptors.h"
#include "shred/system/errors.h"
#include "shred/storage/mounts.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <climits>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

namespace tessivane {

namespace {

// Room for this many extents per FIEMAP call; ReadExtents asks again from the end of the last one
// when all came back filled.
constexpr std::uint32_t kExtentsPerCall = 64;
// Flags that say the same blocks are used the same way; the rest (last,
// delayed allocation before the sync) may change without a move.
constexpr std::uint32_t kComparedFlags = FIEMAP_EXTENT_SHARED | FIEMAP_EXTENT_ENCODED | FIEMAP_EXTENT_DATA_INLINE |
                                         FIEMAP_EXTENT_DATA_ENCRYPTED | FIEMAP_EXTENT_UNKNOWN;

struct FsType {
    unsigned long magic;
    const char* name;
    StorageKind kind;
};

// The system's header names the others.
constexpr unsigned long kZfsMagic = 0x2fc12fc1;
constexpr unsigned long kBcachefsMagic = 0xca451a4e;

// findType returns the first entry with a matching magic. A magic not listed here leaves the kind
// Ordinary and is named by its number.
constexpr std::array<FsType, 19> kFileSystems{{
    {EXT4_SUPER_MAGIC, "ext4", StorageKind::Ordinary}, // ext2/3/4 share it
    {XFS_SUPER_MAGIC, "xfs", StorageKind::Ordinary},
    {BTRFS_SUPER_MAGIC, "btrfs", StorageKind::CopyOnWrite},
    {kZfsMagic, "zfs", StorageKind::CopyOnWrite},
    {kBcachefsMagic, "bcachefs", StorageKind::CopyOnWrite},
    {F2FS_SUPER_MAGIC, "f2fs", StorageKind::CopyOnWrite},
    {NILFS_SUPER_MAGIC, "nilfs2", StorageKind::CopyOnWrite},
    {NFS_SUPER_MAGIC, "nfs", StorageKind::Network},
    {CIFS_SUPER_MAGIC, "cifs", StorageKind::Network},
    {SMB2_SUPER_MAGIC, "smb3", StorageKind::Network},
    {CEPH_SUPER_MAGIC, "ceph", StorageKind::Network},
    {V9FS_MAGIC, "9p", StorageKind::Network},
    {AFS_SUPER_MAGIC, "afs", StorageKind::Network},
    {CODA_SUPER_MAGIC, "coda", StorageKind::Network},
    {FUSE_SUPER_MAGIC, "fuse", StorageKind::Network},
    {TMPFS_MAGIC, "tmpfs", StorageKind::Memory},
    {RAMFS_MAGIC, "ramfs", StorageKind::Memory},
    {OVERLAYFS_SUPER_MAGIC, "overlay", StorageKind::Overlay},
    {MSDOS_SUPER_MAGIC, "vfat", StorageKind::Ordinary},
}};

const FsType* findType(unsigned long magic)
{
    for (const FsType& t : kFileSystems)
        if (t.magic == magic)
            return &t;
    return nullptr;
}

bool isMemory(const struct statfs& fs)
{
    const FsType* t = findType(static_cast<unsigned long>(fs.f_type));
    return t && t->kind == StorageKind::Memory;
}

// An unlisted type is shown by its magic in hex, e.g. 0x1234 gives "file system 0x1234".
std::string nameOf(const struct statfs& fs)
{
    if (const FsType* t = findType(static_cast<unsigned long>(fs.f_type)))
        return t->name;
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(fs.f_type));
    return std::string("file system ") + hex;
}

// Whether the block device holding a file system is non-rotational (an SSD,
// an SD card, a USB stick). Unknown devices (network, virtual) say no.
bool onFlash(dev_t device)
{
    const std::string base = "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    // The device's own queue folder is tried first, then the one of the folder above it. A value
    // that cannot be read counts as rotational.
    for (const char* queue : {"/queue/rotational", "/../queue/rotational"}) {
        std::ifstream in(base + queue);
        int rotational = 1;
        if (in >> rotational)
            return rotational == 0;
    }
    return false;
}

// An overlay mount's layers.
struct OverlayMount {
    // found is set only for an overlay mount; root and mountPoint are filled for any mount found.
    bool found = false;
    std::string root;
    std::string mountPoint;
    std::vector<std::string> lower;
    std::string upper;
};

// Splits the value of lowerdir= at its separating colons ("\:" is a colon of a path).
std::vector<std::string> splitLayers(std::string_view value)
{
    std::vector<std::string> out;
    std::string current;
    // A backslash takes the next character as it stands, and empty pieces are dropped: "a:b\:c::d"
    // gives "a", "b:c" and "d".
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            current += value[++i];
        } else if (value[i] == ':') {
            if (!current.empty())
                out.push_back(std::move(current));
            current.clear();
        } else {
            current += value[i];
        }
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

// The overlay mount a descriptor lies on.
OverlayMount readOverlayMount(int fd)
{
    OverlayMount m;
    const std::optional<MountEntry> mount = MountOf(fd);
    if (!mount)
        return m;
    m.root = mount->root;
    m.mountPoint = mount->mountPoint;
    if (mount->type != "overlay")
        return m;
    m.found = true;
    const std::string& options = mount->superOptions;
    // Options are separated by commas; a comma inside a path is escaped.
    std::size_t start = 0;
    // A backslash skips the character after it, so an escaped comma stays inside the option. For
    // "lowerdir=/l1:/l2,upperdir=/u" this gives lower {"/l1", "/l2"} and upper "/u". Both
    // lowerdir= and lowerdir+= add to the same list.
    while (start <= options.size()) {
        std::size_t end = start;
        while (end < options.size() && options[end] != ',') {
            if (options[end] == '\\')
                ++end;
            ++end;
        }
        const std::string option = UnescapeMountField(options.substr(start, end - start));
        if (option.rfind("lowerdir=", 0) == 0 || option.rfind("lowerdir+=", 0) == 0) {
            for (std::string& layer : splitLayers(option.substr(option.find('=') + 1)))
                m.lower.push_back(std::move(layer));
        } else if (option.rfind("upperdir=", 0) == 0) {
            m.upper = option.substr(std::strlen("upperdir="));
        }
        start = end + 1;
    }
    return m;
}

// A FUSE file system whose data lies on this machine: a block device
// (fuseblk: NTFS, exFAT) or a disk image; not a remote (sshfs "host:/path").
bool localFuse(const MountEntry& mount)
{
    // fuseblk is always taken as local. Any other FUSE source counts as local only when it is an
    // absolute path to a block device or a regular file.
    if (mount.type == "fuseblk")
        return true;
    struct stat st {};
    return !mount.source.empty() && mount.source.front() == '/' && ::stat(mount.source.c_str(), &st) == 0 &&
           (S_ISBLK(st.st_mode) || S_ISREG(st.st_mode));
}

// Whether anything stands at the path; nullopt when that cannot be told.
std::optional<bool> standsAt(const std::string& path)
{
    struct stat st {};
    // lstat, so a dangling link still counts as something there. A missing path gives false, while
    // other errors, such as a denied search, give nullopt.
    if (::lstat(path.c_str(), &st) == 0)
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    return std::nullopt;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool OnOverlay(int fd, dev_t device) { return FileSystemType(fd, device) == OVERLAYFS_SUPER_MAGIC; }

OverlayLayers OverlayLayersOf(int folderFd, const std::string& name)
{
    OverlayLayers out;
    const OverlayMount m = readOverlayMount(folderFd);
    if (!m.found || m.lower.empty())
        return out;
    char buf[PATH_MAX + 1];
    // The folder's path is taken from its descriptor and must begin with the mount point, or the
    // layers stay unknown.
    const ssize_t n = ::readlink(DescriptorPath(folderFd).c_str(), buf, PATH_MAX);
    if (n <= 0)
        return out;
    const std::string folder(buf, static_cast<std::size_t>(n));
    if (folder.compare(0, m.mountPoint.size(), m.mountPoint) != 0)
        return out;
    // The item's path inside the overlay, as each layer holds it.
    std::string inside = (m.root == "/" ? "" : m.root) + folder.substr(m.mountPoint == "/" ? 0 : m.mountPoint.size());
    inside += "/" + name;
    // inLower is true when any lower layer holds the path. Any layer that is not visible, or
    // cannot be checked, returns with known still false.
    for (const std::string& layer : m.lower) {
        // A layer that is not visible here (a container's image seen from inside) leaves it unknown.
        if (!isFolder(layer))
            return out;
        const std::optional<bool> there = standsAt(layer + inside);
        if (!there)
            return out;
        out.inLower = out.inLower || *there;
    }
    if (!m.upper.empty()) {
        if (!isFolder(m.upper))
            return out;
        const std::optional<bool> there = standsAt(m.upper + inside);
        if (!there)
            return out;
        out.inUpper = *there;
    }
    out.known = true;
    return out;
}

ExtentMap MemoryOnlyExtents()
{
    ExtentMap map;
    map.memoryOnly = true;
    map.reason = _("not verifiable: the data lived in memory only");
    return map;
}

bool InMemoryFileSystem(int fd, dev_t device)
{
    const FsType* t = findType(FileSystemType(fd, device));
    return t && t->kind == StorageKind::Memory;
}

ExtentMap ReadExtents(int fd)
{
    ExtentMap map;
    // The request's header and room for its extents, in one block.
    alignas(struct fiemap) unsigned char buffer[sizeof(struct fiemap) + kExtentsPerCall * sizeof(struct fiemap_extent)];
    auto* head = reinterpret_cast<struct fiemap*>(buffer);
    std::uint64_t start = 0;
    for (;;) {
        // Cleared each round because the kernel fills the header's counts and the extent slots
        // again.
        std::memset(buffer, 0, sizeof buffer);
        head->fm_start = start;
        head->fm_length = FIEMAP_MAX_OFFSET - start;
        // FIEMAP_FLAG_SYNC writes out pending data first, so extents waiting for delayed
        // allocation get their real physical place.
        head->fm_flags = FIEMAP_FLAG_SYNC;
        head->fm_extent_count = kExtentsPerCall;
        if (::ioctl(fd, FS_IOC_FIEMAP, head) != 0) {
            // errno is saved before fstatfs can change it. A memory file system is reported as
            // memory-only rather than as a failure.
            const int e = errno;
            struct statfs fs {};
            if (::fstatfs(fd, &fs) == 0 && isMemory(fs))
                return MemoryOnlyExtents();
            map.reason =
                _("not verifiable: the file system cannot tell where the file's blocks are (") + SystemMessage(e) + ")";
            // Extents gathered in earlier rounds are dropped, so an unmapped result never carries
            // a partial list.
            map.extents.clear();
            return map;
        }
        const std::uint32_t got = head->fm_mapped_extents;
        const fiemap_extent* extents = head->fm_extents;
        for (std::uint32_t i = 0; i < got; ++i)
            map.extents.push_back(
                {extents[i].fe_logical, extents[i].fe_physical, extents[i].fe_length, extents[i].fe_flags});
        // Stops when nothing came back, when an extent is flagged last, or when fewer than asked
        // came back.
        if (got == 0 || (extents[got - 1].fe_flags & FIEMAP_EXTENT_LAST) || got < kExtentsPerCall)
            break;
        // The next call starts where the last extent ends: logical 1 MiB with length 64 KiB gives
        // 1 MiB + 64 KiB.
        start = extents[got - 1].fe_logical + extents[got - 1].fe_length;
    }
    map.mapped = true;
    return map;
}

OverwriteCheck CompareExtents(const ExtentMap& before, const ExtentMap& after, const std::string& fileSystem,
                              bool appended)
{
    if (!before.mapped || !after.mapped) {
        // When both maps failed, the reason given is the one from before.
        const ExtentMap& why = before.mapped ? after : before;
        if (why.memoryOnly)
            return {OverwriteCheck::Result::MemoryOnly, why.reason};
        return {OverwriteCheck::Result::NotVerifiable, why.reason};
    }
    // Only the map before is checked for shared blocks. Those are reported with shared set, since
    // the passes could not have reached them.
    for (const Extent& e : before.extents)
        if (e.flags & FIEMAP_EXTENT_SHARED)
            return {OverwriteCheck::Result::NotInPlace,
                    fileSystem +
                        _(" shared the file's blocks with another file or a snapshot; the passes went to new "
                          "blocks and the shared ones kept the old data"),
                    true};
    // When the file grew, the map after may hold more extents; only the first
    // before.extents.size() are compared.
    bool same =
        appended ? after.extents.size() >= before.extents.size() : before.extents.size() == after.extents.size();
    for (std::size_t i = 0; same && i < before.extents.size(); ++i) {
        const Extent& b = before.extents[i];
        const Extent& a = after.extents[i];
        // The slack of the last block may extend the last extent; what held
        // the data must still be where it was.
        same = b.logical == a.logical && b.physical == a.physical && a.length >= b.length &&
               (b.flags & kComparedFlags) == (a.flags & kComparedFlags);
    }
    if (!same)
        return {OverwriteCheck::Result::NotInPlace, fileSystem + _(" wrote the passes to new blocks (copy-on-write)")};
    return {OverwriteCheck::Result::Verified, {}};
}

std::string FileSystemName(const struct statfs& fs) { return nameOf(fs); }

StorageInfo ClassifyStorage(const std::string& path)
{
    // O_NOFOLLOW with O_PATH opens a final link itself rather than its target. If the open fails,
    // the result is the default: Ordinary with no name.
    const Fd fd(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    return fd ? ClassifyStorage(fd.get()) : StorageInfo{};
}

StorageInfo ClassifyStorage(int fd)
{
    StorageInfo info;
    struct statfs fs {};
    struct stat st {};
    // When either call fails, the item is reported as Ordinary with an empty name.
    if (::fstatfs(fd, &fs) != 0 || ::fstat(fd, &st) != 0)
        return info;
    info.fileSystem = nameOf(fs);
    if (const FsType* t = findType(static_cast<unsigned long>(fs.f_type)))
        info.kind = t->kind;
    // For FUSE the mount's type replaces the generic name. A local source turns the kind back to
    // Ordinary, which is otherwise Network from the table.
    if (static_cast<unsigned long>(fs.f_type) == FUSE_SUPER_MAGIC) {
        if (const std::optional<MountEntry> mount = MountOf(fd)) {
            info.fileSystem = mount->type;
            if (localFuse(*mount))
                info.kind = StorageKind::Ordinary;
        }
    }
    // Only Ordinary and CopyOnWrite storage are checked for flash. Ordinary storage on flash
    // becomes Flash, while copy-on-write keeps its kind with onFlash set.
    info.onFlash = (info.kind == StorageKind::Ordinary || info.kind == StorageKind::CopyOnWrite) && onFlash(st.st_dev);
    if (info.kind == StorageKind::Ordinary && info.onFlash)
        info.kind = StorageKind::Flash;
    return info;
}

std::string OverlayUpperLayer(int fd)
{
    const OverlayMount m = readOverlayMount(fd);
    // An upper layer that is not a visible folder here gives empty.
    return m.found && isFolder(m.upper) ? m.upper : std::string();
}

std::vector<StorageNotice> NoticeForList(const cFiles& list)
{
    // Each device is classified once, through the first entry met on it.
    std::map<std::uint64_t, StorageInfo> byDevice;
    std::map<StorageKind, StorageNotice> byKind;
    for (const cFile& entry : list) {
        const std::uint64_t device = entry.Identity().device;
        auto it = byDevice.find(device);
        if (it == byDevice.end())
            it = byDevice.emplace(device, ClassifyStorage(entry.File())).first;
        const StorageInfo& info = it->second;
        // Ordinary and Memory storage get no notice line.
        if (info.kind == StorageKind::Ordinary || info.kind == StorageKind::Memory)
            continue;
        StorageNotice& n = byKind.try_emplace(info.kind, StorageNotice{info.kind, {}, 0}).first->second;
        ++n.entries;
        // A name already in the text is not added again, so entries on btrfs and then zfs give
        // "btrfs, zfs".
        if (n.fileSystems.find(info.fileSystem) == std::string::npos)
            n.fileSystems += (n.fileSystems.empty() ? "" : ", ") + info.fileSystem;
    }
    std::vector<StorageNotice> out;
    // Lines come out in this fixed order whatever the order of the list. Each kind appears at most
    // once.
    for (StorageKind kind : {StorageKind::CopyOnWrite, StorageKind::Overlay, StorageKind::Network, StorageKind::Flash})
        if (const auto it = byKind.find(kind); it != byKind.end())
            out.push_back(it->second);
    return out;
}

std::string DescribeNotice(const StorageNotice& notice)
{
    // P_ picks the singular or plural by the count: 1 gives "1 entry is", 3 gives "3 entries are".
    const std::string count = std::to_string(notice.entries) + P_(" entry is", " entries are", notice.entries);
    switch (notice.kind) {
    case StorageKind::CopyOnWrite:
        return count + _(" on copy-on-write storage (") + notice.fileSystems +
               _("): overwriting writes new blocks, and the old data may remain.");
    case StorageKind::Network:
        return count + _(" on network storage (") + notice.fileSystems +
               _("): the data lives on another machine, and overwriting cannot be checked there.");
    case StorageKind::Flash:
        return count + _(" on flash storage (") + notice.fileSystems +
               _("): the device may keep old copies of the data that overwriting cannot reach.");
    case StorageKind::Overlay:
        return count +
               _(" on overlay storage (a container's layers): a file that comes from a lower layer "
                 "cannot be overwritten where its data lies; its name is removed, and the old data may remain.");
    // Ordinary and Memory have no line, and the caller gets an empty text for them.
    case StorageKind::Ordinary:
    case StorageKind::Memory:
        break;
    }
    return {};
}

} // namespace tessivane
