// The painter's depth sort: pairwise constraints from the sub-object
// polygons, then a depth-first output that draws every item after the items
// that must come before it.
//
// The state lives for one call (one sort at a time, on the host's thread).
// Its arrays come from the host allocation list; the constraint nodes from
// the plain allocator in blocks, so that running out of them is our own
// error. Whatever ends the call, a guard frees the blocks, the cached
// polygons and the arrays.
//
// The polygons are fetched in item order, as the pair loop first reaches
// them; each one's extents and truncated outline are kept in flat arrays so
// that the loop over the candidates of an item reads contiguous memory.
#include <cmath>
#include <cstring>
#include <memory>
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
    std::unique_ptr<PaintersBands> bands;
    std::vector<int> candidates;
    Constraint** lists = nullptr;
    PaintersItem* output = nullptr;
    int outputPosition = 0;
    EmitFrame* stack = nullptr;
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
    freeSubobjPoly(p);
}

// Frees everything of the current sort, on the way out or while an error unwinds.
struct SortGuard {
    SortState state;
    explicit SortGuard() { gSort = &state; }
    ~SortGuard()
    {
        freeAllConstraints();
        if (state.cache)
            for (int i = 0; i < state.n; ++i)
                freeCachedPoly(i);
        nxFree(state.cache);
        nxFree(state.polyData);
        nxFree(state.fetched);
        nxFree(state.visited);
        nxFree(state.usable);
        nxFree(state.xmax);
        nxFree(state.ymin);
        nxFree(state.ymax);
        nxFree(state.prepared);
        nxFree(state.lists);
        nxFree(state.output);
        nxFree(state.stack);
        gSort = nullptr;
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
    SubobjPoly* p = GO_GetSubobjPoly(s.objects[item.object].object, item.subobject, s.objects[item.object].result);
    if (!p)
        return nullptr;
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
    s.cache = static_cast<SubobjPoly**>(nxCalloc(count, sizeof(SubobjPoly*)));
    s.polyData = static_cast<PaintersPolyData*>(nxCalloc(count, sizeof(PaintersPolyData)));
    s.fetched = static_cast<uint8_t*>(nxCalloc(count, 1));
    s.visited = static_cast<uint8_t*>(nxCalloc(count, 1));
    s.lists = static_cast<Constraint**>(nxCalloc(count, sizeof(Constraint*)));
    s.output = static_cast<PaintersItem*>(nxCalloc(count, sizeof(PaintersItem)));
    s.stack = static_cast<EmitFrame*>(nxCalloc(count, sizeof(EmitFrame)));

    s.usable = static_cast<uint8_t*>(nxCalloc(count, 1));
    s.xmax = static_cast<double*>(nxCalloc(count, sizeof(double)));
    s.ymin = static_cast<double*>(nxCalloc(count, sizeof(double)));
    s.ymax = static_cast<double*>(nxCalloc(count, sizeof(double)));
    s.prepared = static_cast<PaintersPrepared*>(nxCalloc(count, sizeof(PaintersPrepared)));
    s.bands = std::make_unique<PaintersBands>();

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
            s.candidates.clear();
            if (s.bands->candidates(i, stop >= 0 ? stop : s.frontier + 1, ymin, ymax, s.candidates)) {
                for (const int j : s.candidates)
                    if (!(ymax <= s.ymin[j] || ymin >= s.ymax[j]))
                        comparePair(i, pi, j, s.cache[j]);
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
