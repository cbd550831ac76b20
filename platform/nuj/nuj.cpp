// The interpreter-services stand-in: the process-wide interpreter settings the
// graphics library reads and writes (echo, diary, paging, window size, language,
// recursion limit, debugger-quit and stop-printing flags), the forwarding of
// host-language calls and file searches to the hooks the host installs, the
// intrusive callback queue, the UTF-8 character helpers, and the Java bridge of a
// build without Java.
//
// Divisions: host hooks; calls; interpreter state; command window; diary;
// callback queue; character helpers; Java bridge.
//
// One thread: the state is plain process-wide data, as the host's is.

#include "platform/nuj.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

// ---- host hooks -------------------------------------------------------------

namespace {

// The call defaults raise instead of returning, so no caller goes on to read output slots that
// were never filled.
void noCallFunction(const char* name, int, nxArray*[], int, nxArray*[]) {
    nxErrMsgTxt("No interpreter is available to call '%s'.", name);
}

void noCallMethod(nxArray*, const char* name, int, nxArray*[], int, nxArray*[]) {
    nxErrMsgTxt("No interpreter is available to call '%s'.", name);
}

void noEvalString(const char*) {
    nxErrMsgTxt("No interpreter is available to evaluate host code.");
}

void noCallFunctionHandle(const nxArray*, int, nxArray*[]) {
    nxErrMsgTxt("No interpreter is available to call a function handle.");
}

// The two lookup defaults answer "nothing found" without raising. inFindFirstFileName takes the
// empty string as not found and returns false.
const char* noFindFileOnPath(const char*) { return ""; }

bool noFunctionExists(const char*) { return false; }

const nujHostHooks defaultHooks = {
    .callFunction = noCallFunction,
    .callMethod = noCallMethod,
    .evalString = noEvalString,
    .callFunctionHandle = noCallFunctionHandle,
    .findFileOnPath = noFindFileOnPath,
    .functionExists = noFunctionExists,
};

// Invariant: every member is non-null.
nujHostHooks hooks = defaultHooks;

}  // namespace

// The new table replaces the old one as a whole: null members, or a null table, go back to the
// defaults and not to earlier hooks. Installing a table with only callFunction and then one with
// only evalString leaves callFunction at its default. The members are copied, so the caller's
// struct need not outlive the call.
void nujSetHostHooks(const nujHostHooks* given) {
    nujHostHooks next = defaultHooks;
    if (given) {
        if (given->callFunction) next.callFunction = given->callFunction;
        if (given->callMethod) next.callMethod = given->callMethod;
        if (given->evalString) next.evalString = given->evalString;
        if (given->callFunctionHandle) next.callFunctionHandle = given->callFunctionHandle;
        if (given->findFileOnPath) next.findFileOnPath = given->findFileOnPath;
        if (given->functionExists) next.functionExists = given->functionExists;
    }
    hooks = next;
}

// Points at the live table and is never null; a later nujSetHostHooks shows through the same
// pointer.
const nujHostHooks* nujGetHostHooks() { return &hooks; }

// ---- calls --------------------------------------------------------------------

static void checkCall(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    // The name is tested first because the next message prints it.
    if (!name || !*name) nxErrMsgTxt("A function name is required.");
    // A null array is accepted when its count is zero.
    if (nlhs < 0 || nrhs < 0 || (nlhs > 0 && !plhs) || (nrhs > 0 && !prhs))
        nxErrMsgTxt("Bad argument list in the call of '%s'.", name);
}

// The result is 0 whenever the call returns at all; a bad argument list raises in checkCall before
// the hook is reached.
int inCallFcn(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    checkCall(name, nlhs, plhs, nrhs, prhs);
    hooks.callFunction(name, nlhs, plhs, nrhs, prhs);
    return 0;
}

// The object is not examined here, so the hook receives it as given, null included.
int inCallMethod(nxArray* object, const char* name, int nlhs, nxArray* plhs[], int nrhs,
                 nxArray* prhs[]) {
    checkCall(name, nlhs, plhs, nrhs, prhs);
    hooks.callMethod(object, name, nlhs, plhs, nrhs, prhs);
    return 0;
}

// True means the whole path was copied. A missing name, an unusable buffer, no match and a path
// that does not fit all give false.
bool inFindFirstFileName(const char* name, char* buffer, size_t size) {
    // Emptied before any other test, so each false return leaves an empty string in a usable
    // buffer.
    if (buffer && size > 0) buffer[0] = '\0';
    if (!name || !*name || !buffer || size == 0) return false;
    const char* found = hooks.findFileOnPath(name);
    if (!found || !*found) return false;
    size_t length = std::strlen(found);
    // The size must also cover the terminator: a path of 7 characters needs a size of 8, and with
    // 7 the call fails instead of truncating.
    if (length >= size) return false;
    std::memcpy(buffer, found, length + 1);
    return true;
}

// ---- interpreter state -----------------------------------------------------------

namespace {
int maxFrameCount = 500;
bool echoOn = false;
bool dbquit = false;
}  // namespace

int inGetMaxFrameCount() { return maxFrameCount; }
void inSetMaxFrameCount(int n) { maxFrameCount = n; }
bool inGetEcho() { return echoOn; }
void inEcho(bool on) { echoOn = on; }
bool inIsDbquitSet() { return dbquit; }
void inSetDbquit(bool on) { dbquit = on; }

// ---- command window, paging, language -----------------------------------------------

namespace {
// ioSetCommandWindowSize sets and clears the two together, so either both are positive or both are
// 0.
int fixedRows = 0;       // 0: follow the terminal
int fixedColumns = 0;
bool moreOn = false;
bool stopPrinting = false;
std::string language;

constexpr int kDefaultRows = 24;
constexpr int kDefaultColumns = 80;
constexpr int kMaxWindowSize = 32767;   // the root keeps the size in 16-bit fields

// The terminal's size, or false when no standard stream is a terminal.
bool terminalSize(int* rows, int* columns) {
    // Standard output is asked first; when it is redirected to a file, the size can still come
    // from standard error or input.
    for (int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
        struct winsize ws {};
        // A terminal may report 0 rows or columns when its size is unknown; it is passed over like
        // a failed query.
        if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
            *rows = ws.ws_row;
            *columns = ws.ws_col;
            return true;
        }
    }
    // The outputs are untouched here, and windowSize then fills in the defaults.
    return false;
}

// Only an upper bound is needed, since each source in windowSize yields positive values. The
// terminal's fields are unsigned 16-bit, so a reported 40000 becomes 32767.
int clampSize(int v) { return v > kMaxWindowSize ? kMaxWindowSize : v; }

// A fixed size wins over the terminal, and the terminal over the defaults. Nothing is cached, so a
// resized terminal is noticed at the next call.
void windowSize(int* rows, int* columns) {
    if (fixedRows > 0 && fixedColumns > 0) {
        *rows = fixedRows;
        *columns = fixedColumns;
    } else if (!terminalSize(rows, columns)) {
        *rows = kDefaultRows;
        *columns = kDefaultColumns;
    }
    *rows = clampSize(*rows);
    *columns = clampSize(*columns);
}
}  // namespace

int ioGetNumWindowRows() {
    int rows, columns;
    windowSize(&rows, &columns);
    return rows;
}

int ioGetNumWindowColumns() {
    int rows, columns;
    windowSize(&rows, &columns);
    return columns;
}

// Both values must be positive to fix the size. Anything else, such as 50 rows with 0 columns,
// drops the fixed size and follows the terminal again.
void ioSetCommandWindowSize(int rows, int columns) {
    if (rows > 0 && columns > 0) {
        fixedRows = rows;
        fixedColumns = columns;
    } else {
        fixedRows = fixedColumns = 0;
    }
}

bool ioIsMoreOn() { return moreOn; }

// The codes run opposite to a boolean: 0 turns paging on, 1 turns it off, and other values leave
// it as it is.
void ioMoreControl(int k) {
    if (k == 0) moreOn = true;
    else if (k == 1) moreOn = false;
}

// The text is copied, and null becomes the empty string. A pointer obtained from ioGetLanguage may
// dangle after the next switch.
void ioLanguageSwitcher(const char* text) { language = text ? text : ""; }
const char* ioGetLanguage() { return language.c_str(); }

bool ioStopPrinting() { return stopPrinting; }
void ioSetStopPrinting(bool stop) { stopPrinting = stop; }

// Hands back the caller's own pointer, so the result lives exactly as long as the argument.
const char* ioXlate(const char* text) { return text; }

// ---- diary ---------------------------------------------------------------------------
// State: off (file null) or on (file open for appending on diaryName).

namespace {
std::string diaryName = "diary";
std::FILE* diaryFile = nullptr;

// Returns an open file or raises, never null. Append mode keeps what an existing diary already
// holds. An empty name is caught before fopen, so errno is consulted only after a real attempt.
std::FILE* openDiary(const std::string& name) {
    std::FILE* f = name.empty() ? nullptr : std::fopen(name.c_str(), "a");
    if (!f)
        nxErrMsgTxt("Cannot open the diary file '%s': %s.", name.c_str(),
                    name.empty() ? "no file name" : std::strerror(errno));
    return f;
}

// Clearing the pointer makes a repeated call harmless and is what turns nmIsDiaryEnabled false.
void closeDiary() {
    if (diaryFile) std::fclose(diaryFile);
    diaryFile = nullptr;
}

// The static object's destructor closes a diary that is still on at normal process exit.
struct DiaryCloser {
    ~DiaryCloser() { closeDiary(); }
} diaryCloser;
}  // namespace

bool nmIsDiaryEnabled() { return diaryFile != nullptr; }

// Only the exact lower-case words are accepted; null raises too. Turning on a diary that is
// already on keeps the current file.
void nmDiaryFcn(const char* onOff) {
    if (onOff && std::strcmp(onOff, "on") == 0) {
        if (!diaryFile) diaryFile = openDiary(diaryName);
    } else if (onOff && std::strcmp(onOff, "off") == 0) {
        closeDiary();
    } else {
        nxErrMsgTxt("The diary can only be turned \"on\" or \"off\".");
    }
}

const char* nmGetDiaryFile() { return diaryName.c_str(); }

void nmSetDiaryFile(const char* name) {
    // Copied first because name may be the pointer from nmGetDiaryFile, which refers to diaryName
    // itself.
    std::string next = name ? name : "";
    // While the diary is off the name is only recorded, and the file is opened by the next "on".
    // Repeating the current name while it is on keeps the file open.
    if (diaryFile && next != diaryName) {
        std::FILE* f = openDiary(next);   // raises before anything changes
        closeDiary();
        diaryFile = f;
    }
    // Reached only when any needed open has succeeded, so an open file and diaryName always match.
    diaryName = std::move(next);
}

// Does nothing while the diary is off. No newline is added, and the flush hands each piece to the
// system at once instead of leaving it in the stream's buffer.
void nmDiaryWrite(const char* text) {
    if (!diaryFile || !text) return;
    std::fputs(text, diaryFile);
    std::fflush(diaryFile);
}

// ---- the callback queue --------------------------------------------------------------

void mnQInitHeader(mnQHeader* queue) {
    // Both pointers are null in an empty queue. A header must pass through here before its first
    // use, because mnQEnqueue reads the tail.
    queue->head = nullptr;
    queue->tail = nullptr;
}

// The queue allocates nothing: the link is the start of the caller's record, so each record must
// begin with an mnQLink and stay alive while queued.
void mnQEnqueue(mnQHeader* queue, void* record) {
    if (!record) return;
    mnQLink* link = static_cast<mnQLink*>(record);
    // A record must not be enqueued while it is still in a queue, since resetting its next pointer
    // would cut off the records behind it.
    assert(link != queue->tail && "record enqueued twice");
    link->next = nullptr;
    if (queue->tail) queue->tail->next = link;
    else queue->head = link;
    queue->tail = link;
}

// Takes the oldest record, or returns null when the queue is empty.
void* mnQDequeue(mnQHeader* queue) {
    mnQLink* link = queue->head;
    if (!link) return nullptr;
    queue->head = link->next;
    // Without this the tail would still point at the removed record, and the next enqueue would
    // link behind it instead of setting the head.
    if (!queue->head) queue->tail = nullptr;
    // Detached completely, so the record can be enqueued again.
    link->next = nullptr;
    return link;
}

bool mnQIsEmpty(const mnQHeader* queue) { return queue->head == nullptr; }

// ---- character helpers ---------------------------------------------------------------

// Decodes the UTF-8 character at p (not at the terminator): its code point, and
// its length in *length (1 for a byte that does not start a valid sequence, which
// then stands for itself as a value that no code point search can match).
static int decodeUtf8(const unsigned char* p, size_t* length) {
    unsigned char b = p[0];
    // Number of continuation bytes that must follow the lead byte; it also indexes the table of
    // smallest values below.
    int need;
    int cp;
    if (b < 0x80) {
        *length = 1;
        return b;
    } else if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
    } else {
        *length = 1;
        return -1;
    }
    // Each continuation byte adds six bits. For E2 82 AC the lead gives 0x2, then 0x82, then
    // 0x20AC.
    for (int i = 1; i <= need; ++i) {
        if ((p[i] & 0xC0) != 0x80) {   // also stops at the terminator
            *length = 1;
            // Length 1 makes the caller resume at the very next byte, so in E2 41 the 'A' is still
            // found.
            return -1;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are invalid.
    static const int minimum[] = {0, 0x80, 0x800, 0x10000};
    // For example, E0 80 80 decodes to 0, below the 0x800 required of three bytes, and ED A0 80
    // decodes to the surrogate 0xD800.
    if (cp < minimum[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        *length = 1;
        return -1;
    }
    *length = static_cast<size_t>(need) + 1;
    return cp;
}

// Here c is a code point, not a byte, and the result points at the first byte of the matching
// character. Stepping by whole characters keeps a match from starting inside one.
const char* inStrchr(const char* text, int c) {
    if (!text) return nullptr;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        size_t length;
        int cp = decodeUtf8(p, &length);
        // Without the sign test, a search for -1 would match an invalid byte.
        if (cp >= 0 && cp == c) return reinterpret_cast<const char*>(p);
        p += length;
    }
    // As with strchr, searching for 0 finds the terminator.
    return c == 0 ? reinterpret_cast<const char*>(p) : nullptr;
}

char* inStrchr(char* text, int c) {
    // The cast to const char* selects the other overload; without it this function would call
    // itself forever. Removing const again is valid because the caller passed writable text.
    return const_cast<char*>(inStrchr(static_cast<const char*>(text), c));
}

// Takes a code point, not a UTF-8 byte. The range 0x2000 to 0x200A is handled in the default
// branch; negative values give false.
bool ismwspace(int c) {
    switch (c) {
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// ---- the Java bridge ------------------------------------------------------------------

const char* const nujNoJavaMessage = "Java is not available in this build.";

// Being noreturn lets the value-returning functions below consist of this call alone, with no
// dummy result.
[[noreturn]] static void noJava() { nxErrMsgTxt("%s", nujNoJavaMessage); }

bool nujIsJavaAvailable() { return false; }

void nujInit() { noJava(); }
// With no Java there can be no pending exception, so these three return quietly and may be called
// on any path.
void nujClearExceptionError() {}
void nujSaveExceptionError() {}
void nujErrorIfException() {}

nujClass nujFindClass(const char*) { noJava(); }
nujMethodID nujGetMethod(nujClass, const char*, const char*) { noJava(); }
nujMethodID nujGetStaticMethod(nujClass, const char*, const char*) { noJava(); }
nujFieldID nujGetField(nujClass, const char*, const char*) { noJava(); }
nujMethodID nujGetConstructor(nujClass, const char*) { noJava(); }

nujObject nujCreateObject(nujClass, nujMethodID, ...) { noJava(); }
bool nujCallBooleanMethod(nujObject, nujMethodID, ...) { noJava(); }
int8_t nujCallByteMethod(nujObject, nujMethodID, ...) { noJava(); }
char16_t nujCallCharMethod(nujObject, nujMethodID, ...) { noJava(); }
int16_t nujCallShortMethod(nujObject, nujMethodID, ...) { noJava(); }
int32_t nujCallIntMethod(nujObject, nujMethodID, ...) { noJava(); }
int64_t nujCallLongMethod(nujObject, nujMethodID, ...) { noJava(); }
float nujCallFloatMethod(nujObject, nujMethodID, ...) { noJava(); }
double nujCallDoubleMethod(nujObject, nujMethodID, ...) { noJava(); }
nujObject nujCallObjectMethod(nujObject, nujMethodID, ...) { noJava(); }
void nujCallVoidMethod(nujObject, nujMethodID, ...) { noJava(); }
nujObject nujCallStaticObjectMethod(nujClass, nujMethodID, ...) { noJava(); }
int32_t nujCallStaticIntMethod(nujClass, nujMethodID, ...) { noJava(); }
bool nujCallStaticBooleanMethod(nujClass, nujMethodID, ...) { noJava(); }
int32_t nujGetIntField(nujObject, nujFieldID) { noJava(); }
bool nujGetBooleanField(nujObject, nujFieldID) { noJava(); }
nujObject nujGetObjectField(nujObject, nujFieldID) { noJava(); }

nujString nujCreateString(const char*) { noJava(); }
const char* nujGetString(nujString) { noJava(); }
// Null is accepted here and in the two object release functions, so cleanup of a handle that was
// never obtained does not raise.
void nujReleaseString(nujString str, const char*) {
    if (str) noJava();
}
void nujReleaseObject(nujObject obj) {
    if (obj) noJava();
}
nujObject nujNewGlobalRef(nujObject) { noJava(); }
void nujDeleteGlobalRef(nujObject ref) {
    if (ref) noJava();
}

int32_t nujGetArrayLength(nujArray) { noJava(); }
int32_t* nujGetIntArrayElements(nujArray) { noJava(); }
// Unlike the string and object releases, the array releases raise even for null.
void nujReleaseIntArrayElements(nujArray, int32_t*) { noJava(); }
double* nujGetDoubleArrayElements(nujArray) { noJava(); }
void nujReleaseDoubleArrayElements(nujArray, double*) { noJava(); }
nujArray nujNewIntArray(int32_t) { noJava(); }
nujArray nujNewDoubleArray(int32_t) { noJava(); }
nujArray nujNewObjectArray(int32_t, nujClass) { noJava(); }
nujObject nujGetObjectArrayElement(nujArray, int32_t) { noJava(); }
void nujSetObjectArrayElement(nujArray, int32_t, nujObject) { noJava(); }

// The scalar conversions from here on need no Java and really produce arrays.
nxArray* JByte2nxArray(int8_t value) {
    nxArray* a = nxCreateNumericMatrix(1, 1, nxINT8_CLASS);
    *static_cast<int8_t*>(nxGetData(a)) = value;
    return a;
}

nxArray* JChar2nxArray(char16_t value) {
    // The length is passed explicitly because a single UTF-16 unit has no terminator.
    return nxCreateStringFromUtf16(&value, 1);
}

nxArray* JShort2nxDoubleArray(int16_t value) { return nxCreateDoubleScalar(value); }
nxArray* JInt2nxDoubleArray(int32_t value) { return nxCreateDoubleScalar(value); }
// Beyond 2^53 a double cannot hold every integer, so 9007199254740993 becomes 9007199254740992.
// The 16-bit and 32-bit conversions are exact.
nxArray* JLong2nxDoubleArray(int64_t value) {
    return nxCreateDoubleScalar(static_cast<double>(value));
}
nxArray* JFloat2nxDoubleArray(float value) { return nxCreateDoubleScalar(value); }
nxArray* JDouble2nxArray(double value) { return nxCreateDoubleScalar(value); }

// A null string becomes an empty char array; a non-null one raises.
nxArray* JString2nxArray(nujString str) {
    if (str) noJava();
    return nxCreateString("");
}

nxArray* nujString2nxCharArray(nujString str) { return JString2nxArray(str); }

nujObject javaConvertNumoraToClosestJavaObject(const nxArray*) { noJava(); }
nxArray* javaConvertJavaObjectToClosestNumoraArray(nujObject, int) { noJava(); }
nxArray* nujDoubleArray2nxArray(nujArray) { noJava(); }
nujArray nxArray2NujDoubleArray(const nxArray*) { noJava(); }
nxArray* nujArrayRef2nxArray(NUArrayRef*) { noJava(); }
NUArrayRef* nxArray2NujArrayRef(const nxArray*) { noJava(); }
int nujRegisterNativeCallback() { noJava(); }

namespace {
// Both are null until set, and passing null to a setter clears the entry again.
ojExternalDoubleConverter externalConverter = nullptr;
ojExternalDoubleDestroyListener externalDestroyListener = nullptr;
}  // namespace

void ojSetExternalDoubleConverter(ojExternalDoubleConverter converter) {
    externalConverter = converter;
}
void ojSetExternalDoubleDestroyListener(ojExternalDoubleDestroyListener listener) {
    externalDestroyListener = listener;
}
ojExternalDoubleConverter ojGetExternalDoubleConverter() { return externalConverter; }
ojExternalDoubleDestroyListener ojGetExternalDoubleDestroyListener() {
    return externalDestroyListener;
}
