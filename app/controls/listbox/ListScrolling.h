#pragma once
#include "app/controls/Export.h"

#include <QFont>
#include <QString>
#include <QStringList>

// The browser list's scroll arithmetic and the item tip's word wrap.
namespace appcontrols::listbox {

struct BarState {
    bool shown = true;
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    int lineStep = 1;
};

// The bars' fixed steps: the vertical bar moves by rows, the horizontal one by pixels.
inline constexpr int VerticalLineStep = 1;
inline constexpr int VerticalPage = 5;
inline constexpr int HorizontalLineStep = 5;
inline constexpr int HorizontalPage = 15;
// Room left after the widest row when the rows are scrolled fully left.
inline constexpr int HorizontalSlack = 50;

// The scroll codes of a bar: 0 line up, 1 line down, 2 page up, 3 page down,
// 4 thumb released, 5 thumb tracking (to `track`), 6 top, 7 bottom, 8 ended.
enum ScrollCode {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    Top = 6,
    Bottom = 7,
    EndScroll = 8
};

// The bar's position after a scroll code.
APPCONTROLS_EXPORT int scrolledPosition(const BarState& bar, int code, int track = 0);

// Vertical range: the top row runs from 0 to count - visibleRows; 0 when all fit.
APPCONTROLS_EXPORT int verticalMaximum(int count, int visibleRows);
// Horizontal range: rnd(textExtent + 50 - width); none (-1) when the rows fit.
APPCONTROLS_EXPORT int horizontalMaximum(int textExtent, int width);

// The lines of `text`, each narrower than `limit` pixels in `font` (a single
// character wider than that stays on a line of its own): a line is cut after
// its last character other than A-Z, a-z and _, or before the character that
// no longer fits when it has none; each line is trimmed. With `removeBreaks`,
// CR LF pairs are removed first.
APPCONTROLS_EXPORT QStringList wrapText(const QString& text, int limit, bool removeBreaks, const QFont& font);

} // namespace appcontrols::listbox
