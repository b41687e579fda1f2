#include "shred/storage/fstraces.h"
#include "shred/system/i18n.h"

#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"
#include "shred/system/errors.h"
#include "shred/storage/journal.h"
#include "shred/storage/mounts.h"
#include "shred/storage/storage.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/types.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The system's headers may predate the call (Linux 5.13).
#ifndef EXT4_IOC_CHECKPOINT
#define EXT4_IOC_CHECKPOINT _IOW('f', 43, __u32)
#endif
#ifndef EXT4_IOC_CHECKPOINT_FLAG_ZEROOUT
#define EXT4_IOC_CHECKPOINT_FLAG_ZEROOUT 0x2
#endif

namespace tessivane {

namespace {

constexpr unsigned long kXfsMagic = XFS_SUPER_MAGIC;
// The boot sector's file-system name, at byte 3, of the volumes FUSE
// drivers serve.
constexpr std::size_t kVolumeNameAt = 3;
constexpr char kNtfsVolumeName[] = "NTFS    ";

// Whether the volume a FUSE driver serves is NTFS, from its boot sector
// (when this process may read the device or image).
bool ntfsVolume(const std::string& source)
{
    if (source.empty() || source.front() != '/')
        return false;
    const Fd fd(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    char name[sizeof kNtfsVolumeName - 1] = {};
    return fd && ::pread(fd.get(), name, sizeof name, kVolumeNameAt) == static_cast<ssize_t>(sizeof name) &&
           std::memcmp(name, kNtfsVolumeName, sizeof name) == 0;
}

void lookAtExt4(FileSystemTraces& t, int fd, bool clear)
{
    const JournalInfo journal = JournalOf(fd);
    if (journal.kind == JournalKind::None)
        return;
    t.names = FileSystemTraces::Names::MayRemainInJournal;
    t.contentsInJournal = journal.dataJournalled;
    if (!clear)
        return;
    const int err = ZeroExt4Journal(fd);
    if (err == 0) {
        t.names = FileSystemTraces::Names::Gone;
        t.contentsInJournal = false;
        t.journalCleared = true;
        return;
    }
    t.why = err == EPERM || err == EACCES ? _("clearing the journal needs the system administrator (root)")
                                          : _("the journal could not be cleared: ") + SystemMessage(err);
}

} // namespace

int ZeroExt4Journal(int fd)
{
    // Every journal entry is written to its place first: the folder blocks
    // as the run left them reach the disk, and then the journal's blocks,
    // which held the older copies, are zeroed.
    __u32 flags = EXT4_IOC_CHECKPOINT_FLAG_ZEROOUT;
    return ::ioctl(fd, EXT4_IOC_CHECKPOINT, &flags) == 0 ? 0 : errno;
}

FileSystemTraces TracesOf(int folderFd, bool clear)
{
    FileSystemTraces t;
    struct stat st {};
    struct statfs fs {};
    if (::fstat(folderFd, &st) != 0 || ::fstatfs(folderFd, &fs) != 0)
        return t;
    t.device = static_cast<std::uint64_t>(st.st_dev);
    const MountEntry mount = MountOf(folderFd).value_or(MountEntry{});
    t.mountPoint = mount.mountPoint;
    t.fileSystem = mount.type.empty() ? FileSystemName(fs) : mount.type;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:
        lookAtExt4(t, folderFd, clear);
        break;
    case kXfsMagic:
        t.names = FileSystemTraces::Names::MayRemainInJournal;
        t.why = _("the file system's log keeps copies of folder blocks until later writes replace them");
        break;
    case BTRFS_SUPER_MAGIC:
        t.names = FileSystemTraces::Names::MayRemain;
        t.why = _("btrfs writes every change of a folder to new blocks and leaves the old ones in the space it keeps "
                  "for its own records, which no wipe reaches");
        break;
    case FUSE_SUPER_MAGIC:
        if (ntfsVolume(mount.source)) {
            t.fileSystem = "ntfs";
            t.names = FileSystemTraces::Names::MayRemain;
            t.why = _("NTFS keeps names in file records and folder indexes that no step here can overwrite");
        }
        break;
    default:
        break;
    }
    return t;
}

const char* NamesVerdict(FileSystemTraces::Names names)
{
    switch (names) {
    case FileSystemTraces::Names::Gone:
        return "overwritten";
    case FileSystemTraces::Names::MayRemainInJournal:
        return "may-remain-in-journal";
    case FileSystemTraces::Names::MayRemain:
        return "may-remain";
    }
    return "may-remain";
}

std::string DescribeTraces(const FileSystemTraces& t)
{
    if (t.clean())
        return {};
    const std::string shown = EscapeControlCharacters(t.mountPoint);
    const std::string where = t.fileSystem + _(" at ") + (t.mountPoint.empty() ? "?" : shown);
    const std::string what = t.contentsInJournal ? _("the names, sizes and contents") : _("the names and sizes");
    switch (t.names) {
    case FileSystemTraces::Names::MayRemain:
        return where + ": " + what + _(" of the shredded items may remain on it (") + t.why + ")";
    case FileSystemTraces::Names::MayRemainInJournal:
    case FileSystemTraces::Names::Gone:
        break;
    }
    // ext4 clears its journal only for the system administrator; the xfs
    // log is pushed round by anyone's writes.
    const char* who = t.fileSystem == "xfs" ? "" : _(" run as root");
    return where + ": " + what + _(" of the shredded items may remain in its journal (") + t.why +
           "); 'tessivane-shred --free-space=" + shown + "'" + who + _(" clears it");
}

} // namespace tessivane
