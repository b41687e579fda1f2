#include "SliderFixture.h"

#include "host/InputCodes.h"

#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using sliderctl::rkSLIDER;

namespace {

// Real input goes through the window, so the toolkit's own routing (and its
// implicit grab of the pressed widget) decides who gets each event.
struct Window : SliderOnWindow {
    explicit Window(QSize size = {297, 25}) : SliderOnWindow(size, {50, 40}, {400, 380})
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QWindow* handle() const { return window->windowHandle(); }
    QPoint onSlider(QPoint p) const { return slider->mapTo(window.get(), p); }
    QPoint arrowCentre() const { return onSlider(slider->arrowGeometry().center()); }
};

struct MouseLog {
    int downs = 0, ups = 0;
    float lastX = 0, lastY = 0;
    short lastButton = 0;
    explicit MouseLog(rkSLIDER* s)
    {
        QObject::connect(s, &rkSLIDER::MouseDown, [this](short& b, short&, float& x, float& y) {
            ++downs, lastButton = b, lastX = x, lastY = y;
        });
        QObject::connect(s, &rkSLIDER::MouseUp,
                         [this](short& b, short&, float& x, float& y) { ++ups, lastButton = b, lastX = x, lastY = y; });
    }
};

} // namespace

TEST(SliderInput, DragBeyondBothEndsGivesMaxAndMinAndKeepsTheArrowInside)
{
    Window w;
    w.mainWindowSettings(29);
    MouseLog log(w.slider);
    const QPoint start = w.arrowCentre();

    QTest::mousePress(w.handle(), Qt::LeftButton, {}, start);
    EXPECT_TRUE(w.slider->Dragging());
    EXPECT_EQ(log.downs, 1);
    EXPECT_EQ(w.slider->Value(), 29); // a press on the arrow does not move it

    QTest::mouseMove(w.handle(), w.onSlider({200, 12}));
    EXPECT_EQ(w.slider->Value(), w.slider->XToValue(200 * 15));
    QTest::mouseMove(w.handle(), w.onSlider({340, 200})); // far right of and below the control
    EXPECT_EQ(w.slider->Value(), 50);
    EXPECT_EQ(w.slider->arrowGeometry().right(), 296);
    QTest::mouseMove(w.handle(), w.onSlider({-45, -30})); // far left of and above it
    EXPECT_EQ(w.slider->Value(), 8);
    EXPECT_EQ(w.slider->arrowGeometry().left(), 0);
    EXPECT_GE(w.changes, 3);

    QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, w.onSlider({-45, -30}));
    EXPECT_FALSE(w.slider->Dragging());
    EXPECT_EQ(log.ups, 1);
    EXPECT_EQ(w.slider->Value(), 8);
    // Arrow events carry the arrow's left/top plus the pointer's offset, in twips.
    EXPECT_FLOAT_EQ(log.lastX, -45 * 15.f);
    EXPECT_FLOAT_EQ(log.lastY, -30 * 15.f);
}

TEST(SliderInput, ReleaseOnTheGrooveMovesTheArrowForAnyButton)
{
    // button, classic button code
    struct Case {
        Qt::MouseButton button;
        short code;
    };
    for (Case c : {Case{Qt::LeftButton, 1}, Case{Qt::RightButton, 2}}) {
        Window w;
        w.mainWindowSettings(8);
        MouseLog log(w.slider);
        int clicks = 0;
        QObject::connect(w.slider, &rkSLIDER::Click, [&] { ++clicks; });
        QTest::mousePress(w.handle(), c.button, {}, w.onSlider({200, 20}));
        EXPECT_EQ(w.slider->Value(), 8); // nothing moves on the press
        QTest::mouseRelease(w.handle(), c.button, {}, w.onSlider({200, 20}));
        EXPECT_EQ(w.slider->Value(), w.slider->XToValue(200 * 15));
        EXPECT_EQ(w.changes, 1);
        EXPECT_EQ(w.slider->arrowGeometry().center().x(), 200 - 1); // centred on the pointer (16 px arrow)
        EXPECT_EQ(log.lastButton, c.code);
        EXPECT_FLOAT_EQ(log.lastX, 3000.f);
        EXPECT_EQ(clicks, c.button == Qt::LeftButton ? 1 : 0);
    }
}

TEST(SliderInput, KeysStepTheValue)
{
    // key, modifiers, classic code seen by KeyDown, zero the code in KeyDown, start, expected
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        short code;
        bool zero;
        int start;
        int expected;
    };
    // The main window's range is 8..50: a page is a tenth of it, 4.
    for (Case c : {Case{Qt::Key_Left, {}, 37, false, 20, 19}, Case{Qt::Key_Down, {}, 40, false, 20, 19},
                   Case{Qt::Key_Right, {}, 39, false, 20, 21}, Case{Qt::Key_Up, {}, 38, false, 20, 21},
                   Case{Qt::Key_Home, {}, 36, false, 20, 8}, Case{Qt::Key_End, {}, 35, false, 20, 50},
                   Case{Qt::Key_Home, {}, 36, false, 8, 8}, Case{Qt::Key_End, {}, 35, false, 50, 50},
                   Case{Qt::Key_PageUp, {}, 33, false, 20, 24}, Case{Qt::Key_PageDown, {}, 34, false, 20, 16},
                   Case{Qt::Key_PageUp, {}, 33, false, 48, 50}, Case{Qt::Key_PageDown, {}, 34, false, 10, 8},
                   // Shift alone steps nothing (Shift+Tab leaves the slider as it was),
                   // and neither do letters, digits or the space bar: typing into the
                   // wrong window must not raise the passes.
                   Case{Qt::Key_Shift, {}, 16, false, 20, 20}, Case{Qt::Key_Control, {}, 17, false, 20, 20},
                   Case{Qt::Key_A, {}, 65, false, 20, 20}, Case{Qt::Key_Space, {}, 32, false, 20, 20},
                   Case{Qt::Key_5, {}, 53, false, 20, 20}, Case{Qt::Key_Return, {}, 13, false, 20, 20},
                   // A host that zeroes the code in KeyDown stops the step.
                   Case{Qt::Key_Left, {}, 37, true, 20, 20}, Case{Qt::Key_Right, {}, 39, false, 50, 50},
                   Case{Qt::Key_Left, {}, 37, false, 8, 8}}) {
        Window w;
        w.mainWindowSettings(c.start);
        short seen = -1;
        QObject::connect(w.slider, &rkSLIDER::KeyDown, [&](short& code, short&) {
            seen = code;
            if (c.zero)
                code = 0;
        });
        QTest::keyClick(w.slider, c.key, c.mods);
        EXPECT_EQ(seen, c.code) << c.key;
        EXPECT_EQ(w.slider->Value(), c.expected) << c.key;
        EXPECT_EQ(w.changes, c.expected == c.start ? 0 : 1) << c.key;
    }
}

TEST(SliderInput, FocusFrameOnTabInAndGoneAfterResize)
{
    const QColor shadow(128, 128, 128);
    for (bool focusRect : {true, false}) {
        Window w;
        auto* before = new QLineEdit(w.window.get()); // focus starts here, the slider is next in the tab chain
        QWidget::setTabOrder(before, w.slider);
        before->show();
        w.mainWindowSettings();
        w.slider->setFocusRect(focusRect);
        w.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        EXPECT_EQ(w.slider->image().pixelColor(0, 0), QColor(192, 192, 255));

        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(w.slider->hasFocus());
        EXPECT_EQ(w.slider->image().pixelColor(0, 0) == shadow, focusRect);

        w.slider->resize(298, 25); // repainted without the frame, focus kept
        EXPECT_TRUE(w.slider->hasFocus());
        EXPECT_NE(w.slider->image().pixelColor(0, 0), shadow);
    }
}
