// waitfor through its gateway: the wait ends through a change or a deletion
// made by a callback of the window-event pump (the commit hook that runs on
// every pass of event processing), never by sleeping.
#include "builtins_support.h"

#include "objects/callback_executor.h"
#include "objects/commonprops.h"
#include "platform/ws.h"

using namespace bitest;

namespace {

// The test's callback: runs on every pass of the event pump and acts on its
// nth run. The library's own hook runs before it.
struct PumpCallback {
    // The pump takes a plain function pointer without any context, so the callback's state is
    // static and reached through these functions. One PumpCallback may exist at a time; a second
    // would overwrite the first one's state.
    static std::function<void()>& action()
    {
        static std::function<void()> a;
        return a;
    }
    static int& runs()
    {
        static int n = 0;
        return n;
    }
    static int& actAt()
    {
        static int n = 0;
        return n;
    }
    static wsCommitHook& previous()
    {
        static wsCommitHook p = nullptr;
        return p;
    }
    // The previous hook runs on every pass. The action runs when the count equals actAt, so it
    // fires once unless it moves actAt forward itself.
    static void hook()
    {
        if (previous())
            previous()();
        if (++runs() == actAt() && action())
            action()();
    }
    // The state is set before the hook is installed, so the first pass already sees a zero count
    // and the right action.
    PumpCallback(int at, std::function<void()> a)
    {
        runs() = 0;
        actAt() = at;
        action() = std::move(a);
        previous() = ws_SetCommitHook(hook);
    }
    // The previous hook goes back first, then the action is dropped, since it may hold references
    // to locals of the test.
    ~PumpCallback()
    {
        ws_SetCommitHook(previous());
        action() = nullptr;
    }
};

} // namespace

TEST(BuiltinsWaitfor, EndsWhenTheObjectIsDeleted)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    const double h = a->header.handle;
    // The callback holds the number and looks the object up when it runs. Acting on pass 3 shows
    // that the wait lasts through two passes in which nothing happens.
    PumpCallback callback(3, [h] { oxdDeleteObject(handle2pointer(h)); });
    { Call c(pxWaitfor, 0, {num(h)}); }
    EXPECT_EQ(PumpCallback::runs(), 3);
    EXPECT_EQ(handle2pointer(h), nullptr);
}

TEST(BuiltinsWaitfor, EndsAtTheFirstChange)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    const double h = a->header.handle;
    // The new value is set from inside the pump. The count of 2 below shows that no further pass
    // follows the change.
    PumpCallback callback(2, [h] { GO_Set(handle2pointer(h), "Width", nxCreateDoubleScalar(4)); });
    { Call c(pxWaitfor, 0, {num(h), str("Width")}); }
    EXPECT_EQ(PumpCallback::runs(), 2);
    EXPECT_EQ(dataOf(a)->width, 4);
    oxdDeleteObject(a);
}

TEST(BuiltinsWaitfor, EndsWhenTheValueIsReached)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    const double h = a->header.handle;
    // The first change is not the value waited for; the second is.
    PumpCallback callback(1, nullptr);
    // Each run moves actAt to the next pass, so the action fires every time. Runs 1 and 2 set
    // "circle", which does not end the wait; run 3 sets "square" and does, leaving shape at 1 and
    // the count at 3.
    PumpCallback::action() = [h] {
        GO_Set(handle2pointer(h), "Shape", nxCreateString(PumpCallback::runs() < 3 ? "circle" : "square"));
        PumpCallback::actAt() = PumpCallback::runs() + 1;
    };
    dataOf(a)->shape = 0;
    dataOf(a)->width = 1;
    { Call c(pxWaitfor, 0, {num(h), str("Shape"), str("square")}); }
    EXPECT_EQ(dataOf(a)->shape, 1);
    EXPECT_EQ(PumpCallback::runs(), 3);
    oxdDeleteObject(a);
}

TEST(BuiltinsWaitfor, ReturnsAtOnceWhenTheValueHolds)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    // There is no action to run; the hook is installed only to count passes. A new gizmo already
    // has width 0.5, so the value must be compared before the first pass and the count stays 0.
    PumpCallback callback(1, nullptr);
    { Call c(pxWaitfor, 0, {hrow({a}), str("Width"), num(0.5)}); }
    EXPECT_EQ(PumpCallback::runs(), 0);
    oxdDeleteObject(a);
}

TEST(BuiltinsWaitfor, CallbacksMayInterruptWhileWaiting)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    const double h = a->header.handle;
    // It starts as true so that only the callback, running during the wait, can make it false.
    bool busyInside = true;
    PumpCallback callback(1, [&] {
        busyInside = goNonInterruptibleCallbackRunning;
        oxdDeleteObject(handle2pointer(h));
    });
    goSetCallbackBusy(true);
    { Call c(pxWaitfor, 0, {num(h)}); }
    EXPECT_FALSE(busyInside);
    // goSetCallbackBusy returns the earlier value, so this one call checks that waitfor put the
    // flag back and also clears it for later tests.
    EXPECT_TRUE(goSetCallbackBusy(false)) << "the non-interruptible byte is restored";
}

TEST(BuiltinsWaitfor, AnInterruptEndsTheWait)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    PumpCallback callback(2, [] { utRaiseInterrupt(); });
    const bool before = utSetInterruptEnabled(true);
    // The interrupt raised on pass 2 ends the wait as an error. The object itself is untouched,
    // and the busy flag is off again.
    EXPECT_EQ(callError(pxWaitfor, 0, {hrow({a})}), utInterruptMessage());
    utSetInterruptEnabled(before);
    EXPECT_NE(handle2pointer(a->header.handle), nullptr);
    EXPECT_FALSE(goSetCallbackBusy(false));
    oxdDeleteObject(a);
}

TEST(BuiltinsWaitfor, Errors)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    // The count before any call is the baseline. A waitfor that fails must give back whatever hold
    // it took on the object, so the count has to match at the end.
    const int holds = oxiGetReferenceCount(a->oxi);
    const double gone = [] {
        GObject* g = makeGizmo();
        const double hg = g->header.handle;
        oxdDeleteObject(g);
        return hg;
    }();
    EXPECT_EQ(callError(pxWaitfor, 0, {num(gone)}), "Invalid object handle");
    // Two handles get the same message as a deleted one, while text, which is no handle at all,
    // gets its own.
    EXPECT_EQ(callError(pxWaitfor, 0, {hrow({a, a})}), "Invalid object handle");
    EXPECT_EQ(callError(pxWaitfor, 0, {str("x")}), "Value must be a handle");
    EXPECT_EQ(callError(pxWaitfor, 0, {hrow({a}), str("Nope")}), "Invalid property");
    EXPECT_EQ(callError(pxWaitfor, 0, {hrow({a}), num(1)}), "Invalid property");
    EXPECT_EQ(callError(pxWaitfor, 0, {}), nxGetNumberedMessage(15));
    EXPECT_EQ(callError(pxWaitfor, 0, {hrow({a}), str("Width"), num(1), num(2)}), nxGetNumberedMessage(2));
    EXPECT_EQ(callError(pxWaitfor, 1, {hrow({a})}), nxGetNumberedMessage(1));
    EXPECT_FALSE(goSetCallbackBusy(false)) << "restored after each error";
    EXPECT_EQ(oxiGetReferenceCount(a->oxi), holds) << "the hold is released after each error";
    oxdDeleteObject(a);
}

TEST(BuiltinsWaitfor, EndsAtTheFirstChangeOfVisible)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    const double h = a->header.handle;
    // Visible is read back through ggo_visible, not from the gizmo's own data, so this covers a
    // change to a property that the other waits do not touch.
    PumpCallback callback(2, [h] { GO_Set(handle2pointer(h), "Visible", nxCreateString("off")); });
    { Call c(pxWaitfor, 0, {num(h), str("Visible")}); }
    EXPECT_EQ(PumpCallback::runs(), 2);
    EXPECT_FALSE(ggo_visible(a));
    oxdDeleteObject(a);
}
