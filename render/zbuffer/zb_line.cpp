// The unlit line workers of both kinds, the dash-pattern table, and the two
// point workers that zero-length lines draw with (see render/zbuffer/zb_line.h
// for the core every worker shares).
#include "render/zbuffer/zb_line.h"

#include "render/zbuffer/renderbuffer_workers.h"
#include "render/zbuffer/zb_span.h"   // zbLowByte

// ORDER LineStyles: "-", "--", ":", "-.", "none"
const DashPattern lineStylePatterns[5] = {
    {0xFFFFFFFFu, 32},   // 0 "-": every pixel
    {0x3FF0u, 14},       // 1 "--": phases 0-3 gap, 4-13 drawn
    {0x8421u, 20},       // 2 ":": phases 0, 5, 10, 15 drawn
    {0x43FFu, 19},       // 3 "-.": 0-9 drawn, 10-13 gap, 14 drawn, 15-18 gap
    {0x0u, 32},          // 4 "none": nothing
};

namespace {

using V = const RenderVertex*;

// ---- pixel policies ------------------------------------------------------------------------------

struct Index8 {
    // With both counts at zero the core's value loops never run, which is why the worker may pass
    // null for the end values.
    static constexpr int kValues = 0, kInts = 0;
    bool solidOnZeroLength = true;
    uint8_t color;
    // The core calls this after the depth test has passed and the depth is stored, so a policy
    // writes colour only.
    void pixel(RenderBuffer* b, size_t at, const double*, const int64_t*) { zbIndexPixels(b)[at] = color; }
};

// One value per end, stepped in doubles and reduced to a byte only at the pixel, so fractions are
// not lost between pixels.
struct InterpIndex8 {
    static constexpr int kValues = 1, kInts = 0;
    bool solidOnZeroLength = true;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*) { zbIndexPixels(b)[at] = zbLowByte(v[0]); }
};

// Texel (column u, row v), each clamped to the texture.
template <typename T>
size_t texelAt(const T* t, int64_t u, int64_t v)
{
    // The clamp needs positive dimensions, since a dim2 of 0 would give column -1. In a texture of
    // 3 rows and 4 columns, u = 5, v = 1 becomes column 3 of row 1, element 7.
    const int64_t column = u < 0 ? 0 : (u >= t->dim2 ? t->dim2 - 1 : u);
    const int64_t row = v < 0 ? 0 : (v >= t->dim1 ? t->dim1 - 1 : v);
    return static_cast<size_t>(row) * static_cast<size_t>(t->dim2) + static_cast<size_t>(column);
}

// The coordinates advance by whole integer steps, so they may stop short of the end: u from 0 to 7
// over 5 steps moves by 1 and finishes at 5.
struct Texture8 {
    static constexpr int kValues = 0, kInts = 2;
    bool solidOnZeroLength = true;
    const IndexTexture* texture;
    void pixel(RenderBuffer* b, size_t at, const double*, const int64_t* uv)
    {
        zbIndexPixels(b)[at] = texture->index[texelAt(texture, uv[0], uv[1])];
    }
};

// The colour is packed once by the worker, so the pixel loop only stores a word.
struct Rgb32 {
    static constexpr int kValues = 0, kInts = 0;
    bool solidOnZeroLength = true;
    uint32_t pixelValue;
    void pixel(RenderBuffer* b, size_t at, const double*, const int64_t*) { zbRgbPixels(b)[at] = pixelValue; }
};

// Red, green and blue are stepped separately and packed at each pixel. A line whose ends fall on
// one pixel draws nothing.
struct InterpRgb32 {
    static constexpr int kValues = 3, kInts = 0;
    bool solidOnZeroLength = false;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*)
    {
        zbRgbPixels(b)[at] = zbPackRGB(v[0], v[1], v[2], &b->pixelFormat);
    }
};

// The colormap entry of trunc(value), the value held short of the end value.
struct InterpIndexRgb32 {
    static constexpr int kValues = 1, kInts = 0;
    bool solidOnZeroLength = false;
    // The ends as the caller gave them, not the clipped ones; they bound the stepped value.
    double startValue, endValue;
    const double* map;
    int n;
    void pixel(RenderBuffer* b, size_t at, const double* v, const int64_t*)
    {
        double value = v[0];
        // The ends may come in either order: 5 to 2 gives the range 2 to 5. Holding the value
        // there absorbs rounding gathered while stepping.
        const double lo = std::fmin(startValue, endValue), hi = std::fmax(startValue, endValue);
        value = value < lo ? lo : (value > hi ? hi : value);
        // NaN fails both comparisons above and arrives unchanged, so it is given entry 0 here.
        int i = std::isnan(value) ? 0 : zbTruncToInt(value);
        // Values outside the map take its first or last entry: with 64 entries, 70.9 becomes 70
        // and then 63.
        i = i < 0 ? 0 : (i >= n ? n - 1 : i);
        // The map is stored as three runs of n values. With n = 64, entry 3 is read from elements
        // 3, 67 and 131.
        zbRgbPixels(b)[at] = zbPackRGB(map[i], map[n + i], map[2 * static_cast<size_t>(n) + i], &b->pixelFormat);
    }
};

struct TextureRgb32 {
    static constexpr int kValues = 0, kInts = 2;
    bool solidOnZeroLength = false;
    const RgbTexture* texture;
    void pixel(RenderBuffer* b, size_t at, const double*, const int64_t* uv)
    {
        // One element number serves all three planes, so they must share the same layout and
        // dimensions.
        const size_t k = texelAt(texture, uv[0], uv[1]);
        zbRgbPixels(b)[at] = zbPackRGB(texture->red[k], texture->green[k], texture->blue[k], &b->pixelFormat);
    }
};

// Must pass before a texture policy is used, because texelAt relies on both dimensions being
// positive.
bool textureUsable(const IndexTexture* t) { return t && t->index && t->dim1 > 0 && t->dim2 > 0; }
bool textureUsable(const RgbTexture* t) { return t && t->red && t->green && t->blue && t->dim1 > 0 && t->dim2 > 0; }

// Draws the policy's line at the width given (each stroke one pixel wide).
template <class Policy>
void drawWide(RenderBuffer* b, V a, V c, int width, const double* first, const double* second, const double* firstInts,
              const double* secondInts, Policy& policy, const DashPattern* dash)
{
    if (!b || !a || !c)
        return;
    // Leaving here keeps the running dash phase as it was; an undrawn line passed to the core
    // would still advance it.
    if (dash && dash->mask == 0)
        return;
    // Each stroke gets the same end values, as only the geometry shifts. A horizontal line of
    // width 3 draws its own row, then the rows at -1 and +1; a width of 1 or less draws the centre
    // stroke alone.
    zbWideLine(b, *a, *c, width, [&](const RenderVertex& p, const RenderVertex& q) {
        zbDrawLine(b, p, q, first, second, firstInts, secondInts, policy, dash);
    });
}

} // namespace

// ---- indexed workers --------------------------------------------------------------------------------

void zbIndexLineIndex(RenderBuffer* b, V a, V c, double index, int width)
{
    Index8 policy{true, zbLowByte(index)};
    drawWide(b, a, c, width, nullptr, nullptr, nullptr, nullptr, policy, nullptr);
}

// Clipping re-interpolates the values: a line from 10 to 20 whose first end is cut at 0.25 starts
// at 12.5.
void zbIndexLineInterpIndex(RenderBuffer* b, V a, V c, double first, double second, int width)
{
    const double v0[1] = {first}, v1[1] = {second};
    InterpIndex8 policy;
    drawWide(b, a, c, width, v0, v1, nullptr, nullptr, policy, nullptr);
}

void zbIndexLineTextureIndex(RenderBuffer* b, V a, V c, const TextureCoords* uv, const IndexTexture* t, int width)
{
    if (!uv || !textureUsable(t))
        return;
    // Order matters: u then v, as the policy reads them. The core truncates these ends and, unlike
    // the stepped values, does not adjust them for clipping.
    const double i0[2] = {uv->u[0], uv->v[0]}, i1[2] = {uv->u[1], uv->v[1]};
    Texture8 policy{true, t};
    drawWide(b, a, c, width, nullptr, nullptr, i0, i1, policy, nullptr);
}

void zbIndexLinePatternIndex(RenderBuffer* b, V a, V c, const DashPattern* dash, double index, double, int width)
{
    if (!dash)
        return;
    // The phase carries over between lines. With "--" (period 14), a line of 20 steps from phase 0
    // leaves 6, the phase its last pixel had, so a joined line continues the pattern.
    Index8 policy{false, zbLowByte(index)};
    drawWide(b, a, c, width, nullptr, nullptr, nullptr, nullptr, policy, dash);
}

// ---- true-colour workers ------------------------------------------------------------------------------

void zbRgbLineRGB(RenderBuffer* b, V a, V c, ColorPtr color, int width)
{
    const double* rgb = get_ColorPtr_rgb(color);
    // The buffer is tested here as well as in drawWide because packing the colour reads its pixel
    // format first.
    if (!b || !rgb)
        return;
    Rgb32 policy{true, zbPackColor(rgb, &b->pixelFormat)};
    drawWide(b, a, c, width, nullptr, nullptr, nullptr, nullptr, policy, nullptr);
}

void zbRgbLineInterpRGB(RenderBuffer* b, V a, V c, const VertexColors* colors, int width)
{
    if (!colors)
        return;
    // The end colours are copied; the caller's record is never written.
    const double v0[3] = {colors->red[0], colors->green[0], colors->blue[0]};
    const double v1[3] = {colors->red[1], colors->green[1], colors->blue[1]};
    InterpRgb32 policy;
    drawWide(b, a, c, width, v0, v1, nullptr, nullptr, policy, nullptr);
}

void zbRgbLineInterpIndex(RenderBuffer* b, V a, V c, double first, double second, int width)
{
    const int n = b ? get_ColortablePtr_colormap_length(b->colortable) : 0;
    const double* map = b ? get_ColortablePtr_colormap_data(b->colortable) : nullptr;
    if (n <= 0 || !map)
        return;
    const double v0[1] = {first}, v1[1] = {second};
    // The policy takes the unclipped ends as its bounds, while v0 and v1 go through clipping.
    InterpIndexRgb32 policy{false, first, second, map, n};
    drawWide(b, a, c, width, v0, v1, nullptr, nullptr, policy, nullptr);
}

void zbRgbLineTextureRGB(RenderBuffer* b, V a, V c, const TextureCoords* uv, const RgbTexture* t, int width)
{
    if (!uv || !textureUsable(t))
        return;
    const double i0[2] = {uv->u[0], uv->v[0]}, i1[2] = {uv->u[1], uv->v[1]};
    TextureRgb32 policy{false, t};
    drawWide(b, a, c, width, nullptr, nullptr, i0, i1, policy, nullptr);
}

void zbRgbLinePatternRGB(RenderBuffer* b, V a, V c, const DashPattern* dash, ColorPtr color, ColorPtr, int width)
{
    const double* rgb = get_ColorPtr_rgb(color);
    if (!b || !rgb || !dash)
        return;
    Rgb32 policy{false, zbPackColor(rgb, &b->pixelFormat)};
    drawWide(b, a, c, width, nullptr, nullptr, nullptr, nullptr, policy, dash);
}

// ---- points --------------------------------------------------------------------------------------------

namespace {

// The pixel of a point bounded by the whole buffer on its unrounded coordinates; -1 when skipped.
long pointPixel(const RenderBuffer* b, const RenderVertex* v)
{
    if (!b || !v || !b->colorBuffer || !b->depthBuffer)
        return -1;
    // Written as a negated test so that NaN is refused too. It precedes truncation, so x = -0.2 is
    // skipped instead of landing in column 0. The clip rectangle plays no part.
    if (!(v->x >= 0 && v->x < b->width && v->y >= 0 && v->y < b->height))
        return -1;
    RasterPoint p;
    zbVertexToPoint(v, &p);
    return static_cast<long>(p.y) * b->width + p.x;
}

// Stores the new depth when it passes, so call it only for a valid pixel whose colour is then
// written.
bool depthPasses(RenderBuffer* b, long at, const RenderVertex* v)
{
    const uint32_t z = static_cast<uint32_t>(zbTruncToInt(v->z));
    // Equal depth passes, so the later of two points at one depth shows: over a stored 500, 500
    // draws and 501 does not.
    if (b->depthBuffer[at] < z)
        return false;
    b->depthBuffer[at] = z;
    return true;
}

} // namespace

void zbIndexPointIndex(RenderBuffer* b, V v, double index)
{
    const long at = pointPixel(b, v);
    // The position is checked first, since -1 must never index the depth buffer.
    if (at >= 0 && depthPasses(b, at, v))
        zbIndexPixels(b)[at] = zbLowByte(index);
}

void zbRgbPointRGB(RenderBuffer* b, V v, ColorPtr color)
{
    const double* rgb = get_ColorPtr_rgb(color);
    // A missing colour counts as a skipped point, which leaves the depth untouched as well.
    const long at = rgb ? pointPixel(b, v) : -1;
    if (at >= 0 && depthPasses(b, at, v))
        zbRgbPixels(b)[at] = zbPackColor(rgb, &b->pixelFormat);
}
