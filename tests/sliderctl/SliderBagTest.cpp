/*
 * Checks how rkSLIDER saves itself to a host::PropertyBag and loads itself back, what its built-in
 * arrow picture looks like, and that the class is registered and reachable through Qt's property
 * system. Every test builds its sliders with SliderOnWindow, whose changes counter records each
 * Change signal. The bag tests write a bag from one slider and read it into a second. The load
 * tests compare what readProperties keeps with what the setters would have done.
 */
#include "SliderFixture.h"

#include "host/ControlRegistry.h"
#include "host/FormLayout.h"
#include "sliderctl/ArrowPicture.h"
#include "sliderctl/Register.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

using host::PropertyBag;
using sliderctl::rkSLIDER;

TEST(SliderBag, NewControlWritesOnlyItsArrow)
{
    // The built-in arrow is a new control's, but a bag without an arrow means
    // none: a new control stores its arrow so that it comes back.
    SliderOnWindow f;
    PropertyBag bag;
    f.slider->writeProperties(bag);
    EXPECT_EQ(bag.names(), QStringList{QStringLiteral("ArrowPicture")});
    SliderOnWindow g;
    // Reading that bag into a second fresh control must give back the built-in picture, not the
    // null picture that a bag without an arrow gives.
    g.slider->readProperties(bag);
    EXPECT_EQ(g.slider->ArrowPicture(), sliderctl::builtInArrowPicture());
}

TEST(SliderBag, BuiltInArrowIsAnOpaqueNavySquareLitFromTheUpperLeft)
{
    const QImage arrow = sliderctl::builtInArrowPicture();
    // ASSERT rather than EXPECT, so the fixed pixel reads below never go outside a wrongly sized
    // image.
    ASSERT_EQ(arrow.size(), QSize(16, 16));
    EXPECT_FALSE(arrow.hasAlphaChannel());
    const QRgb navy = qRgb(0, 0, 128), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);
    const struct {
        int x, y;
        QRgb colour;
    } pixels[] = {
        {0, 0, blue}, {15, 0, blue},  {0, 15, blue},  {15, 15, black}, // corners
        {7, 0, blue}, {0, 7, blue},   {7, 15, black}, {15, 7, black},  // edges
        {1, 1, navy}, {14, 14, navy}, {7, 7, navy},   {1, 14, navy},   // inside
    };
    // The top and left edges are blue, the bottom and right edges black and the inside navy.
    // Corners (15,0) and (0,15) take the light colour, so (15,15) is the only black corner.
    for (const auto& p : pixels)
        EXPECT_EQ(arrow.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(SliderBag, BagWithoutAnArrowShowsNoneAndKeepsTheElementsSize)
{
    SliderOnWindow f;
    PropertyBag bag;
    // Any property other than the arrow makes a bag that stands for a control with no arrow.
    bag.set("Value", std::int32_t(50));
    f.slider->readProperties(bag);
    EXPECT_TRUE(f.slider->ArrowPicture().isNull());
    // The null picture does not shrink the arrow's geometry: it keeps the 16 x 16 of the built-in
    // picture.
    EXPECT_EQ(f.slider->arrowGeometry().size(), QSize(16, 16));
    PropertyBag again;
    f.slider->writeProperties(again);
    // A null arrow is written as absence, so this bag reads back the same way the first one did.
    EXPECT_FALSE(again.contains(QStringLiteral("ArrowPicture")));
}

TEST(SliderBag, RoundTripKeepsTheOrderAndValues)
{
    SliderOnWindow f;
    rkSLIDER& s = *f.slider;
    QImage cursor(8, 8, QImage::Format_ARGB32);
    cursor.fill(Qt::red);
    QImage arrow(12, 10, QImage::Format_ARGB32);
    arrow.fill(Qt::green);
    // Set in another order than the bag's.
    s.setHighlightColor(0x80000014);
    s.setShadowColor(0x00112233);
    s.setArrowPicture(arrow);
    s.setMax(50);
    s.setMin(8);
    s.setValue(29);
    s.setMousePointer(99);
    s.setMouseIcon(cursor);
    s.setEnabled(false);
    s.setBackColor(0x00FFC0C0);
    s.setFocusRect(true);
    s.setTicks(50);

    PropertyBag bag;
    s.writeProperties(bag);
    // The bag follows the control's fixed property order, not the order in which the setters above
    // were called.
    EXPECT_EQ(bag.names(), QStringList({"Ticks", "FocusRect", "BackColor", "Enabled", "MouseIcon", "MousePointer",
                                        "Min", "Max", "Value", "ArrowPicture", "ShadowColor", "HighlightColor"}));
    // Each property keeps its own variant type, for example MousePointer as a 16-bit integer,
    // colours as host::Colour and the arrow as host::Picture. The JSON round trip must bring back
    // these same types for the two bags to compare equal.
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(*bag.find("Ticks")));
    EXPECT_TRUE(std::holds_alternative<bool>(*bag.find("FocusRect")));
    EXPECT_TRUE(std::holds_alternative<host::Colour>(*bag.find("BackColor")));
    EXPECT_TRUE(std::holds_alternative<std::int16_t>(*bag.find("MousePointer")));
    EXPECT_TRUE(std::holds_alternative<host::Picture>(*bag.find("ArrowPicture")));

    // Through the layout file's JSON and back into a fresh control.
    const auto json = PropertyBag::fromJson(bag.toJson());
    ASSERT_TRUE(json.has_value());
    SliderOnWindow g;
    g.slider->readProperties(*json);
    PropertyBag again;
    g.slider->writeProperties(again);
    EXPECT_EQ(again, bag);
    EXPECT_EQ(g.slider->Value(), 29);
    // The arrow's geometry takes the 12 x 10 size of the loaded picture.
    EXPECT_EQ(g.slider->arrowGeometry().size(), QSize(12, 10));
    EXPECT_FALSE(g.slider->Enabled());
    // Loading raises no Change, because 29 is a value the placement keeps.
    EXPECT_EQ(g.changes, 0);
}

TEST(SliderBag, LoadSkipsTheSettersChecksAndCorrectsByPlacement)
{
    // Ticks, Min, Max, Value in the bag; Value after load; Changes during load
    struct Case {
        int ticks;
        int min;
        int max;
        int value;
        int loaded;
        int changes;
    };
    // Traced cases: -5 ticks are kept as read, although the setter stores 0. On 0..1000 the value
    // 501 loads as 500, and on 0..100 the value 200 loads as 100, each with one Change. With Min
    // equal to Max the value 7 stays outside the range. In the inverted 50..8 range the value 20
    // becomes 8.
    for (Case c : {Case{-5, 0, 1000, 501, 500, 1}, Case{50, 8, 50, 29, 29, 0}, Case{10, 0, 100, 200, 100, 1},
                   Case{10, 5, 5, 7, 7, 0} /* zero range: no placement */,
                   Case{10, 50, 8, 20, 8, 1} /* an inverted range is kept as read */}) {
        PropertyBag bag;
        bag.set("Ticks", std::int32_t(c.ticks));
        bag.set("Min", std::int32_t(c.min));
        bag.set("Max", std::int32_t(c.max));
        bag.set("Value", std::int32_t(c.value));
        SliderOnWindow f;
        f.slider->readProperties(bag);
        EXPECT_EQ(f.slider->Ticks(), c.ticks);
        EXPECT_EQ(f.slider->Min(), c.min);
        EXPECT_EQ(f.slider->Max(), c.max);
        EXPECT_EQ(f.slider->Value(), c.loaded) << c.value;
        EXPECT_EQ(f.changes, c.changes) << c.value;
        f.slider->resize(120, 30); // resizing places again; a zero range is skipped there too
        f.slider->resize(30, 120);
        f.slider->setValue(c.value);
        // Whatever was loaded, the arrow must stay at least partly inside the control in both
        // orientations.
        EXPECT_TRUE(f.slider->arrowGeometry().intersects(f.slider->rect()));
    }
}

TEST(SliderBag, RegisteredAndReachableByPropertyName)
{
    // A second call is harmless: creation by class id still works after it.
    sliderctl::registerClasses();
    sliderctl::registerClasses();
    std::unique_ptr<QWidget> w(host::ControlRegistry::create("rkSLIDERCTL.rkSLIDER"));
    auto* s = qobject_cast<rkSLIDER*>(w.get());
    ASSERT_NE(s, nullptr);
    // initProperties gives the control its defaults before any property is written. The
    // ArrowPicture check at the end reads one of them.
    s->initProperties();
    QStringList changed;
    // Each propertyChanged name is collected, so the order in which the setters report can be
    // checked.
    QObject::connect(s, &host::HostedControl::propertyChanged, [&](const QString& n) { changed << n; });
    struct Case {
        const char* name;
        QVariant value;
    };
    for (const Case& c :
         {Case{"BackColor", 0x00FFC0C0u}, Case{"Enabled", false}, Case{"MousePointer", QVariant::fromValue(host::MousePointers::Cross)}, Case{"Max", 50},
          Case{"Min", 8}, Case{"Value", 29}, Case{"Ticks", 50}, Case{"ShadowColor", 0x00101010u},
          Case{"FocusRect", true}, Case{"HighlightColor", 0x80000014u}}) {
        // Each property is looked up by name in the meta-object, written through QMetaProperty,
        // and must read back as the same QVariant.
        const int i = s->metaObject()->indexOfProperty(c.name);
        ASSERT_GE(i, 0) << c.name;
        const QMetaProperty p = s->metaObject()->property(i);
        EXPECT_TRUE(p.write(s, c.value)) << c.name;
        EXPECT_EQ(p.read(s), c.value) << c.name;
    }
    // Min 8 lifts Value 0 through the Value setter before Min reports itself.
    EXPECT_EQ(changed, QStringList({"BackColor", "Enabled", "MousePointer", "Max", "Value", "Min", "Value", "Ticks",
                                    "ShadowColor", "FocusRect", "HighlightColor"}));
    // ArrowPicture was never written above, yet it still reads as the built-in image.
    EXPECT_EQ(s->property("ArrowPicture").value<QImage>(), sliderctl::builtInArrowPicture());
}

TEST(SliderBag, HandleIsTheWindowTheSliderIsDrawnIn)
{
    SliderOnWindow f;
    f.window->show();
    // hwnd is the native id of the top window the slider is drawn in. The window is shown first so
    // that a native id exists.
    EXPECT_EQ(f.slider->property("hwnd").toInt(), static_cast<int>(f.window->effectiveWinId()));
    EXPECT_NE(f.slider->property("hwnd").toInt(), 0);
    // Asking for the handle must not turn the slider into a native child window of its own.
    EXPECT_FALSE(f.slider->testAttribute(Qt::WA_NativeWindow));
}
