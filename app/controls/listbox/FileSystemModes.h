#pragma once
#include "app/controls/Export.h"
#include "app/controls/listbox/ListItems.h"
#include "app/controls/listbox/ListMode.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// How the browser list fills itself from the file system: the drives (mount
// points of real file systems, "/" first), the folders or files of one folder,
// and the drive-folder tree whose entries open and close on a double click.
// Tree texts are full paths; a child's text is its parent's joined with its
// name. Folders are read with the engine's link-safe listing: a link is an
// entry of its own and is never entered, and a folder on another file system
// than its parent (a mount point met inside the tree) is listed but not entered.
namespace appcontrols::listbox {
inline constexpr QChar PathSeparator = QLatin1Char('/');

// File names are bytes: text that is valid UTF-8 becomes its characters, any
// other byte b becomes U+DC00 + b, so encodePath gives back the exact bytes.
APPCONTROLS_EXPORT QString decodeName(std::string_view bytes);
APPCONTROLS_EXPORT std::string encodePath(const QString& text);

// parent + "/" + name, without a doubled separator under "/".
APPCONTROLS_EXPORT QString joinPath(const QString& parent, const QString& name);
// "*" and "?" wildcards; "*.*" and "*" match every name, also one without a dot.
APPCONTROLS_EXPORT bool matchesPattern(const QString& name, const QString& pattern);

struct WalkSettings {
    bool showHidden = false; // names beginning with a dot
    bool showSystem = false; // there is no system attribute here: changes nothing
    // Refuse a folder that lies on another file system than its parent.
    bool stayOnParentDevice = false;
};

// The entries of one folder, in the order the system lists them, without the
// hidden ones unless asked for. False when the folder cannot be read (or is a
// link, or a mount point when staying on the parent's device).
struct FolderEntries {
    QStringList folders;
    QStringList files;
    bool anyMatched = false;
};
APPCONTROLS_EXPORT bool readFolder(const QString& folder, const WalkSettings& settings, FolderEntries& out);

// Appends the names matching `pattern` (folders as well as files); false when
// the folder cannot be read or nothing in it matches.
APPCONTROLS_EXPORT bool walkFolder(const QString& folder, QStringList& files, QStringList& folders,
                                   const QString& pattern, const WalkSettings& settings);

APPCONTROLS_EXPORT QStringList listDrives();
// Every mount point in the mount table, of any file system.
APPCONTROLS_EXPORT QSet<QString> mountPoints();

// The label of a mounted file system: its volume label in proper case, "Local
// Disc" for a disk without one, "Floppy" for a removable device, "CD Drive"
// for an optical drive whose label cannot be read, empty for a network mount
// (whose label is not read) or a mount point that is not in the mount table.
APPCONTROLS_EXPORT QString driveLabel(const QString& mountPoint);
// Each word's first letter upper case, the rest lower case.
APPCONTROLS_EXPORT QString properCase(const QString& text);

// The rows of a file-system mode: the drives, the folders of `path`, its
// files matching `filter`, or the drives as the roots of a tree. Any other
// mode gives no rows.
APPCONTROLS_EXPORT void fillItems(ListItems& items, ListMode mode, const QString& path, const QString& filter,
                                  const WalkSettings& settings);

// The double-click action of the tree modes on row `index`: an opened entry
// (one followed by its descendants) is closed; otherwise it is opened with its
// sub-folders and, in the file tree, then its files matching `filter`. The entry is
// bold while open. Returns false when the row does not exist.
APPCONTROLS_EXPORT bool expandToggle(ListItems& items, int index, ListMode mode, const QString& filter,
                                     const WalkSettings& settings);

} // namespace appcontrols::listbox
