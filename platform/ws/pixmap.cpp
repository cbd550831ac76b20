// Pixmap helpers of the window-system library.
#include <algorithm>
#include <cstdint>

#include "platform/ws.h"

// Swaps rows of width bytes from the outside in: with height 5, rows 0 and 4 trade places, then 1
// and 3, and row 2 stays.
void KIV_Flipud_Pixmap(uint8_t* bytes, int width, int height)
{
    if (!bytes || width <= 0 || height <= 1)
        return;
    const size_t w = static_cast<size_t>(width);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bytes + static_cast<size_t>(top) * w, bytes + static_cast<size_t>(top + 1) * w,
                         bytes + static_cast<size_t>(bottom) * w);
}
