// Qt keys to the codes of the figure's key-name table (119 names, 0 to 118).
//
// Keys of the keypad come with Qt::KeypadModifier: digits become "numpad0" to
// "numpad9" and the operators "add", "subtract", "multiply", "divide",
// "decimal" and "separator". Return and Enter are both "return"; Meta
// (Super) is "windows" and Menu "applications". A shifted symbol names the
// key it is typed with on a US layout ('!' the key "1", '?' the key
// "slash"). Qt has no line-feed key, so "linefeed" (94) never comes from Qt.
// Every other key is -1, the "no key" of CurrentKey.
#include <Qt>

#include "platform/wm/window_frame.h"

namespace {

struct KeyCode {
    int key;
    int code;
};

// ORDER none: looked up linearly.
constexpr KeyCode kNamed[] = {
    {Qt::Key_Escape, 36},     {Qt::Key_NumLock, 61},    {Qt::Key_Left, 78},       {Qt::Key_Right, 79},
    {Qt::Key_Up, 80},         {Qt::Key_Down, 81},       {Qt::Key_Home, 82},       {Qt::Key_End, 83},
    {Qt::Key_Delete, 84},     {Qt::Key_PageUp, 85},     {Qt::Key_PageDown, 86},   {Qt::Key_Insert, 87},
    {Qt::Key_Pause, 88},      {Qt::Key_ScrollLock, 89}, {Qt::Key_SysReq, 90},     {Qt::Key_Print, 91},
    {Qt::Key_Backspace, 92},  {Qt::Key_Tab, 93},        {Qt::Key_Backtab, 93},    {Qt::Key_Return, 95},
    {Qt::Key_Enter, 95},      {Qt::Key_Space, 96},      {Qt::Key_Shift, 97},      {Qt::Key_CapsLock, 98},
    {Qt::Key_Control, 99},    {Qt::Key_Alt, 100},       {Qt::Key_AltGr, 100},     {Qt::Key_Clear, 101},
    {Qt::Key_Execute, 102},   {Qt::Key_Help, 103},      {Qt::Key_Cancel, 104},    {Qt::Key_Select, 105},
    {Qt::Key_Meta, 106},      {Qt::Key_Super_L, 106},   {Qt::Key_Super_R, 106},   {Qt::Key_Menu, 107},
    // The symbol keys and what shift makes of them on a US layout.
    {Qt::Key_QuoteLeft, 108}, {Qt::Key_AsciiTilde, 108},
    {Qt::Key_Minus, 109},     {Qt::Key_Underscore, 109},
    {Qt::Key_Equal, 110},     {Qt::Key_Plus, 110},
    {Qt::Key_Backslash, 111}, {Qt::Key_Bar, 111},
    {Qt::Key_BracketLeft, 112}, {Qt::Key_BraceLeft, 112},
    {Qt::Key_BracketRight, 113}, {Qt::Key_BraceRight, 113},
    {Qt::Key_Semicolon, 114}, {Qt::Key_Colon, 114},
    {Qt::Key_Apostrophe, 115}, {Qt::Key_QuoteDbl, 115},
    {Qt::Key_Comma, 116},     {Qt::Key_Less, 116},
    {Qt::Key_Period, 117},    {Qt::Key_Greater, 117},
    {Qt::Key_Slash, 118},     {Qt::Key_Question, 118},
    // Shifted digits.
    {Qt::Key_ParenRight, 0},  {Qt::Key_Exclam, 1},      {Qt::Key_At, 2},          {Qt::Key_NumberSign, 3},
    {Qt::Key_Dollar, 4},      {Qt::Key_Percent, 5},     {Qt::Key_AsciiCircum, 6}, {Qt::Key_Ampersand, 7},
    {Qt::Key_Asterisk, 8},    {Qt::Key_ParenLeft, 9},
};

constexpr KeyCode kKeypad[] = {
    {Qt::Key_Plus, 72},  {Qt::Key_Slash, 73}, {Qt::Key_Asterisk, 74}, {Qt::Key_Minus, 75},
    {Qt::Key_Period, 76}, {Qt::Key_Comma, 77},
};

int lookUp(const KeyCode* table, size_t n, int key)
{
    for (size_t i = 0; i < n; ++i)
        if (table[i].key == key)
            return table[i].code;
    return -1;
}

} // namespace

int wmKeycodeOf(int key, int modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 62 + (key - Qt::Key_0);
        const int code = lookUp(kKeypad, std::size(kKeypad), key);
        if (code >= 0)
            return code;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 10 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 37 + (key - Qt::Key_F1);
    return lookUp(kNamed, std::size(kNamed), key);
}
