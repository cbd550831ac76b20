// Patches in painters: the device polygon each face hands to the drawing (a
// recording fake in place of the drawing: fill, edges, markers, hidden
// vertices and edges, and which faces are clipped first), the pixels of a flat
// face with black edges and of an interpolated face, and RGB colour data,
// which painters refuse with a warning and draw nothing of.
#include <cmath>
#include <functional>
#include <vector>

#include "patch_painters_support.h"
#include "plot/patch_render.h"
#include "render/painters/devpoly.h"

namespace {

// Packs a colour as 0xRRGGBB so it can be compared with constants such as kGreen: (0, 1, 0) gives
// bytes 0, 255, 0 and so 0x00FF00. Channels are rounded rather than truncated, so 0.5 becomes 128.
long rgbOf(ColorPtr c)
{
    // A null colour gives -1, which no packed colour can equal since those run from 0 to 0xFFFFFF.
    // The tables rely on this to expect "no colour".
    if (!c)
        return -1;
    auto byte = [](double v) { return static_cast<long>(std::lround(v * 255.0)); };
    return byte(get_ColorPtr_red(c)) << 16 | byte(get_ColorPtr_green(c)) << 8 | byte(get_ColorPtr_blue(c));
}

// What one face handed to the drawing, copied out of the static record.
struct Record {
    bool clipped = false;
    Rect rect{};
    std::vector<wmPoint> points;
    std::vector<int> visibility;   // empty: none (all visible)
    int faceKind = -1;             // -1: no face
    long faceRGB = -1;
    std::vector<double> faceValues;
    int edgeKind = -1;             // -1: no edges
    std::vector<int> edgeVisibility;
    long edgeRGB = -1;
    std::vector<long> edgeColors;   // kind 1, -1 for none
    std::vector<double> edgeValues;
    bool markers = false;
    // Marker colour sets: 0 none, 1 one colour, 3 indices.
    int markerEdgeSet = 0, markerFaceSet = 0;
    // Kept as pointers, not RGB values, so that a test can check which colour object was used.
    // They are read after patch_Render has returned, so the objects must outlive the call.
    ColorPtr markerEdgeColor = nullptr, markerFaceColor = nullptr;
    std::vector<double> markerEdgeIndices, markerFaceIndices;
};

// Global because recordPoly is installed as a plain function and gets no pointer to the fixture.
// It grows by one record per polygon, so each check on its size needs a clear beforehand.
std::vector<Record> gRecords;

// Tells which pointer of a marker colour set is filled: the first non-null one wins, in the order
// color, colors, indices. The result 2 stands for an array of colours, one of the ways a set can
// be filled that the tables do not expect.
int setKind(const DevicePolyColorSet& s) { return s.color ? 1 : s.colors ? 2 : s.indices ? 3 : 0; }

// Stands in for the drawing and appends one Record per call. Arrays are copied by value, count
// entries each, because the polygon's own storage may be reused for the next face. Parts whose
// pointer is null keep the Record's defaults, which is how the tests see that they were absent.
void recordPoly(DevicePoly* p, bool clipped, Rect rect, GObject*)
{
    Record r;
    r.clipped = clipped;
    r.rect = rect;
    const int n = p->count;
    r.points.assign(p->points, p->points + n);
    // A null array and an array of ones would draw alike but are recorded differently: empty
    // against {1, 1, 1, 1}. The tables expect the empty form when nothing is hidden.
    if (p->visibility)
        r.visibility.assign(p->visibility, p->visibility + n);
    if (p->face) {
        r.faceKind = p->face->kind;
        // The kind decides which member is read: color for a flat face, values for an interpolated
        // one. For other kinds both stay at their defaults.
        if (p->face->kind == devFACE_FLAT)
            r.faceRGB = rgbOf(p->face->color);
        if (p->face->kind == devFACE_INTERP)
            r.faceValues.assign(p->face->values, p->face->values + n);
    }
    if (const DevicePolyEdges* e = p->edges) {
        r.edgeKind = e->kind;
        if (e->visibility)
            r.edgeVisibility.assign(e->visibility, e->visibility + n);
        if (e->kind == devEDGES_FLAT)
            r.edgeRGB = rgbOf(e->color);
        // One entry per vertex, entry i colouring the edge that leaves vertex i. A null entry
        // becomes -1, so an uncoloured edge keeps its place in the list.
        if (e->kind == devEDGES_PER_EDGE)
            for (int i = 0; i < n; ++i)
                r.edgeColors.push_back(rgbOf(e->colors[i]));
        if (e->kind == devEDGES_INTERP)
            r.edgeValues.assign(e->values, e->values + n);
    }
    if (const DevicePolyMarkers* m = p->markers) {
        r.markers = true;
        r.markerEdgeSet = setKind(m->edge);
        r.markerFaceSet = setKind(m->face);
        r.markerEdgeColor = m->edge.color;
        r.markerFaceColor = m->face.color;
        if (m->edge.indices)
            r.markerEdgeIndices.assign(m->edge.indices, m->edge.indices + n);
        if (m->face.indices)
            r.markerFaceIndices.assign(m->face.indices, m->face.indices + n);
    }
    gRecords.push_back(std::move(r));
}

// Runs patch_Render with recordPoly in place of the drawing, so tests see polygons rather than
// pixels. A test builds a patch with twoFaces, gets pixel positions from transform, renders, and
// reads gRecords.
class PatchPaintersRecords : public PatchTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the figure used on the next line.
        PatchTest::SetUp();
        // The matrix is stored by columns: all reds {1, 0, 0, 1}, then greens {0, 1, 0, 1}, then
        // blues {0, 0, 1, 0}. Reading across, row 4 is (1, 1, 0), yellow.
        setArray(figure, "Colormap", num({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0}, 4));   // red green blue yellow
        gRecords.clear();
        patchSetPolyDrawForTest(recordPoly);
    }
    void TearDown() override
    {
        // The hook is global state and would otherwise stay in force for the tests that check real
        // pixels. The transform results are freed before the base fixture is torn down.
        patchSetPolyDrawForTest(nullptr);
        for (GOTransformResult* r : fResults)
            GO_FreeTransformResult(r);
        PatchTest::TearDown();
    }
    // Two faces, a quad (10,10) (30,10) (30,30) (10,30) and a NaN-padded
    // triangle, over 6 vertices with one colour each (entries 0 1 2 3 0 1).
    GObject* twoFaces()
    {
        // Faces count vertices from 1, so the second row {2, 5, 6, NaN} names the 0-based vertices
        // 1, 4 and 5, which transform puts at (30,10), (50,10) and (50,30).
        GObject* p = make(mat({{1, 2, 3, 4}, {2, 5, 6, kNaN}}), mat({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}}));
        setArray(p, "CDataMapping", str("direct"));
        setArray(p, "FaceVertexCData", mat({{1}, {2}, {3}, {4}, {1}, {2}}));
        setArray(p, "FaceColor", num({1, 0, 0}));
        setArray(p, "EdgeColor", num({0, 0, 0}));
        return p;
    }
    // The patch's Transform with its vertices moved onto the pixels; x of
    // vertex `invalid` (0-based) made -32768 when given.
    GOTransformResult* transform(GObject* p, int invalid = -1)
    {
        // The real transform supplies a properly built result; its points are then overwritten
        // with fixed pixels, so the expected numbers do not depend on the axes' limits or
        // position.
        GOTransformResult* r = patch_Transform(p, -1, nullptr);
        EXPECT_NE(r, nullptr);
        fResults.push_back(r);
        const double px[6][2] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {50, 10}, {50, 30}};
        auto* pts = static_cast<PixelPoint*>(r->points);
        // Exactly six points are written, so the patch must have at least six vertices. For the
        // invalid vertex just x is replaced; its y stays an ordinary pixel.
        for (int k = 0; k < 6; ++k)
            pts[k] = PixelPoint{k == invalid ? kInvalidPixel : px[k][0], px[k][1], 100.0};
        return r;
    }
    // Owns every result handed out by transform until TearDown, so a test may render the same one
    // several times and must not free it.
    std::vector<GOTransformResult*> fResults;
};

// One row of the table: how to change the patch from twoFaces, and the polygon expected for its
// first face. The RGB fields are compared just for flat kinds, and when drawn is false the fields
// after it are ignored.
struct RecordCase {
    const char* name;
    std::function<void(GObject*)> setup;
    int invalid;   // 0-based vertex made invalid, or -1
    bool drawn;
    bool clipped;
    int faceKind;
    long faceRGB;
    std::vector<double> faceValues;
    std::vector<int> visibility;
    int edgeKind;
    std::vector<int> edgeVisibility;
    long edgeRGB;
    std::vector<long> edgeColors;
    int markerEdgeSet, markerFaceSet;
};

// Applies the properties in list order, over the defaults that twoFaces has already set.
void set(GObject* p, std::vector<std::pair<const char*, nxArray*>> values)
{
    for (auto& [name, value] : values)
        setArray(p, name, value);
}

} // namespace

TEST_F(PatchPaintersRecords, FaceEdgesAndMarkersOfOneFaceByTheirColours)
{
    const std::vector<int> all;   // no visibility array
    // Edge i runs from vertex i to the next one. With vertex 2 of the quad invalid, edges 1 and 2
    // both touch it, hence edge visibility {1, 0, 0, 1}. A NaN colour at vertex 2 acts differently
    // by mode: interpolated edges need a value at both ends and hide the same two, while flat
    // edges take the colour of their first vertex, so just edge 2 loses its colour. Colour values
    // count from 1: a first value of 2 means entry 1, green.
    const RecordCase rows[] = {
        {"explicit face, explicit edges", [](GObject*) {}, -1, true, false, devFACE_FLAT, kRed, {}, all,
         devEDGES_FLAT, all, kBlack, {}, 0, 0},
        {"flat face in the first vertex's colour",
         [](GObject* p) { set(p, {{"FaceColor", str("flat")}, {"FaceVertexCData", mat({{2}, {1}, {3}, {4}, {1}, {2}})}}); },
         -1, true, false, devFACE_FLAT, kGreen, {}, all, devEDGES_FLAT, all, kBlack, {}, 0, 0},
        {"flat face with one colour row per face",
         [](GObject* p) { set(p, {{"FaceColor", str("flat")}, {"FaceVertexCData", mat({{3}, {1}})}}); }, -1, true,
         false, devFACE_FLAT, kBlue, {}, all, devEDGES_FLAT, all, kBlack, {}, 0, 0},
        {"flat face whose colour is NaN: edges only",
         [](GObject* p) { set(p, {{"FaceColor", str("flat")}, {"FaceVertexCData", mat({{kNaN}, {1}})}}); }, -1, true,
         false, -1, -1, {}, all, devEDGES_FLAT, all, kBlack, {}, 0, 0},
        {"interpolated face, clipped first",
         [](GObject* p) { set(p, {{"FaceColor", str("interp")}, {"EdgeColor", str("none")}}); }, -1, true, true,
         devFACE_INTERP, -1, {0, 1, 2, 3}, all, -1, all, -1, {}, 0, 0},
        {"interpolated face and edges with a missing index",
         [](GObject* p) {
             set(p, {{"FaceColor", str("interp")}, {"EdgeColor", str("interp")},
                     {"FaceVertexCData", mat({{1}, {2}, {kNaN}, {4}, {1}, {2}})}});
         },
         -1, true, true, -1, -1, {}, all, devEDGES_INTERP, {1, 0, 0, 1}, -1, {}, 0, 0},
        {"flat edges, one colour per vertex",
         [](GObject* p) { set(p, {{"FaceColor", str("none")}, {"EdgeColor", str("flat")}}); }, -1, true, false, -1, -1,
         {}, all, devEDGES_PER_EDGE, all, -1, {kRed, kGreen, kBlue, kYellow}, 0, 0},
        {"flat edges, a missing index leaves its edge without colour",
         [](GObject* p) {
             set(p, {{"FaceColor", str("none")}, {"EdgeColor", str("flat")},
                     {"FaceVertexCData", mat({{1}, {2}, {kNaN}, {4}, {1}, {2}})}});
         },
         -1, true, false, -1, -1, {}, all, devEDGES_PER_EDGE, all, -1, {kRed, kGreen, -1, kYellow}, 0, 0},
        {"an invalid vertex: no fill, its edges and marker hidden",
         [](GObject* p) { set(p, {{"Marker", str("o")}}); }, 2, true, false, -1, -1, {}, {1, 1, 0, 1}, devEDGES_FLAT,
         {1, 0, 0, 1}, kBlack, {}, 1, 0},
        {"an invalid vertex with flat edges",
         [](GObject* p) { set(p, {{"FaceColor", str("none")}, {"EdgeColor", str("flat")}}); }, 2, true, false, -1, -1,
         {}, {1, 1, 0, 1}, devEDGES_PER_EDGE, {1, 0, 0, 1}, -1, {kRed, kGreen, -1, kYellow}, 0, 0},
        {"flat marker colours take the vertex indices",
         [](GObject* p) {
             set(p, {{"Marker", str("square")}, {"MarkerEdgeColor", str("flat")}, {"MarkerFaceColor", str("flat")}});
         },
         -1, true, false, devFACE_FLAT, kRed, {}, all, devEDGES_FLAT, all, kBlack, {}, 3, 3},
        {"auto marker edges after interpolated edges, no marker face",
         [](GObject* p) {
             set(p, {{"FaceColor", str("none")}, {"EdgeColor", str("interp")}, {"Marker", str("o")}});
         },
         -1, true, false, -1, -1, {}, all, devEDGES_INTERP, all, -1, {}, 3, 0},
        {"auto marker edges without edges: nothing to draw",
         [](GObject* p) { set(p, {{"FaceColor", str("none")}, {"EdgeColor", str("none")}, {"Marker", str("o")}}); },
         -1, false, false, -1, -1, {}, all, -1, all, -1, {}, 0, 0},
        {"LineStyle none drops the edges",
         [](GObject* p) { set(p, {{"LineStyle", str("none")}}); }, -1, true, false, devFACE_FLAT, kRed, {}, all, -1,
         all, -1, {}, 0, 0},
    };
    for (const RecordCase& row : rows) {
        // A new patch for each row keeps one row's properties from leaking into the next.
        GObject* p = twoFaces();
        row.setup(p);
        GOTransformResult* r = transform(p, row.invalid);
        gRecords.clear();
        // Face 0 is the quad; the triangle is never asked for here, so one record at most is
        // expected.
        patch_Render(p, 0, r, 1);
        if (!row.drawn) {
            EXPECT_TRUE(gRecords.empty()) << row.name;
            continue;
        }
        // Stops the whole test on failure, since the next line would otherwise index an empty
        // vector.
        ASSERT_EQ(gRecords.size(), 1u) << row.name;
        const Record& rec = gRecords[0];
        EXPECT_EQ(rec.clipped, row.clipped) << row.name;
        ASSERT_EQ(rec.points.size(), 4u) << row.name;
        EXPECT_EQ(rec.faceKind, row.faceKind) << row.name;
        if (row.faceKind == devFACE_FLAT) {
            EXPECT_EQ(rec.faceRGB, row.faceRGB) << row.name;
        }
        EXPECT_EQ(rec.faceValues, row.faceValues) << row.name;
        EXPECT_EQ(rec.visibility, row.visibility) << row.name;
        EXPECT_EQ(rec.edgeKind, row.edgeKind) << row.name;
        EXPECT_EQ(rec.edgeVisibility, row.edgeVisibility) << row.name;
        if (row.edgeKind == devEDGES_FLAT) {
            EXPECT_EQ(rec.edgeRGB, row.edgeRGB) << row.name;
        }
        EXPECT_EQ(rec.edgeColors, row.edgeColors) << row.name;
        EXPECT_EQ(rec.markerEdgeSet, row.markerEdgeSet) << row.name;
        EXPECT_EQ(rec.markerFaceSet, row.markerFaceSet) << row.name;
        // The default colour values 1, 2, 3, 4 of the quad's vertices become the 0-based entries 0
        // to 3. This fixed expectation holds because the rows with index sets leave
        // FaceVertexCData as twoFaces made it.
        if (row.markerEdgeSet == 3) {
            EXPECT_EQ(rec.markerEdgeIndices, (std::vector<double>{0, 1, 2, 3})) << row.name;
        }
        if (row.markerFaceSet == 3) {
            EXPECT_EQ(rec.markerFaceIndices, (std::vector<double>{0, 1, 2, 3})) << row.name;
        }
        // An invalid point is clamped to the margin of the 16-bit range.
        const size_t probe = row.invalid >= 0 ? static_cast<size_t>(row.invalid) : 2;
        // The invalid x of -32768 comes out as -31768, moved inward by 1000. In the other rows
        // vertex 2 is probed and must keep its x of 30.
        EXPECT_EQ(rec.points[probe].x, row.invalid >= 0 ? -31768 : 30) << row.name;
    }
}

TEST_F(PatchPaintersRecords, AutoMarkerColoursAndTheClipRectangle)
{
    GObject* p = twoFaces();
    set(p, {{"EdgeColor", num({0, 0, 1})}, {"Marker", str("o")}, {"MarkerFaceColor", str("auto")}});
    GOTransformResult* r = transform(p);
    patch_Render(p, 0, r, 1);
    ASSERT_EQ(gRecords.size(), 1u);
    // "auto" edges take the explicit EdgeColor, "auto" faces the background.
    EXPECT_EQ(rgbOf(gRecords[0].markerEdgeColor), kBlue);
    // Compares pointers, so another colour object with the same RGB would fail.
    EXPECT_EQ(gRecords[0].markerFaceColor, GO_BackgroundColor(p));

    // Interpolated faces clip to the plot box, or to the figure without Clipping.
    set(p, {{"FaceColor", str("interp")}});
    // The same transform result serves both passes; the rectangle is expected to follow the
    // Clipping property at render time.
    for (bool clipping : {true, false}) {
        setArray(p, "Clipping", str(clipping ? "on" : "off"));
        gRecords.clear();
        patch_Render(p, 0, r, 1);
        ASSERT_EQ(gRecords.size(), 1u);
        const Rect want = clipping ? get_axis_smallbounds(axes) : ggo_bounds(figure);
        EXPECT_EQ(gRecords[0].rect.left, want.left) << clipping;
        EXPECT_EQ(gRecords[0].rect.top, want.top) << clipping;
        EXPECT_EQ(gRecords[0].rect.right, want.right) << clipping;
        EXPECT_EQ(gRecords[0].rect.bottom, want.bottom) << clipping;
    }
}

TEST_F(PatchPaintersRecords, EveryFaceInRowOrderAndTheTriangleListDropped)
{
    GObject* p = twoFaces();
    GOTransformResult* r = transform(p);
    PatchClassData* d = patchData(p);
    // A one-triangle list is planted by hand, so the null pointer and zero count checked below
    // show that patch_Render itself dropped it.
    d->triangles = static_cast<int32_t*>(utMalloc(3 * sizeof(int32_t)));
    d->triangles[0] = 0, d->triangles[1] = 1, d->triangles[2] = 2;
    d->triangleCount = 1;
    // Face -1 asks for all faces; 0 and above select a single one.
    patch_Render(p, -1, r, 1);
    ASSERT_EQ(gRecords.size(), 2u);
    EXPECT_EQ(gRecords[0].points.size(), 4u);
    ASSERT_EQ(gRecords[1].points.size(), 3u) << "the NaN-padded face has 3 vertices";
    // Point 1 of the triangle is vertex 5 of the Faces row, index 4 in the pixel table, at x = 50.
    // This tells the second face from the first, whose point 1 lies at x = 30.
    EXPECT_EQ(gRecords[1].points[1].x, 50);
    EXPECT_EQ(d->triangles, nullptr);
    EXPECT_EQ(d->triangleCount, 0);
    // One sub-object: the face the sort hands back.
    gRecords.clear();
    patch_Render(p, 1, r, 1);
    ASSERT_EQ(gRecords.size(), 1u);
    EXPECT_EQ(gRecords[0].points.size(), 3u);
    // A face naming a vertex past the end draws nothing and warns.
    setArray(p, "Faces", mat({{1, 2, 3, 4}, {2, 5, 7, kNaN}}));
    WarningLog log;
    gRecords.clear();
    // The vertices have not changed, so the earlier transform result still fits. Index 7 exceeds
    // the 6 vertices, and the warning names its place counting from 1: row 2, column 3.
    patch_Render(p, 1, r, 1);
    EXPECT_TRUE(gRecords.empty());
    EXPECT_EQ(log.count("Value (7) of Patch Faces element (2,3) exceeds Vertices length (6)"), 1u);
}

// ---- pixels of painters figures ----------------------------------------------------------

class PatchPaintersFigure : public PatchFigureTest {
protected:
    void SetUp() override
    {
        // The base must run first, as useRenderer sets properties on its figure and axes.
        PatchFigureTest::SetUp();
        useRenderer("painters");
    }
};

TEST_F(PatchPaintersFigure, FlatFaceWithBlackEdgesAndAnInterpolatedFace)
{
    // Eight entries in pairs (red, green, blue, yellow): an index in the middle
    // of a pair keeps its colour near the vertex it belongs to.
    setArray(figure, "Colormap", num({1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0}, 8));
    // A flat square over x 20..60, y 20..60 in entry 2 (green), black edges.
    GObject* flat = make(mat({{1, 2, 3, 4}}), mat({{20, 20}, {60, 20}, {60, 60}, {20, 60}}));
    setArray(flat, "CDataMapping", str("direct"));
    // 3.5 falls between rows 3 and 4 of the colormap, which are both green, so the result is the
    // same whichever way it is rounded.
    setArray(flat, "FaceVertexCData", mat({{3.5}}));
    setArray(flat, "FaceColor", str("flat"));
    setArray(flat, "EdgeColor", num({0, 0, 0}));
    // An interpolated square over x 90..140, y 20..70, corners red, green, blue, yellow.
    GObject* interp = make(mat({{1, 2, 3, 4}}), mat({{90, 20}, {140, 20}, {140, 70}, {90, 70}}));
    setArray(interp, "CDataMapping", str("direct"));
    setArray(interp, "FaceVertexCData", mat({{1.5}, {3.5}, {5.5}, {7.5}}));
    setArray(interp, "FaceColor", str("interp"));
    setArray(interp, "EdgeColor", str("none"));
    drawnow();
    dump("patch_painters.png");
    // Checked before any pixel, as the colours below say nothing about painters if another
    // renderer drew them.
    ASSERT_EQ(get_figure_Renderer(figure), 0);
    EXPECT_EQ(at(40, 40), kGreen) << "the flat face";
    EXPECT_EQ(at(10, 40), kWhite) << "left of the flat face";
    for (auto [x, y] : std::vector<std::pair<double, double>>{{20, 40}, {60, 40}, {40, 20}, {40, 60}}) {
        // A line may land one pixel beside its nominal position, so three pixels across the edge
        // are tried. The points with y = 40 lie on the vertical edges and step in x; the other two
        // lie on horizontal edges and step in y.
        bool black = false;
        for (int d = -1; d <= 1; ++d)
            black = black || at(x + (y == 40 ? d : 0), y + (y == 40 ? 0 : d)) == kBlack;
        EXPECT_TRUE(black) << "edge at " << x << "," << y;
    }
    // The probes sit 2 units inside a square 50 wide, so interpolation moves each index slightly.
    // Near the yellow corner, 7.5 loses about 0.08 towards blue and 0.24 towards red, giving 7.18,
    // still within the yellow pair 7 and 8.
    const double corners[4][2] = {{92, 22}, {138, 22}, {138, 68}, {92, 68}};
    const long want[4] = {kRed, kGreen, kBlue, kYellow};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(at(corners[k][0], corners[k][1]), want[k]) << "interpolated corner " << k;
    EXPECT_EQ(at(115, 80), kWhite) << "above the interpolated face";
}

TEST_F(PatchPaintersFigure, RgbColourDataWarnAndDrawNothing)
{
    GObject* p = make(mat({{1, 2, 3, 4}}), mat({{20, 20}, {60, 20}, {60, 60}, {20, 60}}));
    // A single row of three columns is one RGB colour for the patch's one face, not three colormap
    // indices.
    setArray(p, "FaceVertexCData", mat({{1, 0, 0}}));
    setArray(p, "FaceColor", str("flat"));
    {
        WarningLog log;
        drawnow();
        // At least one, since a drawnow may check the patch more than once; the direct call
        // further down must warn exactly once. Each log has its own scope, so the counts do not
        // mix.
        EXPECT_GE(log.count("RGB color data not yet supported in Painter's mode"), 1u);
    }
    EXPECT_EQ(at(40, 40), kWhite);
    EXPECT_EQ(at(20, 40), kWhite) << "no edges either";
    {
        WarningLog log;
        EXPECT_FALSE(patch_OkToRender(p, 0));
        EXPECT_EQ(log.count("RGB color data not yet supported in Painter's mode"), 1u) << "also without warn";
    }
    // Called directly, the painters drawing hands nothing on either.
    gRecords.clear();
    // This fixture does not install the recorder, so the test does so itself and must take it out
    // again before it draws more pixels. The transform result is likewise freed by hand.
    patchSetPolyDrawForTest(recordPoly);
    GOTransformResult* r = patch_Transform(p, -1, nullptr);
    patch_Render(p, -1, r, 1);
    GO_FreeTransformResult(r);
    patchSetPolyDrawForTest(nullptr);
    EXPECT_TRUE(gRecords.empty());
    // The same data in the Z-buffer draw.
    useRenderer("zbuffer");
    drawnow();
    // The red pixel shows that the colour data are valid and that the refusal belongs to painters.
    EXPECT_EQ(at(40, 40), kRed);
}

TEST_F(PatchPaintersRecords, EmptyColormapLeavesNoVertexColours)
{
    // With zero rows no index can find a colour, although the patch's colour data are complete.
    setArray(figure, "Colormap", nxCreateDoubleMatrix(0, 3));
    GObject* p = twoFaces();
    set(p, {{"FaceColor", str("flat")}, {"EdgeColor", str("flat")}, {"Marker", str("o")},
            {"MarkerEdgeColor", str("flat")}, {"MarkerFaceColor", num({0, 0, 1})}});
    GOTransformResult* r = transform(p);
    patch_Render(p, 0, r, 1);
    // No face (its colour is missing), flat edges without a colour; the
    // markers depend on vertex colours and are dropped, the explicit face too.
    ASSERT_EQ(gRecords.size(), 1u);
    EXPECT_EQ(gRecords[0].faceKind, -1);
    // Four entries of -1 mean that per-edge colours were handed over with each one null; an empty
    // list would mean a different edge kind or no edges at all.
    EXPECT_EQ(gRecords[0].edgeColors, (std::vector<long>{-1, -1, -1, -1}));
    EXPECT_FALSE(gRecords[0].markers);
}

TEST_F(PatchPaintersRecords, WithoutATransformResultThePatchIsCheckedAndTransformed)
{
    GObject* p = twoFaces();
    // With no result passed in, patch_Render makes its own, and the face number 1 no longer limits
    // the drawing: both faces are recorded.
    patch_Render(p, 1, nullptr, 1);
    EXPECT_EQ(gRecords.size(), 2u) << "every face, whatever face was asked for";
    // A patch OkToRender refuses draws nothing, with its warning.
    setArray(p, "FaceColor", str("interp"));
    // One colour value cannot supply the six vertices that interpolation runs between, so the
    // patch is refused.
    setArray(p, "FaceVertexCData", mat({{1}}));
    gRecords.clear();
    // Opened after the first render, so the count covers the refused one alone.
    WarningLog log;
    patch_Render(p, -1, nullptr, 1);
    EXPECT_TRUE(gRecords.empty());
    EXPECT_EQ(log.count("Color Data is not set for Interpolated shading"), 1u);
}
