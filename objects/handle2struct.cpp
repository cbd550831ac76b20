// The handle2struct built-in: object trees written into a "pxS" structure
// array (objects/treestruct.h).
//
// Divisions: whether a property value is saved; the properties structure of
// one object; writing one element; linking the context menus; the built-in.
//
// A property is written only when it differs from what a re-created object
// would get anyway: the nearest default above it inside the written tree, else
// the factory value. A default that lies above the written tree is not part of
// the structure, so such a property is always written. Framework handle
// objects inside values are encoded as marked complex doubles.
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/treestruct.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"

const char* const kTreeStructFields[5] = {"type", "handle", "properties", "children", "special"};

namespace {

constexpr size_t kDefaultNameLimit = 31;   // "Default" + class + property, cut to this

bool isClass(const GObject* o, int32_t classNumber) { return classNumber >= 0 && o->header.classNumber == classNumber; }

GObject* parentOf(const GObject* o) { return oxiGetObject(oxiGetParent(o->oxi)); }

// ---- whether a property value is saved ------------------------------------------------------------

// The value as the framework converts it (a temporary), or null when it cannot
// be read or converted.
nxArray* frameworkValue(OXInterface* iface, OXPropInfo* info)
{
    OXDataType* type = oxpiGetDataType(info);
    if (!type)
        return nullptr;
    void* raw = nullptr;
    OXErrorStatus status;
    try {
        oxiGet(iface, info, &raw, OXClient::internal(), &status);
    } catch (const GenericException&) {
        return nullptr;
    } catch (const nxError&) {
        return nullptr;
    }
    if (status.isError()) {
        oxiRelease(iface, info, raw);
        return nullptr;
    }
    nxArray* value = nullptr;
    try {
        value = oxdtConvertToNumora(type, raw);
    } catch (const GenericException&) {
        value = nullptr;
    } catch (const nxError&) {
        value = nullptr;
    }
    oxiRelease(iface, info, raw);
    return value;
}

// A raw default or factory value (by address) as a host array, converted as
// the object's own value is: through the property's framework data type. (The
// record's get-converter would answer '' where the data type answers [] for an
// empty callback, and the two would never compare equal.)
nxArray* referenceValue(OXPropInfo* info, const PropRecord* record, const void* address)
{
    OXDataType* type = oxpiGetDataType(info);
    if (!type || !address)
        return nullptr;
    const void* value = address;
    if (pdtStorageKindOf(record->dataType) == pvkPointer)
        value = *static_cast<void* const*>(address);
    try {
        return oxdtConvertToNumora(type, value);
    } catch (const GenericException&) {
        return nullptr;
    }
}

// The value the object would get anyway: the nearest ancestor default of its
// class and property when it lies inside the written tree, else the factory
// value when the property may have defaults. Null: no reference (always save).
nxArray* inheritedReference(GObject* object, GObject* top, OXPropInfo* info, const PropRecord* record)
{
    GObject* topParent = parentOf(top);
    bool insideTree = true;
    for (GObject* level = parentOf(object); level; level = parentOf(level)) {
        if (level == topParent)
            insideTree = false;
        const DefaultsNode* node = goFindDefaultNode(level->defaults, object->header.classNumber, record);
        if (!node)
            continue;
        if (!insideTree)
            return nullptr;
        return referenceValue(info, record, goDefaultValueAddress(node));
    }
    if (!(record->flags & propDEFAULTABLE))
        return nullptr;
    PropFactoryAddressFcn factory = prop_factory_value(record);
    return factory ? referenceValue(info, record, factory(record)) : nullptr;
}

// The value to write for one framework property, or null when it is not saved.
nxArray* savedValue(GObject* object, GObject* top, OXPropInfo* info)
{
    if (!info->isSerializeAccess())
        return nullptr;
    const PropRecord* record = oxdGetPropertyRecord(info);
    const bool isAxes = isClass(object, AXES_object);
    bool forced = false;
    if (record && record->mode && !(isAxes && std::strcmp(record->mode->name, "CameraPositionMode") == 0)) {
        int mode = 1;
        try {
            mode = goGetIntProp(record->mode, object);
        } catch (const nxError&) {
            return nullptr;
        }
        if (mode == 1)
            return nullptr;
        forced = std::strcmp(record->name, "Dithermap") != 0;
    }
    nxArray* value = frameworkValue(object->oxi, info);
    if (!value)
        return nullptr;
    if (forced || !record || (isAxes && std::strcmp(record->name, "CameraPositionMode") == 0))
        return value;
    nxArray* reference = nullptr;
    try {
        reference = inheritedReference(object, top, info, record);
    } catch (const nxError&) {
        reference = nullptr;
    }
    const bool same = reference && nxAreMatricesEqualNanOptional(value, reference, 0);
    nxDestroyArray(reference);
    if (same) {
        nxDestroyArray(value);
        return nullptr;
    }
    return value;
}

// ---- the properties structure of one object -------------------------------------------------------

struct Pair {
    std::string name;
    nxArray* value;   // a temporary
};

std::string defaultFieldName(const DefaultsNode* node)
{
    const char* cls = utGetClassName(node->classNumber);
    std::string name = "Default";
    if (cls && *cls) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
        name += cls + 1;
    }
    name += node->record->name;
    if (name.size() > kDefaultNameLimit)
        name.resize(kDefaultNameLimit);
    return name;
}

// The object's own defaults with the serialise flag, in list order; a cut name
// that collides with an earlier one is skipped.
void appendDefaults(GObject* object, std::vector<Pair>& pairs)
{
    if (!object->defaults)
        return;
    std::vector<std::string> taken;
    for (const DefaultsNode* node = object->defaults->next; node && node->record; node = node->next) {
        if (!(node->record->flags & propSAVED))
            continue;
        std::string name = defaultFieldName(node);
        bool collides = false;
        for (const std::string& t : taken)
            collides = collides || t == name;
        if (collides)
            continue;
        PropGetConvertFcn convert = prop_get_convert(node->record);
        const void* address = goDefaultValueAddress(node);
        if (!convert || !address)
            continue;
        nxArray* value = convert(node->record, nullptr, nullptr, address, node->record->enumStrs);
        if (!value)
            continue;
        taken.push_back(name);
        pairs.push_back({std::move(name), value});
    }
}

// Every pair whose name contains "nits" goes to the front, a later one in
// front of an earlier one; the others keep their order.
std::vector<Pair> unitsFirst(std::vector<Pair> pairs)
{
    std::vector<Pair> out;
    out.reserve(pairs.size());
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        if (it->name.find("nits") != std::string::npos)
            out.push_back(*it);
    for (const Pair& p : pairs)
        if (p.name.find("nits") == std::string::npos)
            out.push_back(p);
    return out;
}

// Null when nothing is saved.
nxArray* propertiesStructure(GObject* object, GObject* top)
{
    std::vector<Pair> pairs;
    OXInterface* iface = object->oxi;
    OXClass* cls = iface ? iface->getClass() : nullptr;
    OXPropInfo* view = nullptr;
    if (cls && isClass(object, AXES_object)) {
        view = cls->getProperty("View");
        if (view)
            if (nxArray* v = savedValue(object, top, view))
                pairs.push_back({"View", v});
    }
    if (cls) {
        const size_t n = cls->getNumberOfProperties();
        for (size_t i = 0; i < n; ++i) {
            OXPropInfo* info = cls->getPropertyAt(i);
            if (!info || info == view)
                continue;
            if (nxArray* v = savedValue(object, top, info))
                pairs.push_back({info->getName(), v});
        }
    }
    if (iface) {
        std::unique_ptr<Enumeration> instance(oxiGetInstanceProperties(iface));
        while (instance && instance->hasMoreElements()) {
            auto* info = static_cast<OXPropInfo*>(instance->nextElement());
            if (!info)
                continue;
            if (nxArray* v = savedValue(object, top, info))
                pairs.push_back({std::string("i_") + info->getName(), v});
        }
    }
    appendDefaults(object, pairs);
    if (pairs.empty())
        return nullptr;
    pairs = unitsFirst(std::move(pairs));
    std::vector<const char*> names;
    std::vector<nxArray*> values;
    for (const Pair& p : pairs) {
        names.push_back(p.name.c_str());
        values.push_back(oxdEncodeHandleObjects(p.value));
    }
    return goStructFromSet(names.data(), values.data(), static_cast<int>(pairs.size()));
}

// ---- writing one element ----------------------------------------------------------------------------

// A written uicontextmenu: where its "special" goes and how many objects use it.
struct MenuPlace {
    nxArray* array;       // the structure array holding its element
    size_t index;
    size_t users = 0;
    nxArray* column = nullptr;
    size_t next = 0;
};

struct Writer {
    bool all = false;
    HandleTable* menus = nullptr;                   // menu handle -> MenuPlace
    std::vector<std::unique_ptr<MenuPlace>> places;
};

const char* typeName(GObject* object)
{
    OXClass* cls = object->oxi ? object->oxi->getClass() : nullptr;
    OXApplication* app = cls ? cls->getApplication() : nullptr;
    if (app && std::strcmp(app->getName(), "px") != 0 && cls->getName())
        return cls->getName();
    return goClassName(object);
}

bool written(OXInterface* c, bool all)
{
    GObject* child = oxiIsDestroyed(c) ? nullptr : oxiGetObject(c);
    return child && (all || ggo_Serializable(child));
}

void writeElement(Writer& w, GObject* object, GObject* top, nxArray* array, size_t index)
{
    nxSetField(array, index, "type", nxCreateString(typeName(object)));
    if (nxArray* props = propertiesStructure(object, top))
        nxSetField(array, index, "properties", props);
    const bool isAxes = isClass(object, AXES_object);
    nxArray* special = nullptr;
    if (isAxes) {
        special = nxCreateDoubleMatrix(4, 1);
        nxSetField(array, index, "special", special);
    } else if (isClass(object, UICONTEXTMENU_object)) {
        nxSetField(array, index, "special", nxCreateDoubleMatrix(0, 0));
        w.places.push_back(std::make_unique<MenuPlace>(MenuPlace{array, index}));
        bind_handle_in_table(w.menus, object->header.handle, w.places.back().get());
    } else {
        nxSetField(array, index, "special", nxCreateDoubleMatrix(0, 0));
    }
    nxSetField(array, index, "handle", nxCreateDoubleScalar(object->header.handle));

    size_t count = 0;
    for (OXInterface* c = oxiGetLastChild(object->oxi); c; c = oxiGetPreviousSibling(c))
        if (written(c, w.all))
            ++count;
    if (count == 0) {
        nxSetField(array, index, "children", nxCreateDoubleMatrix(0, 0));
        return;
    }
    nxArray* children = nxCreateStructMatrix(count, 1, 5, const_cast<const char**>(kTreeStructFields));
    nxSetField(array, index, "children", children);
    size_t k = 0;
    for (OXInterface* c = oxiGetLastChild(object->oxi); c && k < count; c = oxiGetPreviousSibling(c)) {
        if (!written(c, w.all))
            continue;
        GObject* child = oxiGetObject(c);
        writeElement(w, child, top, children, k);
        ++k;
        if (isAxes) {
            // Rows: Title, XLabel, YLabel, ZLabel; slots: XLabel, YLabel, ZLabel, Title.
            const int slot = axes_label_index(object, child);
            if (slot >= 0 && slot < 4)
                nxGetPr(special)[slot == 3 ? 0 : slot + 1] = static_cast<double>(k);
        }
    }
}

// ---- linking the context menus ------------------------------------------------------------------------

MenuPlace* menuUsedBy(const Writer& w, GObject* object)
{
    const double menu = ggo_UIContextMenu(object);
    return menu >= 0 ? static_cast<MenuPlace*>(handle2pointer_in_table(w.menus, menu)) : nullptr;
}

void countUsers(const Writer& w, GObject* object)
{
    if (MenuPlace* p = menuUsedBy(w, object))
        ++p->users;
    for (OXInterface* c = oxiGetLastChild(object->oxi); c; c = oxiGetPreviousSibling(c))
        if (GObject* child = oxiGetObject(c))
            countUsers(w, child);
}

void listUsers(const Writer& w, GObject* object)
{
    if (MenuPlace* p = menuUsedBy(w, object); p && p->column && p->next < p->users)
        nxGetPr(p->column)[p->next++] = object->header.handle;
    for (OXInterface* c = oxiGetLastChild(object->oxi); c; c = oxiGetPreviousSibling(c))
        if (GObject* child = oxiGetObject(c))
            listUsers(w, child);
}

void linkContextMenus(Writer& w, const std::vector<GObject*>& tops)
{
    if (w.places.empty())
        return;
    for (GObject* top : tops)
        countUsers(w, top);
    for (auto& p : w.places) {
        p->column = nxCreateDoubleMatrix(p->users, 1);
        nxSetField(p->array, p->index, "special", p->column);
    }
    for (GObject* top : tops)
        listUsers(w, top);
}

bool isAncestor(const GObject* ancestor, const GObject* object)
{
    for (const GObject* o = parentOf(object); o; o = parentOf(o))
        if (o == ancestor)
            return true;
    return false;
}

// Frees the writer's table on every exit.
struct TableScope {
    HandleTable* table;
    ~TableScope() { destroyHandleTable(table); }
};

} // namespace

// ---- the built-in ---------------------------------------------------------------------------------------------

void pxHandle2struct(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 1, 2);
    Writer w;
    if (nrhs == 2) {
        const std::string option = nxIsChar(prhs[1]) ? nxToStdString(prhs[1]) : std::string();
        if (option.size() < 3 || strncasecmp(option.c_str(), "all", 3) != 0)
            nxErrMsgTxt("The optional argument must be 'all'");
        w.all = true;
    }
    const nxArray* h = prhs[0];
    if (oxIsHandleObject(h))
        h = oxHandleObjectToDoubles(h);
    else if (!nxIsDouble(h))
        h = nxCreateConvertedCopy(h, nxDOUBLE_CLASS);
    const size_t n = nxGetNumberOfElements(h);
    std::vector<GObject*> tops;
    for (size_t i = 0; i < n; ++i) {
        GObject* o = handle2pointer(nxGetPr(h)[i]);
        if (!o)
            nxErrMsgTxt("Invalid graphics object handle");
        if (w.all || ggo_Serializable(o))
            tops.push_back(o);
    }
    for (GObject* a : tops)
        for (GObject* b : tops)
            if (a != b && isAncestor(a, b))
                nxErrMsgTxt("Handles must belong to unrelated objects");

    nxArray* result = nxCreateStructMatrix(tops.size(), 1, 5, const_cast<const char**>(kTreeStructFields));
    nxSetName(result, "pxS");
    TableScope table{newHandleTable()};
    w.menus = table.table;
    for (size_t i = 0; i < tops.size(); ++i)
        writeElement(w, tops[i], tops[i], result, i);
    linkContextMenus(w, tops);
    plhs[0] = result;
}
