#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QVector>

// The program's own pictures, drawn in code: the banner along the left edge
// of the windows, the program's icon, and the frames of the gears animation
// shown while a run works.
namespace tessivane::art {

// A vertical banner: a deep blue gradient with the product name written
// bottom to top and a few torn strips near the foot.
QImage banner(QSize size);

// The icon: a sheet of paper going into a shredder, coming out as strips.
// Square, `size` pixels; transparent around the drawing.
QImage icon(int size);

// The gears animation: frames of two meshing gears, drawn only with the
// colours of gearPalette() (no antialiasing), so that they index exactly.
inline constexpr int GearFrameWidth = 85;
inline constexpr int GearFrameHeight = 65;
inline constexpr int GearFrameCount = 24;
inline constexpr int GearFrameDelayCs = 6; // hundredths of a second

QVector<QRgb> gearPalette();
QList<QImage> gearFrames();

} // namespace tessivane::art
