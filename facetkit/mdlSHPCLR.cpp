/*
 * Holds shared colour and shape helpers. Packed RGB colours convert to and from hue, saturation
 * and luminance on a 0-to-240 scale, shapes become row spans and regions, and DrawBevel paints a
 * shaded band around a shape's edge. DrawBevel works out the geometry once and keeps the pixels
 * lying in exactly one of the outer and inner outlines. It classifies each of those pixels by band
 * part, shades it with BevelLuminance and HlsToRgb, and paints whole edge runs at once. The rest
 * parses "(x,y)" offset text into two 16-bit values, with a warning text for each kind of failure,
 * and tests whether the pointer is over a widget.
 */
#include "facetkit/mdlSHPCLR.h"

#include "host/MessageBoxService.h"
#include "host/Rounding.h"

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace mdlSHPCLR {

using host::rnd16;
using host::rnd32;

// ---------------------------------------------------------------- colours

namespace {

// The hue circle of the 0-to-240 scale in its named parts.
constexpr int HueSixth = ScaleMax / 6;     // 40: one colour zone
constexpr int HueThird = ScaleMax / 3;     // 80: between red, green and blue
constexpr int HueHalf = ScaleMax / 2;      // 120
constexpr int HueTwoThirds = 2 * HueThird; // 160: greys carry this hue
constexpr int HalfSixth = HueSixth / 2;    // 20: rounds a division by a sixth
constexpr int HalfScale = ScaleMax / 2;    // 120: rounds a division by the scale

} // namespace

// Red comes from the low byte, green from the next and blue from the third; pure red 255,0,0 gives
// hue 0 and saturation 240.
HlsColour RgbToHls(OleColour colour)
{
    const auto r = static_cast<std::int16_t>(colour & 0xFF);
    const auto g = static_cast<std::int16_t>((colour >> 8) & 0xFF);
    const auto b = static_cast<std::int16_t>((colour & 0xFF0000) / 65536);
    const std::int16_t mx = MaxOf(MaxOf(r, g), b);
    const std::int16_t mn = MinOf(MinOf(r, g), b);
    constexpr double Sixth = HueSixth;
    constexpr double Third = HueThird;
    constexpr double TwoThirds = HueTwoThirds;

    // Luminance is the sum of the largest and smallest channel rescaled to 240 and halved, with
    // ChannelMax added to round: grey 128,128,128 gives 61695 / 510 ≈ 120.97, so 121.
    const double l = ((mx + mn) * double(ScaleMax) + ChannelMax) / (2.0 * ChannelMax);
    double s = 0;
    double h = TwoThirds; // greys
    if (mx != mn) {
        const double span = mx - mn;
        // The channel span is divided by the channels' sum in the darker half and by what is left
        // to 2 × ChannelMax in the lighter half, so a pure colour reaches 240 either way.
        s = l <= ScaleMax / 2 ? (span * ScaleMax + 0.5) / (mx + mn)
                              : (span * ScaleMax + 0.5) / (2.0 * ChannelMax - mx - mn);
        // Each d measures how far a channel lies below the maximum, in sixths of the hue circle.
        // The hue sector follows the maximum channel, with red winning ties, then green.
        const double dr = ((mx - r) * Sixth + 0.5) / span;
        const double dg = ((mx - g) * Sixth + 0.5) / span;
        const double db = ((mx - b) * Sixth + 0.5) / span;
        if (r == mx)
            h = db - dg;
        else if (g == mx)
            h = Third + dr - db;
        else
            h = TwoThirds + dg - dr;
        // Only the red sector can go negative (blue above green); it wraps to the top of the
        // circle, so -10 becomes 230.
        if (h < 0)
            h += ScaleMax;
    }
    return {rnd16(h), rnd16(s), rnd16(l)};
}

// Maps a hue to one channel level between m1 and m2: a rising ramp over the first sixth, m2 up to
// the half, a falling ramp up to two thirds, and m1 beyond. One wrap is enough for the hue ± 80
// that HlsToRgb passes.
std::int32_t HueToChannel(std::int16_t m1, std::int16_t m2, std::int32_t hue)
{
    if (hue < 0)
        hue += ScaleMax;
    else if (hue > ScaleMax)
        hue -= ScaleMax;
    const double span = double(m2) - m1;
    if (hue < HueSixth)
        return rnd32((span * hue + HalfSixth) / HueSixth + m1);
    if (hue < HueHalf)
        return m2;
    if (hue < HueTwoThirds)
        return rnd32(((HueTwoThirds - hue) * span + HalfSixth) / HueSixth + m1);
    return m1;
}

OleColour HlsToRgb(const HlsColour& hls)
{
    const double l = hls.Luminance;
    const double s = hls.Saturation;
    // A full channel is (240 * 255 + 120) / 240 = 255.5, which rounds to 256:
    // clamp it so it cannot spill into the next channel.
    auto channel = [](double v) { return static_cast<OleColour>(std::clamp<std::int32_t>(rnd32(v), 0, ChannelMax)); };
    // Zero saturation gives equal channels: luminance 240 gives 255 in each, 0xFFFFFF.
    if (hls.Saturation == 0) {
        const OleColour grey = channel(l * ChannelMax / ScaleMax);
        return grey + 256 * grey + 65536 * grey;
    }
    // m2 is the top channel level and m1 = 2L - m2 the bottom one, so the two sit symmetrically
    // around the luminance; HalfScale rounds each division by the scale.
    const std::int16_t m2 = l <= HalfScale ? rnd16((l * (ScaleMax + s) + HalfScale) / ScaleMax)
                                           : rnd16((l + s) - (l * s + HalfScale) / ScaleMax);
    const auto m1 = static_cast<std::int16_t>(2 * hls.Luminance - m2);
    auto fromHue = [&](std::int32_t hue) {
        return channel((HueToChannel(m1, m2, hue) * double(ChannelMax) + HalfScale) / ScaleMax);
    };
    // Red reads the hue a third further on and blue a third back, matching the sector offsets
    // RgbToHls uses.
    const OleColour red = fromHue(hls.Hue + HueThird);
    const OleColour green = fromHue(hls.Hue);
    const OleColour blue = fromHue(hls.Hue - HueThird);
    return red + 256 * green + 65536 * blue;
}

OleColour TranslateColour(OleColour colour)
{
    // System colour codes are resolved by the host to their current RGB; any other value is taken
    // as RGB already.
    return host::isSystemColour(colour) ? host::translateColour(colour) : colour;
}

// ---------------------------------------------------------------- regions

namespace {

// One row of a convex shape: pixels first..last-1.
struct Span {
    int first = 0;
    int last = 0;
    bool contains(int x) const { return x >= first && x < last; }
};

// The pixels of row y whose centres lie inside the shape. Rectangles take the
// box as it is; ellipses and rounded rectangles lie in the box one pixel
// short on the right and bottom.
std::optional<Span> shapeSpan(Shape shape, int left, int top, int right, int bottom, int corner, int y)
{
    if (shape == Shape::Rectangular) {
        if (y < top || y >= bottom || right <= left)
            return std::nullopt;
        return Span{left, right};
    }
    if (shape != Shape::Circular && shape != Shape::RoundedRectangle && shape != Shape::Capsule)
        return std::nullopt;
    // Non-rectangles use pixel centres in a box ending at right - 1 and bottom - 1. A circle in
    // 0,0,11,11 has r = b = 10 and radius 5, so row 0 (centre 0.5, dy 4.5) gets inset 2.82 and
    // pixels 3..6, while row 5 gets pixels 0..9.
    const double l = left, t = top, r = right - 1.0, b = bottom - 1.0;
    const double w = r - l, h = b - t;
    const double yc = y + 0.5;
    if (w <= 0 || h <= 0 || yc < t || yc > b)
        return std::nullopt;
    double rx = w / 2, ry = h / 2;
    // Rounded rectangles and capsules take half the corner value as corner radii, clamped to half
    // the box, so an oversized corner behaves like an ellipse.
    if (shape != Shape::Circular) {
        rx = std::clamp(corner / 2.0, 0.0, w / 2);
        ry = std::clamp(corner / 2.0, 0.0, h / 2);
    }
    double dy = 0;
    if (yc < t + ry)
        dy = t + ry - yc;
    else if (yc > b - ry)
        dy = yc - (b - ry);
    double inset = 0;
    // Rows outside the corner bands keep inset 0 and span the full width.
    if (dy > 0) {
        const double q = dy / ry;
        inset = rx - rx * std::sqrt(std::max(0.0, 1.0 - q * q));
    }
    // Keeps the pixels whose centres x + 0.5 lie between the left and right boundary.
    const int first = static_cast<int>(std::ceil(l + inset - 0.5));
    const int last = static_cast<int>(std::ceil(r - inset - 0.5));
    if (last <= first)
        return std::nullopt;
    return Span{first, last};
}

// Spans of every row 0..rows-1 of a shape, for quick membership tests.
std::vector<std::optional<Span>> shapeRows(Shape shape, int left, int top, int right, int bottom, int corner, int rows)
{
    // A negative row count gives an empty table.
    std::vector<std::optional<Span>> out(static_cast<std::size_t>(std::max(rows, 0)));
    for (int y = 0; y < rows; ++y)
        out[static_cast<std::size_t>(y)] = shapeSpan(shape, left, top, right, bottom, corner, y);
    return out;
}

} // namespace

QRegion ShapeRegion(Shape shape, int left, int top, int right, int bottom, int corner)
{
    // An empty or inverted rectangle gives an empty region.
    if (shape == Shape::Rectangular)
        return right > left && bottom > top ? QRegion(left, top, right - left, bottom - top) : QRegion();
    QRegion region;
    // Other shapes are built from one-pixel-high strips, one per row; unknown shapes give an empty
    // region.
    for (int y = top; y < bottom; ++y)
        if (const auto s = shapeSpan(shape, left, top, right, bottom, corner, y))
            region += QRect(s->first, y, s->last - s->first, 1);
    return region;
}

// ---------------------------------------------------------------- bevel

std::int16_t BevelLuminance(std::int16_t luminance, double angle, double& ratio, int& profile, bool sunken, bool ridge)
{
    // halfTurn moves an angle to the opposite side by adding or subtracting P.
    auto halfTurn = [](double a) { return a < P ? a + P : a - P; };
    // ratio is clamped to 0..1, a NaN becoming 0; the caller's variable sees the clamped value.
    if (ratio > 1)
        ratio = 1;
    if (!(ratio >= 0))
        ratio = 0;
    // A ridge splits the band. The outer half folds back (0.75 becomes 0.5) and switches the
    // profile to sine, which stays switched for later calls sharing that variable. The inner half
    // is stretched (0.25 becomes 0.5) and lit from the opposite side.
    if (ridge) {
        if (ratio > 0.5) {
            ratio = (1 - ratio) * 2;
            profile = ProfileSine;
        } else {
            ratio = ratio * 2;
            angle = halfTurn(angle);
        }
    }
    // k turns the ratio into light strength: a sine or cosine curve chosen by profile and sunken,
    // or the ratio itself for any other profile.
    double k = ratio;
    if ((profile == ProfileSine && sunken) || (profile == ProfileCosine && !sunken))
        k = std::sin(ratio * P / 2);
    else if ((profile == ProfileCosine && sunken) || (profile == ProfileSine && !sunken))
        k = std::cos(ratio * P / 2);

    double h = sunken ? halfTurn(angle) : angle;
    // Only corners of more than about 200 pixels radius reach past T; they
    // shade like T instead of dropping to black.
    if (h > T)
        h = T;

    // Faces towards the light move towards 220 (240 on the brightest stretch) and faces away
    // towards 40, in proportion to k. With L = 120 and k = 1, h = Q gives 220 and h = Z gives 40.
    constexpr double Light = 220, Brightest = 240, Dark = 40;
    const double L = luminance;
    const double lit = L + (Light - L) * k; // facing the light
    const double dim = L - (L - Dark) * k;  // facing away
    const double sixth = P / 6, third = P / 3;
    // An angle below 0 matches no branch and gives luminance 0.
    double v = 0;
    if (h == 0 || h == T)
        v = dim;
    else if (h > 0 && h < Q)
        v = (lit - dim) * (h / Q) + dim;
    else if (h == Q)
        v = lit;
    else if (h > Q && h < Q + sixth)
        v = L + ((h - Q) * 20 / sixth + Light - L) * k;
    else if (h >= Q + sixth && h <= Q + third)
        v = L + (Brightest - L) * k;
    else if (h > Q + third && h < P)
        v = L + ((20 - (h - Q - third) * 20 / sixth) + Light - L) * k;
    else if (h == P)
        v = lit;
    else if (h > P && h < Z)
        v = ((h - P) / Q) * (dim - lit) + lit;
    else if (h == Z)
        v = dim;
    else if (h > Z && h < Z + sixth)
        v = L - (L + (h - P - Q) * 40 / sixth - Dark) * k;
    else if (h >= Z + sixth && h <= Z + third)
        v = L - L * k;
    else if (h > Z + third && h < T)
        v = L - (L + (40 - (h - P - Q - third) * 40 / sixth) - Dark) * k;
    return rnd16(v);
}

// The squares are taken in double, so large sides do not overflow int.
double Hypotenuse(int a, int b) { return std::pow(double(b) * b + double(a) * a, 0.5); }

namespace {

// ---- geometry: radius, band height, corner centres and the ring's boxes.
struct BevelGeometry {
    int B = 0;   // band height
    int rIn = 0; // inner radius of the corners
    // Centres of the left/top and right/bottom corner arcs.
    int cxL = 0, cyT = 0, cxR = 0, cyB = 0;
    // Box and corner value of the outer outline; the inner ones below are inset by the band
    // height.
    int outerRight = 0, outerBottom = 0, outerCorner = 0;
    int innerRight = 0, innerBottom = 0, innerCorner = 0;
};

// Picks the corner radius R and the automatic reduction d by shape, then derives the band height,
// corner centres and both outlines. A zero bevelHeight is replaced through the reference by d + 1.
// For example, a 100 x 40 rounded rectangle gets D = 20, R = 10, d = 5, inner radius 5, band
// height 6, centres 10 and 89 across and 10 and 29 down, and inner corner 8.
BevelGeometry bevelGeometry(Shape shape, float W, float H, std::int16_t& bevelHeight)
{
    // Corner radius and the automatic reduction, by shape.
    float D = 0;
    int R = 0, d = 0;
    switch (shape) {
    case Shape::Rectangular:
    case Shape::RoundedRectangle:
        D = static_cast<float>(rnd32(H < W ? H / 2 : W / 2));
        R = static_cast<int>(std::floor(D / 2));
        d = static_cast<int>(std::floor(D / 4));
        break;
    // Circles leave D at 0, since shapeSpan ignores the corner value for them.
    case Shape::Circular:
        R = static_cast<int>(std::floor(W / 2));
        d = static_cast<int>(std::floor(W / 8));
        break;
    case Shape::Capsule:
        D = static_cast<float>(rnd32(H < W ? H : W));
        R = static_cast<int>(std::floor(D / 2));
        d = static_cast<int>(std::floor(D / 8));
        break;
    default:
        break; // unknown shapes stay flat
    }
    BevelGeometry g;
    if (bevelHeight == 0) {
        g.rIn = R - d;
        // The automatic height of a shape thousands of pixels across still
        // fits the 16-bit property; the saturation only guards the store.
        bevelHeight = static_cast<std::int16_t>(std::min(R - g.rIn + 1, int(INT16_MAX)));
    } else {
        g.rIn = R - bevelHeight + 1;
    }
    g.B = bevelHeight;
    g.cxL = g.cyT = R;
    g.cxR = rnd32(W - g.cxL - 1);
    g.cyB = rnd32(H - g.cyT - 1);
    // shapeSpan puts the boundary at right - 1, so W + 1 places the outer edge at W.
    g.outerRight = rnd32(W + 1);
    g.outerBottom = rnd32(H + 1);
    g.outerCorner = rnd32(D);
    g.innerRight = rnd32(W - g.B + 1);
    g.innerBottom = rnd32(H - g.B + 1);
    g.innerCorner = rnd32(D - 2 * g.B);
    return g;
}

// ---- classification: which part of the band a ring pixel belongs to, its
// lighting angle and its ratio across the band.
enum class BandPart { Corner, TopEdge, LeftEdge, BottomEdge, RightEdge };

struct BandPixel {
    BandPart part = BandPart::Corner;
    double angle = 0;
    double ratio = 0;
};

// Returns the part, lighting angle and band ratio of a ring pixel, or nothing. Corners are tested
// first and only for rounded shapes, so a rectangle's corner pixels match no part and are covered
// by the mitred edge runs. ox is at least 1 in every corner, so atan never divides by zero.
std::optional<BandPixel> classifyPixel(const BevelGeometry& g, bool rounded, int x, int y)
{
    // A band one pixel high has no gradient: it is painted as its outer edge.
    const auto bandRatio = [&g](double fromInner) { return g.B - 1 == 0 ? 1.0 : fromInner / (g.B - 1); };
    // Each corner measures from its own centre: when the centres cross (a
    // circle wider than high has its bottom centre above its top one) a pixel
    // can lie beyond both, and the corner that claims it decides which
    // offsets count.
    const auto corner = [&](int ox, int oy, double turn) {
        return BandPixel{BandPart::Corner, std::atan(double(oy) / ox) + turn, bandRatio(Hypotenuse(ox, oy) - g.rIn)};
    };
    const int cxL = g.cxL, cyT = g.cyT, cxR = g.cxR, cyB = g.cyB;
    if (rounded && x < cxL && y < cyT)
        return corner(cxL - x, cyT - y, Q);
    if (rounded && x < cxL && y > cyB)
        return corner(cxL - x, y - cyB, P);
    if (rounded && x > cxR && y > cyB)
        return corner(x - cxR, y - cyB, Z);
    if (rounded && x > cxR && y < cyT)
        return corner(x - cxR, cyT - y, 0);
    // The ratio runs from 0 at the band's inner edge to 1 at its outer edge: on the top edge, row
    // 0 gives 1 and row B - 1 gives 0. The bottom and right edges measure from the centres minus
    // the inner radius.
    if (cxL <= x && x <= cxR && y < cyT)
        return BandPixel{BandPart::TopEdge, Q, bandRatio(g.B - 1 - y)};
    if (cyT <= y && y <= cyB && x < cxL)
        return BandPixel{BandPart::LeftEdge, P, bandRatio(g.B - 1 - x)};
    if (cxL <= x && x <= cxR && y > cyB)
        return BandPixel{BandPart::BottomEdge, Z, bandRatio(double(y - cyB) - g.rIn)};
    if (cyT <= y && y <= cyB && x > cxR)
        return BandPixel{BandPart::RightEdge, T, bandRatio(double(x - cxR) - g.rIn)};
    return std::nullopt;
}

// ---- painting: a corner pixel alone, an edge as one run. Returns the scan
// position to continue from (the run's end).
QPoint paintBandPixel(QImage& image, const BevelGeometry& g, bool rounded, BandPart part, int x, int y, QRgb c)
{
    const int Wi = image.width(), Hi = image.height();
    auto setPixel = [&](int px, int py) {
        if (px >= 0 && py >= 0 && px < Wi && py < Hi)
            reinterpret_cast<QRgb*>(image.scanLine(py))[px] = c;
    };
    auto rowRun = [&](int x0, int x1) {
        for (int px = x0; px < x1; ++px)
            setPixel(px, y);
    };
    auto columnRun = [&](int y0, int y1) {
        for (int py = y0; py < y1; ++py)
            setPixel(x, py);
    };
    switch (part) {
    case BandPart::Corner:
        setPixel(x, y);
        return {x, y};
    // Rectangles mitre their corners: each band row or column is shortened
    // by its distance from the edge.
    case BandPart::TopEdge:
        // With width 100, top row 2 is painted from x = 2 to 97, meeting the side bands on the
        // diagonal.
        rounded ? rowRun(g.cxL, g.cxR + 1) : rowRun(y, Wi - y);
        // Returning the run's end lets the scan skip the pixels just painted.
        return {g.cxR, y};
    case BandPart::BottomEdge:
        rounded ? rowRun(g.cxL, g.cxR + 1) : rowRun(Hi - y, Wi - (Hi - y) + 1);
        return {g.cxR, y};
    case BandPart::LeftEdge:
        // Returning the column's last row makes DrawBevel's scan resume on row cyB, so the rows
        // between are not scanned again; their band pixels are painted by these column runs.
        rounded ? columnRun(g.cyT, g.cyB + 1) : columnRun(x, Hi - x);
        return {x, g.cyB};
    case BandPart::RightEdge:
        rounded ? columnRun(g.cyT, g.cyB + 1) : columnRun(Wi - x, Hi - (Wi - x));
        return {x, g.cyB};
    }
    return {x, y};
}

} // namespace

// Fills the image with the colour, shades the band between the outer and inner outline, and
// returns that ring as a region. bevelHeight is filled in when it is 0 even for a null image,
// which gets only the region.
QRegion DrawBevel(QImage& image, std::int16_t& bevelHeight, OleColour colour, Shape shape, int profile, bool sunken,
                  bool ridge)
{
    // paintBandPixel writes 32-bit pixels straight into scan lines, so other formats are converted
    // first.
    if (image.format() != QImage::Format_RGB32 && !image.isNull())
        image = image.convertToFormat(QImage::Format_RGB32);
    const float W = static_cast<float>(image.width());
    const float H = static_cast<float>(image.height());
    const BevelGeometry g = bevelGeometry(shape, W, H, bevelHeight);

    // Ring = outer XOR inner; the inner region is released on return.
    const QRegion ring = ShapeRegion(shape, 0, 0, g.outerRight, g.outerBottom, g.outerCorner)
                             .xored(ShapeRegion(shape, g.B, g.B, g.innerRight, g.innerBottom, g.innerCorner));

    const OleColour background = TranslateColour(colour);
    if (image.isNull())
        return ring;
    image.fill(host::pixelOf(background));
    // Band pixels keep the background's hue and saturation; only their luminance changes.
    const HlsColour base = RgbToHls(background);

    const int rows = image.height();
    const auto outerRows = shapeRows(shape, 0, 0, g.outerRight, g.outerBottom, g.outerCorner, rows);
    const auto innerRows = shapeRows(shape, g.B, g.B, g.innerRight, g.innerBottom, g.innerCorner, rows);
    // A pixel is in the ring when it lies in exactly one outline; the precomputed rows make this
    // two span lookups.
    auto inRing = [&](int x, int y) {
        const auto& o = outerRows[static_cast<std::size_t>(y)];
        const auto& i = innerRows[static_cast<std::size_t>(y)];
        return (o && o->contains(x)) != (i && i->contains(x));
    };

    const bool rounded = shape != Shape::Rectangular;
    int s = profile; // this render's own copy: BevelLuminance may switch it for the rest
    // Limits and offsets are plain ints: controls wider or taller than
    // 32,767 pixels keep all four bevel edges.
    const int yMax = rnd32(H - 1);
    // paintBandPixel may move x and y forward, past pixels an edge run already painted.
    for (int y = 0; y <= yMax; ++y) {
        const int xMax = rnd32(W - 1);
        for (int x = 0; x <= xMax; ++x) {
            if (!inRing(x, y))
                continue;
            const auto pixel = classifyPixel(g, rounded, x, y);
            if (!pixel)
                continue;
            double ratio = pixel->ratio;
            // ratio is a local copy, because BevelLuminance clamps and folds it in place.
            const std::int16_t lum = BevelLuminance(base.Luminance, pixel->angle, ratio, s, sunken, ridge);
            const QRgb c = host::pixelOf(HlsToRgb({base.Hue, base.Saturation, lum}));
            const QPoint next = paintBandPixel(image, g, rounded, pixel->part, x, y, c);
            x = next.x();
            y = next.y();
        }
    }
    return ring;
}

// ---------------------------------------------------------------- offsets

QString offsetMessageTitle() { return QStringLiteral("Cartesian Co-ordinates Validation"); }

// Joins the parts with CRLF; an empty part gives a blank line.
static QString lines(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* p : parts)
        out << QString::fromLatin1(p);
    return out.join(QStringLiteral("\r\n"));
}

QString offsetFormatMessage()
{
    return lines({"INVALID CARTESIAN CO-ORDINATES FORMAT.", "", "Co-ordinates must be in the format",
                  "\"(x,y)\" where x and y are Integers", "in the range -32768 to +32767."});
}

QString offsetNumericMessage()
{
    return lines({"NON-NUMERIC CARTESIAN CO-ORDINATES.", "", "Co-ordinates must numeric Integers",
                  "in the range -32768 to +32767."});
}

QString offsetRangeMessage()
{
    return lines({"INVALID CARTESIAN CO-ORDINATES VALUES.", "", "Values must be Integers in the",
                  "range -32768 to +32767 only."});
}

void showOffsetMessage(const QString& message, QWidget* parent)
{
    host::showMessage({parent, QMessageBox::Warning, offsetMessageTitle(), message, QMessageBox::Ok});
}

// Completes a loosely typed pair into "(x,y)", then reads both numbers in the C locale and rounds
// them to 16 bits. "5" becomes "(5,0)" and ",7" becomes "(0,7)", while " 2.5 , -7 " gives x = 2, y
// = -7 and the text "(2,-7)". Each failure returns the message for its stage: format, non-numeric
// or range.
OffsetResult ParseOffset(QString& text, std::int16_t& x, std::int16_t& y)
{
    auto fail = [](const QString& message) { return OffsetResult{false, message}; };
    QString s = text;
    s.remove(QLatin1Char(' '));
    if (s.isEmpty())
        s = QStringLiteral("(0,0)");
    if (s.startsWith(QLatin1Char(',')))
        s = QStringLiteral("(0,") + s.mid(1);
    if (!s.startsWith(QLatin1Char('(')))
        s.prepend(QLatin1Char('('));
    if (!s.contains(QLatin1Char(','))) {
        if (s.endsWith(QLatin1Char(')')))
            s = s.left(s.size() - 1) + QStringLiteral(",0");
        else
            s += QStringLiteral(",0)");
    }
    if (s.endsWith(QLatin1Char(',')))
        s += QStringLiteral("0)");
    else if (!s.endsWith(QLatin1Char(')')))
        s += QLatin1Char(')');
    // The completed text is written back even when a later check fails.
    text = s;

    // p > 2 requires at least one character between the parenthesis and the comma, so "(,3)" fails
    // the format check.
    const qsizetype p = s.indexOf(QLatin1Char(',')) + 1; // position from 1
    if (!(p > 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))))
        return fail(offsetFormatMessage());

    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::RejectGroupSeparator);
    // Text the C locale cannot read, as well as infinite or NaN values, counts as non-numeric.
    auto number = [&numbers](const QString& part) -> std::optional<double> {
        bool ok = false;
        const double v = numbers.toDouble(part, &ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return v;
    };
    // A second comma stays in the y part and makes it non-numeric.
    const auto xv = number(s.mid(1, p - 2));
    const auto yv = number(s.mid(p, s.size() - p - 1));
    if (!xv || !yv)
        return fail(offsetNumericMessage());
    auto to16 = [](double v, std::int16_t& out) {
        const double r = std::nearbyint(v); // halves to even
        if (r < -32768 || r > 32767)
            return false;
        out = static_cast<std::int16_t>(r);
        return true;
    };
    // x is stored before y is checked, so when y is out of range x already holds its new value.
    if (!to16(*xv, x) || !to16(*yv, y))
        return fail(offsetRangeMessage());
    text = QStringLiteral("(%1,%2)").arg(x).arg(y);
    return OffsetResult{true, QString()};
}

// ---------------------------------------------------------------- pointer

bool IsCursorOver(const QWidget* window)
{
    // Only the topmost widget under the cursor counts, so a pointer over a child of window gives
    // false; so do a null or hidden window.
    if (!window || !window->isVisible())
        return false;
    return QApplication::widgetAt(QCursor::pos()) == window;
}

} // namespace mdlSHPCLR
