// The uicontrol class: construction, the class function table filled at the
// first construction, the class property table, destruction, Transform,
// ObjectInRect, UpdateScreenResolution, registration with the object
// framework, the factory font and colours, and the value exports.
#include <cmath>
#include <cstring>
#include <string>

#include "figure/displaymgr.h"
#include "figure/selection_handles.h"
#include "figure/ui/uicontrol.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_access.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

// Builds uicontrol objects and keeps the state the whole class shares. The function table and the
// property table are made once, on first need, and uicontrol_Create wires every new control to
// them along with class data of its own. Transform is the central operation afterwards: it splits
// String, checks consistency, brings the widget up or down and records the bounds. The geometry
// helpers feed it by resolving Position against the figure. Factory font and colour functions
// supply the starting values for the property records.
GOClassFcns* gClassFcns = nullptr;
ClassPropTable gClassTable = {};

// The factory font recorded by UpdateFactoryControlFont (read once, when the
// class table is built).
std::string gFactoryFontName;
double gFactoryFontSize = 0.0;
int gFactoryFontThird = 0;
int gFactoryFontFourth = 0;

// The native widget shows the control, so the figure's own renderers have nothing to draw for it.
void renderNothing(GObject*, int, GOTransformResult*, int) {}
void zbufferRenderNothing(GObject*, GOTransformResult*, RenderBuffer*) {}

UicontrolData* newData()
{
    auto* d = static_cast<UicontrolData*>(utMallocWithCheck(sizeof(UicontrolData)));
    // Zeroing comes before the first allocation that can throw, so the release code below sees
    // null, not garbage, in members not yet made. It also gives the defaults, such as style 0, the
    // push button.
    std::memset(d, 0, sizeof(UicontrolData));
    try {
        d->sliderStep = static_cast<double*>(utMallocWithCheck(2 * sizeof(double)));
        d->sliderStep[0] = d->sliderStep[1] = 0.0;
        d->font = create_font();
        d->backgroundColor = DefaultUIControlBGColor();
        d->foregroundColor = DefaultUIControlFGColor();
    } catch (...) {
        // foregroundColor is missing here because it is made last: if making it throws, it was
        // never stored.
        utFree(d->sliderStep);
        destroy_font(d->font);
        destroy_ColorPtr(d->backgroundColor);
        utFree(d);
        throw;
    }
    d->position.units = 4;
    return d;
}

void freeData(UicontrolData* d)
{
    // Null is accepted because the error path of uicontrol_Create may come here before any class
    // data was made.
    if (!d)
        return;
    free_NStrings(d->string);
    utFree(d->tooltipString);
    nxDestroyArray(d->cdata);
    free_NReals(d->value);
    destroy_ColorPtr(d->backgroundColor);
    destroy_ColorPtr(d->foregroundColor);
    DestroyMCallback(d->callback);
    destroy_font(d->font);
    utFree(d->sliderStep);
    utFree(d);
}

ClassPropTable* classTable()
{
    // A non-null records pointer marks the table as built. Registration and the first construction
    // both come through here, and whichever is first does the work.
    if (!gClassTable.records)
        goBuildClassPropertyTable(uicontrolRecords, kUicontrolRecordCount, &gClassTable);
    return &gClassTable;
}

bool okToRender(GObject* control, int warn) { return uicontrolCheckRenderable(control, warn); }

void setUpClass()
{
    if (gClassFcns)
        return;
    // An initializer shorter than the fixed array leaves zeroed records at its end, and a null
    // name reveals them.
    for (const PropRecord& r : uicontrolRecords)
        if (!r.name)
            nxErrMsgTxt("The uicontrol property table is incomplete");
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, uicontrol_Transform);
    sfn_Destroy(t, uicontrol_Destroy);
    sfn_ObjectInRect(t, uicontrol_ObjectInRect);
    sfn_UpdateScreenResolution(t, uicontrol_UpdateScreenResolution);
    sfn_Render(t, renderNothing);
    sfn_ZbufferRender(t, zbufferRenderNothing);
    sfn_OkToRender(t, okToRender);
    classTable();
    // Published last, so that a failure in any step above leaves the pointer null and the next
    // construction starts over.
    gClassFcns = t;
}

} // namespace

UicontrolData* uicontrolData(GObject* object)
{
    // Callers also get null for a uicontrol whose class data uicontrol_Destroy has already taken
    // away, so a null test covers both cases.
    if (!object || UICONTROL_object < 0 || object->header.classNumber != UICONTROL_object)
        return nullptr;
    return static_cast<UicontrolData*>(object->classData);
}

UicontrolData* uicontrolDataChecked(GObject* object)
{
    UicontrolData* d = uicontrolData(object);
    if (!d)
        nxErrMsgTxt("Object must be a uicontrol");
    return d;
}

PropRecord* uicontrolRecord(const char* name)
{
    // Names must match exactly, including case.
    for (PropRecord& r : uicontrolRecords)
        if (r.name && std::strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

void* uicontrol_Create()
{
    GObject* control = newGObject();
    try {
        setUpClass();
        goSetClassAndInterface(control, UICONTROL_object);
        control->classData = newData();
        control->ownProps = uicontrolRecords;
        control->ownPropCount = kUicontrolRecordCount;
        // Set before the class table is attached: from here on a failure can be cleaned up through
        // the ordinary uicontrol_Destroy.
        control->classFcns = gClassFcns;
        goAttachClassTable(control, classTable());
    } catch (...) {
        // True when construction failed before the class function table was in place. The second
        // test is needed when setUpClass itself failed, for then both pointers can be null and
        // compare equal.
        if (control->classFcns != gClassFcns || !gClassFcns) {
            // A fallback table whose Destroy does nothing, since the class data is released by
            // hand just below. It is static because the control keeps a pointer to it while
            // goDestroyOp runs.
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            freeData(static_cast<UicontrolData*>(control->classData));
            control->classData = nullptr;
            control->classFcns = &quiet;
        }
        goDestroyOp(control);
        throw;
    }
    return control;
}

GObject* uicontrol_DefaultParent() { return get_root_CurrentFigure(get_root_object()); }

void uicontrol_RegisterClass()
{
    pxRegisterOXClass(GObject_class, UICONTROL_object, classTable(), uicontrol_DefaultParent, nullptr);
}

void uicontrol_Destroy(GObject* control)
{
    UicontrolData* d = uicontrolData(control);
    if (!d)
        return;
    // Detached before it is freed, so that code running during the release finds no class data,
    // and a second call returns early.
    control->classData = nullptr;
    freeData(d);
}

GObject* uicontrolFigure(GObject* control)
{
    // Starts at the parent and returns the nearest figure, so controls nested in other containers
    // are covered too.
    for (GObject* o = goParentObject(control); o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

Rect uicontrolFigureReference(GObject* control)
{
    GObject* figure = uicontrolFigure(control);
    if (!figure)
        return Rect{0, 0, 0, 0};
    if (WindowRecord* w = gf_window(figure))
        return wm_GetDrawableRect(w);
    // Without a window the figure's size is used, moved to the origin: a top of 100 and bottom of
    // 500 give a height of 400.
    const Rect p = gf_PixelPositionFast(figure);
    return Rect{0, 0, p.bottom - p.top, p.right - p.left};
}

Rect uicontrolPixelRect(GObject* control)
{
    Rect r{0, 0, 0, 0};
    UicontrolData* d = uicontrolData(control);
    if (!d)
        return r;
    const Rect reference = uicontrolFigureReference(control);
    UnitsRect_to_Rect(&d->position, &reference, &r);
    return r;
}

Rect uicontrolWideRect(GObject* control)
{
    Rect r = uicontrolPixelRect(control);
    r.left -= 5;
    r.top -= 5;
    r.right += 5;
    r.bottom += 5;
    return r;
}

GOTransformResult* uicontrol_Transform(GObject* control, int, void*)
{
    if (!uicontrolData(control))
        return nullptr;
    // Has to come before the check: a popup menu with String "a|b" and Value 2 is consistent only
    // once the text counts as two rows.
    uicontrolSplitString(control);
    const Rect wide = uicontrolWideRect(control);
    // Taken with the wide rectangle before the check and the widget calls, since those may end
    // with the control deleted.
    const double handle = control->header.handle;
    // Warnings are asked for here, where a control is withheld from the window.
    if (uicontrolCheckRenderable(control, 1))
        uicontrolAttachWsd(control->oxi);
    else
        uicontrolDetachWsd(control->oxi);
    // The control no longer exists under its handle, so nothing of it may be touched.
    if (handle2pointer(handle) != control)
        return nullptr;
    // With selection handles the bounds cover the handles as well, and the plain bounds keep the
    // control's own area.
    if (SelectionHandles* h = ggo_selectionhandles(control)) {
        sgo_bounds(control, h->bounds());
        sgo_plainbounds(control, wide);
    } else {
        sgo_bounds(control, wide);
    }
    return nullptr;
}

bool uicontrol_ObjectInRect(GObject* control, const Rect* pixels)
{
    return pixels && goRectsMeet(uicontrolWideRect(control), *pixels);
}

void uicontrol_UpdateScreenResolution(GObject* control)
{
    if (!get_control_wsd(control))
        return;
    uicontrolRefreshNativeFont(control);
    const int units = get_UnitsRect_units(&uicontrolData(control)->position);
    // Normalized and pixel positions do not depend on the screen resolution; for the other units
    // the same numbers now mean different pixels.
    if (units != unNORMALIZED && units != unPIXELS)
        ws_ChangeControlPosition(control);
}

// ---- factory font and colours ----------------------------------------------------------------------

void UpdateFactoryControlFont(const char* name, double size, int third, int fourth)
{
    gFactoryFontName = name ? name : "";
    gFactoryFontSize = size;
    gFactoryFontThird = third;
    gFactoryFontFourth = fourth;
}

void uicontrol_init_FontName(PropRecord* r)
{
    // The recorded name is duplicated, so a later UpdateFactoryControlFont cannot change it under
    // the record. The fallback is a literal, so factoryText must not be freed blindly.
    r->factoryText = gFactoryFontName.empty() ? "MS Sans Serif" : utStrdup(gFactoryFontName.c_str());
}

// A size of 0 means that none was recorded.
void uicontrol_init_FontSize(PropRecord* r) { r->factoryDouble = gFactoryFontSize != 0.0 ? gFactoryFontSize : 8.0; }

// Asks the system at each call and returns a new colour that the caller owns: newData keeps it in
// the control, the record initializer in the property record.
ColorPtr DefaultUIControlBGColor()
{
    double rgb[3];
    ws_GetSystemControlColor(rgb);
    ColorPtr c = create_ColorPtr();
    set_ColorPtr_rgb(c, rgb[0], rgb[1], rgb[2]);
    return c;
}

ColorPtr DefaultUIControlFGColor()
{
    double rgb[3];
    ws_GetSystemControlFGColor(rgb);
    ColorPtr c = create_ColorPtr();
    set_ColorPtr_rgb(c, rgb[0], rgb[1], rgb[2]);
    return c;
}

void UpdateFactoryControlColor(double red, double green, double blue)
{
    PropRecord* r = uicontrolRecord("BackgroundColor");
    // Changes the record's colour in place, and only when it exists and factoryInit is null.
    // Controls already made hold colours of their own and keep them.
    if (r && r->factoryPointer && !r->factoryInit)
        set_ColorPtr_rgb(static_cast<ColorPtr>(r->factoryPointer), red, green, blue);
}

// ---- values ----------------------------------------------------------------------------------------

double get_control_value(GObject* control)
{
    UicontrolData* d = uicontrolData(control);
    // An empty Value also reads as 0.0, so a caller that must tell the two apart has to look at
    // the count, as uicontrol_set_Style does.
    return d && d->value && d->value->count > 0 ? d->value->values[0] : 0.0;
}

void set_control_value(GObject* control, double value)
{
    if (!uicontrolData(control))
        return;
    // A one-element list on the stack is enough, because uicontrol_set_Value stores a copy. Going
    // through goSetPointer makes this an ordinary property set.
    NReals v{1, &value};
    goSetPointer(control, "Value", &v);
}
