#pragma once

#include "shred/cfiles.h"
#include "shred/edcrypt.h"
#include "shred/filesystemobject.h"
#include "shred/runfolders.h"
#include "shred/shredsurface.h"
#include "shred/workahead.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessivane {

// The error log: one "message|description" line per failure, in order.
using ErrorLog = std::vector<std::string>;

struct ItemIdentityHash {
    std::size_t operator()(const ItemIdentity& id) const noexcept
    {
        return std::hash<std::uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

// What a run destroyed: files (and links, FIFOs, sockets) whose names it
// removed after overwriting them, and folders it removed.
struct ShredTally {
    std::size_t files = 0;
    std::size_t folders = 0;
};

// Why a checked item was not shredded although nothing failed on it.
inline constexpr char kGoneDescription[] =
    "it was no longer there when its turn came (moved or deleted since it was listed); it was not shredded";
inline constexpr char kNewcomersDescription[] =
    "it holds items that appeared after the list was made; they and the folder were left alone";

// Prefix of the current-item text.
inline constexpr char kCurrentItemPrefix[] = "File: ";

// One run over the shred list: every checked file is wiped, every checked
// folder emptied of its checked contents and removed when empty; progress
// goes to the surface, failures to the error log. Nothing here shows a
// message or stops at a failure. Folders are reached through descriptors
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
    // The file-system object is the windows' (they share one); the run
    // itself reaches items through folder descriptors.
    ShredRun(const FileSystemObject& oFS, cFiles& oFiles, ErrorLog& vErrors, ShredSurface& surface);

    // Walks the list once, in list order.
    void ShredAll();
    // Clears the file's attributes and has the wiper overwrite and remove
    // it; any failure gives one "Error attempting to delete file" line.
    void ShredFile(const std::string& path);
    // Shreds what is checked inside the folder and removes the folder when
    // it is empty; a failure ends the walk and gives one folder line.
    void ShredFolder(const std::string& path);
    // Removes the folder after its sub-folders; failures below it are
    // ignored, a failure to remove the folder itself is thrown.
    void RemoveFolderTree(const Folder& folder);

    // How many files may be wiped at once: 1 wipes each file at its turn;
    // more lets small files further down the list be wiped ahead by that
    // many workers. The log and what the surface is shown stay the same.
    void setJobs(int jobs) { m_jobs = jobs < 1 ? 1 : jobs; }
    // Chosen from measurements on ext4 and xfs disks (bench/RESULTS.md): the
    // flushes of many small files at once merge in the block layer and the
    // journal, so more files in flight keep paying up to about this many.
    static constexpr int kDefaultJobs = 64;

    // After a run abandoned by StopRequested: exactly the files whose bytes
    // had begun to change and that were not removed, in list order (the
    // run's own file and those wiped ahead of it).
    const std::vector<std::string>& PartlyOverwritten() const { return m_partly; }
    // What the run destroyed.
    const ShredTally& Shredded() const { return m_tally; }
    // Holds the files wiped ahead of the run between two chunks while the
    // user is asked whether to stop; false lets them go on. Called on the
    // run's thread (from inside a surface call).
    void SetPaused(bool paused);

    void ClearErrorList();
    static void AddToArray(ErrorLog& vArray, std::string vValue);

private:
    RunFolders& folders();
    void runLoop(std::size_t count);
    void workAhead(std::size_t position);
    void takeResult(const cFile& entry, WorkAhead::Job& job);
    void tick(int percent);
    ItemIdentity listedIdentity(const std::string& path) const;
    void logFolder(const std::string& path, const std::string& remainder, const std::string& description);
    void logGone(const std::string& path, bool folder, ItemIdentity identity);
    const cFile* listedEntry(const OpenFolder& folder, const std::string& full, const ListedItem& item) const;
    void fileDone(ItemIdentity identity);
    void fileFailed(const std::string& path, ItemIdentity identity, const std::string& description);
    std::uint64_t namesChosen(ItemIdentity identity) const;
    void countNames();
    void stopped();

    cFiles& m_files;
    ErrorLog& m_errors;
    ShredSurface& m_surface;
    EDCrypt m_wiper;
    int m_jobs = kDefaultJobs;
    WorkAhead* m_ahead = nullptr;
    RunFolders* m_aheadFolders = nullptr;
    std::size_t m_scanned = 0; // the last list position considered for work ahead
    std::vector<std::string> m_partly;
    std::string m_wiping; // the file the run's own wiper is on, while it is
    ShredTally m_tally;
    std::unordered_set<ItemIdentity, ItemIdentityHash> m_destroyed;            // overwritten or removed by this run
    std::unordered_set<ItemIdentity, ItemIdentityHash> m_failed;               // has its line: not tried again
    std::unordered_map<ItemIdentity, std::uint64_t, ItemIdentityHash> m_names; // checked names per file
    RunFolders* m_folders = nullptr;
    std::unique_ptr<RunFolders> m_ownFolders;
};

// The remainder of a folder line for what is still directly in the folder.
std::string FolderRemainder(std::size_t files, std::size_t subFolders);

} // namespace tessivane
