// The painter's depth sort: pairwise constraints from the sub-object
// polygons, then a depth-first output that draws every item after the items
// that must come before it.
//
// The state lives for one call (one sort at a time, on the host's thread).
// Its arrays come from the host allocation list; the constraint nodes from
// the plain allocator, so that running out of them is our own error. Whatever
// ends the call, a guard frees the nodes, the cached polygons and the arrays.
#include <cstring>

#include "platform/nx.h"
#include "platform/ut.h"
#include "render/painters/painters_sort.h"

namespace {

struct Constraint {
    int before;         // the item drawn before the list's owner
    Constraint* next;
};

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
    Constraint** lists = nullptr;
    PaintersItem* output = nullptr;
    int outputPosition = 0;
    EmitFrame* stack = nullptr;
};

SortState* gSort = nullptr;

void freeAllConstraints()
{
    if (!gSort || !gSort->lists)
        return;
    for (int i = 0; i < gSort->n; ++i) {
        Constraint* c = gSort->lists[i];
        while (c) {
            Constraint* next = c->next;
            utFree(c);
            c = next;
        }
        gSort->lists[i] = nullptr;
    }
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
    return p;
}

bool usable(const SubobjPoly* p) { return p && p->count > 0 && !paintersPolyData(p)->unusable; }

// Item d must be drawn before item e.
void paintersRecordOrder(int e, int d)
{
    auto* node = static_cast<Constraint*>(utMalloc(sizeof(Constraint)));
    if (!node)
        paintersSortAbort("Out of Memory in Painter's rendering - try ZBuffer");
    node->before = d;
    node->next = gSort->lists[e];
    gSort->lists[e] = node;
    if (utHandlePendingInterrupt())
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
        utFree(node);
        if (!s.visited[d]) {
            s.visited[d] = 1;
            s.stack[depth++] = EmitFrame{d};
        }
    }
}

void comparePair(int i, SubobjPoly* pi, int j, SubobjPoly* pj)
{
    // i first: i is drawn before j.
    int r = paintersPolyOverlap(pi, pj);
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

    for (int i = 0; i < n; ++i) {
        freeCachedPoly(i - 1);
        SubobjPoly* pi = paintersGetPoly(i);
        if (!usable(pi))
            continue;
        const PaintersPolyData* di = paintersPolyData(pi);
        for (int j = i + 1; j < n; ++j) {
            SubobjPoly* pj = paintersGetPoly(j);
            if (!usable(pj))
                continue;
            const PaintersPolyData* dj = paintersPolyData(pj);
            if (pi->count == 1 && pj->count == 1 && pi->x[0] == pj->x[0] && pi->y[0] == pj->y[0]) {
                if (pi->z[0] > pj->z[0])
                    paintersRecordOrder(j, i);
                else
                    paintersRecordOrder(i, j);
                continue;
            }
            if (di->xmin >= dj->xmax)
                break;
            if (pi->count == 1 || di->ymax <= dj->ymin || di->ymin >= dj->ymax)
                continue;
            comparePair(i, pi, j, pj);
        }
    }
    freeCachedPoly(n - 1);

    s.outputPosition = 0;
    for (int i = 0; i < n; ++i)
        if (!s.visited[i])
            paintersEmitItem(i);
    std::memcpy(items, s.output, count * sizeof(PaintersItem));
}
