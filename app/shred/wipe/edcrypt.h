#pragma once

#include "shred/system/descriptors.h"
#include "shred/storage/storage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessivane {

// One overwrite pass: a random pass or a repeated fixed pattern of 1 or 3 bytes.
struct WipePass {
    bool random = false;
    std::array<std::uint8_t, 3> pattern{}; // for 1-byte patterns all three are equal

    bool operator==(const WipePass&) const = default;
};

// A name removed from a folder, by length: the item's own, or the short
// name that hid it for a moment.
struct FreedName {
    std::size_t length = 0;
    bool hiding = false;
    bool operator==(const FreedName&) const = default;
};

// The wiper: overwrites a file in place the given number of times, flushing
// each pass to storage, then renames, truncates and removes it. Synchronous;
// raises WipeError with a "step: system message" description on failure, and
// leaves the file where it was. Links, FIFOs and sockets hold no data and are
// only removed; device nodes and files with other hard links are refused.
class EDCrypt {
public:
    // Per cent of the file's whole work (all passes), 0 to 100, called only
    // when the number changes.
    using ProgressHandler = std::function<void(int percent)>;
    // Called after every buffer written (a few milliseconds apart at most on
    // ordinary storage), so a caller can keep a window responsive.
    using ChunkHandler = std::function<void()>;

    // Largest amount of data written per call; the wiper's one buffer.
    static constexpr std::size_t kBufferBytes = std::size_t(3) << 20; // a multiple of 3 and of 4096

    EDCrypt();
    ~EDCrypt();
    EDCrypt(const EDCrypt&) = delete;
    EDCrypt& operator=(const EDCrypt&) = delete;

    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    void setChunkHandler(ChunkHandler handler) { m_chunk = std::move(handler); }
    // How many of the chosen names lead to the file now. Asked for a file
    // with several hard links when its turn comes and before every pass: a
    // file that has more links than that has gained a name outside the
    // selection (or lost a chosen one to another), and is not written to.
    using NamesCheck = std::function<std::uint64_t()>;
    void setNamesCheck(NamesCheck check) { m_namesCheck = std::move(check); }

    // Overwrites and removes the item `name` of an open folder. When
    // `expected` is known the item must still be that one; an item replaced
    // since it was listed, or during its wipe, is left alone and reported.
    // An owned read-only file is made writable only after every check that
    // may refuse it. Only the parts that hold data are overwritten. The
    // file's extent map, read before the first pass and after the last,
    // says whether the passes reached the blocks that held the old data.
    // `namesChosen` is how many names of the file the selection holds: a
    // file with more hard links than that is refused, since overwriting it
    // would change what its other names show outside the selection. A file
    // whose name could not be removed afterwards is refused before its first
    // pass. On overlay storage a file that lies only in a lower layer cannot
    // be written where its data is: its name is removed and the check says so.
    // `looked` is the caller's own look at the name (StatItem), taken just
    // before, which then serves as the wiper's first; every check on it is
    // made again on the opened file.
    OverwriteCheck WipeAt(const OpenFolder& folder, const std::string& name, ItemIdentity expected, std::int32_t passes,
                          std::uint64_t namesChosen = 1, const ItemStat* looked = nullptr);
    // What WipeAt would do with the item, found without changing anything
    // (a dry run): a refusal, or a failure it would meet before its first
    // change, is thrown as WipeAt throws it; otherwise the check says how
    // the file would be overwritten (a link, FIFO or socket: its name goes).
    OverwriteCheck LookAt(const OpenFolder& folder, const std::string& name, ItemIdentity expected,
                          std::uint64_t namesChosen = 1);
    // Hides and removes one more name of a file that has been overwritten
    // already (a hard link whose every name was chosen): nothing is written.
    void RemoveName(const OpenFolder& folder, const std::string& name, ItemIdentity expected);
    // After the last call ended early (a stop or a failure): whether the
    // file's bytes had begun to change and the file was not removed.
    bool LeftPartlyOverwritten() const { return m_partly; }
    // The same, and not every pass had been written: what a failure leaves
    // is the file with some passes over it, not an overwritten file.
    bool LeftWithPassesMissing() const { return m_partly && !m_allPasses; }
    // After a removal whose flush (or the file's close) failed: why the
    // removal may not have reached the storage; empty when it did.
    const std::string& RemovalNotDurable() const { return m_notDurable; }
    // Leaves the folder's flush after a removal to the caller, who makes a
    // batch of removals from one folder durable with one flush before any
    // of them is reported gone.
    void setFolderFlushDeferred(bool deferred) { m_deferFolderFlush = deferred; }
    // After the last call, with the flush deferred: a name was removed from
    // the folder and the folder still needs its flush.
    bool FolderFlushOwed() const { return m_flushOwed; }
    // The names the last call removed from the folder (the item's own and
    // its hiding name): their bytes stay in the folder's blocks until the
    // space is used again.
    const std::vector<FreedName>& FreedNameLengths() const { return m_freedNames; }
    // The same for a path; the folder is opened by its path.
    OverwriteCheck WipeFile(const std::string& path, std::int32_t passes);

    // The schedule used for a pass count: random first and last, fixed
    // patterns in between with a random pass after every three of them.
    static std::vector<WipePass> PassSchedule(int passes);

private:
    class Impl;
    class Job;
    std::unique_ptr<Impl> m_impl;
    ProgressHandler m_progress;
    ChunkHandler m_chunk;
    NamesCheck m_namesCheck;
    bool m_partly = false;
    bool m_allPasses = false;
    std::string m_notDurable;
    bool m_deferFolderFlush = false;
    bool m_flushOwed = false;
    std::vector<FreedName> m_freedNames;
};

// The wiper found nothing by that name: moved or removed since it was listed.
bool NothingThere(const WipeError& e);

} // namespace tessivane
