// The markers of a device polygon.
#include "render/painters/devpoly_private.h"

void devPolyDrawMarkers(WindowRecord*, const DevicePoly*, GObject*) {}
