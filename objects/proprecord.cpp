// Property records: storage kinds of the data-type codes, copies of records
// (the common records are copied into every class table) and the record
// invariant checker.
#include "objects/proprecord.h"

#include <new>

#include "platform/ut.h"

PropValueKind pdtStorageKind(int code) { return pdtStorageKindOf(code); }

PropRecord* copyPropRecord(const PropRecord* record)
{
    if (!record)
        return nullptr;
    auto* copy = static_cast<PropRecord*>(utMallocWithCheck(sizeof(PropRecord)));
    new (copy) PropRecord(*record);
    return copy;
}

void freePropRecord(PropRecord* record)
{
    if (!record)
        return;
    record->~PropRecord();
    utFree(record);
}

bool propRecordIsValid(const PropRecord* record)
{
    if (!record || !record->name || !record->name[0])
        return false;
    PropValueKind kind = pdtStorageKind(record->dataType);
    if (kind == pvkNone)
        return false;
    if (record->get && record->get.kind != kind)
        return false;
    if (record->set && record->set.kind != kind)
        return false;
    return true;
}
