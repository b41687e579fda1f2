#pragma once

namespace host {

/// Layouts are kept in twips (1/1440 inch); at 96 logical dots per inch a pixel
/// is 15 twips.
inline constexpr int TwipsPerPixel = 15;

/// Twips as pixels.
inline constexpr double twipsToPixels(double twips) { return twips / TwipsPerPixel; }
/// Pixels as twips.
inline constexpr double pixelsToTwips(double pixels) { return pixels * TwipsPerPixel; }

} // namespace host
