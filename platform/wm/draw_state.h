// The drawing state a window record carries for platform/wm/draw.h. Private
// to the drawing stand-in.
#pragma once

#include <cstdint>

struct wmDrawState {
    bool hasForeground = true;
    uint32_t foreground = 0x000000;   // 0xRRGGBB
    int mode = 0;                     // wmDRAW_*
    uint32_t xorBackground = 0x000000;
    int lineType = 0;                 // wmLINE_*
};
