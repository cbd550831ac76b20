// The struct2handle built-in and the re-creation worker (objects/treestruct.h).
//
// Divisions: validation; the run's state; creating one element; handles in
// saved values; applying the saved properties; the worker; the built-in.
//
// The run in two passes. Creation makes every object with only what creation
// needs (Units, Position, IntegerHandle for a figure, Style for a uicontrol,
// and the saved defaults), attaches the element's saved properties to the new
// interface and records old handle -> new object. Once every tree exists the
// saved properties are applied, parent before children, and each object's
// CreateFcn runs then, so a CreateFcn finds every object of the structure.
//
// The two private handle tables bind old handles (and new menu handles) to
// records of this run, never to objects: a CreateFcn may delete objects, and
// every use looks the new handle up again.
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <strings.h>
#include <vector>

#include "figure/displaymgr.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "objects/treestruct.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

WindowRecord* gf_window(GObject* figure);

namespace {

// Deeper structures are refused as malformed: object trees are a few levels
// deep, and each level costs native stack in every pass.
constexpr int kMaxTreeDepth = 256;

[[noreturn]] void badFormat() { nxErrMsgTxt("Invalid structure format for graphical object"); }

bool isClass(const GObject* o, int32_t classNumber) { return classNumber >= 0 && o->header.classNumber == classNumber; }

bool present(const nxArray* v) { return v && !nxIsEmpty(v); }

// ---- validation -----------------------------------------------------------------------------------------

void validate(const nxArray* s, int depth)
{
    if (depth > kMaxTreeDepth || !(nxIsStruct(s) || nxIsObject(s)) || nxGetNumberOfFields(s) < 5)
        badFormat();
    for (int f = 0; f < 5; ++f) {
        const char* name = nxGetFieldNameByNumber(s, f);
        if (!name || std::strcmp(name, kTreeStructFields[f]) != 0)
            badFormat();
    }
    const size_t n = nxGetNumberOfElements(s);
    for (size_t e = 0; e < n; ++e) {
        const nxArray* type = nxGetFieldByNumber(s, e, 0);
        const nxArray* handle = nxGetFieldByNumber(s, e, 1);
        const nxArray* props = nxGetFieldByNumber(s, e, 2);
        const nxArray* children = nxGetFieldByNumber(s, e, 3);
        const nxArray* special = nxGetFieldByNumber(s, e, 4);
        if (!present(type) || !nxIsChar(type) || !present(handle) || !nxIsDouble(handle))
            badFormat();
        if (present(props) && !nxIsStruct(props))
            badFormat();
        if (present(special) && !nxIsDouble(special))
            badFormat();
        if (present(children))
            validate(children, depth + 1);
    }
}

// ---- the run's state ------------------------------------------------------------------------------------

int attachmentKey()
{
    static const int key = sNextUniqueAttachmentKey();
    return key;
}

// An object of this run, followed by its interface (held), so that a handle
// that changes (IntegerHandle) or an object that a callback deletes is seen.
struct Made {
    OXInterface* iface;
    GObject* object() const { return oxiIsDestroyed(iface) ? nullptr : oxiGetObject(iface); }
};

struct MenuEntry {
    Made menu;                // the new menu
    const nxArray* users;     // its saved "special": old handles of its users (borrowed)
};

struct Run {
    bool convert = false;
    bool all = false;
    HandleTable* menuTable = nullptr;     // new menu handle -> MenuEntry
    HandleTable* handleTable = nullptr;   // old handle -> Made
    std::deque<Made> made;                // every object made, in creation order
    std::deque<Made> bound;               // what the old handles name
    std::deque<MenuEntry> menus;
    std::deque<Made> attached;            // interfaces given this run's attachment

    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run()
    {
        // The attachments point into the caller's structure: none may outlive
        // the run (the root, above all, stays).
        for (Made& m : attached) {
            if (!oxiIsDestroyed(m.iface))
                setAttachment(m.iface, attachmentKey(), nullptr);
            oxiReleaseReference(m.iface);
        }
        destroyHandleTable(menuTable);
        destroyHandleTable(handleTable);
        for (Made& m : made)
            oxiReleaseReference(m.iface);
        for (Made& m : bound)
            oxiReleaseReference(m.iface);
        for (MenuEntry& m : menus)
            oxiReleaseReference(m.menu.iface);
    }
};

Made holdOf(GObject* object)
{
    oxiGetReference(object->oxi);
    return Made{object->oxi};
}


// The saved properties of an element (its first structure element), or null.
const nxArray* propertiesOf(const nxArray* s, size_t e)
{
    const nxArray* p = nxGetFieldByNumber(s, e, 2);
    return (p && nxIsStruct(p) && nxGetNumberOfElements(p) > 0) ? p : nullptr;
}

bool startsWithNoCase(const char* text, const char* prefix)
{
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// ---- creating one element ---------------------------------------------------------------------------------

// The graphics class named by the text, or -1.
int32_t graphicsClassNamed(const std::string& type)
{
    const int32_t cls = utGetClassNum(type.c_str());
    if (cls < 0 || cls == GObject_class || !utClassIsA(cls, GObject_class))
        return -1;
    return cls;
}

// The saved "default..." properties set through the property engine; what
// does not resolve or is refused is dropped.
void setSavedDefaults(GObject* object, const nxArray* props)
{
    if (!props)
        return;
    const int n = nxGetNumberOfFields(props);
    for (int f = 0; f < n; ++f) {
        const char* name = nxGetFieldNameByNumber(props, f);
        if (!name || !startsWithNoCase(name, "default"))
            continue;
        const nxArray* value = nxGetFieldByNumber(props, 0, f);
        if (!value)
            continue;
        PropRef* ref = nullptr;
        try {
            goFindPropertyOp(object, name, &ref);
            if (ref)
                goSetPropertyOp(object, ref, value);
        } catch (const nxError&) {
            // A saved default this build cannot take is left out.
        }
        propRefRelease(ref);
    }
}

// True when the class's framework property of that name takes the value (a
// saved value it cannot convert is dropped here like any other).
bool takesValue(OXClass* cls, const char* name, const nxArray* value)
{
    OXPropInfo* info = cls ? cls->getProperty(name) : nullptr;
    OXDataType* type = oxpiGetDataType(info);
    NumoraConversion* conversion = type ? type->getNumoraConversion() : nullptr;
    if (!conversion)
        return false;
    try {
        type->destroyValue(conversion->convertFromNumora(value));
    } catch (const GenericException&) {
        return false;
    } catch (const nxError&) {
        return false;
    }
    return true;
}

// The creation pairs: Units, Position, and IntegerHandle for a figure or
// Style for a uicontrol, in saved order (the values are borrowed). Names the
// class lacks and values it cannot convert are left out.
std::vector<const nxArray*> creationPairs(int32_t cls, const nxArray* props)
{
    OXClass* framework = pxGetPXClass(cls);
    std::vector<const nxArray*> args;
    if (!props)
        return args;
    const int n = nxGetNumberOfFields(props);
    for (int f = 0; f < n; ++f) {
        const char* name = nxGetFieldNameByNumber(props, f);
        const nxArray* value = nxGetFieldByNumber(props, 0, f);
        if (!name || !value)
            continue;
        const bool wanted = strcasecmp(name, "Units") == 0 || strcasecmp(name, "Position") == 0 ||
                            (cls == FIGURE_object && strcasecmp(name, "IntegerHandle") == 0) ||
                            (cls == UICONTROL_object && strcasecmp(name, "Style") == 0);
        if (!wanted || !takesValue(framework, name, value))
            continue;
        args.push_back(nxCreateString(name));
        args.push_back(value);
    }
    return args;
}

GObject* givenParent(void* arg) { return static_cast<GObject*>(arg); }

void setResizeFcnActive(GObject* figure, bool on)
{
    if (WindowRecord* w = gf_window(figure))
        swcd_ResizeFcnActive(w, on);
}

double createElement(Run& run, const nxArray* s, size_t e, GObject* parent, int depth);

void createChildren(Run& run, const nxArray* s, size_t e, GObject* object, int depth)
{
    const nxArray* children = nxGetFieldByNumber(s, e, 3);
    if (!present(children))
        return;
    const nxArray* special = nxGetFieldByNumber(s, e, 4);
    // Rows of an axes' "special": Title, XLabel, YLabel, ZLabel (label slots 3, 0, 1, 2).
    const bool isAxes = isClass(object, AXES_object) && present(special);
    const double handle = object->header.handle;
    const size_t n = nxGetNumberOfElements(children);
    for (size_t k = 0; k < n; ++k) {
        GObject* self = handle2pointer(handle);
        if (self != object)
            nxErrMsgTxt("Invalid parent handle");
        const double child = createElement(run, children, k, object, depth + 1);
        if (!isAxes || child < 0)
            continue;
        const size_t rows = std::min<size_t>(nxGetNumberOfElements(special), 4);
        for (size_t r = 0; r < rows; ++r) {
            const double at = std::trunc(nxGetPr(special)[r]);
            if (std::isfinite(at) && at == static_cast<double>(k + 1))
                if (GObject* label = handle2pointer(child))
                    set_axis_label_of_parent(object, r == 0 ? 3 : static_cast<int>(r) - 1, label);
        }
    }
}

// Answers the new object's handle, or -1 when nothing was made.
double createElement(Run& run, const nxArray* s, size_t e, GObject* parent, int depth)
{
    const nxArray* props = propertiesOf(s, e);
    if (props && !run.all) {
        const nxArray* serializable = nxGetField(props, 0, "Serializable");
        if (serializable && (!nxIsChar(serializable) || strcasecmp(nxToStdString(serializable).c_str(), "on") != 0))
            return -1.0;
    }
    const std::string type = nxToStdString(nxGetFieldByNumber(s, e, 0));
    int32_t cls = graphicsClassNamed(type);
    if (cls < 0) {
        // "package.Class": only a package found on the host's path can supply
        // such a class, through its host-language constructor. No package
        // finder can construct graphics classes in this build.
        const size_t dot = type.find('.');
        if (dot != std::string::npos)
            (void)oxFindPackageOnPath(type.substr(0, dot).c_str());
        nxWarningMsgTxt("Unrecognized object type: %s", type.c_str());
        return -1.0;
    }

    GObject* object = nullptr;
    if (cls == ROOT_object) {
        object = get_root_object();
        if (!object)
            nxErrMsgTxt("Invalid parent handle");
        setSavedDefaults(object, props);
    } else {
        if (!goCanBeParentClass(cls, parent->header.classNumber))
            nxErrMsgTxt("Invalid parent handle");
        void* raw = utCreateTQObject(cls);
        if (!raw) {
            nxWarningMsgTxt("Unrecognized object type: %s", type.c_str());
            return -1.0;
        }
        object = asGObject(raw);
        run.made.push_back(holdOf(object));
        std::vector<const nxArray*> args = creationPairs(cls, props);
        goSetCreationPairs(&object, 1, static_cast<int>(args.size()), args.data(), givenParent, parent, nullptr,
                           nullptr);
        if (!run.made.back().object())
            return -1.0;   // a callback deleted it while it was made
        setSavedDefaults(object, props);
    }
    const double handle = object->header.handle;
    const bool isFigure = isClass(object, FIGURE_object);
    if (isFigure)
        setResizeFcnActive(object, true);

    if (props) {
        run.attached.push_back(holdOf(object));
        setAttachment(object->oxi, attachmentKey(), const_cast<nxArray*>(props));
    }
    if (isClass(object, UICONTEXTMENU_object)) {
        run.menus.push_back(MenuEntry{holdOf(object), nxGetFieldByNumber(s, e, 4)});
        bind_handle_in_table(run.menuTable, handle, &run.menus.back());
    }
    // The old handle names this object from now on (a crafted value that no
    // table can hold binds nothing).
    run.bound.push_back(holdOf(object));
    bind_handle_in_table(run.handleTable, nxGetScalar(nxGetFieldByNumber(s, e, 1)), &run.bound.back());
    ObjectHold hold(object);
    createChildren(run, s, e, object, depth);
    if (isFigure && hold.object()) {
        ws_ProcessPendingEvents(0);
        if (GObject* still = hold.object())
            setResizeFcnActive(still, false);
    }
    return hold.object() ? handle : -1.0;
}

// ---- handles in saved values ------------------------------------------------------------------------------

// The current handle of the object an old handle names, when it was re-created
// and still exists.
bool newHandleOf(const Run& run, double old, double* out)
{
    const auto* m = static_cast<const Made*>(handle2pointer_in_table(run.handleTable, old));
    GObject* o = m ? m->object() : nullptr;
    if (!o)
        return false;
    *out = o->header.handle;
    return true;
}

// The value with the saved handles of re-created objects replaced: the value
// itself when nothing is to change, else a new temporary.
const nxArray* convertHandles(const Run& run, const nxArray* value, int depth)
{
    if (!value || depth > kMaxTreeDepth)
        return value;
    if (nxIsDouble(value)) {
        const size_t n = nxGetNumberOfElements(value);
        if (oxdIsEncodedHandleArray(value)) {
            nxArray* handles = nxCreateDoubleMatrix(n, 1);
            for (size_t i = 0; i < n; ++i) {
                double h = nxGetPr(value)[i];
                newHandleOf(run, h, &h);
                nxGetPr(handles)[i] = h;
            }
            return oxdHandlesToInterfaceVector(handles);
        }
        nxArray* copy = nullptr;
        for (size_t i = 0; i < n; ++i) {
            const double h = nxGetPr(value)[i];
            double now = 0.0;
            if (!std::isfinite(h) || h == std::floor(h) || !newHandleOf(run, h, &now))
                continue;
            if (!copy)
                copy = nxDuplicateArray(value);
            nxGetPr(copy)[i] = now;
        }
        return copy ? copy : value;
    }
    if (nxIsCell(value)) {
        const size_t n = nxGetNumberOfElements(value);
        nxArray* copy = nullptr;
        for (size_t i = 0; i < n; ++i) {
            const nxArray* item = nxGetCell(value, i);
            const nxArray* changed = convertHandles(run, item, depth + 1);
            if (changed == item)
                continue;
            if (!copy)
                copy = nxDuplicateArray(value);
            nxSetCell(copy, i, const_cast<nxArray*>(changed));
        }
        return copy ? copy : value;
    }
    if (nxIsStruct(value)) {
        const size_t n = nxGetNumberOfElements(value);
        const int fields = nxGetNumberOfFields(value);
        nxArray* copy = nullptr;
        for (size_t i = 0; i < n; ++i)
            for (int f = 0; f < fields; ++f) {
                const nxArray* item = nxGetFieldByNumber(value, i, f);
                const nxArray* changed = convertHandles(run, item, depth + 1);
                if (changed == item)
                    continue;
                if (!copy)
                    copy = nxDuplicateArray(value);
                nxSetFieldByNumber(copy, i, f, const_cast<nxArray*>(changed));
            }
        return copy ? copy : value;
    }
    return value;
}

// ---- applying the saved properties --------------------------------------------------------------------------

// Converts and sets through the framework with the internal client; every
// failure is dropped and the converted value destroyed.
void setThroughFramework(OXInterface* iface, OXPropInfo* info, const nxArray* value)
{
    OXDataType* type = oxpiGetDataType(info);
    NumoraConversion* conversion = type ? type->getNumoraConversion() : nullptr;
    if (!conversion)
        return;
    void* converted = nullptr;
    try {
        converted = conversion->convertFromNumora(value);
    } catch (const GenericException&) {
        return;
    } catch (const nxError&) {
        return;
    }
    try {
        iface->setE(info, converted, OXClient::internal());
    } catch (const GenericException&) {
        // Dropped: the saved value does not suit this object.
    } catch (const nxError&) {
        // Dropped likewise.
    }
    type->destroyValue(converted);
}

void applyProperties(const Run& run, GObject* object, const nxArray* props)
{
    OXInterface* iface = object->oxi;
    OXClass* cls = iface->getClass();
    const int n = nxGetNumberOfFields(props);
    for (int f = 0; f < n && !oxiIsDestroyed(iface); ++f) {
        const char* name = nxGetFieldNameByNumber(props, f);
        const nxArray* value = nxGetFieldByNumber(props, 0, f);
        if (!name || !value)
            continue;
        if (run.convert)
            value = convertHandles(run, value, 0);
        if (std::strncmp(name, "i_", 2) == 0) {
            const char* rest = name + 2;
            if (!*rest)
                continue;
            if (!oxiHasInstanceProperty(iface, rest))
                oxiAddInstanceProperty(iface, new OXInstancePropInfo(rest, "NUMORA array"));
            OXPropInfo* info = iface->getProperty(rest);
            if (info && info->isRuntime())
                setThroughFramework(iface, info, value);
            continue;
        }
        OXPropInfo* info = cls ? cls->getProperty(name) : nullptr;
        if (info)
            setThroughFramework(iface, info, value);
    }
}

// The children of a parent, oldest first, each held.
std::vector<OXInterface*> heldChildren(OXInterface* parent)
{
    std::vector<OXInterface*> out;
    for (OXInterface* c = oxiGetLastChild(parent); c; c = oxiGetPreviousSibling(c)) {
        oxiGetReference(c);
        out.push_back(c);
    }
    return out;
}

struct HeldList {
    std::vector<OXInterface*> items;
    ~HeldList()
    {
        for (OXInterface* i : items)
            oxiReleaseReference(i);
    }
};

void applyTree(const Run& run, GObject* object, int depth)
{
    OXInterface* iface = object->oxi;
    const auto* props = static_cast<const nxArray*>(getAttachment(iface, attachmentKey()));
    if (props) {
        setAttachment(iface, attachmentKey(), nullptr);
        ObjectHold hold(object);
        {
            goPropertyErrorModeScope silent(0);
            applyProperties(run, object, props);
        }
        if (hold.object())
            goCallCreateFcn(object);
        if (!hold.object())
            return;
        if (isClass(object, FIGURE_object))
            if (WindowRecord* w = gf_window(object)) {
                if (ggo_visible(object))
                    wm_ShowWindow(w);
                else
                    wm_HideWindow(w);
            }
    }
    if (depth >= kMaxTreeDepth)
        return;
    HeldList children{heldChildren(iface)};
    for (OXInterface* c : children.items) {
        if (oxiIsDestroyed(iface) || oxiIsDestroyed(c) || oxiGetParent(c) != iface)
            continue;
        if (GObject* child = oxiGetObject(c))
            applyTree(run, child, depth + 1);
    }
}

// Each re-created user of a new menu gets its UIContextMenu set to it.
void linkContextMenus(const Run& run)
{
    for (const MenuEntry& m : run.menus) {
        GObject* menu = m.menu.object();
        if (!menu || handle2pointer_in_table(run.menuTable, menu->header.handle) != &m || !present(m.users))
            continue;
        const size_t n = nxGetNumberOfElements(m.users);
        for (size_t i = 0; i < n; ++i) {
            const auto* user = static_cast<const Made*>(handle2pointer_in_table(run.handleTable, nxGetPr(m.users)[i]));
            GObject* object = user ? user->object() : nullptr;
            menu = m.menu.object();
            if (!object || !menu)
                continue;
            PropRef* ref = nullptr;
            try {
                goFindPropertyOp(object, "UIContextMenu", &ref);
                if (ref)
                    goSetPropertyOp(object, ref, nxCreateDoubleScalar(menu->header.handle));
            } catch (const nxError&) {
                // A user that cannot take the menu keeps its own.
            }
            propRefRelease(ref);
        }
    }
}

void deleteMade(const Run& run)
{
    for (auto it = run.made.rbegin(); it != run.made.rend(); ++it)
        if (GObject* o = it->object()) {
            try {
                goClearDeleteFcnTree(o);
                oxdDeleteObject(o);
            } catch (...) {
                // The first error is the one reported.
            }
        }
}

} // namespace

// ---- the worker ---------------------------------------------------------------------------------------------

FigureHandleList* struct2handle_create_all(const nxArray* structure, const nxArray* parents, bool convert,
                                           bool all)
{
    validate(structure, 0);
    const size_t count = nxGetNumberOfElements(structure);
    const size_t parentCount = parents ? nxGetNumberOfElements(parents) : 0;
    if (parents && parentCount != 1 && parentCount != count)
        nxErrMsgTxt("Size of parent array must agree with size of structure array");
    if (parents && !nxIsDouble(parents))
        nxErrMsgTxt("Invalid parent handle");
    Run run;
    run.convert = convert;
    run.all = all;
    run.menuTable = newHandleTable();
    run.handleTable = newHandleTable();
    goPropertyErrorModeScope silent(0);
    std::vector<double> tops(count, -1.0);
    try {
        for (size_t k = count; k-- > 0;) {
            GObject* parent = get_root_object();
            if (parents)
                parent = handle2pointer(nxGetPr(parents)[parentCount == 1 ? 0 : k]);
            if (!parent)
                nxErrMsgTxt("Invalid parent handle");
            tops[k] = createElement(run, structure, k, parent, 0);
        }
        for (double h : tops)
            if (h >= 0)
                if (GObject* top = handle2pointer(h))
                    applyTree(run, top, 0);
        linkContextMenus(run);
    } catch (...) {
        deleteMade(run);
        throw;
    }
    auto* list = static_cast<FigureHandleList*>(utMallocWithCheck(sizeof(FigureHandleList)));
    list->count = 0;
    list->handles = nullptr;
    // A CreateFcn may have deleted what it was run for: only objects that
    // still exist are answered.
    for (double& h : tops)
        if (h >= 0 && !handle2pointer(h))
            h = -1.0;
    size_t kept = 0;
    for (double h : tops)
        kept += h >= 0 ? 1 : 0;
    if (kept > 0) {
        list->handles = static_cast<double*>(utMalloc(kept * sizeof(double)));
        if (!list->handles) {
            utFree(list);
            nxErrMsg(18);
        }
        for (double h : tops)
            if (h >= 0)
                list->handles[list->count++] = h;
    }
    return list;
}

void struct2handleFreeList(FigureHandleList* list)
{
    if (!list)
        return;
    utFree(list->handles);
    utFree(list);
}

// ---- the built-in ---------------------------------------------------------------------------------------------

void pxStruct2handle(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 2, 4);
    if (!nxIsDouble(prhs[1]))
        nxErrMsgTxt("Second argument must be an array of parent handles");
    bool convert = false, all = false;
    for (int k = 2; k < nrhs; ++k) {
        const std::string option = nxIsChar(prhs[k]) ? nxToStdString(prhs[k]) : std::string();
        if (startsWithNoCase(option.c_str(), "convert"))
            convert = true;
        else if (startsWithNoCase(option.c_str(), "all"))
            all = true;
        else
            nxErrMsgTxt("The optional arguments must be 'convert' and/or 'all'");
    }
    FigureHandleList* list = struct2handle_create_all(prhs[0], prhs[1], convert, all);
    struct Free {
        FigureHandleList* list;
        ~Free() { struct2handleFreeList(list); }
    } free{list};
    plhs[0] = Handles_to_Matrix(list->handles, static_cast<size_t>(list->count));
}
