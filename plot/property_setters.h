// The stores that the plot objects' property tables share. Each takes the
// object and the field its record names, and keeps the tables' invalidation
// pattern: compare where the property asks for it, then GO_InvalObject,
// store, GO_MarkDirty. The classes' record functions are one-line calls of
// these, so that every class changes a line width, a marker size or a colour
// the same way.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "objects/proprecord.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"

struct GObject;
struct WindowRecord;
struct nxArray;

namespace plotSetters {

// The field a record names, in the class data of an object with the usual
// field names (lines have the marker colours; patches and surfaces all).
// MarkerEdgeColor, MarkerFaceColor.
template <class Data>
ColorOrEnum* markerColorSlot(Data* d, const PropRecord* r)
{
    return r->name[6] == 'E' ? &d->markerEdgeColor : &d->markerFaceColor;
}
// EdgeColor, FaceColor and the marker colours.
template <class Data>
ColorOrEnum* colorSlot(Data* d, const PropRecord* r)
{
    switch (r->name[0]) {
    case 'E': return &d->edgeColor;
    case 'F': return &d->faceColor;
    default: return markerColorSlot(d, r);
    }
}
// EdgeAlpha, FaceAlpha.
template <class Data>
RealOrEnum* alphaSlot(Data* d, const PropRecord* r)
{
    return r->name[0] == 'E' ? &d->edgeAlpha : &d->faceAlpha;
}
// FaceOffsetFactor, FaceOffsetBias.
template <class Data>
double* offsetSlot(Data* d, const PropRecord* r)
{
    return r->name[10] == 'F' ? &d->faceOffsetFactor : &d->faceOffsetBias;
}

// The window whose colour table holds the object's fixed colours, or null.
using ColorWindowFn = WindowRecord* (*)(GObject*);

// LineWidth: nothing happens for a change within the double's precision of
// the new value.
void setLineWidth(GObject* o, double* slot, double v);
// Invalidate, store, mark dirty, whatever the old value (MarkerSize).
void setDouble(GObject* o, double* slot, double v);
// Invalidate, store, mark dirty, whatever the old value (Marker, LineStyle).
void setInt(GObject* o, int* slot, int v);
// The same, but nothing when unchanged (the mappings, MeshStyle).
void setIntUnlessSame(GObject* o, int* slot, int v);
// FaceOffsetFactor and FaceOffsetBias: nothing when unchanged, and no
// invalidation: the offsets change only the Z-buffer's depths.
void setDepthOffset(GObject* o, double* slot, double v);

// The old colour released from w's colour table (w may be null) and
// destroyed, the new one (already a copy, or null) stored and allocated.
void replaceColor(WindowRecord* w, ColorPtr* slot, ColorPtr copy);
// Invalidate, replace *slot by copy in the object's colour window, mark dirty.
void setColor(GObject* o, ColorPtr* slot, ColorPtr copy, ColorWindowFn colorWindow);
// A colour-or-enumeration value: the colour is copied only when value is
// explicitCode (the class's "explicit colour" code) and holds one.
void setColorOrEnum(GObject* o, ColorOrEnum* slot, const ColorOrEnum* value, int explicitCode,
                    ColorWindowFn colorWindow);
// An alpha value: the object is transparent unless value is the number 1
// (numberCode is the class's "number" code).
void setAlpha(GObject* o, RealOrEnum* slot, const RealOrEnum* value, int numberCode);

// *slot replaced by a persistent shared copy of value (null for none); the
// old array destroyed.
void replaceArray(nxArray** slot, const nxArray* value);

// Factory values: a persistent m-by-n matrix of values (column order) and a
// new colour of the given RGB.
nxArray* persistentMatrix(size_t m, size_t n, std::initializer_list<double> values);
ColorPtr rgbColor(double red, double green, double blue);

} // namespace plotSetters
