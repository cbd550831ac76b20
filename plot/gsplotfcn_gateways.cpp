// The gateways of the commands that make lines or patches from columns of
// data: each calls the shared worker with its function code.
#include "objects/builtins.h"
#include "plot/gsplotfcn.h"

void pxLine(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsLINE, nrhs, prhs); }
void pxPatch(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsPATCH, nrhs, prhs); }
