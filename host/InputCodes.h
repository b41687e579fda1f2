#pragma once
#include "host/Export.h"

#include <Qt>

class QKeyEvent;
class QWidget;
class QImage;

namespace host {

/// Controls raise their key and mouse events with the codes hosts expect:
/// virtual-key codes (65 'A', 13 Enter, 37 Left, 112 F1, ...; letters and
/// digits their upper-case ASCII; 0 for a key without one), a shift mask
/// (1 Shift, 2 Ctrl, 4 Alt) and a button mask (1 left, 2 right, 4 middle).
namespace KeyCode {
inline constexpr short Return = 13;
inline constexpr short Escape = 27;
inline constexpr short Space = 32;
inline constexpr short PageUp = 33;
inline constexpr short PageDown = 34;
inline constexpr short End = 35;
inline constexpr short Home = 36;
inline constexpr short Left = 37;
inline constexpr short Up = 38;
inline constexpr short Right = 39;
inline constexpr short Down = 40;
} // namespace KeyCode

HOST_EXPORT short classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = {});
HOST_EXPORT short classicKeyCode(const QKeyEvent& event);
HOST_EXPORT short classicShift(Qt::KeyboardModifiers modifiers);
HOST_EXPORT short classicButtons(Qt::MouseButtons buttons);

/// Pointer shape codes: 0 the default pointer, 1 to 15 the standard shapes,
/// 99 the control's MouseIcon (the default pointer when it has none).
inline constexpr short CustomPointer = 99;
HOST_EXPORT void applyMousePointer(QWidget* widget, short pointer, const QImage& icon);

} // namespace host
