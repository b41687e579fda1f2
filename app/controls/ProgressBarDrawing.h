#pragma once
#include "app/controls/Export.h"
#include "host/SystemColours.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

// The progress bar's drawing styles as plain functions on an image.
//
// Every style paints a drawing area of the image (the progress bar's surface
// inside its border) and works in that area's coordinates; anything outside
// the area is clipped. W and H are the extents a style computes with: the
// surface's outer size (border included) for styles 1 to 4, the classic style
// and the percentage text, the area itself for styles 5 to 8 (see extentFor).
// A box (x1, y1)-(x2, y2) covers x1 <= x < x2, y1 <= y < y2.
namespace appcontrols::pbdraw {
Q_NAMESPACE_EXPORT(APPCONTROLS_EXPORT)

using host::OleColour;

// The styles by the numbers the Style property and the property bag store; a
// number outside these draws the classic bar.
enum class BarStyle : int {
    Classic = 0,
    Solid = 1,
    Blended = 2,
    Gradient = 3,
    GradientBlocks = 4,
    Chunks = 5,
    Tiled = 6,
    Revealed = 7,
    Squeezed = 8,
};
Q_ENUM_NS(BarStyle)

inline constexpr int BlockStep = 15;  // gradient blocks and the classic bar: one block per 15 px
inline constexpr int BlockWidth = 13; // ... of which 13 are filled
inline constexpr int StripWidth = 5;  // the gradient paints a strip this wide at every column
// Colour blending has no palette to look a system colour up in; it blends
// from this light blue instead.
inline constexpr OleColour SystemColourStandIn = host::oleRgb(105, 105, 255);
inline constexpr QRgb ChunkTrackBackground = qRgb(255, 255, 255);

struct BarInput {
    std::int32_t value = 100;
    std::int32_t max = 100;
    OleColour barColor1 = host::SysColour::Highlight;
    OleColour barColor2 = host::oleRgb(0, 255, 0);
    QImage picture; // the user's picture of styles 6 to 8
    int W = 0;
    int H = 0;

    // A range of 0 or below has no fraction: it is drawn as an empty bar.
    BarInput normalised() const;
    double fraction() const { return max > 0 ? static_cast<double>(value) / max : 0.0; }
};

// The surface a style paints on: an image and the drawing area inside it.
class APPCONTROLS_EXPORT Canvas {
public:
    Canvas(QImage& image, const QRect& area);

    int width() const { return m_area.width(); }
    int height() const { return m_area.height(); }
    QRect area() const { return m_area; }
    QImage& image() { return m_image; }

    // Fills the drawing area with the surface's background (button face).
    void clear();
    void box(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb colour);
    // Paints `source` of `picture` into `target`, stretched (nearest pixel).
    void drawPicture(const QRectF& target, const QImage& picture, const QRectF& source);
    void drawPicture(const QRectF& target, const QImage& picture) { drawPicture(target, picture, picture.rect()); }
    void drawText(const QPoint& topLeft, const QString& text, const QFont& font, QRgb colour);
    // Start of row y of the drawing area (0 <= y < height()).
    QRgb* row(int y);

private:
    QImage& m_image;
    QRect m_area;
};

// What a style left on the surface.
enum class Outcome {
    Text,   // the percentage text may follow
    NoText, // the style stopped early: no text
};

// Drawing memory kept between repaints.
struct StyleMemory {
    double lastFraction = 0.0; // gradient blocks and classic bar
    bool framePainted = false; // chunk track already on the surface
    bool onlyBlocks = true;    // the surface holds nothing but gradient blocks (or nothing)
};

// W, H of a style for a surface of `outer` size whose drawing area is `area`.
APPCONTROLS_EXPORT QSize extentFor(int style, const QSize& outer, const QSize& area);

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// A colour split into components for blending; a system colour becomes the stand-in.
APPCONTROLS_EXPORT Rgb splitColour(OleColour c);
// Integer part of W * value / max, exact for every 32-bit value (0 when max <= 0).
APPCONTROLS_EXPORT std::int64_t filledWidth(int W, std::int32_t value, std::int32_t max);
// Integer per cent, or nothing when the value is 0 or below (or there is no range).
APPCONTROLS_EXPORT std::optional<std::int64_t> percent(std::int32_t value, std::int32_t max);
APPCONTROLS_EXPORT QString percentText(std::int64_t percent);
// Top-left of the percentage text: centred by the size of its label.
APPCONTROLS_EXPORT QPoint textPosition(int W, int H, const QSize& labelSize);

APPCONTROLS_EXPORT Outcome drawSolid(Canvas& c, const BarInput& in);
APPCONTROLS_EXPORT Outcome drawBlended(Canvas& c, const BarInput& in);
APPCONTROLS_EXPORT Outcome drawGradient(Canvas& c, const BarInput& in);
APPCONTROLS_EXPORT Outcome drawGradientBlocks(Canvas& c, const BarInput& in, StyleMemory& memory);
APPCONTROLS_EXPORT Outcome drawChunks(Canvas& c, const BarInput& in, StyleMemory& memory);
APPCONTROLS_EXPORT Outcome drawTiled(Canvas& c, const BarInput& in);
APPCONTROLS_EXPORT Outcome drawRevealed(Canvas& c, const BarInput& in);
APPCONTROLS_EXPORT Outcome drawSqueezed(Canvas& c, const BarInput& in);
APPCONTROLS_EXPORT Outcome drawClassic(Canvas& c, const BarInput& in, StyleMemory& memory);
// Draws by style number (1 to 8; anything else is the classic bar).
APPCONTROLS_EXPORT Outcome drawStyle(int style, Canvas& c, const BarInput& in, StyleMemory& memory);

// What a repaint of a style that keeps no memory would show: two equal keys
// give the same picture. Styles 4 and 5 draw from their memory and have none.
struct PictureKey {
    int style = 0;
    std::int64_t extent = 0;
    QRgb colour = 0;
    std::int64_t shownPercent = -1;
    friend bool operator==(const PictureKey&, const PictureKey&) = default;
};
APPCONTROLS_EXPORT std::optional<PictureKey> pictureKey(int style, const BarInput& in, bool showText);

} // namespace appcontrols::pbdraw
