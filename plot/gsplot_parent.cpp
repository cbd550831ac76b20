// The parent step shared by the worker's object forms (lines, patches and the
// patches of fill): the first object of the call parses the pairs, the Parent
// pairs are taken out (the last one wins), and the parent axes with its colour
// and line-style orders is fixed for the whole call. Also the steps every new
// object of those forms shares: the axes' defaults, and the pairs, Parent and
// activation at the end.
#include <map>

#include "axes/axes_accessors.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/defaults.h"
#include "objects/propengine.h"
#include "objects/valuetypes.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "plot/gsplot_highlevel.h"
#include "plot/gsplotfcn.h"

namespace {

// Per class: the persisted reference to "parent" and the 1-by-1 persistent
// Parent value array, both kept for the process.
struct ClassParent {
    PropRef* ref = nullptr;
    nxArray* value = nullptr;
};
// Never destroyed: the persistent values stay reachable until the process ends.
std::map<int32_t, ClassParent>& parents()
{
    static auto* table = new std::map<int32_t, ClassParent>;
    return *table;
}

bool isParentRef(const PropRef* ref, const PropRef* parent)
{
    return ref && parent && ref->kind == propRefCLASS && ref->record == parent->record;
}

// The axes a Parent value names, or null.
GObject* axesOf(const nxArray* value)
{
    GObject* o = nullptr;
    if (nxIsDouble(value) && nxGetNumberOfElements(value) == 1 && !nxIsComplex(value))
        o = handle2pointer(nxGetScalar(value));
    else if (nxIsA(value, "handle"))
        o = oxdHandleObjectToGObject(value);
    return o && goIsA(o, AXES_object) ? o : nullptr;
}

} // namespace

PropRef* gsPlotParentRef(GObject* object, int32_t classNumber)
{
    ClassParent& c = parents()[classNumber];
    if (!c.ref) {
        PropRef* ref = nullptr;
        HO_FindProperty(object, "parent", &ref);
        propRefPersist(ref);
        c.ref = ref;
    }
    return c.ref;
}

void gsPlotTakeParent(GsPlotCall* call, GObject* first, int32_t classNumber, const char* className)
{
    PropRef* parentRef = gsPlotParentRef(first, classNumber);
    call->parsed = static_cast<goParsedPairs*>(nxCalloc(1, sizeof(goParsedPairs)));
    *call->parsed = goParsePairArgs(&first, 1, call->pairs, call->pairCount);
    goParsedPairs* p = call->parsed;
    const nxArray* parentValue = nullptr;
    int kept = 0;
    for (int k = 0; k < p->pairCount; ++k) {
        if (isParentRef(p->refs[k], parentRef)) {
            propRefRelease(p->refs[k]);
            parentValue = p->values[k];
            continue;
        }
        p->refs[kept] = p->refs[k];
        p->values[kept] = p->values[k];
        ++kept;
    }
    p->pairCount = kept;
    if (!parentValue) {
        call->axes = gsPlotParentAxes(call->isLowLevel);
        ClassParent& c = parents()[classNumber];
        if (!c.value) {
            c.value = nxCreateDoubleMatrix(1, 1);
            nxSetArrayScope(c.value, 0);
        }
        nxGetPr(c.value)[0] = hoGetHandle(call->axes);
        parentValue = c.value;
    } else {
        call->axes = axesOf(parentValue);
        if (!call->axes) {
            goPropertyErrorClass("Bad value for", classNumber, "Parent");
            // Raised also while property errors are silent: there is no parent.
            nxErrMsgTxt("Bad value for %s property: 'Parent'", className);
        }
        gsPlotPrepareNamedParent(call, className);
    }
    call->parentValue = parentValue;
    call->axesHold = std::make_unique<ObjectHold>(call->axes);
    call->colorOrder = copy_NColorPtr(get_axis_colorOrder(call->axes));
    call->lineStyleOrder = copy_LineStyles(get_axis_lineStyleOrder(call->axes));
    call->parentTaken = true;
}

void gsPlotTakeOrCheckParent(GsPlotCall* call, GObject* object, int32_t classNumber, const char* className)
{
    if (!call->parentTaken)
        gsPlotTakeParent(call, object, classNumber, className);
    else if (!call->axesHold->object())
        nxErrMsgTxt("Parent axes destroyed during %s creation", className);
}

void gsPlotApplyAxesDefaults(GsPlotCall* call, GObject* object)
{
    goAllocSetMask(object, goMODE_CREATE);
    try {
        goApplyDefaultsList(object, call->axes->defaults);
    } catch (...) {
        goFreeSetMask(object);
        throw;
    }
    goFreeSetMask(object);
}

void gsPlotFinishObject(GsPlotCall* call, GsPlotMade* made, GObject* object, int32_t classNumber)
{
    GObject* const one[1] = {object};
    goSetObjectsPairs(one, call->parsed);
    if (!made->at(made->size() - 1))
        return;
    HO_SetProperty(object, gsPlotParentRef(object, classNumber), call->parentValue);
    if (made->at(made->size() - 1))
        oxiActivate(object->oxi);
}
