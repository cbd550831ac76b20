/*
 * Ends an object-making built-in: goFinishCreated completes a success, writing the handle before
 * the drawing and the CreateFcn, while goDiscardCreated undoes the work when an error is leaving.
 */
#include "objects/creation_steps.h"

#include "include/tqpx_framework.h"
#include "include/tqpx_objects.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "objects/propengine.h"

void goFinishCreated(GObject* made, const ObjectHold& hold, int nlhs, nxArray* plhs[])
{
    if (nlhs >= 1 && plhs)
        plhs[0] = GObject_to_Matrix(made);
    const bool drawNow = goDrawNowIsOn();
    goSetDrawNow(true);
    GO_MarkDirty(made, 1);
    goSetDrawNow(drawNow);
    goCallCreateFcn(made);
    // A CreateFcn may delete the object, which empties the hold; the handle already written is
    // then destroyed before [] replaces it.
    if (!hold.object() && nlhs >= 1 && plhs) {
        nxDestroyArray(plhs[0]);
        plhs[0] = nxCreateDoubleMatrix(0, 0);
    }
}

void goDiscardCreated(GObject* made, const ObjectHold* hold, int nlhs, nxArray* plhs[])
{
    if (hold) {
        hold->deleteQuietly();
    } else if (made) {
        try {
            oxdDeleteObject(made);
        } catch (...) {
            // The first error is the one reported.
        }
    }
    if (nlhs >= 1 && plhs) {
        nxDestroyArray(plhs[0]);
        plhs[0] = nullptr;
    }
}
