#pragma once
#include "app/controls/Export.h"

#include <Qt>

class QKeyEvent;

namespace appcontrols {

// Controls raise their key and mouse events with the codes their hosts
// expect: virtual-key codes (65 'A', 13 Enter, 37 Left, 112 F1, ...), a shift
// mask (1 Shift, 2 Ctrl, 4 Alt) and a button mask (1 left, 2 right, 4 middle).
APPCONTROLS_EXPORT short virtualKeyCode(const QKeyEvent& event);
APPCONTROLS_EXPORT short shiftMask(Qt::KeyboardModifiers modifiers);
APPCONTROLS_EXPORT short buttonMask(Qt::MouseButtons buttons);

} // namespace appcontrols
