// FigureConnectedListener on a figure with a window: the first connection
// shows a visible figure's window (and hides an invisible one's); later
// connections do nothing.
#include <gtest/gtest.h>

#include "figure/displaymgr.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/gobject.h"
#include "objects/propengine.h"
#include "platform/wm/window.h"

namespace {

class BridgeFigureConnected : public ::testing::Test {
protected:
    void SetUp() override
    {
        pxInitialize();
        context_ = new nxCallContext;
    }
    void TearDown() override
    {
        // Teardown runs SetUp backwards: the context goes first, then windows the tests left open,
        // then the library itself.
        delete context_;
        pxCloseAllWindows();
        pxTerminate();
    }
    static GObject* figure()
    {
        nxArray* out[1] = {nullptr};
        // One output and no inputs make a default figure. The output is a handle, which
        // handle2pointer turns into the object.
        pxFigure(1, out, 0, nullptr);
        return handle2pointer(nxGetScalar(out[0]));
    }

private:
    nxCallContext* context_ = nullptr;
};

TEST_F(BridgeFigureConnected, FirstConnectionShowsAVisibleFigureOnce)
{
    GObject* f = figure();
    ASSERT_NE(f, nullptr);
    WindowRecord* w = gf_window(f);
    ASSERT_NE(w, nullptr);
    // A new figure's window may already be showing, so it is hidden first. Only the listener can
    // then account for it being visible.
    wm_HideWindow(w);
    ASSERT_FALSE(wm_IsWindowVisible(w));
    FigureConnectedListener::attach(f->oxi);
    f->oxi->notifyChildAddedAndParentChanged();
    EXPECT_TRUE(wm_IsWindowVisible(w));
    EXPECT_EQ(FigureConnectedListener::liveCount(), 0);
    // Hiding the window by hand again makes a second action visible: a listener still at work
    // would show it once more.
    wm_HideWindow(w);
    f->oxi->notifyChildAddedAndParentChanged();
    EXPECT_FALSE(wm_IsWindowVisible(w));   // acts once
}

TEST_F(BridgeFigureConnected, FirstConnectionHidesAnInvisibleFigure)
{
    GObject* f = figure();
    ASSERT_NE(f, nullptr);
    GO_Set(f, "Visible", nxCreateString("off"));
    WindowRecord* w = gf_window(f);
    ASSERT_NE(w, nullptr);
    // The window is shown against the property, so finding it hidden afterwards proves that the
    // listener followed Visible.
    wm_ShowWindow(w);
    FigureConnectedListener::attach(f->oxi);
    f->oxi->notifyChildAddedAndParentChanged();
    EXPECT_FALSE(wm_IsWindowVisible(w));
}

} // namespace
