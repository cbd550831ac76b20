// The framework data type of one published property (PXDataType): its name
// ("<class><property>Type"), kind and sizes, equality, copy and destruction of
// values, conversions between host arrays and the property's raw values, the
// enumeration of an enumerated property's values, and regexp matching of
// string properties. PXColormapType reads the figure Colormap from host arrays;
// PXEnumEnumeration walks an enumeration table's normal entries.
//
// Values: int and double values are held by pointer to a 4-byte int or an
// 8-byte double allocated with new (copyValue, convertFromNumora; freed by
// destroyValue); pointer values are the raw pointer itself, copied and freed
// with the property's data-type operations.
//
// Conversions from host arrays run under the host-error trap: a host error
// becomes a GenericException carrying its message.
#pragma once

#include <string>

#include "objects/proprecord.h"
#include "platform/ox.h"

struct EnumStrs;
class JavaConversion;

class PXDataType : public OXDataType, public NumoraConversion, public EnumerationType, public RegexpComparison {
public:
    // Named "<className><property name>Type" and added to the type repository
    // unless a type of that name is there already (the first one stays).
    PXDataType(PropRecord* record, const char* className);
    // Leaves the type repository when its entry there is this type.
    ~PXDataType() override;

    // OXDataType part.
    const char* getName() override;
    const char* getTypeName() override;
    Enumeration* getPossibleValues() override;   // new PXEnumEnumeration, or null
    int getTypeKind() override;                  // 3 int, 6 double, 7 pointer
    const char* getCategoryName() override;      // "Fundamental"
    int getBitSize() override;                   // 32, 64, -1
    const char* getExtension() override;         // null
    bool isEqual(const void* a, const void* b) override;
    int compare(const void* a, const void* b) override;   // 0 equal, else 2
    int getStorageSize() override;               // 4, 8, 0
    void* copyValue(const void* value) override;
    void destroyValue(void* value) override;
    EnumerationType* getEnumerationType() override;
    NumoraConversion* getNumoraConversion() override;
    JavaConversion* getJavaConversion() override;
    RegexpComparison* getRegexpComparison() override;

    // NumoraConversion part.
    void* convertFromNumora(const nxArray* value) override;
    nxArray* convertToNumora(const void* value) override;
    nxArray* getPossibleValuesAsNumora() override;

    // EnumerationType part.
    int getNumberOfValues() override;
    const char* valueToString(const void* value) override;
    const void* stringToValue(const char* text) override;   // a static int, overwritten by the next call
    bool isAmbiguous(const char* text) override;
    int getValueStatus(const void* value) override;
    const char* getValueWarning(const char* text) override;
    OXDataType* getValueType() override;

    // RegexpComparison part.
    bool regexpMatch(const void* value, const void* pattern) override;

    PropRecord* record() const { return fRecord; }
    PropValueKind kind() const;
    // Set by the Java bridge when it lands (null until then).
    void setJavaConversion(JavaConversion* conversion) { fJava = conversion; }

protected:
    PropRecord* fRecord;

private:
    std::string fTypeName;
    JavaConversion* fJava = nullptr;
};

// The figure Colormap: from a host array, an M-by-3 double (or single) array of
// intensities within [0, 1], stored as a new NReals of its 3M values in column order.
class PXColormapType : public PXDataType {
public:
    PXColormapType(PropRecord* record, const char* className);
    void* convertFromNumora(const nxArray* value) override;
};

// Walks the normal entries (flags 0) of a table; nextElement gives a pointer to
// the entry's value (const int*, not to be written).
class PXEnumEnumeration : public Enumeration {
public:
    explicit PXEnumEnumeration(const EnumStrs* table);
    bool hasMoreElements() override;
    void* nextElement() override;
    ~PXEnumEnumeration() override;

private:
    void skipToNormal();
    const EnumStrs* fTable;
    int fNext = 0;
};

// The host-error trap: runs `work` with a new host array list and the host
// error mode 1 switched to -1; restores them on every exit. A host error
// (nxError) is caught and its message stored in *message; other exceptions
// pass through after the restore. True when no host error occurred.
//
// Temporaries made by work that succeeded are handed to the enclosing array
// list (a getter may hand out a temporary, released later by the caller);
// after an error they are destroyed. Host allocations stay on the enclosing
// allocation list, where the enclosing call frees them, so that a value a
// getter allocated survives the trap.
template <class F>
bool pxHostErrorTrap(F&& work, std::string* message);

// ---- implementation of the trap ---------------------------------------------------------------

class PXHostErrorScope {
public:
    PXHostErrorScope();
    ~PXHostErrorScope();
    void succeeded() { fSucceeded = true; }
    PXHostErrorScope(const PXHostErrorScope&) = delete;
    PXHostErrorScope& operator=(const PXHostErrorScope&) = delete;

private:
    int fPreviousMode;
    bool fSwitched;
    bool fSucceeded = false;
};

template <class F>
bool pxHostErrorTrap(F&& work, std::string* message)
{
    PXHostErrorScope scope;
    try {
        work();
        scope.succeeded();
    } catch (const nxError& e) {
        if (message)
            *message = e.message();
        return false;
    }
    return true;
}
