/*
 * Exercises the qelBUTTON control with Google Test. Each test makes buttons on a shown form
 * through the fixture's make, then drives them with QTest key and mouse events or real pointer
 * moves, and checks the signals raised, the state flags, the rendered images and the stored
 * properties. The pixel helpers at the top look for an exact colour, or for smoothed caption ink
 * measured against the face grey, inside a rectangle. pointAt and pointAway move the real pointer
 * and wait until the move has arrived, so hover checks must follow them. MouseLog keeps the
 * reference arguments of the mouse signals, which a signal spy cannot hold.
 */
#include "TestPictures.h"
#include "facetkit/Register.h"
#include "facetkit/mdlSHPCLR.h"
#include "facetkit/qelBUTTON.h"

#include "host/ControlRegistry.h"
#include "host/MessageBoxService.h"
#include "TextInk.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Looks for an exact pixel match. A null rectangle means the whole image; any other rectangle is
// first clipped to the image, so no pixel outside it is read. An empty overlap leaves both loops
// unrun and gives false.
bool imageHas(const QImage& img, QRgb colour, QRect within = QRect())
{
    // Intersection clips the area: for example, QRect(-5, 0, 10, 10) on a 75 x 25 image scans only
    // x 0..4 and y 0..9.
    const QRect r = within.isNull() ? img.rect() : within & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) == colour)
                return true;
    return false;
}

// Captions are smoothed: a text pixel blends the caption colour into the
// face. Ink is a pixel at least StrongInk of the way from `back` to `fore`.
using textink::coverage;
using textink::StrongInk;
// The opaque 192 grey that the disabled test names as the face. It is the default background for
// the ink measures, so a caption drawn over any other face needs its own back colour.
constexpr QRgb Face = 0xFFC0C0C0u;

// An exact fore pixel counts as ink. A faint edge blend that stays close to back does not.
bool isInk(QRgb p, QRgb fore, QRgb back = Face) { return coverage(p, fore, back) >= StrongInk; }

// Unlike imageHas, this helper gives no meaning to a null rectangle. QRect() intersected with the
// image is empty, so nothing is scanned and the result is false. Callers therefore always pass a
// real caption rectangle.
bool imageHasInk(const QImage& img, QRgb fore, QRect within, QRgb back = Face)
{
    const QRect r = within & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isInk(img.pixel(x, y), fore, back))
                return true;
    return false;
}

// Adds up how much ink an area holds, not just whether any is there. The caption test uses the sum
// to show that "&Go" carries more ink than "Go" (the underline). Each pixel is clamped to 0..1, so
// a pixel beyond fore or past back counts as at most one full pixel and never as a negative one.
double inkSum(const QImage& img, QRgb fore, QRect within, QRgb back = Face)
{
    const QRect r = within & img.rect();
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += std::clamp(coverage(img.pixel(x, y), fore, back), 0.0, 1.0);
    return sum;
}

// A shown form holding buttons, the pointer parked away from it.
class BevelButton : public ::testing::Test {
protected:
    // Runs before every test. The form is a 300 x 200 top-level widget at 100,100. Every button is
    // placed inside it, and the real pointer starts on screen at 5,5, outside the form.
    void SetUp() override
    {
        // The class is registered before make asks the control registry for "Facetkit.qelBUTTON"
        // by name.
        facetkit::registerClasses();
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmTest"));
        form->setGeometry(100, 100, 300, 200);
        // Mouse tracking lets the form receive moves with no button held. pointAway depends on
        // those moves reaching the filter.
        form->setMouseTracking(true);
        // The filter below only records moves. It never stops them from reaching the form.
        form->installEventFilter(&formPointer);
        form->show();
        QCursor::setPos(QPoint(5, 5));
    }
    // Clears any message interceptor a test installed. Those lambdas capture test locals by
    // reference and must not outlive the test.
    void TearDown() override { host::setMessageInterceptor({}); }

    // Defaults to a 75 x 25 button at 10,10 on the form. It is created by registered name, so it
    // goes through the same path a host would use.
    qelBUTTON* make(QWidget* parent = nullptr, QRect geometry = QRect(10, 10, 75, 25), int behaviour = 0)
    {
        auto* b = qobject_cast<qelBUTTON*>(
            host::ControlRegistry::create(QStringLiteral("Facetkit.qelBUTTON"), parent ? parent : form.get()));
        // The pre-increment numbers buttons from btnTest1 upward, giving each button in a test a
        // distinct name. The first test shows that the new caption takes this name.
        b->setObjectName(QStringLiteral("btnTest%1").arg(++made));
        // Property defaults are set only after the name exists and before behaviour and geometry
        // are applied.
        b->initProperties();
        b->setBehaviour(behaviour);
        b->setGeometry(geometry);
        b->show();
        return b;
    }
    // Moves the real pointer onto the button and waits until the button has
    // seen it there (on a display server the warp arrives asynchronously).
    void pointAt(qelBUTTON* b, QPoint local)
    {
        bool seen = false;
        // The button is the context object, so the lambda runs on the button's own MouseMove. It
        // matches either the exact local point or the point two pixels less, which is what a held
        // button reports.
        const auto watch = QObject::connect(b, &qelBUTTON::MouseMove, b, [&](short&, short&, float& x, float& y) {
            const QPointF at(x, y);
            seen = seen || at == QPointF(local) || at == QPointF(local - QPoint(2, 2)); // pressed: minus 2
        });
        // A real pointer warp. On a display server the move may arrive only after later event
        // processing, hence the wait below.
        QCursor::setPos(b->mapToGlobal(local));
        // Waits up to one second. EXPECT, not ASSERT, lets a slow display fail this check without
        // aborting the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 1000));
        // The lambda captures the locals seen and local by reference. It must be disconnected
        // before they go out of scope, or a later move would write into a dead stack frame.
        QObject::disconnect(watch);
    }
    // Parks the pointer on the bare form and waits until the form has seen it
    // there, so that a later move back is a move again.
    void pointAway()
    {
        // 250,180 on the 300 x 200 form lies clear of every button the tests place there.
        const QPoint away = form->mapToGlobal(QPoint(250, 180));
        // Resets last so the wait can only succeed on a move the form receives after this call,
        // not on an earlier one.
        formPointer.last = QPoint();
        QCursor::setPos(away);
        EXPECT_TRUE(QTest::qWaitFor([&] { return formPointer.last == away; }, 1000));
    }

    // Event filter installed on the form in SetUp. It records the global position of the latest
    // move the form received.
    struct PointerWatch : QObject {
        QPoint last;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseMove)
                last = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            // Returning false passes every event on to the form unchanged.
            return false;
        }
    } formPointer;

    std::unique_ptr<QWidget> form;
    int made = 0;
};

// Records a mouse event's arguments (they are references, which a signal
// spy cannot hold).
struct MouseLog {
    // Plain copies taken at emission time, so later changes by other handlers to the referenced
    // arguments do not alter the record.
    struct Entry {
        short button, shift;
        float x, y;
    };
    QList<Entry> entries;
    // Takes a pointer to one of the four-argument mouse signals. The button is the connection's
    // context, so recording stops when the button is destroyed.
    void attach(qelBUTTON* b, void (qelBUTTON::*signal)(short&, short&, float&, float&))
    {
        QObject::connect(b, signal, b, [this](short& button, short& shift, float& x, float& y) {
            entries.append({button, shift, x, y});
        });
    }
    qsizetype count() const { return entries.size(); }
};

constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;

} // namespace

// Checks a fresh button's defaults: the caption is the object name, the bevel height is automatic,
// and the raised picture matches the widget size. Enum member names can be looked up by enum name
// and index. It also checks the named child poll timer and its interval.
TEST_F(BevelButton, NewButtonTakesItsNameAndTheAutomaticBevel)
{
    qelBUTTON* b = make();
    EXPECT_EQ(b->Caption(), b->objectName());
    EXPECT_EQ(b->BevelHeight(), 4); // 75 x 25 rounded rectangle: D 12, R 6
    EXPECT_EQ(b->picRAISED().size(), QSize(75, 25));
    EXPECT_EQ(qelBUTTON::memberName("eShape", 2), QStringLiteral("Rounded Rectangle"));
    EXPECT_EQ(qelBUTTON::memberName("eMouseKeys", 6), QStringLiteral("Middle and Right"));
    EXPECT_EQ(qelBUTTON::members("eJustify").size(), 9u);
    const auto* poll = b->findChild<QTimer*>(QStringLiteral("tmrRCB"));
    // ASSERT stops here if the timer is missing, before the next line dereferences the pointer.
    ASSERT_NE(poll, nullptr);
    EXPECT_EQ(poll->interval(), 125);
}

TEST_F(BevelButton, DoubleClickAndKeysPassThrough)
{
    qelBUTTON* b = make();
    QSignalSpy clicks(b, &qelBUTTON::Click), doubles(b, &qelBUTTON::DblClick);
    // What a display sends for a double click: press, release, double click, release.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(clicks.count(), 1); // the double click replaces the second click

    // Records KeyDown as code and shift, KeyPress as its character, and KeyUp as the negated code,
    // so the order of all three kinds shows in a single list.
    QList<int> keys;
    QObject::connect(b, &qelBUTTON::KeyDown, b, [&](short& code, short& shift) { keys << code << shift; });
    QObject::connect(b, &qelBUTTON::KeyPress, b, [&](short& ascii) { keys << ascii; });
    QObject::connect(b, &qelBUTTON::KeyUp, b, [&](short& code, short&) { keys << -code; });
    b->setFocus();
    // QTest presses the Control key before A and releases it after. The list therefore opens with
    // the modifier's own KeyDown, and its KeyUp comes last.
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Space);
    // Traced: 17,2 is the modifier's KeyDown with shift 2. Then come 65,2 for A with Ctrl still
    // held, KeyPress 'a' lowercase, KeyUp -65 and the modifier's KeyUp -17. The space then gives
    // KeyDown 32 with shift 0, KeyPress ' ' and KeyUp -32.
    EXPECT_EQ(keys, (QList<int>{17, 2, 65, 2, 'a', -65, -17, 32, 0, ' ', -32}));
    EXPECT_EQ(clicks.count(), 2); // Ctrl+A clicks nothing; the space bar clicks
}

TEST_F(BevelButton, SpacePressesOnKeyDownAndClicksOnRelease)
{
    // Behaviour 0 keeps no Value after a press, while behaviours 1 and 2 keep it set.
    const struct {
        int behaviour;
        bool valueAfter;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        qelBUTTON* b = make(nullptr, QRect(10, 10, 75, 25), c.behaviour);
        QSignalSpy clicks(b, &qelBUTTON::Click);
        b->setFocus();
        // Focus is confirmed before the key goes in. The next test shows that losing focus while
        // the space bar is down cancels the press.
        ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 1000));
        QTest::keyPress(b, Qt::Key_Space);
        EXPECT_TRUE(b->state() & qelBUTTON::StatePressed); // sunken while held
        EXPECT_EQ(clicks.count(), 0);
        QTest::keyRelease(b, Qt::Key_Space);
        EXPECT_EQ(clicks.count(), 1); // one Click, none from the Value change
        EXPECT_EQ(b->Value(), c.valueAfter);
        // A button holding its Value stays drawn sunken, so the pressed flag matches valueAfter.
        EXPECT_EQ(bool(b->state() & qelBUTTON::StatePressed), c.valueAfter);
        // Return clicks at once; a check button toggles back.
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 2);
        // Deleted each round so that the next case's button, made at the same place, is the only
        // button there.
        delete b;
    }
}

// Runs four cases that must each produce no Click: focus lost mid-press, a modified space, a
// swallowed key and a disabled button. They share one spy, so the single count at the end covers
// all of them.
TEST_F(BevelButton, KeyPressesThatClickNothing)
{
    qelBUTTON* b = make();
    qelBUTTON* other = make(nullptr, QRect(10, 60, 75, 25));
    QSignalSpy clicks(b, &qelBUTTON::Click);
    b->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 1000));
    // The focus leaving while the space bar is down: the button comes up unclicked.
    QTest::keyPress(b, Qt::Key_Space);
    // Focus moves while the space bar is held. The check shows that this clears the pressed flag.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 1000));
    EXPECT_FALSE(b->state() & qelBUTTON::StatePressed);
    // The release arrives after the button has lost focus, and it must not produce a late Click.
    QTest::keyRelease(b, Qt::Key_Space);
    // A held key repeats its KeyDown, not the press; a modifier makes it no press.
    b->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 1000));
    QTest::keyClick(b, Qt::Key_Space, Qt::ShiftModifier);
    // A handler that swallows the key (KeyCode 0) keeps it from pressing.
    const auto swallow = QObject::connect(b, &qelBUTTON::KeyDown, b, [](short& code, short&) { code = 0; });
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Return);
    // Disconnected so that the disabled case below is tested on its own.
    QObject::disconnect(swallow);
    // Disabled: the keys pass through and press nothing.
    b->setEnabled(false);
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(BevelButton, FocusDrawsADottedMarkInsideTheBevel)
{
    qelBUTTON* b = make();
    // The stored colour keeps red in its low byte, while the image is ARGB. That is why 0x000000C8
    // is drawn as 0xFFC80000.
    b->setCaptionColour(0x000000C8u); // red
    const QImage unfocused = b->image();
    // The mark's top-left corner lies FocusInset pixels inside the bevel. With the automatic bevel
    // of 4 on this 75 x 25 button, that is 4 + FocusInset.
    const int inset = b->BevelHeight() + qelBUTTON::FocusInset;
    EXPECT_NE(unfocused.pixel(inset, inset), 0xFFC80000u);
    // Focus given by a click (or the program) shows no mark until the
    // keyboard has moved the focus in the window; Tab shows it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Qt sets WA_KeyboardFocusChange on the window when focus moves by Tab. Clearing it restores
    // the "no keyboard focus change yet" state, under which a mouse-given focus must draw no mark.
    form->setAttribute(Qt::WA_KeyboardFocusChange, false);
    b->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 1000));
    EXPECT_EQ(b->image(), unfocused);
    form->setFocus();
    // A Tab reason sets the attribute again, so the mark now shows.
    b->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 1000));
    const QImage focused = b->image();
    EXPECT_EQ(focused.pixel(inset, inset), 0xFFC80000u);
    EXPECT_EQ(focused.pixel(inset + 2, inset), 0xFFC80000u);
    // Red, not red, red along the top edge: the mark is dotted one pixel on, one pixel off.
    EXPECT_NE(focused.pixel(inset + 1, inset), 0xFFC80000u);
    // Only the outline changes: the caption inside stays as it was.
    const QRect inside = unfocused.rect().adjusted(inset + 1, inset + 1, -inset - 2, -inset - 2);
    EXPECT_EQ(focused.copy(inside), unfocused.copy(inside));
    // Gone again with the focus.
    form->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b->hasFocus(); }, 1000));
    EXPECT_EQ(b->image(), unfocused);
}

TEST_F(BevelButton, ShapesClipTheControlAndCircularIsMadeSquare)
{
    qelBUTTON* b = make(nullptr, QRect(10, 10, 60, 30));
    // A new button is a rounded rectangle, so its mask cuts off the corner pixel and keeps the
    // centre.
    EXPECT_FALSE(b->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(b->mask().contains(QPoint(30, 15)));
    b->setAppearance(qelBUTTON::eShape::Circular);
    // The circle is squared on the width: 60 x 30 becomes 60 x 60, and the sunken picture is
    // redrawn at the new size.
    EXPECT_EQ(b->size(), QSize(60, 60));
    EXPECT_EQ(b->picSUNKEN().size(), QSize(60, 60));
    // Near the corner at 3,3 lies outside the circle, while 0,30, the middle of the left edge,
    // lies inside it.
    EXPECT_FALSE(b->mask().contains(QPoint(3, 3)));
    EXPECT_TRUE(b->mask().contains(QPoint(0, 30)));
    b->setAppearance(qelBUTTON::eShape::Rectangular);
    EXPECT_TRUE(b->mask().contains(QPoint(0, 0)));
}

// One Click per press and release for every style. A check button toggles, and an option button
// only turns on: pressing one that is already on leaves it on. The pointer stays over the button,
// so StateHover remains after the release.
TEST_F(BevelButton, ClickCountsByBehaviour)
{
    const struct {
        int behaviour;
        bool before;
        bool after;
        int clicks;
        int state;
    } cases[] = {
        {int(qelBUTTON::eStyle::CommandButton), false, false, 1, qelBUTTON::StateHover},
        {int(qelBUTTON::eStyle::CheckButton), false, true, 1, qelBUTTON::StateHover | qelBUTTON::StatePressed},
        {int(qelBUTTON::eStyle::CheckButton), true, false, 1, qelBUTTON::StateHover},
        {int(qelBUTTON::eStyle::OptionButton), false, true, 1, qelBUTTON::StateHover | qelBUTTON::StatePressed},
        {int(qelBUTTON::eStyle::OptionButton), true, true, 1, qelBUTTON::StateHover | qelBUTTON::StatePressed},
    };
    for (const auto& c : cases) {
        qelBUTTON* b = make(nullptr, QRect(10, 10, 75, 25), c.behaviour);
        b->setValue(c.before);
        QSignalSpy clicks(b, &qelBUTTON::Click);
        MouseLog ups;
        ups.attach(b, &qelBUTTON::MouseUp);
        // Puts the real pointer on the button first. The hover flag in the expected state comes
        // from the pointer actually being there, not from the synthetic press.
        pointAt(b, QPoint(30, 12));
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 12));
        EXPECT_TRUE(b->state() & qelBUTTON::StatePressed) << c.behaviour;
        // Pixel 37,0 is the middle of the top edge of the 75-wide button. It shows whether the
        // sunken or the raised bevel is on screen.
        EXPECT_EQ(b->image().pixel(37, 0), b->picSUNKEN().pixel(37, 0)) << c.behaviour;
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 12));
        EXPECT_EQ(clicks.count(), c.clicks) << c.behaviour << c.before;
        EXPECT_EQ(ups.count(), 1);
        EXPECT_EQ(b->Value(), c.after) << c.behaviour << c.before;
        EXPECT_EQ(b->state(), c.state) << c.behaviour << c.before;
        // Parks the pointer away before deleting, so the next case's button, at the same place,
        // sees pointAt as a fresh move.
        pointAway();
        delete b;
    }
}

// Option buttons turn each other off only when they share the same parent widget. An equal object
// name, another parent or a check button does not count.
TEST_F(BevelButton, OptionGroupsGoByContainer)
{
    auto* groupA = new QWidget(form.get());
    groupA->setObjectName(QStringLiteral("fraA"));
    auto* groupA2 = new QWidget(form.get());
    groupA2->setObjectName(QStringLiteral("fraA")); // same name, another frame: another group
    auto* groupB = new QWidget(form.get());
    groupB->setObjectName(QStringLiteral("fraB"));
    qelBUTTON* a1 = make(groupA, QRect(0, 0, 60, 20), int(qelBUTTON::eStyle::OptionButton));
    qelBUTTON* a2 = make(groupA2, QRect(0, 0, 60, 20), int(qelBUTTON::eStyle::OptionButton));
    qelBUTTON* a3check = make(groupA, QRect(0, 30, 60, 20), int(qelBUTTON::eStyle::CheckButton));
    qelBUTTON* b1 = make(groupB, QRect(0, 0, 60, 20), int(qelBUTTON::eStyle::OptionButton));
    a2->setValue(true);
    a3check->setValue(true);
    b1->setValue(true);

    // a4 joins groupA after the others and is turned on last, so two option buttons in groupA (a1,
    // a4) compete.
    qelBUTTON* a4 = make(groupA, QRect(0, 60, 60, 20), int(qelBUTTON::eStyle::OptionButton));
    a4->setValue(true);

    QSignalSpy a1Clicks(a1, &qelBUTTON::Click), a4Clicks(a4, &qelBUTTON::Click);
    // Turning a1 on by code raises Click on a1. It turns a4 off silently, without raising a4's
    // Click.
    a1->setValue(true);
    EXPECT_TRUE(a1->Value());
    EXPECT_TRUE(a1->state() & qelBUTTON::StatePressed);
    EXPECT_EQ(a1Clicks.count(), 1);
    EXPECT_FALSE(a4->Value()); // same frame: turned off
    EXPECT_FALSE(a4->state() & qelBUTTON::StatePressed);
    EXPECT_EQ(a4Clicks.count(), 0);
    EXPECT_TRUE(a2->Value());      // a frame of the same name is another group
    EXPECT_TRUE(a3check->Value()); // not an option button
    EXPECT_TRUE(b1->Value());      // another group

    // Two unnamed frames are two groups.
    auto* plain1 = new QWidget(form.get());
    auto* plain2 = new QWidget(form.get());
    qelBUTTON* p1 = make(plain1, QRect(0, 0, 60, 20), int(qelBUTTON::eStyle::OptionButton));
    qelBUTTON* p2 = make(plain2, QRect(0, 0, 60, 20), int(qelBUTTON::eStyle::OptionButton));
    p1->setValue(true);
    p2->setValue(true);
    EXPECT_TRUE(p1->Value());
    EXPECT_TRUE(p2->Value());
}

// On a command button, setValue is ignored entirely: Value stays false, no Click is raised, the
// host is not notified of a property change, and no state flag is set.
TEST_F(BevelButton, ValueOnACommandButtonDoesNothing)
{
    qelBUTTON* b = make();
    QSignalSpy clicks(b, &qelBUTTON::Click);
    QSignalSpy changed(b, &host::HostedControl::propertyChanged);
    b->setValue(true);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(b->state(), 0);
}

TEST_F(BevelButton, PressLeaveReleaseRaisesNoMouseUp)
{
    // Pressing and then leaving cancels the click. The value and the drawn face stay as they were
    // before the press, so a check button that was on stays sunken.
    const struct {
        int behaviour;
        bool value;
        int state;
    } cases[] = {
        {int(qelBUTTON::eStyle::CommandButton), false, 0},
        {int(qelBUTTON::eStyle::CheckButton), true, qelBUTTON::StatePressed},
        {int(qelBUTTON::eStyle::CheckButton), false, 0},
    };
    for (const auto& c : cases) {
        qelBUTTON* b = make(nullptr, QRect(10, 10, 75, 25), c.behaviour);
        b->setValue(c.value);
        MouseLog ups;
        ups.attach(b, &qelBUTTON::MouseUp);
        QSignalSpy clicks(b, &qelBUTTON::Click);
        pointAt(b, QPoint(30, 12));
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 12));
        // 150,80 in local coordinates lies well outside the 75 x 25 button, so both the move and
        // the release happen outside it.
        QTest::mouseMove(b, QPoint(150, 80));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(150, 80));
        EXPECT_EQ(ups.count(), 0);
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_EQ(b->Value(), c.value);
        EXPECT_EQ(b->state(), c.state) << c.behaviour;
        // Picks whichever picture the expected state calls for, then compares the top-edge pixel
        // on screen with it.
        const QImage& face = (c.state & qelBUTTON::StatePressed) ? b->picSUNKEN() : b->picRAISED();
        EXPECT_EQ(b->image().pixel(37, 0), face.pixel(37, 0));
        pointAway();
        delete b;
    }
}

// With the default MouseKeys, a right press is not accepted. It raises no MouseDown and does not
// sink the button. The release still reaches the check button, though.
TEST_F(BevelButton, MouseKeysFilterPressesButNotReleases)
{
    qelBUTTON* b = make(nullptr, QRect(10, 10, 75, 25), int(qelBUTTON::eStyle::CheckButton));
    MouseLog downs;
    downs.attach(b, &qelBUTTON::MouseDown);
    QSignalSpy clicks(b, &qelBUTTON::Click);
    pointAt(b, QPoint(30, 12));
    QTest::mousePress(b, Qt::RightButton, {}, QPoint(30, 12));
    EXPECT_EQ(downs.count(), 0);
    EXPECT_FALSE(b->state() & qelBUTTON::StatePressed);
    QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(30, 12));
    EXPECT_TRUE(b->Value());
    EXPECT_EQ(clicks.count(), 1); // from the Value change: no press was accepted

    // Once the right button is allowed, the press is reported as button 2 with shift 1 for Shift,
    // at the local point 20,5.
    b->setMouseKeys(qelBUTTON::RightButton);
    QTest::mousePress(b, Qt::RightButton, Qt::ShiftModifier, QPoint(20, 5));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.entries[0].button, 2);
    EXPECT_EQ(downs.entries[0].shift, 1);
    EXPECT_FLOAT_EQ(downs.entries[0].x, 20);
    EXPECT_FLOAT_EQ(downs.entries[0].y, 5);
    QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(20, 5));
}

// While the left button is held, MouseMove reports positions two pixels less: a move to 10,10
// arrives as 8,8 with button 1. After the release, a hover move to 12,11 arrives unchanged.
TEST_F(BevelButton, MouseMoveWhilePressedReportsTwoPixelsLess)
{
    qelBUTTON* b = make();
    MouseLog moves;
    moves.attach(b, &qelBUTTON::MouseMove);
    pointAt(b, QPoint(5, 5));
    // Drops the move that pointAt produced, so only the move made while pressed is counted.
    moves.entries.clear();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(b, QPoint(10, 10));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_FLOAT_EQ(moves.entries[0].x, 8);
    EXPECT_FLOAT_EQ(moves.entries[0].y, 8);
    EXPECT_EQ(moves.entries[0].button, 1);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
    moves.entries.clear();
    pointAt(b, QPoint(12, 11));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_FLOAT_EQ(moves.entries[0].x, 12);
    EXPECT_FLOAT_EQ(moves.entries[0].y, 11);
}

// Hover switches the caption from black ink to the white highlight. Moving the pointer away raises
// exactly one MouseExit through polling, within three poll intervals, and restores the black
// caption.
TEST_F(BevelButton, HoverShowsTheHoverColourAndLeavingRaisesMouseExit)
{
    qelBUTTON* b = make();
    b->setCaption(QStringLiteral("WWWW"));
    // A caption of wide glyphs, measured inside captionRect, gives enough ink pixels for the
    // checks.
    const QRect text = b->captionRect();
    EXPECT_TRUE(imageHasInk(b->image(), Black, text));
    pointAt(b, QPoint(37, 12));
    EXPECT_EQ(b->state(), qelBUTTON::StateHover);
    EXPECT_TRUE(imageHasInk(b->image(), White, text)); // highlight text
    EXPECT_FALSE(imageHasInk(b->image(), Black, text));

    QSignalSpy exits(b, &qelBUTTON::MouseExit);
    QElapsedTimer clock;
    // The clock starts before the pointer is moved, so the time measured includes the pointer warp
    // as well as the poll delay.
    clock.start();
    pointAway();
    // MouseExit may already have arrived during pointAway's wait. Only when it has not does this
    // wait up to a second more.
    ASSERT_TRUE(exits.count() == 1 || exits.wait(1000));
    const qint64 ms = clock.elapsed();
    EXPECT_LE(ms, 3 * qelBUTTON::PollIntervalMs) << "MouseExit after " << ms << " ms";
    ::testing::Test::RecordProperty("mouse_exit_ms", static_cast<int>(ms));
    EXPECT_EQ(b->state(), 0);
    EXPECT_TRUE(imageHasInk(b->image(), Black, text));
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(BevelButton, FlashWithThePointerAwayEndsAfterOneTickWithoutMouseExit)
{
    // Flash sinks the button for one poll tick without the pointer. It raises no MouseExit,
    // because the pointer was never over the button.
    qelBUTTON* b = make();
    QSignalSpy exits(b, &qelBUTTON::MouseExit);
    b->Flash();
    EXPECT_EQ(b->state(), qelBUTTON::StateFlash);
    // Top-edge pixel 37,0 shows the sunken face while the flash lasts and the raised face after it
    // ends.
    EXPECT_EQ(b->image().pixel(37, 0), b->picSUNKEN().pixel(37, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->state() == 0; }, 1000));
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(b->image().pixel(37, 0), b->picRAISED().pixel(37, 0));
}

TEST_F(BevelButton, AccessKeyFlashesAndClicks)
{
    qelBUTTON* b = make();
    // Alt plus the access key, sent to the active form rather than the button, clicks the button
    // at once and shows a flash. A disabled button ignores the key.
    b->setAccessKeys(QStringLiteral("d"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QSignalSpy clicks(b, &qelBUTTON::Click);
    QTest::keyClick(form.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(b->state(), qelBUTTON::StateFlash);
    // The flash must clear on its own before the disabled case starts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->state() == 0; }, 1000));
    b->setEnabled(false);
    QTest::keyClick(form.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(BevelButton, DisabledCaptionIsTheLightenedFaceAndPictureTheGreyCopy)
{
    // The button is 90 x 28, with the caption at the left and the picture at the right, so their
    // areas can be checked apart.
    qelBUTTON* b = make(nullptr, QRect(10, 10, 90, 28));
    b->setCaption(QStringLiteral("WWWW"));
    b->setCaptionJustify(qelBUTTON::MiddleLeft);
    b->setPicture(facetkit_test::testPicture());
    b->setPictureJustify(qelBUTTON::MiddleRight);
    QSignalSpy clicks(b, &qelBUTTON::Click);
    b->setEnabled(false);
    EXPECT_TRUE(b->state() & qelBUTTON::StateDisabled);
    // Face 192: luminance 181, times 1.2 is 217, back to RGB 231.
    const QRgb lightened = qRgb(231, 231, 231);
    const QRect text = b->captionRect();
    // Cutting 30 pixels from the right of the caption rectangle keeps the right-justified picture
    // out of the caption checks.
    EXPECT_TRUE(imageHasInk(b->image(), lightened, text.adjusted(0, 0, -30, 0)));
    EXPECT_FALSE(imageHasInk(b->image(), Black, text.adjusted(0, 0, -30, 0)));
    // No pixel of the caption is darker than the face: only the lightened colour blends in.
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right() - 30; ++x)
            ASSERT_GE(qGray(b->image().pixel(x, y)), qGray(Face)) << x << "," << y;
    const QRect pic = b->picturePlacement();
    // None of the test picture's red ink is drawn. The grey copy replaces it.
    EXPECT_FALSE(imageHas(b->image(), qRgb(200, 0, 0), pic));
    // Diamond pixels show the grey copy; the transparent corners show the face.
    EXPECT_EQ(b->image().pixel(pic.topLeft() + QPoint(8, 4)), b->picWORK().pixel(3 * 16 + 8, 4));
    EXPECT_EQ(b->image().pixel(pic.topLeft()), qRgb(192, 192, 192));
    // Disabled means the mouse click raises no Click.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 14));
    EXPECT_EQ(clicks.count(), 0);
}

// The work strip is 64 x 32: four 16-pixel cells in each row. The top row holds, in order, the
// mask (white where transparent, black elsewhere), the picture with transparent pixels turned
// black, the grey copy, and the grey copy with transparent pixels black. The bottom row repeats
// the first two cells for the hover picture.
TEST_F(BevelButton, PictureStripCellsAndTransparentDrawing)
{
    qelBUTTON* b = make(nullptr, QRect(10, 10, 90, 28));
    const QImage pic = facetkit_test::testPicture();
    const QImage hover = facetkit_test::testPicture(QColor(0, 140, 0));
    b->setCaption(QString());
    b->setPicture(pic);
    b->setPictureHover(hover);
    const QImage& strip = b->picWORK();
    ASSERT_EQ(strip.size(), QSize(64, 32));
    // The default transparency colour. The test picture's corners use it, as the last check shows
    // by reading it back once transparency is off.
    const QRgb transparent = qRgb(192, 192, 192);
    // The grey copy is a picture: the test picture without saturation and a
    // little lighter (red ink 200,0,0 becomes 122 grey, the 192 face 214).
    const QString greyPath = QDir(QStringLiteral(FACETKIT_GOLDEN_DIR)).filePath(QStringLiteral("strip_grey.png"));
    // Setting the variable to 1 rewrites the golden grey cell from the current strip, so that run
    // compares the strip against itself.
    if (qEnvironmentVariableIntValue("FACETKIT_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(strip.copy(32, 0, 16, 16).save(greyPath));
    }
    // Converted so that pixel values from the PNG compare with the strip's opaque 32-bit pixels.
    const QImage greyCopy = QImage(greyPath).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(greyCopy.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb c = pic.pixel(x, y);
            const QRgb grey = greyCopy.pixel(x, y);
            const bool clear = c == transparent;
            ASSERT_EQ(strip.pixel(x, y), clear ? White : Black);
            ASSERT_EQ(strip.pixel(16 + x, y), clear ? Black : c);
            ASSERT_EQ(strip.pixel(32 + x, y), grey);
            ASSERT_EQ(strip.pixel(48 + x, y), clear ? Black : grey);
            const bool hoverClear = hover.pixel(x, y) == transparent;
            ASSERT_EQ(strip.pixel(x, 16 + y), hoverClear ? White : Black);
            ASSERT_EQ(strip.pixel(16 + x, 16 + y), hoverClear ? Black : hover.pixel(x, y));
        }
    }
    // Centred, transparent corners show the bevel face, the diamond its ink.
    const QRect at = b->picturePlacement();
    EXPECT_EQ(at.size(), QSize(16, 16));
    // 8,3 inside the 16 x 16 placement is a pixel of red ink. The corner at 0,0 is transparent, so
    // it shows the 192 face.
    EXPECT_EQ(b->image().pixel(at.topLeft() + QPoint(8, 3)), qRgb(200, 0, 0));
    EXPECT_EQ(b->image().pixel(at.topLeft()), qRgb(192, 192, 192));
    // Hover shows the hover picture; pressing moves it by one pixel.
    pointAt(b, QPoint(5, 14));
    EXPECT_EQ(b->image().pixel(at.topLeft() + QPoint(8, 3)), qRgb(0, 140, 0));
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 14));
    // Pressed, the image shifts one pixel right and down, so the ink pixel read at 8,3 before now
    // appears at 9,4.
    EXPECT_EQ(b->image().pixel(at.topLeft() + QPoint(9, 4)), qRgb(0, 140, 0));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 14));
    // Without transparency the picture is copied whole.
    pointAway();
    // Waits for the plain state so that the whole-picture copy is compared on a raised face with
    // no hover picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->state() == 0; }, 1000));
    b->setUseTransparency(false);
    EXPECT_EQ(b->image().pixel(at.topLeft()), transparent);
    // With transparency off, the placed 16 x 16 area must equal the picture exactly, corners
    // included.
    EXPECT_EQ(b->image().copy(at), pic);
}

TEST_F(BevelButton, CaptionOffsetMovesTheCaptionAndBadTextsAreRefused)
{
    qelBUTTON* b = make();
    const QRect before = b->captionRect();
    // Text without parentheses is accepted and stored in the form "(2,1)". The caption rectangle
    // then moves 2 right and 1 down.
    b->setCaptionOffset(QStringLiteral("2,1"));
    EXPECT_EQ(b->CaptionOffset(), QStringLiteral("(2,1)"));
    EXPECT_EQ(b->captionRect(), before.translated(2, 1));

    int messages = 0;
    // Counts the message instead of showing a dialog, and answers Ok.
    host::setMessageInterceptor([&](const host::MessageRequest&) {
        ++messages;
        return QMessageBox::Ok;
    });
    // A non-numeric part is refused with one message. The stored offset and the caption position
    // stay as they were.
    b->setCaptionOffset(QStringLiteral("(x,1)"));
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(b->CaptionOffset(), QStringLiteral("(2,1)"));
    EXPECT_EQ(b->captionRect(), before.translated(2, 1));
}

TEST_F(BevelButton, AlignmentsPlaceTheCaption)
{
    // Steps CaptionJustify through 0..8 and takes the ink box of a single glyph each time. The
    // comparisons establish a row-major 3 x 3 grid: within a row the glyph moves right as the
    // index rises by 1, and within a column it moves down as the index rises by 3.
    qelBUTTON* b = make(nullptr, QRect(10, 10, 120, 40));
    b->setCaption(QStringLiteral("I"));
    // The box is the union of all black ink pixels inside captionRect, so an empty box means the
    // glyph was not drawn.
    auto inkBox = [&] {
        QRect box;
        const QRect r = b->captionRect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (isInk(b->image().pixel(x, y), Black))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    std::array<QRect, 9> boxes;
    for (int j = 0; j < 9; ++j) {
        b->setCaptionJustify(j);
        boxes[std::size_t(j)] = inkBox();
        ASSERT_FALSE(boxes[std::size_t(j)].isEmpty()) << j;
    }
    for (int row = 0; row < 3; ++row) {
        EXPECT_LT(boxes[row * 3].left(), boxes[row * 3 + 1].left());
        EXPECT_LT(boxes[row * 3 + 1].left(), boxes[row * 3 + 2].left());
    }
    for (int col = 0; col < 3; ++col) {
        EXPECT_LT(boxes[col].top(), boxes[3 + col].top());
        EXPECT_LT(boxes[3 + col].top(), boxes[6 + col].top());
    }
}

// The caption is drawn centred; the access-key marker is not drawn but
// underlines its letter.
TEST_F(BevelButton, CaptionIsCentredAndTheMnemonicUnderlined)
{
    qelBUTTON* b = make(nullptr, QRect(10, 10, 120, 40));
    const QRect text = b->captionRect();
    // When without is given, pixels that are already ink in that image are skipped. This isolates
    // what "&Go" adds over "Go".
    auto inkBox = [&](const QImage& img, const QImage* without = nullptr) {
        QRect box;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                if (isInk(img.pixel(x, y), Black) && !(without && isInk(without->pixel(x, y), Black)))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    b->setCaption(QStringLiteral("Go"));
    const QImage plain = b->image();
    const QRect glyphs = inkBox(plain);
    ASSERT_FALSE(glyphs.isEmpty());
    const int leftRoom = glyphs.left() - text.left(), rightRoom = text.right() - glyphs.right();
    // Centring is allowed a difference of up to 2 pixels between the free space on the left and on
    // the right.
    EXPECT_LE(std::abs(leftRoom - rightRoom), 2) << leftRoom << " vs " << rightRoom;

    b->setCaption(QStringLiteral("&Go"));
    // The total rises only if something is drawn in addition to the glyphs, namely the underline.
    EXPECT_GT(inkSum(b->image(), Black, text), inkSum(plain, Black, text));
    const QRect added = inkBox(b->image(), &plain);
    ASSERT_FALSE(added.isEmpty());
    // The added pixels must form a line at most 2 pixels tall, lying below the middle of the
    // glyphs and spanning no further than G's advance width, so no ampersand glyph appears.
    EXPECT_LE(added.height(), 2);                // a line,
    EXPECT_GT(added.top(), glyphs.center().y()); // low,
    const int gWidth = QFontMetrics(b->font()).horizontalAdvance(QLatin1Char('G'));
    EXPECT_GE(added.left(), glyphs.left() - 1);       // no "&" drawn before the G,
    EXPECT_LE(added.right(), glyphs.left() + gWidth); // under the G only
}

// After every stored property is set, writeProperties lists the names in a fixed order with typed
// values. Reading the bag into a new button and writing it out again must give an equal bag, the
// pressed state and an identical image.
TEST_F(BevelButton, PropertyBagRoundTrip)
{
    qelBUTTON* b = make();
    host::PropertyBag empty;
    b->writeProperties(empty);
    EXPECT_EQ(empty.names(), QStringList{QStringLiteral("BevelHeight")}); // the automatic height in use

    b->setAccessKeys(QStringLiteral("x"));
    b->setAppearance(qelBUTTON::eShape::Capsule);
    b->setBackColour(0x00FFC0C0);
    b->setBehaviour(int(qelBUTTON::eStyle::CheckButton));
    b->setCaption(QStringLiteral("&Go"));
    b->setCaptionJustify(qelBUTTON::BottomRight);
    b->setCaptionOffset(QStringLiteral("(1,-1)"));
    b->setMouseKeys(qelBUTTON::AllButtons);
    b->setPicture(facetkit_test::testPicture());
    b->setTransparency(0x00FFFFFF);
    b->setValue(true);
    b->setMousePointer(2);
    host::PropertyBag bag;
    b->writeProperties(bag);
    EXPECT_EQ(bag.names(), (QStringList{"AccessKeys", "Appearance", "BackColour", "Behaviour", "BevelHeight", "Caption",
                                        "CaptionJustify", "CaptionOffset", "MouseKeys", "Picture", "Transparency",
                                        "Value", "MousePointer"}));
    // Behaviour is stored as one byte, BackColour as a host colour and BevelHeight as a 16-bit
    // integer. A reader that expects these types would not accept others.
    EXPECT_TRUE(std::holds_alternative<std::uint8_t>(*bag.find(QStringLiteral("Behaviour"))));
    EXPECT_TRUE(std::holds_alternative<host::Colour>(*bag.find(QStringLiteral("BackColour"))));
    EXPECT_TRUE(std::holds_alternative<std::int16_t>(*bag.find(QStringLiteral("BevelHeight"))));

    auto* copy = new qelBUTTON(form.get());
    copy->setObjectName(b->objectName());
    copy->readProperties(bag);
    // Given the same 75 x 25 size as b, so the two images can be compared pixel for pixel.
    copy->setGeometry(10, 50, 75, 25);
    copy->show();
    host::PropertyBag again;
    copy->writeProperties(again);
    EXPECT_EQ(again, bag);
    EXPECT_TRUE(copy->state() & qelBUTTON::StatePressed); // a check button stored on
    EXPECT_EQ(copy->image(), b->image());
}

// Each setter reached through QObject::setProperty emits exactly one propertyChanged, carrying the
// property's name, and the value reads back. BevelHeight is set directly, which ends the automatic
// bevel.
TEST_F(BevelButton, SettersNotifyTheHost)
{
    qelBUTTON* b = make();
    QSignalSpy changed(b, &host::HostedControl::propertyChanged);
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"BackColour", 0x00808080u}, {"Caption", QStringLiteral("x")},
        {"Enabled", false},          {"CaptionJustify", QVariant::fromValue(qelBUTTON::TopLeft)},
        {"BevelAutoAdjust", false},  {"BevelHeight", 3},
        {"UseTransparency", false},  {"Appearance", QVariant::fromValue(qelBUTTON::Rectangular)},
    };
    for (const auto& c : cases) {
        // Cleared before each case, so that each count covers only that one setter.
        changed.clear();
        // setProperty returns true only for a declared Q_PROPERTY. A false result means the name
        // is not a declared property of the button.
        ASSERT_TRUE(b->setProperty(c.name, c.value)) << c.name;
        ASSERT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(changed[0][0].toString(), QString::fromLatin1(c.name));
        EXPECT_EQ(b->property(c.name), c.value) << c.name;
    }
    EXPECT_EQ(b->BevelHeight(), 3); // no longer automatic
}

TEST_F(BevelButton, AbsurdSizesAreRefusedWithAMessage)
{
    QStringList messages;
    // Collects each message's text instead of showing it.
    host::setMessageInterceptor([&](const host::MessageRequest& r) {
        messages << r.text;
        return QMessageBox::Ok;
    });
    // A circle squares itself: 40000 x 40 would become 40000 x 40000, three
    // images of 6.4 GB. The button keeps its size and draws nothing.
    qelBUTTON* b = make(nullptr, QRect(0, 0, 40000, 40));
    EXPECT_FALSE(b->picRAISED().isNull());
    b->setAppearance(qelBUTTON::eShape::Circular);
    EXPECT_EQ(b->size(), QSize(40000, 40));
    // The refused shape keeps the old size and leaves the pictures and the image null, so nothing
    // is drawn.
    EXPECT_TRUE(b->picRAISED().isNull());
    EXPECT_TRUE(b->image().isNull());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("40000 x 40000"))) << messages[0].toStdString();
    // Redrawing at the same refused size stays silent. The message appears once per refused size,
    // not on every redraw.
    b->Refresh(); // the same size again: no second message
    EXPECT_EQ(messages.size(), 1);
    // A sane shape draws again.
    b->setAppearance(qelBUTTON::eShape::Capsule);
    // Capsule needs no squaring, so the 40000 x 40 pictures are drawn again and the automatic
    // bevel is recalculated.
    EXPECT_EQ(b->picRAISED().size(), QSize(40000, 40));
    EXPECT_EQ(b->BevelHeight(), 6); // D 40, R 20, d 5
}

TEST_F(BevelButton, DisabledButtonKeepsItsFocusAndKeysButIgnoresTheMouse)
{
    qelBUTTON* b = make();
    b->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 1000));
    // Disabling the button's own property keeps the keyboard focus and sets StateDisabled.
    b->setEnabled(false);
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_TRUE(b->state() & qelBUTTON::StateDisabled);
    QList<int> keys;
    QObject::connect(b, &qelBUTTON::KeyDown, b, [&](short& code, short&) { keys << code; });
    QObject::connect(b, &qelBUTTON::KeyPress, b, [&](short& ascii) { keys << ascii; });
    QObject::connect(b, &qelBUTTON::KeyUp, b, [&](short& code, short&) { keys << -code; });
    QTest::keyClick(b, Qt::Key_B);
    // Without modifiers, the sequence is KeyDown 66, KeyPress 'b', KeyUp -66. The shift arguments
    // are not recorded here.
    EXPECT_EQ(keys, (QList<int>{66, 'b', -66}));
    QSignalSpy clicks(b, &qelBUTTON::Click), doubles(b, &qelBUTTON::DblClick);
    MouseLog downs;
    downs.attach(b, &qelBUTTON::MouseDown);
    // Single and double clicks both produce nothing: no Click, no DblClick, no MouseDown, and the
    // button is not pressed.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(doubles.count(), 0);
    EXPECT_EQ(downs.count(), 0);
    EXPECT_FALSE(b->state() & qelBUTTON::StatePressed);
    // Stored and read back as the button's own state.
    host::PropertyBag bag;
    b->writeProperties(bag);
    auto* copy = new qelBUTTON(form.get());
    copy->readProperties(bag);
    EXPECT_FALSE(copy->Enabled());
    // The stored Enabled=false is kept as the button's own flag. The Qt widget stays enabled, so
    // focus and keys keep working.
    EXPECT_TRUE(copy->isEnabled()); // the widget itself stays enabled
    b->setEnabled(true);
    EXPECT_FALSE(b->state() & qelBUTTON::StateDisabled);
}

TEST_F(BevelButton, ReSettingAPropertyRedoesWhatItsChangeWouldShow)
{
    // A re-set has an effect where the picture can be out of date: here the
    // system colours change under a button that uses them.
    qelBUTTON* b = make(nullptr, QRect(10, 10, 90, 28));
    b->setCaption(QStringLiteral("WWWW"));
    QSignalSpy changed(b, &host::HostedControl::propertyChanged);
    QPalette pal = host::fixedPalette();
    pal.setColor(QPalette::Button, QColor(0, 160, 0));
    pal.setColor(QPalette::WindowText, QColor(200, 0, 0));
    QApplication::setPalette(pal);
    // 45,14 is the middle of the 90 x 28 raised face, away from the caption's ink, so it shows the
    // bevel fill colour.
    const QRgb before = b->picRAISED().pixel(45, 14);

    // Setting the same caption again redraws the caption in the new window-text colour but leaves
    // the face pixel unchanged.
    b->setCaption(b->Caption()); // redraws: the caption in the new window text
    const bool redInk = imageHasInk(b->image(), qRgb(200, 0, 0), b->captionRect());
    const QRgb afterCaption = b->picRAISED().pixel(45, 14);
    // Setting the same appearance again rebuilds the pictures at full size, so the face takes the
    // new button colour.
    b->setAppearance(b->Appearance()); // the full resize: the bevel in the new face
    const QRgb afterAppearance = b->picRAISED().pixel(45, 14);
    // The palette is restored once the last value has been captured, so the checks below use saved
    // values and later tests draw with the fixed palette.
    host::applyFixedPalette();

    EXPECT_TRUE(redInk);
    EXPECT_EQ(afterCaption, before);
    EXPECT_EQ(afterAppearance, qRgb(0, 160, 0));
    // Re-setting a value to itself leaves the stored data unchanged, so the host is not notified.
    EXPECT_EQ(changed.count(), 0); // nothing the host saves has changed
}

TEST_F(BevelButton, HandleIsTheWindowTheButtonIsDrawnIn)
{
    // The same kind of handle as every other control: the effective one, not
    // 0 for a button without a native window of its own.
    qelBUTTON* b = make();
    EXPECT_NE(b->property("hWnd").toInt(), 0);
    // effectiveWinId is the native window of the nearest ancestor that has one, here the form, so
    // the button reports the same handle as the window it is drawn in.
    EXPECT_EQ(b->property("hWnd").toInt(), static_cast<int>(form->effectiveWinId()));
    EXPECT_FALSE(b->testAttribute(Qt::WA_NativeWindow)); // reading it made nothing native
}
