// View, Xform, Position and Units, the two aspect ratios with their modes,
// and WarpToFill with its rule.
//
// The WarpToFill rule: while WarpToFillMode is auto, WarpToFill is on exactly
// when PlotBoxAspectRatioMode, DataAspectRatioMode and CameraViewAngleMode
// are all auto; a change is stored through the framework's events.
#include <cmath>
#include <cstring>

#include "axes/axes.h"
#include "axes/axes_records.h"
#include "figure/displaymgr.h"
#include "objects/bridge/pxbridge.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

namespace {

AxesData* D(GObject* o) { return axesDataChecked(o); }

// NaN counts as equal to NaN here, unlike with ==, so storing a view with the same NaN angle again
// is seen as no change.
bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// One set of accessors serves both aspect ratios and both of their modes. The record's first
// letter decides: D picks the data aspect ratio, anything else the plot box one.
bool isDataAspect(const PropRecord* r) { return r->name[0] == 'D'; }

// Runs as the store step that axesApplyWarpToFillRule hands to axesNotifiedStore; value points to
// the wanted int.
void storeWarpToFill(GObject* o, void* value)
{
    GO_InvalObject(o);
    D(o)->warpToFill = *static_cast<int*>(value);
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

} // namespace

// ---- View and Xform -----------------------------------------------------------------------------------

void* axes_get_View(GObject* o, const PropRecord*) { return D(o)->view; }

void axes_set_View(GObject* o, void* v, const PropRecord*)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    AxesData* d = D(o);
    const auto* view = static_cast<const View*>(v);
    if (sameDouble(d->view->azimuth, view->azimuth) && sameDouble(d->view->elevation, view->elevation))
        return;
    GO_InvalObject(o);
    d->dimension = axesDimensionOfView(*view);
    *d->view = *view;
    // Going back to automatic target, up vector and position lets the camera follow the new
    // angles. CameraViewAngleMode is left alone, and it is the only camera mode the WarpToFill
    // rule reads, so the rule need not run here.
    d->cameraTargetMode = 1;
    d->cameraUpVectorMode = 1;
    d->cameraPositionMode = 1;
    // 0 records that the view came from angles; axes_set_Xform stores 1.
    d->viewSource = 0;
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

void axes_init_View(PropRecord* r)
{
    static View factory{0.0, 90.0};
    r->factoryPointer = &factory;
}

// What Xform reads back: the view transform (after the recompute).
void* axes_get_Xform(GObject* o, const PropRecord*)
{
    // Without this the matrix could still be the one from before the latest property change.
    axesTransformFirst(o);
    // The result is a fresh block, whereas axes_get_View returns the record's own pointer.
    auto* x = static_cast<XForm*>(utMallocWithCheck(sizeof(XForm)));
    std::memcpy(x->m, D(o)->renderData->transforms->viewTransform, sizeof x->m);
    return x;
}

void axes_set_Xform(GObject* o, void* v, const PropRecord*)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    AxesData* d = D(o);
    const auto* given = static_cast<const XForm*>(v);
    // The copy and the angles are both taken before the old matrix is freed, so v may even be
    // d->xform itself.
    XForm* copy = copy_XForm(given);
    // For example, block rows (1,0,0), (0,1,0), (0,0,-1) give azimuth 0 and elevation 90, the view
    // from above.
    const View view = gs_xform_to_view(given->m);
    utFree(d->xform);
    d->xform = copy;
    if (std::isfinite(view.azimuth) && std::isfinite(view.elevation))   // a degenerate matrix keeps the view
        *d->view = view;
    // Read from the stored view rather than the local one, which may hold NaN; a degenerate matrix
    // is kept in d->xform all the same.
    d->dimension = axesDimensionOfView(*d->view);
    d->viewSource = 1;
    axesInvalStaleDirty(o);
}

// ---- Position and Units ------------------------------------------------------------------------------

void* axes_get_Position(GObject* o, const PropRecord*)
{
    const Rect reference = axesPositionReference(o);
    auto* r = static_cast<RealRect*>(utMallocWithCheck(sizeof(RealRect)));
    *r = resolved_UnitsRect(&D(o)->position, &reference);
    return r;
}

void axes_set_Position(GObject* o, void* v, const PropRecord*)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    AxesData* d = D(o);
    // The rectangle is compared in pixels before and after the store, so a new value that lands on
    // the same pixels is kept without a redraw.
    const Rect before = axesPixelRect(o);
    set_UnitsRect_rect(&d->position, static_cast<const RealRect*>(v));
    const Rect after = axesPixelRect(o);
    if (std::memcmp(&before, &after, sizeof before) != 0)
        axesInvalStaleDirty(o);
}

void axes_init_Position(PropRecord* r)
{
    static RealRect factory{0.13, 0.11, 0.775, 0.815};
    r->factoryPointer = &factory;
}

int axes_get_Units(GObject* o, const PropRecord*) { return get_UnitsRect_units(&D(o)->position); }
void axes_set_Units(GObject* o, int v, const PropRecord*) { set_axis_units(o, v); }

void set_axis_units(GObject* axes, int units)
{
    AxesData* d = D(axes);
    if (get_UnitsRect_units(&d->position) == units)
        return;
    GObject* figure = axesFigure(axes);
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    // The window must be current before the reference rectangle is taken and the conversion runs.
    if (w)
        set_current_Window(w);
    const Rect reference = axesPositionReference(axes);
    // Without a figure the conversion gets a null reference, although the rectangle was computed.
    oxdChangeUnitsWithEvents(axes->oxi, &d->position, units, figure ? &reference : nullptr, "Position", false);
}

// ---- aspect ratios -------------------------------------------------------------------------------------

void* axes_get_AspectRatioValue(GObject* o, const PropRecord* r)
{
    axesTransformFirst(o);
    AxesData* d = D(o);
    // This is the record's own pointer; the next axes_set_AspectRatioValue on the same property
    // frees it.
    return isDataAspect(r) ? d->dataAspectRatio : d->plotBoxAspectRatio;
}

void axes_set_AspectRatioValue(GObject* o, void* v, const PropRecord* r)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    AxesData* d = D(o);
    // A reference to the pointer field, so the free and the store below act on the chosen ratio.
    RealPoint3*& slot = isDataAspect(r) ? d->dataAspectRatio : d->plotBoxAspectRatio;
    // Copied before the old value is freed, because v may be the very pointer that the getter
    // returned.
    RealPoint3* copy = copy_RealPoint3(static_cast<const RealPoint3*>(v));
    axesInvalStaleDirty(o);
    utFree(slot);
    slot = copy;
}

void axes_init_AspectRatioValue(PropRecord* r)
{
    static RealPoint3 factory{1.0, 1.0, 1.0};
    r->factoryPointer = &factory;
}

// Three finite positive numbers.
int Matrix_to_axesAspectRatioValue(const nxArray* value, GObject* object, const PropRecord* record,
                                   DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    if (nxIsChar(value) || !nxIsNumeric(value))
        nxErrMsgTxt("%s must be numeric", record->name);
    if (nxGetNumberOfElements(value) != 3)
        nxErrMsgTxt("%s must be a 3 element numeric vector", record->name);
    // Other numeric classes are converted to double first; a double input is read in place and
    // copy stays null.
    nxArray* copy = nxIsDouble(value) ? nullptr : nxMustBe(value, nxDOUBLE_CLASS);
    const double* pr = nxGetPr(copy ? copy : value);
    const double x = pr[0], y = pr[1], z = pr[2];
    // The values are already in x, y and z, so the temporary can go before the range check, whose
    // error would otherwise leave it behind.
    nxDestroyArray(copy);
    // Zero fails as well as negatives: 1, 0, 1 is refused at its second element.
    for (double e : {x, y, z})
        if (!std::isfinite(e) || !(e > 0.0))
            nxErrMsgTxt("%s vaules must be finite and greater than zero", record->name);
    // Allocated only after the last check, so a refused value leaves no block behind.
    auto* p = static_cast<RealPoint3*>(utMallocWithCheck(sizeof(RealPoint3)));
    *p = RealPoint3{x, y, z};
    return goStoreAllocatedPointer(p, object, record, defaults, defaultName);
}

int axes_get_AspectRatioMode(GObject* o, const PropRecord* r)
{
    AxesData* d = D(o);
    return isDataAspect(r) ? d->dataAspectRatioMode : d->plotBoxAspectRatioMode;
}

void axes_set_AspectRatioMode(GObject* o, int v, const PropRecord* r)
{
    AxesData* d = D(o);
    int& mode = isDataAspect(r) ? d->dataAspectRatioMode : d->plotBoxAspectRatioMode;
    // Only the step from manual to automatic asks for a recompute, since the ratio must then be
    // worked out anew. Going to manual keeps the current number.
    if (mode == 0 && v == 1)
        axesInvalStaleDirty(o);
    mode = v ? 1 : 0;
    // Must follow the mode store, because the rule reads both aspect modes.
    axesApplyWarpToFillRule(o);
}

// ---- WarpToFill -------------------------------------------------------------------------------------------

int axes_get_WarpToFill(GObject* o, const PropRecord*)
{
    axesTransformFirst(o);
    return D(o)->warpToFill;
}

void axes_set_WarpToFill(GObject* o, int v, const PropRecord*)
{
    AxesData* d = D(o);
    if (d->warpToFill == v)
        return;
    GO_InvalObject(o);
    d->warpToFill = v;
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

int axes_get_WarpToFillMode(GObject* o, const PropRecord*) { return D(o)->warpToFillMode; }
void axes_set_WarpToFillMode(GObject* o, int v, const PropRecord*)
{
    // Turning the mode to auto applies the rule at once; turning it to manual makes the rule
    // return early and keeps the present WarpToFill.
    D(o)->warpToFillMode = v ? 1 : 0;
    axesApplyWarpToFillRule(o);
}

void axesApplyWarpToFillRule(GObject* axes)
{
    AxesData* d = D(axes);
    if (d->warpToFillMode != 1)
        return;
    // One manual mode is enough to turn it off: modes 1, 0 and 1 give wanted 0.
    int wanted = (d->plotBoxAspectRatioMode == 1 && d->dataAspectRatioMode == 1 && d->cameraViewAngleMode == 1) ? 1 : 0;
    // Stops here when nothing changes, so no events are raised for an equal value.
    if (wanted == d->warpToFill)
        return;
    // Both pointers refer to the local wanted, so they hold only for the duration of this call.
    axesNotifiedStore(axes, "WarpToFill", &wanted, storeWarpToFill, &wanted);
}
