#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QVector>
#include <cstdint>
#include <vector>

// A small GIF89a writer (Qt reads GIF but does not write it): one global
// colour table, LZW-compressed frames, an endlessly looping animation.
namespace tessivane::gif {

// Variable-length-code LZW as GIF uses it: `minCodeSize` bits per pixel
// index (2 to 8), codes packed least significant bit first. Returns the
// packed bytes, before they are cut into sub-blocks.
std::vector<std::uint8_t> lzwCompress(const std::vector<std::uint8_t>& indexes, int minCodeSize);

// Encodes the frames (any format; each pixel must match a palette colour,
// others take the nearest) as an animation that loops for ever, each frame
// shown `delayCs` hundredths of a second. The palette holds at most 256
// colours; all frames have the size of the first.
QByteArray encodeAnimation(const QList<QImage>& frames, const QVector<QRgb>& palette, int delayCs);

} // namespace tessivane::gif
