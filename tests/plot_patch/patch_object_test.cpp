// The patch's properties: factory values, the per-face view (XData, YData,
// ZData, CData) and how setting it rebuilds Vertices and Faces, the derived
// getters' padding, the setters' refusals, the exports, and the `patch`
// built-in's single patch.
#include <string>

#include "patch_support.h"

namespace {

// Checks that a patch's two descriptions of itself agree: Vertices, Faces and FaceVertexCData on
// one side, the per-face XData, YData, ZData and CData on the other. Tests set one side and read
// the other through get and sizeOf, which list values column by column and report dimensions.
// Further tests cover refused values, the C-level functions getNumVertices, getPatchVertexData and
// the NReals setters, and the patch built-in with its errors. Property values count vertices and
// colours from 1, while face and position arguments count from 0.
std::vector<double> get(GObject* o, const char* name) { return values(GO_Get(o, name)); }
std::vector<size_t> sizeOf(GObject* o, const char* name)
{
    const nxArray* a = GO_Get(o, name);
    const size_t* d = nxGetDimensions(a);
    return std::vector<size_t>(d, d + nxGetNumberOfDimensions(a));
}

// NaN-aware equality of value lists.
::testing::AssertionResult same(const std::vector<double>& got, const std::vector<double>& want)
{
    // Sizes are compared first, so the loop below can index both lists safely within bounds.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "size " << got.size() << ", wanted " << want.size();
    // NaN never equals itself, so a pair of NaN is accepted explicitly; padding in Vertices could
    // not be compared otherwise.
    for (size_t i = 0; i < got.size(); ++i)
        if (!(got[i] == want[i] || (std::isnan(got[i]) && std::isnan(want[i]))))
            return ::testing::AssertionFailure() << "element " << i << " is " << got[i] << ", wanted " << want[i];
    return ::testing::AssertionSuccess();
}

// Collects the names of the properties whose listeners fired, in order. The listeners are
// captureless lambdas and reach it through the listener data pointer.
std::vector<std::string> gHeard;

} // namespace

TEST_F(PatchTest, ANewPatchHasItsFactoryTriangle)
{
    GObject* p = callPatch();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(goParentObject(p), axes);
    // Column by column: x is 0, 1, 0 and y is 1, 1, 0, so the corners are (0,1), (1,1) and (0,0).
    EXPECT_EQ(get(p, "Vertices"), (std::vector<double>{0, 1, 0, 1, 1, 0}));
    EXPECT_EQ(get(p, "Faces"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(get(p, "FaceColor"), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(get(p, "EdgeColor"), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(get(p, "XData"), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(sizeOf(p, "XData"), (std::vector<size_t>{3, 1}));
    EXPECT_EQ(get(p, "YData"), (std::vector<double>{1, 1, 0}));
    // Vertices has two columns, so there is no z to report; that also makes the patch 2-D.
    EXPECT_TRUE(get(p, "ZData").empty());
    EXPECT_EQ(getNumFaces(p), 1);
    EXPECT_EQ(ggo_subobjcount(p), 1);
    EXPECT_TRUE(ggo_is2D(p));
}

// Each row starts from Vertices and Faces (data lengths from Vertices), sets
// one column and reads both back.
TEST_F(PatchTest, SettingADataColumnRebuildsVerticesAndFaces)
{
    // A column longer than Vertices adds rows, with NaN in the coordinate not given; a shorter one
    // leaves NaN in its own tail. Faces then names only complete vertices: x of length 4 over 3
    // rows leaves vertex 4 without a y, so the face stays 1, 2, 3, and x of length 2 over 4 rows
    // leaves 1, 2.
    const struct {
        const char* what;
        std::vector<std::vector<double>> vertices;
        std::vector<double> faces;
        const char* column;
        std::vector<double> data;   // a column
        std::vector<double> wantVertices;
        size_t wantColumns;
        std::vector<double> wantFaces;
        // False only for clearing a z that is not there, which must change nothing and raise no
        // event.
        bool hearsEvents;
    } rows[] = {
        {"L above the rows", {{0, 1}, {1, 1}, {0, 0}}, {1, 2, 3}, "XData", {1, 2, 3, 4},
         {1, 2, 3, 4, 1, 1, 0, kNaN}, 2, {1, 2, 3}, true},
        {"L below the rows", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 2, 3, 4}, "XData", {5, 6},
         {5, 6, kNaN, kNaN, 0, 0, 1, 1}, 2, {1, 2}, true},
        {"L equal to the rows", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 2, 3, 4}, "YData", {7, 8, 9, 10},
         {0, 1, 1, 0, 7, 8, 9, 10}, 2, {1, 2, 3, 4}, true},
        {"z given to 2 columns", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 2, 3, 4}, "ZData", {1, 2, 3, 4},
         {0, 1, 1, 0, 0, 0, 1, 1, 1, 2, 3, 4}, 3, {1, 2, 3, 4}, true},
        {"z cleared from 3 columns", {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}}, {1, 2, 3, 4}, "ZData", {},
         {0, 1, 1, 0, 0, 0, 1, 1}, 2, {1, 2, 3, 4}, true},
        {"z cleared from 2 columns: nothing", {{0, 0}, {1, 0}, {1, 1}}, {1, 2, 3}, "ZData", {},
         {0, 1, 1, 0, 0, 1}, 2, {1, 2, 3}, false},
    };
    for (const auto& r : rows) {
        GObject* p = make(num(r.faces), mat(r.vertices));
        ASSERT_NE(p, nullptr) << r.what;
        // Cleared after the patch is made and before the listeners are added, so the list holds
        // just what the one set below causes.
        gHeard.clear();
        // This pointer comes back to the callbacks as their second argument, where it is cast to
        // the string list again.
        oxdSetListenerData(p->oxi, &gHeard);
        PXPropertySetListener* faces = oxdAddPostSetListener(
            p->oxi, "Faces", [](PXInterface*, void* heard, void*, int) {
                static_cast<std::vector<std::string>*>(heard)->push_back("Faces");
            });
        PXPropertySetListener* vertices = oxdAddPostSetListener(
            p->oxi, "Vertices", [](PXInterface*, void* heard, void*, int) {
                static_cast<std::vector<std::string>*>(heard)->push_back("Vertices");
            });
        // An empty list becomes a 0-by-0 matrix, which is how a column is cleared; anything else
        // is passed as a column.
        setArray(p, r.column, r.data.empty() ? nxCreateDoubleMatrix(0, 0) : num(r.data, r.data.size()));
        // Both listeners and the data pointer are taken off before the checks, so the reads below
        // cannot add to the list.
        oxdDeleteListener(faces);
        oxdDeleteListener(vertices);
        oxdSetListenerData(p->oxi, nullptr);
        EXPECT_TRUE(same(get(p, "Vertices"), r.wantVertices)) << r.what;
        EXPECT_EQ(sizeOf(p, "Vertices")[1], r.wantColumns) << r.what;
        EXPECT_EQ(get(p, "Faces"), r.wantFaces) << r.what;
        // Each property reports once, and Faces before Vertices, although a single data column was
        // set.
        EXPECT_EQ(gHeard, r.hearsEvents ? (std::vector<std::string>{"Faces", "Vertices"})
                                        : std::vector<std::string>{})
            << r.what;
    }
}

TEST_F(PatchTest, MatrixDataGivesOneFacePerColumnAndReadsBackAsSet)
{
    GObject* p = callPatch();
    // Kept in a variable, and set with GO_Set directly, because it is compared with the value read
    // back before it is destroyed.
    nxArray* x = mat({{1, 5}, {2, 6}, {3, 7}, {4, 8}});
    GO_Set(p, "XData", x);
    setArray(p, "YData", mat({{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(sizeOf(p, "Vertices"), (std::vector<size_t>{8, 2}));
    // Stored by columns, this is a 2-by-4 matrix: face 1 is 1, 2, 3, 4 and face 2 is 5, 6, 7, 8.
    // Equal corners of different faces are not merged.
    EXPECT_EQ(get(p, "Faces"), (std::vector<double>{1, 5, 2, 6, 3, 7, 4, 8}));
    EXPECT_EQ(sizeOf(p, "XData"), (std::vector<size_t>{4, 2}));
    EXPECT_EQ(get(p, "XData"), values(x));
    EXPECT_EQ(ggo_subobjcount(p), 2);
    nxDestroyArray(x);
    // The limits come from the data.
    EXPECT_EQ(p->dataLimits[0], 1.0);
    // Entries 0 and 1 are the smallest and largest x over both faces.
    EXPECT_EQ(p->dataLimits[1], 8.0);
}

TEST_F(PatchTest, DerivedGettersRepeatTheLastValueAfterAFaceEnds)
{
    // Face 1 ends at NaN, face 2 names vertex 9 of 4: the rest repeats the last value.
    GObject* p = make(mat({{1, 2, kNaN}, {3, 9, 1}}), mat({{10, 20}, {11, 21}, {12, 22}, {13, 23}}));
    // Face 1 gives 10, 11 and repeats 11. Face 2 gives 12, ends at the 9 and repeats 12; the valid
    // vertex 1 behind it is not read, or the last value would be 10.
    EXPECT_EQ(get(p, "XData"), (std::vector<double>{10, 11, 11, 12, 12, 12}));
    EXPECT_EQ(get(p, "YData"), (std::vector<double>{20, 21, 21, 22, 22, 22}));
    // A face whose first element names no vertex reads 0.
    setArray(p, "Faces", mat({{7, 1, 2}}));
    // There is no earlier value to repeat here, so the whole column is 0 although vertices 1 and 2
    // exist.
    EXPECT_EQ(get(p, "XData"), (std::vector<double>{0, 0, 0}));
}

TEST_F(PatchTest, CDataReadsInThreeShapes)
{
    GObject* p = make(mat({{1, 2, 3}, {2, 3, 4}}), mat({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    // One value per vertex: k-by-nf of the face vertices' colours.
    setArray(p, "FaceVertexCData", num({5, 6, 7, 8}, 4));
    EXPECT_EQ(sizeOf(p, "CData"), (std::vector<size_t>{3, 2}));
    // Face 1 names vertices 1, 2, 3 and gives 5, 6, 7; face 2 names 2, 3, 4 and gives 6, 7, 8.
    EXPECT_EQ(get(p, "CData"), (std::vector<double>{5, 6, 7, 6, 7, 8}));
    // RGB per vertex: k-by-nf-by-3.
    setArray(p, "FaceVertexCData", mat({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(sizeOf(p, "CData"), (std::vector<size_t>{3, 2, 3}));
    EXPECT_EQ(get(p, "CData")[0], 0.0);
    // Each page holds 3 x 2 = 6 values, so the blue page starts at offset 12.
    EXPECT_EQ(get(p, "CData")[12], 1.0);   // blue of vertex 1
    EXPECT_TRUE(ggo_TrueColor(p));
    // Per face RGB: the array itself, rows-by-1-by-3.
    setArray(p, "FaceVertexCData", mat({{0, 0, 1}, {1, 0, 0}}));
    // Two rows match the number of faces and not the four vertices, so they are read as one colour
    // per face.
    EXPECT_EQ(sizeOf(p, "CData"), (std::vector<size_t>{2, 1, 3}));
    EXPECT_EQ(get(p, "CData"), (std::vector<double>{0, 1, 0, 0, 1, 0}));
    // Setting CData makes FaceVertexCData a column (3 columns for 3 pages).
    setArray(p, "CData", mat({{1, 2}, {3, 4}, {5, 6}}));
    // The 3-by-2 matrix is unrolled column by column into 6 values, one for each corner of each
    // face.
    EXPECT_EQ(sizeOf(p, "FaceVertexCData"), (std::vector<size_t>{6, 1}));
    EXPECT_EQ(get(p, "FaceVertexCData"), (std::vector<double>{1, 3, 5, 2, 4, 6}));
    EXPECT_FALSE(ggo_TrueColor(p));
    // Entries 6 and 7 are the smallest and largest colour value.
    EXPECT_EQ(p->dataLimits[6], 1.0);
    EXPECT_EQ(p->dataLimits[7], 6.0);
}

TEST_F(PatchTest, SetterRefusalsKeepTheOldValue)
{
    GObject* p = callPatch();
    // Values come from functions, so each row builds its array only when it runs and can destroy
    // it afterwards.
    const struct {
        const char* name;
        std::function<nxArray*()> value;
        const char* message;
    } rows[] = {
        {"Faces", [] { const size_t d[3] = {1, 3, 2}; return nxCreateNumericArray(3, d, nxDOUBLE_CLASS, nxREAL); },
         "Patch Faces must be 2 dimensional"},
        {"Faces", [] { return num({1, 0, 2}); }, "Faces values must be >= 1.0"},
        {"Vertices", [] { return num({1, 2, 3, 4}); },
         "Vertices array must have at least 2 and at most 3 columns (or be empty)"},
        {"FaceVertexCData", [] { return mat({{1, 2}, {3, 4}}); },
         "FaceVertexCData must be an Mx1 vector (indexed colors) or Mx3 matrix (RGB colors)"},
        {"FaceVertexAlphaData", [] { return num({1, 2}); },
         "FaceVertexAlphaData must be an Mx1 vector of Alpha Values, or Alpha Map indicies."},
        {"CData", [] { const size_t d[3] = {2, 2, 2}; return nxCreateNumericArray(3, d, nxDOUBLE_CLASS, nxREAL); },
         "CData must be an M-by-N matrix or M-by-N-by-3 array"},
        {"FaceOffsetFactor", [] { return num({INFINITY}); }, "Value must be finite"},
        {"AmbientStrength", [] { return num({-1}); }, "Value must be finite and greater than or equal to zero"},
        {"SpecularColorReflectance", [] { return num({2}); }, "Value must be between zero and one inclusive"},
    };
    for (const auto& r : rows) {
        // Read through the same property before the attempt, so that the last check shows the
        // refused value left nothing behind.
        const std::vector<double> old = get(p, r.name);
        nxArray* v = r.value();
        const std::string message = errorOf([&] { GO_Set(p, r.name, v); });
        nxDestroyArray(v);
        // Only a part of the error text has to match, so anything added around the message is
        // allowed.
        EXPECT_NE(message.find(r.message), std::string::npos) << r.name << ": " << message;
        EXPECT_TRUE(same(get(p, r.name), old)) << r.name;
    }
}

TEST_F(PatchTest, EdgeAlphaOneAfterFaceAlphaLeavesTransparentOff)
{
    GObject* p = callPatch();
    setArray(p, "EdgeAlpha", str("flat"));
    setArray(p, "FaceAlpha", num({0.5}));
    EXPECT_TRUE(ggo_Transparent(p));
    // The order of the sets is the point: FaceAlpha still holds 0.5 when EdgeAlpha becomes 1, and
    // the flag is expected to be off after it.
    setArray(p, "EdgeAlpha", num({1}));
    EXPECT_FALSE(ggo_Transparent(p));
}

TEST_F(PatchTest, FaceVertexCountsStopAtNaNAndWarnOfMissingVertices)
{
    // Six vertices, so that every number in these faces is valid and only the NaN shortens the
    // first count from 4 to 3.
    GObject* p = make(mat({{1, 2, 3, kNaN}, {1, 3, 4, 5}}), mat({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(getNumVertices(p, 0), 3);
    EXPECT_EQ(getNumVertices(p, 1), 4);
    setArray(p, "Faces", mat({{1, 2, 3}, {4, 7, 5}}));
    WarningLog log;
    // The second face names vertex 7 of 6, which makes its count 0 and not 1. The warning gives
    // the element as (2,2), counted from 1, while the argument here is 1 counted from 0.
    EXPECT_EQ(getNumVertices(p, 1), 0);
    EXPECT_EQ(log.count("Value (7) of Patch Faces element (2,2) exceeds Vertices length (6)"), 1u);
    // The bad number spoils its own face only. A face index beyond the last face also answers 0.
    EXPECT_EQ(getNumVertices(p, 0), 3);
    EXPECT_EQ(getNumVertices(p, 5), 0);
}

TEST_F(PatchTest, VertexDataFollowsTheColourAndAlphaModes)
{
    // Two triangles over four vertices; the figure's colormap has 64 entries.
    GObject* p = make(mat({{1, 2, 3}, {1, 3, 4}}), mat({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    const std::vector<double> map = getNumbers(figure, "Colormap");
    const size_t n = map.size() / 3;
    // The map is stored by columns, so the red, green and blue of row k lie n apart. k counts from
    // 0, so colour index 3 is entry(2).
    auto entry = [&](size_t k) { return std::vector<double>{map[k], map[k + n], map[k + 2 * n]}; };
    // The number of rows chooses the reading: 1 is shared, 2 is per face and 4 per vertex. Face 1,
    // position 2 is vertex 4, so per-vertex data gives its fourth row. Five rows fit none of
    // these, and no colour is written.
    const struct {
        const char* what;
        std::function<nxArray*()> cdata;
        int face, position;
        std::vector<double> rgb;   // empty: not written
    } rows[] = {
        {"0x21 single indexed", [] { return num({3}); }, 1, 2, entry(2)},
        {"0x11 single RGB", [] { return num({0.1, 0.2, 0.3}); }, 0, 0, {0.1, 0.2, 0.3}},
        {"0x22 per face indexed", [] { return num({5, 9}, 2); }, 1, 0, entry(8)},
        {"0x12 per face RGB", [] { return mat({{1, 0, 0}, {0, 0, 1}}); }, 1, 1, {0, 0, 1}},
        {"0x28 per vertex indexed", [] { return num({1, 2, 3, 4}, 4); }, 1, 2, entry(3)},
        {"0x18 per vertex RGB", [] { return mat({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}}); }, 1, 2, {1, 0, 0}},
        {"indices clamped above", [] { return num({1000}); }, 0, 0, entry(n - 1)},
        {"indices clamped below", [] { return num({-5}); }, 0, 0, entry(0)},
        {"0 none", [] { return num({1, 2, 3, 4, 5}, 5); }, 0, 0, {}},
    };
    for (const auto& r : rows) {
        setArray(p, "FaceVertexCData", r.cdata());
        // -7 is no valid colour or alpha, so an output that still holds it was not written.
        double x = -1, y = -1, z = -1, red = -7, green = -7, blue = -7, alpha = -7;
        // The return value speaks for the vertex only: it is 0 even in the row where no colour can
        // be found.
        EXPECT_EQ(getPatchVertexData(p, r.face, r.position, &x, &y, &z, &red, &green, &blue, &alpha), 0) << r.what;
        if (r.rgb.empty())
            EXPECT_EQ(red, -7) << r.what;
        else
            EXPECT_EQ((std::vector<double>{red, green, blue}), r.rgb) << r.what;
        // The patch has no alpha data yet, so the alpha output is left alone in each row.
        EXPECT_EQ(alpha, -7) << r.what;
    }
    double x, y, z, red = -7, green, blue, alpha = -7;
    ASSERT_EQ(getPatchVertexData(p, 1, 2, &x, &y, &z, &red, &green, &blue, &alpha), 0);
    // Vertex 4 is (0, 1); with two columns in Vertices the z comes back as 0.
    EXPECT_EQ((std::vector<double>{x, y, z}), (std::vector<double>{0, 1, 0}));
    // Alpha modes: single, per face, per vertex.
    const struct {
        std::vector<double> alphas;
        double want;
    } alphas[] = {{{0.5}, 0.5}, {{0.25, 0.75}, 0.75}, {{0.1, 0.2, 0.3, 0.4}, 0.4}};
    // Read at face 1, position 2: one value serves all, two values give the second face's 0.75,
    // four give vertex 4's 0.4.
    for (const auto& a : alphas) {
        setArray(p, "FaceVertexAlphaData", num(a.alphas, a.alphas.size()));
        // Reset for each row, so a value left from the previous one cannot pass.
        alpha = -7;
        getPatchVertexData(p, 1, 2, &x, &y, &z, &red, &green, &blue, &alpha);
        EXPECT_EQ(alpha, a.want);
    }
    // NaN coordinates, NaN padding and vertex numbers out of range answer 1.
    setArray(p, "Vertices", mat({{0, 0}, {kNaN, 0}, {1, 1}, {0, 1}}));
    // Position (0,1) now leads to the vertex with a NaN x, (1,1) to vertex 9 of 4, and (1,2) to
    // the NaN padding.
    setArray(p, "Faces", mat({{1, 2, 3}, {1, 9, kNaN}}));
    EXPECT_EQ(getPatchVertexData(p, 0, 1, &x, &y, &z, &red, &green, &blue, &alpha), 1);
    EXPECT_EQ(getPatchVertexData(p, 1, 1, &x, &y, &z, &red, &green, &blue, &alpha), 1);
    EXPECT_EQ(getPatchVertexData(p, 1, 2, &x, &y, &z, &red, &green, &blue, &alpha), 1);
    // Vertex 3 of the same face is intact and still answers 0, so one bad vertex does not refuse
    // its neighbours.
    EXPECT_EQ(getPatchVertexData(p, 0, 2, &x, &y, &z, &red, &green, &blue, &alpha), 0);
    // An empty colormap writes no colour.
    setArray(figure, "Colormap", nxCreateDoubleMatrix(0, 3));
    setArray(p, "FaceVertexCData", num({3}));
    red = -7;
    // Without map rows there is nothing to clamp the index to; the call still succeeds and red
    // keeps its -7.
    EXPECT_EQ(getPatchVertexData(p, 0, 2, &x, &y, &z, &red, &green, &blue, &alpha), 0);
    EXPECT_EQ(red, -7);
}

TEST_F(PatchTest, VertexDataReadsElementIJInTheFaceVertexModes)
{
    // Two 4-column faces over four vertices. The setters take only columns of
    // 1 or 3, so face-vertex data (rows and columns of Faces, 1 or 3 pages) is
    // put in place as a renderer outside the library would find it.
    GObject* p = make(mat({{1, 2, 3, 4}, {1, 3, 4, 2}}), mat({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    PatchClassData* d = patchData(p);
    ASSERT_NE(d, nullptr);
    auto install = [](nxArray** slot, size_t pages) {
        // Two faces by four columns, the size of Faces, with one page for indices or alpha and
        // three for RGB.
        const size_t dims[3] = {2, 4, pages};
        nxArray* a = nxCreateNumericArray(pages == 1 ? 2 : 3, dims, nxDOUBLE_CLASS, nxREAL);
        // Element (i, j) of page k holds its own offset i + 2j + 8k, plus 1.
        for (size_t k = 0; k < 8 * pages; ++k)
            nxGetPr(a)[k] = double(k + 1);
        // The previous array is held until the slot points to the new one and is destroyed only
        // then. The slot keeps its own shared copy, so the local handle can be destroyed as well.
        nxArray* old = *slot;
        *slot = nxCreateSharedCopyNotOnArrayList(a);
        nxDestroyArray(old);
        nxDestroyArray(a);
    };
    const std::vector<double> map = getNumbers(figure, "Colormap");
    const size_t n = map.size() / 3;
    auto entry = [&](size_t k) { return std::vector<double>{map[k], map[k + n], map[k + 2 * n]}; };
    // Element (1, 2), counted from 0, has offset 1 + 2 x 2 = 5 and holds 6, which as a colour
    // index is entry(5). As RGB the stored numbers come back unchanged, even above 1.
    const struct {
        const char* what;
        size_t pages;
        int face, position;
        std::vector<double> rgb;
    } rows[] = {
        // Faces(2, 3) is vertex 4: per face would read 2, per vertex 4.
        {"0x24 per face-vertex indexed", 1, 1, 2, entry(5)},
        {"0x24 first face, last column", 1, 0, 3, entry(6)},
        // The three pages of element (2, 3), 8 apart.
        {"0x14 per face-vertex RGB", 3, 1, 2, {6, 14, 22}},
        {"0x14 first face, first column", 3, 0, 0, {1, 9, 17}},
    };
    for (const auto& r : rows) {
        install(&d->faceVertexCData, r.pages);
        double x, y, z, red = -7, green = -7, blue = -7, alpha = -7;
        EXPECT_EQ(getPatchVertexData(p, r.face, r.position, &x, &y, &z, &red, &green, &blue, &alpha), 0) << r.what;
        EXPECT_EQ((std::vector<double>{red, green, blue}), r.rgb) << r.what;
    }
    // Alpha per face-vertex: element (i, j).
    install(&d->faceVertexAlphaData, 1);
    double x, y, z, red, green, blue, alpha = -7;
    ASSERT_EQ(getPatchVertexData(p, 1, 2, &x, &y, &z, &red, &green, &blue, &alpha), 0);
    // Offset 5 plus 1 again: the alpha is returned as stored and not limited to 1.
    EXPECT_EQ(alpha, 6);
}

TEST_F(PatchTest, CountedColumnsBecomeRowData)
{
    GObject* p = callPatch();
    double xs[4] = {1, 2, 3, 4}, ys[4] = {5, 6, 7, 8}, cs[4] = {1, 2, 3, 4};
    // Each NReals pairs a count with a pointer to one of the arrays above.
    const NReals x{4, xs}, y{4, ys}, c{4, cs};
    patch_SetXDataFromReals(p, &x);
    patch_SetYDataFromReals(p, &y);
    // z is given the x values again, so the third column of Vertices is expected to repeat the
    // first.
    patch_SetZDataFromReals(p, &x);
    patch_SetCDataFromReals(p, &c);
    // The factory triangle had three vertices. The fourth joins the face because both its x and
    // its y have been supplied.
    EXPECT_EQ(get(p, "Faces"), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(get(p, "Vertices"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(get(p, "FaceVertexCData"), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_FALSE(ggo_is2D(p));
}

// ---- the `patch` built-in ----------------------------------------------------------------------------

TEST_F(PatchTest, PatchMakesOnePatchOfAllColumns)
{
    // Each of the three columns is one unit square, so a single patch with 3 faces of 4 corners is
    // expected.
    nxArray* x = mat({{0, 1, 2}, {1, 2, 3}, {1, 2, 3}, {0, 1, 2}});
    nxArray* y = mat({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}});
    // Numeric colour data, a full matrix or one column of 4, turns FaceColor into "interp". A
    // letter or an RGB row becomes the FaceColor itself.
    const struct {
        const char* what;
        std::function<nxArray*()> c;
        std::vector<double> faceColor;   // empty: read as text
        const char* faceColorText;
    } rows[] = {
        {"C per vertex", [] { return mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}}); }, {}, "interp"},
        {"C per vertex, one column", [] { return num({1, 2, 3, 4}, 4); }, {}, "interp"},
        {"a spec", [] { return str("r"); }, {1, 0, 0}, nullptr},
        {"an RGB row", [] { return num({0, 1, 0}); }, {0, 1, 0}, nullptr},
    };
    for (const auto& r : rows) {
        // Every call gets shared copies, so x and y remain valid for the following rows and are
        // destroyed once at the end.
        nxArray* xs = nxCreateSharedCopy(x);
        nxArray* ys = nxCreateSharedCopy(y);
        // Patches of earlier rows stay in the axes, so the count is compared with its value just
        // before the call.
        const int before = static_cast<int>(get(axes, "Children").size());
        std::vector<GObject*> made = callPatches({xs, ys, r.c()});
        ASSERT_EQ(made.size(), 1u) << r.what;
        EXPECT_EQ(static_cast<int>(get(axes, "Children").size()), before + 1) << r.what;
        EXPECT_EQ(getNumFaces(made[0]), 3) << r.what;
        if (r.faceColorText)
            EXPECT_EQ(getText(made[0], "FaceColor"), r.faceColorText) << r.what;
        else
            EXPECT_EQ(get(made[0], "FaceColor"), r.faceColor) << r.what;
    }
    // With four arguments the third is z; x is simply used again for it.
    GObject* p3 = callPatch({nxCreateSharedCopy(x), nxCreateSharedCopy(y), nxCreateSharedCopy(x), str("b")});
    ASSERT_NE(p3, nullptr);
    // 4 corners x 3 columns = 12 vertices, and the third column holds z.
    EXPECT_EQ(sizeOf(p3, "Vertices"), (std::vector<size_t>{12, 3}));
    EXPECT_FALSE(ggo_is2D(p3));
    nxDestroyArray(x);
    nxDestroyArray(y);
}

TEST_F(PatchTest, PatchErrorsLeaveNoPatchAndTheArgumentsUnchanged)
{
    // The data is 3-by-2 in the matrix rows, so a row C needs 2 values, a column C needs 3, and a
    // matrix C must be 3-by-2 as well.
    const struct {
        const char* what;
        std::function<std::vector<nxArray*>()> args;
        const char* message;
    } rows[] = {
        {"C of 4 dimensions",
         [] {
             const size_t d[4] = {2, 2, 2, 2};
             return std::vector<nxArray*>{num({1, 2}), num({1, 2}), nxCreateNumericArray(4, d, nxDOUBLE_CLASS, nxREAL)};
         },
         "C must be [MxN] or [MxNx3]"},
        {"row C of another length", [] { return std::vector<nxArray*>{num({1, 2, 3, 4}), num({1, 2, 3, 4}), num({1, 2, 3, 4, 5})}; },
         "Vectors must be the same length"},
        {"row C against columns",
         [] { return std::vector<nxArray*>{mat({{1, 2}, {3, 4}, {5, 6}}), mat({{1, 2}, {3, 4}, {5, 6}}), num({1, 2, 3, 4})}; },
         "Length of C vector must match number of columns of X Y [Z] data"},
        {"column C of another length",
         [] { return std::vector<nxArray*>{mat({{1, 2}, {3, 4}, {5, 6}}), mat({{1, 2}, {3, 4}, {5, 6}}), num({1, 2}, 2)}; },
         "Length of C must match number of vertices per patch"},
        {"C of another size",
         [] { return std::vector<nxArray*>{mat({{1, 2}, {3, 4}, {5, 6}}), mat({{1, 2}, {3, 4}, {5, 6}}), mat({{1, 2}, {3, 4}})}; },
         "Size of C must match sizes of X Y [Z]"},
        {"a bad pair", [] { return std::vector<nxArray*>{num({1, 2, 3}), num({1, 2, 3}), str("r"), str("EdgeColor"), str("bogus")}; },
         "EdgeColor"},
    };
    for (const auto& r : rows) {
        std::vector<nxArray*> args = r.args();
        // Taken before the call, since the arrays are looked at again after the error. Only their
        // dimensions are compared, not their contents.
        std::vector<std::vector<size_t>> shapes;
        for (nxArray* a : args)
            shapes.emplace_back(nxGetDimensions(a), nxGetDimensions(a) + nxGetNumberOfDimensions(a));
        const size_t before = get(axes, "Children").size();
        const std::string message = errorOf([&] { callPatches(args); });
        EXPECT_NE(message.find(r.message), std::string::npos) << r.what << ": " << message;
        // A failed call must not leave a half-made patch among the axes' children, and this
        // includes the row whose data is fine and whose property pair is bad.
        EXPECT_EQ(get(axes, "Children").size(), before) << r.what;
        // The arguments are still read here, so a call that fails must not have destroyed them.
        for (size_t k = 0; k < args.size(); ++k)
            EXPECT_EQ(std::vector<size_t>(nxGetDimensions(args[k]),
                                          nxGetDimensions(args[k]) + nxGetNumberOfDimensions(args[k])),
                      shapes[k])
                << r.what;
    }
    // Two data arguments only: the host's count error.
    EXPECT_NE(errorOf([] { callPatches({num({1, 2}), num({1, 2})}); }), "(no error)");
}
