// The clipper of device polygons: four passes against the sides of a
// rectangle, each walking the edges (previous, current) with moves and
// removals held back one edge, so that the next edge still sees the old
// position. Every per-vertex and per-edge attribute follows the vertices.
#include <cmath>
#include <cstring>

#include "platform/ut.h"
#include "render/painters/devpoly.h"

namespace {

// The attribute arrays of a polygon by kind: per vertex and per edge.
struct Arrays {
    // Each pointer is null unless the polygon's current kind uses that array, so callers can
    // handle all kinds by testing for null.
    double* faceValues = nullptr;
    double* edgeValues = nullptr;
    // Entry i belongs to the edge that starts at vertex i, so the array shifts together with the
    // vertices.
    ColorPtr* edgeColors = nullptr;   // per edge
    ColorPtr* markerFaceColors = nullptr;
    double* markerFaceIndices = nullptr;
    ColorPtr* markerEdgeColors = nullptr;
    double* markerEdgeIndices = nullptr;
};

// The pointers are borrowed from the record, not copied. A null polygon gives a set of nulls,
// which lets callers pass a missing saved record.
Arrays arraysOf(const DevicePoly* p)
{
    Arrays a;
    if (!p)
        return a;
    if (p->face && p->face->kind == devFACE_INTERP)
        a.faceValues = p->face->values;
    if (p->edges && p->edges->kind == devEDGES_INTERP)
        a.edgeValues = p->edges->values;
    if (p->edges && p->edges->kind == devEDGES_PER_EDGE)
        a.edgeColors = p->edges->colors;
    if (p->markers) {
        const DevicePolyColorSet& f = p->markers->face;
        const DevicePolyColorSet& e = p->markers->edge;
        // A single colour for the whole set has no entry per vertex, so there is nothing to shift.
        // Otherwise at most one of colors and indices is reported, and colors wins.
        if (!f.color) {
            a.markerFaceColors = f.colors;
            a.markerFaceIndices = f.colors ? nullptr : f.indices;
        }
        if (!e.color) {
            a.markerEdgeColors = e.colors;
            a.markerEdgeIndices = e.colors ? nullptr : e.indices;
        }
    }
    return a;
}

// Writes back under the same conditions that arraysOf reads with, so a pointer that was not
// reported is not overwritten with null. The kinds must not change between the two calls.
void storeArrays(DevicePoly* p, const Arrays& a)
{
    if (p->face && p->face->kind == devFACE_INTERP)
        p->face->values = a.faceValues;
    if (p->edges && p->edges->kind == devEDGES_INTERP)
        p->edges->values = a.edgeValues;
    if (p->edges && p->edges->kind == devEDGES_PER_EDGE)
        p->edges->colors = a.edgeColors;
    if (p->markers) {
        DevicePolyColorSet& f = p->markers->face;
        DevicePolyColorSet& e = p->markers->edge;
        if (!f.color) {
            // The record still holds its old pointer here, and that pointer tells which of the two
            // arrays was in use.
            if (f.colors)
                f.colors = a.markerFaceColors;
            else
                f.indices = a.markerFaceIndices;
        }
        if (!e.color) {
            if (e.colors)
                e.colors = a.markerEdgeColors;
            else
                e.indices = a.markerEdgeIndices;
        }
    }
}

uint8_t* edgeVisibility(const DevicePoly* p) { return p && p->edges ? p->edges->visibility : nullptr; }

// A copy of count + 1 elements with value at `at`; the old array is freed
// unless it is the saved one.
template <typename T>
T* grown(T* old, const T* saved, int count, int at, T value)
{
    // An absent array stays absent.
    if (!old)
        return nullptr;
    auto* a = static_cast<T*>(utMallocWithCheck(sizeof(T) * (static_cast<size_t>(count) + 1)));
    std::memcpy(a, old, sizeof(T) * static_cast<size_t>(at));
    a[at] = value;
    std::memcpy(a + at + 1, old + at, sizeof(T) * static_cast<size_t>(count - at));
    // The first insertion finds the saved array and leaves it alone, because the saved record
    // still refers to it. A second insertion finds the copy made by the first, which nobody else
    // holds, and frees it.
    if (old != saved)
        utFree(old);
    return a;
}

template <typename T>
void removeAt(T* a, int count, int at)
{
    // Closes the gap without reallocating: with count 5 and at 2, the two elements 3 and 4 move
    // down one place. The count passed in is the one before the removal.
    if (a)
        std::memmove(a + at, a + at + 1, sizeof(T) * static_cast<size_t>(count - at - 1));
}

uint8_t* allVisible(int count)
{
    // At least one byte is requested, so a count of zero still gives a non-null array.
    auto* v = static_cast<uint8_t*>(utMallocWithCheck(static_cast<size_t>(count > 0 ? count : 1)));
    std::memset(v, 1, static_cast<size_t>(count > 0 ? count : 1));
    return v;
}

double lerp(double a, double b, double t) { return a + t * (b - a); }

// The texture coordinate at the clip point x (or y) from base toward other:
// the base's own where the two coordinates are equal.
double uvToward(double baseUV, double otherUV, int baseXY, int otherXY, int crossXY)
{
    // Also keeps the division below from dividing by zero.
    if (otherXY == baseXY)
        return baseUV;
    // With base 10, other 20 and crossing 15, texture values 0 and 1 give 0.5.
    return baseUV + static_cast<double>(crossXY - baseXY) / static_cast<double>(otherXY - baseXY) * (otherUV - baseUV);
}

// The four sides: 0 x >= left, 1 x <= right, 2 y >= top, 3 y <= bottom.
bool insideOf(const wmPoint& p, int side, const Rect& r)
{
    // The tests are inclusive: a vertex exactly on the line is inside and stays where it is.
    switch (side) {
    case 0: return p.x >= r.left;
    case 1: return p.x <= r.right;
    case 2: return p.y >= r.top;
    default: return p.y <= r.bottom;
    }
}

int lineOf(int side, const Rect& r)
{
    // The numbering must match insideOf, or vertices would be tested against one line and moved to
    // another.
    switch (side) {
    case 0: return r.left;
    case 1: return r.right;
    case 2: return r.top;
    default: return r.bottom;
    }
}

DevPolyCross crossOf(const DevicePoly* p, int from, int to, int side, const Rect& r)
{
    const wmPoint& a = p->points[from];
    const wmPoint& b = p->points[to];
    // Sides 0 and 1 are lines of constant x, the other two of constant y. The resulting t runs
    // from the vertex `from`.
    return devPolyEdgeCross(a.x, a.y, b.x, b.y, lineOf(side, r), side < 2);
}

// An exit crossing computed on one edge and applied on the next. A vertex of -1 means that nothing
// is waiting.
struct Pending {
    int vertex = -1;
    int toward = -1;
    DevPolyCross cross{};
};

void clipPass(DevicePoly* poly, const DevicePoly* saved, int side, const Rect& r, double* uv)
{
    const int n = poly->count;
    bool anyOutside = false;
    // A polygon wholly inside this side returns before any array is touched or allocated.
    for (int k = 0; k < n && !anyOutside; ++k)
        anyOutside = !insideOf(poly->points[k], side, r);
    if (!anyOutside)
        return;
    const bool closed = poly->closed != 0;
    // A closed polygon starts with its closing edge, from the last vertex to vertex 0. An open one
    // starts with the edge from 0 to 1 and has one edge fewer.
    int prev = closed ? n - 1 : 0;
    int cur = closed ? 0 : 1;
    // Fixed before the loop, because insertions and removals change poly->count while the original
    // edges are walked.
    const int edges = closed ? n : n - 1;
    Pending move;     // the previous edge's current vertex, onto its exit crossing
    int remove = -1;  // the previous edge's current vertex, to be removed
    // Indices after an insertion at `at` or a removal of `at`.
    auto shiftUp = [](int& i, int at) {
        if (i >= at)
            ++i;
    };
    auto shiftDown = [](int& i, int at) {
        if (i > at)
            --i;
    };
    for (int e = 0; e < edges; ++e) {
        const bool prevIn = insideOf(poly->points[prev], side, r);
        const bool curIn = insideOf(poly->points[cur], side, r);
        Pending nextMove;
        int nextRemove = -1;
        if (!curIn && !prevIn) {
            // Both ends are outside, so cur is marked for removal, unless the next edge comes back
            // in and reuses it as the entry point.
            nextRemove = cur;
        } else if (!curIn && prevIn) {
            // The crossing is computed now but applied one edge later. If cur moved at once, the
            // next edge would start from the clip line instead of the true vertex.
            nextMove = Pending{cur, prev, crossOf(poly, prev, cur, side, r)};
        } else if (curIn && !prevIn) {
            const DevPolyCross c = crossOf(poly, prev, cur, side, r);
            // The outside vertex was about to be dropped, so it becomes the entry point and no
            // insertion is needed.
            if (remove == prev) {
                devPolyMoveToClip(poly, prev, cur, c, false, uv);
                remove = -1;
            } else {
                // Here prev is not free: it may be waiting to become the exit point. So a lone
                // outside vertex turns into two: triangle A, B, C with only B outside becomes A,
                // exit, entry, C.
                const int at = cur;
                devPolyInsertVertex(poly, saved, at, prev, cur, c, uv);
                shiftUp(cur, at);
                shiftUp(prev, at);
                // An idle move holds -1, which is below any insertion index, so it needs no test
                // before shifting.
                shiftUp(move.vertex, at);
                shiftUp(move.toward, at);
                if (remove >= 0)
                    shiftUp(remove, at);
            }
        }
        // Must follow the insertion above, which copies the edge visibility and interpolates the
        // values of prev. Moving prev first would hand the new vertex a hidden edge and clipped
        // values.
        if (move.vertex >= 0)
            devPolyMoveToClip(poly, move.vertex, move.toward, move.cross, true, uv);
        // With vertices 1, 2 and 3 outside, removing 2 while edge 2-3 is handled turns cur and the
        // pending removal from 3 into 2. The index prev needs no shift, since it is replaced
        // below.
        if (remove >= 0) {
            const int at = remove;
            devPolyRemoveVertex(poly, at, uv);
            shiftDown(cur, at);
            if (nextMove.vertex >= 0) {
                shiftDown(nextMove.vertex, at);
                shiftDown(nextMove.toward, at);
            }
            if (nextRemove >= 0)
                shiftDown(nextRemove, at);
        }
        move = nextMove;
        remove = nextRemove;
        prev = cur;
        cur = cur + 1;
    }
    // The last edge has no successor to apply its pending change, so it is done here.
    if (move.vertex >= 0)
        devPolyMoveToClip(poly, move.vertex, move.toward, move.cross, true, uv);
    if (remove >= 0)
        devPolyRemoveVertex(poly, remove, uv);
}

} // namespace

// Finds where the edge from point 0 to point 1 meets the line x = c, or y = c when vertical is
// false. The fraction t is measured from point 0.
DevPolyCross devPolyEdgeCross(int x0, int y0, int x1, int y1, int c, bool vertical)
{
    if (!vertical) {
        // y = c: the same with x and y exchanged.
        const DevPolyCross s = devPolyEdgeCross(y0, x0, y1, x1, c, true);
        // The exchanged call returns the line's coordinate in x, so the two are swapped back while
        // t stays as it is.
        return DevPolyCross{s.y, s.x, s.t};
    }
    if (x1 == x0)
        return DevPolyCross{c, y0, 0.0};   // parallel: never asked by the clipper
    // Widening before subtracting keeps far apart coordinates from overflowing int.
    const double dx = static_cast<double>(x1) - x0;
    // A level edge has no y extent to divide by, so t comes from x.
    if (y0 == y1)
        return DevPolyCross{c, y0, (static_cast<double>(c) - x0) / dx};
    // The point is cut toward zero to a whole pixel and t is then taken from that pixel. From
    // (0,0) to (10,5) with c = 3, y is 1.5, cut to 1, and t is 1/5, not 3/10.
    const double y = std::trunc((static_cast<double>(c) - x0) * (static_cast<double>(y1) - y0) / dx + y0);
    return DevPolyCross{c, static_cast<int>(y), (y - y0) / (static_cast<double>(y1) - y0)};
}

void devPolyInsertVertex(DevicePoly* poly, const DevicePoly* saved, int before, int from, int to, DevPolyCross cross,
                         double* uv)
{
    // The indices from, to and before all refer to the polygon before the insertion, so count is
    // raised only at the end.
    const int n = poly->count;
    const Arrays a = arraysOf(poly);
    const Arrays s = arraysOf(saved);
    const double t = cross.t;
    Arrays out = a;
    if (a.faceValues)
        out.faceValues = grown(a.faceValues, s.faceValues, n, before, lerp(a.faceValues[from], a.faceValues[to], t));
    if (a.edgeValues)
        out.edgeValues = grown(a.edgeValues, s.edgeValues, n, before, lerp(a.edgeValues[from], a.edgeValues[to], t));
    // Colours are not blended. The new vertex starts the remaining part of the edge from `from`,
    // so it takes that edge's colour.
    if (a.edgeColors)
        out.edgeColors = grown(a.edgeColors, s.edgeColors, n, before, a.edgeColors[from]);
    if (a.markerFaceColors)
        out.markerFaceColors = grown(a.markerFaceColors, s.markerFaceColors, n, before, a.markerFaceColors[from]);
    if (a.markerEdgeColors)
        out.markerEdgeColors = grown(a.markerEdgeColors, s.markerEdgeColors, n, before, a.markerEdgeColors[from]);
    if (a.markerFaceIndices)
        out.markerFaceIndices = grown(a.markerFaceIndices, s.markerFaceIndices, n, before,
                                      lerp(a.markerFaceIndices[from], a.markerFaceIndices[to], t));
    if (a.markerEdgeIndices)
        out.markerEdgeIndices = grown(a.markerEdgeIndices, s.markerEdgeIndices, n, before,
                                      lerp(a.markerEdgeIndices[from], a.markerEdgeIndices[to], t));
    // Needed before anything reads the record's arrays again, since grown may have freed the old
    // ones.
    storeArrays(poly, out);
    if (poly->edges && poly->edges->visibility)
        poly->edges->visibility = grown(poly->edges->visibility, edgeVisibility(saved), n, before,
                                        poly->edges->visibility[from]);
    // A null array means all visible, so a real one is needed before a single zero can be put in.
    // The temporary array is freed by grown.
    if (!poly->visibility)
        poly->visibility = allVisible(n);
    poly->visibility = grown(poly->visibility, saved ? saved->visibility : nullptr, n, before, uint8_t{0});
    if (uv) {
        const wmPoint& p = poly->points[from];
        const wmPoint& c = poly->points[to];
        // Both coordinates are computed before the pairs move, and before the points array is
        // replaced further down.
        const double u = uvToward(uv[2 * from], uv[2 * to], p.x, c.x, cross.x);
        const double v = uvToward(uv[2 * from + 1], uv[2 * to + 1], p.y, c.y, cross.y);
        // The pairs are shifted inside the caller's buffer, which must have room for n + 1 of
        // them.
        std::memmove(uv + 2 * (before + 1), uv + 2 * before, sizeof(double) * 2 * static_cast<size_t>(n - before));
        uv[2 * before] = u;
        uv[2 * before + 1] = v;
    }
    poly->points = grown(poly->points, saved ? saved->points : nullptr, n, before, wmPoint{cross.x, cross.y});
    poly->count = n + 1;
}

void devPolyMoveToClip(DevicePoly* poly, int vertex, int toward, DevPolyCross cross, bool exit, double* uv)
{
    const int n = poly->count;
    // Colour arrays are left alone, since the moved vertex keeps its own entry.
    const Arrays a = arraysOf(poly);
    // Exit: the edge toward -> vertex, t from toward; entry: vertex -> toward, t from vertex.
    auto along = [&](double* values) {
        if (!values)
            return;
        // With 2 at toward, 6 at vertex and t = 0.25, an exit gives 3. An entry measures t from
        // the other end and gives 5.
        values[vertex] = exit ? lerp(values[toward], values[vertex], cross.t) : lerp(values[vertex], values[toward], cross.t);
    };
    along(a.faceValues);
    along(a.edgeValues);
    along(a.markerFaceIndices);
    along(a.markerEdgeIndices);
    if (uv) {
        // The old position is needed as the base, so this must run before the point is overwritten
        // below.
        const wmPoint& v = poly->points[vertex];
        const wmPoint& o = poly->points[toward];
        const double u = uvToward(uv[2 * vertex], uv[2 * toward], v.x, o.x, cross.x);
        const double w = uvToward(uv[2 * vertex + 1], uv[2 * toward + 1], v.y, o.y, cross.y);
        uv[2 * vertex] = u;
        uv[2 * vertex + 1] = w;
    }
    poly->points[vertex] = wmPoint{cross.x, cross.y};
    if (!poly->visibility)
        poly->visibility = allVisible(n);
    // A clip point is no real vertex and gets no marker.
    poly->visibility[vertex] = 0;
    // On an entry the edge that starts here is still part of the original outline, so it keeps its
    // visibility.
    if (exit && poly->edges) {
        if (!poly->edges->visibility)
            poly->edges->visibility = allVisible(n);
        poly->edges->visibility[vertex] = 0;   // its edge runs along the clip line
    }
}

void devPolyRemoveVertex(DevicePoly* poly, int vertex, double* uv)
{
    // Taken once, so that each array is shifted with the count before the removal.
    const int n = poly->count;
    const Arrays a = arraysOf(poly);
    removeAt(a.faceValues, n, vertex);
    removeAt(a.edgeValues, n, vertex);
    removeAt(a.edgeColors, n, vertex);
    removeAt(a.markerFaceColors, n, vertex);
    removeAt(a.markerFaceIndices, n, vertex);
    removeAt(a.markerEdgeColors, n, vertex);
    removeAt(a.markerEdgeIndices, n, vertex);
    removeAt(edgeVisibility(poly), n, vertex);
    removeAt(poly->visibility, n, vertex);
    removeAt(poly->points, n, vertex);
    if (uv)
        std::memmove(uv + 2 * vertex, uv + 2 * (vertex + 1), sizeof(double) * 2 * static_cast<size_t>(n - vertex - 1));
    poly->count = n - 1;
}

void devPolyClip(DevicePoly* poly, const DevicePoly* saved, Rect rect, double* uv)
{
    if (!poly || !poly->points)
        return;
    // A warped face's pairs live in a working array of 7: only a triangle
    // (at most 7 vertices after four cuts) carries them.
    if (poly->count > 3)
        uv = nullptr;
    for (int side = 0; side < 4; ++side) {
        // Fewer than two vertices leave no edge to walk, for instance after a side has removed
        // them all.
        if (poly->count < 2)
            break;
        clipPass(poly, saved, side, rect, uv);
    }
}

void devPolyFreeClipCopies(DevicePoly* poly, const DevicePoly* saved)
{
    if (!poly || !saved)
        return;
    // The pointers to the clipper's arrays exist only in poly, so they must be collected and freed
    // before the records are overwritten.
    const Arrays a = arraysOf(poly);
    const Arrays s = arraysOf(saved);
    auto drop = [](const void* mine, const void* theirs) {
        // An array still shared with the saved record was not allocated by the clipper and is
        // kept.
        if (mine != theirs)
            utFree(const_cast<void*>(mine));
    };
    drop(a.faceValues, s.faceValues);
    drop(a.edgeValues, s.edgeValues);
    drop(a.edgeColors, s.edgeColors);
    drop(a.markerFaceColors, s.markerFaceColors);
    drop(a.markerFaceIndices, s.markerFaceIndices);
    drop(a.markerEdgeColors, s.markerEdgeColors);
    drop(a.markerEdgeIndices, s.markerEdgeIndices);
    drop(edgeVisibility(poly), edgeVisibility(saved));
    drop(poly->visibility, saved->visibility);
    drop(poly->points, saved->points);
    // The contents are copied back into the caller's own sub-record, which undoes any changed
    // pointer or flag in it.
    if (poly->face && saved->face)
        *poly->face = *saved->face;
    if (poly->edges && saved->edges)
        *poly->edges = *saved->edges;
    if (poly->markers && saved->markers)
        *poly->markers = *saved->markers;
    // The saved record may point at copies of the sub-records that live on the caller's stack. The
    // original pointers are held across the assignment so that poly does not end up with those.
    DevicePolyFace* face = poly->face;
    DevicePolyEdges* edges = poly->edges;
    DevicePolyMarkers* markers = poly->markers;
    *poly = *saved;
    poly->face = face;
    poly->edges = edges;
    poly->markers = markers;
}
