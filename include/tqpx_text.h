// Exported text layout of the text objects: the chain of positioned runs a
// text's String lays out to, for the drawing library and other libraries.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "platform/wm/font.h"

struct TextRun {
    char* text;       // NUL-terminated
    int16_t x, y;     // pixel position of the run's start on its baseline, rotated
    FontPtr font;     // owned by the run
    TextRun* next;
    int owns;         // nonzero when text is a copy owned by the run
};

// Lays out the text's String at pixel position (x, y) and returns the runs
// through out: 0, or -1 (out null) when measuring fails. The window font
// must be the text's font.
int PrepareLatexStringForDrawing(GObject* text, double x, double y, TextRun** out);
// Frees every run of the chain (null allowed).
void destroyStringPackage(TextRun* chain);

// ---- the text objects' exports (plot/text_*.cpp) ------------------------------------------
struct Rect;
struct wsTextEditInfo;
// The text's font object, and its replacement (the old font object is not
// destroyed: the font chooser keeps it).
FontPtr get_text_font(GObject* text);
void set_text_font(GObject* text, FontPtr font);
// The position in window pixels: x, y and z.
void text_to_pixel(GObject* text, double out[3]);
// The pixel rectangle a plain multi-line string would take for this text
// (nothing without a window).
void text_ComputeBounds(GObject* text, const char* string, Rect* out);
// The window system's in-place edit: the box's info (the joined string is the
// caller's to free with utFree), and the end of the edit with the edited
// string (null: none, String unchanged).
void TextEditInfoFcn(GObject* text, wsTextEditInfo* info);
void TextEditFinishFcn(GObject* text, const char* string);
