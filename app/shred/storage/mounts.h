#pragma once

// The mount table as this process sees it, and the lasting identity of a
// file system: what stays the same when a disk is unmounted and comes back
// under another device number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessivane {

// One line of /proc/self/mountinfo.
struct MountEntry {
    std::uint64_t id = 0;
    std::string root;       // the part of the file system mounted here
    std::string mountPoint; // where, in this process's view
    std::string type;       // "ext4", "xfs", ...
    std::string source;     // "/dev/sdb1", "/dev/loop3", or a name such as "tmpfs"
    std::string superOptions; // the file system's own options ("rw,data=journal")
};

std::vector<MountEntry> ReadMounts();
// The mount a descriptor lives on.
std::optional<MountEntry> MountOf(int fd);
// Whether `options` (comma-separated) holds `option` ("data=journal").
bool HasMountOption(const std::string& options, std::string_view option);
// Undoes the octal escapes of the mount table ("\040" for a blank).
std::string UnescapeMountField(std::string_view text);

// The file system's UUID as hexadecimal, from the file system itself (the
// same after an unmount and a mount under another device number); empty
// when it gives none. `fd` is any descriptor opened for reading on it.
std::string FileSystemUuid(int fd);

// The block device a mount's file system lives on, as /dev/NAME, when its
// device number matches; empty otherwise (no device, or a network source).
std::string BlockDeviceOf(int fd);
// The kernel's name of that device ("sdb1", "loop3"): /sys/fs/ext4/NAME.
std::string BlockDeviceName(int fd);

} // namespace tessivane
