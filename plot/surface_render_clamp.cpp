// ClampToShortMargin: device coordinates into the 16-bit range of the
// painters' point records, 1000 inside its limits.
#include <cmath>

#include "plot/surface.h"

int ClampToShortMargin(double x)
{
    if (x >= -31768.0 && x <= 31767.0)
        return static_cast<int>(std::trunc(x));
    return x > 0 ? 31767 : -31768;
}
