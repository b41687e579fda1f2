#pragma once

#include "shred/list/cfile.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace tessivane {

// Removals made durable in batches: one flush of a folder covers every
// removal from it that was done before the flush began, so many small files
// of one folder cost one device round trip instead of one each. A removal
// gets its number once it is done (any thread); the run asks whether that
// number is durable before it reports the file gone (its own thread).
class FolderFlushes {
public:
    // Called right after a name was removed: the removal's number.
    std::uint64_t Removed() { return m_removals.fetch_add(1, std::memory_order_acq_rel) + 1; }

    // Makes the removal numbered `removal` from the folder `identity` (open
    // as `folderFd`) durable, flushing the folder unless a flush that began
    // after the removal has already ended. Empty when it is durable; else
    // why the removal may not have reached the storage: a failed flush tells
    // every removal it was to cover, since a second flush of the same folder
    // may report success without having written what the first could not.
    std::string Durable(int folderFd, ItemIdentity identity, std::uint64_t removal);

    // How many flushes were made, for measuring.
    std::uint64_t Flushes() const { return m_flushes; }

private:
    struct Folder {
        std::uint64_t covered = 0; // every removal up to this number was flushed (or tried)
        // Failed flushes by the last number they covered: the first they
        // covered, and why.
        std::map<std::uint64_t, std::pair<std::uint64_t, std::string>> failed;
    };
    std::atomic<std::uint64_t> m_removals{0};
    std::unordered_map<ItemIdentity, Folder, ItemIdentityHash> m_folders;
    std::uint64_t m_flushes = 0;
};

} // namespace tessivane
