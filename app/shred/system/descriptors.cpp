#include "shred/system/descriptors.h"
#include "shred/system/i18n.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace tessivane {

namespace {

constexpr mode_t kListBits = S_IRUSR | S_IXUSR;
constexpr mode_t kShredBits = S_IRUSR | S_IWUSR | S_IXUSR;

std::atomic<bool> openat2Missing{false}; // the kernel or a sandbox refused openat2 once

} // namespace

int OpenBeneath(int dir, const std::string& name, int flags)
{
    const char* const path = name.c_str();
    const int parent = dir;
    if (!openat2Missing) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags);
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
        const long fd = ::syscall(SYS_openat2, parent, path, &how, sizeof how);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return static_cast<int>(fd);
        openat2Missing = true;
    }
    // Older kernels: one component, the link refused by O_NOFOLLOW; a mount
    // crossing is caught by comparing the mounts of the two descriptors.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::openat(parent, path, flags | O_NOFOLLOW);
    if (fd < 0)
        return fd;
    const std::uint64_t mine = MountIdOf(fd);
    if (mine != 0 && mine != MountIdOf(parent)) {
        ::close(fd);
        errno = EXDEV;
        return -1;
    }
    return fd;
}

unsigned long FileSystemType(int fd, dev_t device)
{
    thread_local dev_t lastDevice = 0;
    thread_local unsigned long lastType = 0;
    if (device != lastDevice || device == 0) {
        struct statfs fs {};
        lastType = ::fstatfs(fd, &fs) == 0 ? static_cast<unsigned long>(fs.f_type) : 0;
        lastDevice = device;
    }
    return lastType;
}

std::uint64_t MountIdOf(int fd)
{
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return 0;
    return sx.stx_mnt_id;
}

namespace {

mode_t wantedBits(FolderAccess access)
{
    switch (access) {
    case FolderAccess::AsItIs:
        return 0;
    case FolderAccess::GrantToList:
        return kListBits;
    case FolderAccess::GrantToShred:
        return kShredBits;
    }
    return 0;
}

// From an O_PATH descriptor of a checked folder to one that can be listed
// and synced, giving an owned folder the owner bits it lacks first.
OpenFolder finishOpen(Fd pathFd, const struct stat& st, FolderAccess access, mode_t* originalMode)
{
    if (originalMode)
        *originalMode = st.st_mode & 07777;
    const mode_t bits = wantedBits(access);
    if (bits != 0 && (st.st_mode & bits) != bits && st.st_uid == ::geteuid())
        ChangeModeOfDescriptor(pathFd.get(), (st.st_mode & 07777) | bits);
    OpenFolder out;
    // "." of the descriptor is the folder itself, whatever its name is now.
    out.fd = Fd(::openat(pathFd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!out.fd)
        throw WalkError::FromErrno(errno);
    if (::fstat(out.fd.get(), &out.st) != 0)
        throw WalkError::FromErrno(errno);
    return out;
}

// Whether the folder's file system is one whose listings may carry other
// inode numbers than its items: the listing then asks each item. Overlay lists an item by its layer's inode, and FUSE drivers may give no
// inode in a listing at all (exFAT and FAT drivers list 4294967295): the
// item's own answer is its identity there.
bool inodesOnlyFromItems(int fd, dev_t device)
{
    const unsigned long type = FileSystemType(fd, device);
    return type == OVERLAYFS_SUPER_MAGIC || type == FUSE_SUPER_MAGIC;
}

} // namespace

void Fd::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int Fd::close()
{
    if (m_fd < 0)
        return 0;
    const int r = ::close(m_fd);
    m_fd = -1;
    return r == 0 ? 0 : errno;
}

ItemType TypeOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return ItemType::Regular;
    if (S_ISDIR(mode))
        return ItemType::Folder;
    if (S_ISLNK(mode))
        return ItemType::Link;
    return ItemType::Special;
}

ItemIdentity IdentityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

WalkError WalkError::FromErrno(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return WalkError(Kind::Gone, SystemMessage(errnum), errnum);
    case ELOOP:
        return WalkError(Kind::Replaced, Translated(kReplacedByLinkDescription));
    case ENOTDIR:
        return WalkError(Kind::Replaced, Translated(kReplacedDescription));
    case EXDEV:
        return WalkError(Kind::OtherFileSystem, Translated(kOtherFileSystemDescription));
    default:
        return WalkError(Kind::Failed, SystemMessage(errnum), errnum);
    }
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

void ChangeModeOfDescriptor(int fd, mode_t mode)
{
    // chmod through the descriptor's own entry in /proc reaches exactly the
    // item that was checked; an O_PATH descriptor cannot be given to fchmod.
    if (::chmod(DescriptorPath(fd).c_str(), mode) == 0)
        return;
    const int e = errno;
    if (::fchmod(fd, mode) == 0)
        return;
    throw WalkError(WalkError::Kind::Failed, _("cannot give the owner access: ") + SystemMessage(e), e);
}

OpenFolder OpenFolderByPath(const std::string& path, FolderAccess access, mode_t* originalMode)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    Fd pathFd(::open(p.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!pathFd)
        throw WalkError::FromErrno(errno);
    struct stat st {};
    if (::fstat(pathFd.get(), &st) != 0)
        throw WalkError::FromErrno(errno);
    return finishOpen(std::move(pathFd), st, access, originalMode);
}

OpenFolder OpenSubFolder(const OpenFolder& parent, const std::string& name, ItemIdentity expected, FolderAccess access,
                         mode_t* originalMode)
{
    // Most folders can be read as they are: one open. A folder without read
    // or search permission is opened as a path first, so that it can be
    // checked before its owner gets access.
    Fd fd(OpenBeneath(parent.fd.get(), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bool asPath = false;
    if (!fd && errno == EACCES) {
        fd = Fd(OpenBeneath(parent.fd.get(), name, O_PATH | O_DIRECTORY | O_CLOEXEC));
        asPath = true;
    }
    if (!fd) {
        const int e = errno;
        if (e == ENOTDIR || e == ELOOP) {
            // Something that is not a folder stands there now.
            struct stat now {};
            if (::fstatat(parent.fd.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(now.st_mode))
                throw WalkError(WalkError::Kind::Replaced, Translated(kReplacedByLinkDescription));
            throw WalkError(WalkError::Kind::Replaced, Translated(kReplacedDescription));
        }
        throw WalkError::FromErrno(e);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw WalkError::FromErrno(errno);
    // Another device below the folder (a sub-volume, or a mount that an older
    // kernel let through): not part of this file system.
    if (st.st_dev != parent.st.st_dev)
        throw WalkError(WalkError::Kind::OtherFileSystem, Translated(kOtherFileSystemDescription));
    if (expected.known() && IdentityOf(st) != expected)
        throw WalkError(WalkError::Kind::Replaced, Translated(kReplacedDescription));
    if (asPath)
        return finishOpen(std::move(fd), st, access, originalMode);
    if (originalMode)
        *originalMode = st.st_mode & 07777;
    const mode_t bits = wantedBits(access);
    if (bits != 0 && (st.st_mode & bits) != bits && st.st_uid == ::geteuid()) {
        if (::fchmod(fd.get(), (st.st_mode & 07777) | bits) != 0)
            throw WalkError(WalkError::Kind::Failed, _("cannot give the owner access: ") + SystemMessage(errno));
        st.st_mode |= bits;
    }
    return {std::move(fd), st};
}

int StatItem(const OpenFolder& folder, const std::string& name, ItemStat& out)
{
    struct statx sx {};
    if (::statx(folder.fd.get(), name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_MNT_ID,
                &sx) != 0)
        return errno;
    struct stat& st = out.st;
    st = {};
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    st.st_mode = sx.stx_mode;
    st.st_nlink = sx.stx_nlink;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_size = static_cast<off_t>(sx.stx_size);
    st.st_blocks = static_cast<blkcnt_t>(sx.stx_blocks);
    st.st_blksize = static_cast<blksize_t>(sx.stx_blksize);
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
        out.mountedHere = (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    } else if (sx.stx_mask & STATX_MNT_ID) {
        const std::uint64_t folderMount = MountIdOf(folder.fd.get());
        out.mountedHere = folderMount != 0 && folderMount != sx.stx_mnt_id;
    } else {
        out.mountedHere = false;
    }
    return 0;
}

OpenFolder OpenAnchorFolder(const std::string& path, ItemIdentity expected)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    OpenFolder out;
    out.fd = Fd(::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!out.fd)
        throw WalkError::FromErrno(errno);
    if (::fstat(out.fd.get(), &out.st) != 0)
        throw WalkError::FromErrno(errno);
    if (expected.known() && IdentityOf(out.st) != expected)
        throw WalkError(WalkError::Kind::Replaced, Translated(kReplacedDescription));
    return out;
}

void RestoreMode(const OpenFolder& folder, mode_t mode)
{
    if ((folder.st.st_mode & 07777) != mode)
        ::fchmod(folder.fd.get(), mode);
}

std::vector<ListedItem> ListFolder(const OpenFolder& folder)
{
    // Read straight from the folder's own descriptor from its start: no
    // second descriptor, no directory stream.
    const int fd = folder.fd.get();
    if (::lseek(fd, 0, SEEK_SET) != 0)
        throw WalkError::FromErrno(errno);
    const bool askEach = inodesOnlyFromItems(fd, folder.st.st_dev);
    const auto device = static_cast<std::uint64_t>(folder.st.st_dev);

    constexpr std::size_t kListingBuffer = 32 * 1024;
    alignas(dirent64) char buffer[kListingBuffer];
    std::vector<ListedItem> out;
    for (;;) {
        const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw WalkError::FromErrno(errno);
        }
        if (n == 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            at += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            ListedItem item;
            item.name = name;
            item.folder = d->d_type == DT_DIR;
            item.type = d->d_type == DT_REG   ? ItemType::Regular
                        : d->d_type == DT_DIR ? ItemType::Folder
                        : d->d_type == DT_LNK ? ItemType::Link
                        : d->d_type == DT_UNKNOWN ? ItemType::Unknown
                                                  : ItemType::Special;
            item.identity = {device, static_cast<std::uint64_t>(d->d_ino)};
            if (d->d_type == DT_UNKNOWN || askEach) {
                ItemStat is;
                if (const int err = StatItem(folder, item.name, is); err != 0) {
                    if (err == ENOENT)
                        continue; // gone meanwhile
                    // An item that cannot be examined is not left out unsaid.
                    throw WalkError::FromErrno(err);
                }
                // A mount over the entry: the item seen is the mounted one,
                // which is not part of this folder. Listed, never entered.
                item.mountedHere = is.mountedHere;
                item.folder = S_ISDIR(is.st.st_mode);
                item.type = TypeOfMode(is.st.st_mode);
                item.identity = IdentityOf(is.st);
            }
            out.push_back(std::move(item));
        }
    }
    return out;
}

void RaiseOpenFileLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace tessivane
