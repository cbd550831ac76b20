// The `image` built-in (pxImage): image, image(C), image(X, Y, C), each
// followed by property/value pairs. The high-level forms (with data) take
// their axes from "newplot" and, when the axes' NextPlot is replace, set it up
// for pictures. On any error the half-made image is deleted; host interrupts
// are off throughout and their state is restored on every exit.
#include <cmath>
#include <cstdint>

#include "axes/axes_accessors.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/creation_steps.h"
#include "objects/forward_calls.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/image.h"

namespace {

bool isVector(const nxArray* a)
{
    return nxGetNumberOfDimensions(a) == 2 && (nxGetM(a) <= 1 || nxGetN(a) <= 1);
}

// The axes set up for a picture (NextPlot replace): a plain 2-D view, the box,
// the layer on top, and limits hugging the image's edges.
void setUpAxes(GObject* image, GObject* axes)
{
    set_axis_view(axes, View{0.0, 90.0});
    set_axis_box(axes, 1);
    set_axis_layer(axes, 0);
    const double y0 = image->dataLimits[2], y1 = image->dataLimits[3];
    if (std::isfinite(y0) && std::isfinite(y1) && y0 != y1) {
        if (y0 < y1) {
            set_axis_ylim(axes, RealPoint{y0, y1});
            set_axis_ydir(axes, 1);
        } else {
            set_axis_ylim(axes, RealPoint{y1, y0});
            set_axis_ydir(axes, 0);
        }
    }
    const double x0 = image->dataLimits[0], x1 = image->dataLimits[1];
    if (std::isfinite(x0) && std::isfinite(x1) && x0 != x1) {
        if (x0 < x1) {
            set_axis_xlim(axes, RealPoint{x0, x1});
            set_axis_xdir(axes, 0);
        } else {
            set_axis_xlim(axes, RealPoint{x1, x0});
            set_axis_xdir(axes, 1);
        }
    }
    set_axis_xlimmode(axes, 0);
    set_axis_ylimmode(axes, 0);
}

} // namespace

void pxImage(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    // 1.
    utInterruptsOff interruptsOff;
    const int data = goSplitPairArgs(nrhs, prhs);
    nxCheckNumArgs(nlhs, 1, data, 0, 3);
    if (data == 2)
        nxErrMsgTxt("Incorrect number of arguments specified");
    if (data == 3 && (!isVector(prhs[0]) || !isVector(prhs[1])))
        nxErrMsgTxt("Image X and Y must be vectors");
    if ((data == 1 || data == 3) && !prhs[data - 1])
        nxErrMsgTxt("Image CData not valid");
    // 2.
    GObject* image = nullptr;
    ObjectHold* hold = nullptr;
    try {
        image = static_cast<GObject*>(image_Create());
        hold = new ObjectHold(image);
        const bool parentGiven =
            goSetCreationPairs(&image, 1, nrhs - data, prhs + data, image_GetParentAxes,
                               reinterpret_cast<void*>(static_cast<intptr_t>(data)), nullptr, nullptr);
        if (parentGiven && data > 0 && hold->object())
            callNewplotOn(image);
        if (!hold->object())
            nxErrMsgTxt("image destroyed during creation");
        // 3.
        if (data == 1 || data == 3) {
            if (data == 3) {
                GO_Set(image, "XData", prhs[0]);
                GO_Set(image, "YData", prhs[1]);
            }
            GO_Set(image, "CData", prhs[data - 1]);
        }
        // 4.
        GObject* axes = imageAxes(image);
        if (data > 0 && axes && get_axis_nextPlot(axes) == 2)
            setUpAxes(image, axes);
        // 5.
        goFinishCreated(image, *hold, nlhs, plhs);
    } catch (...) {
        // 6.
        goDiscardCreated(image, hold, nlhs, plhs);
        delete hold;
        throw;
    }
    delete hold;
}
