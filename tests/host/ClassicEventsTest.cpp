// Every control raises its classic key and mouse events through one set of
// helpers; these are the rules they share.

#include "host/ClassicEvents.h"

#include <QPointer>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The smallest control with the classic events: it records what it raised.
class Recorder : public QObject {
    Q_OBJECT
public:
    // One line per signal a connected handler saw, in the order raised.
    QStringList raised;

signals:
    // Arguments are references, so a handler can change them and the raising code can read them
    // back.
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
};

// The recorder is the connection context, so these handlers go with it; MouseDown has no handler
// here and is checked directly in its own test.
std::unique_ptr<Recorder> recorder()
{
    auto r = std::make_unique<Recorder>();
    Recorder* p = r.get();
    QObject::connect(p, &Recorder::KeyDown, p, [p](short& code, short& shift) {
        p->raised << QStringLiteral("down %1 %2").arg(code).arg(shift);
    });
    QObject::connect(p, &Recorder::KeyPress, p,
                     [p](short& ascii) { p->raised << QStringLiteral("press %1").arg(ascii); });
    QObject::connect(p, &Recorder::KeyUp, p,
                     [p](short& code, short& shift) { p->raised << QStringLiteral("up %1 %2").arg(code).arg(shift); });
    return r;
}

} // namespace

TEST(ClassicEvents, KeysRaiseDownPressAndUpAsHostsExpect)
{
    struct Case {
        const char* what;
        QKeyEvent press;
        QKeyEvent release;
        QStringList expected;
    };
    // KeyDown and KeyUp carry classic key codes (A is 65, F1 is 112, Left is 37), KeyPress carries
    // the typed character (a is 97, Enter is 13), and Control counts 2 in Shift. F1 types no text,
    // so it raises no KeyPress; an auto-repeated press raises only KeyDown, and an auto-repeated
    // release raises no KeyUp.
    const Case cases[] = {
        {"a letter",
         QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")),
         QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")),
         {"down 65 0", "press 97", "up 65 0"}},
        {"Enter types a character",
         QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")),
         QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")),
         {"down 13 0", "press 13", "up 13 0"}},
        {"F1 types nothing",
         QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier),
         QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::ControlModifier),
         {"down 112 2", "up 112 2"}},
        {"a held key repeats no KeyUp",
         QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true),
         QKeyEvent(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true),
         {"down 37 0"}},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps the lists apart.
        auto r = recorder();
        host::raiseKeyDownAndPress(*r, c.press);
        host::raiseKeyUp(*r, c.release);
        // Joined into one string, so a mismatch prints both sequences whole.
        EXPECT_EQ(r->raised.join(u", ").toStdString(), c.expected.join(u", ").toStdString()) << c.what;
    }
}

TEST(ClassicEvents, KeyDownGivesBackTheCodeAsTheHandlersLeftItAndStopsWhenTheControlIsGone)
{
    auto r = recorder();
    // This handler runs after the recorder's own, and the 0 it leaves is what raiseKeyDown
    // returns.
    QObject::connect(r.get(), &Recorder::KeyDown, r.get(), [](short& code, short&) { code = 0; });
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(host::raiseKeyDown(*r, down), std::optional<short>(0));

    auto* doomed = new Recorder;
    QPointer<Recorder> watch(doomed);
    int presses = 0;
    // The KeyDown handler deletes the control; raiseKeyDown must then return nullopt instead of
    // going on.
    QObject::connect(doomed, &Recorder::KeyDown, doomed, [doomed](short&, short&) { delete doomed; });
    // Connected without a context object, so the count outlives the control and shows that no
    // KeyPress followed.
    QObject::connect(doomed, &Recorder::KeyPress, [&](short&) { ++presses; });
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(host::raiseKeyDown(*doomed, letter), std::nullopt);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(presses, 0);
}

TEST(ClassicEvents, MouseEventsCarryTheButtonShiftAndThePositionTheControlReports)
{
    Recorder r;
    short button = -1, shift = -1;
    float x = -1, y = -1;
    QObject::connect(&r, &Recorder::MouseDown, [&](short& b, short& s, float& px, float& py) {
        button = b;
        shift = s;
        x = px;
        y = py;
    });
    // The right button becomes 2, Shift plus Control becomes 3, and the position comes through
    // unchanged as floats.
    host::raiseMouse(r, &Recorder::MouseDown, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                     QPointF(150.0, 45.5));
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 3);
    EXPECT_FLOAT_EQ(x, 150.0f);
    EXPECT_FLOAT_EQ(y, 45.5f);

    // On a move the held buttons are reported; on a release, the button that changed.
    const QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton,
                           Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier);
    const QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::LeftButton,
                              Qt::NoModifier);
    EXPECT_EQ(host::reportedButtons(move), Qt::LeftButton | Qt::MiddleButton); // held
    EXPECT_EQ(host::reportedButtons(release), Qt::RightButton);                // the one that changed
}

#include "ClassicEventsTest.moc"
