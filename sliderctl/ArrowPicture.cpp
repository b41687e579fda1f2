#include "sliderctl/ArrowPicture.h"

namespace sliderctl {
namespace {

constexpr int Size = 16;
constexpr int Last = Size - 1;
constexpr QRgb Body = qRgb(0, 0, 128);
constexpr QRgb Lit = qRgb(0, 0, 255);
constexpr QRgb Unlit = qRgb(0, 0, 0);

} // namespace

QImage builtInArrowPicture()
{
    QImage img(Size, Size, QImage::Format_RGB32);
    img.fill(Body);
    for (int i = 0; i < Size; ++i) {
        img.setPixel(i, Last, Unlit); // bottom row
        img.setPixel(Last, i, Unlit); // right column
    }
    for (int i = 0; i < Size; ++i) {
        img.setPixel(i, 0, Lit); // top row, the top-right corner included
        img.setPixel(0, i, Lit); // left column, the bottom-left corner included
    }
    return img;
}

} // namespace sliderctl
