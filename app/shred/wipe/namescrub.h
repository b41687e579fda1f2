#pragma once

#include "shred/list/cfile.h"
#include "shred/system/descriptors.h"
#include "shred/wipe/edcrypt.h"
#include "shred/wipe/keystream.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace tessivane {

// A removed name is not erased from its folder: ext4 merges the entry into
// its neighbour, FAT and exFAT only mark it deleted, xfs leaves stale bytes,
// and the name (with the inode it led to) stays readable on the device. The
// space is overwritten by entries of the same sizes with random names, which
// the folder places where free space of that size is first found: where the
// removed names were.

// The names removed from each folder during a run, by length, until the
// folder's space is overwritten.
class FreedNames {
public:
    // A name was removed from the folder at `folderPath` (a full path),
    // which is the item `folder`.
    void Add(const std::string& folderPath, ItemIdentity folder, FreedName name);
    void Add(const std::string& folderPath, ItemIdentity folder, const std::vector<FreedName>& names);

    struct Folder {
        ItemIdentity identity;
        std::vector<FreedName> names;
    };
    // Takes the record of one folder; empty when it has none.
    Folder Take(const std::string& folderPath);
    // Every folder with names still to overwrite.
    std::vector<std::string> Folders() const;

private:
    std::map<std::string, Folder> m_folders;
};

// What overwriting a folder's freed names came to.
struct NameScrubResult {
    std::size_t entries = 0; // made and removed again
    int errnum = 0;          // the first failure; 0 when every entry was made
    std::vector<std::string> left; // entries made that could not be removed again
};

// Makes an entry with a random name of each length (the longest first, so
// that each finds the largest space before smaller ones split it), removes
// them, and flushes the folder once: the folder's blocks then hold random
// names where the removed ones were. The items' own names go first, then the
// hiding names, so the folder never holds more entries than it did: a
// folder index that outgrew its place would move and leave its old bytes.
// A length the file system cannot hold is cut to its longest name. Stops
// making entries at the first failure; what was made is removed either way.
NameScrubResult ScrubFreedNames(const OpenFolder& folder, const std::vector<FreedName>& names, Keystream& random);

} // namespace tessivane
