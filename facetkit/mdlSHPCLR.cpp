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
constexpr int HueSixth = ScaleMax / 6;        // 40: one colour zone
constexpr int HueThird = ScaleMax / 3;        // 80: between red, green and blue
constexpr int HueHalf = ScaleMax / 2;         // 120
constexpr int HueTwoThirds = 2 * HueThird;    // 160: greys carry this hue
constexpr int HalfSixth = HueSixth / 2;       // 20: rounds a division by a sixth
constexpr int HalfScale = ScaleMax / 2;       // 120: rounds a division by the scale

} // namespace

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

    const double l = ((mx + mn) * double(ScaleMax) + ChannelMax) / (2.0 * ChannelMax);
    double s = 0;
    double h = TwoThirds; // greys
    if (mx != mn) {
        const double span = mx - mn;
        s = l <= ScaleMax / 2 ? (span * ScaleMax + 0.5) / (mx + mn)
                              : (span * ScaleMax + 0.5) / (2.0 * ChannelMax - mx - mn);
        const double dr = ((mx - r) * Sixth + 0.5) / span;
        const double dg = ((mx - g) * Sixth + 0.5) / span;
        const double db = ((mx - b) * Sixth + 0.5) / span;
        if (r == mx)
            h = db - dg;
        else if (g == mx)
            h = Third + dr - db;
        else
            h = TwoThirds + dg - dr;
        if (h < 0)
            h += ScaleMax;
    }
    return {rnd16(h), rnd16(s), rnd16(l)};
}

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
    if (hls.Saturation == 0) {
        const OleColour grey = channel(l * ChannelMax / ScaleMax);
        return grey + 256 * grey + 65536 * grey;
    }
    const std::int16_t m2 = l <= HalfScale ? rnd16((l * (ScaleMax + s) + HalfScale) / ScaleMax)
                                           : rnd16((l + s) - (l * s + HalfScale) / ScaleMax);
    const auto m1 = static_cast<std::int16_t>(2 * hls.Luminance - m2);
    auto fromHue = [&](std::int32_t hue) {
        return channel((HueToChannel(m1, m2, hue) * double(ChannelMax) + HalfScale) / ScaleMax);
    };
    const OleColour red = fromHue(hls.Hue + HueThird);
    const OleColour green = fromHue(hls.Hue);
    const OleColour blue = fromHue(hls.Hue - HueThird);
    return red + 256 * green + 65536 * blue;
}

OleColour TranslateColour(OleColour colour)
{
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
std::optional<Span> shapeSpan(int shape, int left, int top, int right, int bottom, int corner, int y)
{
    if (shape == Rectangular) {
        if (y < top || y >= bottom || right <= left)
            return std::nullopt;
        return Span{left, right};
    }
    if (shape != Circular && shape != RoundedRectangle && shape != Capsule)
        return std::nullopt;
    const double l = left, t = top, r = right - 1.0, b = bottom - 1.0;
    const double w = r - l, h = b - t;
    const double yc = y + 0.5;
    if (w <= 0 || h <= 0 || yc < t || yc > b)
        return std::nullopt;
    double rx = w / 2, ry = h / 2;
    if (shape != Circular) {
        rx = std::clamp(corner / 2.0, 0.0, w / 2);
        ry = std::clamp(corner / 2.0, 0.0, h / 2);
    }
    double dy = 0;
    if (yc < t + ry)
        dy = t + ry - yc;
    else if (yc > b - ry)
        dy = yc - (b - ry);
    double inset = 0;
    if (dy > 0) {
        const double q = dy / ry;
        inset = rx - rx * std::sqrt(std::max(0.0, 1.0 - q * q));
    }
    const int first = static_cast<int>(std::ceil(l + inset - 0.5));
    const int last = static_cast<int>(std::ceil(r - inset - 0.5));
    if (last <= first)
        return std::nullopt;
    return Span{first, last};
}

// Spans of every row 0..rows-1 of a shape, for quick membership tests.
std::vector<std::optional<Span>> shapeRows(int shape, int left, int top, int right, int bottom, int corner, int rows)
{
    std::vector<std::optional<Span>> out(static_cast<std::size_t>(std::max(rows, 0)));
    for (int y = 0; y < rows; ++y)
        out[static_cast<std::size_t>(y)] = shapeSpan(shape, left, top, right, bottom, corner, y);
    return out;
}

} // namespace

QRegion ShapeRegion(int shape, int left, int top, int right, int bottom, int corner)
{
    if (shape == Rectangular)
        return right > left && bottom > top ? QRegion(left, top, right - left, bottom - top) : QRegion();
    QRegion region;
    for (int y = top; y < bottom; ++y)
        if (const auto s = shapeSpan(shape, left, top, right, bottom, corner, y))
            region += QRect(s->first, y, s->last - s->first, 1);
    return region;
}

// ---------------------------------------------------------------- bevel

std::int16_t BevelLuminance(std::int16_t luminance, double angle, double& ratio, int& profile, bool sunken,
                            bool ridge)
{
    auto halfTurn = [](double a) { return a < P ? a + P : a - P; };
    if (ratio > 1)
        ratio = 1;
    if (!(ratio >= 0))
        ratio = 0;
    if (ridge) {
        if (ratio > 0.5) {
            ratio = (1 - ratio) * 2;
            profile = ProfileSine;
        } else {
            ratio = ratio * 2;
            angle = halfTurn(angle);
        }
    }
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

    constexpr double Light = 220, Brightest = 240, Dark = 40;
    const double L = luminance;
    const double lit = L + (Light - L) * k;  // facing the light
    const double dim = L - (L - Dark) * k;   // facing away
    const double sixth = P / 6, third = P / 3;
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

double Hypotenuse(int a, int b) { return std::pow(double(b) * b + double(a) * a, 0.5); }

QRegion DrawBevel(QImage& image, std::int16_t& bevelHeight, OleColour colour, int shape, int profile, bool sunken,
                  bool ridge)
{
    if (image.format() != QImage::Format_RGB32 && !image.isNull())
        image = image.convertToFormat(QImage::Format_RGB32);
    const float W = static_cast<float>(image.width());
    const float H = static_cast<float>(image.height());

    // Corner radius and the automatic reduction, by shape.
    float D = 0;
    int R = 0, d = 0;
    switch (shape) {
    case Rectangular:
    case RoundedRectangle:
        D = static_cast<float>(rnd32(H < W ? H / 2 : W / 2));
        R = static_cast<int>(std::floor(D / 2));
        d = static_cast<int>(std::floor(D / 4));
        break;
    case Circular:
        R = static_cast<int>(std::floor(W / 2));
        d = static_cast<int>(std::floor(W / 8));
        break;
    case Capsule:
        D = static_cast<float>(rnd32(H < W ? H : W));
        R = static_cast<int>(std::floor(D / 2));
        d = static_cast<int>(std::floor(D / 8));
        break;
    default:
        break; // unknown shapes stay flat
    }
    int rIn = 0;
    if (bevelHeight == 0) {
        rIn = R - d;
        // The automatic height of a shape thousands of pixels across still
        // fits the 16-bit property; the saturation only guards the store.
        bevelHeight = static_cast<std::int16_t>(std::min(R - rIn + 1, int(INT16_MAX)));
    } else {
        rIn = R - bevelHeight + 1;
    }
    const int B = bevelHeight;
    const int cxL = R, cyT = R;
    const int cxR = rnd32(W - cxL - 1);
    const int cyB = rnd32(H - cyT - 1);

    // Ring = outer XOR inner; the inner region is released on return.
    const int outerRight = rnd32(W + 1), outerBottom = rnd32(H + 1), outerCorner = rnd32(D);
    const int innerRight = rnd32(W - B + 1), innerBottom = rnd32(H - B + 1), innerCorner = rnd32(D - 2 * B);
    const QRegion ring = ShapeRegion(shape, 0, 0, outerRight, outerBottom, outerCorner)
                             .xored(ShapeRegion(shape, B, B, innerRight, innerBottom, innerCorner));

    const OleColour background = TranslateColour(colour);
    auto toRgb = [](OleColour c) { return qRgb(host::oleRed(c), host::oleGreen(c), host::oleBlue(c)); };
    if (image.isNull())
        return ring;
    image.fill(toRgb(background));
    const HlsColour base = RgbToHls(background);

    const int rows = image.height();
    const auto outerRows = shapeRows(shape, 0, 0, outerRight, outerBottom, outerCorner, rows);
    const auto innerRows = shapeRows(shape, B, B, innerRight, innerBottom, innerCorner, rows);
    auto inRing = [&](int x, int y) {
        const auto& o = outerRows[static_cast<std::size_t>(y)];
        const auto& i = innerRows[static_cast<std::size_t>(y)];
        return (o && o->contains(x)) != (i && i->contains(x));
    };
    // A band one pixel high has no gradient: it is painted as its outer edge.
    auto bandRatio = [B](double fromInner) { return B - 1 == 0 ? 1.0 : fromInner / (B - 1); };
    auto setPixel = [&](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
    };
    auto rowRun = [&](int x0, int x1, int y, QRgb c) {
        for (int x = x0; x < x1; ++x)
            setPixel(x, y, c);
    };
    auto columnRun = [&](int x, int y0, int y1, QRgb c) {
        for (int y = y0; y < y1; ++y)
            setPixel(x, y, c);
    };

    const bool rounded = shape != Rectangular;
    const int Wi = image.width(), Hi = image.height();
    int s = profile;
    // Limits and offsets are plain ints: controls wider or taller than
    // 32,767 pixels keep all four bevel edges.
    const int yMax = rnd32(H - 1);
    for (int y = 0; y <= yMax; ++y) {
        const int xMax = rnd32(W - 1);
        for (int x = 0; x <= xMax; ++x) {
            if (!inRing(x, y))
                continue;
            enum class Paint { Pixel, Row, Column } paint = Paint::Pixel;
            double angle = 0, ratio = 0;
            // Each corner measures from its own centre: when the centres
            // cross (a circle wider than high has its bottom centre above
            // its top one) a pixel can lie beyond both, and the corner that
            // claims it decides which offsets count.
            const auto corner = [&](int ox, int oy, double turn) {
                angle = std::atan(double(oy) / ox) + turn;
                ratio = bandRatio(Hypotenuse(ox, oy) - rIn);
            };
            if (rounded && x < cxL && y < cyT) {
                corner(cxL - x, cyT - y, Q);
            } else if (rounded && x < cxL && y > cyB) {
                corner(cxL - x, y - cyB, P);
            } else if (rounded && x > cxR && y > cyB) {
                corner(x - cxR, y - cyB, Z);
            } else if (rounded && x > cxR && y < cyT) {
                corner(x - cxR, cyT - y, 0);
            } else if (cxL <= x && x <= cxR && y < cyT) {
                angle = Q;
                ratio = bandRatio(B - 1 - y);
                paint = Paint::Row;
            } else if (cyT <= y && y <= cyB && x < cxL) {
                angle = P;
                ratio = bandRatio(B - 1 - x);
                paint = Paint::Column;
            } else if (cxL <= x && x <= cxR && y > cyB) {
                angle = Z;
                ratio = bandRatio(double(y - cyB) - rIn);
                paint = Paint::Row;
            } else if (cyT <= y && y <= cyB && x > cxR) {
                angle = T;
                ratio = bandRatio(double(x - cxR) - rIn);
                paint = Paint::Column;
            } else {
                continue;
            }
            const std::int16_t lum = BevelLuminance(base.Luminance, angle, ratio, s, sunken, ridge);
            const QRgb c = toRgb(HlsToRgb({base.Hue, base.Saturation, lum}));
            const bool top = y < cyT, left = x < cxL;
            switch (paint) {
            case Paint::Pixel:
                setPixel(x, y, c);
                break;
            case Paint::Row:
                // Rectangles mitre their corners: each band row is shortened
                // by its distance from the edge.
                if (!rounded && top)
                    rowRun(y, Wi - y, y, c);
                else if (!rounded)
                    rowRun(Hi - y, Wi - (Hi - y) + 1, y, c);
                else
                    rowRun(cxL, cxR + 1, y, c);
                x = cxR;
                break;
            case Paint::Column:
                if (!rounded && left)
                    columnRun(x, x, Hi - x, c);
                else if (!rounded)
                    columnRun(x, Wi - x, Hi - (Wi - x), c);
                else
                    columnRun(x, cyT, cyB + 1, c);
                y = cyB;
                break;
            }
        }
    }
    return ring;
}

// ---------------------------------------------------------------- offsets

QString offsetMessageTitle() { return QStringLiteral("Cartesian Co-ordinates Validation"); }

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
    text = s;

    const qsizetype p = s.indexOf(QLatin1Char(',')) + 1; // position from 1
    if (!(p > 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))))
        return fail(offsetFormatMessage());

    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::RejectGroupSeparator);
    auto number = [&numbers](const QString& part) -> std::optional<double> {
        bool ok = false;
        const double v = numbers.toDouble(part, &ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return v;
    };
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
    if (!to16(*xv, x) || !to16(*yv, y))
        return fail(offsetRangeMessage());
    text = QStringLiteral("(%1,%2)").arg(x).arg(y);
    return OffsetResult{true, QString()};
}

// ---------------------------------------------------------------- pointer

bool IsCursorOver(const QWidget* window)
{
    if (!window || !window->isVisible())
        return false;
    return QApplication::widgetAt(QCursor::pos()) == window;
}

} // namespace mdlSHPCLR
