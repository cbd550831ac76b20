// ClampToShortMargin: device coordinates into the 16-bit range of the
// painters' point records, 1000 inside its limits.
#include "plot/surface.h"

int ClampToShortMargin(double x)
{
    if (x >= -31768.0 && x <= 31767.0)
        return static_cast<int>(x);   // the conversion truncates toward zero
    return x > 0 ? 31767 : -31768;
}
