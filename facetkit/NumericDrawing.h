#pragma once
#include "facetkit/Export.h"

#include "facetkit/mdlSHPCLR.h"
#include "host/SystemColours.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>

/// Drawing of the numeric display, as plain functions on its images.
/// The numeric display's drawing and layout.
namespace facetkit::numeric {

/// The well inside the frame: with the drop shadow, a darker background
/// (luminance times 0.8) shows along the top and left between the frame's
/// inner edge and the shape, outlined a little lighter (0.9); the shape is
/// filled with `interior`. `bevel` is the frame's height in use.
FACETKIT_EXPORT void paintInterior(QImage& image, host::OleColour interior, bool dropShadow, mdlSHPCLR::Shape shape,
                                   int bevel);

/// The status line's row: at least 13 pixels high, more for a face whose
/// letters reach further above or below its line.
inline constexpr int StatusHeight = 13;
inline constexpr int StatusLabels = 5; ///< the labels on the status line

/// The number's box inside the well for a status line Above (0), absent (1)
/// or Beneath (2) `statusHeight` pixels high, and the status line's top: the
/// first row inside the frame when Above, a row short of the last when
/// Beneath.
struct TextLayout {
    QRect text;      ///< left, top, right and bottom as edges (right and bottom excluded)
    int statusY = 0; ///< top of the status line
};
/// The layout of a display `width` by `height` pixels with a frame `bevel`
/// pixels high (see TextLayout).
FACETKIT_EXPORT TextLayout layoutText(int width, int height, int bevel, int statusPosition,
                                      int statusHeight = StatusHeight);

/// Left edge of the status line, centred on the 150-pixel row of labels.
FACETKIT_EXPORT int statusLineLeft(int width, int bevel);

/// The height of a status line whose labels draw `captions` (every caption a
/// label may show) in `fm`'s face, centred: 13 pixels, or as many more as
/// keep every letter whole.
FACETKIT_EXPORT int statusLineHeight(const QFontMetrics& fm, const QString& captions);

/// The width a caption takes in `fm`'s face, letters that overhang its
/// advance included.
FACETKIT_EXPORT int captionWidth(const QFontMetrics& fm, const QString& caption);

/// Places the five status labels (base, format, angle, function,
/// trigonometry) in rows `top` to `top + height - 1` of `interior`, the
/// well inside the frame. Each label is as wide as its slot in the 150-pixel
/// row or its caption (`widths`), whichever is wider. The row stands where
/// `rowLeft` puts it when every label lies inside the well there; otherwise
/// it is centred in the well's narrowest span over those rows, with the
/// gaps, and then the labels' slack, given up as needed. A label that still
/// finds no room, from the last one back, gets an empty box: it is not shown.
FACETKIT_EXPORT std::array<QRect, StatusLabels> placeStatusLabels(const QRegion& interior, int top, int height,
                                                                  int rowLeft,
                                                                  const std::array<int, StatusLabels>& widths);

/// Draws `text` in `box` (single line, aligned left 0, centred 1, right 2;
/// anything else left), vertically centred. The font shrinks a point at a time
/// while the digits are taller or the text wider than the box, down to
/// `minPoints`; below that it is drawn as it is. Returns the point size used.
FACETKIT_EXPORT int drawNumber(QImage& image, QRect box, const QString& text, QFont font, QColor colour, int alignment,
                               int minPoints);

} // namespace facetkit::numeric
