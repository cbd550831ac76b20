// Data types: the base OXDataType, the framework's scalar, string and host-array
// types, the interface and interface-vector types, the type repository and the
// oxdt... calls.
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/ox.h"
#include "platform/ox/ox_internal.h"
#include "platform/ut.h"

NumoraConversion::~NumoraConversion() = default;
nxArray* NumoraConversion::getPossibleValuesAsNumora() { return nullptr; }
EnumerationType::~EnumerationType() = default;
RegexpComparison::~RegexpComparison() = default;

// ---- the base data type -----------------------------------------------------------

OXDataType::OXDataType(const char* name) : fName(name ? name : "") {}
const char* OXDataType::getName() { return fName.c_str(); }
const char* OXDataType::getTypeName() { return fName.c_str(); }
const char* OXDataType::getPossibleValuesDescription() { return isEnumeration() ? "enumeration" : ""; }
bool OXDataType::isEnumeration() { return getEnumerationType() != nullptr; }
Enumeration* OXDataType::getPossibleValues() { return nullptr; }
const void* OXDataType::getZeroValue() { return nullptr; }
int OXDataType::getTypeKind() { return oxKIND_POINTER; }
const char* OXDataType::getCategoryName() { return "Fundamental"; }
int OXDataType::getBitSize() { return -1; }
const char* OXDataType::getExtension() { return nullptr; }
bool OXDataType::checkValue(const void* value) { return true; }
bool OXDataType::isEqual(const void* a, const void* b) { return a == b; }
int OXDataType::compare(const void* a, const void* b) { return isEqual(a, b) ? 0 : 2; }
int OXDataType::getStorageSize() { return 0; }
void* OXDataType::copyValue(const void* value) { return const_cast<void*>(value); }
void OXDataType::destroyValue(void* value) {}
bool OXDataType::isArray() { return false; }
int OXDataType::getHashCode(const void* value)
{
    return static_cast<int>(reinterpret_cast<uintptr_t>(value) & 0x7fffffff);
}
bool OXDataType::canContainOXInterfaces() { return false; }
OXInterfaceVector* OXDataType::getOXInterfaces(const void* value) { return nullptr; }
int OXDataType::getNmfFormat() { return 0; }
OXDataType* OXDataType::getArrayDataType() { return nullptr; }
OXDataType* OXDataType::getSubPropertyType() { return nullptr; }
EnumerationType* OXDataType::getEnumerationType() { return nullptr; }
NumoraConversion* OXDataType::getNumoraConversion() { return nullptr; }
JavaConversion* OXDataType::getJavaConversion() { return nullptr; }
StringConversion* OXDataType::getStringConversion() { return nullptr; }
IntConversion* OXDataType::getIntConversion() { return nullptr; }
ByteStreamConversion* OXDataType::getByteStreamConversion() { return nullptr; }
RegexpComparison* OXDataType::getRegexpComparison() { return nullptr; }
OXDataType::~OXDataType() = default;
void OXDataType::setName(const char* name) { fName = name ? name : ""; }

// ---- the framework's own types ------------------------------------------------------

namespace {

// The one number a host array must hold for a scalar type.
double scalarOf(const nxArray* a, const char* typeName)
{
    if (!a || !(nxIsNumeric(a) || nxIsLogical(a)) || nxGetNumberOfElements(a) != 1 || nxIsComplex(a))
        throw GenericException(std::string("Value must be a real scalar (") + typeName + ")");
    return nxGetScalar(a);
}

// A numeric value stored in place: T is the C++ type, Kind its type kind.
template <typename T, int Kind>
class ScalarType : public OXDataType, public NumoraConversion {
public:
    explicit ScalarType(const char* name) : OXDataType(name) {}
    int getTypeKind() override { return Kind; }
    int getBitSize() override { return static_cast<int>(8 * sizeof(T)); }
    int getStorageSize() override { return static_cast<int>(sizeof(T)); }
    const void* getZeroValue() override { return &fZero; }
    bool isEqual(const void* a, const void* b) override
    {
        if (!a || !b)
            return a == b;
        return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    }
    int compare(const void* a, const void* b) override
    {
        if (isEqual(a, b))
            return 0;
        if (!a || !b)
            return 2;
        return *static_cast<const T*>(a) < *static_cast<const T*>(b) ? -1 : 1;
    }
    void* copyValue(const void* value) override { return value ? new T(*static_cast<const T*>(value)) : nullptr; }
    void destroyValue(void* value) override { delete static_cast<T*>(value); }
    int getHashCode(const void* value) override
    {
        return value ? static_cast<int>(std::hash<T>{}(*static_cast<const T*>(value)) & 0x7fffffff) : 0;
    }
    NumoraConversion* getNumoraConversion() override { return this; }
    void* convertFromNumora(const nxArray* value) override
    {
        const double d = scalarOf(value, getName());
        return new T(fromDouble(d));
    }
    nxArray* convertToNumora(const void* value) override
    {
        if (!value)
            return nxCreateDoubleMatrix(0, 0);
        if constexpr (std::is_same_v<T, bool>)
            return nxCreateLogicalScalar(*static_cast<const bool*>(value));
        return nxCreateDoubleScalar(static_cast<double>(*static_cast<const T*>(value)));
    }

private:
    static T fromDouble(double d)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return d != 0.0 && !std::isnan(d);
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(d);   // float: overflow gives inf, as the host's single does
        } else {
            // Range-checked: NaN gives 0, out-of-range values saturate.
            if (std::isnan(d))
                return 0;
            if (d <= static_cast<double>(std::numeric_limits<T>::min()))
                return std::numeric_limits<T>::min();
            if (d >= static_cast<double>(std::numeric_limits<T>::max()))
                return std::numeric_limits<T>::max();
            return static_cast<T>(d);
        }
    }
    T fZero{};
};

// NUL-terminated UTF-8 strings, values new char[].
class StringType : public OXDataType, public NumoraConversion, public RegexpComparison {
public:
    StringType() : OXDataType("string") {}
    int getTypeKind() override { return oxKIND_POINTER; }
    const void* getZeroValue() override { return ""; }
    bool isEqual(const void* a, const void* b) override
    {
        const char* sa = a ? static_cast<const char*>(a) : "";
        const char* sb = b ? static_cast<const char*>(b) : "";
        return std::strcmp(sa, sb) == 0;
    }
    void* copyValue(const void* value) override
    {
        const char* s = value ? static_cast<const char*>(value) : "";
        const size_t n = std::strlen(s) + 1;
        char* copy = new char[n];
        std::memcpy(copy, s, n);
        return copy;
    }
    void destroyValue(void* value) override { delete[] static_cast<char*>(value); }
    NumoraConversion* getNumoraConversion() override { return this; }
    RegexpComparison* getRegexpComparison() override { return this; }
    void* convertFromNumora(const nxArray* value) override
    {
        if (!value || !(nxIsChar(value) || nxIsEmpty(value)) || (nxIsChar(value) && nxGetM(value) > 1))
            throw GenericException("Value must be a string");
        std::string s = nxToStdString(value);
        return copyValue(s.c_str());
    }
    nxArray* convertToNumora(const void* value) override
    {
        return nxCreateString(value ? static_cast<const char*>(value) : "");
    }
    bool regexpMatch(const void* value, const void* pattern) override
    {
        return utRegexp(pattern ? static_cast<const char*>(pattern) : "",
                        value ? static_cast<const char*>(value) : "");
    }
};

// Persistent host arrays.
class NumoraArrayType : public OXDataType, public NumoraConversion {
public:
    explicit NumoraArrayType(const char* name) : OXDataType(name) {}
    int getTypeKind() override { return oxKIND_POINTER; }
    bool isEqual(const void* a, const void* b) override
    {
        if (!a || !b)
            return a == b;
        return nxAreMatricesEqualNanOptional(static_cast<const nxArray*>(a), static_cast<const nxArray*>(b), 0);
    }
    void* copyValue(const void* value) override
    {
        return value ? nxCreateSharedCopyNotOnArrayList(static_cast<const nxArray*>(value)) : nullptr;
    }
    void destroyValue(void* value) override { nxDestroyArray(static_cast<nxArray*>(value)); }
    NumoraConversion* getNumoraConversion() override { return this; }
    void* convertFromNumora(const nxArray* value) override
    {
        return value ? nxCreateSharedCopyNotOnArrayList(value) : nullptr;
    }
    nxArray* convertToNumora(const void* value) override
    {
        return value ? nxCreateSharedCopy(static_cast<const nxArray*>(value)) : nxCreateDoubleMatrix(0, 0);
    }
};

// The framework's types, made once and kept for the process.
struct BuiltinTypes {
    ScalarType<int32_t, oxKIND_INT> intType{"int"};
    ScalarType<int16_t, oxKIND_SHORT> shortType{"short"};
    ScalarType<int8_t, oxKIND_BYTE> byteType{"byte"};
    ScalarType<bool, oxKIND_BOOLEAN> booleanType{"boolean"};
    ScalarType<float, oxKIND_FLOAT> floatType{"float"};
    ScalarType<double, oxKIND_DOUBLE> doubleType{"double"};
    StringType stringType;
    NumoraArrayType nxArrayType{"nxArray"};
    NumoraArrayType numoraArrayType{"NUMORA array"};
};

BuiltinTypes& builtins()
{
    static BuiltinTypes* types = new BuiltinTypes();   // never destroyed
    return *types;
}

}  // namespace

OXDataType* oxdtGetIntType() { return &builtins().intType; }
OXDataType* oxdtGetShortType() { return &builtins().shortType; }
OXDataType* oxdtGetByteType() { return &builtins().byteType; }
OXDataType* oxdtGetBooleanType() { return &builtins().booleanType; }
OXDataType* oxdtGetFloatType() { return &builtins().floatType; }
OXDataType* oxdtGetDoubleType() { return &builtins().doubleType; }
OXDataType* oxdtGetStringType() { return &builtins().stringType; }
OXDataType* oxdtGetNumoraArrayType() { return &builtins().numoraArrayType; }

// ---- interface types ---------------------------------------------------------------------

OXInterfaceType::OXInterfaceType() : OXDataType("OXInterface") {}
OXInterfaceType* OXInterfaceType::getInstance()
{
    static OXInterfaceType* type = new OXInterfaceType();
    return type;
}
int OXInterfaceType::getTypeKind() { return oxKIND_POINTER; }
bool OXInterfaceType::isEqual(const void* a, const void* b) { return a == b; }
void* OXInterfaceType::copyValue(const void* value)
{
    auto* iface = static_cast<OXInterface*>(const_cast<void*>(value));
    oxiGetReference(iface);
    return iface;
}
void OXInterfaceType::destroyValue(void* value) { oxiReleaseReference(static_cast<OXInterface*>(value)); }
bool OXInterfaceType::canContainOXInterfaces() { return true; }
OXInterfaceVector* OXInterfaceType::getOXInterfaces(const void* value)
{
    auto* v = new OXInterfaceVector();
    if (value)
        v->add(static_cast<OXInterface*>(const_cast<void*>(value)));
    return v;
}
NumoraConversion* OXInterfaceType::getNumoraConversion() { return this; }

void* OXInterfaceType::convertFromNumora(const nxArray* value)
{
    if (!value)
        return nullptr;
    if (oxIsHandleObject(value)) {
        if (nxGetNumberOfElements(value) == 0)
            return nullptr;
        if (nxGetNumberOfElements(value) != 1)
            throw GenericException("Value must be a single handle");
        OXInterface* iface = oxHandleObjectGetInterface(value, 0);
        oxiGetReference(iface);
        return iface;
    }
    if (nxIsEmpty(value))
        return nullptr;
    if (nxIsNumeric(value) && nxGetNumberOfElements(value) == 1 && !nxIsComplex(value)) {
        OXInterface* iface = oxiHandleToInterface(nxGetScalar(value));
        if (!iface)
            throw GenericException("Invalid handle");
        oxiGetReference(iface);
        return iface;
    }
    throw GenericException("Value must be a handle");
}

nxArray* OXInterfaceType::convertToNumora(const void* value)
{
    return oxInterfaceToHandleObject(static_cast<OXInterface*>(const_cast<void*>(value)));
}
OXInterfaceType::~OXInterfaceType() = default;

OXInterfaceVectorType::OXInterfaceVectorType() : OXDataType("OXInterfaceVector") {}
OXInterfaceVectorType* OXInterfaceVectorType::getInstance()
{
    static OXInterfaceVectorType* type = new OXInterfaceVectorType();
    return type;
}
int OXInterfaceVectorType::getTypeKind() { return oxKIND_POINTER; }
bool OXInterfaceVectorType::isArray() { return true; }
bool OXInterfaceVectorType::isEqual(const void* a, const void* b)
{
    if (!a || !b)
        return a == b;
    auto* va = static_cast<const OXInterfaceVector*>(a);
    auto* vb = static_cast<const OXInterfaceVector*>(b);
    if (va->size() != vb->size())
        return false;
    for (size_t i = 0; i < va->size(); ++i)
        if (va->at(i) != vb->at(i))
            return false;
    return true;
}
void* OXInterfaceVectorType::copyValue(const void* value)
{
    return value ? new OXInterfaceVector(*static_cast<const OXInterfaceVector*>(value)) : nullptr;
}
void OXInterfaceVectorType::destroyValue(void* value) { delete static_cast<OXInterfaceVector*>(value); }
bool OXInterfaceVectorType::canContainOXInterfaces() { return true; }
OXInterfaceVector* OXInterfaceVectorType::getOXInterfaces(const void* value)
{
    return value ? new OXInterfaceVector(*static_cast<const OXInterfaceVector*>(value)) : new OXInterfaceVector();
}
OXDataType* OXInterfaceVectorType::getArrayDataType() { return OXInterfaceType::getInstance(); }
NumoraConversion* OXInterfaceVectorType::getNumoraConversion() { return this; }

void* OXInterfaceVectorType::convertFromNumora(const nxArray* value)
{
    auto v = std::make_unique<OXInterfaceVector>();
    if (!value || nxIsEmpty(value))
        return v.release();
    const size_t n = nxGetNumberOfElements(value);
    if (oxIsHandleObject(value)) {
        for (size_t i = 0; i < n; ++i)
            v->add(oxHandleObjectGetInterface(value, i));
        return v.release();
    }
    if (nxIsNumeric(value) && !nxIsComplex(value)) {
        nxArray* d = nxIsDouble(value) ? nullptr : nxCreateConvertedCopy(value, nxDOUBLE_CLASS);
        const double* pr = nxGetPr(d ? d : value);
        for (size_t i = 0; i < n; ++i)
            v->add(oxiHandleToInterface(pr[i]));
        nxDestroyArray(d);
        return v.release();
    }
    throw GenericException("Value must be a vector of handles");
}

nxArray* OXInterfaceVectorType::convertToNumora(const void* value)
{
    if (!value)
        return oxCreateHandleObject(0, 1);
    return oxInterfacesToHandleObject(*static_cast<const OXInterfaceVector*>(value));
}
OXInterfaceVectorType::~OXInterfaceVectorType() = default;

// ---- the repository ----------------------------------------------------------------------

OXTypeRepository::OXTypeRepository()
{
    BuiltinTypes& b = builtins();
    for (OXDataType* t : {static_cast<OXDataType*>(&b.intType), static_cast<OXDataType*>(&b.shortType),
                          static_cast<OXDataType*>(&b.byteType), static_cast<OXDataType*>(&b.booleanType),
                          static_cast<OXDataType*>(&b.floatType), static_cast<OXDataType*>(&b.doubleType),
                          static_cast<OXDataType*>(&b.stringType), static_cast<OXDataType*>(&b.nxArrayType),
                          static_cast<OXDataType*>(&b.numoraArrayType),
                          static_cast<OXDataType*>(OXInterfaceType::getInstance()),
                          static_cast<OXDataType*>(OXInterfaceVectorType::getInstance())})
        fTypes.emplace(t->getName(), t);
}

OXTypeRepository* OXTypeRepository::getRepository()
{
    static OXTypeRepository* repository = new OXTypeRepository();   // never destroyed
    return repository;
}

OXDataType* OXTypeRepository::getType(const char* name) const
{
    if (!name)
        return nullptr;
    auto it = fTypes.find(name);
    return it == fTypes.end() ? nullptr : it->second;
}

bool OXTypeRepository::addType(const char* name, OXDataType* type)
{
    if (!name || !type)
        return false;
    return fTypes.emplace(name, type).second;
}

void OXTypeRepository::removeType(OXDataType* type)
{
    for (auto it = fTypes.begin(); it != fTypes.end();)
        it = it->second == type ? fTypes.erase(it) : std::next(it);
}

size_t OXTypeRepository::size() const { return fTypes.size(); }

// ---- oxdt calls ----------------------------------------------------------------------------

int oxdtGetStorageSize(OXDataType* type) { return type ? type->getStorageSize() : 0; }

nxArray* oxdtConvertToNumora(OXDataType* type, const void* value)
{
    NumoraConversion* c = type ? type->getNumoraConversion() : nullptr;
    return c ? c->convertToNumora(value) : nullptr;
}

void* oxdtConvertFromNumora(OXDataType* type, const nxArray* value, OXErrorStatus* status)
{
    NumoraConversion* c = type ? type->getNumoraConversion() : nullptr;
    if (!c) {
        if (status)
            status->addError("The data type has no conversion from host arrays");
        return nullptr;
    }
    try {
        return c->convertFromNumora(value);
    } catch (const GenericException& e) {
        if (status)
            status->addException(e);
    } catch (const nxError& e) {
        if (status)
            status->addError(e.message().c_str());
    }
    return nullptr;
}

bool oxdtIsEqual(OXDataType* type, const void* a, const void* b) { return type ? type->isEqual(a, b) : a == b; }
void* oxdtCopy(OXDataType* type, const void* value)
{
    return type ? type->copyValue(value) : const_cast<void*>(value);
}
void oxdtDestroy(OXDataType* type, void* value)
{
    if (type && value)
        type->destroyValue(value);
}
bool oxdtIsTypeObject(OXDataType* type) { return type && type->getTypeKind() == oxKIND_POINTER; }
bool oxdtIsTypeDouble(OXDataType* type)
{
    if (!type)
        return false;
    const int k = type->getTypeKind();
    return k == oxKIND_FLOAT || k == oxKIND_DOUBLE;
}
