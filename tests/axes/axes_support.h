// Helpers of the axes tests: a started library per test (the figure tests'
// fixture), the `axes` built-in called as the host calls it, and set and get
// by name through the property engine.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axes/axes.h"
#include "figure/figure_support.h"
#include "include/tqpx_axes.h"
#include "platform/ws.h"

class AxesTest : public FigureTest {};

// `axes(args...)` with one output; the axes made.
inline GObject* callAxes(std::vector<nxArray*> args = {})
{
    nxArray* out[1] = {nullptr};
    pxAxes(1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
    GObject* a = out[0] && !nxIsEmpty(out[0]) ? handle2pointer(nxGetScalar(out[0])) : nullptr;
    nxDestroyArray(out[0]);
    return a;
}

// A 400-by-300 pixel figure with one axes of the factory position, on a 96
// pixels-per-inch screen.
class AxesFigureTest : public AxesTest {
public:
    GObject* figure = nullptr;
    GObject* axes = nullptr;
    void SetUp() override
    {
        AxesTest::SetUp();
        wsSetScreenPixelsPerInchForTest(96);
        figure = callFigure({str("Units"), str("pixels"), str("Position"), num({100, 100, 400, 300})});
        axes = callAxes();
    }
};

inline void setProp(GObject* o, const char* name, nxArray* value)
{
    GO_Set(o, name, value);
    nxDestroyArray(value);
}

// The tick labels an axis holds (from its render data).
inline std::vector<std::string> tickLabels(GObject* axes, int axis)
{
    const NStrings& list = get_axis_ard(axes)->tickLabels[axis];
    std::vector<std::string> texts;
    for (int i = 0; i < list.count; ++i)
        texts.push_back(list.strings[i] ? list.strings[i] : "");
    return texts;
}

// Counts the framework's pre-set and post-set events of some properties of one
// object while it lives (the object's listener data points at it).
struct SetEventCounter {
    int pre = 0;
    int post = 0;
    OXInterface* iface;
    std::vector<PXPropertySetListener*> listeners;
    SetEventCounter(GObject* o, std::vector<const char*> names) : iface(o->oxi)
    {
        oxdSetListenerData(iface, this);
        for (const char* n : names) {
            listeners.push_back(oxdAddPreSetListener(
                iface, n, [](PXInterface*, void* d, void*, int) { ++static_cast<SetEventCounter*>(d)->pre; }));
            listeners.push_back(oxdAddPostSetListener(
                iface, n, [](PXInterface*, void* d, void*, int) { ++static_cast<SetEventCounter*>(d)->post; }));
        }
    }
    ~SetEventCounter()
    {
        for (PXPropertySetListener* l : listeners)
            oxdDeleteListener(l);
        oxdSetListenerData(iface, nullptr);
    }
    SetEventCounter(const SetEventCounter&) = delete;
    SetEventCounter& operator=(const SetEventCounter&) = delete;
};
