// The object services: tree queries, tree visitors, the invalidation and
// dirty-marking protocol and the bounds fields (see objects/objservices.h).
//
// Divisions: tree queries; tree visitors; the redraw flags; invalidation and
// drawing; bounds.
#include "objects/objservices.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "axes/axes_accessors.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "figure/displaymgr.h"
#include "objects/forward_calls.h"
#include "platform/ox.h"
#include "platform/wm/drawing.h"
#include "platform/wm/window.h"
#include "plot/line.h"
#include "plot/surface.h"

// ---- tree queries -------------------------------------------------------------------

GObject* ggo_parent(const GObject* object) { return goParentObject(object); }

OXInterface* ggo_children(const GObject* object)
{
    // A null object and an object without an interface both give an empty ring, so loops over the
    // children simply run zero times.
    return object && object->oxi ? oxiGetChildren(object->oxi) : nullptr;
}

PXInterface* ggo_oxi(const GObject* object) { return object ? object->oxi : nullptr; }

// Replaces the interface the object holds. The new hold is taken before the old one is given back,
// and the field is already switched when the release runs, so whatever that release sets off reads
// the new interface.
void sgo_oxi(GObject* object, PXInterface* iface)
{
    if (!object || object->oxi == iface)
        return;
    oxiGetReference(iface);
    PXInterface* old = object->oxi;
    object->oxi = iface;
    oxiReleaseReference(old);
}

GObject* get_parent_figure(GObject* object)
{
    for (GObject* o = object; o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

// The walk starts at the parent, while get_parent_figure starts at the object itself: an axes
// passed in is not its own answer.
GObject* get_parent_axes(GObject* object)
{
    for (GObject* o = goParentObject(object); o; o = goParentObject(o))
        if (goIsA(o, AXES_object))
            return o;
    return nullptr;
}

GObject* get_parent_root(GObject* object)
{
    GObject* root = get_root_object();
    // The root is recognised by pointer, so a detached object, whose chain of parents ends before
    // reaching it, answers null.
    for (GObject* o = object; o; o = goParentObject(o))
        if (o == root)
            return root;
    return nullptr;
}

bool IsClassGraphicalComponent(int32_t classNumber)
{
    // The range is open below and closed above: axes is out, image is in. It rests on the order of
    // the class numbers, and while AXES_object is negative no class qualifies.
    return classNumber >= 0 && AXES_object >= 0 && classNumber > AXES_object && classNumber <= IMAGE_object;
}

// ---- tree visitors ------------------------------------------------------------------------

namespace {

// The children of an object, held, in sibling order; released by the destructor.
class HeldChildren {
public:
    // The ring is walked once, before a visitor can change it, and each child found is referenced.
    // Children added later are not in the list.
    explicit HeldChildren(const GObject* object)
    {
        for (OXInterface* c = ggo_children(object); c; c = oxiGetNextSibling(c)) {
            oxiGetReference(c);
            fKids.push_back(c);
        }
    }
    ~HeldChildren()
    {
        for (OXInterface* c : fKids)
            oxiReleaseReference(c);
    }
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;

    // The object of the i-th child while it is still a live child of parent.
    GObject* at(size_t i, const GObject* parent) const
    {
        OXInterface* c = fKids[i];
        // An index stays valid when its child goes away: the slot answers null and the loop skips
        // it. The parent comparison also drops a child moved under another object since the list
        // was made.
        if (oxiIsDestroyed(c) || !parent || oxiGetParent(c) != parent->oxi)
            return nullptr;
        return oxiGetObject(c);
    }
    size_t size() const { return fKids.size(); }

private:
    std::vector<OXInterface*> fKids;
};

// A true answer from a nested call is passed straight up through the levels, so no later sibling
// is visited, and the holds are given back on the way out.
bool eachNode(GObject* object, goNodeFcn fcn, void* data)
{
    if (fcn(object, data))
        return true;
    HeldChildren kids(object);
    for (size_t i = 0; i < kids.size(); ++i)
        if (GObject* c = kids.at(i, object))
            if (eachNode(c, fcn, data))
                return true;
    return false;
}

} // namespace

// The starting object is not passed to fcn. The children of c are listed after fcn has run on c,
// so children that fcn adds to c are visited too.
void to_all_in_family_tree(GObject* object, goFamilyFcn fcn, void* a, void* b)
{
    if (!object)
        return;
    HeldChildren kids(object);
    for (size_t i = 0; i < kids.size(); ++i)
        if (GObject* c = kids.at(i, object)) {
            fcn(c, a, b);
            to_all_in_family_tree(c, fcn, a, b);
        }
}

bool goToEachNodeInTree(double handle, goNodeFcn fcn, void* data)
{
    GObject* object = handle2pointer(handle);
    return object && fcn && eachNode(object, fcn, data);
}

bool goToEachUserDataInTree(double handle, goUserDataFcn fcn, void* data)
{
    // This record lives on the stack, which is enough because the walk ends before the function
    // returns. The lambda captures nothing, so it converts to a plain goNodeFcn and reaches the
    // record through its data pointer.
    struct Visit {
        goUserDataFcn fcn;
        void* data;
    } visit{fcn, data};
    return fcn && goToEachNodeInTree(
                      handle,
                      [](GObject* o, void* v) {
                          auto* vv = static_cast<Visit*>(v);
                          return vv->fcn(o->userData, vv->data) || vv->fcn(o->applicationData, vv->data);
                      },
                      &visit);
}

// ---- the redraw flags ----------------------------------------------------------------------

namespace {
// A one-shot permission: invalidate switches it off once an erase-mode object has used it.
// gDrawNow stays as goSetDrawNow left it.
bool gEraseNow = false;
bool gDrawNow = false;
} // namespace

bool goEraseNowIsOn() { return gEraseNow; }
void goSetEraseNow(bool on) { gEraseNow = on; }
bool goDrawNowIsOn() { return gDrawNow; }
void goSetDrawNow(bool on) { gDrawNow = on; }

// ---- invalidation and drawing ------------------------------------------------------------------

namespace {

int eraseModeOf(const GObject* o) { return static_cast<int>(o->flags & goFLAG_ERASEMODE); }
bool isVisible(const GObject* o) { return (o->flags & goFLAG_VISIBLE) != 0; }

// The figure is filled in even when the answer is null, and may then be null itself.
WindowRecord* figureWindowOf(GObject* object, GObject** figure)
{
    GObject* f = get_parent_figure(object);
    if (figure)
        *figure = f;
    return f ? gf_window(f) : nullptr;
}

// The intersection of two rectangles; false when it is empty.
bool intersect(const Rect& a, const Rect& b, Rect* out)
{
    Rect r{a.top > b.top ? a.top : b.top, a.left > b.left ? a.left : b.left,
           a.bottom < b.bottom ? a.bottom : b.bottom, a.right < b.right ? a.right : b.right};
    // Rectangles that merely share an edge do not intersect: a bottom of 10 against a top of 10
    // gives r.top equal to r.bottom, and out is left untouched.
    if (r.top >= r.bottom || r.left >= r.right)
        return false;
    *out = r;
    return true;
}

void invalidateNormally(GObject* o, GObject* figure, WindowRecord* window)
{
    // The mark keeps an object from adding its area twice; sgo_bounds and goValidateDescendents
    // clear it. An area that is clipped away returns before the mark is set, so the next call
    // tests it again.
    if (!isVisible(o) || o->invalidated)
        return;
    Rect region = o->bounds;
    GObject* axes = get_parent_axes(o);
    if (axes && (o->flags & goFLAG_CLIPPING)) {
        Rect clipped;
        if (!intersect(region, axes->bounds, &clipped))
            return;
        region = clipped;
    }
    // Widening comes after clipping, so the marker margin may reach beyond the axes bounds.
    GO_WidenForMarkers(o, &region);
    gf_AddUpdateRect(figure, region);
    gf_CauseExpose(window);
    o->invalidated = 1;
}

void invalidate(GObject* o, GObject* figure, WindowRecord* window)
{
    if (goIsA(o, UIMENU_object))
        return;
    const int erase = eraseModeOf(o);
    bool normal = true;
    // A pending expose sends an erase-mode object down the normal path. Otherwise, with erase-now
    // off, its area is not added at all. With erase-now on but GO_CanDrawNow refusing, normal
    // stays true and the flag stays on.
    if (erase != 0 && !gf_ExposePending(window)) {
        if (!gEraseNow) {
            normal = false;
        } else if (!isVisible(o)) {
            gEraseNow = false;
            normal = false;
        } else if (GO_CanDrawNow(o)) {
            // In mode 3 nothing is drawn, yet the flag is used up all the same.
            if (erase != 3) {
                // The object drawn over itself: in the background colour, or in
                // exclusive-or, which takes the old picture away. The one colour
                // serves both draw-mode calls.
                ColorPtr background = create_ColorPtr();
                if (ColorPtr under = GO_BackgroundColor(o))
                    set_ColorPtr_rgb(background, get_ColorPtr_red(under), get_ColorPtr_green(under),
                                     get_ColorPtr_blue(under));
                // Read before drawing, so that afterwards the figure can be looked up by handle
                // and compared by pointer first; gf_window(figure) is reached only when that
                // comparison holds.
                const double figureHandle = figure->header.handle;
                wm_SetDrawMode(window, erase, background);
                try {
                    renderAnimatedObject(o);
                } catch (...) {
                    if (handle2pointer(figureHandle) == figure && gf_window(figure) == window)
                        wm_SetDrawMode(window, 0, background);
                    destroy_ColorPtr(background);
                    throw;
                }
                if (handle2pointer(figureHandle) == figure && gf_window(figure) == window)
                    wm_SetDrawMode(window, 0, background);
                destroy_ColorPtr(background);
            }
            gEraseNow = false;
            normal = false;
        }
    }
    if (normal)
        invalidateNormally(o, figure, window);
    // The area of a figure stands for its contents, so its descendants are neither added nor
    // marked.
    if (goIsA(o, FIGURE_object))
        return;
    HeldChildren kids(o);
    for (size_t i = 0; i < kids.size(); ++i)
        if (GObject* c = kids.at(i, o))
            invalidate(c, figure, window);
}

} // namespace

void GO_WidenForMarkers(GObject* object, Rect* rect)
{
    int margin = 0;
    if (const SurfaceClassData* d = surfaceData(object)) {
        if (d->marker == mkNONE && !(d->lineWidth > 1.0))
            return;
        margin = d->boundsMargin;
    } else if (const CurveClassData* c = curveData(object)) {
        if (c->marker == mkNONE && !(c->lineWidth > 1.0))
            return;
        margin = c->boundsMargin;
    }
    if (!rect || margin <= 0)
        return;
    // Saturated: bounds may already lie at the ends of the int range.
    auto widen = [margin](int32_t v, int sign) {
        // Computed in 64 bits and clamped: with a margin of 6, a left of 10 becomes 4 and a right
        // of 30 becomes 36, while a left of INT32_MIN + 2 stops at INT32_MIN instead of wrapping.
        const int64_t w = static_cast<int64_t>(v) + sign * static_cast<int64_t>(margin);
        return static_cast<int32_t>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
    };
    rect->left = widen(rect->left, -1);
    rect->top = widen(rect->top, -1);
    rect->right = widen(rect->right, 1);
    rect->bottom = widen(rect->bottom, 1);
}

void GO_InvalObject(GObject* object)
{
    if (!object || goIsA(object, UIMENU_object))
        return;
    GObject* figure = nullptr;
    WindowRecord* window = figureWindowOf(object, &figure);
    if (!window)
        return;
    invalidate(object, figure, window);
}

void GO_MarkDirty(GObject* object, int on)
{
    if (!object)
        return;
    if (on)
        object->flags |= goFLAG_DIRTY;
    else
        object->flags &= ~goFLAG_DIRTY;
    if (on && isVisible(object)) {
        if (WindowRecord* window = figureWindowOf(object, nullptr)) {
            // An erase-mode object with no expose pending is drawn here or, with draw-now off,
            // left with its dirty bit set and no expose requested.
            if (eraseModeOf(object) != 0 && !gf_ExposePending(window)) {
                if (gDrawNow && GO_CanDrawNow(object))
                    renderAnimatedObject(object);
            } else {
                set_current_Window(window);
                gf_CauseExpose(window);
            }
        }
    }
    // Other nonzero values mark this object alone. The recursion does not depend on visibility, so
    // the children of a hidden object get their bits too.
    if (on == 1) {
        HeldChildren kids(object);
        for (size_t i = 0; i < kids.size(); ++i)
            if (GObject* c = kids.at(i, object))
                GO_MarkDirty(c, 1);
    }
}

bool GO_CanDrawNow(GObject* object)
{
    GObject* figure = nullptr;
    WindowRecord* window = figureWindowOf(object, &figure);
    if (!window)
        return false;
    // The window becomes current before the remaining tests, so it stays current even when they
    // answer false.
    set_current_Window(window);
    GObject* axes = get_parent_axes(object);
    if ((axes && oxdIsObjectBeingDeleted(axes)) || oxdIsObjectBeingDeleted(figure))
        return false;
    if (gf_ExposePending(window))
        return false;
    return GO_OkToRender(object, 1);
}

// ---- colours ------------------------------------------------------------------------------------------

namespace {

// The figure's background colour: its display record's figure colour.
ColorPtr figureBackgroundColor(GObject* figure) { return figure ? gf_FigureColorPtr(figure) : nullptr; }

} // namespace

ColorPtr GO_BackgroundColor(GObject* object)
{
    if (!object || goIsA(object, ROOT_object) || goIsA(object, UIMENU_object))
        return nullptr;
    GObject* figure = get_parent_figure(object);
    if (goIsA(object, FIGURE_object) || goIsA(object, UICONTROL_object))
        return figureBackgroundColor(figure);
    if (goIsA(object, AXES_object)) {
        ColorPtr c = get_axis_color(object);
        return c ? c : figureBackgroundColor(figure);
    }
    GObject* axes = get_parent_axes(object);
    // A hidden axes, or one whose colour is null, falls through to the figure's colour.
    if (axes && isVisible(axes))
        if (ColorPtr c = get_axis_color(axes))
            return c;
    return figureBackgroundColor(figure);
}

ColorPtr GO_ContrastColor(GObject* object)
{
    GObject* figure = get_parent_figure(object);
    if (!figure)
        return nullptr;
    ColorPtr bg = GO_BackgroundColor(object);
    // Pure green gives 0.6 and so black; pure red gives 0.3 and so white. With no background the
    // sum is 0 and white is chosen.
    const double luma =
        bg ? 0.3 * get_ColorPtr_red(bg) + 0.6 * get_ColorPtr_green(bg) + 0.1 * get_ColorPtr_blue(bg) : 0.0;
    return luma > 0.5 ? gf_BlackColorPtr(figure) : gf_WhiteColorPtr(figure);
}

// ---- bounds -----------------------------------------------------------------------------------------

bool ggo_dirty(const GObject* object) { return object && (object->flags & goFLAG_DIRTY); }
// Unlike ggo_dirty, the bounds accessors need a non-null object.
Rect ggo_bounds(const GObject* object) { return object->bounds; }

void sgo_bounds(GObject* object, const Rect& bounds)
{
    object->bounds = bounds;
    object->plainBounds = bounds;
    // Clearing the mark lets the next GO_InvalObject add the area just stored.
    object->invalidated = 0;
}

Rect ggo_plainbounds(const GObject* object) { return object->plainBounds; }
void sgo_plainbounds(GObject* object, const Rect& bounds) { object->plainBounds = bounds; }

void goValidateDescendents(GObject* object)
{
    if (!object)
        return;
    // Cleared separately because to_all_in_family_tree leaves out its starting object.
    object->invalidated = 0;
    to_all_in_family_tree(object, [](GObject* o, void*, void*) { o->invalidated = 0; }, nullptr, nullptr);
}
