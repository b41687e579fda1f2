#pragma once

#include "shred/system/descriptors.h"
#include "shred/system/task.h"
#include "shred/wipe/keystream.h"
#include "shred/storage/storage.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tessivane {

// What a free-space wipe will do, or why it will not.
struct FreeSpacePlan {
    bool refused = false;
    // Refused because the folder could not be opened (not there, not a
    // folder, no access) rather than for what it lies on.
    bool unreachable = false;
    std::string reason; // when refused, a sentence that names the folder
    std::string fileSystem; // "ext4", "btrfs", ...
    // Where the file system that is filled is mounted, and what it lives on
    // ("/dev/sdb1"; a name such as "tmpfs" where it has no device).
    std::string mountPoint;
    std::string device;
    // The folder is not the mount point itself: an unmounted disk's empty
    // mount point lies on the file system above it.
    bool insideMount = false;
    StorageKind kind = StorageKind::Ordinary;
    // Free space the fill can reach: what the file system gives ordinary
    // writers, and the superuser's reserve of the ext family for root.
    std::uint64_t freeBytes = 0;
    // Free, but kept for the superuser: not reached without root.
    std::uint64_t reservedBytes = 0;
    // What the wipe cannot reach on this storage (snapshots, remapped flash
    // blocks, the superuser's reserve), one sentence each.
    std::vector<std::string> notes;
};

// How far the fill is: bytes written of the free bytes it aims at.
struct FreeSpaceProgress {
    std::uint64_t written = 0;
    std::uint64_t target = 0;
    double bytesPerSecond = 0; // since the fill began
    double secondsLeft = -1;   // negative while unknown
};

// How a wipe ended. The fill is removed on every way out; when it could
// not be, `removalError` says why and the next start removes it.
struct FreeSpaceOutcome {
    bool stopped = false;
    std::string error; // the fill failed (not for want of space)
    std::uint64_t written = 0;
    std::uint64_t smallFiles = 0;  // block-sized and inline files after the large ones
    std::uint64_t inlineBytes = 0; // the size of the inline files, 0 when the file system keeps none
    // Free space the file system still counted when it took nothing more:
    // the part of the old data's blocks the wipe could not reach.
    std::uint64_t unreachedBytes = 0;
    std::string removalError;
    // The file system's own reserve was lowered for the last blocks and
    // could not be given back (the next start tries again), or was kept as
    // it was and why (then `unreachedBytes` counts it).
    std::string reserveError;
    std::string reserveKept;
    // Fill folders of earlier wipes that were cut short, removed first.
    std::vector<std::string> leftoversRemoved;
    // How long the fill took (writing and flushing, up to the point the
    // file system took no more) and its removal.
    double fillSeconds = 0;
    double removalSeconds = 0;
    // The journal (ext4) or log (xfs) pushed round after the fill, so that
    // its old copies of names, sizes and journalled contents are gone; or
    // why not (`journalKept`), when the file system has one.
    std::uint64_t journalPushed = 0;
    double journalSeconds = 0;
    std::string journalKept;
    // Free bytes before the fill and after its removal.
    std::uint64_t freeBefore = 0;
    std::uint64_t freeAfter = 0;
    bool complete() const { return !stopped && error.empty(); }
};

// What a free-space wipe reports while it works, from the thread it works
// on: a view on another thread passes it on. None of them may stop the
// wipe: a stop goes through the wipe's stop token.
class FreeSpaceEvents {
public:
    virtual ~FreeSpaceEvents() = default;
    // After every buffer and every few small files.
    virtual void Progress(const FreeSpaceProgress& /*progress*/) {}
};

// Overwrites the free space of the file system that holds a folder: fills
// it with files of random data in a folder of its own inside that folder
// (created under a random name, never following a link, on that one file
// system), flushed, until the file system takes no more; then takes over
// what partly used blocks still hold with small files (block-sized, then
// inline where the file system keeps small files in its metadata: btrfs,
// ext4 with inline_data), and removes everything again. The fill folder
// carries a marker and is recorded in a state file while it exists, so that
// the next start removes a fill that a crash or a kill left behind. A stop
// or a pause is looked at after every buffer and every few small files: a
// stop ends the fill and removes it, a pause holds it as it is.
class FreeSpaceWipe final : public PausableTask<FreeSpaceEvents, FreeSpaceOutcome> {
public:
    // Largest fill file: file systems that limit a file's size (vfat) are
    // filled with several.
    static constexpr std::uint64_t kFillFileBytes = std::uint64_t(1) << 30;
    // One write.
    static constexpr std::size_t kChunkBytes = std::size_t(4) << 20;
    // Bounds on the small files, so that a file system with millions of
    // free inodes ends in reasonable time.
    static constexpr std::uint64_t kMostBlockFiles = 65536;
    static constexpr std::uint64_t kMostInlineFiles = 20000;

    // `stateFile`: where fill folders in progress are recorded (empty: none).
    explicit FreeSpaceWipe(std::string folder, std::string stateFile = DefaultStateFile());
    ~FreeSpaceWipe();
    FreeSpaceWipe(const FreeSpaceWipe&) = delete;
    FreeSpaceWipe& operator=(const FreeSpaceWipe&) = delete;

    // Opens the folder and says what the wipe can do there. Refuses
    // read-only, network, in-memory, overlay and the kernel's own file
    // systems, and a folder the user cannot write in.
    const FreeSpacePlan& Plan();
    // Fills, flushes and removes, until its end or a stop. Raises
    // FileSystemError when the fill folder cannot even be made (nothing was
    // written then).
    FreeSpaceOutcome Run(std::stop_token stop, FreeSpaceEvents& events) override;
    void SetPaused(bool paused) override { m_pause.Set(paused); }

    // $XDG_STATE_HOME/tessivane/free-space (~/.local/state by default);
    // empty when there is no home to keep it in.
    static std::string DefaultStateFile();
    // Where the value of a file system's reserve, lowered for a fill, is
    // kept until it is given back: beside the state file.
    static std::string ReserveRecordFile(const std::string& stateFile);

private:
    // After the fill: pushes the file system's journal round.
    void pushJournal(const std::string& dirPath, const std::stop_token& stop, FreeSpaceEvents& events,
                     FreeSpaceOutcome& out);

    std::string m_folder;
    std::string m_stateFile;
    OpenFolder m_dir;
    std::optional<FreeSpacePlan> m_plan;
    bool m_withReserve = false; // the superuser's reserve counts as reachable
    Keystream m_keystream;
    PauseGate m_pause;
};

// A fill folder of an earlier wipe, found again and removed, or why not.
struct LeftoverFill {
    std::string path;
    bool removed = false;
    // Recorded, but its file system is not mounted here now: the record is
    // kept until that disk is back and the fill is removed.
    bool pending = false;
    std::string reason; // when neither removed nor pending
};
// Removes the fill folders that wipes cut short left behind: those recorded
// in the state file (found where they were made, or on their file system
// mounted elsewhere, by the token their marker carries), and the marked ones
// directly inside `folder` when one is given. Nothing else is searched. A
// fill still in use by a running wipe (its marker is locked) is left alone
// and not reported. A record goes only once its fill is removed, or is
// found gone on its own file system.
std::vector<LeftoverFill> RemoveLeftoverFills(const std::string& stateFile, const std::string& folder = {});

// "ext4 on /dev/sdb1, mounted at '/media/usb'": what a plan fills.
std::string DescribeTarget(const FreeSpacePlan& plan);

// "52.3 MiB", "812 KiB", "3.1 GiB": sizes as the wipe shows them.
std::string ReadableBytes(std::uint64_t bytes);
// Per cent of the target written, 0 to 100.
int PercentWritten(const FreeSpaceProgress& progress);
// "23.5 MiB of 52.3 MiB (45%), 120 MiB/s, 0:03 left": the front end's
// progress line and the window's.
std::string DescribeProgress(const FreeSpaceProgress& progress);

} // namespace tessivane
