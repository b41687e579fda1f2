/*
 * Turns failure records into wording for the log and the screen, merges repeated records for one
 * item, reduces a log to an outcome, and diagnoses why a removal was refused. Both message forms
 * share one builder and differ only in whether control characters in the path are escaped.
 * FailedItems groups records by severity, kind and path, and CountItems counts those groups.
 * FindCause maps an errno to a Cause, and only for permission errors does it inspect the item's
 * and folder's flags, the mount and the sticky bit; ExplainCause gives the matching advice.
 */
#include "shred/report/runrecord.h"
#include "shred/system/i18n.h"

#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <tuple>

namespace tessivane {

namespace {

std::string message(const FailureRecord& r, const std::string& path)
{
    // Warning checks run in order: removalNotDurable wins over namesRemain, which wins over
    // nameOnly. A record of any other severity is worded as a deletion error, and a folder gets
    // its remaining counts appended.
    if (r.severity == Severity::Warning && r.removalNotDurable)
        return _("Warning: the file '") + path + _("' was removed, but the removal may not have reached the storage.");
    if (r.severity == Severity::Warning && r.namesRemain)
        return _("Warning: the names of shredded items may remain in '") + path + "'.";
    if (r.severity == Severity::Warning)
        return _("Warning: the file '") + path +
               (r.nameOnly ? _("' was removed, but its data remains on the storage.")
                           : _("' was overwritten, but its old data may remain on the storage."));
    std::string text = (r.kind == ItemKind::Folder ? _("Error attempting to delete folder '") : _("Error attempting to delete file '")) + path + "'.";
    if (r.kind == ItemKind::Folder)
        text += FolderRemainder(r.filesLeft, r.foldersLeft);
    return text;
}

// The path's folder ("/" for an item at the top).
std::string folderOf(const std::string& path)
{
    // Examples: "a/b" has its slash at 1 and gives "a"; "/x" has its slash at 0 and gives "/"; a
    // bare "x" gives ".", the current folder.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string LogMessage(const FailureRecord& record) { return message(record, record.path); }

std::string ShownMessage(const FailureRecord& record) { return message(record, EscapeControlCharacters(record.path)); }

// The raw path is kept, not the escaped one, and the reason follows a "|" separator.
std::string LogLine(const FailureRecord& record) { return LogMessage(record) + "|" + record.reason; }

std::string FolderRemainder(std::size_t files, std::size_t subFolders)
{
    std::string r;
    // Each count adds its sentence only when nonzero, so zero files and zero subfolders give an
    // empty string. The leading space lets the text follow the error sentence directly.
    if (files != 0)
        r += _(" There are ") + std::to_string(files) + _(" files still present in that folder.");
    if (subFolders != 0)
        r += _(" There are ") + std::to_string(subFolders) + _(" subfolder still present in that folder.");
    return r;
}

std::vector<FailedItem> FailedItems(const ErrorLog& log)
{
    std::vector<FailedItem> items;
    std::map<std::tuple<Severity, ItemKind, std::string>, std::size_t> index;
    for (const FailureRecord& record : log) {
        // try_emplace inserts only the first time a key is seen, and it stores the index the new
        // item is about to take, so items keep first-seen order. Three failures on one file give
        // one item with attempts 3, holding the third record.
        const auto [it, added] = index.try_emplace({record.severity, record.kind, record.path}, items.size());
        if (added) {
            items.push_back({record, 1});
        } else {
            items[it->second].last = record;
            ++items[it->second].attempts;
        }
    }
    return items;
}

std::size_t CountItems(const ErrorLog& log, Severity severity)
{
    std::size_t n = 0;
    // This counts items, not records, and judges each item by its last record's severity.
    for (const FailedItem& item : FailedItems(log))
        n += item.last.severity == severity ? 1 : 0;
    return n;
}

RunOutcome OutcomeOf(const ErrorLog& log)
{
    bool warned = false;
    // The first Failure returns Failed at once. Any other severity only marks the run as warned,
    // and an empty log is Clean.
    for (const FailureRecord& record : log) {
        if (record.severity == Severity::Failure)
            return RunOutcome::Failed;
        warned = true;
    }
    return warned ? RunOutcome::Warned : RunOutcome::Clean;
}

Cause FindCause(const std::string& path, int errnum)
{
    // Only EROFS, ENOSPC and EDQUOT are settled by errno alone. EPERM and EACCES go on to examine
    // the item, and any other errno gives None.
    switch (errnum) {
    case EROFS:
        return Cause::ReadOnlyFileSystem;
    case ENOSPC:
    case EDQUOT:
        return Cause::NoSpace;
    case EPERM:
    case EACCES:
        break;
    default:
        return Cause::None;
    }
    // The item's own flags: read through a descriptor that changes nothing
    // and follows no link; only files and folders are opened for it (a
    // device or a FIFO is not opened for a diagnosis).
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return Cause::None;
    // When the open fails or is skipped, the Fd holds -1 and the `*fd` test below passes over it.
    const Fd item(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)
                      ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY)
                      : -1);
    // Then its folder's: a marked folder keeps its names.
    const Fd folderFd(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // The item is checked before its folder, and within each, immutable is checked before
    // append-only.
    for (const Fd* fd : {&item, &folderFd}) {
        int flags = 0;
        if (*fd && ::ioctl(fd->get(), FS_IOC_GETFLAGS, &flags) == 0) {
            if (flags & FS_IMMUTABLE_FL)
                return Cause::Immutable;
            if (flags & FS_APPEND_FL)
                return Cause::AppendOnly;
        }
    }
    struct statvfs fs {};
    if (::statvfs(folderOf(path).c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return Cause::ReadOnlyFileSystem;
    // Sticky folder: only the item's owner (or the folder's) may remove it.
    struct stat folder {};
    if (::lstat(folderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX)) {
        // Root (effective uid 0) is never given StickyFolder.
        const uid_t me = ::geteuid();
        if (me != 0 && st.st_uid != me && folder.st_uid != me)
            return Cause::StickyFolder;
    }
    return Cause::None;
}

std::string ExplainCause(Cause cause)
{
    switch (cause) {
    case Cause::None:
        break;
    case Cause::Immutable:
        return _("It or its folder is marked immutable: nothing may change or delete it until the mark is cleared (as "
                 "root: chattr -i on the marked one).");
    case Cause::AppendOnly:
        return _("It or its folder is marked append-only: it can only grow until the mark is cleared (as root: chattr -a "
                 "on the marked one).");
    case Cause::ReadOnlyFileSystem:
        return _("The file system it is on is mounted read-only: nothing on it can be changed until it is mounted for "
                 "writing.");
    case Cause::StickyFolder:
        return _("It belongs to another user and its folder lets only an item's owner delete it: that user (or root) "
                 "must shred it.");
    case Cause::NoSpace:
        return _("The file system is full: free some space and try again.");
    }
    // Cause::None falls through to an empty explanation.
    return {};
}

} // namespace tessivane
