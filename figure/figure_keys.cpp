// The key-name table of CurrentKey (119 names, looked up by name and by code)
// and the key-event properties: CurrentKey, CurrentModifier and
// CurrentCharacter, with the store of the key fields of one key event.
#include "figure/figure.h"
#include "figure/figure_records.h"
#include "objects/propengine_fwd.h"
#include "platform/ut.h"

namespace {

// ORDER key names: pageup and pagedown stand before home.
constexpr EnumStrsEntry kKeyNames[] = {
    {"0", 0, utENUM_NORMAL, nullptr}, {"1", 1, utENUM_NORMAL, nullptr},
    {"2", 2, utENUM_NORMAL, nullptr}, {"3", 3, utENUM_NORMAL, nullptr},
    {"4", 4, utENUM_NORMAL, nullptr}, {"5", 5, utENUM_NORMAL, nullptr},
    {"6", 6, utENUM_NORMAL, nullptr}, {"7", 7, utENUM_NORMAL, nullptr},
    {"8", 8, utENUM_NORMAL, nullptr}, {"9", 9, utENUM_NORMAL, nullptr},
    {"a", 10, utENUM_NORMAL, nullptr}, {"b", 11, utENUM_NORMAL, nullptr},
    {"c", 12, utENUM_NORMAL, nullptr}, {"d", 13, utENUM_NORMAL, nullptr},
    {"e", 14, utENUM_NORMAL, nullptr}, {"f", 15, utENUM_NORMAL, nullptr},
    {"g", 16, utENUM_NORMAL, nullptr}, {"h", 17, utENUM_NORMAL, nullptr},
    {"i", 18, utENUM_NORMAL, nullptr}, {"j", 19, utENUM_NORMAL, nullptr},
    {"k", 20, utENUM_NORMAL, nullptr}, {"l", 21, utENUM_NORMAL, nullptr},
    {"m", 22, utENUM_NORMAL, nullptr}, {"n", 23, utENUM_NORMAL, nullptr},
    {"o", 24, utENUM_NORMAL, nullptr}, {"p", 25, utENUM_NORMAL, nullptr},
    {"q", 26, utENUM_NORMAL, nullptr}, {"r", 27, utENUM_NORMAL, nullptr},
    {"s", 28, utENUM_NORMAL, nullptr}, {"t", 29, utENUM_NORMAL, nullptr},
    {"u", 30, utENUM_NORMAL, nullptr}, {"v", 31, utENUM_NORMAL, nullptr},
    {"w", 32, utENUM_NORMAL, nullptr}, {"x", 33, utENUM_NORMAL, nullptr},
    {"y", 34, utENUM_NORMAL, nullptr}, {"z", 35, utENUM_NORMAL, nullptr},
    {"escape", 36, utENUM_NORMAL, nullptr}, {"f1", 37, utENUM_NORMAL, nullptr},
    {"f2", 38, utENUM_NORMAL, nullptr}, {"f3", 39, utENUM_NORMAL, nullptr},
    {"f4", 40, utENUM_NORMAL, nullptr}, {"f5", 41, utENUM_NORMAL, nullptr},
    {"f6", 42, utENUM_NORMAL, nullptr}, {"f7", 43, utENUM_NORMAL, nullptr},
    {"f8", 44, utENUM_NORMAL, nullptr}, {"f9", 45, utENUM_NORMAL, nullptr},
    {"f10", 46, utENUM_NORMAL, nullptr}, {"f11", 47, utENUM_NORMAL, nullptr},
    {"f12", 48, utENUM_NORMAL, nullptr}, {"f13", 49, utENUM_NORMAL, nullptr},
    {"f14", 50, utENUM_NORMAL, nullptr}, {"f15", 51, utENUM_NORMAL, nullptr},
    {"f16", 52, utENUM_NORMAL, nullptr}, {"f17", 53, utENUM_NORMAL, nullptr},
    {"f18", 54, utENUM_NORMAL, nullptr}, {"f19", 55, utENUM_NORMAL, nullptr},
    {"f20", 56, utENUM_NORMAL, nullptr}, {"f21", 57, utENUM_NORMAL, nullptr},
    {"f22", 58, utENUM_NORMAL, nullptr}, {"f23", 59, utENUM_NORMAL, nullptr},
    {"f24", 60, utENUM_NORMAL, nullptr}, {"numlock", 61, utENUM_NORMAL, nullptr},
    {"numpad0", 62, utENUM_NORMAL, nullptr}, {"numpad1", 63, utENUM_NORMAL, nullptr},
    {"numpad2", 64, utENUM_NORMAL, nullptr}, {"numpad3", 65, utENUM_NORMAL, nullptr},
    {"numpad4", 66, utENUM_NORMAL, nullptr}, {"numpad5", 67, utENUM_NORMAL, nullptr},
    {"numpad6", 68, utENUM_NORMAL, nullptr}, {"numpad7", 69, utENUM_NORMAL, nullptr},
    {"numpad8", 70, utENUM_NORMAL, nullptr}, {"numpad9", 71, utENUM_NORMAL, nullptr},
    {"add", 72, utENUM_NORMAL, nullptr}, {"divide", 73, utENUM_NORMAL, nullptr},
    {"multiply", 74, utENUM_NORMAL, nullptr}, {"subtract", 75, utENUM_NORMAL, nullptr},
    {"decimal", 76, utENUM_NORMAL, nullptr}, {"separator", 77, utENUM_NORMAL, nullptr},
    {"leftarrow", 78, utENUM_NORMAL, nullptr}, {"rightarrow", 79, utENUM_NORMAL, nullptr},
    {"uparrow", 80, utENUM_NORMAL, nullptr}, {"downarrow", 81, utENUM_NORMAL, nullptr},
    {"pageup", 85, utENUM_NORMAL, nullptr}, {"pagedown", 86, utENUM_NORMAL, nullptr},
    {"home", 82, utENUM_NORMAL, nullptr}, {"end", 83, utENUM_NORMAL, nullptr},
    {"insert", 87, utENUM_NORMAL, nullptr}, {"delete", 84, utENUM_NORMAL, nullptr},
    {"pause", 88, utENUM_NORMAL, nullptr}, {"scrolllock", 89, utENUM_NORMAL, nullptr},
    {"sysreq", 90, utENUM_NORMAL, nullptr}, {"printscreen", 91, utENUM_NORMAL, nullptr},
    {"backspace", 92, utENUM_NORMAL, nullptr}, {"tab", 93, utENUM_NORMAL, nullptr},
    {"linefeed", 94, utENUM_NORMAL, nullptr}, {"return", 95, utENUM_NORMAL, nullptr},
    {"space", 96, utENUM_NORMAL, nullptr}, {"shift", 97, utENUM_NORMAL, nullptr},
    {"capslock", 98, utENUM_NORMAL, nullptr}, {"control", 99, utENUM_NORMAL, nullptr},
    {"alt", 100, utENUM_NORMAL, nullptr}, {"clear", 101, utENUM_NORMAL, nullptr},
    {"execute", 102, utENUM_NORMAL, nullptr}, {"help", 103, utENUM_NORMAL, nullptr},
    {"cancel", 104, utENUM_NORMAL, nullptr}, {"select", 105, utENUM_NORMAL, nullptr},
    {"windows", 106, utENUM_NORMAL, nullptr}, {"applications", 107, utENUM_NORMAL, nullptr},
    {"backquote", 108, utENUM_NORMAL, nullptr}, {"hyphen", 109, utENUM_NORMAL, nullptr},
    {"equal", 110, utENUM_NORMAL, nullptr}, {"backslash", 111, utENUM_NORMAL, nullptr},
    {"leftbracket", 112, utENUM_NORMAL, nullptr}, {"rightbracket", 113, utENUM_NORMAL, nullptr},
    {"semicolon", 114, utENUM_NORMAL, nullptr}, {"quote", 115, utENUM_NORMAL, nullptr},
    {"comma", 116, utENUM_NORMAL, nullptr}, {"period", 117, utENUM_NORMAL, nullptr},
    {"slash", 118, utENUM_NORMAL, nullptr},
};
// The length is tied to two literals elsewhere: the 119 in figureKeyEnumStrs and the upper bound
// 118 in sf_CurrentKeyFields. A new key needs all three changed together. The assertion checks
// only the length, not that codes are unique or without gaps.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 119, "119 key names");

} // namespace

// A position in the table is not a key code: pageup stands at index 82 with code 85, and home at
// index 84 with code 82. Code that has a key code must search for the entry carrying it rather
// than index the table with it.
const EnumStrs figureKeyEnumStrs = {119, kKeyNames};

// The answer can be -1, which no table entry carries: a new record starts with it, and
// sf_CurrentKeyFields stores it for a code outside the table.
int figure_get_CurrentKey(GObject* o, const PropRecord*) { return figureData(o)->currentKey; }
// This is a bit set, not a key code; several modifiers can be held in the one number.
int figure_get_CurrentModifier(GObject* o, const PropRecord*) { return figureData(o)->currentModifier; }

// The value comes from one of two places: with an object it is read through the property engine,
// without one valueAddress points at the int to convert.
nxArray* figureModifier_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                  const void* valueAddress, const EnumStrs*)
{
    // With neither an object nor an address the bits are 0, which is converted like a value with
    // no modifier set.
    const int bits = object ? goGetIntProp(record, object)
                            : (valueAddress ? *static_cast<const int*>(valueAddress) : 0);
    return ModifierFlags_to_Matrix(bits);
}

int figure_get_CurrentCharacter(GObject* o, const PropRecord*) { return figureData(o)->currentCharacter; }
// The field has 16 bits, so the value is clamped before the cast: -5 becomes 0 and 70000 becomes
// 65535. A bare cast would wrap 70000 to 4464, a different character.
void figure_set_CurrentCharacter(GObject* o, int v, const PropRecord*)
{
    figureData(o)->currentCharacter = static_cast<uint16_t>(v < 0 ? 0 : (v > 0xffff ? 0xffff : v));
}

// One character, or two (lead byte first) for a double-byte character.
nxArray* figureCharacter_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                   const void* valueAddress, const EnumStrs*)
{
    // The source is picked as in figureModifier_to_Matrix, with code 0 when there is neither
    // object nor address.
    const int code = object ? goGetIntProp(record, object)
                            : (valueAddress ? *static_cast<const int*>(valueAddress) : 0);
    // The split is by value alone: 255 still gives one character, while 0x8140 gives 0x81 followed
    // by 0x40.
    if (code >= 256) {
        const size_t dims[2] = {1, 2};
        nxArray* m = nxCreateCharArray(2, dims);
        nxGetChars(m)[0] = static_cast<nxChar>((code >> 8) & 0xff);
        nxGetChars(m)[1] = static_cast<nxChar>(code & 0xff);
        return m;
    }
    const size_t dims[2] = {1, 1};
    nxArray* m = nxCreateCharArray(2, dims);
    // Code 0, the value in a new record, gives a 1-by-1 array holding the character 0, not an
    // empty array. Callers can therefore count on at least one element.
    nxGetChars(m)[0] = static_cast<nxChar>(code < 0 ? 0 : code);
    return m;
}

// A character array of exactly one element; anything else is a bad value.
int Matrix_to_figureCharacter(const nxArray* value, GObject* object, const PropRecord* record,
                              DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    // An empty array, a longer string and a number are all turned down here, before anything is
    // stored. The answer is a return code rather than a raised error, so the caller decides how to
    // report it.
    if (!nxIsChar(value) || nxGetNumberOfElements(value) != 1)
        return propCONVERT_BAD;
    const int code = static_cast<int>(nxGetChars(value)[0]);
    // Without an object the value is being set as a default, so it is filed under defaultName
    // instead of in a figure.
    if (object)
        goSetIntProp(record, object, code);
    else
        goStoreIntDefault(defaultName, code, defaults);
    return propCONVERT_OK;
}

// The three fields of one key event are written together, straight into the record and without
// going through the property setters. An object that is not a figure raises an error before any
// field changes.
void sf_CurrentKeyFields(GObject* figure, int character, int key, int modifiers)
{
    FigureData* d = figureDataChecked(figure);
    d->currentCharacter = static_cast<uint16_t>(character < 0 ? 0 : (character > 0xffff ? 0xffff : character));
    // A key code outside the table becomes -1 instead of being kept: 118 (slash) is stored, 119 is
    // not. So currentKey is either a code with a name or -1.
    d->currentKey = (key >= 0 && key <= 118) ? key : -1;
    // Only the six low bits are kept, so 69 (64 + 5) is stored as 5.
    d->currentModifier = modifiers & 63;
}
