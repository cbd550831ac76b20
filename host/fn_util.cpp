// Helpers shared by the host-function files (see fn_util.h), including the
// printf-style formatter of sprintf and fprintf.
#include "host/fn_util.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <strings.h>

namespace numora {

Dims sizeArguments(const std::vector<nxArray*>& args, size_t start, std::string* className) {
    std::vector<const nxArray*> sizes;
    for (size_t i = start; i < args.size(); ++i) {
        if (nxGetClassID(args[i]) == nxCHAR_CLASS) {
            if (!className || i + 1 != args.size()) nxErrMsgTxt("Size inputs must be numbers.");
            *className = nxToStdString(args[i]);
            classFromName(*className);
            continue;
        }
        sizes.push_back(args[i]);
    }
    auto one = [](double v) -> size_t {
        if (std::isnan(v) || v != std::floor(v)) nxErrMsgTxt("Size inputs must be integers.");
        if (v < 0) return 0;
        if (v > static_cast<double>(nxMaxDimension)) nxErrMsg(18);
        return static_cast<size_t>(v);
    };
    Dims d;
    if (sizes.empty()) {
        d = {1, 1};
    } else if (sizes.size() == 1) {
        size_t n = nxGetNumberOfElements(sizes[0]);
        if (!isNumericLike(sizes[0])) nxErrMsgTxt("Size inputs must be numbers.");
        if (n == 1) {
            size_t v = one(elementAt(sizes[0], 0));
            d = {v, v};
        } else {
            for (size_t i = 0; i < n; ++i) d.push_back(one(elementAt(sizes[0], i)));
            if (d.size() < 2) d.resize(2, 0);
        }
    } else {
        for (const nxArray* s : sizes) {
            if (!isNumericLike(s) || nxGetNumberOfElements(s) != 1) nxErrMsgTxt("Size inputs must be scalars.");
            d.push_back(one(elementAt(s, 0)));
        }
    }
    while (d.size() > 2 && d.back() == 1) d.pop_back();
    countOf(d);
    return d;
}

nxClassID classFromName(const std::string& name) {
    static const std::pair<const char*, nxClassID> names[] = {
        {"double", nxDOUBLE_CLASS}, {"single", nxSINGLE_CLASS}, {"int8", nxINT8_CLASS},
        {"uint8", nxUINT8_CLASS},   {"int16", nxINT16_CLASS},   {"uint16", nxUINT16_CLASS},
        {"int32", nxINT32_CLASS},   {"uint32", nxUINT32_CLASS}, {"logical", nxLOGICAL_CLASS},
        {"char", nxCHAR_CLASS},
    };
    for (auto& [n, c] : names)
        if (name == n) return c;
    nxErrMsgTxt("Unknown class name '%s'.", name.c_str());
}

bool isOption(const nxArray* a, const char* s) {
    return isTextRow(a) && strcasecmp(nxToStdString(a).c_str(), s) == 0;
}

nxArray* dimsRow(const Dims& d) {
    std::vector<double> v(d.begin(), d.end());
    return mkRowVector(v);
}

size_t firstNonSingleton(const Dims& d) {
    for (size_t k = 0; k < d.size(); ++k)
        if (d[k] != 1) return k;
    return 0;
}

std::vector<std::string> textList(const nxArray* a, const char* what) {
    if (nxGetClassID(a) == nxCHAR_CLASS) return {nxToStdString(a)};
    if (nxGetClassID(a) != nxCELL_CLASS) nxErrMsgTxt("%s must be text or a cell array of text.", what);
    std::vector<std::string> out;
    size_t n = nxGetNumberOfElements(a);
    for (size_t i = 0; i < n; ++i) {
        const nxArray* e = nxGetCell(a, i);
        if (e && nxGetClassID(e) != nxCHAR_CLASS && !nxIsEmpty(e))
            nxErrMsgTxt("%s must be text or a cell array of text.", what);
        out.push_back(e ? nxToStdString(e) : "");
    }
    return out;
}

nxArray* textCell(const std::vector<std::string>& items) {
    nxArray* c = nxCreateCellMatrix(1, items.size());
    for (size_t i = 0; i < items.size(); ++i) nxSetCell(c, i, mkString(items[i]));
    return c;
}

// ---- the formatter --------------------------------------------------------------------

namespace {

std::string unescape(const std::string& f) {
    std::string s;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c != '\\' || i + 1 >= f.size()) {
            s += c;
            continue;
        }
        char d = f[++i];
        switch (d) {
        case 'n': s += '\n'; break;
        case 't': s += '\t'; break;
        case 'r': s += '\r'; break;
        case 'a': s += '\a'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'v': s += '\v'; break;
        case '\\': s += '\\'; break;
        case '"': s += '"'; break;
        case '\'': s += '\''; break;
        case 'x': {
            int v = 0, k = 0;
            while (k < 2 && i + 1 < f.size() && std::isxdigit(static_cast<unsigned char>(f[i + 1]))) {
                char h = f[++i];
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
                ++k;
            }
            s += static_cast<char>(v);
            break;
        }
        default:
            if (d >= '0' && d <= '7') {
                int v = d - '0', k = 1;
                while (k < 3 && i + 1 < f.size() && f[i + 1] >= '0' && f[i + 1] <= '7') {
                    v = v * 8 + (f[++i] - '0');
                    ++k;
                }
                s += static_cast<char>(v & 0xFF);
            } else {
                s += '\\';
                s += d;
            }
        }
    }
    return s;
}

struct Item {
    bool text = false;
    std::string s;
    double v = 0;
};

struct Spec {
    std::string flags;
    std::string width;      // digits or "*"
    std::string precision;  // digits or "*", without the dot; hasPrecision tells
    bool hasPrecision = false;
    char conv = 0;
};

std::string cFormat(const Spec& sp, const std::string& width, const std::string& prec, const char* length,
                    char conv) {
    std::string f = "%" + sp.flags + width;
    if (sp.hasPrecision) f += "." + prec;
    f += length;
    f += conv;
    return f;
}

template <typename T>
std::string render(const std::string& fmt, T value) {
    char small[256];
    int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
    if (n < 0) return "";
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt.c_str(), value);
    big.resize(static_cast<size_t>(n));
    return big;
}

}  // namespace

std::string formatText(const std::string& rawFormat, const std::vector<nxArray*>& args, size_t start) {
    std::string format = unescape(rawFormat);
    std::deque<Item> items;
    for (size_t i = start; i < args.size(); ++i) {
        const nxArray* a = args[i];
        if (nxGetClassID(a) == nxCHAR_CLASS) {
            Item it;
            it.text = true;
            it.s = nxToStdString(a);
            items.push_back(it);
        } else if (isNumericLike(a)) {
            size_t n = nxGetNumberOfElements(a);
            for (size_t k = 0; k < n; ++k) {
                Item it;
                it.v = elementAt(a, k);
                items.push_back(it);
            }
        } else {
            nxErrMsgTxt("Formatting is not defined for '%s' inputs.", nxGetClassName(a));
        }
    }
    bool hadData = !items.empty();

    // Takes the next item as a number (text items give their character codes).
    auto nextNumber = [&](double& v) -> bool {
        while (!items.empty() && items.front().text && items.front().s.empty()) items.pop_front();
        if (items.empty()) return false;
        Item& it = items.front();
        if (it.text) {
            v = static_cast<unsigned char>(it.s[0]);
            it.s.erase(0, 1);
            if (it.s.empty()) items.pop_front();
            return true;
        }
        v = it.v;
        items.pop_front();
        return true;
    };

    std::string out;
    for (bool first = true;; first = false) {
        size_t consumed = 0;
        bool stop = false;
        for (size_t i = 0; i < format.size() && !stop; ++i) {
            char c = format[i];
            if (c != '%') {
                out += c;
                continue;
            }
            if (i + 1 < format.size() && format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            Spec sp;
            size_t j = i + 1;
            while (j < format.size() && std::strchr("-+ #0", format[j])) sp.flags += format[j++];
            while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '*'))
                sp.width += format[j++];
            if (j < format.size() && format[j] == '.') {
                sp.hasPrecision = true;
                ++j;
                while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '*'))
                    sp.precision += format[j++];
            }
            while (j < format.size() && std::strchr("lhLqjzt", format[j])) ++j;
            if (j >= format.size()) {
                out += format.substr(i);
                break;
            }
            sp.conv = format[j];
            if (!std::strchr("diouxXfFeEgGcs", sp.conv)) {
                out += format.substr(i, j - i + 1);
                i = j;
                continue;
            }
            std::string width = sp.width, prec = sp.precision;
            double v = 0;
            if (width == "*") {
                if (!nextNumber(v)) { stop = true; break; }
                width = std::to_string(static_cast<long long>(v));
                ++consumed;
            }
            if (prec == "*") {
                if (!nextNumber(v)) { stop = true; break; }
                prec = std::to_string(static_cast<long long>(v));
                ++consumed;
            }
            if (width.size() > 4) width = "1000";
            if (prec.size() > 4) prec = "1000";
            if (items.empty()) {
                if (hadData || !first) {
                    stop = true;
                    break;
                }
                // No data at all: the conversion prints nothing.
                i = j;
                continue;
            }
            ++consumed;
            if (sp.conv == 's') {
                Item it = items.front();
                items.pop_front();
                std::string text;
                if (it.text) {
                    text = it.s;
                } else if (it.v == std::floor(it.v) && std::fabs(it.v) < 1e15) {
                    text = render("%.0f", it.v);
                } else {
                    text = render("%g", it.v);
                }
                out += render(cFormat(sp, width, prec, "", 's'), text.c_str());
            } else if (sp.conv == 'c') {
                Item& it = items.front();
                if (it.text) {
                    std::string ch = it.s.substr(0, 1);
                    it.s.erase(0, 1);
                    if (it.s.empty()) items.pop_front();
                    out += render(cFormat(sp, width, "", "", 's'), ch.c_str());
                } else {
                    nextNumber(v);
                    std::string ch(1, static_cast<char>(static_cast<int>(v) & 0xFF));
                    out += render(cFormat(sp, width, "", "", 's'), ch.c_str());
                }
            } else {
                nextNumber(v);
                if (std::isnan(v) || std::isinf(v)) {
                    Spec s2 = sp;
                    s2.hasPrecision = false;
                    std::string t = std::isnan(v) ? "NaN" : (v > 0 ? "Inf" : "-Inf");
                    out += render(cFormat(s2, width, "", "", 's'), t.c_str());
                } else if (std::strchr("diouxX", sp.conv)) {
                    if (v != std::floor(v)) {
                        Spec s2 = sp;
                        out += render(cFormat(s2, width, prec, "", 'e'), v);
                    } else if (sp.conv == 'd' || sp.conv == 'i') {
                        long long iv = v >= 9.2e18 ? LLONG_MAX : v <= -9.2e18 ? LLONG_MIN : static_cast<long long>(v);
                        out += render(cFormat(sp, width, prec, "ll", 'd'), iv);
                    } else {
                        unsigned long long uv = v < 0 ? static_cast<unsigned long long>(static_cast<long long>(v))
                                                      : (v >= 1.8e19 ? ULLONG_MAX : static_cast<unsigned long long>(v));
                        out += render(cFormat(sp, width, prec, "ll", sp.conv), uv);
                    }
                } else {
                    out += render(cFormat(sp, width, prec, "", sp.conv), v);
                }
            }
            i = j;
        }
        if (stop || items.empty() || consumed == 0) break;
    }
    return out;
}

}  // namespace numora
