// The framework-notified stores of the values an axes computes itself: the
// recompute of the render data, the transforms and the tick selection write
// limits, ticks, tick labels, TickDir, the camera and the aspect ratios through
// these, so that framework listeners hear a pre-set and a post-set event
// around each store. A store does not invalidate and does not switch a Mode.
// Unchanged values send no events, except the tick and tick-label stores,
// which always do. The property infos are looked up once by name on the
// framework class "axes" and kept.
#pragma once

#include "objects/valuetypes.h"

struct GObject;

void axesStoreLim(GObject* axes, int axis, RealPoint limits);          // axis 0..4
void axesStoreTicks(GObject* axes, int axis, const NReals* ticks);     // axis 0..2; null: empty
void axesStoreTickLabels(GObject* axes, int axis, const NStrings* labels);
void axesStoreTickDir(GObject* axes, int tickDir);
void axesStoreCameraPosition(GObject* axes, RealPoint3 value);
void axesStoreCameraTarget(GObject* axes, RealPoint3 value);
void axesStoreCameraUpVector(GObject* axes, RealPoint3 value);        // normal-axes coordinates
void axesStoreCameraViewAngle(GObject* axes, double degrees);
void axesStoreDataAspectRatio(GObject* axes, RealPoint3 value);
void axesStorePlotBoxAspectRatio(GObject* axes, RealPoint3 value);
