#pragma once

#include <cstdint>
#include <string>

namespace tessivane {

// What a file system may still hold of the items a run removed once their
// data and names were overwritten in place: a journal or log keeps copies of
// folder blocks and file records (names, sizes) and, when it journals data,
// file contents; some keep names in records nothing can reach.
struct FileSystemTraces {
    std::uint64_t device = 0;
    std::string mountPoint;
    std::string fileSystem; // "ext4", "xfs", "ntfs", ...

    enum class Names {
        Gone,              // nothing of the names is left where they were, nor in a journal
        MayRemainInJournal, // the journal or log may hold older copies of folder blocks
        MayRemain,          // records that no step reaches may hold them
    };
    Names names = Names::Gone;
    // File contents pass through the journal too (ext4 data=journal), so
    // copies of them may remain there.
    bool contentsInJournal = false;
    bool journalCleared = false; // the run cleared the journal itself
    // Why the journal could not be cleared, or what holds the names.
    std::string why;

    bool clean() const { return names == Names::Gone && !contentsInJournal; }
};

// Looks at the file system of an open folder and, when `clear` is set and
// its journal can be cleared from here (ext4, with the system
// administrator's capability: every journal entry written to its place and
// the journal's blocks zeroed), clears it. Called after the run's last
// removal on that file system.
FileSystemTraces TracesOf(int folderFd, bool clear);

// Writes every entry of the ext4 journal of the file system an open
// descriptor lies on to its place, then zeroes the journal's blocks (needs
// the system administrator's capability). Returns 0 or the errno.
int ZeroExt4Journal(int fd);

// One line for a person: what may remain and which step clears it; empty
// when nothing does.
std::string DescribeTraces(const FileSystemTraces& traces);

// The report's words for the names' fate ("overwritten", ...).
const char* NamesVerdict(FileSystemTraces::Names names);

} // namespace tessivane
