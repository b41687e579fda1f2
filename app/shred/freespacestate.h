#pragma once

// The free-space wipe's own folder and the record of the ones that exist,
// so that a fill cut short (a crash, a kill) is found again and removed.

#include "shred/descriptors.h"
#include "shred/keystream.h"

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
    // Makes a new one in `dir`, whose absolute path is `dirPath`. Raises
    // FileSystemError when it cannot be made.
    static FillFolder Create(const OpenFolder& dir, const std::string& dirPath, Keystream& random);
    // Takes over the fill folder `name` of `dir` for its removal; nothing
    // when it is not a marked fill folder (`why` says so) or when a running
    // wipe still holds it (`why` empty). When `expected` is known the
    // folder must be that item.
    static std::optional<FillFolder> Adopt(const OpenFolder& dir, const std::string& dirPath, const std::string& name,
                                           ItemIdentity expected, std::string& why);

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

    // Removes every fill file, the marker and the folder, then flushes the
    // file system so that the space is free again. Returns why it could
    // not, or an empty text.
    std::string Remove();

private:
    FillFolder() = default;

    OpenFolder m_dir;
    std::string m_name;
    std::string m_path;
    OpenFolder m_folder;
    Fd m_marker;
    bool m_removed = false;
};

// The state file: one line per fill folder that exists now (device, inode
// and the folder's absolute path in hexadecimal, so that any name fits).
// Changed under a lock, so that two wipes can record at once. A missing file
// or folder is made; one that cannot be written leaves the record out (the
// marked folder is still found by a wipe of the same folder).
namespace fillrecords {
struct Entry {
    std::string path;
    ItemIdentity identity;
};
void Add(const std::string& stateFile, const Entry& entry);
void Drop(const std::string& stateFile, const std::string& path);
std::vector<Entry> Read(const std::string& stateFile);
} // namespace fillrecords

} // namespace tessivane
