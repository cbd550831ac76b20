// The lighting model: ambient, diffuse and specular terms for each light in
// the list, in list order. See plot/lighting_model.h.
//
// Both calls prepare a LightingScene from the records and light their one
// point through it; the Z-buffer's lit operations prepare one scene for all
// the points of a triangle (render/zbuffer/zb_lighting.h).
#include "plot/lighting_model.h"

#include <cmath>

#include "platform/wm/color.h"

// Computes lit colours or light intensities for surface points. LightingPrepareScene reads the
// records once and normalizes the directions that do not depend on a point; lightPoints then adds
// up ambient, diffuse and specular terms, as a colour for kind 0 or as separate intensities for
// kind 1. The remaining calls wrap these two steps. A scene must be prepared before it is used,
// and the caller's light array must outlive it, because lights beyond kLightingSceneLights are
// read from that array each time.
bool lighting_detail::normalizeScaled(double v[3])
{
    double big = 0.0;
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
        finite = finite && std::isfinite(v[k]);
        big = std::fmax(big, std::fabs(v[k]));
    }
    // fmax passes over a NaN, so big alone would miss it: {NaN, 1, 0} gives big = 1. The finite
    // flag catches that case, and the second test catches the zero vector.
    if (!finite || !(big > 0.0)) {
        v[0] = v[1] = v[2] = 0.0;
        return false;
    }
    // For {3e200, 4e200, 0} the plain squares would overflow. Scaling gives {0.75, 1, 0}, whose
    // length is 1.25, and the result is {0.6, 0.8, 0}.
    vec3_scale(v, 1.0 / big);
    const double length = std::sqrt(vec3_dot(v, v));
    vec3_scale(v, 1.0 / length);
    return true;
}

double lighting_detail::specularPower(double s, double exponent)
{
    // Whole exponents (the factory one is 10) by repeated squaring: a few
    // multiplications in place of the general power, within a few units of
    // its last place.
    if (exponent >= 1.0 && exponent <= 128.0) {
        // The range test above keeps the cast defined and turns NaN away. An exponent of 10.5 is
        // cut to 10, no longer matches, and goes to pow.
        int k = static_cast<int>(exponent);
        if (k == exponent) {
            double result = 1.0, base = s;
            for (;;) {
                // For exponent 10, binary 1010, base runs through s, s^2, s^4 and s^8. The set
                // bits pick s^2 and s^8, whose product is s^10.
                if (k & 1)
                    result *= base;
                k >>= 1;
                if (k == 0)
                    return result;
                base *= base;
            }
        }
    }
    // Takes fractions and whatever lies outside 1 to 128. A zero s with a negative exponent gives
    // infinity, which lightPoints replaces by zero.
    return std::pow(s, exponent);
}

namespace {

const double kZero[3] = {0.0, 0.0, 0.0};

// Red, green and blue of a colour; black for none.
inline const double* rgbOf(ColorPtr c)
{
    const double* rgb = c ? get_ColorPtr_rgb(c) : nullptr;
    return rgb ? rgb : kZero;
}

inline void copy3(double out[3], const double in[3])
{
    out[0] = in[0], out[1] = in[1], out[2] = in[2];
}

void prepareLight(LightingSceneLight* out, const LightSource& l)
{
    out->vector[0] = l.x, out->vector[1] = l.y, out->vector[2] = l.z;
    out->local = l.local != 0;
    copy3(out->l, out->vector);
    // A local light's direction depends on the point, so it is marked unusable here and
    // lightPoints derives it from vector. An infinite light with a zero direction stays unusable
    // and adds nothing.
    out->usable = out->local ? false : vec3_normalize(out->l);
    copy3(out->rgb, rgbOf(l.color));
}

// The model at N points of one scene, step by step for all of them. Kind 0: the lit colours (out[i][0..2]); kind 1: D (out[i][0..2])
// and P (out[i][3..5]).
template <int N>
void lightPoints(const LightingScene& sc, int kind, const double* const color[N], const double* const normal[N],
                 const double* const point[N], double out[N][6])
{
    double acc[N][6];
    double cs[N][3];
    for (int i = 0; i < N; ++i) {
        const double* c = color[i] ? color[i] : kZero;
        for (int k = 0; k < 3; ++k) {
            if (kind == 0) {
                // The ambient term needs neither a normal nor a light, so it is set even when the
                // scene is not lit.
                acc[i][k] = c[k] * sc.ambient[k] * sc.ka;
                // The tint of the highlight: white at reflectance 1, the surface colour at 0, a
                // blend between. A component of 0.2 at 0.5 gives 0.2 + 0.5 * 0.8 = 0.6.
                cs[i][k] = sc.scr == 1.0 ? 1.0 : (sc.scr == 0.0 ? c[k] : c[k] + sc.scr * (1.0 - c[k]));
            } else {
                acc[i][k] = sc.ambient[k] * sc.ka;
                acc[i][3 + k] = 0.0;
            }
        }
    }
    if (sc.lit) {
        // The unit normals (none: the ambient term alone) and view directions.
        double n[N][3], v[N][3];
        const double* p[N];
        bool ok[N], hasView[N], reverse[N], unlit[N];
        for (int i = 0; i < N; ++i) {
            ok[i] = normal[i] != nullptr;
            if (ok[i]) {
                copy3(n[i], normal[i]);
                ok[i] = vec3_normalize(n[i]);
            }
            p[i] = point[i] ? point[i] : kZero;
        }
        for (int i = 0; i < N; ++i) {
            hasView[i] = sc.hasView;
            copy3(v[i], sc.v);
            // A local viewer sees each point from another direction, so v is worked out per point;
            // otherwise the scene's unit vector serves them all.
            if (sc.viewerLocal) {
                vec3_sub(v[i], sc.view, p[i]);
                hasView[i] = vec3_normalize(v[i]);
            }
            const bool back = vec3_dot(n[i], v[i]) < 0.0;
            // backFace decides about a normal that points away from the viewer: 2 turns it round,
            // 0 leaves the point with ambient light only, and other values light it as it stands.
            reverse[i] = back && sc.backFace == 2;
            unlit[i] = back && sc.backFace == 0;
        }
        LightingSceneLight read;
        for (int j = 0; j < sc.count; ++j) {
            const LightingSceneLight* light = &sc.light[j];
            // Lights past the prepared ones are converted again at each call, which costs time but
            // gives the same result.
            if (j >= kLightingSceneLights) {
                prepareLight(&read, sc.lights[j]);
                light = &read;
            }
            double l[N][3];
            bool usable[N];
            for (int i = 0; i < N; ++i) {
                usable[i] = light->usable;
                copy3(l[i], light->l);
                if (light->local) {
                    vec3_sub(l[i], light->vector, p[i]);
                    // A light exactly at the point has no direction and is skipped for that point.
                    usable[i] = vec3_normalize(l[i]);
                }
            }
            const double* lc = light->rgb;
            for (int i = 0; i < N; ++i) {
                if (!ok[i] || !usable[i])
                    continue;   // no normal, or no direction: nothing from this light
                const double cosine = vec3_dot(n[i], l[i]);
                // On a reversed face a cosine of -0.6 counts as 0.6, while a light on the normal's
                // own side now gives a negative d and is dropped below.
                double d = reverse[i] ? -cosine : cosine;
                double power = 0.0;
                if (d < 0.0 || unlit[i]) {
                    d = 0.0;
                } else if (hasView[i] && sc.ks != 0.0) {
                    // The reflection r = 2 d n - l of the unit l about the
                    // unit n is a unit vector already. A zero specular
                    // strength scales any finite power to zero.
                    const double r[3] = {2.0 * cosine * n[i][0] - l[i][0], 2.0 * cosine * n[i][1] - l[i][1],
                                         2.0 * cosine * n[i][2] - l[i][2]};
                    // r is built from the unreversed cosine and normal: turning the normal round
                    // flips both signs, and they cancel in the product.
                    const double s = vec3_dot(r, v[i]);
                    // A negative s means the viewer is on the far side of the reflection, so there
                    // is no highlight; pow would also give NaN for a negative base with a
                    // fractional exponent.
                    if (s >= 0.0)
                        power = lighting_detail::specularPower(s, sc.exponent);
                }
                if (!std::isfinite(power))
                    power = 0.0;
                const double* c = color[i] ? color[i] : kZero;
                for (int k = 0; k < 3; ++k) {
                    if (kind == 0) {
                        // With kd 0.6, c 0.5, d 0.8, power 0.25, cs 1, ks 0.9 and a white light
                        // this adds 0.24 + 0.225 = 0.465.
                        acc[i][k] += (sc.kd * c[k] * d + power * cs[i][k] * sc.ks) * lc[k];
                    } else {
                        // The surface colour is left out here for the caller to apply. D already
                        // holds the ambient term from the start of acc.
                        acc[i][k] += d * lc[k] * sc.kd;
                        acc[i][3 + k] += lc[k] * sc.ks * power;
                    }
                }
            }
        }
    }
    // The cap at 1 applies to lit colours only, after the last light has been added: 0.7 + 0.6
    // ends as 1. Intensities may exceed 1.
    for (int i = 0; i < N; ++i)
        for (int k = 0; k < 6; ++k)
            out[i][k] = kind == 0 && k < 3 && acc[i][k] > 1.0 ? 1.0 : acc[i][k];
}

} // namespace

void LightingPrepareScene(LightingScene* sc, const LightingMaterial* material, const LightingViewer* viewer,
                          const LightList* lights)
{
    // Without a material the strengths below are all 0 and the result is black; with a material
    // but no lights only the ambient term remains.
    sc->lit = material && lights && lights->lights && lights->count > 0;
    copy3(sc->ambient, rgbOf(viewer ? viewer->ambient : nullptr));
    sc->ka = material ? material->ambientStrength : 0.0;
    sc->kd = material ? material->diffuseStrength : 0.0;
    sc->ks = material ? material->specularStrength : 0.0;
    sc->scr = material ? material->specularColorReflectance : 0.0;
    sc->exponent = material ? material->specularExponent : 0.0;
    sc->backFace = material ? material->backFaceLighting : 0;
    sc->viewerLocal = viewer && viewer->local;
    sc->view[0] = viewer ? viewer->x : 0.0;
    sc->view[1] = viewer ? viewer->y : 0.0;
    sc->view[2] = viewer ? viewer->z : 0.0;
    copy3(sc->v, sc->view);
    // An infinite viewer's coordinates are a direction, normalized once here. If that fails, v is
    // zero and no highlight is computed.
    sc->hasView = sc->viewerLocal ? false : vec3_normalize(sc->v);
    sc->count = sc->lit ? lights->count : 0;
    sc->lights = sc->lit ? lights->lights : nullptr;
    for (int i = 0; i < sc->count && i < kLightingSceneLights; ++i)
        prepareLight(&sc->light[i], sc->lights[i]);
    sc->prepared = true;
}

void LightingSceneLitColor(const LightingScene& sc, LitColor* out, const double color[3], const double normal[3],
                           const double point[3])
{
    if (!out)
        return;
    const double* c[1] = {color};
    const double* n[1] = {normal};
    const double* p[1] = {point};
    double rgb[1][6];
    lightPoints<1>(sc, 0, c, n, p, rgb);
    out->red = rgb[0][0], out->green = rgb[0][1], out->blue = rgb[0][2];
}

void LightingSceneIntensities(const LightingScene& sc, double diffuse[3], double specular[3], const double normal[3],
                              const double point[3])
{
    // Kind 1 never uses a surface colour, so none is passed.
    const double* c[1] = {nullptr};
    const double* n[1] = {normal};
    const double* p[1] = {point};
    double ds[1][6];
    lightPoints<1>(sc, 1, c, n, p, ds);
    for (int k = 0; k < 3; ++k) {
        // Either output may be null when the caller wants only the other.
        if (diffuse)
            diffuse[k] = ds[0][k];
        if (specular)
            specular[k] = ds[0][3 + k];
    }
}

void ComputeLitColor(LitColor* out, const double color[3], const double normal[3], const double point[3],
                     LightingMaterial* material, LightingViewer* viewer, LightList* lights)
{
    if (!out)
        return;
    LightingScene sc;
    LightingPrepareScene(&sc, material, viewer, lights);
    LightingSceneLitColor(sc, out, color, normal, point);
}

void ComputeLightIntensities(double diffuse[3], double specular[3], const double normal[3], const double point[3],
                             LightingMaterial* material, LightingViewer* viewer, LightList* lights)
{
    LightingScene sc;
    LightingPrepareScene(&sc, material, viewer, lights);
    LightingSceneIntensities(sc, diffuse, specular, normal, point);
}
