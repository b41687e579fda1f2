#include "app/controls/listbox/ItemIcons.h"

#include "app/controls/listbox/FileSystemModes.h"

#include <QFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QIcon>

#include <sys/stat.h>

namespace appcontrols::listbox {
namespace {

// The split keeps the letters out of the escape.
// clang-format off
const QString FolderKey = QStringLiteral("\x01" "folder");
const QString LinkKey = QStringLiteral("\x01" "link");
// clang-format on
const QString DefaultKey = QStringLiteral("default");

QImage toImage(const QIcon& icon, int size)
{
    if (icon.isNull())
        return QImage();
    const int px = size == 0 ? SmallIconSize : LargeIconSize;
    // The list draws in logical pixels: the picture is px by px of them on
    // any screen. Left to the screen's pixel ratio, a picture for a screen
    // scaled by 2 would hold 2px by 2px pixels, be centred as if that wide
    // and drawn at half the size, off its place.
    QImage image = icon.pixmap(QSize(px, px), 1.0).toImage();
    image.setDevicePixelRatio(1.0);
    return image;
}

} // namespace

QString iconKey(const QString& path, EntryKind kind)
{
    switch (kind) {
    case EntryKind::Drive:
        return path;
    case EntryKind::Folder:
        return FolderKey;
    case EntryKind::Link:
        return LinkKey;
    case EntryKind::File:
        break;
    }
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        return path.mid(dot + 1).toLower();
    return DefaultKey;
}

bool isPerFileKey(const QString& key)
{
    return key == QLatin1String("exe") || key == QLatin1String("lnk") || key == QLatin1String("ico") ||
           key == QLatin1String("ani") || key == QLatin1String("cur");
}

EntryKind entryKindOf(const QString& path, bool isDrive, const QSet<QString>& mountPoints)
{
    if (isDrive)
        return EntryKind::Drive;
    if (mountPoints.contains(path))
        return EntryKind::Folder;
    struct stat st {};
    if (::lstat(encodePath(path).c_str(), &st) != 0)
        return EntryKind::File;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return EntryKind::File;
}

QString ensureIconTheme()
{
    static const QString probe = QStringLiteral("folder");
    // Some platform plugins (the offscreen one among them) look in the
    // program's resources only: the desktop's icon folders are added.
    QStringList paths = QIcon::themeSearchPaths();
    QStringList wanted{QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        wanted << data + QStringLiteral("/icons");
    wanted << QStringLiteral("/usr/share/icons");
    bool added = false;
    for (const QString& w : std::as_const(wanted))
        if (!paths.contains(w) && QFileInfo(w).isDir()) {
            paths << w;
            added = true;
        }
    if (added)
        QIcon::setThemeSearchPaths(paths);
    if (!QIcon::themeName().isEmpty() && QIcon::hasThemeIcon(probe))
        return QIcon::themeName();
    const QString previous = QIcon::themeName();
    for (const QString& theme :
         {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("Tango"), QStringLiteral("hicolor")}) {
        QIcon::setThemeName(theme);
        if (QIcon::hasThemeIcon(probe))
            return theme;
    }
    // None installed: the style's own pictures stand in.
    QIcon::setThemeName(previous);
    return previous;
}

IconCache::IconCache() : m_provider(std::make_unique<QFileIconProvider>()) { ensureIconTheme(); }

IconCache::~IconCache() = default;

QImage IconCache::get(const QString& path, EntryKind kind, int size)
{
    const QString key = iconKey(path, kind);
    if (isPerFileKey(key))
        return extract(path, kind, size);
    const auto it = m_cache.constFind(key);
    if (it != m_cache.cend())
        return *it;
    QImage picture = extract(path, kind, size);
    m_cache.insert(key, picture);
    return picture;
}

QImage IconCache::extract(const QString& path, EntryKind kind, int size)
{
    ++m_lookups;
    QIcon icon;
    switch (kind) {
    case EntryKind::Drive:
        // The home folder's row is the user's home, not a disk. Compared as
        // text: a drive is never asked anything before it is opened.
        if (QDir::cleanPath(path) == QDir::cleanPath(QDir::homePath()))
            icon = QIcon::fromTheme(QStringLiteral("user-home"));
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("drive-harddisk"));
        if (icon.isNull())
            icon = m_provider->icon(QAbstractFileIconProvider::Drive);
        break;
    case EntryKind::Folder:
        icon = m_provider->icon(QAbstractFileIconProvider::Folder);
        break;
    case EntryKind::Link:
        icon = QIcon::fromTheme(QStringLiteral("inode-symlink"));
        if (icon.isNull())
            icon = m_provider->icon(QAbstractFileIconProvider::File);
        break;
    case EntryKind::File: {
        // Only the name decides (the provider matches by extension and never
        // opens the file, so a FIFO or a device cannot stall the list).
        const QFileInfo info(path);
        icon = m_provider->icon(info);
        if (icon.isNull())
            icon = m_provider->icon(QAbstractFileIconProvider::File);
        break;
    }
    }
    return toImage(icon, size);
}

} // namespace appcontrols::listbox
