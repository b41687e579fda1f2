#pragma once

#include "host/InputCodes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <optional>

namespace host {

// A control raises its classic key and mouse events through these, so that
// every control translates Qt's events the same way. Handlers take their
// arguments by reference and may change them, and may destroy the control:
// a helper whose caller goes on afterwards says whether the control lives.

/// KeyDown(code, shift) from a key press. Returns the code as the handlers
/// left it (a handler may set it to 0 to swallow the key), or nothing when a
/// handler destroyed the control.
template <typename Control>
std::optional<short> raiseKeyDown(Control& control, const QKeyEvent& event)
{
    QPointer<Control> alive(&control);
    short code = classicKeyCode(event);
    short shift = classicShift(event.modifiers());
    emit control.KeyDown(code, shift);
    if (!alive)
        return std::nullopt;
    return code;
}

/// KeyPress(ascii) when the key types a character (Enter, Esc and Backspace
/// included). Returns false when a handler destroyed the control.
template <typename Control>
bool raiseKeyPress(Control& control, const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).unicode() == 0)
        return true;
    QPointer<Control> alive(&control);
    short ascii = static_cast<short>(text.at(0).unicode());
    emit control.KeyPress(ascii);
    return !alive.isNull();
}

/// KeyDown, then KeyPress for a key that types a character.
template <typename Control>
void raiseKeyDownAndPress(Control& control, const QKeyEvent& event)
{
    if (raiseKeyDown(control, event))
        raiseKeyPress(control, event);
}

/// KeyUp(code, shift) from a key release; a held key repeats its KeyDown and
/// KeyPress, never its KeyUp.
template <typename Control>
void raiseKeyUp(Control& control, const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return;
    short code = classicKeyCode(event);
    short shift = classicShift(event.modifiers());
    emit control.KeyUp(code, shift);
}

/// MouseDown, MouseMove or MouseUp(button, shift, x, y): `buttons` the button
/// that changed (press, release) or those held (move), `at` the position in
/// the unit the control reports (pixels or twips, from its own corner).
template <typename Control>
void raiseMouse(Control& control, void (Control::*signal)(short&, short&, float&, float&), Qt::MouseButtons buttons,
                Qt::KeyboardModifiers modifiers, QPointF at)
{
    short button = classicButtons(buttons);
    short shift = classicShift(modifiers);
    float x = static_cast<float>(at.x());
    float y = static_cast<float>(at.y());
    emit(control.*signal)(button, shift, x, y);
}

/// The button a mouse event reports: the one that changed for a press or a
/// release, those held for a move.
inline Qt::MouseButtons reportedButtons(const QMouseEvent& event)
{
    return event.type() == QEvent::MouseMove ? event.buttons() : Qt::MouseButtons(event.button());
}

} // namespace host
