#pragma once

// The journal (ext4) or log (xfs) of a file system keeps old copies of
// folder blocks and inodes (names, sizes) and, where data is journalled,
// of file contents, out of reach of any overwrite of the file itself.

#include "shred/wipe/keystream.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tessivane {

enum class JournalKind {
    None,            // no journal (or none known)
    Ext4Ordered,     // ext4's journal keeps metadata: names, sizes
    Ext4DataJournal, // ext4 with data=journal: file contents too
    XfsLog,          // xfs's log keeps metadata
    Other,           // another journalling file system
};

struct JournalInfo {
    JournalKind kind = JournalKind::None;
    std::uint64_t sizeBytes = 0; // 0 where it cannot be read
    // The content of the file `fd` passes through the journal: the mount
    // journals all data, or the file carries the journalling flag.
    bool dataJournalled = false;
};

// What the journal of the file system an open descriptor lies on keeps.
JournalInfo JournalOf(int fd);

// "the content of this file may remain in the file system's journal until
// the free-space wipe has run", or empty when the journal keeps no data.
std::string JournalNote(const JournalInfo& info);

// How a push of the journal went.
struct JournalPushResult {
    std::uint64_t pushedBytes = 0;
    double seconds = 0;
    // Why the journal was not pushed round, or an empty text.
    std::string notPushed;
};

// Sends at least one journal's worth of new random blocks through the
// journal of the file system the folder `folderFd` lies on, so that its
// old copies are overwritten: on ext4 through a scratch file (named with
// `scratchName`) whose data is journalled (root only, unless the mount
// journals all data), on xfs by making and removing files with random
// names until the log has come round. `checkpoint` is called between rounds
// and may throw to stop. Raises FileSystemError on a failure.
JournalPushResult PushJournal(int folderFd, const JournalInfo& info, Keystream& random, const std::string& scratchName,
                              const std::function<void()>& checkpoint);

} // namespace tessivane
