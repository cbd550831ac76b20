// The common ends of the object-making built-ins (`rectangle`, `image`,
// `light`, `surface`): the answer, the first drawing and the CreateFcn after a
// successful creation, and the clean-up after a failed one.
#pragma once

#include "platform/nx.h"

struct GObject;
class ObjectHold;

// After the object's properties are set: the handle as the answer (when one
// is asked for), the object drawn at once (marked dirty under draw-now), then
// its CreateFcn; the answer becomes [] when the CreateFcn deleted it.
void goFinishCreated(GObject* made, const ObjectHold& hold, int nlhs, nxArray* plhs[]);

// While an error leaves the built-in: the object made (still alive through
// hold, or `made` when no hold was taken yet) is deleted, an error of that
// deletion swallowed (the first error is the one reported), and an answer
// already written is dropped.
void goDiscardCreated(GObject* made, const ObjectHold* hold, int nlhs, nxArray* plhs[]);
