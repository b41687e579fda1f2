#include "WindowsTestSupport.h"

#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/PathText.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/windows/controls/ElasticPanel.h"
#include "app/windows/frmFileList.h"
#include "app/windows/frmMain.h"

#include <QSignalSpy>
#include <QFileInfo>
#include <QListView>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

using namespace tessivane::windows;

namespace {

class FileListTest : public WindowsTest {
protected:
    std::unique_ptr<frmMain> load(const std::vector<std::string>& arguments)
    {
        auto w = std::make_unique<frmMain>();
        w->setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
        EXPECT_TRUE(loadAndWait(*w, arguments));
        return w;
    }

    // Opens the file list from the main window's button; `steps` run one
    // after another inside the window (each after the window has been
    // filled, the first time or by a refresh), the last one should press OK.
    void review(frmMain& w, std::vector<std::function<void(frmFileList&)>> steps)
    {
        auto pending = std::make_shared<std::vector<std::function<void(frmFileList&)>>>(std::move(steps));
        fills = 0;
        w.setFileListObserver([this, pending](frmFileList& list) {
            ++fills;
            if (pending->empty())
                return;
            auto step = pending->front();
            pending->erase(pending->begin());
            QTimer::singleShot(0, &list, [&list, step] { step(list); });
        });
        QMetaObject::invokeMethod(w.control(QStringLiteral("qelBUTTON1")), "Click");
        w.setFileListObserver({});
    }

    static CheckListBox& rows(frmFileList& list)
    {
        return *qobject_cast<CheckListBox*>(list.control(QStringLiteral("lstFiles")));
    }
    static void press(frmFileList& list, const char* button)
    {
        QMetaObject::invokeMethod(list.control(QLatin1String(button)), "Click");
    }
    // The user unchecks (or checks) a row: it becomes current, then its box changes.
    static void tick(frmFileList& list, int row, bool on)
    {
        rows(list).setListIndex(row);
        rows(list).SetSelected(row, on);
    }
    static std::vector<bool> checks(frmFileList& list)
    {
        std::vector<bool> out;
        for (int i = 0; i < rows(list).ListCount(); ++i)
            out.push_back(rows(list).Selected(i));
        return out;
    }
    static std::vector<std::string> texts(frmFileList& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < rows(list).ListCount(); ++i)
            out.push_back(rows(list).List(i).toStdString());
        return out;
    }
    static std::vector<bool> flags(const frmMain& w)
    {
        std::vector<bool> out;
        for (const tessivane::cFile& f : w.model().list())
            out.push_back(f.Delete());
        return out;
    }
    static std::vector<std::string> keys(const frmMain& w)
    {
        std::vector<std::string> out;
        for (const tessivane::cFile& f : w.model().list())
            out.push_back(f.Key());
        return out;
    }
    // A file whose name is the given bytes, made without any decoding.
    std::string makeRawFile(const std::string& name) const
    {
        const std::string full = path(QString()) + "/" + name;
        const int fd = ::open(full.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        EXPECT_GE(fd, 0) << name;
        if (fd >= 0)
            ::close(fd);
        return full;
    }

    int fills = 0;
};

} // namespace

TEST_F(FileListTest, UncheckedRowsStayUncheckedWhenReopenedTheFirstRowIncluded)
{
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(makeFile(QStringLiteral("f%1").arg(i)));
    auto w = load(files);
    std::vector<std::string> shownFirst;
    review(*w, {[&](frmFileList& list) {
        shownFirst = texts(list);
        EXPECT_EQ(checks(list), std::vector<bool>(5, true));
        EXPECT_EQ(rows(list).ListIndex(), 0);
        for (int row : {0, 2, 4})
            tick(list, row, false);
        press(list, "dxColorBtn1");
    }});
    EXPECT_EQ(shownFirst, files); // insertion order, the paths as they are
    const std::vector<bool> expected{false, true, false, true, false};
    EXPECT_EQ(flags(*w), expected);
    EXPECT_EQ(w->fileListWindow(), nullptr); // unloaded after OK

    std::vector<bool> shownAgain;
    review(*w, {[&](frmFileList& list) {
        shownAgain = checks(list);
        press(list, "dxColorBtn1");
    }});
    EXPECT_EQ(shownAgain, expected);
    EXPECT_EQ(flags(*w), expected);
}

TEST_F(FileListTest, ClickOnARowsBoxMakesItCurrentAndClearsItsEntry)
{
    auto w = load({makeFile(QStringLiteral("a")), makeFile(QStringLiteral("b")), makeFile(QStringLiteral("c"))});
    review(*w, {[&](frmFileList& list) {
        QListView* view = rows(list).view();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        const QRect second = view->visualRect(view->model()->index(1, 0));
        // The box sits at the row's left end.
        const QPoint box(second.left() + second.height() / 2 + 2, second.center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box);
        EXPECT_EQ(rows(list).ListIndex(), 1);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Space);
        press(list, "dxColorBtn1");
    }});
    EXPECT_EQ(flags(*w), (std::vector<bool>{true, false, false}));
}

TEST_F(FileListTest, AddFilesAppendsWhatWasPickedAndRefreshesInPlace)
{
    const std::string first = makeFile(QStringLiteral("first"));
    makeFile(QStringLiteral("D/x"));
    makeFile(QStringLiteral("D/E/y"));
    const std::string folder = path(QStringLiteral("D"));
    const std::string single = makeFile(QStringLiteral("single"));
    auto w = load({first});

    const struct {
        std::string picked;
        std::vector<std::string> added;
        int fills; // 2: the rows were rebuilt in place
    } cases[] = {
        {folder, {path(QStringLiteral("D/E/y")), path(QStringLiteral("D/E")), path(QStringLiteral("D/x")), folder}, 2},
        {single, {single}, 2},
        {single, {}, 2},                                 // already listed
        {first, {}, 2},                                  // already listed
        {std::string(), {}, 1},                          // the picker was cancelled
        {path(QStringLiteral("gone-meanwhile")), {}, 1}, // vanished before OK
    };
    std::vector<std::string> expected{first};
    for (const auto& c : cases) {
        MessageLog boxes;
        std::vector<std::string> before;
        std::vector<std::string> after;
        std::vector<bool> afterChecks;
        int fillsSeen = 0;
        review(*w, {[&](frmFileList& list) {
            tick(list, 0, false);
            before = texts(list);
            list.setPicker([&] { return c.picked; });
            // What was picked is taken in off this thread; the rows follow.
            QSignalSpy added(&list, &frmFileList::added);
            press(list, "qelBUTTON1");
            EXPECT_TRUE(waitUntil([&] { return added.count() > 0; }, 60000));
            // Still open: a refresh only rebuilt the rows.
            EXPECT_TRUE(list.isVisible());
            after = texts(list);
            afterChecks = checks(list);
            fillsSeen = fills;
            press(list, "dxColorBtn1");
        }});
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(keys(*w), expected) << c.picked;
        EXPECT_EQ(after, expected) << c.picked;
        EXPECT_EQ(fillsSeen, c.fills) << c.picked;
        // The first row stays as the user left it; what was added is checked.
        ASSERT_EQ(afterChecks.size(), expected.size());
        EXPECT_FALSE(afterChecks.front());
        for (std::size_t i = before.size(); i < afterChecks.size(); ++i)
            EXPECT_TRUE(afterChecks[i]) << expected[i];
        EXPECT_TRUE(boxes.requests.isEmpty()) << c.picked;
        // The button counts the files that will be shredded: checked, not folders.
        std::size_t files = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            files += afterChecks[i] && QFileInfo(QString::fromStdString(expected[i])).isFile() ? 1 : 0;
        EXPECT_EQ(controlProperty(w->control(QStringLiteral("qelBUTTON1")), "Caption").toString(),
                  QStringLiteral("View the %1 File(s)").arg(files));
    }
}

TEST_F(FileListTest, AddFilesIsDisabledWhileTheRowsAreRebuilt)
{
    auto w = load({makeFile(QStringLiteral("a")), makeFile(QStringLiteral("b"))});
    std::vector<bool> enabledDuringFill;
    bool enabledAfter = false;
    w->setFileListObserver([&](frmFileList& list) {
        QTimer::singleShot(0, &list, [&] {
            QObject::connect(&rows(list), &CheckListBox::ItemCheck, &list, [&] {
                enabledDuringFill.push_back(
                    controlProperty(list.control(QStringLiteral("qelBUTTON1")), "Enabled").toBool());
            });
            rows(list).SetSelected(1, false); // the user's change arrives with Add Files enabled
            w->PopulateViewFiles();           // a refresh while open
            enabledAfter = controlProperty(list.control(QStringLiteral("qelBUTTON1")), "Enabled").toBool();
            press(list, "dxColorBtn1");
        });
    });
    QMetaObject::invokeMethod(w->control(QStringLiteral("qelBUTTON1")), "Click");
    // One change by hand (enabled); the rebuild reads the rows from the list
    // and checks none itself, and any check it did make would come disabled.
    ASSERT_GE(enabledDuringFill.size(), 1u);
    EXPECT_TRUE(enabledDuringFill.front());
    EXPECT_FALSE(w->model().list().Item(std::size_t(2)).Delete()) << "the change by hand stands";
    for (std::size_t i = 1; i < enabledDuringFill.size(); ++i)
        EXPECT_FALSE(enabledDuringFill[i]);
    EXPECT_TRUE(enabledAfter);
}

TEST_F(FileListTest, OddNamesAreShownEscapedAndMappedToTheirExactEntries)
{
    const std::string newline = makeRawFile("two\nlines");
    const std::string invalid = makeRawFile("bad\xff\xfe.bin");
    const std::string lookalike = makeRawFile("two\\nlines");
    const std::string plain = makeRawFile("plain \xc3\xa9t\xc3\xa9");
    auto w = load({plain, newline, invalid, lookalike});
    std::vector<std::string> shown;
    review(*w, {[&](frmFileList& list) {
        shown = texts(list);
        tick(list, 1, false);
        tick(list, 2, false);
        press(list, "dxColorBtn1");
    }});
    const std::string dir = displayPath(path(QString())).toStdString();
    EXPECT_EQ(shown, (std::vector<std::string>{dir + "/plain \xc3\xa9t\xc3\xa9", dir + "/two\\nlines",
                                               dir + "/bad\\xFF\\xFE.bin", dir + "/two\\\\nlines"}));
    EXPECT_FALSE(w->model().list().Item(newline).Delete());
    EXPECT_FALSE(w->model().list().Item(invalid).Delete());
    EXPECT_TRUE(w->model().list().Item(lookalike).Delete());
    EXPECT_TRUE(w->model().list().Item(plain).Delete());
    // The temporary folder cannot remove names it cannot decode.
    for (const std::string& f : {newline, invalid, lookalike, plain})
        ::unlink(f.c_str());
}

TEST(PathTextTest, EscapesWhatWouldNotReadAsOneUnambiguousLine)
{
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        {"/home/a b/c.txt", QStringLiteral("/home/a b/c.txt")},
        {"caf\xc3\xa9", QStringLiteral("caf\u00e9")},
        {"a\nb\tc\rd", QStringLiteral("a\\nb\\tc\\rd")},
        {"back\\slash", QStringLiteral("back\\\\slash")},
        {std::string("nul\0x\x1b\x7f", 7), QStringLiteral("nul\\x00x\\x1B\\x7F")},
        {"\xff\xfe", QStringLiteral("\\xFF\\xFE")},
        {"\xc3", QStringLiteral("\\xC3")},                       // cut short
        {"\xc0\xaf", QStringLiteral("\\xC0\\xAF")},              // overlong '/'
        {"\xed\xa0\x80", QStringLiteral("\\xED\\xA0\\x80")},     // a surrogate
        {"\xc2\x85", QStringLiteral("\\xC2\\x85")},              // next line (C1)
        {"a\xe2\x80\xa8z", QStringLiteral("a\\xE2\\x80\\xA8z")}, // line separator
        {"gpj\xe2\x80\xae"
         "exe.txt",
         QStringLiteral("gpj\\xE2\\x80\\xAEexe.txt")}, // right-to-left override
        {"\xe2\x81\xa6x\xe2\x81\xa9\xe2\x80\x8f", QStringLiteral("\\xE2\\x81\\xA6x\\xE2\\x81\\xA9\\xE2\\x80\\x8F")},
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
         QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d")}, // Hebrew, as written
        {"\xf0\x9f\x93\x84", QString::fromUtf8("\xf0\x9f\x93\x84")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayPath(c.bytes), c.shown) << c.bytes;
}

TEST_F(FileListTest, ResizingKeepsEveryControlInProportion)
{
    frmFileList list;
    ASSERT_TRUE(list.isBuilt()) << list.buildError().toStdString();
    list.show();
    const QStringList names{QStringLiteral("rkLABEL1"), QStringLiteral("qelBUTTON1"), QStringLiteral("lstFiles"),
                            QStringLiteral("dxColorBtn1")};
    QHash<QString, QRect> designed;
    for (const QString& n : names)
        designed[n] = list.control(n)->geometry();
    const QSize start = list.size();
    EXPECT_EQ(list.control(QStringLiteral("C1Elastic1"))->geometry(), list.rect());

    list.resize(start * 2);
    EXPECT_EQ(list.control(QStringLiteral("C1Elastic1"))->geometry(), list.rect());
    for (const QString& n : names) {
        const QRect now = list.control(n)->geometry();
        EXPECT_NEAR(now.left(), designed[n].left() * 2, 1) << n.toStdString();
        EXPECT_NEAR(now.top(), designed[n].top() * 2, 1) << n.toStdString();
        EXPECT_NEAR(now.width(), designed[n].width() * 2, 1) << n.toStdString();
        EXPECT_NEAR(now.height(), designed[n].height() * 2, 1) << n.toStdString();
    }
    // Small and back: every control returns exactly to its place.
    list.resize(start / 3);
    list.resize(start);
    for (const QString& n : names)
        EXPECT_EQ(list.control(n)->geometry(), designed[n]) << n.toStdString();
}

TEST(ProportionalRectTest, EdgesKeepTheirFractionsSoNeighboursStillTouch)
{
    const QSize design(100, 50);
    // Two neighbours sharing the edge x = 33.
    const QRectF left(0, 0, 33, 50);
    const QRectF right(33, 0, 67, 50);
    for (int width : {37, 99, 150, 301}) {
        const QSize now(width, 25);
        const QRect l = proportionalRect(left, design, now);
        const QRect r = proportionalRect(right, design, now);
        EXPECT_EQ(l.right() + 1, r.left()) << width;
        EXPECT_EQ(r.right() + 1, width) << width;
        EXPECT_EQ(l.height(), 25);
    }
    EXPECT_EQ(proportionalRect(QRectF(10, 10, 20, 20), design, design), QRect(10, 10, 20, 20));
    EXPECT_EQ(designRect(QRect(20, 10, 40, 10), design, QSize(200, 50)), QRectF(10, 10, 20, 10));
}
