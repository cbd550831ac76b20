// Class property tables: the merged, sorted table of a class's own property
// records and copies of the 21 common records, built once at the class's first
// construction and kept for the process, with the name vector that the
// property lookup searches.
//
// Invariants of a built table: records sorted by name ignoring case, no two
// names equal ignoring case, records[i]->index == i, names[i] ==
// records[i]->name, every factory initialiser run and cleared.
#pragma once

#include "objects/proprecord.h"

struct ClassPropTable {
    int count;
    PropRecord** records;      // own records (the class's static data) and common copies (owned)
    struct {
        int count;
        const char** names;    // records[i]->name, same order
    } nameVector;
    bool* commonCopy;          // commonCopy[i]: records[i] is a copy owned by the table
};

// The common records that every class table receives copies of (the start-up
// module registers its 21 records once; the array must outlive every build).
void goRegisterCommonPropRecords(PropRecord* records, int count);

// Builds the table from the class's own records and copies of the registered
// common records: sorted by name ignoring case; of two records with the same
// name the first is kept unless a later one has status 1 (replaces common),
// which then replaces it; dropped common copies are freed. Records are
// numbered, factory initialisers run and cleared. Allocations raise.
void goBuildClassPropertyTable(PropRecord* own, int ownCount, ClassPropTable* table);
// The same with an explicit common set.
void goBuildClassPropertyTableEx(PropRecord* own, int ownCount, const PropRecord* common,
                                 int commonCount, ClassPropTable* table);

// Case-insensitive order of two names (utStrcmpi).
int goComparePropertyNames(const char* a, const char* b);

// The record of exactly that name (ignoring case), or null.
PropRecord* goClassPropTableFind(const ClassPropTable* table, const char* name);

// Frees the table's arrays and its common copies (own records are static data)
// and zeroes it. Tables are kept for the process; tests free theirs.
void goFreeClassPropertyTable(ClassPropTable* table);

// Checker of the invariants above (used in asserts and tests).
bool goClassPropTableIsValid(const ClassPropTable* table);
