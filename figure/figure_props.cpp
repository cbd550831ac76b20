// The getters and setters of the figure's plain properties: callbacks, strings,
// Color, the handle properties (CurrentAxes, CurrentMenu, CurrentObject,
// Parent), the on/off and enumerated switches, Renderer and RendererMode,
// Visible, and the host-array properties PrintTemplate and WaitStatus.
//
// Setters only store (and invalidate where the picture changes); what must
// reach the native window is done by the display manager's post-set listeners.
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_records.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/forward_calls.h"
#include "objects/propdatatype.h"
#include "objects/propengine_fwd.h"
#include "platform/sv.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"

namespace {

// Replaces a stored callback with a new reference to the given one.
void replaceCallback(MCallback*& slot, void* value)
{
    // The copy is made and tested before the old callback is destroyed, so a failed copy raises
    // the error with the slot still holding its previous callback.
    const auto* cb = static_cast<const MCallback*>(value);
    MCallback* copy = cb ? CopyMCallback(cb) : nullptr;
    // A null result counts as a failure only when there was something to copy; a null value is a
    // valid request to clear the slot.
    if (cb && !copy)
        nxErrMsg(18);
    DestroyMCallback(slot);
    slot = copy;
}

// Replaces a stored string with a copy (null for empty).
void replaceText(char*& slot, void* value)
{
    // Null and "" both end up as a null slot, so a getter returns null for a string that was set
    // to "". Copying before freeing also allows text to point into the slot's own string.
    const char* text = static_cast<const char*>(value);
    char* copy = (text && *text) ? utStrdup(text) : nullptr;
    if (text && *text && !copy)
        nxErrMsg(18);
    utFree(slot);
    slot = copy;
}

// Same order as in the two helpers above: copy first, then destroy, so that passing the stored
// array back in is harmless. Null empties the slot.
void replaceArray(nxArray*& slot, void* value)
{
    nxArray* copy = value ? nxCreateSharedCopyNotOnArrayList(static_cast<const nxArray*>(value)) : nullptr;
    nxDestroyArray(slot);
    slot = copy;
}

// The figure that holds an object (the object itself for a figure), or null.
GObject* figureOf(GObject* object)
{
    // The walk starts at the object itself and climbs the parents. An object inside an axes is
    // thus found through the axes, while one with no figure above it, such as the root, runs off
    // the top and gives null.
    for (GObject* o = object; o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

GObject* resolveHandleValue(const nxArray* value)
{
    // Only a numeric array of exactly one element is looked up. The empty array therefore gives
    // null here as well, and converters that accept [] must test for it before calling.
    if (!value || nxIsChar(value) || !nxIsNumeric(value) || nxGetNumberOfElements(value) != 1)
        return nullptr;
    return handle2pointer(nxGetScalar(value));
}

} // namespace

void figure_releaseText(void* value) { utFree(value); }

// ---- callbacks ---------------------------------------------------------------------------------------

#define FIG_CALLBACK(Name, field)                                                            \
    void* figure_get_##Name(GObject* o, const PropRecord*) { return figureData(o)->field; }  \
    void figure_set_##Name(GObject* o, void* v, const PropRecord*) { replaceCallback(figureData(o)->field, v); }

// Each line generates a getter and setter pair. The getter returns the pointer the figure owns,
// valid until the next set; the setter stores its own copy, so the caller keeps ownership of what
// it passed.
FIG_CALLBACK(HelpFcn, helpFcn)
FIG_CALLBACK(CloseRequestFcn, closeRequestFcn)
FIG_CALLBACK(KeyPressFcn, keyPressFcn)
FIG_CALLBACK(ResizeFcn, resizeFcn)
FIG_CALLBACK(WindowButtonDownFcn, windowButtonDownFcn)
FIG_CALLBACK(WindowButtonMotionFcn, windowButtonMotionFcn)
FIG_CALLBACK(WindowButtonUpFcn, windowButtonUpFcn)
#undef FIG_CALLBACK

void figure_init_CloseRequestFcn(PropRecord* r)
{
    // The callback is made once, on the first call, and lives in a static because the record keeps
    // only the pointer.
    static MCallback* factory = StringToMCallback("closereq");
    r->factoryPointer = factory;
}

// ---- strings -----------------------------------------------------------------------------------------

#define FIG_TEXT(Name, field)                                                               \
    void* figure_get_##Name(GObject* o, const PropRecord*) { return figureData(o)->field; } \
    void figure_set_##Name(GObject* o, void* v, const PropRecord*) { replaceText(figureData(o)->field, v); }

// These setters go through replaceText, so clearing a name and setting it to "" leave the same
// state.
FIG_TEXT(HelpTopicMap, helpTopicMap)
FIG_TEXT(Name, name)
FIG_TEXT(FileName, fileName)
#undef FIG_TEXT

// ---- plain switches -------------------------------------------------------------------------------------

#define FIG_INT(Name, field, store)                                                         \
    int figure_get_##Name(GObject* o, const PropRecord*) { return figureData(o)->field; }   \
    void figure_set_##Name(GObject* o, int v, const PropRecord*) { figureData(o)->field = store; }

FIG_INT(DoubleBuffer, doubleBuffer, static_cast<uint8_t>(v ? 1 : 0))
FIG_INT(InvertHardcopy, invertHardcopy, v ? 1 : 0)
FIG_INT(MenuBar, menuBar, v)
FIG_INT(ToolBar, toolBar, v)
FIG_INT(MinColormap, minColormap, v)
FIG_INT(NextPlot, nextPlot, v)
FIG_INT(NumberTitle, numberTitle, v ? 1 : 0)
FIG_INT(Renderer, renderer, v)
FIG_INT(RendererMode, rendererMode, v ? 1 : 0)
FIG_INT(Resize, resize, v ? 1 : 0)
FIG_INT(SelectionType, selectionType, v)
FIG_INT(ShareColors, shareColors, static_cast<uint8_t>(v ? 1 : 0))
FIG_INT(WindowStyle, windowStyle, v)
#undef FIG_INT

// IntegerHandle stores the byte; the handle itself follows through the display
// manager's post-set listener.
int figure_get_IntegerHandle(GObject* o, const PropRecord*) { return figureData(o)->integerHandle; }
void figure_set_IntegerHandle(GObject* o, int v, const PropRecord*)
{
    // Any nonzero value is stored as 1, so the byte reads back as 0 or 1 whatever was passed.
    figureData(o)->integerHandle = static_cast<uint8_t>(v ? 1 : 0);
}

int figure_get_BackingStore(GObject* o, const PropRecord*) { return figureData(o)->backingStore; }
void figure_set_BackingStore(GObject* o, int v, const PropRecord*)
{
    // Without a figure display the switch stays off: setting 1 then stores 0, and the getter
    // reports 0 rather than the requested value.
    figureData(o)->backingStore = (v && DisplayFigure()) ? 1 : 0;
}

// ---- Color -------------------------------------------------------------------------------------------------

void* figure_get_Color(GObject* o, const PropRecord*) { return figureData(o)->color; }
void figure_set_Color(GObject* o, void* v, const PropRecord*)
{
    FigureData* d = figureData(o);
    ColorPtr c = static_cast<ColorPtr>(v);
    // An equal colour returns early, which spares the figure a needless invalidation. Past this
    // point the new copy is made before the old colour is destroyed, and the figure is invalidated
    // last, when the new colour is in place.
    if (suIsSameColor(d->color, c))
        return;
    ColorPtr copy = copy_ColorPtr(c);
    destroy_ColorPtr(d->color);
    d->color = copy;
    GO_InvalObject(o);
}

void figure_init_Color(PropRecord* r)
{
    // One colour object serves as the factory value for the whole process; the record only points
    // to it.
    static ColorPtr factory = create_ColorPtr();   // black
    r->factoryPointer = factory;
}

// ---- handles --------------------------------------------------------------------------------------------------

// A negative handle reads as [].
nxArray* figureHandleOrEmpty_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                       const void* valueAddress, const EnumStrs*)
{
    // The number comes from the object if there is one, otherwise from the address of a default
    // value, otherwise it is -1. So with neither source the result is [], while a handle of 0 is
    // still returned as a scalar because only negative values count as none.
    const double h = object ? goGetDoubleProp(record, object)
                            : (valueAddress ? *static_cast<const double*>(valueAddress) : -1.0);
    return h < 0 ? nxCreateDoubleMatrix(0, 0) : nxCreateDoubleScalar(h);
}

// [] for none, or the handle of this figure or of an object inside it (for a
// default, of a figure or an object inside one); anything else, the root
// included, is a bad value.
int Matrix_to_figureHandleOrEmpty(const nxArray* value, GObject* object, const PropRecord* record,
                                  DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    // -1 is the stored form of [], matching the reading direction, which turns negative numbers
    // into an empty matrix.
    double h = -1.0;
    if (!nxIsEmpty(value)) {
        GObject* target = resolveHandleValue(value);
        GObject* holder = target ? figureOf(target) : nullptr;
        // With an object, the holder must be that very figure: a handle from figure 2 is refused
        // for figure 1. For a default there is no figure to compare with, so any holder will do.
        if (!holder || (object && holder != object))
            return propCONVERT_BAD;
        h = target->header.handle;
    }
    // With an object the value goes through the property record to its setter; without one it is
    // kept as a default under defaultName.
    if (object)
        goSetDoubleProp(record, object, h);
    else
        goStoreDoubleDefault(defaultName, h, defaults);
    return propCONVERT_OK;
}

// Reading can change the figure. The setter does no checks, so the stored handle is tested here:
// it must resolve to a visible axes that is a direct child of this figure. If not, the first
// visible axes child is taken and stored, or -1 if there is none. An axes that was replaced
// because it was hidden does not become current again merely by being shown.
double figure_get_CurrentAxes(GObject* o, const PropRecord*)
{
    FigureData* d = figureData(o);
    GObject* stored = d->currentAxes >= 0 ? handle2pointer(d->currentAxes) : nullptr;
    if (stored && goIsA(stored, AXES_object) && goParentObject(stored) == o && goIsHandleVisible(stored))
        return stored->header.handle;
    GObject* first = goFindVisibleChildOfClass(o, AXES_object);
    d->currentAxes = first ? first->header.handle : -1.0;
    return d->currentAxes;
}
void figure_set_CurrentAxes(GObject* o, double v, const PropRecord*) { figureData(o)->currentAxes = v; }

nxArray* figureCurrentAxes_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode* defaults,
                                     const void* valueAddress, const EnumStrs* table)
{
    return figureHandleOrEmpty_to_Matrix(record, object, defaults, valueAddress, table);
}

// Unlike the other handle converters, this one raises an error with a specific message for each
// kind of wrong handle instead of returning propCONVERT_BAD. [] is accepted and stored as -1,
// after which the getter looks for an axes at the next read.
int Matrix_to_figureCurrentAxes(const nxArray* value, GObject* object, const PropRecord* record,
                                DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    double h = -1.0;
    if (!nxIsEmpty(value)) {
        GObject* target = resolveHandleValue(value);
        if (!target)
            nxErrMsgTxt("Argument specifed must be a valid axes handle");
        if (!goIsA(target, AXES_object))
            nxErrMsgTxt("%s handle passed to 'CurrentAxes' property - valid axes handle required",
                        goClassName(target));
        // The parent is compared only when a figure is given; a default is checked for class
        // alone. The axes must be a direct child, the same condition the getter applies, otherwise
        // the value would be dropped at the next read.
        if (object && goParentObject(target) != object)
            nxErrMsgTxt("Axes must be an existing child of figure");
        h = target->header.handle;
    }
    if (object)
        goSetDoubleProp(record, object, h);
    else
        goStoreDoubleDefault(defaultName, h, defaults);
    return propCONVERT_OK;
}

double figure_get_CurrentMenu(GObject* o, const PropRecord*)
{
    const double h = figureData(o)->currentMenu;
    GObject* target = h >= 0 ? handle2pointer(h) : nullptr;
    // A hidden menu reads as -1, but the stored handle is left alone, so it is reported again once
    // the menu becomes visible.
    if (target && !goIsHandleVisible(target))
        return -1.0;
    return h;
}
void figure_set_CurrentMenu(GObject* o, double v, const PropRecord*) { figureData(o)->currentMenu = v; }

// A uimenu of this figure, or the figure itself; anything else is a bad value.
int Matrix_to_figureCurrentMenu(const nxArray* value, GObject* object, const PropRecord* record,
                                DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    // There is no branch for [] here: an empty array has no single element, resolves to null and
    // is a bad value.
    GObject* target = resolveHandleValue(value);
    if (!target)
        return propCONVERT_BAD;
    if (object) {
        // The menu may sit at any depth, since figureOf climbs through parent menus to the figure.
        const bool ok = target == object || (goIsA(target, UIMENU_object) && figureOf(target) == object);
        if (!ok)
            return propCONVERT_BAD;
        goSetDoubleProp(record, object, target->header.handle);
    } else {
        // A default belongs to no particular figure, so only the class can be tested: any uimenu
        // or any figure passes.
        if (!goIsA(target, UIMENU_object) && !goIsA(target, FIGURE_object))
            return propCONVERT_BAD;
        goStoreDoubleDefault(defaultName, target->header.handle, defaults);
    }
    return propCONVERT_OK;
}

// This getter only masks. A handle that no longer resolves or is hidden reads as -1, yet the field
// keeps its value, and no substitute is searched for as in the getter of CurrentAxes.
double figure_get_CurrentObject(GObject* o, const PropRecord*)
{
    const double h = figureData(o)->currentObject;
    GObject* target = h >= 0 ? handle2pointer(h) : nullptr;
    return (target && goIsHandleVisible(target)) ? h : -1.0;
}
void figure_set_CurrentObject(GObject* o, double v, const PropRecord*) { figureData(o)->currentObject = v; }

// The parent is read from the object tree, not from a field of the figure data, so it cannot
// disagree with the tree.
double figure_get_Parent(GObject* o, const PropRecord*)
{
    GObject* p = goParentObject(o);
    return p ? p->header.handle : -1.0;
}
void figure_set_Parent(GObject* o, double v, const PropRecord*)
{
    GObject* p = handle2pointer(v);
    // A handle that resolves to nothing is ignored, and setting the present parent again does not
    // call goSetParent.
    if (p && goParentObject(o) != p)
        goSetParent(o, p);
}

// A figure's parent is the root.
int Matrix_to_figureParent(const nxArray* value, GObject* object, const PropRecord* record,
                           DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    // [] and non-scalars resolve to null and are refused together with handles of any class but
    // the root.
    GObject* target = resolveHandleValue(value);
    if (!target || !goIsA(target, ROOT_object))
        return propCONVERT_BAD;
    if (object)
        goSetDoubleProp(record, object, target->header.handle);
    else
        goStoreDoubleDefault(defaultName, target->header.handle, defaults);
    return propCONVERT_OK;
}

// ---- Visible ---------------------------------------------------------------------------------------------------

void figureStoreVisible(GObject* figure, bool on)
{
#if __has_include("objects/commonprops.h")
    sgo_Visible(figure, on);
#else
    // This branch is compiled when the common property header is absent. It acts only on a real
    // change: GO_InvalObject runs while the flag still has its old value, then the flag is
    // switched and the object marked dirty, for hiding as well as for showing.
    const bool now = (figure->flags & goFLAG_VISIBLE) != 0;
    if (now == on)
        return;
    GO_InvalObject(figure);
    if (on)
        figure->flags |= goFLAG_VISIBLE;
    else
        figure->flags &= ~goFLAG_VISIBLE;
    figure->flags |= goFLAG_DIRTY;
#endif
}

int figure_get_Visible(GObject* o, const PropRecord*) { return (o->flags & goFLAG_VISIBLE) ? 1 : 0; }
void figure_set_Visible(GObject* o, int v, const PropRecord*) { set_figure_visible(o, v); }

// The property setter comes through here too, so both ways of changing visibility obey the same
// display rule.
void set_figure_visible(GObject* figure, int on)
{
    // Called only for its check of the object; the returned data is not needed.
    figureDataChecked(figure);
    // Without a figure display every request becomes a request to hide. This must precede the next
    // test: on = 1 for a figure already flagged visible then turns into 0 and clears the flag
    // instead of returning early.
    if (!DisplayFigure())
        on = 0;
    if (on && (figure->flags & goFLAG_VISIBLE))
        return;
    figureStoreVisible(figure, on != 0);
}

// ---- host arrays -------------------------------------------------------------------------------------------------

void* figure_get_PrintTemplate(GObject* o, const PropRecord*) { return figureData(o)->printTemplate; }
// The figure keeps its own shared copy, and the getter returns that stored array, so it is valid
// only until the next set.
void figure_set_PrintTemplate(GObject* o, void* v, const PropRecord*) { replaceArray(figureData(o)->printTemplate, v); }

int Matrix_to_figurePrintTemplate(const nxArray* value, GObject* object, const PropRecord* record,
                                  DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    // An empty array of any class passes, which is how the template is cleared. The class test is
    // complete here, so no element check is handed on and nullptr is passed in its place.
    if (!nxIsEmpty(value) && !nxIsStruct(value) && !nxIsObject(value))
        return propCONVERT_BAD;
    return goStoreCheckedArray(value, object, record, defaults, defaultName, nullptr);
}

void* figure_get_WaitStatus(GObject* o, const PropRecord*) { return figureData(o)->waitStatus; }
// The value is stored without a test of class or size, and null leaves the status empty.
void figure_set_WaitStatus(GObject* o, void* v, const PropRecord*) { replaceArray(figureData(o)->waitStatus, v); }
