// Toolbars and tools: a uitoolbar is a native toolbar of a figure window, its
// children are uipushtool buttons (clicked) and uitoggletool buttons (on and
// off). The objects hold the properties; the window-system library makes the
// native toolbar and buttons (platform/ws.h).
//
// Sources (one service each):
//   uitoolbar.cpp      the uitoolbar class, its display record and listeners,
//                      bringing the native toolbar up and down, `uitoolbar`
//   uipushtool.cpp     the uipushtool class, its six records, the push button,
//                      clicks, the tools' default parent, `uipushtool`
//   uitoggletool.cpp   the uitoggletool class (State, OnCallback, OffCallback),
//                      the toggle button, clicks, `uitoggletool`
//   uitool_button.cpp  what both tools share: the display record, the class
//                      listeners, taking a button down, the button image
//
// Records. The tools keep their properties in an enlarged object record (the
// GObject first); each class has its own copy of the base property
// operations whose DestroyObject is the class's destructor. The display
// records live in the display handle table under the object's handle, from
// the first time the figure brings the object up until its destroy listener
// frees them; the native objects belong to the window-system library and are
// destroyed through their own operations.
#pragma once

#include <cstdint>

#include "objects/gobject.h"
#include "objects/proprecord.h"

struct ClassPropTable;
struct GOClassFcns;
struct HOPropertyOps;
struct MCallback;
struct nxArray;
struct WindowRecord;
class OXInterface;
class OXListener;
class PXEventListener;
class wsToolbar;
class wsToolButton;
struct wsToolImage;

struct UipushtoolObject {
    GObject object;
    int32_t enable;              // 1 on, 0 off
    uint8_t separator;
    char* tooltipString;         // owned, null for empty
    MCallback* clickedCallback;  // owned
    nxArray* cdata;              // persistent shared copy or null
};

struct UitoggletoolObject {
    UipushtoolObject tool;
    uint8_t state;
    MCallback* onCallback;       // owned
    MCallback* offCallback;      // owned
};

struct ToolbarDisplayRecord {
    uint8_t listenersAttached;
    wsToolbar* toolbar;          // the native toolbar, or null
    WindowRecord* window;        // the figure window it belongs to
    PXEventListener* destroyListener;
    OXListener* childAddedListener;
    OXListener* childRemovedListener;
    double boundHandle;
};

struct ToolDisplayRecord {
    uint8_t listenersAttached;
    wsToolButton* button;        // the native button, or null
    wsToolImage* image;          // the button's image data, or null
    uint8_t palette;             // the image went through the figure's palette
    double handle;               // the tool's
    WindowRecord* window;
    PXEventListener* destroyListener;
};

constexpr int kUipushtoolRecordCount = 6;
constexpr int kUitoggletoolRecordCount = 9;

// ---- uitoolbar.cpp ---------------------------------------------------------------------
void* uitoolbar_Create();
void uitoolbar_RegisterClass();
bool uitoolbarIs(const GObject* object);
ToolbarDisplayRecord* uitoolbarDisplayRecord(GObject* toolbar);
void uitoolbarAttachWsd(OXInterface* toolbar);
void uitoolbarDetachWsd(OXInterface* toolbar);
void uitoolbarAttachListeners(GObject* toolbar);
void uitoolbarRefresh(double handle);
// Whether the three classes are built (figures make their built-in toolbar
// from its file): true.
bool uitoolbar_ClassBuilt();

// ---- uipushtool.cpp ----------------------------------------------------------------------
void* uipushtool_Create();
void uipushtool_RegisterClass();
// The tool record of a uipushtool or a uitoggletool; null for anything else.
UipushtoolObject* uipushtoolRecord(GObject* object);
// The given toolbar; else the current figure's first handle-visible
// uitoolbar; else a new uitoolbar in the current figure.
GObject* uipushtool_DefaultParent(void* toolbar);
void uipushtoolAttachButton(OXInterface* tool, wsToolbar* toolbar, WindowRecord* window);
void uipushtoolClickHandler(void* record);
void uipushtoolClicked(GObject* tool);
void uipushtoolUpdateImage(double handle, const nxArray* cdata);
// The six records, and fresh copies of them for the uitoggletool table.
extern PropRecord uipushtoolRecords[kUipushtoolRecordCount];
void uipushtoolCopyRecords(PropRecord* out);
// The body of `uipushtool` and `uitoggletool`: the optional toolbar, the
// creation pairs (tools default to uipushtool_DefaultParent), CreateFcn, the
// handle when asked.
void uitoolBuiltin(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[], void* (*create)());

// ---- uitoggletool.cpp -----------------------------------------------------------------------
void* uitoggletool_Create();
void uitoggletool_RegisterClass();
UitoggletoolObject* uitoggletoolRecord(GObject* object);
void uitoggletoolAttachButton(OXInterface* tool, wsToolbar* toolbar, WindowRecord* window);
void uitoggletoolClickHandler(void* record);
void uitoggletoolClicked(GObject* tool);
void uitoggletoolStateChanged(GObject* tool);
void uitoggletoolUpdateImage(double handle, const nxArray* cdata);

// ---- uitool_button.cpp -----------------------------------------------------------------------
ToolDisplayRecord* toolDisplayRecord(GObject* tool);
// Makes the record when missing (bound, listener data set, destroy listener)
// and, once per process for each class, the class listeners.
ToolDisplayRecord* toolAttachListeners(GObject* tool);
// The toolbar's child-added step: the tool's button while the figure's
// rebuild is active.
void toolAttach(GObject* toolbar, GObject* tool);
void toolDetachButton(GObject* tool);
void toolButtonSetImage(ToolDisplayRecord* record, const nxArray* cdata);
// A copy of double CData whose pixels with NaN in the first plane take the
// factory uicontrol background colour; null when there is nothing to replace.
nxArray* toolCDataWithoutNaN(const nxArray* cdata);
// The figure of a tool or toolbar, or null.
GObject* toolFigure(GObject* object);
// Frees a tool's own fields (the destructors of both classes).
void toolFreeFields(UipushtoolObject* tool);
// Replaces the owned copy of a callback property (error 18 when the value
// cannot be copied; the old callback stays then).
void toolReplaceCallback(MCallback** slot, void* value);
// Runs a callback of the tool through a reference (the callback may replace
// itself while it runs); nothing for a null callback.
void toolRunCallback(GObject* tool, const MCallback* callback, const char* name);
// The destructor of both classes: the base object, then freeFields on the
// tool's own fields, then the record; an error of the base is rethrown last.
void toolDestroy(GObject* object, void (*freeFields)(GObject*));
// What a tool class gives the shared creation steps.
struct ToolClass {
    int32_t classNumber;
    GOClassFcns** classFcns;      // the class's function table, made on first use
    HOPropertyOps* ops;           // the class's copy of the base property operations
    void (*destroy)(GObject*);    // its DestroyObject
    ClassPropTable* (*table)();   // the class property table, built on first use
    PropRecord* records;          // the class's own property records
    int recordCount;
};
// Makes a tool record of `size` bytes (a UipushtoolObject first) of the class:
// constructed, with the class's operations, function table and records, and
// Enable on. On an error the record is taken apart and the error rethrown.
GObject* toolCreate(size_t size, const ToolClass& cls);
// Brings up the tool's native button on the toolbar: a toggle button for a
// uitoggletool when `toggle`, else a push button; set from the tool's
// properties. Nothing when the tool is not of the kind or has its button.
void toolAttachButton(OXInterface* iface, wsToolbar* toolbar, WindowRecord* window, bool toggle);
