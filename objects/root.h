// The root object: the single object that stands for the screen and the host's
// command window, holds the figures, and carries the process-wide
// database-updated flag with its listeners. The exported root queries are in
// include/tqpx_startup.h.
#pragma once

#include <cstdint>

#include "include/tqpx_startup.h"
#include "objects/gobject.h"
#include "objects/listener_list.h"
#include "platform/wm/window.h"

// The root's class data (zero-filled at creation), fields in order.
struct RootData {
    WindowRecord* rootWindow;        // object class 2; its class data holds the root
    Rect screenRect;                 // pixels: 0, 0, screen height, screen width
    int32_t units;                   // units code, 4 pixels at first
    uint8_t hideUndocumented;        // 1 at first
    uint8_t showHiddenHandles;       // 0 at first
    int32_t screenDepth;             // bits per pixel; 1 black-and-white
    double screenPixelsPerInch;
    nxArray* callbackObject;         // persistent, or null
    ListenerList* updateListeners;   // UpdateListener records
    uint8_t databaseUpdated;
    char* fixedWidthFontName;        // owned
    char language[33];               // 32 characters and the terminator
    int16_t commandWindowSize[2];    // rows, columns
};

constexpr int kRootOwnRecordCount = 23;
// The root's own records (ORDER root records), mutable class data.
extern PropRecord rootOwnRecords[kRootOwnRecordCount];
// The on/off-style enumeration tables the root's records use beside the shared ones.
extern const EnumStrs rootFormatEnumStrs;          // short 0 .. rational 9
extern const EnumStrs rootFormatSpacingEnumStrs;   // loose 0, compact 1

// Makes the root (once per process): "There can BE only ONE root object" for a
// second one, "Root handle assignment failed" when handle 0 cannot be bound.
GObject* newRootObject();
// Publishes the root class in the framework (the first framework set-up).
void root_RegisterClass();

struct ClassPropTable;
ClassPropTable* rootClassTable();   // built at the root's first construction
RootData* rootData(GObject* root);                // null for anything but the root
GObject* get_pointer_figure();
Rect get_root_ScreenRect(GObject* root);
utSet* get_device_font_cache();                   // made on first use
// Forgets the cache after shut-down destroyed it.
void rootForgetDeviceFontCache();
// The device-font-cache rebuild: new cache, screen pixels per point, every
// object's UpdateScreenResolution.
void rootRebuildDeviceFontCache(GObject* root);
// The process-wide AutomaticFileUpdates byte.
bool rootAutomaticFileUpdates();
