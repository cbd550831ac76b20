// Host functions: the system. Type and shape tests, structs and cells,
// evaluation (eval, evalin, feval), errors and warnings, the workspace (clear,
// exist, which), files and paths (fileparts, fullfile, nfilename, fopen, fclose,
// fgetl, load, save, cd, addpath), time (tic, toc, pause) and exit.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "host/datafile.h"
#include "host/fhandle.h"
#include "host/fn_util.h"
#if NUMORA_HAVE_NUJ
#include "platform/nuj.h"
#endif
#if NUMORA_HAVE_UT
#include "platform/ut.h"
#endif
#if NUMORA_HAVE_WS
#include "platform/ws.h"
#endif

namespace numora {

namespace {

using Table = std::unordered_map<std::string, HostFn>;

// Gives the class name as a text row, exactly as nxGetClassName reports it; isA compares against
// the same name.
void fnClass(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    c.out.push_back(mkString(nxGetClassName(c.args[0])));
}

// Group names are answered first, then an exact class name, then nxIsA. The group tests return at
// once, so "numeric", "float" and "integer" never reach the name comparison.
bool isA(const nxArray* a, const std::string& cls) {
    nxClassID c = nxGetClassID(a);
    // nxUNKNOWN_CLASS counts as numeric here and as float on the next line. fnIsnumeric and
    // fnIsfloat make the same allowance, so isa(x, 'numeric') and isnumeric(x) agree; change them
    // together.
    if (cls == "numeric") return nxIsNumeric(a) || c == nxUNKNOWN_CLASS;
    if (cls == "float") return c == nxDOUBLE_CLASS || c == nxSINGLE_CLASS || c == nxUNKNOWN_CLASS;
    if (cls == "integer") return isIntegerClass(c);
    return cls == nxGetClassName(a) || nxIsA(a, cls.c_str());
}

void fnIsa(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    c.out.push_back(mkBool(isA(c.args[0], textOf(c.args[1], "The class name"))));
}

// Defines a host function with one argument whose result is the logical EXPR. EXPR can use a, the
// argument, and d, its dimensions; the cast to void keeps tests that ignore d free of
// unused-variable warnings.
#define TEST_FN(NAME, EXPR)                                  \
    void NAME(Interpreter&, HostCall& c) {                   \
        checkArgs(c, 1, 1);                                  \
        const nxArray* a = c.args[0];                        \
        Dims d = dimsOf(a);                                  \
        (void)d;                                             \
        c.out.push_back(mkBool(EXPR));                       \
    }

// The class tests look at a and the shape tests at d alone, so shape tests accept any class. A 1x0
// array is a row but not a vector, since isvector also wants at least one element; a 2x2x2 array
// is not a matrix because d has three entries.
TEST_FN(fnIsnumeric, nxIsNumeric(a) || nxGetClassID(a) == nxUNKNOWN_CLASS)
TEST_FN(fnIschar, nxIsChar(a))
TEST_FN(fnIscell, nxIsCell(a))
TEST_FN(fnIsstruct, nxIsStruct(a))
TEST_FN(fnIslogical, nxIsLogical(a))
TEST_FN(fnIsreal, !nxIsComplex(a))
TEST_FN(fnIsfloat, nxIsDouble(a) || nxIsSingle(a) || nxGetClassID(a) == nxUNKNOWN_CLASS)
TEST_FN(fnIsinteger, isIntegerClass(nxGetClassID(a)))
TEST_FN(fnIsscalar, countOf(d) == 1)
TEST_FN(fnIsvector, d.size() == 2 && (d[0] == 1 || d[1] == 1) && countOf(d) >= 1)
TEST_FN(fnIsrow, d.size() == 2 && d[0] == 1)
TEST_FN(fnIscolumn, d.size() == 2 && d[1] == 1)
TEST_FN(fnIsmatrix, d.size() == 2)
TEST_FN(fnIsempty, countOf(d) == 0)

void fnIscellstr(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* a = c.args[0];
    // The loop ends at the first cell that is unset or not text. A cell array with no elements
    // never enters it and so counts as a cellstr.
    bool ok = nxIsCell(a);
    for (size_t i = 0; ok && i < nxGetNumberOfElements(a); ++i) {
        const nxArray* e = nxGetCell(a, i);
        ok = e && nxIsChar(e);
    }
    c.out.push_back(mkBool(ok));
}

// ---- structs and cells -------------------------------------------------------------------

void fnIsfield(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    const nxArray* s = c.args[0];
    // A cell array of names gives one logical per name; a single name is handled further down and
    // gives a scalar.
    if (nxGetClassID(c.args[1]) == nxCELL_CLASS) {
        std::vector<std::string> names = textList(c.args[1], "The field names");
        // The result is created as a row and then given the shape of the name list, so a 2x3 cell
        // of names yields a 2x3 logical. The element count is the same either way, which keeps the
        // linear fill below valid.
        nxArray* r = nxCreateLogicalMatrix(1, names.size());
        Dims d = dimsOf(c.args[1]);
        nxSetDimensions(r, d.data(), d.size());
        for (size_t i = 0; i < names.size(); ++i)
            nxGetLogicals(r)[i] = nxIsStruct(s) && nxGetFieldNumber(s, names[i].c_str()) >= 0;
        c.out.push_back(r);
        return;
    }
    // A first argument that is no struct, or a name that is not text, gives false here instead of
    // an error.
    bool yes = nxIsStruct(s) && nxIsChar(c.args[1]) && nxGetFieldNumber(s, nxToStdString(c.args[1]).c_str()) >= 0;
    c.out.push_back(mkBool(yes));
}

// Returns the names as an nf x 1 cell column in field-number order, so entry f+1 of the result
// names field number f. A struct without fields gives a 0x1 cell.
void fnFieldnames(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const nxArray* s = c.args[0];
    if (!nxIsStruct(s)) nxErrMsgTxt("Invalid input argument of type '%s'. Input must be a structure.", nxGetClassName(s));
    int nf = nxGetNumberOfFields(s);
    nxArray* r = nxCreateCellMatrix(static_cast<size_t>(nf), 1);
    for (int f = 0; f < nf; ++f) nxSetCell(r, static_cast<size_t>(f), mkString(nxGetFieldNameByNumber(s, f)));
    c.out.push_back(r);
}

void fnRmfield(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    const nxArray* s = c.args[0];
    if (!nxIsStruct(s)) nxErrMsgTxt("The first argument must be a struct.");
    // Fields are removed from a duplicate, so the caller's struct keeps all of its fields even
    // when a later name fails.
    nxArray* r = nxDuplicateArray(s);
    for (const std::string& name : textList(c.args[1], "The field names")) {
        // The number is looked up again for each name because removing a field can renumber those
        // after it. A name listed twice fails the second time, as the field is already gone.
        int f = nxGetFieldNumber(r, name.c_str());
        if (f < 0) nxErrMsgTxt("A field named '%s' doesn't exist.", name.c_str());
        nxRemoveField(r, f);
    }
    c.out.push_back(r);
}

void fnSetfield(Interpreter&, HostCall& c) {
    checkArgs(c, 3, 3);
    c.out.push_back(setFieldValue(c.args[0], textOf(c.args[1], "The field name"), c.args[2]));
}

void fnGetfield(Interpreter&, HostCall& c) {
    checkArgs(c, 2, 2);
    // For a struct array this collects the field from the elements, but only the first value is
    // returned. An empty struct array has no first value and raises an error.
    std::vector<nxArray*> v = fieldValues(c.args[0], textOf(c.args[1], "The field name"));
    if (v.empty()) nxErrMsgTxt("The struct array is empty.");
    c.out.push_back(v[0]);
}

// Works in two passes: the first collects the names and settles the array size, the second fills
// the fields. For example, struct('a', {1,2,3}, 'b', 5) gives a 1x3 struct array where a is 1, 2,
// 3 and b is 5 in each element.
void fnStruct(Interpreter&, HostCall& c) {
    if (c.args.size() % 2 != 0) nxErrMsgTxt("Field and value input arguments must come in pairs.");
    std::vector<std::string> names;
    Dims d{1, 1};
    bool sized = false;
    for (size_t i = 0; i < c.args.size(); i += 2) {
        names.push_back(textOf(c.args[i], "A field name"));
        const nxArray* v = c.args[i + 1];
        // Only cells with other than one element set the size. A one-element cell is spread over
        // the whole array like a plain value, and an empty cell makes the struct array empty.
        if (nxIsCell(v) && nxGetNumberOfElements(v) != 1) {
            Dims vd = dimsOf(v);
            // The sized flag keeps the first sizing cell from being compared with the 1x1 default;
            // later ones must match it in full shape, so 1x3 and 3x1 clash.
            if (sized && vd != d) nxErrMsgTxt("Array dimensions of cell values must match.");
            d = vd;
            sized = true;
        }
    }
    // The C strings point into names, so they are taken only after names is complete. Adding a
    // name later could move the strings and leave these pointers dangling.
    std::vector<const char*> p;
    for (const auto& n : names) p.push_back(n.c_str());
    nxArray* s = nxCreateStructArray(d.size(), d.data(), static_cast<int>(p.size()), p.data());
    size_t n = countOf(d);
    for (size_t i = 0; i < c.args.size(); i += 2) {
        const nxArray* v = c.args[i + 1];
        int f = nxGetFieldNumber(s, names[i / 2].c_str());
        for (size_t e = 0; e < n; ++e) {
            nxArray* value;
            if (nxIsCell(v)) {
                // A one-element cell supplies its content to every struct element; a larger cell
                // supplies element e to struct element e.
                const nxArray* el = nxGetCell(v, nxGetNumberOfElements(v) == 1 ? 0 : e);
                // An unset cell element is passed on as a null field value, not turned into an
                // empty array.
                value = el ? nxCreateSharedCopy(el) : nullptr;
            } else {
                value = nxCreateSharedCopy(v);
            }
            nxSetFieldByNumber(s, e, f, value);
        }
    }
    c.out.push_back(s);
}

void fnCell(Interpreter&, HostCall& c) {
    Dims d = sizeArguments(c.args, 0, nullptr);
    c.out.push_back(nxCreateCellArray(d.size(), d.data()));
}

// One input is handed to every output; otherwise input i goes to output i and the counts must
// match. The limit 1 << 20 (1048576) serves here and elsewhere as a practically open upper bound
// on arguments.
void fnDeal(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    // A call without requested outputs still counts as one, so deal(5) alone yields a value while
    // deal(1, 2) alone is an error.
    size_t n = static_cast<size_t>(std::max(c.nargout, 1));
    if (c.args.size() != 1 && c.args.size() != n) nxErrMsgTxt("The number of outputs should match the number of inputs.");
    for (size_t i = 0; i < n; ++i) c.out.push_back(nxCreateSharedCopy(c.args[c.args.size() == 1 ? 0 : i]));
}

// Calls the function once per element index, passing the element at that index from each cell
// array. Uniform results are gathered in a double array, others in a cell array.
void fnCellfun(Interpreter& in, HostCall& c) {
    checkArgs(c, 2, 1 << 20);
    bool uniform = true;
    std::vector<nxArray*> cells;
    for (size_t i = 1; i < c.args.size(); ++i) {
        // The option is recognised at any position after the function and takes the next argument
        // as its value. As the very last argument it has no value, so it falls through to the cell
        // check and raises that error.
        if (isOption(c.args[i], "UniformOutput") && i + 1 < c.args.size()) {
            uniform = isTrue(c.args[i + 1]);
            ++i;
            continue;
        }
        if (!nxIsCell(c.args[i])) nxErrMsgTxt("cellfun needs cell arrays after the function.");
        cells.push_back(c.args[i]);
    }
    if (cells.empty()) nxErrMsgTxt("cellfun needs a cell array.");
    // The first cell array decides both the number of calls and the shape of the result.
    Dims d = dimsOf(cells[0]);
    size_t n = countOf(d);
    nxArray* fcn = c.args[0];
    // The result starts as a flat n x 1 array because filling goes by linear index; the real shape
    // is set after the loop. A 2x3 input fills six rows and is then reshaped to 2x3.
    nxArray* result = uniform ? nxCreateDoubleMatrix(n, 1) : nxCreateCellMatrix(n, 1);
    nxClassID cls = nxDOUBLE_CLASS;
    for (size_t i = 0; i < n; ++i) {
        std::vector<nxArray*> args;
        for (nxArray* cell : cells) {
            const nxArray* e = nxGetCell(cell, i);
            // An unset cell reaches the function as an empty array, so it never receives a null
            // argument.
            args.push_back(e ? nxCreateSharedCopy(e) : mkEmpty());
        }
        std::vector<nxArray*> r = in.callValue(fcn, args, 1);
        if (r.empty()) nxErrMsgTxt("The function returned no value.");
        if (uniform) {
            // A double array has room for exactly one number per call, so each result must be a
            // numeric-like scalar. The index in the message is one-based, hence i + 1.
            if (nxGetNumberOfElements(r[0]) != 1 || !isNumericLike(r[0]))
                nxErrMsgTxt("Non-scalar in Uniform output, at index %zu, output 1. Set 'UniformOutput' to false.", i + 1);
            if (nxGetClassID(r[0]) == nxLOGICAL_CLASS) cls = nxLOGICAL_CLASS;
            nxGetPr(result)[i] = elementAt(r[0], 0);
        } else {
            nxSetCell(result, i, nxCreateSharedCopy(r[0]));
        }
    }
    nxSetDimensions(result, d.data(), d.size());
    // Uniform values are stored as doubles during the loop, so a logical result needs this
    // conversion at the end. With UniformOutput false cls is still double and the cell array is
    // returned as it is.
    c.out.push_back(cls == nxLOGICAL_CLASS ? convertClass(result, nxLOGICAL_CLASS) : result);
}

void fnIsvarname(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    bool ok = false;
    if (isTextRow(c.args[0])) {
        std::string s = nxToStdString(c.args[0]);
        // The first character must be a letter, so a leading underscore or digit is refused. The
        // casts to unsigned char matter because the character tests are undefined for negative
        // char values.
        ok = !s.empty() && (std::isalpha(static_cast<unsigned char>(s[0])));
        for (char ch : s) ok = ok && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_');
        static const char* kw[] = {"if", "elseif", "else", "end", "for", "while", "switch", "case", "otherwise",
                                   "break", "continue", "return", "function", "try", "catch", "global", "persistent"};
        // Reserved words have the form of a name but are refused, so isvarname('end') is false
        // while isvarname('end1') is true.
        for (const char* k : kw) ok = ok && s != k;
    }
    c.out.push_back(mkBool(ok));
}

// ---- evaluation and errors ------------------------------------------------------------------

void fnEval(Interpreter& in, HostCall& c) {
    // With one argument an error in the text goes on to the caller. With two, the error is
    // recorded and the second text runs in its place.
    checkArgs(c, 1, 2);
    std::string code = textOf(c.args[0], "The text to evaluate");
    if (c.args.size() == 1) {
        c.out = in.evalText(code, c.nargout);
        return;
    }
    // The catch text is checked before the first text runs, so an unusable one fails before the
    // evaluation has had any effect.
    std::string fallback = textOf(c.args[1], "The catch text");
    try {
        c.out = in.evalText(code, c.nargout);
    } catch (const nxError& e) {
        // The message is stored before the fallback runs so that the fallback can read it through
        // lasterr. An error raised by the fallback itself is not caught here.
        nxSetLastErrMsg(e.message().c_str());
        c.out = in.evalText(fallback, c.nargout);
    }
}

void fnEvalin(Interpreter& in, HostCall& c) {
    checkArgs(c, 2, 2);
    std::string where = textOf(c.args[0], "The workspace");
    std::string code = textOf(c.args[1], "The text to evaluate");
    // Both texts are already read when this runs, so only the evaluation takes place in the other
    // workspace. An unknown workspace name raises an error before any text is evaluated.
    auto run = [&] { c.out = in.evalText(code, c.nargout); };
    if (where == "base") in.inBase(run);
    else if (where == "caller") in.inCaller(run);
    else nxErrMsgTxt("The workspace must be 'base' or 'caller'.");
}

void fnFeval(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    // Everything after the function is passed on, and the requested output count goes with it, so
    // the called function sees the same nargout as feval.
    std::vector<nxArray*> args(c.args.begin() + 1, c.args.end());
    c.out = in.callValue(c.args[0], args, c.nargout);
}

// The message of error(...) and warning(...): (text), (format, args...), or
// (identifier, format, args...). A single argument is not a format.
std::string messageOf(const HostCall& c, std::string* identifier) {
    size_t at = 0;
    if (c.args.size() >= 2 && isTextRow(c.args[0])) {
        std::string first = nxToStdString(c.args[0]);
        // An identifier has a colon but no space or percent sign and does not end in a colon. Thus
        // 'pkg:bad' qualifies, while 'Value: %d' and 'Note:' are message text. back() is reached
        // only after a colon was found, so the string is not empty there.
        bool id = first.find(':') != std::string::npos && first.find(' ') == std::string::npos &&
                  first.find('%') == std::string::npos && first.back() != ':';
        if (id) {
            if (identifier) *identifier = first;
            at = 1;
        }
    }
    std::string text = textOf(c.args[at], "The message");
    // A lone text is returned untouched, so error('100% done') keeps its percent sign. After an
    // identifier the text goes through formatText even when no values follow it.
    if (c.args.size() == at + 1 && at == 0) return text;
    return formatText(text, c.args, at + 1);
}

void fnError(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    // A struct supplies its own message and identifier fields, which is how rethrow passes an
    // error on. A missing or empty message makes the call do nothing.
    if (nxIsStruct(c.args[0])) {
        const nxArray* m = nxGetField(c.args[0], 0, "message");
        const nxArray* id = nxGetField(c.args[0], 0, "identifier");
        std::string msg = m ? nxToStdString(m) : "";
        if (msg.empty()) return;
        nxErrMsgIdAndTxt(id ? nxToStdString(id).c_str() : "", "%s", msg.c_str());
    }
    std::string id;
    std::string msg = messageOf(c, &id);
    if (msg.empty()) return;
    // The message is passed as data to a "%s" format because it is already formatted; a percent
    // sign left in it must not be read as a conversion again. This call does not return, so the
    // next line is reached only with an identifier.
    if (id.empty()) nxErrMsgTxt("%s", msg.c_str());
    nxErrMsgIdAndTxt(id.c_str(), "%s", msg.c_str());
}

void fnRethrow(Interpreter& in, HostCall& c) { fnError(in, c); }

void fnWarning(Interpreter&, HostCall& c) {
    if (c.args.empty()) return;
    if (isOption(c.args[0], "off") || isOption(c.args[0], "on")) {
        // warning('off') / warning('off', 'all') switch every warning; an
        // identifier alone is accepted and ignored.
        if (c.args.size() == 1 || isOption(c.args[1], "all")) nxSetWarningsEnabled(isOption(c.args[0], "on"));
        return;
    }
    // The query form is accepted and returns nothing. Without this check the word would be issued
    // as a warning.
    if (isOption(c.args[0], "query")) return;
    // The null pointer means a leading identifier is still recognised and skipped, but not kept.
    std::string msg = messageOf(c, nullptr);
    if (!msg.empty()) nxWarningMsgTxt("%s", msg.c_str());
}

void fnLasterr(Interpreter&, HostCall& c) {
    checkArgs(c, 0, 1);
    // The old message is pushed before it is replaced, so lasterr(text) returns the previous
    // message and not the new one.
    c.out.push_back(mkString(nxGetLastErrMsg()));
    if (c.args.size() == 1) nxSetLastErrMsg(textOf(c.args[0], "The message").c_str());
}

void fnAssert(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    if (isTrue(c.args[0])) return;
    if (c.args.size() == 1) nxErrMsgTxt("Assertion failed.");
    // Dropping the condition puts the message first, where messageOf expects it, so assert takes
    // the same identifier and format forms as error.
    std::vector<nxArray*> rest(c.args.begin() + 1, c.args.end());
    std::vector<nxArray*> out;
    HostCall inner{c.name, rest, 0, out};
    std::string msg = messageOf(inner, nullptr);
    nxErrMsgTxt("%s", msg.c_str());
}

// ---- workspace -----------------------------------------------------------------------------------

void fnClear(Interpreter& in, HostCall& c) {
    if (c.args.empty()) {
        in.clearAllVariables();
        return;
    }
    // Arguments are handled one after the other, so names before an unusable argument are already
    // cleared when the error is raised. The words all, variables and functions are matched first
    // and cannot name a single variable here.
    for (nxArray* a : c.args) {
        std::string name = textOf(a, "A name to clear");
        if (name == "all" || name == "-all") {
            in.clearAllVariables();
            in.clearCaches();
        } else if (name == "variables" || name == "-variables") {
            in.clearAllVariables();
        } else if (name == "functions" || name == "-functions") {
            in.clearCaches();
        } else if (!name.empty() && name.back() == '*') {
            // Only a trailing star is a pattern and it matches by prefix: x* clears x, x1 and xy.
            // A star alone leaves an empty prefix, which matches every variable.
            std::string prefix = name.substr(0, name.size() - 1);
            for (const std::string& v : in.variableNames())
                if (v.compare(0, prefix.size(), prefix) == 0) in.clearVariable(v);
        } else {
            in.clearVariable(name);
        }
    }
}

// stat follows symbolic links, so a link to a directory counts as one. A path that cannot be
// examined gives false.
bool isDirectory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The result is a code: 1 for a variable, 2 for a file, 5 for a function, 7 for a directory and 0
// for nothing found. Without a type the tests run in the order variable, directory, file,
// function, and the first hit wins.
void fnExist(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 2);
    std::string name = textOf(c.args[0], "The name");
    std::string type = c.args.size() > 1 ? textOf(c.args[1], "The type") : "";
    auto fileKind = [&]() -> int {
        if (isDirectory(name)) return 7;
        if (!in.findFileOnPath(name).empty()) return 2;
        if (!in.findFunctionFile(name).empty()) return 2;
        return 0;
    };
    int r = 0;
    if (type.empty()) {
        if (in.variable(name)) r = 1;
        else if (int k = fileKind()) r = k;
        else if (in.functionExists(name)) r = 5;
    } else if (type == "var") {
        r = in.variable(name) ? 1 : 0;
    } else if (type == "file") {
        r = fileKind();
    } else if (type == "dir") {
        r = isDirectory(name) ? 7 : 0;
    } else if (type == "builtin") {
        // The conditional applies to the whole "or" expression, so a hit in either the host table
        // or the builtin lookup gives 5.
        r = Interpreter::hostFunctions().count(name) || nxFindBuiltin(name.c_str()) ? 5 : 0;
    } else {
        nxErrMsgTxt("The type must be 'var', 'file', 'dir' or 'builtin'.");
    }
    c.out.push_back(mkDouble(r));
}

void fnWhich(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1);
    std::string name = textOf(c.args[0], "The name");
    // A variable hides a function or file of the same name. The word "variable" also serves as the
    // marker that selects the printed sentence below.
    std::string where = in.variable(name) ? "variable" : in.which(name);
    if (c.nargout == 0) {
        if (where == "variable") in.print("'" + name + "' is a variable.\n");
        else if (where.empty()) in.print("'" + name + "' not found.\n");
        else in.print(where + "\n");
        return;
    }
    // Nothing found is returned as a 0x0 char array.
    c.out.push_back(where.empty() ? nxCreateCharArray(2, Dims{0, 0}.data()) : mkString(where));
}

nxArray* textOrEmpty(const std::string& s) { return mkString(s); }

// Splits at the last slash and then at the last dot after it: '/a/b.tar.gz' gives '/a', 'b.tar'
// and '.gz'. All three parts are pushed whatever nargout is.
void fnFileparts(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    std::string p = textOf(c.args[0], "The file name");
    std::string dir, name, ext;
    size_t slash = p.find_last_of('/');
    std::string rest = p;
    if (slash != std::string::npos) {
        // The directory loses its trailing slash except for the root: cutting '/x' before the
        // slash would leave nothing, so '/' is kept.
        dir = slash == 0 ? "/" : p.substr(0, slash);
        rest = p.substr(slash + 1);
    }
    // The dot is searched only in the last component, so dots in directory names do not matter. A
    // name such as '.profile' has its dot first and becomes all extension with an empty name.
    size_t dot = rest.find_last_of('.');
    if (dot != std::string::npos) {
        name = rest.substr(0, dot);
        ext = rest.substr(dot);
    } else {
        name = rest;
    }
    c.out.push_back(textOrEmpty(dir));
    c.out.push_back(textOrEmpty(name));
    c.out.push_back(textOrEmpty(ext));
}

void fnFullfile(Interpreter&, HostCall& c) {
    std::string r;
    for (nxArray* a : c.args) {
        std::string part = textOf(a, "A file name part");
        // Empty parts are skipped so that they add no separator.
        if (part.empty()) continue;
        if (r.empty()) {
            r = part;
        } else {
            // Exactly one slash ends up at each join: 'a/' and '/b' give 'a/b'. The first part is
            // taken as it is, so a leading slash there keeps the path absolute.
            if (r.back() != '/') r += '/';
            size_t b = 0;
            while (b < part.size() && part[b] == '/') ++b;
            r += part.substr(b);
        }
    }
    c.out.push_back(mkString(r));
}

void fnNfilename(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 1);
    if (c.args.size() == 1 && isOption(c.args[0], "fullpath")) {
        std::string f = in.runningFile();
        size_t dot = f.find_last_of('.');
        size_t slash = f.find_last_of('/');
        // The extension is cut only if its dot comes after the last slash; '/a.b/run' has a dot in
        // the directory alone and stays whole.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) f = f.substr(0, dot);
        c.out.push_back(mkString(f));
        return;
    }
    c.out.push_back(mkString(in.runningName()));
}

// ---- files ------------------------------------------------------------------------------------------

void fnFopen(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 3);
    std::string name = textOf(c.args[0], "The file name");
    std::string mode = c.args.size() > 1 ? textOf(c.args[1], "The mode") : "r";
    // Only characters meaningful to the C library are kept, so 'rt' becomes 'r'. A 'b' is then
    // added if absent, so files open in binary mode: 'rt' ends as 'rb' and 'r+' as 'r+b'.
    std::string m;
    for (char ch : mode)
        if (std::strchr("rwa+b", ch)) m += ch;
    if (m.empty() || !std::strchr("rwa", m[0])) nxErrMsgTxt("Invalid file mode '%s'.", mode.c_str());
    if (m.find('b') == std::string::npos) m += 'b';
    FILE* f = std::fopen(name.c_str(), m.c_str());
    // A file that cannot be opened is no error: the caller gets -1 and the system's message as the
    // second output.
    if (!f) {
        c.out.push_back(mkDouble(-1));
        c.out.push_back(mkString(std::strerror(errno)));
        return;
    }
    // Takes the lowest free number from 3 up, so 0 to 2 are never handed out and a closed number
    // is used again.
    int fid = 3;
    while (in.files.count(fid)) ++fid;
    in.files[fid] = f;
    c.out.push_back(mkDouble(fid));
    c.out.push_back(mkString(""));
}

void fnFclose(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1);
    if (isOption(c.args[0], "all")) {
        // The streams are closed first and the table emptied afterwards, so no entry is left
        // pointing to a closed stream. The individual close results are not reported.
        for (auto& [fid, f] : in.files) std::fclose(f);
        in.files.clear();
        c.out.push_back(mkDouble(0));
        return;
    }
    int fid = static_cast<int>(integerOf(c.args[0], "The file identifier", -1, 1 << 30));
    auto it = in.files.find(fid);
    if (it == in.files.end()) nxErrMsgTxt("Invalid file identifier.");
    int r = std::fclose(it->second);
    // The entry goes even when fclose reports a failure, because the stream may not be used after
    // fclose in either case.
    in.files.erase(it);
    c.out.push_back(mkDouble(r == 0 ? 0 : -1));
}

// Turns an identifier into its open stream or raises an error. The range starts at -1 so that the
// result of a failed fopen passes the number check and gets the "Invalid file identifier" message
// from the lookup.
FILE* fileOf(Interpreter& in, const nxArray* id) {
    int fid = static_cast<int>(integerOf(id, "The file identifier", -1, 1 << 30));
    auto it = in.files.find(fid);
    if (it == in.files.end()) nxErrMsgTxt("Invalid file identifier.");
    return it->second;
}

// Shared by fgetl and fgets, which differ only in keeping the newline. A blank line gives empty
// text and the end of the file gives -1; the any flag tells these apart.
void readLine(Interpreter& in, HostCall& c, bool keepNewline) {
    checkArgs(c, 1, 1);
    FILE* f = fileOf(in, c.args[0]);
    std::string line;
    // Must be int: in a char, a data byte of 0xFF could not be told from EOF.
    int ch;
    bool any = false;
    while ((ch = std::fgetc(f)) != EOF) {
        any = true;
        if (ch == '\n') {
            if (keepNewline) line += '\n';
            break;
        }
        line += static_cast<char>(ch);
    }
    // A last line without a newline is still returned as text, since any was set by its first
    // character; -1 comes with the next call.
    c.out.push_back(any ? mkString(line) : mkDouble(-1));
}
void fnFgetl(Interpreter& in, HostCall& c) { readLine(in, c, false); }
void fnFgets(Interpreter& in, HostCall& c) { readLine(in, c, true); }

void fnFeof(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1);
    FILE* f = fileOf(in, c.args[0]);
    // Reads one character ahead and puts it back, so the position is unchanged. The result is
    // therefore true as soon as the last byte has been consumed, without a failed read before it.
    int ch = std::fgetc(f);
    if (ch != EOF) std::ungetc(ch, f);
    c.out.push_back(mkBool(ch == EOF));
}

// Adds the extension only if the last path component has no dot: 'run.1/data' becomes
// 'run.1/data.nmf', while 'data.txt' is left alone.
std::string dataFileName(const std::string& given) {
    size_t slash = given.find_last_of('/');
    size_t dot = given.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return given + ".nmf";
    return given;
}

void fnLoad(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    std::string given = textOf(c.args[0], "The file name");
    // The name is tried exactly as given first, then with the default extension, so an existing
    // file 'data' wins over 'data.nmf'.
    std::string file = in.findFileOnPath(given);
    if (file.empty()) file = in.findFileOnPath(dataFileName(given));
    if (file.empty()) nxErrMsgTxt("Unable to read file '%s': no such file.", given.c_str());
    std::vector<std::string> wanted;
    for (size_t i = 1; i < c.args.size(); ++i) wanted.push_back(textOf(c.args[i], "A variable name"));
    auto vars = readDataFile(file);
    // Without names everything is chosen. A requested name that the file does not contain is
    // passed over without an error.
    auto chosen = [&](const std::string& n) {
        return wanted.empty() || std::find(wanted.begin(), wanted.end(), n) != wanted.end();
    };
    // With an output the values go into a struct and the workspace is left alone; without one they
    // are set as variables, replacing those of the same name.
    if (c.nargout > 0) {
        nxArray* s = nxCreateStructMatrix(1, 1, 0, nullptr);
        for (auto& [name, value] : vars)
            if (chosen(name)) {
                nxSetName(value, "");
                nxSetField(s, 0, name.c_str(), value);
            }
        c.out.push_back(s);
        return;
    }
    for (auto& [name, value] : vars)
        if (chosen(name)) in.setVariable(name, value);
}

void fnSave(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    std::string file = dataFileName(textOf(c.args[0], "The file name"));
    std::vector<std::pair<std::string, const nxArray*>> vars;
    if (c.args.size() == 1) {
        for (const std::string& n : in.variableNames()) vars.emplace_back(n, in.variable(n));
    } else {
        for (size_t i = 1; i < c.args.size(); ++i) {
            std::string n = textOf(c.args[i], "A variable name");
            const nxArray* v = in.variable(n);
            // All names are resolved before writeDataFile is called, so a misspelt name raises the
            // error with the file still untouched.
            if (!v) nxErrMsgTxt("Variable '%s' not found.", n.c_str());
            vars.emplace_back(n, v);
        }
    }
    writeDataFile(file, vars);
}

void fnPwd(Interpreter&, HostCall& c) {
    checkArgs(c, 0, 0);
    char buf[4096];
    // If the directory cannot be determined, or its path does not fit the buffer, '.' is returned
    // in its place.
    c.out.push_back(mkString(::getcwd(buf, sizeof buf) ? buf : "."));
}

void fnCd(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 1);
    if (c.args.empty()) {
        // The inner call shares this call's output list, so c.out[0] below is the text fnPwd has
        // just pushed.
        HostCall inner{c.name, c.args, c.nargout, c.out};
        fnPwd(in, inner);
        if (c.nargout == 0) in.print(nxToStdString(c.out[0]) + "\n");
        return;
    }
    std::string dir = textOf(c.args[0], "The directory");
    if (::chdir(dir.c_str()) != 0) nxErrMsgTxt("Cannot change to directory '%s'.", dir.c_str());
}

void fnAddpath(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    bool atEnd = false;
    std::vector<std::string> dirs;
    for (nxArray* a : c.args) {
        std::string s = textOf(a, "A directory");
        // A flag applies to the whole call wherever it stands, and the last one given wins.
        if (s == "-end") atEnd = true;
        else if (s == "-begin") atEnd = false;
        else dirs.push_back(s);
    }
    // Going backwards keeps the given order when inserting at the front: for a and b, b goes in
    // first and a then lands before it.
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) {
        std::string d = *it;
        // Removing the directory first means adding it again moves it, so the path does not hold
        // it twice.
        in.path.erase(std::remove(in.path.begin(), in.path.end(), d), in.path.end());
        if (atEnd) in.path.push_back(d);
        else in.path.insert(in.path.begin(), d);
    }
}

void fnRmpath(Interpreter& in, HostCall& c) {
    checkArgs(c, 1, 1 << 20);
    for (nxArray* a : c.args) {
        std::string d = textOf(a, "A directory");
        // A directory that is not on the path is ignored. The comparison is by exact text, so
        // 'lib' and 'lib/' are different entries.
        in.path.erase(std::remove(in.path.begin(), in.path.end(), d), in.path.end());
    }
}

void fnPath(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 1);
    if (c.args.size() == 1) {
        std::string s = textOf(c.args[0], "The path");
        in.path.clear();
        size_t i = 0;
        // Splits at colons and drops empty pieces: 'a::b' gives a and b. The last piece sets k to
        // the length, so i becomes length + 1 and the loop ends.
        while (i <= s.size()) {
            size_t k = s.find(':', i);
            if (k == std::string::npos) k = s.size();
            if (k > i) in.path.push_back(s.substr(i, k - i));
            i = k + 1;
        }
    }
    std::string joined;
    for (const std::string& d : in.path) joined += (joined.empty() ? "" : ":") + d;
    if (c.nargout == 0 && c.args.empty()) {
        for (const std::string& d : in.path) in.print("  " + d + "\n");
        return;
    }
    // When a new path was given, the text returned is the path just set, with empty pieces already
    // removed.
    c.out.push_back(mkString(joined));
}

void fnGetenv(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    const char* v = std::getenv(textOf(c.args[0], "The name").c_str());
    // An unset variable and one set to nothing give the same empty text.
    c.out.push_back(mkString(v ? v : ""));
}

// ---- time and exit -------------------------------------------------------------------------------------

double nowSeconds() {
    using namespace std::chrono;
    // The steady clock never goes backwards and ignores changes to the system time. Its starting
    // point is arbitrary, so only differences between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void fnTic(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 0);
    // The start is kept in the interpreter for a plain toc. The optional output is the same
    // reading and can be passed to toc(t), which lets several timings overlap.
    in.ticTime = nowSeconds();
    if (c.nargout > 0) c.out.push_back(mkDouble(in.ticTime));
}

void fnToc(Interpreter& in, HostCall& c) {
    checkArgs(c, 0, 1);
    double start = c.args.empty() ? in.ticTime : scalarOf(c.args[0], "The start time");
    // A negative start is taken to mean that tic has not run.
    if (start < 0) nxErrMsgTxt("You must call tic before calling toc.");
    double t = nowSeconds() - start;
    if (c.nargout == 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Elapsed time is %.6f seconds.\n", t);
        in.print(buf);
        return;
    }
    c.out.push_back(mkDouble(t));
}

void fnPause(Interpreter&, HostCall& c) {
    checkArgs(c, 0, 1);
    // A call without a length, or with text, returns at once and does not wait for a key.
    if (c.args.empty() || nxGetClassID(c.args[0]) == nxCHAR_CLASS) return;
    double s = scalarOf(c.args[0], "The pause length");
    // Written as a negation so that NaN also returns here, as every comparison with NaN is false.
    // An infinite length passes and is cut to one hour by the next line.
    if (!(s > 0)) return;
    if (s > 3600) s = 3600;
    // Waits in slices of at most 50 ms: windows keep answering (exposes,
    // resizes, close requests, input) and an interrupt ends the pause.
    const double end = nowSeconds() + s;
    for (;;) {
        // The remaining time is measured afresh in each round, so slices that run long do not add
        // up.
        const double left = end - nowSeconds();
        if (left <= 0) break;
        // Rounding up with a minimum of 1 ms avoids zero-length waits that would spin near the
        // end: 0.2 ms left waits 1 ms, 120 ms left waits 50 ms.
        const int ms = static_cast<int>(std::clamp(std::ceil(left * 1000.0), 1.0, 50.0));
#if NUMORA_HAVE_WS
        if (wmHasApplication()) ws_ProcessEventsFor(ms);
        else
#endif
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
#if NUMORA_HAVE_UT
        // Checked after each slice, so a pending interrupt is noticed after about 50 ms at most
        // unless event handling takes longer.
        utLongjmpIfInterruptPending();
#endif
    }
}

void fnExit(Interpreter&, HostCall& c) {
    checkArgs(c, 0, 1);
    int status = c.args.empty() ? 0 : static_cast<int>(integerOf(c.args[0], "The exit status", -255, 255));
    // Ends the session by exception: the stack unwinds to whoever catches the request, and nothing
    // after the exit call in the running code is executed.
    throw ExitRequest{status};
}

// Accepts any arguments and does nothing, so a format call succeeds without changing how values
// are printed.
void fnFormat(Interpreter&, HostCall&) {}

#if NUMORA_HAVE_NUJ
void fnMore(Interpreter&, HostCall& c) {
    checkArgs(c, 1, 1);
    if (isOption(c.args[0], "on")) ioMoreControl(0);
    else if (isOption(c.args[0], "off")) ioMoreControl(1);
    else nxErrMsgTxt("more takes 'on' or 'off'.");
}

// Without an argument the diary is toggled. The words on and off switch it, and any other text is
// a file name, so a file called 'on' needs a form such as './on'.
void fnDiary(Interpreter&, HostCall& c) {
    checkArgs(c, 0, 1);
    if (c.args.empty()) {
        nmDiaryFcn(nmIsDiaryEnabled() ? "off" : "on");
        return;
    }
    std::string a = textOf(c.args[0], "The diary argument");
    if (a == "on" || a == "off") {
        nmDiaryFcn(a.c_str());
        return;
    }
    // The file is set before the diary is switched on, so that output is not first sent to the
    // previous file.
    nmSetDiaryFile(a.c_str());
    nmDiaryFcn("on");
}

void fnEcho(Interpreter&, HostCall& c) {
    checkArgs(c, 0, 1);
    if (c.args.empty()) inEcho(!inGetEcho());
    else inEcho(isOption(c.args[0], "on"));
}
#endif

}  // namespace

// Enters the functions under the names used in scripts. Assignment replaces an entry already in
// the table, so the order in which tables are filled decides between equal names. The functions
// themselves are local to this namespace and reachable only through t.
void addSystemFunctions(Table& t) {
    t["class"] = fnClass;
    t["isa"] = fnIsa;
    t["isnumeric"] = fnIsnumeric;
    t["ischar"] = fnIschar;
    t["iscell"] = fnIscell;
    t["isstruct"] = fnIsstruct;
    t["islogical"] = fnIslogical;
    t["isreal"] = fnIsreal;
    t["isfloat"] = fnIsfloat;
    t["isinteger"] = fnIsinteger;
    t["isscalar"] = fnIsscalar;
    t["isvector"] = fnIsvector;
    t["isrow"] = fnIsrow;
    t["iscolumn"] = fnIscolumn;
    t["ismatrix"] = fnIsmatrix;
    t["isempty"] = fnIsempty;
    t["iscellstr"] = fnIscellstr;
    t["isfield"] = fnIsfield;
    t["fieldnames"] = fnFieldnames;
    t["rmfield"] = fnRmfield;
    t["setfield"] = fnSetfield;
    t["getfield"] = fnGetfield;
    t["struct"] = fnStruct;
    t["cell"] = fnCell;
    t["deal"] = fnDeal;
    t["cellfun"] = fnCellfun;
    t["isvarname"] = fnIsvarname;
    t["eval"] = fnEval;
    t["evalin"] = fnEvalin;
    t["feval"] = fnFeval;
    t["error"] = fnError;
    t["rethrow"] = fnRethrow;
    t["warning"] = fnWarning;
    t["lasterr"] = fnLasterr;
    t["assert"] = fnAssert;
    t["clear"] = fnClear;
    t["exist"] = fnExist;
    t["which"] = fnWhich;
    t["fileparts"] = fnFileparts;
    t["fullfile"] = fnFullfile;
    t["nfilename"] = fnNfilename;
    t["fopen"] = fnFopen;
    t["fclose"] = fnFclose;
    t["fgetl"] = fnFgetl;
    t["fgets"] = fnFgets;
    t["feof"] = fnFeof;
    t["load"] = fnLoad;
    t["save"] = fnSave;
    t["pwd"] = fnPwd;
    t["cd"] = fnCd;
    t["addpath"] = fnAddpath;
    t["rmpath"] = fnRmpath;
    t["path"] = fnPath;
    t["getenv"] = fnGetenv;
    t["tic"] = fnTic;
    t["toc"] = fnToc;
    t["pause"] = fnPause;
    t["exit"] = fnExit;
    // The second name for the same function, so quit takes an exit status as well.
    t["quit"] = fnExit;
    t["format"] = fnFormat;
#if NUMORA_HAVE_NUJ
    t["more"] = fnMore;
    t["diary"] = fnDiary;
    t["echo"] = fnEcho;
#endif
}

}  // namespace numora
