/*
 * Checks the list's drawing helpers pixel by pixel: the row count and pitch for a given height,
 * colour blending, the two gradient painters, the tree's level lines and cut path text, and the
 * full list drawn through `McListBox` or `drawList`. Each test draws into a white `QImage` or into
 * the fixture's list, then reads single pixels. The OLE colours passed in keep red in the low
 * byte, so `0x0000FF` and `0x000000FF` come out as red.
 */
#include "ListBoxFixture.h"

#include "app/controls/listbox/ListDrawing.h"

#include <gtest/gtest.h>

using namespace appcontrols::listbox;
using namespace listboxtest;
using host::oleRgb;

namespace {

// Forces the alpha byte on, so a pixel compares equal to a `qRgb` value whatever alpha the image
// holds.
QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// A fresh opaque canvas, white unless told otherwise, so any pixel a painter leaves alone still
// reads as the fill.
QImage blank(int w, int h, QRgb fill = qRgb(255, 255, 255))
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

} // namespace

TEST(ListDrawing, VisibleRowsStretchToFillTheHeight)
{
    // The row count is the height divided by the row height, rounded down (240 / 22 = 10.9 gives
    // 10), and the pitch spreads the whole height over those rows (240 / 10 = 24).
    EXPECT_EQ(visibleRowsFor(240, 22), 10);
    EXPECT_DOUBLE_EQ(rowPitchFor(240, 10), 24.0);
    EXPECT_EQ(visibleRowsFor(220, 22), 10);
    EXPECT_DOUBLE_EQ(rowPitchFor(220, 10), 22.0);
    // A height smaller than one row still gives one row, never zero.
    EXPECT_EQ(visibleRowsFor(5, 22), 1) << "at least one row";

    auto list = makeList(200, 240);
    EXPECT_EQ(list->clientRect().height(), 240);
    EXPECT_EQ(list->visibleRows(), 10);
    EXPECT_DOUBLE_EQ(list->rowPitch(), 24.0);
}

TEST(ListDrawing, BlendColourMixesByWeight)
{
    // With red in the low byte, this is red 26, green 140, blue 255.
    const OleColour sel = 16747546; // 0x00FF8C1A
    // The weight out of 255 goes to the first colour, rounded to the nearest value: red 26·150/255
    // + 255·105/255 = 120.3 gives 120, and green 140·150/255 + 105 = 187.35 gives 187.
    EXPECT_EQ(blendColour(sel, 0xFFFFFF, 150), oleRgb(120, 187, 255));
    EXPECT_EQ(blendColour(sel, 0xFFFFFF, 75), oleRgb(188, 221, 255));
    // Full weight returns the first colour unchanged, and zero weight returns the second.
    EXPECT_EQ(blendColour(sel, 0x000000, 255), sel);
    EXPECT_EQ(blendColour(sel, 0x123456, 0), 0x123456u);
}

TEST(ListDrawing, PaintGradientFollowsItsColourTable)
{
    QImage one = blank(1, 2);
    paintGradient(one, 0, 0, 1, 2, 0x000000, 0x0000FF, 1);
    // Black to red over a single column paints the midpoint, (0 + 255) / 2 = 127, down the whole
    // column.
    EXPECT_EQ(px(one, 0, 0), qRgb(127, 0, 0)) << "one column: the average";
    EXPECT_EQ(px(one, 0, 1), qRgb(127, 0, 0));

    QImage three = blank(3, 1);
    // Three columns give the two ends and the rounded-down middle.
    paintGradient(three, 0, 0, 3, 1, 0x000000, 0x0000FF, 1);
    EXPECT_EQ(qRed(px(three, 0, 0)), 0);
    EXPECT_EQ(qRed(px(three, 1, 0)), 127);
    EXPECT_EQ(qRed(px(three, 2, 0)), 255);

    QImage diag = blank(3, 3);
    // Direction 5 runs from the top left to the bottom right, so the diagonal goes 0, 127, 255.
    paintGradient(diag, 0, 0, 3, 3, 0x000000, 0x0000FF, 5); // n = 4
    EXPECT_EQ(qRed(px(diag, 0, 0)), 0);
    EXPECT_EQ(qRed(px(diag, 1, 1)), 127);
    EXPECT_EQ(qRed(px(diag, 2, 2)), 255);
    // Direction 6 runs from the bottom left corner to the top right.
    paintGradient(diag, 0, 0, 3, 3, 0x000000, 0x0000FF, 6);
    EXPECT_EQ(qRed(px(diag, 0, 2)), 0) << "bottom left starts";
    EXPECT_EQ(qRed(px(diag, 2, 0)), 255);

    QImage other = blank(4, 4);
    paintGradient(other, 1, 1, 2, 2, 0xFFFFFF, 0xFFFFFF, 7);
    // Direction 7 is not a gradient: the rectangle turns black whatever colours are given, and
    // pixels outside it stay white.
    EXPECT_EQ(px(other, 1, 1), qRgb(0, 0, 0)) << "an unknown direction leaves black";
    EXPECT_EQ(px(other, 0, 0), qRgb(255, 255, 255));
    // A zero width paints nothing.
    paintGradient(other, 0, 0, 0, 4, 0, 0, 1); // nothing, no crash
    // A rectangle reaching past every edge of the image must only paint the part that lies inside
    // it.
    paintGradient(other, -10, -10, 30, 30, 0, 0xFF, 5);
}

TEST(ListDrawing, GradientFillRunsFromTheSecondColourAndMirrors)
{
    QImage img = blank(10, 1);
    // Mode 1 starts at the second colour on the left and ends at the first colour on the right.
    gradientFill(img, 0, 0, 10, 1, oleRgb(255, 0, 0), oleRgb(0, 0, 0), 1);
    EXPECT_EQ(px(img, 0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(px(img, 9, 0), qRgb(255, 0, 0));
    // Mode 2 draws the same ramp twice, the second copy mirrored, so both ends show the second
    // colour and the middle shows the first.
    gradientFill(img, 0, 0, 10, 1, oleRgb(255, 0, 0), oleRgb(0, 0, 0), 2);
    EXPECT_EQ(px(img, 0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(px(img, 4, 0), qRgb(255, 0, 0)) << "the halves meet in the first colour";
    EXPECT_EQ(px(img, 8, 0), qRgb(0, 0, 0)) << "the second half starts one column early";
    EXPECT_EQ(px(img, 9, 0), qRgb(255, 0, 0)) << "so an even width leaves its last column as it was";
    QImage untouched = blank(2, 2);
    // Mode 0 draws nothing.
    gradientFill(untouched, 0, 0, 2, 2, 0, 0, 0);
    EXPECT_EQ(px(untouched, 0, 0), qRgb(255, 255, 255));
}

TEST(ListDrawing, CheckItemDrawsOneLinePerLevelAndCutsTheText)
{
    QImage img = blank(60, 30);
    QString text = QStringLiteral("/Windows/System");
    int shift = 0;
    // The path lies two levels below "/", so the text is cut to its last part and shifted right by
    // 2 × 22 = 44.
    checkItemLevels(&img, text, pathLevels(text, {QStringLiteral("/")}), shift, 0, 22);
    EXPECT_EQ(text, QStringLiteral("System"));
    EXPECT_EQ(shift, 44);
    const QRgb grey = host::toQColor(host::SysColour::GrayText).rgb() | 0xFF000000u;
    // Each level draws a vertical line at 11 + 22 × level, running from the row top through y =
    // 23.
    EXPECT_EQ(px(img, 11, 0), grey);
    EXPECT_EQ(px(img, 11, 23), grey);
    EXPECT_EQ(px(img, 11, 24), qRgb(255, 255, 255)) << "top + RowHeight + 2 is left out";
    EXPECT_EQ(px(img, 33, 5), grey);
    // The deepest level also draws a short horizontal line at mid-row, which stops before the text
    // starts at x = 44.
    EXPECT_EQ(px(img, 40, 11), grey) << "the short line into the row";
    EXPECT_EQ(px(img, 44, 11), qRgb(255, 255, 255));
    EXPECT_EQ(px(img, 22, 5), qRgb(255, 255, 255));

    // Levels count below the drive the path lies on.
    EXPECT_EQ(pathLevels(QStringLiteral("/"), {QStringLiteral("/")}), 0);
    // A mount point counts as its own drive, so the path lies zero levels below it.
    EXPECT_EQ(pathLevels(QStringLiteral("/media/usb"), {QStringLiteral("/"), QStringLiteral("/media/usb")}), 0);
    EXPECT_EQ(pathLevels(QStringLiteral("/media/usb/a/b"), {QStringLiteral("/"), QStringLiteral("/media/usb")}), 2);
    // "/media/usbx" only shares characters with "/media/usb" and is not under it, so its levels
    // count from "/".
    EXPECT_EQ(pathLevels(QStringLiteral("/media/usbx"), {QStringLiteral("/"), QStringLiteral("/media/usb")}), 2);
    QString drive = QStringLiteral("/boot");
    int s = 0;
    // With no image and zero levels nothing is drawn, and the text and shift stay as given.
    checkItemLevels(nullptr, drive, 0, s, -1, 22);
    EXPECT_EQ(drive, QStringLiteral("/boot")) << "a drive row keeps its mount point";
    EXPECT_EQ(s, 0);
}

TEST(ListDrawing, SelectionStylesAndTheDesignerPlaceholder)
{
    auto list = makeList(200, 220);
    list->AddItem(QStringLiteral("one"));
    list->AddItem(QStringLiteral("two"));
    list->Refresh();
    list->setSelectionStyle(0);
    list->setListIndex(1);
    const QRgb sel = host::toQColor(list->SelColor()).rgb() | 0xFF000000u;
    // Row 1 spans y 22..43: a solid block with an outline in the same colour.
    EXPECT_EQ(clientPixel(*list, 1, 23), sel);
    EXPECT_EQ(clientPixel(*list, 3, 30), sel);
    EXPECT_EQ(clientPixel(*list, 199, 30), sel);
    EXPECT_EQ(clientPixel(*list, 3, 10), qRgb(255, 255, 255)) << "row 0 is not selected";

    // Tinted: the outline darker, the fill lighter than the selection colour.
    list->setSelectionStyle(1);
    // Style 1 blends the outline 250/255 toward black and the fill 75/255 toward white.
    EXPECT_EQ(clientPixel(*list, 1, 23), host::toQColor(blendColour(list->SelColor(), 0, 250)).rgb() | 0xFF000000u);
    EXPECT_EQ(clientPixel(*list, 150, 30),
              host::toQColor(blendColour(list->SelColor(), 0xFFFFFF, 75)).rgb() | 0xFF000000u);

    // In a designer, an empty plain list shows one selected row with the type name; at run time nothing.
    auto empty = makeList(200, 220);
    // In user mode an empty list adds nothing when it is drawn.
    empty->DrawList();
    EXPECT_EQ(empty->ListCount(), 0);
    // Once user mode is off, drawing an empty list adds the type name as a selected row.
    empty->setUserMode(false);
    empty->DrawList();
    EXPECT_EQ(empty->ListCount(), 1);
    EXPECT_EQ(empty->List(0), QStringLiteral("McListBox"));
    EXPECT_EQ(empty->SelCount(), 1);
}

TEST(ListDrawing, ThePickersSelectionShadesDownTheRowAndBackGradientSevenIsBlack)
{
    auto list = makeList(200, 220);
    // Gradient 3 shades the selected row from `SelGradientCol` at its top to `SelColor` at its
    // bottom, and a mid-row pixel lies strictly between the two greys.
    list->setSelGradient(3);
    list->setFullRowSelect(true);
    list->setSelColor(0x00C0C0C0);
    list->setSelGradientCol(0x00E0E0E0);
    list->AddItem(QStringLiteral("row"));
    list->Refresh();
    list->setListIndex(0);
    // The row band starts at y + 1 = 1 and is rnd(pitch) = 22 high.
    EXPECT_EQ(clientPixel(*list, 0, 1), qRgb(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(clientPixel(*list, 190, 22), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_GT(qRed(clientPixel(*list, 190, 8)), 0xC0);
    EXPECT_LT(qRed(clientPixel(*list, 190, 8)), 0xE0);

    // Back gradient 7 falls into the unknown-direction case and paints the background black.
    list->setBackGradient(7);
    EXPECT_EQ(clientPixel(*list, 100, 100), qRgb(0, 0, 0));
}

TEST(ListDrawing, GridLinesAndTheFocusRectangle)
{
    auto list = makeList(200, 220);
    list->setGridLines(true);
    list->setGridColor(0x000000FF);
    list->AddItem(QStringLiteral("a"));
    list->AddItem(QStringLiteral("b"));
    list->Refresh();
    // Grid lines run at each row top (0 and 22) plus one under the last row at 44, and none at 66
    // below the last row.
    EXPECT_EQ(clientPixel(*list, 100, 0), qRgb(255, 0, 0));
    EXPECT_EQ(clientPixel(*list, 100, 22), qRgb(255, 0, 0));
    EXPECT_EQ(clientPixel(*list, 100, 44), qRgb(255, 0, 0)) << "the closing line under the last row";
    EXPECT_EQ(clientPixel(*list, 100, 66), qRgb(255, 255, 255));
}

TEST(ListDrawing, TreeRowsIndentByLevelAndDriveRowsCarryTheirLabel)
{
    ListItems items;
    // The second argument to `append` is each row's level. Rows at level 0 are the drive rows.
    items.append(joinItem(QStringLiteral("/"), -1, true), 0);
    items.append(joinItem(QStringLiteral("/home"), -1, true), 1);
    items.append(joinItem(QStringLiteral("/home/user"), -1, false), 2);
    items.append(joinItem(QStringLiteral("/media/usb"), -1, false), 0);
    SelectionState sel;
    sel.listIndex = 0;
    DrawSettings s;
    s.mode = ListMode::FileTree;
    s.visibleRows = 4;
    s.iconFocus = false;
    s.foreColor = 0;
    s.font = QFont(QStringLiteral("Liberation Sans"), 9);
    QStringList labelled;
    RowSources sources;
    // Records every path the drawing asks a label for, so the test can check which rows ask.
    sources.driveLabel = [&labelled](const QString& d) {
        labelled << d;
        return QStringLiteral("Disk");
    };
    QImage img = blank(200, 88);
    const DrawResult r = drawList(img, items, sel, s, sources);
    EXPECT_EQ(labelled, (QStringList{QStringLiteral("/"), QStringLiteral("/media/usb")})) << "drive rows only";
    const QRgb grey = host::toQColor(host::SysColour::GrayText).rgb() | 0xFF000000u;
    // Row 1 (y 22) has one level: a line at x = 11; row 2 (y 44) two: x = 11 and 33.
    EXPECT_EQ(px(img, 11, 30), grey);
    EXPECT_NE(px(img, 33, 30), grey);
    EXPECT_EQ(px(img, 11, 50), grey);
    EXPECT_EQ(px(img, 33, 50), grey);
    // A row's text starts one RowHeight per level to the right: nothing dark left of it.
    auto firstInk = [&](int y0) {
        for (int x = 0; x < 200; ++x)
            for (int y = y0 + 4; y < y0 + 18; ++y)
                if (qGray(px(img, x, y)) < 60)
                    return x;
        return -1;
    };
    // At level two the text starts at 2 × 22 = 44 plus a small pad, so the first dark pixel must
    // fall in x 49 through 52.
    EXPECT_GE(firstInk(44), 44 + 5);
    EXPECT_LT(firstInk(44), 44 + 5 + 4);
    EXPECT_GT(r.textExtent, 44);
}
