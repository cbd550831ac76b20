// The slot tables of the two kinds and the forwarders between the members of
// each pair: in an indexed buffer the colour forms convert their colours to
// colour-table indices and call the index slot; in a true-colour buffer the
// index forms look their indices up in the colormap and call the colour slot.
// A forwarder always calls its partner through the buffer's slot.
//
// Conversions:
// - colour to index: (fixed_ColorPtr_to_index + n) modulo 256, a missing colour 0;
// - index to colour: the colormap entry of trunc(index) clamped to 0..n-1
//   (NaN as 0); with an empty colormap nothing is drawn;
// - per-vertex colours and textures to indices: packed in the buffer's pixel
//   format, dithered by the drawing library (which writes its rows bottom-up)
//   and turned top-down again, so that vertex i and texel row r keep their own
//   indices.
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/ut.h"
#include "platform/ws.h"
#include "render/zbuffer/renderbuffer_workers.h"

namespace {

using V = const RenderVertex*;

// ---- conversions ---------------------------------------------------------------------------

double colorToIndex(RenderBuffer* b, ColorPtr color)
{
    // A missing colour still gives a usable index, so the colour forms of an indexed buffer draw
    // with index 0 instead of skipping the call.
    if (!color)
        return 0.0;
    // The sum is formed in long long so that adding the colormap length cannot overflow int before
    // the modulo is taken.
    const long long index = static_cast<long long>(fixed_ColorPtr_to_index(color, b->colortable)) +
                            get_ColortablePtr_colormap_length(b->colortable);
    // The % operator keeps the sign of its left operand, so a single modulo could give a negative
    // result. Adding 256 and reducing again brings it into 0..255: a sum of -10 gives -10, then
    // 246, then 246, while a sum of 300 gives 44, then 300, then 44.
    return static_cast<double>(((index % 256) + 256) % 256);
}

// The clamped colormap entry of an index; false with an empty colormap.
bool entryOf(RenderBuffer* b, double index, double rgb[3])
{
    const int n = get_ColortablePtr_colormap_length(b->colortable);
    const double* map = get_ColortablePtr_colormap_data(b->colortable);
    // This test must come before the clamp below: with n equal to 0 the clamp would choose entry
    // -1. On false, rgb is left unwritten, so callers may read it only after a true result.
    if (n <= 0 || !map)
        return false;
    // NaN compares false with everything and would pass through a range test, so it is replaced
    // before the truncation. With 64 entries, 5.9 selects entry 5, 64.0 and 200.0 select entry 63,
    // and -3.0 selects entry 0.
    int i = std::isnan(index) ? 0 : zbTruncToInt(index);
    i = i < 0 ? 0 : (i >= n ? n - 1 : i);
    // The colormap is stored by channel: n reds, then n greens, then n blues. With n = 64 and i =
    // 5 the three reads are at 5, 69 and 133.
    rgb[0] = map[i];
    rgb[1] = map[n + i];
    rgb[2] = map[2 * static_cast<size_t>(n) + i];
    return true;
}

// A colour object holding a colormap entry, for one forwarded call. Each
// forwarder uses its own slots (0 and 1), so the partner's arguments stay put.
ColorPtr scratchColor(int slot, const double rgb[3])
{
    // Both objects are created on the first call and then reused for every buffer, so a returned
    // pointer keeps its colour only until the next call with the same slot. The forwarders
    // therefore fill a slot directly in the argument list of the partner call and do not keep the
    // pointer afterwards. The caller does not own the object and must not destroy it.
    static ColorPtr scratch[2] = {create_ColorPtr(), create_ColorPtr()};
    set_ColorPtr_rgb(scratch[slot], rgb[0], rgb[1], rgb[2]);
    return scratch[slot];
}

// rows x columns packed pixels dithered to indices, rows top-down.
void ditherTopDown(RenderBuffer* b, int rows, int columns, const uint32_t* packed, uint8_t* out)
{
    // This call takes rows before columns, while the flip below takes columns before rows.
    // Swapping either pair would still compile but would scramble a texture that is not square.
    dither_wrapper(b->window, rows, columns, packed, out, b->colortable);
    // Without the flip, row r would receive the indices of row rows-1-r. The flip works in place
    // on the dithered bytes, so it has to follow the dithering.
    KIV_Flipud_Pixmap(out, columns, rows);
}

// The vertices are treated as an image of count rows and one column, so they share the dithering
// path of the textures. The flip matters here too: for a triangle, the index of vertex 0 would
// otherwise end up at vertex 2. The local arrays hold three entries, so count must not exceed 3;
// the callers pass 3 for triangles and 2 for lines. The colors pointer is read unchecked, so
// callers test it first.
void vertexIndices(RenderBuffer* b, const VertexColors* colors, int count, double* indices)
{
    uint32_t packed[3];
    // Starting from zero keeps the indices defined even for an entry that the dithering leaves
    // untouched.
    uint8_t out[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i)
        packed[i] = zbPackRGB(colors->red[i], colors->green[i], colors->blue[i], &b->pixelFormat);
    ditherTopDown(b, count, 1, packed, out);
    // The bytes become whole-numbered doubles in 0..255, the form in which the index slots take
    // their indices.
    for (int i = 0; i < count; ++i)
        indices[i] = out[i];
}

// Texels of a texture, or -1 when the size is negative or too large.
long long texelsOf(int dim1, int dim2)
{
    // Both signs are tested before multiplying, because two negative sizes would give a positive
    // product. A zero size is not an error and gives 0 texels.
    if (dim1 < 0 || dim2 < 0)
        return -1;
    // The product is formed in long long, since two valid int sizes can exceed int. For example,
    // 46340 x 46340 is 2147395600 and is accepted, while 46341 x 46341 is 2147488281, above
    // INT_MAX, and gives -1.
    const long long n = static_cast<long long>(dim1) * dim2;
    return n > INT_MAX ? -1 : n;
}

// An IndexTexture dithered from an RgbTexture (freed by the destructor).
class DitheredTexture {
public:
    // The constructor reports failure only by leaving fBytes null, which get() turns into a null
    // texture. Callers must therefore test get() before forwarding; on failure the draw call is
    // dropped.
    DitheredTexture(RenderBuffer* b, const RgbTexture* t)
    {
        // A null texture is folded into the same -1 as a bad size, so the single test below covers
        // both. The channel pointers matter only when there are texels to read.
        const long long n = t ? texelsOf(t->dim1, t->dim2) : -1;
        if (n < 0 || (n > 0 && (!t->red || !t->green || !t->blue)))
            return;
        auto* packed = static_cast<uint32_t*>(utMalloc(static_cast<size_t>(n) * sizeof(uint32_t)));
        // At least one byte is requested, so that a texture without texels does not ask for an
        // empty block, whose null result could be mistaken for a failed allocation.
        fBytes = static_cast<uint8_t*>(utCalloc(static_cast<size_t>(n > 0 ? n : 1), 1));
        if (!packed || !fBytes) {
            utFree(packed);
            utFree(fBytes);
            // The constructor returns normally here, so the destructor will still run. Clearing
            // the pointer stops it from freeing the block a second time and makes get() report the
            // failure.
            fBytes = nullptr;
            return;
        }
        // The packing uses this buffer's own pixel format, so the result cannot be reused for a
        // buffer with a different one.
        for (long long i = 0; i < n; ++i)
            packed[i] = zbPackRGB(t->red[i], t->green[i], t->blue[i], &b->pixelFormat);
        // dim1 counts the rows and dim2 the columns of the texture, and the same order is kept in
        // fTexture below.
        ditherTopDown(b, t->dim1, t->dim2, packed, fBytes);
        // The packed pixels are needed only as dithering input; just the index bytes stay alive
        // with the object.
        utFree(packed);
        // fTexture borrows fBytes and does not own it, so it is valid only as long as this object.
        fTexture = IndexTexture{fBytes, t->dim1, t->dim2};
    }
    ~DitheredTexture() { utFree(fBytes); }
    // A copy would share fBytes with the original and both destructors would free it, so copying
    // is disabled.
    DitheredTexture(const DitheredTexture&) = delete;
    DitheredTexture& operator=(const DitheredTexture&) = delete;
    // The returned pointer refers to a member of this object. The forwarders keep the object in a
    // local variable, so it lives until the partner call has returned.
    const IndexTexture* get() const { return fBytes ? &fTexture : nullptr; }

private:
    // The null initializer is what the early returns of the constructor rely on: it marks the
    // object as empty and gives the destructor a harmless value.
    uint8_t* fBytes = nullptr;
    IndexTexture fTexture{};
};

// An RgbTexture looked up from an IndexTexture's colormap indices (clamped).
class LookedUpTexture {
public:
    LookedUpTexture(RenderBuffer* b, const IndexTexture* t)
    {
        const int n = get_ColortablePtr_colormap_length(b->colortable);
        const double* map = get_ColortablePtr_colormap_data(b->colortable);
        const long long texels = t ? texelsOf(t->dim1, t->dim2) : -1;
        // All conditions are checked before allocating, including the empty colormap, for which
        // the clamp in the loop would choose entry -1. A texture with zero texels passes and may
        // have a null index pointer, since the loop then reads nothing.
        if (n <= 0 || !map || texels < 0 || (texels > 0 && !t->index))
            return;
        // One block holds the three channels one after another, so a single utFree releases them
        // all. The size is raised to at least one texel so that an empty texture still gets a
        // non-null block and is forwarded rather than dropped.
        fRgb = static_cast<double*>(utMalloc(static_cast<size_t>(texels > 0 ? texels : 1) * 3 * sizeof(double)));
        if (!fRgb)
            return;
        const size_t count = static_cast<size_t>(texels);
        for (size_t i = 0; i < count; ++i) {
            // The indices are bytes and cannot be negative, so only the upper end needs clamping.
            // With a colormap of 16 entries, byte 200 reads entry 15.
            const int k = t->index[i] < n ? t->index[i] : n - 1;
            // Source and target are both stored by channel but with different strides: n in the
            // colormap and count in the texture. With 4 texels, the reds go to 0..3, the greens to
            // 4..7 and the blues to 8..11.
            fRgb[i] = map[k];
            fRgb[count + i] = map[n + k];
            fRgb[2 * count + i] = map[2 * static_cast<size_t>(n) + k];
        }
        // The three channel pointers point into the one block, so none of them may be freed
        // separately.
        fTexture = RgbTexture{fRgb, fRgb + count, fRgb + 2 * count, t->dim1, t->dim2};
    }
    ~LookedUpTexture() { utFree(fRgb); }
    // Copying is disabled because two objects would otherwise free the same fRgb block.
    LookedUpTexture(const LookedUpTexture&) = delete;
    LookedUpTexture& operator=(const LookedUpTexture&) = delete;
    const RgbTexture* get() const { return fRgb ? &fTexture : nullptr; }

private:
    double* fRgb = nullptr;
    RgbTexture fTexture{};
};

} // namespace

// ---- indexed kind: colours to indices ----------------------------------------------------------

void zbIndexTriangleRGB(RenderBuffer* b, V a, V c, V d, ColorPtr color)
{
    b->ops.triangleIndex(b, a, c, d, colorToIndex(b, color));
}

void zbIndexTriangleInterpRGB(RenderBuffer* b, V a, V c, V d, const VertexColors* colors)
{
    // vertexIndices reads the colours without a check, so a null pointer has to end the call here;
    // nothing is drawn.
    if (!colors)
        return;
    double i[3];
    vertexIndices(b, colors, 3, i);
    b->ops.triangleInterpIndex(b, a, c, d, i[0], i[1], i[2]);
}

void zbIndexTriangleTextureRGB(RenderBuffer* b, V a, V c, V d, const TextureCoords* uv, const RgbTexture* texture)
{
    // The converted texture is a local object, so its bytes are freed on leaving the function,
    // after the partner has used them.
    DitheredTexture indexed(b, texture);
    if (indexed.get())
        b->ops.triangleTextureIndex(b, a, c, d, uv, indexed.get());
}

void zbIndexTrianglePatternRGB(RenderBuffer* b, V a, V c, V d, uint32_t pattern, ColorPtr on, ColorPtr off)
{
    // Each colour is converted to a plain number, so the two cannot overwrite each other and no
    // scratch slots are needed in this direction.
    b->ops.trianglePatternIndex(b, a, c, d, pattern, colorToIndex(b, on), colorToIndex(b, off));
}

void zbIndexLineRGB(RenderBuffer* b, V a, V c, ColorPtr color, int width)
{
    b->ops.lineIndex(b, a, c, colorToIndex(b, color), width);
}

void zbIndexLineInterpRGB(RenderBuffer* b, V a, V c, const VertexColors* colors, int width)
{
    if (!colors)
        return;
    // A line has two vertices, so only the first two entries of each colour channel are read and
    // the caller need not supply a third.
    double i[2];
    vertexIndices(b, colors, 2, i);
    b->ops.lineInterpIndex(b, a, c, i[0], i[1], width);
}

void zbIndexLineTextureRGB(RenderBuffer* b, V a, V c, const TextureCoords* uv, const RgbTexture* texture, int width)
{
    // The constructor handles a null or badly sized texture, so no separate check is needed before
    // this line.
    DitheredTexture indexed(b, texture);
    if (indexed.get())
        b->ops.lineTextureIndex(b, a, c, uv, indexed.get(), width);
}

void zbIndexLinePatternRGB(RenderBuffer* b, V a, V c, const DashPattern* pattern, ColorPtr dash, ColorPtr gap,
                           int width)
{
    // A missing gap colour becomes index 0 and is passed on as such; the partner cannot tell it
    // from a gap colour that converts to 0.
    b->ops.linePatternIndex(b, a, c, pattern, colorToIndex(b, dash), colorToIndex(b, gap), width);
}

void zbIndexPointRGB(RenderBuffer* b, V a, ColorPtr color) { b->ops.pointIndex(b, a, colorToIndex(b, color)); }

void zbIndexBumpRGB(RenderBuffer* b, V a, const Bump* bump, ColorPtr color)
{
    b->ops.bumpIndex(b, a, bump, colorToIndex(b, color));
}

void zbIndexMaskRGB(RenderBuffer* b, const Rect* r, double depth, const uint8_t* mask, ColorPtr color)
{
    b->ops.maskIndex(b, r, depth, mask, colorToIndex(b, color));
}

void zbIndexCircleRGB(RenderBuffer* b, V a, double radius, ColorPtr color, int width)
{
    b->ops.circleIndex(b, a, radius, colorToIndex(b, color), width);
}

void zbIndexRingRGB(RenderBuffer* b, V a, double outer, double inner, ColorPtr color)
{
    b->ops.ringIndex(b, a, outer, inner, colorToIndex(b, color));
}

// ---- true-colour kind: indices to colours ----------------------------------------------------------

void zbRgbLitTriangleIndex(RenderBuffer* b, V a, V c, V d, double index, LitTriangle* g, LightingMaterial* m,
                           LightingViewer* v, LightList* l)
{
    double rgb[3];
    // Only the colour argument is converted. The lighting arguments go to the partner unchanged,
    // so any requirements it has on them apply to callers of this form too.
    if (entryOf(b, index, rgb))
        b->ops.litTriangleRGB(b, a, c, d, scratchColor(0, rgb), g, m, v, l);
}

void zbRgbTriangleIndex(RenderBuffer* b, V a, V c, V d, double index)
{
    double rgb[3];
    if (entryOf(b, index, rgb))
        b->ops.triangleRGB(b, a, c, d, scratchColor(0, rgb));
}

// Three arrays of dim1 x dim2 + 1 doubles from the raising allocator, each
// byte's colormap entry (clamped), the buffer's triangleTextureRGB, freed.
void zbRgbTriangleTextureIndex(RenderBuffer* b, V a, V c, V d, const TextureCoords* uv, const IndexTexture* texture)
{
    // The lookup is written out here instead of using LookedUpTexture, because the two differ at
    // the edges: here a texture with zero texels draws nothing, and a failed allocation is left to
    // the raising allocator instead of silently dropping the call.
    const int n = get_ColortablePtr_colormap_length(b->colortable);
    const double* map = get_ColortablePtr_colormap_data(b->colortable);
    const long long texels = texture ? texelsOf(texture->dim1, texture->dim2) : -1;
    if (n <= 0 || !map || texels <= 0 || !texture->index)
        return;
    // The destructor releases the arrays on every way out of the scope, including an exception
    // raised while a later one is being allocated. The null initial values matter for that case,
    // since the destructor visits all three pointers.
    struct Arrays {
        double* channel[3] = {nullptr, nullptr, nullptr};
        ~Arrays()
        {
            for (double* p : channel)
                utFree(p);
        }
    } rgb;
    const size_t count = static_cast<size_t>(texels);
    // The loop variable is a reference to the pointer. With a plain copy the allocated addresses
    // would never reach rgb.channel, and the fill loop would write through null.
    for (double*& p : rgb.channel)
        p = static_cast<double*>(utMallocWithCheck((count + 1) * sizeof(double)));
    for (size_t i = 0; i < count; ++i) {
        // k is a valid entry for any byte because n is at least 1 here. Channel ch of the colormap
        // starts at ch * n, so with n = 64 and k = 5 the reads are at 5, 69 and 133.
        const int k = texture->index[i] < n ? texture->index[i] : n - 1;
        for (int ch = 0; ch < 3; ++ch)
            rgb.channel[ch][i] = map[static_cast<size_t>(ch) * n + k];
    }
    // converted only borrows the three arrays. They are released when rgb goes out of scope, after
    // the partner call has returned.
    const RgbTexture converted{rgb.channel[0], rgb.channel[1], rgb.channel[2], texture->dim1, texture->dim2};
    b->ops.triangleTextureRGB(b, a, c, d, uv, &converted);
}

void zbRgbTrianglePatternIndex(RenderBuffer* b, V a, V c, V d, uint32_t pattern, double on, double off)
{
    double first[3], second[3];
    // Both entries are looked up before any scratch colour is set. The two colours need different
    // slots: with one slot both arguments would be the same object, and the colour written last
    // would be used for both.
    if (entryOf(b, on, first) && entryOf(b, off, second))
        b->ops.trianglePatternRGB(b, a, c, d, pattern, scratchColor(0, first), scratchColor(1, second));
}

void zbRgbLitLineIndex(RenderBuffer* b, V a, V c, double index, int width, LitTriangle* g, LightingMaterial* m,
                       LightingViewer* v, LightList* l)
{
    double rgb[3];
    if (entryOf(b, index, rgb))
        b->ops.litLineRGB(b, a, c, scratchColor(0, rgb), width, g, m, v, l);
}

void zbRgbLitLinePatternIndex(RenderBuffer* b, V a, V c, const DashPattern* pattern, double dash, double gap,
                              int width, LitTriangle* g, LightingMaterial* m, LightingViewer* v, LightList* l)
{
    double first[3], second[3];
    // As entryOf fails only for an empty colormap, dash and gap succeed or fail together. Slot 0
    // carries the dash colour and slot 1 the gap colour.
    if (entryOf(b, dash, first) && entryOf(b, gap, second))
        b->ops.litLinePatternRGB(b, a, c, pattern, scratchColor(0, first), scratchColor(1, second), width, g, m, v,
                                 l);
}

void zbRgbLineIndex(RenderBuffer* b, V a, V c, double index, int width)
{
    double rgb[3];
    if (entryOf(b, index, rgb))
        b->ops.lineRGB(b, a, c, scratchColor(0, rgb), width);
}

void zbRgbLineTextureIndex(RenderBuffer* b, V a, V c, const TextureCoords* uv, const IndexTexture* texture, int width)
{
    // An invalid index texture, an empty colormap and a failed allocation all give a null get(),
    // and the line is then skipped.
    LookedUpTexture rgb(b, texture);
    if (rgb.get())
        b->ops.lineTextureRGB(b, a, c, uv, rgb.get(), width);
}

void zbRgbLinePatternIndex(RenderBuffer* b, V a, V c, const DashPattern* pattern, double dash, double gap, int width)
{
    double first[3], second[3];
    // The order in which the two scratchColor arguments are evaluated is unspecified in C++, which
    // does no harm because each call writes its own slot.
    if (entryOf(b, dash, first) && entryOf(b, gap, second))
        b->ops.linePatternRGB(b, a, c, pattern, scratchColor(0, first), scratchColor(1, second), width);
}

void zbRgbPointIndex(RenderBuffer* b, V a, double index)
{
    double rgb[3];
    if (entryOf(b, index, rgb))
        b->ops.pointRGB(b, a, scratchColor(0, rgb));
}

// This form shares the drawing of pointRGB, so whatever is installed in that slot also serves the
// alternative point form.
void zbRgbPointAltRGB(RenderBuffer* b, V a, ColorPtr color) { b->ops.pointRGB(b, a, color); }

void zbRgbPointAltIndex(RenderBuffer* b, V a, double index)
{
    double rgb[3];
    // The call goes straight to pointRGB instead of pointAltRGB. In this table pointAltRGB
    // forwards to pointRGB itself, so the result is the same with one step less.
    if (entryOf(b, index, rgb))
        b->ops.pointRGB(b, a, scratchColor(0, rgb));
}

void zbRgbBumpIndex(RenderBuffer* b, V a, const Bump* bump, double index)
{
    double rgb[3];
    if (entryOf(b, index, rgb))
        b->ops.bumpRGB(b, a, bump, scratchColor(0, rgb));
}

void zbRgbMaskIndex(RenderBuffer* b, const Rect* r, double depth, const uint8_t* mask, double index)
{
    double rgb[3];
    // The rectangle, depth and mask pointer are handed on as they came; only the index is replaced
    // by a colour.
    if (entryOf(b, index, rgb))
        b->ops.maskRGB(b, r, depth, mask, scratchColor(0, rgb));
}

void zbRgbCircleIndex(RenderBuffer* b, V a, double radius, double index, int width)
{
    double rgb[3];
    if (entryOf(b, index, rgb))
        b->ops.circleRGB(b, a, radius, scratchColor(0, rgb), width);
}

void zbRgbRingIndex(RenderBuffer* b, V a, double outer, double inner, double index)
{
    double rgb[3];
    // The colour lives in the shared scratch slot 0, so the partner has to be done with it before
    // the next index call of any true-colour buffer.
    if (entryOf(b, index, rgb))
        b->ops.ringRGB(b, a, outer, inner, scratchColor(0, rgb));
}

// ---- the two slot tables ---------------------------------------------------------------------------

namespace {

// ORDER RenderBufferOps
const RenderBufferOps kIndexOps = {
    .blit = zbIndexBlit,                                  // 0
    .destroy = zbIndexDestroy,                            // 1
    .clearColor = zbIndexClearColor,                      // 2
    .clearDepth = zbClearDepth,                           // 3
    .resetDashPhase = zbIndexResetDashPhase,              // 4
    .resize = zbIndexResize,                              // 5
    .makeWinSysBitData = zbIndexMakeWinSysBitData,        // 6
    .getDepthBuffer = zbIndexGetDepthBuffer,              // 7
    .getOffsetFactor = zbGetOffsetFactor,                 // 8
    .setOffsetFactor = zbSetOffsetFactor,                 // 9
    .getOffsetUnits = zbGetOffsetUnits,                   // 10
    .setOffsetUnits = zbSetOffsetUnits,                   // 11
    .litTriangleRGB = emptyFcn,                           // 12
    .litTriangleIndex = emptyFcn,                         // 13
    .litTriangleInterpRGB = emptyFcn,                     // 14
    .litTriangleInterpIndex = emptyFcn,                   // 15
    .litTriangleTextureRGB = emptyFcn,                    // 16
    .litTriangleTextureIndex = emptyFcn,                  // 17
    .litTrianglePatternRGB = emptyFcn,                    // 18
    .litTrianglePatternIndex = emptyFcn,                  // 19
    .triangleRGB = zbIndexTriangleRGB,                    // 20
    .triangleIndex = zbIndexTriangleIndex,                // 21
    .triangleInterpRGB = zbIndexTriangleInterpRGB,        // 22
    .triangleInterpIndex = zbIndexTriangleInterpIndex,    // 23
    .triangleTextureRGB = zbIndexTriangleTextureRGB,      // 24
    .triangleTextureIndex = zbIndexTriangleTextureIndex,  // 25
    .trianglePatternRGB = zbIndexTrianglePatternRGB,      // 26
    .trianglePatternIndex = emptyFcn,                     // 27
    .litLineRGB = emptyFcn,                               // 28
    .litLineIndex = emptyFcn,                             // 29
    .litLineInterpRGB = emptyFcn,                         // 30
    .litLineInterpIndex = emptyFcn,                       // 31
    .litLineTextureRGB = emptyFcn,                        // 32
    .litLineTextureIndex = emptyFcn,                      // 33
    .litLinePatternRGB = emptyFcn,                        // 34
    .litLinePatternIndex = emptyFcn,                      // 35
    .lineRGB = zbIndexLineRGB,                            // 36
    .lineIndex = zbIndexLineIndex,                        // 37
    .lineInterpRGB = zbIndexLineInterpRGB,                // 38
    .lineInterpIndex = zbIndexLineInterpIndex,            // 39
    .lineTextureRGB = zbIndexLineTextureRGB,              // 40
    .lineTextureIndex = zbIndexLineTextureIndex,          // 41
    .linePatternRGB = zbIndexLinePatternRGB,              // 42
    .linePatternIndex = zbIndexLinePatternIndex,          // 43
    .pointRGB = zbIndexPointRGB,                          // 44
    .pointIndex = zbIndexPointIndex,                      // 45
    .pointAltRGB = zbIndexPointRGB,                       // 46
    .pointAltIndex = zbIndexPointIndex,                   // 47
    .bumpRGB = zbIndexBumpRGB,                            // 48
    .bumpIndex = zbIndexBumpIndex,                        // 49
    .maskRGB = zbIndexMaskRGB,                            // 50
    .maskIndex = zbIndexMaskIndex,                        // 51
    .circleRGB = zbIndexCircleRGB,                        // 52
    .circleIndex = zbIndexCircleIndex,                    // 53
    .ringRGB = zbIndexRingRGB,                            // 54
    .ringIndex = zbIndexRingIndex,                        // 55
    .imageIndex = zbIndexImageIndex,                      // 56
    .imageRGB = emptyFcn,                                 // 57
};

// ORDER RenderBufferOps
const RenderBufferOps kRgbOps = {
    .blit = zbRgbBlit,                                    // 0
    .destroy = zbRgbDestroy,                              // 1
    .clearColor = zbRgbClearColor,                        // 2
    .clearDepth = zbClearDepth,                           // 3
    .resetDashPhase = zbRgbResetDashPhase,                // 4
    .resize = zbRgbResize,                                // 5
    .makeWinSysBitData = zbRgbMakeWinSysBitData,          // 6
    .getDepthBuffer = zbRgbGetDepthBuffer,                // 7
    .getOffsetFactor = zbGetOffsetFactor,                 // 8
    .setOffsetFactor = zbSetOffsetFactor,                 // 9
    .getOffsetUnits = zbGetOffsetUnits,                   // 10
    .setOffsetUnits = zbSetOffsetUnits,                   // 11
    .litTriangleRGB = zbRgbLitTriangleRGB,                // 12
    .litTriangleIndex = zbRgbLitTriangleIndex,            // 13
    .litTriangleInterpRGB = zbRgbLitTriangleInterpRGB,    // 14
    .litTriangleInterpIndex = zbRgbLitTriangleInterpIndex,// 15
    .litTriangleTextureRGB = zbRgbLitTriangleTextureRGB,  // 16
    .litTriangleTextureIndex = emptyFcn,                  // 17
    .litTrianglePatternRGB = emptyFcn,                    // 18
    .litTrianglePatternIndex = emptyFcn,                  // 19
    .triangleRGB = zbRgbTriangleRGB,                      // 20
    .triangleIndex = zbRgbTriangleIndex,                  // 21
    .triangleInterpRGB = zbRgbTriangleInterpRGB,          // 22
    .triangleInterpIndex = zbRgbTriangleInterpIndex,      // 23
    .triangleTextureRGB = zbRgbTriangleTextureRGB,        // 24
    .triangleTextureIndex = zbRgbTriangleTextureIndex,    // 25
    .trianglePatternRGB = emptyFcn,                       // 26
    .trianglePatternIndex = zbRgbTrianglePatternIndex,    // 27
    .litLineRGB = zbRgbLitLineRGB,                        // 28
    .litLineIndex = zbRgbLitLineIndex,                    // 29
    .litLineInterpRGB = zbRgbLitLineInterpRGB,            // 30
    .litLineInterpIndex = zbRgbLitLineInterpIndex,        // 31
    .litLineTextureRGB = emptyFcn,                        // 32
    .litLineTextureIndex = emptyFcn,                      // 33
    .litLinePatternRGB = zbRgbLitLinePatternRGB,          // 34
    .litLinePatternIndex = zbRgbLitLinePatternIndex,      // 35
    .lineRGB = zbRgbLineRGB,                              // 36
    .lineIndex = zbRgbLineIndex,                          // 37
    .lineInterpRGB = zbRgbLineInterpRGB,                  // 38
    .lineInterpIndex = zbRgbLineInterpIndex,              // 39
    .lineTextureRGB = zbRgbLineTextureRGB,                // 40
    .lineTextureIndex = zbRgbLineTextureIndex,            // 41
    .linePatternRGB = zbRgbLinePatternRGB,                // 42
    .linePatternIndex = zbRgbLinePatternIndex,            // 43
    .pointRGB = zbRgbPointRGB,                            // 44
    .pointIndex = zbRgbPointIndex,                        // 45
    .pointAltRGB = zbRgbPointAltRGB,                      // 46
    .pointAltIndex = zbRgbPointAltIndex,                  // 47
    .bumpRGB = zbRgbBumpRGB,                              // 48
    .bumpIndex = zbRgbBumpIndex,                          // 49
    .maskRGB = zbRgbMaskRGB,                              // 50
    .maskIndex = zbRgbMaskIndex,                          // 51
    .circleRGB = zbRgbCircleRGB,                          // 52
    .circleIndex = zbRgbCircleIndex,                      // 53
    .ringRGB = zbRgbRingRGB,                              // 54
    .ringIndex = zbRgbRingIndex,                          // 55
    .imageIndex = zbRgbImageIndex,                        // 56
    .imageRGB = zbRgbImageRGB,                            // 57
};

} // namespace

// The table is a constant with static lifetime shared by all callers, so it must not be freed. A
// pair in it must not consist of two forwarders that call each other: if lineIndex here were
// zbRgbLineIndex, it would call lineRGB, which is zbIndexLineRGB and calls lineIndex again,
// without end.
const RenderBufferOps* zbIndexOps() { return &kIndexOps; }
// The same rule holds here with the roles reversed: the index forms are the forwarders, so the
// colour slots they call must not lead back to them. Entries of the two tables can therefore not
// be mixed freely within a pair.
const RenderBufferOps* zbRgbOps() { return &kRgbOps; }
