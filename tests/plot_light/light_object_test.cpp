// The light object: its records and setters, what a change does to its axes,
// its lifetime, and the records its axes gathers for a Z-buffer drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "axes/axes.h"
#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "figure/displaymgr.h"
#include "figure/figure_support.h"
#include "figure/redraw.h"
#include "include/tqpx_axes.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/ws.h"
#include "plot/light.h"
#include "render/zbuffer/renderbuffer.h"
#include "surface_support.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// `l = light(args...)`; the light made.
GObject* callLight(std::vector<nxArray*> args = {})
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(pxLight, 1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    // The handle is read out of the answer before the array holding it is destroyed. An empty or
    // absent answer gives null, which the tests check before they use the light.
    GObject* l = out[0] && !nxIsEmpty(out[0]) ? handle2pointer(nxGetScalar(out[0])) : nullptr;
    nxDestroyArray(out[0]);
    return l;
}

// The figure and axes pointers stay null until make() or the test itself fills them, and
// axesRedrawn() needs both. Tests that look only at the light's own state skip make() and use the
// default parent axes.
class LightTest : public FigureTest {
protected:
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    void make()
    {
        // The Renderer is named here, so adding or deleting a light cannot switch it. The 120 by
        // 90 size is the one the tests repeat when they create a render buffer of their own.
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 120, 90}), str("Renderer"),
                             str("zbuffer")});
        axes = get_default_parent_axes();
    }
    // Pumps the pending events, then calls the drawnow built-in with no arguments. The tests rely
    // on this leaving the axes clean, so that a later dirty flag comes from the step under test.
    void drawnow()
    {
        for (int i = 0; i < 3; ++i)
            ws_ProcessPendingEvents(-1);
        nxCallGateway(pxDrawnow, 0, nullptr, 0, nullptr);
    }
    // Whether the axes is dirty and its bounds lie in the figure's update region.
    bool axesRedrawn()
    {
        if (!ggo_dirty(axes))
            return false;
        wsRegion* r = gf_UpdateRegion(figure);
        // No update region means nothing is waiting to be redrawn, so a dirty flag alone does not
        // count.
        if (!r)
            return false;
        const Rect b = ggo_bounds(axes);
        const Rect e = ws_RegionBounds(r);
        // The region's bounding box must enclose the axes on all four sides; a partial overlap is
        // not enough. The final width test keeps an axes of zero width from passing as enclosed.
        return e.left <= b.left && e.top <= b.top && e.right >= b.right && e.bottom >= b.bottom &&
               b.right > b.left;
    }
};

TEST_F(LightTest, CreatedWithTheFactoryValuesUnderTheCurrentAxes)
{
    GObject* l = callLight();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(goParentObject(l), get_default_parent_axes());
    EXPECT_EQ(getNumbers(l, "Position"), (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(getNumbers(l, "Color"), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(getText(l, "Style"), "infinite");
    EXPECT_TRUE(ggo_is2D(l));
    // Never drawn, never hit.
    EXPECT_FALSE(GO_OkToRender(l, 0));
    const Rect everything{-10000, -10000, 10000, 10000};
    EXPECT_FALSE(GO_ObjectInRect(l, &everything));
}

// Any single NaN is enough for refusal, and a refused value must leave the whole earlier position
// in place. Infinities are stored as given, since a light may lie in an infinite direction.
TEST_F(LightTest, PositionRefusesNaNAndKeepsInfinities)
{
    GObject* l = callLight({str("Position"), num({0, 2, 3})});
    ASSERT_NE(l, nullptr);
    // The rows put NaN in the middle, in every element and in the last, so a check of the first
    // element alone would fail here.
    for (std::vector<double> bad : {std::vector<double>{1, NAN, 0}, {NAN, NAN, NAN}, {0, 0, NAN}}) {
        EXPECT_EQ(errorOf([&] { GO_Set(l, "Position", num(bad)); }),
                  "Warning: Cannot set elements of light position to NaN");
        EXPECT_EQ(getNumbers(l, "Position"), (std::vector<double>{0, 2, 3}));
    }
    GO_Set(l, "Position", num({kInf, 0, -kInf}));
    EXPECT_EQ(getNumbers(l, "Position"), (std::vector<double>{kInf, 0, -kInf}));
    EXPECT_EQ(errorOf([&] { GO_Set(l, "Position", num({1, 2})); }), "Value must be a 3 element numeric vector");
    // A failed creation leaves no light.
    const int before = goCountLiveChildren(get_default_parent_axes());
    EXPECT_EQ(errorOf([&] { callLight({str("Position"), num({NAN, 0, 0})}); }),
              "Warning: Cannot set elements of light position to NaN");
    EXPECT_EQ(errorOf([&] { callLight({num({1})}); }), "Too many input arguments.");
    // Both failed calls, one with a bad property value and one with a lone number, must leave the
    // axes with as many live children as before.
    EXPECT_EQ(goCountLiveChildren(get_default_parent_axes()), before);
}

TEST_F(LightTest, ChangesRedrawTheAxesAndUnchangedValuesTouchNothing)
{
    make();
    drawnow();
    ASSERT_FALSE(ggo_dirty(axes));
    GObject* l = callLight();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(axesRedrawn()) << "a new light";
    // Each row holds a function rather than an array because setProp destroys the array it is
    // given; the value is made only when its row runs.
    struct Step {
        const char* name;
        std::function<nxArray*()> value;
        bool changes;
    };
    // Rows build on one another. The first of each pair repeats the factory value and must do
    // nothing; the second differs from it, in one element for the vectors. Reordering a pair would
    // turn its unchanged row into a change.
    const Step steps[] = {
        {"Position", [] { return num({1, 0, 1}); }, false},
        {"Position", [] { return num({1, 0, 2}); }, true},
        {"Color", [] { return num({1, 1, 1}); }, false},
        {"Color", [] { return num({1, 0.5, 1}); }, true},
        {"Style", [] { return str("infinite"); }, false},
        {"Style", [] { return str("local"); }, true},
    };
    for (const Step& s : steps) {
        // Drawing before each row clears what the previous row marked; otherwise an unchanged
        // value would seem to redraw the axes.
        drawnow();
        ASSERT_FALSE(ggo_dirty(axes));
        setProp(l, s.name, s.value());
        EXPECT_EQ(axesRedrawn(), s.changes) << s.name;
        // Checked apart from axesRedrawn(), which is also false for a dirty axes outside the
        // update region. An unchanged value must not set the flag at all.
        EXPECT_EQ(ggo_dirty(axes), s.changes) << s.name;
    }
    drawnow();
    oxdDeleteObject(l);
    EXPECT_TRUE(axesRedrawn()) << "a deleted light";
}

TEST_F(LightTest, DeletingAnAxesWithLightsFreesThem)
{
    make();
    for (int k = 0; k < 3; ++k)
        ASSERT_NE(callLight({str("Color"), num({0.5, 0.25, k / 4.0})}), nullptr);
    callSurface({grid(2, 2, {0, 1, 1, 0})});
    drawnow();
    // The surface is there so that the axes gathers its lights: without a lit child the list stays
    // empty. A count of 3 shows that the records are filled when the axes is deleted.
    EXPECT_EQ(get_axis_lightList(axes)->count, 3);
    oxdDeleteObject(axes);   // the sanitizer build reports what leaks
    drawnow();
}

// ---- the records of the axes -------------------------------------------------------------------

TEST_F(LightTest, AxesGathersItsVisibleLightsDividedByTheAspectRatio)
{
    make();
    // Each coordinate is divided by its own ratio: {2, 4, 8} over {1, 2, 4} becomes {2, 2, 2}, and
    // {-1, 1, 2} becomes {-1, 0.5, 0.5}. Unequal ratios reveal swapped axes.
    setProp(axes, "DataAspectRatio", num({1, 2, 4}));
    GObject* a = callLight({str("Position"), num({2, 4, 8}), str("Color"), num({1, 0, 0})});
    GObject* hidden = callLight({str("Position"), num({9, 9, 9}), str("Visible"), str("off")});
    GObject* b = callLight({str("Position"), num({-1, 1, 2}), str("Color"), num({0, 0.5, 1}), str("Style"),
                            str("local")});
    ASSERT_TRUE(a && hidden && b);
    callSurface({grid(2, 2, {0, 1, 1, 0})});
    drawnow();
    ASSERT_EQ(get_axis_numLights(axes), 2);
    const LightList* list = get_axis_lightList(axes);
    ASSERT_EQ(list->count, 2);
    struct Want {
        double x, y, z, r, g, b;
        int local;
    };
    // Sibling order: the newest child first.
    const Want want[2] = {{-1, 0.5, 0.5, 0, 0.5, 1, 1}, {2, 2, 2, 1, 0, 0, 0}};
    // The colour pointer is asserted before it is read. A failure there leaves only this lambda,
    // so the caller goes on to the next record.
    auto expectRecord = [&](const LightSource& s, int k, const std::string& where) {
        EXPECT_DOUBLE_EQ(s.x, want[k].x) << where;
        EXPECT_DOUBLE_EQ(s.y, want[k].y) << where;
        EXPECT_DOUBLE_EQ(s.z, want[k].z) << where;
        ASSERT_NE(s.color, nullptr) << where;
        EXPECT_EQ(get_ColorPtr_rgb(s.color)[0], want[k].r) << where;
        EXPECT_EQ(get_ColorPtr_rgb(s.color)[1], want[k].g) << where;
        EXPECT_EQ(get_ColorPtr_rgb(s.color)[2], want[k].b) << where;
        EXPECT_EQ(s.local, want[k].local) << where;
    };
    for (int k = 0; k < 2; ++k)
        expectRecord(list->lights[k], k, "record " + std::to_string(k));
    // A stored count other than the lights there are: never more records than
    // were made. The records come zeroed, so a record past the filled count
    // still all zero was never written (the hidden light is not in it).
    RenderBuffer* buffer = CreateRgbRenderBuffer(120, 90, figure_get_ColortablePtr(figure));
    buffer->window = gf_window(figure);
    // With two visible lights, a stored count of 3 fills two records, 1 fills only the newest
    // light's, and 2 fills both. The filled count is thus the smaller of the two numbers.
    for (auto [stored, filled] : {std::pair{3, 2}, std::pair{1, 1}, std::pair{2, 2}}) {
        // Overwrites the count the last drawing left, so the direct render call below works from a
        // number that need not match the children.
        set_axis_numLights(axes, stored);
        axes_ZbufferRender(axes, nullptr, buffer);
        const LightList* l = get_axis_lightList(axes);
        ASSERT_EQ(l->count, filled) << stored;
        for (int k = 0; k < filled; ++k)
            expectRecord(l->lights[k], k, "stored " + std::to_string(stored) + ", record " + std::to_string(k));
        // Runs only for the stored count of 3, where it looks at record 2.
        for (int k = filled; k < stored; ++k) {
            const LightSource& s = l->lights[k];
            EXPECT_TRUE(s.x == 0 && s.y == 0 && s.z == 0 && s.color == nullptr && s.local == 0)
                << "stored " << stored << ": record " << k << " past the filled count was written";
        }
    }
    buffer->ops.destroy(buffer);
}

// The light exists and is visible, yet both counts stay 0, because the only surface has its face
// lighting turned off.
TEST_F(LightTest, NoLitChildKeepsTheListEmpty)
{
    make();
    ASSERT_NE(callLight(), nullptr);
    GObject* s = callSurface({grid(2, 2, {0, 1, 1, 0})});
    setProp(s, "FaceLighting", str("none"));
    drawnow();
    EXPECT_EQ(get_axis_numLights(axes), 0);
    EXPECT_EQ(get_axis_lightList(axes)->count, 0);
}

// Each lit child draws with its own material: the strengths seen by the lit slots.
std::vector<double>& seenAmbient()
{
    // Kept in a static because the replacement drawing slot below captures nothing and needs
    // somewhere to put its values.
    static std::vector<double> seen;
    return seen;
}

// Draws two surfaces of different material into a buffer whose triangle slot records values
// instead of drawing. A material shared between children, or left over from the first, would show
// up as repeated numbers.
TEST_F(LightTest, EachChildPassesItsOwnMaterial)
{
    make();
    ASSERT_NE(callLight(), nullptr);
    GObject* s1 = callSurface({grid(2, 2, {0, 1, 1, 0})});
    GObject* s2 = callSurface({grid(2, 2, {0, 1, 1, 0})});
    setProp(s1, "AmbientStrength", num({0.125}));
    setProp(s1, "SpecularExponent", num({3}));
    setProp(s2, "AmbientStrength", num({0.75}));
    setProp(s2, "SpecularExponent", num({20}));
    // Recorded as 0, while the first surface keeps its factory rule, recorded as 2.
    setProp(s2, "BackFaceLighting", str("unlit"));
    drawnow();
    RenderBuffer* buffer = CreateRgbRenderBuffer(120, 90, figure_get_ColortablePtr(figure));
    buffer->window = gf_window(figure);
    // The static outlives a test run, so values from an earlier run in the same process would
    // otherwise come first.
    seenAmbient().clear();
    buffer->ops.litTriangleIndex = [](RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                      double, LitTriangle*, LightingMaterial* m, LightingViewer*, LightList*) {
        seenAmbient().push_back(m->ambientStrength);
        seenAmbient().push_back(m->specularExponent);
        seenAmbient().push_back(m->backFaceLighting);
    };
    set_axis_numLights(axes, 1);
    axes_ZbufferRender(axes, nullptr, buffer);
    buffer->ops.destroy(buffer);
    // Last sibling first (the oldest child, s1), then s2: two triangles each.
    const std::vector<double> want = {0.125, 3, 2, 0.125, 3, 2, 0.75, 20, 0, 0.75, 20, 0};
    // Two surfaces of one cell each give two triangles apiece, and three values per triangle make
    // the twelve numbers expected, in drawing order.
    EXPECT_EQ(seenAmbient(), want);
}

} // namespace
namespace {

TEST_F(LightTest, DeletingTheOnlyLightLetsAnAutomaticFigureChoosePaintersAgain)
{
    // make() is not used because it names a Renderer, and this test needs the figure to choose its
    // own.
    figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 120, 90})});
    axes = get_default_parent_axes();
    callSurface({grid(2, 2, {0, 1, 1, 0})});
    GObject* l = callLight();
    drawnow();
    EXPECT_EQ(getText(figure, "Renderer"), "zbuffer");
    oxdDeleteObject(l);
    // Deletion only marks the axes; the renderer is looked at after the next drawing, when the
    // figure has had the chance to choose again.
    EXPECT_TRUE(ggo_dirty(axes));
    drawnow();
    EXPECT_FALSE(ggo_dirty(axes));
    EXPECT_EQ(getText(figure, "Renderer"), "painters");
}

} // namespace
