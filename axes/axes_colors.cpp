// The axes' colours (Color, XColor .. ZColor, AmbientLightColor), ColorOrder
// and LineStyleOrder. The colours the axes draws with are fixed colours of its
// figure window's colour table while they are stored: a colour being replaced
// is returned to the table before the new one is allocated there, and
// axes_Destroy returns them all.
//
// ColorOrder and LineStyleOrder refuse, on every path, a list that is empty,
// holds a null colour or a null string, or a line-style or marker code out of
// range: such values can come from the framework's typed set, and every user
// of the lists indexes them.
#include "axes/axes.h"
#include "axes/axes_records.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"

namespace {

AxesData* D(GObject* o) { return axesDataChecked(o); }

int axisOf(const PropRecord* r)
{
    const int axis = axesAxisOfRecord(r);
    return axis < 0 || axis > 2 ? 0 : axis;
}

// Replaces a drawing colour: the old one goes back to the colour table, a copy
// of the new one (null for none) is allocated there. False when unchanged.
bool replaceDrawingColor(GObject* o, ColorPtr& slot, ColorPtr value)
{
    if (suIsSameColor(slot, value))
        return false;
    ColorPtr copy = copy_ColorPtr(value);
    axesReleaseFixedColors(o, &slot, 1);
    destroy_ColorPtr(slot);
    slot = copy;
    axesAllocateFixedColors(o, &slot, 1);
    return true;
}

bool validColorList(const NColorPtr* list)
{
    if (!list || list->count <= 0 || !list->colors)
        return false;
    for (int i = 0; i < list->count; ++i)
        if (!list->colors[i])
            return false;
    return true;
}

bool validLineStyles(const LineStyles* list)
{
    if (!list || list->specs.count <= 0 || !list->specs.strings || !list->lineStyles || !list->markers)
        return false;
    for (int i = 0; i < list->specs.count; ++i) {
        if (!list->specs.strings[i])
            return false;
        if (list->lineStyles[i] < lsSOLID || list->lineStyles[i] > lsNONE)
            return false;
        if (list->markers[i] < mkPLUS || list->markers[i] > mkNONE)
            return false;
    }
    return true;
}

} // namespace

void* axes_get_Color(GObject* o, const PropRecord*) { return D(o)->color; }
void axes_set_Color(GObject* o, void* v, const PropRecord*)
{
    if (!replaceDrawingColor(o, D(o)->color, static_cast<ColorPtr>(v)))
        return;
    GO_InvalObject(o);
    GO_MarkDirty(o, 1);
}

void* axes_get_AxisColor(GObject* o, const PropRecord* r) { return D(o)->axisColor[axisOf(r)]; }
void axes_set_AxisColor(GObject* o, void* v, const PropRecord* r)
{
    const int axis = axisOf(r);
    if (!replaceDrawingColor(o, D(o)->axisColor[axis], static_cast<ColorPtr>(v)))
        return;
    GO_InvalObject(o);
    GO_MarkDirty(o, 1);
    axes_label_set_color(o, axis, D(o)->axisColor[axis]);
}

void* axes_get_AmbientLightColor(GObject* o, const PropRecord*) { return D(o)->ambientLightColor; }
void axes_set_AmbientLightColor(GObject* o, void* v, const PropRecord*)
{
    ColorPtr& slot = D(o)->ambientLightColor;
    auto value = static_cast<ColorPtr>(v);
    if (suIsSameColor(slot, value))
        return;
    ColorPtr copy = copy_ColorPtr(value);
    // The lighting viewer refers to the colour: it follows the new one.
    if (D(o)->lightingViewer.ambient == slot)
        D(o)->lightingViewer.ambient = copy;
    destroy_ColorPtr(slot);
    slot = copy;
    GO_InvalObject(o);
    GO_MarkDirty(o, 1);
}

void axes_init_White(PropRecord* r)
{
    static ColorPtr white = [] {
        ColorPtr c = create_ColorPtr();
        set_ColorPtr_rgb(c, 1.0, 1.0, 1.0);
        return c;
    }();
    r->factoryPointer = white;
}

void* axes_get_ColorOrder(GObject* o, const PropRecord*) { return D(o)->colorOrder; }
void axes_set_ColorOrder(GObject* o, void* v, const PropRecord* r)
{
    AxesData* d = D(o);
    const auto* list = static_cast<const NColorPtr*>(v);
    if (!validColorList(list)) {
        goPropertyError("Bad value for", "axes", r->name);
        return;
    }
    if (d->colorOrder && NColorPtr_equal(d->colorOrder, list))
        return;
    NColorPtr* copy = copy_NColorPtr(list);
    if (d->colorOrder)
        axesReleaseFixedColors(o, d->colorOrder->colors, d->colorOrder->count);
    free_NColorPtr(d->colorOrder);
    d->colorOrder = copy;
    axesAllocateFixedColors(o, copy->colors, copy->count);
}

void axes_init_ColorOrder(PropRecord* r)
{
    static NColorPtr* factory = [] {
        static const double rgb[6][3] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        nxArray* m = nxCreateDoubleMatrix(6, 3);
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 3; ++col)
                nxGetPr(m)[col * 6 + row] = rgb[row][col];
        NColorPtr* list = nullptr;
        try {
            list = Matrix_to_NColorPtr(m);
        } catch (...) {
            nxDestroyArray(m);
            throw;
        }
        nxDestroyArray(m);
        return list;
    }();
    r->factoryPointer = factory;
}

void* axes_get_LineStyleOrder(GObject* o, const PropRecord*) { return D(o)->lineStyleOrder; }
void axes_set_LineStyleOrder(GObject* o, void* v, const PropRecord* r)
{
    AxesData* d = D(o);
    const auto* list = static_cast<const LineStyles*>(v);
    if (!validLineStyles(list)) {
        goPropertyError("Bad value for", "axes", r->name);
        return;
    }
    LineStyles* copy = copy_LineStyles(list);
    free_LineStyles(d->lineStyleOrder);
    d->lineStyleOrder = copy;
}

void axes_init_LineStyleOrder(PropRecord* r)
{
    static LineStyles* factory = [] {
        nxArray* s = nxCreateString("-");
        LineStyles* list = nullptr;
        try {
            list = Matrix_to_LineStyles(s);
        } catch (...) {
            nxDestroyArray(s);
            throw;
        }
        nxDestroyArray(s);
        return list;
    }();
    r->factoryPointer = factory;
}
