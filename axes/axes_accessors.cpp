// The axes accessors (include/tqpx_axes.h, axes/axes_accessors.h), the
// default view of 3-D plots, the query of properties set by hand used when a
// figure is saved as code, and the default parent axes of plot objects.
#include <cctype>
#include <cstring>
#include <string>

#include "axes/axes.h"
#include "axes/axes_accessors.h"
#include "figure/displaymgr.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_startup.h"
#include "objects/propengine.h"
#include "objects/proplistings.h"
#include "platform/wm/window.h"

namespace {

// Each accessor reaches the class data through this checked lookup, so an object that is not an
// axes raises "Object must be an axes" instead of being read as one. Getters of computed values
// check first, then run axesTransformFirst, then look the data up again to read the fresh value.
AxesData* D(GObject* o) { return axesDataChecked(o); }

// Sets an int property as `set` does (through the engine and the framework).
void setInt(GObject* axes, const char* name, int value)
{
    // The result is dropped on purpose: the call only raises the axes error before the property
    // engine is handed the object.
    D(axes);
    goSetIntProp(axesRecord(name), axes, value);
}

// The engine receives the address of this function's own by-value copy, which lives only until the
// call returns. T must therefore be the type the named property works with, such as View for
// "View" or RealPoint for "XLim".
template <class T>
void setPointer(GObject* axes, const char* name, T value)
{
    D(axes);
    goSetPointerProp(axesRecord(name), axes, &value);
}

std::string lower(const char* text)
{
    std::string s(text ? text : "");
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Expects a letter already lowered. The results match axX to axA, so 3 and 4 may index limMode and
// lim but not the three-element arrays such as tickMode.
int axisOfLetter(char c)
{
    switch (c) {
    case 'x': return 0;
    case 'y': return 1;
    case 'z': return 2;
    case 'c': return 3;
    case 'a': return 4;
    default: return -1;
    }
}

} // namespace

// ---- exported --------------------------------------------------------------------------------------

const NColorPtr* get_axis_colorOrder(GObject* axes) { return D(axes)->colorOrder; }
FontObject* get_axis_font(GObject* axes) { return D(axes)->font; }
FontObject* get_axis_exp_font(GObject* axes) { return D(axes)->expFont; }

// The recompute has to come before the read, otherwise a change made since the last one would
// still show the old plot box.
Rect get_axis_smallbounds(GObject* axes)
{
    D(axes);
    axesTransformFirst(axes);
    return D(axes)->renderData->plotBox;
}

// Hands out the region pointer held by the render data, which the axes owns, so the caller must
// not destroy it.
wsRegion* get_axis_smallboundsclip(GObject* axes)
{
    D(axes);
    axesTransformFirst(axes);
    return D(axes)->renderData->clipRegion;
}

int get_axis_units(GObject* axes) { return get_UnitsRect_units(&D(axes)->position); }

// Position is a stored value, so no recompute is run; it is only resolved against the rectangle of
// the figure.
RealRect get_axis_position(GObject* axes)
{
    AxesData* d = D(axes);
    const Rect reference = axesPositionReference(axes);
    return resolved_UnitsRect(&d->position, &reference);
}

Rect get_axis_PixelPosition(GObject* axes)
{
    D(axes);
    // The figure's window is made current before the conversion to pixels. Without a figure or a
    // window this step is skipped and the conversion still runs.
    if (GObject* figure = axesFigure(axes))
        if (WindowRecord* w = gf_window(figure))
            set_current_Window(w);
    return axesPixelRect(axes);
}

int get_axis_dimension(GObject* axes) { return D(axes)->dimension; }

// The recompute comes first because limits in auto mode are computed by the axes.
RealPoint get_axis_xlim(GObject* axes)
{
    D(axes);
    axesTransformFirst(axes);
    return D(axes)->lim[axX];
}

RealPoint get_axis_ylim(GObject* axes)
{
    D(axes);
    axesTransformFirst(axes);
    return D(axes)->lim[axY];
}

int get_axis_xscale(GObject* axes) { return get_axis_scale(axes, 0); }
int get_axis_yscale(GObject* axes) { return get_axis_scale(axes, 1); }
int get_axis_xdir(GObject* axes) { return get_axis_dir(axes, 0); }
int get_axis_ydir(GObject* axes) { return get_axis_dir(axes, 1); }

GObject* get_default_parent_axes()
{
    GObject* root = get_root_object();
    if (!root)
        nxErrMsgTxt("The graphics system is not initialized");
    return get_figure_CurrentAxis(get_root_CurrentFigure(root));
}

// ---- internal ------------------------------------------------------------------------------------------

View get_axis_view(GObject* axes) { return *D(axes)->view; }
void set_axis_view(GObject* axes, View view) { setPointer(axes, "View", view); }

// An axis outside 0..2 gives 0, the same as a linear scale, and the axes check is then not
// reached: axis 3 returns 0 for whatever object is passed.
int get_axis_scale(GObject* axes, int axis) { return (axis >= 0 && axis < 3) ? D(axes)->scale[axis] : 0; }
int get_axis_dir(GObject* axes, int axis) { return (axis >= 0 && axis < 3) ? D(axes)->dir[axis] : 0; }
ColorPtr get_axis_color(GObject* axes) { return D(axes)->color; }
// Masks off the higher bits of the field: a stored 6 gives 2, replace.
int get_axis_nextPlot(GObject* axes) { return static_cast<int>(D(axes)->nextPlot & 3u); }
const LineStyles* get_axis_lineStyleOrder(GObject* axes) { return D(axes)->lineStyleOrder; }

RealPoint3 get_axis_dataAspectRatio(GObject* axes)
{
    D(axes);
    axesTransformFirst(axes);
    const RealPoint3* r = D(axes)->dataAspectRatio;
    // Equal ratios stand in when no ratio record is held.
    return r ? *r : RealPoint3{1.0, 1.0, 1.0};
}

// Runs no recompute: this is the order last stored in the render data.
int get_axis_sortMode(GObject* axes) { return D(axes)->renderData->childOrder; }
const double (*get_axis_renderLimits(GObject* axes))[2] { return D(axes)->renderData->renderLimits; }
int get_axis_numLights(GObject* axes) { return D(axes)->numLights; }
// Writes the field directly, with no property engine or framework events, unlike the setters
// below. A negative count is stored as 0.
void set_axis_numLights(GObject* axes, int count) { D(axes)->numLights = count < 0 ? 0 : count; }
LightList* get_axis_lightList(GObject* axes) { return &D(axes)->lightList; }
LightingViewer* get_axis_lightingViewer(GObject* axes) { return &D(axes)->lightingViewer; }
LightingMaterial* get_axis_lightingMaterial(GObject* axes) { return &D(axes)->lightingMaterial; }
LitTriangle* get_axis_litTriangle(GObject* axes) { return &D(axes)->litTriangle; }

// As in the other integer setters here, a nonzero argument is reduced to 1 before it reaches the
// engine, so 5 turns the box on just as 1 does.
void set_axis_box(GObject* axes, int on) { setInt(axes, "Box", on ? 1 : 0); }
void set_axis_layer(GObject* axes, int layer) { setInt(axes, "Layer", layer ? 1 : 0); }
void set_axis_xlim(GObject* axes, RealPoint limits) { setPointer(axes, "XLim", limits); }
void set_axis_ylim(GObject* axes, RealPoint limits) { setPointer(axes, "YLim", limits); }
void set_axis_xlimmode(GObject* axes, int mode) { setInt(axes, "XLimMode", mode ? 1 : 0); }
void set_axis_ylimmode(GObject* axes, int mode) { setInt(axes, "YLimMode", mode ? 1 : 0); }
void set_axis_xscale(GObject* axes, int scale) { setInt(axes, "XScale", scale ? 1 : 0); }
void set_axis_yscale(GObject* axes, int scale) { setInt(axes, "YScale", scale ? 1 : 0); }
void set_axis_zscale(GObject* axes, int scale) { setInt(axes, "ZScale", scale ? 1 : 0); }
void set_axis_xdir(GObject* axes, int dir) { setInt(axes, "XDir", dir ? 1 : 0); }
void set_axis_ydir(GObject* axes, int dir) { setInt(axes, "YDir", dir ? 1 : 0); }
void set_axis_xminortick(GObject* axes, int on) { setInt(axes, "XMinorTick", on ? 1 : 0); }
void set_axis_yminortick(GObject* axes, int on) { setInt(axes, "YMinorTick", on ? 1 : 0); }

// The view is static, so the pointer stays valid and callers share one constant object.
const View* get_default3DView()
{
    static const View view{322.5, 30.0};
    return &view;
}

// ---- set by hand ---------------------------------------------------------------------------------------

bool axis_prop_is_manual(GObject* axes, const char* name)
{
    // Uses the unchecked lookup, so an object that is not an axes, or a null name, answers true
    // instead of raising an error.
    AxesData* d = axesData(axes);
    if (!d || !name)
        return true;
    const std::string n = lower(name);
    // The length test keeps an empty name away from substr(1), which would throw.
    if (n.size() >= 2) {
        const int axis = axisOfLetter(n[0]);
        const std::string rest = n.substr(1);
        // "XTick" becomes axis 0 with rest "tick" and is manual when tickMode[0] is 0. The bound
        // of 3 matters because "ctick" would otherwise index past tickMode.
        if (axis >= 0 && axis < 3) {
            if (rest == "tick")
                return d->tickMode[axis] == 0;
            if (rest == "ticklabel" || rest == "ticklabels")
                return d->tickLabelMode[axis] == 0;
        }
        // Limits exist for all five letters, so "CLim" reads limMode[3].
        if (axis >= 0 && rest == "lim")
            return d->limMode[axis] == 0;
    }
    // View and Xform share one source field, so setting one by hand makes the other count as
    // computed.
    if (n == "view")
        return d->viewSource == 0;
    if (n == "xform")
        return d->viewSource == 1;
    if (n == "dataaspectratio")
        return d->dataAspectRatioMode == 0;
    if (n == "plotboxaspectratio")
        return d->plotBoxAspectRatioMode == 0;
    if (n == "tickdir")
        return d->tickDirMode == 0;
    if (n == "cameraposition")
        return d->cameraPositionMode == 0;
    if (n == "cameratarget")
        return d->cameraTargetMode == 0;
    if (n == "cameraviewangle")
        return d->cameraViewAngleMode == 0;
    // Names with no test above end here, including those like "xtickmode" whose first letter is an
    // axis but whose rest matches nothing.
    return true;
}
