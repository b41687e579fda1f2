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
inline constexpr short Return = 13;   ///< Enter
inline constexpr short Escape = 27;   ///< Esc
inline constexpr short Space = 32;    ///< the space bar
inline constexpr short PageUp = 33;   ///< Page Up
inline constexpr short PageDown = 34; ///< Page Down
inline constexpr short End = 35;      ///< End
inline constexpr short Home = 36;     ///< Home
inline constexpr short Left = 37;     ///< the left arrow
inline constexpr short Up = 38;       ///< the up arrow
inline constexpr short Right = 39;    ///< the right arrow
inline constexpr short Down = 40;     ///< the down arrow
} // namespace KeyCode

/// The key code of Qt key `qtKey` (0 for a key without one).
HOST_EXPORT short classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = {});
/// The key code of a key event.
HOST_EXPORT short classicKeyCode(const QKeyEvent& event);
/// The shift mask of `modifiers`: 1 Shift, 2 Ctrl, 4 Alt.
HOST_EXPORT short classicShift(Qt::KeyboardModifiers modifiers);
/// The button mask of `buttons`: 1 left, 2 right, 4 middle.
HOST_EXPORT short classicButtons(Qt::MouseButtons buttons);

/// Pointer shape codes: 0 the default pointer, 1 to 15 the standard shapes,
/// 99 the control's MouseIcon (the default pointer when it has none).
inline constexpr short CustomPointer = 99;
/// Shows pointer code `pointer` over `widget` (`icon` for CustomPointer).
HOST_EXPORT void applyMousePointer(QWidget* widget, short pointer, const QImage& icon);

} // namespace host
