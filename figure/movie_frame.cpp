// The movie-frame forms (figure/movie_frame.h): the old form's column codec,
// the check of new-form movies, the old readers' colormap and the process's
// black and white.
#include "figure/movie_frame.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Encodes and decodes the old movie column, checks new-form movies and old-form colormaps, and
// supplies the shared black and white. The column is a double matrix used as raw 64-bit storage:
// the accessors load a whole unit as an integer, change or extract part of it by shifting, and
// copy it back, so the layout doesn't depend on the host's byte order. Building a column sizes it
// first, then writes the header, colours and pixels through those accessors. The movie check
// raises an error at the first rule broken, so a caller that gets control back may rely on the
// frames' shapes and index ranges.
uint64_t unitBits(const double* column, size_t unit)
{
    uint64_t bits;
    std::memcpy(&bits, column + unit, sizeof bits);
    return bits;
}

// Copies the bytes instead of assigning a double, since packed integers or pixels may form a NaN
// pattern that has to survive bit for bit.
void setUnitBits(double* column, size_t unit, uint64_t bits) { std::memcpy(column + unit, &bits, sizeof bits); }

// Float f of the colour area: unit 4 + f / 2, the first of a unit in the high half.
void putFloat(double* column, size_t f, float value)
{
    // Float 0 is the high half of unit 4, and float 7 is the low half of unit 7.
    const size_t unit = 4 + f / 2;
    const uint64_t v = std::bit_cast<uint32_t>(value);
    uint64_t bits = unitBits(column, unit);
    // The other half is kept, because it holds a neighbouring float, possibly of another colour.
    bits = f % 2 == 0 ? (bits & 0xFFFFFFFFull) | v << 32 : (bits & 0xFFFFFFFF00000000ull) | v;
    setUnitBits(column, unit, bits);
}

float getFloat(const double* column, size_t f)
{
    const uint64_t bits = unitBits(column, 4 + f / 2);
    return std::bit_cast<float>(static_cast<uint32_t>(f % 2 == 0 ? bits >> 32 : bits));
}

[[noreturn]] void fail(const char* message) { nxErrMsgTxt("%s", message); }

} // namespace

size_t movieFrameRows(size_t width, size_t height)
{
    // Tests by division so that the check itself can't overflow; the 7 leaves room for the
    // rounding below. A zero width skips the division.
    if (width && height > (std::numeric_limits<size_t>::max() - kMovieHeaderBytes - 7) / width)
        nxErrMsg(18);
    // Rounds up to whole units: 10 x 10 gives (100 + 3104 + 7) / 8 = 401, which is 388 header
    // units and 13 for the pixels. An empty frame still takes 388.
    return (width * height + kMovieHeaderBytes + 7) / 8;
}

void movieFramePutPair(double* column, size_t unit, uint32_t first, uint32_t second)
{
    // The pair (1, 2) is stored as 0x0000000100000002.
    setUnitBits(column, unit, static_cast<uint64_t>(first) << 32 | second);
}

void movieFrameGetPair(const double* column, size_t unit, uint32_t* first, uint32_t* second)
{
    const uint64_t bits = unitBits(column, unit);
    *first = static_cast<uint32_t>(bits >> 32);
    *second = static_cast<uint32_t>(bits);
}

void movieFramePutColor(double* column, int k, const float rgb[3])
{
    // Three floats don't fill whole units, so neighbouring colours share one: colour 2 is floats 6
    // to 8, both halves of unit 7 and the high half of unit 8.
    for (int c = 0; c < 3; ++c)
        putFloat(column, 3 * static_cast<size_t>(k) + c, rgb[c]);
}

void movieFrameGetColor(const double* column, int k, float rgb[3])
{
    for (int c = 0; c < 3; ++c)
        rgb[c] = getFloat(column, 3 * static_cast<size_t>(k) + c);
}

void movieFramePutPixel(double* column, size_t i, uint8_t value)
{
    const size_t unit = kMovieHeaderUnits + i / 8;
    // Pixel 0 sits at shift 56, the top byte. Pixel 10 goes to unit 388 + 1 = 389 at shift 56 - 16
    // = 40.
    const unsigned shift = 56 - 8 * static_cast<unsigned>(i % 8);
    uint64_t bits = unitBits(column, unit);
    // Clears the old byte before setting the new one, so a pixel can be rewritten without mixing
    // with its former value.
    bits = (bits & ~(0xFFull << shift)) | static_cast<uint64_t>(value) << shift;
    setUnitBits(column, unit, bits);
}

uint8_t movieFrameGetPixel(const double* column, size_t i)
{
    const unsigned shift = 56 - 8 * static_cast<unsigned>(i % 8);
    return static_cast<uint8_t>(unitBits(column, kMovieHeaderUnits + i / 8) >> shift);
}

nxArray* movieFrameCreateColumn(int width, int height, int leading, int stored, const float* colors,
                                const uint8_t* pixels)
{
    // A negative size counts as 0, which gives a column of header units with no pixels.
    const size_t w = static_cast<size_t>(std::max(0, width)), h = static_cast<size_t>(std::max(0, height));
    // Because of the zero fill, unused colour slots and the padding after the last pixel read as
    // 0.
    nxArray* column = nxCreateDoubleMatrix(movieFrameRows(w, h), 1);   // zero-filled
    double* d = nxGetPr(column);
    d[0] = static_cast<double>(w);
    d[1] = static_cast<double>(h);
    movieFramePutPair(d, 2, 0, 0);
    movieFramePutPair(d, 3, static_cast<uint32_t>(leading), static_cast<uint32_t>(stored));
    // The bound of 256 protects the pixels: colour 256 would start at float 768, which is unit
    // 388, the first pixel unit.
    for (int k = 0; k < stored && k < kMovieMaxColors; ++k)
        movieFramePutColor(d, k, colors + 3 * static_cast<size_t>(k));
    for (size_t i = 0, n = w * h; i < n; ++i)
        movieFramePutPixel(d, i, pixels[i]);
    return column;
}

void checkMovieStruct(const nxArray* movie)
{
    if (!movie || !nxIsStruct(movie))
        fail("Invalid movie: expected a structure");
    if (nxGetNumberOfFields(movie) != 2)
        fail("Invalid movie structure: wrong number of fields");
    // The order is checked as well as the names, since the loop below reads the fields by number.
    if (std::strcmp(nxGetFieldNameByNumber(movie, 0), "cdata") != 0 ||
        std::strcmp(nxGetFieldNameByNumber(movie, 1), "colormap") != 0)
        fail("Invalid movie structure: wrong field names or fields in wrong order");
    for (size_t i = 0, n = nxGetNumberOfElements(movie); i < n; ++i) {
        const nxArray* cdata = nxGetFieldByNumber(movie, i, 0);
        const nxArray* map = nxGetFieldByNumber(movie, i, 1);
        if (!cdata || nxIsEmpty(cdata))
            fail("Movie contains unitialized frames");
        if (nxGetClassID(cdata) != nxUINT8_CLASS)
            fail("Movie cdata must be of type uint8 array");
        const size_t dims = nxGetNumberOfDimensions(cdata);
        if (dims > 3)
            fail("Movie cdata must have 2 or 3 dimensions");
        // Two dimensions mean an indexed frame, which needs a valid colormap. A true colour
        // frame's colormap isn't looked at.
        if (dims == 2) {
            if (!map || nxIsEmpty(map))
                fail("Indexed movie frame must have a non-empty colormap");
            if (!nxIsDouble(map) || nxIsComplex(map) || nxIsSparse(map))
                fail("Movie colormaps must be double arrays");
            const size_t rows = nxGetM(map);
            if (rows > static_cast<size_t>(kMovieMaxColors))
                fail("Movie colormap can not have more than 256 colors");
            if (nxGetNumberOfDimensions(map) != 2 || nxGetN(map) != 3)
                fail("Movie colormaps must have 3 columns");
            const double* v = nxGetPr(map);
            // Runs before the range test so that a NaN or an infinity gets its own message; a NaN
            // would pass the comparisons that follow.
            for (size_t k = 0; k < rows * 3; ++k)
                if (!std::isfinite(v[k]))
                    fail("Movie colormap values must be finite");
            for (size_t k = 0; k < rows * 3; ++k)
                if (v[k] < 0.0 || v[k] > 1.0)
                    fail("Movie colormap values must be between 0.0 and 1.0 inclusive");
            const auto* bytes = static_cast<const uint8_t*>(nxGetData(cdata));
            uint8_t largest = 0;
            for (size_t k = 0, count = nxGetNumberOfElements(cdata); k < count; ++k)
                largest = std::max(largest, bytes[k]);
            // The bytes are zero-based, so a map of 64 rows allows values 0 to 63. The player
            // depends on this when it looks pixels up without a further check.
            if (largest >= rows)
                fail("Indexed movie data values must be legal colormap indices:\n"
                     "1.0 <= value <= length(colormap) for double-precision movie data, and\n"
                     "0 <= value <= length(colormap)-1 for uint8 movie data");
        } else if (nxGetDimensions(cdata)[2] != 3) {
            fail("Each movie frame must be an array of size MxN (indexed) or MxNx3 (truecolor)");
        }
    }
}

size_t movieColormapFromMatrix(const nxArray* map)
{
    if (!map || nxIsEmpty(map))
        return 0;
    if (nxGetNumberOfDimensions(map) != 2 || nxGetN(map) != 3)
        fail("Colormap must have 3 columns");
    const double* v = nxGetPr(map);
    const size_t rows = nxGetM(map);
    // The negated comparison also refuses NaN.
    for (size_t k = 0; v && k < rows * 3; ++k)
        if (!(v[k] >= 0.0 && v[k] <= 1.0))
            fail("Colormap element out of range.  RGB intensities should be\n"
                 "normalized on the range 0.0 <= intensity <= 1.0.  Scale\n"
                 "the colormap by \"max(max(<colormap>))\" to normalize it.\n");
    return rows;
}

namespace {

// The same value in all three channels, so just greys come from here.
ColorPtr makeColor(double value)
{
    ColorPtr c = create_ColorPtr();
    set_ColorPtr_red(c, value);
    set_ColorPtr_green(c, value);
    set_ColorPtr_blue(c, value);
    return c;
}

} // namespace

// The static local is built once, on the first call, and later calls return the same pointer.
// Callers must not free it.
ColorPtr movieBlack()
{
    static ColorPtr black = makeColor(0.0);
    return black;
}

ColorPtr movieWhite()
{
    static ColorPtr white = makeColor(1.0);
    return white;
}
