// The axes' texts in the render buffer: each tick label, and the "x 10"
// scale label of a linear axis, as a string bitmap of the figure window drawn
// through the buffer's bumpRGB slot in the axis colour, at the farthest depth.
// A raised exponent is a second bitmap in the exponent font at (x + width of
// the text before it, y - exponent height).
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "axes/axes.h"
#include "axes/axes_layout.h"
#include "axes/axes_renderdata.h"
#include "axes/axes_zbuffer.h"
#include "platform/nx.h"
#include "platform/wm/bump.h"
#include "platform/wm/text.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

bool validPoint(const Point& p) { return !(p.h == -32768 && p.v == -32768); }

int roundInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::lround(v < -1e9 ? -1e9 : (v > 1e9 ? 1e9 : v)));
}

struct BumpDeleter {
    void operator()(Bump* b) const { DestroyBump(b); }
};

// One text at (x, y) (the start of its baseline) in the window's current font.
void drawText(const AxesZbufferPass& p, const char* text, double x, double y, ColorPtr color)
{
    if (!text || !*text)
        return;
    std::unique_ptr<Bump, BumpDeleter> bump(wm_DrawStringIntoBitmap(p.window, text, 0.0));
    if (!bump)
        nxErrMsg(18);
    const RenderVertex at{x, y, kAxesZbufferFarthest};
    p.buffer->ops.bumpRGB(p.buffer, &at, bump.get(), color);
}

// The base in the axes font at (x, y), the exponent raised after it in the
// exponent font.
void drawRaised(const AxesZbufferPass& p, const char* base, const char* exponent, int x, int y, ColorPtr color)
{
    wm_SetWindowFont(p.window, p.data->font);
    const int width = roundInt(wm_StringWidth(p.window, base));
    drawText(p, base, x, y, color);
    wm_SetWindowFont(p.window, p.data->expFont);
    const int height = roundInt(wm_StringHeight(p.window, exponent));
    drawText(p, exponent, x + width, y - height, color);
    wm_SetWindowFont(p.window, p.data->font);
}

void tickLabels(const AxesZbufferPass& p, int a)
{
    const NStrings& labels = p.render->tickLabels[a];
    if (labels.count <= 0 || !labels.strings)
        return;
    const NPoints* t = p.render->tickPixels[a];
    ColorPtr color = p.data->axisColor[a];
    const bool automatic = p.data->tickLabelMode[a] == 1;
    const double low = p.render->renderLimits[a][0], high = p.render->renderLimits[a][1];
    const bool raised =
        p.data->scale[a] == 1 && automatic && (p.data->tickMode[a] == 1 || p.render->exactDecade[a] != 0);
    const char* prefix = low > 0.0 && high > 0.0 ? "10" : (low < 0.0 && high < 0.0 ? "-10" : "--");
    wm_SetWindowFont(p.window, p.data->font);
    for (int j = 0; 8 * (j + 1) <= t->count; ++j) {
        const Point* q = t->points + 8 * j;
        if (!validPoint(q[0]) || !getARDonAxis(p.render, a, q[0].h, q[0].v) || !validPoint(q[6]))
            continue;
        const int at = automatic ? j % labels.count : (p.render->firstTickOffsets[a] + j) % labels.count;
        const char* text = at >= 0 ? labels.strings[at] : nullptr;
        if (!text || !*text)
            continue;
        if (raised)
            drawRaised(p, prefix, text, q[6].h, q[6].v, color);
        else
            drawText(p, text, q[6].h, q[6].v, color);
    }
}

// "x 10" and the exponent, at the position the layout stored.
void scaleLabel(const AxesZbufferPass& p, int a)
{
    const int exponent = p.render->exponents[a];
    if (p.data->scale[a] != 0 || exponent == 0 || p.data->tickLabelMode[a] != 1)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", exponent);
    const int* at = p.render->exponentPositions[a];
    drawRaised(p, "x 10", text, at[0], at[1], p.data->axisColor[a]);
}

} // namespace

void axesZbufferLabels(const AxesZbufferPass& p)
{
    for (int a = 0; a < 3; ++a) {
        if (!p.data->axisColor[a] || p.render->endOn[a] || !axesZbufferAxisHasTicks(p, a))
            continue;
        tickLabels(p, a);
        scaleLabel(p, a);
    }
}
