// The figure object: its class data record (FigureData), its 55 property
// records, its class function table, construction, destruction and framework
// registration, and the figure queries used inside the library. The exported
// queries are in include/tqpx_figure.h.
//
// Sources (one service each):
//   figure_object.cpp    creation, destruction, class operations, registration
//   figure_table.cpp     the 55 property records and their enumeration tables
//   figure_props.cpp     the getters and setters of the plain properties
//   figure_position.cpp  Position, OuterPosition, CurrentPoint and Units
//   figure_paper.cpp     paper geometry (PaperType, PaperSize, PaperUnits ...)
//   figure_colormap.cpp  Colormap, Dithermap, FixedColors and their factory tables
//   figure_pointer.cpp   Pointer, PointerShapeCData and PointerShapeHotSpot
//   figure_keys.cpp      the key-name table of CurrentKey, CurrentCharacter, CurrentModifier
//   figure_queries.cpp   gf_ / sf_ queries and stores
//   figure_builtin.cpp   the `figure` built-in (pxFigure)
//
// Window-side state (the native window, its title, its colour table, the
// display record) is never kept here: it lives with the display manager and is
// found through gf_window.
#pragma once

#include <cstdint>

#include "include/tqpx_figure.h"
#include "objects/bridge/pxbridge.h"
#include "objects/gobject.h"
#if __has_include("objects/commonprops.h")
#include "objects/commonprops.h"   // the common-property services, once they exist
#endif
// The display manager and the figure windows, once they exist: the calls into
// them are made only then (figures exist without windows until that time).
#if __has_include("figure/displaymgr.h") && __has_include("figure/figwin.h")
#define FIGURE_HAS_DISPLAY_MANAGER 1
#include "figure/displaymgr.h"
#include "figure/figwin.h"
#else
#define FIGURE_HAS_DISPLAY_MANAGER 0
#endif
#include "objects/proprecord.h"
#include "objects/units.h"
#include "objects/valuetypes.h"
#include "platform/nx.h"
#include "platform/wm/color.h"

struct MCallback;

// Number of the figure's own property records (ORDER figure records).
constexpr int kFigureRecordCount = 55;

// The figure's class data (zero-filled by newFigureData, freed by figure_Destroy).
struct FigureData {
    ColorPtr color;                        // owned; null until the factory or default value is applied
    uint16_t currentCharacter;             // a double-byte character keeps its lead byte in the high half
    int32_t currentKey;                    // key-name table code; -1
    int32_t currentModifier;               // modifier bits of the last key event
    double currentMenu;                    // handle; -1
    double currentObject;                  // handle; -1
    double currentAxes;                    // handle; -1
    double buttonDownObject;               // handle of the object hit by the last press; -1
    MCallback* closeRequestFcn;            // owned references, in this order
    MCallback* keyPressFcn;
    MCallback* resizeFcn;
    MCallback* windowButtonDownFcn;
    MCallback* windowButtonUpFcn;
    MCallback* windowButtonMotionFcn;
    MCallback* helpFcn;
    char* helpTopicMap;                    // owned copies, null for empty
    char* name;
    char* fileName;
    NReals* fixedColors;                   // R, G, B columns of an M-by-3 matrix: 3M values
    NReals* colormap;
    NReals* dithermap;
    int32_t dithermapMode;                 // 1 auto, 0 manual
    int32_t minColormap;
    uint8_t shareColors;
    NReals* alphamap;
    uint8_t doubleBuffer;
    int32_t selectionType;                 // 1 normal, 2 open, 3 extend, 4 alt
    int32_t pointer;                       // pointer shape code
    nxArray* pointerShapeCData;            // shared copies off the allocation list
    nxArray* pointerShapeHotSpot;
    int32_t menuBar;
    int32_t toolBar;
    int32_t nextPlot;
    int32_t invertHardcopy;
    int32_t resize;
    int32_t backingStore;
    int32_t numberTitle;
    int32_t renderer;                      // painters 0, zbuffer 1, OpenGL 2
    int32_t rendererMode;                  // 1 auto, 0 manual
    uint8_t integerHandle;
    int32_t windowStyle;                   // 0 normal, 1 modal
    UnitsRect position;                    // the figure's Units is position.units
    UnitsRect outerPosition;
    int32_t activePositionProperty;        // 0 position, 1 outerposition
    UnitsRect currentPoint;                // x and y used
    int32_t paperPositionMode;             // 1 auto, 0 manual
    UnitsRect paperPosition;
    UnitsRect paperSize;                   // width in rect.x, height in rect.y; PaperUnits is its units
    int32_t paperType;
    int32_t paperOrientation;              // portrait 0, landscape 1, rotated 2
    nxArray* printTemplate;                // shared copy
    double customPaperSize[2];             // inches, portrait: width, height
    nxArray* waitStatus;                   // shared copy
    int32_t lastWindowRect[4];             // seen by the last resize event
    int32_t lastOuterRect[4];
    uint8_t pendingLeadByte;
};

// The figure's records (mutable static data; the class-table build numbers them).
extern PropRecord figureRecords[kFigureRecordCount];

// Enumeration tables of the figure's records.
extern const EnumStrs figurePaperTypeEnumStrs;
extern const EnumStrs figurePointerEnumStrs;
extern const EnumStrs figureKeyEnumStrs;          // the 119 key names
extern const EnumStrs figureRendererEnumStrs;   // "OpenGL" hidden until the renderer probe shows it
// The EnumStrs flags of a Renderer value (utENUM_NORMAL visible, utENUM_HIDDEN hidden).
void figureSetRendererValueFlags(int code, int flags);

// Class data of a figure; null for anything that is not a figure (or has none).
FigureData* figureData(GObject* object);
// figureData, raising "Object must be a figure" when there is none.
FigureData* figureDataChecked(GObject* object);
// The record of the figure's own property of that exact name.
PropRecord* figureRecord(const char* name);

// ---- class operations and registration ------------------------------------------------
void* figure_Create();                      // a GObject*, returned untyped for the class registry
void figure_RegisterClass();
GObject* figure_DefaultParent();            // the root
void figure_Destroy(GObject* figure);
GOTransformResult* figure_Transform(GObject* figure, int mode, void* sortItems);
void figure_UpdateScreenResolution(GObject* figure);
void useJavaFigures();

// ---- shared between the services -------------------------------------------------------
// The root's screen rectangle (pixels, top-down), the reference of Position.
Rect figureScreenReference();
// Paper size in inches as PaperType, the custom size and PaperOrientation give it.
void figurePaperSizeInches(const FigureData* d, double* width, double* height);
// The paper's pixel rectangle {0, 0, height, width}: the reference of PaperPosition.
Rect figurePaperPixelRect(const FigureData* d);
// Re-applies the paper type: PaperSize from the type, the orientation and the custom size.
void figureApplyPaperType(GObject* figure);
// The visible-bit store of the common Visible property.
void figureStoreVisible(GObject* figure, bool on);
// The factory tables, built once (the values scaled as stored).
const NReals* figureFactoryColormap();
const NReals* figureFactoryDithermap();
const NReals* figureFactoryAlphamap();
nxArray* figureFactoryPointerShapeCData();   // persistent, kept for the process
nxArray* figureFactoryPointerShapeHotSpot(); // persistent, kept for the process

// Colormap values: the checks of a host array that becomes a Colormap or a
// Dithermap (raises with the documented messages).
void validateColormapMatrix(const nxArray* value);
// An M-by-3 host matrix of a 3M-value colour list (0-by-3 for null or empty).
nxArray* figureColorListToMatrix(const NReals* list);

// Marks the render data of every axes in the figure's tree stale.
void figureRecomputeAxesRenderData(GObject* figure);
