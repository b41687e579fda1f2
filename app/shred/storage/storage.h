#pragma once

#include "shred/list/cfiles.h"

#include <sys/vfs.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessivane {

// Where a file's data lives on the device, as the file system reports it.
struct Extent {
    std::uint64_t logical = 0;
    std::uint64_t physical = 0;
    std::uint64_t length = 0;
    std::uint32_t flags = 0;
    bool operator==(const Extent&) const = default;
};

// The extent map of an open file (FIEMAP, synced first), or the reason it
// cannot be had.
struct ExtentMap {
    bool mapped = false;
    std::vector<Extent> extents;
    std::string reason;      // when not mapped
    bool memoryOnly = false; // not mapped because the file system lives in memory
};
ExtentMap ReadExtents(int fd);
// The map of a file that lives in memory only: nothing to read.
ExtentMap MemoryOnlyExtents();

// Whether the descriptor's file system keeps its files in memory only
// (tmpfs, ramfs): there is no device to flush to and no block to map.
// Asked once per device in a row on each thread.
bool InMemoryFileSystem(int fd, dev_t device);

// What comparing the maps before the first pass and after the last says
// about the old blocks.
struct OverwriteCheck {
    enum class Result {
        Verified,      // the passes went to the very blocks that held the data
        MemoryOnly,    // nothing on storage to verify (tmpfs): not a warning
        NotInPlace,    // new blocks or shared blocks: old data may remain
        NotVerifiable, // the file system cannot map extents
        NameOnly,      // not overwritten where its data lies (an overlay's lower layer): only its name went
    };
    Result result = Result::Verified;
    std::string reason;
    // NotInPlace: the old blocks were shared with another file or a
    // snapshot, rather than left behind by writes that went elsewhere.
    bool shared = false;
    bool warning() const { return result != Result::Verified && result != Result::MemoryOnly; }
};
// `appended`: the file grew during the passes, so the map after may hold
// extents of the new data beyond those it had.
OverwriteCheck CompareExtents(const ExtentMap& before, const ExtentMap& after, const std::string& fileSystem,
                              bool appended = false);

// The file system's type name ("ext4", "btrfs", ...).
std::string FileSystemName(const struct statfs& fs);

// Kinds of storage on which overwriting cannot guarantee the old data is gone.
enum class StorageKind {
    Ordinary,
    CopyOnWrite, // btrfs, ZFS, bcachefs, F2FS, NILFS: writes go to new blocks
    Network,     // NFS, SMB, FUSE, ...: the blocks are on another machine
    Flash,       // a non-rotational device: its firmware remaps writes
    Memory,      // tmpfs, ramfs: nothing on storage
    Overlay,     // overlay (containers): a file of a lower layer cannot be written where it lies
};

struct StorageInfo {
    StorageKind kind = StorageKind::Ordinary;
    std::string fileSystem;
    // The device is non-rotational (also told for copy-on-write storage,
    // whose kind says the more important thing).
    bool onFlash = false;
};
// Classifies the storage that holds the item at a path (not following a
// final link).
StorageInfo ClassifyStorage(const std::string& path);
// The same for the item an open descriptor refers to.
StorageInfo ClassifyStorage(int fd);

// One line of the notice shown before a run: how many entries of the list
// are on a kind of storage that cannot be overwritten in place.
struct StorageNotice {
    StorageKind kind;
    std::string fileSystems; // "btrfs" or "btrfs, zfs"
    std::size_t entries = 0;
};
// The notice for a list, one line per kind (copy-on-write, network, flash),
// looking at each device of the list once.
std::vector<StorageNotice> NoticeForList(const cFiles& list);
// A person's words for a notice line.
std::string DescribeNotice(const StorageNotice& notice);

// Where a file of an overlay file system keeps its data. A file that exists
// in a lower layer cannot be overwritten there: writing to it copies it up
// first, and removing it only hides the lower copy.
struct OverlayLayers {
    bool known = false; // the layers were visible here (not in a container seen from inside)
    bool inLower = false;
    bool inUpper = false;
};
// Looks up `name` of the open overlay folder in the mount's layers.
OverlayLayers OverlayLayersOf(int folderFd, const std::string& name);
// True when the folder descriptor lies on an overlay file system (the
// folder's own device, which overlay reports for folders); asked once per
// device in a row on each thread.
bool OnOverlay(int fd, dev_t device);
// The upper layer of the overlay mount a descriptor lies on, where it is
// visible here (not from inside a container); empty otherwise.
std::string OverlayUpperLayer(int fd);

} // namespace tessivane
