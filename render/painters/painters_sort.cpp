// The painter's depth sort: pairwise constraints from the sub-object
// polygons, then a depth-first output that draws every item after the items
// that must come before it.
//
// The state lives for one call, on the host's thread. Its arrays are kept
// for the next sort (see SortScratch); the constraint nodes come from the
// plain allocator in blocks, so that running out of them is our own error.
// Whatever ends the call, a guard frees the blocks and the cached polygons.
//
// The polygons are fetched in item order, as the pair loop first reaches
// them; each one's extents and truncated outline are kept in flat arrays so
// that the loop over the candidates of an item reads contiguous memory.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/nx.h"
#include "platform/ut.h"
#include "render/painters/painters_sort.h"
#include "render/painters/painters_sort_bands.h"

namespace {

struct Constraint {
    int before;         // the item drawn before the list's owner
    Constraint* next;
};

// Constraint nodes are handed out from blocks chained through their first node.
constexpr int kBlockNodes = 4096;

struct EmitFrame {
    int item;
};

// The sort's arrays, kept from one sort to the next so that a steady frame
// allocates (and faults in) nothing big: they only grow, and each sort clears
// what it reads before writing it.
struct SortScratch {
    std::vector<SubobjPoly*> cache;
    std::vector<PaintersPolyData> polyData;
    std::vector<uint8_t> fetched, visited, usable;
    std::vector<double> xmax, ymin, ymax;
    std::vector<PaintersPrepared> prepared;
    std::vector<Constraint*> lists;
    std::vector<PaintersItem> output;
    std::vector<EmitFrame> stack;
    std::vector<SubobjPoly> records;   // polygons written by a class's fill function
    std::vector<double> coords;        // their x, y and z, kPaintersFillMax each
    std::vector<uint8_t> filled;       // 1: cache[i] is records[i]
    PaintersBands bands;
    bool inUse = false;

    // Room for n items, the per-item flags and lists cleared.
    // Each array grows on its own, so that one that ran out of memory last
    // time is grown the next.
    void prepare(size_t n)
    {
        const auto grow = [n](auto& v, size_t per) {
            if (v.size() < n * per)
                v.resize(n * per);
        };
        grow(cache, 1);
        grow(polyData, 1);
        grow(fetched, 1);
        grow(visited, 1);
        grow(usable, 1);
        grow(xmax, 1);
        grow(ymin, 1);
        grow(ymax, 1);
        grow(prepared, 1);
        grow(lists, 1);
        grow(output, 1);
        grow(stack, 1);
        grow(records, 1);
        grow(coords, 3 * kPaintersFillMax);
        grow(filled, 1);
        std::fill_n(cache.begin(), n, nullptr);
        std::fill_n(fetched.begin(), n, uint8_t{0});
        std::fill_n(visited.begin(), n, uint8_t{0});
        std::fill_n(usable.begin(), n, uint8_t{0});
        std::fill_n(lists.begin(), n, nullptr);
        std::fill_n(filled.begin(), n, uint8_t{0});
        bands.reset();
    }
    // The bytes held for n items.
    static size_t bytesFor(size_t n)
    {
        return n * (sizeof(SubobjPoly*) + sizeof(PaintersPolyData) + 3 + 3 * sizeof(double) + sizeof(PaintersPrepared) +
                    sizeof(Constraint*) + sizeof(PaintersItem) + sizeof(EmitFrame) + sizeof(SubobjPoly) +
                    3 * kPaintersFillMax * sizeof(double) + 1);
    }
};

// Kept for the next sort up to this size; a larger sort's arrays go with it.
constexpr size_t kKeptScratchBytes = size_t{32} << 20;

std::unique_ptr<SortScratch> gKeptScratch;

struct SortState {
    PaintersItem* items = nullptr;
    int n = 0;
    PaintersObject* objects = nullptr;
    SubobjPoly** cache = nullptr;
    PaintersPolyData* polyData = nullptr;
    uint8_t* fetched = nullptr;
    uint8_t* visited = nullptr;
    int frontier = -1;              // items 0 .. frontier fetched
    uint8_t* usable = nullptr;      // 1: usable polygon; 2: usable and a single point
    double* xmax = nullptr;
    double* ymin = nullptr;
    double* ymax = nullptr;
    PaintersPrepared* prepared = nullptr;
    Constraint* blocks = nullptr;   // the newest block first
    int blockUsed = kBlockNodes;
    PaintersBands* bands = nullptr;
    Constraint** lists = nullptr;
    PaintersItem* output = nullptr;
    int outputPosition = 0;
    EmitFrame* stack = nullptr;
    SubobjPoly* records = nullptr;
    double* coords = nullptr;
    uint8_t* filled = nullptr;
    SortScratch* scratch = nullptr;
    bool ownScratch = false;
    int fillObject = -1;            // the object whose fill function fill is
    PaintersFillPolyFcn fill = nullptr;        // a sort within a sort, or a large one: freed at the end
};

SortState* gSort = nullptr;

void freeAllConstraints()
{
    if (!gSort)
        return;
    Constraint* b = gSort->blocks;
    while (b) {
        Constraint* next = b->next;
        utFree(b);
        b = next;
    }
    gSort->blocks = nullptr;
    gSort->blockUsed = kBlockNodes;
    if (gSort->lists)
        std::memset(gSort->lists, 0, static_cast<size_t>(gSort->n) * sizeof(Constraint*));
}

void freeCachedPoly(int i)
{
    if (!gSort || !gSort->cache || i < 0 || i >= gSort->n || !gSort->cache[i])
        return;
    SubobjPoly* p = gSort->cache[i];
    gSort->cache[i] = nullptr;
    p->sortData = nullptr;   // the sort's record; freeSubobjPoly does not know it
    if (!gSort->filled[i])
        freeSubobjPoly(p);
}

// Frees everything of the current sort, on the way out or while an error unwinds.
struct SortGuard {
    SortState state;
    SortState* outer;
    SortGuard() : outer(gSort) { gSort = &state; }
    ~SortGuard()
    {
        freeAllConstraints();
        if (state.cache)
            for (int i = 0; i < state.n; ++i)
                freeCachedPoly(i);
        if (state.ownScratch)
            delete state.scratch;
        else if (state.scratch)
            state.scratch->inUse = false;
        gSort = outer;
    }
    SortGuard(const SortGuard&) = delete;
    SortGuard& operator=(const SortGuard&) = delete;
};

[[noreturn]] void paintersSortAbort(const char* message)
{
    freeAllConstraints();
    if (!message || !*message)
        nxErrorReturn("");   // the last error again: an interrupt's message
    nxErrorReturn("%s", message);
}

// The fill functions registered (a few classes at most).
struct FillEntry {
    GOGetSubobjPolyFcn get;
    PaintersFillPolyFcn fill;
};
constexpr int kFillEntries = 8;
FillEntry gFills[kFillEntries];
int gFillCount = 0;

inline PaintersFillPolyFcn fillFor(const GObject* o)
{
    if (gFillCount == 0)
        return nullptr;
    const GOGetSubobjPolyFcn get = ggo_classfcns(o)->GetSubobjPoly;
    for (int k = 0; k < gFillCount; ++k)
        if (gFills[k].get == get)
            return gFills[k].fill;
    return nullptr;
}

// The polygon of item i: cached, or fetched once from its object.
SubobjPoly* paintersGetPoly(int i)
{
    SortState& s = *gSort;
    if (s.fetched[i])
        return s.cache[i];
    s.fetched[i] = 1;
    const PaintersItem& item = s.items[i];
    if (item.object < 0 || !s.objects[item.object].object)
        return nullptr;
    GObject* object = s.objects[item.object].object;
    if (item.object != s.fillObject) {
        s.fillObject = item.object;
        s.fill = fillFor(object);
    }
    SubobjPoly* p;
    if (const PaintersFillPolyFcn fill = s.fill) {
        p = &s.records[i];
        double* c = s.coords + static_cast<size_t>(i) * 3 * kPaintersFillMax;
        *p = SubobjPoly{0, 0, c, c + kPaintersFillMax, c + 2 * kPaintersFillMax, nullptr};
        if (!fill(object, item.subobject, s.objects[item.object].result, p))
            return nullptr;
        s.filled[i] = 1;
    } else {
        p = GO_GetSubobjPoly(object, item.subobject, s.objects[item.object].result);
        if (!p)
            return nullptr;
    }
    s.cache[i] = p;
    std::memset(&s.polyData[i], 0, sizeof(PaintersPolyData));
    p->sortData = &s.polyData[i];
    paintersPolyExtents(p);
    const PaintersPolyData& d = s.polyData[i];
    if (p->count > 0 && !d.unusable) {
        s.usable[i] = p->count == 1 ? 2 : 1;
        s.xmax[i] = d.xmax;
        s.ymin[i] = d.ymin;
        s.ymax[i] = d.ymax;
        paintersPreparePoly(p, &s.prepared[i]);
        s.bands->add(i, d.xmax, d.ymin, d.ymax);
    }
    return p;
}

// Fetches the items up to j, in order.
inline void fetchThrough(int j)
{
    SortState& s = *gSort;
    while (s.frontier < j)
        paintersGetPoly(++s.frontier);
}

// Item d must be drawn before item e.
void paintersRecordOrder(int e, int d)
{
    SortState& s = *gSort;
    if (s.blockUsed == kBlockNodes) {
        auto* block = static_cast<Constraint*>(utMalloc(sizeof(Constraint) * kBlockNodes));
        if (!block)
            paintersSortAbort("Out of Memory in Painter's rendering - try ZBuffer");
        block->next = s.blocks;
        s.blocks = block;
        s.blockUsed = 1;
    }
    Constraint* node = &s.blocks[s.blockUsed++];
    node->before = d;
    node->next = s.lists[e];
    s.lists[e] = node;
    if (utIsInterruptPending() && utHandlePendingInterrupt())
        paintersSortAbort("");
}

// Item i after its predecessors, depth first. An explicit stack stands in for
// the recursion (constraint chains can be as long as the item list); a
// constraint leading to an item already on its way out is dropped, which
// breaks cycles where the walk meets them.
void paintersEmitItem(int i)
{
    SortState& s = *gSort;
    int depth = 0;
    s.visited[i] = 1;
    s.stack[depth++] = EmitFrame{i};
    while (depth > 0) {
        const int top = s.stack[depth - 1].item;
        Constraint* node = s.lists[top];
        if (!node) {
            s.output[s.outputPosition++] = s.items[top];
            --depth;
            continue;
        }
        s.lists[top] = node->next;
        const int d = node->before;
        if (!s.visited[d]) {
            s.visited[d] = 1;
            s.stack[depth++] = EmitFrame{d};
        }
    }
}

void comparePair(int i, SubobjPoly* pi, int j, SubobjPoly* pj)
{
    // i first: i is drawn before j.
    int r = paintersPreparedOverlap(pi, gSort->prepared[i], pj, gSort->prepared[j]);
    if (r == 2) {
        const int f = paintersPlaneSide(pi, pj);
        if (f == 0)
            r = 1;
        else if (f == 1)
            r = -1;
        else {
            const int g = paintersPlaneSide(pj, pi);
            r = g == 0 ? -1 : g == 1 ? 1 : 0;
        }
    }
    if (r == 1)
        paintersRecordOrder(j, i);
    else if (r == -1)
        paintersRecordOrder(i, j);
}

} // namespace

void paintersSetFillPoly(GOGetSubobjPolyFcn get, PaintersFillPolyFcn fill)
{
    for (int k = 0; k < gFillCount; ++k)
        if (gFills[k].get == get) {
            gFills[k].fill = fill;
            return;
        }
    if (get && fill && gFillCount < kFillEntries)
        gFills[gFillCount++] = FillEntry{get, fill};
}

void paintersFreeSortStorageForTest()
{
    if (gKeptScratch && !gKeptScratch->inUse)
        gKeptScratch.reset();
}

void paintersDepthSort(PaintersItem* items, int n, PaintersObject* objects)
{
    if (!items || n <= 1 || !objects)
        return;
    SortGuard guard;
    SortState& s = guard.state;
    s.items = items;
    s.n = n;
    s.objects = objects;
    const size_t count = static_cast<size_t>(n);
    try {
        const bool keep = SortScratch::bytesFor(count) <= kKeptScratchBytes;
        if (keep && !gKeptScratch)
            gKeptScratch = std::make_unique<SortScratch>();
        if (keep && !gKeptScratch->inUse) {
            s.scratch = gKeptScratch.get();
        } else {
            s.scratch = new SortScratch;
            s.ownScratch = true;
        }
        s.scratch->inUse = true;
        s.scratch->prepare(count);
    } catch (const std::bad_alloc&) {
        paintersSortAbort("Out of Memory in Painter's rendering - try ZBuffer");
    }
    SortScratch& scratch = *s.scratch;
    s.cache = scratch.cache.data();
    s.polyData = scratch.polyData.data();
    s.fetched = scratch.fetched.data();
    s.visited = scratch.visited.data();
    s.lists = scratch.lists.data();
    s.output = scratch.output.data();
    s.stack = scratch.stack.data();
    s.usable = scratch.usable.data();
    s.xmax = scratch.xmax.data();
    s.ymin = scratch.ymin.data();
    s.ymax = scratch.ymax.data();
    s.prepared = scratch.prepared.data();
    s.records = scratch.records.data();
    s.coords = scratch.coords.data();
    s.filled = scratch.filled.data();
    s.bands = &scratch.bands;

    for (int i = 0; i < n; ++i) {
        freeCachedPoly(i - 1);
        fetchThrough(i);
        if (!s.usable[i])
            continue;
        SubobjPoly* pi = s.cache[i];
        const PaintersPolyData* di = paintersPolyData(pi);
        const double xmin = di->xmin, ymin = di->ymin, ymax = di->ymax;
        if (s.usable[i] == 2) {
            // A single point: only a point at the same place gets a constraint.
            const double px = pi->x[0], py = pi->y[0];
            for (int j = i + 1; j < n; ++j) {
                if (j > s.frontier)
                    fetchThrough(j);
                if (!s.usable[j])
                    continue;
                if (s.usable[j] == 2 && px == s.cache[j]->x[0] && py == s.cache[j]->y[0]) {
                    if (pi->z[0] > s.cache[j]->z[0])
                        paintersRecordOrder(j, i);
                    else
                        paintersRecordOrder(i, j);
                    continue;
                }
                if (xmin >= s.xmax[j])
                    break;
            }
            continue;
        }
        int from = i + 1;
        if (s.bands->ordered() && !std::isnan(xmin) && !std::isnan(ymin) && !std::isnan(ymax)) {
            // The items fetched so far from their bands; the plain walk goes on
            // past them when none of them ends the loop.
            const int stop = s.bands->firstAtOrLeftOf(i, xmin);
            const int count = s.bands->candidates(i, stop >= 0 ? stop : s.frontier + 1, ymin, ymax);
            if (count >= 0) {
                const int32_t* list = s.bands->candidateItems();
                for (int k = 0; k < count; ++k)
                    comparePair(i, pi, list[k], s.cache[list[k]]);
                if (stop >= 0)
                    continue;
                from = s.frontier + 1;
            }
        }
        for (int j = from; j < n; ++j) {
            if (j > s.frontier)
                fetchThrough(j);
            if (!s.usable[j])
                continue;
            if (xmin >= s.xmax[j])
                break;
            if (ymax <= s.ymin[j] || ymin >= s.ymax[j])
                continue;
            comparePair(i, pi, j, s.cache[j]);
        }
    }
    freeCachedPoly(n - 1);

    s.outputPosition = 0;
    for (int i = 0; i < n; ++i)
        if (!s.visited[i])
            paintersEmitItem(i);
    std::memcpy(items, s.output, count * sizeof(PaintersItem));
}
