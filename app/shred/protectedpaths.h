#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessivane {

// Why a path must never be taken in for shredding, or nothing when it may:
// the root folder (however it is written, links included), "." and ".." (or
// a path ending in one of them), the mount point of a file system, and
// anything on a pseudo file system of the kernel (proc, sysfs, devtmpfs,
// devpts, cgroup, debugfs, ...). A path that does not exist is not refused
// here; intake finds it missing.
std::optional<std::string> ProtectedPathReason(std::string_view path);

// Why the item a descriptor refers to lies on one of the kernel's own file
// systems (proc, sysfs, devtmpfs, ...), or nothing when it does not.
std::optional<std::string> PseudoFileSystemReason(int fd);

} // namespace tessivane
