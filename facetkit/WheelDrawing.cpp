/*
 * Draws the wheel into images with plain functions. AdjustWheelColour lifts a colour's saturation
 * and luminance so it can be shaded. BuildWheelStrip renders every shaded line the wheel can show
 * up front: three colour sets of nine notch phases each. ComposeStrip copies the chosen lines onto
 * the wheel area for each redraw, and DrawArrows paints the arrows into the button cells. All
 * shading goes through mdlSHPCLR's HLS conversion and BevelLuminance.
 */
#include "facetkit/WheelDrawing.h"
#include "facetkit/mdlSHPCLR.h"

#include "host/Rounding.h"

#include <algorithm>
#include <cmath>

using namespace mdlSHPCLR;
using host::rnd16;

namespace facetkit::wheel {
namespace {

constexpr int MinSaturation = 60;
constexpr int MaxLuminance = 200;
constexpr double LuminanceFloor = 180;
constexpr double ArcOfCylinder = 2.0 / 3.0; // of half a turn
// Strips shorter than 49 pixels get 7 notches; longer ones get one per 7 pixels plus one.
constexpr int FewNotchesBelow = 49;
constexpr int FewNotches = 7;
constexpr int NotchSpacing = 7;
constexpr double NotchShadow = 0.9;  // the notch itself
constexpr double NotchDarken = 0.4;  // its left or upper neighbour
constexpr double NotchLighten = 0.8; // its right or lower neighbour, towards white
constexpr double ArrowMargin = 0.3;

} // namespace

OleColour AdjustWheelColour(OleColour colour)
{
    const OleColour plain = TranslateColour(colour);
    HlsColour hls = RgbToHls(plain);
    if (hls.Saturation < MinSaturation)
        hls.Saturation = MinSaturation;
    // The luminance floor falls as saturation rises: a grey (saturation 0, luminance 121) comes
    // out at saturation 60 and luminance 150.
    if (LuminanceFloor - hls.Saturation / 2.0 > hls.Luminance)
        hls.Luminance = rnd16(LuminanceFloor - hls.Saturation / 2.0);
    if (hls.Luminance > MaxLuminance)
        hls.Luminance = MaxLuminance;
    const OleColour adjusted = HlsToRgb(hls);
    // Comparing with the translated colour returns an unchanged system colour as itself, not as
    // its current RGB.
    return adjusted == plain ? colour : adjusted;
}

QImage BuildWheelStrip(int length, const std::array<OleColour, 3>& colours, bool hideNotches)
{
    // a is the last pixel index: length 101 gives a 101-pixel strip with a = 100 and 100 / 7 + 1 =
    // 15 notches.
    const int a = std::max<int>(rnd16(length - 1.0), 0);
    QImage strip(a + 1, StripLines, QImage::Format_RGB32);
    const double S = ArcOfCylinder * P;
    const double s0 = (P - S) / 2;
    const int notches = a < FewNotchesBelow ? FewNotches : a / NotchSpacing + 1;
    const int half = a / 2;
    std::vector<HlsColour> line(std::size_t(a) + 1);
    for (int set = 0; set < 3; ++set) {
        const HlsColour base = RgbToHls(TranslateColour(colours[std::size_t(set)]));
        for (int k = 0; k < PhaseCount; ++k) {
            for (int i = 0; i <= a; ++i) {
                HlsColour& c = line[std::size_t(i)];
                c = base;
                const bool leading = i <= half;
                // ratio is 0 at the centre and 1 at either end; half is 0 only when a < 2, and
                // every pixel then gets ratio 0.
                double ratio = half == 0 ? 0.0 : (leading ? half - i : i - half) / double(half);
                int profile = ProfileCosine;
                // The cosine profile gives k = 0 at ratio 0, so the centre pixel keeps the base
                // luminance.
                c.Luminance = BevelLuminance(base.Luminance, leading ? Q : Z, ratio, profile, false, false);
            }
            if (!hideNotches && a > 0) {
                for (int j = 1; j <= notches; ++j) {
                    // Phase k moves every notch on by k ninths of the spacing S / notches.
                    const double theta = k * S / notches / PhaseCount + s0 + S * (j - 1) / notches;
                    // theta = s0 projects to pixel a; the clamp keeps rounding within 0..a, and
                    // the neighbours below wrap at the strip ends.
                    const int p = std::clamp(
                        static_cast<int>(std::floor((std::cos(s0) + std::cos(theta)) / (2 * std::cos(s0)) * a)), 0, a);
                    HlsColour& left = line[std::size_t(p == 0 ? a : p - 1)];
                    HlsColour& right = line[std::size_t(p == a ? 0 : p + 1)];
                    HlsColour& notch = line[std::size_t(p)];
                    // The notch keeps 10% of its luminance and the pixel before it 60%, while the
                    // pixel after it moves 80% of the way to the top of the scale.
                    left.Luminance = rnd16(left.Luminance - NotchDarken * left.Luminance);
                    notch.Luminance = rnd16(notch.Luminance - NotchShadow * notch.Luminance);
                    right.Luminance = rnd16((ScaleMax - right.Luminance) * NotchLighten + right.Luminance);
                }
            }
            auto* row = reinterpret_cast<QRgb*>(strip.scanLine(set * PhaseCount + PhaseCount - 1 - k));
            for (int i = 0; i <= a; ++i)
                row[i] = host::pixelOf(HlsToRgb(line[std::size_t(i)]));
        }
    }
    return strip;
}

void DrawArrows(QImage& cells, int thickness, bool vertical, bool first, OleColour arrow, OleColour hover)
{
    const int T = thickness;
    const int b = static_cast<int>(std::floor(ArrowMargin * T));
    const int c = rnd16(T - 2.0 * b);
    const QRgb colours[4] = {host::pixelOf(TranslateColour(arrow)), host::pixelOf(TranslateColour(arrow)),
                             host::pixelOf(TranslateColour(hover)), host::pixelOf(TranslateColour(hover))};
    const auto put = [&cells](int x, int y, QRgb colour) {
        if (x >= 0 && y >= 0 && x < cells.width() && y < cells.height())
            cells.setPixel(x, y, colour);
    };
    for (int cell = 0; cell < 4; ++cell) {
        const int top = cell * T;
        const int r = b + (cell % 2); // pressed cells shift by a pixel
        for (int i = 0; i < c; ++i) {
            // l is the inset on each side of row i. With T = 20 (b = 6, c = 8), rows 0-4 have
            // widths 0, 2, 4, 6 and 8, forming a triangular head, and rows 5-7 have width 2,
            // forming the stem.
            const int l = static_cast<int>(std::floor(c / 2.0 + 1)) > i ? rnd16(std::floor(c / 2.0) - i)
                                                                        : static_cast<int>(std::floor(c / 3.0 + 0.5));
            // The first button draws from the start, so its tip is nearest the top or left edge.
            const int along = first ? i : c - 1 - i;
            for (int across = l; across < c - l; ++across) {
                if (vertical)
                    put(across + r, top + along + r, colours[cell]);
                else
                    put(along + r, top + across + r, colours[cell]);
            }
        }
    }
}

void ComposeStrip(QImage& surface, const QImage& strip, QRect area, bool vertical, int split, int firstSet,
                  int secondSet, int phase)
{
    if (surface.isNull() || strip.isNull() || area.isEmpty())
        return;
    const int len = vertical ? area.height() : area.width();
    const int across = vertical ? area.width() : area.height();
    for (int i = 0; i < len && i < strip.width(); ++i) {
        const int line = (i < split ? firstSet : secondSet) + phase;
        const QRgb colour = strip.pixel(i, line);
        for (int t = 0; t < across; ++t) {
            const int x = area.left() + (vertical ? t : i), y = area.top() + (vertical ? i : t);
            if (x >= 0 && y >= 0 && x < surface.width() && y < surface.height())
                surface.setPixel(x, y, colour);
        }
    }
}

} // namespace facetkit::wheel
