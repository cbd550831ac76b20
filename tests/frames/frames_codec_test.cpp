// The old frame form: the column's size and packing, and the conversions
// between images and frames in both forms that go through it.
#include <bit>
#include <cstring>

#include "figure/movie_frame.h"
#include "frames_fixture.h"

namespace {

using frames::FramesTest;

TEST(FramesCodec, ColumnRowsAreTheHeaderAndOneBytePerPixelInUnitsOfEight)
{
    struct Case {
        size_t width, height, rows;
    } const cases[] = {{0, 0, 388}, {1, 1, 389}, {8, 1, 389}, {9, 1, 390}, {20, 10, 413}, {320, 240, 9988}};
    for (const Case& c : cases)
        EXPECT_EQ(movieFrameRows(c.width, c.height), c.rows) << c.width << " x " << c.height;
}

TEST(FramesCodec, PackingIsTheSameOnEveryByteOrder)
{
    static_assert(std::endian::native == std::endian::little, "the byte positions below are a little-endian host's");
    std::vector<double> column(movieFrameRows(3, 4), 0.0);
    movieFramePutPair(column.data(), 3, 0x01020304u, 0x05060708u);
    const float red[3] = {0.25f, 0.5f, 1.0f};
    movieFramePutColor(column.data(), 0, red);
    for (size_t i = 0; i < 12; ++i)
        movieFramePutPixel(column.data(), i, static_cast<uint8_t>(0xA0 + i));

    const auto* b = reinterpret_cast<const unsigned char*>(column.data());
    // Unit 3: the first integer in bytes 4..7, the second in 0..3.
    uint32_t first, second;
    std::memcpy(&first, b + 24 + 4, 4);
    std::memcpy(&second, b + 24, 4);
    EXPECT_EQ(first, 0x01020304u);
    EXPECT_EQ(second, 0x05060708u);
    // Unit 4: floats r (bytes 4..7) and g (0..3); unit 5: b in bytes 4..7.
    float r, g, bl;
    std::memcpy(&r, b + 32 + 4, 4);
    std::memcpy(&g, b + 32, 4);
    std::memcpy(&bl, b + 40 + 4, 4);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(g, 0.5f);
    EXPECT_EQ(bl, 1.0f);
    // Pixels: the first of a unit at its byte 7, then down.
    EXPECT_EQ(b[3104 + 7], 0xA0);
    EXPECT_EQ(b[3104 + 6], 0xA1);
    EXPECT_EQ(b[3104 + 0], 0xA7);
    EXPECT_EQ(b[3112 + 7], 0xA8);
    EXPECT_EQ(b[3112 + 4], 0xAB);
    // The readers see what was written, from the same bytes.
    EXPECT_EQ(movieFrameGetPixel(column.data(), 9), 0xA9);
    float back[3];
    movieFrameGetColor(column.data(), 0, back);
    EXPECT_EQ(back[2], 1.0f);
    // A hand-built unit reads back the other way too.
    unsigned char unit[8] = {0x0D, 0x0C, 0x0B, 0x0A, 0x04, 0x03, 0x02, 0x01};
    std::memcpy(reinterpret_cast<unsigned char*>(column.data()) + 16, unit, 8);
    movieFrameGetPair(column.data(), 2, &first, &second);
    EXPECT_EQ(first, 0x01020304u);
    EXPECT_EQ(second, 0x0A0B0C0Du);
}

TEST_F(FramesTest, ImageToOldFrameAndBack)
{
    oldFormat();
    // With a colormap: A = 0, B = the colours, the pixel bytes 0-based.
    ok("X = [1 2 3; 4 1 2]; map = [0 0 0; 0.25 0.5 0.75; 1 1 1; 0.5 0 1];"
       "F = im2frame(X, map); [Y, m] = frame2im(F, zeros(0, 3)); [Y2, m2] = frame2im(F, [1 0 0]);"
       "rows = size(F, 1); same = isequal(Y, X) && isequal(m, map); "
       "shifted = isequal(Y2, X + 1) && isequal(m2, [1 0 0; map]);");
    EXPECT_EQ(number("rows"), 389);
    EXPECT_EQ(number("same"), 1);
    EXPECT_EQ(number("shifted"), 1);
    std::vector<unsigned char> b = rawBytes("F");
    ASSERT_EQ(b.size(), 389u * 8);
    uint32_t a, stored;
    std::memcpy(&a, &b[28], 4);
    std::memcpy(&stored, &b[24], 4);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(stored, 4u);
    EXPECT_EQ(b[3104 + 7], 0);   // X(1,1) = 1
    EXPECT_EQ(b[3104 + 6], 1);   // X(1,2) = 2
    EXPECT_EQ(b[3104 + 4], 3);   // X(2,1) = 4

    // Without: A = the largest byte + 1, every value a leading one; a map of
    // A rows gives X back. An element of 256 keeps A at 256 (still valid).
    ok("X = [1 5; 3 256]; F = im2frame(X); [Y, m] = frame2im(F, repmat(linspace(0, 1, 256)', 1, 3));"
       "back = isequal(Y, X); mrows = size(m, 1);");
    EXPECT_EQ(number("back"), 1);
    EXPECT_EQ(number("mrows"), 256);
    b = rawBytes("F");
    std::memcpy(&a, &b[28], 4);
    std::memcpy(&stored, &b[24], 4);
    EXPECT_EQ(a, 256u);
    EXPECT_EQ(stored, 0u);
    // The leading values scale onto a smaller map: v -> trunc(1 + (v-1) x e / A).
    ok("F = im2frame([1 2; 3 4]); Y = frame2im(F, [0 0 0; 1 1 1]);");
    EXPECT_EQ(numbers("Y"), (std::vector<double>{1, 2, 1, 2}));

    // A colormap of more than 256 rows stores 256 of them, row trunc(k x K / 256).
    ok("K = 512; map = [linspace(0, 1, K)' zeros(K, 2)]; F = im2frame([1 512; 3 4], map);"
       "[Y, m] = frame2im(F, zeros(0, 3)); n = size(m, 1); second = m(2, 1) == single(map(3, 1));");
    EXPECT_EQ(number("n"), 256);
    EXPECT_EQ(numbers("Y"), (std::vector<double>{1, 2, 256, 2}));
    EXPECT_EQ(number("second"), 1);
}

TEST_F(FramesTest, OldFrameMessages)
{
    oldFormat();
    struct Case {
        const char* code;
        const char* message;
    } const cases[] = {
        {"im2frame(uint8([1 2]))", "image matrix must be double-precision and 2-D"},
        {"im2frame(ones(2, 2, 3))", "image matrix must be double-precision and 2-D"},
        {"im2frame([1 2], uint8([1 1 1]))", "Colormap must be an array of type double, float or sparse"},
        {"im2frame([1 2], [1 1])", "Colormap must be an M-by-3 array of RGB color intensities"},
        {"im2frame([1 2], [1 1 2; 0 0 0])", "All colormap intensities must be between 0 and 1"},
        {"im2frame([1 3], [1 1 1; 0 0 0])", "Image matrix element is outside of colormap range"},
        {"im2frame([0 1], [1 1 1; 0 0 0])", "Image matrix element is outside of colormap range"},
        {"im2frame([1 NaN])", "Image matrix element is outside of colormap range"},
        {"im2frame([1 257])", "Image matrix element is outside of colormap range"},
        {"frame2im(im2frame([1 2]), [1 1])", "Colormap must have 3 columns"},
        {"frame2im(im2frame([1 2]), [1 1 1.5])",
         "Colormap element out of range.  RGB intensities should be\nnormalized on the range 0.0 <= intensity <= "
         "1.0.  Scale\nthe colormap by \"max(max(<colormap>))\" to normalize it.\n"},
        {"frame2im(zeros(387, 1))", "Argument must be a valid movie matrix from GETFRAME"},
        {"F = im2frame([1 2]); F(3) = 1; frame2im(F)", "Argument must be a valid movie matrix from GETFRAME"},
        {"F = im2frame([1 2]); frame2im([F; 0])", "Argument must be a valid movie matrix from GETFRAME"},
        {"frame2im(single(im2frame([1 2])))", "Argument must be a valid movie matrix from GETFRAME"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.code), c.message) << c.code;
}

TEST_F(FramesTest, CorruptedColumnsAreSkippedAndTheLastGoodOneKept)
{
    oldFormat();
    // A second column whose (A, B) pair sums past 256 is skipped with a warning.
    ok("F = im2frame([1 2], [1 0 0; 0 1 0]); G = im2frame([2 1], [0 0 1; 1 1 1]); M = [F G F];");
    nxArray* m = in.variable("M");
    ASSERT_NE(m, nullptr);
    double* column = nxGetPr(m) + nxGetM(m);
    movieFramePutPair(column, 3, 200, 100);
    std::vector<std::string> warnings;
    nxWarningHandler old = nxSetWarningHandler([&](const char* t) { warnings.push_back(t); });
    ok("[X, map] = frame2im(M, zeros(0, 3));");
    nxSetWarningHandler(old);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Skipping corrupted movie frame #2");
    EXPECT_EQ(numbers("X"), (std::vector<double>{1, 2}));
    EXPECT_EQ(numbers("map"), (std::vector<double>{1, 0, 0, 1, 0, 0}));
}

TEST(FramesCodec, CheckMovieStructWantsAStructure)
{
    nxCallContext ctx;
    nxArray* d = nxCreateDoubleScalar(1);
    try {
        checkMovieStruct(d);
        FAIL() << "no error";
    } catch (const nxError& e) {
        EXPECT_STREQ(e.what(), "Invalid movie: expected a structure");
    }
}

} // namespace
