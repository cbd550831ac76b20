// Figure windows: attaching a window to a new figure, the order in which it
// takes the figure's properties, the class-level property listeners, the
// figure's child listeners, destruction, the title and the position.
#include "figure/figwin.h"
#include "figure/figwin_events.h"
#include "figure/redraw.h"
#include "figure/renderengine.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "figure/figure.h"
#include "figure/ui/uicontrol.h"
#include "figure/ui/uitools.h"
#include "include/tqpx_access.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/objhold.h"
#include "objects/root.h"
#include "objects/objservices.h"
#include "platform/nuj.h"
#include "platform/sv.h"
#include "platform/ws.h"

namespace {

// Keeps a native window in step with its figure object. figwinAttach creates a display record,
// binds it to the figure's handle, makes the window and pushes the current property values into
// it; afterwards class-level listeners call largely the same functions on each change. Callbacks
// run along the way can delete figure, record and window, so code after such a call asks an
// ObjectHold whether the figure is still there. Teardown has two stages: figwinDestroyed detaches
// everything from the dying figure, and figwinFreeDisplayRecord releases the window and the
// record's memory.
constexpr size_t kTitleMax = 1023;

// The figure's child listener: the child is the event's related interface.
class FigwinChildListener : public OXListener {
public:
    explicit FigwinChildListener(bool added) : fAdded(added) {}
    // Returns true on every path, also when nothing was done. An object may already be gone while
    // its interface still exists, so both sides are looked up separately and a null is a normal
    // case.
    bool eventFired(OXEvent* event) override
    {
        OXInterface* source = event->getSourceInterface();
        OXInterface* child = event->getRelatedInterface();
        GObject* figure = source && !oxiIsDestroyed(source) ? oxiGetObject(source) : nullptr;
        GObject* object = child ? oxiGetObject(child) : nullptr;
        if (figure && !object && !fAdded && child) {
            // A deleted child is unlinked once its object is gone: a uicontrol
            // that went may bring the built-in toolbar back.
            auto* cls = dynamic_cast<PXClass*>(child->getClass());
            // With the object gone, the class number has to come from the interface's class; the
            // cast gives null for a class that is not a PXClass. No child needs excluding, as
            // wantsToolBar skips children without an object.
            if (cls && cls->classNumber() == UICONTROL_object)
                figwinUpdateToolBar(figure, nullptr);
            return true;
        }
        if (!figure || !object)
            return true;
        if (fAdded)
            figwinChildAdded(figure, object);
        else
            figwinChildRemoved(figure, object);
        return true;
    }

private:
    // One class serves both events; the flag tells which of them this instance was registered for.
    bool fAdded;
};

FigureData* fd(GObject* figure) { return figureData(figure); }

// The figure of a listener's source; null once an earlier listener deleted it.
GObject* figureOf(PXInterface* source) { return source && !oxiIsDestroyed(source) ? oxiGetObject(source) : nullptr; }

// Lets figwinApplyPosition leave the window alone when nothing would move.
bool rectEqual(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// ---- the listeners ----------------------------------------------------------------------

void windowStylePostSet(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    FigureData* d = fd(figure);
    if (!w || !d || gf_IsKvetaFigure(figure))
        return;
    // Any stored code other than 1 counts as normal.
    const int style = d->windowStyle == 1 ? 1 : 0;
    // A window already in this style ends the work here, so a repeated set does not rebuild the
    // menus.
    if (style == wm_GetWindowStyle(w))
        return;
    ObjectHold hold(figure);   // a rebuild ends with the ResizeFcn, which may delete the figure
    // Going modal takes the menus off before the style changes; going back to normal changes the
    // style first and then puts them back.
    if (style == 1)
        figwinRebuildMenus(figure, false);
    // The second test matters as much as the first: the rebuild may have closed or replaced the
    // window, and w would then be stale.
    if (!hold.object() || gf_window(figure) != w)
        return;
    wm_SetWindowStyle(w, style);
    if (style == 0)
        figwinRebuildMenus(figure, true);
}

// The listeners are registered once for the class, so the figure is found from the event source
// each time. Most of the other listener functions follow this pattern.
void onWindowStyle(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) windowStylePostSet(f); }

void onPosition(PXInterface* s, void*, void*, int)
{
    GObject* f = figureOf(s);
    WindowRecord* w = gf_window(f);
    // Ignored while the window is printing or a position update is active on it, so the window is
    // not moved again in the middle of either.
    if (!w || wm_GetPrintingFlag(w) || gwcd_PositionUpdateActive(w))
        return;
    // Setting either rectangle also chooses ActivePositionProperty, which the
    // figure stores without an event of its own.
    wm_SetPositionMode(w, fd(f)->activePositionProperty);
    // Comes after the mode is set; both go by the same activePositionProperty, so window mode and
    // applied rectangle agree.
    figwinApplyPosition(f);
}

void onActivePositionProperty(PXInterface* s, void*, void*, int)
{
    GObject* f = figureOf(s);
    if (WindowRecord* w = gf_window(f))
        wm_SetPositionMode(w, fd(f)->activePositionProperty);
}

// Compares an RGB list with a colour table of the given number of entries: 64 entries need 192
// values. A null list counts as empty and so equals a table with no entries. Values must match
// exactly, without tolerance.
bool sameColors(const NReals* list, const double* data, int entries)
{
    const int n = list ? list->count : 0;
    if (n != 3 * entries)
        return false;
    for (int i = 0; i < n; ++i)
        if (list->values[i] != data[i])
            return false;
    return true;
}

void colormapPostSet(GObject* f)
{
    WindowRecord* w = gf_window(f);
    FigureData* d = fd(f);
    ColortablePtr t = figure_get_ColortablePtr(f);
    if (!w || !d || !t)
        return;
    // Equal colours end here, so a set that changes nothing does not mark the palette as changed.
    if (sameColors(d->colormap, get_ColortablePtr_colormap_data(t), get_ColortablePtr_colormap_length(t)))
        return;
    // Three values make one colour: 192 values give n = 64. An empty list is passed on as null
    // with length 0.
    const int n = d->colormap ? d->colormap->count / 3 : 0;
    set_ColortablePtr_colormap_data(t, n > 0 ? d->colormap->values : nullptr, n);
    // The table already holds the new colours at this point; with an expose pending, the install
    // is left out here.
    if (!wm_IsExposePending(w))
        wm_InstallWindowColormap(w);
    sf_PaletteChanged(f, true);
}

void onColormap(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) colormapPostSet(f); }

void dithermapPostSet(GObject* f)
{
    FigureData* d = fd(f);
    ColortablePtr t = figure_get_ColortablePtr(f);
    if (!d || !t)
        return;
    if (sameColors(d->dithermap, get_ColortablePtr_dithermap_data(t), get_ColortablePtr_dithermap_length(t)))
        return;
    const int n = d->dithermap ? d->dithermap->count / 3 : 0;
    set_ColortablePtr_dithermap_data(t, n > 0 ? d->dithermap->values : nullptr, n);
    // A redraw is asked for only if the dithermap is in use; the palette is marked as changed
    // either way.
    if (get_ColortablePtr_dithermap_in_use(t))
        GO_InvalObject(f);
    sf_PaletteChanged(f, true);
}

void onDithermap(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) dithermapPostSet(f); }

void resizePostSet(GObject* f)
{
    if (WindowRecord* w = gf_window(f))
        wm_SetWindowResize(w, fd(f)->resize == 1);
}
void onResize(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) resizePostSet(f); }

void backingStorePostSet(GObject* f)
{
    if (WindowRecord* w = gf_window(f))
        wm_SetWindowBackingStore(w, fd(f)->backingStore == 1);
}
void onBackingStore(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) backingStorePostSet(f); }

void doubleBufferPostSet(GObject* f)
{
    // Offscreen drawing needs both DoubleBuffer and renderer code 0, painters: with DoubleBuffer
    // on and code 1, zbuffer, it is switched off.
    if (WindowRecord* w = gf_window(f))
        wm_EnableOffscreenDrawing(w, fd(f)->doubleBuffer && fd(f)->renderer == 0);
}
void onDoubleBuffer(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) doubleBufferPostSet(f); }

// These two must equal the codes of "custom" and "fullcrosshair" in the figure's pointer
// enumeration.
constexpr int kCustomPointer = 13;
constexpr int kFullCrosshairPointer = 18;

// Builds the cursor at most once per shape: customCursorMade stays set until pointerShapePostSet
// clears it, and nothing is built while another pointer is selected.
void makeCustomCursor(GObject* f)
{
    FigureDisplayRecord* r = figureDisplayRecord(f);
    FigureData* d = fd(f);
    if (!r || !d || r->customCursorMade || d->pointer != kCustomPointer)
        return;
    // Set before the data is checked, so unusable shape data is not tried again until one of the
    // shape properties changes.
    r->customCursorMade = 1;
    const nxArray* cdata = d->pointerShapeCData;
    const nxArray* hot = d->pointerShapeHotSpot;
    if (!cdata || !nxIsDouble(cdata) || nxGetNumberOfElements(cdata) != 256)
        return;
    // A hot spot that is missing, not double or not two elements long becomes null; the cursor is
    // made all the same.
    const double* h = hot && nxIsDouble(hot) && nxGetNumberOfElements(hot) == 2 ? nxGetPr(hot) : nullptr;
    wm_CreateCustomCursor(r->window, nxGetPr(cdata), h);
}

void pointerPostSet(GObject* f)
{
    WindowRecord* w = gf_window(f);
    if (!w)
        return;
    // The custom cursor has to be made before the window is switched to it.
    makeCustomCursor(f);
    wm_ChangeCursor(w, fd(f)->pointer);
    // The pre-set took the full crosshair away: a full crosshair comes back at
    // its point, any other pointer forgets the point.
    if (fd(f)->pointer != kFullCrosshairPointer)
        sf_CrosshairPoint(f, Point{-1, -1});
    else if (wm_IsWindowVisible(w))
        figure_draw_full_pointer(f);
}
void onPointer(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) pointerPostSet(f); }

// Runs before the new code is stored, while the old crosshair can still be taken off a visible
// window.
void onPointerPreSet(PXInterface* s, void*, void*, int)
{
    GObject* f = figureOf(s);
    WindowRecord* w = gf_window(f);
    if (w && wm_IsWindowVisible(w))
        figureMoveCrosshair(f, nullptr);
}

void pointerShapePostSet(GObject* f)
{
    FigureDisplayRecord* r = figureDisplayRecord(f);
    if (!r || !r->window)
        return;
    // Marks the old cursor as out of date. If custom is not the current pointer, the new shape is
    // built when pointerPostSet next selects it.
    r->customCursorMade = 0;
    if (fd(f)->pointer == kCustomPointer) {
        makeCustomCursor(f);
        wm_ChangeCursor(r->window, kCustomPointer);
    }
}
void onPointerShape(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) pointerShapePostSet(f); }

// ToolBar 1 (figure) is a yes and 0 (none) a no. 2 (auto) is a yes if MenuBar is 1 and the figure
// has no uicontrol child; a single uicontrol turns it into a no. excluded leaves out a child that
// is being removed but may still be linked, so removing the last uicontrol gives a yes.
bool wantsToolBar(GObject* f, GObject* excluded)
{
    FigureData* d = fd(f);
    if (!d)
        return false;
    if (d->toolBar == 1)
        return true;
    if (d->toolBar != 2 || d->menuBar != 1)
        return false;
    for (OXInterface* c = f->oxi ? oxiGetChildren(f->oxi) : nullptr; c; c = oxiGetNextSibling(c)) {
        GObject* o = oxiGetObject(c);
        if (o && o != excluded && goIsA(o, UICONTROL_object))
            return false;
    }
    return true;
}

// Window resizing suspended for a scope, the previous state restored on every
// exit while the figure still has that window (a callback run meanwhile may
// have deleted both).
class SkipResize {
public:
    // wm_SkipResize returns the previous state, which is kept rather than assumed false: a nested
    // scope then puts back true and leaves the outer suspension in force.
    SkipResize(GObject* figure, WindowRecord* w) : fFigure(figure), fWindow(w), fOld(wm_SkipResize(w, true)) {}
    ~SkipResize()
    {
        if (GObject* f = fFigure.object(); f && gf_window(f) == fWindow)
            wm_SkipResize(fWindow, fOld);
    }
    SkipResize(const SkipResize&) = delete;
    SkipResize& operator=(const SkipResize&) = delete;

private:
    ObjectHold fFigure;
    WindowRecord* fWindow;
    bool fOld;
};

void menuBarPostSet(GObject* f)
{
    WindowRecord* w = gf_window(f);
    FigureData* d = fd(f);
    if (!w || !d)
        return;
    ObjectHold hold(f);
    {
        // The inner block ends the suspension before wm_ResizeFcn at the bottom, so one resize
        // call follows all the changes made here.
        SkipResize skip(f, w);
        bool wanted = false;
        // With the feature on, the menus are the built-in ones and the fixed menu bar is off. With
        // it off, MenuBar governs the fixed bar instead, and both built-in menus and built-in
        // toolbar are taken away.
        if (svIsFeatureEnabled("FigureTools")) {
            wm_SetFixedMenuBar(w, false);
            figwinShowBuiltinMenus(f, d->menuBar == 1);
            // Showing the menus may have deleted the figure, so the hold is asked before the
            // figure is used again.
            wanted = hold.object() && wantsToolBar(f, nullptr);
        } else {
            wm_SetFixedMenuBar(w, d->menuBar == 1);
            figwinShowBuiltinMenus(f, false);
        }
        if (hold.object())
            figwinShowBuiltinToolBar(f, wanted);
        if (!hold.object() || gf_window(f) != w)
            return;   // the window went with the figure
    }
    wm_ResizeFcn(w);
}
void onMenuBar(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) menuBarPostSet(f); }

void onToolBar(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) figwinUpdateToolBar(f, nullptr); }
void onTitle(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) figwinUpdateTitle(f); }

void visiblePostSet(GObject* f)
{
    FigureDisplayRecord* r = figureDisplayRecord(f);
    if (!r || !r->window || gf_IsKvetaFigure(f))
        return;
    if (f->flags & goFLAG_VISIBLE) {
        wm_ShowWindow(r->window);
    } else {
        // Puts back the pending state that onVisiblePreSet saved before the change, and does so
        // before the window is hidden.
        wm_SetExposePending(r->window, r->savedExposePending != 0);
        wm_HideWindow(r->window);
    }
}
void onVisible(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) visiblePostSet(f); }

void onVisiblePreSet(PXInterface* s, void*, void*, int)
{
    FigureDisplayRecord* r = figureDisplayRecord(figureOf(s));
    if (r && r->window)
        r->savedExposePending = wm_IsExposePending(r->window) ? 1 : 0;
}

void minColormapPostSet(GObject* f)
{
    if (ColortablePtr t = figure_get_ColortablePtr(f))
        set_ColortablePtr_min_colormap_length(t, fd(f)->minColormap);
}
void onMinColormap(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) minColormapPostSet(f); }

void colorPreSet(GObject* f)
{
    FigureDisplayRecord* r = figureDisplayRecord(f);
    if (!r || !r->figureColor)
        return;
    ColorPtr c = r->figureColor;
    // The pointer leaves the record before the colour is released, so nothing called meanwhile can
    // find a dying colour there.
    r->figureColor = nullptr;
    // The window gives up its allocation while the colour object still exists.
    wm_DeallocateFixedColors(r->window, &c, 1);
    destroy_ColorPtr(c);
}
void onColorPreSet(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) colorPreSet(f); }

void colorPostSet(GObject* f)
{
    FigureDisplayRecord* r = figureDisplayRecord(f);
    FigureData* d = fd(f);
    // With no colour set, as for "none", the function stops and the window's background colour is
    // not set anew.
    if (!r || !d || !d->color)
        return;
    if (r->figureColor) {
        // A post-set without its pre-set (the first application): replace.
        colorPreSet(f);
    }
    // The record holds its own copy, so its lifetime does not depend on d->color.
    r->figureColor = copy_ColorPtr(d->color);
    wm_AllocateFixedColors(r->window, &r->figureColor, 1);
    wm_SetBGColorPtr(r->window, r->figureColor);
}
void onColor(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) colorPostSet(f); }

void shareColorsPostSet(GObject* f)
{
    WindowRecord* w = gf_window(f);
    ColortablePtr t = figure_get_ColortablePtr(f);
    if (!w || !t || gf_IsKvetaFigure(f))
        return;
    const bool on = fd(f)->shareColors != 0;
    // Nothing is reinstalled when the colour table already has the wanted setting.
    if (on == get_ColortablePtr_share_colors(t))
        return;
    set_ColortablePtr_share_colors(t, on);
    wm_InstallWindowColormap(w);
}
void onShareColors(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) shareColorsPostSet(f); }

void integerHandlePostSet(GObject* f)
{
    FigureData* d = fd(f);
    if (!d || !gf_window(f) || gf_IsKvetaFigure(f))
        return;
    const double old = f->header.handle;
    // A handle without a fraction counts as an integer handle. Handle 3 with IntegerHandle on is
    // left alone; once the property is off, 3 no longer matches and a new handle is taken.
    const bool whole = old == std::floor(old);
    if ((d->integerHandle != 0) == whole)
        return;
    // The new handle is taken before the old one goes, so that a full table
    // leaves the figure with the handle it has.
    const double fresh = d->integerHandle ? new_figure_handle(f) : new_handle(f);
    if (fresh < 0.0)
        return;
    // The handle changes in three places that must agree: the object header, the display manager's
    // binding and the record's boundHandle, which figwinFreeDisplayRecord later uses to unbind.
    destroy_handle(old);
    f->header.handle = fresh;
    displayMgrRebindHandle(old, fresh);
    if (FigureDisplayRecord* r = figureDisplayRecord(f))
        r->boundHandle = fresh;
    // The title can contain the handle number, so it is rebuilt with the new one.
    figwinUpdateTitle(f);
}
void onIntegerHandle(PXInterface* s, void*, void*, int) { if (GObject* f = figureOf(s)) integerHandlePostSet(f); }

void onFixedColorsPreGet(PXInterface* s, void*, void*, int)
{
    GObject* f = figureOf(s);
    FigureData* d = fd(f);
    ColortablePtr t = figure_get_ColortablePtr(f);
    if (!d || !t)
        return;
    const int n = get_ColortablePtr_fixed_length(t);
    // The property's value is made on demand, from the colour table, just before each get: n
    // colours give 3 * n values. The new list is complete before the old one is freed.
    NReals* list = create_NReals(3 * n);
    if (n > 0)
        get_ColortablePtr_fixed_data(t, list->values);
    free_NReals(d->fixedColors);
    d->fixedColors = list;
}

// One row per listener. A property may have several rows of different kinds, as Pointer, Visible
// and Color do.
struct ListenerEntry {
    const char* property;
    int kind;   // 0 post-set, 1 pre-get, 2 pre-set
    PXListenerFcn fcn;
};

// ORDER figure listeners: 23 post-set, 1 pre-get, 3 pre-set. Renderer and
// RendererMode belong to the render-engine choice and are added with it.
const ListenerEntry kListeners[] = {
    {"WindowStyle", 0, onWindowStyle},
    {"Position", 0, onPosition},
    {"OuterPosition", 0, onPosition},
    {"ActivePositionProperty", 0, onActivePositionProperty},
    {"Colormap", 0, onColormap},
    {"Dithermap", 0, onDithermap},
    {"Resize", 0, onResize},
    {"BackingStore", 0, onBackingStore},
    {"DoubleBuffer", 0, onDoubleBuffer},
    {"Pointer", 0, onPointer},
    {"MenuBar", 0, onMenuBar},
    {"ToolBar", 0, onToolBar},
    {"NumberTitle", 0, onTitle},
    {"Name", 0, onTitle},
    {"Visible", 0, onVisible},
    {"MinColormap", 0, onMinColormap},
    {"Color", 0, onColor},
    {"ShareColors", 0, onShareColors},
    {"IntegerHandle", 0, onIntegerHandle},
    {"PointerShapeCData", 0, onPointerShape},
    {"PointerShapeHotSpot", 0, onPointerShape},
    {"FixedColors", 1, onFixedColorsPreGet},
    {"Pointer", 2, onPointerPreSet},
    {"Visible", 2, onVisiblePreSet},
    {"Color", 2, onColorPreSet},
};

// A non-empty list also serves as the mark that the class listeners are installed;
// figwinAttachListeners tests it.
std::vector<OXListener*>& classListeners()
{
    static std::vector<OXListener*> listeners;   // kept for the process
    return listeners;
}

void destroyedListener(PXInterface* source, void*, void*, int)
{
    if (GObject* f = figureOf(source))
        figwinDestroyed(f);
}

void childAddedAll(GObject* figure)
{
    if (!figure->oxi)
        return;
    // The children are copied before the loop, because attaching one may run code that adds, moves
    // or deletes others and would upset the sibling walk.
    std::vector<OXInterface*> children;
    for (OXInterface* c = oxiGetChildren(figure->oxi); c; c = oxiGetNextSibling(c))
        children.push_back(c);
    // The references keep the interfaces valid through the loop. Each way out has to give them
    // back, hence the catch block that releases and rethrows.
    for (OXInterface* c : children)
        oxiGetReference(c);
    try {
        for (OXInterface* c : children)
            if (!oxiIsDestroyed(c) && oxiGetParent(c) == figure->oxi)
                if (GObject* o = oxiGetObject(c))
                    figwinChildAdded(figure, o);
    } catch (...) {
        for (OXInterface* c : children)
            oxiReleaseReference(c);
        throw;
    }
    for (OXInterface* c : children)
        oxiReleaseReference(c);
}

void childRemovedAll(GObject* figure)
{
    if (!figure->oxi)
        return;
    std::vector<GObject*> children;
    for (OXInterface* c = oxiGetChildren(figure->oxi); c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c))
            children.push_back(o);
    for (GObject* o : children)
        figwinChildRemoved(figure, o);
}

// Frees the list's memory alone; the objects behind the handles are not deleted here. The array
// goes first, since the struct holds its address.
void freeHandleList(FigureHandleList* list)
{
    if (!list)
        return;
    utFree(list->handles);
    utFree(list);
}

} // namespace

// ---- attaching -----------------------------------------------------------------------------

namespace {

// Attaching once the record is bound: the window, its fixed colours, the
// figure's properties, the listeners. False when a callback run by the
// properties deleted the figure (and with it the record and the window).
bool attachSteps(GObject* figure, OXInterface* figureInterface, FigureDisplayRecord* r)
{
    r->black = create_ColorPtr();
    r->white = create_ColorPtr();
    set_ColorPtr_rgb(r->white, 1.0, 1.0, 1.0);
    // Shares the white object through a further reference, which is why figwinFreeDisplayRecord
    // destroys both crosshairColor and white.
    r->crosshairColor = retain_ColorPtr(r->white);
    // Has to come before the colour allocations, which need r->window.
    figwinCreate(figure);
    FigureData* d = fd(figure);
    ColorPtr fixed[3] = {r->black, r->white, nullptr};
    if (d->color)
        fixed[2] = r->figureColor = copy_ColorPtr(d->color);
    // The count is 3 if the figure has a colour, which fills the last slot, and otherwise 2.
    wm_AllocateFixedColors(r->window, fixed, d->color ? 3 : 2);
    if (r->figureColor)
        wm_SetBGColorPtr(r->window, r->figureColor);
    ObjectHold hold(figure);
    figwinApplyAllProperties(figureInterface, r);
    if (!hold.object())
        return false;   // deleted by a callback: the record went with it
    figwinAttachListeners(figureInterface, r);
    renderAttachRendererListeners(figure);
    r->destroyListener = oxdAddDestroyListener(figureInterface, destroyedListener, r);
    // The record owns both child listeners: figwinDestroyed deletes them or, if that has not run,
    // figwinFreeDisplayRecord does.
    r->childAddedListener = new FigwinChildListener(true);
    r->childRemovedListener = new FigwinChildListener(false);
    figureInterface->addListener(r->childAddedListener, figureInterface, &objectChildAddedEvent);
    figureInterface->addListener(r->childRemovedListener, figureInterface, &objectChildRemovedEvent);
    return true;
}

} // namespace

namespace {

PropertyMap* gFigureMap = nullptr;   // kept for the process

void makeFigureMap()
{
    if (gFigureMap)
        return;
    static const char* const names[] = {
        "WindowStyle", "Position", "OuterPosition", "ActivePositionProperty", "Colormap", "Dithermap",
        "FixedColors", "Resize", "Renderer", "RendererMode", "BackingStore", "DoubleBuffer", "Pointer",
        "PointerShapeCData", "PointerShapeHotSpot", "MenuBar", "ToolBar", "Visible", "MinColormap", "Color",
        "Children", "Name", "NumberTitle", "ShareColors", "IntegerHandle"};
    // Checks the count, not the order: position i in names becomes client index i, so names has to
    // follow the fm constants. "Color" stands at position 19, and fmColor must be the same number.
    static_assert(std::size(names) == fmCount, "one name per client index");
    PropertyMap* map = newPropertyMap("figure");
    if (!map)
        nxErrMsg(18);
    int32_t indices[fmCount];
    for (int32_t i = 0; i < fmCount; ++i)
        indices[i] = i;
    addPropertiesToPropertyMap(map, fmCount, names, indices);
    // Stored last, so an exception on the way leaves the pointer null and the next attach builds
    // the map anew.
    gFigureMap = map;
}

} // namespace

// Null until the first figwinAttach has made the map.
const PropertyMap* figwinPropertyMap() { return gFigureMap; }

void figwinAttach(OXInterface* figureInterface)
{
    GObject* figure = oxiGetObject(figureInterface);
    if (!figure || !fd(figure))
        return;
    makeFigureMap();
    // A further call for an attached figure skips the set-up and just goes through the children
    // again.
    if (!figureDisplayRecord(figure)) {
        auto* r = static_cast<FigureDisplayRecord*>(utCalloc(1, sizeof(FigureDisplayRecord)));
        if (!r)
            nxErrMsg(18);
        r->deferredTextEdit = -1.0;
        // Zeroed memory would read as the point (0, 0); (-1, -1) means that there is no crosshair
        // point.
        r->crosshairPoint = Point{-1, -1};
        r->boundHandle = figure->header.handle;
        // Bound before attachSteps, because the steps, beginning with figwinCreate, look the
        // record up from the figure.
        displayMgrBindHandle(figure->header.handle, r);
        oxdSetListenerData(figureInterface, r);
        ObjectHold hold(figure);
        try {
            // False means that the figure is gone, so childAddedAll must not be reached with it.
            if (!attachSteps(figure, figureInterface, r))
                return;
        } catch (...) {
            // If the figure outlived the exception, its half-built record is freed here; if not,
            // there is no figure left to free it through.
            if (GObject* still = hold.object())
                figwinFreeDisplayRecord(still);
            throw;
        }
    }
    // Covers children that were there before the child listeners were registered.
    childAddedAll(figure);
}

void figwinCreate(GObject* figure)
{
    FigureDisplayRecord* r = figureDisplayRecord(figure);
    // An existing window ends the call, which keeps a repeated call from making a second one.
    if (!r || r->window)
        return;
    WindowMethods* methods = wm_Create();
    WindowRecord* w = nullptr;
    auto* data = static_cast<FigureWindowData*>(utCalloc(1, sizeof(FigureWindowData)));
    try {
        if (!data)
            nxErrMsg(18);
        w = wr_Create(wrFIGURE_WINDOW, methods, nullptr, nullptr);
        data->figure = figure;
        data->colortable = create_ColortablePtr();
        data->renderEngineState = -1;
        r->window = w;
        swr_ObjectClass(w, wrFIGURE_WINDOW);
        swr_winClsData(w, data);
        create_common_window(w, figwinTitle(figure->header.handle));
        // The colour table is installed only if there is a native window behind the record.
        if (wr_HasSystemWindow(w))
            wm_InstallColortable(w, data->colortable);
        figwinInstallMethods(w);
    } catch (...) {
        // Undoes a partial set-up. The record lets go of the window before it is taken apart, and
        // the zeroed data still has a null colortable if the failure came before that was made.
        r->window = nullptr;
        if (data)
            destroy_ColortablePtr(data->colortable);
        utFree(data);
        wr_Destroy(w);
        wm_Destroy(methods);
        throw;
    }
}

void figwinInstallMethods(WindowRecord* window)
{
    WindowMethods* m = wr_Methods(window);
    wm_SetFontCache(window, get_device_font_cache());
    // Filled by position, so the order must be the member order of wmEventAccessors.
    const wmEventAccessors accessors{get_event_type, get_event_point, get_event_char, get_event_time,
                                     get_event_shift_key, get_event_select_type, copy_event};
    wm_SetEventAccessors(m, &accessors);
    wm_SetExposeHandler(m, figwinExpose);
    wm_SetResizeHandler(m, figwinResize);
    wm_SetKeyDownHandler(m, figwinKeyDown);
    wm_SetButtonDownHandler(m, figwinButtonDown);
    wm_SetButtonMotionHandler(m, figwinButtonMotion);
    wm_SetButtonUpHandler(m, figwinButtonUp);
    wm_SetCloseHandler(m, figwinCloseRequestHandler);
}

void figwinApplyAllProperties(OXInterface* figureInterface, FigureDisplayRecord*)
{
    GObject* f = figureInterface && !oxiIsDestroyed(figureInterface) ? oxiGetObject(figureInterface) : nullptr;
    if (!f || !gf_window(f))
        return;
    // The menu bar and the toolbar make objects whose CreateFcns, and resize
    // the window whose ResizeFcn, may delete the figure: each step looks again.
    ObjectHold hold(f);
    // Remembered so that the loop also notices a window closed or replaced by a step, not just a
    // deleted figure.
    WindowRecord* w = gf_window(f);
    using Step = void (*)(GObject*);
    // The steps are mostly the functions the listeners call, so first application and later
    // changes share one path. integerHandlePostSet stands after figwinUpdateTitle but refreshes
    // the title itself when it changes the handle.
    static const Step steps[] = {
        windowStylePostSet, resizePostSet, figwinApplyPosition, minColormapPostSet, colormapPostSet, colorPostSet,
        [](GObject* g) { figwinUpdateToolBar(g, nullptr); }, menuBarPostSet, dithermapPostSet,
        backingStorePostSet, doubleBufferPostSet, pointerPostSet, pointerShapePostSet, figwinUpdateTitle,
        shareColorsPostSet, integerHandlePostSet};
    for (Step step : steps) {
        if (hold.object() != f || gf_window(f) != w)
            return;
        step(f);
    }
}

void figwinAttachListeners(OXInterface* figureInterface, FigureDisplayRecord* record)
{
    oxdSetListenerData(figureInterface, record);
    std::vector<OXListener*>& listeners = classListeners();
    // The record is stored for each figure, but the listeners are added once, through the first
    // figure attached. A second set would run each reaction twice.
    if (!listeners.empty())
        return;
    for (const ListenerEntry& e : kListeners) {
        if (!e.fcn)
            continue;
        // Any kind other than 0 or 1 is taken as pre-set. The casts bring the results to one type,
        // which the conditional operator needs.
        OXListener* l = e.kind == 0   ? static_cast<OXListener*>(oxdAddPostSetListener(figureInterface, e.property, e.fcn))
                        : e.kind == 1 ? static_cast<OXListener*>(oxdAddPreGetListener(figureInterface, e.property, e.fcn))
                                      : static_cast<OXListener*>(oxdAddPreSetListener(figureInterface, e.property, e.fcn));
        listeners.push_back(l);
    }
}

// ---- children ------------------------------------------------------------------------------

void figwinChildAdded(GObject* figure, GObject* child)
{
    if (!figure || !child)
        return;
    if (goIsA(child, AXES_object))
        displayMgrAttachAxes(child);
    else if (goIsA(child, UICONTROL_object)) {
        uicontrolAttachWsd(child->oxi);
        // The new uicontrol counts as a child, so with ToolBar at auto the built-in toolbar goes.
        figwinUpdateToolBar(figure, nullptr);
    } else if (goIsA(child, UITOOLBAR_object)) {
        uitoolbarAttachWsd(child->oxi);
    }
    // Menus and context menus get their native parts with their own modules.
}

void figwinChildRemoved(GObject* figure, GObject* child)
{
    if (!figure || !child)
        return;
    if (goIsA(child, AXES_object))
        displayMgrDetachAxes(child);
    else if (goIsA(child, UICONTROL_object)) {
        uicontrolDetachWsd(child->oxi);
        // The child may still be linked here, so it is left out of the count; otherwise removing
        // the last uicontrol would not bring an auto toolbar back.
        figwinUpdateToolBar(figure, child);
    } else if (goIsA(child, UITOOLBAR_object)) {
        uitoolbarDetachWsd(child->oxi);
    }
}

void figwinRebuildMenus(GObject* figure, bool create)
{
    FigureDisplayRecord* r = figureDisplayRecord(figure);
    if (!r || !r->window)
        return;
    WindowRecord* w = r->window;
    // Kept as a number because the figure may be gone by the time the flag is cleared.
    const double handle = figure->header.handle;
    r->menuRebuildPending = 0;
    struct ActiveByte {
        double handle;
        // Runs on every exit, exceptions included, and goes by handle because r may have been
        // freed. Declared before the hold and the suspension, it is destroyed after them, so the
        // rebuild counts as active through the final wm_ResizeFcn.
        ~ActiveByte() { sf_MenuRebuildActive(handle, false); }
    } active{handle};
    r->menuRebuildActive = 1;
    ObjectHold hold(figure);
    {
        SkipResize skip(figure, w);
        // By handle: a child's CreateFcn or listener may delete the others.
        std::vector<double> children;
        for (OXInterface* c = figure->oxi ? oxiGetLastChild(figure->oxi) : nullptr; c; c = oxiGetPreviousSibling(c))
            if (GObject* o = oxiGetObject(c))
                if (goIsA(o, UIMENU_object) || goIsA(o, UITOOLBAR_object))
                    children.push_back(o->header.handle);
        for (double h : children) {
            if (!hold.object())
                break;
            // Looked up afresh for each child, since handling an earlier one may have deleted it;
            // such a handle is passed over.
            GObject* o = handle2pointer(h);
            if (!o)
                continue;
            if (create)
                figwinChildAdded(figure, o);
            else
                figwinChildRemoved(figure, o);
            if (hold.object() && goIsA(o, UITOOLBAR_object) && handle2pointer(h) == o)
                uitoolbarRefresh(h);
        }
        // w may have gone with the figure, so the resize call below must not be reached.
        if (!hold.object() || gf_window(figure) != w)
            return;
    }
    wm_ResizeFcn(w);
}

void figwinUpdateToolBar(GObject* figure, GObject* excluded)
{
    // A figure under deletion is left alone, so taking off its uicontrols does not bring the
    // toolbar back.
    if (!gf_window(figure) || oxdIsObjectBeingDeleted(figure))
        return;
    // With the feature off the answer is no, and a toolbar that is showing is taken away.
    const bool wanted = svIsFeatureEnabled("FigureTools") && wantsToolBar(figure, excluded);
    figwinShowBuiltinToolBar(figure, wanted);
}

// ---- destroying ------------------------------------------------------------------------------

void figwinDestroyed(GObject* figure)
{
    FigureDisplayRecord* r = figureDisplayRecord(figure);
    if (!r)
        return;
    if (WindowRecord* w = r->window) {
        set_current_Window(w);
        wm_HideWindow(w);
    }
    // Children are detached while the record and the window still exist.
    childRemovedAll(figure);
    if (fd(figure) && fd(figure)->color && gFigureMap) {
        // Through the framework, so the Color pre-set listener frees the
        // figure colour as for any other change.
        pmoSetPointer(figure, gFigureMap, fmColor, nullptr);
    }
    colorPreSet(figure);   // a colour the set left behind (no interface) goes all the same
    RenderEngineFigureDestroyed(figure);
    // The window data lives on until figwinDestroy, so its pointer to the figure is cleared now.
    if (FigureWindowData* d = figureWindowData(figure))
        d->figure = nullptr;
    figwinShowBuiltinMenus(figure, false);
    figwinShowBuiltinToolBar(figure, false);
    // Black and white are given back to the window here but destroyed in figwinFreeDisplayRecord.
    // crosshairBackground is destroyed at once and nulled, so that it is not destroyed twice.
    ColorPtr colors[3] = {r->black, r->white, r->crosshairBackground};
    wm_DeallocateFixedColors(r->window, colors, 3);
    destroy_ColorPtr(r->crosshairBackground);
    r->crosshairBackground = nullptr;
    // Taken out of the record first, so figwinFreeDisplayRecord does not delete the same listener
    // again.
    PXEventListener* destroyListener = r->destroyListener;
    r->destroyListener = nullptr;
    delete r->childAddedListener;
    delete r->childRemovedListener;
    r->childAddedListener = r->childRemovedListener = nullptr;
    if (figure->oxi && oxdGetListenerData(figure->oxi) == r)
        oxdSetListenerData(figure->oxi, nullptr);
    oxdDeleteListener(destroyListener);   // this listener is running: nothing of it is used afterwards
}

void figwinDestroy(GObject* figure)
{
    FigureDisplayRecord* r = figureDisplayRecord(figure);
    if (!r || !r->window)
        return;
    WindowRecord* w = r->window;
    // Cleared first, so code reached from wm_DestroyWindow sees a record without a window, and a
    // second call returns at the top.
    r->window = nullptr;
    wm_DestroyWindow(w);
    if (auto* d = static_cast<FigureWindowData*>(wr_winClsData(w))) {
        destroy_ColortablePtr(d->colortable);
        wm_free_event(d->buttonDownEvent);
        wm_free_event(d->callbackDownEvent);
        wm_free_event(d->callbackUpEvent);
        ws_DestroyRegion(d->updateRegion);
        utFree(d);
        swr_winClsData(w, nullptr);
    }
    // Read before wr_Destroy, since the methods can't be fetched from w afterwards.
    WindowMethods* m = wr_Methods(w);
    wr_Destroy(w);
    wm_Destroy(m);
}

void figwinFreeDisplayRecord(GObject* figure)
{
    FigureDisplayRecord* r = figureDisplayRecord(figure);
    if (!r)
        return;
    figwinDestroy(figure);
    // Unbinds its own entry alone: if the handle is bound to another record by now, that binding
    // must stay.
    if (displayMgrLookup(r->boundHandle) == r)
        displayMgrUnbindHandle(r->boundHandle);
    if (figure->oxi && oxdGetListenerData(figure->oxi) == r)
        oxdSetListenerData(figure->oxi, nullptr);
    destroy_ColorPtr(r->figureColor);
    destroy_ColorPtr(r->crosshairColor);
    destroy_ColorPtr(r->crosshairBackground);
    destroy_ColorPtr(r->black);
    destroy_ColorPtr(r->white);
    freeHandleList(r->builtinMenus);
    freeHandleList(r->builtinToolbar);
    oxdDeleteListener(r->destroyListener);
    delete r->childAddedListener;
    delete r->childRemovedListener;
    utFree(r);
}

// ---- title and position -------------------------------------------------------------------------

const char* figwinTitle(double handle)
{
    // One buffer serves all calls: the next call overwrites the text, so a caller has to use or
    // copy it before then and must not free it.
    static char buffer[kTitleMax + 1];
    buffer[0] = '\0';
    GObject* figure = handle2pointer(handle);
    FigureData* d = fd(figure);
    // Without figure data the result is an empty string, not null.
    if (!d)
        return buffer;
    size_t used = 0;
    // Cuts text that does not fit: with 1020 characters used, room is 3 and at most three more are
    // copied. The buffer's extra byte leaves place for the terminator.
    auto append = [&](const char* text) {
        const size_t room = kTitleMax - used;
        size_t n = std::strlen(text);
        if (n > room)
            n = room;
        std::memcpy(buffer + used, text, n);
        used += n;
        buffer[used] = '\0';
    };
    if (d->numberTitle) {
        append(ioXlate("Figure No. "));
        char number[32];
        // Prints up to nine significant digits and no needless zeros: 3.0 gives 3, and
        // 1.00048828125 gives 1.00048828.
        std::snprintf(number, sizeof number, "%.9g", handle);
        append(number);
    }
    if (d->name && *d->name) {
        // The separator needs a number before it: untranslated, handle 3 with the name Plot gives
        // "Figure No. 3: Plot", and with NumberTitle off just "Plot".
        if (used > 0)
            append(": ");
        append(ioXlate(d->name));
    }
    return buffer;
}

void figwinUpdateTitle(GObject* figure)
{
    if (WindowRecord* w = gf_window(figure))
        wm_SetWindowTitle(w, figwinTitle(figure->header.handle));
}

void figwinApplyPosition(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    FigureData* d = fd(figure);
    if (!w || !d || !wr_HasSystemWindow(w) || !get_root_object())
        return;
    // Code 1 applies the outer rectangle, any other code the inner one. Either is compared with
    // the window's present rectangle first, so an unchanged position makes no window call.
    if (d->activePositionProperty == 1) {
        const Rect wanted = gf_PixelOuterPositionFast(figure);
        if (!rectEqual(wanted, wm_GetWindowOuterRect(w)))
            wm_SetWindowOuterRect(w, wanted);
    } else {
        const Rect wanted = gf_PixelPositionFast(figure);
        if (!rectEqual(wanted, wm_GetWindowRect(w)))
            wm_SetWindowRect(w, wanted);
    }
    // An in-place text edit follows the window.
    if (void* edit = wm_GetCurrentEdit(w))
        ws_UpdateTextEditProperties(edit, 0);
}
