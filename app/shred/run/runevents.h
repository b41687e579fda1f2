#pragma once

#include "shred/storage/fstraces.h"
#include "shred/list/cfile.h"
#include "shred/report/runrecord.h"
#include "shred/storage/storage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tessivane {

// What a run destroyed: files (and links, FIFOs, sockets) whose names it
// removed after overwriting them, and folders it removed.
struct ShredTally {
    std::size_t files = 0;
    std::size_t folders = 0;
};

// How a run ended, computed once by the run for every view.
struct RunSummary {
    ShredTally shredded;
    std::size_t failed = 0;   // failing items, each once
    std::size_t warnings = 0; // warned items, each once
    RunOutcome outcome = RunOutcome::Clean;
    // Stopped before its end: exactly the files whose bytes had begun to
    // change and that were not removed, in list order.
    bool stopped = false;
    std::vector<std::string> partlyOverwritten;
    // Each file system the run removed names from: what it may still hold
    // of them once the run is over.
    std::vector<FileSystemTraces> fileSystems;
};

// How an entry's own turn ended.
enum class EntryOutcome {
    Shredded,  // overwritten (a file) and removed, or removed (a folder, a link)
    Warned,    // removed, but its old data may remain on the storage (a warning record)
    Failed,    // left where it was, with a failure record of its own
    Unchecked, // left by the user's choice
    Kept,      // a checked folder that stays because of what is still in it
};

// What an entry's own turn did to it.
struct EntryResult {
    EntryResult(EntryOutcome outcome = EntryOutcome::Shredded) : outcome(outcome) {}

    EntryOutcome outcome;
    // A file whose passes ended: what the extent check said of them.
    std::optional<OverwriteCheck> check;
    // What the item was when it was listed.
    ItemType type = ItemType::Unknown;
    // A file left behind under the short name that hid it: that name's full
    // path (its content was overwritten); empty otherwise.
    std::string remainsAs;
};

// What a run reports while it works, in the order it happens. All calls
// come from the thread the run works on; a view on another thread passes
// them on (queued). None of them may stop the run: a stop goes through the
// run's stop token.
class RunEvents {
public:
    virtual ~RunEvents() = default;

    // The run begins with this many entries on the list.
    virtual void Started(std::size_t /*count*/) {}
    // The turn of entry `index` (1-based) has come, checked or not.
    virtual void Item(std::size_t /*index*/, const cFile& /*entry*/) {}
    // The turn of entry `index` has ended (not told for a turn a stop cut
    // short); the failures of the turn came before it.
    virtual void ItemEnded(std::size_t /*index*/, const cFile& /*entry*/, const EntryResult& /*result*/) {}
    // The file the run is about to wipe or remove (bytes as on disk).
    virtual void Current(const std::string& /*path*/) {}
    // The per cent of the current file, only when it changes.
    virtual void Progress(int /*percent*/) {}
    // A failure or a warning, as it goes into the log.
    virtual void Failure(const FailureRecord& /*record*/) {}
    // The run has ended (at its end or stopped).
    virtual void Finished(const RunSummary& /*summary*/) {}
};

} // namespace tessivane
