// The callback executor: BusyAction cancel and queue while a non-interruptible
// callback runs, arrival order, pre-functions of empty callbacks, queued calls
// of deleted objects, error reports that do not propagate, debugger quits and
// interrupts leaving nested callbacks, data ownership and the restored state.
//
// Callbacks are host strings; the recording host (recording_host.h) runs the
// test's C++ code for each, so that a "callback" can raise, nest other events,
// delete objects or set the debugger's quit flag.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/callback_executor.h"
#include "objects/gobject.h"
#include "platform/sv.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"
#include "recording_host.h"

namespace {

// Everything the test's pre-functions, post-functions and callbacks did.
std::vector<std::string> events;
// What each callback text does when the host evaluates it.
std::map<std::string, std::function<void()>> scripts;
// Collects what the error sink receives. The fixture empties it for each of its tests;
// MessagesByResult runs outside the fixture and empties it itself before each case.
std::string printed;

// Appends, so that a message and the "Error while evaluating" line after it compare as one string,
// however many calls deliver them.
void printSink(const char* text) { printed += text; }

// The caller's data: a tag, checked and freed by the post-function.
struct Data {
    std::string tag;
};

// Made with new, so it has to travel with post, which deletes it. Calls without a post-function
// pass utMalloc memory instead, because the executor then frees the data with utFree.
Data* data(const char* tag) { return new Data{tag}; }

// Adds an extra event when interrupts are enabled. Each test using it compares the whole event
// list, so a pre-function run with interrupts on fails that comparison.
void pre(GObject*, void* d) {
    events.push_back("pre " + static_cast<Data*>(d)->tag);
    if (utIsInterruptEnabled()) events.push_back("interrupts on in pre!");
}

// A null object means the object was deleted before its post-function ran. The tag is copied into
// the event before the record is freed, so the recorded text outlives the data.
void post(GObject* object, void* d) {
    auto* record = static_cast<Data*>(d);
    events.push_back("post " + record->tag + (object ? "" : " (gone)"));
    delete record;
}

// Connects the host to the scripts and owns the objects and callbacks a test makes. The tests
// mostly compare the complete event list, so an extra, lost or misplaced step is noticed.
class CallbacksExecutor : public ::testing::Test {
protected:
    void SetUp() override {
        testhost::install();
        // The run is logged before the script starts, so events nested inside a callback appear
        // after its "run" entry.
        testhost::onCall() = [](const testhost::Call& call) {
            events.push_back("run " + call.target);
            // A text without a script is only logged. Using operator[] here would insert an empty
            // std::function, and calling that throws std::bad_function_call.
            auto it = scripts.find(call.target);
            if (it != scripts.end()) it->second();
        };
        events.clear();
        scripts.clear();
        printed.clear();
        previousSink_ = utSetErrorPrintSink(printSink);
        context_ = new nxCallContext;
    }
    void TearDown() override {
        // Callbacks stay owned by the fixture and live until here, so a call that was queued and
        // drained much later still has its callback.
        for (MCallback* cb : callbacks_) DestroyMCallback(cb);
        // Goes through the handle because several tests delete their objects themselves. A handle
        // that no longer resolves gives null and is skipped, which avoids a second delete.
        for (double h : handles_)
            if (GObject* live = handle2pointer(h)) HO_Delete(live);
        delete context_;
        utSetErrorPrintSink(previousSink_);
        // These switches are global and outlive a test. They are reset here so that a test ending
        // early cannot pass a quit flag, an interrupt or runtime mode on to the next one.
        inSetDbquit(false);
        utClearInterrupt();
        svSetRuntimeMode(false);
        // Holds after every fixture test: nothing is nested, nothing is marked busy and the queue
        // is empty. A test that leaves a queued call behind fails here.
        EXPECT_EQ(goCallbackNestingCount, 0);
        EXPECT_FALSE(goNonInterruptibleCallbackRunning);
        EXPECT_EQ(goDequeueCallback(), nullptr);
    }

    // A figure (bare until the figure's own module lands).
    GObject* figure(bool interruptible = true, int32_t busyAction = goBUSY_QUEUE) {
        // FIGURE_object is negative until the class is registered, and the next line needs a real
        // class number. The throwaway object is made just for that, and later calls skip it.
        if (FIGURE_object < 0) HO_Delete(newGObject());   // the first construction registers
        auto* object = static_cast<GObject*>(utCreateTQObject(FIGURE_object));
        object->interruptible = interruptible ? 1 : 0;
        object->busyAction = busyAction;
        // The handle is stored instead of the pointer, so TearDown can tell whether the object
        // still exists.
        handles_.push_back(hoGetHandle(object));
        return object;
    }
    MCallback* callback(const char* code) {
        callbacks_.push_back(StringToMCallback(code));
        return callbacks_.back();
    }

private:
    std::vector<double> handles_;
    std::vector<MCallback*> callbacks_;
    nxCallContext* context_ = nullptr;
    utPrintSink previousSink_ = nullptr;
};

using Events = std::vector<std::string>;

}  // namespace

// Post runs even though nothing nested or failed, and interrupts, which are off during the
// pre-function, are on again once the call returns.
TEST_F(CallbacksExecutor, RunsPreFunctionThenCallbackThenPostFunction) {
    GObject* f = figure();
    goCallCallback(f, callback("cb"), "ButtonDownFcn", pre, data("a"), post);
    EXPECT_EQ(events, (Events{"pre a", "run cb", "post a"}));
    EXPECT_TRUE(utIsInterruptEnabled());
    EXPECT_EQ(printed, "");
}

// The two callback forms differ: a string is evaluated as text, while a function handle is called
// with two arguments, the object's handle and an empty event.
TEST_F(CallbacksExecutor, CallbackGetsTheObjectAndAnEmptyEvent) {
    GObject* f = figure();
    goCallCallback(f, callback("cb"), "ButtonDownFcn", nullptr, nullptr, nullptr);
    ASSERT_EQ(testhost::calls().size(), 1u);
    ASSERT_EQ(testhost::calls()[0].how, "eval");
    // Made here and not through callback(), so the test destroys it itself.
    MCallback* h = MatrixToMCallback(testhost::makeHandle("f"));
    goCallCallback(f, h, "ButtonDownFcn", nullptr, nullptr, nullptr);
    DestroyMCallback(h);
    ASSERT_EQ(testhost::calls().size(), 2u);
    const auto& args = testhost::calls()[1].args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], "[]");
    char handle[32];
    std::snprintf(handle, sizeof handle, "%g", hoGetHandle(f));
    // Two recorded forms are accepted: the text <handle>, or the handle's number as %g prints it.
    if (args[0] != "<handle>") EXPECT_EQ(args[0], handle);
}

// The running object's interruptible flag and the arriving object's busyAction decide together.
// Here "b" loses its pre-function and callback, but its post-function still runs at once, before
// "first goes on", so the data is freed.
TEST_F(CallbacksExecutor, CancelDropsPreFunctionAndCallbackWhileNonInterruptibleRuns) {
    GObject* busy = figure(false);
    GObject* clicked = figure(true, goBUSY_CANCEL);
    MCallback* second = callback("second");
    scripts["first"] = [&] {
        goCallCallback(clicked, second, "ButtonDownFcn", pre, data("b"), post);
        events.push_back("first goes on");
    };
    goCallCallback(busy, callback("first"), "ButtonDownFcn", pre, data("a"), post);
    EXPECT_EQ(events, (Events{"pre a", "run first", "post b", "first goes on", "post a"}));
}

// Nothing queued starts before the running callback's own post-function: "post a" comes ahead of
// "pre 1". Each queued call then completes its pre, run and post steps before the next one starts.
TEST_F(CallbacksExecutor, QueueRunsPreFunctionsAndCallbacksLaterInArrivalOrder) {
    GObject* busy = figure(false);
    GObject* one = figure(true, goBUSY_QUEUE);
    // Not interruptible itself, which must not disturb the drain: the third call still follows
    // after "post 2".
    GObject* two = figure(false, goBUSY_QUEUE);
    scripts["first"] = [&] {
        goCallCallback(one, callback("one"), "ButtonDownFcn", pre, data("1"), post);
        goCallCallback(two, callback("two"), "ButtonDownFcn", pre, data("2"), post);
        // A call without a callback is queued as well, because its pre-function must not overtake
        // the calls that arrived earlier.
        goCallCallback(one, nullptr, "WindowButtonMotionFcn", pre, data("3"), post);
        events.push_back("first ends");
    };
    goCallCallback(busy, callback("first"), "ButtonDownFcn", pre, data("a"), post);
    EXPECT_EQ(events, (Events{"pre a", "run first", "first ends", "post a", "pre 1", "run one",
                              "post 1", "pre 2", "run two", "post 2", "pre 3", "post 3"}));
}

// The inner object asks for cancel, yet its event runs in full. busyAction has no effect while the
// running callback is interruptible.
TEST_F(CallbacksExecutor, InterruptibleCallbackLetsNestedEventsRunAtOnce) {
    GObject* outer = figure(true);
    GObject* inner = figure(true, goBUSY_CANCEL);
    scripts["outer"] = [&] {
        // The count already includes the running callback, so it is 1 here and not 0.
        EXPECT_EQ(goCallbackNestingCount, 1);
        goCallCallback(inner, callback("inner"), "ButtonDownFcn", pre, data("b"), post);
        events.push_back("outer ends");
    };
    goCallCallback(outer, callback("outer"), "ButtonDownFcn", pre, data("a"), post);
    EXPECT_EQ(events, (Events{"pre a", "run outer", "pre b", "run inner", "post b", "outer ends",
                              "post a"}));
}

// An empty string and a null callback behave alike: pre and post run, and the host is not called
// at all.
TEST_F(CallbacksExecutor, EmptyCallbackStillRunsThePreFunction) {
    GObject* f = figure();
    goCallCallback(f, callback(""), "WindowButtonDownFcn", pre, data("a"), post);
    goCallCallback(f, nullptr, "WindowButtonDownFcn", pre, data("b"), post);
    EXPECT_EQ(events, (Events{"pre a", "post a", "pre b", "post b"}));
    EXPECT_TRUE(testhost::calls().empty());
}

TEST_F(CallbacksExecutor, NeitherCallbackNorPreFunctionOnlyDisposesOfTheData) {
    GObject* f = figure();
    goCallCallback(f, nullptr, "ButtonDownFcn", nullptr, data("a"), post);
    // Having nothing to run counts as success for an internal callback, so the answer is true.
    EXPECT_TRUE(goCallInternalCallback(f, nullptr, "CreateFcn", nullptr, data("b"), post));
    // Without a post-function the data is freed with utFree (the leak checker
    // of the sanitizer build watches this).
    goCallCallback(f, nullptr, "ButtonDownFcn", nullptr, utMalloc(16), nullptr);
    // The same ownership rule applies when a callback does run: data without a post-function is
    // freed by the executor.
    goCallCallback(f, callback("x"), "ButtonDownFcn", nullptr, utMalloc(16), nullptr);
    EXPECT_EQ(events, (Events{"post a", "post b", "run x"}));
}

// When the queue is drained, the first entry's object is gone. Its pre-function and callback are
// skipped and post receives null, while the entry behind it runs normally.
TEST_F(CallbacksExecutor, QueuedCallOfADeletedObjectOnlyDisposesOfItsData) {
    GObject* busy = figure(false);
    GObject* doomed = figure(true, goBUSY_QUEUE);
    GObject* kept = figure(true, goBUSY_QUEUE);
    scripts["first"] = [&] {
        goCallCallback(doomed, callback("doomed"), "ButtonDownFcn", pre, data("d"), post);
        goCallCallback(kept, callback("kept"), "ButtonDownFcn", pre, data("k"), post);
        HO_Delete(doomed);
    };
    goCallCallback(busy, callback("first"), "ButtonDownFcn", pre, data("a"), post);
    EXPECT_EQ(events, (Events{"pre a", "run first", "post a", "post d (gone)", "pre k", "run kept",
                              "post k"}));
}

// An error ends at goCallCallback: it is printed, the post-function still runs and the next call
// works as usual.
TEST_F(CallbacksExecutor, ErroringCallbackIsReportedAndTheCallerGoesOn) {
    GObject* f = figure();
    scripts["bad"] = [] { nxErrMsgTxt("Undefined function 'nosuch'."); };
    goCallCallback(f, callback("bad"), "WindowButtonDownFcn", pre, data("a"), post);
    // The report has two lines, the error's own message and then the object type with the callback
    // name. The stored last message keeps the first part alone, without a newline.
    EXPECT_EQ(printed, "Undefined function 'nosuch'.\n"
                       "Error while evaluating figure WindowButtonDownFcn\n");
    EXPECT_STREQ(nxGetLastErrMsg(), "Undefined function 'nosuch'.");
    goCallCallback(f, callback("good"), "WindowButtonDownFcn", pre, data("b"), post);
    EXPECT_EQ(events, (Events{"pre a", "run bad", "post a", "pre b", "run good", "post b"}));
    // An internal callback tells its caller about the failure through the return value: false for
    // the erroring text, true for the good one.
    EXPECT_FALSE(goCallInternalCallback(f, callback("bad"), "CreateFcn", nullptr, nullptr, nullptr));
    EXPECT_TRUE(goCallInternalCallback(f, callback("good"), "CreateFcn", nullptr, nullptr, nullptr));
}

// The error is caught by the inner goCallCallback, so the outer script reaches its next statement,
// and the report is printed once, for the inner callback.
TEST_F(CallbacksExecutor, ErrorInNestedCallbackDoesNotLeaveTheOuterOne) {
    GObject* outer = figure(true);
    GObject* inner = figure(true);
    scripts["outer"] = [&] {
        goCallCallback(inner, callback("bad"), "ButtonDownFcn", nullptr, nullptr, nullptr);
        events.push_back("outer goes on");
    };
    scripts["bad"] = [] { nxErrMsgTxt("inner failed"); };
    goCallCallback(outer, callback("outer"), "ButtonDownFcn", nullptr, nullptr, nullptr);
    EXPECT_EQ(events, (Events{"run outer", "run bad", "outer goes on"}));
    EXPECT_EQ(printed, "inner failed\nError while evaluating figure ButtonDownFcn\n");
}

// The quit flag changes what an error does. Raised in c, it passes through the nested calls in b
// and a, so neither "goes on!" event appears, but the outermost call still returns normally after
// running "post a".
TEST_F(CallbacksExecutor, DebuggerQuitInNestedCallbackEndsTheOuterCallbacks) {
    GObject* a = figure(true);
    GObject* b = figure(true);
    GObject* c = figure(true);
    scripts["a"] = [&] {
        goCallCallback(b, callback("b"), "ButtonDownFcn", nullptr, nullptr, nullptr);
        events.push_back("a goes on!");
    };
    scripts["b"] = [&] {
        goCallCallback(c, callback("c"), "ButtonDownFcn", nullptr, nullptr, nullptr);
        events.push_back("b goes on!");
    };
    scripts["c"] = [] {
        inSetDbquit(true);
        nxErrMsgTxt("quit debugging");
    };
    goCallCallback(a, callback("a"), "ButtonDownFcn", pre, data("a"), post);
    EXPECT_EQ(events, (Events{"pre a", "run a", "run b", "run c", "post a"}));
    EXPECT_EQ(goCallbackNestingCount, 0);
}

// The callback itself ends without an error. The flag alone holds the drain back, so "waiting"
// stays queued after goCallCallback has returned.
TEST_F(CallbacksExecutor, DebuggerQuitKeepsTheQueueForLater) {
    GObject* busy = figure(false);
    GObject* waiting = figure(true, goBUSY_QUEUE);
    scripts["first"] = [&] {
        goCallCallback(waiting, callback("waiting"), "ButtonDownFcn", pre, data("w"), post);
        inSetDbquit(true);
    };
    goCallCallback(busy, callback("first"), "ButtonDownFcn", nullptr, nullptr, nullptr);
    EXPECT_EQ(events, (Events{"run first"}));
    // The flag goes down before the explicit drain, since a raised flag is what kept the queue
    // waiting.
    inSetDbquit(false);
    goRunQueuedCallbacks();
    EXPECT_EQ(events, (Events{"run first", "pre w", "run waiting", "post w"}));
}

TEST_F(CallbacksExecutor, InterruptSkipsTheCallbackEmptiesTheQueueAndLeavesNestedCallbacks) {
    GObject* outer = figure(false);
    GObject* queued = figure(true, goBUSY_QUEUE);
    GObject* clicked = figure(true, goBUSY_QUEUE);
    scripts["outer"] = [&] {
        goCallCallback(queued, callback("queued"), "ButtonDownFcn", pre, data("q"), post);
        // Raising the interrupt does not leave the script at this point. It stays pending until
        // the nested call below notices it.
        utRaiseInterrupt();
        // The outer object is not interruptible, so without this the clicked event would join the
        // queue behind "queued" instead of running now.
        goSetCallbackBusy(false);   // let the next event run at once, as waitfor does
        goCallCallback(clicked, callback("clicked"), "ButtonDownFcn", pre, data("c"), post);
        events.push_back("outer goes on!");
    };
    goCallCallback(outer, callback("outer"), "KeyPressFcn", pre, data("o"), post);
    // The nested event's pre-function runs, its callback is skipped, the queue
    // is emptied unrun, and the interrupt leaves the outer callback.
    EXPECT_EQ(events, (Events{"pre o", "run outer", "pre c", "post c", "post q", "post o"}));
    // The nested call reports first, then the outer one under its own callback name. The queued
    // call that was dropped gets no report.
    EXPECT_EQ(printed, "Interrupt while evaluating figure ButtonDownFcn\n"
                       "Interrupt while evaluating figure KeyPressFcn\n");
    // The interrupt is used up by the time the outermost call returns, so it does not hit the next
    // callback.
    EXPECT_FALSE(utIsInterruptPending());
}

// The object has to be looked up again after the pre-function. Here it no longer exists, so the
// callback is skipped and post is given null.
TEST_F(CallbacksExecutor, PreFunctionThatDeletesTheObjectSkipsTheCallback) {
    GObject* f = figure();
    goCallCallback(
        f, callback("never"), "ButtonDownFcn",
        [](GObject* object, void* d) {
            events.push_back("pre deletes");
            HO_Delete(object);
        },
        data("a"), post);
    EXPECT_EQ(events, (Events{"pre deletes", "post a (gone)"}));
}

// The same check is needed after the callback: f was alive when the run started, but post must not
// receive a dangling pointer.
TEST_F(CallbacksExecutor, CallbackThatDeletesItsObjectGivesThePostFunctionNone) {
    GObject* f = figure();
    scripts["delete"] = [&] { HO_Delete(f); };
    goCallCallback(f, callback("delete"), "ButtonDownFcn", nullptr, data("a"), post);
    EXPECT_EQ(events, (Events{"run delete", "post a (gone)"}));
}

// An internal callback ignores both the busy state and the object's queue setting. It does not
// drain the queue either: "queued" runs only after "first" has ended.
TEST_F(CallbacksExecutor, InternalCallbackRunsAtOnceAndLeavesTheQueue) {
    GObject* busy = figure(false);
    GObject* other = figure(true, goBUSY_QUEUE);
    scripts["first"] = [&] {
        goCallCallback(other, callback("queued"), "ButtonDownFcn", nullptr, nullptr, nullptr);
        EXPECT_TRUE(goCallInternalCallback(other, callback("internal"), "DeleteFcn", nullptr,
                                           nullptr, nullptr));
    };
    goCallCallback(busy, callback("first"), "ButtonDownFcn", nullptr, nullptr, nullptr);
    EXPECT_EQ(events, (Events{"run first", "run internal", "run queued"}));
}

// The script fails on purpose, so the count and the busy flag have to be restored on the error
// path too, not just after a normal return.
TEST_F(CallbacksExecutor, StateIsRestoredByEveryRun) {
    GObject* busy = figure(false);
    scripts["check"] = [] {
        EXPECT_TRUE(goNonInterruptibleCallbackRunning);
        EXPECT_EQ(goCallbackNestingCount, 1);
        nxErrMsgTxt("fails");
    };
    goCallCallback(busy, callback("check"), "ButtonDownFcn", nullptr, nullptr, nullptr);
    EXPECT_FALSE(goNonInterruptibleCallbackRunning);
    EXPECT_EQ(goCallbackNestingCount, 0);
    // goSetCallbackBusy answers the previous state: false at first, then the true set here. The
    // second call also leaves the flag down, as TearDown expects.
    EXPECT_FALSE(goSetCallbackBusy(true));
    EXPECT_TRUE(goSetCallbackBusy(false));
}

// In runtime mode the error of a queued callback leaves through the goCallCallback that drained
// the queue, though that call's own callback succeeded.
TEST_F(CallbacksExecutor, FailedQueuedCallbackRaisesInRuntimeMode) {
    GObject* busy = figure(false);
    GObject* queued = figure(true, goBUSY_QUEUE);
    GObject* later = figure(true, goBUSY_QUEUE);
    scripts["first"] = [&] {
        goCallCallback(queued, callback("bad"), "ButtonDownFcn", nullptr, data("q"), post);
        goCallCallback(later, callback("later"), "ButtonDownFcn", nullptr, data("l"), post);
    };
    scripts["bad"] = [] { nxErrMsgTxt("queued failure"); };
    svSetRuntimeMode(true);
    try {
        goCallCallback(busy, callback("first"), "ButtonDownFcn", nullptr, nullptr, nullptr);
        // Reached only when nothing was raised, so a swallowed error fails the test.
        ADD_FAILURE() << "the failure of a queued callback propagates in runtime mode";
    } catch (const nxError& e) {
        EXPECT_STREQ(e.what(), "queued failure");
    }
    // "post q" shows that the failed call's data was disposed of before the error travelled on,
    // and "later" has not run yet.
    EXPECT_EQ(events, (Events{"run first", "run bad", "post q"}));
    // The rest of the queue is still there and runs at the next drain.
    svSetRuntimeMode(false);
    goRunQueuedCallbacks();
    EXPECT_EQ(events, (Events{"run first", "run bad", "post q", "run later", "post l"}));
}

// Runs without the fixture, so it installs and restores the print sink itself. Syntax errors and
// interrupts leave out the stored message, while a debugger quit prints it without the "Error
// while evaluating" line.
TEST(CallbacksReport, MessagesByResult) {
    struct Case {
        int result;
        const char* expected;
    };
    const Case cases[] = {
        {goCALLBACK_OK, ""},
        {goCALLBACK_SYNTAX, "Syntax error in axes ButtonDownFcn\n"},
        {goCALLBACK_FAILED, "own message\nError while evaluating axes ButtonDownFcn\n"},
        {goCALLBACK_DBQUIT, "own message\n"},
        {goCALLBACK_INTERRUPTED, "Interrupt while evaluating axes ButtonDownFcn\n"},
    };
    utPrintSink previous = utSetErrorPrintSink(printSink);
    for (const Case& c : cases) {
        printed.clear();
        nxSetLastErrMsg("own message");
        // nxSetErrorMode answers the mode it replaces. The second call below returns 5 only if the
        // report left the mode alone, and it puts the old mode back at the same time.
        const int mode = nxSetErrorMode(5);
        goReportCallbackError(c.result, "axes", "ButtonDownFcn");
        EXPECT_EQ(printed, c.expected) << c.result;
        EXPECT_STREQ(nxGetLastErrMsg(), "own message");
        EXPECT_EQ(nxSetErrorMode(mode), 5);
    }
    utSetErrorPrintSink(previous);
}
