// Host functions: text. Formatting and printing (sprintf, fprintf, disp,
// num2str, int2str, mat2str), conversions (char, str2double, str2num), case,
// comparison, searching and editing of text, and function-handle text.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "host/fhandle.h"
#include "host/fn_util.h"

namespace numora {

namespace {

using Table = std::unordered_map<std::string, HostFn>;

void fnSprintf(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    std::string f = textOf(c.args[0], "The format");
    c.out.push_back(mkString(formatText(f, c.args, 1)));
}

void fnFprintf(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    int fid = 1;
    size_t fmtAt = 0;
    if (nxGetClassID(c.args[0]) != nxCHAR_CLASS) {
        fid = static_cast<int>(integerOf(c.args[0], "The file identifier", -1, 1 << 30));
        fmtAt = 1;
        if (c.args.size() < 2) nxErrMsgTxt("Not enough input arguments.");
    }
    std::string text = formatText(textOf(c.args[fmtAt], "The format"), c.args, fmtAt + 1);
    if (fid == 1) {
        in.print(text);
    } else if (fid == 2) {
        in.err(text);
    } else {
        auto it = in.files.find(fid);
        if (it == in.files.end() || !it->second) nxErrMsgTxt("Invalid file identifier.");
        std::fwrite(text.data(), 1, text.size(), it->second);
    }
    if (c.nargout > 0) c.out.push_back(mkDouble(static_cast<double>(text.size())));
}

void fnDisp(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1);
    in.print(dispText(c.args[0]));
}

void fnDisplay(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 2);
    std::string name = c.args.size() > 1 ? textOf(c.args[1], "The name") : "ans";
    in.print(displayText(name, c.args[0]));
}

std::string numberText(double v, int digits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    if (v == std::floor(v) && std::fabs(v) < 1e15) return formatText("%d", {mkDouble(v)}, 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

int autoDigits(const nxArray* a) {
    double m = 0;
    size_t n = nxGetNumberOfElements(a);
    for (size_t i = 0; i < n; ++i) {
        double x = std::fabs(elementAt(a, i));
        if (std::isfinite(x)) m = std::max(m, x);
    }
    int d = m > 0 ? static_cast<int>(std::floor(std::log10(m))) : 0;
    return std::clamp(std::max(d, 0) + 5, 5, 16);
}

void fnNum2str(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    const nxArray* a = c.args[0];
    if (nxGetClassID(a) == nxCHAR_CLASS) {
        c.out.push_back(nxCreateSharedCopy(a));
        return;
    }
    if (!isNumericLike(a)) nxErrMsgTxt("num2str needs a number or text, not %s.", nxGetClassName(a));
    if (c.args.size() == 2 && nxGetClassID(c.args[1]) == nxCHAR_CLASS) {
        c.out.push_back(mkString(formatText(nxToStdString(c.args[1]), {c.args[0]}, 0)));
        return;
    }
    int digits = c.args.size() == 2 ? static_cast<int>(integerOf(c.args[1], "The precision", 1, 32)) : autoDigits(a);
    size_t m = nxGetM(a), n = nxGetN(a);
    std::vector<std::string> rows(m);
    const void* im = nxGetImagData(a);
    for (size_t j = 0; j < n; ++j) {
        std::vector<std::string> col(m);
        size_t w = 0;
        for (size_t i = 0; i < m; ++i) {
            std::string t = numberText(elementAt(a, j * m + i), digits);
            if (im) {
                double y = nxGetClassID(a) == nxSINGLE_CLASS ? static_cast<const float*>(im)[j * m + i]
                                                              : static_cast<const double*>(im)[j * m + i];
                t += (y < 0 ? "-" : "+") + numberText(std::fabs(y), digits) + "i";
            }
            col[i] = t;
            w = std::max(w, t.size());
        }
        for (size_t i = 0; i < m; ++i)
            rows[i] += (j ? "  " : "") + std::string(w - col[i].size(), ' ') + col[i];
    }
    if (m == 0) {
        c.out.push_back(mkString(""));
        return;
    }
    c.out.push_back(m == 1 ? mkString(rows[0]) : mkCharMatrix(rows));
}

void fnInt2str(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1);
    nxArray* r = convertClass(c.args[0], nxDOUBLE_CLASS);
    double* p = nxGetPr(r);
    nxUnshareArray(r);
    p = nxGetPr(r);
    for (size_t i = 0; i < nxGetNumberOfElements(r); ++i) p[i] = std::round(p[i]);
    std::vector<nxArray*> args{r};
    std::vector<nxArray*> out;
    HostCall inner{c.name, args, 1, out};
    fnNum2str(in, inner);
    c.out.push_back(out[0]);
}

void fnMat2str(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    const nxArray* a = c.args[0];
    int digits = c.args.size() > 1 ? static_cast<int>(integerOf(c.args[1], "The precision", 1, 32)) : 15;
    if (nxGetNumberOfDimensions(a) > 2) nxErrMsgTxt("mat2str needs a 2-D array.");
    size_t m = nxGetM(a), n = nxGetN(a);
    if (nxGetClassID(a) == nxCHAR_CLASS) {
        std::vector<std::string> rows = charRows(a);
        std::string s = m == 1 ? "" : "[";
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string r;
            for (char ch : rows[i]) r += ch == '\'' ? "''" : std::string(1, ch);
            s += (i ? ";'" : "'") + r + "'";
        }
        if (m != 1) s += "]";
        if (m == 0) s = "''";
        c.out.push_back(mkString(s));
        return;
    }
    if (!isNumericLike(a)) nxErrMsgTxt("mat2str needs a numeric, logical or char array.");
    bool logical = nxGetClassID(a) == nxLOGICAL_CLASS;
    auto el = [&](size_t i) {
        double v = elementAt(a, i);
        if (logical) return std::string(v ? "true" : "false");
        if (std::isnan(v)) return std::string("NaN");
        if (std::isinf(v)) return std::string(v > 0 ? "Inf" : "-Inf");
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        return std::string(buf);
    };
    if (m * n == 1) {
        c.out.push_back(mkString(el(0)));
        return;
    }
    std::string s = "[";
    for (size_t i = 0; i < m; ++i) {
        if (i) s += ";";
        for (size_t j = 0; j < n; ++j) s += (j ? " " : "") + el(j * m + i);
    }
    s += "]";
    if (m == 0 || n == 0) s = "zeros(" + std::to_string(m) + "," + std::to_string(n) + ")";
    c.out.push_back(mkString(s));
}

double parseDouble(const std::string& text) {
    std::string t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    size_t b = 0;
    while (b < t.size() && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
    t = t.substr(b);
    if (t.empty()) return std::nan("");
    std::string low = t;
    for (char& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (low == "inf" || low == "+inf") return HUGE_VAL;
    if (low == "-inf") return -HUGE_VAL;
    if (low == "nan") return std::nan("");
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (!end || *end != '\0') return std::nan("");
    return v;
}

void fnStr2double(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    if (nxGetClassID(a) == nxCELL_CLASS) {
        Dims d = dimsOf(a);
        nxArray* r = mkDoubles(d);
        for (size_t i = 0; i < countOf(d); ++i) {
            const nxArray* e = nxGetCell(a, i);
            nxGetPr(r)[i] = e && nxGetClassID(e) == nxCHAR_CLASS ? parseDouble(nxToStdString(e)) : std::nan("");
        }
        c.out.push_back(r);
        return;
    }
    c.out.push_back(mkDouble(nxGetClassID(a) == nxCHAR_CLASS ? parseDouble(nxToStdString(a)) : std::nan("")));
}

void fnStr2num(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1);
    std::string text = textOf(c.args[0], "The argument");
    try {
        std::vector<nxArray*> v = in.evalText("[" + text + "]", 1);
        c.out.push_back(v.empty() ? mkEmpty() : v[0]);
        c.out.push_back(mkBool(true));
    } catch (const nxError&) {
        c.out.push_back(mkEmpty());
        c.out.push_back(mkBool(false));
    }
}

template <typename Fn>
nxArray* mapText(const nxArray* a, Fn fn) {
    if (nxGetClassID(a) == nxCELL_CLASS) {
        Dims d = dimsOf(a);
        nxArray* r = nxCreateCellArray(d.size(), d.data());
        for (size_t i = 0; i < countOf(d); ++i)
            if (const nxArray* e = nxGetCell(a, i)) nxSetCell(r, i, mapText(e, fn));
        return r;
    }
    if (nxGetClassID(a) != nxCHAR_CLASS) return nxCreateSharedCopy(a);
    nxArray* r = nxDuplicateArray(a);
    nxChar* ch = nxGetChars(r);
    for (size_t i = 0; i < nxGetNumberOfElements(r); ++i) ch[i] = fn(ch[i]);
    return r;
}

void fnUpper(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mapText(c.args[0], [](nxChar ch) { return ch >= 'a' && ch <= 'z' ? static_cast<nxChar>(ch - 32) : ch; }));
}
void fnLower(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mapText(c.args[0], [](nxChar ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<nxChar>(ch + 32) : ch; }));
}

// strcmp family: text against text, or element-wise against cells.
template <typename Same>
void compareText(HostCall& c, Same same) {
    const nxArray* a = c.args[0];
    const nxArray* b = c.args[1];
    auto textSame = [&](const nxArray* x, const nxArray* y) {
        if (!x || !y || nxGetClassID(x) != nxCHAR_CLASS || nxGetClassID(y) != nxCHAR_CLASS) return false;
        if (nxGetNumberOfDimensions(x) > 2 || nxGetNumberOfDimensions(y) > 2) return false;
        if (nxGetM(x) > 1 || nxGetM(y) > 1) return dimsOf(x) == dimsOf(y) && same(nxToStdString(x), nxToStdString(y), true);
        return same(nxToStdString(x), nxToStdString(y), false);
    };
    bool ca = nxGetClassID(a) == nxCELL_CLASS, cb = nxGetClassID(b) == nxCELL_CLASS;
    if (!ca && !cb) {
        c.out.push_back(mkBool(textSame(a, b)));
        return;
    }
    const nxArray* cell = ca ? a : b;
    Dims d = dimsOf(cell);
    if (ca && cb && nxGetNumberOfElements(a) != 1 && nxGetNumberOfElements(b) != 1 && dimsOf(a) != dimsOf(b))
        nxErrMsgTxt("The cell arrays must have the same size.");
    if (ca && cb && nxGetNumberOfElements(a) == 1) d = dimsOf(b);
    nxArray* r = nxCreateLogicalMatrix(countOf(d), 1);
    nxSetDimensions(r, d.data(), d.size());
    for (size_t i = 0; i < countOf(d); ++i) {
        const nxArray* x = ca ? nxGetCell(a, nxGetNumberOfElements(a) == 1 ? 0 : i) : a;
        const nxArray* y = cb ? nxGetCell(b, nxGetNumberOfElements(b) == 1 ? 0 : i) : b;
        nxGetLogicals(r)[i] = textSame(x, y);
    }
    c.out.push_back(r);
}

std::string lowered(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

void fnStrcmp(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    compareText(c, [](const std::string& x, const std::string& y, bool) { return x == y; });
}
void fnStrcmpi(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    compareText(c, [](const std::string& x, const std::string& y, bool) { return lowered(x) == lowered(y); });
}
void fnStrncmp(Interpreter&, HostCall& c) {
    checkArgs(c, 3, 3);
    size_t n = static_cast<size_t>(integerOf(c.args[2], "The length", 0, 1LL << 40));
    compareText(c, [n](const std::string& x, const std::string& y, bool) {
        return x.size() >= n && y.size() >= n && x.compare(0, n, y, 0, n) == 0;
    });
}
void fnStrncmpi(Interpreter&, HostCall& c) {
    checkArgs(c, 3, 3);
    size_t n = static_cast<size_t>(integerOf(c.args[2], "The length", 0, 1LL << 40));
    compareText(c, [n](const std::string& x, const std::string& y, bool) {
        return x.size() >= n && y.size() >= n && lowered(x).compare(0, n, lowered(y), 0, n) == 0;
    });
}

void fnBlanks(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    long long n = integerOf(c.args[0], "The count", 0, 1LL << 30);
    nxArray* r = mkString(std::string(static_cast<size_t>(n), ' '));
    if (n == 0) {
        r = nxCreateCharArray(2, Dims{1, 0}.data());
    }
    c.out.push_back(r);
}

bool isBlankChar(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f' || ch == '\0'; }

std::string trimRight(std::string s) {
    while (!s.empty() && isBlankChar(s.back())) s.pop_back();
    return s;
}
std::string trimBoth(std::string s) {
    s = trimRight(s);
    size_t b = 0;
    while (b < s.size() && isBlankChar(s[b])) ++b;
    return s.substr(b);
}

void fnStrcat(Interpreter&, HostCall& c) {
    bool anyCell = false;
    for (nxArray* a : c.args) anyCell = anyCell || nxGetClassID(a) == nxCELL_CLASS;
    if (anyCell) {
        size_t n = 1;
        for (nxArray* a : c.args)
            if (nxGetClassID(a) == nxCELL_CLASS) n = std::max(n, nxGetNumberOfElements(a));
        std::vector<std::string> out(n);
        for (nxArray* a : c.args) {
            std::vector<std::string> parts = textList(a, "An argument");
            for (size_t i = 0; i < n; ++i) out[i] += parts.size() == 1 ? parts[0] : (i < parts.size() ? parts[i] : "");
        }
        c.out.push_back(textCell(out));
        return;
    }
    std::string s;
    for (nxArray* a : c.args) {
        if (nxGetClassID(a) == nxCHAR_CLASS) s += trimRight(nxToStdString(a));
        else if (!nxIsEmpty(a)) s += nxToStdString(convertClass(a, nxCHAR_CLASS));
    }
    c.out.push_back(mkString(s));
}

void fnStrtrim(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    if (nxGetClassID(a) == nxCELL_CLASS) {
        std::vector<std::string> items = textList(a, "The argument");
        for (auto& s : items) s = trimBoth(s);
        nxArray* r = textCell(items);
        Dims d = dimsOf(a);
        nxSetDimensions(r, d.data(), d.size());
        c.out.push_back(r);
        return;
    }
    c.out.push_back(mkString(trimBoth(textOf(a, "The argument"))));
}

void fnDeblank(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mkString(trimRight(textOf(c.args[0], "The argument"))));
}

void fnStrrep(Interpreter&, HostCall& c) {
    checkArgs(c, 3, 3);
    std::string from = textOf(c.args[1], "The pattern"), to = textOf(c.args[2], "The replacement");
    auto replace = [&](std::string s) {
        if (from.empty()) return s;
        std::string r;
        size_t i = 0;
        while (i < s.size()) {
            if (s.compare(i, from.size(), from) == 0) {
                r += to;
                i += from.size();
            } else {
                r += s[i++];
            }
        }
        return r;
    };
    if (nxGetClassID(c.args[0]) == nxCELL_CLASS) {
        std::vector<std::string> items = textList(c.args[0], "The text");
        for (auto& s : items) s = replace(s);
        c.out.push_back(textCell(items));
        return;
    }
    c.out.push_back(mkString(replace(textOf(c.args[0], "The text"))));
}

void fnStrfind(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    std::string s = textOf(c.args[0], "The text"), p = textOf(c.args[1], "The pattern");
    std::vector<double> at;
    if (!p.empty())
        for (size_t i = 0; i + p.size() <= s.size(); ++i)
            if (s.compare(i, p.size(), p) == 0) at.push_back(static_cast<double>(i + 1));
    c.out.push_back(at.empty() ? mkEmpty() : mkRowVector(at));
}

void fnStrsplit(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    std::string s = textOf(c.args[0], "The text");
    std::string d = c.args.size() > 1 ? textOf(c.args[1], "The delimiter") : " ";
    std::vector<std::string> parts;
    if (d.empty()) {
        parts.push_back(s);
    } else {
        size_t i = 0;
        for (;;) {
            size_t k = s.find(d, i);
            if (k == std::string::npos) {
                parts.push_back(s.substr(i));
                break;
            }
            parts.push_back(s.substr(i, k - i));
            i = k + d.size();
        }
    }
    c.out.push_back(textCell(parts));
}

void fnStrjoin(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 2);
    std::vector<std::string> items = textList(c.args[0], "The cell");
    std::string d = c.args.size() > 1 ? textOf(c.args[1], "The delimiter") : " ";
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) s += (i ? d : "") + items[i];
    c.out.push_back(mkString(s));
}

void fnIsspace(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    Dims d = dimsOf(a);
    nxArray* r = nxCreateLogicalMatrix(countOf(d), 1);
    nxSetDimensions(r, d.data(), d.size());
    if (nxGetClassID(a) == nxCHAR_CLASS)
        for (size_t i = 0; i < countOf(d); ++i) {
            nxChar ch = nxGetChars(a)[i];
            nxGetLogicals(r)[i] = ch == ' ' || (ch >= 9 && ch <= 13);
        }
    c.out.push_back(r);
}

void fnChar(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    if (c.args.size() == 1 && nxGetClassID(c.args[0]) != nxCELL_CLASS) {
        c.out.push_back(convertClass(c.args[0], nxCHAR_CLASS));
        return;
    }
    std::vector<std::string> rows;
    for (nxArray* a : c.args) {
        if (nxGetClassID(a) == nxCELL_CLASS) {
            for (const std::string& s : textList(a, "An argument")) rows.push_back(s);
        } else if (nxGetClassID(a) == nxCHAR_CLASS) {
            std::vector<std::string> r = charRows(a);
            if (r.empty()) rows.push_back("");
            rows.insert(rows.end(), r.begin(), r.end());
        } else {
            rows.push_back(nxToStdString(convertClass(a, nxCHAR_CLASS)));
        }
    }
    c.out.push_back(mkCharMatrix(rows));
}

void fnFunc2str(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    if (nxGetClassID(c.args[0]) != nxFUNCTION_CLASS) nxErrMsgTxt("The argument must be a function handle.");
    std::string t = fcnHandleText(c.args[0]);
    if (!t.empty() && t[0] == '@' && (t.size() < 2 || t[1] != '(')) t = t.substr(1);
    c.out.push_back(mkString(t));
}

void fnStr2func(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1);
    std::string t = textOf(c.args[0], "The function text");
    if (!t.empty() && t[0] == '@') {
        std::vector<nxArray*> v = in.evalText(t, 1);
        c.out.push_back(v[0]);
        return;
    }
    c.out.push_back(in.makeNamedHandle(t));
}

}  // namespace

void addTextFunctions(Table& t) {
    t["sprintf"] = fnSprintf;
    t["fprintf"] = fnFprintf;
    t["disp"] = fnDisp;
    t["display"] = fnDisplay;
    t["num2str"] = fnNum2str;
    t["int2str"] = fnInt2str;
    t["mat2str"] = fnMat2str;
    t["str2double"] = fnStr2double;
    t["str2num"] = fnStr2num;
    t["upper"] = fnUpper;
    t["lower"] = fnLower;
    t["strcmp"] = fnStrcmp;
    t["strcmpi"] = fnStrcmpi;
    t["strncmp"] = fnStrncmp;
    t["strncmpi"] = fnStrncmpi;
    t["blanks"] = fnBlanks;
    t["strcat"] = fnStrcat;
    t["strtrim"] = fnStrtrim;
    t["deblank"] = fnDeblank;
    t["strrep"] = fnStrrep;
    t["strfind"] = fnStrfind;
    t["strsplit"] = fnStrsplit;
    t["strjoin"] = fnStrjoin;
    t["isspace"] = fnIsspace;
    t["char"] = fnChar;
    t["func2str"] = fnFunc2str;
    t["str2func"] = fnStr2func;
}

}  // namespace numora
