/*
 * Wraps POSIX calls for the File, Folder and FileSystemObject types. Existence checks and
 * GetFile/GetFolder use lstat, so a symbolic link counts as a file, even one pointing at a folder;
 * the objects returned hold the absolute path FullPath builds. Contents opens a folder without
 * following links and sorts its entries into subfolders and files. Attributes turn the owner write
 * bit and a leading dot into read-only and hidden flags. Failures surface as FileSystemError
 * carrying the system's text for errno.
 */
#include "shred/filesystemobject.h"

#include "shred/errors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

namespace tessivane {

std::string SystemMessage(int errnum) { return std::system_category().message(errnum); }

namespace {

[[noreturn]] void throwErrno(int errnum) { throw FileSystemError(SystemMessage(errnum)); }

bool lstatPath(std::string_view path, struct stat& st)
{
    // A trailing slash would make lstat follow a final symbolic link, so it is stripped first.
    return ::lstat(WithoutTrailingSeparators(path).c_str(), &st) == 0;
}

struct stat lstatOrThrow(std::string_view path)
{
    struct stat st {};
    if (!lstatPath(path, st))
        throwErrno(errno);
    return st;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

int attributesOf(const struct stat& st, const std::string& path)
{
    int a = 0;
    if (S_ISDIR(st.st_mode))
        a |= kDirectory;
    // Read-only reflects only the owner's write bit; the group and other bits are ignored.
    if (!(st.st_mode & S_IWUSR))
        a |= kReadOnly;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // For /a/.cache the name starts at index 3 with a dot, so the item is hidden.
    if (nameStart < path.size() && path[nameStart] == '.')
        a |= kHidden;
    return a;
}

// Adds or removes the write bits (and for folders read and search bits) that
// the read-only attribute stands for; touches only regular files and folders.
void applyAttributes(const std::string& path, int vData, mode_t ownerBits)
{
    const std::string p = WithoutTrailingSeparators(path);
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        throwErrno(errno);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return;
    const mode_t old = st.st_mode & 07777;
    // Setting read-only clears every write bit, so 0644 becomes 0444. Clearing it adds only
    // ownerBits, so 0444 becomes 0644 for a file and a 0500 folder becomes 0700.
    const mode_t wanted = (vData & kReadOnly) ? (old & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (old | ownerBits);
    if (wanted == old)
        return;
    // AT_SYMLINK_NOFOLLOW: should the item be swapped for a link meanwhile,
    // the call fails instead of changing the link's target.
    if (::fchmodat(AT_FDCWD, p.c_str(), wanted, AT_SYMLINK_NOFOLLOW) != 0)
        throwErrno(errno);
}

} // namespace

std::string WithoutTrailingSeparators(std::string_view path)
{
    std::size_t n = path.size();
    // Keeps at least one character: /// becomes / and a// becomes a.
    while (n > 1 && path[n - 1] == '/')
        --n;
    return std::string(path.substr(0, n));
}

std::string_view LastName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ChildPath(std::string_view folder, std::string_view name)
{
    std::string p;
    p.reserve(folder.size() + 1 + name.size());
    p = folder;
    // Adds a slash only when the folder lacks one: (/, x) gives /x, and so does an empty folder.
    if (p.empty() || p.back() != '/')
        p += '/';
    p += name;
    return p;
}

std::string FullPath(std::string_view path)
{
    std::string base;
    // A relative path is placed after the working folder; if getcwd fails, the path is read from
    // the root.
    if (path.empty() || path.front() != '/') {
        std::unique_ptr<char, decltype(&::free)> cwd(::getcwd(nullptr, 0), &::free);
        if (cwd)
            base = cwd.get();
    }
    std::string out;
    out.reserve(base.size() + path.size() + 1);
    auto append = [&out](std::string_view text) {
        std::size_t i = 0;
        // The <= also visits the text after the last slash. Empty parts and . are dropped while ..
        // is kept as it is, so /home//a/./b gives /home/a/b.
        while (i <= text.size()) {
            std::size_t j = text.find('/', i);
            if (j == std::string_view::npos)
                j = text.size();
            const std::string_view part = text.substr(i, j - i);
            if (!part.empty() && part != ".") {
                out += '/';
                out += part;
            }
            i = j + 1;
        }
    };
    append(base);
    append(path);
    if (out.empty())
        out = "/";
    return out;
}

int File::Attributes() const { return attributesOf(lstatOrThrow(m_path), m_path); }

void File::setAttributes(int vData) const { applyAttributes(m_path, vData, S_IWUSR); }

int Folder::Attributes() const { return attributesOf(lstatOrThrow(m_path), m_path); }

void Folder::setAttributes(int vData) const { applyAttributes(m_path, vData, S_IRUSR | S_IWUSR | S_IXUSR); }

FolderContents Folder::Contents() const
{
    // O_NOFOLLOW: a folder swapped for a link after it was found is not entered.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throwErrno(errno);
    // On success the DIR owns fd and closedir closes it; on failure fd is closed here.
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    if (!dir) {
        const int e = errno;
        ::close(fd);
        throwErrno(e);
    }
    FolderContents out;
    for (;;) {
        // Reset so that a null from readdir with errno still 0 means the end of the folder, not an
        // error.
        errno = 0;
        const dirent* d = ::readdir(dir.get());
        if (!d) {
            if (errno != 0)
                throwErrno(errno);
            break;
        }
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        // A symbolic link has type DT_LNK, so it is listed among the files and never entered.
        bool isDir = d->d_type == DT_DIR;
        if (d->d_type == DT_UNKNOWN) {
            struct stat st {};
            // Some file systems report no type, so the name is statted relative to the open folder
            // without following links.
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile
            isDir = S_ISDIR(st.st_mode);
        }
        if (isDir)
            out.subFolders.emplace_back(ChildPath(m_path, name));
        else
            out.files.emplace_back(ChildPath(m_path, name));
    }
    return out;
}

std::vector<Folder> Folder::SubFolders() const { return Contents().subFolders; }

std::vector<File> Folder::Files() const { return Contents().files; }

bool FileSystemObject::FolderExists(std::string_view path) const
{
    struct stat st {};
    return lstatPath(path, st) && S_ISDIR(st.st_mode);
}

bool FileSystemObject::FileExists(std::string_view path) const
{
    struct stat st {};
    return lstatPath(path, st) && !S_ISDIR(st.st_mode);
}

Folder FileSystemObject::GetFolder(std::string_view path) const
{
    // Uses lstat, so a link to a folder is refused with the text for ENOTDIR.
    if (!S_ISDIR(lstatOrThrow(path).st_mode))
        throwErrno(ENOTDIR);
    return Folder(FullPath(path));
}

File FileSystemObject::GetFile(std::string_view path) const
{
    if (S_ISDIR(lstatOrThrow(path).st_mode))
        throwErrno(EISDIR);
    return File(FullPath(path));
}

namespace {

// /proc/self/mounts writes blanks and a few other bytes as \ooo.
std::string unescapeMountField(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Takes exactly three octal digits after the backslash and checks only the first of them;
        // \040 gives a space.
        if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
            out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

} // namespace

std::vector<MountEntry> MountTable()
{
    std::ifstream mounts("/proc/self/mounts");
    std::vector<MountEntry> table;
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream in(line);
        MountEntry e;
        // Only the first three fields are read; a line with fewer is skipped, and the type is kept
        // unescaped.
        if (!(in >> e.device >> e.mountPoint >> e.type))
            continue;
        e.mountPoint = unescapeMountField(e.mountPoint);
        e.device = unescapeMountField(e.device);
        table.push_back(std::move(e));
    }
    return table;
}

std::vector<std::string> FileSystemObject::Drives() const
{
    // File systems the kernel marks "nodev" (proc, tmpfs, overlay, ...) are
    // not backed by storage and are left out.
    std::set<std::string> virtualTypes;
    std::ifstream filesystems("/proc/filesystems");
    for (std::string line; std::getline(filesystems, line);) {
        std::istringstream in(line);
        std::string first, second;
        in >> first >> second;
        // Virtual types are listed as nodev followed by the type name; other lines hold only the
        // name.
        if (first == "nodev" && !second.empty())
            virtualTypes.insert(second);
    }
    // The root is always first, even when its own type is virtual; each later mount point is kept
    // once, in mount-table order.
    std::vector<std::string> drives{"/"};
    for (const MountEntry& e : MountTable()) {
        if (virtualTypes.count(e.type))
            continue;
        if (std::find(drives.begin(), drives.end(), e.mountPoint) == drives.end())
            drives.push_back(e.mountPoint);
    }
    return drives;
}

} // namespace tessivane
