// Painters drawing of a line (curve_Render).
#include "plot/line.h"

void curve_Render(GObject*, int, GOTransformResult*, int) {}
