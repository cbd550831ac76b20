// Framework handle objects as host values (class "handle", items OXInterface*
// held with references), the double-handle converters, and the host's method
// calls on handle objects.
#include "platform/ox.h"
#include "platform/ox/ox_internal.h"

// Both converters start out null and are installed at run time. Until then handles resolve to null
// and interfaces convert to -1.0.
static oxHandleToInterfaceFcn gHandleToInterface = nullptr;
static oxInterfaceToHandleFcn gInterfaceToHandle = nullptr;

// Returns the previous converter so that a caller can put it back later. Null uninstalls the
// current one.
oxHandleToInterfaceFcn oxiSetHandleToOXInterfaceConverter(oxHandleToInterfaceFcn fcn)
{
    oxHandleToInterfaceFcn old = gHandleToInterface;
    gHandleToInterface = fcn;
    return old;
}

oxInterfaceToHandleFcn oxiSetOXInterfaceToHandleConverter(oxInterfaceToHandleFcn fcn)
{
    oxInterfaceToHandleFcn old = gInterfaceToHandle;
    gInterfaceToHandle = fcn;
    return old;
}

OXInterface* oxiHandleToInterface(double handle) { return gHandleToInterface ? gHandleToInterface(handle) : nullptr; }
// -1.0 stands for no handle: it is returned for a null interface and when no converter is
// installed.
double oxiInterfaceToHandle(OXInterface* iface) { return gInterfaceToHandle && iface ? gInterfaceToHandle(iface) : -1.0; }

// ---- handle objects ----------------------------------------------------------------

static void retainItem(void* item) { oxiGetReference(static_cast<OXInterface*>(item)); }
static void releaseItem(void* item) { oxiReleaseReference(static_cast<OXInterface*>(item)); }

static double itemToDouble(const void* item)
{
    auto* iface = static_cast<OXInterface*>(const_cast<void*>(item));
    return !oxiIsDestroyed(iface) ? oxiInterfaceToHandle(iface) : -1.0;
}

// Arrays are created with the address of this table, so it has static storage and outlives them.
// The functions take void* items that must be OXInterface pointers.
static const nxItemOps kHandleOps = {
    .className = "handle",
    .retain = retainItem,
    .release = releaseItem,
    .toDouble = itemToDouble,
};

const nxItemOps* oxGetHandleItemOps() { return &kHandleOps; }

nxArray* oxCreateHandleObject(size_t m, size_t n) { return nxCreateItemArray(nxHANDLE_CLASS, m, n, &kHandleOps); }

nxArray* oxInterfaceToHandleObject(OXInterface* iface)
{
    nxArray* a = oxCreateHandleObject(1, 1);
    nxSetItem(a, 0, iface);
    return a;
}

// Builds a column in vector order; an empty vector gives a 0-by-1 handle object, not null.
nxArray* oxInterfacesToHandleObject(const OXInterfaceVector& v)
{
    nxArray* a = oxCreateHandleObject(v.size(), 1);
    for (size_t i = 0; i < v.size(); ++i)
        nxSetItem(a, i, v.at(i));
    return a;
}

bool oxIsHandleObject(const nxArray* value) { return value && nxGetClassID(value) == nxHANDLE_CLASS; }

// Null covers a value that is not a handle object, an index out of range and an empty slot. The
// interface found may already be destroyed, so callers test that themselves.
OXInterface* oxHandleObjectGetInterface(const nxArray* value, size_t index)
{
    if (!oxIsHandleObject(value) || index >= nxGetNumberOfElements(value))
        return nullptr;
    void** items = nxGetItems(value);
    return items ? static_cast<OXInterface*>(items[index]) : nullptr;
}

// Keeps the shape of the input. Empty slots and destroyed interfaces become -1.0 and keep their
// position, so elements still correspond one to one.
nxArray* oxHandleObjectToDoubles(const nxArray* value)
{
    if (!oxIsHandleObject(value))
        return nullptr;
    nxArray* d = nxCreateNumericArray(nxGetNumberOfDimensions(value), nxGetDimensions(value), nxDOUBLE_CLASS);
    double* pr = nxGetPr(d);
    const size_t n = nxGetNumberOfElements(value);
    for (size_t i = 0; i < n; ++i) {
        OXInterface* iface = oxHandleObjectGetInterface(value, i);
        pr[i] = iface && !oxiIsDestroyed(iface) ? oxiInterfaceToHandle(iface) : -1.0;
    }
    return d;
}

// ---- methods -------------------------------------------------------------------------

static void findMethod(const OXInterfaceVector& objects, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    if (nlhs > 1)
        nxErrMsgTxt("Too many output arguments for find");
    // Written even when nlhs is 0, so plhs must have room for at least one result.
    plhs[0] = oxFind(objects, nrhs, prhs);
}

// Returns false when value or name is unusable or the method is not found; no method has run in
// that case.
bool oxCallMethod(nxArray* object, const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    if (!oxIsHandleObject(object) || !name)
        return false;
    // Holds a reference to each interface during the call, so a method that destroys some of them
    // does not leave dangling pointers in the list. Empty slots are dropped.
    OXInterfaceVector objects;
    const size_t n = nxGetNumberOfElements(object);
    for (size_t i = 0; i < n; ++i)
        if (OXInterface* iface = oxHandleObjectGetInterface(object, i))
            objects.add(iface);
    // Tested before the class lookup, so find works on an empty list or a destroyed first object
    // and takes precedence over a class method of that name.
    if (ox_detail::sameName(name, "find")) {
        findMethod(objects, nlhs, plhs, nrhs, prhs);
        return true;
    }
    // The first object alone picks the method, which then receives all objects. For slots {null,
    // B, C} that is B's class; if B is destroyed the call returns false even though C may be live.
    OXInterface* first = objects.size() ? objects.at(0) : nullptr;
    OXClass* cls = first && !oxiIsDestroyed(first) ? first->getClass() : nullptr;
    OXMethodInfo* method = cls ? cls->getMethod(name) : nullptr;
    if (!method)
        return false;
    method->invoke(objects, nlhs, plhs, nrhs, prhs);
    return true;
}
