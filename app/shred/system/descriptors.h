#pragma once

#include "shred/system/catalogue.h"

#include "shred/list/cfile.h"
#include "shred/system/errors.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace tessivane {

// An owned file descriptor; -1 when empty.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(other.release()) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset();
    // Closes now and reports a failed close (a write that did not make it).
    int close();

private:
    int m_fd = -1;
};

ItemIdentity IdentityOf(const struct stat& st);
// What a mode says the item is.
ItemType TypeOfMode(mode_t mode);

// A folder, a file or a link could not be reached the way it was listed.
class WalkError : public FileSystemError {
public:
    enum class Kind {
        Gone,            // nothing by that name any more
        Replaced,        // something else stands there now
        OtherFileSystem, // a mount point, or another device below the folder
        Failed,          // the system refused (permissions, I/O, ...)
    };
    WalkError(Kind kind, const std::string& description, int errnum = 0)
        : FileSystemError(description, errnum), m_kind(kind)
    {}
    static WalkError FromErrno(int errnum);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Descriptions the run writes into the log for items it will not touch.
inline constexpr char kReplacedDescription[] =
    TESSIVANE_MESSAGE("replaced since it was listed: what stands there now is not the item that was chosen, and it was left alone");
inline constexpr char kReplacedByLinkDescription[] =
    TESSIVANE_MESSAGE("replaced since it was listed by a symbolic link, which is never followed");
inline constexpr char kOtherFileSystemDescription[] =
    TESSIVANE_MESSAGE("another file system is mounted there; it is not part of the selection and was left as it is");

// An open folder: a descriptor that can be listed and synced, and what it is.
struct OpenFolder {
    Fd fd;
    struct stat st {};
};

// What a folder should be opened for.
enum class FolderAccess {
    AsItIs,       // change no mode
    GrantToList,  // owner read and search, given back by RestoreMode
    GrantToShred, // owner read, write and search, kept
};

// Opens a folder by its path as given (the links of the path as the user
// typed it are followed, the last component never). Throws WalkError.
OpenFolder OpenFolderByPath(const std::string& path, FolderAccess access, mode_t* originalMode = nullptr);

// Opens the folder `name` inside `parent` without following any link and
// without crossing into another file system (a mount point, a bind mount or
// another device). When `expected` is known the folder must be that item.
// With a Grant access, a folder owned by the caller gets the missing owner
// bits after those checks; originalMode receives its mode before. Throws
// WalkError.
OpenFolder OpenSubFolder(const OpenFolder& parent, const std::string& name, ItemIdentity expected, FolderAccess access,
                         mode_t* originalMode = nullptr);

// Gives the folder its mode back after a GrantToList.
void RestoreMode(const OpenFolder& folder, mode_t mode);

// Changes the mode of the item an O_PATH (or any) descriptor refers to, never
// of anything reached through a name.
void ChangeModeOfDescriptor(int fd, mode_t mode);

// The descriptor's own entry in /proc: opening or changing it reaches
// exactly the item the descriptor refers to (which an O_PATH descriptor
// cannot do by itself).
std::string DescriptorPath(int fd);

// Opens `name` inside the folder `dir` without following any link and
// without crossing into another mount (a file or folder bind-mounted there
// is refused with EXDEV). Returns the descriptor or -1 with errno set.
int OpenBeneath(int dir, const std::string& name, int flags);

// The mount a descriptor lives on, or 0 where the kernel cannot say.
std::uint64_t MountIdOf(int fd);

// The type (statfs magic) of the file system a descriptor lives on, 0 where
// it cannot be told. `device` is the descriptor's device: the answer is
// kept while the same device is asked again on the same thread.
unsigned long FileSystemType(int fd, dev_t device);

// What stands at `name` inside an open folder, never following a final link.
struct ItemStat {
    struct stat st {};
    // Something is mounted there (a bind-mounted file or folder): stat saw
    // the mounted item, which is not part of the folder's file system.
    bool mountedHere = false;
};
// Returns 0 or the errno of the failure.
int StatItem(const OpenFolder& folder, const std::string& name, ItemStat& out);

// Opens the folder above a chosen item by its path as given, following the
// links in it (the user chose what they name), and checks that it is the
// folder that was there at intake when `expected` is known. Throws WalkError.
OpenFolder OpenAnchorFolder(const std::string& path, ItemIdentity expected);

// One entry of a folder listing.
struct ListedItem {
    std::string name;
    bool folder = false;
    ItemType type = ItemType::Unknown;
    ItemIdentity identity;    // the folder's device and the entry's inode
    bool mountedHere = false; // another file system or a bind mount covers the entry
};

// The folder's entries in the order the system lists them, "." and ".."
// left out. Links are listed as items, never as folders. Throws WalkError.
std::vector<ListedItem> ListFolder(const OpenFolder& folder);

// A walk holds one descriptor per folder level: lets a deep tree have as
// many as the system allows this process.
void RaiseOpenFileLimit();

} // namespace tessivane
