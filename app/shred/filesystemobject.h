#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessivane {

// Attribute bits as the callers know them; setting Attributes to 0 makes an
// item writable by its owner (and searchable, for a folder).
enum Attribute : int {
    kReadOnly = 1,
    kHidden = 2,
    kDirectory = 16,
};

// A file (any item that is not a folder: regular files, links, FIFOs,
// sockets, device nodes) as seen without following links.
class File {
public:
    explicit File(std::string path) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }
    int Attributes() const;
    // 0 gives a regular file's owner write access; other kinds of item carry
    // no data to overwrite and are left untouched. Throws FileSystemError.
    void setAttributes(int vData) const;

private:
    std::string m_path;
};

class Folder;

// A folder's direct contents in the order the system lists them.
struct FolderContents {
    std::vector<Folder> subFolders;
    std::vector<File> files;
};

// A real folder (never a link to one). Listings are read afresh on every call.
class Folder {
public:
    explicit Folder(std::string path) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }
    int Attributes() const;
    // 0 gives the owner read, write and search access. Throws FileSystemError.
    void setAttributes(int vData) const;
    // Each throws FileSystemError when the folder cannot be listed. A link
    // inside is listed as a file and never entered.
    std::vector<Folder> SubFolders() const;
    std::vector<File> Files() const;
    FolderContents Contents() const;

private:
    std::string m_path;
};

// Answers the shred workflow's file-system questions. Based on lstat: a
// symbolic link is an item of its own and is never followed.
class FileSystemObject {
public:
    bool FolderExists(std::string_view path) const;
    // True for any existing item that is not a folder (links, FIFOs, sockets
    // and device nodes included).
    bool FileExists(std::string_view path) const;
    // Throw FileSystemError with the system's message when there is no
    // folder (or file) at the path.
    Folder GetFolder(std::string_view path) const;
    File GetFile(std::string_view path) const;
    // Mount points of the file systems that live on storage, "/" first.
    std::vector<std::string> Drives() const;
};

// One line of the system's mount table (/proc/self/mounts), its escapes
// undone.
struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string type;
};
std::vector<MountEntry> MountTable();

// The path with trailing separators removed ("/" stays "/"), so that a
// system call acts on the item itself rather than through a link.
std::string WithoutTrailingSeparators(std::string_view path);
// The last component of a path, trailing separators left out ("a/b/" -> "b").
std::string_view LastName(std::string_view path);
// The path of an item named `name` inside `folder` (no doubled separator
// under "/").
std::string ChildPath(std::string_view folder, std::string_view name);
// The full path reported for an item: absolute, without empty or "."
// components and without a trailing separator. ".." is kept as written.
std::string FullPath(std::string_view path);

} // namespace tessivane
