// Interpreter services and the Java bridge: what the graphics library asks of the
// running interpreter (calls of host-language functions and methods, echo, diary,
// paging, language, recursion limit, file search, text translation, the callback
// queue) and of Java (absent until the Java classes are built).
//
// The interpreter is not linked into this library: the host installs its entry
// points with nujSetHostHooks at start. Until then the calls answer as a host
// that has no interpreter (calls fail with a clear host error).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/nx.h"

// ---- the host's entry points ----------------------------------------------

struct nujHostHooks {
    // Calls the host-language function `name` (a host function, a built-in or a
    // function file) with the gateway conventions. Outputs are temporaries of the
    // caller's array list. Raises nxError on failure.
    void (*callFunction)(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);
    // Calls method `name` of a host value (e.g. a framework handle's "find").
    // Raises nxError on failure.
    void (*callMethod)(nxArray* object, const char* name, int nlhs, nxArray* plhs[], int nrhs,
                       nxArray* prhs[]);
    // Evaluates host-language text in the base workspace. Raises nxError.
    void (*evalString)(const char* code);
    // Calls a function-handle value with the given inputs and no outputs. Raises nxError.
    void (*callFunctionHandle)(const nxArray* fcn, int nrhs, nxArray* prhs[]);
    // Full path of the first file of this name on the host search path, or "" .
    // (Returned text is owned by the host and valid until the next call.)
    const char* (*findFileOnPath)(const char* name);
    // Whether a function of this name can be called (host function, built-in, file).
    bool (*functionExists)(const char* name);
};

// Installs the host's entry points (copied); null members keep their defaults.
void nujSetHostHooks(const nujHostHooks* hooks);
const nujHostHooks* nujGetHostHooks();

// ---- calling host-language code ---------------------------------------------
// Both calls go through the host's hooks. They answer 0 when the call ran; a host
// error inside the call propagates as nxError (also "No interpreter is available
// to call '<name>'." when no host is installed). A negative count or a null name
// raises a host error too.

int inCallFcn(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);
int inCallMethod(nxArray* object, const char* name, int nlhs, nxArray* plhs[], int nrhs,
                 nxArray* prhs[]);

// Copies the full path of the first file of this name on the host search path
// into buffer (size bytes, terminator included). False, with buffer set to ""
// when size > 0, when there is no host, the file is not found or the path does
// not fit.
bool inFindFirstFileName(const char* name, char* buffer, size_t size);

// ---- interpreter state --------------------------------------------------------

// The recursion limit (root RecursionLimit). The host reads it before each
// function call; it is a count of host-language frames, independent of the
// host's own native-stack guard. Before start-up it is 500.
int inGetMaxFrameCount();
void inSetMaxFrameCount(int n);

// Echo of executed lines (root Echo), initially off.
bool inGetEcho();
void inEcho(bool on);

// The debugger's quit flag: set by the host when the user quits debugging inside
// a callback; the callback executor reads it.
bool inIsDbquitSet();
void inSetDbquit(bool on);

// ---- command window, paging, language -------------------------------------------

// Command-window size in characters: the size set by ioSetCommandWindowSize, else
// the controlling terminal's (stdout, stderr, stdin in turn), else 24 rows by 80
// columns. Read afresh on each call; at most 32767.
int ioGetNumWindowRows();
int ioGetNumWindowColumns();
// Fixes the size (tests, hosts without a terminal); 0 or less returns to the terminal.
void ioSetCommandWindowSize(int rows, int columns);

// Paging of long output (root More), initially off. ioMoreControl(0) turns
// paging on, ioMoreControl(1) turns it off; other values change nothing.
bool ioIsMoreOn();
void ioMoreControl(int k);

// The host language name, as the user gave it (root Language). The text is kept
// strictly as data: it is never used as a path, a command or code. Initially "".
void ioLanguageSwitcher(const char* text);          // null counts as ""
const char* ioGetLanguage();                        // valid until the next switch

// True while the user has asked output to stop; the host sets and clears it.
bool ioStopPrinting();
void ioSetStopPrinting(bool stop);

// Translation of user-visible text: identity (returns its argument, null for null).
const char* ioXlate(const char* text);

// ---- diary ------------------------------------------------------------------------

// The diary records the command window's output in a file, appended to. It is
// initially off, with the file name "diary". nmDiaryFcn takes "on" or "off";
// turning it on opens the file for appending and raises a host error, leaving the
// diary off, when the file cannot be opened; any other text raises a host error.
bool nmIsDiaryEnabled();
void nmDiaryFcn(const char* onOff);
const char* nmGetDiaryFile();                       // valid until the next set
// Sets the file name. While the diary is on the new file is opened first; when it
// cannot be opened a host error is raised and the old name and file stay.
void nmSetDiaryFile(const char* name);
// Appends output text to the diary while it is on (the host calls it with what it
// prints); does nothing while it is off.
void nmDiaryWrite(const char* text);

// ---- the callback queue -------------------------------------------------------------
// An intrusive FIFO: every queued record is a standard-layout struct whose FIRST
// member is an mnQLink (checked by the user with
// static_assert(offsetof(Record, link) == 0)). The queue never allocates, never
// frees and never copies a record; a record is on at most one queue at a time.

struct mnQLink {
    mnQLink* next;        // next record toward the tail; null at the tail
};

struct mnQHeader {
    mnQLink* head;        // next record to dequeue, null when empty
    mnQLink* tail;        // last record enqueued, null when empty
};

void mnQInitHeader(mnQHeader* queue);               // makes the queue empty
void mnQEnqueue(mnQHeader* queue, void* record);    // appends at the tail (null ignored)
void* mnQDequeue(mnQHeader* queue);                 // removes the head, or null when empty
bool mnQIsEmpty(const mnQHeader* queue);

// ---- character helpers ----------------------------------------------------------------
// Text is UTF-8; characters are Unicode code points.

// The first position of character c in text (c == 0 gives the terminator), or
// null. Matches whole characters only: a byte inside a multibyte character never
// matches. Null text gives null.
const char* inStrchr(const char* text, int c);
char* inStrchr(char* text, int c);
// True for white-space characters: ASCII blank, tab, newline, vertical tab, form
// feed, carriage return, and the Unicode spaces (U+0085, U+00A0, U+1680,
// U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000). Negative values
// (a plain char holding a UTF-8 byte) are not white space.
bool ismwspace(int c);

// ---- the Java bridge ---------------------------------------------------------------------
// This build has no Java: nujIsJavaAvailable answers false, nujInit and every
// lookup, object, call, field, string and array operation raise
// "Java is not available in this build.". The exception bracket calls do nothing
// (no Java exception can be pending), releases accept null, the primitive
// conversions J*2nx* work (they need no Java), and the two external hooks of the
// graphics library are stored so that start-up can install them.

struct nujOpaqueObject;
typedef nujOpaqueObject* nujObject;       // a local or global Java reference
typedef nujObject nujClass;
typedef nujObject nujString;
typedef nujObject nujArray;
struct nujOpaqueMember;
typedef nujOpaqueMember* nujMethodID;     // also constructors
typedef nujOpaqueMember* nujFieldID;
struct NUArrayRef;                        // the bridge's reference to a host array

extern const char* const nujNoJavaMessage;   // "Java is not available in this build."

bool nujIsJavaAvailable();

void nujInit();
void nujClearExceptionError();
void nujSaveExceptionError();
void nujErrorIfException();

nujClass nujFindClass(const char* slashName);
nujMethodID nujGetMethod(nujClass cls, const char* name, const char* signature);
nujMethodID nujGetStaticMethod(nujClass cls, const char* name, const char* signature);
nujFieldID nujGetField(nujClass cls, const char* name, const char* signature);
nujMethodID nujGetConstructor(nujClass cls, const char* signature);

// Calls take the Java arguments as C variadic arguments (jint as int, jdouble and
// jfloat as double, objects as nujObject, booleans as int).
nujObject nujCreateObject(nujClass cls, nujMethodID constructor, ...);
bool nujCallBooleanMethod(nujObject obj, nujMethodID method, ...);
int8_t nujCallByteMethod(nujObject obj, nujMethodID method, ...);
char16_t nujCallCharMethod(nujObject obj, nujMethodID method, ...);
int16_t nujCallShortMethod(nujObject obj, nujMethodID method, ...);
int32_t nujCallIntMethod(nujObject obj, nujMethodID method, ...);
int64_t nujCallLongMethod(nujObject obj, nujMethodID method, ...);
float nujCallFloatMethod(nujObject obj, nujMethodID method, ...);
double nujCallDoubleMethod(nujObject obj, nujMethodID method, ...);
nujObject nujCallObjectMethod(nujObject obj, nujMethodID method, ...);
void nujCallVoidMethod(nujObject obj, nujMethodID method, ...);
nujObject nujCallStaticObjectMethod(nujClass cls, nujMethodID method, ...);
int32_t nujCallStaticIntMethod(nujClass cls, nujMethodID method, ...);
bool nujCallStaticBooleanMethod(nujClass cls, nujMethodID method, ...);
int32_t nujGetIntField(nujObject obj, nujFieldID field);
bool nujGetBooleanField(nujObject obj, nujFieldID field);
nujObject nujGetObjectField(nujObject obj, nujFieldID field);

nujString nujCreateString(const char* utf8);
const char* nujGetString(nujString str);
void nujReleaseString(nujString str, const char* chars);
void nujReleaseObject(nujObject obj);               // null allowed
nujObject nujNewGlobalRef(nujObject obj);
void nujDeleteGlobalRef(nujObject ref);             // null allowed

int32_t nujGetArrayLength(nujArray array);
int32_t* nujGetIntArrayElements(nujArray array);
void nujReleaseIntArrayElements(nujArray array, int32_t* elements);
double* nujGetDoubleArrayElements(nujArray array);
void nujReleaseDoubleArrayElements(nujArray array, double* elements);
nujArray nujNewIntArray(int32_t length);
nujArray nujNewDoubleArray(int32_t length);
nujArray nujNewObjectArray(int32_t length, nujClass elementClass);
nujObject nujGetObjectArrayElement(nujArray array, int32_t index);
void nujSetObjectArrayElement(nujArray array, int32_t index, nujObject obj);

// Conversions of Java primitive values (no Java needed): scalars of the class named.
nxArray* JByte2nxArray(int8_t value);               // int8
nxArray* JChar2nxArray(char16_t value);             // 1-by-1 char
nxArray* JShort2nxDoubleArray(int16_t value);       // double
nxArray* JInt2nxDoubleArray(int32_t value);         // double
nxArray* JLong2nxDoubleArray(int64_t value);        // double (nearest)
nxArray* JFloat2nxDoubleArray(float value);         // double
nxArray* JDouble2nxArray(double value);             // double
// The empty string for null; any other string needs Java.
nxArray* JString2nxArray(nujString str);
nxArray* nujString2nxCharArray(nujString str);

nujObject javaConvertNumoraToClosestJavaObject(const nxArray* value);
nxArray* javaConvertJavaObjectToClosestNumoraArray(nujObject obj, int depthLimit);
nxArray* nujDoubleArray2nxArray(nujArray array);
nujArray nxArray2NujDoubleArray(const nxArray* value);
nxArray* nujArrayRef2nxArray(NUArrayRef* ref);
NUArrayRef* nxArray2NujArrayRef(const nxArray* value);
int nujRegisterNativeCallback();

// The graphics library's hooks: the converter from Java objects to handles and
// the listener for Java objects that Java let go of. Stored only.
typedef double (*ojExternalDoubleConverter)(nujObject obj, const char* hostClassName);
typedef void (*ojExternalDoubleDestroyListener)(double handle);
void ojSetExternalDoubleConverter(ojExternalDoubleConverter converter);
void ojSetExternalDoubleDestroyListener(ojExternalDoubleDestroyListener listener);
ojExternalDoubleConverter ojGetExternalDoubleConverter();
ojExternalDoubleDestroyListener ojGetExternalDoubleDestroyListener();
