// Value literals of the generated code, and the data file for the values that
// have none.
//
// Written inline:
//   - a real double array with 2 dimensions, at most 1 row and 6 columns,
//     whose finite elements survive "%.16g" and "%lf" within eps: "3.5",
//     "[1 -2 NaN Inf]", "[]";
//   - a char array with 2 dimensions, at most 10 rows and 79 columns, with no
//     line feed or carriage return and no lone surrogate: "'it''s'",
//     "['ab';'cd']", "''"; a value holding a character 0 is bracketed with the
//     zero as a number between its pieces ("['a',0,'b']").
// Host characters are UTF-16 units; the file gets their UTF-8 bytes, and the
// quote doubling looks at those bytes (no multi-byte sequence contains a byte
// below 0x80, so no character other than the quote itself writes a quote).
// Everything else becomes the data-file variable nmf0, nmf1, ... in the order
// met.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "figure/savecode.h"
#include "objects/proplistings.h"
#include "platform/sv.h"
#include "platform/ut.h"

namespace {

constexpr size_t kMaxInlineDoubleColumns = 6;
constexpr size_t kMaxInlineCharRows = 10;
constexpr size_t kMaxInlineCharColumns = 79;
constexpr const char kNumberFormat[] = "%.16g";

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool fitsInlineDouble(const nxArray* value)
{
    return nxGetClassID(value) == nxDOUBLE_CLASS && !nxIsComplex(value) && nxGetNumberOfDimensions(value) == 2 &&
           nxGetM(value) <= 1 && nxGetN(value) <= kMaxInlineDoubleColumns && !gs_needs_var(value, kNumberFormat);
}

std::string doubleLiteral(const nxArray* value)
{
    const size_t n = nxGetNumberOfElements(value);
    if (n == 0)
        return "[]";
    const double* x = nxGetPr(value);
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            out += ' ';
        if (std::isnan(x[i])) {
            out += "NaN";
        } else if (std::isinf(x[i])) {
            out += x[i] < 0 ? "-Inf" : "Inf";
        } else {
            char buf[40];
            std::snprintf(buf, sizeof buf, kNumberFormat, x[i]);
            out += buf;
        }
    }
    return n == 1 ? out : "[" + out + "]";
}

// The literal of a char array, or false when it has none (too large, a line
// break, a lone surrogate).
bool charLiteral(const nxArray* value, std::string& out)
{
    if (nxGetClassID(value) != nxCHAR_CLASS || nxGetNumberOfDimensions(value) != 2)
        return false;
    const size_t rows = nxGetM(value), cols = nxGetN(value);
    if (rows > kMaxInlineCharRows || cols > kMaxInlineCharColumns || gs_has_newline(value))
        return false;
    if (rows == 0 || cols == 0) {
        out = "''";
        return true;
    }
    const nxChar* c = nxGetChars(value);
    bool hasZero = false;
    std::string body;
    for (size_t r = 0; r < rows; ++r) {
        if (r > 0)
            body += "';'";
        for (size_t k = 0; k < cols; ++k) {
            const char16_t ch = c[k * rows + r];
            if (ch == 0) {
                body += "',0,'";
                hasZero = true;
            } else if (isHighSurrogate(ch) && k + 1 < cols && isLowSurrogate(c[(k + 1) * rows + r])) {
                const char16_t low = c[(k + 1) * rows + r];
                appendUtf8(body, 0x10000 + ((static_cast<char32_t>(ch) - 0xD800) << 10) + (low - 0xDC00));
                ++k;
            } else if (isHighSurrogate(ch) || isLowSurrogate(ch)) {
                return false;   // no UTF-8 form: the data file keeps it exactly
            } else if (ch == '\'') {
                body += "''";
            } else {
                appendUtf8(body, ch);
            }
        }
    }
    out = "'" + body + "'";
    if (rows > 1 || hasZero)
        out = "[" + out + "]";
    return true;
}

} // namespace

const char* gs_next_var_name()
{
    SaveCodeState& s = gsSaveState();
    std::snprintf(s.varName, sizeof s.varName, "nmf%d", s.varCounter);
    return s.varName;
}

bool gs_has_newline(const nxArray* array)
{
    const nxChar* c = nxGetChars(array);
    const size_t n = nxGetNumberOfElements(array);
    for (size_t i = 0; c && i < n; ++i)
        if (c[i] == 10 || c[i] == 13)
            return true;
    return false;
}

bool gs_needs_var(const nxArray* array, const char* format)
{
    const double* x = nxGetPr(array);
    const size_t n = nxGetNumberOfElements(array);
    for (size_t i = 0; x && i < n; ++i) {
        if (!std::isfinite(x[i]))
            continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, format, x[i]);
        double back = 0;
        if (std::sscanf(buf, "%lf", &back) != 1 || !utEqualWithinEps(x[i], back))
            return true;
    }
    return false;
}

const char* gs_put_var(const nxArray* array)
{
    SaveCodeState& s = gsSaveState();
    if (s.varCounter < 0)
        nxErrMsgTxt("Maximum number of matrices added to saved Plotix N-file");
    const char* name = gs_next_var_name();
    if (!s.dataFile) {
        s.dataFile = nmfOpen(s.dataFileName.c_str(), "w");
        if (!s.dataFile)
            nxErrMsgTxt("Could not open %s for writing", s.dataFileName.c_str());
    }
    s.varCounter = s.varCounter == INT32_MAX ? -1 : s.varCounter + 1;
    nxArray* named = array ? nxCreateSharedCopy(array) : nxCreateDoubleMatrix(0, 0);
    nxSetName(named, name);
    const int status = nmfPutArray(s.dataFile, named);
    nxDestroyArray(named);
    if (status != 0)
        ioErrorMsg(2);
    return name;
}

const char* gs_write_value(FILE* file, const nxArray* value)
{
    if (value && fitsInlineDouble(value)) {
        std::fputs(doubleLiteral(value).c_str(), file);
        return nullptr;
    }
    std::string text;
    if (value && charLiteral(value, text)) {
        std::fputs(text.c_str(), file);
        return nullptr;
    }
    return gs_put_var(value);
}

void gs_write_prop(FILE* file, const char* name, const nxArray* value)
{
    std::fprintf(file, "'%s',", name);
    if (const char* variable = gs_write_value(file, value))
        std::fputs(variable, file);
}

void gs_ioprint_mat(const nxArray* value) { goPrintShortValue(value); }
