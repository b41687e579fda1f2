#include "app/controls/ProgressBarPictures.h"

#include <QColor>
#include <array>

namespace appcontrols::pbpictures {
namespace {

constexpr QRgb ChunkRows[ChunkHeight] = {
    qRgb(173, 239, 173), qRgb(123, 231, 123), qRgb(74, 219, 82),   qRgb(41, 211, 49),
    qRgb(66, 215, 66),   qRgb(115, 227, 115), qRgb(140, 235, 148),
};

constexpr QRgb Border = qRgb(107, 105, 107);
// Where the border turns a corner: between the border and the bevel, so the
// corner reads as rounded rather than square.
constexpr QRgb BorderCorner = qRgb(148, 147, 148);
constexpr QRgb BevelDark = qRgb(189, 190, 189);
constexpr QRgb BevelLight = qRgb(239, 239, 239);
constexpr QRgb Interior = qRgb(255, 255, 255);

QImage makeChunk()
{
    QImage img(ChunkWidth, ChunkHeight, QImage::Format_RGB32);
    for (int y = 0; y < ChunkHeight; ++y)
        for (int x = 0; x < ChunkWidth; ++x)
            img.setPixel(x, y, ChunkRows[y]);
    return img;
}

QImage makeFrame()
{
    constexpr int Right = FrameWidth - 1;
    constexpr int Bottom = FrameHeight - 1;
    QImage img(FrameWidth, FrameHeight, QImage::Format_RGB32);
    img.fill(Interior);
    for (int x = 1; x < Right; ++x) {
        img.setPixel(x, 0, Border);
        img.setPixel(x, Bottom, Border);
        img.setPixel(x, 1, BevelDark);
        img.setPixel(x, Bottom - 1, BevelLight);
    }
    for (int y = 1; y < Bottom; ++y) {
        img.setPixel(0, y, Border);
        img.setPixel(Right, y, Border);
        img.setPixel(1, y, BevelDark);
        img.setPixel(Right - 1, y, BevelLight);
    }
    // Rounded corners: the outermost corner pixel is left light, the one
    // diagonally inside it carries the turn of the border.
    for (const auto& [cx, cy, ix, iy] :
         {std::array{0, 0, 1, 1}, std::array{Right, 0, Right - 1, 1}, std::array{0, Bottom, 1, Bottom - 1},
          std::array{Right, Bottom, Right - 1, Bottom - 1}}) {
        img.setPixel(cx, cy, BevelLight);
        img.setPixel(ix, iy, BorderCorner);
    }
    return img;
}

} // namespace

const QImage& chunk()
{
    static const QImage img = makeChunk();
    return img;
}

const QImage& frame()
{
    static const QImage img = makeFrame();
    return img;
}

} // namespace appcontrols::pbpictures
