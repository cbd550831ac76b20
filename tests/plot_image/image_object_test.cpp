// The image object: the edges, the data limits, the CData check, the colour
// scaling, Transparent, the invalidations of the setters, destruction, the
// factory picture, Transform's pixel rectangle and visible window, OkToRender
// and the hit test.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "axes/axes_pixels.h"
#include "figure/selection_handles.h"
#include "image_support.h"
#include "include/tqpx_image.h"
#include "platform/ws.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// NaN compares unequal to itself, so a plain == would reject the cases whose expected edges are
// NaN.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// An image under a pixel-placed axes (Position [21 31 60 40]: pixels 20..80
// across, 80..120 down) in a 200-by-150 figure; no "newplot" is involved.
class ImageObject : public ImageTest {
protected:
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    GObject* image = nullptr;
    // Position counts from 1 at the bottom left. Left 21 is column 20, and width 60 ends at 80;
    // bottom 31 in a figure 150 high is row 150 - 30 = 120, and 40 pixels above it is row 80. The
    // axes is invisible, and the image starts with the default picture until a test sets CData.
    void SetUp() override
    {
        ImageTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 200, 150})});
        nxArray* out[1] = {nullptr};
        nxArray* in[6] = {str("Units"), str("pixels"), str("Position"), num({21, 31, 60, 40}), str("Visible"),
                          str("off")};
        pxAxes(1, out, 6, in);
        axes = handle2pointer(nxGetScalar(out[0]));
        image = callImage({str("Parent"), GObject_to_Matrix(axes)});
        ASSERT_NE(image, nullptr);
    }
    ImageObjectRecord* rec() { return imageRecord(image); }
    // Run for what it stores in the image and its record (pixel rectangle, visible window,
    // bounds); the result itself is freed at once. Call it after changing properties and before
    // reading those fields.
    void transform() { GO_FreeTransformResult(GO_Transform(image, 0, nullptr)); }
};

} // namespace

TEST(ImageEdges, EdgesOfThePixelCentresTheDataPlace)
{
    // data plays the part of XData or YData, and n is the number of columns or rows. No pixels (n
    // = 0) gives NaN edges whatever the data says.
    struct Case {
        std::vector<double> data;
        int n;
        double lower, upper;
    };
    // With two ends the spacing is (last - first) / (n - 1), and the edges lie half of it outside:
    // [-2 2] over 5 pixels has spacing 1, so -2.5 and 2.5. One value, or two equal ones, counts on
    // from it with spacing 1. Descending ends give the same edges as ascending ones. Of three
    // values the middle one is ignored: 1 and 2 over 3 pixels give 0.75 and 2.25. For n = 1 the
    // whole distance is added at both ends: 1 - 2 and 3 + 2.
    const Case cases[] = {
        {{}, 0, kNaN, kNaN},          {{1, 10}, 0, kNaN, kNaN}, {{}, 1, 0.5, 1.5},     {{}, 4, 0.5, 4.5},
        {{1, 10}, 10, 0.5, 10.5},     {{5}, 3, 4.5, 7.5},       {{3, 3}, 4, 2.5, 6.5}, {{3}, 4, 2.5, 6.5},
        {{10, 1}, 10, 0.5, 10.5},     {{1, 3}, 1, -1, 5},       {{3, 1}, 1, -1, 5},    {{1, 5, 2}, 3, 0.75, 2.25},
        {{-2, 2}, 5, -2.5, 2.5},
    };
    for (const Case& c : cases) {
        // An empty vector is passed as a null pointer with count 0. The cast is there because
        // NReals holds a non-const pointer.
        NReals data{static_cast<int>(c.data.size()), c.data.empty() ? nullptr : const_cast<double*>(c.data.data())};
        double lo = 0, hi = 0;
        ComputeImageEdges(&data, c.n, &lo, &hi);
        EXPECT_TRUE(same(lo, c.lower) && same(hi, c.upper))
            << c.data.size() << " values, n " << c.n << ": " << lo << " " << hi;
    }
    double lo = 0, hi = 0;
    // A null record acts like one without values: centres 1 and 2, edges 0.5 and 2.5.
    ComputeImageEdges(nullptr, 2, &lo, &hi);
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(hi, 2.5);
}

TEST_F(ImageObject, DataLimitsHoldTheEdgesAndTheRangesOfCDataAndAlphaData)
{
    setProp(image, "CData", as(matrix(2, 3, {7, 7, 7, 7, 7, 7}), nxUINT8_CLASS));
    EXPECT_EQ(rec()->cDataMin, 7);
    EXPECT_EQ(rec()->cDataMax, 7);
    // Entries 0 to 3 of dataLimits are the x and y edges, 6 and 7 the CData range, 8 and 9 the
    // AlphaData range.
    EXPECT_EQ(image->dataLimits[6], 7);
    EXPECT_EQ(image->dataLimits[7], 7);
    // The CData range is not entered in posLimits, though 7 is positive; the alpha range at the
    // end of the test is.
    EXPECT_TRUE(std::isnan(image->posLimits[6]) && std::isnan(image->posLimits[7]));
    EXPECT_EQ(image->dataLimits[0], 0.5);
    EXPECT_EQ(image->dataLimits[1], 3.5);
    EXPECT_EQ(image->dataLimits[2], 0.5);
    EXPECT_EQ(image->dataLimits[3], 2.5);
    // NaN and both infinities are passed over, which leaves 2.5 as minimum and maximum at once.
    setProp(image, "CData", matrix(2, 2, {kNaN, -kInf, 2.5, kInf}));
    EXPECT_EQ(rec()->cDataMin, 2.5);
    EXPECT_EQ(rec()->cDataMax, 2.5);
    setProp(image, "CData", matrix(1, 4, {kNaN, -3, 8, kInf}));
    EXPECT_EQ(image->dataLimits[6], -3);
    EXPECT_EQ(image->dataLimits[7], 8);
    // CData has 4 columns by now, so a single 5 places centres 5..8 and edges 4.5 and 8.5.
    setProp(image, "XData", num({5}));
    EXPECT_EQ(image->dataLimits[0], 4.5);
    EXPECT_EQ(image->dataLimits[1], 8.5);
    setProp(image, "AlphaData", matrix(1, 4, {0.25, kNaN, 0.75, 0.5}));
    EXPECT_EQ(image->dataLimits[8], 0.25);
    EXPECT_EQ(image->dataLimits[9], 0.75);
    EXPECT_EQ(image->posLimits[8], 0.25);
    EXPECT_EQ(image->posLimits[9], 0.75);
}

TEST_F(ImageObject, CDataChecksRaiseTheirMessagesAndKeepTheOldValue)
{
    const size_t d222[3] = {2, 2, 2}, d2232[4] = {2, 2, 3, 2};
    struct Case {
        const char* name;
        nxArray* value;
        const char* message;
    };
    nxArray* complexValue = nxCreateDoubleMatrix(1, 2, nxCOMPLEX);
    const Case cases[] = {
        {"text", str("abc"), "Numeric Matrix required for image CData"},
        {"cell", nxCreateCellMatrix(1, 1), "Numeric Matrix required for image CData"},
        {"2x2x2", nxCreateNumericArray(3, d222, nxDOUBLE_CLASS),
         "Indexed CData must be size [MxN], TrueColor CData must be size [MxNx3]"},
        {"2x2x3x2", nxCreateNumericArray(4, d2232, nxDOUBLE_CLASS),
         "Indexed CData must be size [MxN], TrueColor CData must be size [MxNx3]"},
        {"complex", complexValue, "Image CData can not be complex"},
        {"true colour 1.5", rgb(1, 1, {1.5}, {0}, {0}),
         "TrueColor CData contains element out of range 0.0 <= value <= 1.0"},
        {"true colour -0.1", rgb(1, 1, {0.5}, {-0.1}, {0}),
         "TrueColor CData contains element out of range 0.0 <= value <= 1.0"},
        {"true colour NaN only", rgb(1, 1, {kNaN}, {kNaN}, {kNaN}),
         "TrueColor CData contains element out of range 0.0 <= value <= 1.0"},
    };
    // A known value to compare with: after each refused set the image must still hold it.
    setProp(image, "CData", matrix(1, 2, {3, 4}));
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { GO_Set(image, "CData", c.value); }), c.message) << c.name;
        EXPECT_EQ(values(GO_Get(image, "CData")), (std::vector<double>{3, 4})) << c.name;
        // AlphaData goes through the same check, and its errors carry the same texts, with the
        // word CData in them.
        EXPECT_EQ(errorOf([&] { GO_Set(image, "AlphaData", c.value); }), c.message) << c.name;
        // Freed here, once both setters have refused it.
        nxDestroyArray(c.value);
    }
    // Other numeric classes become double; uint8 and uint16 stay; an empty of no
    // class becomes an empty double; true colour uint8 takes any value.
    setProp(image, "CData", as(matrix(1, 2, {-3, 9}), nxINT16_CLASS));
    EXPECT_EQ(nxGetClassID(rec()->cData), nxDOUBLE_CLASS);
    EXPECT_EQ(values(rec()->cData), (std::vector<double>{-3, 9}));
    setProp(image, "CData", as(matrix(1, 2, {3, 9}), nxUINT8_CLASS));
    EXPECT_EQ(nxGetClassID(GO_Get(image, "CData")), nxUINT8_CLASS);
    setProp(image, "CData", as(matrix(1, 2, {3, 9}), nxUINT16_CLASS));
    EXPECT_EQ(nxGetClassID(rec()->cData), nxUINT16_CLASS);
    setProp(image, "CData", nxCreateEmpty());
    EXPECT_EQ(nxGetClassID(rec()->cData), nxDOUBLE_CLASS);
    EXPECT_TRUE(nxIsEmpty(rec()->cData));
    // 255 would break the 0 to 1 range that double true colour has to keep; as uint8 it is
    // accepted and the image counts as true colour.
    setProp(image, "CData", rgb(1, 1, {255}, {0}, {9}, nxUINT8_CLASS));
    EXPECT_EQ(image->trueColor, 1);
}

TEST(ImageScale, ScaledIndicesOverTheColourLimits)
{
    // No fixture here, so the test opens an array list of its own and closes it at the end.
    nxEnterNewArrayListContext();
    // double: (v - c0) n / (c1 - c0) + 1 within [1, n]; NaN and n = 0 give -32768.
    struct Case {
        double c0, c1;
        int n;
        std::vector<double> in, out;
    };
    // Traced for the first row: 5 gives 5 x 10 / 10 + 1 = 6, 10 gives 11 and is cut to 10, -4
    // gives -3 and is raised to 1. Doubles are not rounded: 0.49 in the second row gives 1.49 x 4
    // / 2 + 1 = 3.98.
    const Case cases[] = {
        {0, 10, 10, {0, 5, 10, 11, -4, kNaN}, {1, 6, 10, 10, 1, -32768}},
        {-1, 1, 4, {-1, 0, 0.49, 1}, {1, 3, 3.98, 4}},
        {0, 10, 0, {0, 5}, {-32768, -32768}},
        {2, 2, 8, {2, 3, 1}, {1, 8, 1}},   // limits that meet: the ends, never NaN
    };
    for (const Case& c : cases) {
        nxArray* a = matrix(1, c.in.size(), c.in);
        // The buffer has the element type of the array passed in, hence the different casts in
        // this test, and the caller frees it with nxFree.
        auto* got = static_cast<double*>(image_ScaleCDataToColormap(a, c.c0, c.c1, c.n));
        for (size_t k = 0; k < c.in.size(); ++k)
            EXPECT_NEAR(got[k], c.out[k], 1e-12) << "n " << c.n << " value " << c.in[k];
        nxFree(got);
        nxDestroyArray(a);
    }
    // uint8: 0-based within [0, n - 1] and the type's 255 (300 colours: 255, not 43).
    nxArray* bytes = as(matrix(1, 4, {0, 128, 255, 7}), nxUINT8_CLASS);
    auto* b = static_cast<uint8_t*>(image_ScaleCDataToColormap(bytes, 0, 255, 300));
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 150);   // 128 x 300 / 255 = 150.6
    // 255 x 300 / 255 = 300 is past what a byte holds, so it stops at 255 instead of wrapping
    // round.
    EXPECT_EQ(b[2], 255);
    EXPECT_EQ(b[3], 8);
    nxFree(b);
    auto* small = static_cast<uint8_t*>(image_ScaleCDataToColormap(bytes, 0, 255, 4));
    // With 4 colours the last index is 3: 255 gives 4 and is cut, while 128 x 4 / 255 = 2.007 is
    // truncated to 2.
    EXPECT_EQ(small[2], 3);
    EXPECT_EQ(small[1], 2);
    nxFree(small);
    auto* none = static_cast<uint8_t*>(image_ScaleCDataToColormap(bytes, 0, 255, 0));
    // Without colours the byte result is 0; the -32768 of the double form does not fit in a uint8.
    EXPECT_EQ(none[2], 0);
    nxFree(none);
    // uint16: two bytes per value, clamped to 65535.
    nxArray* words = as(matrix(1, 3, {65535, 1000, 0}), nxUINT16_CLASS);
    auto* w = static_cast<uint16_t*>(image_ScaleCDataToColormap(words, 0, 65535, 100000));
    // 65535 x 100000 / 65535 = 100000 is cut to the largest uint16.
    EXPECT_EQ(w[0], 65535);
    EXPECT_EQ(w[1], 1525);   // 1000 x 100000 / 65535 = 1525.9
    EXPECT_EQ(w[2], 0);
    nxFree(w);
    nxDestroyArray(bytes);
    nxDestroyArray(words);
    nxExitArrayListContext();
}

TEST_F(ImageObject, TransparentFollowsAlphaDataAndItsMapping)
{
    struct Case {
        const char* name;
        nxArray* alpha;
        const char* mapping;
        bool transparent;
    };
    // An image is opaque with mapping "none" and a single alpha that is double 1 or uint8 255; a
    // single uint16 counts as opaque whatever its value. Another mapping, or more than one alpha
    // value, makes it transparent even if the values are ones.
    const Case cases[] = {
        {"double 1, none", num({1}), "none", false},
        {"double 0.5", num({0.5}), "none", true},
        {"uint8 255", as(num({255}), nxUINT8_CLASS), "none", false},
        {"uint8 254", as(num({254}), nxUINT8_CLASS), "none", true},
        {"uint16 7 (another class)", as(num({7}), nxUINT16_CLASS), "none", false},
        {"double 1, direct", num({1}), "direct", true},
        {"2-by-2 ones", matrix(2, 2, {1, 1, 1, 1}), "none", true},
    };
    for (const Case& c : cases) {
        setProp(image, "AlphaDataMapping", str(c.mapping));
        setProp(image, "AlphaData", c.alpha);
        EXPECT_EQ(image->transparent == 1, c.transparent) << c.name;
    }
}

TEST_F(ImageObject, CDataMappingInvalidatesOnlyIndexedImages)
{
    transform();
    image->invalidated = 0;
    setProp(image, "CData", rgb(1, 1, {1}, {0}, {0}));
    // Cleared after the CData set, so that the flag read below can come from the CDataMapping set
    // alone. The same is done before the later checks.
    image->invalidated = 0;
    setProp(image, "CDataMapping", str("scaled"));
    EXPECT_EQ(image->invalidated, 0) << "true colour: only stored";
    EXPECT_EQ(getText(image, "CDataMapping"), "scaled");
    setProp(image, "CData", matrix(1, 1, {2}));
    image->invalidated = 0;
    setProp(image, "CDataMapping", str("direct"));
    EXPECT_EQ(image->invalidated, 1) << "indexed: invalidated";
    image->invalidated = 0;
    // Setting the value it already has must not cause a redraw.
    setProp(image, "CDataMapping", str("direct"));
    EXPECT_EQ(image->invalidated, 0) << "unchanged: nothing";
}

TEST_F(ImageObject, XDataAndYDataReadTheirDefaultsWhileUnset)
{
    setProp(image, "CData", matrix(3, 5, std::vector<double>(15, 1)));
    EXPECT_EQ(getNumbers(image, "XData"), (std::vector<double>{1, 5}));
    EXPECT_EQ(getNumbers(image, "YData"), (std::vector<double>{1, 3}));
    // One column has a single centre, so the default is the one value 1 rather than [1 1].
    setProp(image, "CData", matrix(1, 1, {1}));
    EXPECT_EQ(getNumbers(image, "XData"), (std::vector<double>{1}));
    setProp(image, "CData", nxCreateDoubleMatrix(0, 0));
    EXPECT_TRUE(getNumbers(image, "XData").empty());
    // Explicit data is returned as stored, even while CData is empty.
    setProp(image, "XData", num({4, 9}));
    EXPECT_EQ(getNumbers(image, "XData"), (std::vector<double>{4, 9}));
    // An empty matrix takes the explicit value away again, and the default follows the two columns
    // of the new CData.
    setProp(image, "XData", nxCreateDoubleMatrix(0, 0));
    setProp(image, "CData", matrix(1, 2, {1, 1}));
    EXPECT_EQ(getNumbers(image, "XData"), (std::vector<double>{1, 2}));
}

TEST_F(ImageObject, DeletionRunsTheImagesOwnDestroyAndWarnsNothing)
{
    // These three sets give the destroy function arrays to release besides the record itself.
    setProp(image, "CData", matrix(2, 2, {1, 2, 3, 4}));
    setProp(image, "XData", num({1, 2}));
    setProp(image, "AlphaData", matrix(2, 2, {1, 0, 1, 0}));
    // The image must carry its own property operations; with the shared goHOPropertyOps,
    // image_Destroy would not be what runs.
    EXPECT_EQ(image->propOps->DestroyObject, image_Destroy);
    EXPECT_NE(image->propOps, &goHOPropertyOps);
    WarningLog log;
    oxdDeleteObject(image);
    EXPECT_TRUE(log.texts.empty());
    EXPECT_EQ(imageCount(axes), 0);
}

TEST_F(ImageObject, TransformRoundsAndClipsThePixelRectangleAndFindsTheVisibleWindow)
{
    setProp(image, "CData", matrix(2, 3, {1, 2, 3, 4, 5, 6}));
    setProp(axes, "YLim", num({0.5, 1.5}));   // 40 pixels a row: only row 1 shows
    setProp(axes, "XLim", num({1, 4}));       // 20 pixels a column, the first half cut
    struct Case {
        const char* xDir;
        const char* yDir;
        int left, top, right, bottom;
        double firstColumn, lastColumn, firstRow, lastRow;
    };
    // x normal: pixel(x) = 20 + 20 (x - 1); reverse: 80 - 20 (x - 1).
    // y reverse: pixel(y) = 80 + 40 (y - 0.5); normal: 120 - 40 (y - 0.5).
    const Case cases[] = {
        {"normal", "reverse", 20, 80, 70, 120, 0.5, 3, 0, 1},
        {"reverse", "reverse", 30, 80, 80, 120, 0.5, 3, 0, 1},
        {"normal", "normal", 20, 80, 70, 120, 0.5, 3, 0, 1},
        {"reverse", "normal", 30, 80, 80, 120, 0.5, 3, 0, 1},
    };
    for (const Case& c : cases) {
        setProp(axes, "XDir", str(c.xDir));
        setProp(axes, "YDir", str(c.yDir));
        transform();
        const ImageObjectRecord* r = rec();
        const std::string name = std::string(c.xDir) + " " + c.yDir;
        EXPECT_EQ((std::vector<int>{r->left, r->top, r->right, r->bottom}),
                  (std::vector<int>{c.left, c.top, c.right, c.bottom}))
            << name;
        // The bounds are one pixel larger than the clipped rectangle on each side.
        EXPECT_EQ((std::vector<int>{image->bounds.left, image->bounds.top, image->bounds.right, image->bounds.bottom}),
                  (std::vector<int>{c.left - 1, c.top - 1, c.right + 1, c.bottom + 1}))
            << name;
        expectNear({r->firstColumn, r->lastColumn, r->firstRow, r->lastRow},
                   {c.firstColumn, c.lastColumn, c.firstRow, c.lastRow}, 1e-9);
    }
    // Edges between pixels round: XData [1 2.7] gives edges 0.575 and 3.125.
    setProp(axes, "XDir", str("normal"));
    setProp(axes, "XLim", num({0.5, 3.5}));
    setProp(image, "XData", num({1, 2.7}));
    transform();
    // Halves go up: 20 + 20 x (0.575 - 0.5) = 21.5 becomes 22, and 20 + 20 x (3.125 - 0.5) = 72.5
    // becomes 73.
    EXPECT_EQ(rec()->left, 22);    // 21.5
    EXPECT_EQ(rec()->right, 73);   // 72.5
    // Clipping off: the figure's rectangle bounds it instead.
    setProp(axes, "XLim", num({1.5, 2.5}));
    setProp(image, "XData", nxCreateDoubleMatrix(0, 0));
    setProp(image, "Clipping", str("off"));
    transform();
    EXPECT_EQ(rec()->left, 0);
    EXPECT_EQ(rec()->right, 140);
    expectNear({rec()->firstColumn, rec()->lastColumn}, {40.0 / 60.0, 3.0}, 1e-9);
}

TEST_F(ImageObject, OkToRenderNeedsAPlainViewAndFittingAlphaData)
{
    setProp(image, "CData", matrix(3, 3, std::vector<double>(9, 2)));
    transform();
    // Rows come before columns in this Rect: a single pixel at row 100, column 50, inside the plot
    // box.
    const Rect inside{100, 50, 100, 50};
    EXPECT_TRUE(GO_OkToRender(image, 1));
    EXPECT_TRUE(GO_ObjectInRect(image, &inside));
    {
        WarningLog log;
        // Four alpha values against nine pixels: neither 1x1 nor the size of CData.
        setProp(image, "AlphaData", matrix(2, 2, {1, 1, 1, 1}));
        EXPECT_FALSE(GO_OkToRender(image, 1));
        EXPECT_EQ(log.count("Dimensions of AlphaData must be 1x1, or must match CData."), 1u);
        // The second argument asks for the warning. With 0 the answer is still false, but the log
        // does not grow.
        EXPECT_FALSE(GO_OkToRender(image, 0));
        EXPECT_EQ(log.texts.size(), 1u) << "no warning unless asked";
        EXPECT_FALSE(GO_ObjectInRect(image, &inside));
    }
    setProp(image, "AlphaData", matrix(3, 3, std::vector<double>(9, 0.5)));
    EXPECT_TRUE(GO_OkToRender(image, 1));
    // A thousandth of a degree off the straight-down view is already enough to refuse.
    setProp(axes, "View", num({0, 89.999}));
    EXPECT_FALSE(GO_OkToRender(image, 1));
    EXPECT_FALSE(GO_ObjectInRect(image, &inside)) << "a 3-D view: not hit";
    // The plain view is put back first, so that the next refusal comes from Visible and not from
    // the view.
    setProp(axes, "View", num({0, 90}));
    setProp(image, "Visible", str("off"));
    EXPECT_FALSE(GO_OkToRender(image, 1));
    setProp(image, "Visible", str("on"));
    setProp(image, "CData", nxCreateDoubleMatrix(0, 3));
    EXPECT_FALSE(GO_OkToRender(image, 1));
}

TEST_F(ImageObject, HitsMeetTheBoundsInsideThePlotBoxWithCornerZerosDepth)
{
    setProp(image, "CData", matrix(2, 3, {1, 2, 3, 4, 5, 6}));
    setProp(axes, "XLim", num({1.5, 2.5}));
    setProp(axes, "YLim", num({0.5, 2.5}));
    transform();
    // The image spans columns -40 to 140 but the plot box just 20 to 80. Column 10 is therefore on
    // the image and outside the box; row 130 is below both.
    const Rect in{100, 50, 100, 50}, leftOfBox{100, 10, 100, 10}, below{130, 50, 130, 50};
    EXPECT_TRUE(GO_ObjectInRect(image, &in));
    // The hit also leaves a depth in the image, which must be a real number.
    EXPECT_TRUE(std::isfinite(image->hitDepth));
    EXPECT_FALSE(GO_ObjectInRect(image, &leftOfBox)) << "clipped away by the axes";
    EXPECT_FALSE(GO_ObjectInRect(image, &below));
    setProp(image, "Clipping", str("off"));
    // Without clipping the box no longer limits the hit, and column 10 lies between -40 and 140.
    EXPECT_TRUE(GO_ObjectInRect(image, &leftOfBox));
    GOTransformResult* result = GO_Transform(image, 0, nullptr);
    // The polygon is built from the transform result, so the result is freed after it. The polygon
    // belongs to the caller and is freed separately.
    SubobjPoly* poly = GO_GetSubobjPoly(image, 0, result);
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->count, 4);
    // Corners (x first, y first), (x first, y last), (x last, y last), (x last,
    // y first); y normal puts the first row's edge at the bottom.
    EXPECT_EQ((std::vector<double>{poly->x[0], poly->y[0], poly->x[2], poly->y[2]}),
              (std::vector<double>{-40, 120, 140, 80}));
    EXPECT_EQ(poly->x[1], -40);
    EXPECT_EQ(poly->y[1], 80);
    EXPECT_EQ(poly->y[3], 120);
    freeSubobjPoly(poly);
    GO_FreeTransformResult(result);
}

TEST_F(ImageObject, SelectedImagesGetHandlesAtTheirDataCorners)
{
    setProp(image, "CData", matrix(2, 3, {1, 2, 3, 4, 5, 6}));
    // XData is set and YData is left at its default, so the handles show both sources. They lie on
    // the data values 2 and 8, not on the image's outer edges.
    setProp(image, "XData", num({2, 8}));
    setProp(image, "Selected", str("on"));
    // GO_OkToRender also brings the selection handles up to date, so it is called after each
    // change before they are read.
    ASSERT_TRUE(GO_OkToRender(image, 0));
    const SelectionHandles* h = image->selectionHandles;
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->mode, shMODE_DATA);
    ASSERT_EQ(h->count, 4);
    // (x first, y first), (x last, y first), (x first, y last), (x last, y last); YData reads [1 2].
    EXPECT_EQ((std::vector<double>{h->x[0], h->y[0], h->x[1], h->y[1], h->x[2], h->y[2], h->x[3], h->y[3]}),
              (std::vector<double>{2, 1, 8, 1, 2, 2, 8, 2}));
    setProp(image, "SelectionHighlight", str("off"));
    // Called for its effect on the handles; the answer does not matter here.
    GO_OkToRender(image, 0);
    EXPECT_EQ(image->selectionHandles, nullptr);
    setProp(image, "SelectionHighlight", str("on"));
    // One pixel without XData reads 1 on both axes, so the four corners fall on one point.
    setProp(image, "CData", num({5}));
    setProp(image, "XData", nxCreateDoubleMatrix(0, 0));
    ASSERT_TRUE(GO_OkToRender(image, 0));
    ASSERT_NE(image->selectionHandles, nullptr);
    EXPECT_EQ(image->selectionHandles->count, 1) << "one value: one handle";
    setProp(image, "Selected", str("off"));
    GO_OkToRender(image, 0);
    EXPECT_EQ(image->selectionHandles, nullptr);
}

TEST_F(ImageObject, TheFactoryPictureIsMadeOnceAndKept)
{
    const nxArray* first = imageFactoryCData();
    // The same pointer shows that the second call made no new picture.
    EXPECT_EQ(imageFactoryCData(), first);
    ASSERT_EQ(nxGetM(first), 64u);
    ASSERT_EQ(nxGetN(first), 64u);
    const double* p = nxGetPr(first);
    double lo = p[0], hi = p[0];
    for (size_t k = 0; k < 4096; ++k) {
        lo = std::min(lo, p[k]);
        hi = std::max(hi, p[k]);
        // ldexp multiplies by 2 to the power 47 without rounding, so a whole result means the
        // value is an exact multiple of 2 to the power -47.
        const double scaled = std::ldexp(p[k], 47);
        EXPECT_EQ(scaled, std::trunc(scaled)) << k;
    }
    // Compared exactly, without a tolerance: the picture has to come out bit for bit the same.
    EXPECT_EQ(lo, 3.6123210726353747);
    EXPECT_EQ(hi, 31.292252295245547);
}

TEST(ImageFactory, AFailingAllocatorGivesOutOfMemoryAndNoImage)
{
    // Without a fixture the test starts the library itself. At the end it undoes this in reverse:
    // the image, then the library, then the array list.
    nxEnterNewArrayListContext();
    pxInitialize();
    nxSetAllocationFailureForTest(0);
    EXPECT_EQ(errorOf([] { image_Create(); }), "Out of memory.");
    nxSetAllocationFailureForTest(-1);
    // After the failed attempt a normal one must succeed, so the failure may not leave a half-made
    // picture behind that blocks later images.
    auto* image = static_cast<GObject*>(image_Create());
    ASSERT_NE(imageRecord(image), nullptr);
    EXPECT_EQ(imageFactoryCData() != nullptr, true);
    oxdDeleteObject(image);
    pxTerminate();
    nxExitArrayListContext();
}
