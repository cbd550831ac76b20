// OkToRender's checks in order, the selection handles, Transform's margins
// and sort keys, the sub-object polygons and the hit tests through the
// triangle list and through the face polygons.
#include <string>

#include "axes/axes_accessors.h"
#include "figure/selection_handles.h"
#include "patch_support.h"
#include "render/painters/painters_item.h"

namespace {

// Takes patches from stored data to pixels and checks what each stage decides. patch_OkToRender
// comes first: it accepts or refuses the patch, sets its sub-object count and builds or drops the
// selection handles. patch_Transform then yields pixel points, bounds and painters sort items, and
// its result feeds patch_GetSubobjPoly and patch_PointInFaces until the test frees it. The last
// test reads the data limits of axes whose XLim is fixed. Vertex numbers in Faces count from 1,
// while faces, points and listed triangles are indexed from 0.
GObject* square(PatchTest* t)
{
    return t->make(num({1, 2, 3, 4}), mat({{10, 10}, {50, 10}, {50, 50}, {10, 50}}));
}

} // namespace

TEST_F(PatchTest, OkToRenderChecksInOrderAndWarnsOnlyWhenAsked)
{
    // Each setup spoils a fresh square of 4 vertices and 1 face, which is where the 4 and the 1 in
    // the messages come from.
    const struct {
        const char* what;
        std::function<void(GObject*)> setup;
        const char* warning;   // null: silent false; "" true
        bool alwaysWarned;
    } rows[] = {
        {"fine", [](GObject*) {}, "", false},
        {"invisible", [](GObject* p) { setArray(p, "Visible", str("off")); }, nullptr, false},
        {"a face names vertex 7 of 4", [](GObject* p) { setArray(p, "Faces", num({1, 2, 7})); },
         "Values in patch Faces must be in [1 : rows(Vertices)] - not rendering", false},
        {"no vertices", [](GObject* p) { setArray(p, "Vertices", nxCreateDoubleMatrix(0, 0)); },
         "Values in patch Faces must be in [1 : rows(Vertices)] - not rendering", false},
        {"no face columns", [](GObject* p) { setArray(p, "Faces", nxCreateDoubleMatrix(1, 0)); }, nullptr, false},
        {"flat without colour data", [](GObject* p) { setArray(p, "FaceColor", str("flat")); },
         "Patch FaceVertexCData of size 0 cannot be used with Flat shading", false},
        {"flat with 5 rows",
         [](GObject* p) {
             // Five rows fit none of the accepted lengths: 1, 4 for the vertices, or 1 for the
             // faces.
             setArray(p, "FaceColor", str("flat"));
             setArray(p, "FaceVertexCData", num({1, 2, 3, 4, 5}, 5));
         },
         "Patch FaceVertexCData length (5) must equal 1, Vertices length (4), or Faces length (1) for flat FaceColor",
         false},
        {"RGB in painters",
         [](GObject* p) {
             // A single row of three values is one RGB colour. The renderer belongs to the figure,
             // so it outlives this patch and has to be put back after the row.
             setArray(p, "FaceVertexCData", num({1, 0, 0}));
             setArray(get_parent_figure(p), "Renderer", str("painters"));
         },
         "RGB color data not yet supported in Painter's mode", true},
        {"interp without per-vertex colours", [](GObject* p) { setArray(p, "EdgeColor", str("interp")); },
         "Color Data is not set for Interpolated shading", false},
        {"flat edges without per-vertex colours",
         [](GObject* p) {
             // A single value is an accepted length for a flat FaceColor, but flat edges need one
             // row per vertex, so 1 against 4 is refused.
             setArray(p, "EdgeColor", str("flat"));
             setArray(p, "FaceVertexCData", num({1}));
         },
         "Patch FaceVertexCData length (1) must equal Vertices length (4) for flat EdgeColor", false},
        {"flat alpha without alpha data", [](GObject* p) { setArray(p, "FaceAlpha", str("flat")); },
         "Patch FaceVertexAlphaData of size 0 cannot be used with Flat Alpha.", false},
        {"flat alpha with 3 rows",
         [](GObject* p) {
             // The second argument makes this a 3-by-1 column. Three values match neither 1, nor 4
             // vertices, nor 1 face.
             setArray(p, "EdgeAlpha", str("flat"));
             setArray(p, "FaceVertexAlphaData", num({1, 1, 1}, 3));
         },
         "Patch FaceVertexAlphaData length (3) must equal 1, Verticies length (4), or Faces length (1) for flat Alpha.",
         false},
        {"interp alpha", [](GObject* p) { setArray(p, "FaceAlpha", str("interp")); },
         "Alpha Data is not set for Interpolated shading", false},
        {"flat marker faces", [](GObject* p) { setArray(p, "MarkerFaceColor", str("flat")); },
         "Color Data is not set for marker flat coloring", false},
        {"lights without normals of the right size",
         [](GObject* p) {
             // The light count is kept on the axes, not on the patch. With a light present, the
             // 1-by-3 normals are measured against the 4-by-3 that four vertices need.
             set_axis_numLights(goParentObject(p), 1);
             setArray(p, "VertexNormals", mat({{0, 0, 1}}));
         },
         "size(VertexNormals) must equal rows(vertices) x 3 ", false},
        {"lights with fitting normals",
         [](GObject* p) {
             set_axis_numLights(goParentObject(p), 1);
             setArray(p, "VertexNormals", mat({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}));
         },
         "", false},
        // Only the first failing check speaks.
        {"two failures",
         [](GObject* p) {
             // Either setting fails by itself in an earlier row. Expecting the FaceColor text here
             // fixes the order: the face check runs before the edge check.
             setArray(p, "FaceColor", str("flat"));
             setArray(p, "EdgeColor", str("interp"));
         },
         "Patch FaceVertexCData of size 0 cannot be used with Flat shading", false},
    };
    for (const auto& r : rows) {
        // Both values of warn give the same verdict; only the message may differ, and a row marked
        // alwaysWarned must speak even with warn 0.
        for (int warn = 0; warn <= 1; ++warn) {
            GObject* p = square(this);
            r.setup(p);
            // 99 is a deliberately wrong count, so finding 1 after a successful call proves that
            // the call itself wrote it.
            sgo_subobjcount(p, 99);
            WarningLog log;
            const bool ok = patch_OkToRender(p, warn);
            // The null test must come first, because the second half dereferences the pointer.
            // Only the empty text means success.
            const bool wantOk = r.warning && !*r.warning;
            EXPECT_EQ(ok, wantOk) << r.what;
            if (wantOk) {
                EXPECT_EQ(ggo_subobjcount(p), 1) << r.what;
                EXPECT_TRUE(log.texts.empty()) << r.what;
            } else if (r.warning && (warn || r.alwaysWarned)) {
                // The whole list is compared, so a second warning from a later check would fail
                // the row too.
                EXPECT_EQ(log.texts, (std::vector<std::string>{r.warning})) << r.what << " warn " << warn;
            } else {
                EXPECT_TRUE(log.texts.empty()) << r.what << " warn " << warn;
            }
            // The axes and the figure are shared by all rows, so lights and renderer go back to
            // their plain state before the next patch is made.
            set_axis_numLights(axes, 0);
            setArray(figure, "Renderer", str("zbuffer"));
            oxdDeleteObject(p);
        }
    }
}

TEST_F(PatchTest, SelectionHandlesSampleSmallPatchesAndVisitVerticesOfLargeOnes)
{
    // Vertex k sits at (k, k mod 7). The x values all differ, so no two vertices coincide unless
    // onePoint puts them all at (5, 5).
    auto ring = [](int n, bool onePoint) {
        std::vector<std::vector<double>> v;
        for (int k = 0; k < n; ++k)
            v.push_back(onePoint ? std::vector<double>{5, 5} : std::vector<double>{double(k), double(k % 7)});
        return v;
    };
    // Builds one face row of n columns: the numbers 1 to used, then NaN. With n = 40 and used = 25
    // that is 1 to 25 followed by 15 NaN.
    auto faces = [](int n, int used) {
        std::vector<double> f;
        for (int k = 0; k < used; ++k)
            f.push_back(k + 1);
        for (int k = used; k < n; ++k)
            f.push_back(kNaN);
        return f;
    };
    // The first row names only 3 of its 10 vertices and still expects 10 handles, while 25 named
    // out of 40 give 25. The size at which the rule changes is not pinned here, only that it lies
    // between these two.
    const struct {
        const char* what;
        int vertices;
        int used;   // vertices the face names
        bool onePoint;
        int handles;
    } rows[] = {
        {"10 vertices: every row", 10, 3, false, 10},
        {"40 vertices: the distinct referenced ones", 40, 25, false, 25},
        {"all at one point: none", 40, 40, true, 0},
    };
    for (const auto& r : rows) {
        GObject* p = make(num(faces(r.vertices, r.used)), mat(ring(r.vertices, r.onePoint)));
        setArray(p, "Selected", str("on"));
        ASSERT_TRUE(patch_OkToRender(p, 0)) << r.what;
        SelectionHandles* h = ggo_selectionhandles(p);
        // The handle object is expected even when all vertices coincide; it then exists with a
        // count of 0.
        ASSERT_NE(h, nullptr) << r.what;
        EXPECT_EQ(h->count, r.handles) << r.what;
        // Switching Selected off is followed by another patch_OkToRender, and only after that call
        // are the handles expected to be gone. Its return value does not matter here.
        setArray(p, "Selected", str("off"));
        patch_OkToRender(p, 0);
        EXPECT_EQ(ggo_selectionhandles(p), nullptr) << r.what;
    }
}

TEST_F(PatchTest, TransformGivesMarginsAndOneSortItemPerFace)
{
    // Face 1 is a triangle padded to four columns and face 2 uses all four vertices, so the two
    // faces have different rightmost points.
    GObject* p = make(mat({{1, 2, 3, kNaN}, {4, 3, 2, 1}}), mat({{10, 10}, {50, 10}, {50, 50}, {90, 50}}));
    // Marker and line width contribute separately and add up: the marker alone gives 9, the
    // 2-point line alone 3, both together 12.
    const struct {
        const char* marker;
        double markerSize, lineWidth;
        int margin;
    } margins[] = {{"none", 6, 0.5, 0}, {"o", 6, 0.5, 9}, {"none", 6, 2, 3}, {"o", 6, 2, 12}};
    // One slot per face; patch_Transform fills the caller's array, so it must hold as many items
    // as the patch has faces.
    PaintersItem items[2];
    for (const auto& m : margins) {
        setArray(p, "Marker", str(m.marker));
        setArray(p, "MarkerSize", num({m.markerSize}));
        setArray(p, "LineWidth", num({m.lineWidth}));
        GOTransformResult* result = patch_Transform(p, 7, items);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(patchData(p)->boundsMargin, m.margin) << m.marker << " " << m.lineWidth;
        const Rect b = ggo_bounds(p);
        int x0, y0;
        const auto* points = static_cast<const PixelPoint*>(result->points);
        x0 = static_cast<int>(std::floor(points[0].x));
        // Vertex 3 has the largest data y, 50, and so the smallest pixel y, since pixel rows count
        // downwards. It therefore marks the top of the bounds.
        y0 = static_cast<int>(std::floor(points[2].y));
        EXPECT_NEAR(b.left, x0 - m.margin, 1.0) << m.marker;
        EXPECT_NEAR(b.top, y0 - m.margin, 1.0) << m.marker;
        // Keys: the largest device x of each face up to its first NaN.
        EXPECT_EQ(items[0].object, 7);
        EXPECT_EQ(items[0].subobject, 0);
        EXPECT_EQ(items[1].subobject, 1);
        // Face 1 reaches data x 50 at vertex 2, face 2 reaches 90 at vertex 4. The comparison is
        // exact, so a key is the unrounded pixel x.
        EXPECT_EQ(items[0].key, points[1].x);
        EXPECT_EQ(items[1].key, points[3].x);
        // The polygon of face 1 has 3 points, not 4, because the NaN column ends it. It is freed
        // separately from the transform result.
        SubobjPoly* poly = patch_GetSubobjPoly(p, 0, result);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->count, 3);
        freeSubobjPoly(poly);
        GO_FreeTransformResult(result);
    }
}

TEST_F(PatchTest, HitsThroughTrianglesOrFacePolygons)
{
    // Two squares side by side; Faces NaN-padded after a triangle.
    GObject* p = make(mat({{1, 2, 5, kNaN}, {2, 3, 4, 5}}),
                      mat({{10, 10}, {50, 10}, {90, 10}, {90, 50}, {50, 50}}));
    // Null in place of the item array asks for the transform alone, without sort items.
    GOTransformResult* result = patch_Transform(p, 0, nullptr);
    ASSERT_NE(result, nullptr);
    int x, y;
    // Converts a data position to whole pixels and leaves it in x and y, which the following hit
    // test reads.
    auto pixel = [&](double dx, double dy) {
        PixelPoint q{};
        gs_data_to_pixel(&dx, &dy, nullptr, axes, &q, 1);
        x = static_cast<int>(std::trunc(q.x));
        y = static_cast<int>(std::trunc(q.y));
    };
    // Without a triangle list: the face polygons (the triangle ends at NaN).
    pixel(20, 15);
    EXPECT_TRUE(patch_PointInFaces(p, result, x, y));
    pixel(20, 40);   // beyond the triangle's hypotenuse, left of the square
    EXPECT_FALSE(patch_PointInFaces(p, result, x, y));
    pixel(70, 30);
    EXPECT_TRUE(patch_PointInFaces(p, result, x, y));
    // A triangle list, when present, decides instead.
    PatchClassData* d = patchData(p);
    // The array is handed over to the patch's class data and not freed here. Its entries count
    // from 0, so 1, 2, 3 are the corners (50,10), (90,10) and (90,50).
    d->triangles = static_cast<int32_t*>(utMalloc(3 * sizeof(int32_t)));
    d->triangles[0] = 1;
    d->triangles[1] = 2;
    d->triangles[2] = 3;
    // Counts triangles, not indices: one triangle stands for three entries.
    d->triangleCount = 1;
    // The listed triangle's slanted side is y = x - 40, which is 20 at x = 60, so y = 40 lies
    // outside although the square of face 2 contains the point.
    pixel(60, 40);   // inside the square, outside the listed triangle
    EXPECT_FALSE(patch_PointInFaces(p, result, x, y));
    pixel(85, 20);
    EXPECT_TRUE(patch_PointInFaces(p, result, x, y));
    const auto* points = static_cast<const PixelPoint*>(result->points);
    // A hit also stores a depth on the patch: the mean of the three corner depths of the triangle
    // that was hit.
    EXPECT_DOUBLE_EQ(ggo_hitdepth(p), (points[1].depth + points[2].depth + points[3].depth) / 3.0);
    GO_FreeTransformResult(result);
}

// With XLim fixed to [0 1], the automatic YLim (and ZLim) cover only the parts
// of the faces' closed outlines with x in [0, 1]. The triangle (0,0) (2,10)
// (0,2) leaves x = 1 at y = 5 and comes back at y = 6.
TEST_F(PatchTest, FixedXLimitsConstrainTheAutomaticLimitsOverClosedFaces)
{
    struct Row {
        const char* name;
        std::vector<std::vector<double>> faces, vertices;
        std::vector<double> ylim, zlim;
    };
    // For z, the edge to (2,10,20) has z = 10 at x = 1 and the edge back to (0,2,4) has 12 there,
    // hence [0, 12]. The unnamed vertex at x = 0.5 lies inside the limits, yet its y of 100 must
    // not count.
    const Row rows[] = {
        {"a triangle", {{1, 2, 3}}, {{0, 0}, {2, 10}, {0, 2}}, {0, 6}, {}},
        {"a NaN-padded face", {{1, 2, 3, kNaN}}, {{0, 0}, {2, 10}, {0, 2}}, {0, 6}, {}},
        {"a vertex no face names", {{1, 2, 3}}, {{0, 0}, {2, 10}, {0, 2}, {0.5, 100}}, {0, 6}, {}},
        {"two faces", {{1, 2, 3}, {4, 5, 6}}, {{0, 0}, {2, 10}, {0, 2}, {0.5, -4}, {0.6, -4}, {3, -4}}, {-4, 6}, {}},
        {"z follows the same outline", {{1, 2, 3}}, {{0, 0, 0}, {2, 10, 20}, {0, 2, 4}}, {0, 6}, {0, 12}},
    };
    for (const Row& r : rows) {
        GObject* a = callAxes({str("XLim"), num({0, 1})});
        GObject* p = make(mat(r.faces), mat(r.vertices));
        ASSERT_EQ(goParentObject(p), a) << r.name;
        // The extents the limits are made from.
        nxDestroyArray(GO_Get(a, "YLim"));
        // Holds minimum and maximum in pairs: y at 2 and 3, z at 4 and 5. The YLim read just
        // before is made for its effect, and its value is thrown away.
        const double* e = ggo_datalimits(a);
        EXPECT_EQ((std::vector<double>{e[2], e[3]}), r.ylim) << r.name;
        if (!r.zlim.empty()) {
            EXPECT_EQ((std::vector<double>{e[4], e[5]}), r.zlim) << r.name;
        }
        // Free x: the whole patch.
        setArray(a, "XLimMode", str("auto"));
        nxDestroyArray(GO_Get(a, "YLim"));
        // The vertex at x = 2 counts again, so the largest y is 10. In the row with an unnamed
        // vertex, its 100 stays out even now.
        EXPECT_EQ(ggo_datalimits(a)[3], 10) << r.name;
        oxdDeleteObject(a);
    }
}
