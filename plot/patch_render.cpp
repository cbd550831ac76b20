// Painters drawing of patches. Not built yet: a patch draws nothing in
// painters mode (see the README's list of what the system does not do yet).
#include "plot/patch.h"

void patch_Render(GObject*, int, GOTransformResult*, int) {}
