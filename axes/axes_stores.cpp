// The framework-notified stores of computed values (see axes/axes_stores.h):
// pre-set event, store without invalidating, post-set event.
#include <cmath>

#include "axes/axes.h"
#include "axes/axes_stores.h"
#include "platform/ut.h"

namespace {

// Goes through axesDataChecked on each call, so the callbacks below look the data up again from
// the object they are given instead of keeping a pointer.
AxesData* D(GObject* o) { return axesDataChecked(o); }

// Indexed by the same number as lim[] in axesStoreLim: 3 is CLim and 4 is ALim. The order must
// follow that array, or listeners hear the event of another property.
constexpr const char* kLimNames[5] = {"XLim", "YLim", "ZLim", "CLim", "ALim"};
constexpr const char* kTickNames[3] = {"XTick", "YTick", "ZTick"};
constexpr const char* kTickLabelNames[3] = {"XTickLabel", "YTickLabel", "ZTickLabel"};

// NaN counts as equal to NaN here. With a plain == a stored NaN would differ from itself, and each
// recompute would send events again. 0.0 and -0.0 also count as equal, so a change of sign alone
// is not stored.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool same3(const RealPoint3& a, const RealPoint3& b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }

struct LimStore {
    int axis;
    RealPoint value;
};

struct Point3Store {
    RealPoint3* slot;
    RealPoint3 value;
};

// Writes through the slot pointer taken before the pre-set event and ignores the object, so the
// data must stay in place while the event runs.
void storePoint3(GObject*, void* arg)
{
    auto* s = static_cast<Point3Store*>(arg);
    *s->slot = s->value;
}

void storePoint3Notified(GObject* axes, const char* name, RealPoint3* slot, RealPoint3 value)
{
    if (same3(*slot, value))
        return;
    // The argument lives on this stack frame and is valid only until axesNotifiedStore returns;
    // the callback must not keep it.
    Point3Store s{slot, value};
    axesNotifiedStore(axes, name, &s.value, storePoint3, &s);
}

struct AspectStore {
    bool data;
    RealPoint3 value;
};

// The aspect ratios are held by pointer, so a store replaces the allocation. The slot is looked up
// inside the callback, after the pre-set event, so that the pointer freed is the current one.
void storeAspect(GObject* o, void* arg)
{
    auto* s = static_cast<AspectStore*>(arg);
    AxesData* d = D(o);
    RealPoint3*& slot = s->data ? d->dataAspectRatio : d->plotBoxAspectRatio;
    // Copied before the old value is freed, so the slot never waits on a new allocation with its
    // old value gone.
    RealPoint3* copy = copy_RealPoint3(&s->value);
    utFree(slot);
    slot = copy;
}

void storeAspectNotified(GObject* axes, bool data, RealPoint3 value)
{
    AxesData* d = D(axes);
    const RealPoint3* old = data ? d->dataAspectRatio : d->plotBoxAspectRatio;
    // A null slot has no value to compare with, so the first store goes through.
    if (old && same3(*old, value))
        return;
    AspectStore s{data, value};
    axesNotifiedStore(axes, data ? "DataAspectRatio" : "PlotBoxAspectRatio", &s.value, storeAspect, &s);
}

} // namespace

void axesStoreLim(GObject* axes, int axis, RealPoint limits)
{
    // Checked before the number indexes lim[] and kLimNames: axis 5 returns without a store or an
    // event.
    if (axis < 0 || axis > 4)
        return;
    RealPoint& slot = D(axes)->lim[axis];
    if (same(slot.x, limits.x) && same(slot.y, limits.y))
        return;
    LimStore s{axis, limits};
    axesNotifiedStore(
        axes, kLimNames[axis], &s.value,
        [](GObject* o, void* arg) {
            auto* ls = static_cast<LimStore*>(arg);
            D(o)->lim[ls->axis] = ls->value;
        },
        &s);
}

void axesStoreTicks(GObject* axes, int axis, const NReals* ticks)
{
    if (axis < 0 || axis > 2)
        return;
    struct TickStore {
        int axis;
        const NReals* ticks;
    } s{axis, ticks};
    // There is no comparison with the present ticks. The const_cast only fits the parameter type;
    // the callback passes the list on as const.
    axesNotifiedStore(
        axes, kTickNames[axis], const_cast<NReals*>(ticks),
        [](GObject* o, void* arg) {
            auto* ts = static_cast<TickStore*>(arg);
            axisRenderDataSetTicks(D(o)->renderData, ts->axis, ts->ticks);
        },
        &s);
}

void axesStoreTickLabels(GObject* axes, int axis, const NStrings* labels)
{
    if (axis < 0 || axis > 2)
        return;
    struct LabelStore {
        int axis;
        const NStrings* labels;
    } s{axis, labels};
    axesNotifiedStore(
        axes, kTickLabelNames[axis], const_cast<NStrings*>(labels),
        [](GObject* o, void* arg) {
            auto* ls = static_cast<LabelStore*>(arg);
            axisRenderDataSetTickLabels(D(o)->renderData, ls->axis, ls->labels);
        },
        &s);
}

void axesStoreTickDir(GObject* axes, int tickDir)
{
    // Plain integer codes, so == is enough; 0 is "out" and 1 is "in".
    if (D(axes)->tickDir == tickDir)
        return;
    int value = tickDir;
    axesNotifiedStore(
        axes, "TickDir", &value, [](GObject* o, void* arg) { D(o)->tickDir = *static_cast<int*>(arg); }, &value);
}

void axesStoreCameraPosition(GObject* axes, RealPoint3 value)
{
    storePoint3Notified(axes, "CameraPosition", &D(axes)->cameraPosition, value);
}

void axesStoreCameraTarget(GObject* axes, RealPoint3 value)
{
    storePoint3Notified(axes, "CameraTarget", &D(axes)->cameraTarget, value);
}

void axesStoreCameraUpVector(GObject* axes, RealPoint3 value)
{
    storePoint3Notified(axes, "CameraUpVector", &D(axes)->cameraUpVector, value);
}

void axesStoreCameraViewAngle(GObject* axes, double degrees)
{
    if (same(D(axes)->cameraViewAngle, degrees))
        return;
    double value = degrees;
    axesNotifiedStore(
        axes, "CameraViewAngle", &value,
        [](GObject* o, void* arg) { D(o)->cameraViewAngle = *static_cast<double*>(arg); }, &value);
}

// The flag picks both the slot and the property name, which keeps the two in step.
void axesStoreDataAspectRatio(GObject* axes, RealPoint3 value) { storeAspectNotified(axes, true, value); }
void axesStorePlotBoxAspectRatio(GObject* axes, RealPoint3 value) { storeAspectNotified(axes, false, value); }
