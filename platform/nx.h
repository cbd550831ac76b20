// Host arrays, host errors and warnings, temporaries, and the registration of
// built-in commands: the host array library as the graphics library sees it.
//
// Arrays are N-dimensional (at least two dimensions), column-major. Double and
// single arrays may be complex; char arrays hold 16-bit characters; cells and
// structs own their element arrays; classes 3, 15, 16 and 17 hold opaque items
// (object, function handle, framework handle, Java object) kept alive through an
// item-operations table.
//
// Lifetime: every array made while an array-list context is open is a temporary
// on that list and is destroyed when the context ends (normally or by an error)
// unless it was made persistent (nxSetArrayScope(a, 0) or one of the "not on
// array list" creators) or was stored into a cell or struct. Memory from
// nxMalloc/nxCalloc/nxRealloc lives on the current allocation list the same way.
//
// Errors: nxErrMsgTxt, nxErrMsg and nxErrorReturn throw nxError and never return.
// A protected region is a try/catch that cleans up and rethrows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

// ---- classes -------------------------------------------------------------

enum nxClassID : int {
    nxUNKNOWN_CLASS = 0,   // the plain empty []
    nxCELL_CLASS = 1,
    nxSTRUCT_CLASS = 2,
    nxOBJECT_CLASS = 3,
    nxCHAR_CLASS = 4,
    nxSPARSE_CLASS = 5,    // never created by our host
    nxDOUBLE_CLASS = 6,
    nxSINGLE_CLASS = 7,
    nxINT8_CLASS = 8,
    nxUINT8_CLASS = 9,
    nxINT16_CLASS = 10,
    nxUINT16_CLASS = 11,
    nxINT32_CLASS = 12,
    nxUINT32_CLASS = 13,
    nxLOGICAL_CLASS = 14,
    nxFUNCTION_CLASS = 15,
    nxHANDLE_CLASS = 16,   // framework handle objects ("handle")
    nxJAVA_CLASS = 17,     // Java objects ("java")
    nxCLASS_COUNT = 18
};

enum nxComplexity : int { nxREAL = 0, nxCOMPLEX = 1 };

typedef char16_t nxChar;      // one character of a char array
typedef bool nxLogical;       // one element of a logical array

struct nxArray;               // opaque

// Items of classes 3, 15, 16 and 17: the array keeps one reference per element.
struct nxItemOps {
    const char* className;            // "handle", "java", "function_handle", or an object class
    void (*retain)(void* item);       // may be null
    void (*release)(void* item);      // may be null
    // Numeric value of an item for conversions to numeric classes (a framework
    // handle's graphics handle); null makes such conversions an error. A null item
    // converts to -1.
    double (*toDouble)(const void* item);
};

// ---- the host error -------------------------------------------------------

class nxError : public std::exception {
public:
    explicit nxError(std::string message, std::string identifier = {})
        : message_(std::move(message)), identifier_(std::move(identifier)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }
    const std::string& identifier() const noexcept { return identifier_; }

private:
    std::string message_;
    std::string identifier_;
};

[[noreturn]] void nxErrMsgTxt(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void nxErrMsgIdAndTxt(const char* identifier, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Numbered host messages: 1 too many outputs, 2 too many inputs, 15 not enough
// inputs, 9 and 29 bad arguments, 10 and 13 sizes, 18 out of memory, 28 non-finite.
[[noreturn]] void nxErrMsg(int number);
const char* nxGetNumberedMessage(int number);
// Raises the text; "" (or null) raises the last error again.
[[noreturn]] void nxErrorReturn(const char* format = "", ...) __attribute__((format(printf, 1, 2)));
const char* nxGetLastErrMsg();
void nxSetLastErrMsg(const char* text);

// Warnings print "Warning: <text>" on stderr unless a handler is installed; the
// handler (tests, the host) receives the formatted text. Returns the old handler.
typedef std::function<void(const char* text)> nxWarningHandler;
void nxWarningMsgTxt(const char* format, ...) __attribute__((format(printf, 1, 2)));
nxWarningHandler nxSetWarningHandler(nxWarningHandler handler);
const char* nxGetLastWarning();
void nxClearLastWarning();
int nxGetWarningFrequency();             // 1 when warnings repeat
void nxSetWarningFrequency(int frequency);
// Warnings on/off: while off, nxWarningMsgTxt records the text but prints nothing.
bool nxSetWarningsEnabled(bool on);

// The host error mode: 1 normal (the meanings of other values are the callers').
int nxGetErrorMode();
int nxSetErrorMode(int mode);            // returns the previous mode

// ---- creation -------------------------------------------------------------

// The largest length of one dimension, and the largest element count, of an
// array the host makes from sizes it is given (larger ones are out of memory).
constexpr size_t nxMaxDimension = 1000000000000;
// The most levels of cells and structs within one another, the outermost
// counted: storing a value that would nest deeper raises an error, so that
// every walk over a value (copying, comparing, freeing, printing) is bounded.
constexpr size_t nxMaxNesting = 1000;

nxArray* nxCreateDoubleMatrix(size_t m, size_t n, nxComplexity complexity = nxREAL);
nxArray* nxCreateDoubleScalar(double value);
nxArray* nxCreateNumericMatrix(size_t m, size_t n, nxClassID classID, nxComplexity complexity = nxREAL);
nxArray* nxCreateNumericArray(size_t ndim, const size_t* dims, nxClassID classID,
                              nxComplexity complexity = nxREAL);
nxArray* nxCreateLogicalMatrix(size_t m, size_t n);
nxArray* nxCreateLogicalScalar(bool value);
nxArray* nxCreateCharArray(size_t ndim, const size_t* dims);
nxArray* nxCreateString(const char* utf8);                 // 1-by-n (0-by-0 for "")
nxArray* nxCreateStringFromUtf16(const nxChar* text, size_t length);
nxArray* nxCreateCharMatrixFromStrings(size_t count, const char* const* strings);
nxArray* nxCreateCellMatrix(size_t m, size_t n);
nxArray* nxCreateCellArray(size_t ndim, const size_t* dims);
nxArray* nxCreateStructMatrix(size_t m, size_t n, int nfields, const char** fieldNames);
nxArray* nxCreateStructArray(size_t ndim, const size_t* dims, int nfields, const char** fieldNames);
nxArray* nxCreateEmpty();                                  // [] of no class (0-by-0, class 0)
nxArray* nxCreateItemArray(nxClassID classID, size_t m, size_t n, const nxItemOps* ops);

// Copies. A shared copy shares the data block (copy on nxUnshareArray or on a
// cell/struct store); a duplicate is a full deep copy.
nxArray* nxCreateSharedCopy(const nxArray* a);
nxArray* nxCreateSharedCopyNotOnArrayList(const nxArray* a);   // persistent
nxArray* nxDuplicateArray(const nxArray* a);
nxArray* nxCreateConvertedCopy(const nxArray* a, nxClassID classID);  // numeric, char, logical
nxArray* nxMustBe(const nxArray* a, nxClassID classID = nxDOUBLE_CLASS);
nxArray* nxTranspose(const nxArray* a);                    // 2-D arrays only

void nxDestroyArray(nxArray* a);                           // null allowed

// ---- queries ----------------------------------------------------------------

nxClassID nxGetClassID(const nxArray* a);
const char* nxGetClassName(const nxArray* a);              // "double", "char", "cell", ...
size_t nxGetM(const nxArray* a);
size_t nxGetN(const nxArray* a);                           // product of dimensions 2.. (as the host does)
size_t nxGetNumberOfElements(const nxArray* a);
size_t nxGetNumberOfDimensions(const nxArray* a);
const size_t* nxGetDimensions(const nxArray* a);
size_t nxGetElementSize(const nxArray* a);                 // bytes of one element (real part)
bool nxIsEmpty(const nxArray* a);
bool nxIsChar(const nxArray* a);
bool nxIsCell(const nxArray* a);
bool nxIsStruct(const nxArray* a);
bool nxIsDouble(const nxArray* a);
bool nxIsSingle(const nxArray* a);
bool nxIsLogical(const nxArray* a);
bool nxIsNumeric(const nxArray* a);                        // double, single, integers
bool nxIsComplex(const nxArray* a);
bool nxIsSparse(const nxArray* a);
bool nxIsObject(const nxArray* a);                         // class 3
bool nxIsFunctionHandle(const nxArray* a);
bool nxIsA(const nxArray* a, const char* className);       // by class name or item class name
bool nxIsScalar(const nxArray* a);
const char* nxGetName(const nxArray* a);                   // "" when unnamed
void nxSetName(nxArray* a, const char* name);

// ---- data -------------------------------------------------------------------

double* nxGetPr(const nxArray* a);             // double data (null for other classes)
double* nxGetPi(const nxArray* a);             // imaginary double data; null when real
void* nxGetData(const nxArray* a);             // raw real data of any numeric, char or logical
void* nxGetImagData(const nxArray* a);         // raw imaginary data or null
nxChar* nxGetChars(const nxArray* a);          // char data (null for other classes)
nxLogical* nxGetLogicals(const nxArray* a);
double nxGetScalar(const nxArray* a);          // first element as double (0 when empty)
void** nxGetItems(const nxArray* a);           // items of classes 3, 15, 16, 17
const nxItemOps* nxGetItemOps(const nxArray* a);
void nxSetItem(nxArray* a, size_t index, void* item);   // retains item, releases the old one

// Replace the real data block. A block from nxMalloc/nxCalloc/nxRealloc is taken
// off the allocation list and owned (freed with the array); any other block is
// borrowed and must outlive the array. The old block is freed if owned.
void nxSetPr(nxArray* a, double* data);
void nxSetPi(nxArray* a, double* data);        // same rule; null makes the array real
void nxSetM(nxArray* a, size_t m);             // does not touch the data
void nxSetN(nxArray* a, size_t n);
void nxSetDimensions(nxArray* a, const size_t* dims, size_t ndim);  // same element count required
void nxUnshareArray(nxArray* a);

// Text. nxArrayToString returns UTF-8 text on the allocation list (free it with
// nxFree or utFree), or null when the array is not char. nxGetString copies into
// a buffer and returns 0, or 1 when the array is not char or does not fit.
char* nxArrayToString(const nxArray* a);
int nxGetString(const nxArray* a, char* buffer, size_t bufferSize);
std::string nxToStdString(const nxArray* a);   // "" for non-char

// ---- cells and structs --------------------------------------------------------
// Stores take ownership of the value (it leaves any array list) and destroy the
// value that was in the slot. Gets return the slot (null for an empty cell).

nxArray* nxGetCell(const nxArray* cell, size_t index);
void nxSetCell(nxArray* cell, size_t index, nxArray* value);
nxArray* nxTakeCell(nxArray* cell, size_t index);          // detaches; the value becomes a temporary

int nxGetNumberOfFields(const nxArray* s);
const char* nxGetFieldNameByNumber(const nxArray* s, int field);
int nxGetFieldNumber(const nxArray* s, const char* name);  // -1 when absent
nxArray* nxGetFieldByNumber(const nxArray* s, size_t element, int field);
nxArray* nxGetField(const nxArray* s, size_t element, const char* name);
void nxSetFieldByNumber(nxArray* s, size_t element, int field, nxArray* value);
void nxSetField(nxArray* s, size_t element, const char* name, nxArray* value);  // adds the field if needed
nxArray* nxTakeFieldByNumber(nxArray* s, size_t element, int field);
int nxAddField(nxArray* s, const char* name);              // field number, or -1
void nxRemoveField(nxArray* s, int field);                 // destroys the field's values

// ---- comparison -----------------------------------------------------------------

// True when class, size and values (recursively) are equal. nanEqual 0: NaN never equal.
bool nxAreMatricesEqualNanOptional(const nxArray* a, const nxArray* b, int nanEqual);

// ---- memory, lists and scope ----------------------------------------------------

void* nxMalloc(size_t size);                  // raises error 18 on failure
void* nxCalloc(size_t count, size_t size);
void* nxRealloc(void* p, size_t size);
void nxFree(void* p);                         // null allowed
void nxAddToAllocList(void* p);               // p from malloc
void nxRemoveFromAllocList(void* p);
// Forget p on every allocation list (called by utFree); true when it was listed.
bool nxForgetAllocation(void* p);
// Allocation failure injection for tests: after `successes` more successful
// requests, nxMalloc, nxCalloc and nxRealloc raise error 18. Negative: off.
void nxSetAllocationFailureForTest(long successes);

void nxSetArrayScope(nxArray* a, int scope);  // 0 persistent; 1 temporary on the current list
int nxGetArrayScope(const nxArray* a);
void nxEnterNewArrayListContext();
void nxExitArrayListContext();                // destroys what is on the list
void nxExitAndFoldArrayListContext();         // hands what is on the list to the enclosing one
void nxEnterNewAllocListContext();
void nxRestorePreviousAllocListContext();     // frees what is on the list
size_t nxGetArrayListDepth();

// RAII context: opens both lists, closes them on every exit.
class nxCallContext {
public:
    nxCallContext();
    ~nxCallContext();
    nxCallContext(const nxCallContext&) = delete;
    nxCallContext& operator=(const nxCallContext&) = delete;

private:
    size_t depth_;
};

// Counters for tests and leak checks.
size_t nxGetLiveArrayCount();
size_t nxGetLiveAllocationCount();

// ---- built-in commands ------------------------------------------------------------

typedef void (*nxGateway)(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);

// The host's record of one built-in command.
struct InternalFcnEntry {
    const char* name;
    int zero;
    nxGateway slots[17];
};

typedef bool (*nxRegisterInternalFcnsFcn)(int count, const InternalFcnEntry* table);
nxRegisterInternalFcnsFcn nxGetRegisterInternalFcnsFcn();
// Make the registration fail (tests of the start-up warning).
void nxSetRegistrationFailureForTest(bool fail);

// Registered built-ins by name (null when none); dispatch takes the first filled slot.
nxGateway nxFindBuiltin(const char* name);
size_t nxGetBuiltinCount();
const char* nxGetBuiltinName(size_t index);

// Calls a gateway the way the host does: a fresh array list and allocation list;
// inputs are borrowed; outputs that survive are made persistent and handed to the
// caller, everything else made during the call is freed, also when it raises.
void nxCallGateway(nxGateway gateway, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);

// Raises the argument-count errors (messages 1, 2 and 15).
void nxCheckNumArgs(int nlhs, int maxOut, int nrhs, int minIn, int maxIn);
