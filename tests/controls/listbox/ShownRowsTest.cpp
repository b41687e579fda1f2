// What the list shows is what it hands over: the current row and the
// highlight agree after every press, drag and refill; names are drawn as
// they are written; cut rows show their whole text in the tip, on screen.
#include "ListBoxFixture.h"

#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/ItemTip.h"
#include "app/controls/listbox/ListSelection.h"

#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace appcontrols::listbox;
using namespace listboxtest;

namespace {

std::unique_ptr<McListBox> plainList(int n, int clientH = 240)
{
    auto list = makeList(200, clientH);
    list->setAutoRefresh(false);
    for (int i = 0; i < n; ++i)
        list->AddItem(QStringLiteral("item %1").arg(i));
    list->Refresh();
    return list;
}

void moveHeld(McListBox& list, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, list.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &move);
}

// The row the user sees chosen, and the one Text names.
void expectCurrentIsHighlighted(const McListBox& list, const char* what)
{
    ASSERT_EQ(list.SelCount(), 1) << what;
    EXPECT_EQ(list.ListIndex(), list.SelItem(0)) << what;
    EXPECT_EQ(list.Text(), list.List(list.SelItem(0))) << what;
}

// Rightmost column holding ink (not the background) in rows y0 .. y1 - 1.
int inkRight(const QImage& image, int y0, int y1)
{
    const QRgb back = image.pixel(image.width() - 1, y0) | 0xFF000000u;
    int right = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != back)
                right = std::max(right, x);
    return right;
}

} // namespace

TEST(ShownRows, ASingleSelectionDragPastEitherEndLeavesTheEndRowCurrentAndHighlighted)
{
    // A short list (three rows of ten) and a long one scrolled to the top:
    // past the last row, below the list, above the first row.
    struct Case {
        const char* what;
        int items;
        int pressRow;
        int toY; // client y the drag ends at
        int expected;
    };
    const int below = 240 + 30;
    const Case cases[] = {
        {"below the last row of a short list", 3, 1, 24 * 6, 2},
        {"below the client area of a short list", 3, 1, below, 2},
        {"above row 0", 3, 1, -20, 0},
        {"above row 0 of a long list at its top", 40, 2, -20, 0},
    };
    for (const Case& c : cases) {
        auto list = plainList(c.items);
        const QRect client = list->clientRect();
        QTest::mousePress(list.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*list, c.pressRow));
        const QPoint to(client.left() + 30, client.top() + c.toY);
        moveHeld(*list, to);
        QTest::mouseRelease(list.get(), Qt::LeftButton, Qt::NoModifier, to);
        expectCurrentIsHighlighted(*list, c.what);
        EXPECT_EQ(list->ListIndex(), c.expected) << c.what;
        // The picture agrees: the end row is drawn selected, the pressed one not.
        const int y = int((c.expected - list->topRow() + 0.5) * list->rowPitch());
        EXPECT_NE(clientPixel(*list, 150, y), qRgb(255, 255, 255)) << c.what;
        const int pressedY = int((c.pressRow + 0.5) * list->rowPitch());
        EXPECT_EQ(clientPixel(*list, 150, pressedY), qRgb(255, 255, 255)) << c.what;
    }

    // A range drag past the end reaches the end row too.
    auto multi = plainList(3);
    multi->setMultiSelect(true);
    QTest::mousePress(multi.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*multi, 0));
    moveHeld(*multi, rowPoint(*multi, 7));
    EXPECT_EQ(multi->ListIndex(), 2);
    EXPECT_EQ(multi->SelCount(), 3);
    QTest::mouseRelease(multi.get(), Qt::LeftButton, Qt::NoModifier, rowPoint(*multi, 7));
}

TEST(ShownRows, AfterARefillNothingIsCurrentUntilTheUserChooses)
{
    QTemporaryDir dir(scratchTemplate());
    ASSERT_TRUE(dir.isValid());
    for (const char* n : {"a.txt", "b.txt", "c.md", ".hidden.txt"})
        writeFile(dir.filePath(QLatin1String(n)));
    auto list = makeList();
    list->setPath(dir.path());
    list->setMode(3);
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->ListIndex(), -1) << "a new fill has no current row";
    EXPECT_EQ(list->Text(), QString());

    // Each refill with a row chosen before it.
    const std::vector<std::pair<const char*, std::function<void()>>> refills = {
        {"Filter", [&] { list->setFilter(QStringLiteral("*.txt")); }},
        {"ShowHiddenFiles", [&] { list->setShowHiddenFiles(true); }},
        {"Mode", [&] { list->setMode(2); }},
    };
    for (const auto& [what, refill] : refills) {
        list->setMode(3);
        if (list->ListCount() == 0)
            list->setFilter(QStringLiteral("*.*"));
        list->setListIndex(1);
        ASSERT_EQ(list->Text(), list->List(1)) << what;
        refill();
        EXPECT_EQ(list->SelCount(), 0) << what;
        EXPECT_EQ(list->ListIndex(), -1) << what;
        EXPECT_EQ(list->Text(), QString()) << what;
    }

    // Host rows: added rows are not current either; the first Down chooses row 0.
    auto plain = plainList(4);
    EXPECT_EQ(plain->Text(), QString());
    plain->setFocus();
    QTest::keyClick(plain.get(), Qt::Key_Down);
    expectCurrentIsHighlighted(*plain, "Down from no row");
    EXPECT_EQ(plain->ListIndex(), 0);
    // Removing the current row leaves no row current rather than a neighbour unmarked.
    plain->setListIndex(3);
    plain->Remove(3);
    EXPECT_EQ(plain->Text(), QString());
}

TEST(ShownRows, NamesAreShownAsWritten)
{
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {QStringLiteral("A&B.txt"), QStringLiteral("A&B.txt")},
        {QStringLiteral("&&x"), QStringLiteral("&&x")},
        {QStringLiteral("report\u202Etxt.exe"), QStringLiteral("report\\xE2\\x80\\xAEtxt.exe")},
        {QStringLiteral("a\u2066b\u2069\u200F"), QStringLiteral("a\\xE2\\x81\\xA6b\\xE2\\x81\\xA9\\xE2\\x80\\x8F")},
        {decodeName(std::string("bad\xff\xfe", 5)), QStringLiteral("bad\\xFF\\xFE")},
        {QStringLiteral("new\nline\ttab"), QStringLiteral("new\\nline\\ttab")},
        {QStringLiteral("back\\slash"), QStringLiteral("back\\\\slash")},
        {QStringLiteral("été \U0001F600 \U00010080"), QStringLiteral("été \U0001F600 \U00010080")},
        {QStringLiteral("שלום.txt"), QStringLiteral("שלום.txt")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayName(c.name), c.shown) << c.name.toStdString();

    // Drawn: "A&B" takes the room of its three characters, not of "AB" with
    // an underline; in a plain list as in the file modes.
    auto amp = plainList(0);
    amp->AddItem(QStringLiteral("A&B"));
    amp->AddItem(QStringLiteral("AB"));
    amp->Refresh();
    const int pitch = int(amp->rowPitch());
    const int withAmpersand = inkRight(amp->image(), 0, pitch);
    const int without = inkRight(amp->image(), pitch, 2 * pitch);
    EXPECT_GT(withAmpersand - without, QFontMetrics(amp->Font()).horizontalAdvance(QLatin1Char('&')) / 2);
}

TEST(ShownRows, ACutRowShowsItsWholeTextInTheTipAsDrawn)
{
    // A text with separators in a plain list is not cut to its last part.
    auto list = plainList(0);
    const QString slashed = QStringLiteral("one/two/three/four/five/six/seven/eight/nine/ten/eleven");
    list->AddItem(slashed);
    list->AddItem(QStringLiteral("A&B ") + QString(40, QLatin1Char('w')));
    list->Refresh();
    QTest::mouseMove(list.get(), rowPoint(*list, 0));
    ASSERT_TRUE(list->itemTip()->isVisible());
    EXPECT_EQ(list->itemTip()->text(), slashed);
    QTest::mouseMove(list.get(), rowPoint(*list, 1));
    ASSERT_TRUE(list->itemTip()->isVisible());
    EXPECT_EQ(list->itemTip()->text(), list->List(1));

    // A drive row is cut by its label: the tip shows the label and the mount point.
    auto drives = makeList(40, 240);
    drives->setMode(1);
    const int root = rowOf(*drives, QStringLiteral("/"));
    ASSERT_GE(root, 0);
    const QPoint onRoot = rowPoint(*drives, root - drives->topRow(), 10);
    QMouseEvent hover(QEvent::MouseMove, onRoot, drives->mapToGlobal(onRoot), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(drives.get(), &hover);
    ASSERT_TRUE(drives->itemTip()->isVisible());
    EXPECT_EQ(drives->itemTip()->text(), driveLabel(QStringLiteral("/")) + QStringLiteral(" (/)"));

    // A row cut by a single pixel gets the tip; one that just fits does not.
    const QString text = QStringLiteral("a row of a certain width");
    const int needed = QFontMetrics(list->Font()).horizontalAdvance(text) + TextLeftPad;
    for (int over : {1, 4, 0}) {
        auto edge = makeList(needed - over, 240);
        edge->AddItem(text);
        edge->Refresh();
        const QPoint at = rowPoint(*edge, 0);
        QMouseEvent move(QEvent::MouseMove, at, edge->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edge.get(), &move);
        EXPECT_EQ(edge->itemTip()->isVisible(), over > 0) << "cut by " << over;
    }
}

TEST(ShownRows, TheTipStaysOnTheScreen)
{
    // Room to the right, near the edge at a deep tree level, and near the
    // bottom: each tip ends inside the screen, its text whole.
    const QRect screen(0, 0, 1024, 768);
    const QString text = QStringLiteral("a folder name long enough to need wrapping near the screen's edge.txt");
    struct Case {
        const char* what;
        QPoint origin;
        int indent;
        int row;
    };
    const Case cases[] = {
        {"room to the right", {100, 100}, 0, 0},
        {"level 8, 168 pixels left", {1024 - 168 - 8 * 22 - 27, 100}, 8 * 22, 0},
        {"beyond the right edge", {1010, 100}, 12 * 22, 0},
        {"near the bottom", {900, 760}, 0, 3},
        {"scrolled left off the screen", {-40, 100}, -200, 0},
    };
    QFont font(QStringLiteral("Liberation Sans"), 9);
    for (const Case& c : cases) {
        TipInput in;
        in.text = text;
        in.font = font;
        in.rowPitch = 24;
        in.row = c.row;
        in.clientOrigin = c.origin;
        in.iconColumn = 27;
        in.indent = c.indent;
        in.screenLeft = screen.left();
        in.screenTop = screen.top();
        in.screenRight = screen.right() + 1;
        in.screenBottom = screen.bottom() + 1;
        const TipPlacement at = placeTip(in);
        EXPECT_TRUE(screen.contains(at.geometry)) << c.what;
        const QStringList lines = at.text.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' '))) << c.what;
        for (const QString& l : lines)
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(l) + ItemTip::TextLeft, at.geometry.width()) << c.what;
    }
}

TEST(ShownRows, TheScrollRangeCountsTheIconColumnAndThePad)
{
    // A row that ends a few pixels short of the edge without icons is cut
    // by the icon column with them: the bar then lets the user reach its end.
    auto list = plainList(0);
    const QFontMetrics fm(list->Font());
    QString text;
    while (fm.horizontalAdvance(text + QLatin1Char('m')) + TextLeftPad < 200)
        text += QLatin1Char('m');
    list->AddItem(text);
    list->Refresh();
    EXPECT_FALSE(list->horizontalBarShown());
    list->setShowIcon(true);
    EXPECT_TRUE(list->horizontalBarShown());
    list->scrollHorizontal(Bottom);
    EXPECT_GE(list->horizontalPosition() + list->clientRect().width(),
              int(list->rowPitch() + 3) + TextLeftPad + fm.horizontalAdvance(text));
}

TEST(ShownRows, TypingTheFirstLettersOfANameMovesToIt)
{
    auto list = plainList(0);
    for (const char* n : {"apple", "banana", "blueberry", "cherry", "Bramble"})
        list->AddItem(QLatin1String(n));
    list->Refresh();
    list->setFocus();
    QTest::keyClicks(list.get(), QStringLiteral("bl"));
    EXPECT_EQ(list->Text(), QStringLiteral("blueberry"));
    expectCurrentIsHighlighted(*list, "typed bl");
    // After a pause, the same letter again and again steps through the rows
    // that start with it, without regard to case, round past the end.
    QTest::qWait(McListBox::TypeAheadPauseMs + 50);
    QTest::keyClicks(list.get(), QStringLiteral("b"));
    EXPECT_EQ(list->Text(), QStringLiteral("Bramble"));
    QTest::keyClicks(list.get(), QStringLiteral("b"));
    EXPECT_EQ(list->Text(), QStringLiteral("banana"));
    QTest::qWait(McListBox::TypeAheadPauseMs + 50);
    QTest::keyClicks(list.get(), QStringLiteral("z"));
    EXPECT_EQ(list->Text(), QStringLiteral("banana")) << "no row starts with z";

    // In the tree, a drive row goes by its label and the others by their last part.
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir home(scratchTemplate());
    QDir(home.path()).mkdir(QStringLiteral("Zulu"));
    qputenv("HOME", home.path().toUtf8());
    auto tree = makeList();
    tree->setMode(5);
    tree->setFocus();
    QTest::keyClicks(tree.get(), QStringLiteral("ho"));
    EXPECT_EQ(tree->Text(), home.path());
    doubleClickRow(*tree, tree->ListIndex());
    QTest::qWait(McListBox::TypeAheadPauseMs + 50);
    QTest::keyClicks(tree.get(), QStringLiteral("zu"));
    EXPECT_EQ(tree->Text(), home.path() + QStringLiteral("/Zulu"));
    qputenv("HOME", savedHome);

    // The plain function.
    const QStringList names = {QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("Bc"), QStringLiteral("bd")};
    const auto nameOf = [&](int i) { return names[i]; };
    EXPECT_EQ(typeAheadTarget(nameOf, 4, -1, QStringLiteral("b")), 1);
    EXPECT_EQ(typeAheadTarget(nameOf, 4, 1, QStringLiteral("bc")), 2);
    EXPECT_EQ(typeAheadTarget(nameOf, 4, 3, QStringLiteral("b")), 1) << "round past the end";
    EXPECT_EQ(typeAheadTarget(nameOf, 4, 0, QStringLiteral("x")), -1);
}

TEST(ShownRows, FoldersAndFilesAreListedInNameOrder)
{
    QTemporaryDir dir(scratchTemplate());
    ASSERT_TRUE(dir.isValid());
    const QStringList folders = {QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Beta"),
                                 QStringLiteral("item10"), QStringLiteral("item2")};
    for (const QString& f : folders)
        QDir(dir.path()).mkdir(f);
    for (const char* f : {"b.TXT", "a.txt", "C.txt", "file10.txt", "file9.txt", "x.md"})
        writeFile(dir.filePath(QLatin1String(f)));

    FolderEntries entries;
    ASSERT_TRUE(readFolder(dir.path(), {}, entries));
    EXPECT_EQ(entries.folders, (QStringList{"alpha", "Beta", "item2", "item10", "Zeta"}));
    EXPECT_EQ(entries.files, (QStringList{"a.txt", "b.TXT", "C.txt", "file9.txt", "file10.txt", "x.md"}));

    // Mode 3 with a case-blind filter lists "b.TXT" too, in order.
    auto list = makeList();
    list->setPath(dir.path());
    list->setFilter(QStringLiteral("*.txt"));
    list->setMode(3);
    QStringList shown;
    for (int i = 0; i < list->ListCount(); ++i)
        shown << list->List(i);
    EXPECT_EQ(shown, (QStringList{"a.txt", "b.TXT", "C.txt", "file9.txt", "file10.txt"}));

    // A Path that is a link to a folder lists that folder.
    QTemporaryDir other(scratchTemplate());
    const QString link = other.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(encodePath(dir.path()).c_str(), encodePath(link).c_str()), 0);
    list->setMode(2);
    list->setPath(link);
    EXPECT_EQ(list->ListCount(), folders.size());
    // ... while inside a tree a link stays an entry of its own, never entered.
    ListItems items;
    items.append(joinItem(other.path(), -1, false), 0);
    ASSERT_TRUE(expandToggle(items, 0, ListMode::FileTree, QStringLiteral("*.*"), {}));
    ASSERT_EQ(items.count(), 2);
    EXPECT_TRUE(expandToggle(items, 1, ListMode::FileTree, QStringLiteral("*.*"), {}));
    EXPECT_EQ(items.count(), 2) << "the link is not entered";
}

TEST(ShownRows, TheTopRowsAreTheHomeFolderThenTheDrives)
{
    const QByteArray saved = qgetenv("HOME");
    QTemporaryDir home(scratchTemplate());
    qputenv("HOME", home.path().toUtf8());
    const QStringList rows = topRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), home.path());
    EXPECT_EQ(rows.mid(1), listDrives());
    EXPECT_EQ(driveLabel(home.path()), QStringLiteral("Home"));
    qputenv("HOME", "/");
    EXPECT_EQ(topRows(), listDrives()) << "a home of / adds nothing";
    qputenv("HOME", saved);
}
