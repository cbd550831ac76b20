// Numerics: inverse and QR through Eigen on column-major blocks.
#include <Eigen/Dense>

#include <cmath>
#include <cstring>

#include "platform/numerics.h"

namespace {

constexpr int kMaxOrder = 16;

using Block = Eigen::Map<Eigen::MatrixXd, 0, Eigen::OuterStride<>>;

} // namespace

int nuMatrixInv(double* matrix, int order)
{
    if (!matrix || order < 1 || order > kMaxOrder)
        return 2;
    Eigen::Map<Eigen::MatrixXd> m(matrix, order, order);
    if (!m.allFinite())
        return 1;
    // The decomposition works on its own copy, so the caller's matrix stays intact on the failure
    // returns below.
    Eigen::FullPivLU<Eigen::MatrixXd> lu(m);
    // Rank is judged against a tolerance relative to the largest pivot, so a nearly singular
    // matrix is refused too.
    if (!lu.isInvertible())
        return 1;
    Eigen::MatrixXd inverse = lu.inverse();
    // Inverting can overflow: a 1-by-1 matrix holding 1e-310 passes the earlier tests but has no
    // finite inverse.
    if (!inverse.allFinite())
        return 1;
    m = inverse;
    return 0;
}

int nuDgeqrf(int m, int n, double* a, int lda, double* tau)
{
    if (!a || !tau || m < 1 || n < 1 || m > kMaxOrder || n > kMaxOrder || lda < m)
        return -1;
    // Element (i, j) is a[i + j * lda], so rows m to lda - 1 of the caller's storage are never
    // touched.
    Block block(a, m, n, Eigen::OuterStride<>(lda));
    Eigen::HouseholderQR<Eigen::MatrixXd> qr(block);
    block = qr.matrixQR();
    const Eigen::VectorXd& h = qr.hCoeffs();
    for (int k = 0; k < std::min(m, n); ++k)
        tau[k] = h(k);
    return 0;
}

int nuDorgqr(int m, int n, int k, double* a, int lda, const double* tau)
{
    // No separate bound on n is needed, since n <= m <= 16.
    if (!a || !tau || m < 1 || n < 1 || m > kMaxOrder || n > m || k < 0 || k > n || lda < m)
        return -1;
    Block block(a, m, n, Eigen::OuterStride<>(lda));
    // The sequence keeps references: both operands must be named objects.
    Eigen::MatrixXd vectors = block.leftCols(k);
    Eigen::VectorXd h(k);
    for (int j = 0; j < k; ++j)
        h(j) = tau[j];
    Eigen::MatrixXd q = Eigen::MatrixXd::Identity(m, n);
    if (k > 0) {
        Eigen::HouseholderSequence<Eigen::MatrixXd, Eigen::VectorXd> hs(vectors, h);
        // Applying the reflectors to an m-by-n identity yields just the wanted columns, without
        // forming the full m-by-m Q.
        q = hs * Eigen::MatrixXd::Identity(m, n);
    }
    block = q;
    return 0;
}
