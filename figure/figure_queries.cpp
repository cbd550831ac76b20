// The figure queries and stores that other modules call: renderer codes, the
// current axes, the button-down object, CurrentObject and SelectionType
// stores, and the erase colour. Paper and position queries live with their
// services (figure_paper.cpp, figure_position.cpp).
#include "figure/figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/forward_calls.h"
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

ColorPtr gf_BackgroundColorPtr(GObject* figure)
{
    FigureData* d = figureDataChecked(figure);
    if (d->color)
        return copy_ColorPtr(d->color);
    // Without a colour of its own the figure erases with the factory figure colour.
    PropRecord* r = figureRecord("Color");
    ColorPtr factory = static_cast<ColorPtr>(r->factoryPointer);
    return factory ? copy_ColorPtr(factory) : create_ColorPtr();
}
