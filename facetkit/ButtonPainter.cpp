/*
 * Draws a bevel button's content onto QImages. A picture strip holds masks and grey copies of the
 * picture and the hover picture, and the picture is composed through it by AND and OR blits. The
 * caption and the dotted focus mark are drawn on top. drawButtonPicture finds the strip's cells
 * from the widths and heights of the picture and hover images it is given. Those images must
 * therefore be the ones buildPictureStrip was called with. Colours pass between the host's OLE
 * colour type and HLS through mdlSHPCLR.
 */
#include "facetkit/ButtonPainter.h"
#include "facetkit/mdlSHPCLR.h"

#include "host/Rounding.h"

#include <QPainter>
#include <algorithm>
#include <array>

namespace facetkit {
namespace {

using namespace mdlSHPCLR;

// Grey copies gain 20 luminance while below 220. Anything at 220 or above jumps straight to
// ScaleMax.
constexpr int GreyLift = 20; // the grey picture copy is this much lighter
constexpr int GreyLiftLimit = 220;
constexpr double DisabledLift = 1.2; // disabled caption: face luminance times this
constexpr int StripCells = 4;        // cells of the picture's row of the strip
constexpr int HoverCells = 2;
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);

// Packs a pixel's red, green and blue into the host colour type, so it can be compared exactly
// against the transparent colour.
OleColour oleOf(QRgb c) { return host::oleRgb(qRed(c), qGreen(c), qBlue(c)); }

enum class Blit { Copy, And, Or };

// Block copy of `from` (the part `source`) onto `to` at `at`, plain or
// combined bit by bit with what is there.
void blit(QImage& to, QPoint at, const QImage& from, QRect source, Blit op)
{
    if (to.isNull() || from.isNull())
        return;
    // Only the source rectangle is clipped up front; pixels that fall outside the target are
    // skipped one at a time.
    source &= from.rect();
    for (int sy = source.top(); sy <= source.bottom(); ++sy) {
        const int ty = at.y() + (sy - source.top());
        if (ty < 0 || ty >= to.height())
            continue;
        const auto* src = reinterpret_cast<const QRgb*>(from.constScanLine(sy));
        auto* dst = reinterpret_cast<QRgb*>(to.scanLine(ty));
        for (int sx = source.left(); sx <= source.right(); ++sx) {
            const int tx = at.x() + (sx - source.left());
            if (tx < 0 || tx >= to.width())
                continue;
            // The source is forced opaque, so neither AND nor OR can clear the target's alpha
            // byte.
            const QRgb s = src[sx] | 0xFF000000u;
            switch (op) {
            case Blit::Copy:
                dst[tx] = s;
                break;
            case Blit::And:
                dst[tx] &= s;
                break;
            case Blit::Or:
                dst[tx] |= s;
                break;
            }
        }
    }
}

// A pixel's grey copy: no saturation, a little lighter.
QRgb greyOf(OleColour c)
{
    const HlsColour hls = RgbToHls(c);
    // Example: luminance 100 becomes 120, and 230 becomes ScaleMax; saturation is always zero.
    const auto lum = static_cast<std::int16_t>(hls.Luminance < GreyLiftLimit ? hls.Luminance + GreyLift : ScaleMax);
    return host::pixelOf(HlsToRgb({hls.Hue, 0, lum}));
}

} // namespace

QImage buildPictureStrip(const QImage& picture, const QImage& hover, OleColour transparent)
{
    if (picture.isNull() && hover.isNull())
        return QImage();
    const int w = picture.width(), h = picture.height();
    const int hw = hover.width(), hh = hover.height();
    // Example: a 16x16 picture with a 20x20 hover gives a strip max(2*20, 4*16) = 64 wide and 16 +
    // 20 = 36 high. Unused area stays black.
    QImage strip(std::max(HoverCells * hw, StripCells * w), h + hh, QImage::Format_RGB32);
    strip.fill(Qt::black);
    if (!picture.isNull()) {
        // All four cells start as the picture. The loop below then overwrites cells 0, 2 and 3
        // entirely, but cell 1 only at transparent pixels.
        for (int cell = 0; cell < StripCells; ++cell)
            blit(strip, QPoint(cell * w, 0), picture, picture.rect(), Blit::Copy);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
            const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const OleColour c = oleOf(src[x]);
                const QRgb grey = greyOf(c);
                // Transparent pixels: white in the mask, black in both blacked-out cells. The grey
                // copy in cell 2 gets grey even here.
                if (c == transparent) {
                    row[x] = White;
                    row[w + x] = Black;
                    row[3 * w + x] = Black;
                } else {
                    row[x] = Black;
                    row[3 * w + x] = grey;
                }
                row[2 * w + x] = grey;
            }
        }
    }
    if (!hover.isNull()) {
        blit(strip, QPoint(0, h), hover, hover.rect(), Blit::Copy);
        // The hover picture fills cells 0 and 1 of the lower row. The loop turns cell 0 into its
        // mask and blacks out cell 1 at transparent pixels.
        blit(strip, QPoint(hw, h), hover, hover.rect(), Blit::Copy);
        for (int y = 0; y < hh; ++y) {
            auto* row = reinterpret_cast<QRgb*>(strip.scanLine(h + y));
            const auto* src = reinterpret_cast<const QRgb*>(hover.constScanLine(y));
            for (int x = 0; x < hw; ++x) {
                if (oleOf(src[x]) == transparent) {
                    row[x] = White;
                    row[hw + x] = Black;
                } else {
                    row[x] = Black;
                }
            }
        }
    }
    return strip;
}

void drawButtonPicture(QImage& surface, const QImage& strip, const QImage& picture, const QImage& hover,
                       QPoint pictureAt, QPoint hoverAt, const PictureLook& look)
{
    const QPoint shift = look.pressed ? QPoint(1, 1) : QPoint(0, 0);
    const int w = picture.width(), h = picture.height();
    const int hw = hover.width(), hh = hover.height();
    // The hover picture shows only while hovering, enabled and present; any other case falls back
    // to the ordinary picture.
    if (look.hover && !look.disabled && !hover.isNull()) {
        const QPoint at = hoverAt + shift;
        if (look.useTransparency) {
            // AND with the mask clears the target where the picture is opaque and keeps it where
            // the picture is transparent. OR then adds the blacked-out copy, so the transparent
            // pixels leave the background showing.
            blit(surface, at, strip, QRect(0, h, hw, hh), Blit::And);
            blit(surface, at, strip, QRect(hw, h, hw, hh), Blit::Or);
        } else {
            blit(surface, at, hover, hover.rect(), Blit::Copy);
        }
    } else if (!picture.isNull()) {
        const QPoint at = pictureAt + shift;
        if (look.useTransparency) {
            blit(surface, at, strip, QRect(0, 0, w, h), Blit::And);
            // Disabled uses cell 3, the blacked-out grey copy, and enabled uses cell 1.
            blit(surface, at, strip, QRect((look.disabled ? 3 : 1) * w, 0, w, h), Blit::Or);
        } else if (look.disabled) {
            // Without transparency a disabled button copies cell 2, the grey copy whose
            // transparent-colour pixels are grey as well.
            blit(surface, at, strip, QRect(2 * w, 0, w, h), Blit::Copy);
        } else {
            blit(surface, at, picture, picture.rect(), Blit::Copy);
        }
    }
}

OleColour disabledCaptionColour(OleColour face)
{
    HlsColour hls = RgbToHls(TranslateColour(face));
    const double lifted = hls.Luminance * DisabledLift;
    // Example: luminance 150 becomes 180. A product at or above ScaleMax is capped there.
    hls.Luminance = lifted < ScaleMax ? host::rnd16(lifted) : static_cast<std::int16_t>(ScaleMax);
    return HlsToRgb(hls);
}

void drawButtonCaption(QImage& surface, const QString& caption, const QFont& font, QRect box, int justify, bool pressed,
                       OleColour colour)
{
    // Indexed row by row: 0 to 2 along the top (left, centre, right), 3 to 5 centred vertically, 6
    // to 8 along the bottom. So 4 centres both ways.
    static constexpr std::array<int, 9> Alignments{
        Qt::AlignLeft | Qt::AlignTop,     Qt::AlignHCenter | Qt::AlignTop,     Qt::AlignRight | Qt::AlignTop,
        Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
        Qt::AlignLeft | Qt::AlignBottom,  Qt::AlignHCenter | Qt::AlignBottom,  Qt::AlignRight | Qt::AlignBottom};
    int flags = Qt::AlignLeft | Qt::AlignTop; // anything else: top left, several lines
    if (justify >= 0 && justify < int(Alignments.size()))
        flags = Alignments[std::size_t(justify)] | Qt::TextSingleLine;
    flags |= Qt::TextShowMnemonic;
    if (pressed)
        box.translate(1, 1);
    // Grey-scale smoothing with full hinting: mono-hinted glyphs at small
    // sizes lose bold and space letters unevenly. The bevel stays unsmoothed.
    QFont f = font;
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy((f.styleStrategy() & ~QFont::NoAntialias) | QFont::NoSubpixelAntialias));
    // The font is prepared first, but a null surface gets no painter and nothing is drawn.
    if (surface.isNull())
        return;
    QPainter p(&surface);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(f);
    p.setPen(QColor(host::pixelOf(colour)));
    p.drawText(box, flags, caption);
}

void drawFocusMark(QImage& surface, QRect box, bool pressed, OleColour colour)
{
    if (pressed)
        box.translate(1, 1);
    box &= surface.rect();
    // A box less than two pixels wide or high after clipping draws nothing.
    if (box.width() < 2 || box.height() < 2)
        return;
    const QRgb pen = host::pixelOf(colour);
    const auto dot = [&](int x, int y) {
        // A pixel is drawn when its offsets from the top-left corner sum to an even number.
        // Example: a box from (0,0) to (4,2) gets x = 0, 2 and 4 on both the top and the bottom
        // row, and nothing on the sides at y = 1.
        if ((x - box.left() + y - box.top()) % 2 == 0)
            surface.setPixel(x, y, pen);
    };
    for (int x = box.left(); x <= box.right(); ++x) {
        dot(x, box.top());
        dot(x, box.bottom());
    }
    // The sides skip the top and bottom rows, which the loop above has already drawn.
    for (int y = box.top() + 1; y < box.bottom(); ++y) {
        dot(box.left(), y);
        dot(box.right(), y);
    }
}

} // namespace facetkit
