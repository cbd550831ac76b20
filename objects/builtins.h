// The 55 built-in commands that start-up registers with the host, in the
// host's registration order, and the gateway of each. A gateway is declared
// here and defined by the module of its command; commands whose module is not
// built yet are defined in objects/forward_calls.cpp, where they raise
// "The built-in '<name>' is not available in this build.".
#pragma once

#include "platform/nx.h"

constexpr int kPxBuiltinCount = 55;

// The table handed to the host (ORDER builtins: the host's registration order).
extern const InternalFcnEntry pxBuiltinTable[kPxBuiltinCount];

// The gateways, in table order.
void pxContourc(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // contourc
void pxUigetfile(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uigetfile
void pxUiputfile(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uiputfile
void pxGetframe(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // getframe
void pxMovie(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // movie
void pxFrame2im(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // frame2im
void pxIm2frame(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // im2frame
void pxLoglog(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // loglog
void pxSemilogx(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // semilogx
void pxSemilogy(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // semilogy
void pxLine(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // line
void pxPlot(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // plot
void pxPlot3(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // plot3
void pxPatch(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // patch
void pxFill(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // fill
void pxFill3(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // fill3
void pxUisetcolor(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uisetcolor
void pxUisetfont(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uisetfont
void pxTrmginput(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // trmginput
void pxAxes(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // axes
void pxHcreate(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // hcreate
void pxHregister(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // hregister
void pxFigure(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // figure
void pxDragrect(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // dragrect
void pxHittest(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // hittest
void pxRbbox(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // rbbox
void pxGsGetButtonmotion(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // gs_get_buttonmotion
void pxWaitforbuttonpress(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // waitforbuttonpress
void pxDrawnow(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // drawnow
void pxImage(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // image
void pxLight(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // light
void pxRectangle(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // rectangle
void pxSelectmoveresize(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // selectmoveresize
void pxSurface(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // surface
void pxText(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // text
void pxUConvertToGobject(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // u_convert_to_gobject
void pxUicontextmenu(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uicontextmenu
void pxUicontrol(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uicontrol
void pxUimenu(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uimenu
void pxUimenufcn(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uimenufcn
void pxUipushtool(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uipushtool
void pxUitoggletool(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uitoggletool
void pxUitoolbar(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // uitoolbar
void pxHandle2struct(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // handle2struct
void pxStruct2handle(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // struct2handle
void pxSetappdata(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // setappdata
void pxRmappdata(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // rmappdata
void pxCopyobj(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // copyobj
void pxFindobj(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // findobj
void pxWaitfor(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // waitfor
void pxSet(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // set
void pxGet(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // get
void pxIshandle(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // ishandle
void pxReset(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // reset
void pxDeleteBuiltin(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);   // delete
