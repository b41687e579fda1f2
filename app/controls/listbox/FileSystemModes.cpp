/*
 * Turns file-system state into the list's rows: folder reads, the drive and home rows, drive
 * labels and the tree's open and close steps, all working on raw path bytes. decodeName and
 * encodePath convert between those bytes and QString, carrying bytes that are not UTF-8 as code
 * units 0xDC80 to 0xDCFF so a name comes back unchanged, and displayName shows such bytes and
 * control characters as escapes. readFolder does all folder listing; walkFolder, fillItems and
 * expandToggle filter its sorted results and turn them into ListItems records. Drive labels and
 * mount checks come from the mount table, sysfs and udev's links wherever asking the drive itself
 * could block on a slow server.
 */
#include "app/controls/listbox/FileSystemModes.h"

#include "shred/system/paths.h"

#include <QCoreApplication>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdlib>
#include <memory>
#include <cctype>
#include <optional>
#include <fstream>
#include <set>
#include <sstream>

namespace appcontrols::listbox {
namespace {

// A byte b that cannot be read as UTF-8 is stored as the code unit EscapeBase + b; only bytes 0x80
// to 0xFF reach that path, since each lower byte is valid on its own, which is why isEscapedByte
// tests 0xDC80 to 0xDCFF.
constexpr char16_t EscapeBase = 0xDC00;

bool isEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

QString nameOf(const std::string& path)
{
    // Decodes only the part after the last slash; a path without a slash is decoded whole.
    const std::size_t slash = path.rfind('/');
    return decodeName(std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1));
}

std::string_view baseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Length of the valid UTF-8 sequence at s[i], or 0.
int utf8Length(std::string_view s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // cont checks bounds too, so a sequence cut off at the end of the string counts as invalid.
    auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80)
        return 1;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above match no branch and reach the final return 0.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2))
            return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0)
            return 0; // overlong
        if (c == 0xED && b(i + 1) >= 0xA0)
            return 0; // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3))
            return 0;
        // These reject four-byte overlong forms and code points above U+10FFFF.
        if (c == 0xF0 && b(i + 1) < 0x90)
            return 0;
        if (c == 0xF4 && b(i + 1) >= 0x90)
            return 0;
        return 4;
    }
    return 0;
}

using tessivane::MountEntry;

// The entry that mounted `mountPoint` last (later mounts cover earlier ones).
std::optional<MountEntry> mountFor(const std::string& mountPoint)
{
    std::optional<MountEntry> found;
    // The whole table is scanned and the last match kept, so a point mounted twice reports the
    // later mount.
    for (MountEntry& e : tessivane::MountTable())
        if (e.mountPoint == mountPoint)
            found = std::move(e);
    return found;
}

// File names in the order a person looks for them: the user's language,
// without regard to case, and numbers compared as numbers ("file2" before
// "file10"). Without a language (the C locale) English rules serve.
QCollator nameCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator c(locale);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(true);
    c.setIgnorePunctuation(false);
    return c;
}

bool isNetworkType(const std::string& type)
{
    // Types are compared exactly; a FUSE file system counts only under the fuse.-prefixed names
    // listed here.
    static const std::set<std::string> network = {
        "nfs",  "nfs4",      "cifs",  "smb3",       "smbfs",       "ncpfs",          "afs",        "9p",
        "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.rclone", "fuse.glusterfs", "fuse.davfs2"};
    return network.count(type) > 0;
}

std::string readSmallFile(const std::string& path)
{
    // Only the first line is read; a missing file gives an empty string.
    std::ifstream f(path);
    std::string s;
    std::getline(f, s);
    return s;
}

// The block device's own name and its parent disk's, from sysfs.
bool sysfsFlag(const std::string& deviceName, const char* file)
{
    const std::string base = "/sys/class/block/" + deviceName;
    std::string v = readSmallFile(base + "/" + file);
    if (v.empty())
        v = readSmallFile(base + "/../" + file); // a partition: its disk says
    // Only a value of exactly "1" counts as set.
    return v == "1";
}

std::optional<std::string> labelByIoctl(const std::string& mountPoint)
{
    // O_NOFOLLOW and O_DIRECTORY open the mount point only as a real folder.
    const int fd = ::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    // One byte past FSLABEL_MAX and zero-filled, so the copied label stays terminated.
    std::array<char, FSLABEL_MAX + 1> label{};
    // A file system without this ioctl makes it fail, and the caller then tries udev for block
    // devices.
    const int r = ::ioctl(fd, FS_IOC_GETFSLABEL, label.data());
    ::close(fd);
    if (r != 0)
        return std::nullopt;
    return std::string(label.data());
}

// udev's /dev/disk/by-label names each labelled device, \x20 for a blank.
std::optional<std::string> labelByUdev(const std::string& device)
{
    const QDir dir(QStringLiteral("/dev/disk/by-label"));
    if (!dir.exists())
        return std::nullopt;
    // Each link in the folder is resolved and compared with the device's resolved path, so a
    // device named through another link still matches.
    const QString target = QFileInfo(QFile::decodeName(device.c_str())).canonicalFilePath();
    for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (link.canonicalFilePath() != target)
            continue;
        const std::string raw = encodePath(link.fileName());
        std::string label;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Example: the link name My\x20Disk decodes to "My Disk"; a backslash not followed by
            // x is copied as it is.
            if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
                label += static_cast<char>(std::stoi(raw.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                label += raw[i];
            }
        }
        return label;
    }
    return std::nullopt;
}

} // namespace

QString decodeName(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    // Valid UTF-8 takes the fast path; otherwise each invalid byte becomes one escape unit and
    // each valid sequence is decoded on its own. Example: bytes 61 FF 62 decode to "a", U+DCFF,
    // "b".
    if (view.isValidUtf8())
        return QString::fromUtf8(view);
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const int n = utf8Length(bytes, i);
        if (n == 0) {
            text += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            text += QString::fromUtf8(bytes.data() + i, n);
            i += static_cast<std::size_t>(n);
        }
    }
    return text;
}

std::string encodePath(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // A surrogate pair is joined into one code point before encoding, and an escape unit gives
    // back its original byte, so bytes decoded by decodeName encode back to the same bytes.
    const auto* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), s[i + 1]);
            ++i;
        } else if (isEscapedByte(char16_t(c))) {
            out += static_cast<char>(c - EscapeBase);
            continue;
        }
        const QString one = QString::fromUcs4(&c, 1);
        out += one.toUtf8().toStdString();
    }
    return out;
}

namespace {

// Marks that reorder the text around them: "abc<RLO>txt.exe" would read as
// "abcexe.txt".
bool reordersText(char32_t c)
{
    // The Arabic letter mark, the left-to-right and right-to-left marks, the embedding and
    // override controls, and the isolates.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void appendHex(QString& out, unsigned byte)
{
    out += QStringLiteral("\\x");
    // Two upper-case hex digits: byte 0x1B gives \x1B.
    out += QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

} // namespace

QString displayName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Each unit maps to a visible form: escape units show their byte as \xHH, backslashes are
        // doubled so escapes stay unambiguous, newline, tab and return use \n, \t and \r, other C0
        // controls and DEL use \xHH, and C1 controls, line and paragraph separators and
        // bidirectional marks show the hex of their UTF-8 bytes. Example: U+202E gives
        // \xE2\x80\xAE.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            out += QChar(c);
            out += QChar(s[++i]); // a character beyond the first plane
        } else if (isEscapedByte(c)) {
            appendHex(out, unsigned(c - EscapeBase));
        } else if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, c);
        } else if ((c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029 || reordersText(c)) {
            for (const char byte : QString(QChar(c)).toUtf8())
                appendHex(out, static_cast<unsigned char>(byte));
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString joinPath(const QString& parent, const QString& name)
{
    // A parent already ending in the separator, such as the root, is not given a second one.
    if (parent.endsWith(PathSeparator))
        return parent + name;
    return parent + PathSeparator + name;
}

bool matchesPattern(const QString& name, const QString& pattern)
{
    // An empty pattern, * and *.* accept every name, so *.* also matches names without a dot.
    if (pattern.isEmpty() || pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
        return true;
    // Iterative wildcard match with one back-tracking point.
    qsizetype n = 0, p = 0, star = -1, mark = 0;
    // Comparison is case-folded and ? takes any one character. On a mismatch after a star, the
    // star absorbs one more character and matching resumes. Example: *.txt against report.txt
    // widens the star until n reaches the dot at 6, then matches .txt to the end.
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == QLatin1Char('?') || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

QSet<QString> mountPoints()
{
    QSet<QString> out;
    // Mount points are decoded the same way as row text, so callers compare them with decoded
    // paths.
    for (const MountEntry& e : tessivane::MountTable())
        out.insert(decodeName(e.mountPoint));
    return out;
}

void sortNames(QStringList& names)
{
    // Sort keys are made once per name; comparing them is cheap.
    static const QCollator collator = nameCollator();
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(names[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        // Names the collation calls equal ("a" and "A") keep one order.
        return c != 0 ? c < 0 : names[a.second] < names[b.second];
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto& k : keys)
        sorted.push_back(names[k.second]);
    names = std::move(sorted);
}

bool readFolder(const QString& folder, const WalkSettings& settings, FolderEntries& out)
{
    std::string path = encodePath(folder);
    if (path.empty())
        return false;
    path = tessivane::WithoutTrailingSeparators(path);
    if (settings.followFolderLink) {
        // The folder the user typed may be a link to a folder: the browser
        // lists that folder. Nothing below it is followed.
        struct stat st {};
        // Only the typed folder's own link is resolved, to its real path; a broken link fails the
        // read.
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
            if (!real)
                return false;
            path = real.get();
        }
    }
    // Another file system met inside the tree is refused before it is touched
    // at all: asking a dead network server for the folder's attributes would
    // hang the window.
    if (settings.stayOnParentDevice && path != "/" && mountPoints().contains(decodeName(path)))
        return false;
    struct stat self {};
    if (::lstat(path.c_str(), &self) != 0 || !S_ISDIR(self.st_mode))
        return false; // gone, or a link: never entered
    // The folder must share its parent's device. A folder directly under the root has slash 0 and
    // is compared with "/"; a path without any slash fails.
    if (settings.stayOnParentDevice && path != "/") {
        const std::size_t slash = path.rfind('/');
        const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
        struct stat up {};
        if (slash == std::string::npos || ::lstat(parent.c_str(), &up) != 0 || up.st_dev != self.st_dev)
            return false;
    }
    // O_NOFOLLOW: a folder swapped for a link after it was found is not entered.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Once fdopendir succeeds the DIR owns fd and closedir closes it; on failure fd is closed by
    // hand.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), &::closedir);
    if (!dir) {
        ::close(fd);
        return false;
    }
    auto keep = [&](const char* name) { return settings.showHidden || name[0] != '.'; };
    // anyMatched records that the folder had an entry besides . and .., hidden ones included,
    // before showHidden filters them.
    out.anyMatched = false;
    // errno is cleared before each readdir so that a nonzero value after the loop means a read
    // error rather than the folder's end; names gathered before the error stay in out.
    for (errno = 0; const dirent* d = ::readdir(dir.get()); errno = 0) {
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        // d_type is used where the file system fills it; DT_UNKNOWN costs one fstatat without
        // following links, so a link to a folder counts as a file.
        bool isDir = d->d_type == DT_DIR;
        if (d->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile
            isDir = S_ISDIR(st.st_mode);
        }
        out.anyMatched = true;
        // Each kept name is decoded from its own bytes.
        if (keep(name))
            (isDir ? out.folders : out.files).push_back(nameOf(tessivane::ChildPath(path, name)));
    }
    if (errno != 0)
        return false;
    sortNames(out.folders);
    sortNames(out.files);
    return true;
}

bool walkFolder(const QString& folder, QStringList& files, QStringList& folders, const QString& pattern,
                const WalkSettings& settings)
{
    // Names are appended to files and folders without clearing them. The result is whether any
    // name matched, so an empty or fully filtered folder returns false just as a failed read does.
    FolderEntries entries;
    if (!readFolder(folder, settings, entries))
        return false;
    bool matched = false;
    for (const QString& name : std::as_const(entries.folders))
        if (matchesPattern(name, pattern)) {
            folders.push_back(name);
            matched = true;
        }
    for (const QString& name : std::as_const(entries.files))
        if (matchesPattern(name, pattern)) {
            files.push_back(name);
            matched = true;
        }
    return matched;
}

QStringList listDrives()
{
    QStringList out;
    try {
        // An exception from the drive or mount listing ends the loop and keeps whatever rows were
        // added before it.
        for (const std::string& d : tessivane::Drives())
            out.push_back(decodeName(d));
        // Network file systems are drives too (they are left out with the
        // kernel's own, having no device); read from the mount table alone,
        // so that a server that does not answer cannot hang the list.
        for (const MountEntry& e : tessivane::MountTable()) {
            const QString mp = decodeName(e.mountPoint);
            // A network mount that is also a listed drive is not added twice.
            if (isNetworkType(e.type) && !out.contains(mp))
                out.push_back(mp);
        }
    } catch (const std::exception&) {
    }
    return out;
}

QString homeFolder()
{
    // $HOME as the system gives it, the bytes and not a guess at their
    // encoding. It is not examined: a home on a server that does not answer
    // must not hang the list before the user opens it.
    const char* home = std::getenv("HOME");
    // A relative or unset HOME gives no home row, as does a HOME of only slashes.
    std::string path = home && home[0] == '/' ? std::string(home) : std::string();
    path = tessivane::WithoutTrailingSeparators(path);
    if (path.empty() || path == "/")
        return QString();
    return decodeName(path);
}

QStringList topRows()
{
    QStringList rows = listDrives();
    const QString home = homeFolder();
    // Home goes first, unless it is already one of the drives.
    if (!home.isEmpty() && !rows.contains(home))
        rows.prepend(home);
    return rows;
}

QString properCase(const QString& text)
{
    // Lower-cases everything, then raises the first letter after each whitespace: "MY USB disk"
    // becomes "My Usb Disk".
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

QString driveLabel(const QString& mountPoint)
{
    // The checks run in order: no mount entry gives Home for the home folder and an empty label
    // otherwise; a network type gives empty; a removable block device not named sr gives Floppy;
    // then the ioctl, then udev for block devices, and the generic CD Drive or Local Disc when
    // neither yields a label.
    const std::string mp = encodePath(mountPoint);
    const auto entry = mountFor(mp);
    if (!entry)
        return mountPoint == homeFolder() ? QCoreApplication::translate("FileSystemModes", "Home") : QString();
    if (isNetworkType(entry->type))
        return QString(); // a network label is not read: it could hang the window (the row reads " (/mnt/x)")
    const std::string device = std::string(baseName(entry->device));
    const bool blockDevice = entry->device.rfind("/dev/", 0) == 0;
    if (blockDevice && sysfsFlag(device, "removable") && device.rfind("sr", 0) != 0)
        return QCoreApplication::translate("FileSystemModes", "Floppy");
    const bool optical = device.rfind("sr", 0) == 0 || entry->type == "iso9660" || entry->type == "udf";
    std::optional<std::string> label = labelByIoctl(mp);
    if (!label && blockDevice)
        label = labelByUdev(entry->device);
    if (!label)
        return optical ? QCoreApplication::translate("FileSystemModes", "CD Drive")
                       : QCoreApplication::translate("FileSystemModes", "Local Disc");
    // The label is cut at its first NUL byte, and one left empty falls back like a missing one.
    const std::size_t nul = label->find('\0');
    if (nul != std::string::npos)
        label->resize(nul);
    if (label->empty())
        return optical ? QCoreApplication::translate("FileSystemModes", "CD Drive")
                       : QCoreApplication::translate("FileSystemModes", "Local Disc");
    return properCase(decodeName(*label));
}

void fillItems(ListItems& items, ListMode mode, const QString& path, const QString& filter,
               const WalkSettings& settings)
{
    // The items are cleared first, so an unhandled mode leaves the list empty.
    items.clear();
    QStringList names;
    QStringList unused;
    switch (mode) {
    case ListMode::Drives:
    case ListMode::FolderTree:
    case ListMode::FileTree:
        names = topRows();
        break;
    case ListMode::Folders:
    case ListMode::Files: {
        // The typed folder may be a link; Folders lists every subfolder, Files only the files
        // matching filter.
        WalkSettings typed = settings;
        typed.followFolderLink = true;
        if (mode == ListMode::Folders)
            walkFolder(path, unused, names, QStringLiteral("*.*"), typed);
        else
            walkFolder(path, names, unused, filter, typed);
        break;
    }
    default:
        return;
    }
    items.reserve(std::size_t(names.size()));
    // Each row starts with icon -1, not expanded, at depth 0.
    for (const QString& n : std::as_const(names))
        items.append(joinItem(n, -1, false), 0);
}

bool expandToggle(ListItems& items, int index, ListMode mode, const QString& filter, const WalkSettings& settings)
{
    if (!items.valid(index))
        return false;
    // A second call on an open row closes it; a call on a closed row opens it.
    const ItemFields current = splitItem(items.record(index));
    const QString prefix = current.text.endsWith(PathSeparator) ? current.text : current.text + PathSeparator;
    const int depth = items.depth(index);

    // Closing: the descendants follow the entry directly and share its path.
    int end = index + 1;
    // Descendants are the run of following rows deeper than this one whose records start with its
    // path plus separator. Example: /a at depth 0 with /a/b and /a/b/c below removes both, and the
    // call returns after closing.
    while (end < items.count() && items.depth(end) > depth && items.record(end).startsWith(prefix))
        ++end;
    const int removed = end - index - 1;
    items.removeRange(index + 1, removed);
    items.replace(index, joinItem(current.text, current.icon, false));
    if (removed > 0)
        return true;

    // Opening. A drive row is entered although it is a mount point; below it
    // the walk stays on the parent's file system.
    WalkSettings walk = settings;
    walk.stayOnParentDevice = depth > 0;
    FolderEntries entries;
    const bool read = readFolder(current.text, walk, entries);
    // The row is marked open even when the read fails, so a folder that cannot be read shows as
    // opened with no rows.
    items.replace(index, joinItem(current.text, current.icon, true));
    if (!read)
        return true;
    std::vector<QString> children;
    children.reserve(std::size_t(entries.folders.size() + (mode == ListMode::FileTree ? entries.files.size() : 0)));
    // Each record built in one allocation: a folder of many entries is the common heavy case.
    static const QString tail = ItemSeparator + QStringLiteral("-1") + ItemSeparator + QStringLiteral("False");
    // Each child record is its full path followed by the -1 and False fields, built in one
    // reserved string.
    auto child = [&](const QString& name) {
        QString r;
        r.reserve(prefix.size() + name.size() + tail.size());
        r.append(prefix).append(name).append(tail);
        return r;
    };
    for (const QString& name : std::as_const(entries.folders))
        children.push_back(child(name));
    // Files are added only in FileTree and filtered by the pattern; folders are added without the
    // pattern.
    if (mode == ListMode::FileTree)
        for (const QString& name : std::as_const(entries.files))
            if (matchesPattern(name, filter))
                children.push_back(child(name));
    // Children go in right after the row, one level deeper, folders before files, each group in
    // collated order.
    items.insertMany(index + 1, std::move(children), depth + 1);
    return true;
}

} // namespace appcontrols::listbox
