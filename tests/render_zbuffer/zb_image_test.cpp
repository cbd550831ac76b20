// The render buffer's image slots on small buffers of both kinds: the cells
// the placement and the visible window decide, no depth read or written (an
// image covers a near triangle and a far line drawn later stays hidden where
// the triangle was), a placement past the buffer writes nothing outside it and
// keeps the cells of the part that stays, the index bytes under the palette
// emulation are those pointIndex writes, and the indexed kind's imageRGB is empty.
// The resampler behind the slots, on an image wider than its strips of
// columns: every pixel the element the mapping of the visible window picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/nx.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/image_draw.h"
#include "platform/wm/window.h"
#include "render/zbuffer/renderbuffer.h"

namespace {

constexpr uint8_t kUnset8 = 0xEE;
constexpr uint32_t kUnset32 = 0x00ABCDEFu;
constexpr int kColormap = 6;

// Colormap entry i = (i / 5, 1 - i / 5, 0.2): distinct words and bytes.
class ZbImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        nxEnterNewArrayListContext();
        fTable = create_ColortablePtr();
        std::vector<double> map(3 * kColormap);
        for (int i = 0; i < kColormap; ++i) {
            map[i] = i / 5.0;
            map[kColormap + i] = 1.0 - i / 5.0;
            map[2 * kColormap + i] = 0.2;
        }
        set_ColortablePtr_colormap_data(fTable, map.data(), kColormap);
        fWindow = wr_Create(wrFIGURE_WINDOW, nullptr, nullptr, nullptr);
        wm_InstallColortable(fWindow, fTable);
    }
    void TearDown() override
    {
        for (RenderBuffer* b : fBuffers)
            (b->kind == kRenderBufferIndexed ? zbIndexOps() : zbRgbOps())->destroy(b);
        wr_Destroy(fWindow);
        destroy_ColortablePtr(fTable);
        wmSetScreenDepthForTest(0);
        nxExitArrayListContext();
    }
    // A buffer of the kind, every pixel of its capacity unset; the indexed kind
    // under the palette emulation.
    RenderBuffer* make(int kind, int width, int height)
    {
        wmSetScreenDepthForTest(kind == kRenderBufferIndexed ? 8 : 0);
        RenderBuffer* b = kind == kRenderBufferIndexed ? CreateIndexRenderBuffer(width, height, fTable)
                                                       : CreateRgbRenderBuffer(width, height, fTable);
        b->window = fWindow;
        wm_GetTrueColorPixelInfo(fWindow, &b->pixelFormat);
        if (kind == kRenderBufferIndexed)
            std::memset(b->colorBuffer, kUnset8, static_cast<size_t>(b->capacity));
        else
            std::fill_n(zbRgbPixels(b), b->capacity, kUnset32);
        b->ops.clearDepth(b);
        fBuffers.push_back(b);
        return b;
    }
    static uint32_t at(RenderBuffer* b, int x, int y)
    {
        const size_t k = static_cast<size_t>(y) * b->width + x;
        return b->kind == kRenderBufferIndexed ? zbIndexPixels(b)[k] : zbRgbPixels(b)[k];
    }
    static bool unset(RenderBuffer* b, size_t k)
    {
        return b->kind == kRenderBufferIndexed ? zbIndexPixels(b)[k] == kUnset8 : zbRgbPixels(b)[k] == kUnset32;
    }
    // What the buffer holds for colormap entry k (0-based): the byte or the packed word.
    uint32_t entry(RenderBuffer* b, int k)
    {
        if (b->kind == kRenderBufferIndexed)
            return static_cast<uint32_t>(k);
        return zbPackRGB(k / 5.0, 1.0 - k / 5.0, 0.2, &b->pixelFormat);
    }
    static ImagePlacement place(int left, int top, int right, int bottom)
    {
        return ImagePlacement{{{left, top}, {left, bottom}, {right, bottom}, {right, top}}};
    }
    ColortablePtr fTable = nullptr;
    WindowRecord* fWindow = nullptr;
    std::vector<RenderBuffer*> fBuffers;
};

// 2 rows by 3 columns of 1-based indices, column-major: [1 2 3; 4 5 6].
const double kIndices[6] = {1, 4, 2, 5, 3, 6};

ImageSource source(const void* data, int storageClass, int xDirection = 1, int yDirection = -1)
{
    return ImageSource{2, 3, data, storageClass, 0, xDirection, yDirection, {0, 0, 2, 3}};
}

} // namespace

TEST_F(ZbImage, EachCellFillsTheBlockItsPositionDecidesInBothKinds)
{
    // 3 columns into 6 pixels and 2 rows into 4: 2-by-2 blocks. y reversed puts
    // row 1 at the top; y normal at the bottom; x reversed column 1 at the right.
    struct Case {
        int xDirection, yDirection;
        int topLeftRow, topLeftColumn;   // 0-based cell in the top-left block
    };
    const Case cases[] = {{1, -1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 2}, {-1, 1, 1, 2}};
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        for (const Case& c : cases) {
            RenderBuffer* b = make(kind, 8, 6);
            const ImagePlacement p = place(1, 1, 7, 5);
            const ImageSource s = source(kIndices, nxDOUBLE_CLASS, c.xDirection, c.yDirection);
            b->ops.imageIndex(b, &p, &s);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
                    if (!inside) {
                        EXPECT_TRUE(unset(b, static_cast<size_t>(y) * 8 + x)) << x << "," << y;
                        continue;
                    }
                    const int bx = (x - 1) / 2, by = (y - 1) / 2;
                    const int column = c.xDirection == 1 ? bx : 2 - bx;
                    const int row = c.yDirection == -1 ? by : 1 - by;
                    EXPECT_EQ(at(b, x, y), entry(b, static_cast<int>(kIndices[row + 2 * column]) - 1))
                        << "kind " << kind << " dirs " << c.xDirection << c.yDirection << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(ZbImage, IndicesOfEachStorageClassAndTrueColourWords)
{
    RenderBuffer* b = make(kRenderBufferTrueColor, 3, 2);
    const ImagePlacement p = place(0, 0, 3, 2);
    // uint8 and uint16 are 0-based and clamped to the colormap; double NaN and
    // the scaled array's -32768 leave the pixel.
    const uint8_t bytes[6] = {0, 3, 1, 4, 200, 5};
    ImageSource s = source(bytes, nxUINT8_CLASS);
    b->ops.imageIndex(b, &p, &s);
    EXPECT_EQ(at(b, 0, 0), entry(b, 0));
    EXPECT_EQ(at(b, 2, 0), entry(b, 5));   // 200 clamped
    EXPECT_EQ(at(b, 1, 1), entry(b, 4));
    const uint16_t words[6] = {5, 1, 65535, 2, 0, 3};
    s = source(words, nxUINT16_CLASS);
    b->ops.imageIndex(b, &p, &s);
    EXPECT_EQ(at(b, 0, 0), entry(b, 5));
    EXPECT_EQ(at(b, 1, 0), entry(b, 5));   // 65535 clamped
    EXPECT_EQ(at(b, 2, 1), entry(b, 3));
    const double marked[6] = {NAN, 2, -32768, 3, 1, 0.2};
    s = source(marked, nxDOUBLE_CLASS);
    s.mapping = 1;
    b->ops.imageIndex(b, &p, &s);
    EXPECT_EQ(at(b, 0, 0), entry(b, 5)) << "NaN leaves the pixel";
    EXPECT_EQ(at(b, 1, 0), entry(b, 5)) << "-32768 under mapping 1 leaves the pixel";
    EXPECT_EQ(at(b, 2, 1), entry(b, 0)) << "0.2 clamps to the first entry";
    s.mapping = 0;
    b->ops.imageIndex(b, &p, &s);
    EXPECT_EQ(at(b, 1, 0), entry(b, 0)) << "-32768 of direct data is the first entry";
    // True colour: three planes of 1 row by 2 columns.
    const uint8_t planes[6] = {255, 10, 0, 20, 128, 30};
    ImageSource t{1, 2, planes, nxUINT8_CLASS, 0, 1, -1, {0, 0, 1, 2}};
    const ImagePlacement q = place(0, 0, 2, 1);
    b->ops.imageRGB(b, &q, &t);
    EXPECT_EQ(at(b, 0, 0), zbPackRGB(1.0, 0.0, 128 / 255.0, &b->pixelFormat));
    EXPECT_EQ(at(b, 1, 0), zbPackRGB(10 / 255.0, 20 / 255.0, 30 / 255.0, &b->pixelFormat));
}

TEST_F(ZbImage, NoDepthIsReadOrWritten)
{
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        RenderBuffer* b = make(kind, 8, 6);
        // Two triangles at depth 0 (nearest) over most of the buffer, colour entry 5.
        const RenderVertex t[4] = {{0, 0, 0}, {7.5, 0, 0}, {7.5, 5.5, 0}, {0, 5.5, 0}};
        b->ops.triangleIndex(b, &t[0], &t[1], &t[2], 5);
        b->ops.triangleIndex(b, &t[0], &t[2], &t[3], 5);
        const uint32_t depthBefore = b->depthBuffer[2 * 8 + 2];
        std::vector<bool> covered(48);
        for (size_t k = 0; k < 48; ++k)
            covered[k] = !unset(b, k);
        ASSERT_TRUE(covered[2 * 8 + 2]);
        const ImagePlacement p = place(1, 1, 7, 5);
        const ImageSource s = source(kIndices, nxDOUBLE_CLASS);
        b->ops.imageIndex(b, &p, &s);
        EXPECT_EQ(at(b, 1, 1), entry(b, 0)) << "the image covers the nearer triangle";
        EXPECT_EQ(b->depthBuffer[2 * 8 + 2], depthBefore);
        // A far line across row 2 afterwards stays hidden behind the triangle's depth.
        const RenderVertex a{0, 2.5, 1000000}, c{7.9, 2.5, 1000000};
        b->ops.lineIndex(b, &a, &c, 4, 1);
        for (int x = 0; x < 8; ++x)
            if (covered[2 * 8 + static_cast<size_t>(x)]) {
                EXPECT_NE(at(b, x, 2), entry(b, 4)) << "kind " << kind << " x " << x;
            }
    }
}

TEST_F(ZbImage, APlacementPastTheBufferWritesOnlyInsideItAndKeepsTheCells)
{
    for (int kind : {kRenderBufferIndexed, kRenderBufferTrueColor}) {
        // The reference: the whole 12-by-8 placement in a big buffer, shifted by 4, 3.
        RenderBuffer* big = make(kind, 20, 20);
        const ImagePlacement whole = place(4 - 4, 3 - 3, 16 - 4, 11 - 3);
        const ImageSource s = source(kIndices, nxDOUBLE_CLASS, -1, 1);
        big->ops.imageIndex(big, &whole, &s);
        // The same placement 4 left and 3 above a 10-by-10 buffer's origin.
        RenderBuffer* b = make(kind, 10, 10);
        const ImagePlacement past = place(-4, -3, 8, 5);
        b->ops.imageIndex(b, &past, &s);
        for (size_t k = static_cast<size_t>(b->width) * b->height; k < static_cast<size_t>(b->capacity); ++k)
            EXPECT_TRUE(unset(b, k)) << "past the buffer's rows at " << k;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                if (x < 8 && y < 5)
                    EXPECT_EQ(at(b, x, y), at(big, x + 4, y + 3)) << "kind " << kind << " at " << x << "," << y;
                else
                    EXPECT_TRUE(unset(b, static_cast<size_t>(y) * 10 + x)) << x << "," << y;
            }
        // Entirely outside, or far beyond the int range of the buffer: nothing.
        RenderBuffer* c = make(kind, 10, 10);
        const ImagePlacement away[] = {place(10, 0, 20, 10), place(-30, -30, -1, -1), place(0, 0, 0, 10),
                                       place(2000000000, 0, -2000000000, 10)};
        for (const ImagePlacement& a : away)
            c->ops.imageIndex(c, &a, &s);
        for (size_t k = 0; k < static_cast<size_t>(c->capacity); ++k)
            EXPECT_TRUE(unset(c, k)) << k;
    }
}

TEST_F(ZbImage, IndexedBytesAreThoseThePointSlotWrites)
{
    RenderBuffer* b = make(kRenderBufferIndexed, 6, 2);
    const ImagePlacement p = place(0, 0, 3, 2);
    const ImageSource s = source(kIndices, nxDOUBLE_CLASS);
    b->ops.imageIndex(b, &p, &s);
    // pointIndex with the same 0-based colormap index, beside the image.
    for (int k = 0; k < 6; ++k) {
        const int row = k % 2, column = k / 2;
        const RenderVertex v{3.0 + column, static_cast<double>(row), 0};
        b->ops.pointIndex(b, &v, kIndices[row + 2 * column] - 1);
        EXPECT_EQ(at(b, column, row), at(b, 3 + column, row)) << k;
    }
    // The indexed kind has no true-colour image slot: it draws nothing.
    const uint8_t planes[3] = {255, 0, 0};
    const ImageSource t{1, 1, planes, nxUINT8_CLASS, 0, 1, -1, {0, 0, 1, 1}};
    RenderBuffer* c = make(kRenderBufferIndexed, 2, 2);
    c->ops.imageRGB(c, &p, &t);
    for (size_t k = 0; k < static_cast<size_t>(c->capacity); ++k)
        EXPECT_TRUE(unset(c, k));
}

// The resampler on its own: a 23 x 37 matrix (rows x columns) into 41 x 19
// words, so that the destination's columns go in two whole strips and a part;
// a fractional visible window, both directions each way; 8-bit true colour
// (the plain path), double true colour with a NaN that leaves its pixels, and
// 8-bit indices past the colormap. Each pixel is the element whose matrix
// position the pixel's centre picks: first + f (last - first), truncated, f
// from the left (x normal) or right, from the bottom (y normal) or top.
TEST_F(ZbImage, TheResamplerPicksTheElementOfEachPixelCentre)
{
    constexpr int rows = 23, columns = 37, width = 41, height = 19;
    const double visible[4] = {1.5, 0.25, 35.75, 22.5};
    std::vector<uint8_t> bytes(3 * rows * columns);
    std::vector<double> doubles(bytes.size());
    for (size_t k = 0; k < bytes.size(); ++k) {
        bytes[k] = static_cast<uint8_t>((k * 37 + 11) & 0xFF);
        doubles[k] = bytes[k] / 255.0;
    }
    doubles[5 + 7 * rows + rows * columns] = NAN;   // the green of element (5, 7)
    TrueColorPixelInfo format{};
    wm_GetTrueColorPixelInfo(fWindow, &format);
    auto pick = [](int i, int count, double first, double last, bool fromFar, int size) {
        double f = (i + 0.5) / count;
        if (fromFar)
            f = 1.0 - f;
        const double at = first + f * (last - first);
        return at >= size ? size - 1 : (at >= 0.0 ? static_cast<int>(at) : 0);
    };
    enum Form { Rgb8, RgbDouble, Index8 };
    for (Form form : {Rgb8, RgbDouble, Index8})
        for (int xDirection : {wmIMAGE_NORMAL, wmIMAGE_REVERSE})
            for (int yDirection : {wmIMAGE_NORMAL, wmIMAGE_REVERSE}) {
                std::vector<uint32_t> out(static_cast<size_t>(width + 3) * height, kUnset32);
                const void* data = form == RgbDouble ? static_cast<const void*>(doubles.data()) : bytes.data();
                ExtractSubMatrixAndInterpolateIntoPixmap(fWindow, out.data(), 4, width + 3, width, height, data,
                                                         form == RgbDouble ? nxDOUBLE_CLASS : nxUINT8_CLASS,
                                                         form == Index8 ? 0 : 1, 1, rows, columns, xDirection,
                                                         yDirection, 0, fTable, visible);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width + 3; ++x) {
                        const uint32_t got = out[static_cast<size_t>(y) * (width + 3) + x];
                        if (x >= width) {
                            ASSERT_EQ(got, kUnset32) << "past the width, row " << y;
                            continue;
                        }
                        const int c = pick(x, width, visible[0], visible[2], xDirection == wmIMAGE_REVERSE, columns);
                        const int r = pick(y, height, visible[1], visible[3], yDirection != wmIMAGE_REVERSE, rows);
                        const size_t e = static_cast<size_t>(r) + static_cast<size_t>(c) * rows;
                        const size_t plane = static_cast<size_t>(rows) * columns;
                        uint32_t want = kUnset32;
                        if (form == Index8) {
                            const int k = std::min<int>(bytes[e], kColormap - 1);
                            want = zbPackRGB(k / 5.0, 1.0 - k / 5.0, 0.2, &format);
                        } else if (form == Rgb8) {
                            want = zbPackRGB(bytes[e] / 255.0, bytes[e + plane] / 255.0, bytes[e + 2 * plane] / 255.0,
                                             &format);
                        } else if (!std::isnan(doubles[e + plane])) {
                            auto level = [](double v) { return static_cast<int>(v * 255.0 + 0.5) / 255.0; };
                            want = zbPackRGB(level(doubles[e]), level(doubles[e + plane]),
                                             level(doubles[e + 2 * plane]), &format);
                        }
                        ASSERT_EQ(got, want) << "form " << form << ", directions " << xDirection << " "
                                             << yDirection << " at " << x << "," << y << " (element " << r << ","
                                             << c << ")";
                    }
            }
}
