// The `frame2im` and `im2frame` built-ins: movie frames to images and back,
// in both frame forms.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/movie_frame.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/sv.h"

namespace {

const char* const kFieldNames[] = {"cdata", "colormap"};
const char* const kBadMovie = "Argument must be a valid movie matrix from GETFRAME";
const char* const kIndexedValues =
    "double-precision indexed CData values\nmust be legal colormap indices: 1.0 <= value <= length(colormap)";
const char* const kTrueColorValues =
    "double-precision truecolor CData values\nmust be in the range 0.0 <= value <= 1.0";

// A double copy of a numeric colormap (the array itself when already double).
struct DoubleMap {
    nxArray* array = nullptr;
    bool owned = false;
    explicit DoubleMap(const nxArray* map)
    {
        if (!map || nxIsDouble(map) || nxIsEmpty(map)) {
            array = const_cast<nxArray*>(map);
            return;
        }
        array = nxMustBe(map, nxDOUBLE_CLASS);
        owned = array != map;
    }
    ~DoubleMap()
    {
        if (owned)
            nxDestroyArray(array);
    }
    DoubleMap(const DoubleMap&) = delete;
    DoubleMap& operator=(const DoubleMap&) = delete;
};

// The old reader's colormap: the second input (a matrix, or the handle of an
// object whose figure's colormap is used), else the current figure's.
nxArray* oldReaderColormap(int nrhs, nxArray* prhs[])
{
    if (nrhs >= 2 && !(nxIsNumeric(prhs[1]) && nxGetNumberOfElements(prhs[1]) == 1)) {
        DoubleMap map(prhs[1]);
        movieColormapFromMatrix(map.array);
        return map.array && !nxIsEmpty(map.array) ? nxDuplicateArray(map.array) : nxCreateDoubleMatrix(0, 3);
    }
    GObject* figure = nullptr;
    if (nrhs >= 2) {
        GObject* o = handle2pointer(nxGetScalar(prhs[1]));
        figure = o ? (goIsA(o, FIGURE_object) ? o : get_parent_figure(o)) : nullptr;
        if (!figure)
            nxErrMsgTxt("Invalid handle");
    } else {
        figure = get_root_CurrentFigure(get_root_object());
    }
    nxArray* map = gsDoNexGet(figure->header.handle, "Colormap");
    if (!map)
        nxErrMsgTxt("Invalid handle");
    return map;
}

void frame2imNew(int nlhs, nxArray* plhs[], const nxArray* movie)
{
    checkMovieStruct(movie);
    if (nxGetNumberOfElements(movie) != 1)
        nxErrMsgTxt("Only a single movie frame can be passed to frame2im");
    plhs[0] = nxCreateSharedCopy(nxGetFieldByNumber(movie, 0, 0));
    if (nlhs >= 2) {
        const nxArray* map = nxGetFieldByNumber(movie, 0, 1);
        plhs[1] = map ? nxCreateSharedCopy(map) : nxCreateDoubleMatrix(0, 0);
    }
}

void frame2imOld(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    const nxArray* movie = prhs[0];
    if (!nxIsDouble(movie) || nxIsComplex(movie) || nxIsSparse(movie) || nxGetNumberOfDimensions(movie) != 2)
        nxErrMsgTxt("%s", kBadMovie);
    const size_t rows = nxGetM(movie), columns = nxGetN(movie);
    if (rows < kMovieHeaderUnits || columns == 0)
        nxErrMsgTxt("%s", kBadMovie);
    const double* first = nxGetPr(movie);
    uint32_t zero1, zero2;
    movieFrameGetPair(first, 2, &zero1, &zero2);
    const double w = first[0], h = first[1];
    if (zero1 || zero2 || !(w >= 0 && h >= 0 && w <= 1e9 && h <= 1e9) || w != std::floor(w) || h != std::floor(h))
        nxErrMsgTxt("%s", kBadMovie);
    const size_t width = static_cast<size_t>(w), height = static_cast<size_t>(h);
    if (movieFrameRows(width, height) != rows)
        nxErrMsgTxt("%s", kBadMovie);

    nxArray* map = oldReaderColormap(nrhs, prhs);
    const size_t e = nxGetM(map);
    const double* c = nxGetPr(map);
    nxArray* x = nullptr;
    std::vector<float> stored;
    uint32_t lastStored = 0;
    for (size_t k = 0; k < columns; ++k) {
        const double* column = first + k * rows;
        uint32_t a, b;
        movieFrameGetPair(column, 3, &a, &b);
        // A frame of another size, or a pixel beyond its colours, is corrupted too.
        bool corrupted = static_cast<unsigned long long>(a) + b > kMovieMaxColors || column[0] != w || column[1] != h;
        for (size_t i = 0, n = width * height; !corrupted && i < n; ++i)
            corrupted = movieFrameGetPixel(column, i) >= a + b;
        if (corrupted) {
            nxWarningMsgTxt("Skipping corrupted movie frame #%d", static_cast<int>(k + 1));
            continue;
        }
        nxDestroyArray(x);
        x = nxCreateDoubleMatrix(height, width);
        double* xd = nxGetPr(x);
        for (size_t r = 0; r < height; ++r)
            for (size_t col = 0; col < width; ++col) {
                const uint32_t v = movieFrameGetPixel(column, r * width + col);
                xd[r + height * col] = v < a ? std::trunc(1.0 + static_cast<double>(v) * static_cast<double>(e) / a)
                                             : static_cast<double>(e + (v - a) + 1);
            }
        stored.assign(3 * static_cast<size_t>(b), 0.0f);
        for (uint32_t s = 0; s < b; ++s)
            movieFrameGetColor(column, static_cast<int>(s), stored.data() + 3 * static_cast<size_t>(s));
        lastStored = b;
    }
    if (!x)
        x = nxCreateDoubleMatrix(0, 0);
    plhs[0] = x;
    if (nlhs >= 2) {
        const size_t n = e + lastStored;
        nxArray* out = nxCreateDoubleMatrix(n, 3);
        double* o = nxGetPr(out);
        for (size_t r = 0; r < e; ++r)
            for (int ch = 0; ch < 3; ++ch)
                o[r + n * ch] = c[r + e * ch];
        for (size_t s = 0; s < lastStored; ++s)
            for (int ch = 0; ch < 3; ++ch)
                o[e + s + n * ch] = stored[3 * s + ch];
        plhs[1] = out;
    }
    nxDestroyArray(map);
}

nxArray* im2frameNew(const nxArray* x, const nxArray* map)
{
    nxArray* cdata = nullptr;
    if (nxGetClassID(x) == nxUINT8_CLASS) {
        cdata = nxCreateSharedCopy(x);
    } else if (nxIsDouble(x) && !nxIsComplex(x) && !nxIsSparse(x)) {
        const bool indexed = nxGetNumberOfDimensions(x) == 2;
        const size_t n = nxGetNumberOfElements(x);
        const double* v = nxGetPr(x);
        for (size_t i = 0; i < n; ++i)
            if (indexed ? !(v[i] >= 1.0 && v[i] < 257.0) : !(v[i] >= 0.0 && v[i] <= 1.0))
                nxErrMsgTxt("%s", indexed ? kIndexedValues : kTrueColorValues);
        cdata = nxCreateNumericArray(nxGetNumberOfDimensions(x), nxGetDimensions(x), nxUINT8_CLASS);
        auto* bytes = static_cast<uint8_t*>(nxGetData(cdata));
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<uint8_t>(indexed ? std::trunc(v[i] - 1.0) : std::trunc(v[i] * 255.0));
    } else {
        nxErrMsgTxt("Can only make movie frames from image matrices of type double or uint8");
    }
    nxArray* frame = nxCreateStructMatrix(1, 1, 2, const_cast<const char**>(kFieldNames));
    nxSetFieldByNumber(frame, 0, 0, cdata);
    nxSetFieldByNumber(frame, 0, 1, map ? nxCreateSharedCopy(map) : nxCreateDoubleMatrix(0, 0));
    checkMovieStruct(frame);
    return frame;
}

nxArray* im2frameOld(const nxArray* x, const nxArray* map)
{
    if (!nxIsDouble(x) || nxIsComplex(x) || nxIsSparse(x) || nxGetNumberOfDimensions(x) != 2)
        nxErrMsgTxt("image matrix must be double-precision and 2-D");
    const size_t height = nxGetM(x), width = nxGetN(x), n = height * width;
    const double* v = nxGetPr(x);
    std::vector<float> colors;
    size_t k = kMovieMaxColors, kept = kMovieMaxColors;   // K and K'
    int leading = 0, stored = 0;
    if (map && !nxIsEmpty(map)) {
        validateColormapMatrix(map);
        DoubleMap m(map);
        const double* c = nxGetPr(m.array);
        k = nxGetM(m.array);
        for (size_t i = 0; i < 3 * k; ++i)
            if (!(c[i] >= 0.0 && c[i] <= 1.0))
                nxErrMsgTxt("All colormap intensities must be between 0 and 1");
        kept = std::min<size_t>(k, kMovieMaxColors);
        for (size_t s = 0; s < kept; ++s) {
            const size_t row = s * k / kept;
            for (int ch = 0; ch < 3; ++ch)
                colors.push_back(static_cast<float>(c[row + k * ch]));
        }
        stored = static_cast<int>(kept);
    }
    std::vector<uint8_t> pixels(n);
    int largest = -1;
    for (size_t r = 0; r < height; ++r)
        for (size_t col = 0; col < width; ++col) {
            const double e = v[r + height * col];
            if (!(e >= 1.0 && e < static_cast<double>(k) + 1.0))
                nxErrMsgTxt("Image matrix element is outside of colormap range");
            const size_t index = static_cast<size_t>(e) - 1;
            const uint8_t byte = static_cast<uint8_t>(index * kept / k);
            pixels[r * width + col] = byte;
            largest = std::max<int>(largest, byte);
        }
    if (!map || nxIsEmpty(map))
        leading = largest + 1;   // the largest stored byte + 1: at most 256
    return movieFrameCreateColumn(static_cast<int>(width), static_cast<int>(height), leading, stored, colors.data(),
                                  pixels.data());
}

} // namespace

void pxFrame2im(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 2, nrhs, 1, 2);
    try {
        if (nxIsStruct(prhs[0]) || nxIsObject(prhs[0]))
            frame2imNew(nlhs, plhs, prhs[0]);
        else
            frame2imOld(nlhs, plhs, nrhs, prhs);
    } catch (const std::bad_alloc&) {
        nxErrMsg(18);
    }
}

void pxIm2frame(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 1, 2);
    const nxArray* map = nrhs >= 2 ? prhs[1] : nullptr;
    try {
        plhs[0] = svIsFeatureEnabled("NewMovieFormat") ? im2frameNew(prhs[0], map) : im2frameOld(prhs[0], map);
    } catch (const std::bad_alloc&) {
        nxErrMsg(18);
    }
}
