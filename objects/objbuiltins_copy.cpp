// The copyobj built-in and the copying of object trees.
//
// copyobj (h, p): pairs the objects of h with the parents of p (a single value
// pairs with every element of the other), checks every pair against the
// parent rules, then copies each object's tree under its parent, marks the
// copy dirty with draw-now on, runs its CreateFcn and shows the window of a
// visible copied figure. Answers the new handles as an N-by-1 value. When a
// step fails, the copies this call made are deleted and the error raised again.
#include <algorithm>
#include <climits>
#include <vector>

#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/forward_calls.h"
#include "objects/objbuiltins.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

// The window of a figure (the display manager's; null while it has none).
WindowRecord* gf_window(GObject* figure);

namespace {

void copyOneProperty(GObject* destination, GObject* source, const PropRecord* record)
{
    if (!record->get || !record->set)
        return;
    if (PropCopyBetweenFcn copy = prop_copy_between_objects(record))
        copy(destination, source, record);
}

// Sets goCopyingValues for a scope.
class CopyingValuesScope {
public:
    CopyingValuesScope() : previous_(goCopyingValues) { goCopyingValues = true; }
    ~CopyingValuesScope() { goCopyingValues = previous_; }
    CopyingValuesScope(const CopyingValuesScope&) = delete;
    CopyingValuesScope& operator=(const CopyingValuesScope&) = delete;

private:
    bool previous_;
};

// The doubles of an argument (a converted temporary when it is not double).
const double* doublesOf(const nxArray* value, size_t* count)
{
    const nxArray* d = nxIsDouble(value) ? value : nxCreateConvertedCopy(value, nxDOUBLE_CLASS);
    *count = nxGetNumberOfElements(d);
    return nxGetPr(d);
}

void deleteCopies(const std::vector<double>& handles)
{
    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        if (GObject* copy = handle2pointer(*it)) {
            goClearDeleteFcnTree(copy);
            oxdDeleteObject(copy);
        }
}

} // namespace

void goCopyProperties(GObject* destination, GObject* source)
{
    goPropertyErrorModeScope silent(0);
    const ClassPropTable* table = source->classTable;
    if (!table)
        return;
    const bool isAxes = AXES_object >= 0 && source->header.classNumber == AXES_object;
    const PropRecord* first[3] = {goClassPropTableFind(table, "Units"), goClassPropTableFind(table, "FontUnits"),
                                  isAxes ? goClassPropTableFind(table, "View") : nullptr};
    for (const PropRecord* r : first)
        if (r && (r->flags & propSETTABLE) && (r->flags & propCOPIED))
            copyOneProperty(destination, source, r);
    for (int i = 0; i < table->count; ++i) {
        const PropRecord* r = table->records[i];
        if (r == first[0] || r == first[1] || r == first[2] || !(r->flags & propCOPIED))
            continue;
        copyOneProperty(destination, source, r);
    }
}

GObject* goCopyObjectTree(GObject* source, GObject* parent)
{
    void* made = utCreateTQObject(source->header.classNumber);
    if (!made)
        nxErrMsgTxt("Objects of class %s can not be copied", goClassName(source));
    GObject* copy = asGObject(made);
    try {
        goCopyDefaults(source->defaults, copy->defaults);
        {
            CopyingValuesScope copying;
            goCopyProperties(copy, source);
        }
        if (PropRecord* parentRecord = copy->classTable ? goClassPropTableFind(copy->classTable, "Parent") : nullptr)
            goSetDoubleProp(parentRecord, copy, parent->header.handle);
        else
            goSetParent(copy, parent);
        oxiActivate(copy->oxi);
        const bool isAxes = AXES_object >= 0 && source->header.classNumber == AXES_object;
        for (OXInterface* c = oxiGetLastChild(source->oxi); c; c = oxiGetPreviousSibling(c)) {
            GObject* child = oxiGetObject(c);
            if (!child || oxiIsDestroyed(c) || !ggo_Serializable(child))
                continue;
            GObject* childCopy = goCopyObjectTree(child, copy);
            if (isAxes) {
                const int label = axes_label_index(source, child);
                if (label >= 0)
                    set_axis_label_of_parent(copy, label, childCopy);
            }
        }
    } catch (...) {
        goClearDeleteFcnTree(copy);
        oxdDeleteObject(copy);
        throw;
    }
    return copy;
}

void pxCopyobj(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 2, 2);
    utInterruptsOff interruptsOff;
    size_t nh = 0, np = 0;
    const double* h = doublesOf(prhs[0], &nh);
    const double* p = doublesOf(prhs[1], &np);
    if (nh == 0 || np == 0) {
        if (nlhs > 0)
            plhs[0] = nxCreateDoubleMatrix(0, 0);
        return;
    }
    if (nh != np && nh != 1 && np != 1)
        nxErrMsgTxt("Matrix sizes must match when both arguments are not scalar");
    std::vector<GObject*> children(nh), parents(np);
    for (size_t i = 0; i < nh; ++i)
        if (!(children[i] = handle2pointer(h[i])))
            nxErrMsgTxt("Invalid handle");
    for (size_t i = 0; i < np; ++i)
        if (!(parents[i] = handle2pointer(p[i])))
            nxErrMsgTxt("Invalid handle");
    const size_t count = std::max(nh, np);
    auto childAt = [&](size_t k) { return nh == 1 ? size_t{0} : k; };
    auto parentAt = [&](size_t k) { return np == 1 ? size_t{0} : k; };
    for (size_t k = 0; k < count; ++k) {
        GObject* child = children[childAt(k)];
        GObject* parent = parents[parentAt(k)];
        if (!goCanBeParent(child, parent))
            nxErrMsgTxt("Object %s[%d] can not be a child of parent %s[%d]", goClassName(child),
                        static_cast<int>(std::min<size_t>(childAt(k) + 1, INT_MAX)), goClassName(parent),
                        static_cast<int>(std::min<size_t>(parentAt(k) + 1, INT_MAX)));
    }
    std::vector<double> made;
    made.reserve(count);
    try {
        for (size_t k = 0; k < count; ++k) {
            // A callback of an earlier copy may have deleted a source or a parent
            // (a deleted handle never resolves again).
            GObject* child = handle2pointer(h[childAt(k)]);
            GObject* parent = handle2pointer(p[parentAt(k)]);
            if (!child || !parent)
                nxErrMsgTxt("Invalid handle");
            GObject* copy = goCopyObjectTree(child, parent);
            const double handle = copy->header.handle;
            made.push_back(handle);
            goSetDrawNow(true);
            GO_MarkDirty(copy, 1);
            goSetDrawNow(false);
            ObjectHold hold(copy);
            goCallCreateFcn(copy);
            copy = hold.object();   // null when its CreateFcn deleted it
            if (copy && FIGURE_object >= 0 && copy->header.classNumber == FIGURE_object && ggo_visible(copy))
                if (WindowRecord* window = gf_window(copy))
                    wm_ShowWindow(window);
        }
    } catch (...) {
        deleteCopies(made);
        throw;
    }
    plhs[0] = Handles_to_Matrix(made.data(), made.size());
}
