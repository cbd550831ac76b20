// The window record's layout, private to the drawing and window-system
// stand-ins (platform/wm, platform/ws). Users go through platform/wm/window.h.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/wm/window.h"

struct WindowMethods {
    utSet* fontCache = nullptr;       // borrowed
};

struct WindowRecord {
    int objectClass = 0;              // wrROOT_WINDOW, wrFIGURE_WINDOW, ...
    void* classData = nullptr;        // owned by the object class's code
    WindowMethods* methods = nullptr; // owned by the creator
    void* wsData = nullptr;           // window-system data, borrowed
    utSet* fontCache = nullptr;       // borrowed
    QPointer<QWidget> frame;          // the native window, when made
};

// Gives the record its native window (counted, so that the application outlives
// every native window) and destroys any previous one.
void wmAttachNativeWindow(WindowRecord* window, QWidget* frame);
