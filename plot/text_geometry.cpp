// Where a text is and what it covers: the tree lookups, the drawable test
// with the invalidate and redraw calls built on it, the position in window
// pixels, the pixel extent of the laid-out String, the Extent property and
// the bounds of a plain string (the in-place edit box).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/units.h"
#include "platform/ut.h"
#include "platform/wm/text.h"
#include "platform/ws.h"
#include "plot/latex_layout.h"
#include "plot/text.h"

namespace {

// A pixel value cut to 16 bits: -32767..32767 (NaN 0).
int cut16(double v)
{
    // Only NaN differs from itself. The cast below drops the fraction towards zero: -3.7 becomes
    // -3, and 40000 is limited to 32767.
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -32767.0, 32767.0));
}

int round16(double v) { return cut16(utRound(v)); }

// A list of two empty entries is not empty: it still occupies two lines.
bool stringIsEmpty(const TextClassData* d)
{
    return !d->string || d->string->count == 0 ||
           (d->string->count == 1 && (!d->string->strings || !d->string->strings[0] || !d->string->strings[0][0]));
}

} // namespace

GObject* textAxes(GObject* text) { return text ? get_parent_axes(text) : nullptr; }
GObject* textFigure(GObject* text) { return text ? get_parent_figure(text) : nullptr; }
WindowRecord* textWindowOf(GObject* text)
{
    GObject* figure = textFigure(text);
    return figure ? gf_window(figure) : nullptr;
}

bool textStringIsEmpty(GObject* text)
{
    const TextClassData* d = textData(text);
    return !d || stringIsEmpty(d);
}

bool text_IsDrawable(GObject* text)
{
    const TextClassData* d = textData(text);
    if (!d)
        return false;
    // A text whose EraseMode is not normal counts as drawable even if hidden or without a String.
    // For the others one empty entry is enough, so this test is wider than the negation of
    // textStringIsEmpty.
    if (ggo_EraseMode(text) != 0)
        return true;
    return d->string && d->string->count > 0 && ggo_visible(text);
}

void text_InvalIfDrawable(GObject* text)
{
    if (text_IsDrawable(text))
        GO_InvalObject(text);
}

void text_RedrawIfDrawable(GObject* text)
{
    if (text_IsDrawable(text))
        GO_MarkDirty(text, 1);
}

void text_RefreshHeightReference(GObject* text)
{
    TextClassData* d = textData(text);
    GObject* axes = textAxes(text);
    if (!d || !axes)
        return;
    // The reference is the axes' height in pixels: top 50 and bottom 350 give 300.
    const Rect r = get_axis_PixelPosition(axes);
    set_font_height_reference(d->font, r.bottom - r.top);
}

void text_to_pixel(GObject* text, double out[3])
{
    // Preset so that a text without a record or parent axes yields the invalid pixel and not stale
    // values from the caller.
    out[0] = out[1] = kInvalidPixel;
    out[2] = 0.0;
    TextClassData* d = textData(text);
    if (!d)
        return;
    // The text is assumed to be two-dimensional on each call; only a position in data units with a
    // nonzero depth can clear the flag below.
    sgo_is2D(text, true);
    GObject* axes = textAxes(text);
    if (!axes)
        return;
    if (d->position.units == unDATA) {
        const double x = d->position.rect.x, y = d->position.rect.y, z = d->position.rect.width;
        PixelPoint p{kInvalidPixel, kInvalidPixel, 0.0};
        gs_data_to_pixel(&x, &y, &z, axes, &p, 1);
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.depth;
        if (p.x != kInvalidPixel && p.y != kInvalidPixel && p.depth != 0.0) {
            const double(*limits)[2] = GetArdRenderLimits(get_axis_ard(axes));
            const double a = limits[2][0], b = limits[2][1];
            if (b <= p.depth && p.depth <= a)
                sgo_is2D(text, false);
        }
        return;
    }
    const Rect reference = get_axis_PixelPosition(axes);
    Rect r{0, 0, 0, 0};
    UnitsRect_to_Rect(&d->position, &reference, &r);
    // The converted rectangle is relative to the axes, so the axes' window offset is added: an
    // offset of 30 in axes starting at 100 gives 130. The stored z passes through unconverted.
    out[0] = static_cast<double>(reference.left) + r.left;
    out[1] = static_cast<double>(reference.top) + r.top;
    out[2] = d->position.rect.width;
}

void text_ComputePixelExtent(GObject* text, Rect* out)
{
    *out = Rect{0, 0, 0, 0};
    TextClassData* d = textData(text);
    if (!d || !textAxes(text))
        return;
    double p[3];
    text_to_pixel(text, p);
    const int x = round16(p[0]), y = round16(p[1]);
    // An empty String yields a zero-size box at the position, without selecting a font or
    // measuring.
    if (stringIsEmpty(d)) {
        *out = Rect{y, x, y, x};
        return;
    }
    WindowRecord* w = textWindowOf(text);
    // The font has to be selected before the layout is measured. The bounds come back relative to
    // the text's position: {-12, 0, 3, 40} at x 100, y 200 becomes {188, 100, 205, 142}, including
    // the 2 added at the bottom and right.
    wm_SetWindowFont(w, d->font);
    Rect b{0, 0, 0, 0};
    ComputeLatexStringBounds(text, &b);
    *out = Rect{b.top + y, b.left + x, b.bottom + y + 2, b.right + x + 2};
    // Puts the window back to left, baseline and unrotated, so the settings used for this text do
    // not carry over to the next user of the window.
    wm_SetTextAlignment(w, 0, 3);
    wm_SetTextRotation(w, 0.0);
}

void* text_get_Extent(GObject* text, const PropRecord*)
{
    // One rectangle serves all texts, so a caller must copy the result before the next call. The
    // early returns below answer with whatever was computed last.
    static RealRect last{0.0, 0.0, 0.0, 0.0};
    TextClassData* d = textData(text);
    GObject* axes = textAxes(text);
    if (!d || !axes || !textFigure(text))
        return &last;
    Rect pe{0, 0, 0, 0};
    text_ComputePixelExtent(text, &pe);
    const Rect ar = get_axis_PixelPosition(axes);
    const double width = pe.right - pe.left, height = pe.bottom - pe.top;
    if (d->position.units != unDATA) {
        // Switches from window pixels, where y grows downwards, to a position counted from 1 at
        // the axes' lower left corner: with the axes' bottom at 400 and the text's at 390, y is
        // 11.
        RealRect r{static_cast<double>(pe.left - ar.left) + 1.0, static_cast<double>(ar.bottom - pe.bottom) + 1.0,
                   width, height};
        convert_numoraRect(&r, unPIXELS, d->position.units, &ar);
        last = r;
        return &last;
    }
    AxisRenderData* ard = get_axis_ard(axes);
    if (!ard)
        return &last;
    const LayoutView view = layout_view(ard);
    const double aw = ar.right - ar.left, ah = ar.bottom - ar.top;
    if (!view.twoD || aw <= 0.0 || ah <= 0.0)
        return &last;
    int h = -1, v = -1;
    // Finds which data axis runs across the screen and which runs up it, since a flat view need
    // not show x and y. The else keeps one axis from filling both roles, and -1 means that none
    // was found.
    for (int a = 0; a < 3; ++a) {
        if (h < 0 && axis_horizontal_2d(view, a))
            h = a;
        else if (v < 0 && axis_vertical_2d(view, a))
            v = a;
    }
    if (h < 0 || v < 0)
        return &last;
    // The lower left corner and the size as fractions of the axes, with y measured upwards from
    // the bottom.
    const double nx = (pe.left - ar.left) / aw, ny = (ar.bottom - pe.bottom) / ah;
    const double nw = width / aw, nh = height / ah;
    const double(*limits)[2] = GetArdRenderLimits(ard);
    AxesData* ad = axesData(axes);
    // A reversed axis starts at its upper limit and counts down. With limits 0 to 10 and a
    // fraction of 0.25, the normal direction gives 2.5 and the reversed one 7.5.
    auto axisStart = [&](int a, double* range, double* start, double* sign) {
        *range = limits[a][1] - limits[a][0];
        const bool reversed = ad && ad->dir[a] == 1;
        *start = reversed ? limits[a][1] : limits[a][0];
        *sign = reversed ? -1.0 : 1.0;
    };
    double rh, sh, gh, rv, sv, gv;
    axisStart(h, &rh, &sh, &gh);
    axisStart(v, &rv, &sv, &gv);
    // Only the corner takes the sign; width and height are scaled by the plain range and do not
    // turn negative on a reversed axis.
    last = RealRect{gh * nx * rh + sh, gv * ny * rv + sv, nw * rh, nh * rv};
    return &last;
}

// Without a record or a window the output is left untouched, which is why TextEditInfoFcn zeroes
// its rectangle before calling.
void text_ComputeBounds(GObject* text, const char* string, Rect* out)
{
    TextClassData* d = textData(text);
    WindowRecord* w = textWindowOf(text);
    if (!d || !w || !out)
        return;
    double p[3];
    text_to_pixel(text, p);
    // Truncates the position, where text_ComputePixelExtent rounds it, so the two boxes can start
    // one pixel apart.
    const int x = cut16(p[0]), y = cut16(p[1]);
    wm_SetWindowFont(w, d->font);
    const int ls = static_cast<int>(wm_LineSpacing(w));
    const char* s = string ? string : "";
    // Counts line breaks, so the string has n + 1 lines and an empty string still has one.
    int n = 0;
    for (const char* c = s; *c; ++c)
        if (*c == '\n')
            ++n;
    // The horizontal alignment is left to the window: the measured left and right are used below
    // with only x added, so they must already reflect it.
    wm_SetTextAlignment(w, d->horizontalAlignment, d->verticalAlignment);
    wm_SetTextRotation(w, 0.0);
    int y0 = y;
    // Moves y0 from the anchor to the top of the first line. For middle alignment, three lines
    // spaced 14 apart take 42 pixels, so the box starts 21 above the anchor; bottom alignment
    // moves it up by the full 42.
    switch (d->verticalAlignment) {
    case 1: {
        Rect e{0, 0, 0, 0};
        wm_GetTextExtent(w, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", &e);
        y0 += e.top;
        break;
    }
    case 2: {
        const int f = (ws_IsWindows9x() && (n % 2) == 1) ? 1 : 0;
        y0 += -(f + (n + 1) * ls) / 2;
        break;
    }
    case 3: y0 += static_cast<int>(wm_StringDescent(w, "")) - ls; break;
    case 4: y0 -= (n + 1) * ls; break;
    default: break;
    }
    int left = 0, right = 0;
    if (n > 0) {
        bool first = true;
        const char* start = s;
        for (;;) {
            const char* end = std::strchr(start, '\n');
            const size_t len = end ? static_cast<size_t>(end - start) : std::strlen(start);
            // Measuring needs a terminated string, so each line is copied out of the text. The
            // first line sets left and right and later lines only widen them; a trailing line
            // break adds one empty line to measure.
            char* line = static_cast<char*>(utMallocWithCheck(len + 1));
            std::memcpy(line, start, len);
            line[len] = '\0';
            Rect e{0, 0, 0, 0};
            wm_GetTextExtent(w, line, &e);
            utFree(line);
            left = first ? e.left : std::min(left, e.left);
            right = first ? e.right : std::max(right, e.right);
            first = false;
            if (!end)
                break;
            start = end + 1;
        }
    } else {
        Rect e{0, 0, 0, 0};
        wm_GetTextExtent(w, s, &e);
        left = e.left;
        right = e.right;
    }
    *out = Rect{y0, left + x, (n + 1) * ls + y0, right + x};
    wm_SetTextAlignment(w, 0, 3);
}
