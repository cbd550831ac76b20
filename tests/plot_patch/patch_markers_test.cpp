// Marker colours a patch takes from its vertices ("flat", and "auto" edges
// after a "flat" or "interp" EdgeColor), drawn by both renderers: each
// vertex's marker in its own colour, none where the vertex has no colour.
#include <vector>

#include "patch_painters_support.h"
#include "plot/markers_zbuffer.h"

namespace {

// Draws patches of which only the markers show and compares one pixel near each vertex with the
// colour that vertex should give. One table of cases serves both renderers through run, which
// builds, draws, samples and deletes a patch per case. The last test skips drawing and asks
// goGetMarkerFaceColor and goGetMarkerEdgeColor how they resolve the same property values.
struct MarkerCase {
    const char* name;
    const char* marker;
    const char* faceColor;   // MarkerFaceColor
    const char* edgeColor;   // MarkerEdgeColor
    nxArray* (*patchEdges)();   // EdgeColor
    std::vector<std::vector<double>> cdata;
    bool zbufferOnly;   // RGB colour data: painters draw nothing of them
    std::vector<long> want;   // at the four vertices; -1 untouched (white)
};

nxArray* flatEdges() { return str("flat"); }
nxArray* interpEdges() { return str("interp"); }
nxArray* blackEdges() { return num({0, 0, 0}); }
nxArray* noEdges() { return str("none"); }

// One colormap index per vertex; the cases expect indices 1 to 4 to come out as red, green, blue
// and yellow.
const std::vector<std::vector<double>> kIndexed = {{1}, {2}, {3}, {4}};

// In the cases with one unusable colour, a NaN index or an RGB component of 2, only that vertex
// loses its marker; the vertex after it still gets its own colour.
const MarkerCase kCases[] = {
    {"flat marker faces", "o", "flat", "none", noEdges, kIndexed, false, {kRed, kGreen, kBlue, kYellow}},
    {"flat marker edges", "+", "none", "flat", noEdges, kIndexed, false, {kRed, kGreen, kBlue, kYellow}},
    {"auto marker edges after flat edges", "+", "none", "auto", flatEdges, kIndexed, false,
     {kRed, kGreen, kBlue, kYellow}},
    {"auto marker edges after interpolated edges", "x", "none", "auto", interpEdges, kIndexed, false,
     {kRed, kGreen, kBlue, kYellow}},
    {"auto marker edges after explicit edges", "+", "none", "auto", blackEdges, kIndexed, false,
     {kBlack, kBlack, kBlack, kBlack}},
    {"auto marker edges without edges", "+", "none", "auto", noEdges, kIndexed, false, {-1, -1, -1, -1}},
    {"a vertex without a colour index gets no marker", "o", "flat", "none", noEdges, {{1}, {2}, {kNaN}, {4}},
     false, {kRed, kGreen, -1, kYellow}},
    {"RGB rows, one out of range", "o", "flat", "none", noEdges, {{1, 0, 0}, {0, 0, 1}, {0, 2, 0}, {0, 1, 0}}, true,
     {kRed, kBlue, -1, kGreen}},
};

class PatchMarkerColours : public PatchFigureTest {
protected:
    void run(const char* renderer)
    {
        useRenderer(renderer);
        // These are the patch's vertices again, in the same order, so the two lists have to change
        // together.
        const double corner[4][2] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
        for (const MarkerCase& c : kCases) {
            // A null-free skip by name: RGB colour data is drawn by the zbuffer run only.
            if (c.zbufferOnly && std::string(renderer) == "painters")
                continue;
            GObject* p = make(mat({{1, 2, 3, 4}}), mat({{20, 20}, {60, 20}, {60, 60}, {20, 60}}));
            // With direct mapping the values are row numbers of the colormap and are not scaled by
            // the colour limits.
            setArray(p, "CDataMapping", str("direct"));
            setArray(p, "FaceVertexCData", mat(c.cdata));
            setArray(p, "FaceColor", str("none"));
            // EdgeColor must keep the value of the case, since "auto" marker edges are derived
            // from it. The outline is therefore hidden through LineStyle and not by setting
            // EdgeColor to "none".
            setArray(p, "EdgeColor", c.patchEdges());
            setArray(p, "LineStyle", str("none"));   // the outline would cross the markers
            setArray(p, "Marker", str(c.marker));
            setArray(p, "MarkerFaceColor", str(c.faceColor));
            setArray(p, "MarkerEdgeColor", str(c.edgeColor));
            drawnow();
            dump(std::string("patch_markers_") + renderer + ".png");
            for (int k = 0; k < 4; ++k) {
                // "o" faces at the centre; "+" strokes 2 pixels right of it; "x" 1 pixel down-right.
                const double dx = c.marker[0] == 'o' ? 0 : c.marker[0] == 'x' ? 1 : 2, dy = c.marker[0] == 'x' ? -1 : 0;
                // For "+" at the first vertex this samples (22, 20), which is on the horizontal
                // stroke.
                const long got = at(corner[k][0] + dx, corner[k][1] + dy);
                EXPECT_EQ(got, c.want[k] < 0 ? kWhite : c.want[k]) << renderer << ": " << c.name << ", vertex " << k;
            }
            // Removed before the next case, so that its markers cannot be taken for those of the
            // next patch at the same corners.
            oxdDeleteObject(p);
        }
    }
};

} // namespace

TEST_F(PatchMarkerColours, PerVertexColoursInTheZbuffer) { run("zbuffer"); }

TEST_F(PatchMarkerColours, PerVertexColoursInPainters) { run("painters"); }

TEST_F(PatchMarkerColours, ResolvedAsPerVertexOrOneColour)
{
    GObject* p = make(mat({{1, 2, 3, 4}}), mat({{20, 20}, {60, 20}, {60, 60}, {20, 60}}));
    struct Row {
        const char* face;
        const char* edge;
        nxArray* (*edges)();
        int facePerVertex, edgePerVertex;
        bool edgeColour;
    };
    // "flat", or "auto" over flat or interpolated edges, sets the per-vertex flag and returns no
    // colour. "auto" over black edges returns one colour with the flag at 0, and "none" gives
    // neither.
    const Row rows[] = {
        {"flat", "flat", blackEdges, 1, 1, false},   {"none", "auto", flatEdges, 0, 1, false},
        {"none", "auto", interpEdges, 0, 1, false}, {"none", "auto", blackEdges, 0, 0, true},
        {"none", "auto", noEdges, 0, 0, false},     {"none", "none", flatEdges, 0, 0, false},
    };
    for (const Row& r : rows) {
        setArray(p, "MarkerFaceColor", str(r.face));
        setArray(p, "MarkerEdgeColor", str(r.edge));
        setArray(p, "EdgeColor", r.edges());
        // Starting from -1 shows that the getters write the flag in each case, including the 0.
        int face = -1, edge = -1;
        ColorPtr fc = goGetMarkerFaceColor(p, &face);
        ColorPtr ec = goGetMarkerEdgeColor(p, &edge);
        const std::string what = std::string(r.face) + "/" + r.edge;
        EXPECT_EQ(face, r.facePerVertex) << what;
        EXPECT_EQ(edge, r.edgePerVertex) << what;
        // The rows use only "flat" and "none" for the faces, and neither has a single colour to
        // return.
        EXPECT_EQ(fc, nullptr) << what;
        EXPECT_EQ(ec != nullptr, r.edgeColour) << what;
        destroy_ColorPtr(fc);
        destroy_ColorPtr(ec);
    }
}
