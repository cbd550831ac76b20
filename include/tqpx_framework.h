// The framework bridge as other libraries and the rest of this library call
// it: typed reads and writes of framework properties (the framework branch of
// the typed property primitives), framework handle objects and graphics
// objects, handle values for the host, deleting objects through the
// framework, the bridge's listeners, and the bridge's hooks.
//
// Errors: the property reads and writes raise the framework's error text as a
// host error only while the property-error mode is on; with it off a failed
// read gives 0, 0.0 or null and a failed write does nothing. Everything else
// raises host errors.
#pragma once

#include <cstddef>

#include "platform/ox.h"
#include "objects/bridge/pxlisteners.h"
#include "objects/proprecord.h"

struct GObject;
struct PropRecord;

// ---- framework properties --------------------------------------------------------------
// Reads through oxiGet (value by its storage size: 1 or 2 bytes sign-extended,
// 4 bytes; float or double) and releases it; writes through oxiSet (the low byte
// for a 1-byte type, a 2-byte int for a 2-byte type, the int for a 4-byte type;
// float or double). Other storage sizes read 0 and write nothing. A property
// with abort-set access is not written (no events, no store) when the new value
// equals the current one under the property's data type's equality.
int oxdGetInt(OXInterface* iface, OXPropInfo* info, OXClient* client);
void oxdSetInt(OXInterface* iface, int value, OXPropInfo* info, OXClient* client);
double oxdGetDouble(OXInterface* iface, OXPropInfo* info, OXClient* client);
void oxdSetDouble(OXInterface* iface, double value, OXPropInfo* info, OXClient* client);
// The value pointer itself; the caller releases it with oxiRelease.
void* oxdGetPointer(OXInterface* iface, OXPropInfo* info, OXClient* client);
void oxdSetPointer(OXInterface* iface, void* value, OXPropInfo* info, OXClient* client);

// A framework client's set from a host array: the value is converted with the
// property's data type first (its NumoraConversion), set through oxiSet and the
// converted value destroyed. Conversion and set errors raise (always).
void oxdSetFromHostArray(OXInterface* iface, OXPropInfo* info, const nxArray* value, OXClient* client);

// The framework property info of a published record (its PXPropInfo), or null:
// the typed property primitives go through the framework exactly when it is set.
OXPropInfo* goFrameworkPropInfo(const PropRecord* record);
// The property record behind a PXPropInfo; null for any other property info.
PropRecord* oxdGetPropertyRecord(OXPropInfo* info);

// ---- handles and objects ------------------------------------------------------------------
// Null unless the value is a framework handle object (host class "handle") whose
// first element's interface has (or can be given) a graphics object.
GObject* oxdHandleObjectToGObject(const nxArray* value);
// One object per element (null where none), in host memory (nxMalloc, the
// current call's); *count receives the element count. Null for anything but a
// handle object, or an empty one.
GObject** oxdHandleObjectsToGObjects(const nxArray* value, size_t* count);
// Null: a 0-by-0 double. "DoubleHandles" on: a 1-by-1 double handle; off: the
// framework handle object of the object's interface. A temporary.
nxArray* GObject_to_Matrix(GObject* object);
// A missing or empty list: a 0-by-1 double. "DoubleHandles" on: a count-by-1
// column of the handles; off: a count-by-1 handle object of the objects'
// interfaces (null where a handle does not resolve). A temporary.
nxArray* Handles_to_Matrix(const double* handles, size_t count);
// A handle object (count-by-1) of the interfaces behind a double array of
// handles (null entries where a handle does not resolve). A temporary.
nxArray* oxdHandlesToInterfaceVector(const nxArray* handles);
// Framework handle objects inside a value become complex doubles of the same
// dimensions: real parts the handles (-1 for an interface that is not a live
// graphics object), imaginary parts all oxdHandleMark(). Cells and structures
// are copied (a new temporary) and searched recursively; any other value is
// returned itself.
nxArray* oxdEncodeHandleObjects(const nxArray* value);
// The mark: the double whose high 32 bits are 0x7e786860 and low 32 bits 0x8bf02a05.
double oxdHandleMark();
// True for a complex double array every element of which carries the mark.
bool oxdIsEncodedHandleArray(const nxArray* value);

// ---- deletion ------------------------------------------------------------------------------
// The delete command's work on a host value (handle objects or double handles):
// with interrupts off, each element's interface destroyed in order (held across
// the destroy); the root stops the loop with "Root object may not be deleted",
// a framework exception with its text; earlier elements stay deleted. Then
// interrupts are restored, a pending interrupt raised, then the message.
void oxdDeleteHandleObjects(const nxArray* value);
void oxdDeleteObject(GObject* object);
bool oxdIsObjectBeingDeleted(GObject* object);
void oxdSetObjectBeingDeleted(GObject* object, bool flag);

// ---- listeners ------------------------------------------------------------------------------
// Each made listener is the caller's; delete it with oxdDeleteListener (null
// allowed): detached at once, freed at once or, when asked during the
// listener's own event, at the end of that dispatch.
PXEventListener* oxdAddDestroyListener(OXInterface* iface, PXListenerFcn fcn, void* userData);
// Added to the listener manager of the interface's class for the property found
// by name on the interface (for every object of the class); made but not added
// when the interface has no such property. Objects deliver only while they hold
// listener data (oxdSetListenerData).
PXPropertyListener* oxdAddPreGetListener(OXInterface* iface, const char* propertyName, PXListenerFcn fcn);
PXPropertySetListener* oxdAddPreSetListener(OXInterface* iface, const char* propertyName, PXListenerFcn fcn);
PXPropertySetListener* oxdAddPostSetListener(OXInterface* iface, const char* propertyName, PXListenerFcn fcn);
void oxdSetListenerData(OXInterface* iface, void* data);   // null clears it
void* oxdGetListenerData(OXInterface* iface);
PXChildListener* oxdAddChildAddedListener(OXInterface* iface, PXListenerFcn fcn, void* userData);
PXChildListener* oxdAddChildRemovedListener(OXInterface* iface, PXListenerFcn fcn, void* userData);
void oxdAttachChildAddedListener(OXInterface* iface, PXChildListener* listener);
void oxdDetachChildAddedListener(OXInterface* iface, PXChildListener* listener);
void oxdAttachChildRemovedListener(OXInterface* iface, PXChildListener* listener);
void oxdDetachChildRemovedListener(OXInterface* iface, PXChildListener* listener);
void oxdDeleteListener(OXListener* listener);

// ---- classes ----------------------------------------------------------------------------------
bool oxdIsGObjectClass(OXClass* cls);
OXClass* oxdGetPXClass(const char* className);
double oxdInterfaceToHandle(OXInterface* iface);
// Installs oxdInterfaceToHandle in the framework and the bridge's resolver of
// handle objects in the value types (done when the library is loaded).
void oxdInstallHandleConverter();

// ---- hooks ------------------------------------------------------------------------------------
// The figure module names its Colormap get-converter: records with it are
// published with a PXColormapType. Returns the previous one.
PropGetConvertFcn pxSetColormapGetConvert(PropGetConvertFcn fcn);
PropGetConvertFcn pxGetColormapGetConvert();
