// The region record shared by the window-system library's region calls
// (platform/ws/regions.cpp) and the drawing library's clip (a window keeps a
// copy of its clip region). Private to the two stand-ins.
#pragma once

#include <QRegion>

struct wsRegion {
    QRegion region;
};
