#pragma once
#include "app/controls/Export.h"
#include "app/controls/listbox/ItemIcons.h"
#include "app/controls/listbox/ListItems.h"
#include "app/controls/listbox/ListMode.h"

#include <QCollator>
#include <QSet>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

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

// A name as the list shows it: as written, on one line, and never like
// another name. Bytes that are not UTF-8 show as \xHH, control characters
// as \n, \t, \r or \xHH, the line and paragraph separators and the marks
// that reorder text (bidirectional controls) as the \xHH of their bytes, and
// a backslash as \\. Everything else is drawn as it stands.
APPCONTROLS_EXPORT QString displayName(const QString& text);

// parent + "/" + name, without a doubled separator under "/".
APPCONTROLS_EXPORT QString joinPath(const QString& parent, const QString& name);
// "*" and "?" wildcards, without regard to case; "*.*" and "*" match every
// name, also one without a dot.
APPCONTROLS_EXPORT bool matchesPattern(const QString& name, const QString& pattern);

struct WalkSettings {
    bool showHidden = false; // names beginning with a dot
    bool showSystem = false; // there is no system attribute here: changes nothing
    // Refuse a folder that lies on another file system than its parent.
    bool stayOnParentDevice = false;
    // The folder itself may be a link to a folder (a Path the user typed);
    // nothing inside it is followed.
    bool followFolderLink = false;
};

// The entries of one folder, folders and files each in name order (sortNames),
// without the hidden ones unless asked for. False when the folder cannot be read (or is a
// link, or a mount point when staying on the parent's device).
struct FolderEntries {
    QStringList folders;
    QStringList files;
    bool anyMatched = false;
};
// Names as a file manager orders them: in the user's language, without regard
// to case, numbers by value ("2" before "10"); names that compare equal so
// keep their exact order.
APPCONTROLS_EXPORT void sortNames(QStringList& names);
APPCONTROLS_EXPORT bool readFolder(const QString& folder, const WalkSettings& settings, FolderEntries& out);

// A name's place in sortNames' order, so that names that arrive in parts can
// be merged into the ones already placed. Made on the windows' thread only
// (the collator is shared).
struct NamePlace {
    QCollatorSortKey key;
    QString name;
};
APPCONTROLS_EXPORT NamePlace namePlace(const QString& name);
APPCONTROLS_EXPORT bool placedBefore(const NamePlace& a, const NamePlace& b);

// One entry of a folder as it is read: its name and what it is (a folder,
// a link, or anything else as a file), known from the listing itself.
struct ListedEntry {
    QString name;
    EntryKind kind = EntryKind::File;
};
using ListedBatch = std::vector<ListedEntry>;
struct StreamPace {
    std::size_t batchEntries = 256; // a batch is handed over when it holds this many
    int batchIntervalMs = 100;      // ... or when this long has passed since the last one
    // Each batch may hold twice as many as the one before: the first rows
    // show at once, and a large folder comes in a few batches.
    bool doubling = true;
};
// Reads a folder under readFolder's rules, handing its entries over in the
// order the file system gives them, in batches: `take` returns false to
// stop the reading. Thread-safe: it sorts nothing and keeps no state. False
// when the folder cannot be read (entries handed over before a failure
// stay handed over); `anyEntry`, when given, tells whether the folder held
// anything at all (hidden entries included).
APPCONTROLS_EXPORT bool streamFolder(const QString& folder, const WalkSettings& settings,
                                     const std::function<bool(ListedBatch&&)>& take, StreamPace pace = {},
                                     bool* anyEntry = nullptr);

// Appends the names matching `pattern` (folders as well as files); false when
// the folder cannot be read or nothing in it matches.
APPCONTROLS_EXPORT bool walkFolder(const QString& folder, QStringList& files, QStringList& folders,
                                   const QString& pattern, const WalkSettings& settings);

// The mount points of real file systems ("/" first), then those of network
// file systems (NFS, SMB, SSHFS, ...), from the mount table alone.
APPCONTROLS_EXPORT QStringList listDrives();
// The user's home folder ($HOME, not examined), empty when it is unset or "/".
APPCONTROLS_EXPORT QString homeFolder();
// The top rows of the drive modes: the home folder, then the drives.
APPCONTROLS_EXPORT QStringList topRows();
// Every mount point in the mount table, of any file system.
APPCONTROLS_EXPORT QSet<QString> mountPoints();

// Whether reading the label of a mounted file system asks a program or a
// server that may never answer (a FUSE file system): such a label is read
// off the windows' thread.
APPCONTROLS_EXPORT bool labelMayHang(const QString& mountPoint);
// The label of a mounted file system: its volume label in proper case, "Local
// Disc" for a disk without one, "Floppy" for a removable device, "CD Drive"
// for an optical drive whose label cannot be read, empty for a network mount
// (whose label is not read) or a mount point that is not in the mount table;
// "Home" for the home folder when it is no mount point.
APPCONTROLS_EXPORT QString driveLabel(const QString& mountPoint);
// Each word's first letter upper case, the rest lower case.
APPCONTROLS_EXPORT QString properCase(const QString& text);

// The rows of a file-system mode: the top rows, the folders of `path`, its
// files matching `filter`, or the top rows as the roots of a tree. `path` may
// be a link to a folder. Any other
// mode gives no rows.
APPCONTROLS_EXPORT void fillItems(ListItems& items, ListMode mode, const QString& path, const QString& filter,
                                  const WalkSettings& settings);

// The double-click action of the tree modes on row `index`: an opened entry
// (one followed by its descendants) is closed; otherwise it is opened with its
// sub-folders and, in the file tree, then its files matching `filter`. The entry is
// bold while open. Returns false when the row does not exist.
// The row after the last descendant of row `index` (its descendants follow
// it directly, deeper and below its path).
APPCONTROLS_EXPORT int subtreeEnd(const ListItems& items, int index);
APPCONTROLS_EXPORT bool expandToggle(ListItems& items, int index, ListMode mode, const QString& filter,
                                     const WalkSettings& settings);

} // namespace appcontrols::listbox
