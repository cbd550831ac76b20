// Property lookup: PropRef allocation and release, the binary search over a
// class table's sorted name vector with its Mode tie-break, the resolution of
// "Default" and "Factory" names to a class and record, FindProperty, and the
// silent by-name record lookup of the exported accessors.
//
// The search collects the whole contiguous run of entries that the name
// abbreviates (walking both ways from the first hit), so a run of three or
// more candidates is never mistaken for a pair; an exact match (the shortest
// entry of the run, which sorts first) wins over every longer candidate.
#include "objects/propengine.h"

#include <cstring>

#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "platform/ut.h"

// ---- property references -----------------------------------------------------------------

namespace {

void refFree(PropRef* ref)
{
    if (ref->onHostList)
        nxFree(ref);
    else
        utFree(ref);
}

void refPersist(PropRef* ref)
{
    if (!ref->onHostList)
        return;
    nxRemoveFromAllocList(ref);
    ref->onHostList = false;
}

PropRef* newPropRef(PropRecord* record, int kind, int32_t classNumber)
{
    auto* ref = static_cast<PropRef*>(nxMalloc(sizeof(PropRef)));
    ref->index = record ? record->index : -1;
    ref->onHostList = true;
    ref->ops = PropRefOps{refFree, refPersist};
    ref->record = record;
    ref->kind = kind;
    ref->classNumber = classNumber;
    return ref;
}

} // namespace

void propRefRelease(PropRef* ref)
{
    if (ref)
        ref->ops.free(ref);
}

void propRefPersist(PropRef* ref)
{
    if (ref)
        ref->ops.persist(ref);
}

// ---- name lookup ---------------------------------------------------------------------------------

namespace {

// Hidden and obsolete records step aside in a tie; a record that replaces the
// common one of its name is as visible as a normal record and stays a candidate.
bool leavesTheTie(const PropRecord* r)
{
    return r->status != propNORMAL && r->status != propREPLACES_COMMON;
}

} // namespace

int goPreferNonModeName(const ClassPropTable* table, int first, int last)
{
    while (first <= last && leavesTheTie(table->records[first]))
        ++first;
    while (last >= first && leavesTheTie(table->records[last]))
        --last;
    if (first > last)
        return -1;
    if (first == last)
        return first;
    if (last == first + 1) {
        const char* a = table->records[first]->name;
        const char* b = table->records[last]->name;
        const size_t n = std::strlen(a);
        if (std::strncmp(a, b, n) == 0 && std::strcmp(b + n, "Mode") == 0)
            return first;
    }
    return -1;
}

int goFindPropertyName(const ClassPropTable* table, const char* name, int* index)
{
    if (!table || !name || table->nameVector.count <= 0)
        return goLOOKUP_NONE;
    const char* const* names = table->nameVector.names;
    const size_t len = std::strlen(name);
    int lo = -1;
    int hi = table->nameVector.count;
    int hit = -1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        const int c = utStrncmpi(name, names[mid], len);
        if (c == 0) {
            hit = mid;
            break;
        }
        if (c > 0)
            lo = mid;
        else
            hi = mid;
    }
    if (hit < 0)
        return goLOOKUP_NONE;
    int first = hit;
    while (first > 0 && utStrncmpi(name, names[first - 1], len) == 0)
        --first;
    int last = hit;
    while (last + 1 < table->nameVector.count && utStrncmpi(name, names[last + 1], len) == 0)
        ++last;
    if (std::strlen(names[first]) == len || first == last) {
        if (index)
            *index = first;
        return goLOOKUP_FOUND;
    }
    const int chosen = goPreferNonModeName(table, first, last);
    if (chosen < 0)
        return goLOOKUP_AMBIGUOUS;
    if (index)
        *index = chosen;
    return goLOOKUP_FOUND;
}

int goLookupProperty(const ClassPropTable* table, const char* name, PropRecord** record, int* index)
{
    int i = -1;
    const int answer = goFindPropertyName(table, name, &i);
    if (record)
        *record = answer == goLOOKUP_FOUND ? table->records[i] : nullptr;
    if (index)
        *index = answer == goLOOKUP_FOUND ? i : -1;
    return answer;
}

int goLookupClassProperty(int32_t classNumber, const char* name, int* index)
{
    return goLookupProperty(goClassPropTableOf(classNumber), name, nullptr, index);
}

int32_t goClassFromNamePrefix(const char* text, size_t* consumed)
{
    const EnumStrs* classes = utGetTTQClassesEnumStrs();
    const size_t textLen = std::strlen(text);
    for (int i = 0; classes && i < classes->count; ++i) {
        const char* cls = classes->entries[i].name;
        if (!cls || !*cls)
            continue;
        const size_t clsLen = std::strlen(cls);
        if (clsLen <= textLen && utStrncmpi(text, cls, clsLen) == 0) {
            if (consumed)
                *consumed = clsLen;
            return classes->entries[i].value;
        }
        if (textLen < clsLen && utStrncmpi(text, cls, textLen) == 0) {
            if (consumed)
                *consumed = textLen;
            return classes->entries[i].value;
        }
    }
    return -1;
}

// ---- name resolution -------------------------------------------------------------------------------

namespace {

constexpr size_t kPrefixLength = 7;   // "default", "factory"

int prefixKind(const char* name)
{
    if (utStrncmpi(name, "default", kPrefixLength) == 0)
        return propRefDEFAULT;
    if (utStrncmpi(name, "factory", kPrefixLength) == 0)
        return propRefFACTORY;
    return propRefCLASS;
}

const char* className(int32_t cls)
{
    const char* n = utGetClassName(cls);
    return n ? n : "";
}

struct Resolved {
    int answer = goLOOKUP_NONE;   // of the record search
    PropRecord* record = nullptr;
    int kind = propRefCLASS;
    int32_t classNumber = -1;
    bool allocate = false;        // a reference is made
};

// The "Default"/"Factory" rest: class and record. Errors raise (mode 1) when
// `report` is set; otherwise the answer says what was found.
Resolved resolveDefaultName(GObject* object, const char* wholeName, const char* rest, int kind, bool report)
{
    Resolved r;
    r.kind = kind;
    if (!*rest) {
        r.allocate = true;
        return r;
    }
    size_t consumed = 0;
    const int32_t cls = goClassFromNamePrefix(rest, &consumed);
    if (cls < 0) {
        if (report)
            nxErrMsgTxt("Can't resolve object type in default property '%s'", wholeName);
        return r;
    }
    r.classNumber = cls;
    const char* propName = rest + consumed;
    if (*propName) {
        int index = -1;
        r.answer = goLookupProperty(goClassPropTableOf(cls), propName, &r.record, &index);
        if (r.answer != goLOOKUP_FOUND) {
            if (report)
                goPropertyError(r.answer == goLOOKUP_AMBIGUOUS ? "Ambiguous" : "Invalid", className(cls),
                                propName);
            return r;
        }
    }
    if (kind == propRefDEFAULT && object && !goCanHoldDefaultsFor(cls, object->header.classNumber)) {
        if (report)
            goPropertyError("Invalid default property for", goClassName(object), wholeName);
        r.record = nullptr;
        r.answer = goLOOKUP_NONE;
        return r;
    }
    r.allocate = true;
    return r;
}

Resolved resolvePropertyName(GObject* object, const char* name, bool report)
{
    const int kind = prefixKind(name);
    if (kind == propRefFACTORY && object != get_root_object()) {
        if (report)
            nxErrMsgTxt("Factory properties can only be queried on root object");
        return Resolved{};
    }
    if (kind != propRefCLASS)
        return resolveDefaultName(object, name, name + kPrefixLength, kind, report);
    Resolved r;
    int index = -1;
    r.answer = goLookupProperty(object ? object->classTable : nullptr, name, &r.record, &index);
    r.classNumber = object ? object->header.classNumber : -1;
    if (r.answer == goLOOKUP_FOUND) {
        r.allocate = true;
    } else if (report) {
        goPropertyError(r.answer == goLOOKUP_AMBIGUOUS ? "Ambiguous" : "Invalid", goClassName(object), name);
    }
    return r;
}

} // namespace

bool goResolveDefaultName(const char* name, const char* wholeName, int32_t* classNumber, PropRecord** record)
{
    const Resolved r = resolveDefaultName(nullptr, wholeName ? wholeName : name, name ? name : "", propRefDEFAULT,
                                          true);
    if (classNumber)
        *classNumber = r.classNumber;
    if (record)
        *record = r.record;
    return r.allocate;
}

int goFindPropertyOp(GObject* object, const char* name, PropRef** ref)
{
    if (ref)
        *ref = nullptr;
    if (!name)
        name = "";
    const Resolved r = resolvePropertyName(object, name, true);
    if (r.allocate && ref)
        *ref = newPropRef(r.record, r.kind, r.classNumber);
    return r.record ? 1 : 0;
}

goNamedRecord goFindRecordByName(GObject* object, const char* name)
{
    goNamedRecord out{nullptr, name ? name : "", propRefCLASS, -1};
    if (!name)
        return out;
    const int kind = prefixKind(name);
    out.kind = kind;
    if (kind != propRefCLASS)
        out.rest = name + kPrefixLength;
    const Resolved r = kind == propRefCLASS ? resolvePropertyName(object, name, false)
                                            : resolveDefaultName(nullptr, name, out.rest, kind, false);
    out.record = r.record;
    out.classNumber = r.classNumber;
    return out;
}
