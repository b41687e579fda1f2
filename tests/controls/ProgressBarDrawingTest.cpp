// The progress bar's styles as plain functions on an image, without the widget.
#include "app/controls/ProgressBarDrawing.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

using namespace appcontrols::pbdraw;
using host::oleRgb;

namespace {

constexpr QRgb Face = qRgb(192, 192, 192);
constexpr QRgb Navy = qRgb(0, 0, 128); // the highlight of the fixed palette
constexpr int W = 100;
constexpr int H = 10;

struct Drawn {
    QImage image;
    Outcome outcome;
    QRgb at(int x) const { return image.pixel(x, H / 2) | 0xFF000000u; }
};

Drawn draw(int style, std::int32_t value, std::int32_t max, OleColour bar1 = host::SysColour::Highlight,
           OleColour bar2 = oleRgb(0, 255, 0), int width = W)
{
    QImage image(width, H, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3)); // anything a style leaves alone shows as this
    Canvas canvas(image, image.rect());
    BarInput in;
    in.value = value;
    in.max = max;
    in.barColor1 = bar1;
    in.barColor2 = bar2;
    in.picture = QImage(4, 4, QImage::Format_RGB32);
    in.picture.fill(qRgb(200, 0, 0));
    in.W = width;
    in.H = H;
    StyleMemory memory;
    const Outcome outcome = drawStyle(style, canvas, in, memory);
    return {image, outcome};
}

} // namespace

TEST(ProgressBarDrawing, StylesFillValueOverMaxOfTheWidth)
{
    const QRgb red = qRgb(200, 0, 0);
    const struct {
        int style;
        std::int32_t value, max;
        int x;       // a column of the drawing area
        QRgb colour; // what it shows there
        Outcome outcome;
    } cases[] = {
        {1, 50, 100, 0, Navy, Outcome::Text}, // solid: the real colour of a system colour
        {1, 50, 100, 49, Navy, Outcome::Text},
        {1, 50, 100, 50, Face, Outcome::Text},
        {1, 150, 100, 99, Navy, Outcome::Text},           // over-full: clipped at the right edge
        {2, 100, 100, 0, qRgb(0, 255, 0), Outcome::Text}, // blended: BarColor2 at 100 per cent
        {2, 0, 100, 0, Face, Outcome::Text},
        {3, 0, 100, 0, Face, Outcome::NoText},               // gradient: an empty bar, no text
        {3, 50, 100, 0, qRgb(105, 105, 255), Outcome::Text}, // a system colour blends from the stand-in
        {6, 100, 100, 0, red, Outcome::Text},                // tiled picture
        {7, 0, 100, 0, Face, Outcome::NoText},               // revealed: nothing to reveal
        {7, 50, 100, 3, red, Outcome::Text},                 // the picture unstretched across: 4 wide
        {7, 50, 100, 4, Face, Outcome::Text},                // the rest of F is the cleared face
        {7, 50, 100, 50, Face, Outcome::Text},
        {8, 50, 100, 10, red, Outcome::Text}, // squeezed into the filled width
        {8, 50, 100, 60, Face, Outcome::Text},
        {1, 5, 0, 0, Face, Outcome::Text}, // no range: an empty bar
    };
    for (const auto& c : cases) {
        const Drawn d = draw(c.style, c.value, c.max);
        const auto where = testing::Message()
                           << "style " << c.style << " at " << c.value << "/" << c.max << " x " << c.x;
        EXPECT_EQ(d.at(c.x), c.colour) << where;
        EXPECT_EQ(d.outcome, c.outcome) << where;
    }
}

TEST(ProgressBarDrawing, GradientRunsBetweenTheTwoColours)
{
    // 50 per cent of a 293-pixel bar: the first column is BarColor1 and
    // column 146 (the filled width) BarColor2.
    const Drawn d = draw(3, 50, 100, oleRgb(192, 192, 255), oleRgb(0, 0, 192), 293);
    EXPECT_EQ(d.at(0), qRgb(192, 192, 255));
    EXPECT_EQ(d.at(146), qRgb(0, 0, 192));
    EXPECT_EQ(d.at(146 + StripWidth - 1), qRgb(0, 0, 192)); // each strip is 5 wider than its step
    EXPECT_EQ(d.at(146 + StripWidth), Face);
}

TEST(ProgressBarDrawing, PercentTextAndItsPlace)
{
    const struct {
        std::int32_t value, max;
        const char* text;
    } cases[] = {
        {1, 3, "33%"}, {29, 100, "29%"}, {100, 100, "100%"}, {200, 100, "200%"}, {2147483647, 2147483647, "100%"},
    };
    for (const auto& c : cases) {
        const auto p = percent(c.value, c.max);
        ASSERT_TRUE(p.has_value()) << c.text;
        EXPECT_EQ(percentText(*p), QString::fromLatin1(c.text));
    }
    EXPECT_FALSE(percent(0, 100).has_value());
    EXPECT_FALSE(percent(-5, 100).has_value());
    EXPECT_EQ(filledWidth(293, 1, 3), 97);
    EXPECT_EQ(filledWidth(293, 5, 0), 0);
    EXPECT_EQ(textPosition(293, 21, QSize(30, 13)), QPoint(132, 4)); // 131.5 and 4: halves to even
}

TEST(ProgressBarDrawing, ColourSplittingForBlends)
{
    const struct {
        OleColour colour;
        int r, g, b;
    } cases[] = {
        {oleRgb(1, 2, 3), 1, 2, 3},
        {oleRgb(255, 0, 128), 255, 0, 128},
        {host::SysColour::Highlight, 105, 105, 255}, // a system colour becomes the stand-in
    };
    for (const auto& c : cases) {
        const Rgb rgb = splitColour(c.colour);
        EXPECT_EQ(rgb.r, c.r);
        EXPECT_EQ(rgb.g, c.g);
        EXPECT_EQ(rgb.b, c.b);
    }
}

TEST(ProgressBarDrawing, StylesAreKnownByNameAndByTheNumberTheBagStores)
{
    const QMetaEnum styles = QMetaEnum::fromType<BarStyle>();
    const struct {
        int number;
        const char* name;
    } cases[] = {
        {0, "Classic"}, {1, "Solid"}, {2, "Blended"},  {3, "Gradient"}, {4, "GradientBlocks"},
        {5, "Chunks"},  {6, "Tiled"}, {7, "Revealed"}, {8, "Squeezed"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(styles.valueToKey(c.number), c.name) << c.number;
        bool ok = false;
        EXPECT_EQ(styles.keyToValue(c.name, &ok), c.number) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
}
