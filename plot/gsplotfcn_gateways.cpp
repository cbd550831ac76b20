// The gateways of the commands that make lines or patches from columns of
// data: each calls the shared worker with its function code.
#include "objects/builtins.h"
#include "plot/gsplotfcn.h"

void pxLine(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsLINE, nrhs, prhs); }
void pxPatch(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsPATCH, nrhs, prhs); }
void pxPlot(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsPLOT, nrhs, prhs); }
void pxLoglog(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsLOGLOG, nrhs, prhs); }
void pxSemilogx(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    gsPlotFcn(nlhs, plhs, gsSEMILOGX, nrhs, prhs);
}
void pxSemilogy(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    gsPlotFcn(nlhs, plhs, gsSEMILOGY, nrhs, prhs);
}
void pxPlot3(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsPLOT3, nrhs, prhs); }
void pxFill(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsFILL, nrhs, prhs); }
void pxFill3(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) { gsPlotFcn(nlhs, plhs, gsFILL3, nrhs, prhs); }
