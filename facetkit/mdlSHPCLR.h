#pragma once
#include "facetkit/Export.h"

#include "host/SystemColours.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <cstdint>

class QWidget;

/// Shared drawing helpers of the bevel controls: an HLS colour model on a
/// 0-to-240 scale, the bevel renderer with its lighting function, and a few
/// small helpers. Nothing here keeps state between calls.
namespace mdlSHPCLR {

using host::OleColour;

struct HlsColour {
    std::int16_t Hue = 0;
    std::int16_t Saturation = 0;
    std::int16_t Luminance = 0;
    friend bool operator==(const HlsColour&, const HlsColour&) = default;
};

/// Lighting angles. Q and T are deliberately a little off a quarter and a full
/// turn: the bevel's shading has always been computed with these values, and
/// the exact-equality tests of BevelLuminance depend on them.
inline constexpr double Q = 1.5757963267949;
inline constexpr double P = 3.14159265358979;
inline constexpr double Z = Q + P;
inline constexpr double T = 6.28318520717959;
static_assert(Z == 4.7173889803846905);

/// The shapes the controls are drawn in. The controls' shape properties keep
/// these codes as numbers (a bag may hold one that is none of them: such a
/// shape has an empty region and a flat bevel).
enum class Shape : int { Rectangular = 0, Circular = 1, RoundedRectangle = 2, Capsule = 3 };

/// Profile selectors of the bevel band.
inline constexpr int ProfileSine = 1;
inline constexpr int ProfileCosine = 2;

inline constexpr int ScaleMax = 240; ///< hue, saturation and luminance
inline constexpr int ChannelMax = 255;

FACETKIT_EXPORT HlsColour RgbToHls(OleColour colour);
FACETKIT_EXPORT OleColour HlsToRgb(const HlsColour& hls);
FACETKIT_EXPORT std::int32_t HueToChannel(std::int16_t m1, std::int16_t m2, std::int32_t hue);

/// A system colour (top bit set) becomes the current RGB of that colour; any
/// other value is returned unchanged.
FACETKIT_EXPORT OleColour TranslateColour(OleColour colour);

/// The region of a shape drawn in the box left, top, right, bottom (right and
/// bottom excluded). Rectangles cover the box exactly; ellipses and rounded
/// rectangles lie inside it one pixel short on the right and bottom, the way
/// the bevel's boxes are laid out. `corner` is the width and height of the
/// rounded rectangle's corner ellipse. Any other shape gives an empty region.
FACETKIT_EXPORT QRegion ShapeRegion(Shape shape, int left, int top, int right, int bottom, int corner = 0);

/// Paints the lit bevel band of `shape` into `image` (Format_RGB32; the whole
/// image is filled with the base colour first) and returns the band's region.
/// A `bevelHeight` of 0 picks the height from the shape and writes it back.
FACETKIT_EXPORT QRegion DrawBevel(QImage& image, std::int16_t& bevelHeight, OleColour colour, Shape shape, int profile,
                                  bool sunken, bool ridge);

/// Luminance of one bevel pixel. `ratio` is clamped to 0..1 in place; with the
/// ridge flag the outer half of the band switches `profile` to 1 in place.
FACETKIT_EXPORT std::int16_t BevelLuminance(std::int16_t luminance, double angle, double& ratio, int& profile,
                                            bool sunken, bool ridge);

/// What ParseOffset found: valid, or the validation message to show.
struct OffsetResult {
    bool valid = false;
    QString message;
    explicit operator bool() const { return valid; }
};

/// Normalises an "(x,y)" offset text in place and reads its two 16-bit values.
/// An invalid text gives one of the validation messages; the caller shows it
/// (showOffsetMessage).
FACETKIT_EXPORT OffsetResult ParseOffset(QString& text, std::int16_t& x, std::int16_t& y);

/// Shows a validation message of ParseOffset: modal, through the host's
/// message service, owned by `parent`.
FACETKIT_EXPORT void showOffsetMessage(const QString& message, QWidget* parent);

/// The title and texts of ParseOffset's messages.
FACETKIT_EXPORT QString offsetMessageTitle();
FACETKIT_EXPORT QString offsetFormatMessage();
FACETKIT_EXPORT QString offsetNumericMessage();
FACETKIT_EXPORT QString offsetRangeMessage();

/// True when the mouse pointer is over `window` itself (the topmost widget
/// under the pointer is that window).
FACETKIT_EXPORT bool IsCursorOver(const QWidget* window);

FACETKIT_EXPORT double Hypotenuse(int a, int b);
inline constexpr std::int16_t MaxOf(std::int16_t a, std::int16_t b) { return a > b ? a : b; }
inline constexpr std::int16_t MinOf(std::int16_t a, std::int16_t b) { return a < b ? a : b; }

} // namespace mdlSHPCLR
