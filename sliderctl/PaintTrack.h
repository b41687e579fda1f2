#pragma once
#include "sliderctl/Export.h"

#include <QColor>
#include <QImage>
#include <vector>

namespace sliderctl {

// The slider's geometry is worked out in twips (15 to a pixel) and only turned
// into pixels when something is drawn or placed. A twips position becomes the
// pixel that contains it: floor(twips / 15), the whole-pixel truncation the
// classic drawing layer applied under a twips scale. So the highlight line of
// a 375-twip-high track (y = 187.5 twips = 12.5 px) lies on row 12 and its
// shadow (157.5 twips = 10.5 px) on row 10.
SLIDERCTL_EXPORT int twipsToPixel(double twips);

// A line of pen width w on pixel row (or column) p covers rows p - w/2 up to
// p - w/2 + w - 1: width 1 is the row itself, width 2 the row and the one
// above it (left of it), which is how QPainter's aliased wide pens fall on
// integer positions. Lines stop before their end point, so a mark from
// W/2 - 5 px to W/2 + 5 px is exactly 10 pixels long.

// What the groove is painted with. Colours are already resolved to RGB.
struct TrackLook {
    QColor back;
    QColor highlight;
    QColor shadow;
    int ticks = 0;
};

// Tick positions in twips along a track `lengthTwips` long: from 1 px on, in
// steps of R(length / ticks), while at most R(length), then one more at
// length - 1 px. None when `ticks` is below 1. A step that rounds to 0 (more
// ticks than twips) is taken as 1 twip, the smallest step there is, so the
// loop always ends and a very dense count simply fills the row with marks.
SLIDERCTL_EXPORT std::vector<double> tickPositions(double lengthTwips, int ticks);

// Paints the groove into `image` (its size is the control's in pixels):
// lying horizontally when wider than high, otherwise vertically. With
// `focusFrame` a dotted outline in the shadow colour is drawn last.
SLIDERCTL_EXPORT void paintTrack(QImage& image, const TrackLook& look, bool focusFrame);

} // namespace sliderctl
