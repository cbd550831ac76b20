// A recording render buffer for tests: slots that log their calls and
// arguments instead of drawing, and a caller that invokes any slot with
// standard arguments. The triangle, line, point and image tests reuse it to see
// what a worker hands on to the buffer's other slots.
//
//   RenderBuffer* b = CreateRgbRenderBuffer(4, 4, table);
//   recordAllSlots(&b->ops);            // every slot now records
//   zbRgbOps()->lineIndex(b, &p, &q, 2, 1);
//   // recordedCalls() holds one call of slot "lineRGB" with its arguments
//
// Arguments are logged as numbers: an int or double as itself, a colour as
// red, green and blue (a missing one as three -1), a vertex as x, y, z, a Rect
// as top, left, bottom, right, vertex colours as their nine components and
// two words, texture coordinates as u then v, a texture as its sizes and every
// texel, a dash pattern as mask and period; other pointers as themselves.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "render/zbuffer/renderbuffer.h"

struct SlotCall {
    int slot = -1;
    std::vector<double> numbers;
    std::vector<const void*> pointers;
    bool operator==(const SlotCall& o) const
    {
        if (slot != o.slot || pointers != o.pointers || numbers.size() != o.numbers.size())
            return false;
        for (size_t i = 0; i < numbers.size(); ++i)
            if (!(numbers[i] == o.numbers[i] || (std::isnan(numbers[i]) && std::isnan(o.numbers[i]))))
                return false;
        return true;
    }
};

std::vector<SlotCall>& recordedCalls();
std::string describe(const SlotCall& call);   // "lineRGB(1, 2, ...)"

// Every slot, or one slot, of the table records.
void recordAllSlots(RenderBufferOps* ops);
void recordSlot(RenderBufferOps* ops, int slot);
// The index of a slot by name (-1 when unknown).
int slotIndex(const char* name);
// Calls slot i of the buffer's table with the standard arguments: vertices
// inside the buffer, colour red, index 1, widths 1, a 2 by 2 texture, a dash
// pattern, a 2 by 2 mask; lighting records null.
void callSlotWithStandardArguments(RenderBuffer* buffer, int slot);
// Whether slot i of the table holds emptyFcn.
bool slotIsEmpty(const RenderBufferOps* ops, int slot);
