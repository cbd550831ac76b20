// waitfor against real window event processing: waits ended by a property
// change, by the object's deletion, and by a callback posted from a timer,
// each made while waitfor processes events.
#include <gtest/gtest.h>

#include <QTimer>
#include <string>

#include "figure/figure.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/propengine.h"
#include "platform/nuj.h"
#include "platform/nx.h"
#include "platform/wm/callback.h"
#include "platform/ws.h"

namespace {

// String callbacks do nothing unless a test installs its own host.
void evalString(const char*) {}

class WindowsWaitfor : public ::testing::Test {
protected:
    void SetUp() override
    {
        nujHostHooks hooks{};
        hooks.evalString = evalString;
        nujSetHostHooks(&hooks);
        pxInitialize();
        nxArray* out[1] = {nullptr};
        pxFigure(1, out, 0, nullptr);
        figure = handle2pointer(nxGetScalar(out[0]));
        handle = figure->header.handle;
        nxDestroyArray(out[0]);
        ws_ProcessPendingEvents(-1);
    }
    void TearDown() override
    {
        pxCloseAllWindows();
        pxTerminate();
    }
    void waitfor(int nrhs, const char* name = nullptr, const char* value = nullptr)
    {
        nxArray* in[3] = {nxCreateDoubleScalar(handle), name ? nxCreateString(name) : nullptr,
                          value ? nxCreateString(value) : nullptr};
        pxWaitfor(0, nullptr, nrhs, in);
        for (nxArray* a : in)
            nxDestroyArray(a);
    }
    GObject* figure = nullptr;
    double handle = 0.0;
};

TEST_F(WindowsWaitfor, EndsWhenThePropertyChanges)
{
    QTimer::singleShot(30, [this] {
        nxArray* v = nxCreateString("changed");
        GO_Set(figure, "Name", v);
        nxDestroyArray(v);
    });
    waitfor(2, "Name");
    EXPECT_EQ(std::string(figureData(figure)->name ? figureData(figure)->name : ""), "changed");
}

TEST_F(WindowsWaitfor, EndsWhenThePropertyTakesTheValue)
{
    QTimer::singleShot(20, [this] {
        nxArray* v = nxCreateString("first");
        GO_Set(figure, "Name", v);
        nxDestroyArray(v);
    });
    QTimer::singleShot(60, [this] {
        nxArray* v = nxCreateString("done");
        GO_Set(figure, "Name", v);
        nxDestroyArray(v);
    });
    waitfor(3, "Name", "done");
    EXPECT_STREQ(figureData(figure)->name, "done");
}

TEST_F(WindowsWaitfor, EndsWhenTheObjectIsDeleted)
{
    QTimer::singleShot(30, [this] {
        if (GObject* f = handle2pointer(handle))
            oxdDeleteObject(f);
    });
    waitfor(1);
    EXPECT_EQ(handle2pointer(handle), nullptr);
    EXPECT_EQ(wmNativeWindowCount(), 0);
}

TEST_F(WindowsWaitfor, EndsThroughACallbackPostedFromATimer)
{
    // The timer asks the window to close; the close request's callback
    // deletes the figure, which ends the wait.
    nxArray* v = nxCreateString("closereq-by-test");
    GO_Set(figure, "CloseRequestFcn", v);
    nxDestroyArray(v);
    nujHostHooks hooks{};
    hooks.evalString = [](const char* code) {
        if (std::string(code) == "closereq-by-test") {
            MCallbackGetCallbackObjectFcn get = MCallbackGetCallbackObjectFcnRegistered();
            nxArray* who = get ? get() : nullptr;
            GObject* o = who ? handle2pointer(nxGetScalar(who)) : nullptr;
            nxDestroyArray(who);
            if (o)
                oxdDeleteObject(o);
        }
    };
    nujSetHostHooks(&hooks);
    WindowRecord* w = gf_window(figure);
    QTimer::singleShot(30, [w] { wmPostCloseRequestForTest(w); });
    waitfor(1);
    EXPECT_EQ(handle2pointer(handle), nullptr);
}

} // namespace
