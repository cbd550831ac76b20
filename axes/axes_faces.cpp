// The visible-face mask of the axes box (see axes/axes_faces.h).
#include "axes/axes_faces.h"

int32_t axes_visible_face_mask(const AxisBoxCorner corners[8])
{
    int32_t mask = 0;
    for (int i = 0; i < 6; ++i) {
        const AxisBoxCorner& p = corners[kAxesFaceOrientationPairs[i][0][0]];
        const AxisBoxCorner& q = corners[kAxesFaceOrientationPairs[i][0][1]];
        const AxisBoxCorner& r = corners[kAxesFaceOrientationPairs[i][1][0]];
        const AxisBoxCorner& s = corners[kAxesFaceOrientationPairs[i][1][1]];
        // For face 0, with corner 1 at (0,0), corner 5 at (10,0) and corner 3 at (0,10), turn is
        // 10 * 10 - 0 = 100 and bit 0 is set; corner 3 at (0,-10) gives -100.
        const double turn = (q.x - p.x) * (s.y - r.y) - (q.y - p.y) * (s.x - r.x);
        if (turn > 0.0)
            mask |= int32_t{1} << i;
    }
    return mask;
}
