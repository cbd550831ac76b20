// What a surface hands to the render buffer's slots (a recording buffer): the
// rule that leaves out mesh lines that would look like the faces, MeshStyle,
// missing points and their far segments, the quad colours and their fallback,
// textures, the empty colormap, the order of the quads, the offsets, the
// clip, the dash patterns and the number of calls per quad.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "axes/axes_accessors.h"
#include "platform/ut.h"
#include "platform/wm/text.h"
#include "render/zbuffer/zb_line.h"
#include "surface_zbuffer_support.h"

namespace {

// Fixture for checking which calls a surface makes on a render buffer. A test builds a surface and
// sets its properties, takes a buffer from recording(), projects the points with transform() and
// calls draw(); it then reads the log through faceCalls(), lineCalls() or callsWhere(). The log is
// shared and draw() empties it, so a test that draws twice must fetch its lists again after the
// second draw. Tests that watch buffer state during a draw replace a slot of a plain buffer() and
// call surface_ZbufferRender directly.
class SurfaceZbufferCalls : public SurfaceZbufferTest {
protected:
    // An m-by-n surface whose CData cell (r, c) is r n + c + 1 (colormap index r n + c).
    GObject* numbered(int m, int n)
    {
        GObject* s = surface(m, n);
        std::vector<double> v;
        // Each cell gets a different value, so the index in a recorded call tells which cell
        // coloured it. In a 3-by-4 surface cell (1, 2) is k = 6: value 7, index 6.
        for (int k = 0; k < m * n; ++k)
            v.push_back(k + 1);
        setProp(s, "CData", grid(m, n, v));
        return s;
    }
    void draw(GObject* s, GOTransformResult* r, RenderBuffer* b)
    {
        // Emptied right before the render, so the counts and positions checked afterwards belong
        // to this one draw, not to earlier draws or table rows.
        recordedCalls().clear();
        surface_ZbufferRender(s, r, b);
    }
};

// m-by-n-by-3 true colour data with cell (r, c) = (f(r, c, 0), f(r, c, 1), f(r, c, 2)).
nxArray* trueColor(size_t m, size_t n, std::function<double(int, int, int)> f, nxClassID id = nxDOUBLE_CLASS)
{
    const size_t dims[3] = {m, n, 3};
    nxArray* a = nxCreateNumericArray(3, dims, nxDOUBLE_CLASS);
    // Host arrays are stored column by column, one colour plane after the other. With m = 2 and n
    // = 3, cell (1, 2) of plane 1 lands at 1 + 2 * 2 + 1 * 6 = 11.
    for (int p = 0; p < 3; ++p)
        for (size_t c = 0; c < n; ++c)
            for (size_t r = 0; r < m; ++r)
                nxGetPr(a)[r + c * m + p * m * n] = f(static_cast<int>(r), static_cast<int>(c), p);
    if (id == nxDOUBLE_CLASS)
        return a;
    // The cells are written through nxGetPr as doubles, so another class is reached by converting
    // the finished array. The double array is destroyed here; the caller owns the one returned,
    // and setProp destroys it after use.
    nxArray* converted = nxCreateConvertedCopy(a, id);
    nxDestroyArray(a);
    return converted;
}

bool sameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

int count(const std::vector<SlotCall>& calls, const char* slot)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const SlotCall& c) { return slotName(c) == slot; }));
}

// Thin lines in the colours of their faces are left out only while the data are complete. A wide
// line, a missing point, a NaN colour or a different colouring of edges and faces brings them
// back.
TEST_F(SurfaceZbufferCalls, MeshLinesThatWouldLookLikeTheFacesAreLeftOut)
{
    // Each row starts from flat faces with LineWidth 0.5 on valid 3-by-3 data.
    struct Row {
        const char* name;
        std::function<void(SurfaceZbufferCalls*, GObject*)> set;
        // True makes point (2, 2), the far corner of the 3-by-3 grid, missing. That alone makes
        // matching edges visible, so in the two "none" rows it shows that the property suppresses
        // the lines, not the matching colours.
        bool missingPoint;
        bool lines;
    };
    auto edges = [](const char* e) { return [e](SurfaceZbufferCalls*, GObject* s) { setProp(s, "EdgeColor", str(e)); }; };
    const Row rows[] = {
        {"flat edges and faces, thin, valid data", edges("flat"), false, false},
        {"flat edges and faces, LineWidth 3", [](SurfaceZbufferCalls*, GObject* s) {
             setProp(s, "EdgeColor", str("flat"));
             setProp(s, "LineWidth", num({3}));
         }, false, true},
        {"flat edges and faces, a missing point", edges("flat"), true, true},
        {"flat edges and faces, a NaN colour", [](SurfaceZbufferCalls*, GObject* s) {
             // The NaN sits in the middle cell (1, 1). All points are valid here, so a missing
             // colour is enough to have the lines drawn.
             setProp(s, "EdgeColor", str("flat"));
             setProp(s, "CData", grid(3, 3, {1, 2, 3, 4, NAN, 6, 7, 8, 9}));
         }, false, true},
        {"interp edges over flat faces", edges("interp"), false, true},
        {"interp edges and faces", [](SurfaceZbufferCalls*, GObject* s) {
             setProp(s, "EdgeColor", str("interp"));
             setProp(s, "FaceColor", str("interp"));
         }, false, false},
        {"two different explicit colours", [](SurfaceZbufferCalls*, GObject* s) {
             setProp(s, "EdgeColor", num({1, 0, 0}));
             setProp(s, "FaceColor", num({0, 0, 1}));
         }, false, true},
        {"one explicit colour given twice", [](SurfaceZbufferCalls*, GObject* s) {
             setProp(s, "EdgeColor", num({1, 0, 0}));
             setProp(s, "FaceColor", num({1, 0, 0}));
         }, false, false},
        {"explicit edges over flat faces", edges("black"), false, true},
        {"EdgeColor none", edges("none"), true, false},
        {"LineStyle none", [](SurfaceZbufferCalls*, GObject* s) { setProp(s, "LineStyle", str("none")); }, true,
         false},
    };
    for (const Row& row : rows) {
        GObject* s = numbered(3, 3);
        row.set(this, s);
        RenderBuffer* b = recording(s);
        GOTransformResult* r = transform(s, {}, row.missingPoint ? std::vector<std::pair<int, int>>{{2, 2}}
                                                                 : std::vector<std::pair<int, int>>{});
        draw(s, r, b);
        EXPECT_EQ(!lineCalls().empty(), row.lines) << row.name << ": " << lineCalls().size() << " line calls";
        // No row turns the faces off, so every row must record some. Without this check a row that
        // expects no lines would also pass if nothing at all were drawn.
        EXPECT_FALSE(faceCalls().empty() && surfaceData(s)->faceColor.value != sfNONE) << row.name;
    }
}

TEST_F(SurfaceZbufferCalls, MeshStyleChoosesRowAndColumnLines)
{
    // 3 rows by 4 columns: rows give 3 x 3 segments of one y, columns 2 x 4 of one x.
    struct Row {
        const char* style;
        int rowSegments, columnSegments;
    } rows[] = {{"both", 9, 8}, {"row", 9, 0}, {"column", 0, 8}};
    for (const Row& row : rows) {
        GObject* s = numbered(3, 4);
        setProp(s, "EdgeColor", str("black"));
        setProp(s, "MeshStyle", str(row.style));
        RenderBuffer* b = recording(s);
        draw(s, transform(s), b);
        int alongRows = 0, alongColumns = 0;
        // With all points valid, neighbouring quads must not both send the segment they share; a
        // second insert of the same segment fails the test.
        std::set<Segment> seen;
        for (const SlotCall& c : lineCalls()) {
            const Segment g = segmentOf(c);
            EXPECT_TRUE(seen.insert(g).second) << row.style << ": drawn twice: " << describe(c);
            // The grid layout gives one y to each row and one x to each column, so equal y marks a
            // line along a row and equal x one along a column.
            if (g.y0 == g.y1)
                ++alongRows;
            else if (g.x0 == g.x1)
                ++alongColumns;
            else
                ADD_FAILURE() << row.style << ": neither a row nor a column line: " << describe(c);
        }
        EXPECT_EQ(alongRows, row.rowSegments) << row.style;
        EXPECT_EQ(alongColumns, row.columnSegments) << row.style;
    }
}

TEST_F(SurfaceZbufferCalls, MissingPointRemovesItsFourQuadsAndTheRestKeepAllTheirLines)
{
    GObject* s = numbered(4, 4);
    // Black edges differ from the flat faces, so the lines would be drawn even on complete data.
    setProp(s, "EdgeColor", str("black"));
    RenderBuffer* b = recording(s);
    const GridLayout g;
    draw(s, transform(s, g, {{1, 1}}), b);

    // Faces: 9 quads less the 4 around (1, 1), two triangles each, none at (1, 1).
    EXPECT_EQ(faceCalls().size(), 10u);
    // A triangle's first nine numbers are three vertices of x, y and depth, so vertex v starts at
    // 3 * v.
    for (const SlotCall& c : faceCalls())
        for (int v = 0; v < 3; ++v)
            EXPECT_FALSE(c.numbers[3 * v] == g.x(1) && c.numbers[3 * v + 1] == g.y(1)) << describe(c);

    // Lines: every grid segment of the quads that are left, each once.
    std::set<Segment> drawn;
    for (const SlotCall& c : lineCalls())
        drawn.insert(segmentOf(c));   // next to missing data, neighbours may share a segment
    // Built from all four sides of each remaining quad, because beside the hole no neighbour is
    // left to draw a far side. The five quads have 20 sides, 4 of them shared, which gives 16
    // different segments.
    std::set<Segment> wanted;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Quads are named by their first corner, so (0, 0), (1, 0), (0, 1) and (1, 1) are the
            // ones that touch point (1, 1).
            if (i <= 1 && j <= 1)
                continue;   // a quad with corner (1, 1)
            wanted.insert({g.x(j), g.y(i), g.x(j), g.y(i + 1)});
            wanted.insert({g.x(j), g.y(i), g.x(j + 1), g.y(i)});
            wanted.insert({g.x(j), g.y(i + 1), g.x(j + 1), g.y(i + 1)});
            wanted.insert({g.x(j + 1), g.y(i), g.x(j + 1), g.y(i + 1)});
        }
    EXPECT_EQ(drawn, wanted);
}

// Quads number one less than points in each direction, so a 2-by-3 CData has exactly one cell for
// each quad of a 3-by-4 surface.
TEST_F(SurfaceZbufferCalls, SmallerCDataColoursEachQuadByItsOwnCell)
{
    // 3-by-4 ZData, 2-by-3 CData: quad (i, j) takes cell (i, j), also in the last row and column.
    GObject* s = surface(3, 4);
    setProp(s, "EdgeColor", str("none"));
    setProp(s, "CData", grid(2, 3, {1, 2, 3, 4, 5, 6}));
    RenderBuffer* b = recording(s);
    draw(s, transform(s), b);
    std::vector<SlotCall> faces = faceCalls();
    ASSERT_EQ(faces.size(), 12u);
    int k = 0;
    // The loops follow the drawing order, columns outside and rows inside, and k moves on by two
    // triangles per quad. Quad (1, 2) is the last one: faces 10 and 11, index 1 * 3 + 2 = 5.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i, k += 2)
            for (int t = 0; t < 2; ++t) {
                EXPECT_EQ(slotName(faces[k + t]), "triangleIndex");
                // The colour index follows the nine vertex numbers.
                EXPECT_EQ(faces[k + t].numbers[9], i * 3 + j) << "quad " << i << "," << j;
            }

    // The same in true colour: cell (r, c) = (r / 2, c / 4, 0.5).
    setProp(s, "CData", trueColor(2, 3, [](int r, int c, int p) { return p == 0 ? r / 2.0 : p == 1 ? c / 4.0 : 0.5; }));
    draw(s, transform(s), b);
    // The list has to be fetched again: the earlier one still holds the calls of the indexed draw.
    faces = faceCalls();
    ASSERT_EQ(faces.size(), 12u);
    k = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i, k += 2)
            for (int t = 0; t < 2; ++t) {
                EXPECT_EQ(slotName(faces[k + t]), "triangleRGB");
                // The colour now takes three numbers after the vertices. For quad (1, 2) they are
                // 1 / 2, 2 / 4 and 0.5.
                EXPECT_EQ(std::vector<double>(faces[k + t].numbers.begin() + 9, faces[k + t].numbers.end()),
                          (std::vector<double>{i / 2.0, j / 4.0, 0.5}))
                    << "quad " << i << "," << j;
            }
}

TEST_F(SurfaceZbufferCalls, SmallerCDataColoursTheBorderLinesByTheLastCells)
{
    // Flat edges over 3-by-4 ZData and 2-by-3 CData: the last row's and the last
    // column's segments have no cells of their own and take the last row's and
    // the last column's.
    GObject* s = surface(3, 4);
    // Without faces there is nothing for the thin flat edges to look like, so the rule that leaves
    // out matching mesh lines does not apply.
    setProp(s, "FaceColor", str("none"));
    setProp(s, "EdgeColor", str("flat"));
    setProp(s, "CData", grid(2, 3, {1, 2, 3, 4, 5, 6}));
    RenderBuffer* b = recording(s);
    const GridLayout g;
    draw(s, transform(s, g), b);
    std::vector<SlotCall> lines = lineCalls();
    // Six quads send two near segments each, then come three segments of the last row and two of
    // the last column: 17, which is every segment of a 3-by-4 grid once.
    ASSERT_EQ(lines.size(), 12u + 3 + 2);
    std::map<Segment, double> colour;
    for (const SlotCall& c : lines) {
        EXPECT_EQ(slotName(c), "lineIndex");
        // A line's two vertices take numbers 0 to 5, so its colour index is number 6. A segment
        // that was never drawn would read as 0 from the map below; no expected value is 0, so it
        // cannot pass unnoticed.
        colour[segmentOf(c)] = c.numbers[6];
    }
    // Point row 2 has no CData row, so its segments take row 1 of the cells, with the indices 3, 4
    // and 5.
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ((colour[{g.x(j), g.y(2), g.x(j + 1), g.y(2)}]), 3 + j) << "last row, column " << j;
    // Point column 3 likewise takes cell column 2, with the indices 2 and 5.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ((colour[{g.x(3), g.y(i), g.x(3), g.y(i + 1)}]), 3 * i + 2) << "last column, row " << i;
    EXPECT_EQ((colour[{g.x(1), g.y(1), g.x(2), g.y(1)}]), 4) << "an inner row line: its quad's own cell";
}

TEST_F(SurfaceZbufferCalls, FlatAndInterpEdgesTakeTheirCornersColours)
{
    // With a missing far corner the quads draw their far segments too, coloured by
    // their first ends ("flat") or by both ends ("interp").
    GObject* s = numbered(3, 3);
    const GridLayout g;
    struct Row {
        const char* edge;
        const char* slot;
    } rows[] = {{"flat", "lineIndex"}, {"interp", "lineInterpIndex"}};
    for (const Row& row : rows) {
        setProp(s, "EdgeColor", str(row.edge));
        RenderBuffer* b = recording(s);
        // The missing corner (2, 2) also keeps the flat edges from being left out over the flat
        // faces.
        draw(s, transform(s, g, {{2, 2}}), b);
        std::vector<SlotCall> lines = lineCalls();
        // Quad (0, 0) first: P00-P10, P00-P01, P10-P11, P01-P11.
        ASSERT_GE(lines.size(), 4u) << row.edge;
        const double c00 = 0, c10 = 3, c01 = 1, c11 = 4;   // cell (r, c) has index 3r + c
        // Start and end colours in drawing order. The third segment, P10-P11, runs from index 3 to
        // index 4; the flat style uses just the 3.
        const double first[4] = {c00, c00, c10, c01};
        const double second[4] = {c10, c01, c11, c11};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(slotName(lines[k]), row.slot) << row.edge << " " << k;
            EXPECT_EQ(lines[k].numbers[6], first[k]) << row.edge << " " << k;
            // A flat line carries one index for its whole length, so only an interpolated one has
            // a second end colour at number 7.
            if (std::string(row.edge) == "interp") {
                EXPECT_EQ(lines[k].numbers[7], second[k]) << row.edge << " " << k;
            }
        }
        // Quads (0, 0), (1, 0), (0, 1) draw four segments; (1, 1) is gone: 12 in all.
        EXPECT_EQ(lines.size(), 12u) << row.edge;
    }
}

TEST_F(SurfaceZbufferCalls, TrueColourEdgesAndAWideWidth)
{
    GObject* s = surface(2, 2);
    // Red differs in each cell, so it identifies the corner: c00 = 0, c10 = 0.25, c01 = 0.5 and
    // c11 = 0.75.
    setProp(s, "CData", trueColor(2, 2, [](int r, int c, int p) { return p == 2 ? 0.0 : (r + 2 * c) / 4.0; }));
    setProp(s, "FaceColor", str("none"));
    setProp(s, "LineWidth", num({3}));
    // LineWidth is in points while the buffer takes whole pixels, with the fraction cut off rather
    // than rounded.
    const int w = static_cast<int>(std::trunc(wm_PixelsPerPoint(window(s)) * 3));
    // One quad, all valid: P00-P10, P00-P01, then the last row's and the last column's segments.
    setProp(s, "EdgeColor", str("flat"));
    RenderBuffer* b = recording(s);
    draw(s, transform(s), b);
    std::vector<SlotCall> lines = lineCalls();
    ASSERT_EQ(lines.size(), 4u);
    // The last row's segment starts at P10 and the last column's at P01; a flat line takes the
    // colour of its first end.
    const double red[4] = {0, 0, 0.25, 0.5};   // c00, c00, c10 (row 1), c01 (column 1)
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(slotName(lines[k]), "lineRGB");
        EXPECT_EQ(lines[k].numbers[6], red[k]) << k;
        // Six vertex numbers and three colour parts come before the width, so it is number 9.
        EXPECT_EQ(lines[k].numbers[9], w) << k;
    }
    setProp(s, "EdgeColor", str("interp"));
    draw(s, transform(s), b);
    lines = lineCalls();
    ASSERT_EQ(lines.size(), 4u);
    // lineInterpRGB: six vertex numbers, then red[3], green[3], blue[3], two words, width.
    const double ends[4][2] = {{0, 0.25}, {0, 0.5}, {0.25, 0.75}, {0.5, 0.75}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(slotName(lines[k]), "lineInterpRGB");
        EXPECT_EQ(lines[k].numbers[6], ends[k][0]) << k;
        EXPECT_EQ(lines[k].numbers[7], ends[k][1]) << k;
        EXPECT_EQ(lines[k].numbers.back(), w) << k;
    }
}

TEST_F(SurfaceZbufferCalls, HugeLineWidthIsHeldAtTheLargestWidth)
{
    GObject* s = numbered(2, 2);
    setProp(s, "EdgeColor", str("black"));
    // A width of 1e300 does not fit an int, and converting such a double directly is undefined in
    // C++. The drawn width has to come out as the limit instead.
    setProp(s, "LineWidth", num({1e300}));
    RenderBuffer* b = recording(s);
    draw(s, transform(s), b);
    ASSERT_EQ(lineCalls().size(), 4u);
    for (const SlotCall& c : lineCalls())
        EXPECT_EQ(c.numbers.back(), 32767) << describe(c);
}

TEST_F(SurfaceZbufferCalls, EightBitTrueColourTextureIsDividedBy255)
{
    GObject* s = surface(2, 2);
    setProp(s, "EdgeColor", str("none"));
    setProp(s, "FaceColor", str("texturemap"));
    // red plane [255 0; 128 51] (cell (r, c)), green 0, blue 255.
    const double red[2][2] = {{255, 0}, {128, 51}};
    setProp(s, "CData", trueColor(2, 2, [&](int r, int c, int p) { return p == 0 ? red[r][c] : p == 1 ? 0 : 255; },
                                  nxUINT8_CLASS));
    RenderBuffer* b = recording(s);
    draw(s, transform(s), b);
    std::vector<SlotCall> faces = faceCalls();
    ASSERT_EQ(faces.size(), 2u);
    for (const SlotCall& f : faces) {
        ASSERT_EQ(slotName(f), "triangleTextureRGB");
        // 9 vertex numbers, u[3], v[3], dim1, dim2, then red, green, blue row by row.
        ASSERT_EQ(f.numbers.size(), 9u + 6 + 2 + 12);
        // The texture's rows and columns follow the nine vertex and six texel numbers.
        EXPECT_EQ(f.numbers[15], 2);
        EXPECT_EQ(f.numbers[16], 2);
        // CData is stored by columns but the texture by rows, so red reads (0, 0), (0, 1), (1, 0),
        // (1, 1): 255, 0, 128, 51, each divided by 255.
        EXPECT_EQ(std::vector<double>(f.numbers.begin() + 17, f.numbers.begin() + 21),
                  (std::vector<double>{1.0, 0.0, 128 / 255.0, 51 / 255.0}));
        // Each plane holds four texels: red starts at 17, green at 21 and blue at 25.
        EXPECT_EQ(f.numbers[21], 0.0);
        EXPECT_EQ(f.numbers[25], 1.0);
    }
    // Texel positions: T1 (P00, P10, P11), T2 (P00, P11, P01), kept below the texture's size.
    const double top = 2 * (1 - utGetEps());
    EXPECT_EQ(std::vector<double>(faces[0].numbers.begin() + 9, faces[0].numbers.begin() + 15),
              (std::vector<double>{0, 0, top, 0, top, top}));
    EXPECT_EQ(std::vector<double>(faces[1].numbers.begin() + 9, faces[1].numbers.begin() + 15),
              (std::vector<double>{0, top, top, 0, top, 0}));
    EXPECT_LT(top, 2.0);
}

TEST_F(SurfaceZbufferCalls, IndexedTexturesClampTheirIndices)
{
    // Direct mapping: value - 1, clamped to the colormap; scaled: the Transform's index.
    GObject* s = surface(2, 2);
    setProp(s, "EdgeColor", str("none"));
    setProp(s, "FaceColor", str("texturemap"));
    // A texture need not match the grid: these four cells in one row are spread over a single
    // quad. Direct mapping turns 0, 1, 5 and 1000 into 0 (held up from -1), 0, 4 and the last
    // colormap entry.
    setProp(s, "CData", grid(1, 4, {0, 1, 5, 1000}));
    const int length = get_ColortablePtr_colormap_length(table(s));
    // More than five entries keep index 4 inside the colormap and different from the last entry,
    // so a value passed through and a clamped one can be told apart.
    ASSERT_GT(length, 5);
    RenderBuffer* indexed = recording(s, kRenderBufferIndexed);
    draw(s, transform(s), indexed);
    std::vector<SlotCall> faces = faceCalls();
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_EQ(slotName(faces[0]), "triangleTextureIndex");
    EXPECT_EQ(std::vector<double>(faces[0].numbers.begin() + 15, faces[0].numbers.end()),
              (std::vector<double>{1, 4, 0, 0, 4, double(length - 1)}));

    // In a true-colour buffer the same indices give the colormap's colours.
    RenderBuffer* rgb = recording(s);
    draw(s, transform(s), rgb);
    faces = faceCalls();
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_EQ(slotName(faces[0]), "triangleTextureRGB");
    const double* map = get_ColortablePtr_colormap_data(table(s));
    // The colormap is stored by columns and the texture plane by plane. Texel 2 of green is number
    // 17 + 4 + 2 = 23 and must equal map[length + 4].
    const int entries[4] = {0, 0, 4, length - 1};
    for (int k = 0; k < 4; ++k)
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(faces[0].numbers[17 + p * 4 + k], map[p * length + entries[k]]) << k << " " << p;
}

TEST_F(SurfaceZbufferCalls, EmptyColormapDrawsNoMappedFaces)
{
    GObject* s = numbered(3, 3);
    setProp(s, "EdgeColor", str("none"));
    // A 0-by-3 colormap leaves no entry that an index could be clamped to, so faces coloured
    // through it are skipped in both kinds of buffer. Red needs no colormap and still gives four
    // quads of two triangles.
    setProp(surfaceFigure(s), "Colormap", nxCreateDoubleMatrix(0, 3));
    ASSERT_EQ(get_ColortablePtr_colormap_length(table(s)), 0);
    struct Row {
        const char* face;
        int kind;
        size_t calls;
    } rows[] = {
        {"flat", kRenderBufferTrueColor, 0},       {"interp", kRenderBufferTrueColor, 0},
        {"texturemap", kRenderBufferTrueColor, 0}, {"texturemap", kRenderBufferIndexed, 0},
        {"flat", kRenderBufferIndexed, 0},         {"red", kRenderBufferTrueColor, 8},
    };
    for (const Row& row : rows) {
        setProp(s, "FaceColor", str(row.face));
        RenderBuffer* b = recording(s, row.kind);
        draw(s, transform(s), b);
        EXPECT_EQ(faceCalls().size(), row.calls) << row.face << " " << row.kind;
    }
}

TEST_F(SurfaceZbufferCalls, QuadsComeColumnsOuterRowsInnerEachAsT1ThenT2)
{
    GObject* s = surface(3, 4);
    setProp(s, "FaceColor", num({0, 1, 0}));
    setProp(s, "EdgeColor", str("none"));
    RenderBuffer* b = recording(s);
    const GridLayout g;
    draw(s, transform(s, g), b);
    std::vector<SlotCall> faces = faceCalls();
    ASSERT_EQ(faces.size(), 12u);
    auto corner = [&](int i, int j) { return std::vector<double>{g.x(j), g.y(i), g.depth}; };
    size_t k = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) {
            // Both triangles contain the diagonal P00-P11. In this call T2 lists P01 before P11,
            // while the textured call lists P11 first, so a check of vertex order has to know
            // which slot it reads.
            const std::vector<std::vector<double>> t1 = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1)};
            const std::vector<std::vector<double>> t2 = {corner(i, j), corner(i, j + 1), corner(i + 1, j + 1)};
            for (const auto& want : {t1, t2}) {
                const SlotCall& f = faces[k++];
                EXPECT_EQ(slotName(f), "triangleRGB");
                for (int v = 0; v < 3; ++v)
                    EXPECT_EQ(std::vector<double>(f.numbers.begin() + 3 * v, f.numbers.begin() + 3 * v + 3), want[v])
                        << "call " << k - 1 << " vertex " << v;
                EXPECT_EQ(std::vector<double>(f.numbers.begin() + 9, f.numbers.end()), (std::vector<double>{0, 1, 0}));
            }
        }
}

TEST_F(SurfaceZbufferCalls, CornersAreRoundedAndDepthsKept)
{
    GObject* s = surface(2, 2);
    setProp(s, "FaceColor", num({0, 1, 0}));
    setProp(s, "EdgeColor", str("none"));
    RenderBuffer* b = recording(s);
    GOTransformResult* r = transform(s);
    auto* p = static_cast<PixelPoint*>(r->points);
    // The points are overwritten between transform and draw. They are stored by columns, so entry
    // 1 is P10, one row down. Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3,
    // while 3.49 becomes 3; the depths must pass through unrounded.
    p[0] = {2.5, 3.49, 12.75};   // P00
    p[1] = {-2.5, 9.5, 7.25};    // P10
    draw(s, r, b);
    ASSERT_EQ(faceCalls().size(), 2u);
    const SlotCall t1 = faceCalls()[0];
    EXPECT_EQ(std::vector<double>(t1.numbers.begin(), t1.numbers.begin() + 6),
              (std::vector<double>{3, 3, 12.75, -3, 10, 7.25}));
}

TEST_F(SurfaceZbufferCalls, OffsetsHoldDuringTheDrawAndAreRestoredAfterIt)
{
    GObject* s = surface(2, 2);
    setProp(s, "FaceColor", num({0, 1, 0}));
    setProp(s, "FaceOffsetFactor", num({3}));
    setProp(s, "FaceOffsetBias", num({0.25}));
    RenderBuffer* b = buffer(s, kRenderBufferTrueColor, 40, 40);
    // Starting values that differ from the surface's own 3 and 0.25, so both the change during the
    // draw and the return afterwards can be seen.
    b->ops.setOffsetFactor(b, 2);
    b->ops.setOffsetUnits(b, 0.5);
    // Static, so that the lambda can reach it without a capture. It outlives the test body, hence
    // the clear before use.
    static std::vector<std::pair<double, double>> seen;
    seen.clear();
    b->ops.triangleRGB = [](RenderBuffer* rb, const RenderVertex*, const RenderVertex*, const RenderVertex*, ColorPtr) {
        seen.emplace_back(rb->ops.getOffsetFactor(rb), rb->ops.getOffsetUnits(rb));
    };
    surface_ZbufferRender(s, transform(s), b);
    ASSERT_EQ(seen.size(), 2u);
    for (auto [factor, units] : seen) {
        EXPECT_EQ(factor, 3);
        EXPECT_EQ(units, 0.25);
    }
    EXPECT_EQ(b->ops.getOffsetFactor(b), 2);
    EXPECT_EQ(b->ops.getOffsetUnits(b), 0.5);
}

TEST_F(SurfaceZbufferCalls, AnErrorWhileDrawingRestoresTheOffsetsAndFreesTheTexture)
{
    // A uint8 texture (converted CData and texture planes made) whose first triangle raises.
    GObject* s = surface(2, 2);
    setProp(s, "FaceColor", str("texturemap"));
    setProp(s, "FaceOffsetFactor", num({3}));
    setProp(s, "CData", trueColor(2, 2, [](int, int, int) { return 255.0; }, nxUINT8_CLASS));
    RenderBuffer* b = buffer(s, kRenderBufferTrueColor, 40, 40);
    b->ops.setOffsetFactor(b, 2);
    b->ops.setOffsetUnits(b, 0.5);
    b->ops.triangleTextureRGB = [](RenderBuffer*, const RenderVertex*, const RenderVertex*, const RenderVertex*,
                                   const TextureCoords*, const RgbTexture*) { nxErrMsgTxt("out of paint"); };
    // Taken before the render, so a colour that is made during the draw and not released when the
    // error passes through shows up as a higher count.
    const long colours = wm_ColorPtrLiveCountForTest();
    EXPECT_THROW(surface_ZbufferRender(s, transform(s), b), nxError);
    EXPECT_EQ(b->ops.getOffsetFactor(b), 2);
    EXPECT_EQ(b->ops.getOffsetUnits(b), 0.5);
    EXPECT_EQ(wm_ColorPtrLiveCountForTest(), colours) << "the scratch colour is given back";
}

TEST_F(SurfaceZbufferCalls, ClipIsTheAxesSmallBoundsWithClippingOn)
{
    GObject* s = surface(2, 2);
    setProp(s, "FaceColor", num({0, 1, 0}));
    RenderBuffer* b = buffer(s, kRenderBufferTrueColor, 400, 300);
    static std::vector<Rect> clips;
    clips.clear();
    b->ops.triangleRGB = [](RenderBuffer* rb, const RenderVertex*, const RenderVertex*, const RenderVertex*, ColorPtr) {
        // The clip is copied from inside the draw call, because that is when it has to be in
        // force.
        clips.push_back(rb->clip);
    };
    RenderBufferSetClipRect(b, nullptr);
    setProp(s, "Clipping", str("on"));
    surface_ZbufferRender(s, transform(s), b);
    const Rect small = get_axis_smallbounds(goParentObject(s));
    // The small bounds are cut to the 400 by 300 buffer: a left of -3 would become 0 and a right
    // of 410 would become 400. Rect lists top, left, bottom, right.
    const Rect want{std::max(small.top, 0), std::max(small.left, 0), std::min(small.bottom, 300),
                    std::min(small.right, 400)};
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_TRUE(sameRect(clips[0], want));
    EXPECT_FALSE(sameRect(clips[0], Rect{0, 0, 300, 400})) << "the small bounds lie inside the figure";

    // A small clip left on the buffer beforehand. With Clipping off the surface must widen it to
    // the whole buffer instead of drawing inside it.
    const Rect part{5, 5, 10, 10};
    RenderBufferSetClipRect(b, &part);
    setProp(s, "Clipping", str("off"));
    clips.clear();
    surface_ZbufferRender(s, transform(s), b);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_TRUE(sameRect(clips[0], Rect{0, 0, 300, 400}));
}

TEST_F(SurfaceZbufferCalls, LineStylesGiveTheirDashPatterns)
{
    GObject* s = numbered(2, 2);
    // Without faces the thin flat edges in the table are not left out as looking like them.
    setProp(s, "FaceColor", str("none"));
    struct Row {
        const char* edge;
        const char* style;
        const char* slot;
        int pattern;   // -1: no pattern argument
    } rows[] = {
        {"black", "-", "lineRGB", -1},           {"black", "--", "linePatternRGB", 1},
        {"black", ":", "linePatternRGB", 2},     {"flat", "-.", "linePatternIndex", 3},
        {"flat", "-", "lineIndex", -1},          {"interp", "--", "lineInterpIndex", -1},
    };
    for (const Row& row : rows) {
        setProp(s, "EdgeColor", str(row.edge));
        setProp(s, "LineStyle", str(row.style));
        RenderBuffer* b = recording(s);
        draw(s, transform(s), b);
        ASSERT_FALSE(recordedCalls().empty());
        // The dash phase is reset ahead of everything else, so a pattern does not carry on from
        // what was drawn before.
        EXPECT_EQ(slotName(recordedCalls()[0]), "resetDashPhase") << row.edge << " " << row.style;
        std::vector<SlotCall> lines = lineCalls();
        ASSERT_EQ(lines.size(), 4u) << row.edge << " " << row.style;
        for (const SlotCall& c : lines) {
            EXPECT_EQ(slotName(c), row.slot) << row.edge << " " << row.style;
            if (row.pattern >= 0) {
                // The pattern's mask and period come right after the six vertex numbers.
                // Interpolated lines have no such arguments, so their "--" row expects the plain
                // slot.
                EXPECT_EQ(c.numbers[6], lineStylePatterns[row.pattern].mask);
                EXPECT_EQ(c.numbers[7], lineStylePatterns[row.pattern].period);
            }
        }
        if (std::string(row.slot) == "linePatternRGB") {   // no gap colour
            EXPECT_EQ(std::vector<double>(lines[0].numbers.begin() + 11, lines[0].numbers.begin() + 14),
                      (std::vector<double>{-1, -1, -1}));
        }
    }
}

TEST_F(SurfaceZbufferCalls, EachQuadMakesTwoFaceAndTwoLineCallsAndTheBorderComesLast)
{
    const int m = 3, n = 4;
    GObject* s = numbered(m, n);
    setProp(s, "EdgeColor", str("black"));
    RenderBuffer* b = recording(s);
    const GridLayout g;
    draw(s, transform(s, g), b);
    // Per column: its quads (two faces, then two lines each), then the last row's segment.
    std::vector<SlotCall> calls = callsWhere([](const SlotCall& c) { return isFaceCall(c) || isLineCall(c); });
    size_t k = 0;
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < m; ++i) {
            // Makes sure that calls k to k + 3 exist before they are read; a failed ASSERT leaves
            // the test at once.
            ASSERT_LT(k + 4, calls.size() + 1);
            EXPECT_TRUE(isFaceCall(calls[k]) && isFaceCall(calls[k + 1])) << "quad " << i << "," << j;
            EXPECT_EQ(segmentOf(calls[k + 2]), (Segment{g.x(j), g.y(i), g.x(j), g.y(i + 1)}));
            EXPECT_EQ(segmentOf(calls[k + 3]), (Segment{g.x(j), g.y(i), g.x(j + 1), g.y(i)}));
            k += 4;
        }
        ASSERT_LT(k, calls.size());
        // A column takes 2 * 4 + 1 = 9 calls, so quad (1, 2) starts at call 2 * 9 + 4 = 22.
        EXPECT_EQ(segmentOf(calls[k++]), (Segment{g.x(j), g.y(m - 1), g.x(j + 1), g.y(m - 1)})) << "column " << j;
    }
    // The last column's segments can only follow once all quads are done. They are calls 27 and
    // 28.
    for (int i = 0; i + 1 < m; ++i) {
        ASSERT_LT(k, calls.size());
        EXPECT_EQ(segmentOf(calls[k++]), (Segment{g.x(n - 1), g.y(i), g.x(n - 1), g.y(i + 1)})) << "row " << i;
    }
    // Nothing may follow the border: 6 * 4 + 3 + 2 = 29 calls, of which 12 + 2 + 3 = 17 are lines.
    EXPECT_EQ(k, calls.size());
    EXPECT_EQ(count(calls, "lineRGB"), 2 * (m - 1) * (n - 1) + (m - 1) + (n - 1));
}

} // namespace
