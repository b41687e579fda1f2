#pragma once

#include "shred/list/cfiles.h"
#include "shred/wipe/edcrypt.h"
#include "shred/run/folderflushes.h"
#include "shred/wipe/namescrub.h"
#include "shred/run/runevents.h"
#include "shred/run/runfolders.h"
#include "shred/report/runrecord.h"
#include "shred/run/workahead.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessivane {

// How many checked names each file of the list has, for the files that have
// more than one (whose identity is known); a file not in it has one. A file
// may be overwritten when every name it has is among them.
using ChosenNames = std::unordered_map<ItemIdentity, std::uint64_t, ItemIdentityHash>;
ChosenNames CountChosenNames(const cFiles& list);

// Why a checked item was not shredded although nothing failed on it.
inline constexpr char kGoneDescription[] =
    "it was no longer there when its turn came (moved or deleted since it was listed); it was not shredded";
inline constexpr char kPartlyOverwrittenNote[] =
    "; the file was left partly overwritten: some passes reached it, and it was not removed";
inline constexpr char kNewcomersDescription[] =
    "it holds items that appeared after the list was made; they and the folder were left alone";

// One run over the shred list: every checked file is wiped, every checked
// folder emptied of its checked contents and removed when empty; progress
// and failures go to the events as they happen, and the failures are kept
// as records in the log. Nothing here shows a message or stops at a failure. Folders are reached through descriptors
// (RunFolders): no link is followed, no other file system entered, and an
// item replaced since it was listed is left alone with a line of its own.
// After a run, every checked item that still exists either holds something
// the user left unchecked or has a line in the log, and so does every
// checked item that was no longer there at its turn (moved or removed by
// someone else). No file is overwritten twice, and nothing that was not
// listed is removed. The names of a file with several hard links are all
// removed after one wipe when every one of them was chosen.
class ShredRun {
public:
    // Reports to `events`, from the thread that calls ShredAll.
    ShredRun(cFiles& list, RunEvents& events);

    // Walks the list once, in list order, until its end or until `stop` is
    // requested: then it ends at the next point where it looks (between
    // entries, between two buffers of a file), and the summary names the
    // files left partly overwritten. Finished is the last event.
    RunSummary ShredAll(std::stop_token stop = {});

    // The run's log: failures and warnings, in order.
    const ErrorLog& Log() const { return m_log; }
    // What the run destroyed.
    const ShredTally& Shredded() const { return m_tally; }

    // The pass count (8 to 50), read afresh for every file; called on the
    // run's thread. By default 8.
    void setPassCount(std::function<int()> source) { m_passCount = std::move(source); }
    // How many files may be wiped at once: 1 wipes each file at its turn;
    // more lets small files further down the list be wiped ahead by that
    // many workers. The log and the events stay the same.
    void setJobs(int jobs) { m_jobs = jobs < 1 ? 1 : jobs; }
    // Chosen from measurements on ext4 and xfs disks (bench/RESULTS.md): the
    // flushes of many small files at once merge in the block layer and the
    // journal, so more files in flight keep paying up to about this many.
    static constexpr int kDefaultJobs = 64;

    // Holds the run and the files wiped ahead of it at their next look
    // (between two buffers) while the user is asked whether to stop; false
    // lets them go on. Any thread may call it; a stop ends the pause.
    void SetPaused(bool paused);

    static constexpr int kDefaultPasses = 8;

private:
    // Whether a file is taken at its own turn or by the walk of a folder
    // whose turn came first.
    enum class Turn { Own, Walk };
    // Entry `position`'s own turn, and what it did to the entry.
    EntryResult turnOf(std::size_t position, const cFile& entry);
    // The item's own turn: a file is wiped, a folder emptied and removed.
    EntryResult shredFile(const std::string& path, Turn turn);
    EntryResult shredFolder(const std::string& path);
    // Removes the folder after its sub-folders; failures below it are
    // ignored, a failure to remove the folder itself is thrown. True when
    // its removed names may remain (a warning was logged).
    bool removeFolderTree(const std::string& path);
    // Overwrites the space the removed names held in one folder (open and
    // still the folder they were removed from); a failure is a warning, and
    // true.
    enum class FolderFate { Kept, Removed };
    bool scrubNames(const std::string& fullPath, const OpenFolder& folder, FreedNames::Folder freed,
                    FolderFate fate);
    // The same for every folder the run removed names from and kept.
    void scrubKeptFolders();
    // Remembers the file system of a folder the run removed names from.
    void touched(const OpenFolder& folder);
    // What each of those file systems may still hold of the names, after
    // clearing what can be cleared; each that holds some gets a warning.
    void lookAtFileSystems();

    RunFolders& folders();
    void runLoop(std::size_t count);
    void workAhead(std::size_t position);
    EntryResult takeResult(const cFile& entry, WorkAhead::Job& job);
    // A file gone from its folder: shredded, with a warning when its removal
    // may not be durable or the passes may have missed its old blocks.
    static EntryResult fileResult(const std::string& notDurable, const std::optional<OverwriteCheck>& check);
    // A file left with the failure `record`.
    static EntryResult failedResult(const FailureRecord& record);
    // A worker's removal made durable before the file is reported gone;
    // why it may not be goes to the job's notDurable.
    void makeDurable(WorkAhead::Job& job);
    // The folder a job ahead works in, shared by the jobs of one folder;
    // null when as many folders are held as allowed.
    std::shared_ptr<const OpenFolder> aheadFolder(const OpenFolder& open);
    void tick(int percent);
    void checkpoint();
    int passes();
    ItemIdentity listedIdentity(const std::string& path) const;
    const cFile::ListingFailure* listingFailure(const std::string& path) const;
    void log(FailureRecord record);
    static FailureRecord fileRecord(const std::string& path, const std::string& description, int errnum,
                                    const std::string& step);
    void logFile(const std::string& path, const std::string& description, int errnum, const std::string& step = {});
    void logFolder(const std::string& path, std::size_t files, std::size_t subFolders, const std::string& description,
                   int errnum);
    void logWarning(const std::string& path, const OverwriteCheck& check);
    void logGone(const std::string& path, bool folder, ItemIdentity identity);
    const cFile* listedEntry(const OpenFolder& folder, const std::string& full, const ListedItem& item) const;
    void fileDone(ItemIdentity identity, Turn turn);
    // Removed, but the removal may not have reached the storage.
    void logNotDurable(const std::string& path, const std::string& why);
    // The record logged.
    const FailureRecord& fileFailed(const std::string& path, ItemIdentity identity, const std::string& description,
                                    int errnum, const std::string& step, bool partly = false,
                                    const std::string& remainsAs = {});
    std::uint64_t namesChosen(ItemIdentity identity) const;
    // How many chosen names of a file with several lead to it now, looked
    // up through a walk of its own (the run's walk holds the wiper's folder).
    std::uint64_t chosenNamesLeadingTo(ItemIdentity identity);
    void countNames();
    void stopped();
    RunSummary summary(bool stopped) const;

    cFiles& m_files;
    RunEvents& m_events;
    ErrorLog m_log;
    EDCrypt m_wiper;
    std::function<int()> m_passCount;
    int m_jobs = kDefaultJobs;
    std::stop_token m_stop;
    // The pause: SetPaused may come from another thread.
    std::mutex m_pauseMutex;
    std::condition_variable_any m_resume;
    bool m_paused = false;
    WorkAhead* m_ahead = nullptr; // under m_pauseMutex where another thread may read it
    RunFolders* m_aheadFolders = nullptr;
    FolderFlushes* m_flushes = nullptr; // the workers' removals, during ShredAll
    std::shared_ptr<const OpenFolder> m_aheadFolder; // the last one handed to a job
    // Folders held by jobs ahead, each a descriptor.
    std::shared_ptr<std::atomic<int>> m_aheadFoldersHeld = std::make_shared<std::atomic<int>>(0);
    std::size_t m_scanned = 0; // the last list position considered for work ahead
    std::vector<std::string> m_partly;
    std::string m_wiping; // the file the run's own wiper is on, while it is
    ShredTally m_tally;
    FreedNames m_freedNames;
    std::map<std::uint64_t, Fd> m_fileSystems; // a folder of each file system touched, by device
    std::vector<FileSystemTraces> m_traces;
    Keystream m_nameRandom;
    // Overwritten or removed by this run, where it is asked again: folders,
    // files with several chosen names, files a folder's walk took.
    std::unordered_set<ItemIdentity, ItemIdentityHash> m_destroyed;
    std::unordered_set<ItemIdentity, ItemIdentityHash> m_failed;               // has its record: not tried again
    ChosenNames m_names; // checked names per file
    // The checked names of the files that have several.
    std::unordered_map<ItemIdentity, std::vector<std::string>, ItemIdentityHash> m_linkedNames;
    // Of those files, the ones one of whose names failed: that name, and
    // what the failure left of the file.
    struct LinkFailure {
        std::string path;
        bool changed = false;       // its bytes had begun to change
        bool passesMissing = false; // and not every pass was written
    };
    std::unordered_map<ItemIdentity, LinkFailure, ItemIdentityHash> m_linkFailed;
    std::unique_ptr<RunFolders> m_namesWalk;
    RunFolders* m_folders = nullptr;
    std::unique_ptr<RunFolders> m_ownFolders;
};

} // namespace tessivane
