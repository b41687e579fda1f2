#pragma once
#include "host/Export.h"

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace host {

/// A stored colour is 0x00BBGGRR; with the top bit set (0x80000000 + index) it
/// names a system colour that is looked up in the application palette when drawn.
using OleColour = std::uint32_t;

inline constexpr OleColour SystemColourFlag = 0x80000000u; ///< the bit that makes a colour a system colour

/// The system colours the controls use.
namespace SysColour {
inline constexpr OleColour Window = 0x80000005u;          ///< window background
inline constexpr OleColour WindowFrame = 0x80000006u;     ///< window frame
inline constexpr OleColour WindowText = 0x80000008u;      ///< window text
inline constexpr OleColour Highlight = 0x8000000Du;       ///< selection background
inline constexpr OleColour HighlightText = 0x8000000Eu;   ///< selection text
inline constexpr OleColour ButtonFace = 0x8000000Fu;      ///< button face
inline constexpr OleColour ButtonShadow = 0x80000010u;    ///< button shadow
inline constexpr OleColour GrayText = 0x80000011u;        ///< disabled text
inline constexpr OleColour ButtonText = 0x80000012u;      ///< button text
inline constexpr OleColour ButtonHighlight = 0x80000014u; ///< button highlight
} // namespace SysColour

/// Whether `c` names a system colour.
inline constexpr bool isSystemColour(OleColour c) { return (c & SystemColourFlag) != 0; }

/// The colour of red, green and blue (each 0 to 255; higher bits are dropped).
inline constexpr OleColour oleRgb(int r, int g, int b)
{
    return static_cast<OleColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
/// The red of a plain colour.
inline constexpr int oleRed(OleColour c) { return static_cast<int>(c & 0xFF); }
/// The green of a plain colour.
inline constexpr int oleGreen(OleColour c) { return static_cast<int>((c >> 8) & 0xFF); }
/// The blue of a plain colour.
inline constexpr int oleBlue(OleColour c) { return static_cast<int>((c >> 16) & 0xFF); }
/// A plain RGB colour (not a system colour) as an image's pixel value.
inline constexpr QRgb pixelOf(OleColour c) { return qRgb(oleRed(c), oleGreen(c), oleBlue(c)); }

/// The current value of system colour `index` (5 window, 8 window text, 13
/// highlight, 15 button face, 18 button text, 20 button highlight, ...), read
/// from the application palette. Unknown indexes give black.
HOST_EXPORT QColor systemColour(int index);

/// Resolves a stored colour to plain RGB: a system colour is looked up, a
/// plain one has its top byte cleared.
HOST_EXPORT OleColour translateColour(OleColour c);
/// A stored colour, resolved, as a QColor.
HOST_EXPORT QColor toQColor(OleColour c);
/// A QColor as a plain stored colour.
HOST_EXPORT OleColour fromQColor(const QColor& c);

/// Text that must be read: the WCAG contrast ratio of two opaque colours, from
/// 1 (the same luminance) to 21 (black on white), and the least a text needs.
inline constexpr double ReadableContrast = 4.5;
/// The contrast ratio of `a` and `b`.
HOST_EXPORT double contrastRatio(const QColor& a, const QColor& b);

/// The colour to draw text in on `back`: `text` itself where it reads there,
/// else black or white, whichever reads better.
HOST_EXPORT QColor readableOn(const QColor& text, const QColor& back);

/// A fill that `text` is drawn on (a selected row's highlight): `back`
/// itself where the text reads on it, else the nearest shade of it, darker
/// under light text and lighter under dark, that keeps its hue and reads.
HOST_EXPORT QColor readableBehind(const QColor& back, const QColor& text);

/// A layout may fix a text's background and leave the text's colour to the
/// palette, and a dark palette then puts light text on a fixed light
/// background: where the text is a system colour on a fixed background, it
/// gives way. A fixed text colour (the layout's) and two system colours (the
/// palette's own pair) are drawn as they are. The result is plain RGB.
HOST_EXPORT OleColour readableTextColour(OleColour text, OleColour back);

/// A fixed palette with the classic desktop values (button face 192,192,192,
/// button shadow 128,128,128, highlight 0,0,128, ...) so that tests and
/// reference pictures do not depend on the style in use.
HOST_EXPORT QPalette fixedPalette();
/// Makes fixedPalette() the application's palette.
HOST_EXPORT void applyFixedPalette();

} // namespace host
