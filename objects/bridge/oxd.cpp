// The oxd service: typed framework property reads and writes, framework
// clients' sets from host arrays, handle objects and graphics objects, the
// encoding of handle objects inside host values, and deleting the objects a
// host value names.
#include "objects/bridge/oxd.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/bridge/pxdatatype.h"
#include "objects/bridge/pxpropinfo.h"
#include "objects/propengine.h"
#include "objects/gobject.h"
#include "platform/sv.h"
#include "platform/ut.h"

// Part of the Java-wrapper module (framework objects as graphics objects);
// referenced weakly until it is built.
GObject* oxdFindOrWrapObject(OXInterface* iface) __attribute__((weak));

// Maps an interface to its graphics object. The state is tested first, so an interface at or past
// the destroyed state yields null before its class or object is asked for.
GObject* pxObjectOfInterface(OXInterface* iface)
{
    if (!iface || oxiGetState(iface) >= oxSTATE_DESTROYED)
        return nullptr;
    // A weak function with no definition has a null address, so this tests whether the wrapper
    // module is linked in. Without it, only interfaces of graphics classes have an object to
    // return.
    if (oxdFindOrWrapObject)
        return oxdFindOrWrapObject(iface);
    OXClass* cls = iface->getClass();
    return cls && cls->isGraphicsClass() ? oxiGetObject(iface) : nullptr;
}

bool pxDoubleHandles()
{
    // True when the feature is unregistered or enabled; only a feature that is registered and
    // switched off selects handle objects.
    return !svIsFeatureRegistered("DoubleHandles") || svIsFeatureEnabled("DoubleHandles");
}

OXPropInfo* goFrameworkPropInfo(const PropRecord* record) { return record ? record->pxInfo : nullptr; }

PropRecord* oxdGetPropertyRecord(OXPropInfo* info)
{
    // The cast gives null both for a null info and for a framework property that is not a
    // PXPropInfo, so neither has a record.
    auto* px = dynamic_cast<PXPropInfo*>(info);
    return px ? px->record() : nullptr;
}

// ---- framework properties ----------------------------------------------------------------------------

namespace {

// Raises the status's last error text while the property-error mode is on.
void raiseFrameworkError(const char* text)
{
    // With the mode off the error is dropped here and the getters fall back to 0, 0.0 or null. The
    // text goes through "%s" so that a percent sign in it is not read as a format.
    if (goGetPropertyErrorMode())
        nxErrMsgTxt("%s", text ? text : "");
}

// oxiGet with framework exceptions folded into the status.
void* frameworkGet(OXInterface* iface, OXPropInfo* info, OXClient* client, OXErrorStatus* status)
{
    // Starts as null so that the test after the catch can tell whether the get delivered anything
    // before it failed.
    void* value = nullptr;
    try {
        oxiGet(iface, info, &value, client, status);
    } catch (const GenericException& e) {
        status->addException(e);
    }
    // A value delivered along with an error is released here, so callers have nothing to release
    // on their error paths.
    if (status->isError() && value) {
        oxiRelease(iface, info, value);
        value = nullptr;
    }
    return value;
}

// oxiSet (with the abort-set rule) and framework exceptions folded into the status.
void frameworkSet(OXInterface* iface, OXPropInfo* info, void* value, OXClient* client)
{
    // An aborted set returns without touching the framework and without an error. The rule is
    // known only to PXPropInfo; other property infos go straight to oxiSet.
    if (auto* px = dynamic_cast<PXPropInfo*>(info))
        if (px->setWouldBeAborted(oxiGetObject(iface), value))
            return;
    OXErrorStatus status;
    try {
        oxiSet(iface, info, value, client, &status);
    } catch (const GenericException& e) {
        status.addException(e);
    }
    if (status.isError())
        raiseFrameworkError(status.getLastMessage());
}

} // namespace

int oxdGetInt(OXInterface* iface, OXPropInfo* info, OXClient* client)
{
    OXErrorStatus status;
    void* value = frameworkGet(iface, info, client, &status);
    if (status.isError()) {
        raiseFrameworkError(status.getLastMessage());
        return 0;
    }
    if (!value)
        return 0;
    int result = 0;
    // The framework returns a pointer to storage of the property's own width, so the read must use
    // that width. The signed types extend the sign: a stored byte 0xff reads as -1. Any other size
    // leaves the result 0, and the value is still released below.
    switch (oxdtGetStorageSize(oxpiGetDataType(info))) {
    case 1: result = *static_cast<const int8_t*>(value); break;
    case 2: result = *static_cast<const int16_t*>(value); break;
    case 4: result = *static_cast<const int32_t*>(value); break;
    default: break;
    }
    // Comes after the copy into result, because the value must not be read once it is released.
    oxiRelease(iface, info, value);
    return result;
}

void oxdSetInt(OXInterface* iface, int value, OXPropInfo* info, OXClient* client)
{
    switch (oxdtGetStorageSize(oxpiGetDataType(info))) {
    case 1: {
        // Keeps the low eight bits and reinterprets them as signed: 300 is 0x12c, which leaves
        // 0x2c, or 44, and 200 becomes -56. Masking as unsigned keeps the step well defined for
        // negative input, so -1 stays -1.
        int8_t b = static_cast<int8_t>(static_cast<uint8_t>(static_cast<unsigned>(value) & 0xffu));
        frameworkSet(iface, info, &b, client);
        break;
    }
    case 2: {
        int16_t s = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(value) & 0xffffu));
        frameworkSet(iface, info, &s, client);
        break;
    }
    // The parameter already has the property's width, so its own address serves as the storage; it
    // lives until the set returns.
    case 4: frameworkSet(iface, info, &value, client); break;
    default: break;
    }
}

double oxdGetDouble(OXInterface* iface, OXPropInfo* info, OXClient* client)
{
    OXErrorStatus status;
    void* value = frameworkGet(iface, info, client, &status);
    if (status.isError()) {
        raiseFrameworkError(status.getLastMessage());
        return 0.0;
    }
    if (!value)
        return 0.0;
    double result = 0.0;
    // A single-precision property is widened to double exactly; a size other than 4 or 8 reads as
    // 0.0.
    switch (oxdtGetStorageSize(oxpiGetDataType(info))) {
    case 4: result = *static_cast<const float*>(value); break;
    case 8: result = *static_cast<const double*>(value); break;
    default: break;
    }
    oxiRelease(iface, info, value);
    return result;
}

void oxdSetDouble(OXInterface* iface, double value, OXPropInfo* info, OXClient* client)
{
    switch (oxdtGetStorageSize(oxpiGetDataType(info))) {
    case 4: {
        // The framework reads through the pointer at the property's width, so a float property
        // needs a real float to point at. The value is rounded to single precision: 0.1 is stored
        // as the nearest float.
        float f = static_cast<float>(value);
        frameworkSet(iface, info, &f, client);
        break;
    }
    case 8: frameworkSet(iface, info, &value, client); break;
    default: break;
    }
}

void* oxdGetPointer(OXInterface* iface, OXPropInfo* info, OXClient* client)
{
    OXErrorStatus status;
    void* value = frameworkGet(iface, info, client, &status);
    if (status.isError()) {
        raiseFrameworkError(status.getLastMessage());
        return nullptr;
    }
    // Unlike the int and double getters, this hands the value out unreleased, because the caller
    // goes on using what it points to. Releasing it falls to the caller.
    return value;
}

void oxdSetPointer(OXInterface* iface, void* value, OXPropInfo* info, OXClient* client)
{
    // The pointer itself is passed as the value, where the int and double setters pass the address
    // of a local.
    frameworkSet(iface, info, value, client);
}

// Converts the host array with the property type's own conversion, sets the result and destroys
// it. Errors are raised whatever the property-error mode says, unlike in the typed setters above.
void oxdSetFromHostArray(OXInterface* iface, OXPropInfo* info, const nxArray* value, OXClient* client)
{
    OXDataType* type = oxpiGetDataType(info);
    NumoraConversion* conversion = type ? type->getNumoraConversion() : nullptr;
    // A property without a data type also ends here, since its conversion was left null.
    if (!iface || !conversion)
        nxErrMsgTxt("The property has no conversion from host arrays");
    void* converted = nullptr;
    try {
        converted = conversion->convertFromNumora(value);
    } catch (const GenericException& e) {
        nxErrMsgTxt("%s", e.getMessage());
    }
    OXErrorStatus status;
    try {
        auto* px = dynamic_cast<PXPropInfo*>(info);
        // When the set would be aborted the status stays clear, so the call ends quietly after the
        // converted value is destroyed.
        if (!(px && px->setWouldBeAborted(oxiGetObject(iface), converted)))
            oxiSet(iface, info, converted, client, &status);
    } catch (const GenericException& e) {
        status.addException(e);
    } catch (...) {
        // Exceptions other than GenericException leave the function from here, so the converted
        // value has to be destroyed before they travel on.
        type->destroyValue(converted);
        throw;
    }
    // Must precede the error check: nxErrMsgTxt does not return, and the converted value would be
    // left behind.
    type->destroyValue(converted);
    if (status.isError())
        nxErrMsgTxt("%s", status.getLastMessage());
}

// ---- handles and objects ------------------------------------------------------------------------------------

GObject* oxdHandleObjectToGObject(const nxArray* value)
{
    if (!value || !oxIsHandleObject(value))
        return nullptr;
    OXInterfaceType* type = OXInterfaceType::getInstance();
    void* iface = nullptr;
    try {
        iface = type->convertFromNumora(value);
    } catch (const GenericException&) {
        // A value that cannot be converted to a single interface counts as naming no object; the
        // conversion error is not passed on.
        return nullptr;
    }
    // The value itself still holds the interface after the converted reference goes.
    GObject* object = pxObjectOfInterface(static_cast<OXInterface*>(iface));
    type->destroyValue(iface);
    return object;
}

GObject** oxdHandleObjectsToGObjects(const nxArray* value, size_t* count)
{
    // Cleared first so that each early return leaves a count of 0 beside the null result. The
    // pointer itself is optional.
    if (count)
        *count = 0;
    if (!value || !oxIsHandleObject(value))
        return nullptr;
    const size_t n = nxGetNumberOfElements(value);
    if (n == 0)
        return nullptr;
    // The array passes to the caller. It keeps one slot per element, with null where no object is
    // found: three elements whose second is destroyed give {a, null, c} and a count of 3.
    auto** objects = static_cast<GObject**>(nxMalloc(n * sizeof(GObject*)));
    for (size_t i = 0; i < n; ++i)
        objects[i] = pxObjectOfInterface(oxHandleObjectGetInterface(value, i));
    if (count)
        *count = n;
    return objects;
}

nxArray* GObject_to_Matrix(GObject* object)
{
    // No object becomes a 0-by-0 double in both handle modes, so callers see an empty value rather
    // than a null array.
    if (!object)
        return nxCreateDoubleMatrix(0, 0);
    if (pxDoubleHandles())
        return nxCreateDoubleScalar(object->header.handle);
    return oxInterfaceToHandleObject(object->oxi);
}

nxArray* Handles_to_Matrix(const double* handles, size_t count)
{
    // Empty input gives 0-by-1, matching the column shape of the double result below.
    if (!handles || count == 0)
        return nxCreateDoubleMatrix(0, 1);
    if (pxDoubleHandles()) {
        nxArray* column = nxCreateDoubleMatrix(count, 1);
        // In this mode the numbers are copied as they are, with no lookup. The other branch
        // resolves each handle and keeps a null interface in the place of one that names no
        // object, so positions still match the input.
        std::memcpy(nxGetPr(column), handles, count * sizeof(double));
        return column;
    }
    OXInterfaceVector interfaces;
    for (size_t i = 0; i < count; ++i) {
        GObject* object = handle2pointer(handles[i]);
        interfaces.add(object ? object->oxi : nullptr);
    }
    return oxInterfacesToHandleObject(interfaces);
}

nxArray* oxdHandlesToInterfaceVector(const nxArray* handles)
{
    OXInterfaceVector interfaces;
    // Null or empty input is not an error; it skips the loop and yields a handle object built from
    // an empty vector.
    if (handles && !nxIsEmpty(handles)) {
        if (!nxIsNumeric(handles))
            nxErrMsgTxt("Invalid object handle");
        // Other numeric classes are converted first, because the loop reads the elements as
        // doubles.
        const nxArray* d = nxIsDouble(handles) ? handles : nxMustBe(handles, nxDOUBLE_CLASS);
        const double* pr = nxGetPr(d);
        const size_t n = nxGetNumberOfElements(d);
        for (size_t i = 0; i < n; ++i) {
            GObject* object = handle2pointer(pr[i]);
            interfaces.add(object ? object->oxi : nullptr);
        }
    }
    return oxInterfacesToHandleObject(interfaces);
}

double oxdHandleMark()
{
    const uint64_t bits = (uint64_t{0x7e786860u} << 32) | uint64_t{0x8bf02a05u};
    double mark;
    // Copying the bytes produces the double with exactly this bit pattern without breaking the
    // aliasing rules. The encoder and the test below both take the mark from here, so they cannot
    // drift apart.
    std::memcpy(&mark, &bits, sizeof mark);
    return mark;
}

bool oxdIsEncodedHandleArray(const nxArray* value)
{
    if (!value || !nxIsDouble(value) || !nxIsComplex(value))
        return false;
    const double mark = oxdHandleMark();
    const double* pi = nxGetPi(value);
    const size_t n = nxGetNumberOfElements(value);
    for (size_t i = 0; i < n; ++i)
        if (std::memcmp(&pi[i], &mark, sizeof mark) != 0)
            return false;
    return true;
}

namespace {

// Builds a complex double array of the same dimensions: the real part holds the handles and the
// imaginary part repeats the mark. Handles 3.5 and 7.25 become real {3.5, 7.25} and imaginary
// {mark, mark}, which oxdIsEncodedHandleArray recognises.
nxArray* encodeHandleObject(const nxArray* value)
{
    nxArray* doubles = oxHandleObjectToDoubles(value);
    const size_t n = nxGetNumberOfElements(doubles);
    nxArray* encoded = nullptr;
    // Both arrays belong to this function until it returns, so an exception has to free them
    // before it moves on.
    try {
        encoded = nxCreateNumericArray(nxGetNumberOfDimensions(value), nxGetDimensions(value), nxDOUBLE_CLASS,
                                       nxCOMPLEX);
        if (n > 0) {
            std::memcpy(nxGetPr(encoded), nxGetPr(doubles), n * sizeof(double));
            const double mark = oxdHandleMark();
            double* pi = nxGetPi(encoded);
            for (size_t i = 0; i < n; ++i)
                pi[i] = mark;
        }
    } catch (...) {
        nxDestroyArray(doubles);
        nxDestroyArray(encoded);
        throw;
    }
    nxDestroyArray(doubles);
    return encoded;
}

// The encoded element, owned by the caller (a copy when nothing changed).
nxArray* encodedCopy(const nxArray* element)
{
    nxArray* encoded = oxdEncodeHandleObjects(element);
    // The encoder returns its own argument when there is nothing to encode. That array still
    // belongs to the source container, and storing it in a second one would give it two owners,
    // hence the duplicate.
    return encoded == element ? nxDuplicateArray(element) : encoded;
}

} // namespace

// Walks cells and structs recursively through encodedCopy. The result is either a new array or the
// argument itself, so a caller must compare the two pointers before destroying it. A cell or
// struct yields a new array even when it holds no handle objects.
nxArray* oxdEncodeHandleObjects(const nxArray* value)
{
    if (!value)
        return nullptr;
    if (oxIsHandleObject(value))
        return encodeHandleObject(value);
    const size_t n = nxGetNumberOfElements(value);
    if (nxIsCell(value)) {
        nxArray* cell = nxCreateCellArray(nxGetNumberOfDimensions(value), nxGetDimensions(value));
        // Empty slots are left unset in the new cell, so they remain empty there too.
        for (size_t i = 0; i < n; ++i)
            if (const nxArray* element = nxGetCell(value, i))
                nxSetCell(cell, i, encodedCopy(element));
        return cell;
    }
    if (nxIsStruct(value)) {
        const int fields = nxGetNumberOfFields(value);
        // Holds only pointers to the source's field names, so value must stay alive until the new
        // struct has been created.
        std::vector<const char*> names(static_cast<size_t>(fields > 0 ? fields : 0));
        for (int f = 0; f < fields; ++f)
            names[static_cast<size_t>(f)] = nxGetFieldNameByNumber(value, f);
        nxArray* s = nxCreateStructArray(nxGetNumberOfDimensions(value), nxGetDimensions(value), fields,
                                         names.empty() ? nullptr : names.data());
        for (size_t i = 0; i < n; ++i)
            for (int f = 0; f < fields; ++f)
                if (const nxArray* element = nxGetFieldByNumber(value, i, f))
                    nxSetFieldByNumber(s, i, f, encodedCopy(element));
        return s;
    }
    // Nothing was copied: the caller gets back the array it passed in and must go on treating it
    // as read-only.
    return const_cast<nxArray*>(value);
}

// ---- deletion ----------------------------------------------------------------------------------------------------------

void oxdDeleteHandleObjects(const nxArray* value)
{
    // Errors are collected here and raised only after the block, once the converted vector is
    // destroyed and interrupts are restored. Raising them inside would skip that clean-up.
    std::string message;
    {
        utInterruptsOff interruptsOff;
        OXInterfaceVectorType* type = OXInterfaceVectorType::getInstance();
        void* converted = nullptr;
        try {
            converted = type->convertFromNumora(value);
        } catch (const GenericException& e) {
            message = e.getMessage();
        }
        auto* interfaces = static_cast<OXInterfaceVector*>(converted);
        try {
            GObject* root = get_root_object();
            // After a failed conversion the pointer is still null and the loop does not run,
            // leaving only the message to be raised.
            for (size_t i = 0; interfaces && i < interfaces->size(); ++i) {
                OXInterface* iface = interfaces->at(i);
                if (!iface)
                    continue;
                GObject* object = oxiGetState(iface) < oxSTATE_DESTROYED ? oxiGetObject(iface) : nullptr;
                if (object && object == root) {
                    // Stops the loop but undoes nothing: for {a, root, b}, a is already deleted
                    // and b is left alone.
                    message = "Root object may not be deleted";
                    break;
                }
                // Keeps the interface alive across destroy(), which may drop other references to
                // it. Each way out of the call below releases this reference exactly once.
                oxiGetReference(iface);
                try {
                    iface->destroy(OXClient::external());
                } catch (const GenericException& e) {
                    oxiReleaseReference(iface);
                    message = e.getMessage();
                    // The first failure ends the deletion, so later elements stay untouched and
                    // the message describes that failure.
                    break;
                } catch (...) {
                    oxiReleaseReference(iface);
                    throw;
                }
                oxiReleaseReference(iface);
            }
        } catch (...) {
            type->destroyValue(converted);
            throw;
        }
        type->destroyValue(converted);
    }   // interrupts restored; a pending interrupt is raised here
    // Reached after a complete pass as well as after a stopped one; an empty message means that
    // nothing went wrong.
    if (!message.empty())
        nxErrMsgTxt("%s", message.c_str());
}
