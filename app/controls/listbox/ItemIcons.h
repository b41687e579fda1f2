#pragma once
#include "app/controls/Export.h"

#include <QHash>
#include <QSet>
#include <QImage>
#include <QString>
#include <memory>

class QFileIconProvider;

// Pictures of file-system entries: the desktop's icon for a path, looked up
// through the icon theme and kept in a cache keyed by extension, so that the
// theme is asked once per kind of entry rather than once per row.
namespace appcontrols::listbox {

enum class EntryKind { Drive, Folder, Link, File };

// The cache key of a path. A drive is keyed by its mount point, and all
// folders share one key, as do all links (a link is shown as a link, whatever
// it points to); a file's key is the lower-case text after the path's last dot,
// or "default" when there is none.
APPCONTROLS_EXPORT QString iconKey(const QString& path, EntryKind kind);
// Keys of files that carry pictures of their own: looked up every time, never cached.
APPCONTROLS_EXPORT bool isPerFileKey(const QString& key);
// What the entry at a path is, without following a link (a missing entry
// counts as a file). A mount point is a folder, known without asking its file
// system (which may be a network's that does not answer).
APPCONTROLS_EXPORT EntryKind entryKindOf(const QString& path, bool isDrive, const QSet<QString>& mountPoints);

// Makes sure the application has an icon theme that holds file and folder
// icons: when the current one has none, the first installed of a few known
// themes is chosen. Returns the theme in use.
APPCONTROLS_EXPORT QString ensureIconTheme();

class APPCONTROLS_EXPORT IconCache {
public:
    IconCache();
    ~IconCache();

    // The small (size 0) or large (any other size) picture of the entry.
    QImage get(const QString& path, EntryKind kind, int size);
    // Asks the theme for the entry's icon, without the cache.
    QImage extract(const QString& path, EntryKind kind, int size);
    void clear() { m_cache.clear(); }
    int cachedCount() const { return static_cast<int>(m_cache.size()); }
    int lookups() const { return m_lookups; }

private:
    QHash<QString, QImage> m_cache;
    std::unique_ptr<QFileIconProvider> m_provider;
    int m_lookups = 0;
};

inline constexpr int SmallIconSize = 16;
inline constexpr int LargeIconSize = 32;

} // namespace appcontrols::listbox
