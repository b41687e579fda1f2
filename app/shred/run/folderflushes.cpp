/*
 * Makes a folder's removals durable in batches: one fsync covers every removal numbered before it
 * began, and a failed flush is kept with the range it covered, so every removal in that range
 * reports the failure.
 */
#include "shred/run/folderflushes.h"
#include "shred/system/i18n.h"

#include "shred/system/errors.h"

#include <unistd.h>

#include <cerrno>

namespace tessivane {

std::string FolderFlushes::Durable(int folderFd, ItemIdentity identity, std::uint64_t removal)
{
    Folder& folder = m_folders[identity];
    if (removal > folder.covered) {
        // Every removal numbered up to here was done before the flush begins.
        const std::uint64_t upTo = m_removals.load(std::memory_order_acquire);
        const std::uint64_t from = folder.covered + 1;
        ++m_flushes;
        int err = 0;
        // Only EINTR retries the flush; any other error ends it.
        while (::fsync(folderFd) != 0) {
            if (errno != EINTR) {
                err = errno;
                break;
            }
        }
        if (err != 0)
            folder.failed.emplace(upTo, std::make_pair(from, _("cannot sync the folder: ") + SystemMessage(err)));
        // Moves ahead even after a failure, so those removals are not flushed again.
        folder.covered = upTo;
    }
    // The first failure whose last number is at least `removal`. With a failed range of 3..7,
    // removal 5 gets its reason and removal 8 does not.
    const auto failure = folder.failed.lower_bound(removal);
    if (failure != folder.failed.end() && failure->second.first <= removal)
        return failure->second.second;
    return {};
}

} // namespace tessivane
