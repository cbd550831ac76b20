// The handle table's record layout and its inspection hooks for tests. The
// exported operations are in include/tqpx_handles.h.
//
// A table is a directory of pages of 512 slots. A directory entry remembers the
// reuse floor of its page: the count every slot starts with when the page is
// made again, at least the highest count any of its slots reached; 8192 retires
// the entry until the directory is full. The integer table holds whole-number
// handles n as slot n with reuse count 1.
#pragma once

#include <cstdint>

#include "include/tqpx_handles.h"

constexpr int32_t kHandlePageSlots = 512;
constexpr int32_t kHandleReuseLimit = 8192;          // a count of 8192 retires a slot
constexpr int32_t kHandleDirectoryGrowth = 32;
constexpr int32_t kHandleDirectoryMax = 4194303;     // 0x3fffff entries
constexpr int32_t kHandleIntegerLimit = 2147483647;  // integer parts at or above this never resolve
constexpr int32_t kMaxFigureHandle = 2147483646;

struct HandleSlot {
    void* object;       // null when free
    int32_t reuse;      // 1..8191 in use or free; 8192 retired
};

struct HandlePage {
    HandleSlot slots[kHandlePageSlots];
    int32_t index;      // directory index of this page
    HandlePage* next;   // page list, ascending index
};

struct HandleDirEntry {
    HandlePage* page;   // or null
    int32_t live;       // slots of the page in use
    int32_t floor;      // 1..8192; 8192 marks a retired page
};

struct HandleTable {
    HandlePage* pages;          // page list, ascending index
    HandleDirEntry* directory;
    int32_t entries;            // number of directory entries
    HandleTable* integerTable;  // whole-number handles, made on first use
};

// ---- inspection and test hooks ------------------------------------------------
// The directory size at which automatic allocation starts reusing retired pages
// and finally fails (4194303 unless a test lowers it; 0 restores the default).
void handleTableSetDirectoryLimitForTest(int32_t limit);
int32_t handleTableNextSlotCursor();       // main table's next slot
int32_t handleTableNextFigureCursor();     // next whole-number figure handle
void handleTableSetFigureCursorForTest(int32_t n);
int32_t handleTablePageCount(const HandleTable* table);
