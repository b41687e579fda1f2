/*
 * Checks rkSLIDER's mapping between values and arrow positions, and how its setters correct a
 * value, Min, Max or Ticks. Positions are in twips, 15 to a pixel, so the default 297-pixel slider
 * is 4455 twips long. ValueToX maps Min to 0 and Max to that full length. The 16-pixel arrow is
 * centred on the mapped position but kept inside the control.
 */
#include "SliderFixture.h"

#include "host/InputCodes.h"
#include "host/SystemColours.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using sliderctl::rkSLIDER;

TEST(SliderValue, MainWindowValuesPlaceTheArrowWithoutChange)
{
    // value, arrow left in twips (then on the pixel containing it)
    struct Case {
        int value;
        double leftTwips;
    };
    // With the range 8..50, the value 29 maps to 2227.5 twips, half of 4455. The arrow's left is
    // then 2227.5 - 120 = 2107.5 twips, which is pixel 140. At 50 the arrow is pulled back by its
    // whole 240 twips so that it stays inside.
    for (Case c : {Case{8, 0}, Case{50, 4455 - 240}, Case{29, 2227.5 - 120}}) {
        SliderOnWindow f;
        f.mainWindowSettings();
        f.slider->setValue(c.value);
        EXPECT_EQ(f.slider->Value(), c.value);
        EXPECT_EQ(f.changes, 0) << c.value;
        EXPECT_EQ(f.slider->arrowGeometry().topLeft(), QPoint(int(c.leftTwips / 15), 4)) << c.value; // top 67.5 twips
        EXPECT_EQ(f.slider->arrowGeometry().size(), QSize(16, 16));
    }
}

TEST(SliderValue, PositionValueConversions)
{
    SliderOnWindow f;
    f.mainWindowSettings();
    rkSLIDER& s = *f.slider;
    EXPECT_FLOAT_EQ(s.ValueToX(29), 2227.5f);
    EXPECT_FLOAT_EQ(s.ValueToX(100), 4455.f); // clamped to Max
    EXPECT_FLOAT_EQ(s.ValueToX(-3), 0.f);     // clamped to Min
    EXPECT_EQ(s.XToValue(2227.5f), 29);
    EXPECT_EQ(s.XToValue(-500.f), 8);
    EXPECT_EQ(s.XToValue(99999.f), 50);
    for (int v = 8; v <= 50; ++v)
        EXPECT_EQ(s.XToValue(s.ValueToX(v)), v) << v; // ranges up to 100 survive the round trip
}

TEST(SliderValue, CorrectionsRaiseChangeOnce)
{
    // min, max, value set, value kept, Changes
    struct Case {
        int min;
        int max;
        int set;
        int kept;
        int changes;
    };
    // On 0..1000 the placement moves 501 and 503 to 500 but keeps 510. The out-of-range values 200
    // and -5 are clamped. Each correction raises Change exactly once.
    for (Case c : {Case{0, 100, 200, 100, 1}, Case{0, 100, -5, 0, 1}, Case{0, 1000, 501, 500, 1},
                   Case{0, 1000, 503, 500, 1}, Case{0, 1000, 510, 510, 0}, Case{8, 50, 29, 29, 0}}) {
        SliderOnWindow f;
        f.range(c.min, c.max, c.min);
        f.slider->setValue(c.set);
        EXPECT_EQ(f.slider->Value(), c.kept) << c.set;
        EXPECT_EQ(f.changes, c.changes) << c.set;
    }
}

TEST(SliderValue, KeyStepThatThePlacementSnapsBack)
{
    SliderOnWindow f;
    f.range(0, 1000, 500);
    f.slider->StepByKey(host::KeyCode::Right);
    EXPECT_EQ(f.slider->Value(), 500);
    EXPECT_EQ(f.changes, 2); // the placement's correction, then the step
}

TEST(SliderValue, MinAndMaxSettersAdjust)
{
    // start min/max/value, property set, value, expected min, max, value
    struct Case {
        const char* name;
        int set;
        int min;
        int max;
        int value;
    };
    // Starting from 8..50 at 40: Min 60 is held at Max - 1 = 49 and lifts the value to it. Max 5
    // is held at Min + 1 = 9 and pulls the value down to 9. In the other cases the value is only
    // moved into the new range.
    for (Case c : {Case{"Min", 60, 49, 50, 49}, Case{"Max", 5, 8, 9, 9}, Case{"Min", 45, 45, 50, 45},
                   Case{"Max", 30, 8, 30, 30}, Case{"Min", 10, 10, 50, 40}}) {
        SliderOnWindow f;
        f.mainWindowSettings(40);
        f.slider->setProperty(c.name, c.set);
        EXPECT_EQ(f.slider->Min(), c.min) << c.name << "=" << c.set;
        EXPECT_EQ(f.slider->Max(), c.max) << c.name << "=" << c.set;
        EXPECT_EQ(f.slider->Value(), c.value) << c.name << "=" << c.set;
    }
}

TEST(SliderValue, NegativeTicksAreStoredAsZero)
{
    for (int t : {0, -5}) {
        SliderOnWindow f;
        f.mainWindowSettings();
        f.slider->setTicks(t);
        EXPECT_EQ(f.slider->Ticks(), 0);
        const QImage& img = f.slider->image();
        // Row 24 is the control's bottom row; with no ticks, no pixel on it is black.
        for (int x = 0; x < img.width(); ++x)
            ASSERT_NE(img.pixelColor(x, 24), QColor(0, 0, 0)) << x;
    }
}

TEST(SliderValue, VerticalTrackHasMaxAtTheTop)
{
    SliderOnWindow f({25, 297});
    f.mainWindowSettings();
    rkSLIDER& s = *f.slider;
    EXPECT_FALSE(s.isHorizontal());
    // A vertical track puts Max at the top: y 0 gives 50, and the full 4455 twips gives 8.
    EXPECT_EQ(s.YToValue(0), 50);
    EXPECT_EQ(s.YToValue(4455), 8);
    s.setValue(50);
    EXPECT_EQ(s.arrowGeometry().top(), 0);
    s.setValue(8);
    EXPECT_EQ(s.arrowGeometry().bottom(), 296);
    EXPECT_EQ(s.arrowGeometry().left(), 4); // W/2 - 8 px = 67.5 twips
    s.setValue(29);
    EXPECT_EQ(s.Value(), 29);
    EXPECT_EQ(f.changes, 0);
    // Ticks are marks across the groove: a black run of 10 pixels on a tick row.
    int black = 0;
    for (int x = 0; x < 25; ++x)
        black += s.image().pixelColor(x, 1) == QColor(0, 0, 0);
    EXPECT_EQ(black, 10 - 3); // columns 7..16 less the groove's 9, 10 and 12
}

TEST(SliderValue, WideRangesDoNotOverflow)
{
    SliderOnWindow f;
    // Max - Min here is 4,000,000,000, which is beyond a 32-bit int. The arrow must still reach
    // both ends.
    f.range(-2000000000, 2000000000, 0);
    f.slider->setValue(2000000000);
    EXPECT_EQ(f.slider->Value(), 2000000000);
    EXPECT_EQ(f.slider->arrowGeometry().right(), 296);
    f.slider->setValue(-2000000000);
    EXPECT_EQ(f.slider->Value(), -2000000000);
    EXPECT_EQ(f.slider->arrowGeometry().left(), 0);
}

TEST(SliderValue, ReSettingALookRepaintsTheGrooveWithoutTellingTheHost)
{
    SliderOnWindow f; // BackColor is the button face, a system colour
    QSignalSpy changed(f.slider, &host::HostedControl::propertyChanged);
    QPalette pal = host::fixedPalette();
    pal.setColor(QPalette::Button, QColor(0, 160, 0));
    QApplication::setPalette(pal);
    // Setting BackColor to its own value repaints the groove with the new palette's button colour.
    // No propertyChanged is expected, since the value did not change.
    f.slider->setBackColor(f.slider->BackColor());
    const QRgb corner = f.slider->image().pixel(1, 1);
    // The fixed palette is restored before the checks, so a failing expectation does not leave the
    // green palette in place for later tests.
    host::applyFixedPalette();
    EXPECT_EQ(corner, qRgb(0, 160, 0));
    EXPECT_EQ(changed.count(), 0);
}
