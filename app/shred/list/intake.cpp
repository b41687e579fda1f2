#include "shred/list/intake.h"

#include "shred/system/errors.h"
#include "shred/list/protectedpaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace tessivane {

Intake::Intake(cFiles& list) : m_files(list) {}

namespace {

// lstat of the item itself (a trailing separator would follow a link).
int examine(const std::string& path, struct stat& st)
{
    return ::lstat(WithoutTrailingSeparators(path).c_str(), &st) == 0 ? 0 : errno;
}

// The folder holding the item a typed path names, links in the path followed.
ItemIdentity folderAbove(const std::string& path)
{
    const std::string item = WithoutTrailingSeparators(path);
    const std::size_t slash = item.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : item.substr(0, slash);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return {};
    return IdentityOf(st);
}

} // namespace

bool Intake::listed(const std::string& path, ItemIdentity folder) const
{
    return m_files.Contains(path) || (folder.known() && m_files.ItemAt(folder, LastName(path))) ||
           insideNamedFolder(path);
}

bool Intake::insideNamedFolder(const std::string& path) const
{
    if (!m_files.HasPlacedFolders())
        return false;
    // Up from the folder above the item, as long as a walk from there could
    // have come down: never across a mount.
    const std::string item = WithoutTrailingSeparators(path);
    const std::size_t slash = item.rfind('/');
    const std::string above = slash == std::string::npos ? "." : slash == 0 ? "/" : item.substr(0, slash);
    Fd folder(::open(above.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return false;
    const std::uint64_t mount = MountIdOf(folder.get());
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0)
        return false;
    for (;;) {
        if (m_files.PlacedFolder(IdentityOf(st)))
            return true;
        Fd up(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat upSt {};
        if (!up || ::fstat(up.get(), &upSt) != 0 || IdentityOf(upSt) == IdentityOf(st) || MountIdOf(up.get()) != mount)
            return false;
        folder = std::move(up);
        st = upSt;
    }
}

cFile* Intake::addEntry(const std::string& path, bool isFolder, ItemIdentity identity, ItemIdentity folder)
{
    // Items found in a walk are checked by the walk itself; only the items
    // named directly carry their place.
    if (m_files.Contains(path) || (folder.known() && m_files.ItemAt(folder, LastName(path))))
        return nullptr;
    return &m_files.Add(path, true, isFolder, identity, folder);
}

void Intake::addFolderEntry(const std::string& path, ItemIdentity identity, ItemIdentity folder,
                            std::optional<cFile::ListingFailure> notListed)
{
    try {
        cFile* entry = addEntry(path, true, identity, folder);
        if (entry && notListed)
            entry->setNotListed(std::move(*notListed));
    } catch (const std::exception&) {
    }
}

std::optional<cFile::ListingFailure> Intake::walk(const OpenFolder& folder, const std::string& path)
{
    std::vector<ListedItem> items;
    try {
        items = ListFolder(folder);
    } catch (const Error& e) {
        // A folder that cannot be listed contributes nothing but its own
        // entry, which keeps the reason.
        return cFile::ListingFailure{e.description(), e.errnum()};
    } catch (const std::exception& e) {
        return cFile::ListingFailure{e.what(), 0};
    }
    // Only a folder that holds an item named before needs each name looked up.
    const ItemIdentity self = IdentityOf(folder.st);
    const bool holdsNamed = m_files.HoldsPlaces(self);
    for (const ListedItem& item : items)
        if (item.folder)
            walkSubFolder(folder, item, ChildPath(path, item.name), holdsNamed);
    for (const ListedItem& item : items) {
        if (item.folder || (holdsNamed && m_files.ItemAt(self, item.name)))
            continue;
        try {
            // The listing has just said this is not a folder.
            if (cFile* entry = addEntry(ChildPath(path, item.name), false, item.identity, {}))
                entry->setType(item.type);
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

void Intake::walkSubFolder(const OpenFolder& parent, const ListedItem& item, const std::string& path, bool holdsNamed)
{
    // Listed already, with its contents (it was named before its folder).
    if (holdsNamed && m_files.ItemAt(IdentityOf(parent.st), item.name))
        return;
    std::optional<cFile::ListingFailure> notListed;
    try {
        mode_t original = 0;
        const OpenFolder sub = OpenSubFolder(parent, item.name, item.identity, listingAccess(), &original);
        notListed = walk(sub, path);
        RestoreMode(sub, original);
    } catch (const WalkError& e) {
        if (e.kind() == WalkError::Kind::Gone)
            return;
        // Another file system, a folder that cannot be opened, or one just
        // replaced: listed without its contents, so the run reports it.
        if (e.kind() == WalkError::Kind::Failed)
            notListed = cFile::ListingFailure{e.description(), e.errnum()};
    } catch (const std::exception&) {
    }
    addFolderEntry(path, item.identity, {}, std::move(notListed));
}

void Intake::enumerate(const std::string& sDirectory, const struct stat& st, ItemIdentity above)
{
    if (listed(sDirectory, above))
        return;
    std::optional<cFile::ListingFailure> notListed;
    try {
        mode_t original = 0;
        const OpenFolder folder = OpenFolderByPath(sDirectory, listingAccess(), &original);
        if (IdentityOf(folder.st) == IdentityOf(st)) {
            notListed = walk(folder, FullPath(sDirectory));
        }
        RestoreMode(folder, original);
    } catch (const WalkError& e) {
        if (e.kind() == WalkError::Kind::Failed)
            notListed = cFile::ListingFailure{e.description(), e.errnum()};
    } catch (const std::exception&) {
    }
    // The folder's own entry keeps the path as it was given.
    addFolderEntry(sDirectory, IdentityOf(st), above, std::move(notListed));
}

void Intake::EnumerateFolder(const std::string& sDirectory)
{
    if (ProtectedPathReason(sDirectory, m_allowSystemFolders))
        return;
    struct stat st {};
    if (examine(sDirectory, st) == 0 && S_ISDIR(st.st_mode))
        enumerate(sDirectory, st, folderAbove(sDirectory));
}

void Intake::AddToList(const std::string& sFile)
{
    if (ProtectedPathReason(sFile, m_allowSystemFolders))
        return;
    try {
        struct stat st {};
        const ItemIdentity above = folderAbove(sFile);
        if (examine(sFile, st) == 0 && !listed(sFile, above))
            if (cFile* entry = addEntry(sFile, S_ISDIR(st.st_mode), IdentityOf(st), above))
                entry->setType(TypeOfMode(st.st_mode));
    } catch (const std::exception&) {
    }
}

TakeResult Intake::TakePath(const std::string& typed)
{
    // As typed first: "." and ".." are refused for how they name a folder.
    if (auto reason = ProtectedPathReason(typed, m_allowSystemFolders))
        return {TakeResult::Kind::Refused, std::move(*reason)};
    // Listed, shown and recorded as the system finds it, not as typed.
    const std::string path = ResolvedPath(typed);
    if (auto reason = ProtectedPathReason(path, m_allowSystemFolders))
        return {TakeResult::Kind::Refused, std::move(*reason)};
    struct stat st {};
    const int err = examine(path, st);
    if (err == ENOENT || err == ENOTDIR || (err == EINVAL && path.empty()))
        return {TakeResult::Kind::Missing, SystemMessage(ENOENT)};
    if (err != 0)
        return {TakeResult::Kind::CannotExamine, SystemMessage(err)};
    if (S_ISDIR(st.st_mode)) {
        enumerate(path, st, folderAbove(path));
    } else {
        try {
            const ItemIdentity above = folderAbove(path);
            if (!listed(path, above))
                if (cFile* entry = addEntry(path, false, IdentityOf(st), above))
                    entry->setType(TypeOfMode(st.st_mode));
        } catch (const std::exception&) {
        }
    }
    return {};
}

std::vector<TakeResult> Intake::TakeArguments(const std::vector<std::string>& arguments)
{
    std::vector<TakeResult> results;
    results.reserve(arguments.size());
    for (const std::string& a : arguments)
        results.push_back(TakePath(a));
    return results;
}

void Intake::TakeCommandLine(std::string_view text)
{
    for (const std::string& piece : SplitCommandLine(text))
        TakePath(piece);
}

std::vector<std::string> SplitCommandLine(std::string_view text)
{
    std::string_view separator;
    if (text.find('"') != std::string_view::npos)
        separator = "\" \"";
    else if (std::count(text.begin(), text.end(), ':') >= 2)
        separator = " ";

    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
    } else {
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = text.find(separator, start);
            if (at == std::string_view::npos) {
                pieces.emplace_back(text.substr(start));
                break;
            }
            pieces.emplace_back(text.substr(start, at - start));
            start = at + separator.size();
        }
    }
    for (std::string& p : pieces)
        p.erase(std::remove(p.begin(), p.end(), '"'), p.end());
    return pieces;
}

} // namespace tessivane
