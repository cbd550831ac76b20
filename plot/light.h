// The light object: an invisible child of an axes that gives one light
// source (a direction or a position, a colour, infinite or local) to the
// lighting of the axes' patches and surfaces. It is never drawn nor hit; a
// change to it redraws its whole axes, whose Z-buffer drawing gathers the
// lights into its light list (light_fill_source).
//
// Sources (one service each):
//   light_object.cpp    the class data, creation, registration, destruction and
//                       the light's record for the axes' light list
//   light_table.cpp     the 3 property records and their setters
//   light_builtin.cpp   the `light` built-in (pxLight)
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/wm/color.h"

constexpr int kLightRecordCount = 3;

// Style codes.
enum : int { lsINFINITE = 0, lsLOCAL = 1 };

struct LightClassData {
    RealPoint3* position;   // owned: x, y, z
    ColorPtr color;         // owned
    int32_t style;          // lsINFINITE or lsLOCAL
};

// The class data of a light; null for anything else.
LightClassData* lightData(GObject* object);
extern PropRecord lightRecords[kLightRecordCount];

// The axes a light belongs to, or null.
GObject* lightParentAxes(GObject* light);
// A change that the axes must show: the parent axes invalidated and marked
// dirty (the light itself is never drawn).
void lightRedrawAxes(GObject* light);
