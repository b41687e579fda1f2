/*
 * Exercises the qelWHEEL spin-wheel control through a fixture that creates it from the registry on
 * a shown form and records every message box instead of showing it. The tests cover several areas:
 * the size and orientation rules, and how drags, held buttons and value changes become Spin and
 * Change signals. They also cover range checks with their messages, the AllowedInput gate, the
 * drawn cylinder and its colour sets, colour adjustment, and property bag round trips. Pixel
 * checks read the control's image along the centre line of wheelArea() and compare it with the
 * picWHEEL strip offset by phase().
 */
#include "BagCases.h"

#include "facetkit/Register.h"
#include "facetkit/WheelDrawing.h"
#include "facetkit/mdlSHPCLR.h"
#include "facetkit/qelWHEEL.h"

#include "host/ControlRegistry.h"
#include "host/MessageBoxService.h"
#include "host/PropertyBag.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a fresh 400 x 300 form named frmTest; wheels made by make() are its children, so
// they are destroyed with the form after the test.
class Wheel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the Facetkit classes so the registry can create Facetkit.qelWHEEL in make().
        facetkit::registerClasses();
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmTest"));
        form->resize(400, 300);
        form->show();
        // Messages are kept as "title|text" and answered with Ok, so a range check neither blocks
        // the test on a dialog nor goes unseen; RangeChecksAndAllowedInput compares against these
        // strings.
        host::setMessageInterceptor([this](const host::MessageRequest& r) {
            messages << r.title + QLatin1Char('|') + r.text;
            return QMessageBox::Ok;
        });
    }
    // The interceptor captures this, so it is cleared before the fixture goes away.
    void TearDown() override { host::setMessageInterceptor({}); }

    // The default 200 x 20 gives a horizontal wheel; the control may change a requested size, as
    // SizesAndOrientation checks.
    qelWHEEL* make(QSize size = QSize(200, 20))
    {
        auto* w =
            qobject_cast<qelWHEEL*>(host::ControlRegistry::create(QStringLiteral("Facetkit.qelWHEEL"), form.get()));
        // This name is the title of the Value range messages.
        w->setObjectName(QStringLiteral("whlTest"));
        w->initProperties();
        w->show();
        w->resize(size);
        return w;
    }

    std::unique_ptr<QWidget> form;
    QStringList messages;
};

// The colour a pixel of the wheel area shows, by its place along the wheel.
QRgb along(const qelWHEEL* w, int i)
{
    // Offset i counts from the wheel area's left edge when horizontal or its top when vertical,
    // sampled on the area's centre line.
    const QRect a = w->wheelArea();
    return w->Orientation() == qelWHEEL::Vertical ? w->image().pixel(a.center().x(), a.top() + i)
                                                  : w->image().pixel(a.left() + i, a.center().y());
}

// Counts places along the wheel whose pixel is one of the strip's lines of a set.
bool fromSet(const qelWHEEL* w, int i, int set)
{
    // True when the wheel's pixel at i equals the strip's pixel in column i, row set + phase().
    const QImage& strip = w->picWHEEL();
    return strip.pixel(i, set + w->phase()) == along(w, i);
}

} // namespace

TEST_F(Wheel, SizesAndOrientation)
{
    const struct {
        QSize given;
        int buttons;
        QSize expected;
        int orientation;
    } cases[] = {
        {{100, 10}, 1, {100, 16}, qelWHEEL::Horizontal}, {{60, 10}, 1, {80, 16}, qelWHEEL::Horizontal},
        {{30, 100}, 1, {30, 150}, qelWHEEL::Vertical},   {{10, 10}, -1, {48, 16}, qelWHEEL::Horizontal},
        {{5, 6}, -1, {16, 48}, qelWHEEL::Vertical},      {{20000, 20000}, 1, {4096, 819}, qelWHEEL::Horizontal},
    };
    // Each case starts from a fresh 200 x 20 wheel. The expectations show the limits: 100 x 10
    // keeps its length but gets a thickness of 16, 60 x 10 grows to 80 long, and 20000 x 20000
    // stops at 4096 long and 819 thick, a fifth of 4096 rounded down.
    for (const auto& c : cases) {
        qelWHEEL* w = make(QSize(200, 20));
        w->setButtonShape(c.buttons);
        w->resize(c.given);
        EXPECT_EQ(w->size(), c.expected) << c.given.width() << "x" << c.given.height();
        EXPECT_EQ(w->Orientation(), c.orientation);
        // The drawn image follows every size change.
        EXPECT_EQ(w->image().size(), w->size());
    }
    // Taking the buttons away shrinks the wheel by a thickness at each end.
    qelWHEEL* w = make(QSize(200, 20));
    // 200 becomes 160: one thickness of 20 is removed at each end.
    w->setButtonShape(qelWHEEL::eBTNShape::NoButtons);
    EXPECT_EQ(w->size(), QSize(160, 20));
    w->setButtonShape(qelWHEEL::eBTNShape::SquareButtons);
    EXPECT_EQ(w->size(), QSize(200, 20));
    // Turning it upright swaps the sides and the direction.
    w->setIncrementDirection(qelWHEEL::RightToLeft);
    // 200 x 20 becomes 20 x 200, and RightToLeft becomes TopToBottom.
    w->setOrientation(qelWHEEL::Vertical);
    EXPECT_EQ(w->size(), QSize(20, 200));
    EXPECT_EQ(w->IncrementDirection(), qelWHEEL::TopToBottom);
}

TEST_F(Wheel, IncrementDirectionMustRunAlongTheWheel)
{
    qelWHEEL* w = make();
    // A vertical direction on a horizontal wheel is ignored and LeftToRight stays; 7 is no
    // direction and leaves RightToLeft; neither raises a message.
    w->setIncrementDirection(qelWHEEL::BottomToTop);
    EXPECT_EQ(w->IncrementDirection(), qelWHEEL::LeftToRight);
    w->setIncrementDirection(qelWHEEL::RightToLeft);
    EXPECT_EQ(w->IncrementDirection(), qelWHEEL::RightToLeft);
    w->setIncrementDirection(7);
    EXPECT_EQ(w->IncrementDirection(), qelWHEEL::RightToLeft);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Wheel, DragTurnsInThreePixelSteps)
{
    qelWHEEL* w = make();
    QSignalSpy spins(w, &qelWHEEL::Spin), changes(w, &qelWHEEL::Change);
    const QPoint start = w->wheelArea().center();
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(9, 0)), w->mapToGlobal(QPointF(start + QPoint(9, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, start + QPoint(9, 0));
    // A 9-pixel drag gives one Spin of +1 per pixel and one Change per three pixels, so Value goes
    // from 50 to 53.
    EXPECT_EQ(spins.size(), 9);
    for (const auto& s : spins)
        EXPECT_EQ(s[0].toInt(), 1);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(w->Value(), 53);
}

TEST_F(Wheel, SpinOverWrapsAtTheEnds)
{
    qelWHEEL* w = make();
    // At Max 100 one step up wraps to Min 0, and one step down wraps back to 100.
    w->setValue(100);
    w->Rotate(qelWHEEL::PixelsPerStep);
    EXPECT_EQ(w->Value(), 0);
    w->Rotate(-qelWHEEL::PixelsPerStep);
    EXPECT_EQ(w->Value(), 100);
    // Without SpinOver, 30 pixels past Max leave the value as it is and raise no Change.
    w->setSpinOver(false);
    QSignalSpy changes(w, &qelWHEEL::Change);
    w->Rotate(30);
    EXPECT_EQ(w->Value(), 100);
    EXPECT_EQ(changes.size(), 0);
}

TEST_F(Wheel, ValueChangesAreAnimatedStepByStep)
{
    qelWHEEL* w = make();
    QSignalSpy spins(w, &qelWHEEL::Spin), changes(w, &qelWHEEL::Change);
    // From the default 50 to 45: five steps, each animated as three Spin signals of -1, so 5
    // Change and 15 Spin.
    w->setValue(45);
    EXPECT_EQ(w->Value(), 45);
    EXPECT_EQ(changes.size(), 5);
    ASSERT_EQ(spins.size(), 15);
    for (const auto& s : spins)
        EXPECT_EQ(s[0].toInt(), -1);
    // Right To Left turns the other way for the same change.
    w->setIncrementDirection(qelWHEEL::RightToLeft);
    spins.clear();
    // 45 to 40 is again 15 spins, now of +1.
    w->setValue(40);
    EXPECT_EQ(w->Value(), 40);
    ASSERT_EQ(spins.size(), 15);
    EXPECT_EQ(spins[0][0].toInt(), 1);
    // The whole 16-bit range at once ends exactly there, without a hang.
    w->setIncrementDirection(qelWHEEL::LeftToRight);
    // Both limits are widened while the value 40 lies inside them; -32768 to 32767 is then 65535
    // steps animated one by one.
    w->setMin(-32768);
    w->setMax(32767);
    w->setValue(-32768);
    w->setValue(32767);
    EXPECT_EQ(w->Value(), 32767);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Wheel, RangeChecksAndAllowedInput)
{
    qelWHEEL* w = make();
    const struct {
        const char* what;
        int value;
        const char* message;
    } cases[] = {
        {"Value", -1, "whlTest|Value must not be less than Min"},
        {"Value", 101, "whlTest|Value must not be greater than Max"},
        {"Max", 49, "SpinWheel|Max must not be less than Value"},
        {"Min", 51, "SpinWheel|Min must not be greater than Value"},
    };
    // setProperty goes through the Qt property system by name; each out-of-range value is refused
    // with one message, titled with the control's name for Value and SpinWheel for Min and Max.
    for (const auto& c : cases) {
        messages.clear();
        w->setProperty(c.what, c.value);
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.message)}) << c.what << " " << c.value;
    }
    // All four were refused, so the defaults 50, 0 and 100 remain.
    EXPECT_EQ(w->Value(), 50);
    EXPECT_EQ(w->Min(), 0);
    EXPECT_EQ(w->Max(), 100);

    messages.clear();
    // FromDevicesOnly drops setter calls without a message.
    w->setAllowedInput(qelWHEEL::FromDevicesOnly);
    w->setValue(60);
    w->setMin(10);
    w->setMax(90);
    EXPECT_EQ(w->Value(), 50);
    EXPECT_EQ(w->Min(), 0);
    EXPECT_EQ(w->Max(), 100);
    EXPECT_TRUE(messages.isEmpty());

    // FromDataOnly ignores a 12-pixel drag and a click on the second button: no Spin, and Value
    // stays 50.
    w->setAllowedInput(qelWHEEL::FromDataOnly);
    QSignalSpy spins(w, &qelWHEEL::Spin);
    const QPoint start = w->wheelArea().center();
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(12, 0)), w->mapToGlobal(QPointF(start + QPoint(12, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, start);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->secondButtonBox().center());
    EXPECT_EQ(spins.size(), 0);
    EXPECT_EQ(w->Value(), 50);
}

TEST_F(Wheel, HeldButtonRepeats)
{
    qelWHEEL* w = make();
    QTest::mousePress(w, Qt::LeftButton, {}, w->secondButtonBox().center());
    EXPECT_EQ(w->Value(), 51); // a press steps at once
    // While held the button shows pressed and hovered; the repeat must add at least two more steps
    // within two seconds.
    EXPECT_EQ(w->buttonState(1), qelWHEEL::ButtonPressed | qelWHEEL::ButtonHover);
    QTRY_VERIFY_WITH_TIMEOUT(w->Value() >= 53, 2000);
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->secondButtonBox().center());
    const short stopped = w->Value();
    // Release leaves only hover because the pointer is still over the button; waiting three repeat
    // intervals shows that the repeating stopped.
    EXPECT_EQ(w->buttonState(1), qelWHEEL::ButtonHover);
    QTest::qWait(3 * qelWHEEL::RepeatIntervalMs); // nothing more may come
    EXPECT_EQ(w->Value(), stopped);
    // The first button steps the other way: one click, one step down.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->firstButtonBox().center());
    EXPECT_EQ(w->Value(), stopped - 1);
}

TEST_F(Wheel, HeldButtonRepeatsWhileThePointerMovesOverIt)
{
    // Moves come faster than the repeat interval: each used to restart the
    // timer, so the held button never repeated.
    qelWHEEL* w = make();
    const QPoint at = w->secondButtonBox().center();
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    const short pressed = w->Value();
    QElapsedTimer held;
    held.start();
    // Each move lands one pixel from the last one, still inside the button, about five per repeat
    // interval; the loop ends after two repeats or two seconds.
    for (int i = 0; w->Value() < pressed + 2 && held.elapsed() < 2000; ++i) {
        const QPoint p = at + QPoint(0, i % 2);
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
        QTest::qWait(qelWHEEL::RepeatIntervalMs / 5);
    }
    EXPECT_GE(w->Value(), pressed + 2);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

TEST_F(Wheel, BiColourQuarterReadFromPixels)
{
    qelWHEEL* w = make(QSize(200, 20));
    w->setWheelElapsed(0x00C08040);
    w->setWheelRemain(0x004080C0);
    w->setBiColourUsage(qelWHEEL::Always);
    // Value 25 of 0..100 puts the split a quarter along: in a 160-pixel area the first 40 pixels
    // come from the elapsed set and the rest from the remain set.
    w->setValue(25);
    const int len = w->wheelArea().width();
    const int quarter = len / 4;
    for (int i = 0; i < len; ++i)
        EXPECT_TRUE(fromSet(w, i, i < quarter ? facetkit::wheel::SetElapsed : facetkit::wheel::SetRemain)) << i;
    // Right to left mirrors it: the first three quarters are remaining and the last quarter is
    // elapsed.
    w->setIncrementDirection(qelWHEEL::RightToLeft);
    const int remaining = len * 3 / 4;
    for (int i = 0; i < len; ++i)
        EXPECT_TRUE(fromSet(w, i, i < remaining ? facetkit::wheel::SetRemain : facetkit::wheel::SetElapsed)) << i;
    // Elapsed blue-ish against remaining orange-ish, in the middle of the cylinder.
    const QRgb elapsed = along(w, len - 2), remain = along(w, len / 2);
    EXPECT_NE(elapsed, remain);
}

TEST_F(Wheel, EqualMinAndMaxDrawsWithoutSplit)
{
    qelWHEEL* w = make();
    w->setBiColourUsage(qelWHEEL::Always);
    // Value goes to 0 first because Max may not be set below the current value 50.
    w->setValue(0);
    w->setMax(0);
    ASSERT_EQ(w->Max(), w->Min());
    const int len = w->wheelArea().width();
    // With no range the whole wheel comes from the plain set, with no split.
    for (int i = 0; i < len; ++i)
        EXPECT_TRUE(fromSet(w, i, facetkit::wheel::SetPlain)) << i;
    // The same from a bag holding inconsistent values.
    host::PropertyBag bag;
    bag.set(QStringLiteral("Min"), std::int16_t(5));
    bag.set(QStringLiteral("Max"), std::int16_t(5));
    // Value 300 lies outside 5..5, yet reading the bag keeps it, as the next check expects.
    bag.set(QStringLiteral("Value"), std::int16_t(300));
    bag.set(QStringLiteral("BiColourUsage"), std::int32_t(3));
    qelWHEEL* other = make();
    other->readProperties(bag);
    EXPECT_EQ(other->Value(), 300);
    // Turning such a wheel must still leave an image.
    other->Rotate(-30);
    EXPECT_FALSE(other->image().isNull());
}

TEST_F(Wheel, CylinderLitFromItsLeadingSide)
{
    qelWHEEL* w = make(QSize(30, 300));
    // With notches hidden only the shading is sampled, and brightness falls from top to bottom.
    w->setHideNotches(true);
    ASSERT_EQ(w->Orientation(), qelWHEEL::Vertical);
    const int len = w->wheelArea().height();
    const int top = qGray(along(w, 2)), middle = qGray(along(w, len / 2)), bottom = qGray(along(w, len - 3));
    EXPECT_GT(top, middle);
    EXPECT_GT(middle, bottom);
    // Notches shade the surface: a notched wheel has darker single pixels.
    w->setHideNotches(false);
    int darker = 0;
    // Counts pixels in the first half that are more than 40 grey levels darker than the pixel
    // before.
    for (int i = 1; i < len / 2; ++i)
        darker += qGray(along(w, i)) + 40 < qGray(along(w, i - 1));
    EXPECT_GT(darker, 3);
}

TEST(WheelColour, GreyGainsSaturation)
{
    using namespace mdlSHPCLR;
    const OleColour grey = host::oleRgb(128, 128, 128);
    // Grey 128 gets a saturation near 60; black is lifted to a luminance of at least 150 and white
    // brought down to at most 201, on RgbToHls's scale.
    const OleColour adjusted = facetkit::wheel::AdjustWheelColour(grey);
    EXPECT_NE(adjusted, grey);
    EXPECT_NEAR(RgbToHls(adjusted).Saturation, 60, 1);
    // Dark and pale colours are brought into the shading's range.
    EXPECT_GE(RgbToHls(facetkit::wheel::AdjustWheelColour(0)).Luminance, 150);
    EXPECT_LE(RgbToHls(facetkit::wheel::AdjustWheelColour(0x00FFFFFF)).Luminance, 201);
}

TEST_F(Wheel, BagKeepsOrder)
{
    qelWHEEL* w = make();
    w->setHideNotches(true);
    w->setSpinOver(false);
    w->setValue(70);
    host::PropertyBag bag;
    // The bag then holds exactly these four names in this order, and a fresh wheel that reads it
    // takes the values back.
    w->writeProperties(bag);
    EXPECT_EQ(bag.names(), (QStringList{QStringLiteral("BevelHeight"), QStringLiteral("HideNotches"),
                                        QStringLiteral("SpinOver"), QStringLiteral("Value")}));
    qelWHEEL* other = make();
    other->readProperties(bag);
    EXPECT_TRUE(other->HideNotches());
    EXPECT_FALSE(other->SpinOver());
    EXPECT_EQ(other->Value(), 70);
}

TEST_F(Wheel, EveryPropertyRoundTripsThroughTheBag)
{
    using host::Colour;
    // Each case gives a property, a value unlike its default, and the default expected when it is
    // missing, or std::nullopt where the comment explains why no fixed default applies.
    const std::vector<BagCase> cases = {
        {"AllowedInput", std::int32_t(1), std::int32_t(3)},
        {"ArrowColour", Colour{0x000000FF}, Colour{host::SysColour::ButtonText}},
        {"ArrowHover", Colour{0x0000FF00}, Colour{host::SysColour::HighlightText}},
        {"BackColour", Colour{0x0080C0E0}, Colour{host::SysColour::ButtonFace}},
        {"BevelAutoAdjust", false, true},
        {"BevelHeight", std::int16_t(4), std::nullopt}, // the automatic bevel is drawn anew
        {"BiColourUsage", std::int32_t(3), std::int32_t(2)},
        {"ButtonShape", std::int32_t(2), std::int32_t(1)},
        {"FrameShape", std::int32_t(3), std::int32_t(2)},
        {"HideNotches", true, false},
        {"IncrementDirection", std::int32_t(3), std::int32_t(0)},
        {"Max", std::int16_t(10), std::int16_t(100)},
        {"Min", std::int16_t(-10), std::int16_t(0)},
        {"Orientation", std::int32_t(1), std::nullopt}, // follows the control's shape
        {"SpinOver", false, true},
        {"Value", std::int16_t(5), std::int16_t(50)},
        {"WheelElapsed", Colour{0x00E0A060}, Colour{host::SysColour::ButtonFace}},
        {"WheelRemain", Colour{0x00FF00FF}, Colour{host::SysColour::HighlightText}},
    };
    // The stored orientation stands on a control of its shape.
    expectRoundTrip(*make(QSize(30, 150)), cases);
    // On the default 200 x 20 shape a missing Orientation comes out horizontal.
    qelWHEEL* horizontal = make();
    expectMissingDefaults(*horizontal, cases);
    EXPECT_EQ(horizontal->Orientation(), qelWHEEL::Horizontal);
}
