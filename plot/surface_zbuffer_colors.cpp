// The colour data of a surface's Z-buffer draw: CData cells as colormap
// indices or true colours, the all-colours-valid test, and the texture of
// FaceColor "texturemap".
#include <cmath>
#include <cstring>

#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "plot/surface_zbuffer.h"

namespace {

// Turns a surface's CData into the forms the Z-buffer faces and mesh lines draw from.
// surfaceColorData comes first: its record holds borrowed pointers and sizes, and the other
// functions read cells through it. Cells are then looked up singly for flat and interpolated
// drawing, or copied wholesale into a row-by-row texture whose memory the caller must release with
// surfaceFreeTexture. An invalid cell is reported through a flag, while an invalid indexed texel
// falls back to colormap entry 0.
constexpr double kNoIndex = -32768.0;

// NaN fails both comparisons, so it counts as outside.
bool inUnit(double v) { return v >= 0.0 && v <= 1.0; }

// The colormap entry of texel (r, c) of indexed CData by the mapping: the
// truncated value less one ("direct") or the Transform's index ("scaled"),
// clamped to 0 .. length - 1 (NaN and no colour give 0).
int textureEntry(const SurfaceClassData* d, const SurfaceColorData& colors, int r, int c, int length)
{
    double k = 0.0;
    if (d->cDataMapping == 0) {
        // With 64 entries, 3.7 truncates to 3 and gives entry 2; 0.5 gives -1, which is clamped to
        // 0 below.
        k = std::trunc(colors.data[r + static_cast<size_t>(c) * colors.rows]) - 1.0;
    } else {
        const size_t at = static_cast<size_t>(r) * colors.columns + c;
        if (colors.intIndices)
            k = colors.intIndices[at];
        else if (colors.indices)
            k = colors.indices[at];
    }
    // Written as a negation so that NaN lands here too, along with -32768.
    if (!(k >= 0.0))
        return 0;
    // Tested before the cast, so infinity or a huge value never reaches the conversion to int.
    if (k >= length - 1)
        return length - 1;
    return static_cast<int>(k);
}

} // namespace

SurfaceColorData surfaceColorData(const SurfaceClassData* d, const nxArray* cdata, const GOTransformResult* result)
{
    SurfaceColorData colors{};
    // An all-zero record has no rows or columns, so each later cell lookup yields no colour. The
    // caller converts other classes to double beforehand.
    if (!d || !cdata || nxIsEmpty(cdata) || !nxIsDouble(cdata))
        return colors;
    const size_t dims = nxGetNumberOfDimensions(cdata);
    const size_t* size = nxGetDimensions(cdata);
    if (dims <= 2) {
        colors.indexed = true;
        if (result) {
            // The same values pointer holds ints or doubles; this flag decides which way it is
            // read.
            if (d->intIndices)
                colors.intIndices = static_cast<const int32_t*>(result->values);
            else
                colors.indices = static_cast<const double*>(result->values);
        }
    } else if (dims == 3 && size[2] >= 3) {
        colors.trueColor = true;
    } else {
        return colors;   // neither form: no colours
    }
    colors.rows = static_cast<int>(size[0]);
    colors.columns = static_cast<int>(size[1]);
    // Borrowed, not copied: the array must outlive the draw, which is why the renderer destroys
    // its converted copy last.
    colors.data = nxGetPr(cdata);
    return colors;
}

SurfaceCell surfaceCell(const SurfaceColorData& colors, int r, int c)
{
    SurfaceCell cell{};
    if (r < 0 || c < 0 || r >= colors.rows || c >= colors.columns)
        return cell;
    if (colors.indexed) {
        // Indices run along rows but CData runs down columns. In a 2 by 3 array, cell (1, 0) is
        // index element 3 but data element 1.
        const size_t at = static_cast<size_t>(r) * colors.columns + c;
        if (colors.intIndices)
            cell.index = colors.intIndices[at];
        else if (colors.indices)
            cell.index = colors.indices[at];
        else
            return cell;
        cell.valid = cell.index != kNoIndex && !std::isnan(cell.index);
    } else if (colors.trueColor) {
        const size_t page = static_cast<size_t>(colors.rows) * colors.columns;
        const size_t at = r + static_cast<size_t>(c) * colors.rows;
        for (int p = 0; p < 3; ++p)
            cell.rgb[p] = colors.data[at + p * page];
        cell.valid = inUnit(cell.rgb[0]) && inUnit(cell.rgb[1]) && inUnit(cell.rgb[2]);
    }
    return cell;
}

// Order matters: the k-th cell colours the k-th vertex of the primitive, so callers list cells as
// they list points.
VertexColors surfaceVertexColors(std::initializer_list<const SurfaceCell*> cells)
{
    VertexColors v{};
    int k = 0;
    for (const SurfaceCell* c : cells) {
        v.red[k] = c->rgb[0];
        v.green[k] = c->rgb[1];
        v.blue[k] = c->rgb[2];
        ++k;
    }
    v.count = k;
    return v;
}

bool surfaceAllColorsValid(const SurfaceColorData& colors)
{
    const size_t count = static_cast<size_t>(colors.rows) * colors.columns;
    // No colours at all counts as not all valid.
    if (count == 0)
        return false;
    if (colors.trueColor) {
        for (size_t k = 0; k < count; ++k)
            if (!inUnit(colors.data[k]))
                return false;
        return true;
    }
    if (!colors.indexed || (!colors.indices && !colors.intIndices))
        return false;
    for (size_t k = 0; k < count; ++k) {
        const double v = colors.intIndices ? colors.intIndices[k] : colors.indices[k];
        if (v == kNoIndex || std::isnan(v))
            return false;
    }
    return true;
}

// Overwrites the record without freeing it, so a texture that still owns memory must be released
// first.
bool surfaceMakeTexture(SurfaceTexture* t, const SurfaceClassData* d, const SurfaceColorData& colors, int classId,
                        const RenderBuffer* buffer)
{
    *t = SurfaceTexture{};
    const int cm = colors.rows, cn = colors.columns;
    if (cm <= 0 || cn <= 0 || !buffer)
        return false;
    const size_t texels = static_cast<size_t>(cm) * cn;
    const int length = get_ColortablePtr_colormap_length(buffer->colortable);
    const double* map = get_ColortablePtr_colormap_data(buffer->colortable);
    if (colors.indexed && (length <= 0 || !map))
        return false;
    if (!colors.indexed && !colors.trueColor)
        return false;

    if (colors.indexed && buffer->kind == kRenderBufferIndexed) {
        t->bytes = static_cast<uint8_t*>(nxMalloc(texels));
        for (int r = 0; r < cm; ++r)
            for (int c = 0; c < cn; ++c) {
                const int k = textureEntry(d, colors, r, c, length);
                // A texel is one byte, so entry 300 of a longer colormap is stored as 255.
                t->bytes[static_cast<size_t>(r) * cn + c] = static_cast<uint8_t>(k > 255 ? 255 : k);
            }
        t->index = IndexTexture{t->bytes, cm, cn};
        t->isIndex = true;
        t->made = true;
        return true;
    }

    // One block holds all three planes; green and blue point into it, so only this pointer is
    // freed.
    t->planes = static_cast<double*>(nxMalloc(3 * texels * sizeof(double)));
    double* red = t->planes;
    double* green = red + texels;
    double* blue = green + texels;
    if (colors.trueColor) {
        const double divisor = classId == nxUINT8_CLASS ? 255.0 : classId == nxUINT16_CLASS ? 65535.0 : 1.0;
        double* plane[3] = {red, green, blue};
        for (int p = 0; p < 3; ++p)
            for (int r = 0; r < cm; ++r)
                for (int c = 0; c < cn; ++c)
                    plane[p][static_cast<size_t>(r) * cn + c] =
                        colors.data[r + static_cast<size_t>(c) * cm + p * texels] / divisor;
    } else {
        for (int r = 0; r < cm; ++r)
            for (int c = 0; c < cn; ++c) {
                const int k = textureEntry(d, colors, r, c, length);
                const size_t at = static_cast<size_t>(r) * cn + c;
                // The colormap is stored column by column: with 64 entries, entry 2 takes elements
                // 2, 66 and 130.
                red[at] = map[k];
                green[at] = map[length + k];
                blue[at] = map[2 * length + k];
            }
    }
    t->rgb = RgbTexture{red, green, blue, cm, cn};
    t->made = true;
    return true;
}

// The renderer calls this after each draw, textured or not. The reset also drops the rgb and index
// views, which point into the freed memory.
void surfaceFreeTexture(SurfaceTexture* t)
{
    nxFree(t->planes);
    nxFree(t->bytes);
    *t = SurfaceTexture{};
}
