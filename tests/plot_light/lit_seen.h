// What the lit slots of the lighting tests were handed, kept in call order.
#pragma once

#include <string>
#include <vector>

#include "axes/axes_lighting.h"
#include "render/zbuffer/renderbuffer.h"

namespace littest {

// What a lit slot of the test was handed.
struct LitSeen {
    std::string slot;
    RenderVertex v[3];
    LitTriangle t;
    int mode;
};
inline std::vector<LitSeen>& seen()
{
    static std::vector<LitSeen> s;
    return s;
}
// One call of a lit slot: its corners (c null for a line), the triangle's
// lighting record and the material's lighting mode.
inline void keep(const char* slot, const RenderVertex* a, const RenderVertex* b, const RenderVertex* c,
                 const LitTriangle* t, const LightingMaterial* m)
{
    seen().push_back(LitSeen{slot, {*a, *b, c ? *c : RenderVertex{}}, *t, m->lightingMode});
}

} // namespace littest
