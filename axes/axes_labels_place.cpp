// Where the axes puts its labels during the decoration layout, and the
// auto-states through which it applies them: a value the user changed after
// the axes last set it is left alone.
#include <algorithm>
#include <cmath>

#include "axes/axes.h"
#include "axes/axes_labels.h"
#include "axes/axes_layout.h"
#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/propengine.h"
#include "objects/units.h"
#include "platform/sv.h"
#include "platform/wm/text.h"
#include "plot/text.h"

namespace {

GObject* labelOf(AxisRenderData* data, int label) { return data ? get_axis_label(data->axes, label) : nullptr; }

int roundPixel(double v)
{
    // NaN and infinities become 0 because lround has no defined result for them, and the clamp
    // keeps the value within int. Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// The text's Position in its own units (z only in data units).
void currentPosition(GObject* text, double out[3])
{
    TextClassData* t = textData(text);
    GObject* axes = textAxes(text);
    Rect reference{0, 0, 0, 0};
    if (axes)
        reference = get_axis_PixelPosition(axes);
    const RealRect r = resolved_UnitsRect(&t->position, axes ? &reference : nullptr);
    out[0] = r.x;
    out[1] = r.y;
    // For data units the width member of the resolved rectangle carries z.
    out[2] = t->position.units == unDATA ? r.width : 0.0;
}

int currentRotation(GObject* text) { return roundPixel(textData(text)->rotation); }

// The title's placement uses only the position member; the axis labels use them all.
struct Placement {
    int visible = 1;
    int rotation = 0;
    int halign = 1;
    int valign = 1;
    double position[3] = {0, 0, 0};
};

void applyAll(AxisRenderData* data, int label, const Placement& p, ColorPtr color)
{
    axes_label_apply_visible(data, label, p.visible);
    axes_label_apply_rotation(data, label, p.rotation);
    axes_label_apply_position(data, label, p.position);
    if (color)
        axes_label_apply_color(data, label, color);
    axes_label_apply_halign(data, label, p.halign);
    axes_label_apply_valign(data, label, p.valign);
}

Point normalizedPixel(GObject* axes, const double c[3])
{
    int32_t x = 0, y = 0;
    double depth = 0.0;
    gs_normalized3Dpoint_to_pixel(c[0], c[1], c[2], axes, &x, &y, &depth);
    Point p;
    // Point holds 16-bit coordinates. Without the clamp an x of 40000 would wrap to -25536 and
    // land on the opposite side; clamped it stays at 32767.
    p.h = static_cast<int16_t>(std::clamp<int32_t>(x, -32768, 32767));
    p.v = static_cast<int16_t>(std::clamp<int32_t>(y, -32768, 32767));
    return p;
}

WindowRecord* windowOf(GObject* axes)
{
    GObject* figure = axesFigure(axes);
    return figure ? gf_window(figure) : nullptr;
}

} // namespace

// ---- auto-states -----------------------------------------------------------------------------------

void axes_label_clear_state(AxisRenderData* data, int label)
{
    if (!data || label < 0 || label > 3)
        return;
    LabelAutoState& s = data->labelStates[label];
    // Only the flags are reset. The stored colour stays owned by the state until
    // axes_label_apply_color replaces it.
    s.visibleApplied = s.fontSizeApplied = s.positionApplied = s.colorApplied = 0;
    s.horizontalAlignmentApplied = s.verticalAlignmentApplied = s.rotationApplied = 0;
}

void axes_label_apply_visible(AxisRenderData* data, int label, int visible)
{
    GObject* text = labelOf(data, label);
    if (!text)
        return;
    LabelAutoState& s = data->labelStates[label];
    // A value that differs from the recorded one was changed by someone else, so it stays. The
    // record is not updated then, and later calls keep leaving it alone until the state is cleared
    // or the value matches again.
    if (s.visibleApplied && (ggo_visible(text) ? 1 : 0) != s.visible)
        return;
    sgo_Visible(text, visible != 0);
    // The setter may cause the text to be deleted or taken out of its slot, so it is looked up
    // again before use. What is recorded is the value read back, not the one asked for, so an
    // adjustment by the setter does not later pass for a user change.
    if ((text = labelOf(data, label))) {
        s.visible = ggo_visible(text) ? 1 : 0;
        s.visibleApplied = 1;
    }
}

void axes_label_apply_rotation(AxisRenderData* data, int label, int degrees)
{
    GObject* text = labelOf(data, label);
    if (!text)
        return;
    LabelAutoState& s = data->labelStates[label];
    // If the axes applied 90 and the user then set 45, the comparison sees 45 against 90 and
    // returns. Angles are compared as whole degrees.
    if (s.rotationApplied && currentRotation(text) != s.rotation)
        return;
    set_text_Rotation(text, degrees);
    if ((text = labelOf(data, label))) {
        s.rotation = currentRotation(text);
        s.rotationApplied = 1;
    }
}

void axes_label_apply_color(AxisRenderData* data, int label, ColorPtr color)
{
    GObject* text = labelOf(data, label);
    if (!text || !color)
        return;
    LabelAutoState& s = data->labelStates[label];
    TextClassData* t = textData(text);
    // Colours are compared by value, not by pointer, and a missing colour on either side counts as
    // changed.
    if (s.colorApplied && !(t->color && s.color && suIsSameColor(t->color, s.color)))
        return;
    set_text_Color(text, color);
    if (!labelOf(data, label))
        return;
    // The state owns its copy. Copying before destroying the old one keeps this correct even when
    // the caller passes the stored colour itself.
    ColorPtr copy = copy_ColorPtr(color);
    destroy_ColorPtr(s.color);
    s.color = copy;
    s.colorApplied = 1;
}

void axes_label_apply_halign(AxisRenderData* data, int label, int code)
{
    GObject* text = labelOf(data, label);
    if (!text)
        return;
    LabelAutoState& s = data->labelStates[label];
    if (s.horizontalAlignmentApplied && textData(text)->horizontalAlignment != s.horizontalAlignment)
        return;
    set_text_HorizontalAlignment(text, code);
    if ((text = labelOf(data, label))) {
        s.horizontalAlignment = textData(text)->horizontalAlignment;
        s.horizontalAlignmentApplied = 1;
    }
}

void axes_label_apply_valign(AxisRenderData* data, int label, int code)
{
    GObject* text = labelOf(data, label);
    if (!text)
        return;
    LabelAutoState& s = data->labelStates[label];
    if (s.verticalAlignmentApplied && textData(text)->verticalAlignment != s.verticalAlignment)
        return;
    set_text_VerticalAlignment(text, code);
    if ((text = labelOf(data, label))) {
        s.verticalAlignment = textData(text)->verticalAlignment;
        s.verticalAlignmentApplied = 1;
    }
}

void axes_label_apply_position(AxisRenderData* data, int label, const double pixels[3])
{
    GObject* text = labelOf(data, label);
    if (!text)
        return;
    LabelAutoState& s = data->labelStates[label];
    double now[3];
    currentPosition(text, now);
    // Exact comparison of doubles works here because the recorded position came from the same
    // currentPosition conversion.
    if (s.positionApplied && (now[0] != s.position[0] || now[1] != s.position[1] || now[2] != s.position[2]))
        return;
    const PropRecord* units = textRecord("Units");
    const int was = textData(text)->position.units;
    // The offsets are in pixels, so the text is switched to pixel units for the set and put back
    // afterwards, which preserves the Units the user chose. Each property set may remove the
    // label, hence the repeated lookups.
    if (units && was != unPIXELS)
        goSetIntProp(units, text, unPIXELS);
    if (!(text = labelOf(data, label)))
        return;
    const RealPoint3 p{pixels[0], pixels[1], pixels[2]};
    set_text_Position(text, &p);
    if (!(text = labelOf(data, label)))
        return;
    if (units && was != unPIXELS)
        goSetIntProp(units, text, was);
    if (!(text = labelOf(data, label)))
        return;
    // Recorded only after the units are restored, so the next call compares like with like. Pixel
    // numbers kept here would differ from a position in data units and look like a user change.
    currentPosition(text, s.position);
    s.positionApplied = 1;
}

// ---- placement ------------------------------------------------------------------------------------

// Placements are offsets from the plot box's lower-left corner, while a text's
// pixel Position is taken against the axes' Position rectangle. The two differ
// when the plot box is fitted inside that rectangle (DataAspectRatio and the
// like): the shift from the one corner to the other keeps the labels and the
// title where the plot box is. It is 0 when the plot box fills the rectangle.
namespace {

struct PixelShift {
    int x = 0, y = 0;
};

PixelShift plotBoxShift(const AxisRenderData* data)
{
    const Rect& box = data->plotBox;
    const Rect& position = data->position;
    const int grown = svIsFeatureEnabled("CorrectMath") ? 0 : 1;   // the plot box's widened bottom
    PixelShift s;
    s.x = box.left - position.left;
    // Pixel y grows downward while offsets grow upward, so a box above the rectangle's bottom
    // gives a positive shift. With position left 50 and bottom 400, box left 80 and bottom 361,
    // and grown 1, the shift is x = 30 and y = 401 - 361 = 40.
    s.y = (position.bottom + grown) - box.bottom;
    return s;
}

} // namespace

void axes_place_axis_label(AxisRenderData* data, int a, const Rect* b)
{
    if (!data || a < 0 || a > 2 || !b || !labelOf(data, a))
        return;
    GObject* axes = data->axes;
    AxesData* d = axesDataChecked(axes);
    const LayoutView v = layout_view(data);
    const double ppi = wm_PixelHeightPerIn(windowOf(axes));
    // The gap is a sixteenth of an inch: 6 pixels at 96 per inch, and 0 when the resolution is not
    // finite.
    const int sixteenth = roundPixel((std::isfinite(ppi) ? ppi : 0.0) / 16.0);
    // True when the axis line lies on the opposite side in a 2-D view: x along the top or y along
    // the right. The label then goes beyond b's top or right edge.
    const bool loc = v.twoD && ((a == 0 && d->xAxisLocation == 0) || (a == 1 && d->yAxisLocation == 1));
    const int* I = data->mainAxisIntercepts[a];

    Placement p;
    p.visible = ggo_visible(axes) ? 1 : 0;
    const LabelAlignment align = tick_label_alignment(data, a);
    p.halign = align.horizontal;
    p.valign = align.vertical;
    p.rotation = 0;

    double c[3] = {double(I[0]), double(I[1]), double(I[2])};
    // The intercepts pick the box edge the axis is drawn on, and 0.5 is the middle of that edge.
    // The branches below replace one or both pixel coordinates and keep the rest.
    c[a] = 0.5;
    Point anchor = normalizedPixel(axes, c);
    int x = anchor.h, y = anchor.v;
    bool hidden = false;
    if (axis_horizontal_2d(v, a) || axis_end_on_first(v, a)) {
        if (!loc) {
            p.valign = 1;
            y = b->bottom + sixteenth;
        } else {
            p.valign = 4;
            y = b->top - sixteenth;
        }
    } else if (axis_vertical_2d(v, a)) {
        // Only x is replaced; y stays at the middle of the axis, where the turned text is centred.
        p.halign = 1;
        p.rotation = 90;
        if (!loc) {
            p.valign = 3;
            x = b->left - sixteenth;
        } else {
            p.valign = 1;
            x = b->right + sixteenth;
        }
    } else if (axis_end_on_second(v, a)) {
        p.halign = 1;
        p.valign = 3;
        p.rotation = -90;
        x = b->right + sixteenth;
    } else if (v.twoD) {
        // An axis in a 2-D view that none of the earlier cases took gets no visible label.
        hidden = true;
    } else if (a < 2) {
        // At the other end from the scale label, moved off the box.
        double e0[3] = {double(I[0]), double(I[1]), double(I[2])}, e1[3] = {e0[0], e0[1], e0[2]};
        e0[a] = 0.0;
        e1[a] = 1.0;
        const bool rightEnd = normalizedPixel(axes, e1).h >= normalizedPixel(axes, e0).h;
        // Either way the anchor is a quarter of the way in from the left end on screen. With ends
        // at 100 and 300, 0.25 gives about 150; with the ends swapped, 0.75 gives about 150 too,
        // leaving perspective aside.
        c[a] = rightEnd ? 0.25 : 0.75;
        anchor = normalizedPixel(axes, c);
        double dx = 0.0, dy = 0.0;
        axis_ellipse_offset(data, a, &dx, &dy);
        x = anchor.h + roundPixel(dx);
        y = anchor.v + roundPixel(dy);
    } else {
        // At an elevation of 90 or -90 the view runs straight along z, so the axis has no length
        // on screen to label.
        hidden = v.el == 90 || v.el == -90;
        p.halign = 1;
        p.valign = 3;
        p.rotation = 90;
        x = b->left - sixteenth;
    }
    // The placement is still computed and applied to a hidden label, so its record stays current
    // for when the view changes.
    if (hidden)
        p.visible = 0;
    const Rect& box = data->plotBox;
    const PixelShift shift = plotBoxShift(data);
    p.position[0] = x - box.left + shift.x;
    // Flips from downward pixels to an upward offset. With box left 80 and bottom 361, shift (30,
    // 40) and the label at x = 200, y = 381, the position is 120 + 30 = 150 and -20 + 40 = 20,
    // measured from the axes' Position rectangle.
    p.position[1] = box.bottom - y + shift.y;
    p.position[2] = 0.0;
    applyAll(data, a, p, d->axisColor[a]);
}

void axes_place_title(AxisRenderData* data)
{
    GObject* title = labelOf(data, 3);
    if (!title)
        return;
    GObject* axes = data->axes;
    AxesData* d = axesDataChecked(axes);
    WindowRecord* window = windowOf(axes);
    // The string measurements depend on the window's font, so it is set first. It is the axes'
    // font, not the title's, that decides the gap.
    wm_SetWindowFont(window, d->font);
    const double height = wm_StringHeight(window, "0") + wm_StringDescent(window, "0");
    const int h = std::isfinite(height) ? static_cast<int>(std::clamp(height, 0.0, 1e4)) : 0;
    const Rect& box = data->plotBox;
    const int boxHeight = box.bottom - box.top;
    Placement p;
    const PixelShift shift = plotBoxShift(data);
    p.position[0] = (box.right - box.left) / 2 + shift.x;
    const bool xAtTop = layout_view(data).twoD && d->xAxisLocation == 0;
    GObject* xlabel = labelOf(data, 0);
    if (!xAtTop) {
        // With a box height of 300, h = 16 and no shift, the title sits at 308, half a text height
        // above the box.
        p.position[1] = boxHeight + h / 2 + shift.y;
    } else if (xlabel) {
        Rect extent{0, 0, 0, 0};
        // The title is stacked on the x label's current extent, so the x label has to be placed
        // before this runs. With box bottom 361, extent top 30 and h = 16 the offset is 331 + 8 =
        // 339.
        text_ComputePixelExtent(xlabel, &extent);
        p.position[1] = (box.bottom - extent.top) + h / 2 + shift.y;
    } else {
        // Without an x label to measure, a full text height is left above the box instead of half.
        p.position[1] = boxHeight + h + shift.y;
    }
    // Visibility, rotation and colour of the title are not touched here.
    axes_label_apply_position(data, 3, p.position);
    axes_label_apply_halign(data, 3, 1);
    axes_label_apply_valign(data, 3, 4);
}
