// Numerics: the in-place inverse, QR against an independent Householder
// reference (the sign rule matters to callers that read Q), and the imaginary
// part in gateway form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/numerics.h"
#include "test_errors.h"

namespace {

// C = A * B, column-major n-by-n.
std::vector<double> multiply(const double* a, const double* b, int n)
{
    // The zero fill matters because the loops add into c with +=. Index i + j * n is row i, column
    // j, so each element gathers the dot product of row i of a with column j of b.
    std::vector<double> c(static_cast<size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                c[i + j * n] += a[i + k * n] * b[k + j * n];
    return c;
}

// Unblocked Householder QR written from the textbook rule, column-major m-by-n
// with leading dimension lda: beta = -sign(alpha) * norm, tau = 0 when the
// column below the diagonal is already zero.
void referenceQR(int m, int n, double* a, int lda, double* tau)
{
    // Pass k clears column k below the diagonal, then applies the same reflector to the columns on
    // its right, so the passes must run in increasing k. On return the upper triangle holds R and
    // the part below the diagonal holds the reflector tails.
    for (int k = 0; k < std::min(m, n); ++k) {
        double alpha = a[k + k * lda];
        double xnorm = 0;
        // Accumulating through hypot avoids squaring the elements, which could overflow or
        // underflow for extreme values.
        for (int i = k + 1; i < m; ++i)
            xnorm = std::hypot(xnorm, a[i + k * lda]);
        // With nothing to clear, tau = 0 makes the reflector the identity, and the diagonal
        // element keeps its own sign. The identity case therefore gives R = I, not -I.
        if (xnorm == 0) {
            tau[k] = 0;
            continue;
        }
        // Giving beta the sign opposite to alpha means alpha - beta adds two magnitudes, so it
        // cannot cancel or reach zero. For the first column 2, -1, 0.5 the norm is sqrt(5.25) =
        // 2.291, so beta = -2.291 and tau = (-2.291 - 2) / -2.291 = 1.873.
        double beta = -std::copysign(std::hypot(alpha, xnorm), alpha);
        tau[k] = (beta - alpha) / beta;
        // The reflector vector is scaled so that its element k equals 1. That 1 is implied and not
        // stored, which leaves the diagonal slot free for beta. In the example the tail becomes -1
        // / 4.291 = -0.233 and 0.5 / 4.291 = 0.117.
        for (int i = k + 1; i < m; ++i)
            a[i + k * lda] /= (alpha - beta);
        a[k + k * lda] = beta;
        for (int j = k + 1; j < n; ++j) {
            // Starts the product of the reflector vector with column j from row k, where the
            // vector's element is the implied 1; the rows below add the stored tail.
            double s = a[k + j * lda];
            for (int i = k + 1; i < m; ++i)
                s += a[i + k * lda] * a[i + j * lda];
            s *= tau[k];
            a[k + j * lda] -= s;
            for (int i = k + 1; i < m; ++i)
                a[i + j * lda] -= s * a[i + k * lda];
        }
    }
}

struct QRCase {
    // Becomes the suffix of the test name, so it has to be unique within the table and a valid
    // test name.
    const char* name;
    double a[9];              // column-major 3-by-3
    // In rank_deficient the second column is twice the first, so the first reflector leaves a
    // remainder that is zero except for rounding. Whether it is exactly zero selects the tau = 0
    // branch, so two correct factorizations may differ there. Reconstruction and orthogonality are
    // still checked.
    bool sameReflectors = true;   // false where rounding noise decides a reflector
};

const QRCase kQRCases[] = {
    {"general", {2, -1, 0.5, 1, 3, -2, 0.25, 4, 1}},
    {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"negative_diagonal", {-1, 0, 0, 0, 2, 0, 0, 0, -3}},
    {"permutation", {0, 1, 0, 1, 0, 0, 0, 0, 1}},
    {"upper_triangular", {4, 0, 0, 1, -5, 0, 2, 3, 6}},
    {"rank_deficient", {1, 2, 3, 2, 4, 6, 0, 1, 1}, false},
    {"negative_leading", {-3, 1, 2, 1, -2, 0.5, 0, 1, -1}},
};

class NuQR : public ::testing::TestWithParam<QRCase> {};

TEST_P(NuQR, MatchesTheReferenceAndReconstructs)
{
    const QRCase& c = GetParam();
    double a[9], ref[9], tau[3], refTau[3];
    // Both factorizations overwrite their input, so each works on its own copy and c.a stays
    // intact for the final comparison.
    std::memcpy(a, c.a, sizeof a);
    std::memcpy(ref, c.a, sizeof ref);
    ASSERT_EQ(nuDgeqrf(3, 3, a, 3, tau), 0);
    referenceQR(3, 3, ref, 3, refTau);
    if (c.sameReflectors) {
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(a[i], ref[i], 1e-12) << "packed element " << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(tau[k], refTau[k], 1e-12) << "tau " << k;
    }

    // R has to be copied out before nuDorgqr replaces a with Q. Only the upper triangle is taken,
    // because the elements below it hold reflectors; they stay zero in r.
    double r[9] = {0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i <= j; ++i)
            r[i + j * 3] = a[i + j * 3];
    ASSERT_EQ(nuDorgqr(3, 3, 3, a, 3, tau), 0);
    std::vector<double> qtq(9, 0.0), qr = multiply(a, r, 3);
    // Element (i, j) of Q'Q is the dot product of columns i and j of Q, hence k runs over the rows
    // in both factors.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                qtq[i + j * 3] += a[k + i * 3] * a[k + j * 3];
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(qr[i], c.a[i], 1e-12) << "Q*R element " << i;
        // In a 3-by-3 column-major array the diagonal sits at 0, 4 and 8, the multiples of 4.
        EXPECT_NEAR(qtq[i], (i % 4 == 0) ? 1.0 : 0.0, 1e-12) << "Q'Q element " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NuQR, ::testing::ValuesIn(kQRCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(NuQRBlock, WorksOnTheUpperLeftBlockOfA4By4)
{
    // The 9s fill the fourth row (3, 7, 11) and the fourth column (12 to 15) as guards. The other
    // elements equal block, stored with a leading dimension of 4 instead of 3.
    double m[16] = {2, -1, 0.5, 9, 1, 3, -2, 9, 0.25, 4, 1, 9, 9, 9, 9, 9};
    double block[9] = {2, -1, 0.5, 1, 3, -2, 0.25, 4, 1};
    double tau[3], tauBlock[3];
    ASSERT_EQ(nuDgeqrf(3, 3, m, 4, tau), 0);
    ASSERT_EQ(nuDgeqrf(3, 3, block, 3, tauBlock), 0);
    ASSERT_EQ(nuDorgqr(3, 3, 3, m, 4, tau), 0);
    ASSERT_EQ(nuDorgqr(3, 3, 3, block, 3, tauBlock), 0);
    // The leading dimension may change addressing but not the arithmetic, so the two results must
    // agree to within a few units in the last place.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(m[i + j * 4], block[i + j * 3]);
    for (int k : {3, 7, 11, 12, 13, 14, 15})
        EXPECT_EQ(m[k], 9.0) << "element " << k << " outside the block changed";
}

TEST(NuQRBlock, ViewAnglesReadBackFromQ)
{
    // The camera rows (right, up, direction) of the default view, azimuth
    // -37.5 and elevation 30, with positive per-axis scales.
    const double deg = M_PI / 180, az = -37.5 * deg, el = 30 * deg;
    // Has unit length, about (0.527, 0.687, -0.5), which the projection below relies on.
    const double d[3] = {-std::sin(az) * std::cos(el), std::cos(az) * std::cos(el), -std::sin(el)};
    const double up[3] = {0, 0, 1};
    double u[3], r[3];
    double du = d[0] * up[0] + d[1] * up[1] + d[2] * up[2];
    // Removes from up its component along d. Here du = -0.5, so u is about (0.264, 0.344, 0.75),
    // perpendicular to d but not yet of unit length.
    for (int i = 0; i < 3; ++i)
        u[i] = up[i] - du * d[i];
    r[0] = d[1] * u[2] - d[2] * u[1];
    r[1] = d[2] * u[0] - d[0] * u[2];
    r[2] = d[0] * u[1] - d[1] * u[0];
    double nr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    double nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double p[3] = {0.5, 2, 1.5};
    double a[9];
    // Scaling axis j multiplies column j, so a is an orthogonal matrix times a positive diagonal.
    // QR moves the scales into R, and Q equals the camera rows up to the sign of each column.
    for (int j = 0; j < 3; ++j) {
        a[0 + j * 3] = r[j] / nr * p[j];
        a[1 + j * 3] = u[j] / nu * p[j];
        a[2 + j * 3] = d[j] * p[j];
    }
    double tau[3];
    ASSERT_EQ(nuDgeqrf(3, 3, a, 3, tau), 0);
    ASSERT_EQ(nuDorgqr(3, 3, 3, a, 3, tau), 0);
    // Elements 2, 5 and 8 are the last row of Q. With the expected signs it is the negated
    // direction, about (-0.527, -0.687, 0.5), which gives atan2(-0.527, 0.687) = -37.5 degrees and
    // asin(0.5) = 30. A different sign rule would flip a column and change the angles.
    double azimuth = std::atan2(a[2], -a[5]) / deg;
    double elevation = std::asin(a[8]) / deg;
    EXPECT_NEAR(azimuth, -37.5, 1e-9);
    EXPECT_NEAR(elevation, 30, 1e-9);
}

TEST(NuQRBlock, BadArgumentsAreRefused)
{
    double a[9] = {0}, tau[3];
    EXPECT_EQ(nuDgeqrf(3, 3, nullptr, 3, tau), -1);
    // A leading dimension of 2 cannot hold columns of 3 rows.
    EXPECT_EQ(nuDgeqrf(3, 3, a, 2, tau), -1);
    EXPECT_EQ(nuDgeqrf(0, 3, a, 3, tau), -1);
    EXPECT_EQ(nuDorgqr(2, 3, 2, a, 3, tau), -1);    // m < n
    EXPECT_EQ(nuDorgqr(3, 3, 4, a, 3, tau), -1);    // k > n
    EXPECT_EQ(nuDorgqr(3, 3, 3, a, 3, nullptr), -1);
}

TEST(NuMatrixInv, InvertsInPlace)
{
    // A perspective-like render transform, column-major.
    const double m0[16] = {120, 0, 0, 0, 0, -95, 0, 0, 10, 20, 3e5, 1, 200, 180, 5e6, 4};
    // The inverse overwrites its argument, so m0 is kept to multiply against the result.
    double m[16];
    std::memcpy(m, m0, sizeof m);
    ASSERT_EQ(nuMatrixInv(m, 4), 0);
    std::vector<double> product = multiply(m0, m, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-9) << "element " << i;
}

TEST(NuMatrixInv, SingularOrNonFiniteLeavesTheMatrix)
{
    // The second column is twice the first, so no inverse exists.
    double singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 5, 5, 5};
    double copy[16];
    std::memcpy(copy, singular, sizeof copy);
    EXPECT_EQ(nuMatrixInv(singular, 4), 1);
    // A bytewise comparison shows that no partial elimination result was written back.
    EXPECT_EQ(std::memcmp(singular, copy, sizeof copy), 0);
    double withNaN[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, std::nan(""), 1};
    EXPECT_EQ(nuMatrixInv(withNaN, 4), 1);
    EXPECT_TRUE(std::isnan(withNaN[14]));
    EXPECT_EQ(nuMatrixInv(nullptr, 4), 2);
    // A size out of range reports 2, not the 1 of a singular matrix, although copy still holds the
    // singular values.
    EXPECT_EQ(nuMatrixInv(copy, 0), 2);
    EXPECT_EQ(nuMatrixInv(copy, 17), 2);
}

TEST(NuImag, ComplexRealAndOtherClasses)
{
    // Taken before the context opens, so the comparison at the end covers all the arrays made
    // inside it, including results that out no longer points to.
    size_t before = nxGetLiveArrayCount();
    {
        nxCallContext context;
        nxArray* z = nxCreateDoubleMatrix(2, 2, nxCOMPLEX);
        for (int i = 0; i < 4; ++i) {
            nxGetPr(z)[i] = i;
            // Nonzero even for i = 0 and different from the real part, so a result copied from the
            // wrong part would show.
            nxGetPi(z)[i] = -i - 0.5;
        }
        nxArray* out = nullptr;
        nxArray* in[] = {z};
        nuImag(1, &out, 1, in);
        ASSERT_TRUE(nxIsDouble(out));
        EXPECT_FALSE(nxIsComplex(out));
        ASSERT_EQ(nxGetM(out), 2u);
        ASSERT_EQ(nxGetN(out), 2u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(nxGetPr(out)[i], -i - 0.5);

        size_t dims[3] = {2, 3, 4};
        nxArray* s = nxCreateNumericArray(3, dims, nxSINGLE_CLASS, nxCOMPLEX);
        // Element 23 is the last of 2 * 3 * 4 = 24. The value 2.5 is exact in single precision, so
        // the double result can be compared for equality.
        static_cast<float*>(nxGetImagData(s))[23] = 2.5f;
        in[0] = s;
        nuImag(1, &out, 1, in);
        ASSERT_EQ(nxGetNumberOfDimensions(out), 3u);
        EXPECT_EQ(nxGetDimensions(out)[2], 4u);
        EXPECT_EQ(nxGetPr(out)[23], 2.5);

        // Inputs without an imaginary part give double zeros, one for each input element: two for
        // "ab", three for the uint8 row.
        for (nxArray* real : {nxCreateDoubleScalar(3), nxCreateString("ab"), nxCreateLogicalScalar(true),
                              nxCreateNumericMatrix(1, 3, nxUINT8_CLASS)}) {
            in[0] = real;
            nuImag(1, &out, 1, in);
            ASSERT_TRUE(nxIsDouble(out));
            EXPECT_EQ(nxGetNumberOfElements(out), nxGetNumberOfElements(real));
            for (size_t i = 0; i < nxGetNumberOfElements(out); ++i)
                EXPECT_EQ(nxGetPr(out)[i], 0.0);
        }
        in[0] = nxCreateCellMatrix(1, 1);
        EXPECT_EQ(raisedMessage([&] { nuImag(1, &out, 1, in); }), "Input must be numeric, char or logical.");
    }
    EXPECT_EQ(nxGetLiveArrayCount(), before);
}
