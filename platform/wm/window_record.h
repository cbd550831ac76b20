// The window record's layout and the native frame, private to the drawing and
// window-system stand-ins (platform/wm, platform/ws). Users go through
// platform/wm/window.h.
//
// Ownership: the record owns its frame (a QMainWindow held by QPointer and
// deleted with deleteLater, so that a handler may destroy the record while the
// frame is on the stack); the frame holds a plain back pointer that the record
// clears when it lets go of the frame.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/wm/region_record.h"
#include "platform/wm/markers.h"
#include "platform/wm/window.h"

// The smoothed drawing's painter kept open on the window's drawing target
// while a wmSmoothBatch is open (platform/wm/smoothing.h); ended when dropped.
struct wmKeptPainter;
struct wmKeptPainterEnd {
    void operator()(wmKeptPainter* kept) const;
};

struct WindowMethods {
    utSet* fontCache = nullptr;       // borrowed
    wmEventHandler expose = nullptr;
    wmEventHandler resize = nullptr;
    wmEventHandler keyDown = nullptr;
    wmEventHandler buttonDown = nullptr;
    wmEventHandler buttonMotion = nullptr;
    wmEventHandler buttonUp = nullptr;
    wmCloseHandler close = nullptr;
    wmEventAccessors accessors{};
};

class wmFrame;

struct WindowRecord {
    int objectClass = 0;              // wrROOT_WINDOW, wrFIGURE_WINDOW, ...
    void* classData = nullptr;        // owned by the object class's code
    WindowMethods* methods = nullptr; // owned by the creator
    void* wsData = nullptr;           // window-system data, borrowed
    utSet* fontCache = nullptr;       // borrowed
    QPointer<QWidget> frame;          // the native window, when made
    wmFrame* figureFrame = nullptr;   // the same frame when create_common_window made it
    long nativeIndex = -1;            // place in the list of records with a native window
    QRect wantedClient;               // the frame's client rectangle as last set (screen pixels)
    int layoutExtra = 0;              // the frame's topExtra() the geometry was last laid out for
    bool clientSetPending = false;    // wantedClient was set and the shown frame has not taken it yet

    // Drawing state. The surface exists only while it is needed: it is made
    // when the window is first drawn or shown, and freed when the window is
    // hidden; surfaceWidth/Height keep the client size it is made at.
    QImage surface;                   // RGB32, client size; null while not needed
    int surfaceWidth = 0;             // pixels, 0 and up
    int surfaceHeight = 0;
    QImage offscreen;                 // allocated while off-screen drawing is enabled
    bool offscreenEnabled = false;
    // The canvas area asked to repaint since the canvas last painted: drawing
    // inside it asks nothing more (one rectangle, not a region of every call).
    QRect repaintPending;
    double background[3] = {1.0, 1.0, 1.0};
    ColortablePtr colortable = nullptr;   // borrowed
    bool hasClip = false;             // the clip rectangle of blits (platform/wm/bitmap.h)
    Rect clip{0, 0, 0, 0};
    // Palette visual only: the pixel value of each surface pixel (surface
    // width x height, row by row), made at the first index blit; -1 unset.
    std::vector<int16_t> indexSurface;
    int drawMode = 0;                     // wmDRAW_* (platform/wm/drawing.h)
    int animateDepth = 0;                 // KIV_BeginAnimate brackets open
    bool animateSavedOffscreen = false;   // drawOffscreen when the outer bracket opened
    double xorBackground[3] = {0.0, 0.0, 0.0};
    double foreground[3] = {0.0, 0.0, 0.0};
    int penX = 0, penY = 0;               // window pixels
    int lineType = 0;                     // wmLINE_* (platform/wm/drawing.h)
    int lineWidth = 1;                    // pixels; 1 is the cosmetic pen
    int lineJoin = 1;                     // wmJOIN_*
    int dashPhase = 0;                    // where the pen is in its line type's pattern
    bool drawOffscreen = false;           // primitives go to the off-screen image
    std::unique_ptr<wsRegion> clipRegion; // the clip of drawing (a copy); null: none
    wmMarkerState marker;                 // platform/wm/markers.h
    // Declared after the images: it ends before they go.
    std::unique_ptr<wmKeptPainter, wmKeptPainterEnd> keptPainter;

    // Window state.
    std::string title;
    int style = 0;
    bool resizable = true;
    bool backingStore = true;
    int positionMode = 0;
    bool skipResize = false;
    bool fixedMenuBar = false;
    bool exposePending = false;
    bool resizeQueued = false;
    bool mapAwaited = false;          // the event pump waited for this showing's map
    int cursorCode = 0;
    int lastHandledWidth = -1;        // client size at the last resize handler call
    int lastHandledHeight = -1;
    QPointer<QObject> currentEdit;    // the running in-place text edit (platform/ws/textedit.cpp)
};

// Ends the window's kept smoothed painter, if any: before anything else
// draws into, copies, resizes or frees the window's images.
inline void wmEndKeptPainter(WindowRecord* window)
{
    if (window)
        window->keptPainter.reset();
}

// Gives the record its native window (counted, so that the application outlives
// every native window) and destroys any previous one.
void wmAttachNativeWindow(WindowRecord* window, QWidget* frame);
