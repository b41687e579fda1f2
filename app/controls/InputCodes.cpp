/*
 * Turns Qt key events and modifier and button flags into the numeric codes the controls raise to
 * their hosts. virtualKeyCode tries keypad keys first, then letters and digits, function keys and
 * a table of named keys, and gives 0 for anything else. shiftMask and buttonMask build small bit
 * masks. The functions share no state.
 */
#include "app/controls/InputCodes.h"

#include <QKeyEvent>

namespace appcontrols {
namespace {

struct KeyPair {
    int qt;
    short vk;
};

// Searched in order and the first match wins; pairs such as Key_Semicolon and Key_Colon share a
// code, both giving 186.
constexpr KeyPair NamedKeys[] = {
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},     {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},    {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},       {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},     {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},
    {Qt::Key_Home, 36},      {Qt::Key_Left, 37},      {Qt::Key_Up, 38},         {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},      {Qt::Key_Print, 44},     {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},      {Qt::Key_NumLock, 144},  {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},    {Qt::Key_Equal, 187},    {Qt::Key_Plus, 187},      {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},     {Qt::Key_Minus, 189},    {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},  {Qt::Key_Slash, 191},    {Qt::Key_Question, 191},  {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},      {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

constexpr short VkNumpad0 = 96;
constexpr short VkF1 = 112;

// Code for a key pressed on the keypad, or 0 when it has none there; keypad digits count up from
// VkNumpad0, so Key_5 gives 101.
short keypadCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<short>(VkNumpad0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

} // namespace

short virtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    // Tried first so that keypad Plus gives 107 rather than the table's 187; a key with no keypad
    // code falls through to the general rules.
    if (event.modifiers().testFlag(Qt::KeypadModifier))
        if (const short vk = keypadCode(key))
            return vk;
    // Letters and digits share their codes with upper-case ASCII.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<short>(key);
    // F1 to F24 are consecutive in Qt, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<short>(VkF1 + (key - Qt::Key_F1));
    for (const KeyPair& k : NamedKeys)
        if (k.qt == key)
            return k.vk;
    // Keys not covered above, including unknown ones, give 0.
    return 0;
}

// Shift with Alt gives 5; modifiers other than these three are ignored.
short shiftMask(Qt::KeyboardModifiers modifiers)
{
    short mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= 1;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= 2;
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= 4;
    return mask;
}

short buttonMask(Qt::MouseButtons buttons)
{
    short mask = 0;
    if (buttons.testFlag(Qt::LeftButton))
        mask |= 1;
    if (buttons.testFlag(Qt::RightButton))
        mask |= 2;
    if (buttons.testFlag(Qt::MiddleButton))
        mask |= 4;
    return mask;
}

} // namespace appcontrols
