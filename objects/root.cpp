// The root object: its creation and destruction, RootData, its 23 own property
// records with their getters and setters, the database-updated flag and its
// listeners, the device font cache and the root queries.
//
// Divisions: process-wide state; the device font cache; the record functions;
// the record table; creation and destruction; the database-updated flag; root
// queries.
#include "objects/root.h"

#include <cctype>
#include <cstring>

#include "figure/displaymgr.h"
#include "include/tqpx_access.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/listener_records.h"
#include "objects/propengine_fwd.h"
#include "objects/units.h"
#include "objects/valuetypes.h"
#include "platform/nuj.h"
#include "platform/prtfmt.h"
#include "platform/sv.h"
#include "platform/wm/callback.h"
#include "platform/ws.h"

// ---- process-wide state -------------------------------------------------------------

namespace {

// Null until newRootObject has the class data and the window in place, and null again once
// rootDestroy has run. The functions below that start from gRoot test for null, so a call before
// creation or after destruction does nothing or returns an empty answer.
GObject* gRoot = nullptr;
bool gRootMade = false;            // set once the root is made; never cleared
// Cleared after the function table and the property table are both built, so an error in between
// leaves the set-up to be done by a later call.
bool gClassSetUpPending = true;    // the first-time class set-up
GOClassFcns* gRootClassFcns = nullptr;
ClassPropTable gRootClassTable = {};
// Kept outside RootData because newRootObject needs the cache for the root window before gRoot is
// set, and pxTerminate still asks for it after the root is deleted.
utSet* gDeviceFontCache = nullptr;
// Held here rather than in RootData, so it can be read with no root and outlives the root's
// destruction.
bool gAutomaticFileUpdates = true;

// Does not compare with gRoot, since creation and destruction work on an object that is not, or no
// longer, published there. The argument must be a root: the cast is unchecked. Most property
// getters and setters dereference the result directly, so they need a root whose class data is in
// place.
RootData* rd(GObject* root) { return root ? static_cast<RootData*>(root->classData) : nullptr; }

} // namespace

// Unlike rd, this accepts just the published root, so passing some other object gives null instead
// of a wrong cast.
RootData* rootData(GObject* root) { return root && root == gRoot ? rd(root) : nullptr; }
GObject* get_root_object() { return gRoot; }
bool rootAutomaticFileUpdates() { return gAutomaticFileUpdates; }

// ---- the device font cache -------------------------------------------------------------------

utSet* get_device_font_cache()
{
    if (!gDeviceFontCache) {
        gDeviceFontCache = utCreateSet();
        if (!gDeviceFontCache)
            nxErrMsg(18);
    }
    return gDeviceFontCache;
}

// Drops the pointer without freeing the set. Call it once the set has been destroyed elsewhere;
// otherwise get_device_font_cache would go on handing out a dead pointer.
void rootForgetDeviceFontCache() { gDeviceFontCache = nullptr; }

// Runs when the fixed-width font name or the pixels per inch change, and as the root class's
// UpdateScreenResolution. Pointers to the old cache are dead after this call, so fetch the cache
// again instead of keeping it.
void rootRebuildDeviceFontCache(GObject* root)
{
    RootData* d = rd(root);
    if (!d)
        return;
    // The new set is made before the old one is destroyed, so running out of memory raises with
    // the old cache still in use.
    utSet* fresh = utCreateSet();
    if (!fresh)
        nxErrMsg(18);
    uiDestroyDeviceFontCache(gDeviceFontCache);
    gDeviceFontCache = fresh;
    // A point is 1/72 inch, so 96 pixels per inch gives 96 / 72 = 1.333 pixels per point.
    ws_SetScreenPixelsPerPoint(d->screenPixelsPerInch / 72.0);
    wm_SetFontCache(d->rootWindow, gDeviceFontCache);
    // The children come last, because by then the new cache and the new scale are both in place
    // for them to pick up.
    if (root->oxi)
        for (OXInterface* c = oxiGetChildren(root->oxi); c; c = oxiGetNextSibling(c))
            if (GObject* child = oxiGetObject(c))
                GO_UpdateScreenResolutionTree(child);
}

namespace {

void rootUpdateScreenResolution(GObject* root) { rootRebuildDeviceFontCache(root); }

// ---- the record functions -------------------------------------------------------------------
// Getters take (object, record); setters (object, value, record). Pointer
// getters that hand out copies name a release in their record.

char* dupOrRaise(const char* text) { return utStrdup(text ? text : ""); }
// Also releases the Point, RealPoint and RealRect blocks returned by the getters below, not just
// strings: they are plain utMallocWithCheck allocations.
void releaseText(void* p) { utFree(p); }
void releaseArray(void* p) { nxDestroyArray(static_cast<nxArray*>(p)); }

int get_RecursionLimit(GObject*, const PropRecord*) { return inGetMaxFrameCount(); }
void set_RecursionLimit(GObject*, int v, const PropRecord*) { inSetMaxFrameCount(v); }

// Returns the stored string itself, and the record names no release. The pointer stays valid until
// the next set or the root's destruction.
void* get_FixedWidthFontName(GObject* o, const PropRecord*) { return rd(o)->fixedWidthFontName; }
void set_FixedWidthFontName(GObject* o, void* v, const PropRecord*)
{
    // Copied before the old name is freed, so a value that points at the stored name is still
    // readable here.
    char* copy = dupOrRaise(static_cast<const char*>(v));
    utFree(rd(o)->fixedWidthFontName);
    rd(o)->fixedWidthFontName = copy;
    rootRebuildDeviceFontCache(o);
}

// There is no field of its own: the answer is derived from screenDepth, so setting ScreenDepth to
// 1 also turns this property on.
int get_BlackAndWhite(GObject* o, const PropRecord*) { return rd(o)->screenDepth == 1 ? 1 : 0; }
void set_BlackAndWhite(GObject* o, int v, const PropRecord*)
{
    // Turning it off asks the root window for its depth again instead of restoring an earlier
    // ScreenDepth. If the window itself reports 1, the property still reads as on.
    rd(o)->screenDepth = v ? 1 : wm_GetScreenDepth(rd(o)->rootWindow);
}

// Hands out a shared copy, or a new empty array when nothing is stored, so the record's
// releaseArray has something of its own to destroy in both cases.
void* get_CallbackObject(GObject* o, const PropRecord*)
{
    nxArray* stored = rd(o)->callbackObject;
    return stored ? nxCreateSharedCopy(stored) : nxCreateEmpty();
}

void* get_CommandWindowSize(GObject* o, const PropRecord*)
{
    int rows = ioGetNumWindowRows(), cols = ioGetNumWindowColumns();
    // The sizes must fit in int16_t, so they are clamped before the casts: 40000 rows becomes
    // 32767 and -1 becomes 0.
    rows = rows < 0 ? 0 : (rows > 32767 ? 32767 : rows);
    cols = cols < 0 ? 0 : (cols > 32767 ? 32767 : cols);
    rd(o)->commandWindowSize[0] = static_cast<int16_t>(rows);
    rd(o)->commandWindowSize[1] = static_cast<int16_t>(cols);
    auto* p = static_cast<Point*>(utMallocWithCheck(sizeof(Point)));
    p->v = static_cast<int16_t>(rows);
    p->h = static_cast<int16_t>(cols);
    return p;
}

void* get_Language(GObject* o, const PropRecord*) { return rd(o)->language; }
void set_Language(GObject* o, void* v, const PropRecord*) { set_root_Language(o, static_cast<const char*>(v)); }

double get_CurrentFigure(GObject* o, const PropRecord*)
{
    GObject* f = goFindVisibleChildOfClass(o, FIGURE_object);
    return f ? f->header.handle : -1.0;
}
// Makes a figure current by moving it in front of its siblings, so this changes the order of the
// root's children. A handle that resolves to no object is ignored here; the errors are raised in
// Matrix_to_CurrentFigureProp.
void set_CurrentFigure(GObject*, double v, const PropRecord*)
{
    GObject* f = handle2pointer(v);
    if (f && f->oxi)
        oxiMoveInFrontOfSiblings(f->oxi);
}

// CurrentFigure's own conversions: none is [] both ways.
nxArray* CurrentFigureProp_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                     const void* valueAddress, const EnumStrs*)
{
    // With an object the live property is read. Without one the value comes from valueAddress, and
    // if that is null too, -1.0 leads to the 0-by-0 matrix.
    double h = object ? goGetDoubleProp(record, object)
                      : (valueAddress ? *static_cast<const double*>(valueAddress) : -1.0);
    return h < 0 ? nxCreateDoubleMatrix(0, 0) : nxCreateDoubleScalar(h);
}

int Matrix_to_CurrentFigureProp(const nxArray* value, GObject* object, const PropRecord* record,
                                DefaultsNode*, const char*, const EnumStrs*)
{
    // An empty value is accepted but sets nothing, so the current figure stays as it was.
    if (nxIsEmpty(value))
        return propCONVERT_OK;
    // The type and the count are tested before nxGetScalar, so a string or a vector of handles
    // ends in the first error below instead of being read by its first element.
    GObject* target = (nxIsDouble(value) && nxGetNumberOfElements(value) == 1)
                          ? handle2pointer(nxGetScalar(value))
                          : nullptr;
    if (!target)
        nxErrMsgTxt("Argument specifed must be a valid figure handle");
    if (!goIsA(target, FIGURE_object))
        nxErrMsgTxt("%s handle passed to 'CurrentFigure' property - valid figure handle required",
                    goClassName(target));
    // With no object the value is just checked and nothing is stored.
    if (object)
        goSetDoubleProp(record, object, target->header.handle);
    return propCONVERT_OK;
}

int get_Diary(GObject*, const PropRecord*) { return nmIsDiaryEnabled() ? 1 : 0; }
void set_Diary(GObject*, int v, const PropRecord*) { nmDiaryFcn(v ? "on" : "off"); }

void* get_DiaryFile(GObject*, const PropRecord*) { return dupOrRaise(nmGetDiaryFile()); }
void set_DiaryFile(GObject*, void* v, const PropRecord*) { nmSetDiaryFile(static_cast<const char*>(v)); }

int get_Echo(GObject*, const PropRecord*) { return inGetEcho() ? 1 : 0; }
void set_Echo(GObject*, int v, const PropRecord*) { inEcho(v != 0); }

void* get_ErrorMessage(GObject*, const PropRecord*) { return dupOrRaise(nxGetLastErrMsg()); }
void set_ErrorMessage(GObject*, void* v, const PropRecord*) { nxSetLastErrMsg(static_cast<const char*>(v)); }

// The print format code is one above the enumeration value: "short" is 0 here and 1 there,
// "rational" is 9 here and 10 there. The setter adds back the 1 that is taken off here.
int get_Format(GObject*, const PropRecord*) { return GetPrtfmt() - 1; }
void set_Format(GObject*, int v, const PropRecord*) { SetPrtfmt(v + 1); }

// Spacing is read from the newline string itself: "\n" means loose (0), and other contents mean
// compact (1).
int get_FormatSpacing(GObject*, const PropRecord*) { return std::strcmp(GetNewline(), "\n") == 0 ? 0 : 1; }
void set_FormatSpacing(GObject*, int v, const PropRecord*)
{
    // GetNewline returns the live buffer, which is edited in place, so the change takes effect
    // without a further call. The buffer must hold two characters, the newline and the terminator.
    char* nl = GetNewline();
    if (v)
        nl[0] = '\0';
    else
        std::strcpy(nl, "\n");
}

int get_HideUndocumented(GObject* o, const PropRecord*) { return rd(o)->hideUndocumented; }
void set_HideUndocumented(GObject* o, int v, const PropRecord*) { rd(o)->hideUndocumented = v ? 1 : 0; }

int get_More(GObject*, const PropRecord*) { return ioIsMoreOn() ? 1 : 0; }
void set_More(GObject*, int v, const PropRecord*) { ioMoreControl(v ? 0 : 1); }

// The root's positions are screen positions: 1-based, bottom-up pixels against
// the screen rectangle, shown in the root's Units.
static void screenPixelsToUnits(GObject* o, RealRect* r)
{
    // Units code 4 is pixels. The conversion works in place and takes the screen rectangle as its
    // reference.
    convert_numoraRect(r, 4, rd(o)->units, &rd(o)->screenRect);
}

void* get_PointerLocation(GObject* o, const PropRecord*)
{
    int row = 0, col = 0;
    ws_FindPointer(rd(o)->rootWindow, &row, &col);
    // The pointer comes as 0-based rows counted from the top. On a screen 768 pixels high, row 0,
    // column 0 becomes (1, 768), and row 767 becomes y = 768 - 767 = 1.
    RealRect r{static_cast<double>(col) + 1.0, static_cast<double>(ws_ScreenHeight()) - static_cast<double>(row),
               0.0, 0.0};
    screenPixelsToUnits(o, &r);
    auto* p = static_cast<RealPoint*>(utMallocWithCheck(sizeof(RealPoint)));
    p->x = r.x;
    p->y = r.y;
    return p;
}
void set_PointerLocation(GObject* o, void* v, const PropRecord*)
{
    const auto* p = static_cast<const RealPoint*>(v);
    RealRect r{p->x, p->y, 0.0, 0.0};
    // Back to pixels first, because the 1-pixel offset and the vertical flip in the next step hold
    // just for pixels.
    convert_numoraRect(&r, rd(o)->units, 4, &rd(o)->screenRect);
    // The inverse of get_PointerLocation: with height 768, the point (1, 768) gives column 0 and
    // row 0.
    ws_WarpPointer(utDbl2Int(r.x - 1.0), utDbl2Int(static_cast<double>(ws_ScreenHeight()) - r.y));
}

double get_PointerWindow(GObject* o, const PropRecord*)
{
    // Pending events are handled first, so the search for the window under the pointer does not
    // work from an outdated state. Reading this property can therefore run event handling.
    ws_ProcessPendingEvents(-1);
    GObject* figure = get_pointer_figure();
    // When the pointer is over no figure, the answer is the root's own handle, which is 0.
    return figure ? figure->header.handle : o->header.handle;
}

int get_ScreenDepth(GObject* o, const PropRecord*) { return rd(o)->screenDepth; }
void set_ScreenDepth(GObject* o, int v, const PropRecord*)
{
    // Zero asks for the real depth of the root window. Other values are stored as given and
    // override it.
    rd(o)->screenDepth = v == 0 ? wm_GetScreenDepth(rd(o)->rootWindow) : v;
}

double get_ScreenPixelsPerInch(GObject* o, const PropRecord*) { return rd(o)->screenPixelsPerInch; }
void set_ScreenPixelsPerInch(GObject* o, double v, const PropRecord*)
{
    // An unchanged value returns early, which spares a cache rebuild and an update of the whole
    // object tree. A new root holds 0 from its zero fill, so the first positive value does go
    // through.
    if (v == rd(o)->screenPixelsPerInch)
        return;
    rd(o)->screenPixelsPerInch = v;
    rootRebuildDeviceFontCache(o);
}
// The default depends on the display, so it is filled in at run time instead of standing in the
// record table as a constant.
void init_ScreenPixelsPerInch(PropRecord* r) { r->factoryDouble = ws_DefaultScreenPixelsPerInch(); }

void* get_ScreenSize(GObject* o, const PropRecord*)
{
    const Rect& s = rd(o)->screenRect;
    // For a 1024 by 768 screen, left is 0 + 1 = 1, bottom is 768 - 768 + 1 = 1, width is 1024 and
    // height is 768, so in pixels the property reads [1 1 1024 768].
    auto* r = static_cast<RealRect*>(utMallocWithCheck(sizeof(RealRect)));
    *r = RealRect{static_cast<double>(s.left) + 1.0,
                  static_cast<double>(ws_ScreenHeight()) - static_cast<double>(s.bottom) + 1.0,
                  static_cast<double>(s.right) - static_cast<double>(s.left),
                  static_cast<double>(s.bottom) - static_cast<double>(s.top)};
    screenPixelsToUnits(o, r);
    return r;
}

int get_ShowHiddenHandles(GObject* o, const PropRecord*) { return rd(o)->showHiddenHandles; }
void set_ShowHiddenHandles(GObject* o, int v, const PropRecord*) { rd(o)->showHiddenHandles = v ? 1 : 0; }

int get_Units(GObject* o, const PropRecord*) { return rd(o)->units; }
// ScreenSize follows Units, so its framework listeners hear the change: the
// pre-set event carries the size in the new units while Units still holds the
// old ones, the post-set event the same size after the store.
void set_Units(GObject* o, int v, const PropRecord*)
{
    OXInterface* iface = o->oxi;
    // Without a ScreenSize property on a live interface there is nobody to tell, so the store
    // below is all that is needed.
    OXPropInfo* info = oxiIsDestroyed(iface) ? nullptr : iface->getProperty("ScreenSize");
    if (!info) {
        rd(o)->units = v;
        return;
    }
    const Rect& s = rd(o)->screenRect;
    RealRect size{static_cast<double>(s.left) + 1.0, static_cast<double>(ws_ScreenHeight() - s.bottom) + 1.0,
                  static_cast<double>(s.right - s.left), static_cast<double>(s.bottom - s.top)};
    // Converted from pixels straight to the new code v. Reading ScreenSize here instead would
    // still give the size in the old units.
    convert_numoraRect(&size, 4, v, &s);
    // Listeners run arbitrary code and may destroy the interface. The reference keeps it valid for
    // the check between the two events, and it is released on both the normal and the error path.
    oxiGetReference(iface);
    try {
        oxiSendPropertyPreSetEvent(iface, info, &size, 0);
        rd(o)->units = v;
        // The pre-set listeners may have destroyed the interface, in which case the second event
        // is left out.
        if (!oxiIsDestroyed(iface))
            oxiSendPropertyPostSetEvent(iface, info, &size, 0);
    } catch (...) {
        oxiReleaseReference(iface);
        throw;
    }
    oxiReleaseReference(iface);
}

int get_AutomaticFileUpdates(GObject*, const PropRecord*) { return gAutomaticFileUpdates ? 1 : 0; }
void set_AutomaticFileUpdates(GObject*, int v, const PropRecord*) { gAutomaticFileUpdates = v != 0; }

// ---- CallbackObject for the drawing library -------------------------------------------------

nxArray* readCallbackObject()
{
    RootData* d = rd(gRoot);
    return d && d->callbackObject ? nxCreateSharedCopy(d->callbackObject) : nullptr;
}

void writeCallbackObject(const nxArray* value)
{
    RootData* d = rd(gRoot);
    if (!d)
        return;
    // Copied before the old array is destroyed, so writing back the stored array itself still
    // works. The copy has to outlive the current call, hence the variant kept off the array list.
    // A null value clears the stored object.
    nxArray* copy = value ? nxCreateSharedCopyNotOnArrayList(value) : nullptr;
    nxDestroyArray(d->callbackObject);
    d->callbackObject = copy;
}

// The values must stay 0 to 9 in this order, because get_Format and set_Format map them to print
// format codes by adding or subtracting 1.
constexpr EnumStrsEntry kFormatEntries[] = {
    {"short", 0, utENUM_NORMAL, nullptr},  {"long", 1, utENUM_NORMAL, nullptr},
    {"shortE", 2, utENUM_NORMAL, nullptr}, {"longE", 3, utENUM_NORMAL, nullptr},
    {"shortG", 4, utENUM_NORMAL, nullptr}, {"longG", 5, utENUM_NORMAL, nullptr},
    {"hex", 6, utENUM_NORMAL, nullptr},    {"bank", 7, utENUM_NORMAL, nullptr},
    {"+", 8, utENUM_NORMAL, nullptr},      {"rational", 9, utENUM_NORMAL, nullptr},
};
constexpr EnumStrsEntry kFormatSpacingEntries[] = {
    {"loose", 0, utENUM_NORMAL, nullptr},
    {"compact", 1, utENUM_NORMAL, nullptr},
};

} // namespace

// The counts are literals, so they have to be changed together with the entry arrays above.
const EnumStrs rootFormatEnumStrs = {10, kFormatEntries};
const EnumStrs rootFormatSpacingEnumStrs = {2, kFormatSpacingEntries};

// ---- the record table (ORDER root records) -----------------------------------------------------

PropRecord rootOwnRecords[kRootOwnRecordCount] = {
    {.name = "RecursionLimit", .get = get_RecursionLimit, .getConvert = IntProp_to_Matrix, .set = set_RecursionLimit, .setConvert = Matrix_to_NonNegIntProp,
     .flags = 0x3ff, .dataType = pdtInt, .factoryInt = 2147483647},
    {.name = "FixedWidthFontName", .get = get_FixedWidthFontName, .getConvert = StringProp_to_Matrix, .set = set_FixedWidthFontName, .setConvert = Matrix_to_StringProp,
     .flags = 0x3f5, .dataType = pdtString, .factoryText = "Courier"},
    {.name = "BlackAndWhite", .get = get_BlackAndWhite, .set = set_BlackAndWhite, .flags = 0x3f1,
     .status = 5, .dataType = pdtEnum, .factoryInt = 0, .enumStrs = &goOnOffEnumStrs},
    {.name = "CallbackObject", .get = get_CallbackObject, .getConvert = ArrayProp_to_Matrix, .flags = 0x380, .dataType = pdtArray,
     .release = releaseArray},
    {.name = "CommandWindowSize", .get = get_CommandWindowSize, .getConvert = PointProp_to_Matrix, .flags = 0x380,
     .dataType = pdtPoint, .release = releaseText},
    {.name = "Language", .get = get_Language, .getConvert = StringProp_to_Matrix, .set = set_Language, .setConvert = Matrix_to_StringProp, .flags = 0x3f1,
     .dataType = pdtString},
    {.name = "CurrentFigure", .get = get_CurrentFigure, .getConvert = CurrentFigureProp_to_Matrix,
     .set = set_CurrentFigure, .setConvert = Matrix_to_CurrentFigureProp, .flags = 0x381,
     .dataType = pdtHandle},
    {.name = "Diary", .get = get_Diary, .set = set_Diary, .flags = 0x3f1, .dataType = pdtEnum,
     .enumStrs = &goOnOffEnumStrs},
    {.name = "DiaryFile", .get = get_DiaryFile, .getConvert = StringProp_to_Matrix, .set = set_DiaryFile, .setConvert = Matrix_to_StringProp, .flags = 0x3f1,
     .dataType = pdtString, .release = releaseText},
    {.name = "Echo", .get = get_Echo, .set = set_Echo, .flags = 0x3f1, .dataType = pdtEnum,
     .enumStrs = &goOnOffEnumStrs},
    {.name = "ErrorMessage", .get = get_ErrorMessage, .getConvert = StringProp_to_Matrix, .set = set_ErrorMessage, .setConvert = Matrix_to_StringProp, .flags = 0x3f1,
     .dataType = pdtString, .release = releaseText},
    {.name = "Format", .get = get_Format, .set = set_Format, .flags = 0x3f1, .dataType = pdtEnum,
     .enumStrs = &rootFormatEnumStrs},
    {.name = "FormatSpacing", .get = get_FormatSpacing, .set = set_FormatSpacing, .flags = 0x3f1,
     .dataType = pdtEnum, .enumStrs = &rootFormatSpacingEnumStrs},
    {.name = "HideUndocumented", .get = get_HideUndocumented, .set = set_HideUndocumented,
     .flags = 0x3ff, .status = 5, .dataType = pdtEnum, .factoryInt = 1,
     .enumStrs = &goOnOffAliasEnumStrs},
    {.name = "More", .get = get_More, .set = set_More, .flags = 0x3f1, .dataType = pdtEnum,
     .enumStrs = &goOnOffEnumStrs},
    {.name = "PointerLocation", .get = get_PointerLocation, .getConvert = RealPointProp_to_Matrix, .set = set_PointerLocation, .setConvert = Matrix_to_Vector2Prop,
     .flags = 0x3e1, .dataType = pdtRealPoint, .release = releaseText},
    {.name = "PointerWindow", .get = get_PointerWindow, .getConvert = RealProp_to_Matrix, .flags = 0x380, .dataType = pdtHandle},
    {.name = "ScreenDepth", .get = get_ScreenDepth, .getConvert = IntProp_to_Matrix, .set = set_ScreenDepth, .setConvert = Matrix_to_IntProp, .flags = 0x3e1,
     .dataType = pdtInt},
    {.name = "ScreenPixelsPerInch", .get = get_ScreenPixelsPerInch, .getConvert = RealProp_to_Matrix, .set = set_ScreenPixelsPerInch, .setConvert = Matrix_to_PositiveRealProp,
     .flags = 0x3ff, .status = 5, .dataType = pdtReal, .factoryInit = init_ScreenPixelsPerInch},
    {.name = "ScreenSize", .get = get_ScreenSize, .getConvert = PositionRectProp_to_Matrix, .flags = 0x380, .dataType = pdtPositionRect,
     .release = releaseText},
    {.name = "ShowHiddenHandles", .get = get_ShowHiddenHandles, .set = set_ShowHiddenHandles,
     .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 0, .enumStrs = &goOnOffAliasEnumStrs},
    {.name = "Units", .get = get_Units, .set = set_Units, .flags = 0x3f1, .dataType = pdtEnum,
     .enumStrs = &goUnitsNoDataEnumStrs},
    {.name = "AutomaticFileUpdates", .get = get_AutomaticFileUpdates,
     .set = set_AutomaticFileUpdates, .flags = 0x3f1, .status = 4, .dataType = pdtEnum,
     .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
};

// ---- creation and destruction ---------------------------------------------------------------------

namespace {

// The root is never hit by a rectangle test and draws nothing itself, but its class table still
// gets both functions.
bool rootObjectInRect(GObject*, const Rect*) { return false; }
void rootRender(GObject*, int, GOTransformResult*, int) {}

void destroyRootWindow(RootData* d)
{
    WindowRecord* w = d->rootWindow;
    if (!w)
        return;
    // The field is cleared first, so code reached during the teardown finds no root window instead
    // of a half-destroyed one.
    d->rootWindow = nullptr;
    wm_DestroyWindow(w);
    // The methods and the class data are reached through the window record, so wr_Destroy has to
    // come last. The class data is the one-pointer block that newRootObject allocated.
    wm_Destroy(wr_Methods(w));
    utFree(wr_winClsData(w));
    wr_Destroy(w);
}

// Used both as the class's Destroy function and for cleaning up a failed creation. In the second
// case RootData may be partly filled, with its remaining fields still zero.
void rootDestroy(GObject* root)
{
    RootData* d = rd(root);
    if (d) {
        utFree(d->fixedWidthFontName);
        deleteListenerList(d->updateListeners);
        nxDestroyArray(d->callbackObject);
        destroyRootWindow(d);
        utFree(d);
    }
    // From here on rd gives null for this object, so the functions that test its result leave it
    // alone.
    root->classData = nullptr;
    if (gRoot == root)
        gRoot = nullptr;
}

} // namespace

GObject* newRootObject()
{
    if (gRootMade)
        nxErrMsgTxt("There can BE only ONE root object");
    GObject* root = newGObject();
    try {
        if (gClassSetUpPending) {
            gRootClassFcns = newClassFcnTable();
            sfn_Render(gRootClassFcns, rootRender);
            sfn_Destroy(gRootClassFcns, rootDestroy);
            sfn_ObjectInRect(gRootClassFcns, rootObjectInRect);
            sfn_UpdateScreenResolution(gRootClassFcns, rootUpdateScreenResolution);
            rootClassTable();
            gClassSetUpPending = false;
        }
        goSetClassAndInterface(root, ROOT_object);
        // Set before the steps below that can fail, so an attempt that fails after this point also
        // uses up the one allowed root.
        gRootMade = true;
        auto* d = static_cast<RootData*>(utMallocWithCheck(sizeof(RootData)));
        // The zero fill matters: rootDestroy and destroyRootWindow may run before all fields are
        // set, and a null rootWindow tells them there is no window to take down.
        std::memset(d, 0, sizeof(RootData));
        root->classData = d;
        root->ownProps = rootOwnRecords;
        root->ownPropCount = kRootOwnRecordCount;

        // Handle 0 is reserved for the root, so creation stops if it already resolves to a figure.
        if (handle2figure(0.0))
            nxErrMsgTxt("Root handle assignment failed");
        // Handle 0 is bound first, then the handle the object got earlier is given up, and the
        // header is switched to 0 last. Destroying after the switch would remove the new binding
        // instead.
        bind_figure_handle(root, 0);
        destroy_handle(root->header.handle);
        root->header.handle = 0.0;

        // The fields run top, left, bottom, right, so the height comes before the width.
        d->screenRect = Rect{0, 0, ws_ScreenHeight(), ws_ScreenWidth()};
        d->units = 4;
        d->hideUndocumented = 1;
        d->showHiddenHandles = 0;
        d->updateListeners = newUpdateListenerList();
        if (!d->updateListeners)
            nxErrMsg(18);
        d->databaseUpdated = 0;
        WindowMethods* methods = wm_Create();
        WindowRecord* w = nullptr;
        try {
            w = wr_Create(wrROOT_WINDOW, methods, ws_GetRootWindowData(), get_device_font_cache());
        } catch (...) {
            // No window record owns the methods yet, so they are freed here. Once rootWindow is
            // set, destroyRootWindow takes care of them.
            wm_Destroy(methods);
            throw;
        }
        d->rootWindow = w;
        // The window's class data is a small heap block holding the root pointer, not the root
        // itself, so freeing it in destroyRootWindow does not touch the object.
        auto* word = static_cast<GObject**>(utMallocWithCheck(sizeof(GObject*)));
        *word = root;
        swr_winClsData(w, word);
        wm_SetFontCache(w, get_device_font_cache());
        set_current_Window(w);
        d->screenDepth = wm_GetScreenDepth(w);
        d->language[0] = '\0';

        root->classFcns = gRootClassFcns;
        goAttachClassTable(root, &gRootClassTable);
        // Published once the class data, window, function table and property table are ready. The
        // callback-object functions registered below read the root through gRoot.
        gRoot = root;
        displayMgrAttachDisplay(root->header.handle);
        MCallbackRegisterGetCallbackObjectFcn(readCallbackObject);
        MCallbackRegisterSetCallbackObjectFcn(writeCallbackObject);
    } catch (...) {
        gRoot = nullptr;
        // classData is still null if the failure came before it was assigned, and then there is
        // nothing of the root's own to free.
        if (root->classData)
            rootDestroy(root);
        root->classFcns = nullptr;   // the fallback would warn; nothing class-specific is left
        // A copy of the fallback table with an empty Destroy, because rootDestroy has already run.
        // It is static because the object holds a pointer to it while goDestroyOp works.
        static const GOClassFcns quiet = [] {
            GOClassFcns t = *goFallbackClassFcns();
            t.Destroy = [](GObject*) {};
            return t;
        }();
        root->classFcns = &quiet;
        goDestroyOp(root);
        throw;
    }
    return root;
}

void root_RegisterClass()
{
    pxRegisterOXClass(GObject_class, ROOT_object, rootClassTable(), nullptr, nullptr);
}

ClassPropTable* rootClassTable()
{
    // Built on first use and shared afterwards, with the records pointer as the mark that it
    // exists. Class registration and root creation both call this, so their order does not matter.
    if (!gRootClassTable.records)
        goBuildClassPropertyTable(rootOwnRecords, kRootOwnRecordCount, &gRootClassTable);
    return &gRootClassTable;
}

// ---- the database-updated flag -----------------------------------------------------------------------

void markDatabaseUpdated()
{
    // Just raises the flag. The listeners hear of it at the next commit, so many changes in
    // between lead to one notification.
    if (RootData* d = rd(gRoot))
        d->databaseUpdated = 1;
}

void commitAllDatabaseUpdates()
{
    RootData* d = rd(gRoot);
    if (!d || !d->databaseUpdated)
        return;
    // Cleared before the listeners run, so a change that a listener marks stays pending for the
    // next commit instead of being wiped out afterwards.
    d->databaseUpdated = 0;
    fireListenerList(d->updateListeners, 0.0, 0.0, 0, nullptr);
}

// The list belongs to the root, so listeners can be added after newRootObject. With no root,
// nothing is added and no error is raised.
void addDatabaseUpdateListener(UpdateListener* listener)
{
    if (RootData* d = rd(gRoot))
        if (addListenerToList(d->updateListeners, listener) == kListenerNoMemory)
            nxErrMsg(18);
}

// ---- root queries ------------------------------------------------------------------------------------------

const char* get_root_Language(GObject* root)
{
    RootData* d = rd(root);
    return d ? d->language : "";
}

void set_root_Language(GObject* root, const char* text)
{
    RootData* d = rd(root);
    if (!d)
        return;
    if (!text)
        text = "";
    // The comparison ignores case, since the stored name is normally in lower case: with "en_us"
    // stored, setting "EN_US" returns here without another switch.
    if (utStrncmpi(text, d->language, 32) == 0)
        return;
    std::strncpy(d->language, text, 32);
    // strncpy writes no terminator when the text has 32 or more characters, so the 33rd byte is
    // set by hand.
    d->language[32] = '\0';
    // "C" keeps its capital; other names are stored in lower case. The cast to unsigned char is
    // needed because tolower is undefined for negative values other than EOF.
    if (std::strcmp(text, "C") != 0)
        for (char* p = d->language; *p; ++p)
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    // Gets the caller's text with its case and full length, not the shortened lower-case copy.
    ioLanguageSwitcher(text);
}

// Returns the first figure in sibling order and does not test visibility, unlike the CurrentFigure
// getter, which looks for a visible child.
GObject* get_root_CurrentFigureDontCreate(GObject* root)
{
    if (!root || !root->oxi)
        return nullptr;
    for (OXInterface* c = oxiGetChildren(root->oxi); c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c))
            if (goIsA(o, FIGURE_object))
                return o;
    return nullptr;
}

GObject* get_root_CurrentFigure(GObject* root)
{
    if (!root)
        return nullptr;
    if (GObject* f = get_root_CurrentFigureDontCreate(root))
        return f;
    // Makes a figure when there is none, then searches again instead of relying on a result. The
    // answer can still be null if no figure is among the children afterwards.
    pxFigure(0, nullptr, 0, nullptr);
    return get_root_CurrentFigureDontCreate(root);
}

void set_root_CurrentFigureNoRaise(GObject* root, GObject* figure)
{
    if (!root || !figure)
        return;
    // Goes through the property engine with the record found by name, instead of calling
    // set_CurrentFigure directly. The figure's window is not touched here.
    for (PropRecord& r : rootOwnRecords)
        if (std::strcmp(r.name, "CurrentFigure") == 0)
            goSetDoubleProp(&r, root, figure->header.handle);
}

void set_root_CurrentFigure(GObject* root, GObject* object)
{
    if (!goIsA(object, FIGURE_object))
        nxErrMsgTxt("Object must be a figure");
    set_root_CurrentFigureNoRaise(root, object);
    // A figure may have no window yet. It is then current in the sibling order, but the window and
    // visibility steps are left out.
    if (WindowRecord* w = gf_window(object)) {
        set_current_Window(w);
        if (DisplayFigure())
            goSetInt(object, "Visible", 1);   // the setter shows the window and tells the listeners
    }
}

Rect get_root_ScreenRect(GObject* root)
{
    RootData* d = rd(root);
    return d ? d->screenRect : Rect{0, 0, 0, 0};
}

GObject* get_pointer_figure()
{
    WindowRecord* w = ws_FindWindow();
    // The window under the pointer may be of another class, such as the root window, and
    // win_to_figure is meant for figure windows, so the class is checked first.
    if (!w || wr_ObjectClass(w) != wrFIGURE_WINDOW)
        return nullptr;
    return win_to_figure(w);
}
