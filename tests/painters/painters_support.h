// Helpers of the painters tests: hand-built sub-object polygons served by the
// axes tests' probe child class (tests/axes/axes_probe_child.h) with a
// GetSubobjPoly slot of ours, items in the axes' key order, and polygons made
// and freed for the sort's parts.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "axes_draw_support.h"
#include "axes_probe_child.h"
#include "render/painters/painters_sort.h"

struct V3 {
    double x, y, z;
};
using Poly = std::vector<V3>;

inline SubobjPoly* makeSubobjPoly(const Poly& p)
{
    SubobjPoly* s = newSubobjPoly(static_cast<int32_t>(p.size()));
    for (size_t i = 0; i < p.size(); ++i) {
        s->x[i] = p[i].x;
        s->y[i] = p[i].y;
        s->z[i] = p[i].z;
    }
    return s;
}

// A polygon for the parts' tests, freed with its record.
struct OwnedPoly {
    SubobjPoly* p;
    explicit OwnedPoly(const Poly& v) : p(makeSubobjPoly(v)) { paintersPolyExtents(p); }
    ~OwnedPoly()
    {
        paintersReleasePolyData(p);
        freeSubobjPoly(p);
    }
    OwnedPoly(const OwnedPoly&) = delete;
    OwnedPoly& operator=(const OwnedPoly&) = delete;
    operator SubobjPoly*() const { return p; }
};

// A probe child whose pieces are polygons (sub-object k is polys[k]).
struct PolyProbe : ProbeData {
    std::vector<Poly> polys;
    int served = 0;                  // GetSubobjPoly calls
    int failAllocationsAfter = -1;   // at this many calls, ut allocations start failing
};

inline PolyProbe* polyProbe(GObject* o) { return static_cast<PolyProbe*>(probeData(o)); }

inline const GOClassFcns* polyProbeClassFcns()
{
    static GOClassFcns* table = [] {
        GOClassFcns* t = newClassFcnTable();
        *t = *probeClassFcns();
        sfn_GetSubobjPoly(t, [](GObject* o, int index, GOTransformResult*) -> SubobjPoly* {
            PolyProbe* p = polyProbe(o);
            if (index < 0 || index >= static_cast<int>(p->polys.size()) || p->polys[index].empty())
                return nullptr;
            SubobjPoly* s = makeSubobjPoly(p->polys[index]);
            if (++p->served == p->failAllocationsAfter)
                utSetAllocationFailureForTest(0);
            return s;
        });
        return t;
    }();
    return table;
}

inline double polyMaxX(const Poly& p)
{
    double m = -1e300;
    for (const V3& v : p)
        m = std::max(m, v.x);
    return m;
}

// One probe per sort: every polygon a sub-object of it, the items sorted the
// way the axes sorts them (key = the largest x unless keys are given, larger
// first; equal keys keep the given order).
class SortScene {
public:
    GObject* object = nullptr;
    PolyProbe data;
    std::vector<PaintersItem> items;
    PaintersObject objects[1];

    SortScene(GObject* parent, const std::vector<Poly>& polys, const std::vector<double>& keys = {})
    {
        data.polys = polys;
        object = makeProbe(parent, &data);
        sgo_classfcns(object, polyProbeClassFcns());
        objects[0] = PaintersObject{object, nullptr};
        for (size_t k = 0; k < polys.size(); ++k)
            items.push_back(PaintersItem{0, k < keys.size() ? keys[k] : polyMaxX(polys[k]), static_cast<int32_t>(k)});
        std::stable_sort(items.begin(), items.end(),
                         [](const PaintersItem& a, const PaintersItem& b) { return a.key > b.key; });
    }
    std::vector<int> keyOrder() const { return order(); }
    void sort() { paintersDepthSort(items.data(), static_cast<int>(items.size()), objects); }
    std::vector<int> order() const
    {
        std::vector<int> o;
        for (const PaintersItem& i : items)
            o.push_back(i.subobject);
        return o;
    }
};

// An axis-aligned rectangle at one depth.
inline Poly rectAt(double left, double top, double right, double bottom, double z)
{
    return Poly{{left, top, z}, {right, top, z}, {right, bottom, z}, {left, bottom, z}};
}
