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

/// A colour as hue, saturation and luminance, each 0 to 240.
struct HlsColour {
    std::int16_t Hue = 0;        ///< 0 to 240 (240 is 360 degrees)
    std::int16_t Saturation = 0; ///< 0 (grey) to 240
    std::int16_t Luminance = 0;  ///< 0 (black) to 240 (white)
    /// Equal in every channel.
    friend bool operator==(const HlsColour&, const HlsColour&) = default;
};

///@{
/// Lighting angles. Q and T are deliberately a little off a quarter and a full
/// turn: the bevel's shading has always been computed with these values, and
/// the exact-equality tests of BevelLuminance depend on them.
inline constexpr double Q = 1.5757963267949;
inline constexpr double P = 3.14159265358979;
inline constexpr double Z = Q + P;
inline constexpr double T = 6.28318520717959;
///@}
static_assert(Z == 4.7173889803846905);

/// The shapes the controls are drawn in. The controls' shape properties keep
/// these codes as numbers (a bag may hold one that is none of them: such a
/// shape has an empty region and a flat bevel).
enum class Shape : int { Rectangular = 0, Circular = 1, RoundedRectangle = 2, Capsule = 3 };

///@{
/// Profile selectors of the bevel band.
inline constexpr int ProfileSine = 1;
inline constexpr int ProfileCosine = 2;
///@}

inline constexpr int ScaleMax = 240; ///< hue, saturation and luminance
inline constexpr int ChannelMax = 255; ///< red, green and blue

/// The HLS form of a plain RGB colour (0x00BBGGRR).
FACETKIT_EXPORT HlsColour RgbToHls(OleColour colour);
/// The plain RGB colour of an HLS colour.
FACETKIT_EXPORT OleColour HlsToRgb(const HlsColour& hls);
/// One channel of HlsToRgb() on the 0-to-240 scale, from the two
/// intermediate values `m1` and `m2` and the channel's hue (brought once
/// into 0 to 240).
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
    bool valid = false; ///< the text was an offset
    QString message;    ///< else the message to show
    /// Whether the text was an offset.
    explicit operator bool() const { return valid; }
};

/// Normalises an "(x,y)" offset text in place and reads its two 16-bit values.
/// An invalid text gives one of the validation messages; the caller shows it
/// (showOffsetMessage).
FACETKIT_EXPORT OffsetResult ParseOffset(QString& text, std::int16_t& x, std::int16_t& y);

/// Shows a validation message of ParseOffset: modal, through the host's
/// message service, owned by `parent`.
FACETKIT_EXPORT void showOffsetMessage(const QString& message, QWidget* parent);

/// The title of ParseOffset's messages.
FACETKIT_EXPORT QString offsetMessageTitle();
/// The message for a text that is not "(x,y)".
FACETKIT_EXPORT QString offsetFormatMessage();
/// The message for an x or y that is not a number.
FACETKIT_EXPORT QString offsetNumericMessage();
/// The message for an x or y outside the 16-bit range.
FACETKIT_EXPORT QString offsetRangeMessage();

/// True when the mouse pointer is over `window` itself (the topmost widget
/// under the pointer is that window).
FACETKIT_EXPORT bool IsCursorOver(const QWidget* window);

/// The length of the hypotenuse of a right triangle with legs `a` and `b`.
FACETKIT_EXPORT double Hypotenuse(int a, int b);
/// The larger of two 16-bit numbers.
inline constexpr std::int16_t MaxOf(std::int16_t a, std::int16_t b) { return a > b ? a : b; }
/// The smaller of two 16-bit numbers.
inline constexpr std::int16_t MinOf(std::int16_t a, std::int16_t b) { return a < b ? a : b; }

} // namespace mdlSHPCLR
