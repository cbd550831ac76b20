// The oxd service: the thin layer through which the rest of the library reads
// and writes framework properties, turns framework handle objects into
// graphics objects and back, encodes handle objects inside host values, and
// deletes the objects a host value names. The exported declarations are in
// include/tqpx_framework.h; this header adds what only the bridge uses.
#pragma once

#include "include/tqpx_framework.h"

// The graphics object behind an interface: the Java-wrapper module's
// oxdFindOrWrapObject when it is linked in, else the interface's own object
// when the interface is not destroyed and its class is a graphics class.
GObject* pxObjectOfInterface(OXInterface* iface);

// Whether values for the host carry handles as doubles (the feature
// "DoubleHandles"; on when the switch is not registered).
bool pxDoubleHandles();
