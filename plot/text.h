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

// ---- the text class (text_table.cpp, text_geometry.cpp, text_class.cpp,
// text_render.cpp, text_edit.cpp, text_builtin.cpp) ----------------------------------------
struct PropRecord;
struct RenderBuffer;
struct SubobjPoly;
struct GOTransformResult;
struct WindowRecord;

constexpr int kTextRecordCount = 19;
extern PropRecord textRecords[kTextRecordCount];
PropRecord* textRecord(const char* name);

void text_RegisterClass();

// Invalidates, respectively marks dirty, the text when it would be drawn
// (text_IsDrawable): EraseMode not normal, or a String of at least one entry
// on a visible text.
void text_InvalIfDrawable(GObject* text);
void text_RedrawIfDrawable(GObject* text);
bool text_IsDrawable(GObject* text);
// String has no entry, or one empty entry.
bool textStringIsEmpty(GObject* text);

// The parent axes, the figure and the figure's window (null when none).
GObject* textAxes(GObject* text);
GObject* textFigure(GObject* text);
WindowRecord* textWindowOf(GObject* text);

// The position in window pixels: x, y and z (the depth in data units, the
// stored z in other units). Clears the 2-D flag by the depth rule.
void text_to_pixel(GObject* text, double out[3]);
// The pixel box of the laid-out String at its position, right and bottom
// widened by 2 (see the class comment in text_geometry.cpp).
void text_ComputePixelExtent(GObject* text, Rect* out);
// The pixel rectangle a plain multi-line string would take for this text.
void text_ComputeBounds(GObject* text, const char* string, Rect* out);
// The Extent getter (a RealRect in a static record).
void* text_get_Extent(GObject* text, const PropRecord* record);
// The font's height reference from the parent axes' pixel height.
void text_RefreshHeightReference(GObject* text);

// Editing reads on while Editing or edit pending is set.
int get_text_Editing(GObject* text);
void set_text_Editing(GObject* text, int on);

// Typed setters (the labels call them): the compare, invalidate, store,
// redraw pattern of the property setters.
void set_text_Rotation(GObject* text, double degrees);
void set_text_Color(GObject* text, ColorPtr color);
void set_text_HorizontalAlignment(GObject* text, int code);
void set_text_VerticalAlignment(GObject* text, int code);
void set_text_Position(GObject* text, const RealPoint3* point);
// Replaces the font pointer (the old font object is not destroyed).
void set_text_font(GObject* text, FontPtr font);
// Rotation taken modulo 360 into [0, 360) (NaN stays NaN).
double text_RotationModulo(double degrees);

// Class operations.
GOTransformResult* text_Transform(GObject* text, int mode, void* sortItems);
bool text_OkToRender(GObject* text, int warn);
bool text_ObjectInRect(GObject* text, const Rect* pixels);
SubobjPoly* text_GetSubobjPoly(GObject* text, int index, GOTransformResult* result);
void text_Render(GObject* text, int mode, GOTransformResult* result, int flag);
void text_ZbufferRender(GObject* text, GOTransformResult* result, RenderBuffer* buffer);
// A running edit of this text (the window's current edit) is finished.
void text_FinishOwnEdit(GObject* text);
// Gives the window system the info and finish calls of the edit box.
void textInstallEditCalls();
