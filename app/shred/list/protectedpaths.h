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
// Unless `allowSystemFolders`, the system's own top-level folders and the
// user's home folder are refused as well (SystemFolderReason).
std::optional<std::string> ProtectedPathReason(std::string_view path, bool allowSystemFolders = false);

// Whether a full path (absolute, without ".", ".." or a trailing separator)
// names one of the system's top-level folders (/bin, /boot, /dev, /etc,
// /home, /lib and its kin, /media, /mnt, /opt, /proc, /root, /run, /sbin,
// /srv, /sys, /tmp, /usr, /var, ...). Items inside them are not.
bool IsSystemFolderPath(std::string_view fullPath);

// Why the item a path names is one of the system's top-level folders, or
// where such a folder leads (/bin as a link to /usr/bin), or the home folder
// of the user running the program ($HOME and the user's entry), written in
// any way (links in the path included); nothing when it is none of them.
// Choosing one of them is almost always a slip that would destroy the
// system or a person's every file.
std::optional<std::string> SystemFolderReason(std::string_view path);

// Why the item a descriptor refers to lies on one of the kernel's own file
// systems (proc, sysfs, devtmpfs, ...), or nothing when it does not.
std::optional<std::string> PseudoFileSystemReason(int fd);

} // namespace tessivane
