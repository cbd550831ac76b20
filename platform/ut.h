// The utilities library: memory, strings, enumeration tables, sets, regular
// expressions, numbers, the object class registry, interrupts, protected-region
// services, time and dynamic libraries.
//
// Allocators: the plain forms (utMalloc, utCalloc, utRealloc) return null on
// failure; the raising forms (utMallocWithCheck, utStrdup) raise the host's
// error 18. utFree accepts null and any block of these allocators or of nxMalloc.
// A request of 0 bytes gives a valid 1-byte block, so null always means failure.
//
// Interrupts: the user's interrupt (utRaiseInterrupt) is always recorded as
// pending; the enabled state only says whether the code running now may be cut
// short. Code that runs with interrupts off polls utIsInterruptPending and, at
// its end, restores the state and raises what arrived (utInterruptsOff does
// both). A raised interrupt is the host error "Operation terminated by user".
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/nx.h"

// ---- memory and strings ----------------------------------------------------

void* utMalloc(size_t size);
void* utCalloc(size_t count, size_t size);
void* utRealloc(void* p, size_t size);
void* utMallocWithCheck(size_t size);
void utFree(void* p);
char* utStrdup(const char* text);
int utStrcmp(const char* a, const char* b);
int utStrcmpi(const char* a, const char* b);
int utStrncmpi(const char* a, const char* b, size_t n);
bool utIsMultiByteCharSet();
bool utIsMultiByteLead(unsigned char byte);
void utSetMultiByteCharSetForTest(bool on);
// Allocation failure injection for tests: after `successes` more successful
// requests, every request of the ut allocators fails (null, or error 18 for the
// raising forms). A negative count turns injection off (the default).
void utSetAllocationFailureForTest(long successes);
// Prints to the host's console (stdout unless the host installed a sink).
void utPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
typedef void (*utPrintSink)(const char* text);
utPrintSink utSetPrintSink(utPrintSink sink);
// Prints to the host's error console (stderr unless the host installed a sink):
// the shown errors of callbacks and the like.
void utPrintfErr(const char* format, ...) __attribute__((format(printf, 1, 2)));
utPrintSink utSetErrorPrintSink(utPrintSink sink);

// Regular expressions (Perl-compatible syntax, UTF-8). utRegexp is true when text
// matches pattern anywhere. Matching is bounded (steps, depth and memory), so any
// pattern and any text are safe; an invalid pattern and a limit reached raise a host
// error. utRegexpCheck raises the invalid-pattern error without matching.
bool utRegexp(const char* pattern, const char* text);
void utRegexpCheck(const char* pattern);

// ---- enumeration tables -------------------------------------------------------

enum : int { utENUM_NORMAL = 0, utENUM_HIDDEN = 1, utENUM_DEPRECATED = 2 };

struct EnumStrsEntry {
    const char* name;
    int value;
    int flags;              // utENUM_NORMAL, utENUM_HIDDEN (alias) or utENUM_DEPRECATED
    const char* warning;    // null, or the text issued when the entry is used
};

struct EnumStrs {
    int count;
    const EnumStrsEntry* entries;
};

// Case-insensitive match of a name or unique abbreviation. *value is the entry's
// value (-1 no match; -2 ambiguous). An exact name wins over longer names it
// abbreviates; entries with the same value are not ambiguous with each other.
// Hidden aliases and deprecated entries match like normal ones. An empty text
// matches only an entry whose name is empty.
// A deprecated entry with a warning hands the text back in *warning (else null);
// the caller issues it through the host's warning call. warnOnce is "the host's
// warning frequency is 0": each deprecated entry's warning is then handed back
// only the first time that entry is matched in the process; otherwise every time.
// `warning` may be null. Returns 0 matched, 1 no match, 2 ambiguous.
int utEnumStrs_string_to_EnumValue(const EnumStrs* table, const char* text, int* value,
                                   bool warnOnce, const char** warning);
// Forget which deprecated warnings were handed back (tests).
void utEnumStrs_ResetWarnedForTest();
// The first name with that value, or null.
const char* utEnumStrs_EnumValue_to_string(const EnumStrs* table, int value);

// ---- sets ---------------------------------------------------------------------

// An ordered collection of pointers. Destroying it calls the set's item destructor
// (if any) on every item.
struct utSet;
utSet* utCreateSet();
void utSetItemDestructor(utSet* set, void (*destroy)(void* item));
int utSetAdd(utSet* set, void* item);           // 0 on success
size_t utSetCount(const utSet* set);
void* utSetItem(const utSet* set, size_t index);
void utDestroySet(utSet* set);

// ---- the object class registry ---------------------------------------------------

typedef void* (*utObjectCreator)();
// Consecutive class numbers from 0; "HObject" (parent -1, no creator) first.
// Names are case-sensitive. Registering a name that is already registered gives
// its existing number (its parent and creator are kept). A null or empty name,
// or a parent that is not -1 and not registered, gives -1. Numbers of
// unregistered classes are not reused.
int utRegisterObjectClass(const char* name, int parentClass, utObjectCreator creator);
void utUnregisterObjectClass(int classNumber);
int utGetClassNum(const char* name);            // negative when unknown
const char* utGetClassName(int classNumber);    // null when unknown
int utGetClassParent(int classNumber);          // -1 for a root class or unknown
// Whether class a is b or derives from it.
bool utClassIsA(int a, int b);
// The object's class number is read through a hook the object model installs.
typedef int (*utObjectClassFcn)(const void* object);
void utSetObjectClassFcn(utObjectClassFcn fcn);
bool utInstanceOf(const void* object, int classNumber);
// Registered classes in registry order, value = class number. The table's
// address is stable; its entries are rebuilt when a class comes or goes.
const EnumStrs* utGetTTQClassesEnumStrs();
size_t utGetClassCount();                       // numbers handed out so far
void* utCreateTQObject(int classNumber);        // null when the class has no creator

// ---- numbers ------------------------------------------------------------------------

// Truncation toward zero; NaN gives 0; out-of-range values (and infinities)
// saturate to INT_MIN / INT_MAX.
int utDbl2Int(double x);
double utRound(double x);                       // half away from zero
double utGetEps();
double utGetRealMax();
double utGetRealMin();
double utGetNaN();
double utGetInf();
double utGetPI();
bool utFinite(double x);
bool utIsNaN(double x);
bool utIsInf(double x);
// a == b, or |a - b| <= eps * max(|a|, |b|) (one rounding step); NaN never.
bool utEqualWithinEps(double a, double b);
// Sine and cosine of degrees, exact (0, 1 or -1) at multiples of 90.
double utSinDeg(double degrees);
double utCosDeg(double degrees);

// ---- interrupts ---------------------------------------------------------------------

bool utSetInterruptEnabled(bool on);            // returns the previous state
bool utIsInterruptEnabled();
void utRaiseInterrupt();                        // the user's interrupt (any thread, signal-safe)
bool utIsInterruptPending();                    // pending, whatever the enabled state
// When pending: clears it and raises "Operation terminated by user" (the text
// is also utInterruptMessage()). Callers decide whether interrupts may raise.
void utLongjmpIfInterruptPending();
const char* utInterruptMessage();
// True when an interrupt was pending: it is consumed, marked handled, and its
// text becomes the host's last error, so that nxErrorReturn("") raises it.
bool utHandlePendingInterrupt();
void utSetInterruptHandled(int handled);
bool utGetInterruptHandled();
void utClearInterrupt();

// RAII: interrupts off for a scope; restores the previous state, then, when that
// state is enabled, raises a pending interrupt (only on a normal exit, never
// while an exception unwinds the scope).
class utInterruptsOff {
public:
    utInterruptsOff();
    ~utInterruptsOff() noexcept(false);
    utInterruptsOff(const utInterruptsOff&) = delete;
    utInterruptsOff& operator=(const utInterruptsOff&) = delete;

private:
    bool previous_;
    int uncaught_;
};

// ---- protected-region services --------------------------------------------------------
// Errors are C++ exceptions (nxError); these keep the calls the system makes on
// entering and leaving a protected region, with no jumps.

// The exception function is what the utilities call on a failure they cannot
// return from; utLongjmpFcn's function raises the last host error again.
typedef void (*utExceptionFcn)();
utExceptionFcn utSetExceptionFcn(utExceptionFcn fcn);     // returns the previous one
utExceptionFcn utGetExceptionFcn();
utExceptionFcn utLongjmpFcn();
// One context per thread; prevent/allow nest (a count, never below 0).
struct utErrorContext;
utErrorContext* utGetErrorContext();
void ut_prevent_further_cleanup_fcn(utErrorContext* context);
void ut_allow_further_cleanup_fcn(utErrorContext* context);
int utGetCleanupPreventDepth(const utErrorContext* context);
// A 64-byte per-thread buffer that regions save and restore; nothing jumps to it.
enum : size_t { utSETJMP_DATA_SIZE = 64 };
void* utGetSetjmpData();

// ---- time and libraries -------------------------------------------------------------

double utCPUtime();                             // CPU seconds of this process
// The local date, and a monotonic time for pacing: seconds + 60 minutes +
// 3600 hours + 86400 days follows real time and never goes back.
struct utTimeRecord {
    int year, month, day, hours, minutes;  // month 1..12, day 1..31, hours 0..23
    double seconds;                        // 0 <= seconds < 60, with the fraction
    int days;                              // whole days of the monotonic count
};
utTimeRecord utWallClock();
// Dynamic libraries (dlopen, symbols resolved at load). Failures return null and
// leave their text for utLastLibraryError (per thread; "" when none yet).
void* utLoadLibrary(const char* fileName);
void* utFindSymbolInLibrary(void* library, const char* symbol);
void utUnloadLibrary(void* library);            // null allowed
const char* utLastLibraryError();
