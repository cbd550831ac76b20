// String bitmaps ("bumps") of the drawing library: a run of text drawn into
// width x height bytes, top row first, no row padding, a non-zero byte marking
// a pixel of ink, with the reference point (the start of the text on its
// baseline) at (x offset, y offset) inside the bitmap. A bump is owned by
// whoever made it and freed with DestroyBump.
#pragma once

#include <cstdint>

struct WindowRecord;
struct Bump;

// The text drawn in the window's font (Helvetica 10 points while the window
// has no font of its own) at the window's pixels per point, turned by
// rotation degrees counter-clockwise about its reference point. Null for an
// empty text or when memory runs out.
Bump* wm_DrawStringIntoBitmap(WindowRecord* window, const char* text, double rotation);
void DestroyBump(Bump* bump);   // null allowed

// Readers; a null bump gives zeros (and no data).
void GetBumpOffsets(const Bump* bump, int* xOffset, int* yOffset);
void GetBumpSize(const Bump* bump, int* width, int* height);
const uint8_t* GetBumpData(const Bump* bump);

// Tests: a bump holding a copy of width x height bytes (top row first) with the
// given offsets; null for a negative size or when memory runs out.
Bump* wmMakeBumpForTest(const uint8_t* bytes, int width, int height, int xOffset, int yOffset);
// Tests: after `successes` more bitmaps every bitmap fails to be made (null,
// as when memory runs out); a negative count turns that off (the default).
void wmSetBitmapFailureForTest(long successes);
