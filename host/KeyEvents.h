#pragma once

#include "host/InputCodes.h"

#include <QKeyEvent>

namespace host {

// A control's classic key events from a key press: KeyDown(code, shift),
// then KeyPress(ascii) when the key types a character.
template <typename Control>
void raiseKeyDown(Control& control, const QKeyEvent& event)
{
    short code = classicKeyCode(event);
    short shift = classicShift(event.modifiers());
    emit control.KeyDown(code, shift);
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).unicode() != 0) {
        short ascii = static_cast<short>(text.at(0).unicode());
        emit control.KeyPress(ascii);
    }
}

// KeyUp(code, shift) from a key release.
template <typename Control>
void raiseKeyUp(Control& control, const QKeyEvent& event)
{
    short code = classicKeyCode(event);
    short shift = classicShift(event.modifiers());
    emit control.KeyUp(code, shift);
}

} // namespace host
