// PXDataType, PXColormapType and PXEnumEnumeration: the framework data types
// of published properties, and the host-error trap of the bridge.
#include "objects/bridge/pxdatatype.h"

#include <cmath>
#include <cstring>

#include "objects/bridge/pxfwtyped.h"
#include "objects/propdatatype.h"
#include "objects/valuetypes.h"
#include "platform/ut.h"

// ---- the host-error trap ----------------------------------------------------------------------

PXHostErrorScope::PXHostErrorScope()
{
    nxEnterNewArrayListContext();
    fPreviousMode = nxGetErrorMode();
    fSwitched = fPreviousMode == 1;
    if (fSwitched)
        nxSetErrorMode(-1);
}

PXHostErrorScope::~PXHostErrorScope()
{
    if (fSwitched)
        nxSetErrorMode(fPreviousMode);
    if (fSucceeded)
        nxExitAndFoldArrayListContext();
    else
        nxExitArrayListContext();
}

// ---- PXDataType ------------------------------------------------------------------------------------

namespace {

const EnumStrs* tableOf(const PropRecord* record) { return record ? record->enumStrs : nullptr; }

// The host array's text for the enumeration exceptions (at most 255 characters).
std::string enumText(const nxArray* value)
{
    std::string text = value && nxIsChar(value) ? nxToStdString(value) : std::string();
    if (text.size() > 255)
        text.resize(255);
    return text;
}

} // namespace

PXDataType::PXDataType(PropRecord* record, const char* className) : OXDataType(nullptr), fRecord(record)
{
    fTypeName = std::string(className ? className : "") + (record && record->name ? record->name : "") + "Type";
    setName(fTypeName.c_str());
    OXTypeRepository* repository = OXTypeRepository::getRepository();
    if (!repository->getType(fTypeName.c_str()))
        repository->addType(fTypeName.c_str(), this);
}

PXDataType::~PXDataType()
{
    OXTypeRepository* repository = OXTypeRepository::getRepository();
    if (repository->getType(fTypeName.c_str()) == this)
        repository->removeType(this);
}

PropValueKind PXDataType::kind() const { return propValueKind(fRecord); }

const char* PXDataType::getName() { return fTypeName.c_str(); }
const char* PXDataType::getTypeName() { return fTypeName.c_str(); }

Enumeration* PXDataType::getPossibleValues()
{
    if (tableOf(fRecord) && getTypeKind() == oxKIND_INT)
        return new PXEnumEnumeration(fRecord->enumStrs);
    return nullptr;
}

int PXDataType::getTypeKind()
{
    switch (kind()) {
    case pvkInt: return oxKIND_INT;
    case pvkDouble: return oxKIND_DOUBLE;
    default: return oxKIND_POINTER;
    }
}

const char* PXDataType::getCategoryName() { return "Fundamental"; }

int PXDataType::getBitSize()
{
    switch (kind()) {
    case pvkInt: return 32;
    case pvkDouble: return 64;
    default: return -1;
    }
}

const char* PXDataType::getExtension() { return nullptr; }

bool PXDataType::isEqual(const void* a, const void* b)
{
    const bool outside = pxOutsidePropInfo(fRecord) != nullptr;
    if (kind() == pvkPointer) {
        // Pointer values are the raw pointers; the comparison takes their addresses.
        const void* pa = a;
        const void* pb = b;
        return outside ? pxFrameworkTypedEqual(fRecord, &pa, &pb) : goPropValuesEqual(fRecord, &pa, &pb);
    }
    if (!a || !b)
        return a == b;
    return outside ? pxFrameworkTypedEqual(fRecord, a, b) : goPropValuesEqual(fRecord, a, b);
}

int PXDataType::compare(const void* a, const void* b) { return isEqual(a, b) ? 0 : 2; }

int PXDataType::getStorageSize()
{
    switch (kind()) {
    case pvkInt: return 4;
    case pvkDouble: return 8;
    default: return 0;
    }
}

void* PXDataType::copyValue(const void* value)
{
    switch (kind()) {
    case pvkInt: return value ? new int(*static_cast<const int*>(value)) : nullptr;
    case pvkDouble: return value ? new double(*static_cast<const double*>(value)) : nullptr;
    default:
        return goPropValuesCopyable(fRecord) ? goCopyPropValue(fRecord, value) : const_cast<void*>(value);
    }
}

void PXDataType::destroyValue(void* value)
{
    if (!value)
        return;
    switch (kind()) {
    case pvkInt: delete static_cast<int*>(value); break;
    case pvkDouble: delete static_cast<double*>(value); break;
    default:
        goFreePropValue(fRecord, value);
        break;
    }
}

EnumerationType* PXDataType::getEnumerationType()
{
    if (tableOf(fRecord) && fRecord->dataType != pdtColorOrNone)
        return this;
    return nullptr;
}

NumoraConversion* PXDataType::getNumoraConversion() { return this; }
JavaConversion* PXDataType::getJavaConversion() { return fJava; }

RegexpComparison* PXDataType::getRegexpComparison()
{
    return fRecord && fRecord->dataType == pdtString ? this : nullptr;
}

// ---- NumoraConversion -----------------------------------------------------------------------------------

void* PXDataType::convertFromNumora(const nxArray* value)
{
    const PropValueKind k = kind();
    const bool enumerated = k == pvkInt && tableOf(fRecord);
    PropFromMatrixFcn from = prop_from_matrix(fRecord);
    if (!enumerated && !from)
        throw GenericException(std::string("Property \"") + (fRecord->name ? fRecord->name : "") +
                               "\" has no conversion from host arrays");
    int i = 0;
    double d = 0.0;
    void* p = nullptr;
    bool converted = true;
    std::string message;
    const bool ok = pxHostErrorTrap(
        [&] {
            if (enumerated) {
                i = Matrix_to_EnumStrs_EnumValue(value, fRecord->enumStrs);
                return;
            }
            void* out = k == pvkInt ? static_cast<void*>(&i) : k == pvkDouble ? static_cast<void*>(&d) : &p;
            converted = from(value, fRecord, out);
        },
        &message);
    if (!ok)
        throw GenericException(message);
    if (enumerated) {
        if (i == -1)
            throw InvalidEnumValueException(enumText(value).c_str());
        if (i == -2)
            throw AmbiguousEnumValueException(enumText(value).c_str());
    } else if (!converted) {
        throw GenericException(std::string("Bad value for property \"") + (fRecord->name ? fRecord->name : "") + "\"");
    }
    switch (k) {
    case pvkInt: return new int(i);
    case pvkDouble: return new double(d);
    default: return p;
    }
}

nxArray* PXDataType::convertToNumora(const void* value)
{
    if (!value && kind() == pvkPointer) {
        switch (fRecord->dataType) {
        case pdtEnum:
        case pdtNStrings:
        case pdtString: return nxCreateString("");
        case pdtColorOrNone: return nxCreateString("none");
        default: return nxCreateDoubleMatrix(0, 0);
        }
    }
    if (!value) {
        if (fRecord->dataType == pdtEnum)
            return nxCreateString("");
        return nxCreateDoubleMatrix(0, 0);
    }
    PropGetConvertFcn convert = prop_get_convert(fRecord);
    if (!convert)
        return nxCreateDoubleMatrix(0, 0);
    const void* address = value;
    const void* pointer = value;
    if (kind() == pvkPointer)
        address = &pointer;   // a pointer value is converted from its address
    return convert(fRecord, nullptr, nullptr, address, fRecord->enumStrs);
}

nxArray* PXDataType::getPossibleValuesAsNumora()
{
    if (!tableOf(fRecord))
        return nullptr;
    std::vector<const char*> names;
    PXEnumEnumeration walk(fRecord->enumStrs);
    while (walk.hasMoreElements()) {
        const void* v = walk.nextElement();
        if (const char* name = v ? valueToString(v) : nullptr)
            names.push_back(name);
    }
    nxArray* cell = nxCreateCellMatrix(names.size(), 1);
    for (size_t n = 0; n < names.size(); ++n)
        nxSetCell(cell, n, nxCreateString(names[n]));
    return cell;
}

// ---- EnumerationType ---------------------------------------------------------------------------------------

int PXDataType::getNumberOfValues()
{
    const EnumStrs* table = tableOf(fRecord);
    int n = 0;
    for (int e = 0; table && e < table->count; ++e)
        n += table->entries[e].flags == 0;
    return n;
}

const char* PXDataType::valueToString(const void* value)
{
    if (!value || !tableOf(fRecord))
        return nullptr;
    return utEnumStrs_EnumValue_to_string(fRecord->enumStrs, *static_cast<const int*>(value));
}

const void* PXDataType::stringToValue(const char* text)
{
    static int value = 0;
    if (!text || !tableOf(fRecord))
        return nullptr;
    int v = -1;
    if (utEnumStrs_string_to_EnumValue(fRecord->enumStrs, text, &v, false, nullptr) != 0 || v < 0)
        return nullptr;
    value = v;
    return &value;
}

bool PXDataType::isAmbiguous(const char* text)
{
    if (!text || !tableOf(fRecord))
        return false;
    int v = -1;
    return utEnumStrs_string_to_EnumValue(fRecord->enumStrs, text, &v, false, nullptr) == 2;
}

int PXDataType::getValueStatus(const void* value)
{
    const EnumStrs* table = tableOf(fRecord);
    if (!value || !table)
        return -1;
    const int v = *static_cast<const int*>(value);
    for (int e = 0; e < table->count; ++e)
        if (table->entries[e].value == v)
            return table->entries[e].flags;
    return -1;
}

const char* PXDataType::getValueWarning(const char* text)
{
    const EnumStrs* table = tableOf(fRecord);
    if (!text || !table)
        return nullptr;
    int v = -1;
    if (utEnumStrs_string_to_EnumValue(table, text, &v, false, nullptr) != 0)
        return nullptr;
    for (int e = 0; e < table->count; ++e)
        if (table->entries[e].value == v && table->entries[e].name && utStrcmpi(table->entries[e].name, text) == 0)
            return table->entries[e].warning;
    return nullptr;
}

OXDataType* PXDataType::getValueType() { return oxdtGetIntType(); }

// ---- RegexpComparison ------------------------------------------------------------------------------------------

bool PXDataType::regexpMatch(const void* value, const void* pattern)
{
    if (!fRecord || fRecord->dataType != pdtString || !value || !pattern)
        return false;
    return utRegexp(static_cast<const char*>(pattern), static_cast<const char*>(value));
}

// ---- PXColormapType ---------------------------------------------------------------------------------------------

PXColormapType::PXColormapType(PropRecord* record, const char* className) : PXDataType(record, className) {}

void* PXColormapType::convertFromNumora(const nxArray* value)
{
    NReals* result = nullptr;
    std::string message;
    const bool ok = pxHostErrorTrap(
        [&] {
            // The figure's own rules: double, single or sparse (or the plain
            // empty array); M-by-3 or empty. An empty map is a map of no colours.
            const bool empty = value && nxIsEmpty(value);
            if (!value || !(nxIsDouble(value) || nxIsSingle(value) || nxIsSparse(value) ||
                            (empty && nxGetClassID(value) == nxUNKNOWN_CLASS)))
                nxErrMsgTxt("Colormap must be an array of type double, float or sparse");
            if (!empty && (nxGetNumberOfDimensions(value) != 2 || nxGetN(value) != 3))
                nxErrMsgTxt("Colormap must be an M-by-3 array of RGB color intensities");
            const size_t n = empty ? 0 : nxGetNumberOfElements(value);
            nxArray* d = n == 0 || (nxIsDouble(value) && !nxIsSparse(value)) ? nullptr
                                                                            : nxMustBe(value, nxDOUBLE_CLASS);
            const double* pr = n ? nxGetPr(d ? d : value) : nullptr;
            for (size_t k = 0; k < n; ++k)
                if (!(pr[k] >= 0.0 && pr[k] <= 1.0))
                    nxErrMsgTxt("All colormap intensities must be between 0 and 1");
            if (n > static_cast<size_t>(INT32_MAX))
                nxErrMsg(18);
            result = create_NReals(static_cast<int>(n));
            if (n)
                std::memcpy(result->values, pr, n * sizeof(double));
        },
        &message);
    if (!ok) {
        free_NReals(result);
        throw GenericException(message);
    }
    return result;
}

// ---- PXEnumEnumeration ------------------------------------------------------------------------------------------------

PXEnumEnumeration::PXEnumEnumeration(const EnumStrs* table) : fTable(table) { skipToNormal(); }

void PXEnumEnumeration::skipToNormal()
{
    while (fTable && fNext < fTable->count && fTable->entries[fNext].flags != 0)
        ++fNext;
}

bool PXEnumEnumeration::hasMoreElements() { return fTable && fNext < fTable->count; }

void* PXEnumEnumeration::nextElement()
{
    if (!hasMoreElements())
        return nullptr;
    const int* value = &fTable->entries[fNext].value;
    ++fNext;
    skipToNormal();
    return const_cast<int*>(value);
}

PXEnumEnumeration::~PXEnumEnumeration() = default;
