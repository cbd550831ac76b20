// What the drawing of a surface relies on: OkToRender's checks with their
// warnings, the Transform's device points, colormap indices and sort items,
// sub-object polygons, hit tests, selection handles, normals, and the
// renderer a scene of surfaces calls for.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "axes/axes_accessors.h"
#include "axes/axes_pixels.h"
#include "figure/displaymgr.h"
#include "figure/renderengine.h"
#include "figure/selection_handles.h"
#include "include/tqpx_figure.h"
#include "objects/objservices.h"
#include "render/painters/painters_item.h"
#include "render/painters/painters_sort.h"
#include "surface_support.h"

namespace {

GObject* axesOf(GObject* s) { return goParentObject(s); }
// A surface's parent is its axes and the axes' parent is the figure, so two steps up reach the
// object that holds the Renderer property.
GObject* figureOf(GObject* s) { return goParentObject(goParentObject(s)); }

// ---- OkToRender ---------------------------------------------------------------------------------------

struct OkRow {
    const char* what;
    // Changes a freshly made default surface, which would otherwise pass, so that a single rule
    // decides the row.
    std::function<void(GObject*)> setup;
    const char* warning;   // null: false without a warning
};

// Runs every row twice, with warn 0 and 1. The result must be false both times, and the text must
// appear only with warn 1 and only for rows that have one.
TEST_F(SurfaceTest, OkToRenderChecksInOrderWarningOnlyWhenAsked)
{
    const OkRow rows[] = {
        {"empty ZData", [](GObject* s) { setProp(s, "ZData", nxCreateDoubleMatrix(0, 3)); }, nullptr},
        {"empty CData", [](GObject* s) { setProp(s, "CData", nxCreateDoubleMatrix(0, 0)); }, nullptr},
        {"invisible", [](GObject* s) { setProp(s, "Visible", str("off")); }, nullptr},
        {"dimensions", [](GObject* s) { setProp(s, "XData", grid(1, 2, {1, 2})); },
         "Matrix dimensions must agree, not rendering mesh"},
        {"dimensions of YData", [](GObject* s) { setProp(s, "YData", grid(3, 2, {})); },
         "Matrix dimensions must agree, not rendering mesh"},
        {"vector Z",
         [](GObject* s) {
             // All four arrays are set so that their sizes agree (X and Z 1-by-3, Y one value, C
             // 1-by-3). The dimension check then has nothing to object to and the check for a
             // vector Z is reached.
             setProp(s, "XData", grid(1, 3, {1, 2, 3}));
             setProp(s, "YData", num({1}));
             setProp(s, "ZData", grid(1, 3, {1, 2, 3}));
             setProp(s, "CData", grid(1, 3, {1, 2, 3}));
         },
         "Z must not be a scalar or vector, not rendering surface"},
        {"uint8 flat", [](GObject* s) { setProp(s, "CData", filled({3, 3}, 1.0, nxUINT8_CLASS)); },
         "CData must be double or float unless it is used only as a texture data"},
        {"int16 texture",
         [](GObject* s) {
             setProp(s, "FaceColor", str("texturemap"));
             // Edges must be off as well: a flat or interp colour in either FaceColor or EdgeColor
             // makes the class rule answer with its other message.
             setProp(s, "EdgeColor", str("none"));
             setProp(s, "CData", filled({3, 3}, 1.0, nxINT16_CLASS));
         },
         "CData must be double, float, or uint8."},
        {"interp colours", [](GObject* s) {
             setProp(s, "FaceColor", str("interp"));
             // A 2-by-2 CData is enough for flat faces of a 3-by-3 surface, one value per
             // quadrilateral, but interpolation needs a value at each of the nine vertices.
             setProp(s, "CData", grid(2, 2, {}));
         },
         "size(CData) must equal size(ZData) for interpolated shading"},
        {"interp alpha", [](GObject* s) { setProp(s, "EdgeAlpha", str("interp")); },
         "size(AlphaData) must equal size(ZData) for interpolated alpha"},
        {"marker flat",
         [](GObject* s) {
             // Flat faces accept this 2-by-2 CData, but markers sit on the vertices, so the marker
             // check wants the full 3-by-3 size.
             setProp(s, "CData", grid(2, 2, {}));
             setProp(s, "Marker", str("o"));
             setProp(s, "MarkerFaceColor", str("flat"));
         },
         "size(CData) must equal size(ZData) for marker flat coloring"},
        {"marker auto with flat edges",
         [](GObject* s) {
             setProp(s, "CData", grid(2, 2, {}));
             setProp(s, "Marker", str("x"));
             // The marker colours are left at their defaults here. It is the flat EdgeColor that
             // brings in the need for one CData value per vertex.
             setProp(s, "EdgeColor", str("flat"));
         },
         "size(CData) must equal size(ZData) for marker flat coloring"},
        {"flat colours", [](GObject* s) { setProp(s, "CData", grid(1, 1, {2})); },
         "size(CData) must equal size(ZData) or size(ZData)-1 for flat shading"},
        {"flat alpha", [](GObject* s) { setProp(s, "FaceAlpha", str("flat")); },
         "size(AlphaData) must equal size(ZData) or size(ZData)-1 for flat alpha"},
        {"texture alpha without texture colour", [](GObject* s) { setProp(s, "FaceAlpha", str("texturemap")); },
         "FaceAlpha Texture is only possible if FaceColor is Texture and if size(AlphaData) equals size(CData)"},
        {"texture colour with interp alpha",
         [](GObject* s) {
             // AlphaData gets ZData's size so that the size rule for interpolated alpha is met.
             // What remains wrong is the pairing of a texture colour with an alpha that is not a
             // texture.
             setProp(s, "AlphaData", grid(3, 3, {}));
             setProp(s, "FaceColor", str("texturemap"));
             setProp(s, "FaceAlpha", str("interp"));
         },
         "FaceAlpha Texture is only possible if FaceColor is Texture and if size(AlphaData) equals size(CData)"},
        {"RGB in painters",
         [](GObject* s) {
             // The first two dimensions match ZData, so the sizes are in order and the row turns
             // on the third dimension together with the painters renderer.
             setProp(s, "CData", filled({3, 3, 3}, 0.5));
             setProp(figureOf(s), "Renderer", str("painters"));
         },
         "RGB CData not yet supported in Painter's mode"},
        {"normals of two dimensions",
         [](GObject* s) {
             // The light count is written straight to the axes, so the rows on normals need no
             // light object.
             set_axis_numLights(axesOf(s), 1);
             // A 9-by-3 array holds 27 values, as many as the expected 3-by-3-by-3, so only the
             // number of dimensions is wrong.
             setProp(s, "VertexNormals", grid(9, 3, {}));
         },
         "The number of dimensions for VertexNormals must be 3 "},
        {"normals of another size",
         [](GObject* s) {
             set_axis_numLights(axesOf(s), 1);
             // Three dimensions this time, but the second is 2 where ZData has 3 columns.
             setProp(s, "VertexNormals", filled({3, 2, 3}, 1.0));
         },
         "size(VertexNormals) must equal size(ZData)x 3 "},
        {"face normals of three dimensions",
         [](GObject* s) {
             set_axis_numLights(axesOf(s), 1);
             // Vertex normals of the right shape let the checks on them pass, so that the face
             // normals set below are what gets refused.
             setProp(s, "VertexNormals", filled({3, 3, 3}, 1.0));
             nxArray* f = filled({8, 3, 2}, 1.0);
             sgo_FaceNormals(s, f);
             nxDestroyArray(f);
         },
         "The number of dimensions for FaceNormals must be 2 "},
        {"face normals of another size",
         [](GObject* s) {
             set_axis_numLights(axesOf(s), 1);
             // Computing first gives vertex normals that fit. The face normals are then replaced
             // by 7 rows, where a 3-by-3 surface needs 2 * 2 * 2 = 8.
             surface_ComputeNormals(s);
             nxArray* f = filled({7, 3}, 1.0);
             sgo_FaceNormals(s, f);
             nxDestroyArray(f);
         },
         "size(FaceNormals) must equal 2(m-1)(n-1) x 3"},
    };
    for (const OkRow& r : rows) {
        SCOPED_TRACE(r.what);
        for (int warn = 0; warn <= 1; ++warn) {
            // Each pass needs its own surface, because the setup's changes stay on the object.
            GObject* s = callSurface();
            r.setup(s);
            // Created after the setup, so that the log is about the check itself and not about the
            // property changes before it.
            WarningLog log;
            EXPECT_FALSE(surface_OkToRender(s, warn));
            if (warn && r.warning) {
                // Exactly one text: the check stops at the first rule that fails, even where a
                // setup would break a later one too.
                ASSERT_EQ(log.texts.size(), 1u);
                EXPECT_EQ(log.texts[0], r.warning);
            } else {
                EXPECT_TRUE(log.texts.empty());
            }
            oxdDeleteObject(s);
        }
    }
}

TEST_F(SurfaceTest, OkToRenderPassesGoodSurfaces)
{
    const std::function<void(GObject*)> rows[] = {
        [](GObject*) {},
        [](GObject* s) { setProp(s, "CData", grid(2, 2, {1, 2, 3, 4})); },   // one row and column fewer
        [](GObject* s) {
            // The usual vector form: X is a row with one value per column of Z, Y a column with
            // one value per row of Z.
            setProp(s, "XData", grid(1, 3, {1, 2, 3}));
            setProp(s, "YData", grid(3, 1, {1, 2, 3}));
        },
        [](GObject* s) {
            setProp(s, "XData", grid(3, 1, {1, 2, 3}));   // a column of n values
            setProp(s, "YData", grid(1, 3, {1, 2, 3}));   // a row of m values
        },
        [](GObject* s) {   // uint8 used only as a texture
            setProp(s, "FaceColor", str("texturemap"));
            setProp(s, "EdgeColor", str("none"));
            // The 5-by-7 size has no relation to the 3-by-3 ZData. A texture is stretched over the
            // surface, so its size is free.
            setProp(s, "CData", filled({5, 7}, 3.0, nxUINT8_CLASS));
        },
        [](GObject* s) {
            setProp(s, "FaceColor", str("texturemap"));
            setProp(s, "FaceAlpha", str("texturemap"));
            setProp(s, "CData", grid(4, 6, {}));
            // Texture alpha must have the size of CData, not of ZData; both are 4-by-6 here.
            setProp(s, "AlphaData", grid(4, 6, {}));
        },
        [](GObject* s) {
            set_axis_numLights(axesOf(s), 1);   // normals computed on demand
        },
    };
    // Counts the rows only to name the failing one, since the setups carry no text.
    int row = 0;
    for (const auto& setup : rows) {
        GObject* s = callSurface();
        setup(s);
        WarningLog log;
        EXPECT_TRUE(surface_OkToRender(s, 1)) << row;
        EXPECT_TRUE(log.texts.empty()) << row;
        oxdDeleteObject(s);
        ++row;
    }
}

TEST(SurfaceCDataClass, RuleOfTheClassIds)
{
    const char* const kFlat = "CData must be double or float unless it is used only as a texture data";
    const char* const kAny = "CData must be double, float, or uint8.";
    const struct {
        // Raw class numbers, so that the rule can be tried without building arrays. Number 0
        // passes only when empty, 7 fails even when empty, and 9 fails for flat use but passes as
        // a texture, empty or not.
        int id;
        bool empty;
        const char* flat;      // FaceColor or EdgeColor flat or interp
        const char* texture;   // neither
    } rows[] = {
        {0, true, nullptr, nullptr}, {0, false, kFlat, kAny},      {5, true, nullptr, nullptr},
        {5, false, nullptr, nullptr}, {6, true, nullptr, nullptr}, {6, false, nullptr, nullptr},
        {7, true, kAny, kAny},       {7, false, kAny, kAny},       {9, true, kFlat, nullptr},
        {9, false, kFlat, nullptr},
    };
    // The rule returns a null pointer when the class passes. Building a std::string from null is
    // undefined, so null becomes a readable word that can also be compared and printed.
    auto text = [](const char* t) { return std::string(t ? t : "(passes)"); };
    for (const auto& r : rows) {
        EXPECT_EQ(text(surfaceCDataClassMessage(r.id, r.empty, true)), text(r.flat)) << r.id << " " << r.empty;
        EXPECT_EQ(text(surfaceCDataClassMessage(r.id, r.empty, false)), text(r.texture)) << r.id << " " << r.empty;
    }
}

TEST_F(SurfaceTest, CDataClassRuleOnRealArrays)
{
    // The same rule reached through surface_OkToRender, with CData of the classes as the array
    // library makes them.
    const struct {
        nxClassID id;
        bool flat;
        const char* warning;
    } rows[] = {
        {nxSINGLE_CLASS, true, "CData must be double, float, or uint8."},
        {nxSINGLE_CLASS, false, "CData must be double, float, or uint8."},
        {nxUINT8_CLASS, true, "CData must be double or float unless it is used only as a texture data"},
        {nxUINT8_CLASS, false, nullptr},
        {nxDOUBLE_CLASS, true, nullptr},
        {nxDOUBLE_CLASS, false, nullptr},
    };
    for (const auto& r : rows) {
        GObject* s = callSurface();
        setProp(s, "CData", filled({3, 3}, 1.0, r.id));
        // Both properties have to leave flat colouring; one of them alone would still ask for the
        // stricter rule.
        if (!r.flat) {
            setProp(s, "FaceColor", str("texturemap"));
            setProp(s, "EdgeColor", str("none"));
        }
        WarningLog log;
        EXPECT_EQ(surface_OkToRender(s, 1), r.warning == nullptr) << r.id << r.flat;
        // The log is empty when the surface passes, and indexing an empty vector is undefined,
        // hence the test before texts[0].
        EXPECT_EQ(log.texts.empty() ? std::string() : log.texts[0], r.warning ? r.warning : "") << r.id;
        oxdDeleteObject(s);
    }
}

// ---- sub-object polygons ------------------------------------------------------------------------------------

TEST(SurfacePolygons, DropDuplicateVertices)
{
    const struct {
        double p[3][3];
        // Corners left after the drop. Two corners count as one only when x, y and z all agree:
        // the last row differs in depth alone and keeps its three.
        int count;
        double second[3];   // corner 1 after the drop
    } rows[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3, {1, 0, 0}},   // none
        {{{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}, 2, {0, 1, 0}},   // a: corner 2 moves into place 1
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 2, {1, 0, 0}},   // b
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 2, {1, 0, 0}},   // c
        {{{2, 2, 5}, {2, 2, 5}, {2, 2, 5}}, 1, {2, 2, 5}},   // a and c
        {{{0, 0, 1}, {0, 0, 2}, {0, 1, 0}}, 3, {0, 0, 2}},   // equal x and y, other depth
    };
    for (const auto& r : rows) {
        SubobjPoly* poly = newSubobjPoly(3);
        for (int t = 0; t < 3; ++t) {
            poly->x[t] = r.p[t][0];
            poly->y[t] = r.p[t][1];
            poly->z[t] = r.p[t][2];
        }
        surface_DropDuplicateVertices(poly);
        EXPECT_EQ(poly->count, r.count);
        // With a single corner left there is no corner 1 to compare, so the fifth row checks the
        // count only.
        if (r.count >= 2) {
            EXPECT_EQ(poly->x[1], r.second[0]);
            EXPECT_EQ(poly->y[1], r.second[1]);
            EXPECT_EQ(poly->z[1], r.second[2]);
        }
        freeSubobjPoly(poly);
    }
}

// ---- Transform ----------------------------------------------------------------------------------------------

// A 3-by-4 surface whose CData (direct) holds 1..12 column by column.
GObject* gridSurface()
{
    std::vector<double> z(12), c(12);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            // Values are laid out row by row for grid(), hence i * 4 + j with four columns.
            z[i * 4 + j] = 0.1 * (i + j);
            // Row 2, column 1 gets 1 + 2 + 3 = 6, which is the sixth value when the 3-by-4 array
            // is read down its columns.
            c[i * 4 + j] = 1 + i + 3 * j;   // row-major values of the column-major order 1..12
        }
    GObject* s = callSurface({grid(3, 4, z), grid(3, 4, c), str("CDataMapping"), str("direct")});
    return s;
}

TEST_F(SurfaceTest, TransformGivesRowMajorColormapIndicesAndSortKeys)
{
    GObject* s = gridSurface();
    // Two triangles for each of the (3 - 1) * (4 - 1) = 6 quadrilaterals make 12 items. The caller
    // provides the room and Transform fills it.
    PaintersItem items[12];
    GOTransformResult* result = surface_Transform(s, 7, items);
    ASSERT_NE(result, nullptr);
    // This flag tells which type result->values has. It must be 0 before the values are read as
    // doubles below.
    EXPECT_EQ(surfaceData(s)->intIndices, 0);
    const auto* indices = static_cast<const double*>(result->values);
    const double* cdata = nxGetPr(surfaceData(s)->cData);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(indices[r * 4 + c], cdata[r + c * 3] - 1.0) << r << "," << c;

    const auto* points = static_cast<const PixelPoint*>(result->points);
    // cc is the offset of the second triangles' numbers. Here it is 3 * 3 - 1 = 8: the largest p00
    // is 7, so first triangles stay in 0..7 and second ones start at 8 without overlap.
    const int m = 3, n = 4, cc = m * (n - 1) - 1;
    int k = 0;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < m; ++i) {
            // Device points are numbered down the columns, so the next row is one further and the
            // next column m further.
            const int p00 = i + j * m, p10 = p00 + 1, p01 = p00 + m, p11 = p00 + m + 1;
            EXPECT_EQ(items[k].object, 7);
            EXPECT_EQ(items[k].subobject, p00);
            // The sort key is the largest device x among the triangle's corners. The first item of
            // a pair has corners P00, P01, P11, the second P00, P10, P11.
            EXPECT_EQ(items[k].key, std::max({points[p00].x, points[p01].x, points[p11].x}));
            EXPECT_EQ(items[k + 1].subobject, cc + p00);
            EXPECT_EQ(items[k + 1].key, std::max({points[p00].x, points[p10].x, points[p11].x}));
            // The polygon of each item has the corners its key was taken from.
            SubobjPoly* a = surface_GetSubobjPoly(s, items[k].subobject, result);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(std::max({a->x[0], a->x[1], a->x[2]}), items[k].key);
            freeSubobjPoly(a);
            k += 2;
        }
    EXPECT_EQ(k, ggo_subobjcount(s));
    // The bounds hold every device point.
    const Rect b = ggo_bounds(s);
    for (int p = 0; p < 12; ++p) {
        // The left bound is inclusive and the right one exclusive, so a point may lie on the first
        // but must stay strictly below the second.
        EXPECT_GE(points[p].x, b.left);
        EXPECT_LT(points[p].x, b.right);
    }
    GO_FreeTransformResult(result);
}

TEST_F(SurfaceTest, TransformGivesIntIndicesForPaintersTextures)
{
    const struct {
        const char* what;
        std::function<void(GObject*)> setup;
        int ints;
    } rows[] = {
        {"texture, xor", [](GObject* s) { setProp(s, "EraseMode", str("xor")); }, 1},
        {"texture, painters", [](GObject* s) { setProp(figureOf(s), "Renderer", str("painters")); }, 1},
        {"texture, zbuffer", [](GObject* s) { setProp(figureOf(s), "Renderer", str("zbuffer")); }, 0},
    };
    for (const auto& r : rows) {
        GObject* s = gridSurface();
        // A 2-by-3 texture on a 3-by-4 surface: the indices follow CData's size, not ZData's, so
        // there are six of them.
        setProp(s, "CData", grid(2, 3, {1.5, 2.5, 3.5, 4.9, 5.1, 6}));
        setProp(s, "FaceColor", str("texturemap"));
        r.setup(s);
        GOTransformResult* result = surface_Transform(s, 0, nullptr);
        ASSERT_NE(result, nullptr);
        // Transform sets the flag, so it is read only after the call. Both casts below depend on
        // it.
        EXPECT_EQ(surfaceData(s)->intIndices, r.ints) << r.what;
        if (r.ints) {
            const auto* ints = static_cast<const int32_t*>(result->values);
            // 1.5 becomes 0.5 and then 0; 4.9 becomes 3.9 and then 3. The subtraction of 1 comes
            // before the truncation.
            const int32_t expected[6] = {0, 1, 2, 3, 4, 5};   // row-major, truncated
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(ints[k], expected[k]) << r.what << " " << k;
        } else {
            // Element 3 is row 1, column 0, the 4.9 of CData. Without integers it keeps its
            // fraction.
            EXPECT_DOUBLE_EQ(static_cast<const double*>(result->values)[3], 3.9);
        }
        GO_FreeTransformResult(result);
        oxdDeleteObject(s);
    }
}

TEST_F(SurfaceTest, SortWritesTheSubobjPolygonsInPlace)
{
    // A folded 9-by-9 grid seen from above an edge, with a NaN and two
    // repeated grid columns (degenerate quads: polygons of 1 and 2 corners).
    constexpr int m = 9, n = 9;
    std::vector<double> x(m * n), y(m * n), z(m * n);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            // The copied column makes P00 equal P01 and P10 equal P11 in the quadrilaterals
            // between columns 3 and 4, so their triangles shrink to two corners.
            const int jj = j == 4 ? 3 : j;   // column 4 repeats column 3
            // Row 6 copies row 5 in columns 0 to 4. Together with the copied column, all four
            // corners of quadrilateral (5, 3) coincide, which gives the polygons of one corner.
            const int ii = i == 6 && j < 5 ? 5 : i;   // rows 5 and 6 meet on the left
            // The sine shifts whole rows sideways, so that the sheet folds over itself in the view
            // set below.
            x[i * n + j] = jj + 2.5 * std::sin(ii * 0.9);
            y[i * n + j] = ii;
            z[i * n + j] = std::sin(jj * 0.8) * std::cos(ii * 0.7) * 3;
        }
    z[2 * n + 7] = std::nan("");
    GObject* s = callSurface({grid(m, n, x), grid(m, n, y), grid(m, n, z)});
    setProp(axesOf(s), "View", num({-37.5, 30}));
    std::vector<PaintersItem> items(static_cast<size_t>(surfaceSubobjCount(m, n)));
    GOTransformResult* result = surface_Transform(s, 0, items.data());
    ASSERT_NE(result, nullptr);

    // Every sub-object (and the numbers beside them): the same polygon.
    int counts[4] = {0, 0, 0, 0};
    // The range runs past the valid numbers at both ends and also crosses unused ones, such as 8,
    // the last row of column 0, where no quadrilateral starts. Both functions must agree on those
    // too.
    for (int k = -2; k < 2 * m * n + 2; ++k) {
        SubobjPoly* a = surface_GetSubobjPoly(s, k, result);
        double room[9];
        // The nine doubles are split into three each for x, y and z. The count starts at -1, so a
        // fill that leaves it unset cannot pass for a real polygon.
        SubobjPoly b{-1, 0, room, room + 3, room + 6, nullptr};
        ASSERT_EQ(surface_FillSubobjPoly(s, k, result, &b), a != nullptr) << k;
        if (!a)
            continue;
        ASSERT_EQ(b.count, a->count) << k;
        // Compared byte by byte: the two ways must give identical coordinates, not just close
        // ones, or the sorts below could decide differently.
        EXPECT_EQ(std::memcmp(b.x, a->x, sizeof(double) * a->count), 0) << k;
        EXPECT_EQ(std::memcmp(b.y, a->y, sizeof(double) * a->count), 0) << k;
        EXPECT_EQ(std::memcmp(b.z, a->z, sizeof(double) * a->count), 0) << k;
        ++counts[a->count];
        freeSubobjPoly(a);
    }
    // Makes sure the repeated columns and rows really produced degenerate polygons. Otherwise the
    // comparison above would have covered triangles alone.
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);

    // The sort gives the same order with the polygons written in place as
    // with polygons of their own.
    std::stable_sort(items.begin(), items.end(), [](const PaintersItem& a, const PaintersItem& b) { return a.key > b.key; });
    // The items carry object number 0, the number given to surface_Transform, and that is the
    // index into this array.
    PaintersObject objects[1] = {{s, result}};
    std::vector<PaintersItem> inPlace = items, allocated = items;
    paintersDepthSort(inPlace.data(), static_cast<int>(inPlace.size()), objects);
    // Without a fill function the sort has to take its polygons from surface_GetSubobjPoly. The
    // pair is registered for the type, not for one object, so it is set back right after the
    // second sort.
    paintersSetFillPoly(surface_GetSubobjPoly, nullptr);
    paintersDepthSort(allocated.data(), static_cast<int>(allocated.size()), objects);
    paintersSetFillPoly(surface_GetSubobjPoly, surface_FillSubobjPoly);
    int moved = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        EXPECT_EQ(inPlace[k].subobject, allocated[k].subobject) << k;
        // Counts the places where the depth sort departed from the plain key order. At zero, the
        // two results would agree without showing anything.
        moved += inPlace[k].subobject != items[k].subobject;
    }
    EXPECT_GT(moved, 0) << "the folds give the sort something to order";
    GO_FreeTransformResult(result);
}

TEST_F(SurfaceTest, TransformOfAnEmptyGridGivesNothing)
{
    GObject* s = callSurface();
    setProp(s, "ZData", nxCreateDoubleMatrix(0, 0));
    // Null is the answer for an empty grid, so there is no result to free here.
    EXPECT_EQ(surface_Transform(s, 0, nullptr), nullptr);
}

// ---- hit tests -------------------------------------------------------------------------------------------------

TEST_F(SurfaceTest, ClickInOverlappingTrianglesTakesTheLaterDepth)
{
    // Two quadrilaterals, the second folded back over the first and rising in z.
    GObject* s = callSurface({grid(2, 3, {0, 1, 0, 0, 1, 0}), grid(2, 3, {0, 0, 0, 1, 1, 1}),
                              grid(2, 3, {0, 0, 1, 0, 0, 1})});
    GObject* axes = axesOf(s);
    setProp(axes, "View", num({30, 60}));
    GO_FreeTransformResult(surface_Transform(s, 0, nullptr));   // the bounds, as drawing leaves them

    // The data point (0.3, 0.5) lies in B of the first quadrilateral and in A
    // of the second; A of the second comes later.
    const double z0 = 0.0;
    // Projects a single data point to device coordinates with the axes' current view.
    auto onPlane = [&](double x, double y, double zz) {
        PixelPoint p;
        gs_data_to_pixel(&x, &y, &zz, axes, &p, 1);
        return p;
    };
    (void)z0;
    // A pixel inside both projected triangles: search near the projection of a
    // point of the first quadrilateral's B.
    const double ax[3] = {1, 0, 0}, ay[3] = {0, 0, 1}, az[3] = {0, 1, 1};   // second quad's A
    const double bx[3] = {0, 0, 1}, by[3] = {0, 1, 1}, bz[3] = {0, 0, 0};   // first quad's B
    PixelPoint pa[3], pb[3];
    gs_data_to_pixel(ax, ay, az, axes, pa, 3);
    gs_data_to_pixel(bx, by, bz, axes, pb, 3);
    auto inside = [](const PixelPoint* t, double x, double y) {
        // Cross product of the edge i to j with the vector from corner i to the point. Its sign
        // tells on which side of the edge the point lies.
        auto side = [&](int i, int j) {
            return (t[j].x - t[i].x) * (y - t[i].y) - (t[j].y - t[i].y) * (x - t[i].x);
        };
        const double s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
        // Equal signs for all three edges mean inside, whichever way the projected triangle winds.
        // The margin of 2 keeps pixels on or very near an edge out.
        return (s0 > 2 && s1 > 2 && s2 > 2) || (s0 < -2 && s1 < -2 && s2 < -2);
    };
    bool found = false;
    Rect click{};
    const PixelPoint centre = onPlane(0.2, 0.6, 0.0);
    // Where the two projections overlap depends on the axes' size and view, so the pixel is
    // searched for in a 61-by-61 square rather than written down.
    for (int dy = -30; dy <= 30 && !found; ++dy)
        for (int dx = -30; dx <= 30 && !found; ++dx) {
            const int px = static_cast<int>(centre.x) + dx, py = static_cast<int>(centre.y) + dy;
            if (inside(pa, px, py) && inside(pb, px, py)) {
                // Rect is ordered top, left, bottom, right; equal opposite sides make it a click
                // on one pixel.
                click = Rect{py, px, py, px};
                found = true;
            }
        }
    ASSERT_TRUE(found);
    ASSERT_TRUE(surface_ObjectInRect(s, &click));
    const double later = (pa[0].depth + pa[1].depth + pa[2].depth) / 3.0;
    const double earlier = (pb[0].depth + pb[1].depth + pb[2].depth) / 3.0;
    // If the two mean depths were nearly equal, the next line could not tell which triangle was
    // taken.
    ASSERT_GT(std::fabs(later - earlier), 1.0);
    EXPECT_DOUBLE_EQ(ggo_hitdepth(s), later);

    // A rectangle that meets the bounds hits; one beside them does not.
    const Rect b = ggo_bounds(s);
    const Rect meets{b.top - 5, b.left - 5, b.top + 1, b.left + 1};
    EXPECT_TRUE(surface_ObjectInRect(s, &meets));
    // Clear of the bounds in both directions: it ends two pixels above them and begins five pixels
    // to their right.
    const Rect beside{b.top - 10, b.right + 5, b.top - 2, b.right + 9};
    EXPECT_FALSE(surface_ObjectInRect(s, &beside));
}

// ---- selection handles -------------------------------------------------------------------------------------------

TEST_F(SurfaceTest, SelectionHandlesSitAtCornersAndMiddles)
{
    const struct {
        size_t m, n;
        // Expected grid rows and columns: first, size / 2 and last. Size 4 gives 0, 2, 3 and size
        // 6 gives 0, 3, 5; size 2 has no separate middle, so only its two ends remain.
        std::vector<int> rows, cols;
    } cases[] = {{3, 3, {0, 1, 2}, {0, 1, 2}}, {4, 5, {0, 2, 3}, {0, 2, 4}}, {2, 2, {0, 1}, {0, 1}},
                 {2, 6, {0, 1}, {0, 3, 5}}};
    for (const auto& c : cases) {
        std::vector<double> z(c.m * c.n);
        for (size_t k = 0; k < z.size(); ++k)
            z[k] = static_cast<double>(k);
        GObject* s = callSurface({grid(c.m, c.n, z)});   // XData, YData vectors
        setProp(s, "Selected", str("on"));
        ASSERT_TRUE(surface_OkToRender(s, 0));
        SelectionHandles* h = ggo_selectionhandles(s);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->count, static_cast<int>(c.rows.size() * c.cols.size())) << c.m << "x" << c.n;
        EXPECT_LE(h->count, static_cast<int>(std::min<size_t>(3, c.m) * std::min<size_t>(3, c.n)));
        int k = 0;
        // Handles go down the rows first, then to the next column. In the 4-by-5 case handle 4 is
        // row 2, column 2, at x = 3, y = 3, z = 2 * 5 + 2 = 12.
        for (int j : c.cols)
            for (int i : c.rows) {
                EXPECT_EQ(h->x[k], j + 1.0);   // XData 1..n
                EXPECT_EQ(h->y[k], i + 1.0);   // YData 1..m
                EXPECT_EQ(h->z[k], z[i * c.n + j]);
                ++k;
            }
        setProp(s, "Selected", str("off"));
        // Deselecting must leave no handles at all: the pointer is null afterwards, not an empty
        // set.
        surface_UpdateSelectionHandles(s);
        EXPECT_EQ(ggo_selectionhandles(s), nullptr);
        oxdDeleteObject(s);
    }
}

// ---- normals ---------------------------------------------------------------------------------------------------

std::vector<double> vertexNormal(GObject* s, size_t k)
{
    const nxArray* v = ggo_VertexNormalsRaw(s);
    // The array holds all x components, then all y, then all z. A third of its elements is
    // therefore the step from one component to the next, and k numbers the vertices down the
    // columns.
    const size_t count = nxGetNumberOfElements(v) / 3;
    return {nxGetPr(v)[k], nxGetPr(v)[k + count], nxGetPr(v)[k + 2 * count]};
}

std::vector<double> faceNormal(GObject* s, size_t row)
{
    const nxArray* f = ggo_FaceNormals(s);
    // One row per triangle and one column per component, so components of a normal lie a whole
    // column apart.
    const size_t rows = nxGetM(f);
    return {nxGetPr(f)[row], nxGetPr(f)[row + rows], nxGetPr(f)[row + 2 * rows]};
}

TEST_F(SurfaceTest, NormalsOfAPlaneAreAllEqual)
{
    std::vector<double> z(12);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            z[i * 4 + j] = 2.0 * (j + 1) - 0.5 * (i + 1);   // z = 2x - y/2
    GObject* s = callSurface({grid(3, 4, z)});
    surface_ComputeNormals(s);
    const nxArray* v = ggo_VertexNormalsRaw(s);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(nxGetNumberOfDimensions(v), 3u);
    EXPECT_EQ(nxGetDimensions(v)[0], 3u);
    EXPECT_EQ(nxGetDimensions(v)[1], 4u);
    // Two triangles for each of the 2 * 3 quadrilaterals.
    EXPECT_EQ(nxGetM(ggo_FaceNormals(s)), 12u);
    // Normals the surface computed itself must not switch the mode, as if they had been set from
    // outside.
    EXPECT_EQ(getText(s, "NormalMode"), "auto");
    const std::vector<double> first = vertexNormal(s, 0);
    // Parallel to (-2, 1/2, 1), the plane's normal up to sign and length.
    EXPECT_NEAR(first[0] / first[2], -2.0, 1e-12);
    EXPECT_NEAR(first[1] / first[2], 0.5, 1e-12);
    // The first normal was checked by ratios only. Comparing the others with it component by
    // component also fixes their common sign and length.
    for (size_t k = 1; k < 12; ++k) {
        const std::vector<double> n = vertexNormal(s, k);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(n[c], first[c], 1e-12) << k;
    }
}

TEST_F(SurfaceTest, VertexNoCompleteQuadTouchesIsNaN)
{
    GObject* s = callSurface({grid(3, 3, {NAN, 1, 2, 3, 4, 5, 6, 7, 8})});
    surface_ComputeNormals(s);
    // The corner belongs to quadrilateral (0, 0) alone, and that one holds the NaN, so no normal
    // is added to the vertex and its mean has no value.
    for (double c : vertexNormal(s, 0))
        EXPECT_TRUE(std::isnan(c));
    for (double c : vertexNormal(s, 4))   // the centre, touched by three complete quadrilaterals
        EXPECT_FALSE(std::isnan(c));
    // Both triangles of a quadrilateral share P00, so the NaN there spoils the pair. Face normals
    // stay 0 in that case, unlike vertex normals, which become NaN.
    for (double c : faceNormal(s, 0))     // the incomplete quadrilateral keeps zero normals
        EXPECT_EQ(c, 0.0);
}

TEST_F(SurfaceTest, EachVertexGetsOnlyTheNormalsOfItsOwnTriangles)
{
    GObject* s = callSurface({grid(2, 2, {0, 0, 0, 1})});   // one non-planar quadrilateral
    surface_ComputeNormals(s);
    // Face normals list triangle B before triangle A, the reverse of the sort items, where the
    // triangle with P01 comes first.
    const std::vector<double> n1 = faceNormal(s, 0);   // triangle B (P00, P10, P11)
    const std::vector<double> n2 = faceNormal(s, 1);   // triangle A (P00, P01, P11)
    // The raised corner P11 tilts the two triangles differently. With equal normals the checks
    // below could not tell whose normal a vertex received.
    ASSERT_NE(n1, n2);
    // P10 (row 1, column 0) is element 1; P01 (row 0, column 1) is element 2.
    EXPECT_EQ(vertexNormal(s, 1), n1);
    EXPECT_EQ(vertexNormal(s, 2), n2);
    // P00 is a corner of both triangles and gets the mean of their normals, with no scaling to
    // unit length.
    const std::vector<double> p00 = vertexNormal(s, 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_DOUBLE_EQ(p00[c], (n1[c] + n2[c]) / 2.0);
    // The face normals are those of their triangles: N1 = d2 x d1.
    // d1 = P10 - P00 = (0, 1, 0), d2 = P11 - P00 = (1, 1, 1).
    EXPECT_EQ(n1, (std::vector<double>{-1, 0, 1}));
}

// Vertex normals of ridges made of planar quadrilaterals (unit grid
// spacing; the slopes' normals are (-+1, 0, 1) or (0, -+1, 1)). Each
// quadrilateral adds its normal twice to P00 and P11 (both triangles) and
// once to P10 and P01, so a ridge vertex in the first or last row leans
// toward the side whose quadrilateral has it as P00 or P11: the mean is
// lopsided there (+-1/3) and level only where four quadrilaterals meet.
TEST_F(SurfaceTest, RidgeVertexNormalsAreTheMeansOfTheirTriangles)
{
    // First row of a ridge along y: the left quadrilateral has the vertex as P01 and adds (-1, 0,
    // 1) once, the right one has it as P00 and adds (1, 0, 1) twice. The mean x is (-1 + 2) / 3.
    const double t = 1.0 / 3.0;
    struct Case {
        const char* what;
        size_t m, n;
        std::vector<double> z;   // row by row
        size_t i, j;             // the vertex
        double normal[3];
    };
    const std::vector<double> alongY3{0, 1, 0, 0, 1, 0, 0, 1, 0};   // ridge along y (column 1)
    const std::vector<double> alongX3{0, 0, 0, 1, 1, 1, 0, 0, 0};   // ridge along x (row 1)
    const std::vector<double> alongY2{0, 1, 0, 0, 1, 0};
    const Case cases[] = {
        {"left slope, first row", 3, 3, alongY3, 0, 0, {-1, 0, 1}},
        {"left slope, middle row", 3, 3, alongY3, 1, 0, {-1, 0, 1}},
        {"right slope, last row", 3, 3, alongY3, 2, 2, {1, 0, 1}},
        {"ridge, first row: one left triangle, two right", 3, 3, alongY3, 0, 1, {t, 0, 1}},
        {"ridge, middle row: three and three", 3, 3, alongY3, 1, 1, {0, 0, 1}},
        {"ridge, last row: two left triangles, one right", 3, 3, alongY3, 2, 1, {-t, 0, 1}},
        {"two-row ridge, first row", 2, 3, alongY2, 0, 1, {t, 0, 1}},
        {"two-row ridge, second row", 2, 3, alongY2, 1, 1, {-t, 0, 1}},
        {"ridge along x, first column", 3, 3, alongX3, 1, 0, {0, t, 1}},
        {"ridge along x, middle column", 3, 3, alongX3, 1, 1, {0, 0, 1}},
        {"ridge along x, last column", 3, 3, alongX3, 1, 2, {0, -t, 1}},
        {"rising slope of the x ridge", 3, 3, alongX3, 0, 0, {0, -1, 1}},
    };
    for (const Case& c : cases) {
        GObject* s = callSurface({grid(c.m, c.n, c.z)});
        surface_ComputeNormals(s);
        // Vertices are numbered down the columns: row 2, column 1 of a three-row grid is element 2
        // + 1 * 3 = 5.
        const std::vector<double> got = vertexNormal(s, c.i + c.j * c.m);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], c.normal[k], 1e-15) << c.what << ", component " << k;
    }
}

// ---- the renderer choice --------------------------------------------------------------------------------------------

TEST_F(SurfaceTest, RendererChoiceFollowsTheSurfaces)
{
    // A low threshold of 20 still lies above the default surface's 8 triangles, so the first row
    // stays with painters and the other rows are decided by the surface's properties.
    renderSetPolygonThresholdForTest(20);
    const struct {
        const char* what;
        // Interpolated faces or edges, transparency and true colour each call for the z-buffer on
        // their own. Flat, opaque, indexed surfaces stay with painters, and so does one that draws
        // neither faces nor edges.
        std::function<void(GObject*)> setup;
        int renderer;
    } rows[] = {
        {"small flat surface", [](GObject*) {}, kRendererPainters},
        {"interp faces", [](GObject* s) { setProp(s, "FaceColor", str("interp")); }, kRendererZbuffer},
        {"interp edges", [](GObject* s) { setProp(s, "EdgeColor", str("interp")); }, kRendererZbuffer},
        {"transparent", [](GObject* s) { setProp(s, "FaceAlpha", num({0.5})); }, kRendererZbuffer},
        {"true colour", [](GObject* s) { setProp(s, "CData", filled({3, 3, 3}, 0.5)); }, kRendererZbuffer},
        {"no faces or edges",
         [](GObject* s) {
             setProp(s, "FaceColor", str("none"));
             setProp(s, "EdgeColor", str("none"));
         },
         kRendererPainters},
    };
    for (const auto& r : rows) {
        GObject* s = callSurface();   // 8 flat triangles
        GObject* figure = figureOf(s);
        // Checked before the setup: the choice is meant for a figure in this mode, and none of the
        // setups touches the Renderer property.
        ASSERT_EQ(get_figure_RendererMode(figure), 1);
        r.setup(s);
        EXPECT_EQ(gf_DetermineRenderMode(figure, renderPolygonThreshold(gf_window(figure))), r.renderer) << r.what;
        oxdDeleteObject(s);
    }
    // The threshold outlives this test, so the value of 20 must not be left behind for the tests
    // that follow.
    renderSetPolygonThresholdForTest(-1);
}

} // namespace

namespace {

TEST_F(SurfaceTest, InvalidationWidensByTheBoundsMarginForMarkersAndWideLines)
{
    const struct {
        const char* marker;
        double lineWidth;
        // Either a marker or a wide line is enough to widen. Only the row with no marker and a 0.5
        // line leaves the rectangle as it was.
        bool widens;
    } rows[] = {{"none", 0.5, false}, {"o", 0.5, true}, {"none", 3.0, true}, {"+", 2.0, true}};
    for (const auto& r : rows) {
        GObject* s = callSurface();
        setProp(s, "Marker", str(r.marker));
        setProp(s, "LineWidth", num({r.lineWidth}));
        // Transform works out boundsMargin from the current marker and line width, so it has to
        // run after the properties are set and before the margin is read.
        GO_FreeTransformResult(surface_Transform(s, 0, nullptr));
        const int margin = surfaceData(s)->boundsMargin;
        EXPECT_EQ(margin > 0, r.widens) << r.marker << " " << r.lineWidth;
        Rect rect{10, 20, 30, 40};
        GO_WidenForMarkers(s, &rect);
        // The rectangle grows by the same margin on all four sides: top and left go down by m,
        // bottom and right go up by m.
        const int m = r.widens ? margin : 0;
        EXPECT_EQ(rect.top, 10 - m);
        EXPECT_EQ(rect.left, 20 - m);
        EXPECT_EQ(rect.bottom, 30 + m);
        EXPECT_EQ(rect.right, 40 + m);
        oxdDeleteObject(s);
    }
    // Other objects are not widened.
    Rect rect{10, 20, 30, 40};
    // An axes is passed instead of a surface, and the rectangle's left side must still be 20
    // afterwards.
    GO_WidenForMarkers(get_default_parent_axes(), &rect);
    EXPECT_EQ(rect.left, 20);
}

} // namespace
