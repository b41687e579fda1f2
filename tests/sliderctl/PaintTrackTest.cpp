#include "sliderctl/PaintTrack.h"

#include <gtest/gtest.h>
#include <set>

using sliderctl::paintTrack;
using sliderctl::tickPositions;
using sliderctl::TrackLook;

namespace {

const QColor Back(192, 192, 255);
const QColor Highlight(255, 255, 255);
const QColor Shadow(128, 128, 128);
const QColor Black(0, 0, 0);

QImage painted(int w, int h, int ticks, bool focus = false)
{
    QImage img(w, h, QImage::Format_RGB32);
    paintTrack(img, TrackLook{Back, Highlight, Shadow, ticks}, focus);
    return img;
}

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Columns (horizontal) or rows (vertical) where a black tick lies on the given line.
std::set<int> blackAlongRow(const QImage& img, int y)
{
    std::set<int> out;
    for (int x = 0; x < img.width(); ++x)
        if (at(img, x, y) == Black)
            out.insert(x);
    return out;
}

std::set<int> blackAlongColumn(const QImage& img, int x)
{
    std::set<int> out;
    for (int y = 0; y < img.height(); ++y)
        if (at(img, x, y) == Black)
            out.insert(y);
    return out;
}

// The main window's slider: 4455 x 375 twips, 50 ticks.
std::vector<double> mainWindowTicks()
{
    std::vector<double> t;
    for (int k = 0; k < 50; ++k)
        t.push_back(15 + 89 * k);
    t.push_back(4440);
    return t;
}

std::set<int> pixelsOf(const std::vector<double>& twips)
{
    std::set<int> out;
    for (double t : twips)
        out.insert(sliderctl::twipsToPixel(t));
    return out;
}

} // namespace

TEST(PaintTrack, MainWindowTickPositionsInTwips)
{
    const std::vector<double> ticks = tickPositions(4455, 50);
    EXPECT_EQ(ticks, mainWindowTicks());
    EXPECT_EQ(ticks[49], 4376);
}

TEST(PaintTrack, TwipsFallOnThePixelThatContainsThem)
{
    struct Case {
        double twips;
        int pixel;
    };
    for (Case c : {Case{0, 0}, Case{14.9, 0}, Case{15, 1}, Case{104, 6}, Case{157.5, 10}, Case{187.5, 12},
                   Case{328.125, 21}, Case{4440, 296}})
        EXPECT_EQ(sliderctl::twipsToPixel(c.twips), c.pixel) << c.twips;
}

TEST(PaintTrack, MainWindowTicksReadBackFromPixels)
{
    const QImage img = painted(297, 25, 50);
    const std::set<int> expected = pixelsOf(mainWindowTicks());
    ASSERT_EQ(expected.size(), 51u);
    EXPECT_EQ(*expected.begin(), 1);
    EXPECT_EQ(*expected.rbegin(), 296);
    // Ticks stand on the bottom edge from y = 328.125 twips (row 21) down.
    for (int row = 21; row < 25; ++row)
        EXPECT_EQ(blackAlongRow(img, row), expected) << "row " << row;
    EXPECT_TRUE(blackAlongRow(img, 20).empty());
}

TEST(PaintTrack, HorizontalGrooveRows)
{
    // height px, highlight row (H/2), shadow rows (H/2 - 2 px, pen 2)
    struct Case {
        int h;
        int highlight;
        int shadowLow;
    };
    for (Case c : {Case{25, 12, 10}, Case{20, 10, 8}, Case{31, 15, 13}}) {
        const QImage img = painted(200, c.h, 0);
        for (int x : {0, 100, 199}) {
            EXPECT_EQ(at(img, x, c.highlight), Highlight) << c.h;
            EXPECT_EQ(at(img, x, c.shadowLow), Shadow) << c.h;
            EXPECT_EQ(at(img, x, c.shadowLow - 1), Shadow) << c.h;
            EXPECT_EQ(at(img, x, c.shadowLow + 1), Back) << c.h;
            EXPECT_EQ(at(img, x, c.shadowLow - 2), Back) << c.h;
            EXPECT_EQ(at(img, x, c.highlight + 1), Back) << c.h;
        }
    }
}

TEST(PaintTrack, VerticalTicksAreTenPixelMarksAcrossTheGroove)
{
    const QImage img = painted(25, 297, 50);
    const std::set<int> expected = pixelsOf(mainWindowTicks());
    // W/2 - 5 px = 112.5 twips (column 7) up to W/2 + 5 px (column 17, not drawn).
    for (int col : {7, 8, 11, 13, 16})
        EXPECT_EQ(blackAlongColumn(img, col), expected) << "column " << col;
    EXPECT_TRUE(blackAlongColumn(img, 6).empty());
    EXPECT_TRUE(blackAlongColumn(img, 17).empty());
    // The groove is drawn over the ticks: highlight on column 12, shadow on 9 and 10.
    for (int y : {0, 1, 150, 296}) {
        EXPECT_EQ(at(img, 12, y), Highlight);
        EXPECT_EQ(at(img, 10, y), Shadow);
        EXPECT_EQ(at(img, 9, y), Shadow);
    }
}

TEST(PaintTrack, TickCountsWithoutTicksOrWithAStepOfZero)
{
    EXPECT_TRUE(tickPositions(4455, 0).empty());
    EXPECT_TRUE(tickPositions(4455, -5).empty());
    EXPECT_TRUE(blackAlongRow(painted(297, 25, 0), 24).empty()); // not even the final tick

    // 10000 ticks on 4455 twips: the step rounds to 0 and is taken as 1 twip,
    // so every column from 1 px on carries a mark.
    const std::vector<double> dense = tickPositions(4455, 10000);
    EXPECT_EQ(dense.size(), 4441u + 1u);
    const std::set<int> cols = blackAlongRow(painted(297, 25, 10000), 24);
    EXPECT_EQ(cols.size(), 296u);
    EXPECT_FALSE(cols.count(0));
}

TEST(PaintTrack, FocusFrameIsADottedOutlineInTheShadowColour)
{
    struct Case {
        int w;
        int h;
        int pen;
    };
    for (Case c : {Case{297, 25, 1}, Case{25, 297, 2}}) {
        const QImage plain = painted(c.w, c.h, 0, false);
        const QImage framed = painted(c.w, c.h, 0, true);
        EXPECT_EQ(at(plain, 0, 0), Back);
        // Dots and gaps one pen width long along the top and left edges.
        EXPECT_EQ(at(framed, 0, 0), Shadow);
        EXPECT_EQ(at(framed, 2 * c.pen, 0), Shadow);
        EXPECT_EQ(at(framed, c.pen, 0), Back);
        EXPECT_EQ(at(framed, 0, 2 * c.pen), Shadow);
        EXPECT_EQ(at(framed, 0, c.pen), Back);
        // The right and bottom edges carry dots too.
        int right = 0, bottom = 0;
        for (int y = 0; y < c.h; ++y)
            right += at(framed, c.w - 1, y) == Shadow;
        for (int x = 0; x < c.w; ++x)
            bottom += at(framed, x, c.h - 1) == Shadow;
        EXPECT_GE(right, c.h / (2 * c.pen) - 1);
        EXPECT_GE(bottom, c.w / (2 * c.pen) - 1);
    }
}
