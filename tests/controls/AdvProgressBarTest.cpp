#include "app/controls/AdvProgressBar.h"
#include "app/controls/ProgressBarPictures.h"
#include "app/controls/Register.h"
#include "host/ControlRegistry.h"

#include <QLabel>
#include <QMetaProperty>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

using appcontrols::AdvProgressBar;
using host::oleRgb;

namespace {

constexpr QRgb Face = qRgb(192, 192, 192);
constexpr QRgb Highlight = qRgb(0, 0, 128);
constexpr int BarWidth = 293; // the progress window's bars: 4395 twips
constexpr int BarHeight = 21;
constexpr int ClassicStyle = 9;

class ProgressBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = std::make_unique<AdvProgressBar>();
        bar->resize(BarWidth, BarHeight);
        bar->show();
    }
    // A pixel of the drawing area (inside the border).
    QRgb at(int x, int y) const
    {
        const QRect a = bar->drawingArea();
        return bar->image().pixel(a.x() + x, a.y() + y) | 0xFF000000u;
    }
    QRgb mid(int x) const { return at(x, bar->drawingArea().height() / 2); }
    int countInArea(const std::function<bool(QRgb)>& wanted) const
    {
        const QRect a = bar->drawingArea();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += wanted(at(x, y));
        return n;
    }
    int countInArea(QRgb colour) const
    {
        return countInArea([colour](QRgb c) { return c == colour; });
    }
    bool areaIsAll(QRgb colour) const
    {
        const QRect a = bar->drawingArea();
        return countInArea(colour) == a.width() * a.height();
    }
    std::unique_ptr<AdvProgressBar> bar;
};

// A picture whose every column has its own colour.
QImage stripes(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            img.setPixel(x, y, qRgb(10 + x % 200, 255 - x % 200, 60));
    return img;
}

} // namespace

TEST_F(ProgressBar, NewControlIsFullWithABorderAndRegistersByClassId)
{
    appcontrols::registerClasses();
    appcontrols::registerClasses();
    std::unique_ptr<QWidget> made(host::ControlRegistry::create(QStringLiteral("Tessivane.AdvProgressBar")));
    EXPECT_NE(qobject_cast<AdvProgressBar*>(made.get()), nullptr);

    EXPECT_EQ(bar->Value(), 100);
    EXPECT_EQ(bar->Max(), 100);
    EXPECT_EQ(bar->drawingArea(), QRect(1, 1, BarWidth - 2, BarHeight - 2));
    EXPECT_TRUE(areaIsAll(Highlight));
    EXPECT_EQ(bar->image().pixel(0, 0) | 0xFF000000u, qRgb(128, 128, 128)); // sunken: shadow top-left
    EXPECT_EQ(bar->image().pixel(BarWidth - 1, BarHeight - 1) | 0xFF000000u, qRgb(255, 255, 255));
}

TEST_F(ProgressBar, ValueAboveMaxStoresMaxAndDrawsFull)
{
    bar->setValue(10);
    bar->setValue(150);
    EXPECT_EQ(bar->Value(), 100);
    EXPECT_TRUE(areaIsAll(Highlight));
    bar->setValue(-20); // no lower bound
    EXPECT_EQ(bar->Value(), -20);
    EXPECT_TRUE(areaIsAll(Face));
}

TEST_F(ProgressBar, OverFullBarIsClippedAtTheRightEdge)
{
    // Max lowered below Value (which stays), and a value so large that the
    // filled width would overflow 32 bits.
    const struct {
        int max, value, lowered;
    } ranges[] = {{100, 100, 5}, {INT_MAX, INT_MAX, 1}};
    for (const auto& r : ranges) {
        for (int style : {1, 2, 3, 4, 5, 6, 7, 8, ClassicStyle}) {
            bar = std::make_unique<AdvProgressBar>();
            bar->resize(BarWidth, BarHeight);
            bar->show();
            bar->setBarColor1(oleRgb(192, 192, 255));
            bar->setBarColor2(oleRgb(0, 0, 192));
            bar->setCustomPicture(stripes(40, 8));
            bar->setStyle(style);
            bar->setMax(r.max);
            bar->setValue(r.value);
            bar->setMax(r.lowered);
            EXPECT_EQ(bar->Value(), r.value);
            if (style <= 3) {
                EXPECT_EQ(countInArea(Face), 0) << "style " << style;
                if (style == 3) { // only the first twentieth (or less) of the gradient shows
                    EXPECT_GE(qRed(mid(bar->drawingArea().width() - 1)), 180) << r.lowered;
                    EXPECT_GE(qBlue(mid(bar->drawingArea().width() - 1)), 250) << r.lowered;
                }
            }
        }
    }
}

TEST_F(ProgressBar, GradientAtZeroIsEmptyWithoutText)
{
    bar->setStyle(3);
    bar->setTextColor(oleRgb(255, 0, 0));
    bar->setShowText(true);
    bar->setValue(0);
    EXPECT_TRUE(areaIsAll(Face));
}

TEST_F(ProgressBar, GradientRunsFromBarColor1ToBarColor2OverTheFilledWidth)
{
    // The progress window's per-file bar at 50%: W is the surface's outer
    // width (293, border included), so F = 146 and strip 146 carries BarColor2.
    bar->setStyle(3);
    bar->setBarColor1(oleRgb(192, 192, 255));
    bar->setBarColor2(oleRgb(0, 0, 192));
    bar->setValue(50);
    EXPECT_EQ(mid(0), qRgb(192, 192, 255));
    EXPECT_EQ(mid(146), qRgb(0, 0, 192));
    EXPECT_EQ(mid(150), qRgb(0, 0, 192)); // the last strip is five columns wide
    EXPECT_EQ(mid(151), Face);
    EXPECT_EQ(at(73, 0), at(73, bar->drawingArea().height() - 1)); // strips run the full height
    // Halfway along the fill: halfway between the colours (96.0 -> 96, 127.5 -> 128).
    EXPECT_EQ(mid(73), qRgb(96, 96, 224));
}

TEST_F(ProgressBar, SystemColourBlendsFromStandInButSolidDrawsItsRealColour)
{
    const struct {
        int style;
        QRgb firstColumn;
    } cases[] = {{1, Highlight}, {2, qRgb(105, 105, 255)}, {3, qRgb(105, 105, 255)}, {4, qRgb(105, 105, 255)}};
    for (const auto& c : cases) {
        bar->setStyle(c.style);
        bar->setBarColor1(host::SysColour::Highlight);
        bar->setBarColor2(oleRgb(105, 105, 255)); // blending toward itself: one colour throughout
        bar->setValue(60);
        EXPECT_EQ(mid(0), c.firstColumn) << "style " << c.style;
    }
}

TEST_F(ProgressBar, ShowTextPrintsTheIntegerPercentInTextColor)
{
    // The text is antialiased, so its edges blend with the bar: red ink is
    // any pixel where red clearly dominates (neither the bar nor the face has one).
    const auto red = [](QRgb c) { return qRed(c) - std::max(qGreen(c), qBlue(c)) >= 64; };
    bar->setTextColor(oleRgb(255, 0, 0));
    bar->setMax(3);
    bar->setValue(1);
    EXPECT_EQ(bar->valueLabel().text(), QStringLiteral("33%"));
    EXPECT_EQ(countInArea(red), 0);

    bar->setShowText(true);
    EXPECT_TRUE(bar->valueLabel().isVisibleTo(bar.get()));
    EXPECT_EQ(countInArea(red), 0); // ShowText does not repaint: the next repaint prints the text
    bar->setValue(1);
    EXPECT_GT(countInArea(red), 10);
    EXPECT_GT(countInArea(qRgb(255, 0, 0)), 0); // stems are fully covered
    // Grey-scale, not sub-pixel: on the grey face (the text lies right of the
    // third that is filled) red ink blends green and blue alike.
    const QRect a = bar->drawingArea();
    for (int y = 0; y < a.height(); ++y)
        for (int x = a.width() / 2 - a.width() / 8; x < a.width(); ++x)
            ASSERT_EQ(qGreen(at(x, y)), qBlue(at(x, y))) << x << "," << y;
    // The text is centred: red only in the middle third.
    const int w = bar->drawingArea().width();
    for (int y = 0; y < bar->drawingArea().height(); ++y) {
        EXPECT_FALSE(red(at(w / 4, y)));
        EXPECT_FALSE(red(at(3 * w / 4, y)));
    }

    bar->setMax(100);
    bar->setValue(29); // exact: not 28% from a rounded-down 0.29 * 100
    EXPECT_EQ(bar->valueLabel().text(), QStringLiteral("29%"));
    bar->setShowText(false);
    EXPECT_GT(countInArea(red), 10);
    bar->setValue(30);
    EXPECT_EQ(countInArea(red), 0);
}

TEST_F(ProgressBar, ChunkStyleDropsTheBorderAndFitsTheTrackHeight)
{
    QSignalSpy changed(bar.get(), &AdvProgressBar::propertyChanged);
    bar->setStyle(5);
    EXPECT_EQ(bar->height(), 13);
    EXPECT_EQ(bar->BorderStyle(), 0);
    EXPECT_EQ(bar->drawingArea(), QRect(0, 0, BarWidth, 13));
    EXPECT_TRUE(changed.contains(QVariantList{QStringLiteral("BorderStyle")}));
    EXPECT_TRUE(changed.contains(QVariantList{QStringLiteral("Style")}));

    bar->resize(BarWidth, 40); // a resize keeps the track height
    EXPECT_EQ(bar->height(), 13);

    bar->setStyle(2);
    EXPECT_EQ(bar->BorderStyle(), 1);
    EXPECT_EQ(bar->drawingArea(), QRect(1, 1, BarWidth - 2, 11));
}

TEST_F(ProgressBar, ChunksFillTheTrackInSixPixelSteps)
{
    bar->resize(appcontrols::pbpictures::FrameWidth, 30); // the track at its own size
    bar->setStyle(5);
    bar->setValue(50);
    const QImage& chunk = appcontrols::pbpictures::chunk();
    EXPECT_EQ(at(100, 0), qRgb(107, 105, 107)); // track border
    EXPECT_EQ(at(100, 12), qRgb(107, 105, 107));
    EXPECT_EQ(at(2, 6), qRgb(255, 255, 255));             // gap before the first chunk
    EXPECT_EQ(at(3, 2), chunk.pixel(0, 0) | 0xFF000000u); // lightest green on top
    EXPECT_EQ(at(8, 6), at(3, 6));
    EXPECT_EQ(at(9, 6), qRgb(255, 255, 255)); // one pixel between chunks
    EXPECT_EQ(at(10, 6), at(3, 6));
    // 31 slots at 50%: chunks 0..15, then white.
    EXPECT_EQ(at(7 * 15 + 3, 6), at(3, 6));
    EXPECT_EQ(at(7 * 16 + 3, 6), qRgb(255, 255, 255));

    // Falling back to 0 leaves no chunk behind, not even the first, nor the
    // last column of the last chunk a full bar drew (at W - 4).
    bar->setValue(0);
    for (int x = 2; x < 226; ++x)
        for (int y = 2; y < 11; ++y)
            ASSERT_EQ(at(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST_F(ProgressBar, MaxOfZeroOrBelowDrawsAnEmptyBar)
{
    for (int style : {1, 2, 3, 4, 6, 7, 8, ClassicStyle}) {
        for (int max : {0, -5}) {
            bar->setStyle(style);
            bar->setShowText(true);
            bar->setCustomPicture(stripes(20, 5));
            bar->setMax(50);
            bar->setValue(50);
            bar->setMax(max);
            EXPECT_TRUE(areaIsAll(Face)) << "style " << style << " max " << max;
        }
    }
    bar->setStyle(5);
    const QImage& chunk = appcontrols::pbpictures::chunk();
    EXPECT_EQ(countInArea(chunk.pixel(0, 3) | 0xFF000000u), 0);
}

TEST_F(ProgressBar, GradientBlocksAreThirteenPixelsEveryFifteen)
{
    bar->setStyle(4);
    bar->setBarColor1(oleRgb(255, 0, 0));
    bar->setBarColor2(oleRgb(0, 0, 255));
    bar->setValue(100);
    for (int x = 0; x < 13; ++x)
        EXPECT_EQ(mid(x), qRgb(255, 0, 0)) << x;
    EXPECT_EQ(mid(13), Face);
    EXPECT_EQ(mid(14), Face);
    EXPECT_NE(mid(15), Face);
    EXPECT_EQ(mid(15), mid(27));
    EXPECT_EQ(mid(28), Face);
    // Blue grows block by block.
    EXPECT_GT(qBlue(mid(150)), qBlue(mid(15)));

    bar->setValue(20); // falling: cleared, blocks end near 20%
    EXPECT_EQ(mid(100), Face);
}

TEST_F(ProgressBar, PictureStylesTileRevealOrSqueezeThePicture)
{
    const QImage pic = stripes(40, 8);
    bar->setCustomPicture(pic);
    const int H = bar->drawingArea().height();
    const auto picAt = [&](int x) { return pic.pixel(x, 0) | 0xFF000000u; };

    bar->setStyle(6); // tiled: copies side by side, own width, stretched to the height
    bar->setValue(100);
    for (int x : {0, 17, 39, 40, 41, 79, 200})
        EXPECT_EQ(at(x, H - 1), picAt(x % 40)) << x;

    bar->setStyle(7);  // revealed: the left part of the picture, unstretched
    bar->setValue(10); // F = 29.1
    for (int x : {0, 10, 28})
        EXPECT_EQ(at(x, 0), picAt(x)) << x;
    EXPECT_EQ(at(29, 0), Face);

    bar->setStyle(8); // squeezed: the whole picture into F = 29 columns
    bar->setValue(10);
    EXPECT_EQ(at(0, 0), picAt(0));
    EXPECT_EQ(at(28, 0), picAt(39));
    EXPECT_EQ(at(29, 0), Face);
}

TEST_F(ProgressBar, ClassicBarFollowsRisingAndFallingValues)
{
    bar->setStyle(ClassicStyle);
    bar->setValue(0);
    EXPECT_TRUE(areaIsAll(Face));
    bar->setValue(50); // F = 146: blocks start at 0, 15, ... 135
    EXPECT_EQ(mid(0), Highlight);
    EXPECT_EQ(mid(13), Face);
    EXPECT_EQ(mid(135 + 12), Highlight);
    EXPECT_EQ(mid(150 + 1), Face);
    bar->setValue(10);
    EXPECT_EQ(mid(135), Face);
}

TEST_F(ProgressBar, UnchangedPictureIsNotRedrawn)
{
    bar->setStyle(3);
    bar->setMax(10000);
    bar->setValue(5000);
    const qint64 drawn = bar->image().cacheKey();
    bar->setValue(5001); // same filled width
    EXPECT_EQ(bar->image().cacheKey(), drawn);
    bar->setValue(5100);
    EXPECT_NE(bar->image().cacheKey(), drawn);
}

TEST_F(ProgressBar, MaxCannotBeSetInDesignMode)
{
    bar->setUserMode(false);
    QSignalSpy errors(bar.get(), &AdvProgressBar::propertyError);
    QSignalSpy changed(bar.get(), &AdvProgressBar::propertyChanged);
    bar->setMax(50);
    EXPECT_EQ(bar->Max(), 100);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), 381);
    EXPECT_TRUE(changed.isEmpty());
    bar->setValue(40); // other properties are fine
    EXPECT_EQ(bar->Value(), 40);
}

TEST_F(ProgressBar, EverySetterNotifiesUnderItsName)
{
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"AutoRedraw", true},
        {"Max", 200},
        {"Value", 7},
        {"ShowText", true},
        {"Appearance", QVariant::fromValue<short>(0)},
        {"BorderStyle", QVariant::fromValue<short>(0)},
        {"Style", 2},
        {"TextColor", QVariant::fromValue<uint>(oleRgb(1, 2, 3))},
        {"BarColor2", QVariant::fromValue<uint>(oleRgb(4, 5, 6))},
        {"BarColor1", QVariant::fromValue<uint>(oleRgb(7, 8, 9))},
        {"CustomPicture", stripes(3, 3)},
        {"CustomFrame", stripes(4, 4)},
    };
    for (const auto& c : cases) {
        QSignalSpy changed(bar.get(), &AdvProgressBar::propertyChanged);
        ASSERT_TRUE(bar->setProperty(c.name, c.value)) << c.name;
        EXPECT_EQ(bar->property(c.name), c.value) << c.name;
        EXPECT_TRUE(changed.contains(QVariantList{QString::fromLatin1(c.name)})) << c.name;
    }
}

TEST_F(ProgressBar, BagRoundTripKeepsOrderAndSkipsDefaults)
{
    host::PropertyBag empty;
    bar->writeProperties(empty);
    EXPECT_TRUE(empty.isEmpty());

    bar->setAutoRedraw(true);
    bar->setMax(400);
    bar->setShowText(true);
    bar->setAppearance(0);
    bar->setValue(-3);
    bar->setStyle(3);
    bar->setBorderStyle(0);
    bar->setTextColor(oleRgb(255, 0, 0));
    bar->setBarColor2(oleRgb(0, 192, 0));
    bar->setBarColor1(oleRgb(192, 255, 192));
    bar->setCustomPicture(stripes(5, 5));
    bar->setCustomFrame(stripes(6, 6));
    host::PropertyBag bag;
    bar->writeProperties(bag);
    EXPECT_EQ(bag.names(), (QStringList{"AutoRedraw", "Max", "ShowText", "Appearance", "BorderStyle", "Value", "Style",
                                        "TextColor", "BarColor2", "BarColor1", "CustomPicture", "CustomFrame"}));
    EXPECT_TRUE(std::holds_alternative<std::int16_t>(*bag.find("BorderStyle")));
    EXPECT_TRUE(std::holds_alternative<host::Colour>(*bag.find("BarColor1")));

    const auto json = bag.toJson();
    const auto back = host::PropertyBag::fromJson(json);
    ASSERT_TRUE(back);
    AdvProgressBar loaded;
    loaded.setUserMode(false); // loading works in design mode too: no setter runs
    loaded.resize(BarWidth, BarHeight);
    loaded.readProperties(*back);
    host::PropertyBag again;
    loaded.writeProperties(again);
    EXPECT_EQ(again, bag);
    EXPECT_EQ(loaded.Max(), 400);
    EXPECT_FALSE(loaded.valueLabel().isVisibleTo(&loaded)); // lblVal untouched by loading
}

TEST_F(ProgressBar, InputIsPassedOnWithControlCoordinates)
{
    short button = 0, shift = 0, code = 0, ascii = 0;
    float x = 0, y = 0;
    QObject::connect(bar.get(), &AdvProgressBar::MouseDown,
                     [&](short& b, short& s, float& px, float& py) { button = b, shift = s, x = px, y = py; });
    QObject::connect(bar.get(), &AdvProgressBar::KeyDown, [&](short& k, short&) { code = k; });
    QObject::connect(bar.get(), &AdvProgressBar::KeyPress, [&](short& a) { ascii = a; });
    QTest::mouseClick(bar.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(40, 7));
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 1);
    EXPECT_FLOAT_EQ(x, 40.0f);
    EXPECT_FLOAT_EQ(y, 7.0f);
    QTest::keyClick(bar.get(), Qt::Key_A);
    EXPECT_EQ(code, 65);
    EXPECT_EQ(ascii, 'a');
}

// Renders every style at 0, 33 and 100 per cent onto one sheet for a look:
// --gtest_also_run_disabled_tests --gtest_filter=*Sheet*  (writes $TMPDIR/progressbar-sheet.png)
TEST(ProgressBarSheet, DISABLED_RenderEveryStyle)
{
    const int rows = 10, cols = 3, cellW = BarWidth + 10, cellH = BarHeight + 10;
    QImage sheet(cols * cellW + 10, rows * cellH + 10, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    const QImage pic = stripes(30, 12);
    const int styles[rows] = {1, 2, 3, 4, 5, 6, 7, 8, ClassicStyle, 3};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            AdvProgressBar b;
            b.resize(BarWidth, BarHeight);
            b.show();
            b.setCustomPicture(pic);
            b.setStyle(styles[r]);
            if (r == rows - 1) { // the progress window's overall bar
                b.setBarColor1(oleRgb(192, 255, 192));
                b.setBarColor2(oleRgb(0, 192, 0));
            }
            b.setShowText(c == 1);
            b.setValue(c == 0 ? 0 : c == 1 ? 33 : 100);
            p.drawImage(10 + c * cellW, 10 + r * cellH, b.image());
        }
    }
    p.end();
    ASSERT_TRUE(sheet.save(qEnvironmentVariable("TMPDIR", "/tmp") + "/progressbar-sheet.png"));
}

TEST_F(ProgressBar, ReSettingTheStyleAppliesItsBorderRuleInEveryCase)
{
    // Any style but 5 ends with border 1, even when it is the style in force.
    bar->setBorderStyle(0);
    bar->setStyle(bar->Style());
    EXPECT_EQ(bar->BorderStyle(), 1);
    EXPECT_EQ(bar->drawingArea(), QRect(1, 1, BarWidth - 2, BarHeight - 2));

    // A bag load puts style 5 straight into the state with its border; the
    // style set again takes the border away and fits the track height.
    host::PropertyBag bag;
    bag.set(QStringLiteral("Style"), std::int32_t(5));
    AdvProgressBar loaded;
    loaded.resize(BarWidth, BarHeight);
    loaded.readProperties(bag);
    EXPECT_EQ(loaded.BorderStyle(), 1);
    QSignalSpy changed(&loaded, &AdvProgressBar::propertyChanged);
    loaded.setStyle(5);
    EXPECT_EQ(loaded.BorderStyle(), 0);
    EXPECT_EQ(loaded.height(), appcontrols::pbpictures::FrameHeight);
    EXPECT_EQ(changed.count(), 1); // BorderStyle changed; Style did not
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("BorderStyle"));
}

TEST_F(ProgressBar, ShowTextAppearanceAndCustomPictureDoNotRepaint)
{
    const auto drawn = [this] { return bar->image().copy(); };
    bar->setStyle(6);
    bar->setValue(50);
    const QImage before = drawn();
    bar->setCustomPicture(stripes(10, 10));
    EXPECT_EQ(drawn(), before); // held until the next repaint
    bar->setAppearance(0);
    EXPECT_EQ(drawn(), before); // the surface shows it when next rebuilt
    bar->setShowText(true);
    EXPECT_EQ(drawn(), before);
    bar->setValue(60); // the next repaint shows the picture
    EXPECT_EQ(mid(0), stripes(10, 10).pixel(0, 0) | 0xFF000000u);
}
