// The tree reads opened folders off the windows' thread: rows come in as
// they are read, in the order the tree shows them, and a folder whose file
// system does not answer leaves the list working. These tests only list.
#include "ListBoxFixture.h"

#include "app/controls/listbox/DetachedWork.h"
#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/TreeReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

using namespace appcontrols::listbox;
using namespace listboxtest;

namespace {

QStringList rowTexts(const McListBox& list, int from, int to)
{
    QStringList out;
    for (int i = from; i < to; ++i)
        out << list.List(i);
    return out;
}

// The drive the path lies on: the longest mount point that starts it.
QString driveOf(const QString& path)
{
    QString best;
    for (const QString& d : listDrives())
        if ((path == d || path.startsWith(d == QLatin1String("/") ? d : d + QLatin1Char('/'))) &&
            d.size() > best.size())
            best = d;
    return best;
}

// Opens the tree from the path's drive down to the path itself, waiting
// for each level's rows.
void openDownTo(McListBox& list, const QString& path)
{
    QString at = driveOf(path);
    ASSERT_FALSE(at.isEmpty());
    int row = rowOf(list, at);
    ASSERT_GE(row, 0) << at.toStdString();
    doubleClickRow(list, row);
    for (const QString& part : path.mid(at.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at = joinPath(at, part);
        row = rowOf(list, at);
        ASSERT_GE(row, 0) << at.toStdString();
        doubleClickRow(list, row);
    }
}

// A folder whose names a person sorts otherwise than bytes do: folders
// first, then files, each in the user's order (case aside, numbers by value).
class NamedFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        QDir d(root);
        for (const char* folder : {"b", "A10", "a2", "c1", "C3"})
            ASSERT_TRUE(d.mkpath(QLatin1String(folder)));
        for (const char* inside : {"a2/z", "a2/y.txt"}) {
            if (QByteArray(inside).endsWith(".txt"))
                writeFile(root + QLatin1Char('/') + QLatin1String(inside));
            else
                ASSERT_TRUE(d.mkpath(QLatin1String(inside)));
        }
        for (const char* file : {"f10.txt", "F2.txt", "e.md", "d1.txt"})
            writeFile(root + QLatin1Char('/') + QLatin1String(file));
    }
    QString p(const char* name) const { return joinPath(root, QLatin1String(name)); }
    QStringList paths(std::initializer_list<const char*> names) const
    {
        QStringList out;
        for (const char* n : names)
            out << p(n);
        return out;
    }

    QTemporaryDir dir{scratchTemplate()};
    QString root;
};

} // namespace

// One entry a batch: every entry arrives on its own and is put in its place.
// A sub-folder opened while its folder is still coming keeps its own rows
// below it, and the folder's later entries go round them.
TEST_F(NamedFolder, RowsArriveInTheTreesOrderAroundAnOpenedSubFolder)
{
    auto list = makeList(274, 600);
    list->setMode(5);
    const QString parent = QFileInfo(root).path();
    openDownTo(*list, parent);
    int rootRow = rowOf(*list, root);
    ASSERT_GE(rootRow, 0);

    list->treeReader().setPace(StreamPace{1, std::numeric_limits<int>::max(), false});
    // As soon as "a2" has come, the user opens it.
    bool openedA2 = false;
    int arrivals = 0;
    QObject::connect(list.get(), &McListBox::rowsInserted, list.get(), [&](const QList<int>& rows) {
        ++arrivals;
        const int a2 = rowOf(*list, p("a2"));
        if (!openedA2 && a2 >= 0) {
            openedA2 = true;
            list->setListIndex(a2);
            QTest::keyClick(list.get(), Qt::Key_Right);
        }
        for (const int r : rows)
            EXPECT_TRUE(list->items().valid(r));
    });
    doubleClickRow(*list, rootRow);
    EXPECT_GE(arrivals, 9) << "each entry came as a batch of its own";
    ASSERT_TRUE(openedA2);

    rootRow = rowOf(*list, root);
    const int end = subtreeEnd(list->items(), rootRow);
    EXPECT_EQ(rowTexts(*list, rootRow + 1, end), paths({"a2", "a2/z", "a2/y.txt", "A10", "b", "c1", "C3", "d1.txt",
                                                      "e.md", "F2.txt", "f10.txt"}));
    EXPECT_TRUE(list->ListBold(rowOf(*list, p("a2"))));
    EXPECT_EQ(list->items().depth(rowOf(*list, p("a2/z"))), list->items().depth(rootRow) + 2);
    EXPECT_FALSE(list->readingFolders());
}

// The folder tree lists the folders alone, and the file tree its files
// through the filter; the current row, below the opened folder, stays the
// row it was (its index moves with it), and so does the view.
TEST_F(NamedFolder, TheCurrentRowFollowsItsRowWhenRowsComeAboveIt)
{
    const struct {
        int mode;
        const char* filter;
        QStringList expected;
    } cases[] = {
        {4, "*.*", paths({"a2", "A10", "b", "c1", "C3"})},
        {5, "*.TXT", paths({"a2", "A10", "b", "c1", "C3", "d1.txt", "F2.txt", "f10.txt"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto list = makeList(274, 600);
        list->setMode(c.mode);
        list->setFilter(QLatin1String(c.filter));
        openDownTo(*list, root);
        const int rootRow = rowOf(*list, root);
        const int end = subtreeEnd(list->items(), rootRow);
        EXPECT_EQ(rowTexts(*list, rootRow + 1, end), c.expected);

        // Closed again; a row below it is chosen while it opens.
        list->setListIndex(rootRow);
        QTest::keyClick(list.get(), Qt::Key_Left);
        ASSERT_EQ(subtreeEnd(list->items(), rootRow), rootRow + 1);
        const int below = rootRow + 1;
        if (below >= list->ListCount())
            continue; // nothing below the folder to follow
        const QString chosen = list->List(below);
        QTest::keyClick(list.get(), Qt::Key_Plus);
        list->setListIndex(below);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->readingFolders(); }, ReadingTimeoutMs));
        EXPECT_EQ(list->Text(), chosen) << "the current row is the one chosen";
        EXPECT_EQ(list->ListIndex(), below + int(c.expected.size()));
        EXPECT_EQ(list->SelCount(), 1);
        EXPECT_EQ(list->SelItem(0), list->ListIndex());
    }
}

// A reading dropped because its row was closed, or whose list is gone,
// hands nothing over: the worker ends by itself.
TEST(DetachedWork, ResultsOfDroppedWorkAreNeverDelivered)
{
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    bool refused = false;
    bool ended = false;
    int delivered = 0;
    auto work = std::make_unique<DetachedWork>();
    const DetachedWork::Id id = work->start([&](DetachedWork::Id, const DetachedWork::Post& post) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        refused = !post([&] { ++delivered; });
        ended = true;
        cv.notify_all();
    });
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(work->isRunning(id));
    work.reset(); // the owner goes while its worker waits
    {
        std::unique_lock lock(m);
        release = true;
        cv.notify_all();
        cv.wait(lock, [&] { return ended; });
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(refused);
    EXPECT_EQ(delivered, 0);
}

// --- a file system that does not answer ----------------------------------------

namespace {

// A small FAT image mounted through the FUSE driver, whose program can be
// stopped so that every access to the mount waits. A watchdog lets the
// program go on after a while whatever happens, so that a failing test
// cannot leave a mount that hangs whoever touches it.
class StoppedMount : public ::testing::Test {
protected:
    static constexpr int WatchdogMs = 60000;
    static constexpr int MountTimeoutMs = 10000;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting needs root";
        const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")};
        fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), sbin);
        if (fusefat.isEmpty() || fusermount.isEmpty() || mkfs.isEmpty() || !QFile::exists(QStringLiteral("/dev/fuse")))
            GTEST_SKIP() << "no FUSE FAT driver here (scripts/setup's storage group installs it)";
        ASSERT_TRUE(dir.isValid());
        image = dir.filePath(QStringLiteral("fat.img"));
        at = dir.filePath(QStringLiteral("mnt"));
        ASSERT_TRUE(QDir().mkpath(at));
        {
            QFile f(image);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(ImageBytes));
        }
        ASSERT_EQ(QProcess::execute(mkfs, {QStringLiteral("-n"), QStringLiteral("SLOWVOL"), image}), 0);
        driver.setProgram(fusefat);
        driver.setArguments({QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("rw+"), image, at});
        driver.start();
        ASSERT_TRUE(driver.waitForStarted());
        pid = driver.processId();
        if (!QTest::qWaitFor([&] { return mountPoints().contains(at); }, MountTimeoutMs))
            GTEST_SKIP() << "FUSE mounts do not work here";
        mounted = true;
        ASSERT_TRUE(QDir(at).mkpath(QStringLiteral("inside")));
        writeFile(at + QStringLiteral("/note.txt"));
        watchdog = std::thread([this] {
            std::unique_lock lock(watchdogMutex);
            if (!watchdogCv.wait_for(lock, std::chrono::milliseconds(WatchdogMs), [this] { return finished; }))
                ::kill(pid, SIGCONT);
        });
    }

    void TearDown() override
    {
        if (pid > 0)
            ::kill(pid, SIGCONT);
        if (watchdog.joinable()) {
            {
                std::lock_guard lock(watchdogMutex);
                finished = true;
            }
            watchdogCv.notify_all();
            watchdog.join();
        }
        if (mounted) {
            EXPECT_TRUE(unmount());
        }
        if (driver.state() != QProcess::NotRunning && !driver.waitForFinished(MountTimeoutMs)) {
            driver.kill();
            driver.waitForFinished();
        }
    }

    void stop() { ASSERT_EQ(::kill(pid, SIGSTOP), 0); }
    void resume() { ASSERT_EQ(::kill(pid, SIGCONT), 0); }

    // Unmounts once nothing uses the mount any more: a worker of a list
    // that is gone holds the folder open until its reading returns.
    bool unmount()
    {
        mounted = !QTest::qWaitFor(
            [&] { return QProcess::execute(fusermount, {QStringLiteral("-u"), QStringLiteral("-q"), at}) == 0; },
            MountTimeoutMs);
        return !mounted;
    }

    static constexpr qint64 ImageBytes = 2 * 1024 * 1024;
    QTemporaryDir dir;
    QString fusefat, fusermount, image, at;
    QProcess driver;
    pid_t pid = 0;
    bool mounted = false;
    std::thread watchdog;
    std::mutex watchdogMutex;
    std::condition_variable watchdogCv;
    bool finished = false;
};

} // namespace

// The mount's program is stopped: its drive row draws without its label,
// opening it says "reading…" and then "not answering", while the list
// goes on taking keys and clicks; it closes, and its list can go, with the
// reading still hanging. When the program goes on, a reading still wanted
// brings its rows, and the label comes.
TEST_F(StoppedMount, AFolderThatDoesNotAnswerLeavesTheListWorking)
{
    stop();
    auto list = makeList(274, 400);
    list->setShowIcon(true);
    list->setMode(5);
    int drive = rowOf(*list, at);
    ASSERT_GE(drive, 0);
    const int drives = list->ListCount();
    EXPECT_EQ(list->driveRowLabel(at), QString()) << "the label is being read";

    list->setListIndex(drive);
    QTest::mouseDClick(list.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*list, drive - list->topRow()));
    EXPECT_EQ(list->rowStatus(drive), QStringLiteral("reading…"));
    EXPECT_TRUE(list->ListBold(drive));
    EXPECT_EQ(list->ListCount(), drives);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->rowStatus(drive) == QStringLiteral("not answering"); },
                                TreeReader::NotAnsweringMs * 3));

    // The list answers: keys move the current row, a click chooses one,
    // typing finds one.
    list->setFocus();
    list->setListIndex(drive);
    QTest::keyClick(list.get(), drive == 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(list->ListIndex(), drive);
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*list, drive - list->topRow()));
    EXPECT_EQ(list->ListIndex(), drive);
    QTest::keyClick(list.get(), Qt::Key_Home);
    EXPECT_EQ(list->ListIndex(), 0);

    // Closed while it hangs, it is a plain row again.
    list->setListIndex(drive);
    QTest::keyClick(list.get(), Qt::Key_Left);
    EXPECT_FALSE(list->ListBold(drive));
    EXPECT_EQ(list->rowStatus(drive), QString());
    EXPECT_FALSE(list->readingFolders());

    // Opened again, and the list closed while that reading hangs.
    QTest::keyClick(list.get(), Qt::Key_Right);
    EXPECT_EQ(list->rowStatus(drive), QStringLiteral("reading…"));
    list.reset();

    // A second list opens it too; then the program goes on.
    auto second = makeList(274, 400);
    second->setMode(5);
    drive = rowOf(*second, at);
    ASSERT_GE(drive, 0);
    second->setListIndex(drive);
    QTest::keyClick(second.get(), Qt::Key_Plus);
    EXPECT_EQ(second->rowStatus(drive), QStringLiteral("reading…"));
    resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second->readingFolders(); }, ReadingTimeoutMs));
    // The driver shows the volume's label as a file of the root folder.
    EXPECT_EQ(rowTexts(*second, drive + 1, drive + 4),
              (QStringList{joinPath(at, QStringLiteral("inside")), joinPath(at, QStringLiteral("note.txt")),
                           joinPath(at, QStringLiteral("SLOWVOL"))}));
    EXPECT_EQ(second->rowStatus(drive), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second->driveRowLabel(at).isEmpty(); }, ReadingTimeoutMs));
    EXPECT_EQ(second->driveRowLabel(at), driveLabel(at));
    second.reset();
    // The first list's worker lets go of the mount once its reading returns.
    EXPECT_TRUE(unmount());
}
