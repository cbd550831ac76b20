// The normals of a patch: each face's fan from its first vertex, one
// triangle's normal (B - P0) x (A - P0) as it is (not normalised), the first
// triangle of a fan adding to P0, A and B and each later one to B only, NaN
// for a vertex no face uses; and the VertexNormals property that computes
// them on demand, gives a copy, and drops them while NormalMode is "auto".
#include <string>

#include "patch_support.h"

namespace {

// NaN-aware equality of value lists.
::testing::AssertionResult same(const std::vector<double>& got, const std::vector<double>& want)
{
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size() << ", wanted " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (!(got[i] == want[i] || (std::isnan(got[i]) && std::isnan(want[i]))))
            return ::testing::AssertionFailure() << "element " << i << " is " << got[i] << ", wanted " << want[i];
    return ::testing::AssertionSuccess();
}

// Row r of a column-major nv-by-3 matrix.
std::vector<double> row(const nxArray* a, size_t r)
{
    const size_t m = nxGetM(a);
    const double* p = nxGetPr(a);
    return {p[r], p[r + m], p[r + 2 * m]};
}

const std::vector<double> kNaN3{kNaN, kNaN, kNaN};

} // namespace

TEST_F(PatchTest, NormalsFollowTheFanOfEachFace)
{
    // N1 = (0 0 -1): the fan's first triangle (P0, P1, P2) of the bent quad below;
    // N2 = (P3 - P0) x (P2 - P0) = (0 1 1) x (1 1 0) = (-1 1 -1): its second.
    const struct {
        const char* what;
        std::vector<std::vector<double>> faces;
        std::vector<std::vector<double>> vertices;
        std::vector<std::vector<double>> vertexNormals;   // one row per vertex
        std::vector<std::vector<double>> faceNormals;     // one row per face
    } rows[] = {
        {"one triangle: (B - P0) x (A - P0), not normalised; an unused vertex is NaN",
         {{1, 2, 3}},
         {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {5, 5, 5}},
         {{0, 0, -6}, {0, 0, -6}, {0, 0, -6}, kNaN3},
         {{0, 0, -6}}},
        {"two columns: z is 0",
         {{1, 2, 3}},
         {{1, 1}, {1, 3}, {4, 1}},
         {{0, 0, 6}, {0, 0, 6}, {0, 0, 6}},
         {{0, 0, 6}}},
        {"a bent quad: only the first triangle adds to P0 and P1; the face takes the last",
         {{1, 2, 3, 4}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}},
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {-1, 1, -1}},
         {{-1, 1, -1}}},
        {"two faces sharing an edge: the mean at the shared vertices",
         {{1, 2, 3}, {1, 3, 4}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}},
         {{-0.5, 0.5, -1}, {0, 0, -1}, {-0.5, 0.5, -1}, {-1, 1, -1}},
         {{0, 0, -1}, {-1, 1, -1}}},
        {"a repeated vertex skips its triangle; the next one is the fan's first",
         {{1, 2, 2, 3}},
         {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}},
         {{0, 0, -6}, {0, 0, -6}, {0, 0, -6}},
         {{0, 0, -6}}},
        {"a triangle padded with NaN",
         {{1, 2, 3, kNaN}},
         {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}},
         {{0, 0, -6}, {0, 0, -6}, {0, 0, -6}},
         {{0, 0, -6}}},
        {"a face with a NaN vertex adds nothing and keeps a zero face normal",
         {{1, 2, 3}, {2, 4, 3}},
         {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {kNaN, 1, 1}},
         {{0, 0, -6}, {0, 0, -6}, {0, 0, -6}, kNaN3},
         {{0, 0, -6}, {0, 0, 0}}},
        {"a face of two vertices adds nothing",
         {{1, 2, kNaN}},
         {{0, 0, 0}, {2, 0, 0}},
         {kNaN3, kNaN3},
         {{0, 0, 0}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        GObject* p = make(mat(r.faces), mat(r.vertices));
        ASSERT_NE(p, nullptr);
        patch_ComputeNormals(p);
        const nxArray* vn = ggo_VertexNormalsRaw(p);
        const nxArray* fn = ggo_FaceNormals(p);
        ASSERT_NE(vn, nullptr);
        ASSERT_NE(fn, nullptr);
        ASSERT_EQ(nxGetM(vn), r.vertices.size());
        ASSERT_EQ(nxGetN(vn), 3u);
        ASSERT_EQ(nxGetM(fn), r.faces.size());
        ASSERT_EQ(nxGetN(fn), 3u);
        for (size_t v = 0; v < r.vertices.size(); ++v)
            EXPECT_TRUE(same(row(vn, v), r.vertexNormals[v])) << "vertex " << v;
        for (size_t f = 0; f < r.faces.size(); ++f)
            EXPECT_TRUE(same(row(fn, f), r.faceNormals[f])) << "face " << f;
        EXPECT_EQ(ggo_NormalMode(p), 1) << "computing keeps NormalMode auto";
        oxdDeleteObject(p);
    }
}

TEST_F(PatchTest, VertexNormalsAreComputedOnReadAndDroppedWhileAuto)
{
    GObject* p = make(mat({{1, 2, 3}}), mat({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}));
    ASSERT_EQ(ggo_VertexNormalsRaw(p), nullptr);
    // A read computes them; the value read is a copy of its own.
    nxArray* got = GO_Get(p, "VertexNormals");
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(same(values(got), {0, 0, 0, 0, 0, 0, -6, -6, -6}));
    nxGetPr(got)[0] = 99;
    EXPECT_EQ(nxGetPr(ggo_VertexNormalsRaw(p))[0], 0.0) << "the stored normals are not the value read";
    EXPECT_EQ(getText(p, "NormalMode"), "auto");

    // Auto: new data drops them, and the next read has the new geometry.
    for (const char* what : {"XData", "Faces", "Vertices"}) {
        SCOPED_TRACE(what);
        patch_ComputeNormals(p);
        ASSERT_NE(ggo_VertexNormalsRaw(p), nullptr);
        if (std::string(what) == "XData")
            setArray(p, "XData", mat({{0}, {4}, {0}}));
        else if (std::string(what) == "Faces")
            setArray(p, "Faces", mat({{1, 3, 2}}));
        else
            setArray(p, "Vertices", mat({{0, 0, 0}, {4, 0, 0}, {0, 5, 0}}));
        EXPECT_EQ(ggo_VertexNormalsRaw(p), nullptr);
    }
    // Faces [1 3 2]: (P2 - P0) x (P3 - P0) = (4 0 0) x (0 5 0).
    EXPECT_TRUE(same(values(GO_Get(p, "VertexNormals")), {0, 0, 0, 0, 0, 0, 20, 20, 20}));

    // Normals of the user's own make the mode manual and survive new data.
    setArray(p, "VertexNormals", mat({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
    EXPECT_EQ(getText(p, "NormalMode"), "manual");
    setArray(p, "Vertices", mat({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    ASSERT_NE(ggo_VertexNormalsRaw(p), nullptr);
    EXPECT_TRUE(same(values(GO_Get(p, "VertexNormals")), {0, 0, 0, 1, 1, 1, 0, 0, 0}));
    // Back to auto: they go, and a read computes them afresh.
    setArray(p, "NormalMode", str("auto"));
    EXPECT_EQ(ggo_VertexNormalsRaw(p), nullptr);
    EXPECT_TRUE(same(values(GO_Get(p, "VertexNormals")), {0, 0, 0, 0, 0, 0, 1, 1, 1}));
}
