// The callback executor (see callback_executor.h for the state diagram and the
// data-ownership rule).
//
// Divisions: helpers; the queue; one run; the entries; reports.
//
// One thread; re-entry only through callbacks. A run restores the
// non-interruptible byte and the nesting count on every exit, also when a host
// error unwinds through it.

#include "objects/callback_executor.h"

#include <cassert>
#include <cstddef>
#include <string>

#include "include/tqpx_handles.h"
#include "include/tqpx_startup.h"
#include "objects/gobject.h"
#include "platform/nx.h"
#include "platform/sv.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"

static_assert(offsetof(QueuedCallback, link) == 0, "the queue's link comes first");

// The object as a host value (the framework bridge's conversion). Referenced
// weakly: until the bridge is linked in, the object is passed as its double
// handle, the form the bridge gives with the feature "DoubleHandles" on.
nxArray* GObject_to_Matrix(GObject* object) __attribute__((weak));

// ---- helpers -----------------------------------------------------------------------

namespace {

// The object the handle still names, or null once it is deleted. A handle of a
// deleted object never resolves again, so a non-null answer is the object the
// handle was taken from.
GObject* stillNamed(double handle) { return handle2pointer(handle); }

// Hands the data to the post-function (with the object while its handle still
// names it), or frees it when there is none.
void disposeData(GObject* object, double handle, void* data, GOCallbackPostFcn post) {
    if (post)
        post(object ? stillNamed(handle) : nullptr, data);
    else
        utFree(data);
}

nxArray* objectHostValue(GObject* object) {
    if (GObject_to_Matrix) return GObject_to_Matrix(object);
    return nxCreateDoubleScalar(hoGetHandle(object));
}

// Restores the non-interruptible byte and the nesting count of one callback run.
class RunState {
public:
    explicit RunState(bool interruptible) : savedBusy_(goNonInterruptibleCallbackRunning) {
        if (!interruptible) goNonInterruptibleCallbackRunning = true;
        ++goCallbackNestingCount;
    }
    ~RunState() {
        --goCallbackNestingCount;
        goNonInterruptibleCallbackRunning = savedBusy_;
    }
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

private:
    bool savedBusy_;
};

// nxErrorReturn with an empty text: the last host error raised again.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
[[noreturn]] void raiseLastErrorAgain() { nxErrorReturn(""); }
#pragma GCC diagnostic pop

const char* classNameOf(int32_t classNumber) {
    const char* name = utGetClassName(classNumber);
    return name ? name : "";
}

}  // namespace

// ---- the queue -------------------------------------------------------------------------

void goInitCallbackQueue() {
    mnQInitHeader(&goCallbackQueue);
    goCallbackNestingCount = 0;
}

void goQueueCallback(GObject* object, const MCallback* callback, const char* name,
                     GOCallbackPreFcn pre, void* data, GOCallbackPostFcn post) {
    assert(object && "callbacks run for an object");
    const double handle = hoGetHandle(object);
    auto* record = static_cast<QueuedCallback*>(utCalloc(1, sizeof(QueuedCallback)));
    MCallback* copy = record ? CopyMCallback(callback) : nullptr;
    char* nameCopy = nullptr;
    if (record && (copy || !callback)) {
        try {
            nameCopy = utStrdup(name ? name : "");
        } catch (...) {
            nameCopy = nullptr;
        }
    }
    if (!record || (callback && !copy) || !nameCopy) {
        DestroyMCallback(copy);
        utFree(record);
        disposeData(object, handle, data, post);
        nxErrMsg(18);
    }
    record->link.next = nullptr;
    record->handle = handle;
    record->callback = copy;
    record->name = nameCopy;
    record->pre = pre;
    record->data = data;
    record->post = post;
    mnQEnqueue(&goCallbackQueue, record);
}

QueuedCallback* goDequeueCallback() {
    return static_cast<QueuedCallback*>(mnQDequeue(&goCallbackQueue));
}

void goFreeQueuedCallback(QueuedCallback* record) {
    if (!record) return;
    DestroyMCallback(record->callback);
    utFree(record->name);
    utFree(record);
}

void goDropQueuedCallbacks() {
    while (QueuedCallback* record = goDequeueCallback()) {
        // Free the record even when the post-function raises.
        struct Free {
            QueuedCallback* r;
            ~Free() { goFreeQueuedCallback(r); }
        } guard{record};
        disposeData(handle2pointer(record->handle), record->handle, record->data, record->post);
    }
}

void goRunQueuedCallbacks() {
    if (goCallbackNestingCount > 0) return;
    utSetInterruptHandled(0);
    while (QueuedCallback* record = goDequeueCallback()) {
        int result = goCALLBACK_OK;
        {
            struct Free {
                QueuedCallback* r;
                ~Free() { goFreeQueuedCallback(r); }
            } guard{record};
            if (GObject* object = handle2pointer(record->handle))
                result = goRunCallback(object, record->callback, record->name, record->pre,
                                       record->data, record->post);
            else
                disposeData(nullptr, record->handle, record->data, record->post);
        }
        if (result == goCALLBACK_FAILED && svIsRuntimeMode()) raiseLastErrorAgain();
        if (utGetInterruptHandled() && goCallbackNestingCount > 0) raiseLastErrorAgain();
    }
}

bool goSetCallbackBusy(bool busy) {
    const bool previous = goNonInterruptibleCallbackRunning;
    goNonInterruptibleCallbackRunning = busy;
    return previous;
}

// ---- one run -------------------------------------------------------------------------------

int goRunCallback(GObject* object, const MCallback* callback, const char* name,
                  GOCallbackPreFcn pre, void* data, GOCallbackPostFcn post) {
    assert(object && "callbacks run for an object");
    const double handle = hoGetHandle(object);
    const int32_t classNumber = hoGetClass(object);
    if (pxIsTerminating()) {
        disposeData(object, handle, data, post);
        return goCALLBACK_OK;
    }
    utSetInterruptHandled(0);

    if (pre) {
        const bool enabled = utSetInterruptEnabled(false);
        try {
            pre(object, data);
        } catch (...) {
            utSetInterruptEnabled(enabled);
            disposeData(object, handle, data, post);
            throw;
        }
        utSetInterruptEnabled(enabled);
    }

    int result = goCALLBACK_OK;
    // A pre-function may have deleted the object: then there is nothing to
    // call the callback with.
    const bool alive = stillNamed(handle) != nullptr;
    if (!utHandlePendingInterrupt() && alive && IsMCallbackExecutable(callback)) {
        MCallbackReference* reference = GetMCallbackReference(callback);
        if (!reference) {
            disposeData(object, handle, data, post);
            nxErrMsg(18);
        }
        bool failed = false;
        try {
            RunState state(object->interruptible != 0);
            nxArray* value = objectHostValue(object);
            nxArray* event = nxCreateDoubleMatrix(0, 0);
            failed = ExecuteMCallback(reference, value, event);
            nxDestroyArray(event);
            nxDestroyArray(value);
        } catch (...) {
            DestroyMCallbackReference(reference);
            disposeData(object, handle, data, post);
            throw;
        }
        DestroyMCallbackReference(reference);
        if (failed) result = goCALLBACK_FAILED;
    }

    disposeData(object, handle, data, post);

    if (!pxIsTerminating()) {
        if (utGetInterruptHandled()) {
            goDropQueuedCallbacks();
            result = goCALLBACK_INTERRUPTED;
        } else if (inIsDbquitSet()) {
            result = goCALLBACK_DBQUIT;
        }
    }
    goReportCallbackError(result, classNameOf(classNumber), name);
    return result;
}

// ---- the entries -----------------------------------------------------------------------------

void goCallCallback(GObject* object, const MCallback* callback, const char* name,
                    GOCallbackPreFcn pre, void* data, GOCallbackPostFcn post) {
    assert(object && "callbacks run for an object");
    if (!callback && !pre) {
        disposeData(object, hoGetHandle(object), data, post);
        return;
    }
    utSetInterruptHandled(0);
    int result = goCALLBACK_OK;
    if (goNonInterruptibleCallbackRunning) {
        if (object->busyAction == goBUSY_CANCEL)
            disposeData(object, hoGetHandle(object), data, post);
        else
            goQueueCallback(object, callback, name, pre, data, post);
    } else {
        result = goRunCallback(object, callback, name, pre, data, post);
    }
    if (!utGetInterruptHandled() && result != goCALLBACK_DBQUIT)
        goRunQueuedCallbacks();
    else if (goCallbackNestingCount > 0)
        raiseLastErrorAgain();
}

bool goCallInternalCallback(GObject* object, const MCallback* callback, const char* name,
                            GOCallbackPreFcn pre, void* data, GOCallbackPostFcn post) {
    assert(object && "callbacks run for an object");
    if (!callback && !pre) {
        disposeData(object, hoGetHandle(object), data, post);
        return true;
    }
    return goRunCallback(object, callback, name, pre, data, post) == goCALLBACK_OK;
}

// ---- reports ------------------------------------------------------------------------------------

void goReportCallbackError(int result, const char* className, const char* name) {
    if (result == goCALLBACK_OK) return;
    const std::string ownError = nxGetLastErrMsg();
    if (!className) className = "";
    if (!name) name = "";
    const int mode = nxSetErrorMode(1);
    utErrorContext* context = utGetErrorContext();
    ut_prevent_further_cleanup_fcn(context);
    try {
        nxCallContext lists;
        switch (result) {
        case goCALLBACK_SYNTAX: nxErrMsgTxt("Syntax error in %s %s", className, name);
        case goCALLBACK_FAILED: nxErrMsgTxt("Error while evaluating %s %s", className, name);
        case goCALLBACK_INTERRUPTED:
            nxErrMsgTxt("Interrupt while evaluating %s %s", className, name);
        default: raiseLastErrorAgain();
        }
    } catch (const nxError& e) {
        // The region catches the error: the host shows it and the executor goes on.
        try {
            if (result == goCALLBACK_FAILED && !ownError.empty()) utPrintfErr("%s\n", ownError.c_str());
            utPrintfErr("%s\n", e.what());
        } catch (...) {
            // Showing is best effort: a report never raises.
        }
    } catch (...) {
        // Out of memory while opening the lists: nothing can be shown.
    }
    ut_allow_further_cleanup_fcn(context);
    nxSetErrorMode(mode);
    nxSetLastErrMsg(ownError.c_str());
}
