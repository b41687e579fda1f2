#pragma once
#include "sliderctl/Export.h"

#include <Qt>

namespace sliderctl {

// Classic virtual key codes, as the KeyDown/KeyUp events carry them: Left 37,
// Up 38, Right 39, Down 40, Shift 16, Control 17, Alt 18, letters their
// upper-case ASCII, digits their ASCII, F1 112 ... A key without a classic
// code gives 0.
inline constexpr short KeyCodeLeft = 37;
inline constexpr short KeyCodeUp = 38;
inline constexpr short KeyCodeRight = 39;
inline constexpr short KeyCodeDown = 40;

SLIDERCTL_EXPORT short classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = {});

// Shift state bits: 1 Shift, 2 Control, 4 Alt.
SLIDERCTL_EXPORT short classicShift(Qt::KeyboardModifiers modifiers);

// Mouse button bits: 1 left, 2 right, 4 middle.
SLIDERCTL_EXPORT short classicButtons(Qt::MouseButtons buttons);

} // namespace sliderctl
