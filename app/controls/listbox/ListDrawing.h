#pragma once
#include "app/controls/Export.h"
#include "app/controls/listbox/ListMode.h"
#include "app/controls/listbox/ListItems.h"
#include "app/controls/listbox/ListSelection.h"
#include "host/SystemColours.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

// The browser list's picture as plain functions on an image: the whole list
// (drawList), its colour mix and gradients, and the tree indentation. All
// coordinates are pixels of the list's client area. A rectangle (x1, y1)-(x2, y2)
// covers x1 <= x < x2, y1 <= y < y2; a line leaves out its end point.
namespace appcontrols::listbox {

using host::OleColour;

// A row's text starts this far right of its icon column.
inline constexpr int TextLeftPad = 5;

// Each channel rnd((255 - w) * b / 255 + w * a / 255) of the translated colours:
// w = 255 gives a, w = 0 gives b.
APPCONTROLS_EXPORT OleColour blendColour(OleColour a, OleColour b, int weight);

// Paints a w x h gradient at (x, y): direction 1 left to right, 3 top to
// bottom, 5 top left to bottom right, 6 bottom left to top right; any other
// direction paints black. Colours are plain 0x00BBGGRR.
APPCONTROLS_EXPORT void paintGradient(QImage& image, int x, int y, int w, int h, OleColour from, OleColour to,
                                      int direction);
// Style 0 nothing, 1 horizontal, 2 horizontal mirrored, 3 vertical, 4 vertical
// mirrored, 5 and 6 diagonal; runs from the second colour to the first.
APPCONTROLS_EXPORT void gradientFill(QImage& image, int x, int y, int width, int height, OleColour first,
                                     OleColour second, int style);

// The tree step of a row: one vertical line per level from x = rowHeight / 2 +
// shift, the shift moved right by rowHeight per level, a short line into the
// row, and the text cut to its last component. Nothing is drawn when top is -1
// (or there is no image). Level 0 (a drive row) keeps its text.
APPCONTROLS_EXPORT void checkItemLevels(QImage* image, QString& text, int levels, int& shift, int top, int rowHeight);
// The number of levels of a path below its drive: separators after the
// longest of `drives` that starts the text (every separator when none does).
APPCONTROLS_EXPORT int pathLevels(const QString& text, const QStringList& drives);

// Draws the dotted, inverting focus mark along the edge of (x1, y1)-(x2, y2).
APPCONTROLS_EXPORT void focusRectangle(QImage& image, int x1, int y1, int x2, int y2);

struct DrawSettings {
    ListMode mode = ListMode::HostItems;
    int rowHeight = 22;
    int visibleRows = 1;
    int top = 0;
    int hScroll = 0;
    bool focused = false;
    QFont font;
    QImage picture;
    OleColour foreColor = host::SysColour::ButtonText;
    OleColour backColor = 0x00FFFFFF;
    OleColour selColor = 0x00FF8C1A;
    OleColour selForeColor = 0x00FFFFFF;
    bool strechIcon = false;
    bool fullRowSelect = false;
    bool focusRectangle = false;
    bool showIcon = false;
    bool iconFocus = true;
    int textAlignment = 0;
    bool gridLines = false;
    OleColour gridColor = host::SysColour::ButtonFace;
    int backGradient = 0;
    int selGradient = 0;
    OleColour backGradientCol = 0x00C0C0C0;
    OleColour selGradientCol = 0x00FFFFFF;
    int selectionStyle = 1;
};

// What a drawing needs from the list's owner for a row: its picture (a null
// image for none), for a drive row its label, and what the row says after
// its name while its folder is being read (empty for nothing).
struct RowSources {
    std::function<QImage(int index, const QString& text, int icon)> picture;
    std::function<QString(const QString& drive)> driveLabel;
    std::function<QString(int index)> status;
};

struct DrawResult {
    int textExtent = 0; // the widest row drawn, for the horizontal scroll range
};

// Repaints the whole image (the client area) with the visible rows, from the
// top row to one row more than fits.
APPCONTROLS_EXPORT DrawResult drawList(QImage& image, const ListItems& items, const SelectionState& selection,
                                       const DrawSettings& s, const RowSources& sources);

// Height of "A" in the font: the line height text is placed by.
APPCONTROLS_EXPORT int letterHeight(const QFont& font);

} // namespace appcontrols::listbox
