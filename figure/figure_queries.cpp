// The figure queries and stores that other modules call: renderer codes, the
// current axes, the button-down object, CurrentObject and SelectionType
// stores, and the erase colour. Paper and position queries live with their
// services (figure_paper.cpp, figure_position.cpp).
#include "figure/figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/objhold.h"
#include "objects/propengine.h"
#include "objects/root.h"
#include "platform/ox.h"

// ---- renderer ---------------------------------------------------------------------------------

int get_figure_Renderer(GObject* figure) { return figureDataChecked(figure)->renderer; }
int get_figure_RendererMode(GObject* figure) { return figureDataChecked(figure)->rendererMode; }
void set_figure_Renderer(GObject* figure, int renderer) { figureDataChecked(figure)->renderer = renderer; }
void set_figure_RendererMode(GObject* figure, int mode) { figureDataChecked(figure)->rendererMode = mode ? 1 : 0; }

void set_figure_RendererData(GObject* figure, int renderer)
{
    FigureData* d = figureDataChecked(figure);
    if (d->renderer == renderer)
        return;
    OXInterface* iface = figure->oxi;
    if (!iface || oxiIsDestroyed(iface)) {
        d->renderer = renderer;
        return;
    }
    static OXPropInfo* info = nullptr;   // the class's property info, looked up once
    if (!info)
        info = iface->getProperty("Renderer");
    int value = renderer;
    if (info)
        oxiSendPropertyPreSetEvent(iface, info, &value, 0);
    if (oxiGetState(iface) >= oxSTATE_DESTROYED)
        return;
    d->renderer = renderer;
    if (info)
        oxiSendPropertyPostSetEvent(iface, info, &value, 0);
}

// ---- axes and objects ---------------------------------------------------------------------------

GObject* get_figure_CurrentAxisDontCreate(GObject* figure)
{
    PropRecord* r = figureRecord("CurrentAxes");
    figureDataChecked(figure);
    const double h = r->get.asDouble(figure, r);
    return h >= 0 ? handle2pointer(h) : nullptr;
}

namespace {
GObject* figureAsDefaultParent(void* figure) { return static_cast<GObject*>(figure); }
}

// The axes' CreateFcn may delete the axes or the figure itself: the answer is
// then the figure's current axes as the callback left it, or null.
GObject* get_figure_CurrentAxis(GObject* figure)
{
    if (GObject* axes = get_figure_CurrentAxisDontCreate(figure))
        return axes;
    GObject* axes = static_cast<GObject*>(axes_Create());
    ObjectHold figureHold(figure);
    ObjectHold axesHold(axes);
    try {
        goSetCreationPairs(&axes, 1, 0, nullptr, figureAsDefaultParent, figure, nullptr, nullptr);
        if (!figureHold.object() || !axesHold.object()) {
            // A callback deleted one of them while the axes was made.
            if (GObject* still = axesHold.object())
                oxdDeleteObject(still);
            return figureHold.object() ? get_figure_CurrentAxisDontCreate(figure) : nullptr;
        }
        // The axes belongs in this figure whatever its class's Parent record does.
        if (goParentObject(axes) != figure)
            goSetParent(axes, figure);
    } catch (...) {
        axesHold.deleteQuietly();
        throw;
    }
    try {
        goCallCreateFcn(axes);
    } catch (...) {
        axesHold.deleteQuietly();
        throw;
    }
    if (!figureHold.object())
        return nullptr;   // the CreateFcn deleted the figure
    if (!axesHold.object())
        return get_figure_CurrentAxisDontCreate(figure);   // it deleted the axes
    set_figure_CurrentAxes(figure, axes->header.handle);
    return axes;
}

void set_figure_CurrentAxes(GObject* figure, double handle)
{
    figureDataChecked(figure)->currentAxes = handle < 0 ? -1.0 : handle;
}

double gf_ButtonDownObject(GObject* figure) { return figureDataChecked(figure)->buttonDownObject; }
void sf_ButtonDownObject(GObject* figure, double handle) { figureDataChecked(figure)->buttonDownObject = handle; }
void sf_CurrentObject(GObject* figure, double handle) { figureDataChecked(figure)->currentObject = handle; }
void sf_SelectionType(GObject* figure, int type)
{
    figureDataChecked(figure)->selectionType = (type >= 1 && type <= 4) ? type : 1;
}

// ---- colours ------------------------------------------------------------------------------------

namespace {

// The default colour of a class's property as seen from the object's defaults
// (the factory value when no default is set); null when the class has no such
// property or the value is not a colour.
ColorPtr defaultColorOf(GObject* object, int32_t classNumber, const char* property)
{
    ClassPropTable* table = goClassPropTableOf(classNumber);
    PropRecord* r = table ? goClassPropTableFind(table, property) : nullptr;
    if (!r)
        return nullptr;
    nxArray* value = goGetDefaultValue(classNumber, r, object ? object->defaults : nullptr);
    ColorPtr color = nullptr;
    try {
        color = value ? Matrix_to_ColorPtr(value) : nullptr;
    } catch (...) {
        nxDestroyArray(value);
        throw;
    }
    nxDestroyArray(value);
    return color;
}

} // namespace

ColorPtr gf_BackgroundColorPtr(GObject* figure)
{
    FigureData* d = figureDataChecked(figure);
    if (d->color)
        return copy_ColorPtr(d->color);
    // The root's DefaultFigureColor, else the factory figure colour.
    GObject* root = get_root_object();
    if (ColorPtr c = defaultColorOf(root, FIGURE_object, "Color"))
        return c;
    PropRecord* r = figureRecord("Color");
    ColorPtr factory = static_cast<ColorPtr>(r->factoryPointer);
    return factory ? copy_ColorPtr(factory) : create_ColorPtr();
}

ColorPtr gf_DefaultMenuBackgroundColor(GObject* figure)
{
    figureDataChecked(figure);
    return defaultColorOf(figure, UICONTROL_object, "BackgroundColor");
}

ColorPtr gf_DefaultMenuForegroundColor(GObject* figure)
{
    figureDataChecked(figure);
    return defaultColorOf(figure, UIMENU_object, "ForegroundColor");
}
