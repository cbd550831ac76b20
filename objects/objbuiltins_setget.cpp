// The set and get built-ins. Both run with host interrupts off (restored on
// every exit; a pending interrupt raised after a normal exit).
//
// set (h, pairs...)      applies the pairs to every object (the engine's set path)
// set (h) / set (h, name) without pairs: prints, or with an output answers,
//                        the settable properties or one property's possible values
// get (h)                prints every property (one object) or answers the struct
//                        (one object) or an n-by-1 struct array (several)
// get (h, name|names)    one value, or an n-by-m cell (objects in rows, names in
//                        columns) when the names are a cell or there are several values
#include <climits>
#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/builtins.h"
#include "objects/objbuiltins.h"
#include "objects/proplistings.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/ut.h"

namespace {

// The objects of a handle value as graphics objects, in host memory of the
// current call ("Invalid handle" for an element that names none).
GObject** gobjectsOf(const nxArray* value, size_t* count)
{
    if (nxIsChar(value))
        nxErrMsgTxt("Invalid handle");
    HObject** objects = Matrix_to_HObjects(value, count);
    for (size_t i = 0; i < *count; ++i)
        if (!utInstanceOf(objects[i], GObject_class))
            nxErrMsgTxt("Invalid handle");
    return reinterpret_cast<GObject**>(objects);   // every GObject record begins with its header
}

// The property names of get's second argument; "Invalid property name" for
// anything but a non-empty one-row text or a cell of them.
std::vector<std::string> propertyNames(const nxArray* arg)
{
    std::vector<std::string> names;
    auto one = [&](const nxArray* a) {
        if (!a || !nxIsChar(a) || nxIsEmpty(a) || nxGetM(a) != 1 || nxGetNumberOfDimensions(a) > 2)
            nxErrMsgTxt("Invalid property name");
        names.push_back(nxToStdString(a));
    };
    if (nxIsCell(arg)) {
        const size_t n = nxGetNumberOfElements(arg);
        for (size_t i = 0; i < n; ++i)
            one(nxGetCell(arg, i));
    } else {
        one(arg);
    }
    return names;
}

// The object behind a handle before each get: a getter or callback may have
// deleted it meanwhile (a deleted handle never resolves again).
GObject* stillThere(double handle)
{
    GObject* object = handle2pointer(handle);
    if (!object)
        nxErrMsgTxt("Invalid handle");
    return object;
}

nxArray* valueOrEmpty(nxArray* value) { return value ? value : nxCreateDoubleMatrix(0, 0); }

} // namespace

void pxSet(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 1, INT_MAX);
    utInterruptsOff interruptsOff;
    const size_t n = nxGetNumberOfElements(prhs[0]);
    bool query = nrhs == 1;
    std::string name;
    if (nrhs == 1 && n > 1)
        nxErrMsgTxt("Vector of handles not permitted for set(h)");
    if (nrhs == 2 && nxIsChar(prhs[1])) {
        if (n != 1)
            nxErrMsgTxt("Handle must be a scalar when using set to retrieve information");
        query = true;
        name = nxToStdString(prhs[1]);
    }
    if (n == 0) {
        if (nlhs > 0)
            plhs[0] = nxCreateDoubleMatrix(0, 0);
        return;
    }
    size_t count = 0;
    GObject** objects = gobjectsOf(prhs[0], &count);
    if (query) {
        const char* which = nrhs == 2 ? name.c_str() : nullptr;
        if (nlhs > 0)
            plhs[0] = GO_SetInfo(objects[0], which);
        else
            goPrintSetInfo(objects[0], which);
        return;
    }
    goSetObjectsFromArgs(objects, static_cast<int>(count), prhs + 1, nrhs - 1);
}

void pxGet(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 1, 2);
    utInterruptsOff interruptsOff;
    const size_t n = nxGetNumberOfElements(prhs[0]);
    if (n == 0) {
        plhs[0] = nrhs == 2 && nxIsCell(prhs[1]) ? nxCreateCellMatrix(0, 0) : nxCreateDoubleMatrix(0, 0);
        return;
    }
    size_t count = 0;
    GObject** objects = gobjectsOf(prhs[0], &count);
    std::vector<double> handles(count);
    for (size_t i = 0; i < count; ++i)
        handles[i] = objects[i]->header.handle;

    if (nrhs == 1) {
        if (nlhs == 0) {
            if (count > 1)
                nxErrMsgTxt("Vector of handles not permitted for get(H) with no left hand side");
            HO_PrintProperties(objects[0]);
            return;
        }
        nxArray* first = GO_Get(objects[0], nullptr);
        if (count == 1) {
            plhs[0] = first;
            return;
        }
        const int fields = nxGetNumberOfFields(first);
        std::vector<const char*> fieldNames(static_cast<size_t>(fields));
        for (int f = 0; f < fields; ++f)
            fieldNames[static_cast<size_t>(f)] = nxGetFieldNameByNumber(first, f);
        nxArray* all = nxCreateStructMatrix(count, 1, fields, fieldNames.data());
        goAppendPropertyStruct(first, 0, all);
        for (size_t i = 1; i < count; ++i)
            goAppendPropertyStruct(GO_Get(stillThere(handles[i]), nullptr), i, all);
        plhs[0] = all;
        return;
    }

    const std::vector<std::string> names = propertyNames(prhs[1]);
    const size_t m = names.size();
    const bool asCell = nxIsCell(prhs[1]) || count * m > 1;
    if (!asCell) {
        plhs[0] = valueOrEmpty(GO_Get(objects[0], names[0].c_str()));
        return;
    }
    nxArray* cell = nxCreateCellMatrix(count, m);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < m; ++j)
            nxSetCell(cell, i + j * count,
                      valueOrEmpty(GO_Get(stillThere(handles[i]), names[j].c_str())));
    plhs[0] = cell;
}
