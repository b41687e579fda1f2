#pragma once

#include "shred/list/cfiles.h"
#include "shred/system/descriptors.h"
#include "shred/system/paths.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessivane {

// What became of one path handed to intake.
struct TakeResult {
    enum class Kind {
        Taken,         // on the list (or already there)
        Missing,       // nothing by that name
        CannotExamine, // the system would not say what is there (reason)
        Refused,       // a protected path (reason); nothing was listed
    };
    Kind kind = Kind::Taken;
    std::string reason;
};

// Turns paths handed to the program into entries of the shred list. A folder
// is added after its whole contents (post-order), so a run meets a folder's
// entry only after everything inside it. Every entry records the device and
// inode of its item. Folders are walked through descriptors, each opened
// inside its parent without following links and without entering another
// file system (such a folder is listed, not entered). An owned folder that
// cannot be read is opened for the listing and given its mode back after.
// Protected paths (the root folder, ".", "..", mount points, the kernel's
// file systems, the system's top-level folders and the home folder) are
// refused. Nothing here shows a message; paths that name
// nothing and items already on the list add nothing: an item is one name in
// one folder, however the path to it was written ("g", "./g", "sel/f" and
// the "f" found in "sel"), and a later mention of it changes nothing. The
// folder above a typed path is resolved once, links and all, and recorded
// with each entry, so the run finds the same folder.
class Intake {
public:
    // Adds to `list`; a window runs it off its own thread (a walk of a big
    // tree takes a while), nothing here touches a window.
    explicit Intake(cFiles& list);

    // Adds the folder's sub-folders (recursively), then its files, then itself.
    void EnumerateFolder(const std::string& sDirectory);
    // Adds one entry for the path; its folder flag says whether a folder
    // stands there.
    void AddToList(const std::string& sFile);
    // One path: a folder is walked, a file added, anything else dropped.
    // Its entries carry the path resolved (ResolvedPath), not as typed.
    TakeResult TakePath(const std::string& typed);
    // The program's arguments, each one path used as it is; one result each.
    std::vector<TakeResult> TakeArguments(const std::vector<std::string>& arguments);
    // One command-line text: split by SplitCommandLine, then each piece taken.
    void TakeCommandLine(std::string_view text);
    // Lets the system's own top-level folders and the user's home folder be
    // taken in (refused by default, as a slip).
    void setAllowSystemFolders(bool allow) { m_allowSystemFolders = allow; }
    // Looks only: an owned folder that cannot be read is not given the
    // owner's bits to be listed (a dry run changes nothing, not even a
    // folder's mode for a moment); it is listed without its contents.
    void setChangeNothing(bool changeNothing) { m_changeNothing = changeNothing; }

private:
    void enumerate(const std::string& sDirectory, const struct stat& st, ItemIdentity above);
    // Lists the folder's contents; returns why they could not be read.
    std::optional<cFile::ListingFailure> walk(const OpenFolder& folder, const std::string& path);
    void walkSubFolder(const OpenFolder& parent, const ListedItem& item, const std::string& path, bool holdsNamed);
    // The new entry, or null when the item is on the list already.
    cFile* addEntry(const std::string& path, bool isFolder, ItemIdentity identity, ItemIdentity folder);
    // A folder's entry, with the reason its contents are not on the list.
    void addFolderEntry(const std::string& path, ItemIdentity identity, ItemIdentity folder,
                        std::optional<cFile::ListingFailure> notListed);
    // Whether the item a path names is on the list already: by the path, by
    // its place, or inside a folder named before (walked with it).
    bool listed(const std::string& path, ItemIdentity folder) const;
    bool insideNamedFolder(const std::string& path) const;
    FolderAccess listingAccess() const { return m_changeNothing ? FolderAccess::AsItIs : FolderAccess::GrantToList; }

    cFiles& m_files;
    bool m_allowSystemFolders = false;
    bool m_changeNothing = false;
};

// Splits one command-line text into paths: at every quote-blank-quote when it
// holds a double quote, else at every blank when it holds two or more colons,
// else whole; then every double quote is removed from each piece. Nothing is
// trimmed; adjacent separators give an empty piece.
std::vector<std::string> SplitCommandLine(std::string_view text);

} // namespace tessivane
