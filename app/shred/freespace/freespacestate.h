#pragma once

// The free-space wipe's own folder and the record of the ones that exist,
// so that a fill cut short (a crash, a kill) is found again and removed.

#include "shred/system/descriptors.h"
#include "shred/wipe/keystream.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessivane {

// A fill folder is named this prefix and a random part, directly inside the
// folder whose file system is wiped, and holds the marker file.
inline constexpr char kFillFolderPrefix[] = ".tessivane-free-space-";
inline constexpr char kFillMarkerName[] = "tessivane-free-space";

// The wipe's folder: made with a random name, owner-only, never through a
// link and on the chosen folder's own file system. Its marker file is locked
// for as long as this object holds it, so that no cleanup takes a fill that
// is in use. Whatever is left of it goes when the object goes.
class FillFolder {
public:
    // Makes a new one in `dir`, whose absolute path is `dirPath`, recorded
    // in `stateFile` before it exists (none when empty). Raises
    // FileSystemError when it cannot be recorded or made; nothing is left
    // behind then.
    static FillFolder Create(const OpenFolder& dir, const std::string& dirPath, Keystream& random,
                             const std::string& stateFile = {});
    // Takes over the fill folder `name` of `dir` for its removal; nothing
    // when it is not a marked fill folder (`why` says so) or when a running
    // wipe still holds it (`why` empty). When `expected` is known the
    // folder must be that item; when `token` is given the marker must carry
    // it. Its record in `stateFile` goes once it is removed.
    static std::optional<FillFolder> Adopt(const OpenFolder& dir, const std::string& dirPath, const std::string& name,
                                           ItemIdentity expected, std::string& why, const std::string& token = {},
                                           const std::string& stateFile = {});

    FillFolder(FillFolder&&) = default;
    FillFolder& operator=(FillFolder&&) = delete;
    FillFolder(const FillFolder&) = delete;
    ~FillFolder();

    int fd() const { return m_folder.fd.get(); }
    const std::string& path() const { return m_path; }
    ItemIdentity identity() const { return IdentityOf(m_folder.st); }

    // A fill file's name: a letter for its kind and a number.
    static std::string FileName(char kind, std::uint64_t number);
    static bool IsFillFileName(const std::string& name);

    // Removes every fill file, then the marker and the folder (the marker
    // last, and only from an emptied folder, so that a fill that could not
    // be emptied is found again and finished by the next start), then
    // flushes the file system so that the space is free again. Returns why
    // the fill remains, or an empty text; once per fill.
    std::string Remove();
    // After Remove: why the removal may not have reached the storage (the
    // flush failed), or an empty text.
    const std::string& flushError() const { return m_flushError; }

private:
    FillFolder() = default;
    // Removes the fill files; why some remain (or a foreign item), or empty.
    std::string removeFiles();

    OpenFolder m_dir;
    std::string m_name;
    std::string m_path;
    OpenFolder m_folder;
    Fd m_marker;
    std::string m_stateFile; // where the fill is recorded, or empty
    std::string m_flushError;
    bool m_done = false; // removed, tried, or never ours to remove
};

// The state file: one line per fill folder that exists now, or is about to.
// A record names the file system by its UUID and the folder by its path
// from that file system's root as well as its absolute path, so that the
// fill is found again when the disk is unmounted for a while or comes back
// under another device number or mount point; the random token also kept
// in the marker proves the folder found is this fill. Changed under a lock,
// so that two wipes can record at once. A missing file or folder is made.
namespace fillrecords {
struct Entry {
    std::string path;      // absolute, when the fill was made
    ItemIdentity identity; // the device then (and the folder's inode in older records)
    std::string fsUuid;    // hexadecimal; empty where the file system gives none
    std::string fsType;
    std::string pathInFs;  // from the file system's root; empty in older records
    std::string token;     // also in the marker; empty in older records
};
// Records `entry`; `underLock`, when given, runs while the record is locked
// and says whether to keep the entry (false: nothing is written). Returns
// why the record could not be written (a state folder that is a file, a
// FIFO, not writable), or an empty text.
std::string Add(const std::string& stateFile, const Entry& entry, const std::function<bool()>& underLock = {});
// Drops the records of `path`; `stillTrue`, when given, is asked again under
// the lock and keeps them when it says false.
void Drop(const std::string& stateFile, const std::string& path, const std::function<bool()>& stillTrue = {});
std::vector<Entry> Read(const std::string& stateFile);
} // namespace fillrecords

} // namespace tessivane
