// The lit line slots of the true-colour kind: the dispatchers by lighting mode
// (1 flat, 2 gouraud, 3 phong, any other value unlit) and the lit workers that
// step normals, positions or lighting factors along the line (the one-pixel
// core, wide strokes and dashes of render/zbuffer/zb_line.h).
//
// Lighting geometry of a line: the LitTriangle's positions 0 and 1 are the
// ends, normals 0 and 1 their normals, and its face normal. Factor colours are
// D x C + P x S with S the specular colour (white for reflectance 1, C for 0,
// C + r (1 - C) between), each channel cut to 1; lit colours are packed with
// zbPackRGB, which maps NaN to 0.
#include <cmath>

#include "render/zbuffer/renderbuffer_workers.h"
#include "render/zbuffer/zb_lighting.h"
#include "render/zbuffer/zb_line.h"

namespace {

using V = const RenderVertex*;

// Replacements for the lighting functions; null selects the real ones. They are read through the
// two accessor functions below, which resolve them on each call.
zbComputeLitColorFcn gLitColor = nullptr;
zbComputeLightIntensitiesFcn gIntensities = nullptr;

// A missing material gives mode 0, which the dispatchers draw unlit.
int modeOf(const LightingMaterial* m) { return m ? m->lightingMode : 0; }

void litColor(const double c[3], const double n[3], const double p[3], LightingMaterial* m, LightingViewer* v,
              LightList* l, double out[3])
{
    // The result starts as the input colour, so a channel the lighting function does not write
    // stays unlit rather than undefined.
    LitColor lit{c[0], c[1], c[2], 0.0};
    zbLitColorFcn()(&lit, c, n, p, m, v, l);
    out[0] = lit.red;
    out[1] = lit.green;
    out[2] = lit.blue;
}

void intensities(const double n[3], const double p[3], LightingMaterial* m, LightingViewer* v, LightList* l,
                 double d[3], double s[3])
{
    // D = 1 and P = 0 are the neutral factors: factorColor turns them into the plain colour if the
    // lighting function writes nothing.
    for (int k = 0; k < 3; ++k)
        d[k] = 1.0, s[k] = 0.0;
    zbLightIntensitiesFcn()(d, s, n, p, m, v, l);
}

// D x C + P x S, each channel cut to 1.
void factorColor(const double c[3], const double d[3], const double p[3], const LightingMaterial* m, double out[3])
{
    const double r = m ? m->specularColorReflectance : 0.0;
    for (int k = 0; k < 3; ++k) {
        // With C = 0.4 and r = 0.5 the specular colour is 0.4 + 0.5 x 0.6 = 0.7; D = P = 0.5 then
        // gives 0.2 + 0.35 = 0.55. The exact tests for 1 and 0 keep rounding out of the two end
        // cases.
        const double s = r == 1.0 ? 1.0 : (r == 0.0 ? c[k] : c[k] + r * (1.0 - c[k]));
        const double v = d[k] * c[k] + p[k] * s;
        // Only the upper side is cut. A NaN fails the comparison and passes through to zbPackRGB.
        out[k] = v > 1.0 ? 1.0 : v;
    }
}

// One normal for a whole flat line: the plain sum of the two end normals, not scaled to unit
// length. Normals (0, 0, 1) and (0, 1, 0) give (0, 1, 1).
void sumNormals(const LitTriangle* g, double n[3])
{
    for (int k = 0; k < 3; ++k)
        n[k] = g ? g->normals[0][k] + g->normals[1][k] : 0.0;
}

// Stands in for missing geometry, so the three lookups below always return three readable numbers
// and callers need no null test of their own.
const double kZero[3] = {0, 0, 0};
const double* positionOf(const LitTriangle* g, int end) { return g ? g->positions[end] : kZero; }
const double* normalOf(const LitTriangle* g, int end) { return g ? g->normals[end] : kZero; }
const double* faceNormalOf(const LitTriangle* g) { return g ? g->faceNormal : kZero; }

ColorPtr scratchColor(const double rgb[3])
{
    // One colour object, created on first use and kept for the life of the program. Each call
    // overwrites it, so the result must be used before the next call and must not be freed by the
    // caller.
    static ColorPtr scratch = create_ColorPtr();
    set_ColorPtr_rgb(scratch, rgb[0], rgb[1], rgb[2]);
    return scratch;
}

// Borrowed pointers, handed on to the lighting function for each pixel; they must outlive the draw
// call.
struct Lighting {
    LightingMaterial* material;
    LightingViewer* viewer;
    LightList* lights;
};

// Values of the phong workers: normal (3), position (3), then colour (3) or index (1).
void endValues(const LitTriangle* g, int end, double* values)
{
    // Fills slots 0 to 5 only. Workers that also step a colour or an index write it themselves
    // from slot 6 on.
    for (int k = 0; k < 3; ++k) {
        values[k] = normalOf(g, end)[k];
        values[3 + k] = positionOf(g, end)[k];
    }
}

// Phong with a fixed colour: ComputeLitColor per written pixel.
struct PhongFixed {
    // kValues is the length of the first and second arrays a worker passes along with this policy;
    // change the two together. kInts is 0 because drawWide passes null for the integer arrays.
    static constexpr int kValues = 6, kInts = 0;
    // The workers build the policies with brace lists in member order, so this flag takes the
    // first place and a moved member changes what each value initialises.
    bool solidOnZeroLength = false;
    double color[3];
    Lighting lighting;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*)
    {
        // The stepped normal goes to the lighting function as it is, without being scaled back to
        // unit length.
        double rgb[3];
        litColor(color, v, v + 3, lighting.material, lighting.viewer, lighting.lights, rgb);
        zbRgbPixels(b)[at] = zbPackRGB(rgb[0], rgb[1], rgb[2], &b->pixelFormat);
    }
};

// Phong with the colour stepped too.
struct PhongInterp {
    static constexpr int kValues = 9, kInts = 0;
    bool solidOnZeroLength = false;
    Lighting lighting;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*)
    {
        double rgb[3];
        // The colour sits in slots 6 to 8, behind the normal and position that endValues wrote.
        litColor(v + 6, v, v + 3, lighting.material, lighting.viewer, lighting.lights, rgb);
        zbRgbPixels(b)[at] = zbPackRGB(rgb[0], rgb[1], rgb[2], &b->pixelFormat);
    }
};

// The colormap colour of a held index.
struct IndexColor {
    // The index at each end of the line. They bound the lookup, so a stepped value that strays
    // past an end cannot pick a colour the line does not span.
    double startValue, endValue;
    const double* map;
    int n;
    void of(double value, double rgb[3]) const
    {
        // Min and max make the range work for falling indices too: with ends 10 and 4, a stepped
        // 10.3 becomes 10 and 3.8 becomes 4.
        const double lo = std::fmin(startValue, endValue), hi = std::fmax(startValue, endValue);
        value = value < lo ? lo : (value > hi ? hi : value);
        // NaN passes the clamp above, so it is caught here and takes entry 0. Other values lose
        // their fraction: 7.9 picks entry 7, with no blending between entries.
        int i = std::isnan(value) ? 0 : zbTruncToInt(value);
        // The line's own indices may lie outside the colormap, so a second clamp holds i to 0 to n
        // - 1. It relies on n > 0, which colormapOf has checked.
        i = i < 0 ? 0 : (i >= n ? n - 1 : i);
        // The map holds all reds, then all greens, then all blues. With n = 256, entry 5 is read
        // at 5, 261 and 517.
        rgb[0] = map[i];
        rgb[1] = map[n + i];
        rgb[2] = map[2 * static_cast<size_t>(n) + i];
    }
};

// Index with fixed factors (flat): values index.
struct IndexFlat {
    static constexpr int kValues = 1, kInts = 0;
    bool solidOnZeroLength = false;
    IndexColor index;
    // Filled by the worker after the policy is built and then constant, so the lighting function
    // runs once for the whole line.
    double d[3], p[3];
    const LightingMaterial* material;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*)
    {
        double c[3], rgb[3];
        index.of(v[0], c);
        factorColor(c, d, p, material, rgb);
        zbRgbPixels(b)[at] = zbPackRGB(rgb[0], rgb[1], rgb[2], &b->pixelFormat);
    }
};

// Index with stepped factors (gouraud): values index, D (3), P (3).
struct IndexGouraud {
    static constexpr int kValues = 7, kInts = 0;
    bool solidOnZeroLength = false;
    IndexColor index;
    const LightingMaterial* material;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*)
    {
        double c[3], rgb[3];
        // The colour is looked up per pixel and then multiplied by the stepped factors. Stepping
        // finished colours instead would blend between the end colours and miss the map entries in
        // between.
        index.of(v[0], c);
        factorColor(c, v + 1, v + 4, material, rgb);
        zbRgbPixels(b)[at] = zbPackRGB(rgb[0], rgb[1], rgb[2], &b->pixelFormat);
    }
};

// Index lit per pixel (phong): values normal (3), position (3), index.
struct IndexPhong {
    static constexpr int kValues = 7, kInts = 0;
    bool solidOnZeroLength = false;
    IndexColor index;
    Lighting lighting;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*)
    {
        double c[3], rgb[3];
        // The index is the last value here, because endValues occupies slots 0 to 5; the flat and
        // gouraud policies keep it in slot 0.
        index.of(v[6], c);
        litColor(c, v, v + 3, lighting.material, lighting.viewer, lighting.lights, rgb);
        zbRgbPixels(b)[at] = zbPackRGB(rgb[0], rgb[1], rgb[2], &b->pixelFormat);
    }
};

// A fixed colour with stepped factors (dashed gouraud): values D (3), P (3).
struct ColorGouraud {
    static constexpr int kValues = 6, kInts = 0;
    bool solidOnZeroLength = false;
    double color[3];
    const LightingMaterial* material;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*)
    {
        double rgb[3];
        factorColor(color, v, v + 3, material, rgb);
        zbRgbPixels(b)[at] = zbPackRGB(rgb[0], rgb[1], rgb[2], &b->pixelFormat);
    }
};

template <class Policy>
void drawWide(RenderBuffer* b, V a, V c, int width, const double* first, const double* second, Policy& policy,
              const DashPattern* dash)
{
    // A dash mask of 0 has nothing to draw. A null dash is allowed and means a solid line.
    if (!b || !a || !c || (dash && dash->mask == 0))
        return;
    // Each segment zbWideLine hands back is drawn with the same end values, so lighting does not
    // vary from one segment of a wide stroke to the next.
    zbWideLine(b, *a, *c, width, [&](const RenderVertex& p, const RenderVertex& q) {
        zbDrawLine(b, p, q, first, second, nullptr, nullptr, policy, dash);
    });
}

// Reads b without a test, so callers check it first. The outputs may be used only when this
// returns true.
bool colormapOf(RenderBuffer* b, const double** map, int* n)
{
    *n = get_ColortablePtr_colormap_length(b->colortable);
    *map = get_ColortablePtr_colormap_data(b->colortable);
    return *n > 0 && *map;
}

} // namespace

zbComputeLitColorFcn zbLitColorFcn() { return gLitColor ? gLitColor : ComputeLitColor; }
zbComputeLightIntensitiesFcn zbLightIntensitiesFcn() { return gIntensities ? gIntensities : ComputeLightIntensities; }
// Replacing either function makes this false. The lit triangles then leave their prepared scene
// and their skipping of one-row triangles, and call the replacements instead.
bool zbLightingModelIsReal() { return !gLitColor && !gIntensities; }

// Passing null for an argument brings the real function back. The setting is global and lasts
// until the next call.
void zbSetLightingModelForTest(zbComputeLitColorFcn litColorFcn, zbComputeLightIntensitiesFcn intensitiesFcn)
{
    gLitColor = litColorFcn;
    gIntensities = intensitiesFcn;
}

// ---- the phong and factor workers ------------------------------------------------------------------------

void zbRgbLitLineRGBPhong(RenderBuffer* b, V a, V c, ColorPtr color, int width, LitTriangle* g, LightingMaterial* m,
                          LightingViewer* v, LightList* l)
{
    const double* rgb = get_ColorPtr_rgb(color);
    if (!rgb)
        return;
    // Six values for each end, as PhongFixed::kValues demands.
    double first[6], second[6];
    endValues(g, 0, first);
    endValues(g, 1, second);
    PhongFixed policy{false, {rgb[0], rgb[1], rgb[2]}, {m, v, l}};
    drawWide(b, a, c, width, first, second, policy, nullptr);
}

void zbRgbLitLineInterpRGBPhong(RenderBuffer* b, V a, V c, const VertexColors* colors, int width, LitTriangle* g,
                                LightingMaterial* m, LightingViewer* v, LightList* l)
{
    if (!colors)
        return;
    double first[9], second[9];
    endValues(g, 0, first);
    endValues(g, 1, second);
    // Adds each end's colour behind its normal and position; entry 0 belongs to the first end and
    // entry 1 to the second.
    for (int k = 0; k < 2; ++k) {
        double* e = k == 0 ? first : second;
        e[6] = colors->red[k];
        e[7] = colors->green[k];
        e[8] = colors->blue[k];
    }
    PhongInterp policy{false, {m, v, l}};
    drawWide(b, a, c, width, first, second, policy, nullptr);
}

void zbRgbLitLineInterpIndexFlat(RenderBuffer* b, V a, V c, double i1, double i2, int width, LitTriangle* g,
                                 LightingMaterial* m, LightingViewer* v, LightList* l)
{
    const double* map;
    int n;
    // The test of b must come first, since colormapOf reads through it. Without a usable colormap
    // nothing is drawn.
    if (!b || !colormapOf(b, &map, &n))
        return;
    double normal[3];
    sumNormals(g, normal);
    IndexFlat policy{false, {i1, i2, map, n}, {}, {}, m};
    // One lighting call with the summed normal at the first end's position serves every pixel;
    // only the index is stepped.
    intensities(normal, positionOf(g, 0), m, v, l, policy.d, policy.p);
    const double first[1] = {i1}, second[1] = {i2};
    drawWide(b, a, c, width, first, second, policy, nullptr);
}

void zbRgbLitLineInterpIndexGouraud(RenderBuffer* b, V a, V c, double i1, double i2, int width, LitTriangle* g,
                                    LightingMaterial* m, LightingViewer* v, LightList* l)
{
    const double* map;
    int n;
    if (!b || !colormapOf(b, &map, &n))
        return;
    // Slot 0 takes the index and the rest start at zero; the two calls below put D in slots 1 to 3
    // and P in 4 to 6, the layout IndexGouraud reads.
    double first[7] = {i1}, second[7] = {i2};
    intensities(normalOf(g, 0), positionOf(g, 0), m, v, l, first + 1, first + 4);
    intensities(normalOf(g, 1), positionOf(g, 1), m, v, l, second + 1, second + 4);
    IndexGouraud policy{false, {i1, i2, map, n}, m};
    drawWide(b, a, c, width, first, second, policy, nullptr);
}

void zbRgbLitLineInterpIndexPhong(RenderBuffer* b, V a, V c, double i1, double i2, int width, LitTriangle* g,
                                  LightingMaterial* m, LightingViewer* v, LightList* l)
{
    const double* map;
    int n;
    if (!b || !colormapOf(b, &map, &n))
        return;
    double first[7], second[7];
    endValues(g, 0, first);
    endValues(g, 1, second);
    first[6] = i1;
    second[6] = i2;
    IndexPhong policy{false, {i1, i2, map, n}, {m, v, l}};
    drawWide(b, a, c, width, first, second, policy, nullptr);
}

void zbRgbLitLinePatternRGBGouraud(RenderBuffer* b, V a, V c, const DashPattern* dash, ColorPtr color, ColorPtr,
                                   int width, LitTriangle* g, LightingMaterial* m, LightingViewer* v, LightList* l)
{
    const double* rgb = get_ColorPtr_rgb(color);
    // The dash test matters because drawWide would take a null dash as a request for a solid line.
    if (!rgb || !dash)
        return;
    double first[6], second[6];
    // There is no index here, so D starts at slot 0 and P at slot 3. The factors are stepped and
    // the product is cut to 1 at each pixel.
    intensities(normalOf(g, 0), positionOf(g, 0), m, v, l, first, first + 3);
    intensities(normalOf(g, 1), positionOf(g, 1), m, v, l, second, second + 3);
    ColorGouraud policy{false, {rgb[0], rgb[1], rgb[2]}, m};
    drawWide(b, a, c, width, first, second, policy, dash);
}

void zbRgbLitLinePatternRGBPhong(RenderBuffer* b, V a, V c, const DashPattern* dash, ColorPtr color, ColorPtr,
                                 int width, LitTriangle* g, LightingMaterial* m, LightingViewer* v, LightList* l)
{
    const double* rgb = get_ColorPtr_rgb(color);
    if (!rgb || !dash)
        return;
    double first[6], second[6];
    endValues(g, 0, first);
    endValues(g, 1, second);
    // The same policy as the solid phong line, so dashed and solid lines are lit alike; only the
    // dash argument differs.
    PhongFixed policy{false, {rgb[0], rgb[1], rgb[2]}, {m, v, l}};
    drawWide(b, a, c, width, first, second, policy, dash);
}

// ---- the dispatchers -------------------------------------------------------------------------------------

void zbRgbLitLineRGB(RenderBuffer* b, V a, V c, ColorPtr color, int width, LitTriangle* g, LightingMaterial* m,
                     LightingViewer* v, LightList* l)
{
    const double* rgb = get_ColorPtr_rgb(color);
    // A null rgb is tested only in the modes that light the colour here; the others pass the
    // colour object on to the worker they call.
    switch (modeOf(m)) {
    case 1: {
        if (!rgb)
            return;
        double normal[3], lit[3];
        sumNormals(g, normal);
        litColor(rgb, normal, positionOf(g, 0), m, v, l, lit);
        // The lit colour lives in the shared scratch object, which the unlit worker uses before
        // anything can overwrite it.
        zbRgbLineRGB(b, a, c, scratchColor(lit), width);
        return;
    }
    case 2: {
        if (!rgb)
            return;
        double e0[3], e1[3];
        litColor(rgb, normalOf(g, 0), positionOf(g, 0), m, v, l, e0);
        litColor(rgb, normalOf(g, 1), positionOf(g, 1), m, v, l, e1);
        // Each array holds one channel for the first end, then the second; a line has no third
        // entry. The lit colours themselves are stepped, so the lighting function runs just twice.
        const VertexColors ends{{e0[0], e1[0], 0}, {e0[1], e1[1], 0}, {e0[2], e1[2], 0}, 1, 2};
        zbRgbLineInterpRGB(b, a, c, &ends, width);
        return;
    }
    case 3:
        zbRgbLitLineRGBPhong(b, a, c, color, width, g, m, v, l);
        return;
    default:
        zbRgbLineRGB(b, a, c, color, width);
    }
}

void zbRgbLitLineInterpRGB(RenderBuffer* b, V a, V c, const VertexColors* colors, int width, LitTriangle* g,
                           LightingMaterial* m, LightingViewer* v, LightList* l)
{
    const int mode = modeOf(m);
    if (!colors)
        return;
    if (mode == 1 || mode == 2) {
        double e[2][3];
        // Both ends are lit even in flat mode, so a colour gradient along the line survives and
        // only the lighting is constant.
        for (int k = 0; k < 2; ++k) {
            const double in[3] = {colors->red[k], colors->green[k], colors->blue[k]};
            // Flat: each end's colour with the face normal at the first end's position.
            litColor(in, mode == 1 ? faceNormalOf(g) : normalOf(g, k), positionOf(g, mode == 1 ? 0 : k), m, v, l,
                     e[k]);
        }
        const VertexColors ends{{e[0][0], e[1][0], 0}, {e[0][1], e[1][1], 0}, {e[0][2], e[1][2], 0}, 1, 2};
        zbRgbLineInterpRGB(b, a, c, &ends, width);
        return;
    }
    if (mode == 3) {
        zbRgbLitLineInterpRGBPhong(b, a, c, colors, width, g, m, v, l);
        return;
    }
    // Mode 0 and unknown modes draw the given colours as they are.
    zbRgbLineInterpRGB(b, a, c, colors, width);
}

void zbRgbLitLineInterpIndex(RenderBuffer* b, V a, V c, double i1, double i2, int width, LitTriangle* g,
                             LightingMaterial* m, LightingViewer* v, LightList* l)
{
    // Index lines cannot be lit beforehand like RGB lines, since the colour is known only after
    // the lookup at each pixel; each lit mode therefore has its own worker.
    switch (modeOf(m)) {
    case 1:
        zbRgbLitLineInterpIndexFlat(b, a, c, i1, i2, width, g, m, v, l);
        return;
    case 2:
        zbRgbLitLineInterpIndexGouraud(b, a, c, i1, i2, width, g, m, v, l);
        return;
    case 3:
        zbRgbLitLineInterpIndexPhong(b, a, c, i1, i2, width, g, m, v, l);
        return;
    default:
        zbRgbLineInterpIndex(b, a, c, i1, i2, width);
    }
}

void zbRgbLitLinePatternRGB(RenderBuffer* b, V a, V c, const DashPattern* dash, ColorPtr color, ColorPtr gap,
                            int width, LitTriangle* g, LightingMaterial* m, LightingViewer* v, LightList* l)
{
    // The gap colour takes effect only in the unlit branch: the gouraud and phong workers accept
    // it but ignore it.
    switch (modeOf(m)) {
    case 1: {
        const double* rgb = get_ColorPtr_rgb(color);
        if (!rgb)
            return;
        double normal[3], lit[3];
        sumNormals(g, normal);
        litColor(rgb, normal, positionOf(g, 0), m, v, l, lit);
        zbRgbLinePatternRGB(b, a, c, dash, scratchColor(lit), nullptr, width);   // the gap colour is dropped
        return;
    }
    case 2:
        zbRgbLitLinePatternRGBGouraud(b, a, c, dash, color, gap, width, g, m, v, l);
        return;
    case 3:
        zbRgbLitLinePatternRGBPhong(b, a, c, dash, color, gap, width, g, m, v, l);
        return;
    default:
        zbRgbLinePatternRGB(b, a, c, dash, color, gap, width);
    }
}
