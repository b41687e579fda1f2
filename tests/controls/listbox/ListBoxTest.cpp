/*
 * Exercises McListBox with gtest: the registry defaults, deferred refresh, sorting, item access by
 * index, mouse and keyboard selection, scrolling, the item tip, focus colours and the property
 * bag. Most tests build the list with listOf. It turns automatic refresh off and calls Refresh
 * once, so row layout and scroll bars are settled before any assertion. EventLog attaches to the
 * control's signals and records their names in the order they fire. Input arrives through QTest or
 * through events sent straight to the widget, so each effect is visible as soon as the call
 * returns. Results are read back from public getters, the scroll bars and the rendered image via
 * clientPixel.
 */
#include "BagCases.h"
#include "ListBoxFixture.h"

#include "app/controls/Register.h"
#include "app/controls/listbox/McImageList.h"
#include "host/ControlRegistry.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <stdexcept>

using appcontrols::McImageList;
using appcontrols::listbox::OleColour;
using namespace listboxtest;

namespace {

// Builds a list of n rows named "item 0", "item 1" and so on, in a client area 200 wide and
// clientH high, optionally with multiple selection.
std::unique_ptr<McListBox> listOf(int n, int clientH = 240, bool multi = false)
{
    auto list = makeList(200, clientH);
    list->setMultiSelect(multi);
    // With automatic refresh on, each AddItem would start the deferred refresh. Turning it off and
    // calling Refresh once lays out the rows and bars at once, so visibleRows and the bar state
    // can be read without waiting.
    list->setAutoRefresh(false);
    for (int i = 0; i < n; ++i)
        list->AddItem(QStringLiteral("item %1").arg(i));
    list->Refresh();
    return list;
}

// Records the events in the order they come.
struct EventLog {
    // The lambdas capture this and have no context object, so the connections outlive the log.
    // Each test keeps its log alive for as long as it drives the list.
    explicit EventLog(McListBox& list)
    {
        QObject::connect(&list, &McListBox::SelChange, [this] { names << QStringLiteral("SelChange"); });
        // KeyDown passes the key code by reference. Zeroing it is how a host swallows a key, and
        // the keyboard test then expects no SelChange and an unchanged ListIndex.
        QObject::connect(&list, &McListBox::KeyDown, [this](short& code, short&) {
            names << QStringLiteral("KeyDown");
            if (suppressKeys)
                code = 0;
        });
        // Copies the button, shift state and position out of the references so a test can check
        // them afterwards. For a key press these are KeyboardButton, 0, 1 and 0.
        QObject::connect(&list, &McListBox::MouseDown, [this](short& b, short& s, float& x, float& y) {
            names << QStringLiteral("MouseDown");
            button = b;
            shift = s;
            X = x;
            Y = y;
        });
        QObject::connect(&list, &McListBox::MouseUp,
                         [this](short&, short&, float&, float&) { names << QStringLiteral("MouseUp"); });
        QObject::connect(&list, &McListBox::Click, [this] { names << QStringLiteral("Click"); });
    }
    QStringList names;
    bool suppressKeys = false;
    // shift, X and Y start at -1, so a recorded 0 can be told apart from no MouseDown at all.
    short button = 0, shift = -1;
    float X = -1, Y = -1;
};

// Sends a wheel event at the client centre with only the vertical angle delta set. -120 is one
// notch towards the user, and sendEvent delivers it synchronously.
void sendWheel(McListBox& list, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF at = list.clientRect().center();
    QWheelEvent e(at, list.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&list, &e);
}

} // namespace

// registerClasses must run before ControlRegistry::create can build either class by its id.
// SelColor 16747546 is 0xFF8C1A (255·65536 + 140·256 + 26), the same value as the bag default
// further down.
TEST(ListBox, RegistersByClassIdWithTheDefaults)
{
    appcontrols::registerClasses();
    std::unique_ptr<QWidget> w(host::ControlRegistry::create(QStringLiteral("Tessivane.McListBox")));
    auto* list = qobject_cast<McListBox*>(w.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Mode(), 0);
    EXPECT_EQ(list->RowHeight(), 22);
    EXPECT_EQ(list->SelColor(), 16747546u);
    EXPECT_EQ(list->BorderStyle(), 512);
    EXPECT_EQ(list->Filter(), QStringLiteral("*.*"));
    EXPECT_TRUE(list->AutoRefresh());
    EXPECT_TRUE(list->IconFocus());
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->Text(), QString());
    std::unique_ptr<QWidget> images(host::ControlRegistry::create(QStringLiteral("Tessivane.McImageList")));
    EXPECT_NE(qobject_cast<McImageList*>(images.get()), nullptr);
}

// Three AddItems in a row must not refresh at once. The refresh comes later, a single time, after
// RefreshTicks.
TEST(ListBox, ABurstOfAdditionsRefreshesOnceFiveTicksLater)
{
    auto list = makeList();
    const int before = list->refreshCount();
    list->AddItem(QStringLiteral("a"));
    list->AddItem(QStringLiteral("b"));
    list->AddItem(QStringLiteral("c"));
    EXPECT_EQ(list->refreshCount(), before);
    // QTRY_COMPARE polls while running the event loop, which lets the refresh timer fire.
    QTRY_COMPARE(list->refreshCount(), before + 1);
    EXPECT_EQ(list->refreshTicks(), McListBox::RefreshTicks);
    // A further 30 ms with no second refresh shows the burst was merged into one.
    QTest::qWait(30);
    EXPECT_EQ(list->refreshCount(), before + 1) << "a single refresh";

    // With automatic refresh off, adding an item starts no refresh, yet ListCount still counts it,
    // which gives 4.
    list->setAutoRefresh(false);
    const int now = list->refreshCount();
    list->AddItem(QStringLiteral("d"));
    QTest::qWait(30);
    EXPECT_EQ(list->refreshCount(), now) << "the host refreshes";
    EXPECT_EQ(list->ListCount(), 4);
}

TEST(ListBox, SortingIsStableAndWithoutRegardToCase)
{
    // Only order -1 reorders, and it ignores case and keeps insertion order between equal keys, so
    // "A" stays before "a". Orders 1, 0 and 7 all leave the insertion order b, A, a.
    for (const auto& [order, expected] : std::vector<std::pair<int, QStringList>>{
             {-1, {"A", "a", "b"}}, {1, {"b", "A", "a"}}, {0, {"b", "A", "a"}}, {7, {"b", "A", "a"}}}) {
        auto list = listOf(0);
        list->setSortOrder(order);
        for (const char* t : {"b", "A", "a"})
            list->AddItem(QString::fromLatin1(t));
        list->Refresh();
        QStringList got;
        for (int i = 0; i < list->ListCount(); ++i)
            got << list->List(i);
        EXPECT_EQ(got, expected) << order;
    }
}

TEST(ListBox, ListIndexAndItemFieldsByIndex)
{
    auto list = listOf(3);
    QSignalSpy sel(list.get(), &McListBox::SelChange);
    // Index 5 in a list of 3 is ignored without SelChange, while index 2 raises exactly one
    // SelChange.
    list->setListIndex(5);
    EXPECT_EQ(sel.count(), 0);
    list->setListIndex(2);
    EXPECT_EQ(sel.count(), 1);
    EXPECT_EQ(list->Text(), QStringLiteral("item 2"));

    // Changing the icon of the last item must not move it.
    list->setListIcon(2, 5);
    EXPECT_EQ(list->ListIcon(2), 5);
    EXPECT_EQ(list->List(2), QStringLiteral("item 2")) << "the last item stays last";
    list->setListBold(0, true);
    EXPECT_TRUE(list->ListBold(0));
    list->setList(1, QStringLiteral("renamed"));
    EXPECT_EQ(list->List(1), QStringLiteral("renamed"));
    // List reads an out-of-range index as an empty string, whereas the other accessors and Remove
    // throw std::out_of_range.
    EXPECT_EQ(list->List(9), QString());
    EXPECT_THROW(list->ListIcon(3), std::out_of_range);
    EXPECT_THROW(list->setListBold(-1, true), std::out_of_range);
    EXPECT_THROW(list->setList(3, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(list->SelItem(1), std::out_of_range);
    EXPECT_THROW(list->Remove(7), std::out_of_range);

    // Without MultiSelect, SelectAll still reports all 3 rows as selected.
    list->SelectAll();
    EXPECT_EQ(list->SelCount(), 3);
    EXPECT_EQ(list->SelItem(2), 2);
    list->setMultiSelect(true);
    list->SelectAll();
    // ClearSelection keeps the current row, which is item 2, selected.
    list->ClearSelection();
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->SelItem(0), 2);

    // Remove(-1) takes one entry out, so 3 becomes 2.
    list->Remove(-1);
    EXPECT_EQ(list->ListCount(), 2);
    // On a plain list a new filter drops every entry and resets the current row to -1.
    list->setFilter(QStringLiteral("*.txt"));
    EXPECT_EQ(list->ListCount(), 0) << "a new filter empties a plain list";
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST(ListBox, APressSelectsItsRowAndAPressBelowTheLastItemDoesNothing)
{
    auto list = listOf(3);
    EventLog log(*list);
    // Row 6 lies below the third and last item, so the press raises neither SelChange nor
    // MouseDown.
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*list, 6));
    EXPECT_FALSE(log.names.contains(QStringLiteral("SelChange")));
    EXPECT_FALSE(log.names.contains(QStringLiteral("MouseDown")));

    log.names.clear();
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*list, 1));
    EXPECT_EQ(list->ListIndex(), 1);
    // A press on a row raises SelChange before MouseDown, and the left button is reported as 1.
    EXPECT_EQ((QStringList{"SelChange", "MouseDown", "MouseUp", "Click"}), log.names);
    EXPECT_EQ(log.button, 1);

    auto empty = listOf(0);
    EventLog none(*empty);
    // On an empty list only Click is raised.
    QTest::mouseClick(empty.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*empty, 0));
    EXPECT_EQ(none.names, QStringList{QStringLiteral("Click")});
}

TEST(ListBox, CtrlAndShiftPressesBuildMultipleSelections)
{
    auto list = listOf(8, 240, true);
    // A plain click on row 2 sets the anchor, so Shift on row 5 selects rows 2 through 5, which is
    // 4 rows.
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*list, 2));
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(*list, 5));
    EXPECT_EQ(list->SelCount(), 4);
    EXPECT_EQ(list->SelItem(0), 2);
    EXPECT_EQ(list->SelItem(3), 5);
    // Ctrl toggles row 3 out, giving 3 rows, and then toggles row 7 in, giving 4, and row 7
    // becomes current.
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*list, 3));
    EXPECT_EQ(list->SelCount(), 3) << "Ctrl takes a selected row out";
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*list, 7));
    EXPECT_EQ(list->SelCount(), 4);
    EXPECT_EQ(list->ListIndex(), 7);
    // A right-button press selects like a plain left one, Ctrl or not.
    QTest::mouseClick(list.get(), Qt::RightButton, Qt::ControlModifier, rowPoint(*list, 6));
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->SelItem(0), 6);
}

TEST(ListBox, KeysRaiseSelChangeThenMouseDownWithTheKeyboardButton)
{
    // 30 items in a 240-high client give 10 visible rows, which sets the page size used by the key
    // cases below.
    auto list = listOf(30);
    list->setFocus();
    list->setListIndex(0);
    EventLog log(*list);
    QTest::keyClick(list.get(), Qt::Key_Down);
    // A key that moves the current row raises KeyDown, then SelChange, then a MouseDown carrying
    // KeyboardButton.
    EXPECT_EQ((QStringList{"KeyDown", "SelChange", "MouseDown"}), log.names);
    EXPECT_EQ(log.button, McListBox::KeyboardButton);
    EXPECT_EQ(log.shift, 0);
    EXPECT_EQ(log.X, 1.0f);
    EXPECT_EQ(log.Y, 0.0f);

    struct Case {
        Qt::Key key;
        int expected;
    };
    // Each case starts from the previous one. End goes to 29, PageUp moves 10 rows up to 19, Home
    // goes to 0, PageDown goes to 10 and Up to 9.
    const Case cases[] = {
        {Qt::Key_End, 29}, {Qt::Key_PageUp, 19}, {Qt::Key_Home, 0}, {Qt::Key_PageDown, 10}, {Qt::Key_Up, 9}};
    for (const Case& c : cases) {
        QTest::keyClick(list.get(), c.key);
        EXPECT_EQ(list->ListIndex(), c.expected) << c.key;
        EXPECT_LE(list->topRow(), c.expected);
        // After every move the current row must lie within topRow .. topRow + visibleRows - 1.
        EXPECT_GT(list->topRow() + list->visibleRows(), c.expected) << "the current row is in view";
    }

    // Up on the first row raises KeyDown alone; so does a host that swallows the key.
    QTest::keyClick(list.get(), Qt::Key_Home);
    log.names.clear();
    QTest::keyClick(list.get(), Qt::Key_Up);
    EXPECT_EQ(log.names, QStringList{QStringLiteral("KeyDown")});
    QTest::keyClick(list.get(), Qt::Key_End);
    log.names.clear();
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(log.names, QStringList{QStringLiteral("KeyDown")}) << "Down on the last row";
    QTest::keyClick(list.get(), Qt::Key_Home);
    log.names.clear();
    // With suppressKeys set, the KeyDown handler zeroes the code, so Down is swallowed and row 0
    // stays current.
    log.suppressKeys = true;
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(log.names, QStringList{QStringLiteral("KeyDown")});
    EXPECT_EQ(list->ListIndex(), 0);

    auto empty = listOf(0);
    EventLog none(*empty);
    // With no rows, Down, End and PageDown each raise KeyDown alone.
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown})
        QTest::keyClick(empty.get(), k);
    EXPECT_EQ(none.names, (QStringList{"KeyDown", "KeyDown", "KeyDown"}));
}

TEST(ListBox, ShiftDownExtendsAMultipleSelectionAndCtrlDownMovesIt)
{
    auto list = listOf(6, 240, true);
    list->setFocus();
    list->setListIndex(1);
    // The click on row 1 makes it the anchor, so the two Shift+Down presses extend the selection
    // to rows 1 through 3.
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*list, 1));
    QTest::keyClick(list.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(list.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list->SelCount(), 3);
    // Ctrl+Down moves the current row to 4 and leaves only that row selected.
    QTest::keyClick(list.get(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->SelItem(0), 4);
}

TEST(ListBox, RowHeightIsRaisedToTheFont)
{
    auto list = makeList();
    QFont big(QStringLiteral("Liberation Sans"));
    big.setPixelSize(30);
    list->setFont(big);
    const int letter = QFontMetrics(big).height();
    // RowHeight is the larger of 22 and the font's line height.
    EXPECT_EQ(list->RowHeight(), std::max(22, letter));
    // A request below the font's height is raised to that height, and a negative one still yields
    // at least 1.
    list->setRowHeight(5);
    EXPECT_EQ(list->RowHeight(), letter);
    list->setRowHeight(-40);
    EXPECT_GE(list->RowHeight(), 1);
}

TEST(ListBox, TwelveItemsInTenRowsScrollFromZeroToTwo)
{
    auto list = listOf(12);
    // With a pitch of 22, 240 pixels hold 10 whole rows, so 12 items give the bar a maximum of 12
    // - 10 = 2.
    ASSERT_EQ(list->visibleRows(), 10);
    EXPECT_TRUE(list->verticalBarShown());
    EXPECT_EQ(list->verticalBar()->maximum(), 2);
    // PageDown from 0 would pass the end, so topRow clamps at 2, and three LineDowns also stop at
    // 2.
    list->scrollVertical(appcontrols::listbox::PageDown);
    EXPECT_EQ(list->topRow(), 2);
    list->scrollVertical(appcontrols::listbox::Top);
    EXPECT_EQ(list->topRow(), 0);
    for (int i = 0; i < 3; ++i)
        list->scrollVertical(appcontrols::listbox::LineDown);
    EXPECT_EQ(list->topRow(), 2);
    // The first drawn row is now item 2.
    list->setListIndex(2);
    // At (150, 10) the first drawn row is item 2, which is now current, so the pixel is the
    // selection colour and not white.
    EXPECT_NE(clientPixel(*list, 150, 10), qRgb(255, 255, 255));

    // Dragging the thumb redraws as it goes; releasing it draws nothing more.
    QScrollBar* bar = list->verticalBar();
    // Holding the slider down stands for a thumb drag. Each position change scrolls and draws
    // once, and the release adds no draw.
    bar->setSliderDown(true);
    int draws = list->drawCount();
    bar->setSliderPosition(1);
    EXPECT_EQ(list->topRow(), 1);
    EXPECT_EQ(list->drawCount(), draws + 1);
    bar->setSliderPosition(0);
    EXPECT_EQ(list->drawCount(), draws + 2);
    bar->setSliderDown(false);
    EXPECT_EQ(list->drawCount(), draws + 2);

    // Back to the very top from further down redraws.
    list->scrollVertical(appcontrols::listbox::Bottom);
    draws = list->drawCount();
    list->scrollVertical(appcontrols::listbox::Top);
    EXPECT_EQ(list->topRow(), 0);
    EXPECT_EQ(list->drawCount(), draws + 1);
}

TEST(ListBox, BarsOfAShortListAreDisabledOrHidden)
{
    // 10 items fill the 10 rows exactly, so with auto-hide neither bar is shown. Without auto-hide
    // both are shown but disabled.
    auto list = listOf(10);
    EXPECT_FALSE(list->verticalBarShown());
    EXPECT_FALSE(list->horizontalBarShown());
    list->setAutoHideScrollBars(false);
    EXPECT_TRUE(list->verticalBarShown());
    EXPECT_TRUE(list->horizontalBarShown());
    EXPECT_FALSE(list->verticalBar()->isEnabled());
    EXPECT_FALSE(list->horizontalBar()->isEnabled());
}

TEST(ListBox, TheWheelScrollsOneRowOrWithCtrlFivePixelsSideways)
{
    auto list = listOf(0);
    for (int i = 0; i < 30; ++i)
        list->AddItem(QStringLiteral("a very long row that is much wider than the list itself, %1").arg(i));
    list->Refresh();
    // One notch down scrolls one row and one notch up brings it back.
    sendWheel(*list, -120);
    EXPECT_EQ(list->topRow(), 1);
    sendWheel(*list, 120);
    EXPECT_EQ(list->topRow(), 0);
    ASSERT_TRUE(list->horizontalBarShown());
    // Ctrl turns a notch into a 5-pixel horizontal move and leaves topRow alone.
    sendWheel(*list, -120, Qt::ControlModifier);
    EXPECT_EQ(list->horizontalPosition(), 5);
    EXPECT_EQ(list->topRow(), 0);

    // When every row fits the wheel moves the rows sideways.
    auto few = listOf(0);
    few->AddItem(QStringLiteral("a very long row that is much wider than the list itself"));
    few->Refresh();
    // When every row fits, there is nothing to scroll vertically, so a plain notch moves 5 pixels
    // sideways.
    sendWheel(*few, -120);
    EXPECT_EQ(few->horizontalPosition(), 5);
}

TEST(ListBox, TheItemTipShowsCutOffRowsAndWrapsAtTheScreenEdge)
{
    auto list = listOf(0);
    list->AddItem(QStringLiteral("short"));
    list->AddItem(QStringLiteral("a row far too long to fit in a list only two hundred pixels wide"));
    list->setListBold(1, true);
    list->Refresh();
    // The tip appears only for a row whose text is cut off. "short" fits, so no tip is shown.
    QTest::mouseMove(list.get(), rowPoint(*list, 0));
    EXPECT_FALSE(list->itemTip()->isVisible());
    QTest::mouseMove(list.get(), rowPoint(*list, 1));
    ASSERT_TRUE(list->itemTip()->isVisible());
    EXPECT_EQ(list->tipRow(), 1);
    // The tip copies the row's bold font and its full text.
    EXPECT_TRUE(list->itemTip()->font().bold());
    EXPECT_EQ(list->itemTip()->text(), list->List(1));
    // A wheel scroll hides the tip.
    sendWheel(*list, -120);
    EXPECT_FALSE(list->itemTip()->isVisible());

    const QStringList lines = appcontrols::listbox::wrapText(
        QStringLiteral("alpha beta_gamma delta,epsilon zeta eta theta iota kappa"), 60, true, list->Font());
    // The CR LF pair is removed rather than treated as a break, so "a\r\nb" becomes the single
    // line "ab".
    EXPECT_EQ(appcontrols::listbox::wrapText(QStringLiteral("a\r\nb"), 500, true, list->Font()),
              QStringList{QStringLiteral("ab")});
    EXPECT_GT(lines.size(), 2);
    const QString original = QStringLiteral("alpha beta_gamma delta,epsilon zeta eta theta iota kappa");
    EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(original).remove(QLatin1Char(' ')))
        << "no text is lost";
    // The break falls after the blank, and beta_gamma is not split at the underscore.
    EXPECT_EQ(lines.first(), QStringLiteral("alpha")) << "cut after the blank, the underscore belongs to the word";
    // Every wrapped line must be narrower than the 60-pixel limit.
    for (const QString& l : lines)
        EXPECT_LT(QFontMetrics(list->Font()).horizontalAdvance(l), 60) << l.toStdString();
}

TEST(ListBox, PropertiesRoundTripThroughTheBagInTheirOrder)
{
    auto list = makeList();
    host::PropertyBag fresh;
    list->writeProperties(fresh);
    // A new control differs from the bag defaults only in its BorderStyle set
    // by the fixture, its scroll bars, and the start folder.
    EXPECT_EQ(fresh.names(), (QStringList{"BorderStyle", "AutoHideScrollBars", "Path"}));

    list->setShowIcon(true);
    list->setSelGradient(3);
    list->setBackGradientCol(0x00E0E0E0);
    list->setSelColor(0x00C0C0C0);
    list->setFullRowSelect(true);
    list->setShowHiddenFiles(true);
    host::PropertyBag bag;
    list->writeProperties(bag);
    // The names come out in the control's own fixed order, not the order they were set.
    // SelGradient was set before SelColor but is listed after it.
    EXPECT_EQ(bag.names(), (QStringList{"SelColor", "BorderStyle", "FullRowSelect", "SelGradient", "BackGradientCol",
                                        "ShowIcon", "AutoHideScrollBars", "Path", "ShowHiddenFiles"}));
    McListBox loaded;
    loaded.resize(200, 200);
    // Overwrites the stored BorderStyle with 131072, which puts the client origin at (2, 2) and
    // the bar's right edge at 200 - 3 = 197.
    bag.set(QStringLiteral("BorderStyle"), std::int32_t(131072));
    loaded.readProperties(bag);
    EXPECT_EQ(loaded.clientRect().topLeft(), QPoint(2, 2)) << "a line and the thin static edge";
    EXPECT_EQ(loaded.verticalBar()->geometry().right(), 200 - 3);
    host::PropertyBag again;
    loaded.writeProperties(again);
    // Writing the loaded control back must reproduce the bag exactly, and a load never sets a
    // current row.
    EXPECT_EQ(again, bag);
    EXPECT_EQ(loaded.ListIndex(), -1);

    // Out-of-range values must not break loading. The row height stays at least 1, and Mode 99
    // holds no entries.
    host::PropertyBag hostile;
    hostile.set(QStringLiteral("RowHeight"), std::int32_t(-7));
    hostile.set(QStringLiteral("Mode"), std::int32_t(99));
    hostile.set(QStringLiteral("BackGradient"), std::int32_t(12));
    McListBox odd;
    odd.resize(100, 100);
    odd.readProperties(hostile);
    EXPECT_GE(odd.RowHeight(), 1);
    EXPECT_EQ(odd.ListCount(), 0);
    odd.AddItem(QStringLiteral("x"));
    // AddItem adds only in Mode 0, so under Mode 99 the count stays 0.
    EXPECT_EQ(odd.ListCount(), 0) << "AddItem belongs to Mode 0";
}

TEST(ListBox, EveryPropertyRoundTripsThroughTheBag)
{
    using host::Colour;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    // Each case pairs a property with a value different from its default and the default expected
    // when the bag lacks it. Font has no fixed default; it is checked against the application font
    // below.
    const std::vector<BagCase> cases = {
        {"Picture", host::Picture{picture}, host::Picture{}},
        {"Font", QFont(QStringLiteral("Liberation Serif"), 14), std::nullopt}, // the ambient font, below
        {"BackColor", Colour{0x00F0FFF0}, Colour{0x00FFFFFF}},
        {"ForeColor", Colour{0x00800000}, Colour{host::SysColour::ButtonText}},
        {"SelColor", Colour{0x00C0C0C0}, Colour{0x00FF8C1A}},
        {"SelForeColor", Colour{0x00000080}, Colour{0x00FFFFFF}},
        {"StrechIcon", true, false},
        {"Appearance", std::int16_t(0), std::int16_t(1)},
        {"BorderStyle", std::int32_t(131072), std::int32_t(512)},
        {"FullRowSelect", true, false},
        {"SortOrder", std::int32_t(1), std::int32_t(0)},
        {"IconFocus", false, true},
        {"TextAlignment", std::int32_t(2), std::int32_t(0)},
        {"RowHeight", std::int32_t(30), std::int32_t(22)},
        {"GridLines", true, false},
        {"GridColor", Colour{0x000000FF}, Colour{host::SysColour::ButtonFace}},
        {"BackGradient", std::int32_t(2), std::int32_t(0)},
        {"SelGradient", std::int32_t(3), std::int32_t(0)},
        {"BackGradientCol", Colour{0x00E0E0E0}, Colour{0x00C0C0C0}},
        {"SelGradientCol", Colour{0x00808080}, Colour{0x00FFFFFF}},
        {"MultiSelect", true, false},
        {"FocusRectangle", true, false},
        {"ShowIcon", true, false},
        {"SelectionStyle", std::int32_t(0), std::int32_t(1)},
        {"FlatScrollBar", true, false},
        {"AutoHideScrollBars", true, false},
        {"Mode", std::int32_t(1), std::int32_t(0)},
        {"Path", QStringLiteral("/usr/"), QString()}, // a new control's start folder is not a bag's
        {"IconExtractSize", std::int32_t(1), std::int32_t(0)},
        {"Filter", QStringLiteral("*.txt"), QStringLiteral("*.*")},
        {"AutoRefresh", false, true},
        {"ShowSystemFiles", true, false},
        {"ShowHiddenFiles", true, false},
    };
    McListBox read;
    read.resize(200, 200);
    expectRoundTrip(read, cases);
    McListBox missing;
    missing.resize(200, 200);
    expectMissingDefaults(missing, cases);
    EXPECT_EQ(missing.Font(), QApplication::font());
    EXPECT_EQ(missing.ListCount(), 0) << "Mode 0 holds no entries of its own";
}

TEST(ListBox, AddingManyItemsIsNotRedrawnPerItem)
{
    auto list = makeList();
    const int before = list->refreshCount();
    // 20000 additions start no refresh during the loop, and exactly one follows once the timer
    // fires.
    for (int i = 0; i < 20000; ++i)
        list->AddItem(QStringLiteral("row %1").arg(i));
    EXPECT_EQ(list->refreshCount(), before);
    QTRY_COMPARE(list->refreshCount(), before + 1);
    EXPECT_EQ(list->ListCount(), 20000);
}

TEST(ListBox, ModeZeroDrawsPicturesFromTheImageList)
{
    McImageList images;
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    images.setAddNewImage(red);
    auto list = makeList(200, 220);
    list->setImageList(&images);
    list->setShowIcon(true);
    // The third argument picks the image: 0 is the red picture, -1 is none, and 9 is past the only
    // image, so that row draws none.
    list->AddItem(QStringLiteral("with"), -1, 0);
    list->AddItem(QStringLiteral("without"), -1, -1);
    list->AddItem(QStringLiteral("missing"), -1, 9);
    list->Refresh();
    // Row pitch 22: the icon cell is 18 x 18 at (2, 2); the picture centred in it.
    EXPECT_EQ(clientPixel(*list, 10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(clientPixel(*list, 10, 22 + 10), qRgb(255, 255, 255));
    EXPECT_EQ(clientPixel(*list, 10, 44 + 10), qRgb(255, 255, 255));
}

TEST(ListBox, TheTipWrapsTheTextAtTheScreensRightEdge)
{
    auto list = listOf(0);
    const QString text = QStringLiteral(
        "words that go on and on past the edge of the screen, far beyond what the list can show in its two hundred "
        "pixels");
    list->AddItem(text);
    list->Refresh();
    const QRect screen = list->screen()->geometry();
    // The list's left edge is put 260 pixels from the screen's right edge, so the long text cannot
    // fit on one line there.
    list->move(screen.right() - 260, screen.top() + 10);
    QTest::mouseMove(list.get(), rowPoint(*list, 0));
    ASSERT_TRUE(list->itemTip()->isVisible());
    // The tip breaks its text with CR LF, and the joined lines must lose nothing but blanks.
    const QStringList lines = list->itemTip()->text().split(QStringLiteral("\r\n"));
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    EXPECT_GT(list->itemTip()->height(), list->rowPitch());
    // The wrapped tip is taller than one row and ends within the screen.
    EXPECT_LE(list->itemTip()->geometry().right(), screen.right());
}

TEST(ListBox, EnteringAndLeavingRaiseTheirEventsOnce)
{
    auto list = listOf(3);
    QSignalSpy enter(list.get(), &McListBox::MouseEnter), leave(list.get(), &McListBox::MouseLeave);
    // Two moves inside raise MouseEnter once. After the Leave, the next move enters again, which
    // makes 2.
    QTest::mouseMove(list.get(), rowPoint(*list, 0));
    QTest::mouseMove(list.get(), rowPoint(*list, 1));
    EXPECT_EQ(enter.count(), 1);
    QEvent leaving(QEvent::Leave);
    QCoreApplication::sendEvent(list.get(), &leaving);
    EXPECT_EQ(leave.count(), 1);
    QTest::mouseMove(list.get(), rowPoint(*list, 2));
    EXPECT_EQ(enter.count(), 2);
}

TEST(ListBox, DraggingSelectsARangeOrWalksPastTheEdge)
{
    auto multi = listOf(8, 240, true);
    QTest::mousePress(multi.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*multi, 1));
    // The move is built by hand so that its buttons field holds the left button, as in a drag.
    QMouseEvent move(QEvent::MouseMove, rowPoint(*multi, 4), multi->mapToGlobal(rowPoint(*multi, 4)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(multi.get(), &move);
    // Dragging from row 1 to row 4 selects rows 1 through 4, and row 4 becomes current.
    EXPECT_EQ(multi->SelCount(), 4);
    EXPECT_EQ(multi->ListIndex(), 4);
    QTest::mouseRelease(multi.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*multi, 4));

    auto single = listOf(40);
    QSignalSpy sel(single.get(), &McListBox::SelChange);
    QTest::mousePress(single.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*single, 8));
    // A point 5 pixels below the client area, with the button held down.
    const QPoint below = rowPoint(*single, 0) + QPoint(0, single->clientRect().height() + 5);
    QMouseEvent out(QEvent::MouseMove, below, single->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(single.get(), &out);
    // Held below the list, the current row walks down, scrolling as it goes.
    QTRY_VERIFY(single->ListIndex() >= 15);
    EXPECT_GT(single->topRow(), 0);
    // Without MultiSelect the walk keeps only one row selected.
    EXPECT_EQ(single->SelCount(), 1);
    QTest::mouseRelease(single.get(), Qt::LeftButton, Qt::NoModifier, below);
    const int stopped = single->ListIndex();
    // After the release, 60 ms pass with no further movement, while each step of the walk raised
    // SelChange.
    QTest::qWait(60);
    EXPECT_EQ(single->ListIndex(), stopped) << "the release ends the walk";
    EXPECT_GT(sel.count(), 5);
}

TEST(ListBox, LosingTheFocusDrawsTheSelectionPaler)
{
    auto list = listOf(3);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(list.get(), &in);
    QTest::mouseClick(list.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*list, 1));
    const OleColour sel = list->SelColor();
    // The focused band is the selection colour blended with white at weight 150, and the unfocused
    // one at weight 75. The alpha is forced on so the values compare with clientPixel, which does
    // the same.
    const QRgb focused = host::toQColor(appcontrols::listbox::blendColour(sel, 0xFFFFFF, 150)).rgb() | 0xFF000000u;
    const QRgb unfocused = host::toQColor(appcontrols::listbox::blendColour(sel, 0xFFFFFF, 75)).rgb() | 0xFF000000u;
    // (150, 34) lies inside the clicked second row.
    EXPECT_EQ(clientPixel(*list, 150, 34), focused);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(list.get(), &out);
    EXPECT_EQ(clientPixel(*list, 150, 34), unfocused);
}

TEST(ListBox, TheTipSitsOverTheRowAndIsAsWideAsItsTextWhenThereIsRoom)
{
    appcontrols::listbox::TipInput in;
    in.text = QStringLiteral("some text");
    in.font = QFont(QStringLiteral("Liberation Sans"), 9);
    in.rowPitch = 24;
    in.row = 2;
    in.clientOrigin = QPoint(100, 50);
    in.iconColumn = 27;
    in.indent = -5;
    in.screenRight = 1000;
    const int width = QFontMetrics(in.font).horizontalAdvance(in.text);
    auto at = appcontrols::listbox::placeTip(in);
    // x = 100 + 27 - 5 + 2 = 124 and y = 50 + 2·24 + 3 = 101. The width is the text width plus 12
    // and the height is 23, one less than the pitch.
    EXPECT_EQ(at.geometry, QRect(100 + 27 - 5 + 2, 50 + 2 * 24 + 3, width + 12, 23));
    EXPECT_EQ(at.text, in.text);

    // One pixel short of room: the tip moves left and stays whole on the screen.
    in.screenRight = 100 + 27 + width - 1;
    at = appcontrols::listbox::placeTip(in);
    EXPECT_LE(at.geometry.right(), in.screenRight - 1);
    EXPECT_EQ(at.geometry.width(), width + 12);
    EXPECT_EQ(at.text, in.text);
}
