// The fixture of the axes Z-buffer tests: a started library, a 200-by-150
// pixel figure with Renderer "zbuffer" at 96 pixels per inch, white, holding
// one white axes with black axis colours; drawn by `drawnow` and read back
// with redrawSurfacePixel. A child class of the tests' own draws a filled
// rectangle through triangleRGB at a depth each child chooses.
#pragma once

#include <QImage>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "axes/axes_renderdata.h"
#include "axes_support.h"
#include "back_buffer_helpers.h"
#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "figure/renderengine.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "render/zbuffer/renderbuffer.h"

// ---- the test child class ------------------------------------------------------------------------

struct ZbTestChild {
    Rect rect{0, 0, 0, 0};       // pixels covered: top, left, bottom, right (bottom and right excluded)
    double depth = 1000.0;
    double rgb[3] = {1, 0, 0};
    int draws = 0;
    int transformMode = 99;
    bool resultPassedOn = false;
    GOTransformResult* made = nullptr;
};

inline std::map<GObject*, ZbTestChild>& zbTestChildren()
{
    static std::map<GObject*, ZbTestChild> children;
    return children;
}

inline GOTransformResult* zbTestChildTransform(GObject* o, int mode, void*)
{
    ZbTestChild& c = zbTestChildren()[o];
    c.transformMode = mode;
    auto* r = static_cast<GOTransformResult*>(nxCalloc(1, sizeof(GOTransformResult)));
    r->points = nxCalloc(4, sizeof(double));
    c.made = r;
    return r;
}

inline void zbTestChildZbufferRender(GObject* o, GOTransformResult* result, RenderBuffer* b)
{
    ZbTestChild& c = zbTestChildren()[o];
    ++c.draws;
    c.resultPassedOn = result && result == c.made;
    ColorPtr color = create_ColorPtr();
    set_ColorPtr_rgb(color, c.rgb[0], c.rgb[1], c.rgb[2]);
    const double t = c.rect.top, l = c.rect.left, bo = c.rect.bottom, r = c.rect.right;
    const RenderVertex v0{l, t, c.depth}, v1{r, t, c.depth}, v2{r, bo, c.depth}, v3{l, bo, c.depth};
    b->ops.triangleRGB(b, &v0, &v1, &v2, color);
    b->ops.triangleRGB(b, &v0, &v2, &v3, color);
    destroy_ColorPtr(color);
}

inline bool zbTestChildOk(GObject*, int) { return true; }
inline void zbTestChildDestroy(GObject* o) { zbTestChildren().erase(o); }

inline const GOClassFcns* zbTestChildFcns()
{
    static GOClassFcns* t = [] {
        GOClassFcns* t = newClassFcnTable();
        sfn_Transform(t, zbTestChildTransform);
        sfn_ZbufferRender(t, zbTestChildZbufferRender);
        sfn_OkToRender(t, zbTestChildOk);
        sfn_Destroy(t, zbTestChildDestroy);
        return t;
    }();
    return t;
}

// A child of parent covering rect at depth, in a colour.
inline GObject* zbTestChild(GObject* parent, Rect rect, double depth, double r, double g, double b)
{
    GObject* o = goBareCreate(LINE_object);
    sgo_classfcns(o, zbTestChildFcns());
    ZbTestChild& c = zbTestChildren()[o];
    c.rect = rect;
    c.depth = depth;
    c.rgb[0] = r;
    c.rgb[1] = g;
    c.rgb[2] = b;
    goSetParent(o, parent);
    return o;
}

// ---- the fixture ---------------------------------------------------------------------------------------

class AxesZbufferFixture : public AxesTest {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    WindowRecord* window = nullptr;

    void SetUp() override
    {
        AxesTest::SetUp();
        zbTestChildren().clear();
        wsSetScreenPixelsPerInchForTest(96);
    }
    void TearDown() override
    {
        AxesTest::TearDown();
        wmSetScreenDepthForTest(0);
        zbTestChildren().clear();
    }
    // The figure and its axes (call from the test, after any display setting).
    void make(const char* renderer = "zbuffer")
    {
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, kWidth, kHeight}),
                             str("Color"), num({1, 1, 1}), str("Renderer"), str(renderer)});
        axes = callAxes({str("Color"), num({1, 1, 1}), str("XColor"), num({0, 0, 0}), str("YColor"),
                         num({0, 0, 0}), str("ZColor"), num({0, 0, 0})});
        window = gf_window(figure);
        ASSERT_NE(window, nullptr);
    }
    // One redraw (pending events first; the children's draw counts start again).
    void drawnow()
    {
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        for (auto& [object, child] : zbTestChildren())
            child.draws = 0;
        GO_InvalObject(figure);
        nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
    }
    long px(int x, int y) const { return redrawSurfacePixel(window, x, y); }
    AxisRenderData* ard() { return get_axis_ard(axes); }
    Rect plotBox() { return ard()->plotBox; }
    // The pixels of a colour inside a rectangle (right and bottom included).
    std::set<std::pair<int, int>> pixelsOf(long color, int left, int top, int right, int bottom) const
    {
        std::set<std::pair<int, int>> found;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (px(x, y) == color)
                    found.insert({x, y});
        return found;
    }
    void dump(const char* name) const { backbuffer::dump(window, kWidth, kHeight, std::string(name) + ".png"); }
};
