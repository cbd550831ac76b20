// Value types, group "handles": graphics objects from host values (numeric
// handles through the handle table, framework handle objects through the
// bridge's resolver), with the class checks of HObject and GObject.
#include "include/tqpx_handles.h"
#include "objects/hobject.h"
#include "objects/valuetypes.h"
#include "objects/vt_internal.h"

// Shared by all conversions below. While it is null, no framework handle object can be resolved,
// and each one is reported as an invalid handle.
static goFrameworkHandleResolverFcn frameworkResolver = nullptr;

void goSetFrameworkHandleResolver(goFrameworkHandleResolverFcn fcn) { frameworkResolver = fcn; }

// Whether the object's class is the named class or derives from it.
static bool isOfClass(const void* object, const char* className)
{
    // An unknown class name gives a negative number and so a plain false. The object is tested for
    // null before its class is read.
    int wanted = utGetClassNum(className);
    return object && wanted >= 0 && utClassIsA(hoGetClass(object), wanted);
}

static HObject* elementObject(const nxArray* value, size_t index, const double* handles)
{
    // The handles pointer selects the route: non-null means numeric handles, null means framework
    // objects.
    void* object = nullptr;
    if (handles)
        object = handle2pointer(handles[index]);
    else if (frameworkResolver)
        object = frameworkResolver(value, index);
    // The class is checked before the cast, so a result of another class counts as no object.
    return isOfClass(object, "HObject") ? static_cast<HObject*>(object) : nullptr;
}

HObject* Matrix_to_HObject(const nxArray* value)
{
    if (!value || nxIsChar(value))
        nxErrMsgTxt("Value must be a handle");
    if (nxGetNumberOfElements(value) != 1)
        nxErrMsgTxt("Invalid object handle");
    HObject* object = nullptr;
    // A value that is neither a framework handle nor numeric leaves the object null and gets the
    // same error as a stale handle.
    if (nxIsA(value, "handle")) {
        object = elementObject(value, 0, nullptr);
    } else if (vtIsNumericLike(value)) {
        vtDoubles d(value);
        object = elementObject(value, 0, d.data());
    }
    if (!object)
        nxErrMsgTxt("Invalid object handle");
    return object;
}

GObject* Matrix_to_GObject(const nxArray* value)
{
    HObject* object = Matrix_to_HObject(value);
    if (!isOfClass(object, "GObject"))
        nxErrMsgTxt("Invalid object handle");
    return reinterpret_cast<GObject*>(object);   // a GObject record begins with its header
}

HObject** Matrix_to_HObjects(const nxArray* value, size_t* count)
{
    // The count is cleared first, so it reads 0 on an error or an empty value.
    if (count)
        *count = 0;
    if (!value || nxIsChar(value))
        nxErrMsgTxt("Value must be a handle");
    size_t n = nxGetNumberOfElements(value);
    // Emptiness is tested before the class, so an empty value of any class except character gives
    // null and no error.
    if (n == 0)
        return nullptr;
    bool framework = nxIsA(value, "handle");
    if (!framework && !vtIsNumericLike(value))
        nxErrMsgTxt("Invalid handle");
    // The caller receives this array and owns it, but not the objects it points to.
    auto** objects = static_cast<HObject**>(nxCalloc(n, sizeof(HObject*)));
    try {
        if (framework) {
            for (size_t i = 0; i < n; ++i)
                if (!(objects[i] = elementObject(value, i, nullptr)))
                    nxErrMsgTxt("Invalid handle");
        } else {
            vtDoubles d(value);
            for (size_t i = 0; i < n; ++i)
                if (!(objects[i] = elementObject(value, i, d.data())))
                    nxErrMsgTxt("Invalid handle");
        }
    } catch (...) {
        // One bad element rejects the whole list, so the partly filled array is freed before the
        // error passes on.
        nxFree(objects);
        throw;
    }
    if (count)
        *count = n;
    return objects;
}
