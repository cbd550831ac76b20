// The common properties: class rules, handle visibility, re-parenting and
// restacking, the GObject field accessors, and the getters, setters and
// conversions that the 21 common records name (see objects/commonprops.h).
//
// Divisions: class rules; handle visibility; parent and children; field
// accessors; lighting; record functions; conversions.
#include "objects/commonprops.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/defaults.h"
#include "objects/objhold.h"
#include "objects/forward_calls.h"
#include "include/tqpx_axes.h"
#include "objects/objservices.h"
#include "objects/propengine_fwd.h"
#include "objects/root.h"
#include "objects/valuetypes.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/wm/window.h"

// ---- class rules --------------------------------------------------------------------

namespace {

// A negative number matches nothing, even a list entry holding the same negative value, so callers
// need no separate test for an invalid class.
bool isOneOf(int32_t c, std::initializer_list<int32_t> classes)
{
    if (c < 0)
        return false;
    for (int32_t k : classes)
        if (k == c)
            return true;
    return false;
}

// These classes are treated as leaves: goCanBeParentClass takes them under an axes, and
// goCanHoldDefaultsFor refuses them as holders of defaults.
bool isPlotClass(int32_t c)
{
    return isOneOf(c, {TEXT_object, LINE_object, PATCH_object, SURFACE_object, RECTANGLE_object, LIGHT_object,
                       IMAGE_object});
}

// The classes whose widgets are re-created in stacking order.
bool isRestackedUiClass(int32_t c)
{
    return isOneOf(c, {UICONTROL_object, UIMENU_object, UITOOLBAR_object, UIPUSHTOOL_object,
                       UITOGGLETOOL_object});
}

// A context menu counts as a ui class, so goSetParent skips the dirty mark for it, but it is not
// restacked, so goRestackChild does not detach and re-attach it.
bool isUiClass(int32_t c)
{
    return isRestackedUiClass(c) || c == UICONTEXTMENU_object;
}

} // namespace

// Says nothing about wrapper classes, which goIsWrapperClass tests separately.
bool goIsKnownClass(int32_t c)
{
    return c == ROOT_object || c == FIGURE_object || c == AXES_object || isUiClass(c) || isPlotClass(c);
}

// The base class is looked up by name on every call. While the lookup gives a negative number, no
// class counts as a wrapper.
bool goIsWrapperClass(int32_t c)
{
    const int wrapper = utGetClassNum("oxd");
    return wrapper >= 0 && c >= 0 && utClassIsA(c, wrapper);
}

// The parent's class picks the rule, and the first matching parent decides. Being a wrapper admits
// a child under a figure, an axes or another wrapper, but not under the root, a menu or a toolbar.
// An axes directly under the root is refused, since the root takes figures alone.
bool goCanBeParentClass(int32_t child, int32_t parent)
{
    if (parent < 0 || child < 0)
        return false;
    if (parent == ROOT_object)
        return child == FIGURE_object;
    if (parent == FIGURE_object)
        return isOneOf(child, {UIMENU_object, UICONTROL_object, AXES_object, UICONTEXTMENU_object,
                               UITOOLBAR_object}) ||
               goIsWrapperClass(child);
    if (parent == UIMENU_object || parent == UICONTEXTMENU_object)
        return child == UIMENU_object;
    if (parent == AXES_object)
        return isPlotClass(child) || goIsWrapperClass(child);
    if (parent == UITOOLBAR_object)
        return child == UIPUSHTOOL_object || child == UITOGGLETOOL_object;
    // A parent of any remaining class must be a wrapper, which then accepts every child class with
    // a non-negative number.
    return goIsWrapperClass(parent);
}

bool goCanBeParent(const GObject* child, const GObject* parent)
{
    return child && parent && goCanBeParentClass(child->header.classNumber, parent->header.classNumber);
}

// Tells whether an object of holderClass may store default values for defaultsClass. The tests
// depend on their order: the root is accepted as holder before root defaults are refused, and root
// for root has already failed the equality test. A figure reaches the last line, so it can hold
// defaults for any class except the root and itself.
bool goCanHoldDefaultsFor(int32_t defaultsClass, int32_t holderClass)
{
    // goCanBeParentClass lets a menu sit inside a menu, so a menu is the one class that may hold
    // defaults for its own kind.
    if (defaultsClass == holderClass)
        return defaultsClass == UIMENU_object && defaultsClass >= 0;
    if (holderClass == UIMENU_object)
        return defaultsClass == UIMENU_object;
    if (holderClass == ROOT_object)
        return true;
    if (defaultsClass == ROOT_object)
        return false;
    if (holderClass == UICONTROL_object || isPlotClass(holderClass))
        return false;
    if (holderClass == AXES_object)
        return !isOneOf(defaultsClass, {FIGURE_object, UICONTROL_object, UIMENU_object});
    return true;
}

// ---- handle visibility -----------------------------------------------------------------------

bool goIsHandleVisible(GObject* object)
{
    if (!object)
        return false;
    // Tested before the visibility values, so such a figure stays hidden even when the root's
    // showHiddenHandles is set.
    if (goIsA(object, FIGURE_object) && gf_IsKvetaFigure(object))
        return false;
    if (object->handleVisibility == 0)
        return true;
    // Value 1 opens the handle while at least one callback is running. At nesting count 0 the same
    // object falls through to the root's setting, so the answer can change between two calls
    // although the object did not.
    if (object->handleVisibility == 1 && goCallbackNestingCount > 0)
        return true;
    RootData* d = rootData(get_root_object());
    return d && d->showHiddenHandles;
}

// The search starts after entry, so entry itself is not returned, and a null entry gives null.
OXInterface* goNextVisibleSibling(OXInterface* entry)
{
    for (OXInterface* c = entry ? oxiGetNextSibling(entry) : nullptr; c; c = oxiGetNextSibling(c))
        if (goIsHandleVisible(oxiGetObject(c)))
            return c;
    return nullptr;
}

// Returns the first match in child order. An interface that is destroyed but still linked is
// passed over.
GObject* goFindVisibleChildOfClass(GObject* object, int32_t classNumber)
{
    for (OXInterface* c = ggo_children(object); c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c))
            if (!oxiIsDestroyed(c) && goIsA(o, classNumber) && goIsHandleVisible(o))
                return o;
    return nullptr;
}

// ---- parent and children ----------------------------------------------------------------------

namespace {

// Starts at the parent, so a context menu at the top answers false for itself and true for an item
// at any depth below it.
bool underUiContextMenu(GObject* object)
{
    for (GObject* p = goParentObject(object); p; p = goParentObject(p))
        if (goIsA(p, UICONTEXTMENU_object))
            return true;
    return false;
}

// Holds interfaces for the length of a scope.
class Holds {
public:
    Holds() = default;
    // A copy would release the same references a second time at the end of its scope.
    Holds(const Holds&) = delete;
    Holds& operator=(const Holds&) = delete;
    ~Holds()
    {
        for (OXInterface* i : fHeld)
            oxiReleaseReference(i);
    }
    // Holding the same interface twice is balanced, because each call adds one reference and one
    // later release.
    void hold(OXInterface* i)
    {
        oxiGetReference(i);
        fHeld.push_back(i);
    }

private:
    std::vector<OXInterface*> fHeld;
};

} // namespace

// Moves an object, or detaches it when parent is null. The order matters: the old figure is left
// and the old place invalidated while the object still hangs in the old tree; then the link
// changes; then defaults, axis limits, dirty mark and entry into the new figure follow. An object
// or new parent without an interface makes the call return with nothing changed.
void goSetParent(GObject* object, GObject* parent)
{
    if (!object || !object->oxi)
        return;
    GObject* oldParent = goParentObject(object);
    if (oldParent == parent) {
        // Nothing moves; an object linked into the tree directly still gets
        // its defaults chain under its parent's.
        if (parent)
            goLinkDefaults(object->defaults, parent->defaults);
        return;
    }
    if (parent && !parent->oxi)
        return;
    const int32_t cls = object->header.classNumber;
    // Both figures are taken before the move, because afterwards get_parent_figure(object) no
    // longer gives the old one.
    GObject* oldFigure = get_parent_figure(object);
    GObject* newFigure = parent ? get_parent_figure(parent) : nullptr;
    const bool isFigureOrRoot = goIsA(object, FIGURE_object) || goIsA(object, ROOT_object);
    if (isFigureOrRoot) {
        oldFigure = newFigure = nullptr;   // a figure is its own figure wherever it goes
    }
    if (!isFigureOrRoot && oldFigure != newFigure)
        GO_LeaveFigureTree(object);
    // Has to come before the link changes, so that it applies to the object in its old place. An
    // object without a parent has no old place.
    if (oldParent)
        GO_InvalObject(object);
    if (parent) {
        // The new parent's child-added listeners run callbacks (a figure's
        // window makes its built-in menus, whose CreateFcns may delete it).
        ObjectHold hold(object);
        oxiSetParent(object->oxi, parent->oxi);
        if (!hold.object())
            return;
    } else {
        oxiSetParent(object->oxi, nullptr);
    }
    if (goParentObject(object) != parent)
        return;   // the framework refused (a parent inside the object's own subtree)
    // Linked after the move is known to have happened, so the defaults chain does not follow a
    // parent the object did not get. A null parent ends the chain here.
    goLinkDefaults(object->defaults, parent ? parent->defaults : nullptr);
    if (!parent)
        return;
    bool redraw = true;
    // A visible object now counts towards the limits of its new axes. A hidden one is left out,
    // and sgo_Visible recomputes them when it is shown.
    if (get_parent_axes(object) && (object->flags & goFLAG_VISIBLE))
        recompute_parent_axis_limits(object);
    if (goIsA(object, UIMENU_object) && underUiContextMenu(object))
        redraw = false;
    if (!isUiClass(cls)) {
        // Without a figure above the new parent there is no window to redraw and no figure to
        // enter. A figure being moved has newFigure nulled above, so it needs its own exemption.
        if (!newFigure && !goIsA(object, FIGURE_object))
            return;
        // Asked again instead of reusing newFigure, which is null when the object is itself a
        // figure.
        GObject* fig = get_parent_figure(object);
        if (fig && gf_window(fig) && redraw)
            GO_MarkDirty(object, 1);
    }
    // The counterpart of GO_LeaveFigureTree above: a move within one figure calls neither, a move
    // from one figure to another calls both.
    if (!isFigureOrRoot && newFigure != oldFigure)
        GO_EnterFigureTree(object);
}

// Rebuilds and lends the object's own cache. The pointer is dead after the next call for the same
// object, so callers copy what they keep, as goCommon::get_Children does. With no visible child
// the result is null and the count 0.
const double* ggo_ChildrenHandles(GObject* object, int* count)
{
    int n = 0;
    for (OXInterface* c = ggo_children(object); c; c = oxiGetNextSibling(c))
        if (goIsHandleVisible(oxiGetObject(c)))
            ++n;
    // Allocated before the old cache is freed, so a raise here leaves the object's list and count
    // as they were.
    double* cache = n > 0 ? static_cast<double*>(utMallocWithCheck(sizeof(double) * static_cast<size_t>(n)))
                          : nullptr;
    int i = 0;
    // The bound on i keeps the fill inside the array that the first pass sized.
    for (OXInterface* c = ggo_children(object); c && i < n; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c); goIsHandleVisible(o))
            cache[i++] = o->header.handle;
    utFree(object->children);
    object->children = cache;
    object->childrenCount = n;
    if (count)
        *count = n;
    return cache;
}

// Refreshes one child's place on screen without touching the order of the others. A figure with a
// visible window has it shown again, a restacked ui class is detached and attached again so that
// its widget is made anew, and an axes or its content is merely invalidated.
void goRestackChild(GObject* child)
{
    if (!child || !child->oxi)
        return;
    if (goIsA(child, FIGURE_object)) {
        WindowRecord* w = gf_window(child);
        if (w && wm_IsWindowVisible(w))
            wm_ShowWindow(w);
        return;
    }
    if (isRestackedUiClass(child->header.classNumber)) {
        OXInterface* parent = oxiGetParent(child->oxi);
        if (parent) {
            // The extra reference keeps the interface alive during the moment it has no parent.
            oxiGetReference(child->oxi);
            oxiSetParent(child->oxi, nullptr);
            oxiSetParent(child->oxi, parent);
            oxiReleaseReference(child->oxi);
        }
        return;
    }
    if (goIsA(child, AXES_object) || get_parent_axes(child))
        GO_InvalObject(child);
}

// Applies a new child order in two passes: first restack what is out of place, then relink the
// sibling list. The list may leave children out. Each named child ends directly before the next
// named one and the last goes to the very end, so the others finish in front: with children A, H,
// B and handles B, A the result is H, B, A.
void sgo_Children(GObject* object, const double* handles, int count)
{
    if (!object || !object->oxi)
        return;
    // Restacking detaches and re-attaches children, which can set off listeners that destroy some
    // of them. The references keep the pointers in kids usable through both passes.
    Holds holds;
    std::vector<OXInterface*> kids;
    kids.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i) {
        GObject* c = handle2pointer(handles[i]);
        if (!c || !c->oxi || goParentObject(c) != object)
            return;   // the conversion admits only children; nothing is half-done
        holds.hold(c->oxi);
        kids.push_back(c->oxi);
    }
    // Asked before a child is used, since an earlier step may have destroyed it or moved it to
    // another parent.
    auto stillChild = [&](OXInterface* c) { return !oxiIsDestroyed(c) && oxiGetParent(c) == object->oxi; };
    for (int i = count - 1; i >= 0; --i) {
        OXInterface* c = kids[static_cast<size_t>(i)];
        if (!stillChild(c))
            continue;
        OXInterface* expected = i > 0 ? kids[static_cast<size_t>(i - 1)] : nullptr;
        GObject* o = oxiGetObject(c);
        // Restacked ui classes go through in any case; others do so when their previous sibling is
        // not the wanted one. For A, B, C with target C, A, B, B already follows A and is left
        // alone, while A and C are restacked.
        if (oxiGetPreviousSibling(c) != expected || (o && isRestackedUiClass(o->header.classNumber)))
            goRestackChild(o);
    }
    // Runs from the end, so the neighbour after c is already in its final place. From A, B, C to
    // C, A, B: B moves behind C, giving A, C, B; A moves before B, giving C, A, B; C then already
    // stands before A.
    for (int i = count - 1; i >= 0; --i) {
        OXInterface* c = kids[static_cast<size_t>(i)];
        if (!stillChild(c))
            continue;
        if (i == count - 1) {
            OXInterface* last = oxiGetLastChild(object->oxi);
            if (last != c)
                oxiInsertAfterSibling(c, last);
        } else {
            OXInterface* next = kids[static_cast<size_t>(i + 1)];
            // If the successor was lost on the way, c stays where it is.
            if (stillChild(next) && oxiGetNextSibling(c) != next)
                oxiInsertBeforeSibling(c, next);
        }
    }
    // The cached handle list still has the old order, so it is rebuilt at once.
    ggo_ChildrenHandles(object, nullptr);
}

// An object outside any figure passes, so a menu can be assigned before the object has been
// placed.
bool goCheckSameFigure(GObject* object, GObject* menu)
{
    GObject* figure = get_parent_figure(object);
    return !figure || figure == get_parent_figure(menu);
}

// Repeats the figure test for a menu that is already stored. A negative handle means no menu, and
// a handle that yields no object is let through; a menu found in another figure raises.
void goCheckUIContextMenuFigure(GObject* object)
{
    if (!object || object->uiContextMenu < 0)
        return;
    GObject* menu = handle2pointer(object->uiContextMenu);
    if (menu && !goCheckSameFigure(object, menu))
        nxErrMsgTxt("An object and its uicontextmenu must be in the same figure");
}

// ---- field accessors ------------------------------------------------------------------------------

namespace {

bool flag(const GObject* o, uint32_t bit) { return (o->flags & bit) != 0; }
void setFlag(GObject* o, uint32_t bit, bool on)
{
    if (on)
        o->flags |= bit;
    else
        o->flags &= ~bit;
}

// No change, no action; else invalidate, store, mark dirty.
void setInvalidating(GObject* o, uint32_t bit, bool on)
{
    if (flag(o, bit) == on)
        return;
    // The store sits between the two calls so that the invalidation works with the old state and
    // the dirty mark with the new one. setInvalidatingValue and sgo_Visible keep the same order.
    GO_InvalObject(o);
    setFlag(o, bit, on);
    GO_MarkDirty(o, 1);
}

char* copyText(const char* text) { return text ? utStrdup(text) : nullptr; }

// The copy is made before anything is destroyed, so callback may be the very one held in the slot,
// and a failed copy raises error 18 with the slot untouched. Null clears the slot.
void replaceCallback(MCallback** slot, const MCallback* callback)
{
    MCallback* copy = nullptr;
    if (callback) {
        copy = CopyMCallback(callback);
        if (!copy)
            nxErrMsg(18);
    }
    MCallback* old = *slot;
    *slot = copy;
    // Destroyed last, when the slot already holds the new value, so the slot does not point at a
    // dead callback at any moment.
    DestroyMCallback(old);
}

// Keeps the order of replaceCallback, so value may be the array already stored, as when a getter's
// result is passed back in.
void replaceArray(nxArray** slot, const nxArray* value)
{
    nxArray* copy = value ? nxCreateSharedCopyNotOnArrayList(value) : nullptr;
    nxArray* old = *slot;
    *slot = copy;
    nxDestroyArray(old);
}

template <class T>
void setInvalidatingValue(GObject* o, T* field, T value)
{
    // NaN does not equal itself, so storing NaN over NaN counts as a change and redraws again.
    if (*field == value)
        return;
    GO_InvalObject(o);
    *field = value;
    GO_MarkDirty(o, 1);
}

} // namespace

bool ggo_clipping(const GObject* o) { return flag(o, goFLAG_CLIPPING); }
void sgo_clipping(GObject* o, bool on) { setInvalidating(o, goFLAG_CLIPPING, on); }
bool ggo_selected(const GObject* o) { return flag(o, goFLAG_SELECTED); }
void sgo_selected(GObject* o, bool on) { setInvalidating(o, goFLAG_SELECTED, on); }
bool ggo_SelectionHighlight(const GObject* o) { return flag(o, goFLAG_SELECTIONHIGHLIGHT); }

void sgo_SelectionHighlight(GObject* o, bool on)
{
    if (flag(o, goFLAG_SELECTIONHIGHLIGHT) == on)
        return;
    GO_InvalObject(o);
    setFlag(o, goFLAG_SELECTIONHIGHLIGHT, on);
    // The highlight concerns selected objects, so an unselected one is not marked dirty.
    if (flag(o, goFLAG_SELECTED))
        GO_MarkDirty(o, 1);
}

// The mode lives as raw bits inside flags and is not shifted down, so mode values are bit patterns
// within the mask, with 0 for normal.
int ggo_EraseMode(const GObject* o) { return static_cast<int>(o->flags & goFLAG_ERASEMODE); }

void sgo_EraseMode(GObject* o, int mode)
{
    // Bits outside the mask are cut off, so an odd mode value cannot alter the other flags.
    const uint32_t m = static_cast<uint32_t>(mode) & goFLAG_ERASEMODE;
    if ((o->flags & goFLAG_ERASEMODE) == m)
        return;
    if (m == 0) {
        // Normal first, so that the whole area is invalidated the normal way.
        o->flags &= ~goFLAG_ERASEMODE;
        GO_InvalObject(o);
    } else {
        // Here the invalidation still runs under the old mode, and the new bits replace the old
        // ones afterwards.
        GO_InvalObject(o);
        o->flags = (o->flags & ~goFLAG_ERASEMODE) | m;
    }
    GO_MarkDirty(o, 1);
}

// Accepts null and answers false, unlike the flag getters around it.
bool ggo_visible(const GObject* o) { return o && flag(o, goFLAG_VISIBLE); }

void sgo_Visible(GObject* o, bool on)
{
    if (flag(o, goFLAG_VISIBLE) == on)
        return;
    GO_InvalObject(o);
    setFlag(o, goFLAG_VISIBLE, on);
    GO_MarkDirty(o, 1);
    // Visibility decides whether the object counts towards the limits, so they are recomputed
    // after the flag has changed.
    if (get_parent_axes(o))
        recompute_parent_axis_limits(o);
}

// Changes the bit alone, with no invalidation, dirty mark or new axis limits. Use sgo_Visible when
// the picture has to follow.
void sgo_visiblebit(GObject* o, bool on) { setFlag(o, goFLAG_VISIBLE, on); }

int ggo_HandleVisibility(const GObject* o) { return o->handleVisibility; }
void sgo_HandleVisibility(GObject* o, int v) { o->handleVisibility = v; }
int ggo_BusyAction(const GObject* o) { return o->busyAction; }
void sgo_BusyAction(GObject* o, int v) { o->busyAction = v; }
bool ggo_interruptible(const GObject* o) { return o->interruptible != 0; }
void sgo_interruptible(GObject* o, bool on) { o->interruptible = on ? 1 : 0; }
bool ggo_Serializable(const GObject* o) { return o->serializable != 0; }
void sgo_Serializable(GObject* o, bool on) { o->serializable = on ? 1 : 0; }
bool ggo_TrueColor(const GObject* o) { return o->trueColor != 0; }
void sgo_TrueColor(GObject* o, bool on) { o->trueColor = on ? 1 : 0; }
bool ggo_Transparent(const GObject* o) { return o->transparent != 0; }
void sgo_Transparent(GObject* o, bool on) { o->transparent = on ? 1 : 0; }
bool ggo_HitTest(const GObject* o) { return flag(o, goFLAG_HITTEST); }
void sgo_HitTest(GObject* o, bool on) { setFlag(o, goFLAG_HITTEST, on); }
double ggo_hitdepth(const GObject* o) { return o->hitDepth; }
void sgo_hitdepth(GObject* o, double d) { o->hitDepth = d; }
bool ggo_is2D(const GObject* o) { return flag(o, goFLAG_IS2D); }
void sgo_is2D(GObject* o, bool on) { setFlag(o, goFLAG_IS2D, on); }
int ggo_subobjcount(const GObject* o) { return o->subobjCount; }
void sgo_subobjcount(GObject* o, int n) { o->subobjCount = n; }
const double* ggo_datalimits(const GObject* o) { return o->dataLimits; }
const double* ggo_poslimits(const GObject* o) { return o->posLimits; }

// Reads ten doubles from limits, so a shorter array is not allowed. Null fills all ten with NaN.
void sgo_datalimits(GObject* o, const double* limits)
{
    for (int i = 0; i < 10; ++i)
        o->dataLimits[i] = limits ? limits[i] : std::numeric_limits<double>::quiet_NaN();
}

// Has the same contract as sgo_datalimits: ten doubles, or null for NaN throughout.
void sgo_poslimits(GObject* o, const double* limits)
{
    for (int i = 0; i < 10; ++i)
        o->posLimits[i] = limits ? limits[i] : std::numeric_limits<double>::quiet_NaN();
}

SelectionHandles* ggo_selectionhandles(const GObject* o) { return o->selectionHandles; }

// Takes over the handles and frees the previous set. The equality test is needed because storing
// the set already held would free it and keep a dead pointer.
void sgo_selectionhandles(GObject* o, SelectionHandles* handles)
{
    if (o->selectionHandles == handles)
        return;
    goFreeSelectionHandles(o->selectionHandles);
    o->selectionHandles = handles;
}

nxArray* ggo_UserData(const GObject* o) { return o->userData; }
void sgo_UserData(GObject* o, const nxArray* v) { replaceArray(&o->userData, v); }
nxArray* ggo_ApplicationData(const GObject* o) { return o->applicationData; }
void sgo_ApplicationData(GObject* o, const nxArray* v) { replaceArray(&o->applicationData, v); }

// An unset tag reads as empty text, so callers get a usable string in either case. The text is
// lent and lasts until the tag is next set.
const char* ggo_Tag(const GObject* o) { return o->tag ? o->tag : ""; }

void sgo_Tag(GObject* o, const char* text)
{
    // Duplicated before the old text is freed, so text may be the current tag itself, for example
    // the result of ggo_Tag.
    char* copy = copyText(text);
    utFree(o->tag);
    o->tag = copy;
}

const char* ggo_HelpTopicKey(const GObject* o) { return o->helpTopicKey ? o->helpTopicKey : ""; }

void sgo_HelpTopicKey(GObject* o, const char* text)
{
    // The copy comes first for the same reason as in sgo_Tag.
    char* copy = copyText(text);
    utFree(o->helpTopicKey);
    o->helpTopicKey = copy;
}

MCallback* ggo_ButtonDownFcn(const GObject* o) { return o->buttonDownFcn; }
void sgo_ButtonDownFcn(GObject* o, const MCallback* c) { replaceCallback(&o->buttonDownFcn, c); }
MCallback* ggo_CreateFcn(const GObject* o) { return o->createFcn; }
void sgo_CreateFcn(GObject* o, const MCallback* c) { replaceCallback(&o->createFcn, c); }
MCallback* ggo_DeleteFcn(const GObject* o) { return o->deleteFcn; }
void sgo_DeleteFcn(GObject* o, const MCallback* c) { replaceCallback(&o->deleteFcn, c); }
bool ggo_BeingDeleted(GObject* o) { return oxdIsObjectBeingDeleted(o); }

void goMoveInFrontOfSiblings(GObject* o)
{
    if (o && o->oxi)
        oxiMoveInFrontOfSiblings(o->oxi);
}

double ggo_UIContextMenu(const GObject* o) { return o->uiContextMenu; }

// ---- lighting -----------------------------------------------------------------------------------------

int ggo_FaceLighting(const GObject* o) { return o->faceLighting; }
void sgo_FaceLighting(GObject* o, int v) { setInvalidatingValue(o, &o->faceLighting, v); }
int ggo_EdgeLighting(const GObject* o) { return o->edgeLighting; }
void sgo_EdgeLighting(GObject* o, int v) { setInvalidatingValue(o, &o->edgeLighting, v); }
int ggo_BackFaceLighting(const GObject* o) { return o->backFaceLighting; }
void sgo_BackFaceLighting(GObject* o, int v) { setInvalidatingValue(o, &o->backFaceLighting, v); }
double ggo_AmbientStrength(const GObject* o) { return o->ambientStrength; }
void sgo_AmbientStrength(GObject* o, double v) { setInvalidatingValue(o, &o->ambientStrength, v); }
double ggo_DiffuseStrength(const GObject* o) { return o->diffuseStrength; }
void sgo_DiffuseStrength(GObject* o, double v) { setInvalidatingValue(o, &o->diffuseStrength, v); }
double ggo_SpecularStrength(const GObject* o) { return o->specularStrength; }
void sgo_SpecularStrength(GObject* o, double v) { setInvalidatingValue(o, &o->specularStrength, v); }
double ggo_SpecularColorReflectance(const GObject* o) { return o->specularColorReflectance; }
void sgo_SpecularColorReflectance(GObject* o, double v)
{
    setInvalidatingValue(o, &o->specularColorReflectance, v);
}
double ggo_SpecularExponent(const GObject* o) { return o->specularExponent; }
void sgo_SpecularExponent(GObject* o, double v) { setInvalidatingValue(o, &o->specularExponent, v); }

// ---- normals -------------------------------------------------------------------------------------------

namespace {

// Any light among the children counts, whether or not it is visible.
bool parentAxesHasLight(GObject* o)
{
    GObject* axes = get_parent_axes(o);
    for (OXInterface* c = ggo_children(axes); c; c = oxiGetNextSibling(c))
        if (goIsA(oxiGetObject(c), LIGHT_object))
            return true;
    return false;
}

// Stores normals, invalidating around the store when the axes is lit.
void storeNormals(GObject* o, nxArray** slot, const nxArray* normals)
{
    // The answer is kept for both tests below, so the invalidation and the dirty mark come as a
    // pair or not at all.
    const bool lit = parentAxesHasLight(o);
    if (lit)
        GO_InvalObject(o);
    replaceArray(slot, normals);
    if (lit)
        GO_MarkDirty(o, 1);
}

} // namespace

nxArray* ggo_FaceNormals(const GObject* o) { return o->faceNormals; }
void sgo_FaceNormals(GObject* o, const nxArray* normals) { storeNormals(o, &o->faceNormals, normals); }

// Works on demand: missing normals are computed when the object is inside an axes. Outside one
// they stay missing and the result is null.
nxArray* ggo_VertexNormals(GObject* o)
{
    if (!o->vertexNormals && get_parent_axes(o))
        GO_ComputeNormals(o);
    return o->vertexNormals;
}

// Shows what is stored without setting off a computation.
nxArray* ggo_VertexNormalsRaw(const GObject* o) { return o->vertexNormals; }

void sgo_VertexNormals(GObject* o, const nxArray* normals)
{
    storeNormals(o, &o->vertexNormals, normals);
    // Normals set by a caller switch the mode to 0 and discard the face normals. While
    // goCopyingValues is set this is skipped, so a mode and face normals copied along with them
    // survive whatever the order of the copies.
    if (!goCopyingValues) {
        o->normalMode = 0;
        goFreeFaceNormals(o);
    }
}

int ggo_NormalMode(const GObject* o) { return o->normalMode; }

// Mode 1 discards both stored arrays, so the next ggo_VertexNormals inside an axes computes them
// afresh. This happens even when the mode was 1 before; other values are just stored.
void sgo_NormalMode(GObject* o, int mode)
{
    o->normalMode = mode;
    if (mode == 1) {
        goFreeFaceNormals(o);
        goFreeVertexNormals(o);
        GO_InvalObject(o);
        GO_MarkDirty(o, 1);
    }
}

// Stores the mode and leaves the arrays in place, which sgo_NormalMode would not do for mode 1.
void sgo_NormalModeRaw(GObject* o, int mode) { o->normalMode = mode; }

void goFreeFaceNormals(GObject* o)
{
    nxDestroyArray(o->faceNormals);
    // Cleared so that later getters and a second call do not meet the destroyed array.
    o->faceNormals = nullptr;
}

void goFreeVertexNormals(GObject* o)
{
    nxDestroyArray(o->vertexNormals);
    // The null also tells ggo_VertexNormals that there is something to compute.
    o->vertexNormals = nullptr;
}

// ---- record functions -------------------------------------------------------------------------------------

namespace goCommon {

int get_BeingDeleted(GObject* o, const PropRecord*) { return oxdIsObjectBeingDeleted(o) ? 1 : 0; }

// Lends the object's own callback; nothing is allocated, so the caller has nothing to release.
void* get_ButtonDownFcn(GObject* o, const PropRecord*) { return o->buttonDownFcn; }
void set_ButtonDownFcn(GObject* o, void* v, const PropRecord*) { sgo_ButtonDownFcn(o, static_cast<MCallback*>(v)); }
void* get_CreateFcn(GObject* o, const PropRecord*) { return o->createFcn; }
void set_CreateFcn(GObject* o, void* v, const PropRecord*) { sgo_CreateFcn(o, static_cast<MCallback*>(v)); }
void* get_DeleteFcn(GObject* o, const PropRecord*) { return o->deleteFcn; }
void set_DeleteFcn(GObject* o, void* v, const PropRecord*) { sgo_DeleteFcn(o, static_cast<MCallback*>(v)); }

// Builds a new list that has to be released with releaseNReals. A copy is needed because
// ggo_ChildrenHandles lends a cache that its next call frees.
void* get_Children(GObject* o, const PropRecord*)
{
    int n = 0;
    const double* handles = ggo_ChildrenHandles(o, &n);
    NReals* list = create_NReals(n);
    for (int i = 0; i < n; ++i)
        list->values[i] = handles[i];
    return list;
}

// A null list leaves the order alone, and an empty one merely rebuilds the handle cache.
void set_Children(GObject* o, void* v, const PropRecord*)
{
    const auto* list = static_cast<const NReals*>(v);
    if (list)
        sgo_Children(o, list->values, list->count);
}

void releaseNReals(void* value) { free_NReals(static_cast<NReals*>(value)); }

int get_Clipping(GObject* o, const PropRecord*) { return ggo_clipping(o) ? 1 : 0; }
void set_Clipping(GObject* o, int v, const PropRecord*) { sgo_clipping(o, v != 0); }
int get_BusyAction(GObject* o, const PropRecord*) { return o->busyAction; }
void set_BusyAction(GObject* o, int v, const PropRecord*) { sgo_BusyAction(o, v); }
int get_HandleVisibility(GObject* o, const PropRecord*) { return o->handleVisibility; }
void set_HandleVisibility(GObject* o, int v, const PropRecord*) { sgo_HandleVisibility(o, v); }
// The cast serves the void* signature alone. The result may be a string literal, so it must be
// neither written nor freed.
void* get_HelpTopicKey(GObject* o, const PropRecord*) { return const_cast<char*>(ggo_HelpTopicKey(o)); }
void set_HelpTopicKey(GObject* o, void* v, const PropRecord*) { sgo_HelpTopicKey(o, static_cast<const char*>(v)); }
int get_HitTest(GObject* o, const PropRecord*) { return ggo_HitTest(o) ? 1 : 0; }
void set_HitTest(GObject* o, int v, const PropRecord*) { sgo_HitTest(o, v != 0); }
int get_Interruptible(GObject* o, const PropRecord*) { return o->interruptible ? 1 : 0; }
void set_Interruptible(GObject* o, int v, const PropRecord*) { sgo_interruptible(o, v != 0); }

// No parent reads as -1, which HandleOrEmptyProp_to_Matrix turns into an empty matrix.
double get_Parent(GObject* o, const PropRecord*)
{
    GObject* p = goParentObject(o);
    return p ? p->header.handle : -1.0;
}

// A handle without an object or an unsuitable parent is ignored without an error, so this setter
// cannot detach an object. Matrix_to_ParentProp reports such cases before it gets here.
void set_Parent(GObject* o, double v, const PropRecord*)
{
    GObject* p = handle2pointer(v);
    if (p && goCanBeParent(o, p))
        goSetParent(o, p);
}

int get_Selected(GObject* o, const PropRecord*) { return ggo_selected(o) ? 1 : 0; }
void set_Selected(GObject* o, int v, const PropRecord*) { sgo_selected(o, v != 0); }
int get_SelectionHighlight(GObject* o, const PropRecord*) { return ggo_SelectionHighlight(o) ? 1 : 0; }
void set_SelectionHighlight(GObject* o, int v, const PropRecord*) { sgo_SelectionHighlight(o, v != 0); }
int get_Serializable(GObject* o, const PropRecord*) { return o->serializable ? 1 : 0; }
void set_Serializable(GObject* o, int v, const PropRecord*) { sgo_Serializable(o, v != 0); }
void* get_Tag(GObject* o, const PropRecord*) { return const_cast<char*>(ggo_Tag(o)); }
void set_Tag(GObject* o, void* v, const PropRecord*) { sgo_Tag(o, static_cast<const char*>(v)); }
int get_Type(GObject* o, const PropRecord*) { return o->header.classNumber; }
double get_UIContextMenu(GObject* o, const PropRecord*) { return o->uiContextMenu; }
// Stores the handle with no check of its own; Matrix_to_UIContextMenuProp tests class and figure
// beforehand.
void set_UIContextMenu(GObject* o, double v, const PropRecord*) { o->uiContextMenu = v; }
void* get_UserData(GObject* o, const PropRecord*) { return o->userData; }
void set_UserData(GObject* o, void* v, const PropRecord*) { sgo_UserData(o, static_cast<const nxArray*>(v)); }
void* get_ApplicationData(GObject* o, const PropRecord*) { return o->applicationData; }
void set_ApplicationData(GObject* o, void* v, const PropRecord*)
{
    sgo_ApplicationData(o, static_cast<const nxArray*>(v));
}
int get_Visible(GObject* o, const PropRecord*) { return ggo_visible(o) ? 1 : 0; }
void set_Visible(GObject* o, int v, const PropRecord*) { sgo_Visible(o, v != 0); }

} // namespace goCommon

// ---- conversions ------------------------------------------------------------------------------------------

nxArray* HandleOrEmptyProp_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                     const void* valueAddress, const EnumStrs*)
{
    // Stays at -1 when there is neither an object nor an address, which then gives an empty
    // matrix.
    double h = -1.0;
    if (object)
        h = goGetDoubleProp(record, object);
    else if (valueAddress)
        h = *static_cast<const double*>(valueAddress);
    // The test is for negative, not for zero: -1 and NaN give a 0-by-0 matrix, while handle 0
    // gives the scalar 0.
    return h < 0 || std::isnan(h) ? nxCreateDoubleMatrix(0, 0) : nxCreateDoubleScalar(h);
}

nxArray* ChildrenProp_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                const void* valueAddress, const EnumStrs*)
{
    const NReals* list = nullptr;
    // Remembers a list obtained from the object, which has to be released here. A list read
    // through valueAddress belongs to its owner and is left alone.
    void* got = nullptr;
    if (object)
        list = static_cast<const NReals*>(got = goGetPointerProp(record, object));
    else if (valueAddress)
        list = *static_cast<NReals* const*>(valueAddress);
    const int n = list ? list->count : 0;
    nxArray* out = nullptr;
    try {
        // Three children give a 3-by-1 column, none gives 0-by-0.
        out = nxCreateDoubleMatrix(static_cast<size_t>(n), n > 0 ? 1 : 0);
        double* pr = nxGetPr(out);
        for (int i = 0; i < n; ++i)
            pr[i] = list->values[i];
    } catch (...) {
        // Creating the matrix can raise, so the list is released before the error goes on.
        if (got)
            goReleasePointerProp(record, object, got);
        throw;
    }
    if (got)
        goReleasePointerProp(record, object, got);
    return out;
}

PROP_SET_CONVERT(Matrix_to_ParentProp)
{
    (void)defaults;
    (void)defaultName;
    (void)table;
    if (!object)
        return propCONVERT_BAD;   // Parent may not have a default
    GObject* parent = nullptr;
    try {
        parent = Matrix_to_GObject(value);
    } catch (const nxError&) {
        // An error over a bad handle becomes an ordinary refusal, which the caller gets as a
        // result code.
        return propCONVERT_BAD;
    }
    // Tested here because set_Parent drops an unsuitable parent silently, and the caller would
    // then be told that the value was stored.
    if (!parent || !goCanBeParent(object, parent))
        return propCONVERT_BAD;
    goSetDoubleProp(record, object, parent->header.handle);
    return propCONVERT_OK;
}

// Checks the complete list before any child moves, then passes the setter a list of handles. Wrong
// types, strangers and repeated children give propCONVERT_BAD, while a list that is too short
// raises a message.
PROP_SET_CONVERT(Matrix_to_ChildrenProp)
{
    (void)defaults;
    (void)defaultName;
    (void)table;
    if (!object)
        return propCONVERT_BAD;
    const bool empty = nxIsEmpty(value);
    if (!empty && !nxIsNumeric(value))
        return propCONVERT_BAD;
    // Other numeric types are converted so that the elements can be read as doubles; empty and
    // double values are used as they are.
    nxArray* converted = (empty || nxIsDouble(value)) ? nullptr : nxMustBe(value, nxDOUBLE_CLASS);
    // The function can be left early by a return or a raised error, so a destructor frees the
    // converted array. v and pr refer to it and need it until the end.
    struct Drop {
        nxArray* a;
        ~Drop() { nxDestroyArray(a); }
    } drop{converted};
    const nxArray* v = converted ? converted : value;
    const size_t n = empty ? 0 : nxGetNumberOfElements(v);
    const double* pr = empty ? nullptr : nxGetPr(v);
    // Children whose handleVisibility is not 0 may be left out, so they do not raise the minimum.
    // With three children, one of them hidden, a list of two passes this count and a list of one
    // raises.
    size_t visibleOn = 0;
    for (OXInterface* c = ggo_children(object); c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c); o && o->handleVisibility == 0)
            ++visibleOn;
    if (n < visibleOn)
        nxErrMsgTxt("Children may only be set to a permutation of itself");
    // create_NReals takes an int, so a larger count is refused before the cast below.
    if (n > static_cast<size_t>(std::numeric_limits<int>::max()))
        return propCONVERT_BAD;
    std::vector<GObject*> seen;
    seen.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        GObject* c = handle2pointer(pr[i]);
        if (!c || goParentObject(c) != object)
            return propCONVERT_BAD;
        // Compares objects, not the numbers passed in. The search is linear for each element, so
        // the cost grows with the square of the list length.
        for (GObject* s : seen)
            if (s == c)
                return propCONVERT_BAD;   // a permutation names each child once
        seen.push_back(c);
    }
    NReals* list = create_NReals(static_cast<int>(n));
    try {
        for (size_t i = 0; i < n; ++i)
            list->values[i] = seen[i]->header.handle;
        goSetPointerProp(record, object, list);
    } catch (...) {
        // The list stays owned by this function and is freed on success and on failure alike, so
        // the setter must finish with it during the call, as set_Children does.
        free_NReals(list);
        throw;
    }
    free_NReals(list);
    return propCONVERT_OK;
}

// Unlike the parent conversion, a wrong value raises its own message here, and propCONVERT_BAD is
// left for a call without an object. A context menu therefore cannot be given as a default through
// this function.
PROP_SET_CONVERT(Matrix_to_UIContextMenuProp)
{
    (void)defaults;
    (void)defaultName;
    (void)table;
    if (!object)
        return propCONVERT_BAD;
    if (nxIsEmpty(value)) {
        // Clearing stores -1, the value that goCheckUIContextMenuFigure takes as no menu and
        // HandleOrEmptyProp_to_Matrix shows as empty.
        goSetDoubleProp(record, object, -1.0);
        return propCONVERT_OK;
    }
    GObject* menu = Matrix_to_GObject(value);   // "Invalid object handle"
    if (!menu || !goIsA(menu, UICONTEXTMENU_object))
        nxErrMsgTxt("Handle must be a uicontextmenu");
    if (!goCheckSameFigure(object, menu))
        nxErrMsgTxt("An object and its uicontextmenu must be in the same figure");
    goSetDoubleProp(record, object, menu->header.handle);
    return propCONVERT_OK;
}
