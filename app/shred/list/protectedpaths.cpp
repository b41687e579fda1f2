#include "shred/list/protectedpaths.h"
#include "shred/system/i18n.h"

#include "shred/system/descriptors.h"
#include "shred/system/paths.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace tessivane {

namespace {

// The kernel's own file systems: their files are views of the running
// system, and writing to them reconfigures it.
constexpr std::array<std::string_view, 22> kPseudoTypes{
    "proc",        "sysfs",   "devtmpfs",  "devpts", "cgroup",   "cgroup2",    "debugfs", "securityfs",
    "configfs",    "tracefs", "bpf",       "pstore", "efivarfs", "selinuxfs",  "smackfs", "mqueue",
    "binfmt_misc", "fusectl", "hugetlbfs", "autofs", "nsfs",     "rpc_pipefs",
};

constexpr std::array<unsigned long, 16> kPseudoMagics{
    PROC_SUPER_MAGIC,    SYSFS_MAGIC,   DEVPTS_SUPER_MAGIC,      CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC, SECURITYFS_MAGIC,        0x62656570 /* configfs */,
    TRACEFS_MAGIC,       BPF_FS_MAGIC,  PSTOREFS_MAGIC,          EFIVARFS_MAGIC,
    SELINUX_MAGIC,       SMACK_MAGIC,   0x19800202 /* mqueue */, BINFMTFS_MAGIC,
};

std::string lastComponent(std::string_view path)
{
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const std::size_t slash = path.substr(0, end).rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(path.substr(start, end - start));
}

// The file system type of a mount, by its id, from the mount table.
std::string mountType(std::uint64_t mountId)
{
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::uint64_t id = 0;
        if (!(fields >> id) || id != mountId)
            continue;
        // After the optional fields comes " - " and the type.
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            return {};
        std::istringstream rest(line.substr(dash + 3));
        std::string type;
        rest >> type;
        return type;
    }
    return {};
}

// The folders at the top of the system that hold the system itself, its
// users' files or its mounts; any top-level name beginning with "lib" too.
constexpr std::array<std::string_view, 21> kSystemFolders{
    "bin",  "boot", "dev", "etc",  "home", "media", "mnt", "opt",  "proc", "root", "run",
    "sbin", "srv",  "sys", "tmp",  "usr",  "var",   "snap", "nix", "lost+found", "efi",
};
constexpr std::string_view kLibraryPrefix = "lib";

// The canonical path of a folder, or nothing when it cannot be resolved.
std::optional<std::string> resolved(const std::string& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return std::nullopt;
    return std::string(buffer);
}

// The item a path names, its final link not followed, as a full path.
std::optional<std::string> itemPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto above = resolved(folder);
    if (!above)
        return std::nullopt;
    return *above == "/" ? "/" + name : *above + "/" + name;
}

// The home folders of the user running the program.
std::vector<std::string> homeFolders()
{
    std::vector<std::string> homes;
    if (const char* home = std::getenv("HOME"); home && *home)
        homes.emplace_back(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        homes.emplace_back(entry->pw_dir);
    return homes;
}

bool isPseudoType(std::string_view type)
{
    for (const std::string_view t : kPseudoTypes)
        if (type == t)
            return true;
    return false;
}

} // namespace

std::optional<std::string> PseudoFileSystemReason(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return std::nullopt;
    const auto magic = static_cast<unsigned long>(fs.f_type);
    for (const unsigned long pseudo : kPseudoMagics)
        if (magic == pseudo)
            return std::string(_("this is on one of the system's own file systems, not a place for files"));
    // devtmpfs says it is a tmpfs; only the mount table tells them apart.
    struct statx sx {};
    if (magic == TMPFS_MAGIC && ::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) == 0 &&
        (sx.stx_mask & STATX_MNT_ID)) {
        const std::string type = mountType(sx.stx_mnt_id);
        if (isPseudoType(type))
            return _("this is on the system's ") + type + _(" file system, not a place for files");
    }
    return std::nullopt;
}

bool IsSystemFolderPath(std::string_view fullPath)
{
    if (fullPath.size() < 2 || fullPath[0] != '/' || fullPath.find('/', 1) != std::string_view::npos)
        return false;
    const std::string_view name = fullPath.substr(1);
    if (name.starts_with(kLibraryPrefix))
        return true;
    for (const std::string_view folder : kSystemFolders)
        if (name == folder)
            return true;
    return false;
}

std::optional<std::string> SystemFolderReason(std::string_view path)
{
    const std::string p = WithoutTrailingSeparators(path);
    if (p.empty())
        return std::nullopt;
    struct stat item {};
    if (::lstat(p.c_str(), &item) != 0)
        return std::nullopt;
    // The item itself, and where it leads when it is a link.
    for (const auto& full : {itemPath(p), resolved(p)})
        if (full && IsSystemFolderPath(*full))
            return _("refused: this is the system's own folder ") + *full +
                   _("; shredding it would destroy the system or its users' files");
    struct stat target {};
    const bool followed = ::stat(p.c_str(), &target) == 0;
    for (const std::string& home : homeFolders()) {
        struct stat st {};
        if (::stat(home.c_str(), &st) != 0)
            continue;
        if (IdentityOf(st) == IdentityOf(item) || (followed && IdentityOf(st) == IdentityOf(target)))
            return std::string(_("refused: this is your home folder; shredding it would destroy every file you have"));
    }
    return std::nullopt;
}

std::optional<std::string> ProtectedPathReason(std::string_view path, bool allowSystemFolders)
{
    const std::string name = lastComponent(path);
    if (name == "." || name == "..")
        return _("refused: '.' and '..' name a folder by where it stands; give the folder's own name");

    std::string p(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p.empty())
        return std::nullopt;

    // The root folder, however it is written: "/", "//", "/./", or a path
    // whose links lead there.
    struct stat root {};
    struct stat target {};
    if (::stat("/", &root) == 0 && ::stat(p.c_str(), &target) == 0 && target.st_dev == root.st_dev &&
        target.st_ino == root.st_ino)
        return std::string(_("refused: this is the root folder of the system"));

    // The item itself, never a link's target.
    const Fd fd(::open(p.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return std::nullopt;

    if (auto pseudo = PseudoFileSystemReason(fd.get()))
        return _("refused: ") + *pseudo;
    struct statx sx {};
    const bool haveStatx =
        ::statx(fd.get(), "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID | STATX_TYPE, &sx) == 0;
    if (haveStatx && (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT))
        return std::string(
            _("refused: a file system is mounted here; shredding its mount point would reach "
              "everything on it"));
    if (!allowSystemFolders)
        return SystemFolderReason(p);
    return std::nullopt;
}

} // namespace tessivane
