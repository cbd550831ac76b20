// The 21 property records every graphics object carries, as data: names,
// types, flags, statuses, factory values and enumeration tables, with the
// class getters, setters and conversions of the common-property module
// (objects/commonprops.h).
#pragma once

#include "objects/proprecord.h"

constexpr int kCommonRecordCount = 21;
// ORDER common records. Mutable: the Type record's table is installed at every
// construction, and class-table builds copy them.
extern PropRecord goCommonRecords[kCommonRecordCount];
extern const EnumStrs goBusyActionEnumStrs;        // queue 0, cancel 1
extern const EnumStrs goHandleVisibilityEnumStrs;  // on 0, callback 1, off 2

// Registers the records as the common set of every class table (once).
void goRegisterCommonRecords();
// Installs the class registry's name table as the Type record's values.
void goInstallTypeEnumStrs();
