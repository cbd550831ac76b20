// The search box of the line and rectangle hit tests (ObjectInRect).
#pragma once

#include "objects/valuetypes.h"

struct GObject;

// The object's bounds grown by 3 pixels on every side, cut to the axes'
// small bounds when the object clips.
Rect hitSearchBox(GObject* object, GObject* axes);
