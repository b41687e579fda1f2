/*
 * Path helpers for the engine. Most work on the string alone: trimming trailing separators, taking
 * the last name, joining a folder and a name, and making a path absolute. ResolvedPath builds on
 * these and resolves only the folder through realpath. Drives reads the kernel's mount table
 * through MountTable and its file-system list. SystemMessage turns an errno into the system's
 * text.
 */
#include "shred/system/paths.h"

#include "shred/system/errors.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

namespace tessivane {

std::string SystemMessage(int errnum) { return std::system_category().message(errnum); }

std::string WithoutTrailingSeparators(std::string_view path)
{
    std::size_t n = path.size();
    // Stops at one character, so "/" and "///" both give "/" rather than an empty string.
    while (n > 1 && path[n - 1] == '/')
        --n;
    return std::string(path.substr(0, n));
}

std::string_view LastName(std::string_view path)
{
    // Trims the same way, then takes what follows the last slash: "/usr/lib/" gives "lib", "name"
    // gives "name", and "/" gives an empty view.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string ChildPath(std::string_view folder, std::string_view name)
{
    std::string p;
    p.reserve(folder.size() + 1 + name.size());
    p = folder;
    // Adds a separator only where one is missing: ("/", "etc") gives "/etc", and ("", "x") gives
    // "/x".
    if (p.empty() || p.back() != '/')
        p += '/';
    p += name;
    return p;
}

std::string ResolvedPath(std::string_view path)
{
    const std::string item = WithoutTrailingSeparators(path);
    if (item.empty())
        return std::string(path);
    const auto resolved = [](const std::string& p) -> std::optional<std::string> {
        std::unique_ptr<char, decltype(&::free)> real(::realpath(p.c_str(), nullptr), &::free);
        if (!real)
            return std::nullopt;
        return std::string(real.get());
    };
    const std::string_view last = LastName(item);
    // ".", ".." and "/" have no last name of their own to keep, so they are resolved whole. Any
    // other item has only its folder resolved, so a final link keeps its own name instead of being
    // followed.
    if (last == "." || last == ".." || item == "/")
        return resolved(item).value_or(std::string(path));
    const std::size_t slash = item.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                          : item.substr(0, slash);
    const auto real = resolved(folder);
    // A folder that realpath cannot resolve leaves the path as it was given.
    if (!real)
        return std::string(path);
    // A trailing separator stays: the entry keeps saying a folder was meant.
    return ChildPath(*real, last) + (item.size() < path.size() ? "/" : "");
}

std::string FullPath(std::string_view path)
{
    std::string base;
    // A relative path takes the working directory as its base. If getcwd fails, the base stays
    // empty and the path is read from the root.
    if (path.empty() || path.front() != '/') {
        std::unique_ptr<char, decltype(&::free)> cwd(::getcwd(nullptr, 0), &::free);
        if (cwd)
            base = cwd.get();
    }
    std::string out;
    out.reserve(base.size() + path.size() + 1);
    auto append = [&out](std::string_view text) {
        std::size_t i = 0;
        // The `<=` lets the loop take the part after the last slash. Empty parts and "." are
        // dropped, ".." is kept: base "/home/a" with "./b//c" gives "/home/a/b/c".
        while (i <= text.size()) {
            std::size_t j = text.find('/', i);
            if (j == std::string_view::npos)
                j = text.size();
            const std::string_view part = text.substr(i, j - i);
            if (!part.empty() && part != ".") {
                out += '/';
                out += part;
            }
            i = j + 1;
        }
    };
    append(base);
    append(path);
    if (out.empty())
        out = "/";
    return out;
}

namespace {

// /proc/self/mounts writes blanks and a few other bytes as \ooo.
std::string unescapeMountField(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash needs three more characters and a digit after it: "\040" becomes one byte, a
        // space, and the three digits are skipped.
        if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
            out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

} // namespace

std::vector<MountEntry> MountTable()
{
    std::ifstream mounts("/proc/self/mounts");
    std::vector<MountEntry> table;
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream in(line);
        MountEntry e;
        if (!(in >> e.device >> e.mountPoint >> e.type))
            continue;
        e.mountPoint = unescapeMountField(e.mountPoint);
        e.device = unescapeMountField(e.device);
        table.push_back(std::move(e));
    }
    return table;
}

std::vector<std::string> Drives()
{
    // File systems the kernel marks "nodev" (proc, tmpfs, overlay, ...) are
    // not backed by storage and are left out.
    std::set<std::string> virtualTypes;
    std::ifstream filesystems("/proc/filesystems");
    for (std::string line; std::getline(filesystems, line);) {
        std::istringstream in(line);
        std::string first, second;
        in >> first >> second;
        // A line for a file system backed by storage has no "nodev" in front, so `first` holds its
        // type and `second` stays empty; only nodev types are collected.
        if (first == "nodev" && !second.empty())
            virtualTypes.insert(second);
    }
    // "/" comes first whatever the table says, and each mount point is kept once, in the table's
    // order.
    std::vector<std::string> drives{"/"};
    for (const MountEntry& e : MountTable()) {
        if (virtualTypes.count(e.type))
            continue;
        if (std::find(drives.begin(), drives.end(), e.mountPoint) == drives.end())
            drives.push_back(e.mountPoint);
    }
    return drives;
}

} // namespace tessivane
