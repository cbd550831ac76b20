// Defaults lists, set masks, the application of factory values and defaults,
// the class table cache and the listings (see objects/defaults.h).
//
// Divisions: nodes and lists; name resolution; storing and finding; queries;
// set masks and application; class tables; listings.
#include "objects/defaults.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "objects/proplistings.h"
#include "objects/root.h"
#include "platform/nx.h"
#include "platform/ut.h"

// ---- nodes and lists -------------------------------------------------------------------

namespace {

// Heads are told apart by a negative class number alone. A null node is not a head, so loops that
// stop at the next head must test for null as well.
bool isHead(const DefaultsNode* n) { return n && n->classNumber < 0; }

// The last own entry of head, or head itself when it has none.
DefaultsNode* lastOwn(DefaultsNode* head)
{
    // head must not be null. For H, a, b, P, where P is the parent's head, the walk stops at b;
    // for H, P it stays at H.
    DefaultsNode* n = head;
    while (n->next && !isHead(n->next))
        n = n->next;
    return n;
}

// The head after head's own entries (the parent's), or null.
DefaultsNode* nextHead(const DefaultsNode* head)
{
    // Gives P for H, a, b, P, and null when no parent list is linked.
    DefaultsNode* n = head->next;
    while (n && !isHead(n))
        n = n->next;
    return n;
}

// Pointer values are released and copied as their record's values (which
// covers records whose values belong to an outside framework type); an entry
// without a record uses the functions it was given.
void releaseValue(DefaultsNode* node)
{
    // The node's own release function serves only an entry without a record. The pointer is nulled
    // afterwards because entryFor reuses the node, and a second release must not free the same
    // value again.
    if (node->pointerValue) {
        if (node->record)
            goFreePropValue(node->record, node->pointerValue);
        else if (node->release)
            node->release(node->pointerValue);
    }
    node->pointerValue = nullptr;
}

void* copyValue(const DefaultsNode* node)
{
    // Null can mean that there is no copy function or that the copy failed. goCopyDefaults asks
    // copyable first, so that a null it gets here is a failure.
    if (node->record)
        return goCopyPropValue(node->record, node->pointerValue);
    return node->copy ? node->copy(node->pointerValue) : nullptr;
}

bool copyable(const DefaultsNode* node)
{
    return node->record ? goPropValuesCopyable(node->record) : node->copy != nullptr;
}

} // namespace

DefaultsNode* goNewDefaultsNode()
{
    auto* n = static_cast<DefaultsNode*>(utMallocWithCheck(sizeof(DefaultsNode)));
    // The zero fill lets goFreeDefaultsNode take a node at any stage of being filled in, because
    // its unset pointers are null. Class -1 makes the node a head until a class is assigned.
    std::memset(n, 0, sizeof(DefaultsNode));
    n->classNumber = -1;
    return n;
}

void goFreeDefaultsNode(DefaultsNode* node)
{
    // Null is accepted so that goRemoveDefault can pass on the result of unlinkOwn untested. The
    // node is not unlinked here; the caller has to keep the list's links right.
    if (!node)
        return;
    releaseValue(node);
    utFree(node->name);
    utFree(node);
}

void goDropOwnDefaults(DefaultsNode* head)
{
    if (!head)
        return;
    DefaultsNode* n = head->next;
    while (n && !isHead(n)) {
        DefaultsNode* next = n->next;
        goFreeDefaultsNode(n);
        n = next;
    }
    // n is now the parent's head or null. Without this step the head would still point at freed
    // entries, and the way to the ancestors' defaults would be lost.
    head->next = n;
}

void goFreeDefaultsList(DefaultsNode* head)
{
    if (!head)
        return;
    // The entries go first because they are reached only through the head.
    goDropOwnDefaults(head);
    goFreeDefaultsNode(head);
}

void goLinkDefaults(DefaultsNode* head, DefaultsNode* parentHead)
{
    // Linking a head to itself would close the chain into a ring, and a search that finds no match
    // would never end.
    if (!head || head == parentHead)
        return;
    lastOwn(head)->next = parentHead;
}

void goCopyDefaults(const DefaultsNode* source, DefaultsNode* destination)
{
    if (!source || !destination || source == destination)
        return;
    // Taken before the old entries are dropped and given to each copy as its next, so the chain is
    // whole after every step: copying a, b behind H, P gives H, a, P and then H, a, b, P.
    DefaultsNode* parent = nextHead(destination);
    goDropOwnDefaults(destination);
    DefaultsNode* tail = destination;
    try {
        for (const DefaultsNode* s = source->next; s && !isHead(s); s = s->next) {
            DefaultsNode* c = goNewDefaultsNode();
            c->classNumber = s->classNumber;
            c->record = s->record;
            c->intValue = s->intValue;
            c->doubleValue = s->doubleValue;
            c->copy = s->copy;
            c->release = s->release;
            c->next = parent;
            // The copy is linked before its name and value are made, since those steps can raise
            // and the handler frees what it finds in the list. Its class number must be set by
            // now, or it would pass for a head and be missed. After a failure the destination has
            // no own entries; its former ones are not restored.
            tail->next = c;
            tail = c;
            c->name = utStrdup(s->name ? s->name : "");
            // A pointer value whose type can't be copied leaves the new entry with a null pointer
            // and raises nothing. Only a copy that was tried and came back null is an error.
            if (s->pointerValue && copyable(s)) {
                c->pointerValue = copyValue(s);
                if (!c->pointerValue)
                    nxErrMsg(18);
            }
        }
    } catch (...) {
        goDropOwnDefaults(destination);
        throw;
    }
}

void goFreeDefaults(GObject* object)
{
    if (!object)
        return;
    goFreeDefaultsList(object->defaults);
    object->defaults = nullptr;
}

void goDetachChildDefaults(GObject* child)
{
    // Ends the child's chain at its last own entry, so later lookups from the child do not walk
    // into the parent's list.
    if (child && child->defaults)
        goLinkDefaults(child->defaults, nullptr);
}

int goCountOwnDefaults(const DefaultsNode* head)
{
    int n = 0;
    for (const DefaultsNode* e = head ? head->next : nullptr; e && !isHead(e); e = e->next)
        ++n;
    return n;
}

// ---- name resolution -------------------------------------------------------------------------

namespace {

// Resolves a default name to class and record, raising when it names no
// property (the value of a pointer store then stays the caller's).
void resolveForStore(const char* name, DefaultsNode* head, int32_t* cls, const PropRecord** record)
{
    const char* text = name ? name : "";
    PropRecord* r = nullptr;
    // A null head raises the same message as an unknown name, so the store functions can use head
    // afterwards without testing it.
    if (!head || !goResolveDefaultName(text, text, cls, &r) || !r)
        nxErrMsgTxt("Invalid default property: '%s'", text);
    *record = r;
}

// The class and record of a name, or false (nothing raised in mode 0).
bool resolveQuiet(const char* name, int32_t* cls, const PropRecord** record)
{
    const char* text = name ? name : "";
    PropRecord* r = nullptr;
    if (!goResolveDefaultName(text, text, cls, &r) || !r)
        return false;
    *record = r;
    return true;
}

} // namespace

// ---- storing and finding --------------------------------------------------------------------------

namespace {

// Takes the own entry of (class, record) out of the list, or null.
DefaultsNode* unlinkOwn(DefaultsNode* head, int32_t cls, const PropRecord* record)
{
    // prev starts at the head so that the first entry is unlinked like any other. The loop ends at
    // the next head, so an ancestor's entry for the same property is left alone.
    for (DefaultsNode* prev = head; prev->next && !isHead(prev->next); prev = prev->next) {
        DefaultsNode* n = prev->next;
        if (n->classNumber == cls && n->record == record) {
            prev->next = n->next;
            n->next = nullptr;
            return n;
        }
    }
    return nullptr;
}

void appendOwn(DefaultsNode* head, DefaultsNode* entry)
{
    DefaultsNode* last = lastOwn(head);
    // The new entry takes over the link to the parent's list before last is redirected: H, a, P
    // becomes H, a, c, P. In the other order that link would be lost.
    entry->next = last->next;
    last->next = entry;
}

// The entry that receives a store: the existing own entry moved out of the
// list (its old pointer value released), or a new one.
DefaultsNode* entryFor(const char* name, DefaultsNode* head, int32_t cls, const PropRecord* record)
{
    // The entry returned is in no list until the caller appends it. The store functions only
    // assign a field in between, so nothing can raise and leak it.
    DefaultsNode* e = unlinkOwn(head, cls, record);
    if (e) {
        releaseValue(e);
        return e;
    }
    e = goNewDefaultsNode();
    try {
        e->name = utStrdup(name);
    } catch (...) {
        // Name, record and value are still null here, so this frees just the node.
        goFreeDefaultsNode(e);
        throw;
    }
    e->classNumber = cls;
    e->record = record;
    e->copy = prop_copy_value(record);
    e->release = prop_free_value(record);
    return e;
}

} // namespace

void goStoreIntDefault(const char* name, int value, DefaultsNode* head)
{
    int32_t cls;
    const PropRecord* record;
    // Resolution comes first: it raises for an unknown name before the list is touched, and cls
    // and record hold nothing usable until it has succeeded.
    resolveForStore(name, head, &cls, &record);
    DefaultsNode* e = entryFor(name, head, cls, record);
    e->intValue = value;
    appendOwn(head, e);
}

void goStoreDoubleDefault(const char* name, double value, DefaultsNode* head)
{
    int32_t cls;
    const PropRecord* record;
    resolveForStore(name, head, &cls, &record);
    DefaultsNode* e = entryFor(name, head, cls, record);
    e->doubleValue = value;
    appendOwn(head, e);
}

void goStorePointerDefault(const char* name, void* value, DefaultsNode* head)
{
    int32_t cls;
    const PropRecord* record;
    resolveForStore(name, head, &cls, &record);
    DefaultsNode* e = entryFor(name, head, cls, record);   // the last step that may raise
    // The list owns value from here on. It must not be the pointer the entry held before, because
    // entryFor has already released that one.
    e->pointerValue = value;
    appendOwn(head, e);
}

void goRemoveDefault(const char* name, DefaultsNode* head)
{
    if (!head)
        return;
    int32_t cls;
    const PropRecord* record;
    // An unknown name is ignored, not raised. When the name is known but has no own entry, nothing
    // is freed, and an ancestor's default for it stays in force.
    if (resolveQuiet(name, &cls, &record))
        goFreeDefaultsNode(unlinkOwn(head, cls, record));
}

DefaultsNode* goFindDefaultNode(const DefaultsNode* head, int32_t cls, const PropRecord* record)
{
    // Stops at the next head, so null says only that this object has no default of its own; an
    // ancestor may have one.
    for (DefaultsNode* e = head ? head->next : nullptr; e && !isHead(e); e = e->next)
        if (e->classNumber == cls && e->record == record)
            return e;
    return nullptr;
}

const DefaultsNode* goFindDefaultInChain(const DefaultsNode* start, int32_t cls, const PropRecord* record)
{
    // Heads are stepped over, which carries the search from one object to its ancestors. The first
    // match is the nearest: with 2 in the object's list and 5 in its parent's, the entry with 2 is
    // found. start may also be an entry in the middle of a list, as in goDefaultsListing.
    for (const DefaultsNode* e = start; e; e = e->next)
        if (!isHead(e) && e->classNumber == cls && e->record == record)
            return e;
    return nullptr;
}

const void* goDefaultValueAddress(const DefaultsNode* node)
{
    if (!node || !node->record)
        return nullptr;
    // The address lies inside the node, so it is good only while the entry exists. For a pointer
    // kind it is the address of the field, which is not null even when the pointer stored there
    // is.
    switch (propValueKind(node->record)) {
    case pvkInt: return &node->intValue;
    case pvkDouble: return &node->doubleValue;
    case pvkPointer: return &node->pointerValue;
    default: return nullptr;
    }
}

const void* goFindDefault(const char* name, const DefaultsNode* start)
{
    int32_t cls;
    const PropRecord* record;
    if (!resolveQuiet(name, &cls, &record))
        return nullptr;
    return goDefaultValueAddress(goFindDefaultInChain(start, cls, record));
}

// ---- queries ----------------------------------------------------------------------------------------

DefaultsNode* goDefaultsAfterOwn(DefaultsNode* head) { return head ? nextHead(head) : nullptr; }

nxArray* goGetDefaultValue(int32_t cls, const PropRecord* record, const DefaultsNode* start)
{
    if (!record)
        return nullptr;
    if (!(record->flags & propDEFAULTABLE)) {
        goPropertyErrorClass("Default can not be queried for", cls, record->name);
        return nullptr;
    }
    const void* address = goDefaultValueAddress(goFindDefaultInChain(start, cls, record));
    // The factory value is used only when the chain gives no address, so a stored default that
    // holds a null pointer still counts as found.
    if (!address) {
        PropFactoryAddressFcn factory = prop_factory_value(record);
        address = factory ? factory(record) : nullptr;
    }
    PropGetConvertFcn convert = prop_get_convert(record);
    if (!address || !convert) {
        const char* className = utGetClassName(cls);
        utPrintf("default property '%s%s' not found in list.\n", className ? className : "", record->name);
        return nullptr;
    }
    // Reached only when there is a value to convert, so a failed query gives no obsolete warning.
    goWarnObsolete(cls, const_cast<PropRecord*>(record));
    return convert(record, nullptr, nullptr, address, record->enumStrs);
}

// ---- set masks and application --------------------------------------------------------------------

namespace {

// Any mode other than goMODE_RESET counts as creation.
int modeFlag(int mode) { return mode == goMODE_RESET ? propSET_AT_RESET : propSET_AT_CREATE; }

// Restores the copying byte and the applying-defaults bit on every path.
class ApplyingScope {
public:
    // The initializer reads the bit before the body sets it. In a nested run on the same object
    // the inner scope finds it already on and leaves it on, so only the outermost scope clears it.
    explicit ApplyingScope(GObject* o) : fObject(o), fWasApplying(o->flags & goFLAG_APPLYING_DEFAULTS)
    {
        o->flags |= goFLAG_APPLYING_DEFAULTS;
    }
    ~ApplyingScope()
    {
        if (!fWasApplying)
            fObject->flags &= ~goFLAG_APPLYING_DEFAULTS;
    }
    ApplyingScope(const ApplyingScope&) = delete;
    ApplyingScope& operator=(const ApplyingScope&) = delete;

private:
    GObject* fObject;
    bool fWasApplying;
};

// Gives the object a fresh set mask for one pass and frees it when the scope ends, also by an
// exception. A mask the object had before is discarded, not brought back.
class SetMaskScope {
public:
    SetMaskScope(GObject* o, int mode) : fObject(o) { goAllocSetMask(o, mode); }
    ~SetMaskScope() { goFreeSetMask(fObject); }
    SetMaskScope(const SetMaskScope&) = delete;
    SetMaskScope& operator=(const SetMaskScope&) = delete;

private:
    GObject* fObject;
};

bool isDone(const GObject* o, const PropRecord* r)
{
    // Without a mask this is false for every record, so goApplyDefaults then applies all that the
    // mode allows. The range test keeps the index within the mask, which has one byte per record
    // of the class table.
    return o->setMask && r->index >= 0 && r->index < o->classTable->count && o->setMask[r->index];
}

void markDone(GObject* o, const PropRecord* r)
{
    if (o->setMask && r->index >= 0 && r->index < o->classTable->count)
        o->setMask[r->index] = 1;
}

} // namespace

void goInitSetMask(GObject* object, int mode)
{
    if (!object || !object->setMask || !object->classTable)
        return;
    const int bit = modeFlag(mode);
    // For three records of which the first and third carry the creation flag, the creation mask
    // becomes 0, 1, 0.
    for (int i = 0; i < object->classTable->count; ++i)
        object->setMask[i] = (object->classTable->records[i]->flags & bit) ? 0 : 1;
}

void goAllocSetMask(GObject* object, int mode)
{
    if (!object)
        return;
    goFreeSetMask(object);
    const int count = object->classTable ? object->classTable->count : 0;
    // At least one byte is allocated, so an object with an empty or missing class table still gets
    // a non-null mask; null is kept to mean that no mask is in use.
    object->setMask = static_cast<uint8_t*>(utMallocWithCheck(count > 0 ? static_cast<size_t>(count) : 1));
    goInitSetMask(object, mode);
}

void goFreeSetMask(GObject* object)
{
    if (!object)
        return;
    utFree(object->setMask);
    object->setMask = nullptr;
}

uint8_t* ggo_setmask(const GObject* object) { return object ? object->setMask : nullptr; }

bool ggo_applyingdefaults(const GObject* object)
{
    return object && (object->flags & goFLAG_APPLYING_DEFAULTS);
}

void goApplyDefaults(GObject* object, int mode)
{
    if (!object || !object->classTable)
        return;
    ApplyingScope applying(object);
    const int bit = modeFlag(mode);
    const ClassPropTable* table = object->classTable;
    for (int i = 0; i < table->count; ++i) {
        const PropRecord* r = table->records[i];
        // The flag is tested here as well as in the mask, because goAttachClassTable calls this
        // without allocating a mask.
        if (!(r->flags & bit) || isDone(object, r))
            continue;
        PropTypedSetFcn set = prop_typed_set(r);
        PropFactoryAddressFcn factory = prop_factory_value(r);
        // A record lacking a typed set, a factory value or its own setter is passed over, yet it
        // is marked done below like the others.
        if (set && factory && r->set)
            set(object, factory(r), r);
        markDone(object, r);
    }
}

void goApplyDefaultsList(GObject* object, const DefaultsNode* start)
{
    if (!object || !object->classTable)
        return;
    const ClassPropTable* table = object->classTable;
    std::vector<uint8_t> local;   // without a mask, nearer entries still win
    // The create and reset flags reach this function only through the set mask. Without one, every
    // property starts open, whatever its flags.
    if (!object->setMask)
        local.assign(static_cast<size_t>(table->count), 0);
    for (const DefaultsNode* e = start; e; e = e->next) {
        if (isHead(e) || e->classNumber != object->header.classNumber || !e->record)
            continue;
        const PropRecord* r = e->record;
        // The range is tested first because the last test indexes the table.
        if (r->index < 0 || r->index >= table->count || table->records[r->index] != r)
            continue;   // a record of another table
        // done refers to the byte in whichever array is in use, so the assignment at the end of
        // the loop marks the right one. With 2 in the parent's list and 5 in the root's, 2 is set
        // and the byte becomes 1; the entry with 5 is then skipped.
        uint8_t& done = object->setMask ? object->setMask[r->index] : local[static_cast<size_t>(r->index)];
        if (done)
            continue;
        PropTypedSetFcn set = prop_typed_set(r);
        if (set && r->set)
            set(object, goDefaultValueAddress(e), r);
        done = 1;
    }
}

void goAttachClassTable(GObject* object, ClassPropTable* table)
{
    // Stored first, since goApplyDefaults does nothing without a table. If a setter raises, the
    // table stays attached; goCopyingValues, which is not part of the object, gets its earlier
    // value back on both paths.
    object->classTable = table;
    const bool wasCopying = goCopyingValues;
    goCopyingValues = true;
    try {
        goApplyDefaults(object, goMODE_CREATE);
    } catch (...) {
        goCopyingValues = wasCopying;
        throw;
    }
    goCopyingValues = wasCopying;
}

void goApplyCreationDefaults(GObject* object, GObject* parent)
{
    if (!object)
        return;
    // The new mask opens the creation properties again, so defaults from the parent chain can
    // replace factory values set earlier by goAttachClassTable.
    SetMaskScope mask(object, goMODE_CREATE);
    if (parent) {
        goApplyDefaultsList(object, parent->defaults);
        // From here on, lookups that start at the object's head run on into the parent's list. The
        // link does not own that list, so it must be cut with goDetachChildDefaults before the
        // parent's nodes are freed.
        goLinkDefaults(object->defaults, parent->defaults);
    } else {
        goApplyDefaults(object, goMODE_CREATE);
    }
}

void goApplyResetDefaults(GObject* object)
{
    if (!object)
        return;
    {
        SetMaskScope mask(object, goMODE_RESET);
        goDropOwnDefaults(object->defaults);
        goApplyDefaults(object, goMODE_RESET);
    }
    // The factory pass marked its properties done, which would shut out the parent chain, so its
    // mask is freed and a new one is made. A property with factory value 1 and a parent default of
    // 2 is set to 1 in the first pass and to 2 in this one.
    SetMaskScope mask(object, goMODE_RESET);
    GObject* parent = goParentObject(object);
    if (parent)
        goApplyDefaultsList(object, parent->defaults);
}

// ---- class tables -----------------------------------------------------------------------------------

namespace {
// Indexed by class number; a null slot is a class whose table has not been found yet.
std::vector<ClassPropTable*>& tableCache()
{
    static auto* const cache = new std::vector<ClassPropTable*>();   // kept for the process
    return *cache;
}
} // namespace

ClassPropTable* goClassPropTableOf(int32_t classNumber)
{
    if (classNumber < 0)
        return nullptr;
    std::vector<ClassPropTable*>& cache = tableCache();
    if (static_cast<size_t>(classNumber) < cache.size() && cache[static_cast<size_t>(classNumber)])
        return cache[static_cast<size_t>(classNumber)];
    ClassPropTable* table = nullptr;
    if (classNumber == ROOT_object) {
        table = rootClassTable();
    } else {
        // The table is read from a throwaway object that is deleted at once. The cached pointer
        // stays in use afterwards, so a class table must outlive the objects that refer to it.
        auto* temp = static_cast<GObject*>(utCreateTQObject(classNumber));
        if (!temp)
            return nullptr;
        table = temp->classTable;
        oxdDeleteObject(temp);
    }
    // Nothing is cached in this case, so a later call for the class tries again.
    if (!table)
        return nullptr;
    // If class 7 is the first one looked up, the cache grows to 8 slots and the other seven stay
    // null.
    if (cache.size() <= static_cast<size_t>(classNumber))
        cache.resize(static_cast<size_t>(classNumber) + 1, nullptr);
    cache[static_cast<size_t>(classNumber)] = table;
    return table;
}

// ---- listings ---------------------------------------------------------------------------------------

nxArray* goStructFromSet(const char* const* names, nxArray* const* values, int count)
{
    if (count <= 0)
        return nxCreateStructMatrix(0, 0, 0, nullptr);
    nxArray* s = nxCreateStructMatrix(1, 1, 0, nullptr);
    for (int i = 0; i < count; ++i)
        nxSetField(s, 0, names[i], values[i]);
    return s;
}

namespace {

std::string raisedFirst(const char* text)
{
    std::string s = text ? text : "";
    // The cast matters because toupper is undefined for negative char values. Only the first
    // letter changes, so lineColor becomes LineColor; null and empty text both give an empty
    // string.
    if (!s.empty())
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// The fields of a listing: collected into a struct for an output, else
// printed one per line, "\t<name> : <value>", the value as its short printed
// form or, in mode 1, as the record's printer gives the possible values.
struct Listing {
    // Null selects printing; otherwise the fields are collected and the struct is stored here by
    // finish.
    nxArray** out;
    int mode;
    std::vector<std::string> names;
    // Owned by the listing until finish hands them to the struct. The destructor frees what is
    // left when an error ends the listing early.
    std::vector<nxArray*> values;

    Listing(nxArray** o, int m) : out(o), mode(m) {}
    ~Listing()
    {
        for (nxArray* v : values)
            nxDestroyArray(v);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    // value: the converted value (mode 0) or the enumeration names (mode 1).
    void add(std::string name, const PropRecord* record, nxArray* value)
    {
        if (out) {
            names.push_back(std::move(name));
            // add takes over value on each path: here it is kept for the struct, and below it is
            // destroyed after printing or before the error is passed on. A null value becomes an
            // empty matrix, so the property still gets its field.
            values.push_back(value ? value : nxCreateDoubleMatrix(0, 0));
            return;
        }
        try {
            utPrintf("\t%s : ", name.c_str());
            if (mode == 1) {
                // The printer is given the record and not value. A record without a printer leaves
                // the line empty after the colon.
                if (PropPrinterFcn printer = prop_print_values(record))
                    printer(nullptr, record);
            } else {
                goPrintShortValue(value);
            }
            utPrintf("\n");
        } catch (...) {
            nxDestroyArray(value);
            throw;
        }
        nxDestroyArray(value);
    }
    void finish()
    {
        if (!out)
            return;
        // These pointers refer to the strings in names, which must stay unchanged until the struct
        // is made.
        std::vector<const char*> n;
        for (const std::string& s : names)
            n.push_back(s.c_str());
        *out = goStructFromSet(n.data(), values.data(), static_cast<int>(n.size()));
        values.clear();   // the struct holds them now
    }
};

} // namespace

void goDefaultsListing(const DefaultsNode* head, int32_t classNumber, nxArray** out, int mode)
{
    Listing listing(out, mode);
    for (const DefaultsNode* e = head ? head->next : nullptr; e && !isHead(e); e = e->next) {
        if (classNumber >= 0 && e->classNumber != classNumber)
            continue;
        // Starting the lookup at e makes e itself the first match, so its own value is the one
        // listed.
        nxArray* v = mode == 1 ? goEnumValuesCell(e->record) : goGetDefaultValue(e->classNumber, e->record, e);
        listing.add("default" + raisedFirst(e->name), e->record, v);
    }
    listing.finish();
}

void goFactoryListing(int32_t classNumber, nxArray** out, int mode)
{
    Listing listing(out, mode);
    const int count = static_cast<int>(utGetClassCount());
    for (int c = 0; c < count; ++c) {
        // A given class number lets only that class through, without the known-class test: for 3,
        // every c but 3 is skipped. A negative number lets through each known class.
        if (classNumber >= 0 ? c != classNumber : !goIsKnownClass(c))
            continue;
        // On first use this may create and delete a temporary object of the class, so a listing of
        // all classes can do so many times.
        const ClassPropTable* table = goClassPropTableOf(c);
        if (!table)
            continue;
        for (int i = 0; i < table->count; ++i) {
            const PropRecord* r = table->records[i];
            if (!(r->flags & propDEFAULTABLE))
                continue;
            if (r->status != propNORMAL && r->status != propREPLACES_COMMON && goHideUndocumented())
                continue;
            // The null start leaves no chain to search, so the factory value is what comes back,
            // whatever defaults are stored.
            nxArray* v = mode == 1 ? goEnumValuesCell(r) : goGetDefaultValue(c, r, nullptr);
            // For class line and a record named Color the field is factoryLineColor; the record's
            // name is added as it stands.
            listing.add("factory" + raisedFirst(utGetClassName(c)) + r->name, r, v);
        }
    }
    listing.finish();
}
