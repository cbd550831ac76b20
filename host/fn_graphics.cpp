// Host functions over the drawing built-ins: the current figure and axes
// (gcf, gca), the callback object (gcbo, gcbf), the default close request
// (closereq) and the preparation of axes for a new plot (newplot). They call
// the registered built-ins (get, set, figure, axes, delete, reset) by name, so
// they work with whatever registered those.
#include "host/fn_util.h"

namespace numora {

namespace {

using Table = std::unordered_map<std::string, HostFn>;

nxArray* call1(Interpreter& in, const char* name, std::vector<nxArray*> args) {
    std::vector<nxArray*> r = in.callFunction(name, args, 1);
    if (r.empty()) nxErrMsgTxt("'%s' returned no value.", name);
    return r[0];
}

nxArray* getProp(Interpreter& in, nxArray* h, const char* prop) {
    return call1(in, "get", {h, mkString(prop)});
}

std::string typeOf(Interpreter& in, nxArray* h) {
    nxArray* t = getProp(in, h, "Type");
    return nxGetClassID(t) == nxCHAR_CLASS ? nxToStdString(t) : "";
}

// The nearest ancestor (or the object itself) of the given type, or null.
nxArray* ancestorOfType(Interpreter& in, nxArray* h, const char* type) {
    for (int guard = 0; guard < 64 && h && !nxIsEmpty(h); ++guard) {
        if (typeOf(in, h) == type) return h;
        h = getProp(in, h, "Parent");
    }
    return nullptr;
}

nxArray* root() { return mkDouble(0); }

nxArray* currentFigure(Interpreter& in) {
    nxArray* f = getProp(in, root(), "CurrentFigure");
    if (nxIsEmpty(f)) f = call1(in, "figure", {});
    return f;
}

nxArray* currentAxes(Interpreter& in, nxArray* fig, bool* created) {
    nxArray* a = getProp(in, fig, "CurrentAxes");
    if (created) *created = false;
    if (nxIsEmpty(a)) {
        a = call1(in, "axes", {mkString("Parent"), fig});
        if (created) *created = true;
    }
    return a;
}

void fnGcf(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 0);
    c.out.push_back(currentFigure(in));
}

void fnGca(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 0);
    c.out.push_back(currentAxes(in, currentFigure(in), nullptr));
}

void fnGcbo(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 0);
    nxArray* h = getProp(in, root(), "CallbackObject");
    c.out.push_back(h);
    if (c.nargout > 1) {
        nxArray* f = nxIsEmpty(h) ? nullptr : ancestorOfType(in, h, "figure");
        c.out.push_back(f ? f : mkEmpty());
    }
}

void fnGcbf(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 0);
    nxArray* h = getProp(in, root(), "CallbackObject");
    nxArray* f = nxIsEmpty(h) ? nullptr : ancestorOfType(in, h, "figure");
    c.out.push_back(f ? f : mkEmpty());
}

// closereq: deletes the figure whose close request is running (the root's
// CallbackObject, else the current figure).
void fnClosereq(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 0);
    nxArray* h = getProp(in, root(), "CallbackObject");
    if (nxIsEmpty(h)) h = getProp(in, root(), "CurrentFigure");
    if (nxIsEmpty(h)) return;
    nxArray* f = ancestorOfType(in, h, "figure");
    in.callFunction("delete", {f ? f : h}, 0);
}

// Applies the axes' NextPlot: add keeps everything; replace deletes the
// children and resets the axes; replacechildren deletes the children. The
// object `keep` (newplot(h): the object being prepared for) is not deleted.
void prepareAxes(Interpreter& in, nxArray* ax, nxArray* keep = nullptr) {
    nxArray* np = getProp(in, ax, "NextPlot");
    std::string mode = nxGetClassID(np) == nxCHAR_CLASS ? nxToStdString(np) : "";
    if (mode == "add") return;
    if (mode != "replace" && mode != "replacechildren") return;
    nxArray* kids = getProp(in, ax, "Children");
    if (keep && nxIsDouble(kids)) {
        const double kept = nxGetScalar(keep);
        const double* h = nxGetPr(kids);
        const size_t n = nxGetNumberOfElements(kids);
        size_t others = 0;
        for (size_t i = 0; i < n; ++i) others += h[i] != kept;
        nxArray* rest = nxCreateDoubleMatrix(others, others ? 1 : 0);
        for (size_t i = 0, k = 0; i < n; ++i)
            if (h[i] != kept) nxGetPr(rest)[k++] = h[i];
        kids = rest;
    }
    if (!nxIsEmpty(kids)) in.callFunction("delete", {kids}, 0);
    if (mode == "replace") in.callFunction("reset", {ax}, 0);
}

void fnNewplot(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 1);
    if (!c.args.empty() && !nxIsEmpty(c.args[0])) {
        nxArray* ax = ancestorOfType(in, c.args[0], "axes");
        if (!ax) nxErrMsgTxt("newplot: the object is not in an axes.");
        prepareAxes(in, ax, typeOf(in, c.args[0]) == "axes" ? nullptr : c.args[0]);
        c.out.push_back(ax);
        return;
    }
    bool created = false;
    nxArray* ax = currentAxes(in, currentFigure(in), &created);
    if (!created) prepareAxes(in, ax);
    c.out.push_back(ax);
}

}  // namespace

void addGraphicsFunctions(Table& t) {
    t["gcf"] = fnGcf;
    t["gca"] = fnGca;
    t["gcbo"] = fnGcbo;
    t["gcbf"] = fnGcbf;
    t["closereq"] = fnClosereq;
    t["newplot"] = fnNewplot;
}

}  // namespace numora
