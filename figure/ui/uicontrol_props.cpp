// The uicontrol's getters and setters, the CData and SliderStep checks and the
// factory values. Setters store, then re-check the control's consistency
// where its values changed; the native widget follows through the class
// listeners (uicontrol_wsd.cpp).
#include <cmath>
#include <cstring>

#include "figure/selection_handles.h"
#include "figure/ui/uicontrol.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "figure/ui/uicontrol_records.h"
#include "include/tqpx_handles.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/ws.h"

namespace {

// Moves property values between the property engine and a control's class data. Pointer setters
// copy the new value before they release the old one, so a failed copy leaves the control as it
// was, and the value passed in may even be the stored one. Setters whose values enter the
// consistency rule finish with a silent recheck; Style, Parent and Position also deal with the
// widget or its font directly. The converters validate a matrix first, then either set it on an
// object or store it as a default. The init functions give the records their factory values.
UicontrolData* D(GObject* o) { return uicontrolDataChecked(o); }

char* copyText(const char* text)
{
    // Null text becomes an empty string, so the result is never null.
    const size_t n = text ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(utMallocWithCheck(n + 1));
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

void replaceColor(ColorPtr* slot, void* value)
{
    // A null value leaves the present colour alone, since a control must have one.
    if (!value)
        return;
    ColorPtr copy = copy_ColorPtr(static_cast<ColorPtr>(value));
    destroy_ColorPtr(*slot);
    *slot = copy;
}

bool inFigure(GObject* o) { return uicontrolFigure(o) != nullptr; }

} // namespace

// Frees blocks such as those uicontrol_get_Position and uicontrol_get_Extent allocate for each
// read. Getters like those for Value, String or the colours hand out the control's own storage,
// which must not come here.
void uicontrol_releaseCopy(void* value) { utFree(value); }

// ---- colours, callback, CData ----------------------------------------------------------------------

void* uicontrol_get_BackgroundColor(GObject* o, const PropRecord*) { return D(o)->backgroundColor; }
void uicontrol_set_BackgroundColor(GObject* o, void* v, const PropRecord*) { replaceColor(&D(o)->backgroundColor, v); }
void* uicontrol_get_ForegroundColor(GObject* o, const PropRecord*) { return D(o)->foregroundColor; }
void uicontrol_set_ForegroundColor(GObject* o, void* v, const PropRecord*) { replaceColor(&D(o)->foregroundColor, v); }

// The record gets a colour of its own, made from the system colour at the time of this call.
void uicontrol_init_BackgroundColor(PropRecord* r) { r->factoryPointer = DefaultUIControlBGColor(); }
void uicontrol_init_ForegroundColor(PropRecord* r) { r->factoryPointer = DefaultUIControlFGColor(); }

void* uicontrol_get_Callback(GObject* o, const PropRecord*) { return D(o)->callback; }
void uicontrol_set_Callback(GObject* o, void* v, const PropRecord*)
{
    UicontrolData* d = D(o);
    // Null clears the callback. A failed copy raises the error while the old callback is still in
    // place.
    MCallback* copy = v ? CopyMCallback(static_cast<MCallback*>(v)) : nullptr;
    if (v && !copy)
        nxErrMsg(18);
    DestroyMCallback(d->callback);
    d->callback = copy;
}

void* uicontrol_get_CData(GObject* o, const PropRecord*) { return D(o)->cdata; }
void uicontrol_set_CData(GObject* o, void* v, const PropRecord*)
{
    UicontrolData* d = D(o);
    const auto* value = static_cast<const nxArray*>(v);
    // The copy is kept off the interpreter's list of temporary arrays, because it must outlive the
    // call that sets it.
    nxArray* copy = value ? nxCreateSharedCopyNotOnArrayList(value) : nullptr;
    nxDestroyArray(d->cdata);
    d->cdata = copy;
    // An empty CData clears the TrueColor flag; a non-empty one sets it, so that
    // the figure's renderer choice counts the control.
    sgo_TrueColor(o, copy && !nxIsEmpty(copy));
}

// Brings a matrix to the form CData is stored in: double or uint8, and either empty or truecolor.
// With an object the result is set on it; without one it becomes the default stored under
// defaultName.
PROP_SET_CONVERT(Matrix_to_uicontrolCData)
{
    (void)table;
    if (nxIsChar(value))
        nxErrMsgTxt("Numeric Matrix required for image CData");
    nxArray* converted = nullptr;
    const nxClassID id = nxGetClassID(value);
    // An empty array without a class becomes an empty double array of the same shape, so the tests
    // below have a known class to work with.
    if (id == nxUNKNOWN_CLASS && nxIsEmpty(value))
        converted = nxCreateNumericArray(nxGetNumberOfDimensions(value), nxGetDimensions(value), nxDOUBLE_CLASS);
    else if (id == nxDOUBLE_CLASS || id == nxUINT8_CLASS)
        converted = nxCreateSharedCopy(value);
    else if (nxIsNumeric(value) || nxIsLogical(value))
        converted = nxCreateConvertedCopy(value, nxDOUBLE_CLASS);
    else
        nxErrMsgTxt("Numeric Matrix required for image CData");
    // Releases the converted array on each way out, including the errors raised below.
    struct Drop {
        nxArray* a;
        ~Drop() { nxDestroyArray(a); }
    } drop{converted};
    // A 16-by-16-by-3 array passes and a 16-by-16 one fails. Empty arrays of any shape pass, which
    // is how an image is removed.
    if (!nxIsEmpty(converted)) {
        const size_t* dims = nxGetDimensions(converted);
        if (nxGetNumberOfDimensions(converted) != 3 || dims[2] != 3)
            nxErrMsgTxt("uicontrol CData property must be Truecolor");
    }
    // Tests the converted class, so integer input other than uint8 is held to the same range: an
    // int16 array containing 2 is refused. For uint8 no test is made.
    if (nxGetClassID(converted) == nxDOUBLE_CLASS) {
        const double* p = nxGetPr(converted);
        for (size_t i = 0, n = nxGetNumberOfElements(converted); i < n; ++i)
            if (p[i] < 0.0 || p[i] > 1.0)   // NaN passes: transparent pixels
                nxErrMsgTxt("TrueColor CData contains element out of range 0.0 <= value <= 1.0");
    }
    if (object) {
        // uicontrol_set_CData makes its own copy, so the temporary may be dropped on return.
        goSetPointerProp(record, object, converted);
        return propCONVERT_OK;
    }
    // A default outlives this call and therefore needs a lasting copy. The default store owns it
    // once the call succeeds; if the call throws, it is freed here.
    nxArray* kept = nxCreateSharedCopyNotOnArrayList(converted);
    try {
        goStorePointerDefault(defaultName, kept, defaults);
    } catch (...) {
        nxDestroyArray(kept);
        throw;
    }
    return propCONVERT_OK;
}

// ---- enumerations ---------------------------------------------------------------------------------

int uicontrol_get_Enable(GObject* o, const PropRecord*) { return D(o)->enable; }
void uicontrol_set_Enable(GObject* o, int v, const PropRecord*) { D(o)->enable = v; }
int uicontrol_get_HorizontalAlignment(GObject* o, const PropRecord*) { return D(o)->horizontalAlignment; }
void uicontrol_set_HorizontalAlignment(GObject* o, int v, const PropRecord*) { D(o)->horizontalAlignment = v; }

int uicontrol_get_Style(GObject* o, const PropRecord*) { return D(o)->style; }
void uicontrol_set_Style(GObject* o, int v, const PropRecord*)
{
    UicontrolData* d = D(o);
    // List styles count rows from 1, so the factory Value of 0 would be out of range: a fresh push
    // button turned into a popup menu gets Value 1. The count is tested because an empty Value
    // also reads as 0.0 and must stay empty.
    if ((v == ucLISTBOX || v == ucPOPUPMENU) && get_control_value(o) == 0.0 && d->value && d->value->count > 0)
        set_control_value(o, 1.0);
    // The old widget was made for the old style, so it is taken down and a new one is attached
    // after the change.
    if (get_control_wsd(o))
        uicontrolDetachWsd(o->oxi);
    d->style = v;
    // Silent check: a control that is not consistent in its new style just stays without a widget,
    // and the next Transform reports it.
    if (inFigure(o) && uicontrolCheckRenderable(o, 0))
        uicontrolAttachWsd(o->oxi);
}

int uicontrol_get_Visible(GObject* o, const PropRecord*) { return ggo_visible(o) ? 1 : 0; }
void uicontrol_set_Visible(GObject* o, int v, const PropRecord*)
{
    // Invalidated before and after the change, so that the area of the selection handles is
    // repainted whether they appear or disappear.
    if (ggo_selectionhandles(o))
        GO_InvalObject(o);
    sgo_visiblebit(o, v != 0);
    if (ggo_selectionhandles(o))
        GO_InvalObject(o);
}

// ---- numbers ------------------------------------------------------------------------------------------

double uicontrol_get_Min(GObject* o, const PropRecord*) { return D(o)->min; }
void uicontrol_set_Min(GObject* o, double v, const PropRecord*)
{
    UicontrolData* d = D(o);
    if (d->min == v)
        return;
    d->min = v;
    // Passing through an inconsistent state is normal. Moving a slider from 0..1 to 5..10 sets Min
    // 5 while Max is still 1, then Max 10, then a Value such as 7, and only the last step makes it
    // consistent; hence no warning here.
    uicontrolRecheck(o);
}

double uicontrol_get_Max(GObject* o, const PropRecord*) { return D(o)->max; }
void uicontrol_set_Max(GObject* o, double v, const PropRecord*)
{
    D(o)->max = v;
    uicontrolRecheck(o);
}

double uicontrol_get_ListboxTop(GObject* o, const PropRecord*) { return D(o)->listboxTop; }
void uicontrol_set_ListboxTop(GObject* o, double v, const PropRecord*)
{
    UicontrolData* d = D(o);
    // Fractions are cut off, so 2.9 is stored as 2, while NaN and the infinities become 1. Zero
    // and negative numbers are stored as given and left to the consistency rule.
    d->listboxTop = std::isfinite(v) ? utDbl2Int(std::trunc(v)) : 1;
    if (d->style == ucLISTBOX)
        uicontrolRecheck(o);
}

void* uicontrol_get_Value(GObject* o, const PropRecord*) { return D(o)->value; }
void uicontrol_set_Value(GObject* o, void* v, const PropRecord*)
{
    UicontrolData* d = D(o);
    // Copied before the old list is freed, because the getter hands out the stored list itself and
    // it may come back as the new value.
    NReals* copy = copy_NReals(static_cast<const NReals*>(v));
    free_NReals(d->value);
    d->value = copy;
    uicontrolRecheck(o);
}

void uicontrol_init_Value(PropRecord* r)
{
    // The record keeps only a pointer, so the factory value has to be static. It is shared and
    // must not be freed.
    static double zero = 0.0;
    static NReals factory{1, &zero};
    r->factoryPointer = &factory;
}

void* uicontrol_get_SliderStep(GObject* o, const PropRecord*) { return D(o)->sliderStep; }
void uicontrol_set_SliderStep(GObject* o, void* v, const PropRecord*)
{
    UicontrolData* d = D(o);
    // The two doubles are written into the buffer made with the control, so nothing is allocated.
    // Null keeps the present steps.
    if (v) {
        const auto* p = static_cast<const RealPoint*>(v);
        d->sliderStep[0] = p->x;
        d->sliderStep[1] = p->y;
    }
    // Invalidates the control unless a slider widget is up and showing.
    if (!get_control_wsd(o) || d->withheld || d->style != ucSLIDER)
        GO_InvalObject(o);
}

void uicontrol_init_SliderStep(PropRecord* r)
{
    // Line step 0.01 and page step 0.1, in the x and y order that the setter reads.
    static RealPoint factory{0.01, 0.1};
    r->factoryPointer = &factory;
}

// The two numbers travel as a RealPoint: x is the line step, y the page step. As with CData, the
// result goes to the object or, without one, into the defaults.
PROP_SET_CONVERT(Matrix_to_uicontrolSliderStep)
{
    (void)table;
    RealPoint* p = Matrix_to_RealPoint(value);
    struct Drop {
        RealPoint* p;
        ~Drop() { utFree(p); }
    } drop{p};
    // The line step may be 0 or 1 but nothing outside, whereas the page step has no upper limit.
    // NaN is refused for both.
    if (std::isnan(p->x) || !(p->x >= 0.0 && p->x <= 1.0))
        nxErrMsgTxt("Slider step line increment must be between 0 and 1 inclusive");
    if (std::isnan(p->y) || !(p->y >= 0.0))
        nxErrMsgTxt("Slider step page increment must be greater than 0");
    if (object) {
        // The setter copies the two numbers, so the block can be freed on return.
        goSetPointerProp(record, object, p);
        return propCONVERT_OK;
    }
    // Ownership is about to pass to the default store, so the guard lets go first. Otherwise the
    // stored block would be freed on return, or freed twice after a throw.
    drop.p = nullptr;
    try {
        goStorePointerDefault(defaultName, p, defaults);
    } catch (...) {
        utFree(p);
        throw;
    }
    return propCONVERT_OK;
}

// ---- String and TooltipString -------------------------------------------------------------------------

void* uicontrol_get_String(GObject* o, const PropRecord*)
{
    // The split changes the stored text, so reading String may turn "a|b" of a popup menu into two
    // rows. The result is the control's own list, not a copy.
    uicontrolSplitString(o);
    return D(o)->string;
}

void uicontrol_set_String(GObject* o, void* v, const PropRecord*)
{
    UicontrolData* d = D(o);
    NStrings* copy = copy_NStrings(static_cast<const NStrings*>(v));
    free_NStrings(d->string);
    d->string = copy;
    // With a widget up, the text is split at once so that its rows can be counted; otherwise that
    // is left to Transform or the getter.
    if (get_control_wsd(o)) {
        uicontrolSplitString(o);
        const int n = d->string ? d->string->count : 0;
        // Keeps ListboxTop within the new rows before the recheck, so that a shorter list is not
        // refused for it. From 10 rows with ListboxTop 8 to 3 rows gives 3; an empty String gives
        // 1.
        if (d->listboxTop > n)
            d->listboxTop = n > 0 ? n : 1;
    }
    uicontrolRecheck(o);
}

void* uicontrol_get_TooltipString(GObject* o, const PropRecord*)
{
    UicontrolData* d = D(o);
    // An unset tooltip reads as a literal empty string, which the caller must neither change nor
    // free.
    return d->tooltipString ? d->tooltipString : const_cast<char*>("");
}
void uicontrol_set_TooltipString(GObject* o, void* v, const PropRecord*)
{
    UicontrolData* d = D(o);
    char* copy = copyText(static_cast<const char*>(v));
    utFree(d->tooltipString);
    d->tooltipString = copy;
}

// ---- fonts ----------------------------------------------------------------------------------------

int uicontrol_get_FontAngle(GObject* o, const PropRecord*) { return font_get_angle(D(o)->font); }
void uicontrol_set_FontAngle(GObject* o, int v, const PropRecord*) { font_set_angle(D(o)->font, v); }
int uicontrol_get_FontWeight(GObject* o, const PropRecord*) { return font_get_weight(D(o)->font); }
void uicontrol_set_FontWeight(GObject* o, int v, const PropRecord*) { font_set_weight(D(o)->font, v); }
void* uicontrol_get_FontName(GObject* o, const PropRecord*) { return const_cast<char*>(font_get_name(D(o)->font)); }
void uicontrol_set_FontName(GObject* o, void* v, const PropRecord*)
{
    // Null becomes an empty name, so the font never receives a null pointer from here.
    font_set_name(D(o)->font, v ? static_cast<const char*>(v) : "");
}
double uicontrol_get_FontSize(GObject* o, const PropRecord*) { return font_get_size(D(o)->font); }
void uicontrol_set_FontSize(GObject* o, double v, const PropRecord*) { font_set_size(D(o)->font, v); }
int uicontrol_get_FontUnits(GObject* o, const PropRecord*) { return font_get_units(D(o)->font); }

void uicontrol_set_FontUnits(GObject* o, int v, const PropRecord*)
{
    UicontrolData* d = D(o);
    OXInterface* iface = o->oxi;
    // New units give FontSize a new number although FontUnits is what was set, so listeners of
    // FontSize have to be told too. Without a live interface the change is made silently.
    OXPropInfo* info = (iface && !oxiIsDestroyed(iface)) ? iface->getProperty("FontSize") : nullptr;
    // The size the font has in the new units, announced around the change.
    FontPtr probe = copy_font(d->font);
    // The conversion is tried on a copy, because the pre-set event needs the new number while the
    // control's font must still be unchanged.
    font_set_units(probe, v);
    double size = font_get_size(probe);
    destroy_font(probe);
    if (info)
        oxiSendPropertyPreSetEvent(iface, info, &size, 0);
    // A listener may have destroyed the control during the event, and then the class data behind d
    // may be freed.
    if (iface && oxiGetState(iface) >= oxSTATE_DESTROYED)
        return;
    font_set_units(d->font, v);
    // Read again from the real font, since a listener may have changed it after the probe was
    // made.
    size = font_get_size(d->font);
    if (info)
        oxiSendPropertyPostSetEvent(iface, info, &size, 0);
}

// ---- Parent, Position, Units ---------------------------------------------------------------------

double uicontrol_get_Parent(GObject* o, const PropRecord* r) { return goCommon::get_Parent(o, r); }
void uicontrol_set_Parent(GObject* o, double v, const PropRecord*)
{
    GObject* p = handle2pointer(v);
    // An unknown handle or the present parent is ignored without an error.
    if (!p || goParentObject(o) == p)
        return;
    goSetParent(o, p);
    // The Transform recomputes the pixel bounds against the new figure and attaches or detaches
    // the widget. It is skipped while parent or control is hidden.
    if (ggo_visible(p) && ggo_visible(o))
        GO_FreeTransformResult(uicontrol_Transform(o, 0, nullptr));
}

void* uicontrol_get_Position(GObject* o, const PropRecord*)
{
    // Position is resolved against the figure at each read. The result is a new block that the
    // caller has to release.
    const Rect reference = uicontrolFigureReference(o);
    auto* r = static_cast<RealRect*>(utMallocWithCheck(sizeof(RealRect)));
    *r = resolved_UnitsRect(&D(o)->position, &reference);
    return r;
}

void uicontrol_set_Position(GObject* o, void* v, const PropRecord*)
{
    UicontrolData* d = D(o);
    const auto* rect = static_cast<const RealRect*>(v);
    if (!rect)
        return;
    // Compares the raw bytes, so only an identical rectangle is skipped. While pending is set,
    // equal numbers do not count as unchanged.
    if (!d->position.pending && std::memcmp(&d->position.rect, rect, sizeof(RealRect)) == 0)
        return;
    set_UnitsRect_rect(&d->position, rect);
    // The handles sit around the old place and have to be redrawn at the new one.
    if (ggo_selectionhandles(o)) {
        GO_InvalObject(o);
        GO_MarkDirty(o, 1);
    }
    const Rect wide = uicontrolWideRect(o);
    // The reference height is that of the widened rectangle: a control 20 pixels high gives 30. It
    // is set before the native font is refreshed, which may depend on it.
    set_font_height_reference(d->font, wide.bottom - wide.top);
    uicontrolRefreshNativeFont(o);
}

void uicontrol_init_Position(PropRecord* r)
{
    static RealRect factory{20.0, 20.0, 60.0, 20.0};
    r->factoryPointer = &factory;
}

int uicontrol_get_Units(GObject* o, const PropRecord*) { return get_UnitsRect_units(&D(o)->position); }
void uicontrol_set_Units(GObject* o, int v, const PropRecord*)
{
    UicontrolData* d = D(o);
    if (v == get_UnitsRect_units(&d->position))
        return;
    // Without a figure the reference is an all-zero Rect, useless for converting relative units,
    // so null is passed instead.
    const bool hasFigure = inFigure(o);
    const Rect reference = uicontrolFigureReference(o);
    // The numbers of Position change with its units, which is why the change is made through a
    // call that knows the property's name.
    oxdChangeUnitsWithEvents(o->oxi, &d->position, v, hasFigure ? &reference : nullptr, "Position", false);
}

// ---- Extent -------------------------------------------------------------------------------------------

void* uicontrol_get_Extent(GObject* o, const PropRecord*)
{
    // Computed anew at each read, so the answer follows the current text and font. The caller gets
    // a block of its own, as with Position.
    uicontrolComputeExtent(o);
    auto* r = static_cast<RealRect*>(utMallocWithCheck(sizeof(RealRect)));
    *r = D(o)->extent;
    return r;
}
