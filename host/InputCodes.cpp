/*
 * Translates Qt key, modifier and button input into the numeric codes the controls' events carry,
 * and shows a pointer code as a Qt cursor. classicKeyCode tries the number pad, then letters and
 * digits, then function keys, then a lookup table, and returns 0 when none matches. The shift and
 * button masks are built bit by bit. applyMousePointer chooses between the inherited cursor, the
 * custom icon and a standard shape.
 */
#include "host/InputCodes.h"

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>

namespace host {
namespace {

// Mask bits combine with OR, so Shift plus Ctrl gives 3 and left plus middle gives 5; other
// modifiers and buttons add nothing.
constexpr short ShiftBit = 1, ControlBit = 2, AltBit = 4;
constexpr short LeftBit = 1, RightBit = 2, MiddleBit = 4;
constexpr short NumpadZero = 96;
constexpr short FunctionOne = 112;

// Keys whose code is not their Qt code's ASCII value. Shifted symbols map to
// the key they are typed on (US layout), as virtual-key codes do.
const QHash<int, short>& namedKeys()
{
    // Built once on first use. Several Qt keys share one code: Tab and Backtab, Return and Enter,
    // and each shifted symbol with its unshifted key, so Key_Exclam gives the same code as Key_1.
    static const QHash<int, short> t = {
        {Qt::Key_Backspace, 8},
        {Qt::Key_Tab, 9},
        {Qt::Key_Backtab, 9},
        {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},
        {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},
        {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},
        {Qt::Key_Home, 36},
        {Qt::Key_Left, KeyCode::Left},
        {Qt::Key_Up, KeyCode::Up},
        {Qt::Key_Right, KeyCode::Right},
        {Qt::Key_Down, KeyCode::Down},
        {Qt::Key_Print, 44},
        {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},
        {Qt::Key_Help, 47},
        {Qt::Key_Meta, 91},
        {Qt::Key_Menu, 93},
        {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145},
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
        {Qt::Key_Semicolon, 186},
        {Qt::Key_Colon, 186},
        {Qt::Key_Equal, 187},
        {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},
        {Qt::Key_Minus, 189},
        {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190},
        {Qt::Key_Greater, 190},
        {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192},
        {Qt::Key_AsciiTilde, 192},
        {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219},
        {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220},
        {Qt::Key_BracketRight, 221},
        {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},
    };
    return t;
}

// The number pad has codes of its own; -1 for a key that is not on it.
short keypadCode(int qtKey)
{
    // Digits count up from NumpadZero: number-pad 7 gives 96 + 7 = 103.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<short>(NumpadZero + (qtKey - Qt::Key_0));
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
        return 110;
    case Qt::Key_Slash:
        return 111;
    // Anything else, the number pad's Enter included, gives -1 so the caller falls back to the
    // ordinary codes.
    default:
        return -1;
    }
}

Qt::CursorShape pointerShape(short code)
{
    // Codes 0, 1, 4 and any unlisted value reach the default arrow; 5 and 15 share one shape.
    switch (code) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor; // 1 arrow, 4 icon
    }
}

} // namespace

short classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The number pad goes first because its keys share Qt codes with the main keyboard: without
    // this, number-pad 7 would give 55, not 103, and number-pad plus the table's 187, not 107.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        const short k = keypadCode(qtKey);
        if (k >= 0)
            return k;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<short>(qtKey); // Qt's codes for these are their ASCII
    // Function keys are consecutive in Qt, so F1 gives 112 and F24 gives 112 + 23 = 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<short>(FunctionOne + (qtKey - Qt::Key_F1));
    return namedKeys().value(qtKey, 0);
}

short classicKeyCode(const QKeyEvent& event) { return classicKeyCode(event.key(), event.modifiers()); }

short classicShift(Qt::KeyboardModifiers modifiers)
{
    short s = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        s |= ShiftBit;
    if (modifiers.testFlag(Qt::ControlModifier))
        s |= ControlBit;
    if (modifiers.testFlag(Qt::AltModifier))
        s |= AltBit;
    return s;
}

short classicButtons(Qt::MouseButtons buttons)
{
    short b = 0;
    if (buttons.testFlag(Qt::LeftButton))
        b |= LeftBit;
    if (buttons.testFlag(Qt::RightButton))
        b |= RightBit;
    if (buttons.testFlag(Qt::MiddleButton))
        b |= MiddleBit;
    return b;
}

void applyMousePointer(QWidget* widget, short pointer, const QImage& icon)
{
    // Code 0, and code 99 without an icon, clear the widget's own cursor so the one beneath shows.
    if (pointer == 0 || (pointer == CustomPointer && icon.isNull()))
        widget->unsetCursor();
    else if (pointer == CustomPointer)
        widget->setCursor(QCursor(QPixmap::fromImage(icon)));
    else
        widget->setCursor(pointerShape(pointer));
}

} // namespace host
