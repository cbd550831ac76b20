// The callback executor: every user callback (window events, control and menu
// actions, CreateFcn, DeleteFcn, close requests, resize, Java events) runs
// through it. It honours the object's Interruptible and BusyAction, runs the
// caller's pre-function before the callback, queues or drops calls that arrive
// while a non-interruptible callback runs, reports callback failures without
// propagating them, and lets interrupts and debugger quits leave nested
// callbacks.
//
// Process-wide state (objects/gobject.h): goNonInterruptibleCallbackRunning
// (set while a callback of a non-interruptible object runs),
// goCallbackNestingCount (callbacks running now) and goCallbackQueue (the
// QueuedCallback records). Each run restores the first two, so nested runs
// leave them as they found them.
//
// States of one event-driven call (goCallCallback):
//
//     arrive --busy, BusyAction queue--> queued --drained at nesting 0--> run
//        |   --busy, BusyAction cancel--> dropped (data disposed)
//        +--not busy--> run: pre-function -> callback -> data disposed -> report
//                         \--interrupt handled--> queue emptied unrun, result 4
//     after the call: nothing handled and no debugger quit -> drain the queue;
//                     otherwise, inside a callback -> raise the last error again.
//
// Transitions: arrive goCallCallback; queue goQueueCallback; drain
// goRunQueuedCallbacks; run goRunCallback; report goReportCallbackError.
//
// Data ownership: the caller's data belongs to the executor once passed. It is
// handed to the post-function exactly once — with the object while its handle
// still names it, else with null — or, when there is no post-function, freed
// with utFree. This holds on every path: run, cancelled, queued and dropped.
#pragma once

#include <cstdint>

#include "platform/nuj.h"

struct GObject;
struct MCallback;

// The caller's functions around a callback. The pre-function runs with host
// interrupts disabled, before the callback (also when the callback is empty).
typedef void (*GOCallbackPreFcn)(GObject* object, void* data);
typedef void (*GOCallbackPostFcn)(GObject* object, void* data);   // object null when gone

// Results of one run.
enum : int {
    goCALLBACK_OK = 0,            // ran, or nothing to run
    goCALLBACK_SYNTAX = 1,        // reported as "Syntax error in %s %s"
    goCALLBACK_FAILED = 2,        // the callback raised an error
    goCALLBACK_DBQUIT = 3,        // the debugger's quit flag is set
    goCALLBACK_INTERRUPTED = 4,   // an interrupt was handled during the run
};

// BusyAction values (GObject::busyAction).
enum : int32_t { goBUSY_QUEUE = 0, goBUSY_CANCEL = 1 };

// One postponed call. Keeps only the object's handle: a deleted object's
// queued calls dispose of their data and run nothing.
struct QueuedCallback {
    mnQLink link;               // first: the queue's link
    double handle;
    MCallback* callback;        // own copy (CopyMCallback), may be null
    char* name;                 // own copy
    GOCallbackPreFcn pre;
    void* data;
    GOCallbackPostFcn post;
};

// Makes the queue empty and the nesting count 0 (first object construction).
void goInitCallbackQueue();

// The entry for event-driven callbacks. Callback errors are reported and do not
// propagate; an interrupt or a debugger quit inside a nested callback is raised
// again (nxErrorReturn("")) so that it leaves every enclosing callback. The
// callback may be a callback or the MCallbackOfReference of a reference.
void goCallCallback(GObject* object, const MCallback* callback, const char* name,
                    GOCallbackPreFcn pre, void* data, GOCallbackPostFcn post);
// Runs at once, without the busy check and without draining the queue (CreateFcn,
// DeleteFcn, CloseRequestFcn, ResizeFcn...). True when the run gave 0; with
// neither callback nor pre-function only disposes of the data and answers true.
bool goCallInternalCallback(GObject* object, const MCallback* callback, const char* name,
                            GOCallbackPreFcn pre, void* data, GOCallbackPostFcn post);
// One run; the result code. Raises only the host's error 18 (no memory for a
// reference) and errors of the pre-function, after disposing of the data.
int goRunCallback(GObject* object, const MCallback* callback, const char* name,
                  GOCallbackPreFcn pre, void* data, GOCallbackPostFcn post);

// Appends a QueuedCallback with the object's handle and copies of the callback
// and name. Out of memory: the data is disposed of and the host's error 18 raised.
void goQueueCallback(GObject* object, const MCallback* callback, const char* name,
                     GOCallbackPreFcn pre, void* data, GOCallbackPostFcn post);
// Drains the queue in arrival order; nothing while callbacks are nested. In the
// host's runtime mode a failed run raises its error again.
void goRunQueuedCallbacks();
QueuedCallback* goDequeueCallback();                // next record, or null
void goFreeQueuedCallback(QueuedCallback* record);  // its callback copy, name and record
// Empties the queue without running anything: each record's data is disposed of.
void goDropQueuedCallbacks();

// Sets the non-interruptible byte; answers its previous value (waitfor).
bool goSetCallbackBusy(bool busy);

// Shows a failed run through the host's console and goes on: 1 "Syntax error in
// %s %s", 2 the callback's own error then "Error while evaluating %s %s", 4
// "Interrupt while evaluating %s %s" (class name, callback name), 3 the last
// error. 0 does nothing. Never raises; the host's last error is left as it was.
void goReportCallbackError(int result, const char* className, const char* name);
