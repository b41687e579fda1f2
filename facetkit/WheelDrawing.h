#pragma once
#include "facetkit/Export.h"

#include "host/SystemColours.h"

#include <QImage>
#include <QRect>
#include <array>

// Drawing of the wheel, as plain functions on its images.
namespace facetkit::wheel {

// Lines of the wheel strip: three colour sets (plain, elapsed, remaining) of
// nine phases each.
inline constexpr int PhaseCount = 9;
inline constexpr int SetPlain = 0;
inline constexpr int SetElapsed = 9;
inline constexpr int SetRemain = 18;
inline constexpr int StripLines = 27;

// A wheel colour kept lively enough to shade: saturation at least 60,
// luminance between 180 - S/2 and 200. A colour that needs no change is
// returned as given (a system colour stays one).
FACETKIT_EXPORT host::OleColour AdjustWheelColour(host::OleColour colour);

// The 27 lines of a wheel `length` pixels long (one row each): a cylinder
// lit on its leading half with its base colour in the middle, and notches
// that move on by a ninth of their spacing from one phase to the next.
FACETKIT_EXPORT QImage BuildWheelStrip(int length, const std::array<host::OleColour, 3>& colours, bool hideNotches);

// Arrows on the four cells (normal, pressed, hover, hover and pressed; T x T
// each, stacked) of the top-or-left (`first`) or bottom-or-right button.
FACETKIT_EXPORT void DrawArrows(QImage& cells, int thickness, bool vertical, bool first, host::OleColour arrow,
                                host::OleColour hover);

// Copies the strip onto the wheel area: `split` pixels of line first + phase,
// then the rest of line second + phase, each stretched across the thickness.
FACETKIT_EXPORT void ComposeStrip(QImage& surface, const QImage& strip, QRect area, bool vertical, int split,
                                  int firstSet, int secondSet, int phase);

} // namespace facetkit::wheel
