// Host functions: numbers. Array makers (zeros, ones, eye, rand, linspace, ...),
// element-wise mathematics, reductions (sum, prod, max, min, mean, any, all,
// cumsum), shape functions (size, numel, reshape, repmat, cat, ...), search and
// sort, class conversions of numbers, and equality.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numeric>
#include <random>

#include "host/fn_util.h"

namespace numora {

namespace {

using Table = std::unordered_map<std::string, HostFn>;

// One engine serves rand, randn and randi, so each draw advances the sequence for the others. It
// starts from seed 0, which makes a fresh run repeat the same numbers until rng or rand('seed', n)
// reseeds it.
std::mt19937_64& rng() {
    static std::mt19937_64 engine(0);
    return engine;
}

// Gives 0 for an array without an imaginary part, so callers can treat real and complex input
// alike. The storage is float for single arrays and double otherwise.
double imagAt(const nxArray* a, size_t i) {
    const void* p = nxGetImagData(a);
    if (!p) return 0;
    return nxGetClassID(a) == nxSINGLE_CLASS ? static_cast<const float*>(p)[i]
                                               : static_cast<const double*>(p)[i];
}

// A double array of the given size filled by fn(i).
template <typename Fn>
nxArray* filled(const Dims& d, Fn fn) {
    // fn is called once per element in ascending storage order. The random functions depend on
    // that, since each call draws from the shared engine.
    nxArray* a = mkDoubles(d);
    double* p = nxGetPr(a);
    size_t n = countOf(d);
    for (size_t i = 0; i < n; ++i) p[i] = fn(i);
    return a;
}

// An empty name means that the caller gave no class, and the array then stays double.
nxArray* withClass(nxArray* a, const std::string& cls) {
    if (cls.empty() || cls == "double") return a;
    return convertClass(a, classFromName(cls));
}

void fnFill(HostCall& c, double value) {
    std::string cls;
    // sizeArguments reads the sizes and stores a class name, if there is one, in cls. The array is
    // filled as double first and converted afterwards.
    Dims d = sizeArguments(c.args, 0, &cls);
    c.out.push_back(withClass(filled(d, [value](size_t) { return value; }), cls));
}

void fnZeros(Interpreter&, HostCall& c) { fnFill(c, 0); }
void fnOnes(Interpreter&, HostCall& c) { fnFill(c, 1); }
void fnInf(Interpreter&, HostCall& c) { fnFill(c, HUGE_VAL); }
void fnNaN(Interpreter&, HostCall& c) { fnFill(c, std::nan("")); }
void fnPi(Interpreter&, HostCall& c) { fnFill(c, M_PI); }
void fnEps(Interpreter&, HostCall& c) {
    // With a number, the result is the distance from |x| to the next larger double: 1 gives 2^-52
    // and 2 gives 2^-51. Without one, the call falls through to the constant, which may take sizes
    // and a class.
    if (c.args.size() == 1 && isNumericLike(c.args[0])) {
        double x = std::fabs(scalarOf(c.args[0], "The argument"));
        c.out.push_back(mkDouble(std::nextafter(x, HUGE_VAL) - x));
        return;
    }
    fnFill(c, 2.220446049250313e-16);
}

void fnTrueFalse(HostCall& c, bool v) {
    Dims d = sizeArguments(c.args, 0, nullptr);
    // Created as a single column with the right number of elements and then given its real
    // dimensions, which also covers N-dimensional sizes.
    nxArray* a = nxCreateLogicalMatrix(countOf(d), 1);
    nxSetDimensions(a, d.data(), d.size());
    nxLogical* l = nxGetLogicals(a);
    for (size_t i = 0; i < countOf(d); ++i) l[i] = v;
    c.out.push_back(a);
}
void fnTrue(Interpreter&, HostCall& c) { fnTrueFalse(c, true); }
void fnFalse(Interpreter&, HostCall& c) { fnTrueFalse(c, false); }

void fnEye(Interpreter&, HostCall& c) {
    std::string cls;
    Dims d = sizeArguments(c.args, 0, &cls);
    if (d.size() > 2) nxErrMsgTxt("N-dimensional identity matrices are not supported.");
    size_t m = d[0];
    // Element i lies in row i % m and column i / m, and is 1 where they agree. For 2 by 3, i = 3
    // is row 1, column 1, so it is 1, while i = 4 is row 0, column 2. The inner tests replace m =
    // 0 by 1 so that the divisor is never zero.
    c.out.push_back(withClass(filled(d, [m](size_t i) { return (i % (m ? m : 1)) == i / (m ? m : 1) ? 1.0 : 0.0; }), cls));
}

void fnRand(Interpreter&, HostCall& c) {
    // Text as the first argument selects the seeding forms, which return no value. The word itself
    // is not compared, and without a second argument the engine is left as it is.
    if (!c.args.empty() && nxGetClassID(c.args[0]) == nxCHAR_CLASS) {
        // rand('seed', n), rand('state', n), rand('twister', n)
        if (c.args.size() >= 2) rng().seed(static_cast<uint64_t>(scalarOf(c.args[1], "The seed")));
        return;
    }
    Dims d = sizeArguments(c.args, 0, nullptr);
    // The range is half open: 0 can occur, 1 is meant to stay out.
    std::uniform_real_distribution<double> u(0.0, 1.0);
    c.out.push_back(filled(d, [&](size_t) { return u(rng()); }));
}

void fnRandn(Interpreter&, HostCall& c) {
    Dims d = sizeArguments(c.args, 0, nullptr);
    // A normal distribution may hold back a second value between draws. Because it is local to the
    // call, nothing held back survives a reseed, and equal seeds give equal results.
    std::normal_distribution<double> g(0.0, 1.0);
    c.out.push_back(filled(d, [&](size_t) { return g(rng()); }));
}

void fnRandi(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 8);
    double hi = scalarOf(c.args[0], "The upper bound");
    if (hi < 1) nxErrMsgTxt("The upper bound must be at least 1.");
    Dims d = c.args.size() > 1 ? sizeArguments(c.args, 1, nullptr) : Dims{1, 1};
    // Both ends are included, and a fractional bound is cut off: 3.7 draws from 1, 2 and 3.
    std::uniform_int_distribution<long long> u(1, static_cast<long long>(hi));
    c.out.push_back(filled(d, [&](size_t) { return static_cast<double>(u(rng())); }));
}

void fnRng(Interpreter&, HostCall& c) {
    checkArgs(c, 0, 2);
    // A call without a numeric first argument uses seed 0, which puts the engine back into its
    // starting state.
    uint64_t seed = 0;
    if (!c.args.empty() && isNumericLike(c.args[0])) seed = static_cast<uint64_t>(scalarOf(c.args[0], "The seed"));
    rng().seed(seed);
}

void fnLinspace(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 3);
    double a = scalarOf(c.args[0], "The start"), b = scalarOf(c.args[1], "The end");
    long long n = c.args.size() > 2 ? integerOf(c.args[2], "The count", 0, 100000000) : 100;
    Dims d{1, static_cast<size_t>(n)};
    // The last element is b itself, not the formula's value, so rounding cannot miss the end
    // point. A count of 1 also gives b and avoids dividing by n - 1 = 0. From 0 to 1 with 5
    // points, i = 1 gives 0 + 1*1/4 = 0.25.
    c.out.push_back(filled(d, [&](size_t i) {
        if (n == 1) return b;
        return i + 1 == static_cast<size_t>(n) ? b : a + (b - a) * static_cast<double>(i) / static_cast<double>(n - 1);
    }));
}

void fnColon(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 3);
    // The script order is start, step, end, so with two arguments the step is missing and is
    // passed as null.
    if (c.args.size() == 2) c.out.push_back(rangeOf(c.args[0], nullptr, c.args[1]));
    else c.out.push_back(rangeOf(c.args[0], c.args[1], c.args[2]));
}

// ---- element-wise functions ----------------------------------------------------------------

enum class Keep { Double, Class };

// Applies fn to the real part of each element, computing in double. With Keep::Class the result
// returns to the argument's class, so floor of an int8 stays int8; with Keep::Double an integer
// argument gives double. Single input gives single in both cases.
template <typename Fn>
nxArray* mapReal(const nxArray* a, Fn fn, Keep keep) {
    if (!isNumericLike(a)) nxErrMsgTxt("The argument must be numeric, not %s.", nxGetClassName(a));
    Dims d = dimsOf(a);
    nxArray* r = filled(d, [&](size_t i) { return fn(elementAt(a, i)); });
    nxClassID cls = nxGetClassID(a);
    // Char and logical are left out on purpose: rounding or taking the sign of text or truth
    // values gives numbers, so the result stays double.
    if (keep == Keep::Class && cls != nxDOUBLE_CLASS && cls != nxUNKNOWN_CLASS && cls != nxCHAR_CLASS &&
        cls != nxLOGICAL_CLASS)
        return convertClass(r, cls);
    if (cls == nxSINGLE_CLASS) return convertClass(r, nxSINGLE_CLASS);
    return r;
}

// Complex-aware: fn on std::complex when the input is complex or when real
// inputs leave the real line (needsComplex).
template <typename F, typename N>
nxArray* mapComplex(const nxArray* a, F fn, N needsComplex) {
    if (!isNumericLike(a)) nxErrMsgTxt("The argument must be numeric, not %s.", nxGetClassName(a));
    Dims d = dimsOf(a);
    size_t n = countOf(d);
    bool complex = nxIsComplex(a);
    // One element outside the real domain makes the whole result complex; the scan stops at the
    // first. For sqrt, [4 -1] takes the complex path and gives 2 and i. NaN fails the comparisons
    // and does not trigger it.
    for (size_t i = 0; i < n && !complex; ++i) complex = needsComplex(elementAt(a, i));
    // Inside the real domain the same complex fn is used with a zero imaginary part, so that each
    // function needs only one formula.
    if (!complex) return filled(d, [&](size_t i) { return fn(std::complex<double>(elementAt(a, i), 0)).real(); });
    nxArray* r = nxCreateNumericArray(d.size(), d.data(), nxDOUBLE_CLASS, nxCOMPLEX);
    double* re = nxGetPr(r);
    double* im = nxGetPi(r);
    bool anyImag = false;
    for (size_t i = 0; i < n; ++i) {
        std::complex<double> z = fn(std::complex<double>(elementAt(a, i), imagAt(a, i)));
        re[i] = z.real();
        im[i] = z.imag();
        anyImag = anyImag || z.imag() != 0;
    }
    // Complex input can still give a purely real result, such as sqrt of 4+0i. It is then rebuilt
    // as a real array, so callers see a complex array only if some imaginary part is nonzero.
    if (!anyImag) {
        nxArray* real = filled(d, [&](size_t i) { return re[i]; });
        return real;
    }
    return r;
}

// Defines a one-argument host function; EXPR is written in terms of x, the parameter of the
// lambda. The lambda captures nothing, so EXPR can use only x and global names.
#define REAL_FN(NAME, EXPR, KEEP)                                             \
    void NAME(Interpreter&, HostCall& c) {                                    \
        checkArgs(c, 1, 1);                                                   \
        c.out.push_back(mapReal(c.args[0], [](double x) { return EXPR; }, KEEP)); \
    }

// The rounding functions and sign keep the argument's class, the others compute to floating point.
// std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
REAL_FN(fnFloor, std::floor(x), Keep::Class)
REAL_FN(fnCeil, std::ceil(x), Keep::Class)
REAL_FN(fnRound, std::round(x), Keep::Class)
REAL_FN(fnFix, std::trunc(x), Keep::Class)
REAL_FN(fnSign, (x > 0) - (x < 0), Keep::Class)
REAL_FN(fnSin, std::sin(x), Keep::Double)
REAL_FN(fnCos, std::cos(x), Keep::Double)
REAL_FN(fnTan, std::tan(x), Keep::Double)
REAL_FN(fnAtan, std::atan(x), Keep::Double)
REAL_FN(fnSinh, std::sinh(x), Keep::Double)
REAL_FN(fnCosh, std::cosh(x), Keep::Double)
REAL_FN(fnTanh, std::tanh(x), Keep::Double)
REAL_FN(fnExp, std::exp(x), Keep::Double)
REAL_FN(fnGamma, std::tgamma(x), Keep::Double)

void fnSqrt(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    // Negative input leaves the real line: sqrt of -4 gives 2i. The test is x < 0, so zero stays
    // real.
    c.out.push_back(mapComplex(c.args[0], [](std::complex<double> z) { return std::sqrt(z); },
                               [](double x) { return x < 0; }));
}
void fnLog(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    // Negative input gives a complex logarithm, with pi as the imaginary part. Zero passes as real
    // and gives -Inf.
    c.out.push_back(mapComplex(c.args[0], [](std::complex<double> z) { return std::log(z); },
                               [](double x) { return x < 0; }));
}
void fnLog10(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mapComplex(c.args[0], [](std::complex<double> z) { return std::log10(z); },
                               [](double x) { return x < 0; }));
}
void fnLog2(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    // The standard library has no log2 for complex numbers, so the natural logarithm is divided by
    // log(2).
    c.out.push_back(mapComplex(c.args[0], [](std::complex<double> z) { return std::log(z) / std::log(2.0); },
                               [](double x) { return x < 0; }));
}
void fnAsin(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    // asin and acos are real only on [-1, 1]. Outside it the complex branch is taken, so asin of 2
    // is a complex number, not NaN.
    c.out.push_back(mapComplex(c.args[0], [](std::complex<double> z) { return std::asin(z); },
                               [](double x) { return x < -1 || x > 1; }));
}
void fnAcos(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mapComplex(c.args[0], [](std::complex<double> z) { return std::acos(z); },
                               [](double x) { return x < -1 || x > 1; }));
}

void fnAbs(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    // The magnitude uses hypot, which does not overflow on the intermediate squares; 3+4i gives 5.
    // mapReal cannot serve here because it sees only real parts.
    if (nxIsComplex(a)) {
        c.out.push_back(filled(dimsOf(a), [&](size_t i) { return std::hypot(elementAt(a, i), imagAt(a, i)); }));
        return;
    }
    c.out.push_back(mapReal(a, [](double x) { return std::fabs(x); }, Keep::Class));
}

void fnReal(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    // The identity is enough because mapReal reads only the real part. Char and logical input
    // comes back as double.
    c.out.push_back(mapReal(c.args[0], [](double x) { return x; }, Keep::Class));
}
void fnImag(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    if (!isNumericLike(a)) nxErrMsgTxt("The argument must be numeric.");
    // Real input gives zeros of the same shape, through imagAt.
    c.out.push_back(filled(dimsOf(a), [&](size_t i) { return imagAt(a, i); }));
}
void fnConj(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    // Real input is its own conjugate and goes through mapReal, which keeps numeric classes. Only
    // complex input needs the two-part copy below.
    if (!nxIsComplex(a)) {
        c.out.push_back(mapReal(a, [](double x) { return x; }, Keep::Class));
        return;
    }
    Dims d = dimsOf(a);
    nxArray* r = nxCreateNumericArray(d.size(), d.data(), nxDOUBLE_CLASS, nxCOMPLEX);
    for (size_t i = 0; i < countOf(d); ++i) {
        nxGetPr(r)[i] = elementAt(a, i);
        nxGetPi(r)[i] = -imagAt(a, i);
    }
    c.out.push_back(r);
}
void fnAngle(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    // For real input the imaginary part is 0, so positive numbers give 0 and negative ones pi.
    c.out.push_back(filled(dimsOf(a), [&](size_t i) { return std::atan2(imagAt(a, i), elementAt(a, i)); }));
}
void fnComplex(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    const nxArray* a = c.args[0];
    const nxArray* b = c.args.size() > 1 ? c.args[1] : nullptr;
    Dims d = dimsOf(a);
    // A scalar is spread over the other argument, whose shape the result takes. With a scalar a
    // and a 1-by-3 b, d becomes 1 by 3, and the check on the next line then holds by itself.
    if (b && nxGetNumberOfElements(a) == 1) d = dimsOf(b);
    if (b && nxGetNumberOfElements(b) != 1 && dimsOf(b) != d) nxErrMsgTxt("Matrix dimensions must agree.");
    // The result is created complex and stays so even if the imaginary parts are all zero, unlike
    // the results of mapComplex.
    nxArray* r = nxCreateNumericArray(d.size(), d.data(), nxDOUBLE_CLASS, nxCOMPLEX);
    size_t n = countOf(d);
    for (size_t i = 0; i < n; ++i) {
        nxGetPr(r)[i] = elementAt(a, nxGetNumberOfElements(a) == 1 ? 0 : i);
        nxGetPi(r)[i] = b ? elementAt(b, nxGetNumberOfElements(b) == 1 ? 0 : i) : 0;
    }
    c.out.push_back(r);
}

template <typename Fn>
nxArray* mapTest(const nxArray* a, Fn fn) {
    Dims d = dimsOf(a);
    nxArray* r = nxCreateLogicalMatrix(countOf(d), 1);
    nxSetDimensions(r, d.data(), d.size());
    // Input such as a cell is not an error: the logical array is returned as created, without
    // testing its elements.
    if (!isNumericLike(a)) return r;
    for (size_t i = 0; i < countOf(d); ++i) nxGetLogicals(r)[i] = fn(elementAt(a, i), imagAt(a, i));
    return r;
}
void fnIsnan(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    // A complex element counts as NaN, or as Inf in isinf, when either part is; isfinite needs
    // both parts finite.
    c.out.push_back(mapTest(c.args[0], [](double x, double y) { return std::isnan(x) || std::isnan(y); }));
}
void fnIsinf(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mapTest(c.args[0], [](double x, double y) { return std::isinf(x) || std::isinf(y); }));
}
void fnIsfinite(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mapTest(c.args[0], [](double x, double y) { return std::isfinite(x) && std::isfinite(y); }));
}

// Two-argument element-wise functions with scalar expansion.
template <typename Fn>
nxArray* map2(const nxArray* a, const nxArray* b, Fn fn) {
    if (!isNumericLike(a) || !isNumericLike(b)) nxErrMsgTxt("The arguments must be numeric.");
    size_t na = nxGetNumberOfElements(a), nb = nxGetNumberOfElements(b);
    // The shape comes from the argument that is not a scalar. A scalar against an empty array
    // therefore gives an empty result and never calls fn.
    Dims d = na == 1 ? dimsOf(b) : dimsOf(a);
    if (na != 1 && nb != 1 && dimsOf(a) != dimsOf(b)) nxErrMsgTxt("Matrix dimensions must agree.");
    nxArray* r = filled(d, [&](size_t i) { return fn(elementAt(a, na == 1 ? 0 : i), elementAt(b, nb == 1 ? 0 : i)); });
    nxClassID ca = nxGetClassID(a), cb = nxGetClassID(b);
    // fn works on doubles and the class is settled afterwards: an integer class wins over single,
    // and single over double. With two different integer classes the first argument decides, so
    // int8 with uint8 gives int8.
    if (isIntegerClass(ca)) return convertClass(r, ca);
    if (isIntegerClass(cb)) return convertClass(r, cb);
    if (ca == nxSINGLE_CLASS || cb == nxSINGLE_CLASS) return convertClass(r, nxSINGLE_CLASS);
    return r;
}

void fnMod(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    c.out.push_back(map2(c.args[0], c.args[1], [](double x, double y) {
        // A zero divisor returns x and avoids the division. Otherwise the floor gives the result
        // the sign of y: for -1 and 3, floor(-1/3) is -1, so m is -1 + 3 = 2.
        if (y == 0) return x;
        double m = x - std::floor(x / y) * y;
        // Rounding can bring m up to y itself, which is outside the range of the result. For x =
        // -1e-20 and y = 3, m comes out as 3 and is returned as 0.
        if (m != 0 && std::fabs(m - y) < std::fabs(y) * 1e-15) return 0.0;
        return m;
    }));
}
void fnRem(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    // Truncation instead of floor gives the result the sign of x: for -1 and 3 the quotient
    // becomes 0 and the result is -1, where mod gives 2.
    c.out.push_back(map2(c.args[0], c.args[1], [](double x, double y) { return y == 0 ? x : x - std::trunc(x / y) * y; }));
}
void fnAtan2(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    c.out.push_back(map2(c.args[0], c.args[1], [](double x, double y) { return std::atan2(x, y); }));
}
void fnHypot(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    c.out.push_back(map2(c.args[0], c.args[1], [](double x, double y) { return std::hypot(x, y); }));
}
void fnPower(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    // Handed to the operator code with the element-wise power, so that rules for classes and
    // complex results are not repeated here.
    c.out.push_back(binaryOp(Op::EPow, c.args[0], c.args[1]));
}

// ---- reductions --------------------------------------------------------------------------------

struct Layout {
    // Splits column-by-column storage around one dimension: pre elements before it, len along it,
    // post blocks after it. Element (p, j, q) is at p + pre*(j + len*q). For 2 by 3 by 4 along the
    // second dimension these are 2, 3 and 4, and (1, 2, 1) is at 1 + 2*(2 + 3*1) = 11.
    size_t pre, len, post;
    Dims out;
};

Layout layoutFor(const Dims& d, size_t dim) {
    Layout l{1, 1, 1, d};
    // dim counts from 0. A dimension past the last has length 1, so each element forms its own
    // slice and the output keeps the shape of the input.
    if (dim >= d.size()) {
        l.pre = countOf(d);
        return l;
    }
    for (size_t k = 0; k < dim; ++k) l.pre *= d[k];
    l.len = d[dim];
    for (size_t k = dim + 1; k < d.size(); ++k) l.post *= d[k];
    l.out[dim] = 1;
    return l;
}

size_t reductionDim(const HostCall& c, size_t argIndex, const Dims& d) {
    // Scripts count dimensions from 1, the code from 0. Without the argument, the first dimension
    // that is not 1 is normally taken, so a row vector is reduced along its columns.
    if (c.args.size() > argIndex) return static_cast<size_t>(integerOf(c.args[argIndex], "The dimension", 1, 64) - 1);
    if (countOf(d) == 0 && d.size() == 2 && d[0] == 0 && d[1] == 0) return 0;
    return firstNonSingleton(d);
}

// Folds each slice along dim: init gives the start value, step adds one element, finish receives
// the total and the slice length. A slice of length 0 yields finish(init()), so the sum of a
// 0-by-3 array is three zeros and its product three ones.
template <typename Init, typename Step, typename Finish>
nxArray* reduce(const nxArray* a, size_t dim, Init init, Step step, Finish finish) {
    if (!isNumericLike(a)) nxErrMsgTxt("The argument must be numeric, not %s.", nxGetClassName(a));
    Dims d = dimsOf(a);
    Layout l = layoutFor(d, dim);
    nxArray* r = mkDoubles(l.out);
    double* o = nxGetPr(r);
    for (size_t q = 0; q < l.post; ++q)
        for (size_t p = 0; p < l.pre; ++p) {
            double acc = init();
            for (size_t j = 0; j < l.len; ++j) acc = step(acc, elementAt(a, p + l.pre * (j + l.len * q)));
            // The reduced dimension now has length 1, so the factor len disappears from the output
            // index.
            o[p + l.pre * q] = finish(acc, l.len);
        }
    return r;
}

void fnSum(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    Dims d = dimsOf(c.args[0]);
    nxArray* r = reduce(c.args[0], reductionDim(c, 1, d), [] { return 0.0; },
                        [](double s, double x) { return s + x; }, [](double s, size_t) { return s; });
    nxClassID cls = nxGetClassID(c.args[0]);
    // The sum is formed in double and converted once at the end, so intermediate totals are not
    // bound to the integer range. Char and logical input stays double.
    c.out.push_back(isIntegerClass(cls) || cls == nxSINGLE_CLASS ? convertClass(r, cls) : r);
}
void fnProd(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    Dims d = dimsOf(c.args[0]);
    c.out.push_back(reduce(c.args[0], reductionDim(c, 1, d), [] { return 1.0; },
                           [](double s, double x) { return s * x; }, [](double s, size_t) { return s; }));
}
void fnMean(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    Dims d = dimsOf(c.args[0]);
    // Only finish differs from a sum: it divides by the slice length, and an empty slice gives NaN
    // without a division.
    c.out.push_back(reduce(c.args[0], reductionDim(c, 1, d), [] { return 0.0; },
                           [](double s, double x) { return s + x; },
                           [](double s, size_t n) { return n ? s / static_cast<double>(n) : std::nan(""); }));
}
nxArray* toLogical(nxArray* r) { return convertClass(r, nxLOGICAL_CLASS); }
void fnAny(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    Dims d = dimsOf(c.args[0]);
    // The fold keeps just 1 or 0, so the conversion to logical never meets NaN. NaN elements do
    // not count as true here.
    c.out.push_back(toLogical(reduce(c.args[0], reductionDim(c, 1, d), [] { return 0.0; },
                                     [](double s, double x) { return (s != 0 || (x != 0 && !std::isnan(x))) ? 1.0 : 0.0; },
                                     [](double s, size_t) { return s; })));
}
void fnAll(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    Dims d = dimsOf(c.args[0]);
    // Starts from true, so an empty slice gives true. NaN differs from 0 and therefore passes,
    // unlike in any.
    c.out.push_back(toLogical(reduce(c.args[0], reductionDim(c, 1, d), [] { return 1.0; },
                                     [](double s, double x) { return (s != 0 && x != 0) ? 1.0 : 0.0; },
                                     [](double s, size_t) { return s; })));
}

void fnCumsum(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    const nxArray* a = c.args[0];
    if (!isNumericLike(a)) nxErrMsgTxt("The argument must be numeric.");
    Dims d = dimsOf(a);
    size_t dim = reductionDim(c, 1, d);
    Layout l = layoutFor(d, dim);
    // The result has the shape of the input, not l.out, because each running total is kept. It
    // goes to the index its element came from: 1, 2, 3 gives 1, 3, 6.
    nxArray* r = mkDoubles(d);
    double* o = nxGetPr(r);
    for (size_t q = 0; q < l.post; ++q)
        for (size_t p = 0; p < l.pre; ++p) {
            double s = 0;
            for (size_t j = 0; j < l.len; ++j) {
                size_t i = p + l.pre * (j + l.len * q);
                s += elementAt(a, i);
                o[i] = s;
            }
        }
    c.out.push_back(r);
}

// Shared by max and min. There are two forms: comparing two arrays element by element, or
// searching one array along a dimension. An empty second argument selects the second form, as in
// max(a, [], 2).
void minMax(HostCall& c, bool isMax) {
    checkArgs(c, 1, 3);
    // The comparison is strict, so among equal values the first one found stays and its index is
    // reported.
    auto better = [isMax](double x, double best) { return isMax ? x > best : x < best; };
    if (c.args.size() >= 2 && !nxIsEmpty(c.args[1])) {
        if (c.nargout > 1) nxErrMsgTxt("Two outputs are not supported with two matrices to compare.");
        c.out.push_back(map2(c.args[0], c.args[1], [&](double x, double y) {
            // A NaN loses against a number; the result is NaN only if both elements are.
            if (std::isnan(x)) return y;
            if (std::isnan(y)) return x;
            return better(y, x) ? y : x;
        }));
        return;
    }
    const nxArray* a = c.args[0];
    if (!isNumericLike(a)) nxErrMsgTxt("The argument must be numeric.");
    Dims d = dimsOf(a);
    // Returns before the search, so an empty array gives two empty outputs and the loops below
    // have at least one element per slice.
    if (countOf(d) == 0) {
        c.out.push_back(mkEmpty());
        c.out.push_back(mkEmpty());
        return;
    }
    // In this form the dimension is the third argument, since the second one is the empty
    // placeholder.
    size_t dim = reductionDim(c, 2, d);
    Layout l = layoutFor(d, dim);
    nxArray* r = mkDoubles(l.out);
    nxArray* ix = mkDoubles(l.out);
    for (size_t q = 0; q < l.post; ++q)
        for (size_t p = 0; p < l.pre; ++p) {
            double best = std::nan("");
            size_t at = 0;
            for (size_t j = 0; j < l.len; ++j) {
                double x = elementAt(a, p + l.pre * (j + l.len * q));
                if (std::isnan(x)) continue;
                // best starts as NaN, which makes the first number win without a comparison. For
                // NaN, 3, 5, 5 it ends at 5 with at = 2, reported as index 3. A slice of only NaN
                // keeps NaN and reports index 1.
                if (std::isnan(best) || better(x, best)) {
                    best = x;
                    at = j;
                }
            }
            nxGetPr(r)[p + l.pre * q] = best;
            nxGetPr(ix)[p + l.pre * q] = static_cast<double>(at + 1);
        }
    nxClassID cls = nxGetClassID(a);
    // Only the values return to the integer or single class; the indices stay double.
    c.out.push_back(isIntegerClass(cls) || cls == nxSINGLE_CLASS ? convertClass(r, cls) : r);
    c.out.push_back(ix);
}
void fnMax(Interpreter&, HostCall& c) { minMax(c, true); }
void fnMin(Interpreter&, HostCall& c) { minMax(c, false); }

// ---- shapes --------------------------------------------------------------------------------------

void fnSize(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    Dims d = dimsOf(c.args[0]);
    if (c.args.size() == 2) {
        long long k = integerOf(c.args[1], "The dimension", 1, 1 << 20);
        // Dimensions past the last one have size 1, so size(a, 3) of a matrix is 1.
        c.out.push_back(mkDouble(static_cast<size_t>(k) <= d.size() ? static_cast<double>(d[static_cast<size_t>(k) - 1]) : 1.0));
        return;
    }
    if (c.nargout <= 1) {
        c.out.push_back(dimsRow(d));
        return;
    }
    size_t n = static_cast<size_t>(c.nargout);
    for (size_t k = 0; k < n; ++k) {
        // With several outputs the last one takes the product of the remaining dimensions, so that
        // no elements are lost. A 2-by-3-by-4 array gives 2 and 12 for two outputs, and 2, 3, 4, 1
        // for four.
        if (k + 1 < n) {
            c.out.push_back(mkDouble(k < d.size() ? static_cast<double>(d[k]) : 1.0));
        } else {
            double p = 1;
            for (size_t j = k; j < d.size(); ++j) p *= static_cast<double>(d[j]);
            c.out.push_back(mkDouble(k < d.size() ? p : 1.0));
        }
    }
}
void fnNumel(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mkDouble(static_cast<double>(nxGetNumberOfElements(c.args[0]))));
}
void fnLength(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    Dims d = dimsOf(c.args[0]);
    // The longest dimension, but 0 as soon as one dimension is 0: a 0-by-5 array has length 0, not
    // 5.
    size_t n = countOf(d) == 0 ? 0 : *std::max_element(d.begin(), d.end());
    c.out.push_back(mkDouble(static_cast<double>(n)));
}
void fnNdims(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mkDouble(static_cast<double>(nxGetNumberOfDimensions(c.args[0]))));
}

void fnReshape(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 64);
    const nxArray* a = c.args[0];
    Dims d;
    // Position of the size given as [], or -1 if there is none. It can appear only in the form
    // with separate sizes.
    int unknown = -1;
    if (c.args.size() == 2) {
        d = sizeArguments(c.args, 1, nullptr);
    } else {
        for (size_t i = 1; i < c.args.size(); ++i) {
            if (nxIsEmpty(c.args[i])) {
                if (unknown >= 0) nxErrMsgTxt("Size can only have one unknown dimension.");
                unknown = static_cast<int>(d.size());
                // The placeholder 1 leaves the product of the known sizes unchanged. For 12
                // elements and sizes 3 and [], known is 3 and the open size becomes 4.
                d.push_back(1);
            } else {
                d.push_back(static_cast<size_t>(integerOf(c.args[i], "A size", 0, 1LL << 40)));
            }
        }
    }
    size_t n = nxGetNumberOfElements(a);
    if (unknown >= 0) {
        size_t known = countOf(d);
        // known == 0 is tested first because the remainder by zero is undefined.
        if (known == 0 || n % known != 0) nxErrMsgTxt("The size is not divisible by the product of known dimensions.");
        d[static_cast<size_t>(unknown)] = n / known;
    }
    // Needed for sizes given in full; a size worked out above passes it automatically.
    if (countOf(d) != n) nxErrMsgTxt("To RESHAPE the number of elements must not change.");
    // Reshaping leaves the elements in storage order and sets only new dimensions, so a shared
    // copy is enough and the argument keeps its own shape.
    nxArray* r = nxCreateSharedCopy(a);
    nxSetDimensions(r, d.data(), d.size());
    c.out.push_back(r);
}

void fnRepmat(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 3);
    const nxArray* a = c.args[0];
    Dims reps = c.args.size() == 3 ? sizeArguments(c.args, 1, nullptr) : sizeArguments(c.args, 1, nullptr);
    // Grows the result one dimension at a time, each step repeating what the previous ones built.
    // A 1-by-2 array with counts 2 and 3 becomes 2 by 2 and then 2 by 6.
    nxArray* cur = nxCreateSharedCopy(a);
    for (size_t k = 0; k < reps.size(); ++k) {
        std::vector<const nxArray*> parts(reps[k], cur);
        // A count of 0 leaves no parts, and an empty list tells catArrays nothing about shape or
        // class. The empty array is therefore made from cur, padded with ones up to dimension k if
        // it has fewer.
        if (reps[k] == 0) {
            Dims d = dimsOf(cur);
            d.resize(std::max(d.size(), k + 1), 1);
            d[k] = 0;
            cur = makeLike(cur, d);
            continue;
        }
        cur = catArrays(k, parts);
    }
    c.out.push_back(cur);
}

void fnCat(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    // Scripts count dimensions from 1, catArrays from 0.
    size_t dim = static_cast<size_t>(integerOf(c.args[0], "The dimension", 1, 64) - 1);
    std::vector<const nxArray*> parts(c.args.begin() + 1, c.args.end());
    c.out.push_back(catArrays(dim, parts));
}
void fnHorzcat(Interpreter&, HostCall& c) {
    std::vector<const nxArray*> parts(c.args.begin(), c.args.end());
    // The 0-based dimension 1 joins along columns; fnVertcat uses 0 to join along rows.
    c.out.push_back(catArrays(1, parts));
}
void fnVertcat(Interpreter&, HostCall& c) {
    std::vector<const nxArray*> parts(c.args.begin(), c.args.end());
    c.out.push_back(catArrays(0, parts));
}

// Builds an index that runs backwards along dim and takes everything along the other dimension,
// then leaves the copying to ordinary indexing.
void flip(HostCall& c, size_t dim) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    Dims d = dimsOf(a);
    if (d.size() > 2) nxErrMsgTxt("The argument must be 2-D.");
    std::vector<Subscript> subs{colonSubscript(), colonSubscript()};
    Subscript s;
    // The test comes before the decrement, so i runs from d[dim] - 1 down to 0 and a size of 0
    // runs no step, although size_t cannot go negative. Three columns give 2, 1, 0.
    for (size_t i = d[dim]; i-- > 0;) s.idx.push_back(i);
    s.shape = {1, s.idx.size()};
    subs[dim] = s;
    c.out.push_back(indexParen(a, subs));
}
void fnFliplr(Interpreter&, HostCall& c) { flip(c, 1); }
void fnFlipud(Interpreter&, HostCall& c) { flip(c, 0); }

// ---- search and sort ------------------------------------------------------------------------------

void fnFind(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    const nxArray* a = c.args[0];
    if (!isNumericLike(a)) nxErrMsgTxt("The argument must be numeric or logical.");
    // Without a count there is no limit. With one, the scan stops once enough hits are found.
    size_t limit = c.args.size() > 1 ? static_cast<size_t>(integerOf(c.args[1], "The count", 0, 1LL << 40)) : SIZE_MAX;
    Dims d = dimsOf(a);
    std::vector<double> at;
    size_t n = countOf(d);
    for (size_t i = 0; i < n && at.size() < limit; ++i)
        if (elementAt(a, i) != 0 || imagAt(a, i) != 0) at.push_back(static_cast<double>(i));
    // A row vector gives its hits as a row; other shapes give a column. A 0-by-0 input gives a
    // 0-by-0 result.
    bool row = d.size() == 2 && d[0] == 1 && d[1] != 1;
    auto make = [&](auto fn) {
        Dims od = row ? Dims{1, at.size()} : Dims{at.size(), 1};
        if (n == 0 && d.size() == 2 && d[0] == 0 && d[1] == 0) od = {0, 0};
        return filled(od, fn);
    };
    if (c.nargout <= 1) {
        c.out.push_back(make([&](size_t i) { return at[i] + 1; }));
        return;
    }
    size_t m = d[0] ? d[0] : 1;
    // A position splits into row and column by the number of rows. In a 2-by-3 matrix position 3
    // is row fmod(3, 2) + 1 = 2 and column floor(3/2) + 1 = 2. With more dimensions the column
    // number runs on through them.
    c.out.push_back(make([&](size_t i) { return std::fmod(at[i], static_cast<double>(m)) + 1; }));
    c.out.push_back(make([&](size_t i) { return std::floor(at[i] / static_cast<double>(m)) + 1; }));
    if (c.nargout > 2)
        c.out.push_back(make([&](size_t i) { return elementAt(a, static_cast<size_t>(at[i])); }));
}

void fnSort(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 3);
    const nxArray* a = c.args[0];
    bool descend = false;
    for (size_t i = 1; i < c.args.size(); ++i)
        if (isOption(c.args[i], "descend")) descend = true;
    if (nxGetClassID(a) == nxCELL_CLASS) {
        std::vector<std::string> items = textList(a, "The cell to sort");
        std::vector<size_t> order(items.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorts positions rather than the texts, since the same order also supplies the index
        // output. Comparison is by bytes, so "B" comes before "a". The sort is stable: equal texts
        // keep their order in both directions.
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return descend ? items[x] > items[y] : items[x] < items[y];
        });
        std::vector<std::string> sorted;
        for (size_t i : order) sorted.push_back(items[i]);
        nxArray* r = textCell(sorted);
        Dims d = dimsOf(a);
        // textCell gets just the list, so the shape of the input cell is set again here.
        nxSetDimensions(r, d.data(), d.size());
        c.out.push_back(r);
        c.out.push_back(filled(d, [&](size_t i) { return static_cast<double>(order[i] + 1); }));
        return;
    }
    if (!isNumericLike(a)) nxErrMsgTxt("The argument must be numeric or a cell array of text.");
    Dims d = dimsOf(a);
    size_t dim = firstNonSingleton(d);
    Layout l = layoutFor(d, dim);
    nxArray* r = mkDoubles(d);
    nxArray* ix = mkDoubles(d);
    std::vector<size_t> order;
    for (size_t q = 0; q < l.post; ++q)
        for (size_t p = 0; p < l.pre; ++p) {
            order.resize(l.len);
            // order is reused from slice to slice and must start as 0, 1, 2, ... each time;
            // stability and the reported indices depend on it.
            std::iota(order.begin(), order.end(), 0);
            auto val = [&](size_t j) { return elementAt(a, p + l.pre * (j + l.len * q)); };
            std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
                double vx = val(x), vy = val(y);
                // NaN goes last in both directions, and two NaNs count as equal. A bare < or >
                // would call NaN equal to each number, which is not a valid ordering for
                // stable_sort. So 3, NaN, 1 sorts to 1, 3, NaN with indices 3, 1, 2.
                if (std::isnan(vx)) return false;
                if (std::isnan(vy)) return true;
                return descend ? vx > vy : vx < vy;
            });
            for (size_t j = 0; j < l.len; ++j) {
                size_t i = p + l.pre * (j + l.len * q);
                nxGetPr(r)[i] = val(order[j]);
                nxGetPr(ix)[i] = static_cast<double>(order[j] + 1);
            }
        }
    nxClassID cls = nxGetClassID(a);
    // Values were sorted as doubles and go back to the class of the argument, which here includes
    // char and logical.
    c.out.push_back(cls == nxDOUBLE_CLASS || cls == nxUNKNOWN_CLASS ? r : convertClass(r, cls));
    c.out.push_back(ix);
}

// ---- classes and equality -------------------------------------------------------------------------

template <nxClassID C>
void fnConvert(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    // The target class is a template argument, so each conversion name in the table gets its own
    // instance.
    c.out.push_back(convertClass(c.args[0], C));
}

void fnIsequal(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 1 << 20);
    bool same = true;
    // Compares each later argument with the first and stops at the first difference.
    for (size_t i = 1; i < c.args.size() && same; ++i) same = valuesEqual(c.args[0], c.args[i]);
    c.out.push_back(mkBool(same));
}

void fnNorm(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    Dims d = dimsOf(a);
    // Matrices are refused, but an array without elements passes and has norm 0.
    if (!isVectorShape(d) && countOf(d) > 1) nxErrMsgTxt("Only vector norms are supported.");
    double s = 0;
    // Adds the squared magnitude of each element, with both parts for complex input: 3 and 4 give
    // sqrt(25) = 5.
    for (size_t i = 0; i < countOf(d); ++i) s += elementAt(a, i) * elementAt(a, i) + imagAt(a, i) * imagAt(a, i);
    c.out.push_back(mkDouble(std::sqrt(s)));
}

void fnDiff(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    Dims d = dimsOf(a);
    if (!isVectorShape(d)) nxErrMsgTxt("Only vectors are supported.");
    size_t n = countOf(d);
    // n - 1 would wrap around for an empty vector because size_t is unsigned, so that case gives
    // length 0. The shorter length also keeps i + 1 below n in the next line. A row stays a row:
    // 1, 4, 9 gives 3, 5.
    Dims od = d[0] == 1 ? Dims{1, n ? n - 1 : 0} : Dims{n ? n - 1 : 0, 1};
    c.out.push_back(filled(od, [&](size_t i) { return elementAt(a, i + 1) - elementAt(a, i); }));
}

}  // namespace

// Names are case-sensitive keys, which is why Inf and NaN are entered in two spellings each. A
// name entered twice keeps the later function.
void addMathFunctions(Table& t) {
    t["zeros"] = fnZeros;
    t["ones"] = fnOnes;
    t["Inf"] = fnInf;
    t["inf"] = fnInf;
    t["NaN"] = fnNaN;
    t["nan"] = fnNaN;
    t["pi"] = fnPi;
    t["eps"] = fnEps;
    t["true"] = fnTrue;
    t["false"] = fnFalse;
    t["eye"] = fnEye;
    t["rand"] = fnRand;
    t["randn"] = fnRandn;
    t["randi"] = fnRandi;
    t["rng"] = fnRng;
    t["linspace"] = fnLinspace;
    t["colon"] = fnColon;
    t["floor"] = fnFloor;
    t["ceil"] = fnCeil;
    t["round"] = fnRound;
    t["fix"] = fnFix;
    t["sign"] = fnSign;
    t["sin"] = fnSin;
    t["cos"] = fnCos;
    t["tan"] = fnTan;
    t["asin"] = fnAsin;
    t["acos"] = fnAcos;
    t["atan"] = fnAtan;
    t["sinh"] = fnSinh;
    t["cosh"] = fnCosh;
    t["tanh"] = fnTanh;
    t["exp"] = fnExp;
    t["gamma"] = fnGamma;
    t["log"] = fnLog;
    t["log10"] = fnLog10;
    t["log2"] = fnLog2;
    t["sqrt"] = fnSqrt;
    t["abs"] = fnAbs;
    t["real"] = fnReal;
    t["imag"] = fnImag;
    t["conj"] = fnConj;
    t["angle"] = fnAngle;
    t["complex"] = fnComplex;
    t["isnan"] = fnIsnan;
    t["isinf"] = fnIsinf;
    t["isfinite"] = fnIsfinite;
    t["mod"] = fnMod;
    t["rem"] = fnRem;
    t["atan2"] = fnAtan2;
    t["hypot"] = fnHypot;
    t["power"] = fnPower;
    t["sum"] = fnSum;
    t["prod"] = fnProd;
    t["mean"] = fnMean;
    t["any"] = fnAny;
    t["all"] = fnAll;
    t["cumsum"] = fnCumsum;
    t["max"] = fnMax;
    t["min"] = fnMin;
    t["size"] = fnSize;
    t["numel"] = fnNumel;
    t["length"] = fnLength;
    t["ndims"] = fnNdims;
    t["reshape"] = fnReshape;
    t["repmat"] = fnRepmat;
    t["cat"] = fnCat;
    t["horzcat"] = fnHorzcat;
    t["vertcat"] = fnVertcat;
    t["fliplr"] = fnFliplr;
    t["flipud"] = fnFlipud;
    t["find"] = fnFind;
    t["sort"] = fnSort;
    t["double"] = fnConvert<nxDOUBLE_CLASS>;
    t["single"] = fnConvert<nxSINGLE_CLASS>;
    t["int8"] = fnConvert<nxINT8_CLASS>;
    t["uint8"] = fnConvert<nxUINT8_CLASS>;
    t["int16"] = fnConvert<nxINT16_CLASS>;
    t["uint16"] = fnConvert<nxUINT16_CLASS>;
    t["int32"] = fnConvert<nxINT32_CLASS>;
    t["uint32"] = fnConvert<nxUINT32_CLASS>;
    t["logical"] = fnConvert<nxLOGICAL_CLASS>;
    t["isequal"] = fnIsequal;
    t["norm"] = fnNorm;
    t["diff"] = fnDiff;
}

}  // namespace numora
