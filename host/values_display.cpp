// Host-language values: the text forms the interpreter displays.
//
// Format: a scalar or a one-row text shows on the name's line ("x = 5",
// "s = abc"); matrices show their rows below "x =", right-aligned in columns
// three blanks apart; empty arrays show their size ("x = [](0x3)"); cells list
// their elements as "[i,j] = ..." between braces; a scalar struct lists its
// fields; numbers print as whole numbers when they are, else with 5
// significant digits.
#include <cmath>
#include <cstdio>

#include "host/fhandle.h"
#include "host/values.h"

namespace numora {

std::string formatNumber(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    char buf[64];
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        if (v == 0) return "0";
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.5g", v);
    }
    return buf;
}

namespace {

double imagOf(const nxArray* a, size_t i) {
    const void* p = nxGetImagData(a);
    if (!p) return 0;
    return nxGetClassID(a) == nxSINGLE_CLASS ? static_cast<const float*>(p)[i]
                                               : static_cast<const double*>(p)[i];
}

std::string elementText(const nxArray* a, size_t i) {
    std::string s = formatNumber(elementAt(a, i));
    if (nxIsComplex(a)) {
        double im = imagOf(a, i);
        std::string t = formatNumber(std::fabs(im));
        s += (im < 0 || (im == 0 && std::signbit(im))) ? "-" : "+";
        s += t + "i";
    }
    return s;
}

std::string pad(size_t n) { return std::string(n, ' '); }

// Rows of a numeric 2-D (or N-d, shown as its 2-D pages side by side) array.
std::vector<std::string> numericRows(const nxArray* a) {
    size_t m = nxGetM(a), n = nxGetN(a);
    std::vector<std::string> cells(m * n);
    size_t width = 0;
    for (size_t i = 0; i < m * n; ++i) {
        cells[i] = elementText(a, i);
        width = std::max(width, cells[i].size());
    }
    std::vector<std::string> rows;
    for (size_t i = 0; i < m; ++i) {
        std::string r;
        for (size_t j = 0; j < n; ++j) {
            const std::string& c = cells[j * m + i];
            r += pad(3 + width - c.size()) + c;
        }
        rows.push_back(r);
    }
    return rows;
}

bool isItem(nxClassID c) {
    return c == nxOBJECT_CLASS || c == nxFUNCTION_CLASS || c == nxHANDLE_CLASS || c == nxJAVA_CLASS;
}

// Text on the name's line, or "" when the value needs lines of its own.
bool inlineText(const nxArray* a, std::string& out) {
    nxClassID c = nxGetClassID(a);
    size_t n = nxGetNumberOfElements(a);
    Dims d = dimsOf(a);
    if (c == nxCHAR_CLASS) {
        if (n == 0) {
            out = (d.size() == 2 && d[0] == 0 && d[1] == 0) ? "''" : "''(" + sizeText(a) + ")";
            return true;
        }
        if (d.size() == 2 && d[0] == 1) {
            out = nxToStdString(a);
            return true;
        }
        return false;
    }
    if (c == nxFUNCTION_CLASS && n == 1) {
        out = fcnHandleText(a);
        return true;
    }
    if (isItem(c)) {
        out = "<" + sizeText(a) + " " + nxGetClassName(a) + ">";
        return true;
    }
    if (c == nxCELL_CLASS && n == 0) {
        out = "{}(" + sizeText(a) + ")";
        return true;
    }
    if (c == nxSTRUCT_CLASS) {
        if (n == 1 && nxGetNumberOfFields(a) > 0) return false;
        std::string fields;
        int nf = nxGetNumberOfFields(a);
        for (int f = 0; f < nf; ++f) fields += std::string(f ? ", " : "") + nxGetFieldNameByNumber(a, f);
        out = sizeText(a) + " struct array " + (nf ? "with fields: " + fields : std::string("with no fields"));
        return true;
    }
    if (c == nxCELL_CLASS) return false;
    if (n == 0) {
        out = "[](" + sizeText(a) + ")";
        return true;
    }
    if (n == 1 && isNumericLike(a)) {
        out = elementText(a, 0);
        return true;
    }
    return false;
}

void lines(const std::string& name, const nxArray* a, size_t indent, std::string& out);

// The value's own lines below its name (for values with no inline form).
void bodyLines(const nxArray* a, size_t indent, std::string& out) {
    nxClassID c = nxGetClassID(a);
    if (c == nxCELL_CLASS) {
        out += pad(indent) + "{\n";
        size_t m = nxGetM(a), n = nxGetN(a);
        for (size_t j = 0; j < n; ++j)
            for (size_t i = 0; i < m; ++i) {
                const nxArray* e = nxGetCell(a, j * m + i);
                nxArray* empty = e ? nullptr : mkEmpty();
                lines("[" + std::to_string(i + 1) + "," + std::to_string(j + 1) + "]", e ? e : empty,
                      indent + 2, out);
                nxDestroyArray(empty);
            }
        out += pad(indent) + "}\n";
        return;
    }
    if (c == nxSTRUCT_CLASS) {
        int nf = nxGetNumberOfFields(a);
        for (int f = 0; f < nf; ++f) {
            const nxArray* e = nxGetFieldByNumber(a, 0, f);
            nxArray* empty = e ? nullptr : mkEmpty();
            lines(nxGetFieldNameByNumber(a, f), e ? e : empty, indent + 2, out);
            nxDestroyArray(empty);
        }
        return;
    }
    if (c == nxCHAR_CLASS) {
        for (const std::string& r : charRows(a)) out += pad(indent) + r + "\n";
        return;
    }
    // Numeric: N-d arrays page by page.
    Dims d = dimsOf(a);
    if (d.size() > 2) {
        size_t pages = countOf(d) / (d[0] * d[1]);
        for (size_t p = 0; p < pages; ++p) {
            size_t rem = p;
            std::string label = "(:,:";
            for (size_t k = 2; k < d.size(); ++k) {
                label += "," + std::to_string(rem % d[k] + 1);
                rem /= d[k];
            }
            std::vector<Subscript> subs = {colonSubscript(), colonSubscript()};
            Subscript s;
            s.idx = {p};
            s.shape = {1, 1};
            subs.push_back(s);
            nxArray* page = indexParen(a, subs);
            out += pad(indent) + "ans" + label + ") =\n";
            for (const std::string& r : numericRows(page)) out += pad(indent) + r + "\n";
            nxDestroyArray(page);
        }
        return;
    }
    for (const std::string& r : numericRows(a)) out += pad(indent) + r + "\n";
}

void lines(const std::string& name, const nxArray* a, size_t indent, std::string& out) {
    std::string text;
    if (inlineText(a, text)) {
        out += pad(indent) + name + " = " + text + "\n";
        return;
    }
    out += pad(indent) + name + " =\n";
    bodyLines(a, indent, out);
}

}  // namespace

std::string displayText(const std::string& name, const nxArray* a) {
    std::string out;
    lines(name, a, 0, out);
    return out;
}

std::string dispText(const nxArray* a) {
    nxClassID c = nxGetClassID(a);
    size_t n = nxGetNumberOfElements(a);
    if (c == nxCHAR_CLASS) {
        if (n == 0) return "\n";
        std::string out;
        for (const std::string& r : charRows(a)) out += r + "\n";
        return out;
    }
    if (isNumericLike(a) && n == 0) return "";
    std::string text;
    if (inlineText(a, text) && !(isNumericLike(a) && n != 1)) return text + "\n";
    std::string out;
    bodyLines(a, 0, out);
    return out;
}

}  // namespace numora
