// Value types, group "arrays": scalars and strings read from host arrays, the
// list records NReals, NInts, NPoints, NStrings and NColorPtr with their host
// conversions, copies and frees, the string-list utilities and the modifier
// key names. Also the shared reading helpers of objects/vt_internal.h.
//
// Divisions: reading helpers; scalars and strings; NReals and NInts; NPoints;
// NStrings; string utilities; NColorPtr; modifier flags.
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "objects/valuetypes.h"
#include "objects/vt_internal.h"

// ---- reading helpers --------------------------------------------------------------------

bool vtIsNumericLike(const nxArray* value)
{
    // A null value is simply not numeric, so callers can test first and need no null check of
    // their own. Logical arrays and arrays of unknown class count as numeric too.
    if (!value)
        return false;
    nxClassID id = nxGetClassID(value);
    return nxIsNumeric(value) || id == nxLOGICAL_CLASS || id == nxUNKNOWN_CLASS;
}

// Gives read access to the elements as doubles. A double array is read in place, so the view must
// not outlive the array; any other accepted class is converted to a copy that this object owns. A
// null value fails the first test and raises notNumeric before the array is touched.
vtDoubles::vtDoubles(const nxArray* value, const char* notNumeric)
{
    if (!vtIsNumericLike(value))
        nxErrMsgTxt("%s", notNumeric);
    count_ = nxGetNumberOfElements(value);
    if (nxIsDouble(value)) {
        data_ = nxGetPr(value);
        return;
    }
    // An empty value of another class is not converted. Its count of 0 is what keeps callers from
    // reading data_.
    if (count_ == 0)
        return;
    copy_ = nxMustBe(value, nxDOUBLE_CLASS);
    data_ = nxGetPr(copy_);
}

vtDoubles::~vtDoubles()
{
    // Only the converted copy belongs to this object; data read in place stays with the caller's
    // array.
    nxDestroyArray(copy_);
}

// Clamps to a symmetric range, so -32768 is never returned: 40000 gives 32767, -40000 gives -32767
// and -2.9 gives -2.
int16_t vtDbl2Short(double x)
{
    // NaN must be caught first: it fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(x))
        return 0;
    if (x >= 32767.0)
        return 32767;
    if (x <= -32767.0)
        return -32767;
    return static_cast<int16_t>(x);   // truncation toward zero, in range
}

// Writes one code point as one to four UTF-8 bytes; U+20AC becomes E2 82 AC. Surrogates are not
// filtered here, so the caller combines or replaces them beforehand.
static void appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads count characters that lie stride apart. Host arrays are stored by column, so a row of an
// m-row matrix is read with stride m: row 1 of a 2-by-3 matrix is elements 1, 3 and 5. The result
// is a new string owned by the caller, and it ends at the first zero character.
char* vtCharsToString(const nxChar* chars, size_t count, size_t stride)
{
    std::string out;
    bool multiByte = utIsMultiByteCharSet();
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = chars[i * stride];
        // With a multibyte character set a unit carries either one byte or a lead byte above its
        // trail byte. The high byte is written only if it is a valid lead byte.
        if (multiByte) {
            unsigned char high = static_cast<unsigned char>(c >> 8);
            if (high && utIsMultiByteLead(high))
                out += static_cast<char>(high);
            out += static_cast<char>(c & 0xFF);
            continue;
        }
        // A high surrogate joins with the low one after it, and both units are consumed. D83D DE00
        // gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            uint32_t low = chars[(i + 1) * stride];
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;   // a lone surrogate
        appendUtf8(out, c);
    }
    return utStrdup(out.c_str());
}

// UTF-16 units of a UTF-8 text (invalid bytes become U+FFFD).
static std::u16string toUtf16(const char* text)
{
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*s) {
        uint32_t c = *s;
        // The lead byte tells how many continuation bytes follow. A stray continuation byte, or
        // one from F8 up, matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out += u'\uFFFD';
            ++s;
            continue;
        }
        c = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        int k = 1;
        for (; k <= extra; ++k) {
            // The terminating zero is not a continuation byte either, so a sequence cut off by the
            // end of the text stops here and nothing past the end is read.
            if ((s[k] & 0xC0) != 0x80)
                break;
            c = (c << 6) | (s[k] & 0x3F);
        }
        // A broken sequence becomes one U+FFFD, and only the bytes that fitted are skipped. In E2
        // 82 41 the loop stops at k = 2, so 41 is decoded afresh as "A".
        if (k <= extra) {
            out += u'\uFFFD';
            s += k;
            continue;
        }
        s += extra + 1;
        // Code points above FFFF need two units: 1F600 less 10000 is F600, which splits into D83D
        // and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// The list records count in int, so a larger size raises an error instead of being narrowed to a
// wrong count.
static int checkedCount(size_t count)
{
    if (count > static_cast<size_t>(INT_MAX))
        nxErrMsg(18);
    return static_cast<int>(count);
}

// ---- scalars and strings ------------------------------------------------------------------

int Matrix_to_int(const nxArray* value)
{
    vtDoubles d(value);
    // Exactly one element is required: an empty array is refused just as a vector is, and d[0]
    // below is sure to exist.
    if (d.count() != 1)
        nxErrMsgTxt("Value must be a scalar");
    return utDbl2Int(d[0]);
}

double Matrix_to_Real(const nxArray* value)
{
    vtDoubles d(value);
    if (d.count() != 1)
        nxErrMsgTxt("Value must be scalar");
    return d[0];
}

char* Matrix_to_string(const nxArray* value)
{
    // A value that is not text is reported by a null result, not by an error; only a failed
    // conversion raises one.
    if (!value || !nxIsChar(value))
        return nullptr;
    char* text = nxArrayToString(value);
    if (!text)
        nxErrMsg(18);
    nxRemoveFromAllocList(text);   // the caller's, freed with utFree
    return text;
}

nxArray* int_to_Matrix(int value) { return nxCreateDoubleScalar(value); }
nxArray* Real_to_Matrix(double value) { return nxCreateDoubleScalar(value); }
nxArray* string_to_Matrix(const char* text) { return nxCreateString(text ? text : ""); }

// A null value becomes an empty 0-by-0 double array, so the caller gets an array either way.
nxArray* Matrix_to_Matrix(const nxArray* value)
{
    return value ? nxCreateSharedCopy(value) : nxCreateDoubleMatrix(0, 0);
}

nxArray* duplicate_Matrix(const nxArray* value)
{
    return value ? nxDuplicateArray(value) : nxCreateDoubleMatrix(0, 0);
}

// ---- NReals and NInts -----------------------------------------------------------------------

static bool isVectorOrEmpty(const nxArray* value)
{
    // Any empty shape passes, for example 0-by-5, as does a single element, which is 1-by-1.
    if (nxIsEmpty(value))
        return true;
    return nxGetNumberOfDimensions(value) == 2 && (nxGetM(value) == 1 || nxGetN(value) == 1);
}

// A zero or negative count gives a record without an array, its fields left as vtNew set them.
// Callers rely on count being 0 then.
NReals* create_NReals(int count)
{
    auto* list = vtNew<NReals>();
    if (count > 0) {
        try {
            list->values = vtNewArray<double>(static_cast<size_t>(count));
        } catch (...) {
            // The record is not yet reachable by anyone else, so it must be freed here if the
            // array can't be allocated.
            utFree(list);
            throw;
        }
        list->count = count;
    }
    return list;
}

// Accepts rows and columns alike, but the list does not keep the orientation: NReals_to_Matrix
// turns a column into a row. Building d first also rejects null before the shape test looks at the
// value.
NReals* Matrix_to_NReals(const nxArray* value)
{
    vtDoubles d(value);
    if (!isVectorOrEmpty(value))
        nxErrMsgTxt("Value must be a column or row vector");
    NReals* list = create_NReals(checkedCount(d.count()));
    if (list->count)
        std::memcpy(list->values, d.data(), d.count() * sizeof(double));
    return list;
}

// Stricter than Matrix_to_NReals: a column with elements is refused, though any empty shape gives
// an empty list.
NInts* Matrix_to_NInts(const nxArray* value)
{
    vtDoubles d(value);
    if (!nxIsEmpty(value) && !(nxGetNumberOfDimensions(value) == 2 && nxGetM(value) == 1))
        nxErrMsgTxt("Value must be a row vector");
    int count = checkedCount(d.count());
    auto* list = vtNew<NInts>();
    try {
        list->values = vtNewArray<int>(static_cast<size_t>(count));
    } catch (...) {
        utFree(list);
        throw;
    }
    list->count = count;
    for (int i = 0; i < count; ++i)
        list->values[i] = utDbl2Int(d[static_cast<size_t>(i)]);
    return list;
}

// Null and an empty list both give a 1-by-0 array.
nxArray* NReals_to_Matrix(const NReals* value)
{
    int count = value ? value->count : 0;
    nxArray* a = nxCreateDoubleMatrix(1, static_cast<size_t>(count));
    if (count)
        std::memcpy(nxGetPr(a), value->values, static_cast<size_t>(count) * sizeof(double));
    return a;
}

nxArray* NInts_to_Matrix(const NInts* value)
{
    int count = value ? value->count : 0;
    nxArray* a = nxCreateDoubleMatrix(1, static_cast<size_t>(count));
    double* pr = nxGetPr(a);
    for (int i = 0; i < count; ++i)
        pr[i] = value->values[i];
    return a;
}

NReals* copy_NReals(const NReals* value)
{
    if (!value)
        return nullptr;
    NReals* copy = create_NReals(value->count);
    if (copy->count)
        std::memcpy(copy->values, value->values, static_cast<size_t>(copy->count) * sizeof(double));
    return copy;
}

// Replaces the array inside an existing record, whose address stays the same. A null source
// empties the destination.
void copy_NReals_into(NReals* destination, const NReals* source)
{
    if (!destination)
        return;
    // The new array is filled before the old one is freed. A failed allocation thus leaves the
    // destination as it was, and source and destination may be the same record.
    double* values = nullptr;
    int count = source ? source->count : 0;
    if (count > 0) {
        values = vtNewArray<double>(static_cast<size_t>(count));
        std::memcpy(values, source->values, static_cast<size_t>(count) * sizeof(double));
    }
    utFree(destination->values);
    destination->values = values;
    destination->count = count > 0 ? count : 0;
}

void free_NReals(NReals* value)
{
    if (!value)
        return;
    utFree(value->values);
    utFree(value);
}

// Two null lists are not equal here, unlike in NStrings_equal and NColorPtr_equal. The test uses <
// and >, so a NaN in either list never counts as a difference.
bool NReals_equal(const NReals* a, const NReals* b)
{
    if (!a || !b || a->count != b->count)
        return false;
    for (int i = 0; i < a->count; ++i)
        if (a->values[i] < b->values[i] || a->values[i] > b->values[i])
            return false;
    return true;
}

// A negative count is copied as 0.
NInts* copy_NInts(const NInts* value)
{
    if (!value)
        return nullptr;
    auto* copy = vtNew<NInts>();
    try {
        copy->values = vtNewArray<int>(static_cast<size_t>(value->count > 0 ? value->count : 0));
    } catch (...) {
        utFree(copy);
        throw;
    }
    copy->count = value->count > 0 ? value->count : 0;
    if (copy->count)
        std::memcpy(copy->values, value->values, static_cast<size_t>(copy->count) * sizeof(int));
    return copy;
}

void free_NInts(NInts* value)
{
    if (!value)
        return;
    utFree(value->values);
    utFree(value);
}

// ---- NPoints --------------------------------------------------------------------------------

NPoints* create_NPoints(int count)
{
    auto* list = vtNew<NPoints>();
    if (count > 0) {
        try {
            list->points = vtNewArray<Point>(static_cast<size_t>(count));
        } catch (...) {
            utFree(list);
            throw;
        }
        list->count = count;
    }
    return list;
}

// Column 1 gives h and column 2 gives v, clamped to the short range. A 0-by-2 array gives an empty
// list, while a 0-by-0 array is refused for its missing columns.
NPoints* Matrix_to_NPoints(const nxArray* value)
{
    vtDoubles d(value);
    if (nxGetNumberOfDimensions(value) != 2 || nxGetN(value) != 2)
        nxErrMsgTxt("Value must have 2 columns");
    size_t m = nxGetM(value);
    NPoints* list = create_NPoints(checkedCount(m));
    for (size_t i = 0; i < m; ++i) {
        // Storage by column puts the v values after all m of the h values: with m = 3, point 0
        // takes d[0] and d[3].
        list->points[i].h = vtDbl2Short(d[i]);
        list->points[i].v = vtDbl2Short(d[m + i]);
    }
    return list;
}

// Null gives a 0-by-2 array, a shape that Matrix_to_NPoints accepts back.
nxArray* NPoints_to_Matrix(const NPoints* value)
{
    size_t m = value ? static_cast<size_t>(value->count) : 0;
    nxArray* a = nxCreateDoubleMatrix(m, 2);
    double* pr = nxGetPr(a);
    for (size_t i = 0; i < m; ++i) {
        pr[i] = value->points[i].h;
        pr[m + i] = value->points[i].v;
    }
    return a;
}

NPoints* copy_NPoints(const NPoints* value)
{
    if (!value)
        return nullptr;
    NPoints* copy = create_NPoints(value->count);
    if (copy->count)
        std::memcpy(copy->points, value->points, static_cast<size_t>(copy->count) * sizeof(Point));
    return copy;
}

void free_NPoints(NPoints* value)
{
    if (!value)
        return;
    utFree(value->points);
    utFree(value);
}

// ---- NStrings -------------------------------------------------------------------------------

// Builds a list from owned strings; on failure frees them.
namespace {
struct StringsBuilder {
    std::vector<char*> strings;
    ~StringsBuilder()
    {
        for (char* s : strings)
            utFree(s);
    }
    // If the vector can't grow, the string is freed before the error is raised, so callers may
    // pass a fresh string and forget it.
    void add(char* s) // takes ownership
    {
        try {
            strings.push_back(s);
        } catch (...) {
            utFree(s);
            nxErrMsg(18);
        }
    }
    // Null is stored as an empty string, so the entries added this way start from real text.
    void addCopy(const char* s) { add(utStrdup(s ? s : "")); }
    // The list; the builder gives up its strings.
    NStrings* finish(int kind)
    {
        auto* list = vtNew<NStrings>();
        list->kind = kind;
        if (!strings.empty()) {
            try {
                list->strings = vtNewArray<char*>(strings.size());
            } catch (...) {
                utFree(list);
                throw;
            }
            std::memcpy(list->strings, strings.data(), strings.size() * sizeof(char*));
            list->count = checkedCountOf(strings.size());
            // This completes the handover. Without it the destructor would free strings that the
            // list now holds.
            strings.clear();
        }
        return list;
    }
    static int checkedCountOf(size_t n) { return checkedCount(n); }
};
}   // namespace

// Each entry gets its own empty string, so clear_NStrings can free it like any other. A count of
// zero or less gives an empty list.
NStrings* create_NStrings(int count, int kind)
{
    StringsBuilder b;
    for (int i = 0; i < count; ++i)
        b.addCopy("");
    return b.finish(kind);
}

// Frees the contents but keeps the record and its kind. With the pointer null and the count 0, the
// record can be cleared again or refilled.
void clear_NStrings(NStrings* value)
{
    if (!value)
        return;
    for (int i = 0; i < value->count; ++i)
        utFree(value->strings[i]);
    utFree(value->strings);
    value->strings = nullptr;
    value->count = 0;
}

void free_NStrings(NStrings* value)
{
    if (!value)
        return;
    clear_NStrings(value);
    utFree(value);
}

// A null source gives an empty character-matrix list, not null as copy_NReals and copy_NInts do.
// set_NStrings depends on this when it dereferences the copy.
NStrings* copy_NStrings(const NStrings* value)
{
    StringsBuilder b;
    if (!value)
        return b.finish(nsCHAR_MATRIX);
    for (int i = 0; i < value->count; ++i)
        b.addCopy(value->strings[i]);
    return b.finish(value->kind);
}

void set_NStrings(NStrings* destination, const NStrings* source)
{
    if (!destination || destination == source)
        return;
    NStrings* copy = copy_NStrings(source);   // prepare, then commit
    clear_NStrings(destination);
    *destination = *copy;
    // The assignment moved the string array into destination, so only the outer record is freed.
    // Using free_NStrings here would destroy the strings just handed over.
    utFree(copy);
}

// Two nulls are equal, null and a list are not. Lists with the same strings but a different kind
// differ as well.
bool NStrings_equal(const NStrings* a, const NStrings* b)
{
    if (!a || !b)
        return a == b;
    if (a->count != b->count || a->kind != b->kind)
        return false;
    for (int i = 0; i < a->count; ++i)
        if (utStrcmp(a->strings[i], b->strings[i]) != 0)
            return false;
    return true;
}

static NStrings* charToNStrings(const nxArray* value)
{
    StringsBuilder b;
    size_t m = nxGetM(value);
    size_t n = nxGetN(value);
    const nxChar* chars = nxGetChars(value);
    // A single row is contiguous and is read with stride 1. Otherwise each row becomes one string,
    // with its padding blanks kept; zero rows give an empty list.
    if (m == 1) {
        b.add(vtCharsToString(chars, n, 1));
    } else {
        for (size_t r = 0; r < m; ++r)
            b.add(vtCharsToString(chars + r, n, m));
    }
    return b.finish(nsCHAR_MATRIX);
}

// Returns null for a matrix that is no vector, leaving the error to the caller.
static NStrings* numericToNStrings(const nxArray* value)
{
    if (!isVectorOrEmpty(value))
        return nullptr;
    vtDoubles d(value);
    StringsBuilder b;
    for (size_t i = 0; i < d.count(); ++i) {
        double x = d[i];
        // NaN and infinities are spelled out by hand, so their text doesn't depend on the C
        // library.
        if (std::isnan(x)) {
            b.addCopy("NaN");
        } else if (std::isinf(x)) {
            b.addCopy(x < 0 ? "-Inf" : "Inf");
        } else {
            char buffer[64];
            // Six significant digits at most: 3.14159265 becomes "3.14159" and 1000000 becomes
            // "1e+06".
            std::snprintf(buffer, sizeof buffer, "%g", x);
            b.addCopy(buffer);
        }
    }
    return b.finish(nsCHAR_MATRIX);
}

namespace {
// Frees the list when the scope ends, also when an error is thrown while its strings are being
// copied.
struct NStringsHolder {
    NStrings* list = nullptr;
    ~NStringsHolder() { free_NStrings(list); }
};
}   // namespace

// Flattens the cell array in element order, going into nested cells through Matrix_to_NStrings. A
// cell holding 'a', [1 2] and {} gives "a", "1", "2" and "".
static NStrings* cellToNStrings(const nxArray* value)
{
    StringsBuilder b;
    size_t count = nxGetNumberOfElements(value);
    for (size_t i = 0; i < count; ++i) {
        const nxArray* element = nxGetCell(value, i);
        if (!element || nxIsEmpty(element)) {
            b.addCopy("");   // an empty element gives no strings, so one empty string
            continue;
        }
        if (!nxIsChar(element) && !vtIsNumericLike(element) && !nxIsCell(element))
            nxErrMsgTxt("Cell array of strings may only contain string and numeric matrices");
        NStringsHolder part;
        part.list = Matrix_to_NStrings(element);
        // Null arises here for a numeric element that is no vector, such as a 2-by-2 matrix. The
        // index in the message counts from 0.
        if (!part.list)
            nxErrMsgTxt("Cell (%d) contains neither a string or a number", static_cast<int>(i));
        // Together with the test for empty elements, this makes every cell yield at least one
        // string.
        if (part.list->count == 0)
            b.addCopy("");
        for (int k = 0; k < part.list->count; ++k)
            b.addCopy(part.list->strings[k]);
    }
    return b.finish(nsCELL_ARRAY);
}

// Chooses the reader by class. Null comes back for a null value, an unsupported class or a numeric
// matrix that is no vector, so callers must check the result; a bad cell array raises an error
// instead.
NStrings* Matrix_to_NStrings(const nxArray* value)
{
    if (!value)
        return nullptr;
    if (nxIsCell(value)) {
        // Any host error from inside, nested cells included, is replaced by one general message.
        try {
            return cellToNStrings(value);
        } catch (const nxError&) {
            nxErrMsgTxt("Invalid cell array of strings");
        }
    }
    if (nxIsChar(value))
        return charToNStrings(value);
    if (vtIsNumericLike(value))
        return numericToNStrings(value);
    return nullptr;
}

// Gives a column of cells. Null yields 0-by-0, whereas an empty list yields 0-by-1.
nxArray* NStrings_to_CellArray(const NStrings* value)
{
    if (!value)
        return nxCreateCellMatrix(0, 0);
    nxArray* cell = nxCreateCellMatrix(static_cast<size_t>(value->count), 1);
    for (int i = 0; i < value->count; ++i)
        nxSetCell(cell, static_cast<size_t>(i), nxCreateString(value->strings[i]));
    return cell;
}

nxArray* NStrings_to_CharMatrix(const NStrings* value, char fill)
{
    if (!value || value->count == 0) {
        size_t dims[2] = {0, 0};
        return nxCreateCharArray(2, dims);
    }
    // A character array is rectangular, so all rows are converted first to find the widest. Width
    // counts UTF-16 units, and a surrogate pair takes two columns.
    std::vector<std::u16string> rows;
    size_t width = 0;
    for (int i = 0; i < value->count; ++i) {
        rows.push_back(toUtf16(value->strings[i]));
        width = std::max(width, rows.back().size());
    }
    size_t m = rows.size();
    size_t dims[2] = {m, width};
    nxArray* a = nxCreateCharArray(2, dims);
    nxChar* chars = nxGetChars(a);
    for (size_t r = 0; r < m; ++r)
        for (size_t c = 0; c < width; ++c)
            chars[c * m + r] = c < rows[r].size() ? rows[r][c]
                                                  : static_cast<nxChar>(static_cast<unsigned char>(fill));
    return a;
}

// The kind recorded when the list was read decides the shape it goes back to; null takes the
// character-matrix path.
nxArray* NStrings_to_Matrix(const NStrings* value)
{
    if (value && value->kind == nsCELL_ARRAY)
        return NStrings_to_CellArray(value);
    return NStrings_to_CharMatrix(value, ' ');
}

// ---- string utilities -------------------------------------------------------------------------

NStrings* delimited_string_to_NStrings(const char* text, const char* delimiters)
{
    StringsBuilder b;
    // Empty text gives no strings at all. Other text gives one piece more than it has delimiters,
    // empty ones included: "a,,b," split at "," gives "a", "", "b" and "".
    if (!text || !*text)
        return b.finish(nsCHAR_MATRIX);
    if (!delimiters || !*delimiters) {
        b.addCopy(text);
        return b.finish(nsCHAR_MATRIX);
    }
    bool multiByte = utIsMultiByteCharSet();
    std::string piece;
    for (const char* p = text; *p; ++p) {
        // A two-byte character is copied whole, because its trail byte may have the same value as
        // a delimiter. Testing p[1] keeps the loop from stepping over the terminator.
        if (multiByte && utIsMultiByteLead(static_cast<unsigned char>(*p)) && p[1]) {
            piece += p[0];
            piece += p[1];
            ++p;
            continue;
        }
        if (std::strchr(delimiters, *p)) {
            b.addCopy(piece.c_str());
            piece.clear();
        } else {
            piece += *p;
        }
    }
    // The text after the last delimiter has not been stored by the loop, so it is added here, even
    // when empty.
    b.addCopy(piece.c_str());
    return b.finish(nsCHAR_MATRIX);
}

NStrings* string_to_NStrings(const char* text) { return delimited_string_to_NStrings(text, "\n"); }

// Skips two-byte characters just as the splitter does. The two must agree, or split_NStrings would
// rebuild a list in which nothing is split.
static bool containsDelimiter(const char* s, char delimiter)
{
    bool multiByte = utIsMultiByteCharSet();
    for (const char* p = s; *p; ++p) {
        if (multiByte && utIsMultiByteLead(static_cast<unsigned char>(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (*p == delimiter)
            return true;
    }
    return false;
}

void split_NStrings(NStrings* list, char delimiter)
{
    if (!list || delimiter == '\0')
        return;
    // If no string contains the delimiter, the list stays untouched, and its empty strings stay
    // too. They are dropped only when some other string is split: "" and "a,b" become "a" and "b".
    bool any = false;
    for (int i = 0; i < list->count && !any; ++i)
        any = containsDelimiter(list->strings[i], delimiter);
    if (!any)
        return;
    char set[2] = {delimiter, '\0'};
    StringsBuilder b;
    for (int i = 0; i < list->count; ++i) {
        // An empty string gives no pieces, so it leaves the list.
        NStringsHolder pieces;
        pieces.list = delimited_string_to_NStrings(list->strings[i], set);
        for (int k = 0; k < pieces.list->count; ++k)
            b.addCopy(pieces.list->strings[k]);
    }
    // The new list is complete before the old strings are freed, so a failure up to here leaves
    // the caller's list intact. The record keeps its address and kind; only its contents change.
    NStrings* replaced = b.finish(list->kind);
    clear_NStrings(list);
    *list = *replaced;
    utFree(replaced);
}

// Joins with newlines between the strings and none at the end. Null or an empty list gives an
// empty string; the result is a new string either way.
char* NStrings_to_string(const NStrings* list)
{
    std::string out;
    if (list)
        for (int i = 0; i < list->count; ++i) {
            if (i)
                out += '\n';
            out += list->strings[i];
        }
    return utStrdup(out.c_str());
}

// Removes white space everywhere, not just at the ends: " a b " becomes "ab". It works in place,
// as the write position never passes the read position.
void StripWhiteSpace(char* text)
{
    if (!text)
        return;
    bool multiByte = utIsMultiByteCharSet();
    char* out = text;
    for (char* p = text; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (multiByte && utIsMultiByteLead(c) && p[1]) {
            *out++ = *p++;
            *out++ = *p;
            continue;
        }
        // Bytes from 0x80 up are kept without asking isspace, whose answer for them depends on the
        // locale and could break up a UTF-8 sequence.
        if (c < 0x80 && std::isspace(c))
            continue;
        *out++ = *p;
    }
    *out = '\0';
}

bool Matrix_is_string(const nxArray* value, const char* text)
{
    if (!value || !text || !nxIsChar(value))
        return false;
    if (nxGetNumberOfDimensions(value) > 2 || nxGetM(value) > 1)
        return false;   // rows of characters are not one string
    // Both sides are compared as UTF-16 units, so the lengths must match exactly and case matters.
    // An empty character array matches an empty text.
    std::u16string wanted = toUtf16(text);
    if (nxGetNumberOfElements(value) != wanted.size())
        return false;
    const nxChar* chars = nxGetChars(value);
    for (size_t i = 0; i < wanted.size(); ++i)
        if (chars[i] != wanted[i])
            return false;
    return true;
}

// The result points into text, just after the prefix, so it lives only as long as text does and
// must not be freed.
const char* match_prefix_nocase(const char* text, const char* prefix)
{
    if (!text || !prefix)
        return nullptr;
    size_t n = std::strlen(prefix);
    if (utStrncmpi(text, prefix, n) != 0)
        return nullptr;
    return text + n;
}

// ---- NColorPtr ----------------------------------------------------------------------------------

NColorPtr* Matrix_to_NColorPtr(const nxArray* value)
{
    // Null keeps the unknown class without counting as empty, so the class test refuses it.
    // Integer and logical arrays are refused as well, although vtDoubles could read them.
    bool empty = value && nxIsEmpty(value);
    nxClassID id = value ? nxGetClassID(value) : nxUNKNOWN_CLASS;
    bool classOk = id == nxDOUBLE_CLASS || id == nxSINGLE_CLASS || id == nxSPARSE_CLASS ||
                   (empty && id == nxUNKNOWN_CLASS);
    if (!classOk)
        nxErrMsgTxt("Colormap must be an array of type double, float or sparse");
    if (!empty && (nxGetNumberOfDimensions(value) != 2 || nxGetN(value) != 3))
        nxErrMsgTxt("Colormap must be an M-by-3 array of RGB color intensities");
    vtDoubles d(value);
    for (size_t i = 0; i < d.count(); ++i)
        if (!(d[i] >= 0.0 && d[i] <= 1.0))
            nxErrMsgTxt("All colormap intensities must be between 0 and 1");
    size_t m = empty ? 0 : nxGetM(value);
    auto* list = vtNew<NColorPtr>();
    try {
        list->colors = vtNewArray<ColorPtr>(m);
        for (size_t r = 0; r < m; ++r) {
            list->colors[r] = create_ColorPtr();
            // The count goes up as soon as a color exists. If a later step throws, free_NColorPtr
            // then destroys just the colors made so far.
            list->count = static_cast<int>(r + 1);
            // Red, green and blue lie m elements apart: with m = 2, row 1 reads d[1], d[3] and
            // d[5].
            set_ColorPtr_rgb(list->colors[r], d[r], d[m + r], d[2 * m + r]);
        }
    } catch (...) {
        free_NColorPtr(list);
        throw;
    }
    return list;
}

// The reverse of Matrix_to_NColorPtr, with the same column layout; null gives a 0-by-3 array.
nxArray* NColorPtr_to_Matrix(const NColorPtr* value)
{
    size_t m = value ? static_cast<size_t>(value->count) : 0;
    nxArray* a = nxCreateDoubleMatrix(m, 3);
    double* pr = nxGetPr(a);
    for (size_t r = 0; r < m; ++r) {
        pr[r] = get_ColorPtr_red(value->colors[r]);
        pr[m + r] = get_ColorPtr_green(value->colors[r]);
        pr[2 * m + r] = get_ColorPtr_blue(value->colors[r]);
    }
    return a;
}

NColorPtr* copy_NColorPtr(const NColorPtr* value)
{
    if (!value)
        return nullptr;
    auto* copy = vtNew<NColorPtr>();
    try {
        copy->colors = vtNewArray<ColorPtr>(static_cast<size_t>(value->count > 0 ? value->count : 0));
        for (int i = 0; i < value->count; ++i) {
            copy->colors[i] = copy_ColorPtr(value->colors[i]);
            // As in Matrix_to_NColorPtr, the count follows the copies one by one, so the cleanup
            // below sees only finished entries.
            copy->count = i + 1;
        }
    } catch (...) {
        free_NColorPtr(copy);
        throw;
    }
    return copy;
}

// Destroys the first count colors, so count must never run ahead of the entries actually created.
void free_NColorPtr(NColorPtr* value)
{
    if (!value)
        return;
    for (int i = 0; i < value->count; ++i)
        destroy_ColorPtr(value->colors[i]);
    utFree(value->colors);
    utFree(value);
}

bool NColorPtr_equal(const NColorPtr* a, const NColorPtr* b)
{
    if (!a || !b)
        return a == b;
    if (a->count != b->count)
        return false;
    for (int i = 0; i < a->count; ++i)
        if (!suIsSameColor(a->colors[i], b->colors[i]))
            return false;
    return true;
}

// ---- modifier flags ----------------------------------------------------------------------------

nxArray* ModifierFlags_to_Matrix(int flags)
{
    // The table order, not the bit order, sets the order of the names: flags = 3 has bits 0 and 1
    // set and gives "shift", then "control". Bits missing from the table are ignored.
    static const struct {
        int bit;
        const char* name;
    } keys[] = {{1, "shift"},    {0, "control"}, {2, "alt"},
                {3, "capslock"}, {4, "numlock"}, {5, "scrolllock"}};
    // The cell array is sized when it is created, so the names are counted first and filled in by
    // a second pass with the same test. No known bit gives a 1-by-0 cell array.
    size_t n = 0;
    for (const auto& k : keys)
        if (flags & (1 << k.bit))
            ++n;
    nxArray* cell = nxCreateCellMatrix(1, n);
    size_t i = 0;
    for (const auto& k : keys)
        if (flags & (1 << k.bit))
            nxSetCell(cell, i++, nxCreateString(k.name));
    return cell;
}
