#pragma once
#include "facetkit/Export.h"

#include "facetkit/mdlSHPCLR.h"
#include "host/SystemColours.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

// Drawing of the numeric display, as plain functions on its images.
namespace facetkit::numeric {

// The well inside the frame: with the drop shadow, a darker background
// (luminance times 0.8) shows along the top and left between the frame's
// inner edge and the shape, outlined a little lighter (0.9); the shape is
// filled with `interior`. `bevel` is the frame's height in use.
FACETKIT_EXPORT void paintInterior(QImage& image, host::OleColour interior, bool dropShadow, mdlSHPCLR::Shape shape,
                                   int bevel);

// The number's box inside the well for a status line Above (0), absent (1)
// or Beneath (2), and the status line's top.
struct TextLayout {
    QRect text;      // left, top, right and bottom as edges (right and bottom excluded)
    int statusY = 0; // top of the status line
};
FACETKIT_EXPORT TextLayout layoutText(int width, int height, int bevel, int statusPosition);

// Left edge of the status line, centred on the 150-pixel row of labels.
FACETKIT_EXPORT int statusLineLeft(int width, int bevel);

// Draws `text` in `box` (single line, aligned left 0, centred 1, right 2;
// anything else left), vertically centred. The font shrinks a point at a time
// while the digits are taller or the text wider than the box, down to
// `minPoints`; below that it is drawn as it is. Returns the point size used.
FACETKIT_EXPORT int drawNumber(QImage& image, QRect box, const QString& text, QFont font, QColor colour, int alignment,
                               int minPoints);

} // namespace facetkit::numeric
