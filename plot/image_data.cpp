// The image's data services: the CData (and AlphaData) check and conversion,
// the pixel edges, the scaling of indexed CData to colormap indices and the
// Transparent flag.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "include/tqpx_image.h"
#include "objects/commonprops.h"
#include "platform/nx.h"
#include "plot/image.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

size_t dimension(const nxArray* a, size_t k)
{
    return k < nxGetNumberOfDimensions(a) ? nxGetDimensions(a)[k] : 1;
}

// The smallest and largest of the first count values (NaN, NaN when none).
template <typename T>
void rangeOf(const T* p, size_t count, double* lo, double* hi)
{
    *lo = *hi = kNaN;
    if (!p || count == 0)
        return;
    T a = p[0], b = p[0];
    for (size_t k = 1; k < count; ++k) {
        a = std::min(a, p[k]);
        b = std::max(b, p[k]);
    }
    *lo = a;
    *hi = b;
}

} // namespace

void imageDataRange(const nxArray* data, double* minimum, double* maximum)
{
    *minimum = *maximum = kNaN;
    if (!data)
        return;
    switch (nxGetClassID(data)) {
    case nxUINT8_CLASS:
        rangeOf(static_cast<const uint8_t*>(nxGetData(data)), dimension(data, 0) * dimension(data, 1), minimum,
                maximum);
        return;
    case nxUINT16_CLASS:
        rangeOf(static_cast<const uint16_t*>(nxGetData(data)), dimension(data, 0) * dimension(data, 1), minimum,
                maximum);
        return;
    case nxDOUBLE_CLASS: {
        // Every plane is scanned, as the TrueColor check in image_ValidateCData needs, and NaN and
        // infinities are skipped: NaN, 2, Inf, 5 records 2 and 5. The flag is what lets the first
        // finite value replace the NaN start, which no comparison would.
        const double* p = nxGetPr(data);
        bool any = false;
        for (size_t k = 0, n = nxGetNumberOfElements(data); k < n; ++k) {
            if (!std::isfinite(p[k]))
                continue;
            if (!any || p[k] < *minimum)
                *minimum = p[k];
            if (!any || p[k] > *maximum)
                *maximum = p[k];
            any = true;
        }
        return;
    }
    default: return;
    }
}

nxArray* image_ValidateCData(const nxArray* value, double* minimum, double* maximum)
{
    // 1.
    if (!value || nxIsChar(value))
        nxErrMsgTxt("Numeric Matrix required for image CData");
    const bool numeric = nxIsNumeric(value) || nxIsLogical(value);
    const bool emptyOfNoClass = nxGetClassID(value) == nxUNKNOWN_CLASS && nxIsEmpty(value);
    if (!numeric && !emptyOfNoClass)
        nxErrMsgTxt("Numeric Matrix required for image CData");
    // 3. (the shape and the imaginary part before any conversion)
    const size_t nd = nxGetNumberOfDimensions(value);
    if (nd > 3 || (nd == 3 && nxGetDimensions(value)[2] != 3))
        nxErrMsgTxt("Indexed CData must be size [MxN], TrueColor CData must be size [MxNx3]");
    if (nxIsComplex(value))
        nxErrMsgTxt("Image CData can not be complex");
    // 2.
    nxArray* copy = nullptr;
    // A copy off the allocation list has no other holder until it is returned, so a raise after it
    // is made must destroy it here.
    try {
        const nxClassID id = nxGetClassID(value);
        if (emptyOfNoClass) {
            copy = nxCreateNumericArray(nd, nxGetDimensions(value), nxDOUBLE_CLASS);
            nxSetArrayScope(copy, 0);
        } else if (id == nxDOUBLE_CLASS || id == nxUINT8_CLASS || id == nxUINT16_CLASS) {
            copy = nxCreateSharedCopyNotOnArrayList(value);
        } else {
            nxArray* converted = nxCreateConvertedCopy(value, nxDOUBLE_CLASS);
            copy = nxCreateSharedCopyNotOnArrayList(converted);
            nxDestroyArray(converted);
        }
        // 4.
        imageDataRange(copy, minimum, maximum);
        // The negated test also refuses TrueColor doubles with no finite value, whose minimum is
        // NaN. Colours in uint8 and uint16 are not held to this range.
        if (nd == 3 && nxIsDouble(copy) && (*maximum > 1.0 || !(*minimum >= 0.0)))
            nxErrMsgTxt("TrueColor CData contains element out of range 0.0 <= value <= 1.0");
    } catch (...) {
        // 5.
        nxDestroyArray(copy);
        throw;
    }
    return copy;
}

void ComputeImageEdges(const NReals* data, int n, double* lower, double* upper)
{
    if (n <= 0) {
        *lower = *upper = kNaN;
        return;
    }
    // Only the first and last values count, whatever lies between. When they are equal the pair
    // would span nothing, so it is treated as one starting value.
    int k = data ? data->count : 0;
    const double* v = k > 0 ? data->values : nullptr;
    if (k >= 2 && v[0] == v[k - 1])
        k = 1;
    // 1.
    const double first = k == 0 ? 1.0 : v[0];
    // For n of 4, no data gives centres 1 to 4 and edges 0.5 to 4.5; the value 10 gives 10 to 13
    // and edges 9.5 to 13.5; the pair 10, 40 gives a half step of 30 / 6 = 5 and edges 5 to 45.
    const double last = k >= 2 ? v[k - 1] : (k == 1 ? first + n - 1 : static_cast<double>(n));
    // 2.
    const double lo = std::min(first, last), hi = std::max(first, last);
    // 3. (one pixel spread over decreasing data takes the same step as over increasing)
    double h = 0.5;
    if (n >= 2)
        h = (hi - lo) / (2.0 * n - 2.0);
    else if (k >= 2)
        h = std::fabs(v[k - 1] - v[0]);
    // 4.
    *lower = lo - h;
    *upper = hi + h;
}

void imageStoreEdges(GObject* image, int axis)
{
    ImageObjectRecord* r = imageRecord(image);
    if (!r)
        return;
    double lo = kNaN, hi = kNaN;
    // Columns spread along X and rows along Y. With no CData the count is 0 and both edges, and so
    // all four limits stored below, are NaN.
    ComputeImageEdges(axis == 0 ? r->xData : r->yData, axis == 0 ? imageColumns(r) : imageRows(r), &lo, &hi);
    image->dataLimits[2 * axis] = lo;
    image->dataLimits[2 * axis + 1] = hi;
    // The largest negative and the smallest positive of the two edges.
    image->posLimits[2 * axis] = hi < 0.0 ? hi : (lo < 0.0 ? lo : kNaN);
    // Edges of -0.5 and 4.5 leave -0.5 and 4.5 in posLimits; edges of 0.5 and 4.5 leave NaN and
    // 0.5.
    image->posLimits[2 * axis + 1] = lo > 0.0 ? lo : (hi > 0.0 ? hi : kNaN);
}

void image_UpdateTransparent(GObject* image)
{
    ImageObjectRecord* r = imageRecord(image);
    if (!r)
        return;
    // A single unmapped value of 1.0, or of 255 in uint8, makes the image opaque. A missing
    // AlphaData, a matrix or a mapped value leaves it marked transparent.
    bool opaque = false;
    const nxArray* a = r->alphaData;
    if (a && r->alphaDataMapping == imNONE && nxGetNumberOfElements(a) == 1 && nxGetNumberOfDimensions(a) == 2) {
        switch (nxGetClassID(a)) {
        case nxDOUBLE_CLASS: opaque = nxGetPr(a)[0] == 1.0; break;
        case nxUINT8_CLASS: opaque = static_cast<const uint8_t*>(nxGetData(a))[0] == 255; break;
        default: opaque = true; break;   // a 1-by-1 of another class counts as opaque
        }
    }
    sgo_Transparent(image, !opaque);
}

namespace {

// (v - c0) s limited to [0, n - 1] (NaN 0), truncated, at most the type's maximum.
template <typename T>
void scaleIntegers(const T* in, T* out, size_t count, double c0, double s, int n)
{
    // For 64 entries over limits 0 to 255, 128 becomes 32.125 and is stored as 32, while 255
    // becomes 64 and is held at 63. With 300 entries a uint8 stops at 255.
    const double top = std::min<double>(n - 1, std::numeric_limits<T>::max());
    for (size_t k = 0; k < count; ++k) {
        double x = (in[k] - c0) * s;
        if (!(x >= 0.0))
            x = 0.0;   // NaN too
        if (x > top)
            x = top;
        // With n of 0 top is -1, which an unsigned type cannot hold, so 0 is written instead.
        out[k] = n - 1 < 0 ? 0 : static_cast<T>(x);
    }
}

} // namespace

void* image_ScaleCDataToColormap(const nxArray* cdata, double c0, double c1, int n)
{
    const size_t count = dimension(cdata, 0) * dimension(cdata, 1);
    // Equal limits make s infinite; the clamps then send values above c0 to the last entry and the
    // other numbers to the first.
    const double s = n / (c1 - c0);
    switch (nxGetClassID(cdata)) {
    case nxUINT8_CLASS: {
        // At least one element is requested, so empty CData still returns a block for the caller
        // to free.
        auto* out = static_cast<uint8_t*>(nxMalloc(std::max<size_t>(count, 1)));
        scaleIntegers(static_cast<const uint8_t*>(nxGetData(cdata)), out, count, c0, s, n);
        return out;
    }
    case nxUINT16_CLASS: {
        auto* out = static_cast<uint16_t*>(nxMalloc(std::max<size_t>(count, 1) * sizeof(uint16_t)));
        scaleIntegers(static_cast<const uint16_t*>(nxGetData(cdata)), out, count, c0, s, n);
        return out;
    }
    default: {
        auto* out = static_cast<double*>(nxMalloc(std::max<size_t>(count, 1) * sizeof(double)));
        const double* in = nxGetPr(cdata);
        for (size_t k = 0; k < count; ++k) {
            if (n < 1 || std::isnan(in[k])) {
                out[k] = -32768.0;
                continue;
            }
            // Unlike the integer classes, doubles keep their fraction: with 64 entries over 0 to
            // 1, 0.5 gives 33 and 1 gives 65, held at 64.
            double x = (in[k] - c0) * s + 1.0;
            if (!(x >= 1.0))
                x = 1.0;   // also 0 x inf when the limits meet
            if (x > n)
                x = n;
            out[k] = x;
        }
        return out;
    }
    }
}
