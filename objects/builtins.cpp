// The built-in table. Every filled slot of an entry holds the command's one
// gateway; the host picks a slot by its own dispatch rule. The usual pattern
// fills slots 0-12 and 15-16; the commands listed with their own pattern fill
// exactly the slots named.
#include "objects/builtins.h"
#include "objects/objbuiltins.h"

namespace {

constexpr nxGateway U = nullptr;   // an empty slot

} // namespace

// PX_USUAL is the usual pattern; the other entries spell out their 17 slots.
#define PX_USUAL(g) {g, g, g, g, g, g, g, g, g, g, g, g, g, U, U, g, g}

const InternalFcnEntry pxBuiltinTable[kPxBuiltinCount] = {
    {"contourc", 0, {pxContourc, pxContourc, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 0
    {"uigetfile", 0, PX_USUAL(pxUigetfile)},   // ORDER builtins 1
    {"uiputfile", 0, PX_USUAL(pxUiputfile)},   // ORDER builtins 2
    {"getframe", 0, PX_USUAL(pxGetframe)},   // ORDER builtins 3
    {"movie", 0, PX_USUAL(pxMovie)},   // ORDER builtins 4
    {"frame2im", 0, PX_USUAL(pxFrame2im)},   // ORDER builtins 5
    {"im2frame", 0, PX_USUAL(pxIm2frame)},   // ORDER builtins 6
    {"loglog", 0, PX_USUAL(pxLoglog)},   // ORDER builtins 7
    {"semilogx", 0, PX_USUAL(pxSemilogx)},   // ORDER builtins 8
    {"semilogy", 0, PX_USUAL(pxSemilogy)},   // ORDER builtins 9
    {"line", 0, PX_USUAL(pxLine)},   // ORDER builtins 10
    {"plot", 0, PX_USUAL(pxPlot)},   // ORDER builtins 11
    {"plot3", 0, PX_USUAL(pxPlot3)},   // ORDER builtins 12
    {"patch", 0, PX_USUAL(pxPatch)},   // ORDER builtins 13
    {"fill", 0, PX_USUAL(pxFill)},   // ORDER builtins 14
    {"fill3", 0, PX_USUAL(pxFill3)},   // ORDER builtins 15
    {"uisetcolor", 0, {pxUisetcolor, U, U, pxUisetcolor, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 16
    {"uisetfont", 0, {pxUisetfont, U, U, pxUisetfont, U, pxUisetfont, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 17
    {"trmginput", 0, {pxTrmginput, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 18
    {"axes", 0, PX_USUAL(pxAxes)},   // ORDER builtins 19
    {"hcreate", 0, PX_USUAL(pxHcreate)},   // ORDER builtins 20
    {"hregister", 0, {U, U, U, pxHregister, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 21
    {"figure", 0, PX_USUAL(pxFigure)},   // ORDER builtins 22
    {"dragrect", 0, PX_USUAL(pxDragrect)},   // ORDER builtins 23
    {"hittest", 0, PX_USUAL(pxHittest)},   // ORDER builtins 24
    {"rbbox", 0, PX_USUAL(pxRbbox)},   // ORDER builtins 25
    {"gs_get_buttonmotion", 0, {pxGsGetButtonmotion, pxGsGetButtonmotion, U, pxGsGetButtonmotion, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 26
    {"waitforbuttonpress", 0, {pxWaitforbuttonpress, pxWaitforbuttonpress, U, pxWaitforbuttonpress, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 27
    {"drawnow", 0, {pxDrawnow, pxDrawnow, U, pxDrawnow, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 28
    {"image", 0, PX_USUAL(pxImage)},   // ORDER builtins 29
    {"light", 0, PX_USUAL(pxLight)},   // ORDER builtins 30
    {"rectangle", 0, PX_USUAL(pxRectangle)},   // ORDER builtins 31
    {"selectmoveresize", 0, {pxSelectmoveresize, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 32
    {"surface", 0, PX_USUAL(pxSurface)},   // ORDER builtins 33
    {"text", 0, PX_USUAL(pxText)},   // ORDER builtins 34
    {"u_convert_to_gobject", 0, PX_USUAL(pxUConvertToGobject)},   // ORDER builtins 35
    {"uicontextmenu", 0, PX_USUAL(pxUicontextmenu)},   // ORDER builtins 36
    {"uicontrol", 0, PX_USUAL(pxUicontrol)},   // ORDER builtins 37
    {"uimenu", 0, PX_USUAL(pxUimenu)},   // ORDER builtins 38
    {"uimenufcn", 0, PX_USUAL(pxUimenufcn)},   // ORDER builtins 39
    {"uipushtool", 0, PX_USUAL(pxUipushtool)},   // ORDER builtins 40
    {"uitoggletool", 0, PX_USUAL(pxUitoggletool)},   // ORDER builtins 41
    {"uitoolbar", 0, PX_USUAL(pxUitoolbar)},   // ORDER builtins 42
    {"handle2struct", 0, PX_USUAL(pxHandle2struct)},   // ORDER builtins 43
    {"struct2handle", 0, PX_USUAL(pxStruct2handle)},   // ORDER builtins 44
    {"setappdata", 0, PX_USUAL(pxSetappdata)},   // ORDER builtins 45
    {"rmappdata", 0, PX_USUAL(pxRmappdata)},   // ORDER builtins 46
    {"copyobj", 0, PX_USUAL(pxCopyobj)},   // ORDER builtins 47
    {"findobj", 0, PX_USUAL(pxFindobj)},   // ORDER builtins 48
    {"waitfor", 0, PX_USUAL(pxWaitfor)},   // ORDER builtins 49
    {"set", 0, PX_USUAL(pxSet)},   // ORDER builtins 50
    {"get", 0, PX_USUAL(pxGet)},   // ORDER builtins 51
    {"ishandle", 0, PX_USUAL(pxIshandle)},   // ORDER builtins 52
    {"reset", 0, PX_USUAL(pxReset)},   // ORDER builtins 53
    {"delete", 0, {pxDeleteBuiltin, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U}},   // ORDER builtins 54
};

#undef PX_USUAL
