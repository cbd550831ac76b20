// The handle table: handles to objects, stale handles never resolving.
//
// Divisions: record helpers; directory entries and pages; the main table and
// its cursors; lookup; binding and unbinding; whole-number handles; tables.
//
// The main table is process-wide. No free slot lies below its slot cursor (the
// next allocation scans on from it), and no free whole number lies below its
// figure cursor. Private tables (tree structures,
// display records, beans) use the same records with no cursors.
#include "objects/handletable.h"

#include <cmath>
#include <cstring>
#include <new>

#include "objects/hobject.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace {

HandleTable gMainTable;            // zero-filled
HandleTable gMainIntegerTable;     // installed on first use
int32_t gSlotCursor = 0;
int32_t gFigureCursor = 0;
int32_t gDirectoryLimit = kHandleDirectoryMax;

bool isMain(const HandleTable* table) { return table == &gMainTable; }

// A handle split into slot and reuse count; ok is false for values that cannot
// name any slot (negative, NaN, infinite, integer part out of range).
struct SplitHandle {
    bool ok;
    bool whole;        // fraction is exactly 0
    int32_t slot;      // integer part
    double scaled;     // fraction * 8192
};

SplitHandle splitHandle(double h)
{
    SplitHandle s{false, false, 0, 0.0};
    if (!(h >= 0.0) || !std::isfinite(h))
        return s;
    double ip = std::floor(h);
    if (ip >= static_cast<double>(kHandleIntegerLimit))
        return s;
    s.ok = true;
    s.slot = static_cast<int32_t>(ip);
    s.scaled = (h - ip) * kHandleReuseLimit;
    s.whole = (h == ip);
    return s;
}

HandleSlot* findSlot(const HandleTable* table, int32_t slot)
{
    int32_t pageIndex = slot / kHandlePageSlots;
    if (!table || pageIndex >= table->entries)
        return nullptr;
    HandlePage* page = table->directory[pageIndex].page;
    return page ? &page->slots[slot % kHandlePageSlots] : nullptr;
}

// ---- directory entries and pages ----------------------------------------------

void growDirectory(HandleTable* table, int32_t newCount)
{
    if (newCount <= table->entries)
        return;
    auto* dir = static_cast<HandleDirEntry*>(
        utMallocWithCheck(sizeof(HandleDirEntry) * static_cast<size_t>(newCount)));
    if (table->entries > 0)
        std::memcpy(dir, table->directory, sizeof(HandleDirEntry) * static_cast<size_t>(table->entries));
    for (int32_t i = table->entries; i < newCount; ++i)
        dir[i] = HandleDirEntry{nullptr, 0, 1};
    utFree(table->directory);
    table->directory = dir;
    table->entries = newCount;
}

// Makes the page of entry `index` (which has none) and links it into the page
// list after the nearest page of lower index.
HandlePage* makePage(HandleTable* table, int32_t index)
{
    auto* page = static_cast<HandlePage*>(utMallocWithCheck(sizeof(HandlePage)));
    int32_t floor = table->directory[index].floor;
    for (HandleSlot& s : page->slots)
        s = HandleSlot{nullptr, floor};
    page->index = index;
    HandlePage** link = &table->pages;
    while (*link && (*link)->index < index)
        link = &(*link)->next;
    page->next = *link;
    *link = page;
    table->directory[index].page = page;
    table->directory[index].live = 0;
    return page;
}

void unlinkAndFreePage(HandleTable* table, HandlePage* page)
{
    HandlePage** link = &table->pages;
    while (*link && *link != page)
        link = &(*link)->next;
    if (*link)
        *link = page->next;
    table->directory[page->index].page = nullptr;
    table->directory[page->index].live = 0;
    utFree(page);
}

// Takes an entry without a page for a new page. Whenever the directory is
// full, retired entries are first given back (with the warning), so a retired
// page may be made again once nothing new is left; then the first free entry
// is taken, and only without one does the directory grow.
int32_t freeDirectoryEntry(const HandleTable* table)
{
    for (int32_t i = 0; i < table->entries; ++i)
        if (!table->directory[i].page && table->directory[i].floor != kHandleReuseLimit)
            return i;
    return -1;
}

int32_t newDirectoryEntry(HandleTable* table)
{
    const bool full = table->entries >= gDirectoryLimit;
    if (full) {
        nxWarningMsgTxt("Out of handles which have never been used before, handles will now be reused.");
        for (int32_t i = 0; i < table->entries; ++i)
            if (!table->directory[i].page && table->directory[i].floor == kHandleReuseLimit)
                table->directory[i].floor = 1;
    }
    const int32_t found = freeDirectoryEntry(table);
    if (found >= 0)
        return found;
    if (full)
        nxErrMsgTxt("Handle allocation failed: too many handles in use");
    const int32_t first = table->entries;
    int32_t grown = first + kHandleDirectoryGrowth;
    if (grown > gDirectoryLimit)
        grown = gDirectoryLimit;
    growDirectory(table, grown);
    return first;
}

HandlePage* makeNewPage(HandleTable* table)
{
    return makePage(table, newDirectoryEntry(table));
}

int32_t scanPage(const HandlePage* page, int32_t from)
{
    for (int32_t i = from; i < kHandlePageSlots; ++i)
        if (!page->slots[i].object && page->slots[i].reuse != kHandleReuseLimit)
            return i;
    return -1;
}

// Moves the main cursor to a free slot, making pages as needed.
void findNextFreeSlot()
{
    HandleTable* t = &gMainTable;
    int32_t pageIndex = gSlotCursor / kHandlePageSlots;
    int32_t from = gSlotCursor % kHandlePageSlots;
    HandlePage* page = pageIndex < t->entries ? t->directory[pageIndex].page : nullptr;
    if (!page) {
        page = makeNewPage(t);
        if (page->index != pageIndex)
            from = 0;
    }
    int32_t pos = scanPage(page, from);
    while (pos < 0) {
        HandlePage* next = page->next;
        while (next && t->directory[next->index].live >= kHandlePageSlots)
            next = next->next;
        page = next ? next : makeNewPage(t);
        pos = scanPage(page, 0);
    }
    gSlotCursor = page->index * kHandlePageSlots + pos;
}

HandleTable* mainIntegerTable()
{
    if (!gMainTable.integerTable)
        gMainTable.integerTable = &gMainIntegerTable;
    return gMainTable.integerTable;
}

// Binds `object` at (slot, reuse) of a table whose directory may need to grow;
// the page limit is the caller's. Rebinding a bound slot keeps its live count.
void bindSlot(HandleTable* table, int32_t slot, int32_t reuse, void* object)
{
    int32_t pageIndex = slot / kHandlePageSlots;
    if (pageIndex >= table->entries) {
        int64_t want = static_cast<int64_t>(pageIndex) + kHandleDirectoryGrowth;
        if (want > kHandleDirectoryMax + 1)
            want = kHandleDirectoryMax + 1;
        growDirectory(table, static_cast<int32_t>(want));
    }
    HandleDirEntry& entry = table->directory[pageIndex];
    HandlePage* page = entry.page ? entry.page : makePage(table, pageIndex);
    HandleSlot& s = page->slots[slot % kHandlePageSlots];
    if (!s.object)
        entry.live += 1;
    s.reuse = reuse;
    s.object = object;
}

// Unbinds slot `slot` with reuse count `reuse` when that is what is bound.
void unbindSlot(HandleTable* table, int32_t slot, int32_t reuse)
{
    HandleSlot* s = findSlot(table, slot);
    if (!s || !s->object || s->reuse != reuse)
        return;
    HandleDirEntry& entry = table->directory[slot / kHandlePageSlots];
    s->object = nullptr;
    s->reuse += 1;
    if (s->reuse >= kHandleReuseLimit) {
        s->reuse = kHandleReuseLimit;
        entry.floor = kHandleReuseLimit;
    } else if (s->reuse > entry.floor && entry.floor != kHandleReuseLimit) {
        entry.floor = s->reuse;
    }
    if (isMain(table) && slot < gSlotCursor && s->reuse != kHandleReuseLimit)
        gSlotCursor = slot;
    entry.live -= 1;
    if (entry.live <= 0)
        unlinkAndFreePage(table, entry.page);
}

// Whole number n (0..2147483646) into the table's integer table.
void bindWholeNumber(HandleTable* table, int32_t n, void* object)
{
    HandleTable* it;
    if (isMain(table)) {
        it = mainIntegerTable();
    } else {
        if (!table->integerTable)
            table->integerTable = newHandleTable();
        it = table->integerTable;
    }
    bindSlot(it, n, 1, object);
    if (isMain(table) && n == gFigureCursor) {
        while (true) {
            HandleSlot* s = findSlot(it, gFigureCursor);
            if (!s || !s->object)
                break;
            // Reaching the highest number ends the search: that number is
            // bound only when asked for, never handed out by the cursor.
            gFigureCursor += 1;
            if (gFigureCursor >= kMaxFigureHandle) {
                nxWarningMsgTxt("Integer handle array is now full - no more handles available");
                gFigureCursor = kHandleIntegerLimit;
                break;
            }
        }
    }
}

void destroyPages(HandleTable* table)
{
    HandlePage* page = table->pages;
    while (page) {
        HandlePage* next = page->next;
        utFree(page);
        page = next;
    }
    table->pages = nullptr;
    utFree(table->directory);
    table->directory = nullptr;
    table->entries = 0;
}

} // namespace

// ---- lookup -------------------------------------------------------------------

void* handle2pointer_in_table(HandleTable* table, double handle)
{
    if (!table)
        return nullptr;
    SplitHandle s = splitHandle(handle);
    if (!s.ok)
        return nullptr;
    if (s.whole) {
        HandleSlot* slot = findSlot(table->integerTable, s.slot);
        return (slot && slot->reuse == 1) ? slot->object : nullptr;
    }
    HandleSlot* slot = findSlot(table, s.slot);
    if (!slot || static_cast<double>(slot->reuse) != s.scaled)
        return nullptr;
    return slot->object;
}

GObject* handle2pointer(double handle)
{
    return static_cast<GObject*>(handle2pointer_in_table(&gMainTable, handle));
}

void* handle2pointerIgnoreReuseCount(int32_t slot)
{
    if (slot < 0)
        return nullptr;
    HandleSlot* s = findSlot(&gMainTable, slot);
    return s ? s->object : nullptr;
}

GObject* handle2figure(double handle)
{
    SplitHandle s = splitHandle(handle);
    if (!s.ok || !s.whole)
        return nullptr;
    return handle2pointer(handle);
}

// ---- binding and unbinding ------------------------------------------------------

double new_handle(void* object)
{
    findNextFreeSlot();
    int32_t slot = gSlotCursor;
    HandleSlot* s = findSlot(&gMainTable, slot);
    s->object = object;
    gMainTable.directory[slot / kHandlePageSlots].live += 1;
    // The cursor stays on the slot just bound: the next allocation scans on from
    // it, so a page is made only when an object needs it and an exhausted table
    // fails the allocation that cannot be served, never one already bound.
    return static_cast<double>(slot) + static_cast<double>(s->reuse) / kHandleReuseLimit;
}

void destroy_handle_in_table(HandleTable* table, double handle)
{
    if (!table)
        return;
    SplitHandle s = splitHandle(handle);
    if (!s.ok)
        return;
    if (s.whole) {
        HandleSlot* slot = findSlot(table->integerTable, s.slot);
        if (!slot || !slot->object || slot->reuse != 1)
            return;
        unbindSlot(table->integerTable, s.slot, 1);
        if (isMain(table) && s.slot < gFigureCursor)
            gFigureCursor = s.slot;
        return;
    }
    if (s.scaled != std::floor(s.scaled))
        return;
    unbindSlot(table, s.slot, static_cast<int32_t>(s.scaled));
}

void destroy_handle(double handle)
{
    destroy_handle_in_table(&gMainTable, handle);
}

bool rebind_handle(double handle, void* object)
{
    SplitHandle s = splitHandle(handle);
    if (!s.ok || !object)
        return false;
    HandleSlot* slot = findSlot(&gMainTable, s.slot);
    if (!slot || !slot->object || slot->reuse != static_cast<int32_t>(s.scaled))
        return false;
    slot->object = object;
    return true;
}

bool bind_handle_in_table(HandleTable* table, double handle, void* object)
{
    if (!table || !object)
        return false;
    SplitHandle s = splitHandle(handle);
    if (!s.ok)
        return false;
    if (s.scaled < 1.0) {
        bindWholeNumber(table, s.slot, object);
        return false;
    }
    if (s.slot / kHandlePageSlots >= kHandleDirectoryMax)
        return false;
    bindSlot(table, s.slot, static_cast<int32_t>(s.scaled), object);
    return true;
}

// ---- whole-number handles ----------------------------------------------------------

bool bind_figure_handle(void* object, int32_t n)
{
    mainIntegerTable();
    if (n > kMaxFigureHandle)
        nxErrMsgTxt("Handle value %d exceeds maximum allowable value of %d", n, kMaxFigureHandle);
    if (n < 0)
        nxErrMsgTxt("Handle value may not be negative");
    bindWholeNumber(&gMainTable, n, object);
    return true;
}

double new_figure_handle(void* object)
{
    mainIntegerTable();
    if (gFigureCursor >= kMaxFigureHandle)
        return -1.0;
    int32_t n = gFigureCursor;
    bind_figure_handle(object, n);
    return static_cast<double>(n);
}

int32_t max_figure_handle() { return kMaxFigureHandle; }

void hoReleaseHandle(HObject* object)
{
    if (object && object->handle >= 0.0)
        destroy_handle(object->handle);
}

// ---- tables ---------------------------------------------------------------------------

HandleTable* newHandleTable()
{
    auto* t = static_cast<HandleTable*>(utMallocWithCheck(sizeof(HandleTable)));
    std::memset(t, 0, sizeof(HandleTable));
    return t;
}

void destroyHandleTable(HandleTable* table)
{
    if (!table || isMain(table))
        return;
    if (table->integerTable)
        destroyHandleTable(table->integerTable);
    destroyPages(table);
    utFree(table);
}

HandleTable* getMainHandleTable() { return &gMainTable; }

void handleTableSetDirectoryLimitForTest(int32_t limit)
{
    gDirectoryLimit = (limit > 0 && limit <= kHandleDirectoryMax) ? limit : kHandleDirectoryMax;
}

int32_t handleTableNextSlotCursor() { return gSlotCursor; }
int32_t handleTableNextFigureCursor() { return gFigureCursor; }
void handleTableSetFigureCursorForTest(int32_t n) { gFigureCursor = n; }

int32_t handleTablePageCount(const HandleTable* table)
{
    int32_t n = 0;
    for (const HandlePage* p = table ? table->pages : nullptr; p; p = p->next)
        ++n;
    return n;
}
