#pragma once

#include "shred/cfiles.h"
#include "shred/edcrypt.h"
#include "shred/filesystemobject.h"
#include "shred/runfolders.h"
#include "shred/shredsurface.h"
#include "shred/workahead.h"

#include <memory>
#include <string>
#include <vector>

namespace tessivane {

// The error log: one "message|description" line per failure, in order.
using ErrorLog = std::vector<std::string>;

// Prefix of the current-item text.
inline constexpr char kCurrentItemPrefix[] = "File: ";

// One run over the shred list: every checked file is wiped, every checked
// folder emptied of its checked contents and removed when empty; progress
// goes to the surface, failures to the error log. Nothing here shows a
// message or stops at a failure. Folders are reached through descriptors
// (RunFolders): no link is followed, no other file system entered, and an
// item replaced since it was listed is left alone with a line of its own.
// After a run, every checked item that still exists either holds something
// the user left unchecked or has a line in the log.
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
    static constexpr int kDefaultJobs = 8;

    // After a run abandoned by StopRequested: files further down the list
    // whose overwriting had begun ahead of the run and did not finish.
    const std::vector<std::string>& PartlyOverwrittenAhead() const { return m_partlyAhead; }

    void ClearErrorList();
    static void AddToArray(ErrorLog& vArray, std::string vValue);

private:
    RunFolders& folders();
    void runLoop(std::size_t count);
    void workAhead(std::size_t position);
    void takeResult(const std::string& path, WorkAhead::Job& job);
    void tick(int percent);
    bool gone(const std::string& path);
    ItemIdentity listedIdentity(const std::string& path) const;
    void logFolder(const std::string& path, const std::string& remainder, const std::string& description);

    cFiles& m_files;
    ErrorLog& m_errors;
    ShredSurface& m_surface;
    EDCrypt m_wiper;
    int m_jobs = kDefaultJobs;
    WorkAhead* m_ahead = nullptr;
    RunFolders* m_aheadFolders = nullptr;
    std::size_t m_scanned = 0;
    std::vector<std::string> m_partlyAhead; // the last list position considered for work ahead
    RunFolders* m_folders = nullptr;
    std::unique_ptr<RunFolders> m_ownFolders;
};

// The remainder of a folder line for what is still directly in the folder.
std::string FolderRemainder(std::size_t files, std::size_t subFolders);

} // namespace tessivane
