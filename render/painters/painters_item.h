// The records of the painter's depth sort: one PaintersItem per sub-object
// (faces of patches and surfaces, segments of lines, ...) and one
// PaintersObject per child being drawn piece by piece.
//
// The axes allocates the item array (host memory, the total of its
// children's pieces), lets each child's Transform fill its items (the key and
// the sub-object index; the object index is the child's place in the object
// array) and keeps the device data each Transform returned beside the child.
// The items are then sorted by key, larger first, equal keys by the larger
// object index first, and paintersDepthSort refines that order in place.
#pragma once

#include <cstdint>

struct GObject;
struct GOTransformResult;

struct PaintersItem {
    int32_t object;      // index into the PaintersObject array
    double key;          // written by the object's Transform (device x; larger sorts first)
    int32_t subobject;   // the sub-object index handed back to Render and GetSubobjPoly
};

struct PaintersObject {
    GObject* object;
    GOTransformResult* result;   // the device data its Transform returned (owned by the caller)
};

// Reorders the n items in place so that overlapping sub-objects are drawn
// farther first. Precondition: the items are in key order (above).
void paintersDepthSort(PaintersItem* items, int n, PaintersObject* objects);
