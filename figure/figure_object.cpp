// The figure class: construction (figure_Create), the class function table,
// the class property table built from the 55 records with its three Mode
// links, destruction of the class data, Transform, UpdateScreenResolution,
// and the registration with the object framework.
#include <cstring>
#include <vector>

#include "figure/figure.h"
#include "figure/figure_records.h"
#include "figure/redraw.h"
#include "figure/saved_figures.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/root.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/wm/window.h"

namespace {

// Null until setUpClass has completed, then shared by every figure. figure_Create also compares
// against it to tell how far a failed construction got.
GOClassFcns* gFigureClassFcns = nullptr;
// Its records pointer doubles as the "already built" mark, so it must stay null until
// figureClassTable fills the table.
ClassPropTable gFigureClassTable = {};

// Answers true for any rectangle, so a figure is never left out by this test.
bool figureObjectInRect(GObject*, const Rect*) { return true; }

// Zeroing gives every pointer field null and every number 0; the lines after it set only the
// fields whose starting value differs. A field added to FigureData starts at zero unless it is set
// here too.
FigureData* newFigureData()
{
    auto* d = static_cast<FigureData*>(utMallocWithCheck(sizeof(FigureData)));
    std::memset(d, 0, sizeof(FigureData));
    d->currentKey = -1;
    // -1 stands for "no object" in these handle fields. Zero would not do, since the zeroed record
    // could then not be told from one that holds handle 0.
    d->currentMenu = -1.0;
    d->currentObject = -1.0;
    d->currentAxes = -1.0;
    d->buttonDownObject = -1.0;
    d->fixedColors = create_NReals(0);
    d->selectionType = 1;
    d->resize = 1;
    d->windowStyle = 0;
    d->position.units = unPIXELS;
    d->outerPosition.units = unPIXELS;
    d->currentPoint.units = unPIXELS;
    d->currentPoint.rect = RealRect{0.0, 0.0, 1.0, 1.0};
    d->paperSize.units = unINCHES;
    d->paperPosition.units = unINCHES;
    // The custom size is kept in inches and unrotated, width first, whatever PaperUnits and
    // PaperOrientation say.
    d->customPaperSize[0] = 8.5;
    d->customPaperSize[1] = 11.0;
    return d;
}

// The record owns everything released here, so each setter must store a copy or take ownership. A
// new owned field has to be added to this list, or it leaks with each deleted figure.
void freeFigureData(FigureData* d)
{
    if (!d)
        return;
    destroy_ColorPtr(d->color);
    MCallback* callbacks[] = {d->closeRequestFcn,     d->keyPressFcn,       d->resizeFcn,
                              d->windowButtonDownFcn, d->windowButtonUpFcn, d->windowButtonMotionFcn,
                              d->helpFcn};
    for (MCallback* cb : callbacks)
        DestroyMCallback(cb);
    utFree(d->helpTopicMap);
    utFree(d->name);
    utFree(d->fileName);
    free_NReals(d->fixedColors);
    free_NReals(d->colormap);
    free_NReals(d->dithermap);
    free_NReals(d->alphamap);
    nxDestroyArray(d->pointerShapeCData);
    nxDestroyArray(d->pointerShapeHotSpot);
    nxDestroyArray(d->printTemplate);
    nxDestroyArray(d->waitStatus);
    utFree(d);
}

// The link runs both ways, so either record leads to the other. Both names must exist in
// figureRecords: figureRecord answers null for an unknown name and the result is used unchecked.
void linkMode(const char* property, const char* mode)
{
    PropRecord* p = figureRecord(property);
    PropRecord* m = figureRecord(mode);
    p->mode = m;
    m->modeOf = p;
}

ClassPropTable* figureClassTable()
{
    // The mode links go into the records before the class table is built from them, and this
    // happens on the first call only.
    if (!gFigureClassTable.records) {
        linkMode("Renderer", "RendererMode");
        linkMode("Dithermap", "DithermapMode");
        linkMode("PaperPosition", "PaperPositionMode");
        goBuildClassPropertyTable(figureRecords, kFigureRecordCount, &gFigureClassTable);
    }
    return &gFigureClassTable;
}

void setUpClass()
{
    if (gFigureClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, figure_Transform);
    sfn_Render(t, figure_Render);
    sfn_ZbufferRender(t, figure_ZbufferRender);
    sfn_Destroy(t, figure_Destroy);
    sfn_ObjectInRect(t, figureObjectInRect);
    sfn_UpdateScreenResolution(t, figure_UpdateScreenResolution);
    figureClassTable();
    // The pointer is published last, so a failure in any step above leaves it null and the next
    // figure_Create tries the setup again.
    gFigureClassFcns = t;
}

} // namespace

// Answers null for a null object, for an object of another class, and for any object while
// FIGURE_object is still negative. A figure whose classData is already cleared gives null as well.
FigureData* figureData(GObject* object)
{
    if (!object || FIGURE_object < 0 || object->header.classNumber != FIGURE_object)
        return nullptr;
    return static_cast<FigureData*>(object->classData);
}

FigureData* figureDataChecked(GObject* object)
{
    FigureData* d = figureData(object);
    if (!d)
        nxErrMsgTxt("Object must be a figure");
    return d;
}

// A linear search by exact, case-sensitive name; null when no record matches.
PropRecord* figureRecord(const char* name)
{
    for (PropRecord& r : figureRecords)
        if (std::strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

void* figure_Create()
{
    GObject* figure = newGObject();
    try {
        setUpClass();
        goSetClassAndInterface(figure, FIGURE_object);
        figure->classData = newFigureData();
        figure->ownProps = figureRecords;
        figure->ownPropCount = kFigureRecordCount;
        figure->classFcns = gFigureClassFcns;
        goAttachClassTable(figure, figureClassTable());
        FigureData* d = figureData(figure);
        d->currentMenu = -1.0;
        // newFigureData leaves integerHandle at 0, so it can be set here only if attaching the
        // class table changed it. This test must therefore stay after goAttachClassTable.
        if (d->integerHandle) {
            const double old = figure->header.handle;
            const double h = new_figure_handle(figure);
            // A negative answer means no integer handle was given, and the figure keeps the one it
            // was created with. The old handle is dropped only once the new one is known.
            if (h >= 0.0) {
                destroy_handle(old);
                figure->header.handle = h;
            }
        }
    } catch (...) {
        // The null test matters when setUpClass itself failed: both pointers may then be null, and
        // comparing them alone would take the figure for a fully attached one.
        if (!figure->classFcns || figure->classFcns != gFigureClassFcns) {
            // Nothing class-specific was attached: destroy as a plain object.
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            utFree(figure->classData);   // a fresh record holds nothing yet
            figure->classData = nullptr;
            figure->classFcns = &quiet;
        }
        goDestroyOp(figure);
        throw;
    }
    return figure;
}

GObject* figure_DefaultParent() { return get_root_object(); }

void figure_RegisterClass()
{
    // Colormap and Dithermap reach framework clients as colormaps.
    pxSetColormapGetConvert(figureColorList_to_Matrix);
    pxRegisterOXClass(GObject_class, FIGURE_object, figureClassTable(), figure_DefaultParent, nullptr);
}

void figure_Destroy(GObject* figure)
{
    // Interrupts stay off while the record is taken apart and are restored on
    // every exit. An interrupt that arrived meanwhile is raised once the figure
    // is gone (goDestroyObject finishes the object before passing it on), but
    // not while the library shuts down, when the whole tree must go.
    const bool previous = utSetInterruptEnabled(false);
    try {
#if FIGURE_HAS_DISPLAY_MANAGER
        // The window goes first, while the class data is still in place for it.
        figwinDestroy(figure);
        figwinFreeDisplayRecord(figure);
#endif
        FigureData* d = figureData(figure);
        // The pointer is cleared before the record is freed, so figureData answers null during the
        // release instead of handing out memory that is being taken apart.
        figure->classData = nullptr;
        freeFigureData(d);
        setFigureSavedAsFigFile(figure, false);
    } catch (...) {
        utSetInterruptEnabled(previous);
        throw;
    }
    utSetInterruptEnabled(previous);
    if (previous && !pxIsTerminating())
        utLongjmpIfInterruptPending();
}

GOTransformResult* figure_Transform(GObject* figure, int mode, void* sortItems)
{
    if (!figure || !figure->oxi)
        return nullptr;
#if FIGURE_HAS_DISPLAY_MANAGER
    if (WindowRecord* w = gf_window(figure))
        sf_last_rendered_pos(figure, wm_GetDrawableRect(w));
#endif
    // The children are gathered first because the sibling links are followed forwards only, while
    // the transform runs from the last child to the first. Each result is freed at once and the
    // figure itself yields none.
    std::vector<GObject*> children;
    for (OXInterface* c = oxiGetChildren(figure->oxi); c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c))
            children.push_back(o);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        GO_FreeTransformResult(GO_Transform(*it, mode, sortItems));
    return nullptr;
}

void figure_UpdateScreenResolution(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    if (!w)
        return;
    // The font cache is replaced before the figure is redrawn or moved, so that work already uses
    // the new one.
    wm_SetFontCache(w, get_device_font_cache());
    const int units = get_UnitsRect_units(&figureData(figure)->position);
    // A position in pixels or normalized units does not depend on the resolution, so a redraw is
    // enough. In inches, for instance, the same position means another number of pixels, and the
    // window has to be placed again.
    if (units == unNORMALIZED || units == unPIXELS)
        GO_InvalObject(figure);
#if FIGURE_HAS_DISPLAY_MANAGER
    else
        figwinApplyPosition(figure);
#endif
}

void useJavaFigures()
{
    nxWarningMsgTxt("The Numora command line switch '-useJavaFigures' is not supported\non this platform.  "
                    "Figures will revert to using native windows here.");
}

void figureRecomputeAxesRenderData(GObject* object)
{
    // The tree is walked without running any user code: the marks only clear a flag.
    for (OXInterface* c = object && object->oxi ? oxiGetChildren(object->oxi) : nullptr; c; c = oxiGetNextSibling(c)) {
        GObject* child = oxiGetObject(c);
        if (!child)
            continue;
        if (goIsA(child, AXES_object) && ggo_classdata(child))   // a bare axes has no render data
            recompute_axis_render_data(child);
        // The descent is outside the test, so axes nested at any depth are reached, including
        // those below a child that is not an axes.
        figureRecomputeAxesRenderData(child);
    }
}
