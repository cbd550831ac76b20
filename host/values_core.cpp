// Host-language values: creation, queries, class rules, element copies and the
// operators (see values.h).
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

#include "host/values.h"

namespace numora {

// ==== creation and queries ============================================================

nxArray* mkDouble(double v) { return nxCreateDoubleScalar(v); }

nxArray* mkComplex(double re, double im) {
    nxArray* a = nxCreateDoubleMatrix(1, 1, nxCOMPLEX);
    nxGetPr(a)[0] = re;
    nxGetPi(a)[0] = im;
    return a;
}

nxArray* mkBool(bool v) { return nxCreateLogicalScalar(v); }
nxArray* mkString(const std::string& s) { return nxCreateString(s.c_str()); }
nxArray* mkEmpty() { return nxCreateDoubleMatrix(0, 0); }

nxArray* mkDoubles(const Dims& dims) {
    return nxCreateNumericArray(dims.size(), dims.data(), nxDOUBLE_CLASS);
}

nxArray* mkRowVector(const std::vector<double>& v) {
    nxArray* a = nxCreateDoubleMatrix(1, v.size());
    if (!v.empty()) std::memcpy(nxGetPr(a), v.data(), v.size() * sizeof(double));
    return a;
}

nxArray* mkCellRow(const std::vector<nxArray*>& items) {
    nxArray* c = nxCreateCellMatrix(1, items.size());
    for (size_t i = 0; i < items.size(); ++i) nxSetCell(c, i, nxCreateSharedCopy(items[i]));
    return c;
}

Dims dimsOf(const nxArray* a) {
    const size_t* d = nxGetDimensions(a);
    size_t n = nxGetNumberOfDimensions(a);
    if (!d) return {0, 0};
    return Dims(d, d + n);
}

size_t countOf(const Dims& d) {
    size_t n = 1;
    for (size_t x : d) {
        if (x && n > std::numeric_limits<size_t>::max() / x) nxErrMsg(18);
        n *= x;
    }
    return n;
}

std::string sizeText(const nxArray* a) {
    std::string s;
    for (size_t x : dimsOf(a)) {
        if (!s.empty()) s += "x";
        s += std::to_string(x);
    }
    return s;
}

bool isIntegerClass(nxClassID c) { return c >= nxINT8_CLASS && c <= nxUINT32_CLASS; }

bool isNumericLike(const nxArray* a) {
    nxClassID c = nxGetClassID(a);
    return c == nxUNKNOWN_CLASS || c == nxCHAR_CLASS || c == nxLOGICAL_CLASS ||
           (c >= nxDOUBLE_CLASS && c <= nxUINT32_CLASS);
}

bool isTextRow(const nxArray* a) {
    if (nxGetClassID(a) != nxCHAR_CLASS) return false;
    Dims d = dimsOf(a);
    return countOf(d) == 0 || (d.size() == 2 && d[0] == 1);
}

bool isVectorShape(const Dims& d) { return d.size() == 2 && (d[0] == 1 || d[1] == 1); }

double elementAt(const nxArray* a, size_t i) {
    const void* p = nxGetData(a);
    if (!p) return 0;
    switch (nxGetClassID(a)) {
    case nxDOUBLE_CLASS: return static_cast<const double*>(p)[i];
    case nxSINGLE_CLASS: return static_cast<const float*>(p)[i];
    case nxINT8_CLASS: return static_cast<const int8_t*>(p)[i];
    case nxUINT8_CLASS: return static_cast<const uint8_t*>(p)[i];
    case nxINT16_CLASS: return static_cast<const int16_t*>(p)[i];
    case nxUINT16_CLASS: return static_cast<const uint16_t*>(p)[i];
    case nxINT32_CLASS: return static_cast<const int32_t*>(p)[i];
    case nxUINT32_CLASS: return static_cast<const uint32_t*>(p)[i];
    case nxCHAR_CLASS: return static_cast<const nxChar*>(p)[i];
    case nxLOGICAL_CLASS: return static_cast<const nxLogical*>(p)[i] ? 1 : 0;
    default: return 0;
    }
}

static double imagAt(const nxArray* a, size_t i) {
    const void* p = nxGetImagData(a);
    if (!p) return 0;
    if (nxGetClassID(a) == nxSINGLE_CLASS) return static_cast<const float*>(p)[i];
    return static_cast<const double*>(p)[i];
}

bool isTrue(const nxArray* a) {
    if (!isNumericLike(a)) {
        nxErrMsgTxt("Conversion to logical from %s is not possible.", nxGetClassName(a));
    }
    size_t n = nxGetNumberOfElements(a);
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i) {
        double v = elementAt(a, i);
        if (std::isnan(v)) nxErrMsgTxt("NaN's cannot be converted to logicals.");
        if (v == 0 && imagAt(a, i) == 0) return false;
    }
    return true;
}

double scalarOf(const nxArray* a, const char* what) {
    if (!isNumericLike(a) || nxGetNumberOfElements(a) == 0) nxErrMsgTxt("%s must be a number.", what);
    return elementAt(a, 0);
}

long long integerOf(const nxArray* a, const char* what, long long lo, long long hi) {
    double v = scalarOf(a, what);
    if (!(v == std::floor(v)) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
        nxErrMsgTxt("%s must be an integer.", what);
    return static_cast<long long>(v);
}

std::string textOf(const nxArray* a, const char* what) {
    if (nxGetClassID(a) != nxCHAR_CLASS) nxErrMsgTxt("%s must be text.", what);
    return nxToStdString(a);
}

std::vector<std::string> charRows(const nxArray* a) {
    std::vector<std::string> rows;
    if (nxGetClassID(a) != nxCHAR_CLASS) return rows;
    size_t m = nxGetM(a), n = nxGetN(a);
    const nxChar* c = nxGetChars(a);
    for (size_t i = 0; i < m; ++i) {
        std::u16string r;
        for (size_t j = 0; j < n; ++j) r.push_back(c[j * m + i]);
        nxArray* row = nxCreateStringFromUtf16(r.data(), r.size());
        rows.push_back(nxToStdString(row));
        nxDestroyArray(row);
    }
    return rows;
}

nxArray* mkCharMatrix(const std::vector<std::string>& rows) {
    std::vector<const char*> p;
    for (const auto& r : rows) p.push_back(r.c_str());
    return nxCreateCharMatrixFromStrings(p.size(), p.data());
}

// ==== class conversion and element copies =================================================

nxArray* makeLike(const nxArray* proto, const Dims& dims, bool complex) {
    nxClassID c = nxGetClassID(proto);
    Dims d = dims;
    if (d.size() < 2) d.resize(2, 1);
    switch (c) {
    case nxUNKNOWN_CLASS:
        return nxCreateNumericArray(d.size(), d.data(), nxDOUBLE_CLASS, complex ? nxCOMPLEX : nxREAL);
    case nxCELL_CLASS:
        return nxCreateCellArray(d.size(), d.data());
    case nxSTRUCT_CLASS: {
        std::vector<const char*> names;
        int nf = nxGetNumberOfFields(proto);
        for (int f = 0; f < nf; ++f) names.push_back(nxGetFieldNameByNumber(proto, f));
        return nxCreateStructArray(d.size(), d.data(), nf, names.data());
    }
    case nxOBJECT_CLASS: case nxFUNCTION_CLASS: case nxHANDLE_CLASS: case nxJAVA_CLASS: {
        size_t n = countOf(d);
        nxArray* a = nxCreateItemArray(c, n, 1, nxGetItemOps(proto));
        nxSetDimensions(a, d.data(), d.size());
        return a;
    }
    case nxCHAR_CLASS:
        return nxCreateCharArray(d.size(), d.data());
    case nxSPARSE_CLASS:
        nxErrMsgTxt("Sparse arrays are not supported.");
    default:
        return nxCreateNumericArray(d.size(), d.data(), c,
                                    complex && (c == nxDOUBLE_CLASS || c == nxSINGLE_CLASS) ? nxCOMPLEX
                                                                                            : nxREAL);
    }
}

void copyElement(nxArray* dst, size_t di, const nxArray* src, size_t si) {
    nxClassID c = nxGetClassID(dst);
    switch (c) {
    case nxCELL_CLASS: {
        nxArray* v = nxGetCell(src, si);
        nxSetCell(dst, di, v ? nxCreateSharedCopy(v) : nullptr);
        return;
    }
    case nxSTRUCT_CLASS: {
        int nf = nxGetNumberOfFields(src);
        for (int f = 0; f < nf; ++f) {
            int g = nxGetFieldNumber(dst, nxGetFieldNameByNumber(src, f));
            if (g < 0) continue;
            nxArray* v = nxGetFieldByNumber(src, si, f);
            nxSetFieldByNumber(dst, di, g, v ? nxCreateSharedCopy(v) : nullptr);
        }
        return;
    }
    case nxOBJECT_CLASS: case nxFUNCTION_CLASS: case nxHANDLE_CLASS: case nxJAVA_CLASS:
        nxSetItem(dst, di, nxGetItems(src)[si]);
        return;
    case nxUNKNOWN_CLASS:
        return;
    default: {
        size_t es = nxGetElementSize(dst);
        std::memcpy(static_cast<char*>(nxGetData(dst)) + di * es,
                    static_cast<const char*>(nxGetData(src)) + si * es, es);
        if (void* im = nxGetImagData(dst)) {
            const void* sim = nxGetImagData(src);
            if (sim) std::memcpy(static_cast<char*>(im) + di * es, static_cast<const char*>(sim) + si * es, es);
            else std::memset(static_cast<char*>(im) + di * es, 0, es);
        }
        return;
    }
    }
}

nxArray* convertClass(const nxArray* a, nxClassID cls) {
    nxClassID c = nxGetClassID(a);
    if (c == cls) return nxCreateSharedCopy(a);
    if (cls == nxCELL_CLASS || cls == nxSTRUCT_CLASS || cls >= nxFUNCTION_CLASS || cls == nxOBJECT_CLASS) {
        if (c == nxUNKNOWN_CLASS || (nxGetNumberOfElements(a) == 0 && c == nxDOUBLE_CLASS)) {
            Dims d = dimsOf(a);
            if (cls == nxCELL_CLASS) return nxCreateCellArray(d.size(), d.data());
            if (cls == nxSTRUCT_CLASS) return nxCreateStructArray(d.size(), d.data(), 0, nullptr);
        }
    }
    if (!isNumericLike(a) || !(cls == nxCHAR_CLASS || cls == nxLOGICAL_CLASS || cls == nxUNKNOWN_CLASS ||
                               (cls >= nxDOUBLE_CLASS && cls <= nxUINT32_CLASS))) {
        static const char* names[] = {"double", "cell", "struct", "object", "char", "sparse",
                                      "double", "single", "int8", "uint8", "int16", "uint16",
                                      "int32", "uint32", "logical", "function_handle", "handle", "java"};
        nxErrMsgTxt("Conversion to %s from %s is not possible.", names[cls], nxGetClassName(a));
    }
    if (cls == nxUNKNOWN_CLASS) cls = nxDOUBLE_CLASS;
    return nxCreateConvertedCopy(a, cls);
}

nxClassID combinedClass(const std::vector<const nxArray*>& parts) {
    bool anyCell = false, anyStruct = false, anyChar = false, anySingle = false, anyDouble = false;
    bool allLogical = true, any = false;
    nxClassID intClass = nxUNKNOWN_CLASS, itemClass = nxUNKNOWN_CLASS;
    for (const nxArray* p : parts) {
        nxClassID c = nxGetClassID(p);
        if (c == nxUNKNOWN_CLASS) continue;
        any = true;
        if (c != nxLOGICAL_CLASS) allLogical = false;
        switch (c) {
        case nxCELL_CLASS: anyCell = true; break;
        case nxSTRUCT_CLASS: anyStruct = true; break;
        case nxCHAR_CLASS: anyChar = true; break;
        case nxSINGLE_CLASS: anySingle = true; break;
        case nxDOUBLE_CLASS: anyDouble = true; break;
        case nxLOGICAL_CLASS: break;
        case nxOBJECT_CLASS: case nxFUNCTION_CLASS: case nxHANDLE_CLASS: case nxJAVA_CLASS:
            itemClass = c;
            break;
        default:
            if (isIntegerClass(c) && intClass == nxUNKNOWN_CLASS) intClass = c;
            break;
        }
    }
    (void)anyDouble;
    if (!any) return nxUNKNOWN_CLASS;
    if (anyCell) return nxCELL_CLASS;
    if (anyStruct) return nxSTRUCT_CLASS;
    if (itemClass != nxUNKNOWN_CLASS) return itemClass;
    if (intClass != nxUNKNOWN_CLASS) return intClass;
    if (anyChar) return nxCHAR_CLASS;
    if (anySingle) return nxSINGLE_CLASS;
    if (allLogical) return nxLOGICAL_CLASS;
    return nxDOUBLE_CLASS;
}

// ==== operators ==========================================================================

namespace {

using cplx = std::complex<double>;

struct Num {
    Dims dims;
    std::vector<double> re, im;   // im empty when real
    nxClassID cls = nxDOUBLE_CLASS;
};

Num toNum(const nxArray* a, const char* opName) {
    if (!isNumericLike(a)) {
        nxErrMsgTxt("Undefined operator '%s' for input arguments of type '%s'.", opName, nxGetClassName(a));
    }
    Num n;
    n.dims = dimsOf(a);
    n.cls = nxGetClassID(a) == nxUNKNOWN_CLASS ? nxDOUBLE_CLASS : nxGetClassID(a);
    size_t count = countOf(n.dims);
    n.re.resize(count);
    for (size_t i = 0; i < count; ++i) n.re[i] = elementAt(a, i);
    if (nxIsComplex(a)) {
        n.im.resize(count);
        for (size_t i = 0; i < count; ++i) n.im[i] = imagAt(a, i);
    }
    return n;
}

nxArray* fromNum(const Num& n, nxClassID cls) {
    bool complex = false;
    for (double x : n.im)
        if (x != 0) complex = true;
    if (complex && isIntegerClass(cls)) complex = false;
    nxArray* d = nxCreateNumericArray(n.dims.size(), n.dims.data(), nxDOUBLE_CLASS,
                                      complex ? nxCOMPLEX : nxREAL);
    if (!n.re.empty()) std::memcpy(nxGetPr(d), n.re.data(), n.re.size() * sizeof(double));
    if (complex) std::memcpy(nxGetPi(d), n.im.data(), n.im.size() * sizeof(double));
    if (cls == nxDOUBLE_CLASS) return d;
    nxArray* c = nxCreateConvertedCopy(d, cls);
    nxDestroyArray(d);
    return c;
}

// The class of an arithmetic result.
nxClassID arithClass(const Num& a, const Num& b) {
    bool ai = isIntegerClass(a.cls), bi = isIntegerClass(b.cls);
    if (ai && bi && a.cls != b.cls)
        nxErrMsgTxt("Integers can only be combined with integers of the same class, or scalar doubles.");
    if (ai) return a.cls;
    if (bi) return b.cls;
    if (a.cls == nxSINGLE_CLASS || b.cls == nxSINGLE_CLASS) return nxSINGLE_CLASS;
    return nxDOUBLE_CLASS;
}

// Broadcast size of two operands (equal sizes, or 1 against anything).
Dims broadcastDims(const Dims& a, const Dims& b) {
    size_t n = std::max(a.size(), b.size());
    Dims r(n);
    for (size_t k = 0; k < n; ++k) {
        size_t x = k < a.size() ? a[k] : 1, y = k < b.size() ? b[k] : 1;
        if (x == y || y == 1) r[k] = x;
        else if (x == 1) r[k] = y;
        else nxErrMsgTxt("Matrix dimensions must agree.");
    }
    return r;
}

// Index into an operand for result element i under broadcasting.
struct Broadcaster {
    Dims out;
    std::vector<size_t> strideA, strideB;
    bool sameA, sameB, scalarA, scalarB;
    Broadcaster(const Dims& a, const Dims& b, const Dims& o) : out(o) {
        sameA = a == o || countOf(a) == countOf(o);
        sameB = b == o || countOf(b) == countOf(o);
        scalarA = countOf(a) == 1;
        scalarB = countOf(b) == 1;
        strideA = strides(a, o.size());
        strideB = strides(b, o.size());
    }
    static std::vector<size_t> strides(const Dims& d, size_t n) {
        std::vector<size_t> s(n);
        size_t acc = 1;
        for (size_t k = 0; k < n; ++k) {
            size_t x = k < d.size() ? d[k] : 1;
            s[k] = x == 1 ? 0 : acc;
            acc *= x;
        }
        return s;
    }
    void map(size_t i, size_t& ia, size_t& ib) const {
        if (scalarA) ia = 0;
        if (scalarB) ib = 0;
        if ((sameA || scalarA) && (sameB || scalarB)) {
            if (!scalarA) ia = i;
            if (!scalarB) ib = i;
            return;
        }
        size_t ra = 0, rb = 0, rem = i;
        for (size_t k = 0; k < out.size(); ++k) {
            size_t s = rem % out[k];
            rem /= out[k];
            ra += s * strideA[k];
            rb += s * strideB[k];
        }
        ia = scalarA ? 0 : ra;
        ib = scalarB ? 0 : rb;
    }
};

bool isScalar(const Num& n) { return n.re.size() == 1; }

double realPow(double a, double b) { return std::pow(a, b); }

cplx opComplex(Op op, cplx x, cplx y) {
    switch (op) {
    case Op::Plus: return x + y;
    case Op::Minus: return x - y;
    case Op::EMul: case Op::Mul: return x * y;
    case Op::EDiv: case Op::Div: return x / y;
    case Op::ELeftDiv: case Op::LeftDiv: return y / x;
    case Op::EPow: case Op::Pow:
        if (y == cplx(0, 0)) return cplx(1, 0);
        return std::pow(x, y);
    default: return 0;
    }
}

double opReal(Op op, double x, double y) {
    switch (op) {
    case Op::Plus: return x + y;
    case Op::Minus: return x - y;
    case Op::EMul: case Op::Mul: return x * y;
    case Op::EDiv: case Op::Div: return x / y;
    case Op::ELeftDiv: case Op::LeftDiv: return y / x;
    case Op::EPow: case Op::Pow: return realPow(x, y);
    default: return 0;
    }
}

// Element-wise arithmetic with broadcasting.
nxArray* elementwise(Op op, const Num& a, const Num& b) {
    nxClassID cls = arithClass(a, b);
    Dims od = broadcastDims(a.dims, b.dims);
    Broadcaster bc(a.dims, b.dims, od);
    size_t n = countOf(od);
    Num r;
    r.dims = od;
    r.re.resize(n);
    bool complex = !a.im.empty() || !b.im.empty();
    if (!complex && (op == Op::EPow || op == Op::Pow)) {
        // A negative base with a fractional exponent gives a complex result.
        for (size_t i = 0; i < n && !complex; ++i) {
            size_t ia = 0, ib = 0;
            bc.map(i, ia, ib);
            if (a.re[ia] < 0 && b.re[ib] != std::floor(b.re[ib])) complex = true;
        }
    }
    if (complex) {
        r.im.resize(n);
        for (size_t i = 0; i < n; ++i) {
            size_t ia = 0, ib = 0;
            bc.map(i, ia, ib);
            cplx x(a.re[ia], a.im.empty() ? 0 : a.im[ia]), y(b.re[ib], b.im.empty() ? 0 : b.im[ib]);
            cplx z = opComplex(op, x, y);
            r.re[i] = z.real();
            r.im[i] = z.imag();
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            size_t ia = 0, ib = 0;
            bc.map(i, ia, ib);
            r.re[i] = opReal(op, a.re[ia], b.re[ib]);
        }
    }
    return fromNum(r, cls);
}

nxArray* compare(Op op, const Num& a, const Num& b) {
    Dims od = broadcastDims(a.dims, b.dims);
    Broadcaster bc(a.dims, b.dims, od);
    size_t n = countOf(od);
    nxArray* out = nxCreateLogicalMatrix(n, 1);
    nxSetDimensions(out, od.data(), od.size());
    nxLogical* o = nxGetLogicals(out);
    for (size_t i = 0; i < n; ++i) {
        size_t ia = 0, ib = 0;
        bc.map(i, ia, ib);
        double x = a.re[ia], y = b.re[ib];
        double xi = a.im.empty() ? 0 : a.im[ia], yi = b.im.empty() ? 0 : b.im[ib];
        bool v = false;
        switch (op) {
        case Op::Lt: v = x < y; break;
        case Op::Le: v = x <= y; break;
        case Op::Gt: v = x > y; break;
        case Op::Ge: v = x >= y; break;
        case Op::Eq: v = x == y && xi == yi; break;
        case Op::Ne: v = !(x == y && xi == yi); break;
        case Op::And:
            if (std::isnan(x) || std::isnan(y)) nxErrMsgTxt("NaN's cannot be converted to logicals.");
            v = (x != 0 || xi != 0) && (y != 0 || yi != 0);
            break;
        case Op::Or:
            if (std::isnan(x) || std::isnan(y)) nxErrMsgTxt("NaN's cannot be converted to logicals.");
            v = (x != 0 || xi != 0) || (y != 0 || yi != 0);
            break;
        default: break;
        }
        o[i] = v;
    }
    return out;
}

// 2-D matrix product.
nxArray* matmul(const Num& a, const Num& b) {
    if (a.dims.size() > 2 || b.dims.size() > 2) nxErrMsgTxt("Arguments of '*' must be 2-D.");
    size_t m = a.dims[0], k = a.dims[1], n = b.dims[1];
    if (k != b.dims[0]) nxErrMsgTxt("Inner matrix dimensions must agree.");
    nxClassID cls = arithClass(a, b);
    Num r;
    r.dims = {m, n};
    r.re.assign(m * n, 0);
    bool complex = !a.im.empty() || !b.im.empty();
    if (complex) r.im.assign(m * n, 0);
    for (size_t j = 0; j < n; ++j)
        for (size_t p = 0; p < k; ++p) {
            double br = b.re[p + j * k], bi = b.im.empty() ? 0 : b.im[p + j * k];
            for (size_t i = 0; i < m; ++i) {
                double ar = a.re[i + p * m], ai = a.im.empty() ? 0 : a.im[i + p * m];
                r.re[i + j * m] += ar * br - ai * bi;
                if (complex) r.im[i + j * m] += ar * bi + ai * br;
            }
        }
    return fromNum(r, cls);
}

// Solves a x = b for square real a by Gaussian elimination with partial pivoting.
nxArray* leftDivide(const Num& a, const Num& b) {
    if (a.dims.size() > 2 || b.dims.size() > 2) nxErrMsgTxt("Arguments of '\\' must be 2-D.");
    if (!a.im.empty() || !b.im.empty()) nxErrMsgTxt("Complex linear systems are not supported.");
    size_t n = a.dims[0];
    if (a.dims[1] != n) nxErrMsgTxt("Only square systems can be solved.");
    if (b.dims[0] != n) nxErrMsgTxt("Matrix dimensions must agree.");
    size_t m = b.dims[1];
    std::vector<double> A = a.re, B = b.re;
    bool singular = false;
    for (size_t c = 0; c < n; ++c) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(A[r + c * n]) > std::fabs(A[piv + c * n])) piv = r;
        if (A[piv + c * n] == 0) {
            singular = true;
            continue;
        }
        if (piv != c) {
            for (size_t j = 0; j < n; ++j) std::swap(A[c + j * n], A[piv + j * n]);
            for (size_t j = 0; j < m; ++j) std::swap(B[c + j * n], B[piv + j * n]);
        }
        for (size_t r = c + 1; r < n; ++r) {
            double f = A[r + c * n] / A[c + c * n];
            if (f == 0) continue;
            for (size_t j = c; j < n; ++j) A[r + j * n] -= f * A[c + j * n];
            for (size_t j = 0; j < m; ++j) B[r + j * n] -= f * B[c + j * n];
        }
    }
    if (singular) nxWarningMsgTxt("Matrix is singular to working precision.");
    Num x;
    x.dims = {n, m};
    x.re.assign(n * m, 0);
    for (size_t j = 0; j < m; ++j)
        for (size_t ii = n; ii-- > 0;) {
            double s = B[ii + j * n];
            for (size_t k = ii + 1; k < n; ++k) s -= A[ii + k * n] * x.re[k + j * n];
            x.re[ii + j * n] = s / A[ii + ii * n];
        }
    return fromNum(x, arithClass(a, b));
}

Num numOf(const nxArray* a, const char* op) { return toNum(a, op); }

Num transposed(const Num& a) {
    Num t;
    size_t m = a.dims[0], n = a.dims.size() > 1 ? a.dims[1] : 1;
    t.dims = {n, m};
    t.cls = a.cls;
    t.re.resize(a.re.size());
    if (!a.im.empty()) t.im.resize(a.im.size());
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j) {
            t.re[j + i * n] = a.re[i + j * m];
            if (!a.im.empty()) t.im[j + i * n] = a.im[i + j * m];
        }
    return t;
}

Num numFromArray(nxArray* a) {
    Num n = toNum(a, "");
    return n;
}

}  // namespace

nxArray* unaryOp(Op op, const nxArray* a) {
    Num n = numOf(a, opText(op));
    if (op == Op::Not) {
        nxArray* out = nxCreateLogicalMatrix(n.re.size(), 1);
        nxSetDimensions(out, n.dims.data(), n.dims.size());
        nxLogical* o = nxGetLogicals(out);
        for (size_t i = 0; i < n.re.size(); ++i) {
            if (std::isnan(n.re[i])) nxErrMsgTxt("NaN's cannot be converted to logicals.");
            o[i] = n.re[i] == 0 && (n.im.empty() || n.im[i] == 0);
        }
        return out;
    }
    nxClassID cls = n.cls;
    if (cls == nxCHAR_CLASS || cls == nxLOGICAL_CLASS) cls = nxDOUBLE_CLASS;
    if (op == Op::Minus) {
        for (double& x : n.re) x = -x;
        for (double& x : n.im) x = -x;
    }
    return fromNum(n, cls);
}

nxArray* transposeOf(const nxArray* a, bool conjugate) {
    if (nxGetNumberOfDimensions(a) > 2) nxErrMsgTxt("Transpose on ND array is not defined.");
    if (nxGetClassID(a) == nxUNKNOWN_CLASS) return mkEmpty();
    nxArray* t = nxTranspose(a);
    if (conjugate && nxIsComplex(a)) {
        size_t n = nxGetNumberOfElements(t);
        if (nxGetClassID(t) == nxSINGLE_CLASS) {
            float* im = static_cast<float*>(nxGetImagData(t));
            for (size_t i = 0; i < n; ++i) im[i] = -im[i];
        } else {
            double* im = nxGetPi(t);
            for (size_t i = 0; i < n; ++i) im[i] = -im[i];
        }
    }
    return t;
}

nxArray* binaryOp(Op op, const nxArray* a, const nxArray* b) {
    switch (op) {
    case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge: case Op::Eq: case Op::Ne:
    case Op::And: case Op::Or: {
        Num x = numOf(a, opText(op)), y = numOf(b, opText(op));
        return compare(op, x, y);
    }
    case Op::Plus: case Op::Minus: case Op::EMul: case Op::EDiv: case Op::ELeftDiv: case Op::EPow: {
        Num x = numOf(a, opText(op)), y = numOf(b, opText(op));
        return elementwise(op, x, y);
    }
    case Op::Mul: {
        Num x = numOf(a, "*"), y = numOf(b, "*");
        if (isScalar(x) || isScalar(y)) return elementwise(Op::EMul, x, y);
        return matmul(x, y);
    }
    case Op::Div: {
        Num x = numOf(a, "/"), y = numOf(b, "/");
        if (isScalar(y)) return elementwise(Op::EDiv, x, y);
        // x / y = (y' \ x')'
        nxArray* s = leftDivide(transposed(y), transposed(x));
        Num r = toNum(s, "/");
        nxDestroyArray(s);
        return fromNum(transposed(r), r.cls);
    }
    case Op::LeftDiv: {
        Num x = numOf(a, "\\"), y = numOf(b, "\\");
        if (isScalar(x)) return elementwise(Op::ELeftDiv, x, y);
        return leftDivide(x, y);
    }
    case Op::Pow: {
        Num x = numOf(a, "^"), y = numOf(b, "^");
        if (isScalar(x) && isScalar(y)) return elementwise(Op::EPow, x, y);
        if (isScalar(y) && y.im.empty() && x.dims.size() == 2 && x.dims[0] == x.dims[1] &&
            y.re[0] == std::floor(y.re[0]) && std::fabs(y.re[0]) <= 1e6) {
            long long p = static_cast<long long>(y.re[0]);
            size_t n = x.dims[0];
            Num id;
            id.dims = {n, n};
            id.cls = x.cls;
            id.re.assign(n * n, 0);
            for (size_t i = 0; i < n; ++i) id.re[i + i * n] = 1;
            Num base = x;
            if (p < 0) {
                nxArray* inv = leftDivide(x, id);
                base = numFromArray(inv);
                nxDestroyArray(inv);
                p = -p;
            }
            nxArray* result = fromNum(id, x.cls);
            nxArray* bpow = fromNum(base, x.cls);
            while (p > 0) {
                if (p & 1) {
                    Num r = toNum(result, "^"), bb = toNum(bpow, "^");
                    nxArray* nr = matmul(r, bb);
                    nxDestroyArray(result);
                    result = nr;
                }
                p >>= 1;
                if (p) {
                    Num bb = toNum(bpow, "^");
                    nxArray* nb = matmul(bb, bb);
                    nxDestroyArray(bpow);
                    bpow = nb;
                }
            }
            nxDestroyArray(bpow);
            return result;
        }
        nxErrMsgTxt("Inputs must be a scalar and a square matrix.");
    }
    default:
        nxErrMsgTxt("Operator '%s' is not a binary operator.", opText(op));
    }
}

nxArray* rangeOf(const nxArray* start, const nxArray* step, const nxArray* stop) {
    double a = scalarOf(start, "The start of a range");
    double s = step ? scalarOf(step, "The step of a range") : 1.0;
    double b = scalarOf(stop, "The end of a range");
    bool chars = nxGetClassID(start) == nxCHAR_CLASS && nxGetClassID(stop) == nxCHAR_CLASS;
    if (std::isnan(a) || std::isnan(s) || std::isnan(b)) return mkDouble(std::nan(""));
    if (s == 0 || (s > 0 && a > b) || (s < 0 && a < b)) {
        nxArray* e = nxCreateDoubleMatrix(1, 0);
        return chars ? convertClass(e, nxCHAR_CLASS) : e;
    }
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(s))
        nxErrMsgTxt("Maximum variable size allowed by the program is exceeded.");
    double span = (b - a) / s;
    double count = std::floor(span + span * 1e-10 + 1e-10) + 1;
    if (count > 1e9) nxErrMsgTxt("Maximum variable size allowed by the program is exceeded.");
    size_t n = static_cast<size_t>(count);
    nxArray* r = nxCreateDoubleMatrix(1, n);
    double* p = nxGetPr(r);
    for (size_t i = 0; i < n; ++i) p[i] = a + static_cast<double>(i) * s;
    if (chars) return convertClass(r, nxCHAR_CLASS);
    if (isIntegerClass(nxGetClassID(start))) return convertClass(r, nxGetClassID(start));
    return r;
}

}  // namespace numora
