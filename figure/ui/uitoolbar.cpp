// The uitoolbar class: a plain object record with the class's own copy of the
// base property operations, its one property (Visible), creation,
// registration and destruction; the toolbar display record with its
// listeners; bringing the native toolbar up (during the figure's menu and
// toolbar rebuild) and taking it down; and the `uitoolbar` built-in.
#include <cstring>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/ui/uitools.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/bridge/pxlisteners.h"
#include "objects/builtins.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/objhold.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/ws.h"

namespace {

// Implements the toolbar object and keeps it in step with a native toolbar. A display record,
// found by the object's handle, links the two and is released by the destroy listener.
// uitoolbarAttachWsd sets up that record and, while the figure's rebuild flag is on, creates the
// native toolbar and attaches the tools; uitoolbarDetachWsd takes the native parts down but keeps
// the record. Tools added or removed later arrive through the child listeners. The address of gOps
// identifies the class, as it does for the tools.
GOClassFcns* gClassFcns = nullptr;
ClassPropTable gClassTable = {};
HOPropertyOps gOps = {};

int get_Visible(GObject* o, const PropRecord*) { return ggo_visible(o) ? 1 : 0; }
void set_Visible(GObject* o, int v, const PropRecord*) { sgo_visiblebit(o, v != 0); }

// Not const because ownProps and the class table are given this array itself.
PropRecord gRecords[1] = {
    {.name = "Visible", .get = get_Visible, .set = set_Visible, .flags = 0x3ff, .status = propREPLACES_COMMON,
     .dataType = pdtEnum, .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
};

// A toolbar takes no part in drawing: the native toolbar shows it. The stubs here fill the drawing
// and hit-test slots so that these do nothing or answer no.
GOTransformResult* transformNothing(GObject*, int, void*) { return nullptr; }
void renderNothing(GObject*, int, GOTransformResult*, int) {}
void zbufferRenderNothing(GObject*, GOTransformResult*, RenderBuffer*) {}
bool never(GObject*, int) { return false; }
bool neverInRect(GObject*, const Rect*) { return false; }
void classDestroy(GObject*) {}

void setUpClass()
{
    if (gClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, transformNothing);
    sfn_Render(t, renderNothing);
    sfn_ZbufferRender(t, zbufferRenderNothing);
    sfn_OkToRender(t, never);
    sfn_ObjectInRect(t, neverInRect);
    sfn_Destroy(t, classDestroy);
    // Stored last, so that a failure above leaves it null and the next creation tries again.
    gClassFcns = t;
}

ClassPropTable* classTable()
{
    if (!gClassTable.records)
        goBuildClassPropertyTable(gRecords, 1, &gClassTable);
    return &gClassTable;
}

// A toolbar that goes hides its native toolbar first.
void destroyToolbar(GObject* object)
{
    // There may be no display record, or one without a native toolbar, when the toolbar was never
    // brought up.
    if (ToolbarDisplayRecord* r = uitoolbarDisplayRecord(object); r && r->toolbar)
        r->toolbar->setVisible(false);
    // A toolbar adds no fields to the plain GObject, so the base operation is enough and no step
    // like toolFreeFields is needed.
    goDestroyOp(object);
}

GObject* liveObject(OXInterface* iface) { return iface && !oxiIsDestroyed(iface) ? oxiGetObject(iface) : nullptr; }

// The tools under the toolbar, first to last (or last to first).
std::vector<double> toolHandles(GObject* bar, bool lastFirst)
{
    // Handles are collected rather than pointers because the callers destroy or create buttons
    // between steps, and a tool may be gone by its turn. A handle can be looked up again.
    std::vector<double> handles;
    if (!bar->oxi)
        return handles;
    for (OXInterface* c = lastFirst ? oxiGetLastChild(bar->oxi) : oxiGetChildren(bar->oxi); c;
         c = lastFirst ? oxiGetPreviousSibling(c) : oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c); uipushtoolRecord(o))
            handles.push_back(o->header.handle);
    return handles;
}

// The toolbar's child-added and child-removed listeners.
class ChildListener : public OXListener {
public:
    explicit ChildListener(bool added) : fAdded(added) {}
    bool eventFired(OXEvent* event) override
    {
        // The event's source is the toolbar and its related interface is the child. The source
        // must still be alive; the child is only checked for its class.
        GObject* bar = liveObject(event->getSourceInterface());
        OXInterface* child = event->getRelatedInterface();
        GObject* tool = child ? oxiGetObject(child) : nullptr;
        if (!uitoolbarIs(bar) || !uipushtoolRecord(tool))
            return true;
        // Adding goes through toolAttach, which acts only during a rebuild, whereas removing takes
        // the button down at any time.
        if (fAdded)
            toolAttach(bar, tool);
        else
            toolDetachButton(tool);
        return true;
    }

private:
    bool fAdded;
};

void onVisible(PXInterface* s, void*, void*, int)
{
    GObject* bar = liveObject(s);
    ToolbarDisplayRecord* r = uitoolbarIs(bar) ? uitoolbarDisplayRecord(bar) : nullptr;
    // Without a native toolbar nothing is done; uitoolbarAttachWsd applies the visible bit when it
    // creates one.
    if (r && r->toolbar)
        r->toolbar->setVisible(ggo_visible(bar));
}

std::vector<OXListener*>& classListeners()
{
    static std::vector<OXListener*> listeners;   // kept for the process
    return listeners;
}

void destroyed(PXInterface* source, void* userData, void*, int)
{
    auto* r = static_cast<ToolbarDisplayRecord*>(userData);
    // Must come while the record is still bound, because uitoolbarDetachWsd finds it by the
    // toolbar's handle.
    if (source)
        uitoolbarDetachWsd(source);
    // Takes down a native toolbar that the call above did not reach, as when source is null.
    if (wsToolbar* t = r->toolbar) {
        r->toolbar = nullptr;
        t->destroy();
    }
    if (source && oxdGetListenerData(source) == r)
        oxdSetListenerData(source, nullptr);
    // These two belong to the record and go with it. The destroy listener is different: it is
    // running now, so it is deleted last.
    delete r->childAddedListener;
    delete r->childRemovedListener;
    r->childAddedListener = r->childRemovedListener = nullptr;
    PXEventListener* self = r->destroyListener;
    r->destroyListener = nullptr;
    // Unbound before the free, so that a lookup by handle cannot return released memory.
    displayMgrUnbindHandle(r->boundHandle);
    utFree(r);
    oxdDeleteListener(self);   // this listener is running: nothing of it is used afterwards
}

GObject* defaultParent(void* figure)
{
    // Returns the figure given to the built-in or, if there was none, the current figure, which
    // may be null.
    if (figure)
        return static_cast<GObject*>(figure);
    return get_root_CurrentFigure(get_root_object());
}

} // namespace

bool uitoolbar_ClassBuilt() { return true; }

bool uitoolbarIs(const GObject* object)
{
    // Both the class number and the operations table must match, so a toolbar is not recognised
    // until uitoolbar_Create has installed gOps. Null is refused.
    return object && UITOOLBAR_object >= 0 && object->header.classNumber == UITOOLBAR_object &&
           object->propOps == &gOps;
}

void* uitoolbar_Create()
{
    auto* bar = static_cast<GObject*>(utMallocWithCheck(sizeof(GObject)));
    std::memset(bar, 0, sizeof(GObject));
    // The base operations serve during construction. The class's copy is taken after it, as in
    // toolCreate, and its DestroyObject is replaced after the copy.
    bar->propOps = &goHOPropertyOps;
    try {
        goConstructGObject(bar);
    } catch (...) {
        // Here the object was never constructed and only the memory is freed; the second catch
        // runs the full destruction instead.
        utFree(bar);
        throw;
    }
    gOps = goHOPropertyOps;
    gOps.DestroyObject = destroyToolbar;
    bar->propOps = &gOps;
    try {
        setUpClass();
        goSetClassAndInterface(bar, UITOOLBAR_object);
        bar->ownProps = gRecords;
        bar->ownPropCount = 1;
        bar->classFcns = gClassFcns;
        goAttachClassTable(bar, classTable());
        sgo_is2D(bar, true);
        sgo_subobjcount(bar, 1);
    } catch (...) {
        // If the class functions were not yet installed, the toolbar gets a fallback table with an
        // empty Destroy, so that the destruction below has one to work with.
        if (!gClassFcns || bar->classFcns != gClassFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns q = *goFallbackClassFcns();
                q.Destroy = [](GObject*) {};
                return q;
            }();
            bar->classFcns = &quiet;
        }
        destroyToolbar(bar);
        throw;
    }
    return bar;
}

void uitoolbar_RegisterClass()
{
    pxRegisterOXClass(GObject_class, UITOOLBAR_object, classTable(),
                      [] { return get_root_CurrentFigure(get_root_object()); }, nullptr);
}

ToolbarDisplayRecord* uitoolbarDisplayRecord(GObject* toolbar)
{
    if (!uitoolbarIs(toolbar))
        return nullptr;
    return static_cast<ToolbarDisplayRecord*>(displayMgrLookup(toolbar->header.handle));
}

void uitoolbarAttachListeners(GObject* bar)
{
    if (!uitoolbarIs(bar) || !bar->oxi)
        return;
    // A toolbar that already has its record and listeners is left as it is, so repeated calls are
    // harmless.
    if (ToolbarDisplayRecord* r = uitoolbarDisplayRecord(bar); r && r->listenersAttached)
        return;
    std::vector<OXListener*>& listeners = classListeners();
    // The Visible listener is for the class, so it is attached with the first toolbar only. The
    // three listeners below belong to this toolbar.
    if (listeners.empty())
        listeners.push_back(oxdAddPostSetListener(bar->oxi, "Visible", onVisible));
    auto* r = static_cast<ToolbarDisplayRecord*>(utMallocWithCheck(sizeof(ToolbarDisplayRecord)));
    // The zeros matter to the catch below: a listener not yet made is a null pointer there.
    std::memset(r, 0, sizeof(ToolbarDisplayRecord));
    r->boundHandle = bar->header.handle;
    try {
        r->destroyListener = oxdAddDestroyListener(bar->oxi, destroyed, r);
        r->childAddedListener = new ChildListener(true);
        bar->oxi->addListener(r->childAddedListener, bar->oxi, &objectChildAddedEvent);
        r->childRemovedListener = new ChildListener(false);
        bar->oxi->addListener(r->childRemovedListener, bar->oxi, &objectChildRemovedEvent);
    } catch (...) {
        // Undoes whatever was attached before the failure. The record has not been bound yet, so
        // no handle leads to it.
        oxdDeleteListener(r->destroyListener);
        delete r->childAddedListener;
        delete r->childRemovedListener;
        utFree(r);
        throw;
    }
    // Bound only when all three listeners are in place, so a record found by handle is complete.
    displayMgrBindHandle(r->boundHandle, r);
    oxdSetListenerData(bar->oxi, r);
    r->listenersAttached = 1;
}

void uitoolbarAttachWsd(OXInterface* iface)
{
    GObject* bar = liveObject(iface);
    if (!uitoolbarIs(bar))
        return;
    // Done even outside a rebuild, so that later changes and the toolbar's destruction are
    // followed from now on.
    uitoolbarAttachListeners(bar);
    GObject* figure = goParentObject(bar);
    // The figure must be the direct parent; toolFigure, used for the tools, climbs further.
    if (!figure || !goIsA(figure, FIGURE_object) || !gf_MenuRebuildActive(figure->header.handle))
        return;
    ToolbarDisplayRecord* r = uitoolbarDisplayRecord(bar);
    if (!r)
        return;
    // An existing native toolbar is kept, and the call then only goes on to attach the tools.
    if (!r->toolbar) {
        WindowRecord* w = gf_window(figure);
        wsToolbar* t = wm_CreateToolbar(w);
        if (!t)
            nxErrMsgTxt("Windows system resources exhausted -- Windows may crash!\nYou can reclaim system resources "
                        "by closing any open applications.\nAdditionally, we recommend you save your data and "
                        "restart Numora.\nFor more information, please see 'Known Software and Documentation "
                        "Problems'");
        r->toolbar = t;
        r->window = w;
        t->setVisible(ggo_visible(bar));
    }
    // Saved now because bar must not be read once it may have been deleted.
    const double handle = bar->header.handle;
    // The tools are taken last to first. toolAttach switches the rebuild flag off and on again for
    // each, so the next one still finds it on.
    for (double h : toolHandles(bar, true)) {
        GObject* tool = handle2pointer(h);
        // Attaching a tool may have removed the toolbar. Its handle then no longer leads to bar,
        // and the loop stops without touching it.
        if (handle2pointer(handle) != bar)
            return;
        // A tool from the list may have been deleted or moved to another parent in the meantime,
        // and is then skipped.
        if (tool && goParentObject(tool) == bar)
            toolAttach(bar, tool);
    }
}

void uitoolbarDetachWsd(OXInterface* iface)
{
    // Unlike liveObject this does not refuse an interface that is being destroyed, since the
    // destroy listener calls in at that point.
    GObject* bar = iface ? oxiGetObject(iface) : nullptr;
    ToolbarDisplayRecord* r = uitoolbarDisplayRecord(bar);
    if (!r)
        return;
    // The buttons go before the toolbar that holds them.
    for (double h : toolHandles(bar, false))
        if (GObject* tool = handle2pointer(h))
            toolDetachButton(tool);
    if (wsToolbar* t = r->toolbar) {
        r->toolbar = nullptr;
        t->destroy();
    }
    // The record stays bound with its listeners, so a later uitoolbarAttachWsd can create a new
    // native toolbar for it.
    r->window = nullptr;
}

void uitoolbarRefresh(double handle)
{
    // A stale handle, or one of another class, gives no record, and the call does nothing.
    ToolbarDisplayRecord* r = uitoolbarDisplayRecord(handle2pointer(handle));
    if (r && r->toolbar)
        KIV_UpdateToolbar(r->toolbar);
}

// uitoolbar([figure,] pairs...)
void pxUitoolbar(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    utInterruptsOff interruptsOff;
    const int positional = goSplitPairArgs(nrhs, prhs);
    nxCheckNumArgs(nlhs, 1, positional, 0, 1);
    GObject* figure = nullptr;
    if (positional == 1) {
        const nxArray* a = prhs[0];
        // Only a numeric scalar is looked up. Text such as 'a' has one element too but is refused,
        // and a null figure leads to the error below.
        figure = nxIsNumeric(a) && !nxIsChar(a) && nxGetNumberOfElements(a) == 1 ? handle2pointer(nxGetScalar(a))
                                                                                : nullptr;
        if (!figure || !goIsA(figure, FIGURE_object))
            nxErrMsgTxt("Invalid object handle");
    }
    auto* bar = static_cast<GObject*>(uitoolbar_Create());
    ObjectHold hold(bar);
    try {
        // The pairs start after the positional argument: with three arguments and one positional,
        // two are passed from prhs + 1. Without a figure, defaultParent takes the current one.
        goSetCreationPairs(&bar, 1, nrhs - positional, prhs + positional, defaultParent, figure, nullptr, nullptr);
    } catch (...) {
        hold.deleteQuietly();   // the first error is the one reported
        throw;
    }
    // Setting the properties may already have deleted the toolbar, so its CreateFcn runs only if
    // the hold still has it.
    if (hold.object())
        goCallCreateFcn(bar);
    // The answer is made last: a CreateFcn may have deleted the toolbar ([] then).
    if (nlhs >= 1 && plhs)
        plhs[0] = hold.object() ? GObject_to_Matrix(bar) : nxCreateDoubleMatrix(0, 0);
}
