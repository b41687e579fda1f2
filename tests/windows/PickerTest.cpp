/*
 * Drives the picker on its own and through the main window's file list. browser and press reach
 * controls by name, and openTo walks the tree with real double-clicks. addThroughPicker chains a
 * file-list observer with timers so that code runs inside the modal picker, then confirms the
 * list. Each timer is queued before the press that opens the next modal window. This works because
 * the press does not return until that window closes, and so the queued callback fires inside that
 * window's own loop.
 */
#include "WindowsTestSupport.h"

#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/McListBox.h"
#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/windows/frmFileList.h"
#include "app/windows/frmFileSelect.h"
#include "app/windows/frmMain.h"
#include "shred/system/paths.h"

#include <QSignalSpy>
#include <QApplication>
#include <QMetaObject>
#include <QTest>
#include <utility>
#include <QTimer>

using namespace tessivane::windows;
using appcontrols::McListBox;

namespace {

class PickerTest : public WindowsTest {
protected:
    // Bounds openTo's descent, so a tree that never reaches the goal ends after 64 opened levels
    // instead of looping.
    static constexpr int MaxLevels = 64;
    static McListBox& browser(frmFileSelect& picker)
    {
        return *qobject_cast<McListBox*>(picker.control(QStringLiteral("McListBox1")));
    }
    static void press(QWidget& w, const char* button)
    {
        // The Click slot is invoked by name; on this thread it runs before press returns, as a
        // real click handler would.
        QMetaObject::invokeMethod(w.findChild<QWidget*>(QLatin1String(button)), "Click");
    }

    // Opens the tree down to `target` as a user would, double-clicking each
    // level open; leaves the target's row current. False when a level has
    // no row.
    static bool openTo(McListBox& list, const std::string& target)
    {
        const QString goal = QString::fromStdString(target);
        // The drive (mount point) the target lies on: the longest one that leads to it.
        int row = -1;
        // The longest match wins. For the goal "/home/u/x" with rows "/" and "/home", both lead to
        // it, and "/home" (5 characters) beats "/" (1).
        qsizetype best = -1;
        for (int i = 0; i < list.ListCount(); ++i) {
            const QString mount = list.List(i);
            const bool leads =
                goal == mount || goal.startsWith(mount.endsWith(QLatin1Char('/')) ? mount : mount + QLatin1Char('/'));
            if (leads && mount.size() > best) {
                best = mount.size();
                row = i;
            }
        }
        // Each pass selects the current row first, so the goal's row is left current when the loop
        // returns true.
        for (int level = 0; row >= 0 && level < MaxLevels; ++level) {
            list.setListIndex(row);
            if (list.List(row) == goal)
                return true;
            const QRect client = list.clientRect();
            // Double-clicks 30 px into the row, halfway down it. For row 5 with topRow 2 and a 20
            // px pitch, that is 70 px below the client area's top.
            QTest::mouseDClick(
                &list, Qt::LeftButton, Qt::NoModifier,
                QPoint(client.left() + 30, client.top() + int((row - list.topRow() + 0.5) * list.rowPitch())));
            // The folder is read off the windows' thread: its rows come.
            if (!waitUntil([&] { return !list.readingFolders(); }))
                return false;
            const int opened = row;
            row = -1;
            // Only rows after the one just opened are searched, and the first that is the goal or
            // one of its ancestors is taken. The appended '/' keeps "/a/b" from matching the goal
            // "/a/bc/x".
            for (int i = opened + 1; i < list.ListCount(); ++i) {
                const QString text = list.List(i);
                if (goal == text || goal.startsWith(text + QLatin1Char('/'))) {
                    row = i;
                    break;
                }
            }
        }
        // Reached when a level held no row leading to the goal, or when MaxLevels ran out.
        return false;
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. The first-use record lives in the test's temporary folder.
    std::unique_ptr<frmMain> load(const std::vector<std::string>& arguments)
    {
        auto w = std::make_unique<frmMain>();
        w->setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
        EXPECT_TRUE(loadAndWait(*w, arguments));
        return w;
    }
    // Opens the file list, presses Add Files there and lets `inPicker` act
    // in the real picker; then presses OK on the file list.
    void addThroughPicker(frmMain& w, std::function<void(frmFileSelect&)> inPicker)
    {
        // Shared, so that the copies of the observer lambda see one flag; only the first file list
        // opened is driven.
        auto once = std::make_shared<bool>(false);
        w.setFileListObserver([once, inPicker](frmFileList& list) {
            if (std::exchange(*once, true))
                return; // the refresh after the addition
            QTimer::singleShot(0, &list, [&list, inPicker] {
                // Queued before Add Files is pressed, so it fires from the picker's modal loop,
                // where activeModalWidget is the picker.
                QTimer::singleShot(0, [inPicker] {
                    auto* picker = qobject_cast<frmFileSelect*>(QApplication::activeModalWidget());
                    ASSERT_NE(picker, nullptr);
                    inPicker(*picker);
                });
                // What was picked is taken in off this thread: OK once it is in.
                QSignalSpy added(&list, &frmFileList::added);
                press(list, "qelBUTTON1");
                EXPECT_TRUE(waitUntil([&] { return added.count() > 0; }, 60000));
                press(list, "dxColorBtn1");
            });
        });
        // The observer is cleared once the file list has been driven, so file lists opened later
        // by the test are left alone.
        press(w, "qelBUTTON1");
        w.setFileListObserver({});
    }
};

} // namespace

TEST_F(PickerTest, OkWithoutACurrentRowKeepsThePickerOpen)
{
    frmFileSelect picker;
    ASSERT_TRUE(picker.isBuilt()) << picker.buildError().toStdString();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select a Folder or a File"));
    EXPECT_EQ(browser(picker).Mode(), 5);
    picker.show();
    // No row at all (a plain, empty list): nothing is current, Text is empty.
    setControlProperty(&browser(picker), "Mode", 0);
    ASSERT_EQ(browser(picker).ListIndex(), -1);
    press(picker, "btnSave");
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(picker.ReturnValue.empty());
}

TEST_F(PickerTest, StartsWithTheDrivesAndADriveRowHandsOverItsMountPoint)
{
    const std::vector<std::string> drives = tessivane::Drives();
    ASSERT_FALSE(drives.empty());
    frmFileSelect picker;
    picker.show();
    McListBox& list = browser(picker);
    // The home folder's row, then the drives (whatever Path says).
    const QStringList rows = appcontrols::listbox::topRows();
    ASSERT_EQ(list.ListCount(), rows.size());
    ASSERT_GE(list.ListCount(), static_cast<int>(drives.size()));
    EXPECT_EQ(list.Text(), QString()) << "nothing is chosen when the picker opens";
    // The root row is found by its text, since its position among the top rows depends on the home
    // row and the machine's drives.
    const int root = rows.indexOf(QStringLiteral("/"));
    ASSERT_GE(root, 0);
    list.setListIndex(root);
    press(picker, "btnSave");
    EXPECT_EQ(picker.ReturnValue, drives.front());
    EXPECT_EQ(picker.ReturnValue, "/");
    EXPECT_FALSE(picker.isVisible()); // hidden: the caller's wait is over
}

TEST_F(PickerTest, CancelHandsBackNothing)
{
    frmFileSelect picker;
    picker.show();
    browser(picker).setListIndex(0);
    press(picker, "btnCancel");
    EXPECT_TRUE(picker.ReturnValue.empty());
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(PickerTest, EscapeInTheListLeavesAsCancelDoes)
{
    frmFileSelect picker;
    picker.show();
    // Waits until the window is on screen, so that the key press reaches a mapped, focused list.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    McListBox& list = browser(picker);
    list.setListIndex(0);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_TRUE(picker.ReturnValue.empty());
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(PickerTest, AFolderPickedInTheTreeIsAddedWithItsContents)
{
    const std::string first = makeFile(QStringLiteral("first"));
    makeFile(QStringLiteral("Pick/a"));
    makeFile(QStringLiteral("Pick/.hidden"));
    const std::string folder = path(QStringLiteral("Pick"));
    auto w = load({first});
    bool reached = false;
    addThroughPicker(*w, [&](frmFileSelect& picker) {
        reached = openTo(browser(picker), folder);
        press(picker, reached ? "btnSave" : "btnCancel");
    });
    ASSERT_TRUE(reached) << folder;
    std::vector<std::string> keys;
    for (const tessivane::cFile& f : w->model().list())
        keys.push_back(f.Key());
    // Four entries: "first", the folder's two files (the hidden one included) and the folder
    // itself. The folder comes last.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys.front(), first);
    EXPECT_EQ(keys.back(), folder);
    for (const tessivane::cFile& f : w->model().list())
        EXPECT_TRUE(f.Delete()) << f.Key();
}

TEST_F(PickerTest, TheRootAndOtherProtectedPathsAreRefusedWithAMessage)
{
    auto w = load({makeFile(QStringLiteral("only"))});
    MessageLog boxes;
    addThroughPicker(*w, [&](frmFileSelect& picker) {
        // The root folder's drive row.
        browser(picker).setListIndex(appcontrols::listbox::topRows().indexOf(QStringLiteral("/")));
        press(picker, "btnSave");
    });
    // Still only "only": the root folder was refused and nothing was added.
    EXPECT_EQ(w->model().list().Count(), 1u);
    ASSERT_EQ(boxes.requests.size(), 1);
    EXPECT_EQ(boxes.requests.first().icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.requests.first().text.startsWith(frmFileList::ProtectedPathMessage() + QStringLiteral("'/' ")))
        << boxes.requests.first().text.toStdString();

    // A pseudo file system, handed over by any picker.
    MessageLog more;
    w->setFileListObserver([](frmFileList& list) {
        QTimer::singleShot(0, &list, [&list] {
            // Replaces the dialog with a picker that returns a fixed path, so no modal window
            // needs driving. OK is pressed straight after Add Files.
            list.setPicker([] { return std::string("/proc/self"); });
            press(list, "qelBUTTON1");
            press(list, "dxColorBtn1");
        });
    });
    press(*w, "qelBUTTON1");
    w->setFileListObserver({});
    EXPECT_EQ(w->model().list().Count(), 1u);
    EXPECT_EQ(more.requests.size(), 1);
}
