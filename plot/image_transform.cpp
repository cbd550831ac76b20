// image_Transform (corners, the pixel rectangle, bounds and the visible
// window), image_OkToRender with the selection handles, image_ObjectInRect and
// image_GetSubobjPoly.
#include <algorithm>
#include <cmath>
#include <limits>

#include "axes/axes_accessors.h"
#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "figure/selection_handles.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_image.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/window.h"
#include "plot/image.h"
#include "render/painters/painters_item.h"

namespace {

// Whether the list decreases (its last value below its first).
bool decreasing(const NReals* v) { return v && v->count >= 2 && v->values[v->count - 1] < v->values[0]; }

// The first and last data value of a list as the image shows it ([1 n] unset).
void firstAndLast(const NReals* v, int n, double* first, double* last, int* count)
{
    // A list with one value gives the same first and last and a count of 1, which image_OkToRender
    // uses to decide between one handle and four.
    if (v && v->count > 0) {
        *first = v->values[0];
        *last = v->values[v->count - 1];
        *count = v->count;
        return;
    }
    *first = 1.0;
    *last = n;
    *count = n >= 2 ? 2 : n;
}

// An int for a pixel coordinate that is finite and already within the clip.
int roundedPixel(double v)
{
    // The negated comparisons also catch NaN, which would fail both plain ones; lround on NaN or a
    // huge value has no usable result.
    if (!(v >= -1e9) || !(v <= 1e9))
        return 0;
    return static_cast<int>(std::lround(v));
}

// The figure's pixel rectangle at the origin, intersected with the axes' pixel
// rectangle (its Position) when Clipping is on.
Rect clipRectOf(GObject* image, GObject* axes)
{
    // Without a figure the rectangle stays empty. A figure with top 100, left 100, bottom 400 and
    // right 500 gives {0, 0, 300, 400}.
    Rect clip{0, 0, 0, 0};
    if (GObject* figure = imageFigure(image)) {
        const Rect p = gf_PixelPosition(figure);
        clip = Rect{0, 0, p.bottom - p.top, p.right - p.left};
    }
    // When the two rectangles do not overlap the result is inverted, with right below left or
    // bottom below top; renderImage later rejects such a pixel rectangle.
    if (ggo_clipping(image)) {
        const Rect box = get_axis_PixelPosition(axes);
        clip.top = std::max(clip.top, box.top);
        clip.left = std::max(clip.left, box.left);
        clip.bottom = std::min(clip.bottom, box.bottom);
        clip.right = std::min(clip.right, box.right);
    }
    return clip;
}

// The checks of OkToRender without its selection handles.
bool drawable(GObject* image, int warn)
{
    ImageObjectRecord* r = imageRecord(image);
    GObject* axes = r ? imageAxes(image) : nullptr;
    if (!axes || !ggo_visible(image))
        return false;
    // An image is drawn only in the plain view from straight above, where its edges stay parallel
    // to the screen; the comparison is exact.
    const View view = get_axis_view(axes);
    if (view.azimuth != 0.0 || view.elevation != 90.0)
        return false;
    const int m = imageRows(r), n = imageColumns(r);
    if (m < 1 || n < 1)
        return false;
    // Alpha must be present, as a single value or as one value per pixel. A 10x20x3 true colour
    // CData therefore takes a 10x20 AlphaData.
    const nxArray* a = r->alphaData;
    const bool alphaFits = a && ((nxGetM(a) == 1 && nxGetN(a) == 1) ||
                                 (nxGetM(a) == static_cast<size_t>(m) && nxGetNumberOfDimensions(a) == 2 &&
                                  nxGetN(a) == static_cast<size_t>(n)));
    if (!alphaFits) {
        // Hit testing passes 0 for warn, so only callers that ask for the message get it.
        if (warn)
            nxWarningMsgTxt("Dimensions of AlphaData must be 1x1, or must match CData.");
        return false;
    }
    return true;
}

} // namespace

// Besides the returned result, which the caller frees with GO_FreeTransformResult, this stores the
// pixel rectangle, the bounds and the visible window in the record. renderImage reads them from
// there, so a transform has to run before drawing.
GOTransformResult* image_Transform(GObject* image, int ownerIndex, void* sortItems)
{
    ImageObjectRecord* r = imageRecord(image);
    GObject* axes = r ? imageAxes(image) : nullptr;
    if (!axes)
        return nullptr;
    const int m = imageRows(r), n = imageColumns(r);
    // 2. the edges, swapped for decreasing data
    double x[2], y[2];
    ComputeImageEdges(r->xData, n, &x[0], &x[1]);
    ComputeImageEdges(r->yData, m, &y[0], &y[1]);
    // directionOf in the renderer applies the same decreasing test when it picks the warp
    // direction, so the swap here and the flip there have to stay in step.
    if (decreasing(r->xData))
        std::swap(x[0], x[1]);
    if (decreasing(r->yData))
        std::swap(y[0], y[1]);
    // 1. the result: four corners
    auto* result = static_cast<GOTransformResult*>(nxCalloc(1, sizeof(GOTransformResult)));
    try {
        auto* corners = static_cast<PixelPoint*>(nxCalloc(kImageCornerCount, sizeof(PixelPoint)));
        result->points = corners;
        // The corners run (x0,y0), (x0,y1), (x1,y1), (x1,y0), so 0 and 2 are diagonal opposites
        // and are enough to give the pixel rectangle.
        const double cx[4] = {x[0], x[0], x[1], x[1]}, cy[4] = {y[0], y[1], y[1], y[0]}, cz[4] = {0, 0, 0, 0};
        gs_data_to_pixel(cx, cy, cz, axes, corners, kImageCornerCount);
        // 3.
        if (sortItems)
            *static_cast<PaintersItem*>(sortItems) = PaintersItem{ownerIndex, corners[0].depth, 0};
        // 4. the pixel rectangle and the bounds
        const Rect clip = clipRectOf(image, axes);
        const double x0 = corners[0].x, y0 = corners[0].y, x2 = corners[2].x, y2 = corners[2].y;
        // If either corner cannot be placed, the rectangle and the visible window all stay 0, and
        // renderImage then draws nothing.
        const bool valid = x0 != kInvalidPixel && x2 != kInvalidPixel && std::isfinite(x0) && std::isfinite(x2) &&
                           std::isfinite(y0) && std::isfinite(y2) && m > 0 && n > 0;
        if (valid) {
            r->left = roundedPixel(std::max<double>(clip.left, std::min(x0, x2)));
            r->top = roundedPixel(std::max<double>(clip.top, std::min(y0, y2)));
            r->right = roundedPixel(std::min<double>(clip.right, std::max(x0, x2)));
            r->bottom = roundedPixel(std::min<double>(clip.bottom, std::max(y0, y2)));
        } else {
            r->left = r->top = r->right = r->bottom = 0;
        }
        // The bounds reach one pixel past the rectangle on each side.
        sgo_bounds(image, Rect{r->top - 1, r->left - 1, r->bottom + 1, r->right + 1});
        // 5. the visible window (NaN first gives 0)
        double first[2] = {0, 0}, last[2] = {0, 0};
        const double p0[2] = {x0, y0}, p2[2] = {x2, y2};
        const double lowSide[2] = {static_cast<double>(r->left), static_cast<double>(r->top)};
        const double highSide[2] = {static_cast<double>(r->right), static_cast<double>(r->bottom)};
        const int count[2] = {n, m};
        // Pass 0 handles columns along x, pass 1 rows along y. The window is measured in cells
        // from corner 0, which lies at the higher pixel when the axis runs backwards. With 10
        // columns from pixel 100 to 300 and a clip starting at 150, a cell is 20 pixels wide and
        // the window is 2.5 to 10; with the corners exchanged it is 0 to 7.5.
        for (int a = 0; a < 2 && valid; ++a) {
            if (p0[a] > p2[a]) {
                const double s = (p0[a] - p2[a]) / count[a];
                first[a] = (p0[a] - highSide[a]) / s;
                last[a] = (p0[a] - lowSide[a]) / s;
            } else {
                const double s = (p2[a] - p0[a]) / count[a];
                first[a] = (lowSide[a] - p0[a]) / s;
                last[a] = (highSide[a] - p0[a]) / s;
            }
            // Written as a negation so that NaN, which 0/0 gives for an image of no width, also
            // becomes 0.
            if (!(first[a] >= 0.0))
                first[a] = 0.0;
            if (!(last[a] <= count[a]))
                last[a] = count[a];   // NaN too
        }
        r->firstColumn = first[0];
        r->lastColumn = last[0];
        r->firstRow = first[1];
        r->lastRow = last[1];
        // The scaled colour array of scaled indexed CData.
        if (r->cDataMapping == imSCALED && m > 0 && nxGetNumberOfDimensions(r->cData) == 2) {
            // Pair 3 of the axes' limits is the colour range. result->values is filled only here;
            // where it stays null, renderImage draws from CData itself with mapping 0.
            const double(*limits)[2] = get_axis_renderLimits(axes);
            GObject* figure = imageFigure(image);
            WindowRecord* w = figure ? gf_window(figure) : nullptr;
            ColortablePtr table = w ? wm_GetColortable(w) : nullptr;
            const int length = table ? get_ColortablePtr_colormap_length(table) : 0;
            result->values = image_ScaleCDataToColormap(r->cData, limits[3][0], limits[3][1], length);
        }
    } catch (...) {
        // The corner array was attached to the result as soon as it was allocated, so it is within
        // reach of this one call.
        GO_FreeTransformResult(result);
        throw;
    }
    return result;
}

bool image_OkToRender(GObject* image, int warn)
{
    ImageObjectRecord* r = imageRecord(image);
    if (!r)
        return false;
    const bool ok = drawable(image, warn);
    // The old handles are dropped before the decision below, so an image that is no longer
    // selected or drawable keeps none.
    sgo_selectionhandles(image, nullptr);
    if (!ok || !ggo_selected(image) || !ggo_SelectionHighlight(image))
        return ok;
    double xf = 0, xl = 0, yf = 0, yl = 0;
    int xn = 0, yn = 0;
    firstAndLast(r->xData, imageColumns(r), &xf, &xl, &xn);
    firstAndLast(r->yData, imageRows(r), &yf, &yl, &yn);
    SelectionHandles* set = createSelectionHandles(image);
    try {
        set->setMode(shMODE_DATA);
        set->reserve(4);
        set->addDataPoint(xf, yf, 0.0);
        // One handle is enough when both axes have a single value. Otherwise there are four,
        // placed on data values and not on the outer edges: a 3x5 image with unset lists gets
        // (1,1), (5,1), (1,3) and (5,3).
        if (xn >= 2 || yn >= 2) {
            set->addDataPoint(xl, yf, 0.0);
            set->addDataPoint(xf, yl, 0.0);
            set->addDataPoint(xl, yl, 0.0);
        }
    } catch (...) {
        // The image does not hold the set until sgo_selectionhandles below, so a failure before
        // that has to free it here.
        freeSelectionHandles(set);
        throw;
    }
    sgo_selectionhandles(image, set);
    return true;
}

bool image_ObjectInRect(GObject* image, const Rect* pixels)
{
    ImageObjectRecord* r = imageRecord(image);
    if (!r || !pixels || !drawable(image, 0))
        return false;
    // The transform is run as much for its side effect as for its result: it refreshes the bounds
    // tested below and supplies the depth.
    GOTransformResult* result = image_Transform(image, 0, nullptr);
    if (!result)
        return false;
    Rect test = image->bounds;
    // With clipping on, the part of the bounds outside the axes box, including the one-pixel
    // margin, cannot be hit.
    if (ggo_clipping(image)) {
        const Rect box = get_axis_PixelPosition(imageAxes(image));
        test.top = std::max(test.top, box.top);
        test.left = std::max(test.left, box.left);
        test.bottom = std::min(test.bottom, box.bottom);
        test.right = std::min(test.right, box.right);
    }
    // The depth is read before the result is freed, since the corners belong to it.
    const double depth = static_cast<const PixelPoint*>(result->points)[0].depth;
    GO_FreeTransformResult(result);
    // The bounds can be inverted after clipping, so that is ruled out before the overlap test. The
    // hit depth is set only on a hit.
    if (test.right < test.left || test.bottom < test.top || !goRectsMeet(test, *pixels))
        return false;
    sgo_hitdepth(image, depth);
    return true;
}

// The piece index is ignored because the image counts as a single piece in the painter's sort. The
// polygon is the whole quadrilateral in the corner order of image_Transform, not cut to the clip
// rectangle, and the given result stays with the caller.
SubobjPoly* image_GetSubobjPoly(GObject* image, int, GOTransformResult* result)
{
    if (!imageRecord(image) || !result || !result->points)
        return nullptr;
    const auto* corners = static_cast<const PixelPoint*>(result->points);
    SubobjPoly* poly = newSubobjPoly(kImageCornerCount);
    for (int k = 0; k < kImageCornerCount; ++k) {
        poly->x[k] = corners[k].x;
        poly->y[k] = corners[k].y;
        poly->z[k] = corners[k].depth;
    }
    return poly;
}
