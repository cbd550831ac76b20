// Painters drawing of a rectangle: the pen state, then the fill and the edge
// as a rectangle, an oval or a rounded rectangle, each only with its colour.
#include <algorithm>
#include <cmath>

#include "axes/axes_pixels.h"
#include "objects/commonprops.h"
#include "platform/ut.h"
#include "platform/wm/drawing.h"
#include "platform/wm/drawing_ovals.h"
#include "platform/wm/markers.h"
#include "plot/rectangle.h"

namespace {

// Only x is compared with the marker for an unmappable corner; y just has to be finite.
bool validCorner(const PixelPoint& p) { return p.x != kInvalidPixel && std::isfinite(p.x) && std::isfinite(p.y); }

// Truncation is toward zero: 3.7 gives 3 and -3.7 gives -3.
int pixelOf(double v) { return utDbl2Int(std::trunc(v)); }

} // namespace

void rectangle_Render(GObject* o, int, GOTransformResult* result, int)
{
    const RectangleClassData* d = rectangleData(o);
    WindowRecord* w = rectangleWindow(o);
    if (!d || !w)
        return;
    // Set only when the result is made here, so that the frees below do not release a result that
    // belongs to the caller.
    GOTransformResult* own = nullptr;
    if (!result) {
        if (!rectangle_OkToRender(o, 1))
            return;
        own = rectangle_Transform(o, -1, nullptr);
        result = own;
    }
    // Reached with no result or no points; own is still released, since a result made here may
    // exist without points.
    if (!result || !result->points) {
        GO_FreeTransformResult(own);
        return;
    }
    const auto* c = static_cast<const PixelPoint*>(result->points);
    wm_SetLineType(w, d->lineStyle);
    wm_SetLineWidth(w, d->lineWidth);
    wm_SetLineJoin(w, wmJOIN_MITER);
    wm_SetLineMarker(w, mkNONE);
    if (validCorner(c[0]) && validCorner(c[1])) {
        // The corners come in data order, so either may be the upper or the left one on screen.
        // Rect takes top, left, bottom, right: corners (10, 200) and (110, 50) give {50, 10, 200,
        // 110}.
        const Rect r{pixelOf(std::min(c[0].y, c[1].y)), pixelOf(std::min(c[0].x, c[1].x)),
                     pixelOf(std::max(c[0].y, c[1].y)), pixelOf(std::max(c[0].x, c[1].x))};
        // The fill comes before the edge, so that the edge is painted over the border of the fill.
        // The square flag is tested before the ellipse flag, and the corner sizes are used only
        // when neither is set.
        if (d->faceColor) {
            wm_SetFGColorPtr(w, d->faceColor);
            if (d->square)
                wm_PaintRect(w, r);
            else if (d->ellipse)
                wm_PaintOval(w, r);
            else
                wm_PaintRoundRect(w, r, d->cornerWidth, d->cornerHeight);
        }
        if (d->edgeColor) {
            wm_SetFGColorPtr(w, d->edgeColor);
            if (d->square)
                wm_FrameRect(w, r);
            else if (d->ellipse)
                wm_FrameOval(w, r);
            else
                wm_FrameRoundRect(w, r, d->cornerWidth, d->cornerHeight);
        }
    }
    // The mitered join is for the rectangle's corners only; the window keeps its pen state, so
    // round joins are put back for whatever is drawn next, even when a bad corner skipped the
    // drawing.
    wm_SetLineJoin(w, wmJOIN_ROUND);
    GO_FreeTransformResult(own);
}
