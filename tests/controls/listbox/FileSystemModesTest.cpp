/*
 * Tests for the list box's file-system modes, run against real temporary folders: opening and
 * closing tree rows, reading folders, turning name bytes into text and back, filename patterns,
 * drive labels, icon keys and the icon cache, and the McListBox control in its tree, folder and
 * file modes. Most tests build a ListItems by hand with joinItem, call expandToggle on one row,
 * then check the row count, each row's depth, its text and its bold flag. The ScratchTree fixture
 * gives every test a fresh, known layout, so the expected path lists can be spelled out with p().
 * The control tests open rows with openDownTo, which looks up each next row straight after
 * double-clicking the row above it.
 */
#include "ListBoxFixture.h"

#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/ItemIcons.h"

#include <QDir>
#include <QIcon>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

using namespace appcontrols::listbox;
using namespace listboxtest;

namespace {

// Uses lstat rather than stat, so a path that is itself a symlink counts as present even when its
// target is missing; callers pass raw bytes, so no text conversion stands between a row and the
// file it names.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// scratch/ holds a/ (a1/, a.txt, b.log), b/ (empty), .hidden/, f.txt, g.md,
// .h.txt and link -> a.
class ScratchTree : public ::testing::Test {
protected:
    // The expected lists in the tests below are built from this exact layout; an ASSERT that fails
    // here ends the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        QDir d(root);
        d.mkpath(QStringLiteral("a/a1"));
        d.mkpath(QStringLiteral("b"));
        d.mkpath(QStringLiteral(".hidden"));
        writeFile(root + QStringLiteral("/a/a.txt"));
        writeFile(root + QStringLiteral("/a/b.log"));
        writeFile(root + QStringLiteral("/f.txt"));
        writeFile(root + QStringLiteral("/g.md"));
        writeFile(root + QStringLiteral("/.h.txt"));
        // The link's target "a" is relative, so it resolves to scratch/a; the tests expect it to
        // be listed among the files and never entered.
        ASSERT_EQ(::symlink("a", encodePath(root + QStringLiteral("/link")).c_str()), 0);
    }

    // The scratch folder as the one root row of a tree.
    ListItems treeAtRoot() const
    {
        ListItems items;
        // Added at depth 0, so opening row 0 puts the folder's entries at depth 1 directly below
        // it.
        items.append(joinItem(root, -1, false), 0);
        return items;
    }

    // Half-open range [from, to): for example, texts(items, 1, 3) returns the texts of rows 1 and
    // 2.
    static QStringList texts(const ListItems& items, int from, int to)
    {
        QStringList out;
        for (int i = from; i < to; ++i)
            out << itemText(items.record(i));
        return out;
    }

    // Plain text joining, so p("a/a1") is root + "/a/a1", the same full path the tree rows carry.
    QString p(const char* rel) const { return root + QLatin1Char('/') + QLatin1String(rel); }

    // Each test gets its own folder from scratchTemplate(), and QTemporaryDir deletes it, links
    // and all, when the fixture is destroyed.
    QTemporaryDir dir{scratchTemplate()};
    QString root;
};

// Comparing sets ignores the order inside each group, so these tests fix only that folders come
// before files, not how either group is sorted.
QSet<QString> asSet(const QStringList& l) { return QSet<QString>(l.begin(), l.end()); }

} // namespace

TEST_F(ScratchTree, OpeningListsFoldersThenMatchingFilesAndClosingRemovesEveryDescendant)
{
    struct Case {
        ListMode mode;
        QString filter;
        bool hidden;
        QStringList folders;
        QStringList files;
    };
    // The filter applies to files only: "*.txt" still lists a and b. Hidden entries appear only
    // when showHidden is set. The folder tree lists no files at all, and the link is counted with
    // the files.
    const QList<Case> cases = {
        {ListMode::FileTree, QStringLiteral("*.*"), false, {p("a"), p("b")}, {p("f.txt"), p("g.md"), p("link")}},
        {ListMode::FileTree, QStringLiteral("*.txt"), false, {p("a"), p("b")}, {p("f.txt")}},
        {ListMode::FileTree,
         QStringLiteral("*.*"),
         true,
         {p("a"), p("b"), p(".hidden")},
         {p("f.txt"), p("g.md"), p("link"), p(".h.txt")}},
        {ListMode::FolderTree, QStringLiteral("*.*"), false, {p("a"), p("b")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        SCOPED_TRACE(c.filter.toStdString());
        ListItems items = treeAtRoot();
        WalkSettings w;
        w.showHidden = c.hidden;
        // Opening returns true and makes the opened row bold, while every inserted row at depth 1
        // stays plain.
        ASSERT_TRUE(expandToggle(items, 0, c.mode, c.filter, w));
        EXPECT_TRUE(splitItem(items.record(0)).bold);
        // One row for the root plus its entries; for the first case that is 1 + 2 + 3 = 6.
        ASSERT_EQ(items.count(), 1 + c.folders.size() + c.files.size());
        const int nf = int(c.folders.size());
        EXPECT_EQ(asSet(texts(items, 1, 1 + nf)), asSet(c.folders)) << "folders come first";
        EXPECT_EQ(asSet(texts(items, 1 + nf, items.count())), asSet(c.files));
        for (int i = 1; i < items.count(); ++i) {
            EXPECT_EQ(items.depth(i), 1);
            EXPECT_FALSE(splitItem(items.record(i)).bold);
        }

        // Open a, then close the root: a's rows go too.
        const int a = texts(items, 0, items.count()).indexOf(p("a"));
        // Opening a puts a1 directly below a at depth 2 in every case, the folder tree included,
        // because a1 is a folder.
        ASSERT_TRUE(expandToggle(items, a, c.mode, c.filter, w));
        EXPECT_EQ(itemText(items.record(a + 1)), p("a/a1"));
        EXPECT_EQ(items.depth(a + 1), 2);
        // Toggling the root again closes it: its depth-1 rows go, and so do a's depth-2 rows,
        // leaving one plain row.
        ASSERT_TRUE(expandToggle(items, 0, c.mode, c.filter, w));
        EXPECT_EQ(items.count(), 1);
        EXPECT_FALSE(splitItem(items.record(0)).bold);
    }
}

TEST_F(ScratchTree, ClosingAnEntryWhoseDescendantsAreTheLastRowsAndStopsAtASibling)
{
    ListItems items = treeAtRoot();
    // This row is at depth 0 and its text begins with root's text, so the close must stop at a
    // row's depth and not at a text prefix, or the sibling would be removed as well.
    items.append(joinItem(root + QStringLiteral("-sibling"), -1, false), 0); // shares the prefix text, not the path
    ASSERT_TRUE(expandToggle(items, 0, ListMode::FileTree, QStringLiteral("*.*"), {}));
    const int opened = items.count();
    EXPECT_EQ(itemText(items.record(opened - 1)), root + QStringLiteral("-sibling"));
    ASSERT_TRUE(expandToggle(items, 0, ListMode::FileTree, QStringLiteral("*.*"), {}));
    EXPECT_EQ(items.count(), 2);

    // Now the opened entry's rows are the last ones.
    ListItems last;
    // This row only pushes root down to row 1, so that once root is open its descendants run to
    // the end of the list with no sibling after them.
    last.append(joinItem(QStringLiteral("/nonexistent-first"), -1, false), 0);
    last.append(joinItem(root, -1, false), 0);
    ASSERT_TRUE(expandToggle(last, 1, ListMode::FileTree, QStringLiteral("*.*"), {}));
    ASSERT_GT(last.count(), 2);
    // Closing must then remove every row through the last one and leave exactly the two top rows.
    ASSERT_TRUE(expandToggle(last, 1, ListMode::FileTree, QStringLiteral("*.*"), {}));
    EXPECT_EQ(last.count(), 2);
    EXPECT_FALSE(splitItem(last.record(1)).bold);
}

TEST_F(ScratchTree, LinksFilesAndEmptyFoldersAreNeverEnteredButTurnBold)
{
    // b is empty, link points at a folder but is not followed, and f.txt is a file; in each case
    // opening adds nothing yet still marks the row bold.
    for (const char* rel : {"link", "f.txt", "b"}) {
        SCOPED_TRACE(rel);
        ListItems items;
        items.append(joinItem(root, -1, false), 0);
        items.append(joinItem(p(rel), -1, false), 1);
        ASSERT_TRUE(expandToggle(items, 1, ListMode::FileTree, QStringLiteral("*.*"), {}));
        EXPECT_EQ(items.count(), 2) << "nothing added below it";
        EXPECT_TRUE(splitItem(items.record(1)).bold);
        // A second double click tries again and stays bold.
        ASSERT_TRUE(expandToggle(items, 1, ListMode::FileTree, QStringLiteral("*.*"), {}));
        EXPECT_EQ(items.count(), 2);
        EXPECT_TRUE(splitItem(items.record(1)).bold);
    }
}

TEST_F(ScratchTree, AFolderRemovedWhileOpenClosesAndThenOpensToNothing)
{
    ListItems items = treeAtRoot();
    ASSERT_TRUE(expandToggle(items, 0, ListMode::FileTree, QStringLiteral("*.*"), {}));
    const int a = texts(items, 0, items.count()).indexOf(p("a"));
    ASSERT_TRUE(expandToggle(items, a, ListMode::FileTree, QStringLiteral("*.*"), {}));
    const int withA = items.count();
    // Removes a together with a1, a.txt and b.log, the three rows that opening a had added.
    ASSERT_TRUE(QDir(p("a")).removeRecursively());
    // This toggle closes a and drops those three rows, even though the folder they came from no
    // longer exists.
    ASSERT_TRUE(expandToggle(items, a, ListMode::FileTree, QStringLiteral("*.*"), {}));
    EXPECT_EQ(items.count(), withA - 3);
    // The next toggle reopens a onto a folder that cannot be read, so the count stays at withA - 3
    // while a turns bold.
    ASSERT_TRUE(expandToggle(items, a, ListMode::FileTree, QStringLiteral("*.*"), {}));
    EXPECT_EQ(items.count(), withA - 3);
    EXPECT_TRUE(splitItem(items.record(a)).bold);
}

TEST(FileSystemWalk, AFolderOnAnotherFileSystemIsListedButNotEnteredBelowADrive)
{
    // /proc lies on a file system of its own under "/".
    FolderEntries entries;
    // With stayOnParentDevice set, readFolder refuses a folder on a different device from its
    // parent; with default settings it reads /proc.
    WalkSettings stay;
    stay.stayOnParentDevice = true;
    EXPECT_FALSE(readFolder(QStringLiteral("/proc"), stay, entries));
    EXPECT_TRUE(readFolder(QStringLiteral("/proc"), WalkSettings{}, entries)) << "a drive row is its own mount point";

    ListItems items;
    items.append(joinItem(QStringLiteral("/"), -1, false), 0);
    items.append(joinItem(QStringLiteral("/proc"), -1, false), 1);
    // Even with default settings, expandToggle refuses /proc as a row below "/", so nothing is
    // inserted and the count stays at 2.
    ASSERT_TRUE(expandToggle(items, 1, ListMode::FileTree, QStringLiteral("*.*"), {}));
    EXPECT_EQ(items.count(), 2);
}

TEST(FileSystemWalk, HostileNamesComeBackAsTheirExactBytes)
{
    QTemporaryDir dir(scratchTemplate());
    ASSERT_TRUE(dir.isValid());
    const std::string root = encodePath(dir.path());
    // Each name is written as raw bytes. The 255-byte name and the name given with an explicit
    // length test the length and the exact bytes that the walk must keep.
    const std::vector<std::string> names = {"new\nline",           std::string("bad\xff\xfe", 5),
                                            std::string(255, 'n'), "amp&ersand",
                                            "tab\tand space ",     "\xc3\xa9t\xc3\xa9"};
    for (const std::string& n : names)
        writeBytes(root + "/" + n);

    ListItems items;
    items.append(joinItem(dir.path(), -1, false), 0);
    ASSERT_TRUE(expandToggle(items, 0, ListMode::FileTree, QStringLiteral("*.*"), {}));
    ASSERT_EQ(items.count(), 1 + int(names.size()));
    // A set, because the test checks which names come back and not the order they are listed in.
    std::set<std::string> seen;
    for (int i = 1; i < items.count(); ++i) {
        const std::string bytes = encodePath(itemText(items.record(i)));
        EXPECT_TRUE(exists(bytes)) << bytes;
        // Removes the root and its separating slash, leaving only the entry's own name bytes to
        // compare with the names written.
        seen.insert(bytes.substr(root.size() + 1));
    }
    EXPECT_EQ(seen, std::set<std::string>(names.begin(), names.end()));
    // Not every name survives the text round trip of the folder's own removal.
    for (const std::string& n : names)
        ::unlink((root + "/" + n).c_str());
}

TEST(FileSystemWalk, NamesTranslateBothWays)
{
    // Whatever text decodeName makes of a byte string, encodePath must give back the same bytes,
    // the empty string included.
    const std::vector<std::string> samples = {"",
                                              "plain",
                                              "\xc3\xa9",
                                              std::string("\x80", 1),
                                              "a\xed\xa0\x80z",
                                              "\xf0\x9f\x98\x80",
                                              std::string("\xc0\xaf", 2),
                                              "x\xffy"};
    for (const std::string& s : samples)
        EXPECT_EQ(encodePath(decodeName(s)), s);
    // Well-formed multibyte input decodes to the characters it encodes.
    EXPECT_EQ(decodeName("\xc3\xa9t\xc3\xa9"), QStringLiteral("été"));
}

TEST(FileSystemWalk, PatternsMatchLikeTheListsFilter)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // "*.*" matches any name, even one without a dot or an empty one. Any other pattern must cover
    // the whole name ("a.txt.bak" fails "*.txt"), ? stands for exactly one character ("abc" fails
    // "a?"), and case is ignored.
    const Case cases[] = {
        {"Makefile", "*.*", true}, {"a.txt", "*.txt", true}, {"a.txt.bak", "*.txt", false},
        {"a.TXT", "*.txt", true}, // without regard to case
        {"B.TXT", "*.Txt", true},  {"a.txt", "A?TXT", true}, {"ab", "a?", true},
        {"abc", "a?", false},      {"x", "*", true},         {"note.txt", "n*e.t?t", true},
        {"", "*.*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.match)
            << c.name << " " << c.pattern;
}

TEST(FileSystemWalk, WalkFolderIsFalseWhenNothingMatchesAndLeavesTheListsAlone)
{
    QTemporaryDir dir(scratchTemplate());
    writeFile(dir.path() + QStringLiteral("/a.md"));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    QStringList files{QStringLiteral("kept")}, folders;
    // With no match walkFolder returns false and leaves what the caller's lists already held, so
    // "kept" is still the only entry.
    EXPECT_FALSE(walkFolder(dir.path(), files, folders, QStringLiteral("*.txt"), {}));
    EXPECT_EQ(files, QStringList{QStringLiteral("kept")});
    // Folders come back as bare names such as "sub", not as full paths.
    EXPECT_TRUE(walkFolder(dir.path(), files, folders, QStringLiteral("*.*"), {}));
    EXPECT_EQ(folders, QStringList{QStringLiteral("sub")});
    EXPECT_FALSE(walkFolder(dir.path() + QStringLiteral("/missing"), files, folders, QStringLiteral("*.*"), {}));
}

TEST(FileSystemWalk, AFolderWithoutReadPermissionGivesNothing)
{
    // The superuser can read through any permission bits, so the locked folder would be readable
    // and the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    QTemporaryDir dir(scratchTemplate());
    const QString locked = dir.path() + QStringLiteral("/locked");
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    writeFile(locked + QStringLiteral("/x"));
    ::chmod(encodePath(locked).c_str(), 0);
    ListItems items;
    items.append(joinItem(locked, -1, false), 0);
    // Opening an unreadable folder still reports success and adds no rows; mode 0700 is given back
    // afterwards so the temporary folder can delete what is inside it.
    EXPECT_TRUE(expandToggle(items, 0, ListMode::FileTree, QStringLiteral("*.*"), {}));
    EXPECT_EQ(items.count(), 1);
    ::chmod(encodePath(locked).c_str(), 0700);
}

TEST(DriveLabels, LabelsAreInProperCaseAndUnknownMountsHaveNone)
{
    // Each word gets a capital first letter and lower case for the rest, while runs of spaces and
    // digits stay as they are ("backup  disk2" gives "Backup  Disk2").
    EXPECT_EQ(properCase(QStringLiteral("MY DATA")), QStringLiteral("My Data"));
    EXPECT_EQ(properCase(QStringLiteral("backup  disk2")), QStringLiteral("Backup  Disk2"));
    EXPECT_EQ(driveLabel(QStringLiteral("/no/such/mount")), QString());
    EXPECT_FALSE(driveLabel(QStringLiteral("/")).isEmpty());
}

TEST(ItemIcons, KeysFollowTheExtensionAndKeepFoldersAndLinksApart)
{
    // A file's key is its extension in lower case, and "default" when it has none. For
    // "/x.d/README" the key is "d/readme": the dot in the folder name counts, and the rest of the
    // path follows it.
    EXPECT_EQ(iconKey(QStringLiteral("/x/Notes.TXT"), EntryKind::File), QStringLiteral("txt"));
    EXPECT_EQ(iconKey(QStringLiteral("/x/Makefile"), EntryKind::File), QStringLiteral("default"));
    EXPECT_EQ(iconKey(QStringLiteral("/x.d/README"), EntryKind::File), QStringLiteral("d/readme"));
    EXPECT_EQ(iconKey(QStringLiteral("/boot"), EntryKind::Drive), QStringLiteral("/boot"));
    EXPECT_NE(iconKey(QStringLiteral("/x/sub"), EntryKind::Folder), QStringLiteral("default"));
    EXPECT_NE(iconKey(QStringLiteral("/x/sub"), EntryKind::Folder), iconKey(QStringLiteral("/x/ln"), EntryKind::Link));
    // A mount point is known as a folder without asking its file system.
    const QSet<QString> mounts{QStringLiteral("/net/dead-server")};
    // Only membership in the mounts set decides here: the path does not exist, and without the set
    // the same path is a File.
    EXPECT_EQ(entryKindOf(QStringLiteral("/net/dead-server"), false, mounts), EntryKind::Folder);
    EXPECT_EQ(entryKindOf(QStringLiteral("/net/dead-server"), false, {}), EntryKind::File) << "missing: a file";
    EXPECT_EQ(entryKindOf(QStringLiteral("/"), true, {}), EntryKind::Drive);
    // mountPoints() reads the system's current mount table, in which /proc appears on Linux.
    EXPECT_TRUE(mountPoints().contains(QStringLiteral("/proc")));
    EXPECT_TRUE(isPerFileKey(QStringLiteral("exe")));
    EXPECT_FALSE(isPerFileKey(QStringLiteral("txt")));
}

TEST(ItemIcons, TheThemeAnswersOncePerKeyAndAFifoDoesNotStallIt)
{
    // The returned theme name only goes into the failure message.
    const QString theme = ensureIconTheme();
    EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("folder"))) << theme.toStdString();

    QTemporaryDir dir(scratchTemplate());
    const QString fifo = dir.path() + QStringLiteral("/pipe.txt");
    // Opening a FIFO for reading blocks until a writer appears, so the cache must pick its icon by
    // name alone; if it opened the file, this test would hang.
    ASSERT_EQ(::mkfifo(encodePath(fifo).c_str(), 0600), 0);
    writeFile(dir.path() + QStringLiteral("/a.txt"));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));

    IconCache cache;
    // The last argument picks the size: 0 gives SmallIconSize here, and after a clear 1 gives
    // LargeIconSize.
    const QImage folder = cache.get(dir.path() + QStringLiteral("/sub"), EntryKind::Folder, 0);
    EXPECT_EQ(folder.size(), QSize(SmallIconSize, SmallIconSize));
    const QImage txt = cache.get(fifo, EntryKind::File, 0);
    EXPECT_FALSE(txt.isNull());
    const int asked = cache.lookups();
    // a.txt shares the "txt" key with pipe.txt, so the theme is not queried again and lookups()
    // does not change.
    cache.get(dir.path() + QStringLiteral("/a.txt"), EntryKind::File, 0);
    EXPECT_EQ(cache.lookups(), asked) << "same extension: from the cache";
    EXPECT_EQ(cache.get(dir.path() + QStringLiteral("/sub"), EntryKind::Folder, 1).size(),
              QSize(SmallIconSize, SmallIconSize))
        << "cached under its key whatever the size; the size change empties the cache";
    // Only after clear does the size-1 request render again, this time at the large size.
    cache.clear();
    EXPECT_EQ(cache.get(dir.path() + QStringLiteral("/sub"), EntryKind::Folder, 1).size(),
              QSize(LargeIconSize, LargeIconSize));
}

// The home folder's row is the user's home, the other drives disks.
TEST(ItemIcons, TheHomeRowShowsTheHomeIcon)
{
    ensureIconTheme();
    // Without both icons there is nothing to compare with, so the test is skipped rather than
    // failed.
    if (!QIcon::hasThemeIcon(QStringLiteral("user-home")) || !QIcon::hasThemeIcon(QStringLiteral("drive-harddisk")))
        GTEST_SKIP() << "the icon theme has no home or disk icon";
    // Renders at a device pixel ratio of 1.0, so the pixels can be compared exactly with the
    // cache's images.
    const auto themed = [](const char* name) {
        return QIcon::fromTheme(QLatin1String(name)).pixmap(QSize(SmallIconSize, SmallIconSize), 1.0).toImage();
    };
    IconCache cache;
    EXPECT_EQ(cache.get(QDir::homePath(), EntryKind::Drive, 0), themed("user-home"));
    // A trailing slash still names the home folder and gets the same icon.
    EXPECT_EQ(cache.get(QDir::homePath() + QLatin1Char('/'), EntryKind::Drive, 0), themed("user-home"));
    EXPECT_EQ(cache.get(QStringLiteral("/"), EntryKind::Drive, 0), themed("drive-harddisk"));
}

// --- the control in the tree mode ---------------------------------------------

namespace {

// The drive the path lies on: the longest mount point that starts it.
QString driveOf(const QString& path)
{
    // A drive matches when the path equals it or starts with it plus "/"; "/" already ends in its
    // separator. The longest match wins: for "/home/u/x" with drives "/" and "/home", the result
    // is "/home", and "/home2" does not count as lying under "/home".
    QString best;
    for (const QString& d : listDrives())
        if ((path == d || path.startsWith(d == QLatin1String("/") ? d : d + QLatin1Char('/'))) &&
            d.size() > best.size())
            best = d;
    return best;
}

// Opens the tree from the path's drive down to the path itself.
void openDownTo(McListBox& list, const QString& path)
{
    // Starts at the drive row, because the tree mode's top rows are drives; the assert fails if
    // the path lies on no drive.
    QString at = driveOf(path);
    ASSERT_FALSE(at.isEmpty());
    int row = rowOf(list, at);
    ASSERT_GE(row, 0) << at.toStdString();
    doubleClickRow(list, row);
    // The path below the drive, split into names: for drive "/" and path "/tmp/s", this gives
    // "tmp" and then "s", and each is joined on and double-clicked in turn.
    const QStringList rest = path.mid(at.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : rest) {
        at = joinPath(at, part);
        row = rowOf(list, at);
        ASSERT_GE(row, 0) << at.toStdString();
        doubleClickRow(list, row);
    }
}

} // namespace

TEST_F(ScratchTree, TheTreeModeListsTheDrivesAndGivesFullPathsThroughText)
{
    host::PropertyBag bag;
    // Mode 5 is the tree mode this test is named for; Path is set first, and as the test shows
    // below, it keeps that value while the mode ignores it.
    bag.set(QStringLiteral("Mode"), std::int32_t(5));
    bag.set(QStringLiteral("Path"), QStringLiteral("/usr/"));
    bag.set(QStringLiteral("ShowIcon"), true);
    McListBox list;
    list.resize(274, 246);
    list.readProperties(bag);
    list.show();

    // The home folder's row first (when $HOME names one), then the drives, "/" first.
    const QStringList drives = topRows();
    ASSERT_EQ(list.ListCount(), drives.size());
    EXPECT_EQ(list.List(0), drives.first());
    EXPECT_EQ(list.List(rowOf(list, QStringLiteral("/"))), QStringLiteral("/"));
    list.setPath(QStringLiteral("/etc/"));
    EXPECT_EQ(list.Path(), QStringLiteral("/usr/")) << "Path is ignored in Mode 5";
    list.AddItem(QStringLiteral("x"));
    EXPECT_EQ(list.ListCount(), drives.size()) << "AddItem does nothing outside Mode 0";

    list.setListIndex(rowOf(list, QStringLiteral("/")));
    EXPECT_EQ(list.Text(), QStringLiteral("/"));

    openDownTo(list, root);
    const int rootRow = rowOf(list, root);
    ASSERT_GE(rootRow, 0);
    EXPECT_TRUE(list.ListBold(rootRow));
    const int a = rowOf(list, p("a"));
    ASSERT_GT(a, rootRow);
    // The spy checks that a double click that opens a row still emits DbClick exactly once.
    QSignalSpy dbClick(&list, &McListBox::DbClick);
    doubleClickRow(list, a);
    EXPECT_EQ(dbClick.count(), 1);
    const int file = rowOf(list, p("a/a.txt"));
    ASSERT_GT(file, a);
    list.setListIndex(file);
    EXPECT_EQ(list.Text(), p("a/a.txt"));
    // TextPath gives the row's path as bytes, the same bytes encodePath makes from the shown text.
    EXPECT_EQ(list.TextPath(), encodePath(p("a/a.txt")));

    // Closing the drive row removes everything below it that lies on it.
    const int drive = rowOf(list, driveOf(root));
    // Double-clicking the open drive row closes it, and every row opened below it is removed, so
    // only the top rows are left.
    doubleClickRow(list, drive);
    EXPECT_EQ(list.ListCount(), drives.size());
    EXPECT_FALSE(list.ListBold(drive));
}

TEST_F(ScratchTree, FolderAndFileModesListBareNames)
{
    auto list = makeList();
    list->setPath(root); // gets its separator
    EXPECT_EQ(list->Path(), root + QLatin1Char('/'));
    list->setFilter(QStringLiteral("*.txt"));
    // Mode 2 lists bare folder names and ignores the filter, so a and b appear even under "*.txt".
    list->setMode(2);
    QStringList names;
    for (int i = 0; i < list->ListCount(); ++i)
        names << list->List(i);
    EXPECT_EQ(asSet(names), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")})) << "the filter hides no folder";
    // Mode 3 lists matching files by bare name: f.txt only, because a.txt lies inside a and .h.txt
    // is hidden.
    list->setMode(3);
    ASSERT_EQ(list->ListCount(), 1);
    list->setListIndex(0);
    EXPECT_EQ(list->Text(), QStringLiteral("f.txt"));
    // A new path reloads the list at once; b is empty, so the count drops to zero.
    list->setPath(p("b"));
    EXPECT_EQ(list->ListCount(), 0) << "an empty folder";
    // Mode 1 lists the same top rows as the tree, and mode 0 starts out empty.
    list->setMode(1);
    EXPECT_EQ(list->ListCount(), topRows().size());
    list->setMode(0);
    EXPECT_EQ(list->ListCount(), 0);
}

TEST(FileSystemWalk, TheTreeDrawsHostileNamesWithoutTrouble)
{
    QTemporaryDir dir(scratchTemplate());
    const std::string root = encodePath(dir.path());
    // Names that are hard to draw; the test passes if opening, choosing and hovering over each one
    // keeps the list working and gives back the exact bytes.
    const std::vector<std::string> names = {"new\nline", std::string("bad\xff", 4), std::string(255, 'w'), "&&amp"};
    for (const std::string& n : names)
        writeBytes(root + "/" + n);
    auto list = makeList(274, 246);
    list->setShowIcon(true);
    list->setMode(5);
    const int before = list->ListCount();
    openDownTo(*list, dir.path());
    EXPECT_GE(list->ListCount(), before + int(names.size()));
    for (const std::string& n : names) {
        const int row = rowOf(*list, joinPath(dir.path(), decodeName(n)));
        ASSERT_GE(row, 0);
        list->setListIndex(row);
        EXPECT_EQ(list->TextPath(), root + "/" + n);
        // rowPoint takes a visible position, so the list index is offset by topRow() before the
        // mouse is moved over the row.
        QTest::mouseMove(list.get(), rowPoint(*list, row - list->topRow()));
    }
    for (const std::string& n : names)
        ::unlink((root + "/" + n).c_str());
}

TEST(ItemIcons, AMissingIconThemeLeavesTheListDrawing)
{
    IconCache cache; // picks a theme now
    // QIcon's theme name and search paths are process-wide, so they are saved here and restored at
    // the end for the tests that follow.
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QTemporaryDir nowhere(scratchTemplate());
    // An empty search folder and an unknown theme name leave the theme with no icons at all.
    QIcon::setThemeSearchPaths({nowhere.path()});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));

    // The theme has no pictures: the style's stand in, or none; nothing fails.
    cache.clear();
    // clear() makes these calls query the broken theme afresh; they must return without failing,
    // with no check on what image they give.
    cache.get(nowhere.path(), EntryKind::Folder, 0);
    cache.get(nowhere.path() + QStringLiteral("/x.txt"), EntryKind::File, 0);
    // A new list finds an installed theme again and draws its drives.
    auto list = makeList(274, 246);
    list->setShowIcon(true);
    list->setMode(5);
    list->setListIndex(0);
    EXPECT_GT(list->ListCount(), 0);

    // Restored last, because the cache and the list above depend on these settings.
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
}
