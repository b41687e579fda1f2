// The button's content painters on plain images, without the widget.
#include "facetkit/ButtonPainter.h"

#include <gtest/gtest.h>

using namespace facetkit;

namespace {

constexpr QRgb White = 0xFFFFFFFFu;
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb Red = 0xFFC80000u;         // 200, 0, 0
constexpr QRgb Transparent = 0xFFC0C0C0u; // the default transparent colour
constexpr OleColour TransparentOle = 0x00C0C0C0u;

} // namespace

TEST(ButtonPainter, PictureStripCells)
{
    // A 2 x 1 picture: red, then the transparent colour; a 1 x 1 hover picture in red.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, Red);
    picture.setPixel(1, 0, Transparent);
    QImage hover(1, 1, QImage::Format_RGB32);
    hover.fill(Red);
    const QImage strip = buildPictureStrip(picture, hover, TransparentOle);
    ASSERT_EQ(strip.size(), QSize(8, 2));
    const QRgb grey = strip.pixel(4, 0); // the grey copy of red
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
    const struct {
        int x, y;
        QRgb colour;
    } cells[] = {
        {0, 0, Black}, {1, 0, White}, // mask
        {2, 0, Red},   {3, 0, Black}, // the picture, transparent blacked out
        {4, 0, grey},                 // grey copy
        {6, 0, grey},  {7, 0, Black}, // grey copy, transparent blacked out
        {0, 1, Black}, {1, 1, Red},   // hover: mask, picture
    };
    for (const auto& c : cells)
        EXPECT_EQ(strip.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_TRUE(buildPictureStrip(QImage(), QImage(), TransparentOle).isNull());
}

TEST(ButtonPainter, PictureLooksAndTheDisabledCaptionColour)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, Red);
    picture.setPixel(1, 0, Transparent);
    const QImage strip = buildPictureStrip(picture, QImage(), TransparentOle);
    const QRgb face = 0xFF102030u;
    const struct {
        PictureLook look;
        QRgb first, second;
    } cases[] = {
        {{false, false, false, true}, Red, face},         // the transparent pixel shows the face
        {{false, false, false, false}, Red, Transparent}, // copied as it is
        {{false, true, false, true}, strip.pixel(4, 0), face},
    };
    for (const auto& c : cases) {
        QImage surface(4, 3, QImage::Format_RGB32);
        surface.fill(face);
        drawButtonPicture(surface, strip, picture, QImage(), QPoint(1, 1), QPoint(), c.look);
        EXPECT_EQ(surface.pixel(1, 1), c.first);
        EXPECT_EQ(surface.pixel(2, 1), c.second);
    }
    // Face 192: luminance 181, times 1.2 is 217, back to RGB 231.
    EXPECT_EQ(disabledCaptionColour(0x00C0C0C0u), host::oleRgb(231, 231, 231));
}

TEST(ButtonPainter, FocusMarkIsADottedOutline)
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(White);
    drawFocusMark(image, QRect(2, 1, 8, 6), false, 0x000000C8u); // red
    // Every other pixel of the outline, from the top-left corner on; the
    // inside and the outside untouched.
    const struct {
        int x, y;
        QRgb colour;
    } pixels[] = {
        {2, 1, Red},   {3, 1, White}, {4, 1, Red},    {9, 2, Red},   {2, 2, White}, {2, 3, Red},
        {5, 3, White}, {1, 1, White}, {10, 1, White}, {2, 6, White}, {3, 6, Red},   {8, 6, White},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << ',' << p.y;
    // Pressed, the mark moves with the content by (1, 1); a box outside the
    // image is cut to it, one too small draws nothing.
    QImage pressed(12, 8, QImage::Format_RGB32);
    pressed.fill(White);
    drawFocusMark(pressed, QRect(2, 1, 8, 6), true, 0x000000C8u);
    EXPECT_EQ(pressed.pixel(3, 2), Red);
    EXPECT_EQ(pressed.pixel(2, 1), White);
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(White);
    drawFocusMark(tiny, QRect(3, 3, 5, 5), false, 0x000000C8u);
    EXPECT_EQ(tiny.pixel(3, 3), White);
}
