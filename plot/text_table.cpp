// The text's 19 property records (ORDER text records), their enumeration
// tables, getters and setters. Every setter that changes the picture compares
// with the stored value first, then text_InvalIfDrawable, store,
// text_RedrawIfDrawable. Flags: 0x3ff the usual set; 0x3c1 settable only
// (Editing, the two obsolete font switches); 0x380 read-only (Extent).
#include <cmath>
#include <cstring>

#include "axes/axes.h"
#include "axes/axes_pixels.h"
#include "include/tqpx_framework.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/bridge/pxbridge.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/ws.h"
#include "plot/property_setters.h"
#include "plot/text.h"

namespace {

constexpr int N = utENUM_NORMAL;

// The second field of each row is the code handed to font_set_angle and expected back from
// font_get_angle, so the numbers are part of that contract: "italic" travels as 1.
constexpr EnumStrsEntry kFontAngle[] = {
    {"normal", 0, N, nullptr}, {"italic", 1, N, nullptr}, {"oblique", 2, N, nullptr}};
constexpr EnumStrsEntry kFontWeight[] = {
    {"light", 0, N, nullptr}, {"normal", 1, N, nullptr}, {"demi", 2, N, nullptr}, {"bold", 3, N, nullptr}};
constexpr EnumStrsEntry kHorizontal[] = {{"left", 0, N, nullptr}, {"center", 1, N, nullptr}, {"right", 2, N, nullptr}};
constexpr EnumStrsEntry kVertical[] = {{"top", 0, N, nullptr},
                                       {"cap", 1, N, nullptr},
                                       {"middle", 2, N, nullptr},
                                       {"baseline", 3, N, nullptr},
                                       {"bottom", 4, N, nullptr}};
constexpr EnumStrsEntry kInterpreter[] = {{"tex", 0, N, nullptr}, {"none", 1, N, nullptr}};

// The leading count is written by hand and has to match the rows of its table; a row added above
// without raising the count here would lie outside the stated length.
const EnumStrs kFontAngleStrs = {3, kFontAngle};
const EnumStrs kFontWeightStrs = {4, kFontWeight};
const EnumStrs kHorizontalStrs = {3, kHorizontal};
const EnumStrs kVerticalStrs = {5, kVertical};
const EnumStrs kInterpreterStrs = {2, kInterpreter};

constexpr const char* kNonFunctional = "%s %s is non-functional, and will be removed in a future release";

// The record getters and setters use this result without a null test, so they count on o being a
// live text. The typed setters further down call textData themselves and return on null.
TextClassData* D(GObject* o) { return textData(o); }

// The invalidate, store, redraw pattern around a store.
template <class F>
void change(GObject* o, F store)
{
    // The order matters: the first call still sees the old values, the last one the new. The class
    // data is looked up after the invalidation, just before the store.
    text_InvalIfDrawable(o);
    store(D(o));
    text_RedrawIfDrawable(o);
}

// ---- Clipping, EraseMode ----------------------------------------------------------------------

int get_Clipping(GObject* o, const PropRecord*) { return ggo_clipping(o) ? 1 : 0; }
void set_Clipping(GObject* o, int v, const PropRecord*) { sgo_clipping(o, v != 0); }
int get_EraseMode(GObject* o, const PropRecord*) { return ggo_EraseMode(o); }
void set_EraseMode(GObject* o, int v, const PropRecord*) { sgo_EraseMode(o, v); }

// ---- Color ----------------------------------------------------------------------------------------

void* get_Color(GObject* o, const PropRecord*) { return D(o)->color; }
void set_Color(GObject* o, void* v, const PropRecord*) { set_text_Color(o, static_cast<ColorPtr>(v)); }
void init_White(PropRecord* r)
{
    // Made on the first call and kept for the whole run, because the record holds only the
    // pointer; it must not be freed through factoryPointer.
    static ColorPtr white = plotSetters::rgbColor(1.0, 1.0, 1.0);
    r->factoryPointer = white;
}

// ---- Editing, Extent ------------------------------------------------------------------------------

int get_Editing(GObject* o, const PropRecord*) { return get_text_Editing(o); }
void set_Editing(GObject* o, int v, const PropRecord*) { set_text_Editing(o, v); }


// ---- the font ---------------------------------------------------------------------------------------

int get_FontAngle(GObject* o, const PropRecord*) { return font_get_angle(D(o)->font); }
void set_FontAngle(GObject* o, int v, const PropRecord*)
{
    // Setting the angle already in force returns without touching the window, so repeated sets of
    // one value cause no redraw. The weight, name and size setters follow the same rule.
    if (font_get_angle(D(o)->font) != v)
        change(o, [v](TextClassData* d) { font_set_angle(d->font, v); });
}
int get_FontWeight(GObject* o, const PropRecord*) { return font_get_weight(D(o)->font); }
void set_FontWeight(GObject* o, int v, const PropRecord*)
{
    if (font_get_weight(D(o)->font) != v)
        change(o, [v](TextClassData* d) { font_set_weight(d->font, v); });
}
// Passes on the pointer of font_get_name without copying it. The const is cast away only to fit
// the void* getter, and the record has no release function, so a caller must neither write to it
// nor free it.
void* get_FontName(GObject* o, const PropRecord*) { return const_cast<char*>(font_get_name(D(o)->font)); }
void set_FontName(GObject* o, void* v, const PropRecord*)
{
    // A null name becomes the empty string, since strcmp below needs a real string on both sides.
    const char* name = v ? static_cast<const char*>(v) : "";
    if (std::strcmp(font_get_name(D(o)->font), name) != 0)
        change(o, [name](TextClassData* d) { font_set_name(d->font, name); });
}
double get_FontSize(GObject* o, const PropRecord*)
{
    // The height reference has to be brought up to date before the size is read; get_FontUnits
    // returns a plain code and needs no such step.
    text_RefreshHeightReference(o);
    return font_get_size(D(o)->font);
}
void set_FontSize(GObject* o, double v, const PropRecord*)
{
    if (font_get_size(D(o)->font) != v)
        change(o, [v](TextClassData* d) { font_set_size(d->font, v); });
}
int get_FontUnits(GObject* o, const PropRecord*) { return font_get_units(D(o)->font); }

// The framework's "FontSize" of the text class, looked up once.
OXPropInfo* fontSizeInfo(OXInterface* iface)
{
    static OXPropInfo* info = nullptr;
    // A missing or destroyed interface, or a failed lookup, leaves info null, so a later call
    // tries again. Once found, the same pointer is returned whatever interface is passed.
    if (!info && iface && !oxiIsDestroyed(iface))
        info = iface->getProperty("FontSize");
    return info;
}

// A change of units also changes the number FontSize reports, so listeners of FontSize get a
// pre-set and a post-set event around it. Without an interface or property info the units change
// silently.
void set_FontUnits(GObject* o, int v, const PropRecord*)
{
    TextClassData* d = D(o);
    if (font_get_units(d->font) == v)
        return;
    text_RefreshHeightReference(o);
    OXInterface* iface = o->oxi;
    OXPropInfo* info = fontSizeInfo(iface);
    // The pre-set event must carry the coming size while the text still has its old font. The
    // conversion is therefore tried on a copy, which is destroyed as soon as its size is read.
    FontPtr probe = copy_font(d->font);
    font_set_units(probe, v);
    double size = font_get_size(probe);
    destroy_font(probe);
    if (info && iface && !oxiIsDestroyed(iface))
        oxiSendPropertyPreSetEvent(iface, info, &size, 0);
    // A listener of the pre-set event may have destroyed the text. From here on d and its font are
    // used again, so the setter has to stop first.
    if (iface && oxiGetState(iface) >= oxSTATE_DESTROYED)
        return;
    change(o, [v](TextClassData* dd) { font_set_units(dd->font, v); });
    // The post-set event reports the size read back from the real font, not the one computed on
    // the probe.
    size = font_get_size(d->font);
    if (info && iface && !oxiIsDestroyed(iface))
        oxiSendPropertyPostSetEvent(iface, info, &size, 0);
}

// Shared by the two obsolete font switches: they read as 0 (off), and a set value is dropped
// without being stored.
int get_Off(GObject*, const PropRecord*) { return 0; }
void set_Off(GObject*, int, const PropRecord*) {}

// ---- alignments, Rotation, Interpreter ---------------------------------------------------------

int get_HorizontalAlignment(GObject* o, const PropRecord*) { return D(o)->horizontalAlignment; }
void set_HorizontalAlignment(GObject* o, int v, const PropRecord*) { set_text_HorizontalAlignment(o, v); }
int get_VerticalAlignment(GObject* o, const PropRecord*) { return D(o)->verticalAlignment; }
void set_VerticalAlignment(GObject* o, int v, const PropRecord*) { set_text_VerticalAlignment(o, v); }

double get_Rotation(GObject* o, const PropRecord*) { return D(o)->rotation; }
void set_Rotation(GObject* o, double v, const PropRecord*) { set_text_Rotation(o, v); }

// A real number taken modulo 360.
int Matrix_to_textRotation(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                           const char* defaultName, const EnumStrs*)
{
    // The reduction happens before the split, so a set value and a stored default get the same
    // treatment: -90 becomes 270 and 450 becomes 90. set_text_Rotation itself does not reduce, so
    // its other callers must do so.
    const double v = text_RotationModulo(Matrix_to_Real(value));
    if (object)
        goSetDoubleProp(record, object, v);
    else
        goStoreDoubleDefault(defaultName, v, defaults);
    return propCONVERT_OK;
}

int get_Interpreter(GObject* o, const PropRecord*) { return D(o)->interpreter; }
void set_Interpreter(GObject* o, int v, const PropRecord*)
{
    TextClassData* d = D(o);
    if (d->interpreter == v)
        return;
    text_InvalIfDrawable(o);
    // A failure noted under the old interpreter must not carry over to the new one, so the mark is
    // cleared before the string is stored again.
    d->texFailed = 0;
    d->interpreter = v;
    if (d->string) {
        // The string list was built while the old interpreter was in force. It is joined to one
        // string, split anew and stored through text_StoreString, with d->interpreter already
        // holding the new code.
        char* joined = NStrings_to_string(d->string);
        NStrings* again = nullptr;
        try {
            again = string_to_NStrings(joined);
            // Splitting a plain string loses the kind of the old list, so it is copied over. This
            // has to come before text_StoreString, after which d->string may no longer be the old
            // list.
            again->kind = d->string->kind;
            text_StoreString(o, again);
        } catch (...) {
            // Both temporaries belong to this function and are released on the throwing path as
            // well as on the normal one; again is still null if the split itself threw.
            free_NStrings(again);
            utFree(joined);
            throw;
        }
        free_NStrings(again);
        utFree(joined);
    }
    text_RedrawIfDrawable(o);
}

// ---- String ---------------------------------------------------------------------------------------

void* get_String(GObject* o, const PropRecord*) { return D(o)->string; }
void set_String(GObject* o, void* v, const PropRecord*)
{
    TextClassData* d = D(o);
    const auto* list = static_cast<const NStrings*>(v);
    // Only two present and equal lists count as no change. A null list goes on to
    // text_StoreString, even when no string is stored.
    if (d->string && list && NStrings_equal(d->string, list))
        return;
    change(o, [o, list](TextClassData*) { text_StoreString(o, list); });
    // A string set during editing must also reach the open edit box. The second argument is 1
    // here, while the drawing code passes 0 for a mere refresh.
    if (d->editing)
        if (WindowRecord* w = textWindowOf(o))
            if (void* edit = wm_GetCurrentEdit(w))
                ws_UpdateTextEditProperties(edit, 1);
}

// ---- Position, Units --------------------------------------------------------------------------

void releaseCopy(void* value) { utFree(value); }

// The reference of the position: the parent axes' pixel rectangle.
bool axesReference(GObject* o, Rect* out)
{
    // Without a parent axes out is left untouched, so callers start with a zero rectangle and pass
    // null as the reference when the result is false.
    GObject* axes = textAxes(o);
    if (!axes)
        return false;
    *out = get_axis_PixelPosition(axes);
    return true;
}

// Returns a newly allocated point that the caller owns; the Position record names releaseCopy to
// free it. The z of a data position is kept in the width field of the units rectangle, and in
// other units z reads as 0.
void* get_Position(GObject* o, const PropRecord*)
{
    TextClassData* d = D(o);
    Rect reference{0, 0, 0, 0};
    const bool has = axesReference(o, &reference);
    const RealRect r = resolved_UnitsRect(&d->position, has ? &reference : nullptr);
    auto* p = static_cast<RealPoint3*>(utMallocWithCheck(sizeof(RealPoint3)));
    *p = RealPoint3{r.x, r.y, d->position.units == unDATA ? r.width : 0.0};
    return p;
}
void set_Position(GObject* o, void* v, const PropRecord*) { set_text_Position(o, static_cast<const RealPoint3*>(v)); }

// A 2- or 3-element numeric vector (z 0 for two).
int Matrix_to_textPosition(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                           const char* defaultName, const EnumStrs*)
{
    if (nxIsChar(value) || !nxIsNumeric(value))
        nxErrMsgTxt("Value must be numeric");
    // The new point is handed to goStoreAllocatedPointer for either the object or the defaults,
    // and is not freed here.
    RealPoint3* p = Matrix_to_RealPoint3(value);
    return goStoreAllocatedPointer(p, object, record, defaults, defaultName);
}

void init_Origin(PropRecord* r)
{
    // Static, because the record keeps its address after this function returns.
    static RealPoint3 origin{0.0, 0.0, 0.0};
    r->factoryPointer = &origin;
}

int get_Units(GObject* o, const PropRecord*) { return D(o)->position.units; }

// Stores the new position record with the "Position" events (the post-set
// only when the text survived); directly without an interface.
void storeUnitsRecord(GObject* o, const UnitsRect& record, const Rect* reference)
{
    TextClassData* d = D(o);
    OXInterface* iface = o->oxi;
    OXPropInfo* info = (iface && !oxiIsDestroyed(iface)) ? iface->getProperty("Position") : nullptr;
    if (!info) {
        d->position = record;
        return;
    }
    // Resolving takes a pointer to a record it may change, so it works on a copy and the record to
    // be stored stays as the caller built it.
    UnitsRect copy = record;
    const RealRect r = resolved_UnitsRect(&copy, reference);
    RealPoint3 value{r.x, r.y, copy.units == unDATA ? r.width : 0.0};
    oxiSendPropertyPreSetEvent(iface, info, &value, 0);
    // A pre-set listener can destroy the text. The state and the class data are both checked, and
    // D(o) is fetched again below instead of using the d read before the event.
    if (oxiGetState(iface) >= oxSTATE_DESTROYED || !textData(o))
        return;
    D(o)->position = record;
    if (oxiGetState(iface) < oxSTATE_DESTROYED)
        oxiSendPropertyPostSetEvent(iface, info, &value, 0);
}

// Converts the stored numbers so that the position is expressed in the new units. A data position
// first becomes pixels relative to the axes, and then every pair of units goes through the pixel
// rectangle. Nothing is invalidated or redrawn here; the result is stored with Position events.
void set_Units(GObject* o, int v, const PropRecord*)
{
    TextClassData* d = D(o);
    if (d->position.units == v)
        return;
    GObject* axes = textAxes(o);
    // With no axes there is no reference to convert against, so only the unit code changes: the
    // numbers stay and no Position event is sent.
    if (!axes) {
        d->position.units = v;
        return;
    }
    const Rect reference = get_axis_PixelPosition(axes);
    UnitsRect r = d->position;
    if (r.units == unDATA) {
        double p[3];
        text_to_pixel(o, p);
        // Window y grows downward and the position's y upward. With left 100 and bottom 400,
        // window point (150, 380) becomes (51, 21). An invalid pixel leaves r in data units, which
        // the relabelling branch below then catches.
        if (p[0] != kInvalidPixel && p[1] != kInvalidPixel) {
            // Pixel units count from 1 at the left column and the bottom row.
            r.rect.x = p[0] - reference.left + 1.0;
            r.rect.y = reference.bottom - p[1] + 1.0;
            r.units = unPIXELS;
            r.pending = 0;
        }
    }
    if (v == unDATA) {
        if (r.units != unDATA) {
            // The width field carries z and is read before the conversions, which work on the
            // whole rectangle.
            const double z = r.rect.width;
            set_UnitsRect_units(&r, unPIXELS, &reference);
            resolve_UnitsRect(&r, &reference);
            // The window pixel of the point (text_to_pixel's inverse).
            const double wx = reference.left + r.rect.x - 1.0;
            // With the same numbers as above, y 21 gives 400 - 21 + 1 = 380 and x 51 gives 100 +
            // 51 - 1 = 150.
            const double wy = reference.bottom - r.rect.y + 1.0;
            double x[2] = {0, 0}, y[2] = {0, 0}, zz[2] = {0, 0};
            // One pixel can stand for a line through the axes volume, returned as two end points.
            // The pixel is floored to integers first, so a trip from data to pixels and back may
            // shift the position slightly.
            const int n = gs_pixel_to_data(axes, static_cast<int>(std::floor(wx)), static_cast<int>(std::floor(wy)),
                                           NAN, x, y, zz);
            RealRect data{x[0], y[0], z, 0.0};
            // Equal end depths would divide by zero, so then the first point is taken as it is.
            // With z 0 between ends at -1 and 1, t is 0.5, and an x running from 2 to 4 gives 3.
            if (n == 2 && zz[1] != zz[0]) {
                // The point of the pick line at the stored z.
                const double t = (z - zz[0]) / (zz[1] - zz[0]);
                data.x = x[0] + t * (x[1] - x[0]);
                data.y = y[0] + t * (y[1] - y[0]);
            }
            // The record is emptied first so that nothing of the pixel state is left in the data
            // position.
            r = UnitsRect{};
            r.units = unDATA;
            set_UnitsRect_rect(&r, &data);
        }
    } else if (r.units == unDATA) {
        // Reached only when the data point had no valid pixel: the numbers are kept and merely
        // relabelled, with nothing left pending.
        r.units = v;
        r.pending = 0;
    } else {
        // At this point r is in pixels or another unit tied to the axes rectangle, so the plain
        // conversion is enough; it is resolved at once, while the reference is at hand.
        set_UnitsRect_units(&r, v, &reference);
        resolve_UnitsRect(&r, &reference);
    }
    storeUnitsRecord(o, r, &reference);
}

} // namespace

// ---- typed setters ------------------------------------------------------------------------------

double text_RotationModulo(double degrees)
{
    // fmod keeps the sign of its first argument, so -450 gives -90 here and 270 after the
    // correction below.
    double v = std::fmod(degrees, 360.0);
    // Written as a negated comparison, so NaN takes this branch too and stays NaN after the
    // addition.
    if (!(v >= 0.0))
        v += 360.0;
    return v;
}

void set_text_Rotation(GObject* o, double v)
{
    TextClassData* d = textData(o);
    // The two comparisons are both false for NaN, so a NaN angle is ignored just like an unchanged
    // one.
    if (!d || !(v < d->rotation || v > d->rotation))
        return;
    change(o, [v](TextClassData* dd) { dd->rotation = v; });
}

// Stores a copy, so the caller keeps its own colour. A null or equal colour changes nothing.
void set_text_Color(GObject* o, ColorPtr color)
{
    TextClassData* d = textData(o);
    if (!d || !color || (d->color && suIsSameColor(d->color, color)))
        return;
    // Copied before the old colour is destroyed, and before anything in the text has changed.
    ColorPtr copy = copy_ColorPtr(color);
    text_InvalIfDrawable(o);
    WindowRecord* w = textWindowOf(o);
    // Fixed colours are entries in the window's colour table. Without a table, w is cleared and
    // both the release and the allocation are skipped, while the text still takes the new colour.
    if (w && !wm_GetColortable(w))
        w = nullptr;
    // The old entries are released while d->color still describes them, thus before it is
    // destroyed and replaced.
    if (w && d->color)
        wm_DeallocateFixedColors(w, &d->color, 1);
    destroy_ColorPtr(d->color);
    d->color = copy;
    if (w)
        wm_AllocateFixedColors(w, &d->color, 1);
    text_RedrawIfDrawable(o);
}

// Takes a code from kHorizontal (0 left, 1 center, 2 right), not a string; the record's conversion
// has already matched the name.
void set_text_HorizontalAlignment(GObject* o, int code)
{
    TextClassData* d = textData(o);
    if (d && d->horizontalAlignment != code)
        change(o, [code](TextClassData* dd) { dd->horizontalAlignment = code; });
}

void set_text_VerticalAlignment(GObject* o, int code)
{
    TextClassData* d = textData(o);
    if (d && d->verticalAlignment != code)
        change(o, [code](TextClassData* dd) { dd->verticalAlignment = code; });
}

void set_text_Position(GObject* o, const RealPoint3* p)
{
    TextClassData* d = textData(o);
    if (!d || !p)
        return;
    Rect reference{0, 0, 0, 0};
    const bool has = axesReference(o, &reference);
    const RealRect now = resolved_UnitsRect(&d->position, has ? &reference : nullptr);
    // The comparison uses what get_Position would report, so outside data units the present z
    // counts as 0.
    const double z = d->position.units == unDATA ? now.width : 0.0;
    if (p->x == now.x && p->y == now.y && p->z == z)
        return;
    // z travels in the width field: the point (1, 2, 5) is stored as x 1, y 2, width 5, height 0.
    const RealRect next{p->x, p->y, p->z, 0.0};
    change(o, [&next](TextClassData* dd) { set_UnitsRect_rect(&dd->position, &next); });
}

void set_text_font(GObject* o, FontPtr font)
{
    TextClassData* d = textData(o);
    if (!d)
        return;
    text_InvalIfDrawable(o);
    d->font = font;
    text_RedrawIfDrawable(o);
}

// ---- the records ------------------------------------------------------------------------------------

#define TX_ENUM(NAME, flagsValue, factory, table)                                                    \
    {.name = #NAME, .get = get_##NAME, .set = set_##NAME, .flags = flagsValue, .dataType = pdtEnum,  \
     .factoryInt = factory, .enumStrs = table}
// The record stays in the table so that the name is still known; its status and message mark it as
// obsolete, and get_Off and set_Off give it no effect.
#define TX_OFF(NAME)                                                                                  \
    {.name = #NAME, .get = get_Off, .set = set_Off, .flags = 0x3c1, .status = propOBSOLETE,           \
     .message = kNonFunctional, .dataType = pdtEnum, .factoryInt = 0, .enumStrs = &goOnOffEnumStrs}

// Not const, because init_White and init_Origin write factoryPointer into their records. The
// factory codes index the tables above: FontWeight 1 is normal, HorizontalAlignment 0 left,
// VerticalAlignment 2 middle. Initializers must name the fields in their declared order.
PropRecord textRecords[kTextRecordCount] = {
    {.name = "Clipping", .get = get_Clipping, .set = set_Clipping, .flags = 0x3ff, .status = propREPLACES_COMMON,
     .dataType = pdtEnum, .factoryInt = 0, .enumStrs = &goOnOffEnumStrs},
    {.name = "Color", .get = get_Color, .getConvert = ColorProp_to_Matrix, .set = set_Color,
     .setConvert = Matrix_to_ColorProp, .flags = 0x3ff, .dataType = pdtColor, .factoryInit = init_White},
    TX_ENUM(EraseMode, 0x3ff, 0, &goEraseModeEnumStrs),
    TX_ENUM(Editing, 0x3c1, 0, &goOnOffEnumStrs),
    {.name = "Extent", .get = text_get_Extent, .getConvert = PositionRectProp_to_Matrix, .flags = 0x380,
     .dataType = pdtPositionRect},
    TX_ENUM(FontAngle, 0x3ff, 0, &kFontAngleStrs),
    {.name = "FontName", .get = get_FontName, .getConvert = StringProp_to_Matrix, .set = set_FontName,
     .setConvert = Matrix_to_StringProp, .flags = 0x3ff, .dataType = pdtString, .factoryText = "Helvetica"},
    {.name = "FontSize", .get = get_FontSize, .getConvert = RealProp_to_Matrix, .set = set_FontSize,
     .setConvert = Matrix_to_PositiveRealProp, .flags = 0x3ff, .dataType = pdtReal, .factoryDouble = 10.0},
    TX_OFF(FontStrikeThrough),
    TX_OFF(FontUnderline),
    TX_ENUM(FontUnits, 0x3ff, 3, &goFontUnitsEnumStrs),
    TX_ENUM(FontWeight, 0x3ff, 1, &kFontWeightStrs),
    TX_ENUM(HorizontalAlignment, 0x3ff, 0, &kHorizontalStrs),
    {.name = "Position", .get = get_Position, .getConvert = RealPoint3Prop_to_Matrix, .set = set_Position,
     .setConvert = Matrix_to_textPosition, .flags = 0x3ff, .dataType = pdtRealPoint3, .factoryInit = init_Origin,
     .release = releaseCopy},
    {.name = "Rotation", .get = get_Rotation, .getConvert = RealProp_to_Matrix, .set = set_Rotation,
     .setConvert = Matrix_to_textRotation, .flags = 0x3ff, .dataType = pdtReal, .factoryDouble = 0.0},
    {.name = "String", .get = get_String, .getConvert = NStringsProp_to_Matrix, .set = set_String,
     .setConvert = Matrix_to_NStringsProp, .flags = 0x3ff, .dataType = pdtNStrings},
    TX_ENUM(Units, 0x3ff, unDATA, &goUnitsEnumStrs),
    TX_ENUM(Interpreter, 0x3ff, 0, &kInterpreterStrs),
    TX_ENUM(VerticalAlignment, 0x3ff, 2, &kVerticalStrs),
};

#undef TX_ENUM
#undef TX_OFF

// Finds a record by its exact, case-sensitive name, or gives null. The result points into the
// shared table, so a change made through it affects all texts.
PropRecord* textRecord(const char* name)
{
    for (PropRecord& r : textRecords)
        if (r.name && std::strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}
