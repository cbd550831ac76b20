// The delete, reset, setappdata and rmappdata built-ins.
//
// delete (h, ...)               deletes the objects of each argument in turn
// reset (h)                     the object's Reset operation; [] does nothing
// setappdata (h, name, value)   stores a shared copy of value under name in the
//                               object's ApplicationData struct (made when missing)
// rmappdata (h, name)           removes the field
// Application-data names are texts of at most 31 characters; another name
// reports "Invalid <class> user property: '<name>'" through the property
// error (silent while the property-error mode is 0) and changes nothing.
#include <climits>
#include <string>

#include "include/tqpx_framework.h"
#include "objects/builtins.h"
#include "objects/gobject.h"
#include "objects/objbuiltins.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/ut.h"

void pxDelete(const nxArray* value) { oxdDeleteHandleObjects(value); }

void pxDeleteBuiltin(int nlhs, nxArray* /*plhs*/[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 0, nrhs, 1, INT_MAX);
    for (int i = 0; i < nrhs; ++i)
        pxDelete(prhs[i]);
}

void pxReset(int nlhs, nxArray* /*plhs*/[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 0, nrhs, 1, 1);
    utInterruptsOff interruptsOff;
    if (nxIsEmpty(prhs[0]))
        return;
    GObject* object = nullptr;
    try {
        object = Matrix_to_GObject(prhs[0]);
    } catch (const nxError&) {
        object = nullptr;
    }
    if (!object)
        nxErrMsgTxt("Invalid argument -- please use a valid object handle");
    HO_Reset(object);
}

namespace {

constexpr size_t kAppDataNameBuffer = 32;   // 31 characters and the terminator

// Reads an application-data name; false (after the property error) when the
// value is not text, too long, or holds a NUL (which would cut the name short;
// the error shows it as \0).
bool appDataName(GObject* object, const nxArray* value, char (&name)[kAppDataNameBuffer])
{
    const bool read = nxGetString(value, name, sizeof name) == 0;
    const std::string text = nxIsChar(value) ? nxToStdString(value) : std::string(name);
    if (read && text.find('\0') == std::string::npos)
        return true;
    std::string shown;
    for (char c : read ? text : std::string(name))
        shown += c ? std::string(1, c) : std::string("\\0");
    const std::string holder = std::string(goClassName(object)) + " user";
    goPropertyError("Invalid", holder.c_str(), shown.c_str());
    return false;
}

} // namespace

void pxSetappdata(int nlhs, nxArray* /*plhs*/[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 0, nrhs, 3, 3);
    utInterruptsOff interruptsOff;
    GObject* object = Matrix_to_GObject(prhs[0]);
    char name[kAppDataNameBuffer];
    if (!appDataName(object, prhs[1], name))
        return;
    if (!object->applicationData) {
        nxArray* made = nxCreateStructMatrix(1, 1, 0, nullptr);
        nxSetArrayScope(made, 0);
        object->applicationData = made;
    }
    nxArray* data = object->applicationData;
    nxUnshareArray(data);
    int field = nxGetFieldNumber(data, name);
    if (field < 0 && (field = nxAddField(data, name)) < 0)
        nxErrMsg(18);
    nxSetFieldByNumber(data, 0, field, nxCreateSharedCopy(prhs[2]));
}

void pxRmappdata(int nlhs, nxArray* /*plhs*/[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 0, nrhs, 2, 2);
    utInterruptsOff interruptsOff;
    GObject* object = Matrix_to_GObject(prhs[0]);
    char name[kAppDataNameBuffer];
    if (!appDataName(object, prhs[1], name))
        return;
    nxArray* data = object->applicationData;
    const int field = data ? nxGetFieldNumber(data, name) : -1;
    if (field < 0) {
        const std::string holder = std::string(goClassName(object)) + " user";
        goPropertyError("Invalid", holder.c_str(), name);
        return;
    }
    nxUnshareArray(data);
    nxRemoveField(data, field);
}
