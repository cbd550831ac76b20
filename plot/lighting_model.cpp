// The lighting model: ambient, diffuse and specular terms for each light in
// the list, in list order. See plot/lighting_model.h.
#include "plot/lighting_model.h"

#include <cmath>

#include "platform/wm/color.h"

bool lighting_detail::normalizeScaled(double v[3])
{
    double big = 0.0;
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
        finite = finite && std::isfinite(v[k]);
        big = std::fmax(big, std::fabs(v[k]));
    }
    if (!finite || !(big > 0.0)) {
        v[0] = v[1] = v[2] = 0.0;
        return false;
    }
    vec3_scale(v, 1.0 / big);
    const double length = std::sqrt(vec3_dot(v, v));
    vec3_scale(v, 1.0 / length);
    return true;
}

namespace {

const double kZero[3] = {0.0, 0.0, 0.0};

// Red, green and blue of a colour; black for none.
const double* rgbOf(ColorPtr c)
{
    const double* rgb = c ? get_ColorPtr_rgb(c) : nullptr;
    return rgb ? rgb : kZero;
}

// What one light gives at the point: its cosine d and specular factor p,
// after the back-face rules. False when the light contributes nothing.
struct LightTerms {
    double d, p;
};

// The geometry shared by every light: the unit normal, the unit direction
// to the viewer (zero when there is none) and nv.
struct Geometry {
    double n[3];
    double v[3];
    bool hasView;
    double nv;
};

bool geometryOf(Geometry* g, const double normal[3], const double point[3], const LightingViewer* viewer)
{
    if (!normal)
        return false;
    for (int k = 0; k < 3; ++k)
        g->n[k] = normal[k];
    if (!vec3_normalize(g->n))
        return false;
    g->v[0] = viewer ? viewer->x : 0.0;
    g->v[1] = viewer ? viewer->y : 0.0;
    g->v[2] = viewer ? viewer->z : 0.0;
    if (viewer && viewer->local) {
        const double* p = point ? point : kZero;
        vec3_sub(g->v, g->v, p);
    }
    g->hasView = vec3_normalize(g->v);
    g->nv = vec3_dot(g->n, g->v);
    return true;
}

bool lightTerms(LightTerms* t, const Geometry& g, const LightSource& light, const double point[3],
                const LightingMaterial& m)
{
    double l[3] = {light.x, light.y, light.z};
    if (light.local) {
        const double* p = point ? point : kZero;
        vec3_sub(l, l, p);
    }
    if (!vec3_normalize(l))
        return false;   // no direction: the light gives nothing here
    double d = vec3_dot(g.n, l);
    // The reflection r = 2 d n - l of the unit l about the unit n is a unit
    // vector already.
    double s = 0.0;
    if (g.hasView) {
        const double r[3] = {2.0 * d * g.n[0] - l[0], 2.0 * d * g.n[1] - l[1], 2.0 * d * g.n[2] - l[2]};
        s = vec3_dot(r, g.v);
    }
    const bool back = g.nv < 0.0;
    if (back && m.backFaceLighting == 2)
        d = -d;
    double p = 0.0;
    if (d < 0.0 || (back && m.backFaceLighting == 0)) {
        d = 0.0;
    } else if (g.hasView && s >= 0.0 && m.specularStrength != 0.0) {
        // A zero specular strength scales any finite power to zero; an
        // exponent of one is s itself.
        p = m.specularExponent == 1.0 ? s : std::pow(s, m.specularExponent);
    }
    t->d = d;
    t->p = std::isfinite(p) ? p : 0.0;
    return true;
}

} // namespace

void ComputeLitColor(LitColor* out, const double color[3], const double normal[3], const double point[3],
                     LightingMaterial* material, LightingViewer* viewer, LightList* lights)
{
    if (!out)
        return;
    const double* c = color ? color : kZero;
    const double* a = rgbOf(viewer ? viewer->ambient : nullptr);
    const double ka = material ? material->ambientStrength : 0.0;
    double rgb[3];
    for (int k = 0; k < 3; ++k)
        rgb[k] = c[k] * a[k] * ka;

    Geometry g;
    if (material && lights && lights->lights && geometryOf(&g, normal, point, viewer)) {
        const LightingMaterial& m = *material;
        double cs[3];
        for (int k = 0; k < 3; ++k)
            cs[k] = m.specularColorReflectance == 1.0
                        ? 1.0
                        : (m.specularColorReflectance == 0.0 ? c[k] : c[k] + m.specularColorReflectance * (1.0 - c[k]));
        for (int i = 0; i < lights->count; ++i) {
            LightTerms t;
            if (!lightTerms(&t, g, lights->lights[i], point, m))
                continue;
            const double* lc = rgbOf(lights->lights[i].color);
            for (int k = 0; k < 3; ++k)
                rgb[k] += (m.diffuseStrength * c[k] * t.d + t.p * cs[k] * m.specularStrength) * lc[k];
        }
    }
    out->red = rgb[0] > 1.0 ? 1.0 : rgb[0];
    out->green = rgb[1] > 1.0 ? 1.0 : rgb[1];
    out->blue = rgb[2] > 1.0 ? 1.0 : rgb[2];
}

void ComputeLightIntensities(double diffuse[3], double specular[3], const double normal[3], const double point[3],
                             LightingMaterial* material, LightingViewer* viewer, LightList* lights)
{
    const double* a = rgbOf(viewer ? viewer->ambient : nullptr);
    const double ka = material ? material->ambientStrength : 0.0;
    double dd[3], ss[3];
    for (int k = 0; k < 3; ++k) {
        dd[k] = a[k] * ka;
        ss[k] = 0.0;
    }
    Geometry g;
    if (material && lights && lights->lights && geometryOf(&g, normal, point, viewer)) {
        for (int i = 0; i < lights->count; ++i) {
            LightTerms t;
            if (!lightTerms(&t, g, lights->lights[i], point, *material))
                continue;
            const double* lc = rgbOf(lights->lights[i].color);
            for (int k = 0; k < 3; ++k) {
                dd[k] += t.d * lc[k] * material->diffuseStrength;
                ss[k] += lc[k] * material->specularStrength * t.p;
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (diffuse)
            diffuse[k] = dd[k];
        if (specular)
            specular[k] = ss[k];
    }
}
