// A plot object of the tests' own: a bare object of a plot class with a class
// function table of its own (newClassFcnTable), whose Transform sets its
// bounds and fills its pieces, and whose Render paints its bounds (or one
// piece) in its own colour and logs the call. Its data limits, 2-D flag,
// EraseMode and Clipping are set directly by the tests.
#pragma once

#include <string>
#include <vector>

#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/objservices.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "render/painters/painters_item.h"

struct ProbePiece {
    Rect rect;     // painted, right and bottom exclusive
    double key;    // its depth key
};

struct ProbeData {
    std::string name;
    double rgb[3] = {0, 0, 0};
    Rect bounds{0, 0, 0, 0};   // painted when drawn whole, right and bottom exclusive
    std::vector<ProbePiece> pieces;
    bool interruptOnRender = false;
    int interruptsEnabledSeen = -1;   // utIsInterruptEnabled() in its last Render
    std::vector<std::string>* log = nullptr;
};

inline ProbeData* probeData(GObject* o) { return static_cast<ProbeData*>(ggo_classdata(o)); }

inline void probePaint(GObject* o, const Rect& r)
{
    GObject* figure = get_parent_figure(o);
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    ProbeData* p = probeData(o);
    ColorPtr c = create_ColorPtr();
    set_ColorPtr_rgb(c, p->rgb[0], p->rgb[1], p->rgb[2]);
    wm_SetFGColorPtr(w, c);
    destroy_ColorPtr(c);
    wm_PaintRect(w, Rect{r.top, r.left, r.bottom - 1, r.right - 1});
}

inline const GOClassFcns* probeClassFcns()
{
    static GOClassFcns* table = [] {
        GOClassFcns* t = newClassFcnTable();
        sfn_Transform(t, [](GObject* o, int index, void* items) -> GOTransformResult* {
            ProbeData* p = probeData(o);
            Rect all = p->bounds;
            for (const ProbePiece& piece : p->pieces) {
                all.top = std::min(all.top, piece.rect.top);
                all.left = std::min(all.left, piece.rect.left);
                all.bottom = std::max(all.bottom, piece.rect.bottom);
                all.right = std::max(all.right, piece.rect.right);
            }
            sgo_bounds(o, all);
            if (items)
                for (size_t k = 0; k < p->pieces.size(); ++k)
                    static_cast<PaintersItem*>(items)[k] =
                        PaintersItem{index, p->pieces[k].key, static_cast<int32_t>(k)};
            return nullptr;
        });
        sfn_Render(t, [](GObject* o, int sub, GOTransformResult*, int) {
            ProbeData* p = probeData(o);
            p->interruptsEnabledSeen = utIsInterruptEnabled() ? 1 : 0;
            if (p->log)
                p->log->push_back(sub >= 0 ? p->name + ":" + std::to_string(sub) : p->name);
            probePaint(o, sub >= 0 && sub < static_cast<int>(p->pieces.size()) ? p->pieces[sub].rect : p->bounds);
            if (p->interruptOnRender)
                utRaiseInterrupt();
        });
        sfn_OkToRender(t, [](GObject*, int) { return true; });
        sfn_Destroy(t, [](GObject* o) { sgo_classdata(o, nullptr); });
        return t;
    }();
    return table;
}

// A probe under the parent, of the class given (a plot class: rectangle by
// default), visible, clipping, in the normal erase mode, not dirty; its data
// is the caller's and must outlive it.
inline GObject* makeProbe(GObject* parent, ProbeData* data, int32_t classNumber = RECTANGLE_object)
{
    GObject* o = goBareCreate(classNumber);
    sgo_classfcns(o, probeClassFcns());
    sgo_classdata(o, data);
    goSetParent(o, parent);
    o->flags = (o->flags & ~goFLAG_ERASEMODE & ~goFLAG_IS2D) | goFLAG_VISIBLE | goFLAG_CLIPPING;
    o->subobjCount = static_cast<int32_t>(data->pieces.size());
    o->dataLimits[4] = o->dataLimits[5] = 0.0;
    return o;
}
