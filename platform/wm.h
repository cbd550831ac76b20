// The drawing library: window records and methods, drawing state and primitives,
// fonts, colours (ColorPtr) and colour tables, callbacks (MCallback).
// Each division has its own header under platform/wm/.
#pragma once

#if __has_include("platform/wm/color.h")
#include "platform/wm/color.h"
#endif
#if __has_include("platform/wm/window.h")
#include "platform/wm/window.h"
#endif
#if __has_include("platform/wm/bitmap.h")
#include "platform/wm/bitmap.h"
#endif
#if __has_include("platform/wm/drawing.h")
#include "platform/wm/drawing.h"
#endif
#if __has_include("platform/wm/bump.h")
#include "platform/wm/bump.h"
#endif
#if __has_include("platform/wm/font.h")
#include "platform/wm/font.h"
#endif
#if __has_include("platform/wm/text.h")
#include "platform/wm/text.h"
#endif
#if __has_include("platform/wm/callback.h")
#include "platform/wm/callback.h"
#endif
