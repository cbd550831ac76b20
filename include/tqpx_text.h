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
