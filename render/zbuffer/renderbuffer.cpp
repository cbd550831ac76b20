// The render buffer's record, its two constructors and its device operations
// (blit, destroy, clears, resize, bitmap export, depth buffer and offsets),
// with the packing and truncation helpers every rasteriser shares.
//
// Divisions: helpers; construction; device operations; the dash phases.
//
// Invariant of a usable buffer: the four arrays exist, capacity >= width x
// height, the row arrays have height entries and the clip rectangle lies inside
// {0, 0, height, width}. A failed resize leaves width = height = capacity = 0
// and no arrays, which is usable as an empty buffer.
#include "render/zbuffer/renderbuffer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/ws.h"
#include "render/zbuffer/renderbuffer_workers.h"

// Builds, resizes, clears and frees a buffer's storage, sends its pixels to a window or a bitmap,
// and turns colours and coordinates into the integers that storage holds. A constructor makes a
// zeroed record, copies the slot table of its kind into it and then adds the arrays; destroy and a
// failed construction share one release path. The window is null until it is set from outside, and
// clearing colour or blitting needs it. Clearing colour also loads the pixel format that
// true-colour packing uses, so it comes before drawing in a frame. The two dash phases are the
// state shared between buffers. The names below are tied to RenderBufferOps by position alone, so
// both lists must change together.
const char* const kRenderBufferSlotNames[kRenderBufferSlotCount] = {
    "blit", "destroy", "clearColor", "clearDepth", "resetDashPhase", "resize", "makeWinSysBitData",
    "getDepthBuffer", "getOffsetFactor", "setOffsetFactor", "getOffsetUnits", "setOffsetUnits",
    "litTriangleRGB", "litTriangleIndex", "litTriangleInterpRGB", "litTriangleInterpIndex",
    "litTriangleTextureRGB", "litTriangleTextureIndex", "litTrianglePatternRGB", "litTrianglePatternIndex",
    "triangleRGB", "triangleIndex", "triangleInterpRGB", "triangleInterpIndex", "triangleTextureRGB",
    "triangleTextureIndex", "trianglePatternRGB", "trianglePatternIndex", "litLineRGB", "litLineIndex",
    "litLineInterpRGB", "litLineInterpIndex", "litLineTextureRGB", "litLineTextureIndex", "litLinePatternRGB",
    "litLinePatternIndex", "lineRGB", "lineIndex", "lineInterpRGB", "lineInterpIndex", "lineTextureRGB",
    "lineTextureIndex", "linePatternRGB", "linePatternIndex", "pointRGB", "pointIndex", "pointAltRGB",
    "pointAltIndex", "bumpRGB", "bumpIndex", "maskRGB", "maskIndex", "circleRGB", "circleIndex", "ringRGB",
    "ringIndex", "imageIndex", "imageRGB",
};

void emptyFcn() {}

// ---- helpers ------------------------------------------------------------------------------

namespace {

// The largest depth, 2^31 - 1: after a clear, a primitive at any depth up to and including this
// one passes the test at its first write.
constexpr uint32_t kFarthest = 2147483647u;
const char kNoMemory[] = "Not enough memory to render a %d by %d buffer.\n";

// trunc(value) cut to its low 8 bits (two's complement); NaN and infinities give 0.
uint32_t low8(double value)
{
    // Tested first because fmod of an infinity is NaN, and converting NaN to int is undefined.
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign and leaves a magnitude below 256, so the conversion to int is defined
    // however large the value is.
    const int m = static_cast<int>(std::fmod(std::trunc(value), 256.0));
    // The mask maps negatives to their two's complement byte: 300.7 gives 44, and -1.0 gives 255.
    return static_cast<uint32_t>(m) & 0xFFu;
}

double clamp01(double v)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(v >= 0.0))
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

// width x height as an int, or -1 when negative or past the int range.
long long pixelsOf(int width, int height)
{
    if (width < 0 || height < 0)
        return -1;
    // Widened before multiplying, so the product itself cannot overflow: 46340 x 46340 =
    // 2147395600 fits an int, 46341 x 46341 = 2147488281 does not and gives -1.
    const long long n = static_cast<long long>(width) * height;
    return n > INT_MAX ? -1 : n;
}

// Sizes the colour buffer only; depths take 32 bits per pixel in both kinds.
size_t pixelBytes(int kind) { return kind == kRenderBufferIndexed ? 1 : sizeof(uint32_t); }

// Leaves the pointers null, so a later resize allocates afresh and the clears skip the missing
// arrays. Width, height and capacity are left for the caller to reset.
void freeArrays(RenderBuffer* b)
{
    utFree(b->colorBuffer);
    utFree(b->depthBuffer);
    utFree(b->leftRow);
    utFree(b->rightRow);
    b->colorBuffer = nullptr;
    b->depthBuffer = nullptr;
    b->leftRow = nullptr;
    b->rightRow = nullptr;
}

// The record with everything but the arrays (raising allocator).
RenderBuffer* newRecord(int width, int height, int kind, ColortablePtr table)
{
    auto* b = static_cast<RenderBuffer*>(utMallocWithCheck(sizeof(RenderBuffer)));
    // The zeroed array pointers let destroyBuffer release a record whose arrays were only partly
    // made.
    std::memset(static_cast<void*>(b), 0, sizeof(RenderBuffer));
    b->width = width;
    b->height = height;
    b->kind = kind;
    b->colortable = table;
    // Rect's order is top, left, bottom, right, so height comes before width here; the clip starts
    // as the whole buffer.
    b->clip = Rect{0, 0, height, width};
    // The table is copied by value: each buffer has its own slots, and changing one leaves other
    // buffers alone.
    b->ops = kind == kRenderBufferIndexed ? *zbIndexOps() : *zbRgbOps();
    b->offsetFactor = 1.5;
    b->offsetUnits = 0.0001;
    return b;
}

// The four arrays with the allocator given; false when one is missing.
template <typename Alloc>
bool allocateArrays(RenderBuffer* b, Alloc alloc)
{
    // Capacity and height must be set before this runs. Each pointer is stored in the record as
    // soon as it is obtained, so when a later allocation fails or raises, the caller can free the
    // earlier ones through destroyBuffer; nothing is freed here.
    const size_t n = static_cast<size_t>(b->capacity);
    const size_t rows = static_cast<size_t>(b->height);
    b->colorBuffer = alloc(n * pixelBytes(b->kind));
    b->depthBuffer = static_cast<uint32_t*>(alloc(n * sizeof(uint32_t)));
    b->leftRow = static_cast<int*>(alloc(rows * sizeof(int)));
    b->rightRow = static_cast<int*>(alloc(rows * sizeof(int)));
    return b->colorBuffer && b->depthBuffer && b->leftRow && b->rightRow;
}

// The temporary of the palette true-colour path: the colour buffer dithered to
// indices, rows top-down. Null when memory runs out.
uint8_t* ditheredCopy(RenderBuffer* b)
{
    const size_t n = static_cast<size_t>(b->width) * static_cast<size_t>(b->height);
    // At least one byte is requested, so an empty buffer does not make a zero-size allocation
    // whose null could be mistaken for exhausted memory. The caller frees the result.
    auto* temporary = static_cast<uint8_t*>(utCalloc(n > 0 ? n : 1, 1));
    if (!temporary)
        return nullptr;
    // The dithermap is installed on the window before the dithering that follows. Note the
    // argument order: dither_wrapper takes height then width, the flip takes width then height.
    wm_InstallWindowDithermap(b->window, b->colortable, true);
    dither_wrapper(b->window, b->height, b->width, zbRgbPixels(b), temporary, b->colortable);
    KIV_Flipud_Pixmap(temporary, b->width, b->height);
    return temporary;
}

// The rows of rect inside the buffer, reaching the buffer's right edge (the
// window bitmaps take whole rows of the buffer).
Rect rowsOf(const RenderBuffer* b, const Rect* rect)
{
    Rect r = rect ? *rect : Rect{0, 0, b->height, b->width};
    r.top = std::clamp(r.top, 0, b->height);
    // Bounded below by the top just clamped, so a rect outside the buffer becomes an empty range:
    // with height 100, rows 120 to 150 turn into 100 to 100.
    r.bottom = std::clamp(r.bottom, r.top, b->height);
    r.left = std::clamp(r.left, 0, b->width);
    r.right = b->width;
    return r;
}

void resizeBuffer(RenderBuffer* b, int width, int height)
{
    const long long pixels = pixelsOf(width, height);
    b->width = width;
    b->height = height;
    // The row arrays are sized by height exactly and hold nothing worth keeping, so they are
    // replaced at every resize.
    utFree(b->leftRow);
    utFree(b->rightRow);
    b->leftRow = nullptr;
    b->rightRow = nullptr;
    bool ok = pixels >= 0;
    if (ok) {
        b->leftRow = static_cast<int*>(utMalloc(static_cast<size_t>(height) * sizeof(int)));
        b->rightRow = static_cast<int*>(utMalloc(static_cast<size_t>(height) * sizeof(int)));
        const double wanted = static_cast<double>(pixels);
        // The pixel arrays are kept while the capacity lies between one and ten times the need.
        // From a capacity of 18000, 130 x 130 (16900) reuses them; 40 x 40 (1600) does not, since
        // 1800 > 1600, and gets 2880. Reused arrays still hold old values laid out for the former
        // width, so they need clearing.
        if (b->capacity < pixels || b->capacity * 0.1 > wanted || !b->colorBuffer || !b->depthBuffer) {
            const double capacity = std::trunc(1.8 * wanted);
            // Both old arrays go before the new ones are requested, so old and new are never held
            // together; the former picture is lost even when the allocation fails.
            utFree(b->depthBuffer);
            utFree(b->colorBuffer);
            b->depthBuffer = nullptr;
            b->colorBuffer = nullptr;
            // Past the int range nothing is allocated, the pointers stay null, and the check below
            // turns the buffer into an empty one.
            if (capacity <= static_cast<double>(INT_MAX)) {
                b->capacity = static_cast<int>(capacity);
                const size_t n = static_cast<size_t>(b->capacity);
                b->depthBuffer = static_cast<uint32_t*>(utMalloc(n * sizeof(uint32_t)));
                b->colorBuffer = utMalloc(n * pixelBytes(b->kind));
            }
        }
        ok = b->colorBuffer && b->depthBuffer && b->leftRow && b->rightRow;
    }
    if (!ok) {
        freeArrays(b);
        // Zero sizes go with the null arrays, and the clip clamping below then shrinks to an empty
        // rectangle.
        b->width = b->height = b->capacity = 0;
    }
    // The clip never reaches past the buffer (a shrink would let primitives
    // bounded by it write past the arrays).
    Rect& c = b->clip;
    // Top is clamped before bottom and left before right, because each second bound uses the
    // first. The clip only shrinks here: after growing from 100 to 200 columns, a clip ending at
    // 100 still ends there.
    c.top = std::clamp(c.top, 0, b->height);
    c.bottom = std::clamp(c.bottom, c.top, b->height);
    c.left = std::clamp(c.left, 0, b->width);
    c.right = std::clamp(c.right, c.left, b->width);
}

// Accepts null. The colour table and window are borrowed and are not released.
void destroyBuffer(RenderBuffer* b)
{
    if (!b)
        return;
    freeArrays(b);
    utFree(b);
}

int gDashPhases[2] = {0, 0};   // indexed, true colour

} // namespace

uint32_t zbPackRGB(double red, double green, double blue, const TrueColorPixelInfo* f)
{
    if (!f)
        return 0;
    // The shift is masked to 0..31 because shifting a 32-bit value by more is undefined. Channels
    // wrap rather than saturate: with a scale of 255, a red of 1.01 gives 257, which is cut to 1,
    // nearly black. Use the clamped form where a component may leave 0..1.
    return low8(red * f->redScale) << (f->redShift & 31) | low8(green * f->greenScale) << (f->greenShift & 31) |
           low8(blue * f->blueScale) << (f->blueShift & 31);
}

uint32_t zbPackRGBClamped(double red, double green, double blue, const TrueColorPixelInfo* f)
{
    return zbPackRGB(clamp01(red), clamp01(green), clamp01(blue), f);
}

uint32_t zbPackColor(const double rgb[3], const TrueColorPixelInfo* f)
{
    return rgb ? zbPackRGB(rgb[0], rgb[1], rgb[2], f) : 0;
}

int zbTruncToInt(double value)
{
    // NaN goes first: it would fail both range tests below and reach the conversion, which is
    // undefined for it.
    if (std::isnan(value))
        return INT_MIN;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

void zbVertexToPoint(const RenderVertex* v, RasterPoint* p)
{
    // With either pointer null the point keeps its former contents.
    if (!v || !p)
        return;
    p->x = zbTruncToInt(v->x);
    p->y = zbTruncToInt(v->y);
    // A slightly negative depth is read as unsigned later: -1 becomes 4294967295, beyond the
    // cleared depth, so it fails the depth test.
    p->z = zbTruncToInt(v->z);
}

// Any kind other than indexed gets the true-colour phase. The pointer refers to static storage and
// stays valid for the whole run.
int* zbDashPhase(int kind) { return &gDashPhases[kind == kRenderBufferIndexed ? 0 : 1]; }

// ---- construction ----------------------------------------------------------------------------

RenderBuffer* CreateIndexRenderBuffer(int width, int height, ColortablePtr table)
{
    const long long pixels = pixelsOf(width, height);
    // Made outside the try: if this allocation raises, there is nothing yet to release.
    RenderBuffer* b = newRecord(width, height, kRenderBufferIndexed, table);
    try {
        // Raised inside the try so that an impossible size and a failed allocation take the same
        // way out: release the record, then report the requested size.
        if (pixels < 0)
            nxErrMsg(18);
        b->capacity = static_cast<int>(pixels);
        allocateArrays(b, [](size_t n) { return utMallocWithCheck(n); });
    } catch (const nxError&) {
        destroyBuffer(b);
        nxErrorReturn(kNoMemory, width, height);
    }
    return b;
}

RenderBuffer* CreateRgbRenderBuffer(int width, int height, ColortablePtr table)
{
    const long long pixels = pixelsOf(width, height);
    RenderBuffer* b = newRecord(width, height, kRenderBufferTrueColor, table);
    // The capacity is exact here, without the spare room a resize adds. The size test below comes
    // first, so no array is requested for an impossible size.
    b->capacity = pixels < 0 ? 0 : static_cast<int>(pixels);
    if (pixels < 0 || !allocateArrays(b, [](size_t n) { return utMalloc(n); })) {
        destroyBuffer(b);
        nxWarningMsgTxt(kNoMemory, width, height);
        return nullptr;
    }
    return b;
}

// ---- device operations ------------------------------------------------------------------------

void zbIndexBlit(RenderBuffer* b, const Rect* rect)
{
    const Rect r = rowsOf(b, rect);
    // The bitmap starts at row 0 and stops at the last row wanted, so its rows keep the buffer's
    // numbering and rows below the rect are left out.
    WinSysBitData* bitmap = wm_CreateWinSysBitData(b->window, zbIndexPixels(b), b->width, r.bottom, b->colortable);
    wm_SetClipRect(b->window, nullptr);
    if (bitmap) {
        const Rect target{r.top, r.left, r.bottom, rect ? std::min(rect->right, b->width) : b->width};
        wm_WinSysBitBlit(b->window, &target, bitmap);
    }
    wm_FreeWinSysBitData(b->window, bitmap);
}

void zbRgbBlit(RenderBuffer* b, const Rect* rect)
{
    // With this visual type the packed pixels go to the window as they are; with others they are
    // dithered to colour-table indices first.
    if (wm_GetVisualType(b->window) == 2) {
        Rect r = rowsOf(b, rect);
        if (rect)
            r.right = std::clamp(rect->right, r.left, b->width);
        // wm_BlitTrue32 reads rows of r.right pixels: give it whole rows.
        const Rect whole{r.top, r.left, r.bottom, b->width};
        if (r.right == b->width)
            wm_BlitTrue32(b->window, &whole, zbRgbPixels(b));
        else {
            const Rect* saved = wm_GetClipRect(b->window);
            // Copied by value before the clip is changed, so the restore does not depend on what
            // the returned pointer refers to by then.
            const Rect keep = saved ? *saved : Rect{0, 0, 0, 0};
            const bool hadClip = saved != nullptr;
            Rect clip = r;
            // The temporary clip is the intersection with the one in force, so nothing is drawn
            // where the window was already clipped: a rect ending at column 120 under a clip
            // ending at 100 is cut at 100.
            if (hadClip) {
                clip.top = std::max(clip.top, keep.top);
                clip.left = std::max(clip.left, keep.left);
                clip.bottom = std::min(clip.bottom, keep.bottom);
                clip.right = std::min(clip.right, keep.right);
            }
            wm_SetClipRect(b->window, &clip);
            wm_BlitTrue32(b->window, &whole, zbRgbPixels(b));
            wm_SetClipRect(b->window, hadClip ? &keep : nullptr);
        }
        return;
    }
    // The whole buffer is dithered whatever the rect; the rect only limits the blit.
    uint8_t* temporary = ditheredCopy(b);
    if (!temporary)
        return;
    WinSysBitData* bitmap = wm_CreateWinSysBitData(b->window, temporary, b->width, b->height, b->colortable);
    if (bitmap) {
        const Rect target = rect ? *rect : Rect{0, 0, b->height, b->width};
        wm_WinSysBitBlit(b->window, &target, bitmap);
    }
    utFree(temporary);
    wm_FreeWinSysBitData(b->window, bitmap);
}

void zbIndexDestroy(RenderBuffer* b) { destroyBuffer(b); }
void zbRgbDestroy(RenderBuffer* b) { destroyBuffer(b); }

namespace {

// Fills n 32-bit words with one value, sixteen at a time in 16-byte stores (the
// plain loop is not vectorised at the build's optimisation level, and the
// clears are bound by store bandwidth).
void fillWords(uint32_t* p, size_t n, uint32_t value)
{
    // may_alias allows these 16-byte stores to write memory that is read elsewhere as uint32_t
    // without breaking the aliasing rules.
    typedef uint32_t Words4 __attribute__((vector_size(16), may_alias));
    size_t i = 0;
    // Writes up to three single words until the address is a multiple of 16, as the vector stores
    // require. For 40 words starting 8 bytes past such an address: 2 here, two blocks of 16, then
    // 6 in the last loop.
    for (; i < n && (reinterpret_cast<uintptr_t>(p + i) & 15u) != 0; ++i)
        p[i] = value;
    const Words4 w = {value, value, value, value};
    for (; i + 16 <= n; i += 16) {
        Words4* q = reinterpret_cast<Words4*>(p + i);
        q[0] = w;
        q[1] = w;
        q[2] = w;
        q[3] = w;
    }
    for (; i < n; ++i)
        p[i] = value;
}

}   // namespace

void zbIndexClearColor(RenderBuffer* b, ColorPtr color)
{
    wm_GetTrueColorPixelInfo(b->window, &b->pixelFormat);
    // The fixed colours follow the colormap entries, so the fixed index is offset by the
    // colormap's length: fixed colour 3 after 64 entries is 67. The sum is made in 64 bits and
    // cannot overflow an int.
    const long long index =
        static_cast<long long>(fixed_ColorPtr_to_index(color, b->colortable)) +
        get_ColortablePtr_colormap_length(b->colortable);
    // C++'s remainder keeps the sign, so 256 is added before the second one: -1 becomes 255, 314
    // becomes 58.
    const auto byte = static_cast<uint8_t>(((index % 256) + 256) % 256);
    if (b->colorBuffer)
        std::memset(b->colorBuffer, byte, static_cast<size_t>(b->capacity));
}

void zbRgbClearColor(RenderBuffer* b, ColorPtr color)
{
    // Must precede the packing below, which uses the scales and shifts read here.
    wm_GetTrueColorPixelInfo(b->window, &b->pixelFormat);
    const uint32_t pixel = zbPackColor(get_ColorPtr_rgb(color), &b->pixelFormat);
    // Covers the pixels in use, not the spare capacity. The product is taken in size_t.
    if (b->colorBuffer)
        fillWords(zbRgbPixels(b), static_cast<size_t>(b->width) * static_cast<size_t>(b->height), pixel);
}

void zbClearDepth(RenderBuffer* b)
{
    // The depth value's four bytes are not all equal, so a memset could not write it.
    if (b->depthBuffer)
        fillWords(b->depthBuffer, static_cast<size_t>(b->width) * static_cast<size_t>(b->height), kFarthest);
}

void zbIndexResetDashPhase(RenderBuffer*) { *zbDashPhase(kRenderBufferIndexed) = 0; }
void zbRgbResetDashPhase(RenderBuffer*) { *zbDashPhase(kRenderBufferTrueColor) = 0; }

void zbIndexResize(RenderBuffer* b, int width, int height) { resizeBuffer(b, width, height); }
void zbRgbResize(RenderBuffer* b, int width, int height) { resizeBuffer(b, width, height); }

WinSysBitData* zbIndexMakeWinSysBitData(RenderBuffer* b, const Rect*)
{
    // The rect is ignored: the bitmap holds the whole buffer.
    return wm_CreateWinSysBitData(b->window, zbIndexPixels(b), b->width, b->height, b->colortable);
}

WinSysBitData* zbRgbMakeWinSysBitData(RenderBuffer* b, const Rect* rect)
{
    if (wm_GetVisualType(b->window) == 2) {
        // The bitmap reads rows of rect.right pixels: only a rect inside the buffer.
        Rect r = rect ? *rect : Rect{0, 0, b->height, b->width};
        // A rect is honoured only when it ends at the buffer's right edge, because its right value
        // doubles as the row length. In a buffer 200 wide, a rect ending at 150 would make rows
        // start at the wrong pixels, so the whole buffer is exported instead.
        if (r.right != b->width || r.bottom > b->height || r.top < 0 || r.left < 0)
            r = Rect{0, 0, b->height, b->width};
        return wm_CreateWinSysBitData32(b->window, &r, zbRgbPixels(b), 0);
    }
    uint8_t* temporary = ditheredCopy(b);
    if (!temporary)
        return nullptr;
    WinSysBitData* bitmap = wm_CreateWinSysBitData(b->window, temporary, b->width, b->height, b->colortable);
    utFree(temporary);
    return bitmap;
}

// The array stays the buffer's own: a resize may free it, so the pointer should be fetched again
// afterwards. It is null after a failed resize.
uint32_t* zbIndexGetDepthBuffer(RenderBuffer* b) { return b->depthBuffer; }
uint32_t* zbRgbGetDepthBuffer(RenderBuffer* b) { return b->depthBuffer; }

double zbGetOffsetFactor(RenderBuffer* b) { return b->offsetFactor; }
void zbSetOffsetFactor(RenderBuffer* b, double v) { b->offsetFactor = v; }
double zbGetOffsetUnits(RenderBuffer* b) { return b->offsetUnits; }
void zbSetOffsetUnits(RenderBuffer* b, double v) { b->offsetUnits = v; }
