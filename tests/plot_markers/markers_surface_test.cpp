// Markers of a surface through RenderBufferDrawMarkers: m points per row, n
// rows, the per-vertex colours of "flat" (indexed and true colour) and the
// vertices skipped for having no colour.
#include <cmath>

#include "platform/ws.h"
#include "plot/markers_zbuffer.h"
#include "plot_surface/surface_zbuffer_support.h"

namespace {

class ZbMarkersSurface : public SurfaceZbufferTest {
protected:
    void SetUp() override
    {
        wsSetScreenPixelsPerInchForTest(72);   // read at start-up
        SurfaceZbufferTest::SetUp();
    }
    void TearDown() override
    {
        wsSetScreenPixelsPerInchForTest(0);
        SurfaceZbufferTest::TearDown();
    }
    static std::vector<std::string> calls()
    {
        std::vector<std::string> out;
        for (const SlotCall& c : recordedCalls())
            out.push_back(describe(c));
        return out;
    }
};

// A 2-by-3 surface: vertex (i, j) at pixel (2 + 8 j, 2 + 8 i), depth 1000.
TEST_F(ZbMarkersSurface, FlatIndexedFacesInRowOrderAndIndicesWithoutColour)
{
    GObject* s = surface(2, 3);
    setProp(s, "Marker", str("o"));
    setProp(s, "MarkerFaceColor", str("flat"));
    setProp(s, "MarkerEdgeColor", str("none"));
    setProp(s, "CData", grid(2, 3, {1, 2, 3, 4, 5, 6}));
    GOTransformResult* r = transform(s);
    ASSERT_FALSE(surfaceData(s)->intIndices);
    auto* index = static_cast<double*>(r->values);
    // Cell (i, j) at i * 3 + j: (0, 1) has no colour, (1, 2) lies past the colormap, (1, 0) truncates.
    const double cells[6] = {0, -32768, 4, 2.7, 5, 1e6};
    std::copy(cells, cells + 6, index);
    RenderBuffer* b = recording(s);
    RenderBufferDrawMarkers(s, r, b, 2, 3, nullptr);
    // Rows are the surface's columns j, points within a row its rows i.
    EXPECT_EQ(calls(), (std::vector<std::string>{"ringIndex(2, 2, 1000, 3, 0, 0)", "ringIndex(2, 10, 1000, 3, 0, 2)",
                                                 "ringIndex(10, 10, 1000, 3, 0, 5)",
                                                 "ringIndex(18, 2, 1000, 3, 0, 4)",
                                                 "ringIndex(18, 10, 1000, 3, 0, 1e+06)"}));

    // With a mask: byte k of point (r, j) = r m + j.
    recordedCalls().clear();
    const uint8_t mask[6] = {1, 0, 0, 0, 1, 1};
    RenderBufferDrawMarkers(s, r, b, 2, 3, mask);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"ringIndex(2, 2, 1000, 3, 0, 0)", "ringIndex(18, 2, 1000, 3, 0, 4)",
                                        "ringIndex(18, 10, 1000, 3, 0, 1e+06)"}));
}

TEST_F(ZbMarkersSurface, AnIndexPastTheColormapDrawsTheLastEntry)
{
    GObject* s = surface(2, 2);
    setProp(s, "Marker", str("."));
    setProp(s, "MarkerEdgeColor", str("flat"));
    setProp(s, "CData", grid(2, 2, {1, 1, 1, 1}));
    GOTransformResult* r = transform(s);
    static_cast<double*>(r->values)[0] = 1e6;
    RenderBuffer* b = buffer(s, kRenderBufferTrueColor, 6, 6);
    RenderBufferDrawMarkers(s, r, b, 1, 1, nullptr);   // vertex (0, 0) alone
    EXPECT_EQ(rgbAt(b, 2, 2), mapPixel(s, b, get_ColortablePtr_colormap_length(table(s)) - 1));
    int drawn = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            drawn += rgbAt(b, x, y) != kUnset32;
    EXPECT_EQ(drawn, 1);
}

TEST_F(ZbMarkersSurface, FlatTrueColourEdgesSkipComponentsOutsideTheUnitRange)
{
    GObject* s = surface(2, 2);
    setProp(s, "Marker", str("+"));
    setProp(s, "MarkerEdgeColor", str("flat"));
    setProp(s, "MarkerFaceColor", num({0, 0, 1}));   // "+" has no face
    nxArray* c = nxCreateNumericArray(3, std::vector<size_t>{2, 2, 3}.data(), nxDOUBLE_CLASS);
    // Cells (i, j) at i + 2 j of each page: (0,0) red, (1,0) green above 1, (0,1) blue below 0, (1,1) grey.
    const double pages[12] = {1, 1.5, 0, 0.5, 0, 1, 0, 0.5, 0, 0, -0.25, 0.5};
    std::copy(pages, pages + 12, nxGetPr(c));
    setProp(s, "CData", c);
    GOTransformResult* r = transform(s);
    RenderBuffer* b = recording(s);
    RenderBufferDrawMarkers(s, r, b, 2, 2, nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{"lineRGB(-1, 2, 1000, 5, 2, 1000, 1, 0, 0, 0)",
                                                 "lineRGB(2, -1, 1000, 2, 5, 1000, 1, 0, 0, 0)",
                                                 "lineRGB(7, 10, 1000, 13, 10, 1000, 0.5, 0.5, 0.5, 0)",
                                                 "lineRGB(10, 7, 1000, 10, 13, 1000, 0.5, 0.5, 0.5, 0)"}));
}

} // namespace
