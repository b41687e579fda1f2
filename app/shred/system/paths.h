#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessivane {

// One line of the system's mount table (/proc/self/mounts), its escapes
// undone.
struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string type;
};
std::vector<MountEntry> MountTable();
// Mount points of the file systems that live on storage, "/" first.
std::vector<std::string> Drives();

// The path with trailing separators removed ("/" stays "/"), so that a
// system call acts on the item itself rather than through a link.
std::string WithoutTrailingSeparators(std::string_view path);
// The last component of a path, trailing separators left out ("a/b/" -> "b").
std::string_view LastName(std::string_view path);
// The path of an item named `name` inside `folder` (no doubled separator
// under "/").
std::string ChildPath(std::string_view folder, std::string_view name);
// The path of an item the user named, as a person should read it: absolute,
// its folder part resolved as the system follows it (links and ".."), its
// last component as typed and never followed ("data/../data/A" ->
// "/home/u/data/A"), a trailing separator kept. A path whose last component is "." or ".." names the
// folder itself and is resolved whole. Where the folder part cannot be
// resolved the path is returned as it was given.
std::string ResolvedPath(std::string_view path);
// The full path reported for an item: absolute, without empty or "."
// components and without a trailing separator. ".." is kept as written.
std::string FullPath(std::string_view path);

} // namespace tessivane
