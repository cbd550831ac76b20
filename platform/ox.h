// The object framework: interfaces arranged in a tree, with states and
// references; properties read and written through property infos and data
// types, with pre/post get and set events; listener managers on interfaces and
// classes; attachments; classes, applications and the type repository; framework
// containers and exceptions; framework handle objects as host values and the
// `find` method behind findobj.
//
// Ownership and lifetime:
// - An interface is reference counted. It is made with one reference (the
//   creation reference). oxiGetReference/oxiReleaseReference take and drop holds.
//   The last release frees the interface; an interface that was never destroyed
//   is destroyed first. A destroyed interface (state 4 and up) stays in memory
//   until its last release; nothing of it may be used but its state and its
//   reference count.
// - The tree does not hold references: a parent does not keep its children
//   alive, nor a child its parent. Destroying an interface destroys or unlinks
//   its children first.
// - Classes, applications, data types and event infos are made by their users
//   and live as long as they are registered; a class deletes the property infos
//   that were added to it; an interface deletes its instance property infos.
// - Listeners are owned by whoever made them. A listener that is deleted while
//   still registered is removed from every manager first; a manager that is
//   deleted drops its listeners without deleting them.
//
// Events and re-entrancy: every dispatch calls a snapshot of the matching
// listeners taken when the event is sent; a listener may add and remove
// listeners (itself included), delete itself, or destroy the source while an
// event is dispatched. Listeners added during a dispatch hear the next event.
// The source interface is held across each dispatch.
//
// Framework exceptions are GenericException and its subclasses, thrown by value
// and caught by reference; an OXErrorStatus owns the exceptions added to it.
//
// Threads: one thread.
//
// Derivation: OXInterface and OXClass already have OXListenerManagerHost and
// OXEventSource as virtual bases, so a class derived from them may name those
// bases again (virtually) or leave them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/nx.h"

struct GObject;               // the graphics object behind an interface (opaque here)
class JavaConversion;         // the Java conversions of data types (the bridge's)
class StringConversion;       // optional conversions of a data type (none here)
class IntConversion;
class ByteStreamConversion;

class OXInterface;
class OXClass;
class OXPropInfo;
class OXInstancePropInfo;
class OXDataType;
class OXEvent;
class OXListener;
class OXListenerManager;
class OXApplication;
class OXMethodInfo;
class OXErrorStatus;
class OXInterfaceVector;
class Enumeration;

// ---- interface states ------------------------------------------------------------

enum : int {
    oxSTATE_NEW = 0,
    oxSTATE_LIVE = 1,
    oxSTATE_BEING_DELETED = 2,
    oxSTATE_DESTROYED = 4      // this and every larger value: destroyed
};

// ---- exceptions ------------------------------------------------------------------

// A framework exception carrying a text. Thrown by value; raise() throws the
// object's own dynamic type, so an exception taken out of a status can be thrown
// again without slicing.
class GenericException : public std::exception {
public:
    explicit GenericException(const char* text = "");
    explicit GenericException(std::string text);
    ~GenericException() override;
    virtual const char* getMessage() const;
    const char* what() const noexcept override;
    virtual GenericException* clone() const;
    [[noreturn]] virtual void raise() const;

private:
    std::string fText;
};

// No enumeration entry matches the text.
class InvalidEnumValueException : public GenericException {
public:
    explicit InvalidEnumValueException(const char* text = "");
    ~InvalidEnumValueException() override;
    GenericException* clone() const override;
    [[noreturn]] void raise() const override;
};

// The text abbreviates several entries.
class AmbiguousEnumValueException : public GenericException {
public:
    explicit AmbiguousEnumValueException(const char* text = "");
    ~AmbiguousEnumValueException() override;
    GenericException* clone() const override;
    [[noreturn]] void raise() const override;
};

// The error status of a get or set: the exceptions added, in order.
class OXErrorStatus {
public:
    OXErrorStatus();
    ~OXErrorStatus();
    OXErrorStatus(const OXErrorStatus&) = delete;
    OXErrorStatus& operator=(const OXErrorStatus&) = delete;

    bool isError() const;
    int getNumberOfErrors() const;
    const char* getLastMessage() const;           // "" when there is none
    void addException(GenericException* e);       // takes ownership (null ignored)
    void addException(const GenericException& e); // adds a copy
    void addError(const char* text);              // adds a GenericException with the text
    std::unique_ptr<GenericException> takeLastException();  // null when none
    [[noreturn]] void raiseLast();                // throws the last exception (a generic one if none)
    void clear();

private:
    std::vector<std::unique_ptr<GenericException>> fExceptions;
};

bool oxErrorStatusIsError(const OXErrorStatus* status);              // null: false
const char* oxErrorStatusGetLastMessage(const OXErrorStatus* status); // null: ""

// ---- containers -------------------------------------------------------------------

// A walk over elements. Slot order: hasMoreElements, nextElement, destructor.
class Enumeration {
public:
    virtual bool hasMoreElements() = 0;
    virtual void* nextElement() = 0;    // null past the end
    virtual ~Enumeration();
};

// A vector of untyped pointers (not owned).
class Vector {
public:
    Vector();
    virtual ~Vector();
    size_t size() const;
    int getSize() const;
    bool isEmpty() const;
    void addElement(void* element);
    void insertElementAt(void* element, size_t index);   // index clamped to size()
    void* elementAt(size_t index) const;                  // null out of range
    void setElementAt(void* element, size_t index);       // ignored out of range
    void removeElementAt(size_t index);                   // ignored out of range
    bool removeElement(void* element);                    // the first occurrence
    void removeAllElements();
    int indexOf(const void* element) const;               // -1 when absent
    bool contains(const void* element) const;
    Enumeration* elements() const;   // new; delete it; walks a snapshot

private:
    std::vector<void*> fElements;
};

// A vector of strings (copies).
class StringVector {
public:
    StringVector();
    StringVector(std::initializer_list<const char*> strings);
    virtual ~StringVector();
    size_t size() const;
    int getSize() const;
    void addElement(const char* text);
    const char* elementAt(size_t index) const;            // null out of range
    void removeElementAt(size_t index);
    void removeAllElements();
    int indexOf(const char* text) const;                  // exact match; -1 when absent
    int indexOfIgnoreCase(const char* text) const;
    bool contains(const char* text) const;
    Enumeration* elements() const;   // new; elements are const char*

private:
    std::vector<std::string> fStrings;
};

// A hash table from keys to values (neither owned). Keys are compared as
// pointers; integer keys go through keyOf.
class Hashtable {
public:
    explicit Hashtable(int buckets = 50);
    virtual ~Hashtable();
    static const void* keyOf(intptr_t n) { return reinterpret_cast<const void*>(n); }
    void put(const void* key, void* value);               // replaces an existing value
    void* get(const void* key) const;                     // null when absent
    void* remove(const void* key);                        // the value removed, or null
    bool containsKey(const void* key) const;
    size_t size() const;
    void clear();
    Enumeration* keys() const;       // new; a snapshot
    Enumeration* elements() const;   // new; a snapshot

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

Hashtable* hashtableCreate();                               // delete with hashtableDestroy
void hashtableDestroy(Hashtable* table);
void hashtablePut(Hashtable* table, const void* key, void* value);
void* hashtableGet(const Hashtable* table, const void* key);
void hashtableRemove(Hashtable* table, const void* key);

// A vector of interfaces that holds one reference on each (null entries allowed).
class OXInterfaceVector {
public:
    OXInterfaceVector();
    OXInterfaceVector(const OXInterfaceVector& other);
    OXInterfaceVector& operator=(const OXInterfaceVector& other);
    ~OXInterfaceVector();
    size_t size() const;
    OXInterface* at(size_t index) const;                  // null out of range
    void add(OXInterface* iface);                         // takes a reference
    void clear();

private:
    std::vector<OXInterface*> fItems;
};

// ---- clients ------------------------------------------------------------------------

// Who asks for a get, a set or a destroy. "No client" is null. Access checks
// (external get/set access of a property) apply to the external client only.
class OXClient {
public:
    static OXClient* internal();
    static OXClient* external();

private:
    explicit OXClient(int kind) : fKind(kind) {}
    int fKind;
};

// ---- events ---------------------------------------------------------------------------

enum OXEventKind : int {
    oxEVENT_OBJECT_BEING_DESTROYED = 1,
    oxEVENT_PROPERTY_PRE_GET = 2,
    oxEVENT_PROPERTY_POST_GET = 3,
    oxEVENT_PROPERTY_PRE_SET = 4,
    oxEVENT_PROPERTY_POST_SET = 5,
    oxEVENT_OBJECT_CHILD_ADDED = 6,
    oxEVENT_OBJECT_CHILD_REMOVED = 7,
    oxEVENT_OBJECT_PARENT_CHANGED = 8
};

// An event info names one kind of event. Listeners are matched by kind.
struct OXEventInfo {
    int kind;             // OXEventKind
    const char* name;
};

extern const OXEventInfo objectBeingDestroyedEvent;   // "objectBeingDestroyedEvent"
extern const OXEventInfo propertyPreGetEvent;         // "propertyPreGetEvent"
extern const OXEventInfo propertyPostGetEvent;        // "propertyPostGetEvent"
extern const OXEventInfo propertyPreSetEvent;         // "propertyPreSetEvent"
extern const OXEventInfo propertyPostSetEvent;        // "propertyPostSetEvent"
extern const OXEventInfo objectChildAddedEvent;       // "objectChildAddedEvent"
extern const OXEventInfo objectChildRemovedEvent;     // "objectChildRemovedEvent"
extern const OXEventInfo objectParentChangedEvent;    // "objectParentChangedEvent"

const OXEventInfo* oxGetEventInfo(const char* name);  // by name; null when unknown
const OXEventInfo* oxGetEventInfoByKind(int kind);

// One event. The source is the interface the event is about; the property info
// is set for the property events; the related interface is the child for child
// added/removed and the previous parent (or null) for parent changed. The event
// value is the fourth value: the number given to oxiSendProperty*Event, else 0.
class OXEvent {
public:
    OXEvent(const OXEventInfo* info, OXInterface* source, OXPropInfo* property = nullptr,
            OXInterface* related = nullptr, int eventValue = 0);
    virtual ~OXEvent();
    OXInterface* getSourceInterface() const { return fSource; }
    const OXEventInfo* getEventInfo() const { return fInfo; }
    int getEventKind() const { return fInfo ? fInfo->kind : 0; }
    OXPropInfo* getPropInfo() const { return fProperty; }
    OXInterface* getRelatedInterface() const { return fRelated; }
    int getEventValue() const { return fEventValue; }

private:
    const OXEventInfo* fInfo;
    OXInterface* fSource;
    OXPropInfo* fProperty;
    OXInterface* fRelated;
    int fEventValue;
};

// Every propertyPreSetEvent and propertyPostSetEvent is one of these. The new
// value is the value pointer being stored (as given to oxiSet); it is borrowed.
class OXPropertySetEvent : public OXEvent {
public:
    // A post-set event unless preSet.
    OXPropertySetEvent(OXInterface* source, OXPropInfo* property, void* newValue,
                       bool preSet = false, int eventValue = 0);
    ~OXPropertySetEvent() override;
    void* getNewValue() const { return fNewValue; }

private:
    void* fNewValue;
};

// ---- listeners -------------------------------------------------------------------------

// A listener. eventFired's answer is the listener's own (the bridge answers true);
// the dispatcher does not use it. Within one manager, listeners of higher
// priority hear an event first, listeners of equal priority in order of addition.
class OXListener {
public:
    OXListener();
    virtual ~OXListener();           // removes the listener from every manager
    virtual bool eventFired(OXEvent* event) = 0;
    OXListener(const OXListener&) = delete;
    OXListener& operator=(const OXListener&) = delete;

    // The framework's listener data, in order. The third is the priority
    // (default 100; the bridge's listeners set 200). Change it before adding.
    int fFlags = 0;
    void* fClientData = nullptr;
    int fPriority = 100;

    int getNumberOfRegistrations() const { return static_cast<int>(fManagers.size()); }

private:
    friend class OXListenerManager;
    std::vector<OXListenerManager*> fManagers;   // one entry per registration
};

class OXEventSource;

// The listeners of one host (an interface or a class). An entry is (listener,
// source, event kind); a null source matches every source. Adding the same
// entry twice keeps one.
class OXListenerManager {
public:
    OXListenerManager();
    ~OXListenerManager();            // drops every listener (does not delete them)
    OXListenerManager(const OXListenerManager&) = delete;
    OXListenerManager& operator=(const OXListenerManager&) = delete;

    void addListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event);
    void removeListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event);
    void removeAllListeners(OXListener* listener);
    size_t getNumberOfListeners() const;
    bool hasListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event) const;

    // Calls every listener for the event's kind whose source is null or one of
    // the candidates (null candidates ignored), in priority order. `this` may be
    // deleted by a listener during the call.
    void dispatch(OXEvent* event, OXEventSource* candidate1, OXEventSource* candidate2,
                  OXEventSource* candidate3 = nullptr);

    struct Entry;

private:
    void forget(OXListener* listener);   // the listener is going away
    friend class OXListener;
    std::vector<std::shared_ptr<Entry>> fEntries;
};

// Something an event is about or comes from: interfaces, classes and property
// infos. getInternalEvent answers the event info of that name the source sends.
class OXEventSource {
public:
    OXEventSource();
    virtual ~OXEventSource();
    virtual const OXEventInfo* getInternalEvent(const char* name);
};

// Something that holds listeners. The manager is made on first use of
// getListenerManager or addListener.
class OXListenerManagerHost {
public:
    OXListenerManagerHost();
    virtual ~OXListenerManagerHost();
    OXListenerManagerHost(const OXListenerManagerHost&) = delete;
    OXListenerManagerHost& operator=(const OXListenerManagerHost&) = delete;

    // Slot order: notifyEvent, getListenerManager, setListenerManager.
    // notifyEvent dispatches to this host's listeners (candidates: the event's
    // source interface, its property info, and this host when it is a class).
    virtual void notifyEvent(OXEvent* event);
    virtual OXListenerManager* getListenerManager();
    virtual void setListenerManager(OXListenerManager* manager);   // takes ownership; deletes the old one

    void addListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event);
    void removeListener(OXListener* listener, OXEventSource* source, const OXEventInfo* event);
    bool hasListenerManager() const { return fManager != nullptr; }

protected:
    OXListenerManager* fManager = nullptr;
};

// ---- data types --------------------------------------------------------------------------

// Type kinds (getTypeKind).
enum : int {
    oxKIND_VOID = 0,
    oxKIND_BOOLEAN = 1,   // 1-byte storage
    oxKIND_SHORT = 2,     // 2-byte int
    oxKIND_INT = 3,       // 4-byte int
    oxKIND_BYTE = 4,      // 1-byte int
    oxKIND_FLOAT = 5,     // 4-byte float
    oxKIND_DOUBLE = 6,    // 8-byte double
    oxKIND_POINTER = 7    // values held by pointer (objects, strings, arrays)
};

// Conversion of a type's values from and to host arrays.
// Slot order: convertFromNumora, convertToNumora, getPossibleValuesAsNumora.
class NumoraConversion {
public:
    // A new value (free it with the type's destroyValue); throws GenericException
    // (or a subclass) when the array cannot be converted.
    virtual void* convertFromNumora(const nxArray* value) = 0;
    // A new host array (a temporary on the current array list).
    virtual nxArray* convertToNumora(const void* value) = 0;
    virtual nxArray* getPossibleValuesAsNumora();   // null: none
    virtual ~NumoraConversion();
};

// An enumerated type. Slot order as declared.
class EnumerationType {
public:
    virtual int getNumberOfValues() = 0;
    virtual const char* valueToString(const void* value) = 0;
    virtual const void* stringToValue(const char* text) = 0;
    virtual bool isAmbiguous(const char* text) = 0;
    virtual int getValueStatus(const void* value) = 0;
    virtual const char* getValueWarning(const char* text) = 0;
    virtual OXDataType* getValueType() = 0;
    virtual ~EnumerationType();
};

// Regular-expression matching of a type's values: true when `value` (a value of
// the type; for strings a const char*) matches `pattern` (a const char*).
class RegexpComparison {
public:
    virtual bool regexpMatch(const void* value, const void* pattern) = 0;
    virtual ~RegexpComparison();
};

// A data type. Values are passed as pointers: to the int, double, ... for the
// stored kinds, or the pointer itself for kind oxKIND_POINTER. The base class
// answers as a pointer type whose values are borrowed (copy gives the same
// pointer, destroy does nothing, equality is identity). Slot order as declared
// (the destructor last).
class OXDataType {
public:
    explicit OXDataType(const char* name = nullptr);
    virtual const char* getName();
    virtual const char* getTypeName();
    virtual const char* getPossibleValuesDescription();
    virtual bool isEnumeration();                      // has an enumeration type
    virtual Enumeration* getPossibleValues();          // new or null
    virtual const void* getZeroValue();                // a value of the type meaning "none"
    virtual int getTypeKind();
    virtual const char* getCategoryName();
    virtual int getBitSize();
    virtual const char* getExtension();
    virtual bool checkValue(const void* value);
    virtual bool isEqual(const void* a, const void* b);
    virtual int compare(const void* a, const void* b); // 0 equal, else non-zero
    virtual int getStorageSize();                      // 1, 2, 4, 8; 0 for pointers
    virtual void* copyValue(const void* value);
    virtual void destroyValue(void* value);
    virtual bool isArray();
    virtual int getHashCode(const void* value);
    virtual bool canContainOXInterfaces();
    virtual OXInterfaceVector* getOXInterfaces(const void* value);  // new or null
    virtual int getNmfFormat();
    virtual OXDataType* getArrayDataType();
    virtual OXDataType* getSubPropertyType();
    virtual EnumerationType* getEnumerationType();
    virtual NumoraConversion* getNumoraConversion();
    virtual JavaConversion* getJavaConversion();
    virtual StringConversion* getStringConversion();
    virtual IntConversion* getIntConversion();
    virtual ByteStreamConversion* getByteStreamConversion();
    virtual RegexpComparison* getRegexpComparison();
    virtual ~OXDataType();

    void setName(const char* name);
    const char* name() const { return fName.c_str(); }

private:
    std::string fName;
};

// The framework's own types, in the type repository under these names:
//   "int" (4-byte int), "short" (2), "byte" (1), "boolean" (1, a bool),
//   "float" (4), "double" (8), "string" (a NUL-terminated UTF-8 char*; regexp
//   comparison), "nxArray" and "NUMORA array" (a persistent nxArray*, compared
//   with nxAreMatricesEqualNanOptional), "OXInterface" (OXInterfaceType) and
//   "OXInterfaceVector" (OXInterfaceVectorType).
// Values of these types are made by copyValue/convertFromNumora and freed only
// by the same type's destroyValue.
OXDataType* oxdtGetIntType();
OXDataType* oxdtGetShortType();
OXDataType* oxdtGetByteType();
OXDataType* oxdtGetBooleanType();
OXDataType* oxdtGetFloatType();
OXDataType* oxdtGetDoubleType();
OXDataType* oxdtGetStringType();
OXDataType* oxdtGetNumoraArrayType();

// Converts host handle objects (class "handle", 1-by-1) to interfaces and back.
// A value is an OXInterface* holding one reference (copyValue takes another,
// destroyValue releases). From a host array: a 1-by-1 handle object, an empty
// array (null interface), or a double scalar through the installed handle
// converter; anything else throws GenericException.
class OXInterfaceType : public OXDataType, public NumoraConversion {
public:
    OXInterfaceType();
    static OXInterfaceType* getInstance();
    int getTypeKind() override;
    bool isEqual(const void* a, const void* b) override;
    void* copyValue(const void* value) override;
    void destroyValue(void* value) override;
    bool canContainOXInterfaces() override;
    OXInterfaceVector* getOXInterfaces(const void* value) override;
    NumoraConversion* getNumoraConversion() override;
    void* convertFromNumora(const nxArray* value) override;
    nxArray* convertToNumora(const void* value) override;
    ~OXInterfaceType() override;
};

// Converts host handle vectors (any shape; or double arrays of handles through
// the installed converter; or []) to a new OXInterfaceVector and back to an
// N-by-1 handle object. Entries that do not resolve are null.
class OXInterfaceVectorType : public OXDataType, public NumoraConversion {
public:
    OXInterfaceVectorType();
    static OXInterfaceVectorType* getInstance();
    int getTypeKind() override;
    bool isArray() override;
    bool isEqual(const void* a, const void* b) override;
    void* copyValue(const void* value) override;
    void destroyValue(void* value) override;
    bool canContainOXInterfaces() override;
    OXInterfaceVector* getOXInterfaces(const void* value) override;
    OXDataType* getArrayDataType() override;
    NumoraConversion* getNumoraConversion() override;
    void* convertFromNumora(const nxArray* value) override;   // a new OXInterfaceVector*
    nxArray* convertToNumora(const void* value) override;     // from an OXInterfaceVector*
    ~OXInterfaceVectorType() override;
};

// Types by name. The repository does not own them; the first type of a name
// stays. The framework's own types are present from the start.
class OXTypeRepository {
public:
    static OXTypeRepository* getRepository();
    OXDataType* getType(const char* name) const;       // null when absent
    bool addType(const char* name, OXDataType* type);  // false when the name is taken
    void removeType(OXDataType* type);                 // every name it is under
    size_t size() const;

private:
    OXTypeRepository();
    std::map<std::string, OXDataType*> fTypes;
};

int oxdtGetStorageSize(OXDataType* type);                          // null: 0
nxArray* oxdtConvertToNumora(OXDataType* type, const void* value); // null when the type has no conversion
// A new value, or null when the conversion fails (the reason added to status when given).
void* oxdtConvertFromNumora(OXDataType* type, const nxArray* value, OXErrorStatus* status = nullptr);
bool oxdtIsEqual(OXDataType* type, const void* a, const void* b);
void* oxdtCopy(OXDataType* type, const void* value);
void oxdtDestroy(OXDataType* type, void* value);
bool oxdtIsTypeObject(OXDataType* type);   // kind oxKIND_POINTER
bool oxdtIsTypeDouble(OXDataType* type);   // kind oxKIND_FLOAT or oxKIND_DOUBLE

// ---- property infos ------------------------------------------------------------------------

// Access bits of the framework's own property infos.
enum : unsigned {
    oxACCESS_EXTERNAL_GET = 1u << 0,
    oxACCESS_EXTERNAL_SET = 1u << 1,
    oxACCESS_INTERNAL_GET = 1u << 2,
    oxACCESS_INTERNAL_SET = 1u << 3,
    oxACCESS_SERIALIZE = 1u << 4,
    oxACCESS_DEFAULT = 1u << 5,
    oxACCESS_RESET = 1u << 6,
    oxACCESS_COPY = 1u << 7,
    oxACCESS_LISTENER = 1u << 8,
    oxACCESS_INSPECT = 1u << 9,
    oxACCESS_HIDDEN = 1u << 10,   // isVisible false
    oxACCESS_ALL = 0x3ffu
};

// A property of a class (or of one interface: OXInstancePropInfo). The base class
// stores each interface's value inside the interface (a copy made with the data
// type); an unset value reads as a copy of the factory default, else of the
// type's zero value, else null. Slot order as declared.
class OXPropInfo : public virtual OXEventSource {
public:
    // The factory default is copied with the type (null: none).
    explicit OXPropInfo(const char* name = nullptr, OXDataType* type = nullptr,
                        unsigned access = oxACCESS_ALL, const void* factoryDefault = nullptr);
    const OXEventInfo* getInternalEvent(const char* name) override;
    ~OXPropInfo() override;
    virtual const char* getDisplayName();
    virtual const char* getDescription();
    virtual void setDescription(const char* text);
    virtual const void* getFactoryDefault();
    virtual OXClass* getClass();
    virtual bool isRuntime();
    virtual OXInterface* getInterface();
    virtual void applyFactoryDefault(OXInterface* iface, OXErrorStatus* status);
    virtual void applyFactoryDefault(OXInterface* iface);
    virtual OXDataType* getDataType();
    virtual int getAccess();
    virtual void setAccess(int access);
    virtual bool isExternalGetAccess();
    virtual bool isExternalSetAccess();
    virtual bool isInternalGetAccess();
    virtual bool isInternalSetAccess();
    virtual bool isInitAccess();
    virtual bool isDefaultAccess();
    virtual bool isResetAccess();
    virtual bool isSerializeAccess();
    virtual bool isCopyAccess();
    virtual bool isListenerAccess();
    virtual bool isAbortSetAccess();
    virtual bool isInspectAccess();
    virtual bool isGrandfathered();
    virtual bool isVisible();
    virtual bool isReadOnly();
    virtual OXPropInfo* getGrandfatheredProp();
    // getValue/setValue throw the error that the E forms add to a status.
    virtual void* getValue(OXClient* client, OXInterface* iface);
    virtual void* getValueE(OXClient* client, OXInterface* iface, OXErrorStatus* status);
    virtual void setValue(OXClient* client, OXInterface* iface, void* value);
    virtual void setValueE(OXClient* client, OXInterface* iface, void* value, OXErrorStatus* status);
    virtual void releaseValue(OXClient* client, OXInterface* iface, void* value);
    virtual OXClass* getSubPropertyClass();
    virtual OXPropInfo* getSuperProperty();
    virtual bool canContainOXInterfaces();

    const char* getName() const { return fName.c_str(); }
    void setName(const char* name);
    void setDataType(OXDataType* type) { fType = type; }
    void setClass(OXClass* cls) { fClass = cls; }     // done by OXClass::addProperty

private:
    std::string fName;
    std::string fDescription;
    OXDataType* fType;
    unsigned fAccess;
    void* fFactoryDefault;      // a value of fType, owned
    OXClass* fClass = nullptr;
};

// A property of one interface, added with oxiAddInstanceProperty. The type is
// looked up by name in the type repository ("NUMORA array" by default).
class OXInstancePropInfo : public OXPropInfo {
public:
    explicit OXInstancePropInfo(const char* name, const char* typeName = "NUMORA array");
    ~OXInstancePropInfo() override;
    bool isRuntime() override;
    OXInterface* getInterface() override;
    void setInterface(OXInterface* iface) { fInterface = iface; }

private:
    OXInterface* fInterface = nullptr;
};

OXDataType* oxpiGetDataType(OXPropInfo* info);   // null: null

// ---- methods callable from the host ------------------------------------------------------------

// A method on framework handle objects: called with the interfaces of the value
// (null entries removed) and the host arguments after the object.
typedef void (*OXMethodFcn)(const OXInterfaceVector& objects, int nlhs, nxArray* plhs[], int nrhs,
                            nxArray* prhs[]);

class OXMethodInfo {
public:
    OXMethodInfo(const char* name, OXMethodFcn fcn);
    virtual ~OXMethodInfo();
    const char* getName() const { return fName.c_str(); }
    virtual void invoke(const OXInterfaceVector& objects, int nlhs, nxArray* plhs[], int nrhs,
                        nxArray* prhs[]);

private:
    std::string fName;
    OXMethodFcn fFcn;
};

// ---- classes and applications -------------------------------------------------------------------

// A framework class. Its properties are the inherited ones (from the super
// class, at the point where setSuperClass was called) and its own, in order of
// addition; an own property hides an inherited one of the same name, and takes
// its place in the order where it was added. Names compare ignoring case.
// Slot order as declared.
class OXClass : public virtual OXListenerManagerHost, public virtual OXEventSource {
public:
    explicit OXClass(const char* name = nullptr);
    void notifyEvent(OXEvent* event) override;
    OXListenerManager* getListenerManager() override;
    void setListenerManager(OXListenerManager* manager) override;
    // A new interface of the class under the parent (new state, one reference
    // for the caller). The base form makes a plain OXInterface; throws
    // GenericException when the class cannot be constructed.
    virtual OXInterface* createInstance(OXInterface* parent, nxArray* args[], int count);
    virtual OXInterface* createInstance(OXInterface* parent);
    virtual bool isPropertyNameReservedByThisClass(const char* name);
    virtual bool validatePropertyName(const char* name);   // non-empty and not reserved
    ~OXClass() override;
    virtual bool isGraphicsClass();                // false
    virtual bool canAcceptChildClass(OXClass* child);   // true
    virtual bool canBeConstructed();               // true
    virtual bool canDestroyInstance(OXInterface* instance);   // true
    virtual void destroyInstance(OXInterface* instance);      // nothing
    virtual void unlink(OXInterface* instance);    // takes the instance out of the tree
    virtual OXPropInfo* getProperty(const char* name);
    virtual OXPropInfo* getCompoundProperty(const char* name);   // "a.b": b of a's sub-property class
    virtual OXMethodInfo* getMethod(const char* name);           // own, then inherited
    virtual const OXEventInfo* getEvent(const char* name);
    virtual Enumeration* getProperties();     // new; OXPropInfo* in class order
    virtual Enumeration* getMethods();        // new; OXMethodInfo*
    virtual Enumeration* getEvents();         // new; const OXEventInfo*
    virtual int getNumberOfRuntimeProperties();
    virtual const char* getName();

    void setName(const char* name);
    OXApplication* getApplication() const { return fApplication; }
    void setApplication(OXApplication* application) { fApplication = application; }
    // One constructor signature: the type names of its arguments.
    void addConstructorSignature(const StringVector& argumentTypes);
    size_t getNumberOfConstructorSignatures() const { return fSignatures.size(); }
    const StringVector* getConstructorSignature(size_t index) const;
    void setJavaInterfaces(const StringVector& names);
    const StringVector& getJavaInterfaces() const { return fJavaInterfaces; }
    // Publishes a property (the class takes ownership and becomes its class).
    // Throws GenericException, keeping nothing, when the name is invalid or an
    // own property of that name exists.
    void addProperty(OXPropInfo* info);
    void addMethod(OXMethodInfo* method);     // takes ownership
    void setSuperClass(OXClass* super);
    OXClass* getSuperClass() const { return fSuper; }
    bool isSubclassOf(const OXClass* other) const;   // other is this class or an ancestor
    size_t getNumberOfProperties();           // every property, as getProperties walks them
    OXPropInfo* getPropertyAt(size_t index);  // null out of range
    // Only the own properties, in order of addition.
    size_t getNumberOfOwnProperties() const { return fOwn.size(); }
    OXPropInfo* getOwnPropertyAt(size_t index) const;

private:
    void collect(std::vector<OXPropInfo*>& out);
    std::string fName;
    OXApplication* fApplication = nullptr;
    OXClass* fSuper = nullptr;
    size_t fSuperPosition = 0;                 // own properties added before setSuperClass
    std::vector<OXPropInfo*> fOwn;             // owned
    std::vector<OXMethodInfo*> fMethods;       // owned
    std::vector<StringVector> fSignatures;
    StringVector fJavaInterfaces;
};

// Walks a class's properties breadth first: the class's own, then its super
// class's, and so on; a name already given is not given again. nextElement
// gives OXPropInfo*.
class OXBreadthOnlyIterator : public Enumeration {
public:
    explicit OXBreadthOnlyIterator(OXClass* cls);
    bool hasMoreElements() override;
    void* nextElement() override;
    OXPropInfo* nextProperty() { return static_cast<OXPropInfo*>(nextElement()); }
    ~OXBreadthOnlyIterator() override;

private:
    std::vector<OXPropInfo*> fItems;
    size_t fNext = 0;
};

// An application: a named set of classes (not owned; a class deleted is removed).
class OXApplication {
public:
    OXApplication(const char* name, bool dynamic = true, const char* javaPackageName = "");
    virtual ~OXApplication();
    const char* getName() const { return fName.c_str(); }
    bool isDynamic() const { return fDynamic; }
    const char* getJavaPackageName() const { return fJavaPackage.c_str(); }
    void addLocalClass(OXClass* cls);          // the class's application becomes this
    void removeClass(OXClass* cls);
    OXClass* getClass(const char* name) const; // exact name; null when absent
    size_t getNumberOfClasses() const { return fClasses.size(); }
    OXClass* getClassAt(size_t index) const;

private:
    std::string fName;
    bool fDynamic;
    std::string fJavaPackage;
    std::vector<OXClass*> fClasses;
};

// The process's applications (not owned; an application deleted is removed).
class OXApplicationManager {
public:
    static OXApplicationManager* getApplicationManager();
    void addApplication(OXApplication* application);
    void removeApplication(OXApplication* application);
    OXApplication* getApplication(const char* name) const;
    size_t getNumberOfApplications() const { return fApplications.size(); }

private:
    OXApplicationManager();
    std::vector<OXApplication*> fApplications;
};

// ---- interfaces ------------------------------------------------------------------------------------

// One framework object. Slot order as declared (notifyEvent .. getNodeType).
class OXInterface : public virtual OXListenerManagerHost, public virtual OXEventSource {
public:
    // A new interface (state new, one reference for the creator, no parent).
    explicit OXInterface(GObject* object = nullptr, OXClass* cls = nullptr, void* database = nullptr);

    void notifyEvent(OXEvent* event) override;
    OXListenerManager* getListenerManager() override;
    void setListenerManager(OXListenerManager* manager) override;
    // Destroys the children (the base form destroys each child with the
    // internal client, first to last).
    virtual void destroyChildren();
    virtual void setDatabaseClass(OXClass* cls);
    virtual OXClass* getDatabaseClass();
    virtual void* getDatabase();
    virtual void setDatabase(void* database);
    virtual GObject* getObject();
    virtual void setObject(GObject* object);
    virtual bool isUserVisible();                  // the flag of setUserVisible (true at first)
    virtual void setUserVisible(bool visible);
    virtual int getNodeType();                     // 0

    // The event-source part: the object events.
    const OXEventInfo* getInternalEvent(const char* name) override;

    // The interface's class (the database class).
    OXClass* getClass() { return getDatabaseClass(); }
    // Property by name (ignoring case): instance properties first, then the class's.
    OXPropInfo* getProperty(const char* name);
    // Read and write with framework exceptions instead of a status. The value got
    // must be released with oxiRelease.
    void* getE(OXPropInfo* info, OXClient* client);
    void setE(OXPropInfo* info, void* value, OXClient* client);

    // Destroy (see the file comment): state 2; the objectBeingDestroyedEvent
    // listeners; destroyChildren; the class's destroyInstance; unlink from the
    // parent (objectChildRemovedEvent); leftover children are unlinked; state 4.
    // Does nothing on an interface already destroyed or being destroyed. The
    // interface holds itself across the call. canDestroyInstance is the
    // client's question to ask first; destroy itself does not refuse.
    void destroy(OXClient* client);
    // objectChildAddedEvent to the parent, objectParentChangedEvent to this.
    void notifyChildAddedAndParentChanged();
    // Sends a prepared property-set event (pre-set or post-set as it was made).
    void notifyPropEvent(OXPropertySetEvent* event);

    // Attachments: data kept under a key (null data removes it).
    void setAttachment(int key, void* data);
    void* getAttachment(int key) const;
    static int sNextUniqueAttachmentKey();

    int getState() const { return fState; }
    int getReferenceCount() const { return fRefCount; }
    OXInterface* getParent() const { return fParent; }

protected:
    ~OXInterface() override;       // through the last oxiReleaseReference only

private:
    friend struct OXTree;
    friend class OXPropInfo;
    friend void oxiGetReference(OXInterface*);
    friend void oxiReleaseReference(OXInterface*);
    friend void oxiSetState(OXInterface*, int);
    friend void oxiActivate(OXInterface*);
    friend void oxiAddInstanceProperty(OXInterface*, OXInstancePropInfo*);
    friend bool oxiHasInstanceProperty(OXInterface*, const char*);
    friend Enumeration* oxiGetInstanceProperties(OXInterface*);

    GObject* fObject;
    OXClass* fClass;
    void* fDatabase;
    int fState = oxSTATE_NEW;
    int fRefCount = 1;
    bool fDestroying = false;
    bool fUserVisible = true;
    // The tree: a ring of siblings under the parent; fFirstChild is its head.
    OXInterface* fParent = nullptr;
    OXInterface* fNext = this;
    OXInterface* fPrev = this;
    OXInterface* fFirstChild = nullptr;
    std::map<int, void*> fAttachments;
    struct StoredValue {
        OXDataType* type;
        void* value;
    };
    std::map<const OXPropInfo*, StoredValue> fValues;   // values of base property infos
    std::vector<OXInstancePropInfo*> fInstanceProps;     // owned
};

// ---- the tree ---------------------------------------------------------------------------------------

// Relinks under a new parent (at the front of its ring: the newest child is the
// first) or unlinks with null. For an interface that is live or being deleted
// the old parent gets objectChildRemovedEvent, the new one objectChildAddedEvent
// and the interface objectParentChangedEvent. Does nothing when the parent is
// the interface itself, one of its descendants, or destroyed.
void oxiSetParent(OXInterface* iface, OXInterface* parent);
OXInterface* oxiGetParent(OXInterface* iface);
OXInterface* oxiGetChildren(OXInterface* parent);        // the first child or null
OXInterface* oxiGetLastChild(OXInterface* parent);
OXInterface* oxiGetNextSibling(OXInterface* iface);      // null after the last child
OXInterface* oxiGetPreviousSibling(OXInterface* iface);  // null before the first child
// The number of interfaces in the ring iface belongs to (iface included);
// oxiGetNumberOfSiblings(oxiGetChildren(p)) counts p's children. Null: 0.
int oxiGetNumberOfSiblings(OXInterface* iface);
// Ring operations send no events. Inserting moves iface (out of any ring it is
// in) just before or after the sibling, under the sibling's parent; nothing
// happens when sibling has no parent, is iface, or iface is an ancestor of it.
void oxiInsertBeforeSibling(OXInterface* iface, OXInterface* sibling);
void oxiInsertAfterSibling(OXInterface* iface, OXInterface* sibling);
void oxiRemoveSibling(OXInterface* iface);               // out of the ring; no parent afterwards
void oxiMoveInFrontOfSiblings(OXInterface* iface);       // becomes its parent's first child
// Visit the children of parent: a snapshot (held) of the children; each one
// still a child of parent and not destroyed when its turn comes is visited.
typedef void (*oxiSiblingVisitor)(OXInterface* child, void* data);
typedef void (*oxiSiblingObjectVisitor)(GObject* object, void* data);
void oxiToEachSibling(OXInterface* parent, oxiSiblingVisitor visitor, void* data);
void oxiToEachSiblingObject(OXInterface* parent, oxiSiblingObjectVisitor visitor, void* data);  // children with objects
void oxiToEachSiblingObjectBackward(OXInterface* parent, oxiSiblingObjectVisitor visitor, void* data);
GObject* oxiGetObject(OXInterface* iface);               // null: null

// ---- life -------------------------------------------------------------------------------------------

void oxiGetReference(OXInterface* iface);                // null allowed
void oxiReleaseReference(OXInterface* iface);            // null allowed
int oxiGetReferenceCount(OXInterface* iface);
int oxiGetState(OXInterface* iface);                     // null: oxSTATE_DESTROYED
bool oxiIsDestroyed(OXInterface* iface);                 // null: true
// Sets new, live or being deleted (0, 1, 2); ignored on a destroyed interface
// and for other values.
void oxiSetState(OXInterface* iface, int state);
// New to live: objectChildAddedEvent to the parent, objectParentChangedEvent to
// the interface. Does nothing unless the interface is new.
void oxiActivate(OXInterface* iface);
// Destroys the interface (internal client) and releases the caller's reference.
void oxiDestroy(OXInterface* iface);
// A new live interface of the class (no parent, one reference for the caller);
// null when the class cannot make one.
OXInterface* oxcCreateObject(OXClass* cls);

// ---- properties --------------------------------------------------------------------------------------

// oxiGet: propertyPreGetEvent, the info's getValueE, propertyPostGetEvent; the
// value got (or null) in *value; release it with oxiRelease. oxiSet:
// propertyPreSetEvent, the info's setValueE, propertyPostSetEvent; when a
// pre-set listener destroys the interface the chain ends there, and no post-set
// event follows a failed store. The external client needs the info's external
// get or set access. Errors go to the status (null: dropped).
void oxiGet(OXInterface* iface, OXPropInfo* info, void** value, OXClient* client, OXErrorStatus* status);
void oxiSet(OXInterface* iface, OXPropInfo* info, void* value, OXClient* client, OXErrorStatus* status);
void oxiRelease(OXInterface* iface, OXPropInfo* info, void* value);   // null value allowed
// Announce a change made outside the framework (no store).
void oxiSendPropertyPreSetEvent(OXInterface* iface, OXPropInfo* info, void* newValue, int eventValue);
void oxiSendPropertyPostSetEvent(OXInterface* iface, OXPropInfo* info, void* newValue, int eventValue);

// Instance properties (the interface takes ownership; a name already present,
// ignoring case, is refused and the info deleted).
void oxiAddInstanceProperty(OXInterface* iface, OXInstancePropInfo* info);
bool oxiHasInstanceProperty(OXInterface* iface, const char* name);
Enumeration* oxiGetInstanceProperties(OXInterface* iface);   // new; OXPropInfo* in order

// Attachments (free-function forms).
void setAttachment(OXInterface* iface, int key, void* data);
void* getAttachment(OXInterface* iface, int key);
int sNextUniqueAttachmentKey();

// ---- handle objects as host values -------------------------------------------------------------------

// Double handle <-> interface converters installed by the graphics library.
typedef OXInterface* (*oxHandleToInterfaceFcn)(double handle);   // null when it does not resolve
typedef double (*oxInterfaceToHandleFcn)(OXInterface* iface);    // -1 when none
oxHandleToInterfaceFcn oxiSetHandleToOXInterfaceConverter(oxHandleToInterfaceFcn fcn);  // returns the previous one
oxInterfaceToHandleFcn oxiSetOXInterfaceToHandleConverter(oxInterfaceToHandleFcn fcn);  // returns the previous one
OXInterface* oxiHandleToInterface(double handle);   // through the converter; null without one
double oxiInterfaceToHandle(OXInterface* iface);    // through the converter; -1 without one

// The item operations of framework handle objects (class nxHANDLE_CLASS): items
// are OXInterface* (possibly null), held with oxiGetReference.
const nxItemOps* oxGetHandleItemOps();
nxArray* oxCreateHandleObject(size_t m, size_t n);                 // all null
nxArray* oxInterfaceToHandleObject(OXInterface* iface);            // 1-by-1
nxArray* oxInterfacesToHandleObject(const OXInterfaceVector& v);   // N-by-1
bool oxIsHandleObject(const nxArray* value);                       // class "handle"
// The interface of element index of a handle object (borrowed), or null.
OXInterface* oxHandleObjectGetInterface(const nxArray* value, size_t index = 0);
// A double array of the same shape with each element's handle (-1 for none).
nxArray* oxHandleObjectToDoubles(const nxArray* value);

// Calls a method on a framework handle object (the host's method-call hook).
// Answers false when value is not a handle object or has no such method; a
// method's errors are host errors. The framework's own method "find" (any
// handle object, even empty) is looked up first, then the class methods of the
// first interface's class. plhs has room for at least one output, also when
// nlhs is 0 (the host's calling form); find gives its result in plhs[0].
bool oxCallMethod(nxArray* object, const char* name, int nlhs, nxArray* plhs[], int nrhs,
                  nxArray* prhs[]);

// find (objects, options): depth-first from each start interface (itself at
// depth 0, its children at depth 1, ...), children in ring order, each
// interface given once; children that are not user visible are skipped with
// their descendants. Options, terms combined left to right (no precedence):
//   NAME VALUE          the property exists and its value equals VALUE converted
//                       with the property's data type (the type's equality)
//   -property NAME      the property exists
//   -regexp NAME PAT    the property's type compares by regexp and its value matches PAT
//                       (an invalid PAT, or a match past the limits of utRegexp, is an error)
//   -not TERM           negation of the next term (may repeat)
//   -and | -or | -xor   between terms (adjacent terms: -and)
//   -depth N            0 <= N, Inf allowed (anywhere; the last one counts)
// Gives an N-by-1 handle object of the matches in visit order. Errors raised
// through the host's error call.
nxArray* oxFind(const OXInterfaceVector& start, int nrhs, nxArray* prhs[]);

// ---- odds and ends --------------------------------------------------------------------------------

// A host-language package on the path, through a finder the host may install.
struct OXPackage;
typedef OXPackage* (*oxPackageFinderFcn)(const char* name);
oxPackageFinderFcn oxSetPackageFinder(oxPackageFinderFcn fcn);
OXPackage* oxFindPackageOnPath(const char* name);   // null when none (or no finder)

// The framework's out-of-memory check (nothing to do in this framework).
void oxCheckOutOfMemory();
