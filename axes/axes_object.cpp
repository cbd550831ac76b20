// The axes class: construction (axes_Create), the class function table, the
// class property table built from the 111 records with their Mode links,
// destruction of the class data, ObjectInRect, UpdateScreenResolution, the
// registration with the object framework, and the helpers the axes' services
// share (stale marks, the figure and its pixel reference, fixed colours, the
// dimension of a view, the stores through framework events).
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "axes/axes.h"
#include "axes/axes_accessors.h"
#include "figure/displaymgr.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "objects/proplistings.h"
#include "objects/root.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

namespace {

// Stays null until setUpClass has run to its end, which makes it the mark of a finished setup.
GOClassFcns* gAxesClassFcns = nullptr;
ClassPropTable gAxesClassTable = {};

AxesData* newAxesData(GObject* axes)
{
    auto* d = static_cast<AxesData*>(utMallocWithCheck(sizeof(AxesData)));
    // Zeroed before the try, so the cleanup finds null in every member that was not yet created.
    // The view is missing from that cleanup because its allocation is the last step that can fail.
    std::memset(d, 0, sizeof(AxesData));
    try {
        d->font = create_font();
        d->expFont = create_font();
        font_set_size(d->expFont, axesExpFontSize(font_get_size(d->font)));
        d->renderData = create_axis_render_data(axes);
        d->view = static_cast<View*>(utMallocWithCheck(sizeof(View)));
        *d->view = View{0.0, 0.0};
    } catch (...) {
        destroy_font(d->font);
        destroy_font(d->expFont);
        destroy_axis_render_data(d->renderData);
        utFree(d);
        throw;
    }
    d->position.units = unNORMALIZED;
    // Agrees with the view of 0, 0 set above, for which axesDimensionOfView also gives 2.
    d->dimension = 2;
    return d;
}

// Frees the class data and what it owns, but does not give fixed colours back to the window;
// axes_Destroy does that beforehand, while the axes can still reach its figure.
void freeAxesData(AxesData* d)
{
    if (!d)
        return;
    destroy_ColorPtr(d->color);
    for (ColorPtr& c : d->axisColor)
        destroy_ColorPtr(c);
    destroy_ColorPtr(d->ambientLightColor);
    free_NColorPtr(d->colorOrder);
    free_LineStyles(d->lineStyleOrder);
    utFree(d->view);
    utFree(d->xform);
    utFree(d->dataAspectRatio);
    utFree(d->plotBoxAspectRatio);
    free_LightList(&d->lightList);
    destroy_font(d->font);
    destroy_font(d->expFont);
    destroy_axis_render_data(d->renderData);
    utFree(d);
}

// Links a property and its Mode record in both directions. Both names must exist in axesRecords,
// since axesRecord returns null for an unknown name and the result is dereferenced here.
void linkMode(const char* property, const char* mode)
{
    PropRecord* p = axesRecord(property);
    PropRecord* m = axesRecord(mode);
    p->mode = m;
    m->modeOf = p;
}

ClassPropTable* axesClassTable()
{
    if (!gAxesClassTable.records) {
        for (const char* axis : {"A", "C", "X", "Y", "Z"}) {
            const std::string letter(axis);
            linkMode((letter + "Lim").c_str(), (letter + "LimMode").c_str());
        }
        for (const char* name : {"CameraPosition", "CameraTarget", "CameraUpVector", "CameraViewAngle",
                                 "DataAspectRatio", "PlotBoxAspectRatio", "TickDir", "WarpToFill"})
            linkMode(name, (std::string(name) + "Mode").c_str());
        for (const char* axis : {"X", "Y", "Z"}) {
            const std::string letter(axis);
            linkMode((letter + "Tick").c_str(), (letter + "TickMode").c_str());
            linkMode((letter + "TickLabel").c_str(), (letter + "TickLabelMode").c_str());
            // The obsolete plural points at the same Mode, one way only.
            axesRecord((letter + "TickLabels").c_str())->mode = axesRecord((letter + "TickLabelMode").c_str());
        }
        // Built after the links are in place, so the builder reads records that already carry
        // them.
        goBuildClassPropertyTable(axesRecords, kAxesRecordCount, &gAxesClassTable);
    }
    return &gAxesClassTable;
}

GOTransformResult* axesTransformSlot(GObject* axes, int mode, void* sortItems)
{
    return axes_Transform(axes, mode, sortItems);
}

void setUpClass()
{
    if (gAxesClassFcns)
        return;
    for (const PropRecord& r : axesRecords)
        if (!r.name)
            nxErrMsgTxt("The axes property table is incomplete");
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, axesTransformSlot);
    sfn_Destroy(t, axes_Destroy);
    sfn_ObjectInRect(t, axes_ObjectInRect);
    sfn_UpdateScreenResolution(t, axes_UpdateScreenResolution);
    sfn_Render(t, axes_Render);
    sfn_ZbufferRender(t, axes_ZbufferRender);
    sfn_OkToRender(t, axes_OkToRender);
    axesClassTable();
    goSetAxisPropIsManualQuery(axis_prop_is_manual);
    // Assigned last: if a step above raises an error, the pointer stays null and the next
    // axes_Create runs the setup again.
    gAxesClassFcns = t;
}

bool pointIn(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

bool hits(const Rect& area, const Rect& pixels)
{
    // A rectangle without width and height is a single point, as for a mouse position, and is
    // tested with all edges of the area included.
    if (pixels.right == pixels.left && pixels.bottom == pixels.top)
        return pointIn(area, pixels.left, pixels.top);
    return goRectsMeet(area, pixels);
}

} // namespace

AxesData* axesData(GObject* object)
{
    // Besides objects of other classes, an axes whose class data is not yet attached or already
    // detached gives null, so callers must test the result.
    if (!object || AXES_object < 0 || object->header.classNumber != AXES_object)
        return nullptr;
    return static_cast<AxesData*>(object->classData);
}

AxesData* axesDataChecked(GObject* object)
{
    AxesData* d = axesData(object);
    if (!d)
        nxErrMsgTxt("Object must be an axes");
    return d;
}

// Exact, case-sensitive linear search. The pointer leads into the shared class table, so a change
// made through it affects all axes.
PropRecord* axesRecord(const char* name)
{
    for (PropRecord& r : axesRecords)
        if (r.name && std::strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

// Only the first letter decides, so a record such as CameraPosition also yields axC. Callers
// should pass records already known to belong to an axis.
int axesAxisOfRecord(const PropRecord* record)
{
    if (!record || !record->name)
        return -1;
    switch (record->name[0]) {
    case 'X': return axX;
    case 'Y': return axY;
    case 'Z': return axZ;
    case 'C': return axC;
    case 'A': return axA;
    default: return -1;
    }
}

void* axes_Create()
{
    GObject* axes = newGObject();
    try {
        // Must come first: the function table and the linked records used below are made here.
        setUpClass();
        goSetClassAndInterface(axes, AXES_object);
        axes->classData = newAxesData(axes);
        axes->ownProps = axesRecords;
        axes->ownPropCount = kAxesRecordCount;
        axes->classFcns = gAxesClassFcns;
        goAttachClassTable(axes, axesClassTable());
    } catch (...) {
        // Reached with the axes' own functions not yet installed, so axes_Destroy would not run
        // and the class data is freed here. The null test is needed because gAxesClassFcns is
        // itself null when setUpClass failed, and the two would compare equal.
        if (!axes->classFcns || axes->classFcns != gAxesClassFcns) {
            // A copy of the fallback table with an empty Destroy. It is static because the object
            // keeps a pointer to it while goDestroyOp runs.
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            freeAxesData(static_cast<AxesData*>(axes->classData));
            axes->classData = nullptr;
            axes->classFcns = &quiet;
        }
        goDestroyOp(axes);
        throw;
    }
    return axes;
}

GObject* axes_default_parent() { return get_root_CurrentFigure(get_root_object()); }

void axes_RegisterClass()
{
    // setUpClass installs the same query, but only once the first axes is created; registration
    // may come earlier.
    goSetAxisPropIsManualQuery(axis_prop_is_manual);
    pxRegisterOXClass(GObject_class, AXES_object, axesClassTable(), axes_default_parent, nullptr);
}

void axes_Destroy(GObject* axes)
{
    AxesData* d = axesData(axes);
    if (!d)
        return;
    // Gathers the separate colour pointers into one array for the call. The class data still owns
    // them, and freeAxesData destroys them afterwards.
    ColorPtr colors[4] = {d->color, d->axisColor[0], d->axisColor[1], d->axisColor[2]};
    axesReleaseFixedColors(axes, colors, 4);
    if (d->colorOrder)
        axesReleaseFixedColors(axes, d->colorOrder->colors, d->colorOrder->count);
    // Detached before it is freed, so axesData gives null from here on and a second call returns
    // early.
    axes->classData = nullptr;
    freeAxesData(d);
}

bool axes_ObjectInRect(GObject* axes, const Rect* pixels)
{
    if (!pixels)
        return false;
    if (hits(axes->bounds, *pixels))
        return true;
    // A selected axes that shows its highlight can also be hit anywhere in its position rectangle,
    // even outside its bounds.
    if (ggo_selected(axes) && ggo_SelectionHighlight(axes))
        return hits(axesPixelRect(axes), *pixels);
    return false;
}

void axes_UpdateScreenResolution(GObject* axes) { axesInvalStaleDirty(axes); }

bool axes_OkToRender(GObject*, int) { return true; }

// ---- shared helpers ------------------------------------------------------------------------------

void axesMarkStale(GObject* axes)
{
    // Harmless on an object that is not an axes or has no render data. It only clears the valid
    // flag; nothing is recomputed here.
    if (AxesData* d = axesData(axes))
        if (d->renderData)
            d->renderData->valid = 0;
}

void axesInvalStaleDirty(GObject* axes)
{
    GO_InvalObject(axes);
    axesMarkStale(axes);
    GO_MarkDirty(axes, 1);
}

GObject* axesFigure(GObject* axes)
{
    // Starts at the parent and climbs through any containers between the axes and the figure. Null
    // means the axes is in no figure, which the callers here handle.
    for (GObject* o = goParentObject(axes); o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

Rect axesPositionReference(GObject* axes)
{
    GObject* figure = axesFigure(axes);
    if (!figure)
        return Rect{0, 0, 0, 0};
    if (WindowRecord* w = gf_window(figure))
        return wm_GetDrawableRect(w);
    const Rect p = gf_PixelPositionFast(figure);
    // Without a window, the figure's pixel position is moved to the origin. The height is given
    // before the width: top 50, bottom 470, left 100 and right 660 yield 420 and 560.
    return Rect{0, 0, p.bottom - p.top, p.right - p.left};
}

// Converts the position from its units to pixels on each call, so it follows a resized figure.
// Raises an error if the object is not an axes.
Rect axesPixelRect(GObject* axes)
{
    AxesData* d = axesDataChecked(axes);
    const Rect reference = axesPositionReference(axes);
    Rect r{0, 0, 0, 0};
    UnitsRect_to_Rect(&d->position, &reference, &r);
    return r;
}

namespace {
WindowRecord* colorWindow(GObject* axes)
{
    GObject* figure = axesFigure(axes);
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    // Null also when the window has no colour table, which turns the two functions below into
    // no-ops.
    return (w && wm_GetColortable(w)) ? w : nullptr;
}
} // namespace

void axesAllocateFixedColors(GObject* axes, ColorPtr* colors, int count)
{
    if (WindowRecord* w = colorWindow(axes))
        wm_AllocateFixedColors(w, colors, count);
}

void axesReleaseFixedColors(GObject* axes, ColorPtr* colors, int count)
{
    // The window is looked up afresh, so the release must happen while the axes is still under the
    // figure where the colours were allocated.
    if (WindowRecord* w = colorWindow(axes))
        wm_DeallocateFixedColors(w, colors, count);
}

// A view along an axis direction is two-dimensional: 0, 90 gives 2 and -37.5, 30 gives 3.
int axesDimensionOfView(const View& view)
{
    auto multipleOf90 = [](double angle) {
        if (!std::isfinite(angle))
            return false;
        // Fractions are dropped before the test, so 90.7 counts as 90.
        const double whole = std::trunc(angle);
        return std::fmod(whole, 90.0) == 0.0;
    };
    return (multipleOf90(view.azimuth) && multipleOf90(view.elevation)) ? 2 : 3;
}

// Runs the store between a pre-set and a post-set event. The events carry value, while the store
// function receives storeArg. With no interface, or a destroyed one, the store runs without
// events.
void axesNotifiedStore(GObject* axes, const char* property, void* value, void (*store)(GObject*, void*),
                       void* storeArg)
{
    OXInterface* iface = axes->oxi;
    if (!iface || oxiIsDestroyed(iface)) {
        store(axes, storeArg);
        return;
    }
    // The class's property infos, looked up by name once and kept.
    static auto* const infos = new std::map<std::string, OXPropInfo*>();
    // A reference into the map, so the lookup below fills the cache for all axes. A name that was
    // not found stays null and is looked up again next time.
    OXPropInfo*& info = (*infos)[property];
    if (!info)
        info = iface->getProperty(property);
    if (info)
        oxiSendPropertyPreSetEvent(iface, info, value, 0);
    // A listener of the pre-set event may have destroyed the axes; storing then would touch a dead
    // object, so both the store and the post-set event are skipped.
    if (oxiGetState(iface) >= oxSTATE_DESTROYED)
        return;
    store(axes, storeArg);
    if (info)
        oxiSendPropertyPostSetEvent(iface, info, value, 0);
}
