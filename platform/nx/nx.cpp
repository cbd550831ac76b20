// Host arrays, host errors and warnings, array and allocation lists, and the
// built-in registry.
//
// Divisions: 1 records and counters; 2 errors and warnings; 3 lists and memory;
// 4 creation and destruction; 5 queries and data; 6 cells and structs;
// 7 conversion and comparison; 8 built-ins.
//
// Invariants: an array's `scope` says who owns it: kTemporary (on exactly one
// array list), kPersistent (the caller who made it so), kContained (exactly one
// cell or struct slot). A data block is shared by `refs` arrays; numeric blocks
// are freed with the last reference when owned.
#include "platform/nx.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// ==== 1 records and counters ====================================================

namespace {

// The values reach callers: nxGetArrayScope returns them as plain ints, and 0 and 1 match the
// scope argument of nxSetArrayScope. A caller cannot set kContained; the store functions set it,
// and nxSetArrayScope and nxDestroyArray leave an array in that state alone.
enum Scope : int { kPersistent = 0, kTemporary = 1, kContained = 2 };

// The payload behind one or more nxArray headers. The class in the header decides which members
// are in use: re and im for numeric, char and logical, elems for cells and structs, items and ops
// for the item classes. Class, dims and name sit in the header, so sharers may differ in shape
// while they read the same block.
struct Data {
    int refs = 1;
    void* re = nullptr;           // numeric, char, logical
    void* im = nullptr;
    // Set apart for the two parts because nxSetPr and nxSetPi replace them independently: a
    // borrowed real block can sit beside an owned imaginary one. releaseData frees just the parts
    // whose flag is true.
    bool ownRe = true, ownIm = true;
    // Lets checkCapacity decide whether a new size fits without a reallocation. It stays as it was
    // when the dims shrink, so an array can grow back into its own block.
    size_t capRe = SIZE_MAX;      // bytes the real block holds (SIZE_MAX: unknown, borrowed)
    // For structs the fields of one element lie side by side. With 3 fields, field 1 of element 2
    // is at 2 * 3 + 1 = 7, so adding or removing a field moves the entries of later elements.
    std::vector<nxArray*> elems;  // cell: one per element; struct: element * nfields + field
    std::vector<std::string> fields;
    std::vector<void*> items;     // classes 3, 15, 16, 17
    // Kept as a bare pointer that copies of the block share too, so the table must outlive every
    // array that uses it.
    const nxItemOps* ops = nullptr;
    // Cells and structs: the most levels of cells and structs among the elements
    // ever stored (an upper bound: it never shrinks), so that the nesting of any
    // value stays within nxMaxNesting and every walk over it is bounded.
    size_t depth = 0;
};

// Counts headers, not data blocks: a shared copy adds one although it allocates no data. Like the
// lists and message texts below, it is a plain global without a lock, so calls must not run on
// several threads at once.
size_t g_liveArrays = 0;

}  // namespace

// The header that callers hold by pointer. Each header owns one reference on its Data and has its
// own class, dims, complex flag and name; the copy functions leave the name empty.
struct nxArray {
    nxClassID cls = nxDOUBLE_CLASS;
    bool complex = false;
    std::vector<size_t> dims{0, 0};
    Data* data = nullptr;
    std::string name;
    int scope = kTemporary;
    // Read only while scope is kTemporary; after listRemove the old index stays here and means
    // nothing.
    size_t list = 0;              // index of the array list it is on (scope kTemporary)
};

namespace {

// Relies on the order of nxClassID: 6 to 13 are double, single and the integers, while char (4)
// and logical (14) fall outside. A class inserted into that range would count as numeric
// everywhere.
bool isNumericClass(nxClassID c) { return c >= nxDOUBLE_CLASS && c <= nxUINT32_CLASS; }
bool isItemClass(nxClassID c) {
    return c == nxOBJECT_CLASS || c == nxFUNCTION_CLASS || c == nxHANDLE_CLASS || c == nxJAVA_CLASS;
}
// The test to make before touching re or im. Cells, structs, item classes and the class 0 empty
// answer false and leave both pointers null.
bool hasDataBlock(nxClassID c) {
    return isNumericClass(c) || c == nxCHAR_CLASS || c == nxLOGICAL_CLASS;
}

size_t elementSize(nxClassID c) {
    switch (c) {
        case nxDOUBLE_CLASS: return sizeof(double);
        case nxSINGLE_CLASS: return sizeof(float);
        case nxINT8_CLASS: case nxUINT8_CLASS: return 1;
        case nxINT16_CLASS: case nxUINT16_CLASS: case nxCHAR_CLASS: return 2;
        case nxINT32_CLASS: case nxUINT32_CLASS: return 4;
        case nxLOGICAL_CLASS: return sizeof(nxLogical);
        default: return 0;
    }
}

// Raises error 18 when the product does not fit in size_t. The test divides instead of
// multiplying, so it cannot overflow itself, and d != 0 keeps it from dividing by zero. Once a
// zero dimension has been met, n stays 0 and later dimensions cannot trip the test.
size_t countOf(const std::vector<size_t>& dims) {
    size_t n = 1;
    for (size_t d : dims) {
        if (d != 0 && n > SIZE_MAX / d) nxErrMsg(18);
        n *= d;
    }
    return n;
}

// Brings sizes to one form so that dims can be compared directly: {5} becomes {5, 1} and {3, 4, 1,
// 1} becomes {3, 4}. A trailing 1 in the second place stays, because arrays have at least two
// dimensions.
void normalizeDims(std::vector<size_t>& dims) {
    while (dims.size() < 2) dims.push_back(dims.empty() ? 0 : 1);
    while (dims.size() > 2 && dims.back() == 1) dims.pop_back();
}

}  // namespace

size_t nxGetLiveArrayCount() { return g_liveArrays; }

// ==== 2 errors and warnings ======================================================

namespace {

std::string g_lastError;
std::string g_lastWarning;
nxWarningHandler g_warningHandler;
int g_warningFrequency = 1;
bool g_warningsEnabled = true;
int g_errorMode = 1;

// Formats into a stack buffer first and goes to the heap only for long text. The first pass runs
// on a va_copy because vsnprintf uses up its list, and ap is still needed for the second pass. A
// 511-character text fits the 512-byte buffer; at 512 characters the second pass allocates 513
// bytes and then drops the terminator. A formatting failure returns the format itself.
std::string vformat(const char* format, va_list ap) {
    if (!format) return {};
    va_list copy;
    va_copy(copy, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return format;
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, ap);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Records the text before throwing, so nxGetLastErrMsg and an empty nxErrorReturn still have it
// after the exception has been caught. The identifier travels in the exception alone.
[[noreturn]] void raise(std::string message, std::string identifier = {}) {
    g_lastError = message;
    throw nxError(std::move(message), std::move(identifier));
}

struct NumberedMessage {
    int number;
    const char* text;
};
// nxErrMsg takes the text for 18 by position, kMessages[6]. A row added above that entry shifts
// it, and the index there must move too.
constexpr NumberedMessage kMessages[] = {
    {1, "Too many output arguments."},
    {2, "Too many input arguments."},
    {9, "Invalid argument."},
    {10, "Matrix dimensions must agree."},
    {13, "Argument has the wrong size."},
    {15, "Not enough input arguments."},
    {18, "Out of memory."},
    {28, "Value must be finite."},
    {29, "Argument is of the wrong type."},
};

}  // namespace

void nxErrMsgTxt(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(format, ap);
    va_end(ap);
    raise(std::move(text));
}

void nxErrMsgIdAndTxt(const char* identifier, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(format, ap);
    va_end(ap);
    raise(std::move(text), identifier ? identifier : "");
}

// An unlisted number gets the generic text instead of null, so nxErrMsg can pass the result on
// unchecked.
const char* nxGetNumberedMessage(int number) {
    for (const auto& m : kMessages)
        if (m.number == number) return m.text;
    return "Invalid argument.";
}

void nxErrMsg(int number) {
    if (number == 18) {
        // No formatting: keep working when memory is short.
        g_lastError = kMessages[6].text;
        throw nxError(kMessages[6].text);
    }
    raise(nxGetNumberedMessage(number));
}

// With text it behaves like nxErrMsgTxt. Without text it throws the stored message again, and that
// exception has an empty identifier because only the text is remembered.
void nxErrorReturn(const char* format, ...) {
    if (!format || !*format) throw nxError(g_lastError);
    va_list ap;
    va_start(ap, format);
    std::string text = vformat(format, ap);
    va_end(ap);
    raise(std::move(text));
}

// The pointer refers to the global string itself, so the next raised error or nxSetLastErrMsg may
// invalidate it; copy the text to keep it.
const char* nxGetLastErrMsg() { return g_lastError.c_str(); }
void nxSetLastErrMsg(const char* text) { g_lastError = text ? text : ""; }

void nxWarningMsgTxt(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    // Stored before the enabled test, so nxGetLastWarning reports the text even while warnings are
    // off.
    g_lastWarning = vformat(format, ap);
    va_end(ap);
    if (!g_warningsEnabled) return;
    if (g_warningHandler) {
        // The handler gets a pointer into g_lastWarning. It must copy the text if it keeps it or
        // if it may cause another warning, which would overwrite the buffer.
        g_warningHandler(g_lastWarning.c_str());
        return;
    }
    std::fprintf(stderr, "Warning: %s\n", g_lastWarning.c_str());
}

// Returns the replaced handler so that a caller can put it back later. Installing an empty handler
// sends warnings to stderr again.
nxWarningHandler nxSetWarningHandler(nxWarningHandler handler) {
    nxWarningHandler old = std::move(g_warningHandler);
    g_warningHandler = std::move(handler);
    return old;
}

const char* nxGetLastWarning() { return g_lastWarning.c_str(); }
void nxClearLastWarning() { g_lastWarning.clear(); }
int nxGetWarningFrequency() { return g_warningFrequency; }
void nxSetWarningFrequency(int frequency) { g_warningFrequency = frequency; }
bool nxSetWarningsEnabled(bool on) {
    bool old = g_warningsEnabled;
    g_warningsEnabled = on;
    return old;
}
int nxGetErrorMode() { return g_errorMode; }
int nxSetErrorMode(int mode) {
    int old = g_errorMode;
    g_errorMode = mode;
    return old;
}

// ==== 3 lists and memory ===========================================================

namespace {

// Array lists: index 0 is the base list, never closed.
std::vector<std::unordered_set<nxArray*>> g_arrayLists(1);
// Allocation lists: block -> size.
std::vector<std::unordered_map<void*, size_t>> g_allocLists(1);

// Puts the array on the innermost open list and overwrites whatever scope it had, so the caller
// must first make sure that no slot or other list still owns it.
void listAdd(nxArray* a) {
    a->scope = kTemporary;
    a->list = g_arrayLists.size() - 1;
    g_arrayLists.back().insert(a);
}

// Turns a temporary into a persistent array, which the caller then owns. Arrays that are not
// temporary pass through unchanged, so adopt and nxDestroyArray can call it without checking
// first.
void listRemove(nxArray* a) {
    if (a->scope != kTemporary) return;
    if (a->list < g_arrayLists.size()) g_arrayLists[a->list].erase(a);
    a->scope = kPersistent;
}

// Size of a listed block, or SIZE_MAX when unknown; optionally takes it off its list.
size_t findAllocation(void* p, bool remove, bool* found) {
    // Searches from the innermost list outwards, as recent blocks are usually asked for. `i-- > 0`
    // tests before it decrements, which lets an unsigned index reach 0 without wrapping.
    for (size_t i = g_allocLists.size(); i-- > 0;) {
        auto it = g_allocLists[i].find(p);
        if (it != g_allocLists[i].end()) {
            size_t size = it->second;
            if (remove) g_allocLists[i].erase(it);
            if (found) *found = true;
            return size;
        }
    }
    // SIZE_MAX alone does not mean that the block is unlisted: nxAddToAllocList records that same
    // size for listed blocks. Callers that need to know must look at found.
    if (found) *found = false;
    return SIZE_MAX;
}

void destroyNow(nxArray* a);

}  // namespace

namespace {
long g_allocSuccessesLeft = -1;   // failure injection: requests that may still succeed
// With 2 successes left, two requests pass and the third raises, as does each later one until the
// counter is set again, because 0 is not counted down. Array blocks made by newArray come straight
// from calloc and do not count.
bool injectedFailure() {
    if (g_allocSuccessesLeft < 0) return false;
    if (g_allocSuccessesLeft == 0) return true;
    --g_allocSuccessesLeft;
    return false;
}
} // namespace

void nxSetAllocationFailureForTest(long successes) { g_allocSuccessesLeft = successes; }

void* nxMalloc(size_t size) {
    if (injectedFailure()) nxErrMsg(18);
    // Asks for at least one byte, so that null from malloc can only mean failure. The list records
    // the size asked for, 0 in that case, and nxSetPr later uses it as the capacity of the block.
    void* p = std::malloc(size ? size : 1);
    if (!p) nxErrMsg(18);
    g_allocLists.back()[p] = size;
    return p;
}

void* nxCalloc(size_t count, size_t size) {
    if (injectedFailure()) nxErrMsg(18);
    // Checked here because count * size is recorded below; a wrapped product would give
    // checkCapacity a false limit.
    if (size && count > SIZE_MAX / size) nxErrMsg(18);
    void* p = std::calloc(count ? count : 1, size ? size : 1);
    if (!p) nxErrMsg(18);
    g_allocLists.back()[p] = count * size;
    return p;
}

// Grows or shrinks a block and keeps it on the list it was on, even when an inner context is open,
// so its lifetime does not change. Null acts as nxMalloc. Added bytes are not zeroed, even for a
// block from nxCalloc.
void* nxRealloc(void* p, size_t size) {
    if (!p) return nxMalloc(size);
    if (injectedFailure()) nxErrMsg(18);
    bool found = false;
    for (size_t i = g_allocLists.size(); i-- > 0;) {
        auto it = g_allocLists[i].find(p);
        if (it == g_allocLists[i].end()) continue;
        void* q = std::realloc(p, size ? size : 1);
        if (!q) nxErrMsg(18);
        // The map is keyed by address and realloc may have moved the block, so the old key goes
        // and the new one is entered. This comes after the null test: when realloc fails, the old
        // block is still valid and still listed.
        g_allocLists[i].erase(it);
        g_allocLists[i][q] = size;
        found = true;
        return q;
    }
    (void)found;
    // Not listed: a block taken off the lists; keep it off.
    void* q = std::realloc(p, size ? size : 1);
    if (!q) nxErrMsg(18);
    return q;
}

// The block leaves its list before it is freed; otherwise the end of the context would free it
// again. A block that is on no list is simply freed.
void nxFree(void* p) {
    if (!p) return;
    findAllocation(p, true, nullptr);
    std::free(p);
}

void nxAddToAllocList(void* p) {
    // The size is unknown here, so SIZE_MAX is stored. An array that later takes this block
    // through nxSetPr is therefore not limited by checkCapacity.
    if (p) g_allocLists.back()[p] = SIZE_MAX;
}

void nxRemoveFromAllocList(void* p) {
    if (p) findAllocation(p, true, nullptr);
}

// Drops the record without freeing the memory; the caller becomes responsible for the block.
bool nxForgetAllocation(void* p) {
    bool found = false;
    if (p) findAllocation(p, true, &found);
    return found;
}

// Counts listed blocks only. Data blocks made by newArray, and blocks that nxSetPr or nxSetPi took
// over, are not included.
size_t nxGetLiveAllocationCount() {
    size_t n = 0;
    for (const auto& l : g_allocLists) n += l.size();
    return n;
}

// A contained array is left alone because its slot owns it. An array that is already temporary
// stays on the list it is on: scope 1 does not move it to the innermost one.
void nxSetArrayScope(nxArray* a, int scope) {
    if (!a || a->scope == kContained) return;
    if (scope == 0) {
        listRemove(a);
    } else if (a->scope != kTemporary) {
        listAdd(a);
    }
}

int nxGetArrayScope(const nxArray* a) { return a ? a->scope : 0; }

void nxEnterNewArrayListContext() { g_arrayLists.emplace_back(); }

void nxExitArrayListContext() {
    if (g_arrayLists.size() <= 1) return;
    // The list is moved out and popped before anything is destroyed. Destroying an item array runs
    // a release callback, and an array created by that callback then lands on the enclosing list
    // and not in the set being walked.
    std::unordered_set<nxArray*> list = std::move(g_arrayLists.back());
    g_arrayLists.pop_back();
    for (nxArray* a : list) {
        a->scope = kPersistent;  // off any list now
        destroyNow(a);
    }
}

void nxExitAndFoldArrayListContext() {
    if (g_arrayLists.size() <= 1) return;
    std::unordered_set<nxArray*> list = std::move(g_arrayLists.back());
    g_arrayLists.pop_back();
    // listAdd also rewrites each array's list index, which would otherwise name the list that has
    // just been closed.
    for (nxArray* a : list) listAdd(a);
}

void nxEnterNewAllocListContext() { g_allocLists.emplace_back(); }

void nxRestorePreviousAllocListContext() {
    if (g_allocLists.size() <= 1) return;
    // Blocks that an array took over through nxSetPr or nxSetPi have left the list by now, so they
    // are not freed here and again with their array.
    std::unordered_map<void*, size_t> list = std::move(g_allocLists.back());
    g_allocLists.pop_back();
    for (auto& [p, size] : list) std::free(p);
}

size_t nxGetArrayListDepth() { return g_arrayLists.size() - 1; }

namespace {
// Both depths are saved in one word: array depth in the low half.
constexpr size_t kHalf = sizeof(size_t) * 4;
}

// Saves how many lists were open before this context adds its own. With 3 array lists and 2
// allocation lists on a 64-bit build, depth_ is 3 | (2 << 32).
nxCallContext::nxCallContext() : depth_(g_arrayLists.size() | (g_allocLists.size() << kHalf)) {
    nxEnterNewArrayListContext();
    nxEnterNewAllocListContext();
}

// Closes lists until the saved counts are reached instead of closing one of each, so contexts that
// were entered inside and left open by an error are closed too. The saved counts are at least 1,
// so the base lists stay.
nxCallContext::~nxCallContext() {
    size_t arrays = depth_ & ((size_t(1) << kHalf) - 1);
    size_t allocs = depth_ >> kHalf;
    while (g_arrayLists.size() > arrays) nxExitArrayListContext();
    while (g_allocLists.size() > allocs) nxRestorePreviousAllocListContext();
}

// ==== 4 creation and destruction ======================================================

namespace {

// The constructor behind the creators above the data block level: it returns a zero-filled array
// listed as a temporary. A complex request is honoured for double and single and ignored for other
// classes. Cell and item slots start out null; for a struct, elems stays empty until
// nxCreateStructArray sizes it.
nxArray* newArray(nxClassID cls, std::vector<size_t> dims, bool complex) {
    normalizeDims(dims);
    size_t n = countOf(dims);
    complex = complex && (cls == nxDOUBLE_CLASS || cls == nxSINGLE_CLASS);
    // Everything is allocated before the array exists, so a failure leaks nothing.
    auto data = std::make_unique<Data>();
    // Data has no destructor that frees re and im, so this guard does it when an error leaves the
    // function early. It is declared after data and therefore runs first, while the Data it reads
    // still exists.
    struct BlockGuard {
        Data* d;
        ~BlockGuard() {
            if (d) {
                std::free(d->re);
                std::free(d->im);
            }
        }
    } guard{data.get()};
    try {
        if (hasDataBlock(cls)) {
            size_t es = elementSize(cls);
            if (n && es > SIZE_MAX / n) nxErrMsg(18);
            // calloc provides the zeros that callers may rely on. An empty array still gets a
            // block of one element, so re is not null, but capRe below records 0 bytes for it.
            data->re = std::calloc(n ? n : 1, es);
            if (!data->re) nxErrMsg(18);
            data->capRe = n * es;
            if (complex) {
                data->im = std::calloc(n ? n : 1, es);
                if (!data->im) nxErrMsg(18);
            }
        } else if (cls == nxCELL_CLASS) {
            data->elems.assign(n, nullptr);
        } else if (isItemClass(cls)) {
            data->items.assign(n, nullptr);
        }
    } catch (const std::bad_alloc&) {
        nxErrMsg(18);
    }
    auto* a = new nxArray;
    a->cls = cls;
    a->dims = std::move(dims);
    a->complex = complex;
    a->data = data.release();
    // From here the array owns the blocks; without this line the guard would free them under the
    // finished array.
    guard.d = nullptr;
    ++g_liveArrays;
    listAdd(a);
    return a;
}

// Gives up one reference; the last one frees the owned blocks, destroys the contained arrays and
// releases the items. Elements belong to the block and not to a header, so they live as long as
// any sharer does.
void releaseData(Data* d) {
    if (--d->refs > 0) return;
    if (d->ownRe) std::free(d->re);
    if (d->ownIm) std::free(d->im);
    for (nxArray* e : d->elems) {
        if (e) {
            e->scope = kPersistent;
            destroyNow(e);
        }
    }
    if (d->ops && d->ops->release)
        for (void* item : d->items)
            if (item) d->ops->release(item);
    delete d;
}

// Does not look at the scope or the lists. The caller must have taken the array off its list or
// out of its slot, or a dangling pointer remains there.
void destroyNow(nxArray* a) {
    releaseData(a->data);
    --g_liveArrays;
    delete a;
}

// A private deep copy of a data block.
Data* copyData(const nxArray* a) {
    const Data* s = a->data;
    auto* d = new Data;
    size_t n = countOf(a->dims);
    if (hasDataBlock(a->cls)) {
        // The size comes from the dims and not from capRe. If nxSetM has shrunk a 4-by-2 double to
        // 2-by-2, the copy holds 32 bytes of the former 64 and cannot grow back beyond that.
        size_t bytes = n * elementSize(a->cls);
        d->re = std::malloc(bytes ? bytes : 1);
        if (!d->re) {
            delete d;
            nxErrMsg(18);
        }
        if (bytes) std::memcpy(d->re, s->re, bytes);
        d->capRe = bytes;
        if (s->im) {
            d->im = std::malloc(bytes ? bytes : 1);
            if (!d->im) {
                std::free(d->re);
                delete d;
                nxErrMsg(18);
            }
            if (bytes) std::memcpy(d->im, s->im, bytes);
        }
    }
    d->fields = s->fields;
    d->depth = s->depth;
    d->elems.reserve(s->elems.size());
    for (nxArray* e : s->elems) {
        nxArray* c = e ? nxDuplicateArray(e) : nullptr;
        if (c) {
            // nxDuplicateArray lists its result as a temporary. It must leave that list before it
            // becomes contained, or the end of the context would destroy an array that this block
            // still holds.
            listRemove(c);
            c->scope = kContained;
        }
        d->elems.push_back(c);
    }
    d->ops = s->ops;
    // Items are not cloned: both blocks point at the same objects, and each non-null entry is
    // retained once more to balance the release in releaseData.
    d->items = s->items;
    if (d->ops && d->ops->retain)
        for (void* item : d->items)
            if (item) d->ops->retain(item);
    return d;
}

std::vector<size_t> dimsOf(size_t ndim, const size_t* dims) {
    std::vector<size_t> v;
    for (size_t i = 0; i < ndim; ++i) v.push_back(dims[i]);
    return v;
}

void checkArray(const nxArray* a, const char* what) {
    if (!a) nxErrMsgTxt("%s: the array is missing.", what);
}

}  // namespace

nxArray* nxCreateDoubleMatrix(size_t m, size_t n, nxComplexity complexity) {
    return newArray(nxDOUBLE_CLASS, {m, n}, complexity == nxCOMPLEX);
}

nxArray* nxCreateDoubleScalar(double value) {
    nxArray* a = nxCreateDoubleMatrix(1, 1);
    *static_cast<double*>(a->data->re) = value;
    return a;
}

nxArray* nxCreateNumericMatrix(size_t m, size_t n, nxClassID classID, nxComplexity complexity) {
    size_t dims[2] = {m, n};
    return nxCreateNumericArray(2, dims, classID, complexity);
}

nxArray* nxCreateNumericArray(size_t ndim, const size_t* dims, nxClassID classID,
                              nxComplexity complexity) {
    if (!hasDataBlock(classID))
        nxErrMsgTxt("nxCreateNumericArray: class %d is not numeric.", static_cast<int>(classID));
    return newArray(classID, dimsOf(ndim, dims), complexity == nxCOMPLEX);
}

nxArray* nxCreateLogicalMatrix(size_t m, size_t n) { return newArray(nxLOGICAL_CLASS, {m, n}, false); }

nxArray* nxCreateLogicalScalar(bool value) {
    nxArray* a = nxCreateLogicalMatrix(1, 1);
    *static_cast<nxLogical*>(a->data->re) = value;
    return a;
}

nxArray* nxCreateCharArray(size_t ndim, const size_t* dims) {
    return newArray(nxCHAR_CLASS, dimsOf(ndim, dims), false);
}

namespace {

// Decodes UTF-8 and puts U+FFFD where it cannot. The bytes C3 A9 give 3, then (3 << 6) | 0x29 =
// 0xE9. The reserve is enough because no sequence yields more units than it has bytes.
std::u16string utf8ToUtf16(const char* s, size_t len) {
    std::u16string out;
    out.reserve(len);
    for (size_t i = 0; i < len;) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t extra = 0;
        if (c < 0x80) { cp = c; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
        else if ((c >> 3) == 30) { cp = c & 0x07; extra = 3; }
        else { ++i; out.push_back(0xFFFD); continue; }
        bool ok = i + extra < len;  // every continuation byte is present
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Skips just the lead byte, so decoding resumes at the next byte. A character that follows
        // a cut-off sequence is therefore not lost.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        i += extra + 1;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Values beyond 16 bits become a surrogate pair. U+1F600 leaves 0xF600, whose upper
            // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else if (cp > 0x10FFFF) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// The reverse of utf8ToUtf16. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as
// four bytes. A surrogate without its partner takes the three-byte branch like any other unit, and
// utf8ToUtf16 reads it back unchanged.
std::string utf16ToUtf8(const nxChar* s, size_t len) {
    std::string out;
    out.reserve(len);
    for (size_t i = 0; i < len; ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace

nxArray* nxCreateStringFromUtf16(const nxChar* text, size_t length) {
    // Empty text becomes 0-by-0 and not 1-by-0, which matters where sizes are compared. The copy
    // is skipped in that case, so text may be null when length is 0.
    nxArray* a = newArray(nxCHAR_CLASS, {length ? size_t(1) : size_t(0), length}, false);
    if (length) std::memcpy(a->data->re, text, length * sizeof(nxChar));
    return a;
}

nxArray* nxCreateString(const char* utf8) {
    if (!utf8) utf8 = "";
    std::u16string t = utf8ToUtf16(utf8, std::strlen(utf8));
    return nxCreateStringFromUtf16(t.data(), t.size());
}

// Each string becomes a row, padded with spaces to the longest one. A first pass finds the width,
// counted in UTF-16 units and not in bytes. Storage is column-major: "ab" and "c" are stored as a,
// c, b, space. A null entry counts as an empty string.
nxArray* nxCreateCharMatrixFromStrings(size_t count, const char* const* strings) {
    std::vector<std::u16string> rows;
    size_t width = 0;
    for (size_t i = 0; i < count; ++i) {
        const char* s = strings[i] ? strings[i] : "";
        rows.push_back(utf8ToUtf16(s, std::strlen(s)));
        width = std::max(width, rows.back().size());
    }
    nxArray* a = newArray(nxCHAR_CLASS, {count, width}, false);
    auto* c = static_cast<nxChar*>(a->data->re);
    for (size_t r = 0; r < count; ++r)
        for (size_t j = 0; j < width; ++j) c[j * count + r] = j < rows[r].size() ? rows[r][j] : u' ';
    return a;
}

nxArray* nxCreateCellMatrix(size_t m, size_t n) { return newArray(nxCELL_CLASS, {m, n}, false); }

nxArray* nxCreateCellArray(size_t ndim, const size_t* dims) {
    return newArray(nxCELL_CLASS, dimsOf(ndim, dims), false);
}

nxArray* nxCreateStructMatrix(size_t m, size_t n, int nfields, const char** fieldNames) {
    size_t dims[2] = {m, n};
    return nxCreateStructArray(2, dims, nfields, fieldNames);
}

nxArray* nxCreateStructArray(size_t ndim, const size_t* dims, int nfields, const char** fieldNames) {
    nxArray* a = newArray(nxSTRUCT_CLASS, dimsOf(ndim, dims), false);
    for (int f = 0; f < nfields; ++f) {
        const char* name = fieldNames && fieldNames[f] ? fieldNames[f] : "";
        // A repeated name is kept once, so the struct can have fewer fields than nfields, and
        // later fields then get lower numbers than their place in fieldNames. Unique names are
        // also what the struct comparison relies on.
        if (std::find(a->data->fields.begin(), a->data->fields.end(), name) == a->data->fields.end())
            a->data->fields.emplace_back(name);
    }
    size_t ne = countOf(a->dims), nf = a->data->fields.size();
    try {
        // The division finds an overflow of ne * nf * sizeof(nxArray*) before it can happen. It
        // throws bad_alloc so that one handler covers this case and a real allocation failure.
        if (nf && ne > SIZE_MAX / sizeof(nxArray*) / nf) throw std::bad_alloc();
        a->data->elems.assign(ne * nf, nullptr);
    } catch (const std::bad_alloc&) {
        // The array is already on a list and counted, so it is destroyed through the normal path
        // before the error is raised.
        nxDestroyArray(a);
        nxErrMsg(18);
    }
    return a;
}

nxArray* nxCreateEmpty() { return newArray(nxUNKNOWN_CLASS, {0, 0}, false); }

nxArray* nxCreateItemArray(nxClassID classID, size_t m, size_t n, const nxItemOps* ops) {
    if (!isItemClass(classID))
        nxErrMsgTxt("nxCreateItemArray: class %d does not hold items.", static_cast<int>(classID));
    nxArray* a = newArray(classID, {m, n}, false);
    a->data->ops = ops;
    return a;
}

// Makes a new header on the same block, so the cost does not depend on the size of the data.
// Writing through nxGetPr or nxGetData changes all sharers; call nxUnshareArray first to write to
// one of them alone.
nxArray* nxCreateSharedCopy(const nxArray* a) {
    checkArray(a, "nxCreateSharedCopy");
    auto* c = new nxArray;
    c->cls = a->cls;
    c->complex = a->complex;
    c->dims = a->dims;
    c->data = a->data;
    ++c->data->refs;
    ++g_liveArrays;
    listAdd(c);
    return c;
}

nxArray* nxCreateSharedCopyNotOnArrayList(const nxArray* a) {
    nxArray* c = nxCreateSharedCopy(a);
    listRemove(c);
    return c;
}

nxArray* nxDuplicateArray(const nxArray* a) {
    checkArray(a, "nxDuplicateArray");
    Data* d = copyData(a);
    auto* c = new nxArray;
    c->cls = a->cls;
    c->complex = a->complex;
    c->dims = a->dims;
    c->data = d;
    ++g_liveArrays;
    listAdd(c);
    return c;
}

void nxDestroyArray(nxArray* a) {
    if (!a) return;
    // An array held by a cell or struct belongs to it.
    if (a->scope == kContained) return;
    // Without this the list would keep the pointer and the end of the context would destroy the
    // array a second time.
    listRemove(a);
    destroyNow(a);
}

// ==== 5 queries and data ===============================================================

nxClassID nxGetClassID(const nxArray* a) { return a ? a->cls : nxUNKNOWN_CLASS; }

const char* nxGetClassName(const nxArray* a) {
    if (!a) return "double";
    switch (a->cls) {
        case nxUNKNOWN_CLASS: return "double";
        case nxCELL_CLASS: return "cell";
        case nxSTRUCT_CLASS: return "struct";
        case nxOBJECT_CLASS: return a->data->ops && a->data->ops->className ? a->data->ops->className : "object";
        case nxCHAR_CLASS: return "char";
        case nxSPARSE_CLASS: return "sparse";
        case nxDOUBLE_CLASS: return "double";
        case nxSINGLE_CLASS: return "single";
        case nxINT8_CLASS: return "int8";
        case nxUINT8_CLASS: return "uint8";
        case nxINT16_CLASS: return "int16";
        case nxUINT16_CLASS: return "uint16";
        case nxINT32_CLASS: return "int32";
        case nxUINT32_CLASS: return "uint32";
        case nxLOGICAL_CLASS: return "logical";
        case nxFUNCTION_CLASS: return "function_handle";
        case nxHANDLE_CLASS: return "handle";
        case nxJAVA_CLASS: return "java";
        default: return "unknown";
    }
}

size_t nxGetM(const nxArray* a) { return a ? a->dims[0] : 0; }

// Folds the trailing dimensions into one: 2-by-3-by-4 gives 12. nxSetM uses this value, so setting
// M on an N-D array also makes it 2-D.
size_t nxGetN(const nxArray* a) {
    if (!a) return 0;
    size_t n = 1;
    for (size_t i = 1; i < a->dims.size(); ++i) n *= a->dims[i];
    return n;
}

size_t nxGetNumberOfElements(const nxArray* a) { return a ? countOf(a->dims) : 0; }
size_t nxGetNumberOfDimensions(const nxArray* a) { return a ? a->dims.size() : 2; }
// Points into the header's own vector, so a later nxSetM, nxSetN or nxSetDimensions may invalidate
// it. For a null array it is null, although nxGetNumberOfDimensions then says 2.
const size_t* nxGetDimensions(const nxArray* a) { return a ? a->dims.data() : nullptr; }
size_t nxGetElementSize(const nxArray* a) { return a ? elementSize(a->cls) : 0; }
bool nxIsEmpty(const nxArray* a) { return !a || nxGetNumberOfElements(a) == 0; }
bool nxIsChar(const nxArray* a) { return a && a->cls == nxCHAR_CLASS; }
bool nxIsCell(const nxArray* a) { return a && a->cls == nxCELL_CLASS; }
bool nxIsStruct(const nxArray* a) { return a && a->cls == nxSTRUCT_CLASS; }
bool nxIsDouble(const nxArray* a) { return a && a->cls == nxDOUBLE_CLASS; }
bool nxIsSingle(const nxArray* a) { return a && a->cls == nxSINGLE_CLASS; }
bool nxIsLogical(const nxArray* a) { return a && a->cls == nxLOGICAL_CLASS; }
bool nxIsNumeric(const nxArray* a) { return a && isNumericClass(a->cls); }
bool nxIsComplex(const nxArray* a) { return a && a->complex; }
bool nxIsSparse(const nxArray* a) { return a && a->cls == nxSPARSE_CLASS; }
bool nxIsObject(const nxArray* a) { return a && a->cls == nxOBJECT_CLASS; }
bool nxIsFunctionHandle(const nxArray* a) { return a && a->cls == nxFUNCTION_CLASS; }
bool nxIsScalar(const nxArray* a) { return a && nxGetNumberOfElements(a) == 1; }

bool nxIsA(const nxArray* a, const char* className) {
    if (!a || !className) return false;
    if (std::strcmp(nxGetClassName(a), className) == 0) return true;
    // Second chance for item arrays: a Java or function handle array also matches the class name
    // in its operations table, besides the fixed name from nxGetClassName.
    return a->data->ops && a->data->ops->className && std::strcmp(a->data->ops->className, className) == 0;
}

const char* nxGetName(const nxArray* a) { return a ? a->name.c_str() : ""; }
void nxSetName(nxArray* a, const char* name) {
    if (a) a->name = name ? name : "";
}

double* nxGetPr(const nxArray* a) {
    return a && a->cls == nxDOUBLE_CLASS ? static_cast<double*>(a->data->re) : nullptr;
}
double* nxGetPi(const nxArray* a) {
    return a && a->cls == nxDOUBLE_CLASS ? static_cast<double*>(a->data->im) : nullptr;
}
void* nxGetData(const nxArray* a) { return a && hasDataBlock(a->cls) ? a->data->re : nullptr; }
void* nxGetImagData(const nxArray* a) { return a && hasDataBlock(a->cls) ? a->data->im : nullptr; }
nxChar* nxGetChars(const nxArray* a) {
    return a && a->cls == nxCHAR_CLASS ? static_cast<nxChar*>(a->data->re) : nullptr;
}
nxLogical* nxGetLogicals(const nxArray* a) {
    return a && a->cls == nxLOGICAL_CLASS ? static_cast<nxLogical*>(a->data->re) : nullptr;
}

namespace {

// Reads one element of a data block, and conversion and comparison both go through it. No class
// here is wider than 32 bits apart from double itself, so widening to double loses nothing. cls
// must be the class the block was made with.
double elementAsDouble(nxClassID cls, const void* data, size_t i) {
    switch (cls) {
        case nxDOUBLE_CLASS: return static_cast<const double*>(data)[i];
        case nxSINGLE_CLASS: return static_cast<const float*>(data)[i];
        case nxINT8_CLASS: return static_cast<const int8_t*>(data)[i];
        case nxUINT8_CLASS: return static_cast<const uint8_t*>(data)[i];
        case nxINT16_CLASS: return static_cast<const int16_t*>(data)[i];
        case nxUINT16_CLASS: return static_cast<const uint16_t*>(data)[i];
        case nxCHAR_CLASS: return static_cast<const nxChar*>(data)[i];
        case nxINT32_CLASS: return static_cast<const int32_t*>(data)[i];
        case nxUINT32_CLASS: return static_cast<const uint32_t*>(data)[i];
        case nxLOGICAL_CLASS: return static_cast<const nxLogical*>(data)[i] ? 1.0 : 0.0;
        default: return 0.0;
    }
}

// Rounds halves away from zero and clamps to the range of T. For int8_t, 2.5 gives 3, 300 gives
// 127 and -200 gives -128; NaN gives 0. The clamp must come before the cast, because converting an
// out-of-range double to an integer is undefined in C++.
template <typename T>
T saturate(double x) {
    if (std::isnan(x)) return 0;
    x = std::round(x);
    if (x <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (x >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(x);
}

// The writing half of elementAsDouble. Integers and chars saturate, so -1 stored in a char or an
// unsigned class becomes 0. In a logical array anything that differs from 0 is true; NaN would be
// too, which is why nxCreateConvertedCopy rejects it beforehand.
void storeDouble(nxClassID cls, void* data, size_t i, double x) {
    switch (cls) {
        case nxDOUBLE_CLASS: static_cast<double*>(data)[i] = x; break;
        case nxSINGLE_CLASS: static_cast<float*>(data)[i] = static_cast<float>(x); break;
        case nxINT8_CLASS: static_cast<int8_t*>(data)[i] = saturate<int8_t>(x); break;
        case nxUINT8_CLASS: static_cast<uint8_t*>(data)[i] = saturate<uint8_t>(x); break;
        case nxINT16_CLASS: static_cast<int16_t*>(data)[i] = saturate<int16_t>(x); break;
        case nxUINT16_CLASS: static_cast<uint16_t*>(data)[i] = saturate<uint16_t>(x); break;
        case nxCHAR_CLASS: static_cast<nxChar*>(data)[i] = saturate<uint16_t>(x); break;
        case nxINT32_CLASS: static_cast<int32_t*>(data)[i] = saturate<int32_t>(x); break;
        case nxUINT32_CLASS: static_cast<uint32_t*>(data)[i] = saturate<uint32_t>(x); break;
        case nxLOGICAL_CLASS: static_cast<nxLogical*>(data)[i] = x != 0.0; break;
        default: break;
    }
}

}  // namespace

// Gives the real part of a complex value. Cells, structs and item arrays give 0, the same as an
// empty array.
double nxGetScalar(const nxArray* a) {
    if (!a || nxIsEmpty(a) || !hasDataBlock(a->cls)) return 0.0;
    return elementAsDouble(a->cls, a->data->re, 0);
}

void** nxGetItems(const nxArray* a) {
    return a && isItemClass(a->cls) ? a->data->items.data() : nullptr;
}
const nxItemOps* nxGetItemOps(const nxArray* a) { return a ? a->data->ops : nullptr; }

void nxSetItem(nxArray* a, size_t index, void* item) {
    if (!a || !isItemClass(a->cls) || index >= a->data->items.size())
        nxErrMsgTxt("nxSetItem: index out of range.");
    // Done before the slot is changed, so shared copies keep the old item and their own reference
    // to it.
    nxUnshareArray(a);
    const nxItemOps* ops = a->data->ops;
    // The new item is retained before the old one is released. If both are the same object and the
    // array held its last reference, the reverse order would let it die before it is stored again.
    if (item && ops && ops->retain) ops->retain(item);
    void* old = a->data->items[index];
    a->data->items[index] = item;
    if (old && ops && ops->release) ops->release(old);
}

namespace {

// Serves nxSetPr and nxSetPi. The block must hold as many elements as the dims say, for the
// imaginary part as well, since reads and copies run over that many. Unsharing comes first so that
// other sharers keep the old block.
void replaceBlock(nxArray* a, void* data, bool imag) {
    if (!a || !hasDataBlock(a->cls)) nxErrMsgTxt("nxSetPr: the array has no numeric data.");
    nxUnshareArray(a);
    Data* d = a->data;
    bool found = false;
    // Takes the block off its allocation list in the same step that finds it, so the context will
    // not free what the array now owns. Whether it was found there is what separates owned from
    // borrowed.
    size_t size = data ? findAllocation(data, true, &found) : 0;
    void*& slot = imag ? d->im : d->re;
    bool& own = imag ? d->ownIm : d->ownRe;
    if (slot != data && own) std::free(slot);
    slot = data;
    own = found;
    if (!imag) d->capRe = found ? size : SIZE_MAX;
    // An integer, char or logical array can be given an imaginary block, but it still reports
    // itself as real.
    if (imag) a->complex = data != nullptr && (a->cls == nxDOUBLE_CLASS || a->cls == nxSINGLE_CLASS);
}

// Guards changes of M or N. A 2-by-3 double owns 48 bytes: 2-by-2 needs 32 and passes, 2-by-4
// needs 64 and raises. A block of unknown size is not limited. Cells, structs and item arrays must
// keep their element count, because their vectors are sized to it.
void checkCapacity(const nxArray* a, const std::vector<size_t>& dims) {
    if (!hasDataBlock(a->cls)) {
        if (countOf(dims) != countOf(a->dims)) nxErrMsgTxt("The number of elements must not change.");
        return;
    }
    if (a->data->capRe == SIZE_MAX) return;
    if (countOf(dims) * elementSize(a->cls) > a->data->capRe)
        nxErrMsgTxt("The data block is too small for the new size.");
}

}  // namespace

void nxSetPr(nxArray* a, double* data) { replaceBlock(a, data, false); }
void nxSetPi(nxArray* a, double* data) { replaceBlock(a, data, true); }

void nxSetM(nxArray* a, size_t m) {
    if (!a) return;
    std::vector<size_t> dims{m, nxGetN(a)};
    checkCapacity(a, dims);
    a->dims = dims;
}

void nxSetN(nxArray* a, size_t n) {
    if (!a) return;
    std::vector<size_t> dims{a->dims[0], n};
    checkCapacity(a, dims);
    a->dims = dims;
}

void nxSetDimensions(nxArray* a, const size_t* dims, size_t ndim) {
    if (!a) return;
    std::vector<size_t> v = dimsOf(ndim, dims);
    normalizeDims(v);
    // Reshaping keeps the element order: a 2-by-6 array can become 3-by-4 with the data untouched.
    // Other counts are refused, even smaller ones that would fit the block.
    if (countOf(v) != countOf(a->dims)) nxErrMsgTxt("The number of elements must not change.");
    a->dims = std::move(v);
}

// Call before writing to an array that may be shared. It replaces the data pointer, so pointers
// obtained earlier from nxGetPr, nxGetData or nxGetItems still refer to the block of the other
// sharers.
void nxUnshareArray(nxArray* a) {
    if (!a || a->data->refs <= 1) return;
    // The copy is made before the reference is given up, so if copying raises an error the array
    // still has its old block and the count is right.
    Data* d = copyData(a);
    --a->data->refs;
    a->data = d;
}

char* nxArrayToString(const nxArray* a) {
    if (!a || a->cls != nxCHAR_CLASS) return nullptr;
    std::string s = utf16ToUtf8(static_cast<const nxChar*>(a->data->re), nxGetNumberOfElements(a));
    auto* out = static_cast<char*>(nxMalloc(s.size() + 1));
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

int nxGetString(const nxArray* a, char* buffer, size_t bufferSize) {
    if (!buffer || bufferSize == 0) return 1;
    buffer[0] = '\0';
    if (!a || a->cls != nxCHAR_CLASS) return 1;
    std::string s = nxToStdString(a);
    // Text that does not fit is cut and terminated, and the call still returns 1. "hello" with a
    // 4-byte buffer leaves "hel". The size compared is in UTF-8 bytes, not characters.
    if (s.size() >= bufferSize) {
        std::memcpy(buffer, s.data(), bufferSize - 1);
        buffer[bufferSize - 1] = '\0';
        return 1;
    }
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return 0;
}

// Reads the chars in storage order, so a matrix with rows "ab" and "cd" gives "acbd". Text comes
// out in reading order for a single row.
std::string nxToStdString(const nxArray* a) {
    if (!a || a->cls != nxCHAR_CLASS) return {};
    return utf16ToUtf8(static_cast<const nxChar*>(a->data->re), nxGetNumberOfElements(a));
}

// ==== 6 cells and structs =================================================================

namespace {

// Makes `value` owned by a container slot; a value that already belongs to a
// container is copied instead, so that no array has two owners.
nxArray* adopt(nxArray* value) {
    if (!value) return nullptr;
    if (value->scope == kContained) {
        value = nxDuplicateArray(value);
    }
    // After this the slot owns the value and the caller must not destroy it. For a value that was
    // copied, the original stays with its first container and the caller's pointer still means
    // that original.
    listRemove(value);
    value->scope = kContained;
    return value;
}

// Levels of cells and structs in a value: 0 for any other class.
size_t levelsOf(const nxArray* a) {
    if (!a || (a->cls != nxCELL_CLASS && a->cls != nxSTRUCT_CLASS)) return 0;
    return 1 + a->data->depth;
}

// Refuses to store `value` in a cell or struct when that would nest too deep.
void checkNesting(const nxArray* value) {
    // The 1 stands for the container itself. A value with 999 levels can still be stored and one
    // with 1000 is refused; a numeric value counts 0.
    if (1 + levelsOf(value) > nxMaxNesting)
        nxErrMsgTxt("Cells and structs cannot be nested more than %zu levels deep.", nxMaxNesting);
}

void noteNesting(nxArray* container, const nxArray* value) {
    container->data->depth = std::max(container->data->depth, levelsOf(value));
}

// Destroys a value that has just left its slot. It goes to destroyNow directly because
// nxDestroyArray ignores contained arrays.
void dropContained(nxArray* old) {
    if (!old) return;
    old->scope = kPersistent;
    destroyNow(old);
}

// Checks a struct access and turns it into an index into elems. The index stays right after
// nxUnshareArray, because a copy keeps the order of the elements, so callers can check first and
// unshare afterwards.
size_t structSlot(const nxArray* s, size_t element, int field) {
    if (!s || s->cls != nxSTRUCT_CLASS) nxErrMsgTxt("The array is not a struct.");
    size_t nf = s->data->fields.size();
    if (field < 0 || static_cast<size_t>(field) >= nf || element >= countOf(s->dims))
        nxErrMsgTxt("Struct field or element index out of range.");
    return element * nf + static_cast<size_t>(field);
}

}  // namespace

nxArray* nxGetCell(const nxArray* cell, size_t index) {
    if (!cell || cell->cls != nxCELL_CLASS || index >= cell->data->elems.size()) return nullptr;
    return cell->data->elems[index];
}

void nxSetCell(nxArray* cell, size_t index, nxArray* value) {
    if (!cell || cell->cls != nxCELL_CLASS || index >= countOf(cell->dims))
        nxErrMsgTxt("Cell index out of range.");
    checkNesting(value);
    nxUnshareArray(cell);
    // Bound after nxUnshareArray, which may swap in a new block; a reference taken earlier would
    // point into the block of the other sharers.
    nxArray*& slot = cell->data->elems[index];
    if (slot == value) return;
    nxArray* old = slot;
    slot = adopt(value);
    noteNesting(cell, slot);
    // Must come last. The value may lie inside the old one, as when a cell is replaced by one of
    // its own elements: adopt copies it while the old cell still exists, and only then may that
    // cell go.
    dropContained(old);
}

nxArray* nxTakeCell(nxArray* cell, size_t index) {
    if (!cell || cell->cls != nxCELL_CLASS || index >= countOf(cell->dims)) return nullptr;
    // If the block was shared, the value returned is this array's own copy, and the other sharers
    // keep theirs.
    nxUnshareArray(cell);
    nxArray* v = cell->data->elems[index];
    cell->data->elems[index] = nullptr;
    // Puts the value on the innermost list, so it dies with the current context unless it is
    // stored again or made persistent.
    if (v) listAdd(v);
    return v;
}

int nxGetNumberOfFields(const nxArray* s) {
    return s && s->cls == nxSTRUCT_CLASS ? static_cast<int>(s->data->fields.size()) : 0;
}

const char* nxGetFieldNameByNumber(const nxArray* s, int field) {
    if (!s || s->cls != nxSTRUCT_CLASS || field < 0 || static_cast<size_t>(field) >= s->data->fields.size())
        return nullptr;
    return s->data->fields[static_cast<size_t>(field)].c_str();
}

int nxGetFieldNumber(const nxArray* s, const char* name) {
    if (!s || s->cls != nxSTRUCT_CLASS || !name) return -1;
    for (size_t i = 0; i < s->data->fields.size(); ++i)
        if (s->data->fields[i] == name) return static_cast<int>(i);
    return -1;
}

nxArray* nxGetFieldByNumber(const nxArray* s, size_t element, int field) {
    if (!s || s->cls != nxSTRUCT_CLASS || field < 0 ||
        static_cast<size_t>(field) >= s->data->fields.size() || element >= countOf(s->dims))
        return nullptr;
    return s->data->elems[element * s->data->fields.size() + static_cast<size_t>(field)];
}

// An unknown name gives field number -1, which nxGetFieldByNumber answers with null, so a missing
// field looks the same as an empty slot.
nxArray* nxGetField(const nxArray* s, size_t element, const char* name) {
    return nxGetFieldByNumber(s, element, nxGetFieldNumber(s, name));
}

void nxSetFieldByNumber(nxArray* s, size_t element, int field, nxArray* value) {
    size_t slot = structSlot(s, element, field);
    checkNesting(value);
    nxUnshareArray(s);
    // The same order as in nxSetCell: unshare, bind the slot, adopt the new value, then drop the
    // old one, which may contain the new one.
    nxArray*& ref = s->data->elems[slot];
    if (ref == value) return;
    nxArray* old = ref;
    ref = adopt(value);
    noteNesting(s, ref);
    dropContained(old);
}

void nxSetField(nxArray* s, size_t element, const char* name, nxArray* value) {
    int f = nxGetFieldNumber(s, name);
    // A new field is added to every element with null slots; the value then goes to the one
    // element asked for.
    if (f < 0) f = nxAddField(s, name);
    if (f < 0) nxErrMsg(18);
    nxSetFieldByNumber(s, element, f, value);
}

nxArray* nxTakeFieldByNumber(nxArray* s, size_t element, int field) {
    size_t slot = structSlot(s, element, field);
    nxUnshareArray(s);
    nxArray* v = s->data->elems[slot];
    s->data->elems[slot] = nullptr;
    if (v) listAdd(v);
    return v;
}

// Returns the number of an existing field or appends a new one, so numbers already handed out stay
// valid.
int nxAddField(nxArray* s, const char* name) {
    if (!s || s->cls != nxSTRUCT_CLASS || !name) return -1;
    int existing = nxGetFieldNumber(s, name);
    if (existing >= 0) return existing;
    nxUnshareArray(s);
    Data* d = s->data;
    size_t nf = d->fields.size(), ne = countOf(s->dims);
    // The stride grows by one, so the entries are laid out again: two elements with fields a and b
    // go from a0 b0 a1 b1 to a0 b0 _ a1 b1 _. Only pointers move; the values and their scope stay
    // as they are.
    std::vector<nxArray*> elems(ne * (nf + 1), nullptr);
    for (size_t e = 0; e < ne; ++e)
        for (size_t f = 0; f < nf; ++f) elems[e * (nf + 1) + f] = d->elems[e * nf + f];
    d->elems = std::move(elems);
    d->fields.emplace_back(name);
    return static_cast<int>(nf);
}

// Fields after the removed one move down by one, so numbers fetched earlier must be looked up
// again. An absent field does nothing, which lets the -1 from nxGetFieldNumber be passed in
// directly.
void nxRemoveField(nxArray* s, int field) {
    if (!s || s->cls != nxSTRUCT_CLASS || field < 0 || static_cast<size_t>(field) >= s->data->fields.size())
        return;
    nxUnshareArray(s);
    Data* d = s->data;
    size_t nf = d->fields.size(), ne = countOf(s->dims), f0 = static_cast<size_t>(field);
    std::vector<nxArray*> elems;
    // Room for all surviving pointers is reserved before the first value is destroyed, so no
    // allocation can fail halfway through the loop.
    elems.reserve(ne * (nf - 1));
    for (size_t e = 0; e < ne; ++e)
        for (size_t f = 0; f < nf; ++f) {
            nxArray* v = d->elems[e * nf + f];
            if (f == f0) dropContained(v);
            else elems.push_back(v);
        }
    d->elems = std::move(elems);
    d->fields.erase(d->fields.begin() + static_cast<std::ptrdiff_t>(f0));
}

// ==== 7 conversion and comparison ===========================================================

nxArray* nxCreateConvertedCopy(const nxArray* a, nxClassID classID) {
    checkArray(a, "nxCreateConvertedCopy");
    if (!hasDataBlock(classID))
        nxErrMsgTxt("Conversion to %s is not possible.", classID == nxCELL_CLASS ? "cell" : "this class");
    // The plain empty has no block to read, so it becomes an empty array of the requested class
    // with the same dims.
    if (a->cls == nxUNKNOWN_CLASS) return newArray(classID, a->dims, false);
    if (isItemClass(a->cls) && a->data->ops && a->data->ops->toDouble && classID != nxLOGICAL_CLASS) {
        nxArray* c = newArray(classID, a->dims, false);
        size_t n = nxGetNumberOfElements(a);
        for (size_t i = 0; i < n; ++i) {
            const void* item = a->data->items[i];
            // A missing item counts as -1, which storeDouble then saturates: it stays -1 in a
            // double or signed array and becomes 0 in an unsigned one.
            storeDouble(classID, c->data->re, i, item ? a->data->ops->toDouble(item) : -1.0);
        }
        return c;
    }
    if (!hasDataBlock(a->cls)) {
        // A stack header used just to turn classID into a name. It has no data block, which is
        // fine because nxGetClassName reads the block for class 3 alone, and classID has passed
        // hasDataBlock. It is neither listed nor counted.
        nxArray probe;
        probe.cls = classID;
        nxErrMsgTxt("Conversion to %s from %s is not possible.", nxGetClassName(&probe), nxGetClassName(a));
    }
    size_t n = nxGetNumberOfElements(a);
    // The imaginary part survives only in double and single; other targets take the real part.
    bool complex = a->complex && (classID == nxDOUBLE_CLASS || classID == nxSINGLE_CLASS);
    // Runs through the whole input before the result is created, so a NaN near the end leaves no
    // half-filled array behind.
    if (classID == nxLOGICAL_CLASS)
        for (size_t i = 0; i < n; ++i)
            if (std::isnan(elementAsDouble(a->cls, a->data->re, i)))
                nxErrMsgTxt("NaN cannot be converted to logical.");
    nxArray* c = newArray(classID, a->dims, complex);
    for (size_t i = 0; i < n; ++i) storeDouble(classID, c->data->re, i, elementAsDouble(a->cls, a->data->re, i));
    if (complex && a->data->im)
        for (size_t i = 0; i < n; ++i)
            storeDouble(classID, c->data->im, i, elementAsDouble(a->cls, a->data->im, i));
    return c;
}

// Gives a new array even when the class already matches, so the result can be changed without
// touching the input.
nxArray* nxMustBe(const nxArray* a, nxClassID classID) { return nxCreateConvertedCopy(a, classID); }

nxArray* nxTranspose(const nxArray* a) {
    checkArray(a, "nxTranspose");
    if (a->dims.size() > 2) nxErrMsgTxt("Transpose on N-D arrays is not defined.");
    size_t m = a->dims[0], n = a->dims[1];
    nxArray* t;
    if (a->cls == nxSTRUCT_CLASS) {
        std::vector<const char*> names;
        // Borrows the text of the source's field names, which stays put until nxCreateStructMatrix
        // has copied it.
        for (const auto& f : a->data->fields) names.push_back(f.c_str());
        t = nxCreateStructMatrix(n, m, static_cast<int>(names.size()), names.data());
    } else if (isItemClass(a->cls)) {
        t = nxCreateItemArray(a->cls, n, m, a->data->ops);
    } else {
        t = newArray(a->cls, {n, m}, a->complex);
    }
    size_t es = elementSize(a->cls);
    size_t nf = a->data->fields.size();
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j) {
            // Both positions are column-major. In a 2-by-3 array the element at row 0, column 1 is
            // read from 1 * 2 + 0 = 2 and written to 0 * 3 + 1 = 1.
            size_t from = j * m + i, to = i * n + j;
            if (hasDataBlock(a->cls)) {
                std::memcpy(static_cast<char*>(t->data->re) + to * es,
                            static_cast<const char*>(a->data->re) + from * es, es);
                // The imaginary part is copied with its sign, so this is the plain transpose and
                // not the conjugate one.
                if (a->data->im)
                    std::memcpy(static_cast<char*>(t->data->im) + to * es,
                                static_cast<const char*>(a->data->im) + from * es, es);
            } else if (a->cls == nxCELL_CLASS) {
                // The duplicate is a temporary, which the store takes over without copying again.
                // Null slots are skipped, as the target's slots are already null.
                if (nxArray* e = a->data->elems[from]) nxSetCell(t, to, nxDuplicateArray(e));
            } else if (a->cls == nxSTRUCT_CLASS) {
                for (size_t f = 0; f < nf; ++f)
                    if (nxArray* e = a->data->elems[from * nf + f])
                        nxSetFieldByNumber(t, to, static_cast<int>(f), nxDuplicateArray(e));
            } else if (isItemClass(a->cls)) {
                if (void* item = a->data->items[from]) nxSetItem(t, to, item);
            }
        }
    return t;
}

bool nxAreMatricesEqualNanOptional(const nxArray* a, const nxArray* b, int nanEqual) {
    if (!a || !b) return a == b;
    // Dims can be compared directly because creation strips trailing ones. Classes must match
    // exactly: a double 1 and a single 1 are not equal.
    if (a->cls != b->cls || a->dims != b->dims) return false;
    size_t n = nxGetNumberOfElements(a);
    if (hasDataBlock(a->cls)) {
        for (size_t i = 0; i < n; ++i) {
            double x = elementAsDouble(a->cls, a->data->re, i), y = elementAsDouble(b->cls, b->data->re, i);
            // A missing imaginary part counts as 0, so a complex array whose imaginary values are
            // all zero equals the real one.
            double xi = a->data->im ? elementAsDouble(a->cls, a->data->im, i) : 0.0;
            double yi = b->data->im ? elementAsDouble(b->cls, b->data->im, i) : 0.0;
            auto same = [nanEqual](double p, double q) {
                if (std::isnan(p) || std::isnan(q)) return nanEqual && std::isnan(p) && std::isnan(q);
                return p == q;
            };
            if (!same(x, y) || !same(xi, yi)) return false;
        }
        return true;
    }
    if (a->cls == nxCELL_CLASS) {
        for (size_t i = 0; i < n; ++i) {
            const nxArray* x = a->data->elems[i];
            const nxArray* y = b->data->elems[i];
            // An empty slot and an empty double or class 0 array count as the same value, whatever
            // the dims of the empty. An empty char or cell array does not, and goes on to the full
            // comparison.
            bool xe = !x || (nxIsEmpty(x) && (x->cls == nxDOUBLE_CLASS || x->cls == nxUNKNOWN_CLASS));
            bool ye = !y || (nxIsEmpty(y) && (y->cls == nxDOUBLE_CLASS || y->cls == nxUNKNOWN_CLASS));
            if (xe && ye) continue;
            if (!x || !y || !nxAreMatricesEqualNanOptional(x, y, nanEqual)) return false;
        }
        return true;
    }
    if (a->cls == nxSTRUCT_CLASS) {
        if (a->data->fields.size() != b->data->fields.size()) return false;
        for (size_t f = 0; f < a->data->fields.size(); ++f) {
            // Fields are matched by name, so their order does not matter. The counts are equal and
            // names are unique, so finding each field of a in b also proves that b has no others.
            int g = nxGetFieldNumber(b, a->data->fields[f].c_str());
            if (g < 0) return false;
            for (size_t e = 0; e < n; ++e) {
                const nxArray* x = nxGetFieldByNumber(a, e, static_cast<int>(f));
                const nxArray* y = nxGetFieldByNumber(b, e, g);
                if (!x && !y) continue;
                if (!x || !y) {
                    const nxArray* z = x ? x : y;
                    if (nxIsEmpty(z) && (z->cls == nxDOUBLE_CLASS || z->cls == nxUNKNOWN_CLASS)) continue;
                    return false;
                }
                if (!nxAreMatricesEqualNanOptional(x, y, nanEqual)) return false;
            }
        }
        return true;
    }
    // Compares item pointers, not the objects behind them: two distinct objects with the same
    // content are unequal.
    if (isItemClass(a->cls)) return a->data->items == b->data->items;
    return true;  // two empties of no class
}

// ==== 8 built-ins ==============================================================================

namespace {

struct Builtin {
    std::string name;
    nxGateway gateway;
};
std::vector<Builtin> g_builtins;
// Maps a name to its position in g_builtins. Positions stay valid because entries are replaced or
// appended and never removed.
std::map<std::string, size_t> g_builtinIndex;
bool g_failRegistration = false;

bool registerInternalFcns(int count, const InternalFcnEntry* table) {
    if (g_failRegistration || count < 0 || (count > 0 && !table)) return false;
    for (int i = 0; i < count; ++i) {
        const InternalFcnEntry& e = table[i];
        if (!e.name) return false;
        nxGateway gw = nullptr;
        for (nxGateway slot : e.slots)
            if (slot) {
                gw = slot;
                break;
            }
        // A row with no filled slot is skipped and does not make the registration fail, unlike a
        // row without a name.
        if (!gw) continue;
        auto it = g_builtinIndex.find(e.name);
        if (it != g_builtinIndex.end()) {
            // Registering a name again replaces its gateway in place, so the count and the order
            // seen through nxGetBuiltinName do not change.
            g_builtins[it->second].gateway = gw;
        } else {
            g_builtinIndex[e.name] = g_builtins.size();
            g_builtins.push_back({e.name, gw});
        }
    }
    return true;
}

}  // namespace

nxRegisterInternalFcnsFcn nxGetRegisterInternalFcnsFcn() { return registerInternalFcns; }
void nxSetRegistrationFailureForTest(bool fail) { g_failRegistration = fail; }

nxGateway nxFindBuiltin(const char* name) {
    if (!name) return nullptr;
    auto it = g_builtinIndex.find(name);
    return it == g_builtinIndex.end() ? nullptr : g_builtins[it->second].gateway;
}

size_t nxGetBuiltinCount() { return g_builtins.size(); }
// The pointer is into a vector that can move when more commands are registered, so copy the name
// if it has to outlive a registration.
const char* nxGetBuiltinName(size_t index) {
    return index < g_builtins.size() ? g_builtins[index].name.c_str() : nullptr;
}

void nxCallGateway(nxGateway gateway, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    if (!gateway) nxErrMsgTxt("The built-in is not available.");
    if (nlhs < 0 || nrhs < 0 || (nrhs > 0 && !prhs)) nxErrMsgTxt("Invalid argument lists for a built-in call.");
    // The gateway may always fill one output, even when none is wanted.
    nxArray* spare[1] = {nullptr};
    if (!plhs) {
        if (nlhs > 1) nxErrMsgTxt("Invalid argument lists for a built-in call.");
        plhs = spare;
    }
    // The gateway may write plhs[0] even when nlhs is 0, so a caller that passes plhs must give it
    // room for at least one entry.
    int slots = nlhs > 0 ? nlhs : 1;
    for (int i = 0; i < slots; ++i) plhs[i] = nullptr;
    nxCallContext context;
    // Index of the list that context has just opened. An output listed there belongs to this call;
    // any other index means that an enclosing call or a deeper context holds it.
    size_t list = g_arrayLists.size() - 1;
    try {
        gateway(nlhs, plhs, nrhs, prhs);
    } catch (...) {
        // The arrays made so far are destroyed when context unwinds, so the caller must not be
        // left with pointers to them.
        for (int i = 0; i < slots; ++i) plhs[i] = nullptr;
        throw;
    }
    // Hand the outputs over: a temporary of this call becomes the caller's; anything
    // else (an input, a stored array, a repeated output) is handed over as a copy.
    std::unordered_set<nxArray*> handed;
    for (int i = 0; i < slots; ++i) {
        nxArray* out = plhs[i];
        if (!out) continue;
        // If plhs[0] and plhs[1] are the same temporary, the first is handed over and becomes
        // persistent; the second then takes the branch below and gets its own shared copy, so the
        // caller can destroy both.
        if (out->scope == kTemporary && out->list == list && !handed.count(out)) {
            listRemove(out);
        } else {
            out = nxCreateSharedCopyNotOnArrayList(out);
        }
        handed.insert(out);
        plhs[i] = out;
    }
    // Set only when the caller passed no plhs. By now the output is persistent and context would
    // not free it, so it is destroyed here; null is fine.
    nxDestroyArray(spare[0]);
}

// Too few inputs are reported first, then too many inputs, then too many outputs. With one or two
// inputs allowed, a call with none raises message 15 whatever nlhs is.
void nxCheckNumArgs(int nlhs, int maxOut, int nrhs, int minIn, int maxIn) {
    if (nrhs < minIn) nxErrMsg(15);
    if (nrhs > maxIn) nxErrMsg(2);
    if (nlhs > maxOut) nxErrMsg(1);
}
