// The axes' descendants and decorations in one depth buffer, with children of
// a test class that fill a rectangle at a depth of their own: the background
// behind everything, Layer "top" putting the grid in front and the minor grid
// behind, the box edges at their depths, an invisible axes, erase modes,
// dirty bits; the far faces filled in a perspective view; the lighting
// records.
#include <cmath>

#include "axes/axes_faces.h"
#include "axes/axes_accessors.h"
#include "axes/axes_lighting.h"
#include "axes_zbuffer_support.h"
#include "include/tqpx_axes.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/drawing.h"
#include "recording_buffer.h"
#include "render/zbuffer/zb_triangle.h"
#include "test_errors.h"

namespace {

// Pixels read back as 0xRRGGBB with red in the high byte, so a Color of {0, 0, 1} is expected as
// 0x0000FF and {0, 1, 0} as 0x00FF00.
constexpr long kBlack = 0x000000L;
constexpr long kWhite = 0xFFFFFFL;
constexpr long kRed = 0xFF0000L;

// Both helpers depend on the render data of the axes: call layout() after setting properties and
// before inside() or any read of ard(), or the corners and tick pixels belong to an earlier state.
class AxesZbufferDepth : public AxesZbufferFixture {
public:
    // The inside of the plot box, a few pixels in from its edges.
    Rect inside()
    {
        // Rect takes top, left, bottom, right, and y grows downwards. Corner 0 gives the left and
        // bottom edges, corner 2 the top and corner 4 the right. The inset of 2 to 3 pixels keeps
        // samples and child rectangles off the box edges.
        const AxisBoxCorner* c = ard()->boxCorners;
        return Rect{static_cast<int>(c[2].y) + 3, static_cast<int>(c[0].x) + 3, static_cast<int>(c[0].y) - 2,
                    static_cast<int>(c[4].x) - 2};
    }
    void layout()
    {
        drawnow();   // the render data of the current properties
    }
};

} // namespace

// A larger depth is farther away. The last depth, 2147483647, equals the one the background
// triangles are drawn at, so the child has to win even a tie with the background.
TEST_F(AxesZbufferDepth, BackgroundNeverHidesAChild)
{
    make();
    setProp(axes, "Color", num({0, 0, 1}));
    layout();
    const Rect in = inside();
    for (double depth : {5.0, 1e6, 2147483647.0}) {
        GObject* child = zbTestChild(axes, in, depth, 1, 0, 0);
        drawnow();
        EXPECT_EQ(px((in.left + in.right) / 2, (in.top + in.bottom) / 2), kRed) << depth;
        // inside() starts 3 pixels in from the left and top edges, so going back 2 lands 1 pixel
        // inside the box: outside the child but still on the background.
        EXPECT_EQ(px(in.left - 2, in.top - 2), 0x0000FFL) << "the background around the child";
        // A child left over from an earlier round would be nearer and just as red, and would hide
        // a failure at the next depth.
        HO_Delete(child);
    }
}

TEST_F(AxesZbufferDepth, LayerTopPutsTheGridInFrontAndTheMinorGridBehindTheChildren)
{
    make();
    setProp(axes, "XGrid", str("on"));
    setProp(axes, "GridLineStyle", str("-"));
    setProp(axes, "XMinorGrid", str("on"));
    setProp(axes, "MinorGridLineStyle", str("-"));
    layout();
    const Rect in = inside();
    const NPoints* t = ard()->tickPixels[0];
    const NPoints* m = ard()->minorTickPixels[0];
    // Each tick takes 8 points, so 16 points guarantee a second major tick, whose first point is
    // points[8], and 8 * 12 guarantee twelve minor ticks to search.
    ASSERT_TRUE(t && t->count >= 16 && m && m->count >= 8 * 12);
    const int gridX = t->points[8].h;
    // -1 means not found yet and also keeps the loop running. The column must lie well within the
    // child's rectangle and more than 2 pixels from gridX, so that the major line cannot be
    // mistaken for the minor one.
    int minorX = -1;
    for (int i = 0; 8 * (i + 1) <= m->count && minorX < 0; ++i) {
        const int x = m->points[8 * i].h;
        if (x > in.left + 2 && x < in.right - 2 && std::abs(x - gridX) > 2)
            minorX = x;
    }
    ASSERT_GT(minorX, 0);
    const int row = (in.top + in.bottom) / 2;
    // Without a child both grids show.
    drawnow();
    // Black here proves that both sampled columns really lie on grid lines. Without it, the red
    // expected later could just mean that the sample missed the line.
    ASSERT_EQ(px(gridX, row), kBlack);
    ASSERT_EQ(px(minorX, row), kBlack);
    struct Case {
        const char* layer;
        double depth;
        long grid;
        long minor;
    };
    // The extremes show that drawing order decides, not depth alone: with "top" the grid covers a
    // child as near as 5, while a child at 2147483646, one step in front of the background, still
    // hides the minor grid.
    for (const Case& k : {Case{"top", 5, kBlack, kRed}, Case{"top", 2147483646, kBlack, kRed},
                          Case{"bottom", 5, kRed, kRed}, Case{"bottom", 2147483646, kRed, kRed}}) {
        setProp(axes, "Layer", str(k.layer));
        GObject* child = zbTestChild(axes, in, k.depth, 1, 0, 0);
        drawnow();
        EXPECT_EQ(px(gridX, row), k.grid) << k.layer << " " << k.depth;
        EXPECT_EQ(px(minorX, row), k.minor) << k.layer << " " << k.depth;
        HO_Delete(child);
    }
}

// The same rule as for the test children, checked with a real surface: a flat red 2-by-2 patch at
// z = 0 with no edges, so a black pixel cannot come from the surface's own outline.
TEST_F(AxesZbufferDepth, LayerTopPutsTheGridOverASurfaceAndBottomUnderIt)
{
    make();
    setProp(axes, "XGrid", str("on"));
    setProp(axes, "GridLineStyle", str("-"));
    std::vector<nxArray*> args = {str("Parent"), nxCreateDoubleScalar(axes->header.handle), str("XData"), num({0, 1}),
                                  str("YData"), num({0, 1}), str("ZData"), num({0, 0, 0, 0}, 2), str("FaceColor"),
                                  num({1, 0, 0}), str("EdgeColor"), str("none")};
    nxArray* out[1] = {nullptr};
    nxCallGateway(pxSurface, 1, out, static_cast<int>(args.size()), args.data());
    nxDestroyArray(out[0]);
    // The arguments stay the test's to free after the gateway call, as does the returned handle in
    // out[0].
    for (nxArray* a : args)
        nxDestroyArray(a);
    layout();
    const NPoints* t = ard()->tickPixels[0];
    ASSERT_TRUE(t && t->count >= 16);
    const int gridX = t->points[8].h;
    const Rect in = inside();
    const int row = (in.top + in.bottom) / 2;
    for (const auto& [layer, seen] : {std::pair<const char*, long>{"top", kBlack}, {"bottom", kRed}}) {
        setProp(axes, "Layer", str(layer));
        drawnow();
        EXPECT_EQ(px(gridX, row), seen) << layer;
        EXPECT_EQ(px(gridX + 3, row), kRed) << layer << ": the surface beside the grid line";
    }
}

// With "bottom" a child is compared with the edge by depth; with "top" the edge wins at any depth.
// The two cases at edgeDepth - 10000 differ in the layer alone and expect opposite colours.
TEST_F(AxesZbufferDepth, BoxEdgesLieAtTheirCornersDepthsBeforeTheChildrenAndInFrontAfterThem)
{
    make();
    setProp(axes, "Box", str("on"));
    layout();
    const AxisBoxCorner* c = ard()->boxCorners;
    const int bottomRow = static_cast<int>(c[0].y);
    const NPoints* t = ard()->tickPixels[0];
    ASSERT_TRUE(t && t->count >= 16);
    // A tick mark is black like the edge and would make the sample pass for the wrong reason.
    const int x = (t->points[0].h + t->points[8].h) / 2;   // between two tick marks
    // Both X edges on that row: corners 0-4 and 1-5; the nearer of them decides.
    // (Triangles are pushed back by the buffer's polygon offset, some 1700 here.)
    const double edgeDepth = std::min(std::min(c[0].depth, c[4].depth), std::min(c[1].depth, c[5].depth));
    // The margins of 20000 keep edgeDepth plus or minus 10000 inside the depth range. The step of
    // 10000 is well above the polygon offset: a child at edgeDepth - 10000 ends up near edgeDepth
    // - 8300, still in front.
    ASSERT_GT(edgeDepth, 20000) << "the edges lie behind the near plane";
    ASSERT_LT(edgeDepth, 2147483647.0 - 20000);
    const Rect across{bottomRow - 3, x - 5, bottomRow + 4, x + 5};
    struct Case {
        const char* layer;
        double depth;
        long seen;
    };
    for (const Case& k : {Case{"bottom", edgeDepth + 10000, kBlack}, Case{"bottom", edgeDepth - 10000, kRed},
                          Case{"top", edgeDepth - 10000, kBlack}, Case{"top", 5, kBlack}}) {
        setProp(axes, "Layer", str(k.layer));
        GObject* child = zbTestChild(axes, across, k.depth, 1, 0, 0);
        drawnow();
        EXPECT_EQ(px(x, bottomRow), k.seen) << k.layer << " child at " << k.depth << ", edge at " << edgeDepth;
        // Two rows above the edge the child must show in every case, so a black pixel on the edge
        // row means the edge won and not that the child is missing.
        EXPECT_EQ(px(x, bottomRow - 2), kRed);
        HO_Delete(child);
    }
}

TEST_F(AxesZbufferDepth, InvisibleAxesDrawsItsChildrenOnly)
{
    make();
    // A green figure tells bare figure apart from both the black decorations and a white axes
    // background.
    setProp(figure, "Color", num({0, 1, 0}));
    setProp(axes, "Box", str("on"));
    setProp(axes, "Visible", str("off"));
    layout();
    const Rect in = inside();
    zbTestChild(axes, Rect{in.top, in.left, in.top + 10, in.left + 10}, 1000, 1, 0, 0);
    drawnow();
    const AxisBoxCorner* c = ard()->boxCorners;
    EXPECT_EQ(px(in.left + 5, in.top + 5), kRed);
    EXPECT_EQ(px((in.left + in.right) / 2, (in.top + in.bottom) / 2), 0x00FF00L) << "no background";
    EXPECT_EQ(px((in.left + in.right) / 2, static_cast<int>(c[0].y)), 0x00FF00L) << "no box edge";
    EXPECT_EQ(pixelsOf(kBlack, 0, 0, kWidth - 1, kHeight - 1).size(), 0u) << "no decorations at all";
}

// The child fills the left half and its own child the right half. The right half must be blue in
// every mode, which shows that the walk goes on to the descendants of a child it does not draw.
TEST_F(AxesZbufferDepth, OnlyNormalEraseModeChildrenAppearWhileTheirChildrenAreWalked)
{
    make();
    layout();
    const Rect in = inside();
    const int mid = (in.left + in.right) / 2;
    struct Case {
        int mode;
        const char* name;
    };
    for (const Case& k : {Case{0, "normal"}, Case{1, "background"}, Case{2, "xor"}, Case{3, "none"}}) {
        GObject* child = zbTestChild(axes, Rect{in.top, in.left, in.bottom, mid}, 1000, 1, 0, 0);
        sgo_EraseMode(child, k.mode);
        GObject* grandchild = zbTestChild(child, Rect{in.top, mid, in.bottom, in.right}, 1000, 0, 0, 1);
        // Both start out dirty, so finding them clean after drawnow means that the drawing cleared
        // the bits.
        GO_MarkDirty(child, 1);
        GO_MarkDirty(grandchild, 1);
        drawnow();
        const bool normal = k.mode == 0;
        EXPECT_EQ(px((in.left + mid) / 2, (in.top + in.bottom) / 2), normal ? kRed : kWhite) << k.name;
        EXPECT_EQ(px((mid + in.right) / 2, (in.top + in.bottom) / 2), 0x0000FFL) << k.name << ": the grandchild";
        EXPECT_EQ(zbTestChildren()[child].draws, normal ? 1 : 0) << k.name;
        // The walk clears a drawn child's dirty bit; the in-place pass after
        // the blit draws the others and clears theirs.
        EXPECT_FALSE(ggo_dirty(child)) << k.name;
        EXPECT_FALSE(ggo_dirty(grandchild)) << k.name;
        HO_Delete(child);
    }
}

TEST_F(AxesZbufferDepth, EachChildGetsItsTransformResultOfIndexMinusOne)
{
    make();
    // The two children share rectangle and depth, so only the drawing order can decide the colour
    // of their common pixel.
    GObject* first = zbTestChild(axes, Rect{10, 10, 20, 20}, 1000, 1, 0, 0);
    GObject* second = zbTestChild(axes, Rect{10, 10, 20, 20}, 1000, 0, 0, 1);
    drawnow();
    for (GObject* o : {first, second}) {
        const ZbTestChild& c = zbTestChildren()[o];
        EXPECT_EQ(c.draws, 1);
        EXPECT_EQ(c.transformMode, -1);
        EXPECT_TRUE(c.resultPassedOn);
    }
    // Walked from the last sibling to the first: at equal depth the first child wins.
    const long seen = px(15, 15);
    // The winner is looked up in the child list, so the test does not assume at which end a new
    // child is linked.
    GObject* front = oxiGetObject(oxiGetChildren(axes->oxi));
    EXPECT_EQ(seen, front == first ? kRed : 0x0000FFL);
}

// ---- the far faces of a 3-D box ------------------------------------------------------------------

using AxesZbufferPerspective = AxesZbufferFixture;

TEST_F(AxesZbufferPerspective, FarFacesAreFilledInBothProjections)
{
    make();
    setProp(axes, "Color", num({0, 1, 0}));
    setProp(axes, "View", num({-37.5, 30}));
    for (const char* projection : {"orthographic", "perspective"}) {
        setProp(axes, "Projection", str(projection));
        drawnow();
        dump((std::string("axes_zbuffer_3d_") + projection).c_str());
        AxisRenderData* r = ard();
        const AxisBoxCorner* c = r->boxCorners;
        RenderBuffer* b = CreateRgbRenderBuffer(kWidth, kHeight, figure_get_ColortablePtr(figure));
        b->window = window;
        recordAllSlots(&b->ops);
        recordedCalls().clear();
        // The flag is set to the opposite of what the projection needs, and the clip rectangle
        // below to a tiny one, so a render that leaves either alone fails.
        zbSetPerspectiveFlag(std::string(projection) == "perspective" ? 0 : 1);
        const Rect small{2, 2, 4, 4};
        RenderBufferSetClipRect(b, &small);
        axes_ZbufferRender(axes, nullptr, b);
        EXPECT_EQ(zbPerspectiveFlag(), std::string(projection) == "perspective" ? 1 : 0) << "the flag follows Projection";
        EXPECT_TRUE(b->clip.top == 0 && b->clip.left == 0 && b->clip.bottom == kHeight && b->clip.right == kWidth)
            << "the decorations clip to the whole buffer";
        EXPECT_EQ(wm_GetClipRegion(window), nullptr) << "and to no window region";
        EXPECT_EQ(wm_GetClipRect(window), nullptr);
        // The plain operations go back in before the buffer is destroyed, so the recorder sees the
        // rendering only.
        b->ops = *zbRgbOps();
        b->ops.destroy(b);
        // The background triangles, their corners found by position.
        std::set<int> faces;
        int triangles = 0;
        for (const SlotCall& call : recordedCalls()) {
            // Numbers 0 to 8 are x, y and depth of three vertices. The value at index 10 is 1 for
            // triangles in the axes' green, which singles out the background.
            if (call.slot != slotIndex("triangleRGB") || call.numbers[10] != 1)
                continue;
            ++triangles;
            EXPECT_EQ(call.numbers[2], 2147483647.0);
            std::set<int> corners;
            for (int v = 0; v < 3; ++v)
                for (int k = 0; k < 8; ++k)
                    if (call.numbers[3 * v] == c[k].x && call.numbers[3 * v + 1] == c[k].y)
                        corners.insert(k);
            // A triangle belongs to the face that holds all three of its corners. Two triangles
            // make one face, so the 6 triangles collapse to 3 entries in the set.
            for (int f = 0; f < 6; ++f) {
                int in = 0;
                for (int k : kAxesBoxFaces[f])
                    in += corners.count(k) ? 1 : 0;
                if (in == 3)
                    faces.insert(f);
            }
        }
        EXPECT_EQ(triangles, 6) << projection;
        ASSERT_EQ(faces.size(), 3u) << projection;
        auto meanDepth = [&](int f) {
            double sum = 0;
            for (int k : kAxesBoxFaces[f])
                sum += c[k].depth;
            return sum / 4;
        };
        // Faces pair up as 0 with 2, 1 with 3 and 4 with 5. A filled face must have the greater
        // mean corner depth of its pair.
        const int opposite[6] = {2, 3, 0, 1, 5, 4};
        for (int f : faces)
            EXPECT_GT(meanDepth(f), meanDepth(opposite[f])) << projection << ": face " << f << " is a far face";
        EXPECT_EQ(px(kWidth / 2, kHeight / 2), 0x00FF00L) << projection;
        // The painters drawing of the same axes fills the same faces.
        std::set<int> painted;
        wmSetRecordingForTest(true);
        GO_Render(axes, 0, nullptr, 0);
        wmSetRecordingForTest(false);
        for (int i = 0; i < wmRecordCountForTest(); ++i) {
            const std::string line = wmRecordForTest(i);
            if (line.rfind("wm_PaintPoly", 0) != 0)
                continue;
            for (int f = 0; f < 6; ++f) {
                // The record is compared as text, so the painters drawing must give the corners in
                // the order of kAxesBoxFaces, cut to whole pixels.
                std::string points = "wm_PaintPoly 4";
                for (int k : kAxesBoxFaces[f])
                    points += " " + std::to_string(static_cast<int>(c[k].x)) + "," + std::to_string(static_cast<int>(c[k].y));
                if (line == points)
                    painted.insert(f);
            }
        }
        EXPECT_EQ(painted, faces) << projection;
    }
}

// ---- lighting records -------------------------------------------------------------------------------

using AxesZbufferLighting = AxesZbufferFixture;

// Comparing addresses shows that the accessors hand out the axes' own records and not copies, so a
// write through them changes the axes.
TEST_F(AxesZbufferLighting, AccessorsAnswerTheRecordsOfTheAxes)
{
    make();
    AxesData* d = axesData(axes);
    EXPECT_EQ(get_axis_lightList(axes), &d->lightList);
    EXPECT_EQ(get_axis_lightingViewer(axes), &d->lightingViewer);
    EXPECT_EQ(get_axis_lightingMaterial(axes), &d->lightingMaterial);
    EXPECT_EQ(get_axis_litTriangle(axes), &d->litTriangle);
    EXPECT_EQ(errorOf([&] { get_axis_lightList(figure); }), "Object must be an axes");
}

TEST_F(AxesZbufferLighting, BareLightKeepsAnEmptyListAndNoMaterialIsCopied)
{
    make();
    GObject* light = goBareCreate(LIGHT_object);
    goSetParent(light, axes);
    zbTestChild(axes, Rect{10, 10, 20, 20}, 1000, 1, 0, 0);
    LightingMaterial* m = get_axis_lightingMaterial(axes);
    // Unlikely values serve as markers: if any rendering below copied a material into the record,
    // they would be gone.
    m->lightingMode = 7;
    m->ambientStrength = -5;
    m->specularExponent = -6;
    WarningLog quiet;   // the bare light has no drawing operations of its own
    drawnow();
    EXPECT_EQ(get_axis_numLights(axes), 0) << "no lit children: no lights in effect";
    EXPECT_EQ(get_axis_lightList(axes)->count, 0);
    EXPECT_EQ(get_axis_lightList(axes)->lights, nullptr);
    // Lights said to be in effect, but none that gives a record: the count is what was filled.
    set_axis_numLights(axes, 2);
    RenderBuffer* b = gf_RenderBuffer(figure);
    ASSERT_NE(b, nullptr);
    // Calling the render directly runs it with the forced count of 2, and the list must still end
    // up with 0 entries.
    axes_ZbufferRender(axes, nullptr, b);
    EXPECT_EQ(get_axis_lightList(axes)->count, 0);
    EXPECT_EQ(m->lightingMode, 7);
    EXPECT_EQ(m->ambientStrength, -5);
    EXPECT_EQ(m->specularExponent, -6);
}

TEST_F(AxesZbufferLighting, ViewerHoldsTheViewVectorInAspectScaledSpace)
{
    make();
    setProp(axes, "DataAspectRatio", num({1, 2, 4}));
    setProp(axes, "CameraTarget", num({1, 0, 0}));
    setProp(axes, "CameraPosition", num({3, 4, 8}));
    setProp(axes, "AmbientLightColor", num({0.25, 0.5, 0.75}));
    RenderBuffer* b = CreateRgbRenderBuffer(kWidth, kHeight, figure_get_ColortablePtr(figure));
    b->window = window;
    struct Case {
        const char* projection;
        double x, y, z;
        int local;
    };
    // Orthographic gives position minus target, divided by the aspect ratio: (3-1)/1, (4-0)/2,
    // (8-0)/4 = 2, 2, 2. Perspective gives the scaled position itself, 3/1, 4/2, 8/4 = 3, 2, 2,
    // and sets local.
    for (const Case& k : {Case{"orthographic", 2, 2, 2, 0}, Case{"perspective", 3, 2, 2, 1}}) {
        setProp(axes, "Projection", str(k.projection));
        // This axes has no light object, so the count is forced to 1 before each render.
        set_axis_numLights(axes, 1);
        axes_ZbufferRender(axes, nullptr, b);
        const LightingViewer* v = get_axis_lightingViewer(axes);
        EXPECT_DOUBLE_EQ(v->x, k.x) << k.projection;
        EXPECT_DOUBLE_EQ(v->y, k.y) << k.projection;
        EXPECT_DOUBLE_EQ(v->z, k.z) << k.projection;
        EXPECT_EQ(v->local, k.local) << k.projection;
        ASSERT_NE(v->ambient, nullptr);
        EXPECT_EQ(get_ColorPtr_rgb(v->ambient)[1], 0.5);
    }
    // The viewer follows a new AmbientLightColor (it never keeps the colour replaced).
    setProp(axes, "AmbientLightColor", num({0.5, 0.125, 1}));
    // No render runs between the set and this read, so setting the property must itself update the
    // viewer's colour pointer.
    EXPECT_EQ(get_ColorPtr_rgb(get_axis_lightingViewer(axes)->ambient)[1], 0.125);
    b->ops.destroy(b);
}
