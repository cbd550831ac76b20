// The getters and setters of the axes' limits, ticks, tick labels and their
// modes, the per-axis switches (MinorTick, MinorGrid, Grid, Dir, Scale,
// AxisLocation), the camera, the label handles, the plain drawing switches,
// Visible, Children, CurrentPoint and the hidden matrices.
//
// A per-axis record finds its axis from the first letter of its name.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "axes/axes.h"
#include "axes/axes_records.h"
#include "axes/axes_transforms.h"
#include "include/tqpx_access.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace {

// Reads and writes axes state on behalf of property records, with one accessor often serving
// several properties by picking the field from the record's name. Getters of values that the
// layout can change run axesTransformFirst before reading. Setters that affect the layout call
// GO_InvalObject, store, then call axesMarkStale and GO_MarkDirty, while drawing switches leave
// out the stale mark. Many setters return early on an equal value, which spares a new layout. The
// matrix converters sit in front of these accessors and write either to an object or, without one,
// to a defaults node.
AxesData* D(GObject* o) { return axesDataChecked(o); }

// A record without an axis falls back to index 0, so the result can be used as an array index
// without a negative case.
int axisOf(const PropRecord* r)
{
    const int axis = axesAxisOfRecord(r);
    return axis < 0 ? 0 : axis;
}

// Applies `store` with the layout pattern when the value changes.
template <class T, class F>
void storeWhenChanged(GObject* o, const T& old, const T& value, F store)
{
    // Callers pass the slot itself as old, by reference, so the comparison has to come before
    // store() overwrites it.
    if (old == value)
        return;
    GO_InvalObject(o);
    store();
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

// Plain == calls NaN different from itself, so setting NaN over NaN would count as a change and
// force a new layout.
bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool samePoint3(const RealPoint3& a, const RealPoint3& b)
{
    return sameDouble(a.x, b.x) && sameDouble(a.y, b.y) && sameDouble(a.z, b.z);
}

// Any record name other than CameraTarget selects the position, so a new property that uses these
// accessors needs its own case here.
RealPoint3* cameraPointField(AxesData* d, const PropRecord* r)
{
    return std::strcmp(r->name, "CameraTarget") == 0 ? &d->cameraTarget : &d->cameraPosition;
}

// The name must match in full, and an unmatched name ends at the position mode.
int* cameraModeField(AxesData* d, const PropRecord* r)
{
    if (std::strcmp(r->name, "CameraTargetMode") == 0)
        return &d->cameraTargetMode;
    if (std::strcmp(r->name, "CameraUpVectorMode") == 0)
        return &d->cameraUpVectorMode;
    return &d->cameraPositionMode;
}

// Turns the first letter into the label index used by axes_label_access and axes_set_label. Names
// that do not begin with X, Y or Z share index 3.
int labelOf(const PropRecord* r)
{
    switch (r->name[0]) {
    case 'X': return 0;
    case 'Y': return 1;
    case 'Z': return 2;
    default: return 3;
    }
}

// The sign of each component on the axes' Dir (-1 reverse).
void reverseSigns(GObject* o, double sign[3])
{
    // Without an object, as when a default is converted, there is no Dir to consult and the signs
    // are all +1. Multiplying by the same sign twice restores the value, so both up-vector
    // converters can use this.
    AxesData* d = o ? axesData(o) : nullptr;
    for (int i = 0; i < 3; ++i)
        sign[i] = (d && d->dir[i] == 1) ? -1.0 : 1.0;
}

} // namespace

// Called for its effect on the axes. The result it hands back is not needed and is released at
// once.
void axesTransformFirst(GObject* axes) { GO_FreeTransformResult(axes_Transform(axes, 0, nullptr)); }

// Fits blocks from the ut allocator, such as those the TickLength and matrix getters return. It
// must not be given the result of a getter that points into the axes' own storage, such as
// axes_get_Lim.
void axes_releaseCopy(void* value) { utFree(value); }

// ---- limits -------------------------------------------------------------------------------------------

void* axes_get_Lim(GObject* o, const PropRecord* r)
{
    // The result is the address of the axes' own element and not a copy, so a later layout or set
    // changes what the caller sees through it.
    axesTransformFirst(o);
    return &D(o)->lim[axisOf(r)];
}

// Stores the pair when either end differs. The limit mode is not touched here, so switching it to
// manual is up to the caller.
void axes_set_Lim(GObject* o, void* v, const PropRecord* r)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    AxesData* d = D(o);
    const auto* p = static_cast<const RealPoint*>(v);
    RealPoint& lim = d->lim[axisOf(r)];
    if (sameDouble(lim.x, p->x) && sameDouble(lim.y, p->y))
        return;
    GO_InvalObject(o);
    lim = *p;
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

void axes_init_Lim(PropRecord* r)
{
    // Static because the record keeps the address after this function has returned.
    static RealPoint factory{0.0, 1.0};
    r->factoryPointer = &factory;
}

int axes_get_LimMode(GObject* o, const PropRecord* r) { return D(o)->limMode[axisOf(r)]; }
void axes_set_LimMode(GObject* o, int v, const PropRecord* r)
{
    int& mode = D(o)->limMode[axisOf(r)];
    // The old mode must be read before the next line replaces it. Going to manual asks for no new
    // layout, since the present limits simply stay in force.
    const bool toAuto = v == 1 && mode != 1;
    mode = v ? 1 : 0;
    if (toAuto)
        axesInvalStaleDirty(o);
}

// ---- ticks and tick labels ---------------------------------------------------------------------------

int axes_get_TickMode(GObject* o, const PropRecord* r) { return D(o)->tickMode[axisOf(r)]; }
// Going to auto requests a new layout. Going to manual instead calls axisRenderDataEnsureTicks for
// that axis, even if the mode was manual before.
void axes_set_TickMode(GObject* o, int v, const PropRecord* r)
{
    AxesData* d = D(o);
    const int axis = axisOf(r);
    const bool toAuto = v == 1 && d->tickMode[axis] != 1;
    d->tickMode[axis] = v ? 1 : 0;
    if (toAuto)
        axesInvalStaleDirty(o);
    else if (!v)
        axisRenderDataEnsureTicks(d->renderData, axis);
}

int axes_get_TickLabelMode(GObject* o, const PropRecord* r) { return D(o)->tickLabelMode[axisOf(r)]; }
// Returning to auto also drops the stored labels, by passing null in their place. Going to manual
// leaves labels and layout as they are.
void axes_set_TickLabelMode(GObject* o, int v, const PropRecord* r)
{
    AxesData* d = D(o);
    const int axis = axisOf(r);
    const bool toAuto = v == 1 && d->tickLabelMode[axis] != 1;
    d->tickLabelMode[axis] = v ? 1 : 0;
    if (!toAuto)
        return;
    GO_InvalObject(o);
    axisRenderDataSetTickLabels(d->renderData, axis, nullptr);
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

void* axes_get_Tick(GObject* o, const PropRecord* r)
{
    axesTransformFirst(o);
    // Hands out the render data's own tick list, so the caller must neither free it nor rely on it
    // after the ticks are set again.
    return D(o)->renderData->tickValues[axisOf(r)];
}

// Makes no comparison with the old ticks, so each call leads to a new layout. The mode is written
// directly to the field, which avoids the extra work in axes_set_TickMode.
void axes_set_Tick(GObject* o, void* v, const PropRecord* r)
{
    AxesData* d = D(o);
    const int axis = axisOf(r);
    GO_InvalObject(o);
    d->tickMode[axis] = 0;
    axisRenderDataSetTicks(d->renderData, axis, static_cast<const NReals*>(v));
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

void* axes_get_TickLabel(GObject* o, const PropRecord* r)
{
    axesTransformFirst(o);
    return &D(o)->renderData->tickLabels[axisOf(r)];
}

// Works on a private copy, so a failure while copying or splitting leaves the axes unchanged. The
// tick label mode is not altered here.
void axes_set_TickLabel(GObject* o, void* v, const PropRecord* r)
{
    AxesData* d = D(o);
    const int axis = axisOf(r);
    const auto* labels = static_cast<const NStrings*>(v);
    NStrings* copy = copy_NStrings(labels);   // prepare, then commit
    try {
        // A bar separates labels in text input, so "a|b|c" becomes three labels. Cells of a cell
        // array are already separate and keep their bars.
        if (copy->kind != nsCELL_ARRAY)
            split_NStrings(copy, '|');
    } catch (...) {
        free_NStrings(copy);
        throw;
    }
    GO_InvalObject(o);
    axisRenderDataSetTickLabels(d->renderData, axis, copy);
    // The copy dies here, so axisRenderDataSetTickLabels must not be changed to keep the pointer
    // it is given.
    free_NStrings(copy);
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

// A string list; a character array or a cell array of strings.
int Matrix_to_axesTickLabel(const nxArray* value, GObject* object, const PropRecord* record,
                            DefaultsNode* defaults, const char* defaultName, const EnumStrs* table)
{
    return Matrix_to_NStringsProp(value, object, record, defaults, defaultName, table);
}

// ---- per-axis switches -----------------------------------------------------------------------------------

#define AX_AXIS_SWITCH(Name, field)                                                          \
    int axes_get_##Name(GObject* o, const PropRecord* r) { return D(o)->field[axisOf(r)]; }  \
    void axes_set_##Name(GObject* o, int v, const PropRecord* r)                              \
    {                                                                                          \
        int& slot = D(o)->field[axisOf(r)];                                                    \
        storeWhenChanged(o, slot, v, [&] { slot = v; });                                       \
    }

// Each line defines a getter and setter pair over a three-element field. These values take part in
// the layout, so a change goes through storeWhenChanged with its stale mark.
AX_AXIS_SWITCH(MinorTick, minorTick)
AX_AXIS_SWITCH(MinorGrid, minorGrid)
AX_AXIS_SWITCH(Dir, dir)
#undef AX_AXIS_SWITCH

int axes_get_Grid(GObject* o, const PropRecord* r) { return D(o)->grid[axisOf(r)]; }
void axes_set_Grid(GObject* o, int v, const PropRecord* r)
{
    AxesData* d = D(o);
    const int axis = axisOf(r);
    if (d->grid[axis] == v)
        return;
    d->grid[axis] = v;
    GO_InvalObject(o);
    GO_MarkDirty(o, 1);
    // On a log axis the minor grid follows the main grid, both on and off. On a linear axis it
    // keeps its own setting.
    if (d->scale[axis] == 1) {
        // Builds the property name on the stack: axis 1 gives "YMinorGrid".
        const char minorGrid[] = {"XYZ"[axis], 'M', 'i', 'n', 'o', 'r', 'G', 'r', 'i', 'd', '\0'};
        goSetInt(o, minorGrid, v);
    }
}

int axes_get_Scale(GObject* o, const PropRecord* r) { return D(o)->scale[axisOf(r)]; }
// Changes the scale together with the minor grid and ticks. Setting the scale it already has
// returns early, so minor settings the user changed since then survive.
void axes_set_Scale(GObject* o, int v, const PropRecord* r)
{
    AxesData* d = D(o);
    const int axis = axisOf(r);
    if (d->scale[axis] == v)
        return;
    const char letter = "XYZ"[axis];
    const std::string minorGrid = std::string(1, letter) + "MinorGrid";
    const std::string minorTick = std::string(1, letter) + "MinorTick";
    // A log axis gets minor ticks and takes its minor grid from the main grid, while a linear axis
    // loses both. These sets go through the property engine while d->scale still holds the old
    // value.
    if (v == 1) {
        goSetInt(o, minorGrid.c_str(), d->grid[axis]);
        goSetInt(o, minorTick.c_str(), 1);
    } else {
        goSetInt(o, minorGrid.c_str(), 0);
        goSetInt(o, minorTick.c_str(), 0);
    }
    d = D(o);   // a listener may have run; the record stays the axes' own
    d->scale[axis] = v;
    axesMarkStale(o);
    GO_InvalObject(o);
    GO_MarkDirty(o, 1);
}

int axes_get_AxisLocation(GObject* o, const PropRecord* r)
{
    AxesData* d = D(o);
    // Any first letter other than X means the y axis.
    return r->name[0] == 'X' ? d->xAxisLocation : d->yAxisLocation;
}
void axes_set_AxisLocation(GObject* o, int v, const PropRecord* r)
{
    AxesData* d = D(o);
    int& slot = r->name[0] == 'X' ? d->xAxisLocation : d->yAxisLocation;
    if (slot == v)
        return;
    slot = v;
    // The location is stored in either case, but a new layout is requested for two-dimensional
    // axes alone.
    if (d->dimension == 2)
        axesInvalStaleDirty(o);
}

// ---- camera ------------------------------------------------------------------------------------------------

int axes_get_CameraMode(GObject* o, const PropRecord* r) { return *cameraModeField(D(o), r); }
// Serves the position, target and up-vector modes. As with the limits, the change to auto is the
// one that requests a new layout.
void axes_set_CameraMode(GObject* o, int v, const PropRecord* r)
{
    int& mode = *cameraModeField(D(o), r);
    const bool toAuto = v == 1 && mode != 1;
    mode = v ? 1 : 0;
    if (toAuto)
        axesInvalStaleDirty(o);
}

int axes_get_CameraViewAngleMode(GObject* o, const PropRecord*) { return D(o)->cameraViewAngleMode; }
void axes_set_CameraViewAngleMode(GObject* o, int v, const PropRecord*)
{
    AxesData* d = D(o);
    // Unlike the other camera modes, a change in either direction requests a new layout. The test
    // must stay ahead of the store below, which overwrites the old mode.
    if (d->cameraViewAngleMode != (v ? 1 : 0))
        axesInvalStaleDirty(o);
    d->cameraViewAngleMode = v ? 1 : 0;
    // Runs after the mode is stored, and also when the mode did not change.
    axesApplyWarpToFillRule(o);
}

void* axes_get_CameraPoint(GObject* o, const PropRecord* r)
{
    axesTransformFirst(o);
    // Points into the axes record, so the caller must not free it.
    return cameraPointField(D(o), r);
}

void axes_set_CameraPoint(GObject* o, void* v, const PropRecord* r)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    // A reference to the chosen field, so the assignment further down writes straight into the
    // axes record.
    RealPoint3& slot = *cameraPointField(D(o), r);
    const auto* p = static_cast<const RealPoint3*>(v);
    if (samePoint3(slot, *p))
        return;
    GO_InvalObject(o);
    slot = *p;
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

void axes_init_CameraPoint(PropRecord* r)
{
    // One static zero point serves as the factory value for each record initialised here. The
    // address stays in the record, so it cannot be a local.
    static RealPoint3 factory{0.0, 0.0, 0.0};
    r->factoryPointer = &factory;
}

void* axes_get_CameraUpVector(GObject* o, const PropRecord*)
{
    axesTransformFirst(o);
    return &D(o)->cameraUpVector;
}

// Expects components already in stored form. The sign change for reversed axes happens in the
// matrix converter, not here.
void axes_set_CameraUpVector(GObject* o, void* v, const PropRecord*)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    RealPoint3& slot = D(o)->cameraUpVector;
    const auto* p = static_cast<const RealPoint3*>(v);
    if (samePoint3(slot, *p))
        return;
    GO_InvalObject(o);
    slot = *p;
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

// Exactly three doubles; stored in normal-axes coordinates (components of
// reversed axes negated).
int Matrix_to_axesCameraUpVector(const nxArray* value, GObject* object, const PropRecord* record,
                                 DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    // The input must be of class double, and its shape is free as long as it has three elements.
    if (!nxIsDouble(value) || nxGetNumberOfElements(value) != 3)
        nxErrMsgTxt("3 element numeric vector required");
    const double* pr = nxGetPr(value);
    double sign[3];
    // With the y axis reversed, [0 1 0] is stored as (0, -1, 0).
    reverseSigns(object, sign);
    auto* p = static_cast<RealPoint3*>(utMallocWithCheck(sizeof(RealPoint3)));
    *p = RealPoint3{pr[0] * sign[0], pr[1] * sign[1], pr[2] * sign[2]};
    // On success the defaults node keeps p, so p is freed here only when the store throws.
    if (!object) {
        try {
            goStorePointerDefault(defaultName, p, defaults);
        } catch (...) {
            utFree(p);
            throw;
        }
        return propCONVERT_OK;
    }
    // The setter copies the point into the axes record, so this function still owns p and frees it
    // on both paths.
    try {
        goSetPointerProp(record, object, p);
    } catch (...) {
        utFree(p);
        throw;
    }
    utFree(p);
    return propCONVERT_OK;
}

nxArray* axesCameraUpVector_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                      const void* valueAddress, const EnumStrs*)
{
    RealPoint3 v{0.0, 0.0, 0.0};
    if (object) {
        void* p = goGetPointerProp(record, object);
        if (p)
            v = *static_cast<const RealPoint3*>(p);
        // The value has been copied into v by now. Releasing the pointer earlier could leave v to
        // be read from freed memory.
        goReleasePointerProp(record, object, p);
    } else if (valueAddress) {
        // For a default, valueAddress is the address of a stored pointer, not of the point. memcpy
        // fetches that pointer without a cast between unrelated types.
        void* p = nullptr;
        std::memcpy(&p, valueAddress, sizeof p);
        if (p)
            v = *static_cast<const RealPoint3*>(p);
    }
    double sign[3];
    // Applies the same signs as the way in, so the user reads back what was set: a stored (0, -1,
    // 0) shows as [0 1 0] while the y axis is reversed.
    reverseSigns(object, sign);
    const RealPoint3 shown{v.x * sign[0], v.y * sign[1], v.z * sign[2]};
    return RealPoint3_to_Matrix(&shown);
}

double axes_get_CameraViewAngle(GObject* o, const PropRecord*)
{
    // The Transform runs first, so the angle belongs to the current layout and not to the one
    // before the last change.
    axesTransformFirst(o);
    return D(o)->cameraViewAngle;
}
void axes_set_CameraViewAngle(GObject* o, double v, const PropRecord*)
{
    double& slot = D(o)->cameraViewAngle;
    // Uses the NaN-aware comparison, so repeating a NaN angle does not request another layout.
    if (sameDouble(slot, v))
        return;
    GO_InvalObject(o);
    slot = v;
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

// ---- plain layout switches ---------------------------------------------------------------------------------

#define AX_LAYOUT_SWITCH(Name, field)                                               \
    int axes_get_##Name(GObject* o, const PropRecord*) { return D(o)->field; }      \
    void axes_set_##Name(GObject* o, int v, const PropRecord*)                       \
    {                                                                                 \
        int& slot = D(o)->field;                                                      \
        storeWhenChanged(o, slot, v, [&] { slot = v; });                              \
    }
// These getters return the field as it is, without running the Transform. A property whose value
// the layout can change needs a written-out getter, as TickDir has below.
AX_LAYOUT_SWITCH(Projection, projection)
AX_LAYOUT_SWITCH(TickDirMode, tickDirMode)
#undef AX_LAYOUT_SWITCH

int axes_get_TickDir(GObject* o, const PropRecord*)
{
    // The Transform comes before the read because the direction can depend on the layout.
    axesTransformFirst(o);
    return D(o)->tickDir;
}
void axes_set_TickDir(GObject* o, int v, const PropRecord*)
{
    int& slot = D(o)->tickDir;
    storeWhenChanged(o, slot, v, [&] { slot = v; });
}

void* axes_get_TickLength(GObject* o, const PropRecord*)
{
    // Returns a fresh block that the caller must free, unlike the limit and camera getters, which
    // point into the record.
    auto* v = static_cast<Vector2*>(utMallocWithCheck(sizeof(Vector2)));
    v->x = D(o)->tickLength[0];
    v->y = D(o)->tickLength[1];
    return v;
}
void axes_set_TickLength(GObject* o, void* v, const PropRecord*)
{
    if (!v)   // a typed set without a value stores nothing
        return;
    AxesData* d = D(o);
    double p[2];   // a RealPoint from the conversion, a Vector2 from a copy: two doubles either way
    std::memcpy(p, v, sizeof p);
    if (sameDouble(d->tickLength[0], p[0]) && sameDouble(d->tickLength[1], p[1]))
        return;
    GO_InvalObject(o);
    d->tickLength[0] = p[0];
    d->tickLength[1] = p[1];
    axesMarkStale(o);
    GO_MarkDirty(o, 1);
}

void axes_init_TickLength(PropRecord* r)
{
    // Static for the record's sake. The two numbers land in tickLength[0] and tickLength[1].
    static Vector2 factory{0.01, 0.025};
    r->factoryPointer = &factory;
}

// Drawing switches that leave the render data alone.
#define AX_DRAW_SWITCH(Name, field)                                                \
    int axes_get_##Name(GObject* o, const PropRecord*) { return D(o)->field; }     \
    void axes_set_##Name(GObject* o, int v, const PropRecord*)                      \
    {                                                                                \
        int& slot = D(o)->field;                                                     \
        if (slot == v)                                                               \
            return;                                                                  \
        GO_InvalObject(o);                                                           \
        slot = v;                                                                    \
        GO_MarkDirty(o, 1);                                                          \
    }
// Changes here alter how the axes are painted but not where things lie, so the generated setters
// mark the axes dirty without marking them stale.
AX_DRAW_SWITCH(Box, box)
AX_DRAW_SWITCH(Layer, layer)
AX_DRAW_SWITCH(DrawMode, drawMode)
AX_DRAW_SWITCH(GridLineStyle, gridLineStyle)
AX_DRAW_SWITCH(MinorGridLineStyle, minorGridLineStyle)
#undef AX_DRAW_SWITCH

double axes_get_LineWidth(GObject* o, const PropRecord*) { return D(o)->lineWidth; }
void axes_set_LineWidth(GObject* o, double v, const PropRecord*)
{
    double& slot = D(o)->lineWidth;
    // The tolerance is relative to the new width: for 2 it is about 4.4e-16, so rounding noise
    // causes no repaint. Zero over zero also counts as equal, since 0 <= 0 holds.
    if (std::fabs(v - slot) <= DBL_EPSILON * std::fabs(v))
        return;
    GO_InvalObject(o);
    slot = v;
    GO_MarkDirty(o, 1);
}

int axes_get_NextPlot(GObject* o, const PropRecord*) { return static_cast<int>(D(o)->nextPlot & 3u); }
void axes_set_NextPlot(GObject* o, int v, const PropRecord*)
{
    AxesData* d = D(o);
    // The property owns the two lowest bits and the rest of the word must survive. With binary
    // 0101 stored, setting 2 gives 0110. Nothing is drawn differently, so there is no
    // invalidation.
    d->nextPlot = (d->nextPlot & ~3u) | (static_cast<uint32_t>(v) & 3u);
}

// ---- labels, Visible, Children ---------------------------------------------------------------------------

double axes_get_Label(GObject* o, const PropRecord* r)
{
    GObject* label = axes_label_access(o, labelOf(r));
    // -1 stands for no label, the same value the converter below stores for an empty matrix.
    return label ? label->header.handle : -1.0;
}

void axes_set_Label(GObject* o, double v, const PropRecord* r)
{
    // A negative value or NaN fails the comparison and gives a null text, which means no label.
    GObject* text = v >= 0.0 ? handle2pointer(v) : nullptr;
    axes_set_label(o, labelOf(r), text, r->name);
}

// [] or -1 for none; otherwise the handle of an existing object.
int Matrix_to_axesLabel(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                        const char* defaultName, const EnumStrs*)
{
    double h = -1.0;
    if (!nxIsEmpty(value)) {
        if (nxIsChar(value) || !nxIsNumeric(value) || nxGetNumberOfElements(value) != 1)
            nxErrMsgTxt("%s must be an existing text child of axes", record->name);
        const double v = nxGetScalar(value);
        // An explicit -1 skips the lookup and is stored as none, just like an empty matrix.
        if (v != -1.0) {
            GObject* target = handle2pointer(v);
            if (!target)
                nxErrMsgTxt("%s must be an existing text child of axes", record->name);
            // Stores the handle held by the object that was found, not the number the user typed.
            h = target->header.handle;
        }
    }
    if (object)
        goSetDoubleProp(record, object, h);
    else
        goStoreDoubleDefault(defaultName, h, defaults);
    return propCONVERT_OK;
}

nxArray* axesLabel_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode* defaults,
                             const void* valueAddress, const EnumStrs* table)
{
    return HandleOrEmptyProp_to_Matrix(record, object, defaults, valueAddress, table);
}

int axes_get_Visible(GObject* o, const PropRecord* r) { return goCommon::get_Visible(o, r); }
void axes_set_Visible(GObject* o, int v, const PropRecord* r)
{
    // Must run before the common setter, which changes the flag tested here. Both sides are
    // reduced to 0 or 1, so any nonzero v counts as visible.
    if ((ggo_visible(o) ? 1 : 0) != (v ? 1 : 0))
        axes_labels_set_visible(o, v);
    goCommon::set_Visible(o, v, r);
}

void* axes_get_Children(GObject* o, const PropRecord* r)
{
    GObject* parent = goParentObject(o);
    // The labels are created before the list is taken, so that it can include them. This is
    // skipped while the axes or their parent are being deleted, because it would add new children
    // to an object being torn down.
    if (!ggo_BeingDeleted(o) && !(parent && ggo_BeingDeleted(parent)))
        axes_create_labels(o);
    return goCommon::get_Children(o, r);
}

// ---- computed read-only values -----------------------------------------------------------------------------

void* axes_get_CurrentPoint(GObject* o, const PropRecord*)
{
    axesTransformFirst(o);
    // Depends on the Transform just run, so the two calls must keep this order. The result lives
    // in the axes record and is overwritten by the next read.
    axesComputeCurrentPoint(o);
    return D(o)->currentPoint;
}

// The six doubles as a 2-by-3 matrix (rows: the front and the back point).
nxArray* axesCurrentPoint_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                    const void* valueAddress, const EnumStrs*)
{
    nxArray* a = nxCreateDoubleMatrix(2, 3);
    const double* values = nullptr;
    if (object) {
        values = static_cast<const double*>(goGetPointerProp(record, object));
    } else if (valueAddress) {
        void* p = nullptr;
        std::memcpy(&p, valueAddress, sizeof p);
        values = static_cast<const double*>(p);
    }
    // The copy is straight, and matrices are stored by columns, so the source must hold both x
    // values first, then both y, then both z.
    if (values)
        std::memcpy(nxGetPr(a), values, 6 * sizeof(double));
    return a;
}

// x_ViewTransform .. x_RenderTransform as 4x4 copies; x_RenderScale and
// x_RenderOffset in the first three doubles of a copy.
void* axes_get_Matrix(GObject* o, const PropRecord* r)
{
    axesTransformFirst(o);
    const AxisTransforms* t = D(o)->renderData->transforms;
    auto* x = static_cast<XForm*>(utMallocWithCheck(sizeof(XForm)));
    // Clearing the block leaves the last 13 doubles zero for the scale and offset, which fill
    // three. A record name that matches nothing below gives all zeros.
    std::memset(x, 0, sizeof *x);
    const char* n = r->name;
    const double* source = nullptr;
    // A full 4x4 matrix unless a branch below lowers it. The scale and offset arrays are read for
    // three doubles only.
    size_t count = 16;
    if (std::strcmp(n, "x_ViewTransform") == 0)
        source = t->viewTransform;
    else if (std::strcmp(n, "x_ProjectionTransform") == 0)
        source = t->projectionTransform;
    else if (std::strcmp(n, "x_NormRenderTransform") == 0)
        source = t->normRenderTransform;
    else if (std::strcmp(n, "x_ViewPortTransform") == 0)
        source = t->viewPortTransform;
    else if (std::strcmp(n, "x_RenderTransform") == 0)
        source = t->renderTransform;
    else if (std::strcmp(n, "x_RenderScale") == 0)
        source = t->renderScale, count = 3;
    else if (std::strcmp(n, "x_RenderOffset") == 0)
        source = t->renderOffset, count = 3;
    // Copies out of the render data, so a later Transform does not change a matrix already handed
    // to the caller.
    if (source)
        std::memcpy(x->m, source, count * sizeof(double));
    return x;
}

nxArray* axesVector3_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*, const void* valueAddress,
                               const EnumStrs*)
{
    nxArray* a = nxCreateDoubleMatrix(3, 1);
    void* p = nullptr;
    if (object)
        p = goGetPointerProp(record, object);
    else if (valueAddress)
        std::memcpy(&p, valueAddress, sizeof p);
    // The vector sits in the first three doubles of an XForm block, as axes_get_Matrix lays it out
    // for the scale and offset.
    if (p)
        std::memcpy(nxGetPr(a), static_cast<const XForm*>(p)->m, 3 * sizeof(double));
    // A pointer obtained from the object is given back once its values are copied. One read from a
    // default still belongs to the defaults and is left alone.
    if (object)
        goReleasePointerProp(record, object, p);
    return a;
}
