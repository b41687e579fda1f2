#include "sliderctl/ArrowPicture.h"

#include <cmath>

namespace sliderctl {
namespace {

constexpr int Size = 16;
constexpr double Centre = (Size - 1) / 2.0;
constexpr double Reach = Size / 2.0;
constexpr QRgb Body = qRgb(0, 0, 128);
constexpr QRgb Lit = qRgb(0, 0, 255);
constexpr QRgb Unlit = qRgb(0, 0, 0);

bool inside(int x, int y)
{
    if (x < 0 || y < 0 || x >= Size || y >= Size)
        return false;
    return std::abs(x - Centre) + std::abs(y - Centre) <= Reach;
}

} // namespace

QImage builtInArrowPicture()
{
    QImage img(Size, Size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // The anti-diagonal through the centre splits the outline into
            // the side that faces the light and the side that does not.
            const bool facesLight = x + y <= Size - 1;
            img.setPixel(x, y, !edge ? Body : (facesLight ? Lit : Unlit));
        }
    }
    return img;
}

} // namespace sliderctl
