/*
 * Draws the list into a QImage, row by row. drawList erases the background (colour, then picture,
 * then gradient), builds one RowLook with the geometry, fonts and selection colours shared by
 * every row, then calls drawRow for each visible row. drawRow draws, in order, the tree's level
 * lines, the selection mark, the text and its status, the icon, the grid line and the focus mark.
 * It returns how far its text reaches, and drawList keeps the widest. focusRectangle and
 * paintGradient write pixels straight into the image, so that image must hold 32-bit pixels.
 */
#include "app/controls/listbox/ListDrawing.h"

#include "app/controls/listbox/FileSystemModes.h"
#include "host/Rounding.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace appcontrols::listbox {
namespace {

using host::rnd32;

constexpr QChar Separator = QLatin1Char('/');
constexpr int BlendWhite = 0xFFFFFF;
constexpr int BorderWeight = 250;
constexpr int FocusedCurrentWeight = 150;
constexpr int FocusedOtherWeight = 100;
constexpr int UnfocusedWeight = 75;
constexpr int IconInset = 2;
// The vertical level lines run this far below the row's height (less the end point that line
// leaves out), into the next row.
constexpr int TreeLineOverrun = 2;

QColor colour(OleColour c) { return host::toQColor(c); }

struct Rgb {
    int r, g, b;
};
Rgb split(OleColour c) { return {host::oleRed(c), host::oleGreen(c), host::oleBlue(c)}; }

// The platform's rectangle: outline in the pen, interior in the fill,
// right and bottom edges left out.
void rectangle(QPainter& p, int x1, int y1, int x2, int y2, const QColor& pen, const QColor& fill)
{
    // x2 and y2 are exclusive. For example, x1 = 3 and x2 = 8 outlines pixels 3 to 7, and an empty
    // box draws nothing.
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    p.setPen(pen);
    p.setBrush(fill);
    // A box one pixel thin would give drawRect a zero size, so it is filled in the pen colour
    // instead.
    if (x2 - x1 == 1 || y2 - y1 == 1)
        p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), pen);
    else
        p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

// A line without its end point.
void line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c)
{
    if (x1 == x2 && y1 == y2)
        return;
    p.setPen(c);
    // Straight lines stop one pixel short of their end. For example, (0,5)-(0,10) covers y = 5 to
    // 9. A slanted line is drawn whole.
    if (x1 == x2)
        p.drawLine(x1, y1, x1, y2 + (y2 > y1 ? -1 : 1));
    else if (y1 == y2)
        p.drawLine(x1, y1, x2 + (x2 > x1 ? -1 : 1), y1);
    else
        p.drawLine(x1, y1, x2, y2);
}

void drawItemIcon(QPainter& p, const QImage& picture, int x, int y, int w, int h, bool stretch)
{
    if (picture.isNull())
        return;
    // Unstretched, the picture is centred in the w by h box; the offset goes negative when the
    // picture is larger than the box. Stretched, it is scaled to the box.
    if (!stretch) {
        x += rnd32((w - picture.width()) / 2.0);
        y += rnd32((h - picture.height()) / 2.0);
        p.drawImage(x, y, picture);
        return;
    }
    if (w > 0 && h > 0)
        p.drawImage(QRect(x, y, w, h), picture);
}

Qt::Alignment alignmentFor(int textAlignment)
{
    switch (textAlignment) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

// Each channel keeps weight/255 of a and takes the rest from b, after system colours are
// translated. For example, a red of 200 against white (255) at weight 150 gives 105 + 117.6, which
// rounds to 223.
OleColour blendColour(OleColour a, OleColour b, int weight)
{
    const Rgb ca = split(host::translateColour(a));
    const Rgb cb = split(host::translateColour(b));
    auto mix = [weight](int x, int y) {
        return std::clamp(rnd32((255.0 - weight) * y / 255.0 + double(weight) * x / 255.0), 0, 255);
    };
    return host::oleRgb(mix(ca.r, cb.r), mix(ca.g, cb.g), mix(ca.b, cb.b));
}

void paintGradient(QImage& image, int x, int y, int w, int h, OleColour from, OleColour to, int direction)
{
    if (w < 1 || h < 1)
        return;
    // The table holds one colour per step: width-1 steps for direction 1 (left to right), height-1
    // for direction 3 (top to bottom), and width+height-2 for the diagonals 5 and 6.
    const std::int64_t n = direction == 1 ? w - 1 : direction == 3 ? h - 1 : std::int64_t(w) + h - 2;
    const Rgb f = split(from), t = split(to);
    std::vector<QRgb> table(static_cast<std::size_t>(n + 1));
    if (n > 0) {
        // Integer steps from `from` (i = 0) to `to` (i = n). For example, width 5 with red going
        // from 0 to 200 gives 0, 50, 100, 150 and 200.
        for (std::int64_t i = 0; i <= n; ++i)
            table[static_cast<std::size_t>(i)] =
                qRgb(int(f.r + (t.r - f.r) * i / n), int(f.g + (t.g - f.g) * i / n), int(f.b + (t.b - f.b) * i / n));
    } else {
        // A gradient one pixel long in its direction gets the halfway colour.
        table[0] = qRgb(f.r / 2 + t.r / 2, f.g / 2 + t.g / 2, f.b / 2 + t.b / 2);
    }
    // Only the part that lands on the image is built.
    const QRect target = QRect(x, y, w, h).intersected(image.rect());
    if (target.isEmpty())
        return;
    // r and c count from the gradient's own corner, not the clipped one. A gradient starting at x
    // = -3 therefore shows from table[3] onward, as if it had not been cut.
    for (int r = target.top() - y; r <= target.bottom() - y; ++r) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y + r));
        for (int c = target.left() - x; c <= target.right() - x; ++c) {
            QRgb px = qRgb(0, 0, 0);
            switch (direction) {
            case 1:
                px = table[static_cast<std::size_t>(c)];
                break;
            case 3:
                px = table[static_cast<std::size_t>(r)];
                break;
            case 5:
                // Direction 5 runs from the top-left corner to the bottom-right; direction 6 runs
                // from the bottom-left to the top-right.
                px = table[static_cast<std::size_t>(r + c)];
                break;
            case 6:
                px = table[static_cast<std::size_t>(h - 1 - r + c)];
                break;
            default:
                break;
            }
            line[x + c] = px;
        }
    }
}

void gradientFill(QImage& image, int x, int y, int width, int height, OleColour first, OleColour second, int style)
{
    if (style == 0)
        return;
    // The gradient runs from the second colour to the first.
    const OleColour start = host::translateColour(second);
    const OleColour end = host::translateColour(first);
    // Style 2 mirrors the gradient left and right, and style 4 mirrors it top and bottom. The
    // second half runs back from the end colour and starts one pixel before the middle, so the
    // halves share a column.
    if (style == 2) {
        paintGradient(image, x, y, rnd32(width / 2.0), height, start, end, 1);
        paintGradient(image, rnd32(width / 2.0 + x - 1), y, rnd32(width / 2.0), height, end, start, 1);
    } else if (style == 4) {
        paintGradient(image, x, y, width, rnd32(height / 2.0), start, end, 3);
        paintGradient(image, x, rnd32(height / 2.0 + y - 1), width, rnd32(height / 2.0), end, start, 3);
    } else {
        paintGradient(image, x, y, width, height, start, end, style);
    }
}

void checkItemLevels(QImage* image, QString& text, int levels, int& shift, int top, int rowHeight)
{
    // Without an image, or with top at -1, only shift and text are worked out and nothing is
    // drawn.
    const bool draw = image && top != -1;
    const QColor grey = colour(host::SysColour::GrayText);
    std::optional<QPainter> p;
    if (draw)
        p.emplace(image);
    const int half = rnd32(rowHeight / 2.0);
    // Each level takes one rowHeight-wide step with a grey line down its centre. For example,
    // rowHeight 16 and two levels from shift 0 give lines at x = 8 and 24, leave shift at 32, and
    // draw the connector from 24 to 32 at top + 8.
    for (int k = 0; k < levels; ++k) {
        if (draw)
            line(*p, half + shift, top, half + shift, top + rowHeight + TreeLineOverrun, grey);
        shift += rowHeight;
    }
    // A tree row shows only the last component of its full path.
    if (levels > 0) {
        const int cut = text.lastIndexOf(Separator);
        if (cut >= 0)
            text = text.mid(cut + 1);
    }
    if (draw)
        line(*p, shift - half, top + half, shift, top + half, grey);
}

int pathLevels(const QString& text, const QStringList& drives)
{
    int rootLength = 0;
    // The longest drive that ends at a component boundary becomes the root, whatever order the
    // drives come in. With drives "/" and "/home", the path "/homes/x" roots at "/", while
    // "/home/a/b" roots at "/home".
    for (const QString& d : drives) {
        if (d.size() <= rootLength || !text.startsWith(d))
            continue;
        if (text.size() == d.size() || d.endsWith(Separator) || text.at(d.size()) == Separator)
            rootLength = static_cast<int>(d.size());
    }
    QStringView rest = QStringView(text).mid(rootLength);
    if (rootLength > 0) {
        if (rest.startsWith(Separator))
            rest = rest.mid(1);
        // Depth counts the components below the root. "/home/a/b" gives 2 and "/home" gives 0; a
        // path under no drive counts its separators.
        return rest.isEmpty() ? 0 : 1 + static_cast<int>(rest.count(Separator));
    }
    return static_cast<int>(rest.count(Separator));
}

void focusRectangle(QImage& image, int x1, int y1, int x2, int y2)
{
    // Every other pixel along the edge, inverted: drawing it twice takes it away.
    const QRect bounds = image.rect();
    auto invert = [&](int x, int y) {
        if (!bounds.contains(x, y))
            return;
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
        *px = (*px ^ 0x00FFFFFFu) | 0xFF000000u;
    };
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    // The top and bottom edges invert every second pixel from x1. When the box is one row high,
    // that row is inverted only once, since a second inversion would cancel the first.
    for (int x = x1; x < x2; ++x) {
        if ((x - x1) % 2 == 0) {
            invert(x, y1);
            if (y2 - 1 != y1)
                invert(x, y2 - 1);
        }
    }
    // The sides skip the first and last rows, so the corners are not inverted twice. Their parity
    // counts from y1 so that their dots line up with those of the edges.
    for (int y = y1 + 1; y < y2 - 1; ++y) {
        if ((y - y1) % 2 == 0) {
            invert(x1, y);
            if (x2 - 1 != x1)
                invert(x2 - 1, y);
        }
    }
}

int letterHeight(const QFont& font) { return QFontMetrics(font).height(); }

namespace {

QFont weighted(QFont font, bool bold)
{
    font.setBold(bold);
    return font;
}

// What every row of one drawing shares: its geometry, colours and fonts.
struct RowLook {
    RowLook(const QImage& image, const DrawSettings& s)
        : W(image.width()), pitch(rowPitchFor(image.height(), std::max(1, s.visibleRows))),
          iconColumn(s.showIcon ? rnd32(pitch + 3) : 0), tree(isTree(s.mode)), normal(weighted(s.font, false)),
          bold(weighted(s.font, true)), normalMetrics(normal), boldMetrics(bold), letterHeight(normalMetrics.height()),
          textFlags(int(alignmentFor(s.textAlignment) | Qt::AlignTop))
    {
        // Style 1 gives a slightly darkened border and fills lightened toward white. When focused,
        // the current row keeps 150/255 of the selection colour and other rows 100/255; unfocused,
        // both keep 75/255. Any other style uses the plain selection colour for all three.
        if (s.selectionStyle == 1) {
            border = blendColour(s.selColor, 0x000000, BorderWeight);
            currentFill = blendColour(s.selColor, BlendWhite, s.focused ? FocusedCurrentWeight : UnfocusedWeight);
            otherFill = blendColour(s.selColor, BlendWhite, s.focused ? FocusedOtherWeight : UnfocusedWeight);
        } else {
            border = currentFill = otherFill = s.selColor;
        }
    }

    int W;
    double pitch;
    int iconColumn;
    bool tree;
    QFont normal, bold;
    QFontMetrics normalMetrics, boldMetrics;
    int letterHeight;
    int textFlags;
    OleColour border = 0, currentFill = 0, otherFill = 0;
};

// Background colour, then the background picture; a background gradient
// covers the picture.
void eraseBackground(QImage& image, const DrawSettings& s)
{
    image.fill(colour(s.backColor));
    if (!s.picture.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, s.picture);
    }
    // A background gradient paints over the background picture.
    if (s.backGradient != 0)
        gradientFill(image, 0, 0, image.width(), image.height(), s.backColor, s.backGradientCol, s.backGradient);
}

// A selected row's mark: gradient or filled box, and the icon's focus mark.
void markSelectedRow(QImage& image, const DrawSettings& s, const RowLook& look, int indent, int y, bool current)
{
    const int W = look.W;
    const double pitch = look.pitch;
    if (s.selGradient != 0) {
        if (s.fullRowSelect)
            gradientFill(image, indent, y + 1, W, rnd32(pitch), s.selColor, s.selGradientCol, s.selGradient);
        else
            gradientFill(image, indent + look.iconColumn, y + 1, rnd32(W - look.iconColumn), rnd32(pitch), s.selColor,
                         s.selGradientCol, s.selGradient);
    } else {
        QPainter p(&image);
        // With full-row selection the mark starts at the row's indent; otherwise it starts after
        // the icon column.
        const int x1 = s.fullRowSelect ? indent + 1 : indent + look.iconColumn + 1;
        rectangle(p, x1, y + 1, W, rnd32(y + pitch), colour(look.border),
                  colour(current ? look.currentFill : look.otherFill));
    }
    if (s.iconFocus && !s.fullRowSelect && s.showIcon && s.focused)
        focusRectangle(image, indent + 1, y + 1, rnd32(indent + pitch), rnd32(y + pitch));
}

// Row i at height y; returns how far its text reaches.
int drawRow(QImage& image, const ListItems& items, const SelectionState& sel, const DrawSettings& s,
            const RowSources& sources, const RowLook& look, int i, int y)
{
    const ItemFields f = splitItem(items.record(i));
    QString text = f.text;
    const bool selected = sel.isSelected(i);
    const double pitch = look.pitch;
    // The indent starts at minus the horizontal scroll, and each tree level then moves it right by
    // one rowHeight.
    int indent = -s.hScroll;

    if (look.tree)
        checkItemLevels(&image, text, items.depth(i), indent, y, s.rowHeight);
    QImage picture;
    // The picture is asked for with the full path, before the text is cut or labelled.
    if (s.showIcon && sources.picture)
        picture = sources.picture(i, f.text, f.icon);
    // Drive rows are the top-level rows of the drive modes, which took no level step. They read
    // "label (path)".
    const bool driveRow = showsDrives(s.mode) && indent + s.hScroll == 0 && items.depth(i) == 0;
    if (driveRow && sources.driveLabel)
        text = sources.driveLabel(text) + QStringLiteral(" (") + text + QLatin1Char(')');
    // A name is drawn as it is written: no access-key ampersand (Qt only
    // takes one with TextShowMnemonic), no reordering, no hidden bytes.
    if (fillsItself(s.mode))
        text = displayName(text);

    if (selected) {
        markSelectedRow(image, s, look, indent, y, i == sel.listIndex);
    } else if (look.tree && s.iconFocus) {
        QPainter p(&image);
        rectangle(p, indent + 1, y + 1, rnd32(indent + pitch), rnd32(y + pitch), colour(host::SysColour::GrayText),
                  colour(s.backColor));
    }

    QPainter p(&image);
    const QFontMetrics& fm = f.bold ? look.boldMetrics : look.normalMetrics;
    p.setFont(f.bold ? look.bold : look.normal);
    p.setPen(colour(selected ? s.selForeColor : s.foreColor));
    const int tx = indent + look.iconColumn;
    // The text is centred in rowHeight by the plain face's letter height, one pixel below the
    // row's top line.
    const int textTop = rnd32((s.rowHeight - look.letterHeight) / 2.0 + y + 1);
    const QRect textRect(tx + TextLeftPad, textTop, look.W - (tx + TextLeftPad), y + 1 + s.rowHeight - textTop);
    QString status = sources.status ? sources.status(i) : QString();
    // With centred or right-aligned text, the status is joined to the name with two spaces and
    // drawn in the row's own face.
    if (!status.isEmpty() && alignmentFor(s.textAlignment) != Qt::AlignLeft) {
        text += QStringLiteral("  ") + status; // centred or right: one text
        status.clear();
    }
    if (textRect.width() > 0 && textRect.height() > 0)
        p.drawText(textRect, look.textFlags, text);
    // reach is measured in the row's face, bold or not.
    int reach = fm.horizontalAdvance(text);
    if (!status.isEmpty()) {
        // In the plain face and the disabled colour, apart from the name.
        const QString shown = QStringLiteral("  ") + status;
        const int statusLeft = tx + TextLeftPad + reach;
        const QRect statusRect(statusLeft, textTop, look.W - statusLeft, textRect.height());
        p.setFont(look.normal);
        p.setPen(selected ? colour(s.selForeColor) : colour(host::SysColour::GrayText));
        if (statusRect.width() > 0 && statusRect.height() > 0)
            p.drawText(statusRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        reach += look.normalMetrics.horizontalAdvance(shown);
    }

    // Self-filling modes draw their pictures; other modes draw an icon only for rows that name one
    // (icon is not -1).
    if (s.showIcon && (fillsItself(s.mode) || f.icon != -1))
        drawItemIcon(p, picture, indent + IconInset, y + IconInset, rnd32(pitch - 4), rnd32(pitch - 4), s.strechIcon);
    if (s.gridLines)
        line(p, 0, y, look.W, y, colour(s.gridColor));
    // The painter is ended so that its drawing is done before focusRectangle inverts pixels
    // directly.
    p.end();
    if (i == sel.listIndex && s.focusRectangle) {
        // The focus mark spans from just left of the indent when the whole row is selected or
        // icons are hidden, and otherwise from the text column. It ends at W inclusive.
        const int x1 = (s.fullRowSelect || !s.showIcon) ? indent - 1 : indent + look.iconColumn;
        focusRectangle(image, x1, y, rnd32(look.W + 1), rnd32(y + pitch + 1));
    }
    // The row reaches as far as its text does, the icon column and the pad before the text included.
    return rnd32(reach + tx + TextLeftPad);
}

} // namespace

DrawResult drawList(QImage& image, const ListItems& items, const SelectionState& sel, const DrawSettings& s,
                    const RowSources& sources)
{
    DrawResult result;
    if (image.isNull())
        return result;
    eraseBackground(image, s);
    const RowLook look(image, s);
    const int top = std::max(0, s.top);
    // One row beyond visibleRows is drawn, to fill a partly shown last row. For example, top 10
    // with visibleRows 5 over 100 items draws rows 10 to 15; an empty list draws none.
    const int last = std::min(top + std::max(1, s.visibleRows), items.count() - 1);
    int drawnY = -1;
    int textExtent = 0;
    for (int i = top; i <= last; ++i) {
        const int y = rnd32((i - top) * look.pitch);
        drawnY = y;
        textExtent = std::max(textExtent, drawRow(image, items, sel, s, sources, look, i, y));
    }
    if (s.gridLines) {
        QPainter p(&image);
        // The closing grid line goes under the last drawn row, or one rowHeight down when no row
        // was drawn.
        const int y = drawnY >= 0 ? drawnY + s.rowHeight : s.rowHeight;
        line(p, 0, y, look.W, y, colour(s.gridColor));
    }
    result.textExtent = textExtent;
    return result;
}

} // namespace appcontrols::listbox
