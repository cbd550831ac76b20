// Building and searching class property tables (see objects/classproptable.h).
#include "objects/classproptable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/nx.h"
#include "platform/ut.h"

// Merges a class's own property records with copies of a registered common set into one sorted,
// numbered table, then answers name lookups by binary search over it. The registration kept in
// these two statics has to come before the first plain build, because a build without it merges an
// empty common set. A build gathers candidates, sorts them, settles duplicate names, allocates the
// arrays, and after that numbers the records and runs their initialisers. The sort, the duplicate
// test, the search and the checker share one comparison function, so they agree on which names are
// equal.
static PropRecord* commonRecords = nullptr;
static int commonCount = 0;

// Keeps the pointer, not a copy. A null array or a count below 1 is stored as count 0, and a
// second call replaces the first registration.
void goRegisterCommonPropRecords(PropRecord* records, int count)
{
    commonRecords = records;
    commonCount = records && count > 0 ? count : 0;
}

int goComparePropertyNames(const char* a, const char* b) { return utStrcmpi(a, b); }

void goBuildClassPropertyTable(PropRecord* own, int ownCount, ClassPropTable* table)
{
    goBuildClassPropertyTableEx(own, ownCount, commonRecords, commonCount, table);
}

namespace {
struct Candidate {
    PropRecord* record;
    bool commonCopy;    // owned by the build
};

// Frees the common copies still held when a build is cut short.
struct CopiesGuard {
    std::vector<Candidate>* list;
    bool armed = true;
    // Entries with commonCopy unset are skipped because they point into the class's static array.
    ~CopiesGuard()
    {
        if (!armed)
            return;
        for (Candidate& c : *list)
            if (c.commonCopy)
                freePropRecord(c.record);
    }
};
}   // namespace

void goBuildClassPropertyTableEx(PropRecord* own, int ownCount, const PropRecord* common,
                                 int commonN, ClassPropTable* table)
{
    if (!table)
        return;
    std::vector<Candidate> all;
    CopiesGuard guard{&all};
    try {
        all.reserve(static_cast<size_t>(std::max(ownCount, 0) + std::max(commonN, 0)));
    } catch (...) {
        nxErrMsg(18);
    }
    // 1. own records (index -2), then fresh copies of the common ones (index -1).
    for (int i = 0; own && i < ownCount; ++i) {
        // A temporary mark: step 4 overwrites it with the position, while an own record that loses
        // its place keeps it.
        own[i].index = propINDEX_OWN;
        all.push_back({&own[i], false});
    }
    for (int i = 0; common && i < commonN; ++i) {
        // The common array serves many classes and a record carries its position in one table, so
        // each build has to number copies of its own.
        PropRecord* copy = copyPropRecord(&common[i]);
        copy->index = propINDEX_COMMON_COPY;
        all.push_back({copy, true});
    }
    // 2. by name ignoring case; equal names keep their gathering order.
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        return goComparePropertyNames(a.record->name, b.record->name) < 0;
    });
    // 3. one record per name: a later record of status 1 replaces the kept one.
    std::vector<Candidate> kept;
    try {
        kept.reserve(all.size());
    } catch (...) {
        nxErrMsg(18);
    }
    for (Candidate& c : all) {
        // Equal names are adjacent after the sort, so comparing with the last kept record is
        // enough. Given own "Color" then common "color", the copy is freed; had the copy status
        // propREPLACES_COMMON, it would take the slot and the own record would drop out unfreed.
        if (!kept.empty() && goComparePropertyNames(kept.back().record->name, c.record->name) == 0) {
            Candidate dropped = c;
            if (c.record->status == propREPLACES_COMMON)
                std::swap(kept.back(), dropped);
            if (dropped.commonCopy)
                freePropRecord(dropped.record);
            c.commonCopy = false;   // handled
            continue;
        }
        kept.push_back(c);
        c.commonCopy = false;       // now held by `kept`
    }
    guard.list = &kept;
    // 5. (allocate before numbering so that a failure leaves the own records as they were)
    size_t n = kept.size();
    auto** records = static_cast<PropRecord**>(utMallocWithCheck(std::max<size_t>(n, 1) * sizeof(PropRecord*)));
    const char** names = nullptr;
    bool* copies = nullptr;
    try {
        names = static_cast<const char**>(utMallocWithCheck(std::max<size_t>(n, 1) * sizeof(const char*)));
        copies = static_cast<bool*>(utMallocWithCheck(std::max<size_t>(n, 1) * sizeof(bool)));
    } catch (...) {
        utFree(records);
        utFree(names);
        throw;
    }
    // 4. number the records; run and clear the factory initialisers.
    for (size_t i = 0; i < n; ++i) {
        PropRecord* r = kept[i].record;
        r->index = static_cast<int>(i);
        records[i] = r;
        names[i] = r->name;
        copies[i] = kept[i].commonCopy;
    }
    guard.armed = false;   // the table holds the copies from here on
    table->count = static_cast<int>(n);
    table->records = records;
    table->nameVector.count = static_cast<int>(n);
    table->nameVector.names = names;
    table->commonCopy = copies;
    for (size_t i = 0; i < n; ++i) {
        PropRecord* r = records[i];
        if (PropFactoryInitFcn init = r->factoryInit) {
            // Cleared before the call, so building again from the same own records does not run
            // the initialiser twice.
            r->factoryInit = nullptr;
            init(r);
        }
    }
}

PropRecord* goClassPropTableFind(const ClassPropTable* table, const char* name)
{
    if (!table || !name)
        return nullptr;
    int lo = 0;
    int hi = table->nameVector.count - 1;
    while (lo <= hi) {
        // With 6 names the first probe is 2, then 4 or 0. An empty table starts with hi at -1 and
        // skips the loop.
        int mid = lo + (hi - lo) / 2;
        int c = goComparePropertyNames(table->nameVector.names[mid], name);
        if (c == 0)
            return table->records[mid];
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

void goFreeClassPropertyTable(ClassPropTable* table)
{
    if (!table)
        return;
    // Reads count and commonCopy, so it has to come before both are reset.
    for (int i = 0; i < table->count; ++i)
        if (table->commonCopy && table->commonCopy[i])
            freePropRecord(table->records[i]);   // own records are the class's static data
    table->count = 0;
    utFree(table->commonCopy);
    table->commonCopy = nullptr;
    utFree(table->records);
    utFree(table->nameVector.names);
    table->records = nullptr;
    table->nameVector.count = 0;
    table->nameVector.names = nullptr;
}

bool goClassPropTableIsValid(const ClassPropTable* table)
{
    if (!table || table->count < 0 || table->count != table->nameVector.count)
        return false;
    for (int i = 0; i < table->count; ++i) {
        const PropRecord* r = table->records[i];
        // The name is compared by pointer, so a record given a new name string after the build
        // fails even when the text is the same.
        if (!r || r->index != i || table->nameVector.names[i] != r->name || r->factoryInit)
            return false;
        if (i > 0 && goComparePropertyNames(table->nameVector.names[i - 1], r->name) >= 0)
            return false;
    }
    return true;
}
