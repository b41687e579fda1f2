#include "sliderctl/PaintTrack.h"

#include "host/Rounding.h"
#include "host/Twips.h"

#include <QPainter>
#include <cmath>

namespace sliderctl {
namespace {

constexpr double Px = host::TwipsPerPixel;  // one pixel in twips
constexpr int GroovePen = 1;                // highlight line and ticks
constexpr int ShadowPen = 2;                // shadow line (and the vertical focus frame)
constexpr double ShadowOffset = 2 * Px;     // shadow lies 2 px above / left of the middle
constexpr double HalfTickLength = 5 * Px;   // vertical ticks run 5 px either side of the middle
constexpr double TickHeightShare = 1.0 / 8; // horizontal ticks stand one eighth of the height tall
const QColor TickColour(0, 0, 0);

// First pixel row covered by a pen of `width` on row `p`.
int penStart(int p, int width) { return p - width / 2; }

// Horizontal line on row y from x1 up to (not including) x2, all in pixels.
void hLine(QPainter& p, int x1, int x2, int y, int width, const QColor& c)
{
    if (x2 > x1)
        p.fillRect(QRect(x1, penStart(y, width), x2 - x1, width), c);
}

void vLine(QPainter& p, int x, int y1, int y2, int width, const QColor& c)
{
    if (y2 > y1)
        p.fillRect(QRect(penStart(x, width), y1, width, y2 - y1), c);
}

// Dotted outline through the pixels (0,0) and (right,bottom): dots and gaps
// one pen width long, the pen centred on the outline as for the lines.
void dottedFrame(QPainter& p, int right, int bottom, int width, const QColor& c)
{
    for (int x = 0; x <= right; x += 2 * width) {
        p.fillRect(QRect(x, penStart(0, width), width, width), c);
        p.fillRect(QRect(x, penStart(bottom, width), width, width), c);
    }
    for (int y = 0; y <= bottom; y += 2 * width) {
        p.fillRect(QRect(penStart(0, width), y, width, width), c);
        p.fillRect(QRect(penStart(right, width), y, width, width), c);
    }
}

void paintHorizontal(QPainter& p, double W, double H, const TrackLook& look)
{
    const int end = twipsToPixel(W);
    hLine(p, 0, end, twipsToPixel(H / 2), GroovePen, look.highlight);
    hLine(p, 0, end, twipsToPixel(H / 2 - ShadowOffset), ShadowPen, look.shadow);

    const int top = twipsToPixel(H - H * TickHeightShare);
    const int bottom = twipsToPixel(H);
    int last = -1;
    for (double x : tickPositions(W, look.ticks)) {
        const int col = twipsToPixel(x);
        if (col == last) // dense ticks share a column: draw it once
            continue;
        vLine(p, col, top, bottom, GroovePen, TickColour);
        last = col;
    }
}

void paintVertical(QPainter& p, double W, double H, const TrackLook& look)
{
    const int left = twipsToPixel(W / 2 - HalfTickLength);
    const int right = twipsToPixel(W / 2 + HalfTickLength);
    int last = -1;
    for (double y : tickPositions(H, look.ticks)) {
        const int row = twipsToPixel(y);
        if (row == last)
            continue;
        hLine(p, left, right, row, GroovePen, TickColour);
        last = row;
    }
    const int end = twipsToPixel(H);
    vLine(p, twipsToPixel(W / 2), 0, end, GroovePen, look.highlight);
    vLine(p, twipsToPixel(W / 2 - ShadowOffset), 0, end, ShadowPen, look.shadow);
}

} // namespace

int twipsToPixel(double twips) { return static_cast<int>(std::floor(twips / Px)); }

std::vector<double> tickPositions(double lengthTwips, int ticks)
{
    std::vector<double> out;
    if (ticks < 1)
        return out;
    const double step = std::max<std::int64_t>(host::roundHalfEven(lengthTwips / ticks), 1);
    const double limit = static_cast<double>(host::roundHalfEven(lengthTwips));
    for (double x = static_cast<double>(host::roundHalfEven(Px)); x <= limit; x += step)
        out.push_back(x);
    out.push_back(lengthTwips - Px);
    return out;
}

void paintTrack(QImage& image, const TrackLook& look, bool focusFrame)
{
    if (image.isNull())
        return;
    const double W = image.width() * Px;
    const double H = image.height() * Px;
    const bool horizontal = image.width() > image.height();

    image.fill(look.back);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (horizontal)
        paintHorizontal(p, W, H, look);
    else
        paintVertical(p, W, H, look);

    // The vertical track leaves the pen at the shadow's width.
    if (focusFrame)
        dottedFrame(p, twipsToPixel(W - Px), twipsToPixel(H - Px), horizontal ? GroovePen : ShadowPen, look.shadow);
}

} // namespace sliderctl
