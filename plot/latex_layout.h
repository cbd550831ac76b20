// The markup layout of text objects (the exported part is include/tqpx_text.h).
// Layout keeps its state in one static record: it is not re-entrant.
#pragma once

#include "include/tqpx_text.h"
#include "objects/valuetypes.h"

// The measuring pass and the alignment offsets; -1 on failure.
int MeasureLatexString(GObject* text);
// One pass, measuring or drawing per the state; a markup error warns once and
// lays the text out as plain text.
int LayoutLatexString(GObject* text);
// The rotated pixel box of the laid-out block relative to the position;
// {-1, -1, -1, -1} when measuring fails.
void ComputeLatexStringBounds(GObject* text, Rect* out);
// "Unable to interpret TeX string \"<rest>\"", or without the quote for null.
void WarnLatexString(const char* rest);

// Tests: frames on the stack now (0 outside a layout).
int latexFrameDepthForTest();
