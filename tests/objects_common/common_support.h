// Helpers of the common-property and defaults tests: a root per test case,
// trees of bare objects linked the way re-parenting links them, property
// access by name through the engine, and exact host error texts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_errors.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/commonprops.h"
#include "objects/defaults.h"
#include "objects/gobject.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/ut.h"

// The root made for one test case and shut down after it; every host array
// made in the case is a temporary of the case's call context.
class CommonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pxInitialize();
        context_ = new nxCallContext;
    }
    void TearDown() override
    {
        delete context_;
        pxTerminate();
    }
    GObject* root() { return get_root_object(); }

private:
    nxCallContext* context_ = nullptr;
};

// A live object of the class, re-parented under parent (defaults linked).
inline GObject* make(int32_t classNumber, GObject* parent)
{
    auto* o = static_cast<GObject*>(utCreateTQObject(classNumber));
    if (parent)
        goSetParent(o, parent);
    oxiActivate(o->oxi);
    return o;
}

inline nxArray* str(const char* s) { return nxCreateString(s); }
inline nxArray* num(double v) { return nxCreateDoubleScalar(v); }
inline nxArray* nums(std::initializer_list<double> v)
{
    nxArray* a = nxCreateDoubleMatrix(v.size(), 1);
    double* p = nxGetPr(a);
    for (double d : v)
        *p++ = d;
    return a;
}
inline nxArray* empty() { return nxCreateDoubleMatrix(0, 0); }

// A property's value as text (char values) or "<n numbers>" otherwise.
inline std::string text(const nxArray* a)
{
    if (!a)
        return "(null)";
    if (nxIsChar(a)) {
        char* s = nxArrayToString(a);
        std::string t = s ? s : "";
        nxFree(s);
        return t;
    }
    return "(not text)";
}
inline std::string getText(GObject* o, const char* name) { return text(GO_Get(o, name)); }

// The numbers of a double value, in element order.
inline std::vector<double> values(const nxArray* a)
{
    std::vector<double> v;
    if (a && nxIsDouble(a))
        for (size_t i = 0; i < nxGetNumberOfElements(a); ++i)
            v.push_back(nxGetPr(a)[i]);
    return v;
}
inline std::vector<double> getValues(GObject* o, const char* name) { return values(GO_Get(o, name)); }
inline double h(const GObject* o) { return o->header.handle; }

// The children of an object in sibling order (first child first), all of them.
inline std::vector<double> ringOrder(const GObject* o)
{
    std::vector<double> v;
    for (OXInterface* c = ggo_children(o); c; c = oxiGetNextSibling(c))
        v.push_back(oxiGetObject(c)->header.handle);
    return v;
}
