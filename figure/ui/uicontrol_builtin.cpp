// The `uicontrol` built-in (pxUicontrol), the forced restacking of frame
// controls to the bottom of their figure, and goControlActivated, which the
// window-system library calls when the user operates a control.
#include <vector>

#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "figure/ui/uicontrol.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_framework.h"
#include "objects/objhold.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/callback_executor.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "platform/wm/window.h"
#include "platform/ws.h"

namespace {

// Brings a new control to life in a fixed order: create it under a hold, apply the property pairs,
// restack it if it is a frame, Transform it, run its CreateFcn and then build the answer. Several
// of these steps can run user callbacks, so the hold is asked again before the control is used
// further. The static switch below decides whether a new frame goes through restackFrame, which
// takes widgets down and relies on pxUicontrol to Transform their controls afterwards. The path
// from the user back into the program is goControlActivated, which runs the Callback property and
// hands activationPre along to update the figure.
bool gForceFramesOnBottom = false;

GObject* defaultParent(void* arg)
{
    // The argument is the figure pxUicontrol was given; null falls back to the root's
    // CurrentFigure.
    if (arg)
        return static_cast<GObject*>(arg);
    return uicontrol_DefaultParent();
}

bool isFrame(GObject* o)
{
    const UicontrolData* d = uicontrolData(o);
    return d && d->style == ucFRAME;
}

// Moves the new frame behind every other child but the frames at the end of
// the list; then every uicontrol before it loses its widget. True when any did.
bool restackFrame(GObject* frame)
{
    GObject* parent = goParentObject(frame);
    if (!parent || !parent->oxi || !frame->oxi)
        return false;
    OXInterface* other = nullptr;
    // Walks back from the end over the trailing frames, the new one included. With children A, B,
    // F1, F2 and F2 new, other becomes B and the order ends as A, B, F2, F1.
    for (OXInterface* c = oxiGetLastChild(parent->oxi); c; c = oxiGetPreviousSibling(c)) {
        if (isFrame(oxiGetObject(c)))
            continue;
        other = c;
        break;
    }
    // The list holds nothing but frames, so there is nothing to move behind.
    if (!other)
        return false;
    oxiRemoveSibling(frame->oxi);
    oxiInsertAfterSibling(frame->oxi, other);
    bool removed = false;
    for (OXInterface* c = oxiGetChildren(parent->oxi); c && c != frame->oxi; c = oxiGetNextSibling(c)) {
        GObject* o = oxiGetObject(c);
        // The widget pointer is cleared together with the widget, so that no stale pointer stays
        // behind. The Transform calls at the end of pxUicontrol attach these controls again.
        if (uicontrolData(o) && get_control_wsd(o)) {
            ws_RemoveControl(o);
            set_control_wsd(o, nullptr);
            removed = true;
        }
    }
    return removed;
}

void activationPre(GObject* control, void*)
{
    GObject* figure = uicontrolFigure(control);
    if (!figure)
        return;
    set_root_CurrentFigureNoRaise(get_root_object(), figure);
    sf_CurrentObject(figure, control->header.handle);
    sf_SelectionType(figure, ws_GetControlSelectionType(control));
}

} // namespace

bool uicontrolForceFramesOnBottom() { return gForceFramesOnBottom; }

void pxSetForceFramesOnBottom(bool on)
{
    if (on)
        nxWarningMsgTxt("enabling the forced restacking of frame uicontrols to bottom\nfor backwards compatibility "
                        "with a bug in previous versions");
    gForceFramesOnBottom = on;
}

void pxUicontrol(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    utInterruptsOff interruptsOff;
    // Counts the arguments before the first pair. With five arguments and one figure handle it is
    // 1, and goSetCreationPairs gets the other four, starting at prhs[1].
    const int positional = goSplitPairArgs(nrhs, prhs);
    nxCheckNumArgs(nlhs, 1, positional, 0, 1);
    GObject* figure = nullptr;
    if (positional == 1) {
        const nxArray* a = prhs[0];
        if (!nxIsNumeric(a) || nxIsChar(a))
            nxErrMsgTxt("Arguments may only include figure handle and param/value pairs");
        // An empty or multi-element array ends as null and gives the same error as a handle that
        // is not a figure.
        figure = nxGetNumberOfElements(a) == 1 ? handle2pointer(nxGetScalar(a)) : nullptr;
        if (!figure || !goIsA(figure, FIGURE_object))
            nxErrMsgTxt("Invalid figure handle");
    }
    auto* control = static_cast<GObject*>(uicontrol_Create());
    ObjectHold hold(control);
    try {
        goSetCreationPairs(&control, 1, nrhs - positional, prhs + positional, defaultParent, figure, nullptr,
                           nullptr);
    } catch (...) {
        hold.deleteQuietly();   // the first error is the one reported
        throw;
    }
    if (!hold.object()) {
        // A callback deleted it while it was made.
        if (nlhs >= 1 && plhs)
            plhs[0] = nxCreateDoubleMatrix(0, 0);
        return;
    }
    // Tested after the pairs are applied, because Style is not known earlier.
    const bool recreate = gForceFramesOnBottom && isFrame(control) && restackFrame(control);
    GO_FreeTransformResult(uicontrol_Transform(control, 0, nullptr));
    if (recreate && hold.object()) {
        // Handles are collected before any Transform, as a Transform may delete controls or change
        // the child list under the loop. Each handle is looked up again before use.
        std::vector<double> before;
        GObject* parent = goParentObject(control);
        for (OXInterface* c = parent && parent->oxi ? oxiGetChildren(parent->oxi) : nullptr; c && c != control->oxi;
             c = oxiGetNextSibling(c))
            if (GObject* o = oxiGetObject(c); uicontrolData(o))
                before.push_back(o->header.handle);
        for (double h : before)
            if (GObject* o = handle2pointer(h))
                GO_FreeTransformResult(uicontrol_Transform(o, 0, nullptr));
    }
    if (hold.object())
        goCallCreateFcn(control);
    // The answer is made last: the Transform of the controls and the CreateFcn
    // may have deleted the new control, and then it is [].
    if (!hold.object()) {
        if (nlhs >= 1 && plhs)
            plhs[0] = nxCreateDoubleMatrix(0, 0);
        return;
    }
    if (nlhs >= 1 && plhs)
        plhs[0] = GObject_to_Matrix(control);
    // Selection handles are not part of the widget, so the window is asked to repaint for them.
    if (ggo_selectionhandles(control) && ggo_visible(control))
        if (GObject* f = uicontrolFigure(control))
            if (WindowRecord* w = gf_window(f))
                wm_CauseExpose(w);
}

void goControlActivated(GObject* control)
{
    UicontrolData* d = uicontrolData(control);
    if (!d)
        return;
    // The reference is taken before the text edit is finished: finishing it may replace the
    // Callback or delete the control, and the callback to run is the one set when the user acted.
    MCallbackReference* reference = GetMCallbackReference(d->callback);
    struct Release {
        MCallbackReference* r;
        ~Release() { DestroyMCallbackReference(r); }
    } release{reference};
    // Copied now, because the control may be gone by the time it is compared below.
    const double handle = control->header.handle;
    if (GObject* figure = uicontrolFigure(control))
        if (WindowRecord* w = gf_window(figure))
            if (void* edit = wm_GetCurrentEdit(w))
                ws_FinishTextEdit(edit);
    // The pointer is used again only if the handle still leads to the same object.
    if (handle2pointer(handle) != control || !reference)
        return;
    goCallCallback(control, MCallbackOfReference(reference), "Callback", activationPre, nullptr, nullptr);
}
