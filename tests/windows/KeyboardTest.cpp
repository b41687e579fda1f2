// Every window worked with the keyboard alone: the tab order visits every
// control that takes input, the focused control reacts to its keys, and
// Return and Escape do what the window says.

#include "WindowsTestSupport.h"
#include "app/controls/listbox/McListBox.h"

#include "app/windows/FirstUseRecord.h"
#include "HostedAccess.h"
#include "app/windows/WindowFactory.h"
#include "app/windows/frmBusy.h"
#include "app/windows/frmErrorList.h"
#include "app/windows/frmFileList.h"
#include "app/windows/frmFileSelect.h"
#include "app/windows/frmHelp.h"
#include "app/windows/frmMain.h"
#include "app/windows/controls/CheckListBox.h"
#include "app/windows/controls/ScrollPanel.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

using namespace tessivane::windows;

namespace {

// The window's control that holds the keyboard focus (the control itself
// or the widget inside it that it hands the focus to), by name.
QString focusedControl(const FormWindow& w)
{
    for (QWidget* f = QApplication::focusWidget(); f && f != &w; f = f->parentWidget())
        if (!f->objectName().isEmpty() && w.control(f->objectName()) == f)
            return f->objectName();
    return QString();
}

void key(Qt::Key k, Qt::KeyboardModifiers mods = {})
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QTest::keyClick(target, k, mods);
}

class KeyboardTest : public WindowsTest {
protected:
    // Shows the window as the active one, with the focus on `control`.
    void activate(FormWindow& w, const QString& control = QString())
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (!control.isEmpty()) {
            QWidget* c = w.control(control);
            ASSERT_NE(c, nullptr) << control.toStdString();
            c->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return focusedControl(w) == control; })) << control.toStdString();
        }
    }
    std::unique_ptr<FormWindow> window(const char* name)
    {
        std::unique_ptr<FormWindow> w(qobject_cast<FormWindow*>(createWindowWithoutStartup(QLatin1String(name))));
        EXPECT_TRUE(w && w->isBuilt()) << name;
        return w;
    }
    std::unique_ptr<frmMain> loadMain(const std::vector<std::string>& arguments)
    {
        auto w = std::make_unique<frmMain>();
        w->setFirstUseRecord(FirstUseRecord(QDir(tmp.path()).filePath(QStringLiteral("config"))));
        w->setErrorListPresenter([this](const tessivane::ErrorLog& log) { shownErrors = log; });
        onEnd(*w, [this](int status) { endedWith = status; });
        EXPECT_TRUE(loadAndWait(*w, arguments));
        return w;
    }

    tessivane::ErrorLog shownErrors;
    int endedWith = -1;
};

} // namespace

TEST_F(KeyboardTest, TabVisitsEveryControlThatTakesInputInLayoutOrder)
{
    const struct {
        const char* window;
        QStringList order; // from the first control on; one more Tab comes back to it
    } cases[] = {
        {"frmMain", {"qelBUTTON1", "slTimes", "txtConfirm", "btnDelete", "btnCancel", "cmdHelp", "btnFreeSpace"}},
        {"frmBusy", {"dxColorBtn1"}},
        {"frmFileList", {"qelBUTTON1", "lstFiles", "dxColorBtn1"}},
        {"frmFileSelect", {"McListBox1", "btnSave", "btnCancel"}},
        // The About page's web-site button only while that page shows.
        {"frmHelp", {"C1Tab1", "dxColorBtn1"}},
        {"frmErrorList", {"List1", "btnCopy", "btnClose"}},
        {"frmFreeSpace", {"txtFolder", "btnChoose", "btnStart", "btnClose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto w = window(c.window);
        activate(*w, c.order.first());
        QStringList seen{focusedControl(*w)};
        for (qsizetype i = 0; i < c.order.size(); ++i) {
            key(Qt::Key_Tab);
            seen << focusedControl(*w);
        }
        EXPECT_EQ(seen, c.order + QStringList{c.order.first()});
        // Shift+Tab walks back the same way.
        key(Qt::Key_Backtab);
        EXPECT_EQ(focusedControl(*w), c.order.last());
    }
}

TEST_F(KeyboardTest, HelpAboutPageAddsTheWebSiteButton)
{
    auto w = window("frmHelp");
    setControlProperty(w->control(QStringLiteral("C1Tab1")), "CurrTab", 2);
    QList<QUrl> opened;
    // A build may configure no address (the button is then disabled): the
    // test gives the window one of its own.
    static_cast<frmHelp&>(*w).setWebSite(QUrl(QStringLiteral("https://example.org/")));
    static_cast<frmHelp&>(*w).setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    activate(*w, QStringLiteral("C1Tab1"));
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedControl(*w), QStringLiteral("qelBUTTON1"));
    // Space on the focused button opens the site; Return too, and neither
    // closes the window (a focused button takes Return for itself).
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(w->isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(KeyboardTest, MainWindowSliderButtonsReturnAndEscape)
{
    MessageLog boxes;
    auto w = loadMain({});
    activate(*w, QStringLiteral("slTimes"));
    QWidget* slider = w->control(QStringLiteral("slTimes"));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_EQ(controlProperty(slider, "Value").toInt(), 9);
    EXPECT_EQ(controlProperty(w->control(QStringLiteral("lblShredTimes")), "Caption").toString(),
              QStringLiteral("You will shred files <b>9</b> times."));
    // End and Home reach the ends at once, PageUp and PageDown move by a
    // tenth of the range; letters typed into the wrong window change nothing.
    const struct {
        Qt::Key key;
        int value;
    } slides[] = {{Qt::Key_End, 50},    {Qt::Key_PageDown, 46}, {Qt::Key_Home, 8},
                  {Qt::Key_PageUp, 12}, {Qt::Key_A, 12},        {Qt::Key_Z, 12},
                  {Qt::Key_Left, 11},   {Qt::Key_Down, 10},     {Qt::Key_Up, 11},
                  {Qt::Key_Left, 10},   {Qt::Key_Left, 9}};
    for (const auto& s : slides) {
        key(s.key);
        EXPECT_EQ(controlProperty(slider, "Value").toInt(), s.value) << static_cast<int>(s.key);
        EXPECT_EQ(controlProperty(w->control(QStringLiteral("lblShredTimes")), "Caption").toString(),
                  QStringLiteral("You will shred files <b>%1</b> times.").arg(s.value));
    }

    // Return without the phrase does nothing at all, from the slider or the field.
    key(Qt::Key_Return);
    activate(*w, QStringLiteral("txtConfirm"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("confirm delete"));
    key(Qt::Key_Return);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(boxes.requests.isEmpty());
    EXPECT_EQ(endedWith, -1);

    // With it, Return is DELETE (here: the list is empty, so its warning).
    setControlProperty(w->control(QStringLiteral("txtConfirm")), "Text", QString());
    QTest::keyClicks(QApplication::focusWidget(), frmMain::ConfirmPhrase());
    key(Qt::Key_Return);
    ASSERT_EQ(boxes.requests.size(), 1);
    EXPECT_EQ(boxes.requests[0].text, frmMain::NoFilesWarning());

    // Space on a focused button presses it: DELETE checks as a click does.
    activate(*w, QStringLiteral("btnDelete"));
    key(Qt::Key_Space);
    EXPECT_EQ(boxes.requests.size(), 2);
    activate(*w, QStringLiteral("cmdHelp"));
    key(Qt::Key_Space);
    ASSERT_TRUE(w->helpWindow());
    EXPECT_TRUE(w->helpWindow()->isVisible());
    w->helpWindow()->close();

    // Shift+Tab walks back past the slider without moving it.
    activate(*w, QStringLiteral("txtConfirm"));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedControl(*w), QStringLiteral("slTimes"));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedControl(*w), QStringLiteral("qelBUTTON1"));
    EXPECT_EQ(controlProperty(slider, "Value").toInt(), 9);

    // Escape is CANCEL.
    activate(*w, QStringLiteral("slTimes"));
    key(Qt::Key_Escape);
    EXPECT_EQ(endedWith, frmMain::ExitClean);
}

TEST_F(KeyboardTest, ReturnOnAFocusedButtonIsThatButton)
{
    const std::string file = makeFile(QStringLiteral("keep.txt"));
    auto w = loadMain({file});
    setControlProperty(w->control(QStringLiteral("txtConfirm")), "Text", frmMain::ConfirmPhrase());
    activate(*w, QStringLiteral("btnCancel"));
    // The phrase is right, but the focus is on CANCEL: nothing is shredded.
    key(Qt::Key_Return);
    EXPECT_EQ(endedWith, frmMain::ExitClean);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(KeyboardTest, KeyboardOnlyRunShredsWithThePhraseTabAndSpace)
{
    const std::string file = makeFile(QStringLiteral("gone.txt"));
    const std::string kept = makeFile(QStringLiteral("kept.txt"));
    auto w = loadMain({file});
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Loaded with a list, the window puts the focus where the phrase goes.
    ASSERT_EQ(focusedControl(*w), QStringLiteral("txtConfirm"));
    QTest::keyClicks(QApplication::focusWidget(), frmMain::ConfirmPhrase());
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(*w), QStringLiteral("btnDelete"));
    key(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return endedWith != -1; }, 60000));
    EXPECT_EQ(endedWith, frmMain::ExitClean);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(kept)));
}

TEST_F(KeyboardTest, ProgressWindowEscapeIsStop)
{
    MessageLog boxes(QMessageBox::No);
    auto w = window("frmBusy");
    auto& busy = static_cast<frmBusy&>(*w);
    activate(*w, QStringLiteral("dxColorBtn1"));
    key(Qt::Key_Return); // STOP has the focus: Return presses it
    key(Qt::Key_Escape);
    key(Qt::Key_Space);
    ASSERT_EQ(boxes.requests.size(), 3);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("Are you sure you wish to cancel shredding the file(s)?"));
    EXPECT_FALSE(busy.stopRequested()); // answered No
    boxes.answer = QMessageBox::Yes;
    key(Qt::Key_Escape);
    EXPECT_TRUE(busy.stopRequested());
}

TEST_F(KeyboardTest, FileListPickerAndErrorListLeaveByTheirKeys)
{
    const std::string one = makeFile(QStringLiteral("one.txt"));
    const std::string two = makeFile(QStringLiteral("two.txt"));
    auto main = loadMain({one, two});
    frmFileList list(&main->model());
    list.Populate(main->model().list());
    activate(list, QStringLiteral("lstFiles"));
    auto* rows = qobject_cast<CheckListBox*>(list.control(QStringLiteral("lstFiles")));
    ASSERT_NE(rows, nullptr);
    // Space unchecks the current row (the first), and its entry with it;
    // Escape leaves as OK does.
    key(Qt::Key_Space);
    EXPECT_FALSE(rows->Selected(0));
    EXPECT_FALSE(main->model().list().Item(one).Delete());
    EXPECT_TRUE(main->model().list().Item(two).Delete());
    key(Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());

    // The picker: Return is OK, which with no current row does nothing;
    // with one (chosen with the arrow keys, here a drive row) hands it back
    // and hides the window. Escape is Cancel.
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
        auto picker = window("frmFileSelect");
        auto& select = static_cast<frmFileSelect&>(*picker);
        QWidget* list = picker->control(QStringLiteral("McListBox1"));
        activate(*picker, QStringLiteral("McListBox1"));
        setControlProperty(list, "ListIndex", -1);
        select.ReturnValue = "left from before";
        if (k == Qt::Key_Return) {
            key(Qt::Key_Return);
            EXPECT_TRUE(picker->isVisible());
            key(Qt::Key_Down);
            ASSERT_GE(controlProperty(list, "ListIndex").toInt(), 0);
            // On a drive or folder, Return opens it as in any tree; the
            // focused OK button takes Return for itself.
            const int rows = controlProperty(list, "ListCount").toInt();
            key(Qt::Key_Return);
            EXPECT_TRUE(picker->isVisible());
            EXPECT_TRUE(waitUntil([&] { return !qobject_cast<appcontrols::McListBox*>(list)->readingFolders(); }));
            EXPECT_GT(controlProperty(list, "ListCount").toInt(), rows);
            key(Qt::Key_Tab);
            ASSERT_EQ(focusedControl(*picker), QStringLiteral("btnSave"));
        }
        const QString current = controlProperty(list, "Text").toString();
        key(k);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(QString::fromStdString(select.ReturnValue), k == Qt::Key_Return ? current : QString());
    }

    // The error list: Escape closes it wherever the focus is, and Return
    // where no button takes it for itself (Return on Copy copies).
    const struct {
        Qt::Key key;
        const char* focus;
        bool closes;
    } errorCases[] = {
        {Qt::Key_Escape, "List1", true}, {Qt::Key_Escape, "btnCopy", true}, {Qt::Key_Escape, "btnClose", true},
        {Qt::Key_Return, "List1", true}, {Qt::Key_Return, "btnCopy", false}, {Qt::Key_Return, "btnClose", true},
    };
    for (const auto& c : errorCases) {
        SCOPED_TRACE(c.focus);
        auto errors = window("frmErrorList");
        tessivane::FailureRecord failure;
        failure.path = "/t/f";
        failure.reason = "cannot open for writing: Operation not permitted";
        static_cast<frmErrorList&>(*errors).Fill({failure});
        activate(*errors, QLatin1String(c.focus));
        QSignalSpy closed(errors.get(), &FormWindow::closed);
        key(c.key);
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0);
    }
}

TEST_F(KeyboardTest, ListsOpenWithTheFocusOnTheirRows)
{
    const std::string one = makeFile(QStringLiteral("one.txt"));
    auto main = loadMain({one});
    frmFileList list(&main->model());
    list.Populate(main->model().list());
    activate(list);
    EXPECT_TRUE(waitUntil([&] { return focusedControl(list) == QStringLiteral("lstFiles"); }));

    auto picker = window("frmFileSelect");
    activate(*picker);
    EXPECT_TRUE(waitUntil([&] { return focusedControl(*picker) == QStringLiteral("McListBox1"); }));
}

// The picker's tree keys, on the drive "/" (read but never changed):
// Right opens and then enters, Left goes up and then closes, + and - open
// and close, Return opens and closes. Each row: key, then the current row
// (relative to the drive) and whether the drive is open.
TEST_F(KeyboardTest, PickerTreeOpensAndClosesByKeys)
{
    auto picker = window("frmFileSelect");
    QWidget* list = picker->control(QStringLiteral("McListBox1"));
    activate(*picker, QStringLiteral("McListBox1"));
    // The rows: the home folder, then the mount points, "/" first.
    const int drives = controlProperty(list, "ListCount").toInt();
    int root = 0;
    for (; root < drives; ++root) {
        setControlProperty(list, "ListIndex", root);
        if (controlProperty(list, "Text").toString() == QStringLiteral("/"))
            break;
    }
    ASSERT_LT(root, drives) << "no row for /";
    const struct {
        Qt::Key key;
        int current;
        bool open;
    } steps[] = {
        {Qt::Key_Right, 0, true}, {Qt::Key_Right, 1, true},  {Qt::Key_Left, 0, true},
        {Qt::Key_Left, 0, false}, {Qt::Key_Left, 0, false},  {Qt::Key_Plus, 0, true},
        {Qt::Key_Plus, 0, true},  {Qt::Key_Minus, 0, false}, {Qt::Key_Minus, 0, false},
        {Qt::Key_Return, 0, true}, {Qt::Key_Return, 0, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.key));
        key(step.key);
        // An opened folder is read off the windows' thread: its rows come.
        EXPECT_TRUE(waitUntil([&] { return !qobject_cast<appcontrols::McListBox*>(list)->readingFolders(); }));
        EXPECT_EQ(controlProperty(list, "ListIndex").toInt(), root + step.current);
        EXPECT_EQ(controlProperty(list, "ListCount").toInt() > drives, step.open);
        EXPECT_TRUE(picker->isVisible()) << "Return on a drive is not OK";
    }
}

// The help's long page scrolls by keyboard once it has the focus.
TEST_F(KeyboardTest, HelpPageScrollsByKeys)
{
    auto w = window("frmHelp");
    QWidget* tabs = w->control(QStringLiteral("C1Tab1"));
    setControlProperty(tabs, "CurrTab", 1);
    activate(*w, QStringLiteral("C1Tab1"));
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(*w), QStringLiteral("SSScroll1"));
    QWidget* page = w->control(QStringLiteral("SSScroll1"));
    const int pageHeight = page->height();
    const struct {
        Qt::Key key;
        std::function<int(int)> expected; // from the value before
    } steps[] = {
        {Qt::Key_Down, [](int v) { return v + 20; }},
        {Qt::Key_Up, [](int v) { return v - 20; }},
        {Qt::Key_PageDown, [&](int v) { return v + pageHeight; }},
        {Qt::Key_PageUp, [&](int v) { return v - pageHeight; }},
        {Qt::Key_End, [&](int) { return qobject_cast<ScrollPanel*>(page)->scrollBar()->maximum(); }},
        {Qt::Key_Home, [](int) { return 0; }},
        {Qt::Key_Up, [](int) { return 0; }}, // not above the top
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.key));
        const int before = controlProperty(page, "Value").toInt();
        key(step.key);
        EXPECT_EQ(controlProperty(page, "Value").toInt(), step.expected(before));
    }
    EXPECT_GT(qobject_cast<ScrollPanel*>(page)->scrollBar()->maximum(), 2 * pageHeight) << "a long page";
    // The page is in the tab order of its tab, between the tabs and OK.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedControl(*w), QStringLiteral("dxColorBtn1"));
}
