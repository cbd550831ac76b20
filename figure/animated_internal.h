// Pieces shared by the in-place drawing of erase-mode objects
// (figure/animated.cpp, figure/animated_pieces.cpp).
#pragma once

#include "objects/gobject.h"
#include "objects/valuetypes.h"

struct GObject;
struct WindowRecord;
struct wsRegion;

// The transform result of one object, freed on every exit.
class AnimatedTransformHold {
public:
    explicit AnimatedTransformHold(GOTransformResult* r) : fResult(r) {}
    ~AnimatedTransformHold() { GO_FreeTransformResult(fResult); }
    AnimatedTransformHold(const AnimatedTransformHold&) = delete;
    AnimatedTransformHold& operator=(const AnimatedTransformHold&) = delete;
    GOTransformResult* get() const { return fResult; }

private:
    GOTransformResult* fResult;
};

// Whether two rectangles (edges included) share a pixel.
bool animatedRectsMeet(const Rect& a, const Rect& b);

// The object drawn piece by piece in the figure's window: its Transform
// (index 0) fills one item per piece, the items are depth-sorted (larger key
// first, the painter's refinement after), and when there is no region or the
// object's bounds meet the region's rectangle each piece goes through the
// object's Render operation, in exclusive-or over the colour under the object
// for EraseMode xor, with the dirty bit set while isolated. A pending
// interrupt stops the pieces; the draw mode is normal again afterwards.
void renderAnimatedPieces(GObject* object, GObject* figure, WindowRecord* window, int isolated,
                          const wsRegion* region);
