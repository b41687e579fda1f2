#pragma once
#include "app/controls/Export.h"

#include <QImage>

namespace appcontrols::pbpictures {

// The built-in pictures of the chunk style, drawn here in code.
inline constexpr int ChunkWidth = 6;
inline constexpr int ChunkHeight = 7;
inline constexpr int FrameWidth = 229;
inline constexpr int FrameHeight = 13;

// One chunk: six pixels wide, each of its seven rows one shade of green.
APPCONTROLS_EXPORT const QImage& chunk();
// The track: a dark grey rounded border, a light grey inner bevel (darker at
// the top and left, so the track looks sunken) and a white interior.
APPCONTROLS_EXPORT const QImage& frame();

} // namespace appcontrols::pbpictures
