// The lights in effect and the descendants of an axes drawn into the render
// buffer: the light list and the viewer filled before the walk, then every
// descendant, from the last sibling to the first, through its own
// ZbufferRender.
#include <vector>

#include "axes/axes.h"
#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "axes/axes_zbuffer.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "objects/bridge/pxbridge.h"
#include "platform/ox.h"
#include "platform/ut.h"

namespace {

// The children of an object, last first, each held while the others draw.
class HeldChildren {
public:
    explicit HeldChildren(GObject* object)
    {
        for (OXInterface* c = object->oxi ? oxiGetLastChild(object->oxi) : nullptr; c; c = oxiGetPreviousSibling(c))
            fHeld.push_back(c);
        for (OXInterface* c : fHeld)
            oxiGetReference(c);
    }
    ~HeldChildren()
    {
        for (OXInterface* c : fHeld)
            oxiReleaseReference(c);
    }
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;
    const std::vector<OXInterface*>& list() const { return fHeld; }

private:
    std::vector<OXInterface*> fHeld;
};

GObject* liveObject(OXInterface* c) { return c && !oxiIsDestroyed(c) ? oxiGetObject(c) : nullptr; }

double divided(double v, double by) { return by != 0.0 ? v / by : v; }

// The viewer: the view vector (the viewpoint itself with a perspective
// projection), the projection and the ambient colour.
void fillViewer(AxesData* d)
{
    LightingViewer& v = d->lightingViewer;
    const RealPoint3 one{1.0, 1.0, 1.0};
    const RealPoint3& r = d->dataAspectRatio ? *d->dataAspectRatio : one;
    const bool perspective = d->projection == 1;
    const RealPoint3& e = d->cameraPosition;
    const RealPoint3& t = d->cameraTarget;
    v.x = divided(perspective ? e.x : e.x - t.x, r.x);
    v.y = divided(perspective ? e.y : e.y - t.y, r.y);
    v.z = divided(perspective ? e.z : e.z - t.z, r.z);
    v.local = perspective ? 1 : 0;
    v.ambient = d->ambientLightColor;
}

// The list is made for the lights in effect; each visible light child fills
// one record, never more than were made, and the count is what was filled.
void fillLights(GObject* axes, AxesData* d)
{
    const int inEffect = get_axis_numLights(axes);
    free_LightList(&d->lightList);
    if (inEffect <= 0)
        return;
    axesTransformFirst(axes);   // the camera of automatic modes
    d->lightList.lights = static_cast<LightSource*>(utCalloc(static_cast<size_t>(inEffect), sizeof(LightSource)));
    if (!d->lightList.lights)
        nxErrMsg(18);
    const RealPoint3 one{1.0, 1.0, 1.0};
    const RealPoint3& ratio = d->dataAspectRatio ? *d->dataAspectRatio : one;
    int filled = 0;
    for (OXInterface* c = axes->oxi ? oxiGetChildren(axes->oxi) : nullptr; c && filled < inEffect;
         c = oxiGetNextSibling(c)) {
        GObject* child = liveObject(c);
        if (!child || !goIsA(child, LIGHT_object) || !ggo_visible(child))
            continue;
        LightSource* s = &d->lightList.lights[filled];
        if (!light_fill_source(child, s))
            continue;
        s->x = divided(s->x, ratio.x);
        s->y = divided(s->y, ratio.y);
        s->z = divided(s->z, ratio.z);
        d->lightList.count = ++filled;
    }
    fillViewer(d);
}

// The child's material, for the lit drawing of its faces and edges.
void copyMaterial(GObject* child, LightingMaterial* m)
{
    m->backFaceLighting = ggo_BackFaceLighting(child);
    m->ambientStrength = ggo_AmbientStrength(child);
    m->diffuseStrength = ggo_DiffuseStrength(child);
    m->specularStrength = ggo_SpecularStrength(child);
    m->specularColorReflectance = ggo_SpecularColorReflectance(child);
    m->specularExponent = ggo_SpecularExponent(child);
}

void drawDescendants(GObject* parent, RenderBuffer* buffer, AxesData* d)
{
    HeldChildren children(parent);
    for (OXInterface* c : children.list()) {
        GObject* child = liveObject(c);
        if (!child)
            continue;
        if (ggo_EraseMode(child) == 0 && GO_OkToRender(child, 0)) {
            GOTransformResult* result = GO_Transform(child, -1, nullptr);
            if (d->lightList.count > 0)
                copyMaterial(child, &d->lightingMaterial);
            try {
                GO_ZbufferRender(child, result, buffer);
            } catch (...) {
                GO_FreeTransformResult(result);
                throw;
            }
            if (liveObject(c) == child)
                GO_MarkDirty(child, 0);
            GO_FreeTransformResult(result);
        }
        if (liveObject(c) == child)
            drawDescendants(child, buffer, d);
    }
}

} // namespace

void axesZbufferLightsAndChildren(GObject* axes, RenderBuffer* buffer)
{
    AxesData* d = axesDataChecked(axes);
    fillLights(axes, d);
    drawDescendants(axes, buffer, d);
}
