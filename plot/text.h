// The text object's record and the calls on it that the markup layout and
// the text class share: creation, destruction, the String store and plain
// field stores that the property setters wrap.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/units.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"
#include "platform/wm/font.h"

// Codes: HorizontalAlignment 0 left, 1 center, 2 right; VerticalAlignment 0
// top, 1 cap, 2 middle, 3 baseline, 4 bottom; Interpreter 0 tex, 1 none.
struct TextClassData {
    ColorPtr color;               // owned
    int horizontalAlignment;
    int verticalAlignment;
    double rotation;              // degrees in [0, 360)
    FontPtr font;                 // owned
    FontPtr secondFont;           // owned, otherwise unused
    NStrings* string;             // owned, one entry per line
    UnitsRect position;           // x, y, z, 0 in the Units code (6 data)
    int interpreter;
    int editing;
    uint8_t editPending;
    uint8_t texFailed;            // the markup of String failed: lay out as plain text
};

void* text_Create();
void text_Destroy(GObject* text);
// The record of a text object; null for anything else.
TextClassData* textData(GObject* object);

// A copy of the list split at "\n" into lines; the TeX-failed flag cleared.
void text_StoreString(GObject* text, const NStrings* string);
void set_text_String_cstr(GObject* text, const char* string);
int get_text_TexFailed(GObject* text);
void set_text_TexFailed(GObject* text, int failed);
FontPtr get_text_font(GObject* text);

// Plain stores (no redraw); Rotation is stored as given.
void text_store_HorizontalAlignment(GObject* text, int code);
void text_store_VerticalAlignment(GObject* text, int code);
void text_store_Rotation(GObject* text, double degrees);
void text_store_Interpreter(GObject* text, int code);
