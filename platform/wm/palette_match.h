// Matching packed pixels to the shown entries of a colour table, as the
// palette emulation and the dithering to colour-table indices both do: each
// candidate entry as 8-bit channels, and the candidate nearest a pixel.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/wm/bitmap.h"

namespace wmpalette {

// Only pixel values 0..255 exist, so only this many entries can be shown.
constexpr int kShownEntries = 256;

// A colour component in [0, 1] as an 8-bit channel (NaN and below 0 give 0).
inline int channel(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 255;
    return static_cast<int>(v * 255.0 + 0.5);
}

// The colours a pixel value can take.
struct Candidates {
    int rgb[kShownEntries][3];
    int count = 0;
};

// Entries first .. of the table, at most `most` of them (and never more than
// kShownEntries), stopping at the first entry the table does not have.
inline void tableCandidates(ColortablePtr table, int first, int most, Candidates& out)
{
    out.count = 0;
    for (int k = 0; k < most && k < kShownEntries; ++k) {
        double rgb[3];
        if (!wmColortableEntry(table, first + k, rgb))
            break;
        for (int c = 0; c < 3; ++c)
            out.rgb[k][c] = channel(rgb[c]);
        ++out.count;
    }
}

// The candidate nearest the packed pixel 0x00RRGGBB (the first of equals); 0
// when there are none.
inline int nearest(const Candidates& c, uint32_t pixel)
{
    const int red = static_cast<int>(pixel >> 16 & 0xFF), green = static_cast<int>(pixel >> 8 & 0xFF),
              blue = static_cast<int>(pixel & 0xFF);
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < c.count; ++i) {
        const long dr = red - c.rgb[i][0], dg = green - c.rgb[i][1], db = blue - c.rgb[i][2];
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace wmpalette
