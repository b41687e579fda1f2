/*
 * Paints the progress bar's styles into a clipped area of a QImage through Canvas, which fills
 * half-open boxes, scales pictures and draws text in area coordinates. Each draw function
 * normalises its input so a range of 0 or below reads as empty, derives the filled width by floor
 * division, paints, and reports whether the percentage text may follow. drawStyle dispatches by
 * style number and maintains StyleMemory, which the gradient-block, chunk and classic styles read
 * or update between repaints. pictureKey sums up what a memory-free style paints, so inputs giving
 * the same picture compare equal.
 */
#include "app/controls/ProgressBarDrawing.h"

#include "app/controls/ProgressBarPictures.h"
#include "host/Rounding.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace appcontrols::pbdraw {
namespace {

constexpr int ChunkTrackInset = 2; // the chunks sit inside the track's border and bevel
constexpr int ChunkFirstX = 3;
constexpr int ChunkTrackRightGap = 3; // interior ends this far from the surface's right edge
// Subtracted from the width before it is divided into chunk slots.
constexpr int ChunkSlotMargin = 5;
constexpr double Hundred = 100.0;

// Read from the host's system colour on every call.
QRgb buttonFace() { return host::toQColor(host::SysColour::ButtonFace).rgb(); }

// Rounds half to even and clamps to 0..255: 127.5 gives 128, 300.2 gives 255.
int channel(double v) { return std::clamp<std::int64_t>(host::roundHalfEven(v), 0, 255); }
// Rounds down and clamps: 127.9 gives 127, -3 gives 0.
int floorChannel(double v) { return static_cast<int>(std::clamp(std::floor(v), 0.0, 255.0)); }

// Division rounding toward negative infinity: -7 / 2 gives -4 where C++ truncation gives -3. b
// must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// First multiple of the block step that lies past `filled` (or at it, for the
// classic bar, which stops below it).
std::int64_t firstBlockPast(std::int64_t filled, bool inclusive)
{
    // A negative fill has no blocks, so the closing box starts at column 0.
    if (filled < 0)
        return 0;
    const std::int64_t q = floorDiv(filled, BlockStep);
    // The gradient-block loop paints a block at a multiple equal to filled, so the next multiple
    // is wanted: 30 and 31 both give 45.
    if (inclusive)
        return (q + 1) * BlockStep;
    // The classic loop stops below filled, so an exact multiple is itself the first unpainted
    // block: 30 gives 30, 31 gives 45.
    return (filled % BlockStep == 0 ? q : q + 1) * BlockStep;
}

// Blocks beyond the middle leave only a one-column gap to clear.
void closingBox(Canvas& c, std::int64_t x, const BarInput& in)
{
    // Up to the middle the box spans x to W - x (W 100, x 40 covers 40 to 59); past it only column
    // x is filled.
    if (static_cast<double>(x) <= in.W / 2.0)
        c.box(x, 0, in.W - x, in.H, buttonFace());
    else
        c.box(x, 0, x + 1, in.H, buttonFace());
}

// Mixes the bar colours by the fill percentage, each channel rounded down: red 0 to 255 at half
// full gives floor(127.5) = 127. Over-full or negative fractions extrapolate and are clamped.
QRgb blendedColour(const BarInput& in)
{
    const Rgb a = splitColour(in.barColor1);
    const Rgb b = splitColour(in.barColor2);
    const double p = in.fraction() * Hundred;
    return qRgb(floorChannel(p * (b.r - a.r) / Hundred + a.r), floorChannel(p * (b.g - a.g) / Hundred + a.g),
                floorChannel(p * (b.b - a.b) / Hundred + a.b));
}

// A negative W is treated as 0.
std::int64_t clampWidth(std::int64_t w, int W) { return std::clamp<std::int64_t>(w, 0, std::max(W, 0)); }

// Tiles a picture of width t; the count is capped where tiles leave the surface.
std::int64_t tileCount(const BarInput& in, int t)
{
    // Each tile takes t + 1 columns: W 100, t 9 at half full gives floor(0.5 * 10) = 5. Negative
    // fractions give 0.
    const double n = std::floor(in.fraction() * (in.W / (t + 1.0)));
    return static_cast<std::int64_t>(std::clamp(n, 0.0, in.W + 1.0));
}

} // namespace

// Setting value 0 and max 1 makes fraction() 0 and gives filledWidth a positive divisor.
BarInput BarInput::normalised() const
{
    BarInput out = *this;
    if (max <= 0) {
        out.value = 0;
        out.max = 1;
    }
    return out;
}

// The area is cut to the image bounds, so box and row stay inside the image.
Canvas::Canvas(QImage& image, const QRect& area) : m_image(image), m_area(area.intersected(image.rect()))
{
    // box and row write QRgb words directly, so other formats are converted; the assignment goes
    // through the reference and replaces the caller's image.
    if (m_image.format() != QImage::Format_RGB32 && m_image.format() != QImage::Format_ARGB32)
        m_image = m_image.convertToFormat(QImage::Format_RGB32);
}

void Canvas::clear() { box(0, 0, width(), height(), buttonFace()); }

// Reversed corners are swapped and every edge is clamped to the area, so any 64-bit coordinates
// work and out-of-range boxes paint only their visible part or nothing.
void Canvas::box(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb colour)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const int left = static_cast<int>(std::clamp<std::int64_t>(x1, 0, width()));
    const int right = static_cast<int>(std::clamp<std::int64_t>(x2, 0, width()));
    const int top = static_cast<int>(std::clamp<std::int64_t>(y1, 0, height()));
    const int bottom = static_cast<int>(std::clamp<std::int64_t>(y2, 0, height()));
    for (int y = top; y < bottom; ++y)
        std::fill(row(y) + left, row(y) + right, colour);
}

// The painter is clipped to the area and translated to its top-left, so target is area-relative.
void Canvas::drawPicture(const QRectF& target, const QImage& picture, const QRectF& source)
{
    if (picture.isNull() || target.isEmpty() || source.isEmpty())
        return;
    QPainter p(&m_image);
    p.setClipRect(m_area);
    p.translate(m_area.topLeft());
    p.drawImage(target, picture, source);
}

void Canvas::drawText(const QPoint& topLeft, const QString& text, const QFont& font, QRgb colour)
{
    // Grey-scale antialiased: small bold text hinted to one bit per pixel
    // loses its weight and spacing. Lines and boxes stay crisp.
    QFont f = font;
    // Clears NoAntialias and adds NoSubpixelAntialias, keeping the font's other strategy bits.
    f.setStyleStrategy(QFont::StyleStrategy((f.styleStrategy() & ~QFont::NoAntialias) | QFont::NoSubpixelAntialias));
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setClipRect(m_area);
    p.translate(m_area.topLeft());
    p.setFont(f);
    p.setPen(QColor(colour));
    // QPainter::drawText takes a baseline point, so the ascent turns topLeft into one.
    p.drawText(QPoint(topLeft.x(), topLeft.y() + QFontMetrics(f).ascent()), text);
}

// Unchecked: y must lie in 0..height(). The area's offset is applied on both axes.
QRgb* Canvas::row(int y) { return reinterpret_cast<QRgb*>(m_image.scanLine(m_area.top() + y)) + m_area.left(); }

QSize extentFor(int style, const QSize& outer, const QSize& area)
{
    // Styles 5 to 8 compute with the inner area; every other number, the classic style included,
    // uses the outer size.
    switch (static_cast<BarStyle>(style)) {
    case BarStyle::Chunks:
    case BarStyle::Tiled:
    case BarStyle::Revealed:
    case BarStyle::Squeezed:
        return area;
    default:
        return outer;
    }
}

Rgb splitColour(OleColour c)
{
    if (host::isSystemColour(c))
        c = SystemColourStandIn;
    return {host::oleRed(c), host::oleGreen(c), host::oleBlue(c)};
}

std::int64_t filledWidth(int W, std::int32_t value, std::int32_t max)
{
    if (max <= 0)
        return 0;
    // The product is formed in 64 bits so W * value cannot overflow: W 200, value 1, max 3 gives
    // 66; value -1 gives floor(-66.7) = -67.
    return floorDiv(static_cast<std::int64_t>(W) * value, max);
}

std::optional<std::int64_t> percent(std::int32_t value, std::int32_t max)
{
    // Integer arithmetic: 29 of 100 is 29%, not the 28% a rounded-down double gives.
    if (value <= 0 || max <= 0)
        return std::nullopt;
    // Both operands are positive here, so this is plain division: 150 of 100 gives 150.
    return floorDiv(static_cast<std::int64_t>(value) * 100, max);
}

QString percentText(std::int64_t p) { return QString::number(p) + QLatin1Char('%'); }

QPoint textPosition(int W, int H, const QSize& labelSize)
{
    // Centres the label on the W by H extent: W 100 and a 30-wide label give x 35.
    return QPoint(host::rnd32(W / 2.0 - labelSize.width() / 2.0), host::rnd32(H / 2.0 - labelSize.height() / 2.0));
}

Outcome drawSolid(Canvas& c, const BarInput& raw)
{
    const BarInput in = raw.normalised();
    c.clear();
    // Clipped to the surface, so the width always fits 16 bits.
    const std::int64_t w = clampWidth(filledWidth(in.W, in.value, in.max), in.W);
    // A zero width leaves only the cleared background.
    c.box(0, 0, w, in.H, host::toQColor(in.barColor1).rgb());
    return Outcome::Text;
}

Outcome drawBlended(Canvas& c, const BarInput& raw)
{
    const BarInput in = raw.normalised();
    c.clear();
    c.box(0, 0, clampWidth(filledWidth(in.W, in.value, in.max), in.W), in.H, blendedColour(in));
    return Outcome::Text;
}

Outcome drawGradient(Canvas& c, const BarInput& raw)
{
    const BarInput in = raw.normalised();
    c.clear();
    // A value of 0 stops without text.
    if (in.value == 0)
        return Outcome::NoText;
    const std::int64_t F = filledWidth(in.W, in.value, in.max);
    // Every negative width leaves only the cleared surface, though text may still follow.
    if (F < 0)
        return Outcome::Text;
    const Rgb a = splitColour(in.barColor1);
    const Rgb b = splitColour(in.barColor2);
    const double n = static_cast<double>(F);
    // Per-column step of each channel, so column F reaches barColor2; F 0 keeps the first colour
    // flat.
    const double dr = F ? (b.r - a.r) / n : 0.0;
    const double dg = F ? (b.g - a.g) / n : 0.0;
    const double db = F ? (b.b - a.b) / n : 0.0;
    // Strip i covers columns i to i + StripWidth - 1 and is painted after the
    // strips left of it, so column x shows strip min(x, F). One row is worked
    // out and copied down.
    const int columns = static_cast<int>(std::min<std::int64_t>(F + StripWidth, c.width()));
    // An empty surface, or F of -5 or below, leaves nothing to paint.
    if (columns <= 0)
        return Outcome::Text;
    std::vector<QRgb> line(columns);
    for (int x = 0; x < columns; ++x) {
        const double i = static_cast<double>(std::min<std::int64_t>(x, F));
        line[x] = qRgb(channel(dr * i + a.r), channel(dg * i + a.g), channel(db * i + a.b));
    }
    // Rows are capped at the canvas height because row() is unchecked; each copy is columns wide,
    // never more than the width.
    const int rows = std::min(in.H, c.height());
    for (int y = 0; y < rows; ++y)
        std::memcpy(c.row(y), line.data(), line.size() * sizeof(QRgb));
    return Outcome::Text;
}

Outcome drawGradientBlocks(Canvas& c, const BarInput& raw, StyleMemory& memory)
{
    const BarInput in = raw.normalised();
    const double f = in.fraction();
    // Blocks are painted over the last picture; clear when it could show through.
    if (f < memory.lastFraction || !memory.onlyBlocks)
        c.clear();
    // Recorded before the early return, so the next draw can tell a falling value from this one.
    memory.lastFraction = f;
    memory.onlyBlocks = true;
    if (f == 0)
        return Outcome::NoText;
    const std::int64_t F = filledWidth(in.W, in.value, in.max);
    const Rgb a = splitColour(in.barColor1);
    const Rgb b = splitColour(in.barColor2);
    // Number of block steps across the fill, so the block at column F carries barColor2: F 45
    // gives 3 steps of a third of the difference each.
    const double n = F / static_cast<double>(BlockStep);
    const double dr = n != 0 ? (b.r - a.r) / n : 0.0;
    const double dg = n != 0 ? (b.g - a.g) / n : 0.0;
    const double db = n != 0 ? (b.b - a.b) / n : 0.0;
    const std::int64_t last = std::min<std::int64_t>(F, in.W); // later blocks are off the surface
    // Only BlockWidth columns of each step are painted; the two columns between blocks are left as
    // they are. F 40 paints blocks at 0, 15 and 30.
    for (std::int64_t i = 0; i <= last; i += BlockStep) {
        const double step = static_cast<double>(i) / BlockStep;
        c.box(i, 0, i + BlockWidth, in.H,
              qRgb(channel(dr * step + a.r), channel(dg * step + a.g), channel(db * step + a.b)));
    }
    // F 40 closes from 45.
    closingBox(c, firstBlockPast(F, true), in);
    return Outcome::Text;
}

Outcome drawChunks(Canvas& c, const BarInput& raw, StyleMemory& memory)
{
    const BarInput in = raw.normalised();
    const QImage& chunk = pbpictures::chunk();
    const QImage& frame = pbpictures::frame();
    // While framePainted stays set the frame is not repainted; only the track interior is redrawn.
    if (!memory.framePainted) {
        c.drawPicture(QRectF(0, 0, in.W, in.H), frame);
        memory.framePainted = true;
    }
    const int cw = chunk.width();
    // The frame's 13 rows less an inset at top and bottom leave 9, and each 7-row chunk is
    // stretched to that height.
    const int chunkHeight = frame.height() - 2 * ChunkTrackInset;
    const double f = in.fraction();
    // A bar over-full because Max was lowered fills the track and stops there.
    const double shown = std::min(f, 1.0);
    // A slot is one chunk plus a one-column gap: W 229 gives floor(224 / 7) - 1 = 31.
    const std::int64_t slotCount = static_cast<std::int64_t>(std::floor((in.W - ChunkSlotMargin) / double(cw + 1))) - 1;
    std::int64_t k = 0;
    // Needs a nonzero value that fills at least one column. At half full with 31 slots, last is 15
    // and chunks 0 to 15 go at x 3, 10, ..., 108.
    if (in.value != 0 && std::floor(f * in.W) != 0 && shown > 0) {
        const std::int64_t last = static_cast<std::int64_t>(std::floor(shown * slotCount));
        for (k = 0; k <= last; ++k)
            c.drawPicture(QRectF(double(cw * k + k + ChunkFirstX), ChunkTrackInset, cw, chunkHeight), chunk);
    }
    // Clear the rest of the track, every row and column a chunk can cover, so
    // a falling value leaves no chunk behind.
    if (shown != 1.0)
        c.box((cw + 1) * k + ChunkFirstX, ChunkTrackInset, in.W - ChunkTrackRightGap, ChunkTrackInset + chunkHeight,
              ChunkTrackBackground);
    return Outcome::Text;
}

Outcome drawTiled(Canvas& c, const BarInput& raw)
{
    const BarInput in = raw.normalised();
    // Cleared first so that a falling value leaves no tile behind.
    c.clear();
    // With no picture t is 0, and each tile reduces to its one-column separator.
    const int t = in.picture.isNull() ? 0 : in.picture.width();
    const std::int64_t n = tileCount(in, t);
    for (std::int64_t i = 1; i <= n; ++i) {
        if (t > 0)
            c.drawPicture(QRectF(double(t * (i - 1)), 0, t, in.H), in.picture);
        // A button-face column at (t + 1) * i follows each tile.
        c.box((t + 1) * i, 0, (t + 1) * i + 1, in.H, buttonFace());
    }
    // With n 0 this starts at t + 1.
    c.box((t + 1) * (n + 1), 0, in.W, in.H, buttonFace());
    return Outcome::Text;
}

Outcome drawRevealed(Canvas& c, const BarInput& raw)
{
    const BarInput in = raw.normalised();
    const double F = in.fraction() * in.W;
    // Only an exact zero stops early; a negative fraction falls through and paints no picture.
    if (F == 0) {
        c.clear();
        return Outcome::NoText;
    }
    const std::int64_t columns = clampWidth(static_cast<std::int64_t>(std::floor(std::max(F, 0.0))), in.W);
    // A picture narrower than the fill shows what it has; the rest is background.
    const std::int64_t shown = in.picture.isNull() ? 0 : std::min<std::int64_t>(columns, in.picture.width());
    // The source is as wide as the target, so the picture is cropped across, not scaled; only its
    // height is stretched to H.
    if (shown > 0)
        c.drawPicture(QRectF(0, 0, double(shown), in.H), in.picture, QRectF(0, 0, double(shown), in.picture.height()));
    c.box(shown, 0, in.W, in.H, buttonFace());
    return Outcome::Text;
}

Outcome drawSqueezed(Canvas& c, const BarInput& raw)
{
    const BarInput in = raw.normalised();
    const std::int64_t F = filledWidth(in.W, in.value, in.max);
    // F 0 stops without text; a negative F skips the picture, and the box below clears the whole
    // width.
    if (F == 0) {
        c.clear();
        return Outcome::NoText;
    }
    if (F > 0 && !in.picture.isNull()) {
        if (F <= in.W) {
            c.drawPicture(QRectF(0, 0, double(F), in.H), in.picture);
        } else {
            // Stretched past the surface: paint only the part that stays on it.
            const double visible = in.picture.width() * (double(in.W) / double(F));
            // Only W / F of the picture lands on the surface: a 50-column picture with W 100 and F
            // 200 shows its first 25 columns stretched to 100.
            c.drawPicture(QRectF(0, 0, in.W, in.H), in.picture, QRectF(0, 0, visible, in.picture.height()));
        }
    }
    // When F exceeds W the box swaps to W..F and clamps to nothing.
    c.box(F, 0, in.W, in.H, buttonFace());
    return Outcome::Text;
}

Outcome drawClassic(Canvas& c, const BarInput& raw, StyleMemory& memory)
{
    // Redrawn in full whenever it is repainted: the caller repaints only on a
    // change, and a rising value must show as well as a falling one.
    const BarInput in = raw.normalised();
    const double f = in.fraction();
    c.clear();
    memory.lastFraction = f;
    if (f == 0)
        return Outcome::NoText;
    const std::int64_t F = filledWidth(in.W, in.value, in.max);
    const std::int64_t last = std::min<std::int64_t>(F, in.W);
    const QRgb bar = host::toQColor(in.barColor1).rgb();
    // Blocks start below min(F, W), each followed by a button-face column: F 40 paints blocks at
    // 0, 15 and 30, F 30 only at 0 and 15.
    for (std::int64_t i = 0; i < last; i += BlockStep) {
        c.box(i, 0, i + BlockWidth, in.H, bar);
        c.box(i + BlockWidth, 0, i + BlockWidth + 1, in.H, buttonFace());
    }
    // F 40 closes from 45, F 30 from 30.
    closingBox(c, firstBlockPast(F, false), in);
    return Outcome::Text;
}

Outcome drawStyle(int style, Canvas& c, const BarInput& in, StyleMemory& memory)
{
    Outcome out;
    switch (static_cast<BarStyle>(style)) {
    case BarStyle::Solid:
        out = drawSolid(c, in);
        break;
    case BarStyle::Blended:
        out = drawBlended(c, in);
        break;
    case BarStyle::Gradient:
        out = drawGradient(c, in);
        break;
    case BarStyle::GradientBlocks:
        // Returns before onlyBlocks is reset, so consecutive gradient-block draws keep it true and
        // may paint over the previous picture.
        return drawGradientBlocks(c, in, memory);
    case BarStyle::Chunks:
        out = drawChunks(c, in, memory);
        break;
    case BarStyle::Tiled:
        out = drawTiled(c, in);
        break;
    case BarStyle::Revealed:
        out = drawRevealed(c, in);
        break;
    case BarStyle::Squeezed:
        out = drawSqueezed(c, in);
        break;
    default:
        out = drawClassic(c, in, memory);
        break;
    }
    // Any other style leaves more than blocks, so the next gradient-block draw clears first.
    memory.onlyBlocks = false;
    return out;
}

std::optional<PictureKey> pictureKey(int style, const BarInput& raw, bool showText)
{
    const BarInput in = raw.normalised();
    PictureKey key;
    key.style = style;
    // -1 stands for no text: text hidden, or a value of 0 or below.
    key.shownPercent = showText ? percent(in.value, in.max).value_or(-1) : -1;
    const std::int64_t F = filledWidth(in.W, in.value, in.max);
    switch (static_cast<BarStyle>(style)) {
    case BarStyle::Solid:
        key.extent = clampWidth(F, in.W);
        break;
    case BarStyle::Blended:
        key.extent = clampWidth(F, in.W);
        // The blended colour depends on the fraction, not only on the width, so it is part of the
        // key.
        key.colour = blendedColour(in);
        break;
    case BarStyle::Gradient:
        // -1 marks the early stop without text; every negative width paints the same cleared
        // surface, so all collapse to -2.
        key.extent = in.value == 0 ? -1 : std::max<std::int64_t>(F, -2);
        break;
    case BarStyle::GradientBlocks:
    case BarStyle::Chunks:
        // These paint over what their memory says is already there, so no key can describe their
        // picture.
        return std::nullopt;
    case BarStyle::Tiled:
        // The same tile count drawTiled uses, so equal counts draw equal tiles.
        key.extent = tileCount(in, in.picture.isNull() ? 0 : in.picture.width());
        break;
    case BarStyle::Revealed: {
        const double Fr = in.fraction() * in.W;
        // Mirrors drawRevealed: an exact zero is -1, otherwise the clamped column count.
        key.extent = Fr == 0 ? -1 : clampWidth(static_cast<std::int64_t>(std::floor(std::max(Fr, 0.0))), in.W);
        break;
    }
    case BarStyle::Squeezed:
        // A negative F clears the whole surface, so all negative widths become -2.
        key.extent = F == 0 ? -1 : std::max<std::int64_t>(F, -2);
        break;
    default:
        // A zero fraction stops without text; otherwise the clamped width fixes the blocks.
        key.extent = in.fraction() == 0 ? -1 : clampWidth(F, in.W);
        break;
    }
    return key;
}

} // namespace appcontrols::pbdraw
