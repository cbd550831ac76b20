// The control's display record, bringing its native widget up and taking it
// down, the class listeners that carry property changes to the widget, the
// per-control destroy listener, Extent, and the exports the window-system
// library uses (installed as a table at start-up).
#include <algorithm>
#include <cstring>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "figure/ui/uicontrol.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_access.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "objects/bridge/pxlisteners.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/units.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/text.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

GObject* controlOf(PXInterface* source)
{
    GObject* c = source ? oxiGetObject(source) : nullptr;
    return uicontrolData(c) ? c : nullptr;
}

WindowRecord* windowOf(GObject* control)
{
    GObject* figure = uicontrolFigure(control);
    return figure ? gf_window(figure) : nullptr;
}

WindowRecord* colorWindow(GObject* control)
{
    WindowRecord* w = windowOf(control);
    return (w && wm_GetColortable(w)) ? w : nullptr;
}

bool consistent(GObject* control) { return uicontrolCheckRenderable(control, 0); }

void addControl(GObject* control)
{
    if (GObject* figure = uicontrolFigure(control)) {
        uicontrolSplitString(control);
        ws_AddControl(figure, control);
    }
}

// ---- listeners ---------------------------------------------------------------------------------------

// The control when its listener should act: a uicontrol with a figure.
GObject* acting(PXInterface* source)
{
    GObject* c = controlOf(source);
    return c && uicontrolFigure(c) ? c : nullptr;
}

ControlDisplayRecord* recordOf(GObject* c) { return uicontrolDisplayRecord(c); }

void onFont(PXInterface* s, void*, void*, int)
{
    if (GObject* c = acting(s); c && get_control_wsd(c))
        ws_ChangeControlFont(c, get_control_device_font(c));
}

void colorsPreSet(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    WindowRecord* w = c ? colorWindow(c) : nullptr;
    if (!w)
        return;
    UicontrolData* d = uicontrolData(c);
    ColorPtr colors[2] = {d->backgroundColor, d->foregroundColor};
    for (ColorPtr color : colors)
        if (color && get_ColorPtr_gotten(color))
            wm_DeallocateFixedColors(w, &color, 1);
}

void colorsPostSet(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c)
        return;
    WindowRecord* w = windowOf(c);
    if (w && gf_ExposePending(w))
        return;
    if (WindowRecord* cw = colorWindow(c)) {
        UicontrolData* d = uicontrolData(c);
        ColorPtr colors[2] = {d->backgroundColor, d->foregroundColor};
        wm_AllocateFixedColors(cw, colors, 2);
    }
    ws_ChangeControlColor(c);
}

void onPosition(PXInterface* s, void*, void*, int)
{
    if (GObject* c = acting(s); c && get_control_wsd(c))
        ws_ChangeControlPosition(c);
}

void onValue(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c)
        return;
    if (consistent(c)) {
        if (get_control_wsd(c))
            ws_ChangeControlValue(c);
        else
            addControl(c);
    } else if (ControlDisplayRecord* r = recordOf(c)) {
        r->pendingValue = 1;
    }
}

void onSliderStep(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c)
        return;
    if (get_control_wsd(c) && uicontrolData(c)->style == ucSLIDER && consistent(c))
        ws_ChangeControlValue(c);
    else if (ControlDisplayRecord* r = recordOf(c))
        r->pendingValue = 1;
}

void listboxTopPreGet(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c || !get_control_wsd(c) || !consistent(c))
        return;
    const int top = ws_GetControlListboxTop(c);
    if (top != -1)
        uicontrolData(c)->listboxTop = top;
}

void listboxTopPostSet(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c || uicontrolData(c)->style != ucLISTBOX)
        return;
    if (consistent(c)) {
        if (get_control_wsd(c))
            ws_SetControlListboxTop(c, uicontrolData(c)->listboxTop);
        else
            addControl(c);
    } else if (ControlDisplayRecord* r = recordOf(c)) {
        r->pendingListboxTop = 1;
    }
}

void onString(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c)
        return;
    if (consistent(c)) {
        if (get_control_wsd(c)) {
            uicontrolSplitString(c);
            ws_SetControlName(c, uicontrolData(c)->string);
        } else {
            addControl(c);
        }
    } else if (ControlDisplayRecord* r = recordOf(c)) {
        r->pendingString = 1;
    }
}

void onAlignment(PXInterface* s, void*, void*, int)
{
    if (GObject* c = acting(s); c && get_control_wsd(c))
        ws_ChangeControlTextAlign(c);
}

void onEnable(PXInterface* s, void*, void*, int)
{
    if (GObject* c = acting(s); c && get_control_wsd(c))
        ws_SetControlEnable(c, uicontrolData(c)->enable);
}

void extentPreGet(PXInterface* s, void*, void*, int)
{
    if (GObject* c = acting(s))
        uicontrolComputeExtent(c);
}

void onVisible(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c)
        return;
    if (get_control_wsd(c))
        ws_SetControlVisible(c, ggo_visible(c) ? 1 : 0);
    else if (ggo_visible(c) && consistent(c))
        addControl(c);
}

void onTooltip(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c)
        return;
    if (consistent(c)) {
        if (get_control_wsd(c))
            ws_SetControlTooltip(c);
        else
            addControl(c);
    } else if (ControlDisplayRecord* r = recordOf(c)) {
        r->pendingTooltip = 1;
    }
}

void onCData(PXInterface* s, void*, void*, int)
{
    GObject* c = acting(s);
    if (!c)
        return;
    if (consistent(c)) {
        if (get_control_wsd(c))
            ws_SetControlCData(c);
        else
            addControl(c);
    } else if (ControlDisplayRecord* r = recordOf(c)) {
        r->pendingCData = 1;
    }
}

enum : int { kPostSet = 0, kPreGet = 1, kPreSet = 2 };
struct ListenerRow {
    const char* property;
    int kind;
    PXListenerFcn fcn;
};
// Five font rows count as the first of the fifteen.
constexpr ListenerRow kRows[] = {
    {"FontAngle", kPostSet, onFont},
    {"FontUnits", kPostSet, onFont},
    {"FontSize", kPostSet, onFont},
    {"FontName", kPostSet, onFont},
    {"FontWeight", kPostSet, onFont},
    {"ForegroundColor", kPreSet, colorsPreSet},
    {"BackgroundColor", kPreSet, colorsPreSet},
    {"ForegroundColor", kPostSet, colorsPostSet},
    {"BackgroundColor", kPostSet, colorsPostSet},
    {"Units", kPostSet, onPosition},
    {"Position", kPostSet, onPosition},
    {"Min", kPostSet, onValue},
    {"Max", kPostSet, onValue},
    {"Value", kPostSet, onValue},
    {"SliderStep", kPostSet, onSliderStep},
    {"ListboxTop", kPreGet, listboxTopPreGet},
    {"ListboxTop", kPostSet, listboxTopPostSet},
    {"String", kPostSet, onString},
    {"HorizontalAlignment", kPostSet, onAlignment},
    {"Enable", kPostSet, onEnable},
    {"Extent", kPreGet, extentPreGet},
    {"Visible", kPostSet, onVisible},
    {"TooltipString", kPostSet, onTooltip},
    {"CData", kPostSet, onCData},
};

std::vector<OXListener*>& classListeners()
{
    static std::vector<OXListener*> listeners;   // kept for the process
    return listeners;
}

void destroyed(PXInterface* source, void* userData, void*, int)
{
    auto* r = static_cast<ControlDisplayRecord*>(userData);
    GObject* c = source ? oxiGetObject(source) : nullptr;
    if (c && r->widget)
        uicontrolDetachWsd(source);
    oxdDeleteListener(r->destroyListener);
    r->destroyListener = nullptr;
    displayMgrUnbindHandle(r->boundHandle);
    if (source)
        oxdSetListenerData(source, nullptr);
    utFree(r);
}

// ---- the exports table of the window-system library ------------------------------------------

void setStringExport(GObject* c, const char* text)
{
    NStrings* s = string_to_NStrings(text);
    try {
        goSetPointer(c, "String", s);
    } catch (...) {
        free_NStrings(s);
        throw;
    }
    free_NStrings(s);
}

void setValuesExport(GObject* c, const double* values, int count)
{
    std::vector<double> copy(values, values + std::max(count, 0));
    NReals v{count, count > 0 ? copy.data() : nullptr};
    goSetPointer(c, "Value", &v);
}

double handleOf(GObject* c) { return c->header.handle; }
GObject* lookup(double h)
{
    GObject* c = handle2pointer(h);
    return uicontrolData(c) ? c : nullptr;
}
int styleOf(GObject* c) { return uicontrolData(c)->style; }
int stringCount(GObject* c)
{
    const NStrings* s = uicontrolData(c)->string;
    return s ? s->count : 0;
}
const char* stringAt(GObject* c, int i)
{
    const NStrings* s = uicontrolData(c)->string;
    return s && i >= 0 && i < s->count && s->strings[i] ? s->strings[i] : "";
}
int valueCount(GObject* c)
{
    const NReals* v = uicontrolData(c)->value;
    return v ? v->count : 0;
}
double valueAt(GObject* c, int i)
{
    const NReals* v = uicontrolData(c)->value;
    return v && i >= 0 && i < v->count ? v->values[i] : 0.0;
}
double minimum(GObject* c) { return uicontrolData(c)->min; }
double maximum(GObject* c) { return uicontrolData(c)->max; }
void sliderStep(GObject* c, double out[2])
{
    out[0] = uicontrolData(c)->sliderStep[0];
    out[1] = uicontrolData(c)->sliderStep[1];
}
int listboxTop(GObject* c) { return uicontrolData(c)->listboxTop; }
int enable(GObject* c) { return uicontrolData(c)->enable; }
int visible(GObject* c) { return ggo_visible(c) ? 1 : 0; }
int alignment(GObject* c) { return uicontrolData(c)->horizontalAlignment; }
void colors(GObject* c, double bg[3], double fg[3])
{
    const UicontrolData* d = uicontrolData(c);
    for (int k = 0; k < 3; ++k) {
        bg[k] = d->backgroundColor ? get_ColorPtr_rgb(d->backgroundColor)[k] : 0.0;
        fg[k] = d->foregroundColor ? get_ColorPtr_rgb(d->foregroundColor)[k] : 0.0;
    }
}
const char* tooltip(GObject* c)
{
    const char* t = uicontrolData(c)->tooltipString;
    return t ? t : "";
}
bool cdata(GObject* c, int* rows, int* columns, const double** doubles, const uint8_t** bytes)
{
    const nxArray* a = uicontrolData(c)->cdata;
    *doubles = nullptr;
    *bytes = nullptr;
    if (!a || nxIsEmpty(a) || nxGetNumberOfDimensions(a) != 3 || nxGetDimensions(a)[2] != 3)
        return false;
    *rows = static_cast<int>(nxGetDimensions(a)[0]);
    *columns = static_cast<int>(nxGetDimensions(a)[1]);
    if (nxGetClassID(a) == nxUINT8_CLASS)
        *bytes = static_cast<const uint8_t*>(nxGetData(a));
    else if (nxGetClassID(a) == nxDOUBLE_CLASS)
        *doubles = nxGetPr(a);
    else
        return false;
    return true;
}

const wsControlExports kExports = {
    goControlActivated, get_control_wsd, set_control_wsd, get_control_value, set_control_value,
    get_control_PixelPosition, get_control_device_font, setStringExport, setValuesExport, handleOf, lookup,
    windowOf, styleOf, stringCount, stringAt, valueCount, valueAt, minimum, maximum, sliderStep, listboxTop,
    enable, visible, alignment, colors, tooltip, cdata,
};

ControlDisplayRecord* makeRecord(GObject* control)
{
    auto* r = static_cast<ControlDisplayRecord*>(utMallocWithCheck(sizeof(ControlDisplayRecord)));
    std::memset(r, 0, sizeof(ControlDisplayRecord));
    r->boundHandle = control->header.handle;
    displayMgrBindHandle(r->boundHandle, r);
    try {
        uicontrolAttachListeners(control, r);
    } catch (...) {
        displayMgrUnbindHandle(r->boundHandle);
        oxdDeleteListener(r->destroyListener);
        utFree(r);
        throw;
    }
    return r;
}

} // namespace

void uicontrolInstallWsExports() { ws_SetControlExports(&kExports); }

ControlDisplayRecord* uicontrolDisplayRecord(GObject* control)
{
    if (!uicontrolData(control))
        return nullptr;
    return static_cast<ControlDisplayRecord*>(displayMgrLookup(control->header.handle));
}

void uicontrolAttachListeners(GObject* control, ControlDisplayRecord* record)
{
    OXInterface* iface = control->oxi;
    if (!iface)
        return;
    std::vector<OXListener*>& listeners = classListeners();
    if (listeners.empty()) {
        for (const ListenerRow& row : kRows) {
            OXListener* l = row.kind == kPostSet ? static_cast<OXListener*>(oxdAddPostSetListener(iface, row.property, row.fcn))
                            : row.kind == kPreGet ? static_cast<OXListener*>(oxdAddPreGetListener(iface, row.property, row.fcn))
                                                  : static_cast<OXListener*>(oxdAddPreSetListener(iface, row.property, row.fcn));
            listeners.push_back(l);
        }
    }
    record->destroyListener = oxdAddDestroyListener(iface, destroyed, record);
    oxdSetListenerData(iface, record);
    record->listenersAttached = 1;
}

void uicontrolAttachWsd(OXInterface* iface)
{
    GObject* c = iface ? oxiGetObject(iface) : nullptr;
    UicontrolData* d = uicontrolData(c);
    GObject* figure = d ? uicontrolFigure(c) : nullptr;
    if (!figure)
        return;
    ControlDisplayRecord* r = uicontrolDisplayRecord(c);
    if (!r) {
        makeRecord(c);
        return;
    }
    if (WindowRecord* w = colorWindow(c)) {
        const bool allocate = (d->backgroundColor && !get_ColorPtr_gotten(d->backgroundColor)) ||
                              (d->foregroundColor && !get_ColorPtr_gotten(d->foregroundColor));
        if (allocate) {
            ColorPtr colors[2] = {d->backgroundColor, d->foregroundColor};
            wm_AllocateFixedColors(w, colors, 2);
            ws_ChangeControlColor(c);
        }
    }
    if (uicontrolCheckRenderable(c, 0)) {
        if (r->widget) {
            if (r->pendingValue) {
                r->pendingValue = 0;
                ws_ChangeControlValue(c);
            }
            if (r->pendingString) {
                r->pendingString = 0;
                ws_SetControlName(c, d->string);
            }
            if (r->pendingListboxTop) {
                r->pendingListboxTop = 0;
                ws_SetControlListboxTop(c, d->listboxTop);
            }
            if (r->pendingTooltip) {
                r->pendingTooltip = 0;
                ws_SetControlTooltip(c);
            }
            if (r->pendingCData) {
                r->pendingCData = 0;
                ws_SetControlCData(c);
            }
        } else {
            const Rect wide = uicontrolWideRect(c);
            set_font_height_reference(d->font, wide.bottom - wide.top);
            // The widget is made with these values: nothing is pending any more.
            r->pendingValue = r->pendingString = r->pendingListboxTop = r->pendingTooltip = r->pendingCData = 0;
            uicontrolSplitString(c);
            ws_AddControl(figure, c);
        }
    } else if (r->widget) {
        ws_RemoveControl(c);
        r->widget = nullptr;
    }
}

void uicontrolDetachWsd(OXInterface* iface)
{
    GObject* c = iface ? oxiGetObject(iface) : nullptr;
    UicontrolData* d = uicontrolData(c);
    if (!d)
        return;
    if (WindowRecord* w = colorWindow(c)) {
        ColorPtr colors[2] = {d->backgroundColor, d->foregroundColor};
        for (ColorPtr color : colors)
            if (color && get_ColorPtr_gotten(color))
                wm_DeallocateFixedColors(w, &color, 1);
    }
    ControlDisplayRecord* r = uicontrolDisplayRecord(c);
    if (r && r->widget) {
        ws_RemoveControl(c);
        r->widget = nullptr;
    }
}

void uicontrolRefreshNativeFont(GObject* control)
{
    UicontrolData* d = uicontrolData(control);
    if (!d || !get_control_wsd(control))
        return;
    ws_ChangeControlFont(control, uiRefreshDeviceFont(d->font, windowOf(control)));
}

void uicontrolComputeExtent(GObject* control)
{
    UicontrolData* d = uicontrolData(control);
    if (!d)
        return;
    uicontrolSplitString(control);
    const int n = d->string ? d->string->count : 0;
    if (n == 0) {
        d->extent = RealRect{0.0, 0.0, 0.0, 0.0};
        return;
    }
    WindowRecord* w = windowOf(control);
    wm_SetUnadjWindowFont(w, get_control_device_font(control));
    wm_SetTextAlignment(w, d->horizontalAlignment);
    Rect line{0, 0, 0, 0};
    wm_GetTextExtent(w, d->string->strings[0], &line);
    int width = line.right - line.left;
    int height = line.bottom - line.top;
    if (d->style == ucTEXT || d->max - d->min > 1.0)
        for (int i = 1; i < n; ++i) {
            wm_GetTextExtent(w, d->string->strings[i], &line);
            height += line.bottom - line.top;
            width = std::max(width, line.right - line.left);
        }
    wm_SetUnadjWindowFont(w, nullptr);
    width += 4;
    height += 4;
    const Rect reference = uicontrolFigureReference(control);
    RealRect r{1.0, 1.0, static_cast<double>(width), static_cast<double>(height)};
    convert_numoraRect(&r, unPIXELS, get_UnitsRect_units(&d->position), &reference);
    d->extent = RealRect{0.0, 0.0, r.width, r.height};
}

// ---- exports --------------------------------------------------------------------------------------------

void* get_control_wsd(GObject* control)
{
    ControlDisplayRecord* r = uicontrolDisplayRecord(control);
    return r ? r->widget : nullptr;
}

void set_control_wsd(GObject* control, void* widget)
{
    if (!uicontrolData(control))
        return;
    ControlDisplayRecord* r = uicontrolDisplayRecord(control);
    if (!r)
        r = makeRecord(control);
    r->widget = widget;
}

int get_control_PixelPosition(GObject* control, Rect* out)
{
    UicontrolData* d = uicontrolData(control);
    if (!d || !out)
        return -1;
    *out = uicontrolPixelRect(control);
    const int units = get_UnitsRect_units(&d->position);
    if (units == unNORMALIZED && get_font_height_reference(d->font) != out->bottom - out->top) {
        set_font_height_reference(d->font, out->bottom - out->top);
        uicontrolRefreshNativeFont(control);
    }
    return units;
}

const wmDeviceFont* get_control_device_font(GObject* control)
{
    UicontrolData* d = uicontrolData(control);
    return d ? uiGetDeviceFont(d->font, windowOf(control)) : nullptr;
}

void set_control_font(GObject* control, FontPtr font)
{
    UicontrolData* d = uicontrolData(control);
    if (!d || !font)
        return;
    FontPtr copy = copy_font(font);
    destroy_font(d->font);
    d->font = copy;
    if (get_control_wsd(control))
        ws_ChangeControlFont(control, get_control_device_font(control));
}
