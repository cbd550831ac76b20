// What the device-polygon modules share.
#pragma once

#include "render/painters/devpoly.h"

struct WindowRecord;

// The markers of a polygon at its visible vertices (the last drawing step).
void devPolyDrawMarkers(WindowRecord* window, const DevicePoly* poly, GObject* object);
