#include "facetkit/NumericDrawing.h"
#include "facetkit/mdlSHPCLR.h"

#include "host/Rounding.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace mdlSHPCLR;
using host::rnd32;

namespace facetkit::numeric {
namespace {

constexpr double ShadowDarken = 0.8;
constexpr double OutlineLighten = 0.9;
constexpr int StatusRowWidth = 150;
// The labels' slots along the 150-pixel row: base, format, angle, function,
// trigonometry, ten pixels apart.
constexpr std::array<int, StatusLabels> SlotLeft{0, 30, 66, 100, 130};
constexpr std::array<int, StatusLabels> SlotWidth{20, 26, 24, 20, 20};
constexpr int SlotGap = 10;
// Two squeezed labels keep at least this much apart, and every label this
// much from the frame.
constexpr int LeastGap = 2;
constexpr int FrameClearance = 1;
// The status line Beneath leaves one row of the well below it.
constexpr int StatusBeneathSpare = 1;
constexpr double PointsPerInch = 72.0;
// No screen shows digits larger than this; a larger size is taken as this one.
constexpr int MaxPoints = 100000;

// The interior shape over the box, as a region; corner as the well's shape asks.
QRegion shapeOver(Shape shape, QRect box, int corner)
{
    return ShapeRegion(shape, box.left(), box.top(), box.right() + 1, box.bottom() + 1, std::max(corner, 0));
}

// The well's narrowest span over rows top to top + height - 1, the frame's
// clearance taken off both ends: left edge and right edge (excluded). Empty
// when a row lies outside the well.
std::pair<int, int> narrowestSpan(const QRegion& interior, int top, int height)
{
    const QRect bounds = interior.boundingRect();
    int left = bounds.left(), right = bounds.right() + 1;
    for (int y = top; y < top + height; ++y) {
        const QRect row = interior.intersected(QRect(bounds.left(), y, bounds.width(), 1)).boundingRect();
        if (row.isEmpty())
            return {0, 0};
        left = std::max(left, row.left());
        right = std::min(right, row.right() + 1);
    }
    return {left + FrameClearance, right - FrameClearance};
}

double pointsOf(const QFont& f, const QPaintDevice* device)
{
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    return f.pixelSize() * PointsPerInch / device->logicalDpiY();
}

} // namespace

void paintInterior(QImage& image, OleColour interior, bool dropShadow, Shape shape, int bevel)
{
    if (image.isNull())
        return;
    const OleColour fill = TranslateColour(interior);
    OleColour background = fill, outline = fill;
    if (dropShadow) {
        HlsColour hls = RgbToHls(fill);
        const int l1 = static_cast<int>(std::floor(hls.Luminance * ShadowDarken));
        const int l2 = static_cast<int>(std::floor(l1 / ShadowDarken * OutlineLighten));
        hls.Luminance = static_cast<std::int16_t>(l1);
        background = HlsToRgb(hls);
        hls.Luminance = static_cast<std::int16_t>(l2);
        outline = HlsToRgb(hls);
    }
    image.fill(host::toQColor(background));
    const int SW = image.width(), SH = image.height(), B = bevel;
    const int left = 2 * B - 1, top = 2 * B - 1;
    const QRect box(QPoint(left, top), QPoint(rnd32(SW) - 1, rnd32(SH) - 1));
    if (box.isEmpty())
        return;
    int corner = 0;
    switch (shape) {
    case Shape::Rectangular:
        break;
    case Shape::RoundedRectangle:
        corner = SH < SW ? rnd32(SH / 2.0 - 2 * B) : rnd32(SW / 2.0 - 2 * B);
        break;
    case Shape::Capsule:
        corner = SH < SW ? rnd32(SH - 2.0 * B) : rnd32(SW - 2.0 * B);
        break;
    default:
        return; // no shape
    }
    QPainter p(&image);
    p.setClipRegion(shapeOver(shape, box, corner));
    p.fillRect(image.rect(), host::toQColor(outline));
    p.setClipRegion(shapeOver(shape, box.adjusted(1, 1, -1, -1), corner - 2));
    p.fillRect(image.rect(), host::toQColor(fill));
}

TextLayout layoutText(int width, int height, int bevel, int statusPosition, int statusHeight)
{
    const int B = bevel;
    const int left = B + 1, right = rnd32(width - B - 1.0);
    int top = B, bottom = rnd32(height - B - 1.0);
    TextLayout layout;
    if (statusPosition == 0) {
        // Row B - 1 is still the frame's: the line starts below it.
        layout.statusY = B;
        top = B + statusHeight;
    } else if (statusPosition == 2) {
        bottom = rnd32(height - B - double(StatusBeneathSpare + statusHeight));
        layout.statusY = bottom;
    }
    layout.text = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return layout;
}

int statusLineLeft(int width, int bevel)
{
    const int B = bevel;
    return static_cast<int>(std::floor((width - 2 * B - StatusRowWidth) / 2.0 + 0.5)) + (B + 1) + 1;
}

int statusLineHeight(const QFontMetrics& fm, const QString& captions)
{
    // Rows of the letters' ink, counted from the top of the font's line.
    const QRect ink = fm.tightBoundingRect(captions);
    const int inkTop = fm.ascent() + ink.top(), inkBottom = fm.ascent() + ink.bottom();
    // A label centres its line, which may fall on half a row: the ink must
    // fit whichever way it is rounded. Past this height it always does.
    const int tallest = StatusHeight + 2 * (fm.height() + ink.height());
    int h = StatusHeight;
    for (; h < tallest; ++h) {
        const int up = (h - fm.height()) / 2, down = (h - fm.height() + 1) / 2;
        if (up + inkTop >= 0 && down + inkBottom <= h - 1)
            break;
    }
    return h;
}

int captionWidth(const QFontMetrics& fm, const QString& caption)
{
    // The caption's advance, or its letters' ink where that reaches further
    // (the ink's box is rounded outward to whole pixels already).
    const QRect ink = fm.tightBoundingRect(caption);
    return std::max(fm.horizontalAdvance(caption), ink.right() + 1) - std::min(0, ink.left());
}

std::array<QRect, StatusLabels> placeStatusLabels(const QRegion& interior, int top, int height, int rowLeft,
                                                  const std::array<int, StatusLabels>& widths)
{
    const auto [left, right] = narrowestSpan(interior, top, height);
    std::array<QRect, StatusLabels> boxes{};

    // In the row's slots, each label centred on its own.
    bool inSlots = true;
    int previousRight = left;
    for (int i = 0; i < StatusLabels; ++i) {
        const int w = std::max(SlotWidth[i], widths[i]);
        const int x = rowLeft + SlotLeft[i] - (w - SlotWidth[i]) / 2;
        boxes[i] = QRect(x, top, w, height);
        inSlots = inSlots && x >= previousRight && x + w <= right;
        previousRight = x + w;
    }
    if (inSlots)
        return boxes;

    // Squeezed into the span: first the gaps go, then the slack around the
    // captions, then the labels from the last one back.
    for (int shown = StatusLabels; shown > 0; --shown) {
        for (const bool slack : {true, false}) {
            std::array<int, StatusLabels> w{};
            int total = 0;
            for (int i = 0; i < shown; ++i) {
                w[i] = slack ? std::max(SlotWidth[i], widths[i]) : widths[i];
                total += w[i];
            }
            const int gaps = shown - 1, room = right - left - total;
            if (room < gaps * LeastGap)
                continue;
            const int gap = gaps > 0 ? std::min(SlotGap, room / gaps) : 0;
            int x = left + (room - gap * gaps) / 2;
            boxes = {};
            for (int i = 0; i < shown; ++i) {
                boxes[i] = QRect(x, top, w[i], height);
                x += w[i] + gap;
            }
            return boxes;
        }
    }
    return {};
}

int drawNumber(QImage& image, QRect box, const QString& text, QFont font, QColor colour, int alignment, int minPoints)
{
    if (image.isNull())
        return 0;
    int horizontal = Qt::AlignLeft;
    if (alignment == 1)
        horizontal = Qt::AlignHCenter;
    else if (alignment == 2)
        horizontal = Qt::AlignRight;

    // The largest whole point size, from the font's own down to the least
    // size, at which the digits fit; the least size when none does, the
    // font's own when it is already below the least. Found by bisection:
    // a layout may ask for any size, and a point at a time from a huge one
    // would take minutes.
    const int bottom = box.bottom() + 1, right = box.right() + 1;
    int top = box.top();
    const auto fits = [&](int points) {
        QFont f = font;
        f.setPointSize(points);
        const QFontMetricsF fm(f, &image);
        const double emPixels = points * image.logicalDpiY() / PointsPerInch;
        const double internalLeading = std::max(0.0, fm.height() - emPixels);
        const double digitHeight = fm.ascent() - internalLeading;
        const double textRight = box.left() + fm.horizontalAdvance(text);
        return digitHeight <= bottom - top && textRight <= right;
    };
    const int start = std::max(static_cast<int>(std::lround(std::min(pointsOf(font, &image), double(MaxPoints)))), 1);
    const int least = std::max(minPoints, 1);
    int chosen = start;
    if (start > least && !fits(start)) {
        // Digits stand at least half an em high, so from an em of three
        // times the box's height up nothing fits: the search stays below.
        const int tallest = static_cast<int>(3.0 * std::max(bottom - top, 1) * PointsPerInch / image.logicalDpiY());
        chosen = least;
        int a = least + 1, b = std::min(start - 1, std::max(tallest, least));
        while (a <= b) {
            const int mid = a + (b - a) / 2;
            if (fits(mid)) {
                chosen = mid;
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
    }
    font.setPointSize(chosen);
    const QFontMetricsF fm(font, &image);
    const double emPixels = font.pointSizeF() * image.logicalDpiY() / PointsPerInch;
    const int internalLeading = static_cast<int>(std::lround(std::max(0.0, fm.height() - emPixels)));
    top = top - internalLeading + 1;
    const int textHeight = static_cast<int>(std::ceil(fm.height()));
    const int drawBottom = std::max(bottom, textHeight + top - 1);

    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy((font.styleStrategy() & ~QFont::NoAntialias) | QFont::NoSubpixelAntialias));
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(QPoint(box.left(), top), QPoint(right - 1, drawBottom - 1)),
               horizontal | Qt::AlignVCenter | Qt::TextSingleLine, text);
    return static_cast<int>(std::lround(font.pointSizeF()));
}

} // namespace facetkit::numeric
