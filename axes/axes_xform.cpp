// The view (azimuth, elevation) of a view transform, recovered through a QR
// factorisation of its upper-left 3-by-3 block.
//
// The block is the rotation R (rows: right, up, viewing direction) with each
// column scaled by a positive aspect factor, so its QR factorisation gives
// Q = R D with D a diagonal of signs. The sign rule of the factorisation is
// not fixed by the block, so Q's columns are normalised here to make R's
// diagonal negative (Q = -R for an exact rotation): Q's third row is then the
// direction from the target to the viewer, (sin az cos el, -cos az cos el,
// sin el). At the poles (el = +-90) that row gives no azimuth; it is read from
// the first row, (-cos az, -sin az, 0).
#include <cmath>
#include <cstring>

#include "axes/axes.h"
#include "platform/numerics.h"

namespace {
constexpr double kDegrees = 57.29577951308232;   // 180 / pi
constexpr double kPoleTolerance = 1e-12;
}

View gs_xform_to_view(const double matrix[16])
{
    const double nan = std::nan("");
    double a[9];   // the 3-by-3 block, column-major (lda 3)
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            a[3 * c + r] = matrix[4 * c + r];
            if (!std::isfinite(a[3 * c + r]))
                return View{nan, nan};
        }
    double tau[3];
    if (nuDgeqrf(3, 3, a, 3, tau) != 0)
        return View{nan, nan};
    const double diagonal[3] = {a[0], a[4], a[8]};
    if (nuDorgqr(3, 3, 3, a, 3, tau) != 0)
        return View{nan, nan};
    for (int c = 0; c < 3; ++c)
        if (diagonal[c] > 0.0)
            for (int r = 0; r < 3; ++r)
                a[3 * c + r] = -a[3 * c + r];
    // Q(row, column) counted from 1 at a[3 (column - 1) + row - 1].
    const double q31 = a[2], q32 = a[5], q33 = a[8];
    const double q11 = a[0], q12 = a[3];
    double azimuth = 0.0;
    if (std::hypot(q31, q32) > kPoleTolerance)
        azimuth = std::atan2(q31, -q32) * kDegrees;
    else if (q11 != 0.0 || q12 != 0.0)
        azimuth = std::atan2(-q12, -q11) * kDegrees;
    const double elevation = std::asin(std::fmax(-1.0, std::fmin(1.0, q33))) * kDegrees;
    return View{azimuth, elevation};
}
