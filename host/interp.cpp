// The interpreter of the host language (see interp.h).
//
// Divisions: frames and set-up; search path; parse caches; running programs and
// reporting errors; statements; expressions; assignment; calls; callbacks and the
// interpreter-services entry points.
#include "host/interp.h"
#ifdef NUMORA_HAVE_OX
#include "platform/ox.h"
#endif

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/fhandle.h"
#include "host/parser.h"
#include "host/values.h"
#if NUMORA_HAVE_NUJ
#include "platform/nuj.h"
#endif
#if NUMORA_HAVE_UT
#include "platform/ut.h"
#endif

namespace numora {

// ==== frames and set-up ======================================================================

Frame::~Frame() {
    // The frame owns its variables: they are stored as copies kept off the array lists, so no
    // ending call context frees them and they have to be destroyed here.
    for (auto& [name, value] : vars) nxDestroyArray(value);
}

namespace {

// The hooks further down receive no interpreter argument and find theirs through this pointer. The
// constructor and installHooks both set it, so the latest of those calls decides which interpreter
// answers.
Interpreter* g_active = nullptr;

std::string baseName(const std::string& p) {
    size_t s = p.find_last_of('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// Cuts at the last dot of the base name, so "/a/run.test.n" gives "run.test". Dots in directory
// names do not matter because baseName has already dropped them.
std::string stemOf(const std::string& p) {
    std::string b = baseName(p);
    size_t d = b.find_last_of('.');
    return d == std::string::npos ? b : b.substr(0, d);
}

// stat follows symbolic links, so a link to a regular file is accepted, while directories, devices
// and missing paths are not.
bool isRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Accepts a letter or underscore followed by letters, digits or underscores; empty text fails. The
// casts to unsigned char are needed because isalpha and isalnum are undefined for negative char
// values.
bool isIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

std::string currentDirectory() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) return buf;
    // When getcwd fails, "." still gives callers a prefix that forms a usable relative path.
    return ".";
}

// Pushes a frame and the program whose code runs in it; pops on every exit.
struct FrameScope {
    // These refer to the interpreter's own containers and counter, which have to move together.
    // The frame is borrowed, so it must outlive the scope: callers declare the Frame first and the
    // FrameScope after it.
    std::vector<Frame*>& stack;
    std::vector<ProgramPtr>& running;
    int& depth;
    FrameScope(std::vector<Frame*>& s, std::vector<ProgramPtr>& r, int& d, Frame* f, ProgramPtr p)
        : stack(s), running(r), depth(d) {
        stack.push_back(f);
        running.push_back(std::move(p));
        ++depth;
    }
    ~FrameScope() {
        stack.pop_back();
        running.pop_back();
        --depth;
    }
};

}  // namespace

Interpreter::Interpreter() {
    // base_ sits at the bottom of the stack, so code run outside a function has a frame for its
    // variables too.
    stack_.push_back(&base_);
    out = [](const std::string& s) {
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fflush(stdout);
    };
    // Flushing stdout before writing to stderr keeps an error message behind the output that was
    // printed before it.
    err = [](const std::string& s) {
        std::fflush(stdout);
        std::fwrite(s.data(), 1, s.size(), stderr);
        std::fflush(stderr);
    };
    g_active = this;
}

Interpreter::~Interpreter() {
    // A null entry in files has nothing to close.
    for (auto& [fid, f] : files)
        if (f) std::fclose(f);
    for (auto& [name, value] : globals_) nxDestroyArray(value);
    // A later interpreter may have become the active one; then its pointer and its hooks must be
    // left in place.
    if (g_active == this) {
        g_active = nullptr;
#if NUMORA_HAVE_NUJ
        // The hooks look up the active interpreter on each call, so they are withdrawn together
        // with it.
        nujSetHostHooks(nullptr);
#endif
    }
}

Interpreter* Interpreter::active() { return g_active; }

const std::unordered_map<std::string, HostFn>& Interpreter::hostFunctions() {
    // Built on the first call and shared by all interpreters. Initialisation of a function-local
    // static runs once even when several threads arrive together.
    static const std::unordered_map<std::string, HostFn> table = [] {
        std::unordered_map<std::string, HostFn> t;
        addMathFunctions(t);
        addTextFunctions(t);
        addSystemFunctions(t);
        addGraphicsFunctions(t);
        addImageFunctions(t);
        return t;
    }();
    return table;
}

// Both bounds are inclusive: checkArgs(c, 1, 2) accepts one or two arguments and raises for none
// or three.
void checkArgs(const HostCall& c, size_t minIn, size_t maxIn) {
    if (c.args.size() < minIn) nxErrMsgTxt("Not enough input arguments.");
    if (c.args.size() > maxIn) nxErrMsgTxt("Too many input arguments.");
}

// Turns runaway recursion into an ordinary error before the native stack overflows. The recursive
// evaluation functions call it on entry or before they descend, and a new recursive path needs the
// same call.
void Interpreter::checkDepth() {
    // The limit is computed once per thread, since each thread has its own stack; zero means it is
    // not known yet.
    static thread_local uintptr_t low = 0;
    if (!low) {
        pthread_attr_t attr;
        void* addr = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstack(&attr, &addr, &size);
            pthread_attr_destroy(&attr);
        }
        if (!addr || size == 0) {
            // Without stack bounds the limit becomes 1, which no frame address falls below, so the
            // check passes. Being non-zero, it also prevents another query on each call.
            low = 1;
        } else {
            // Keeps a quarter of the stack in reserve, within 256 KiB and 4 MiB, for the error
            // path and for native code that does not check. An 8 MiB stack keeps 2 MiB; a 64 MiB
            // stack would give 16 MiB and is held to 4 MiB.
            size_t margin = std::clamp<size_t>(size / 4, 256 * 1024, 4 * 1024 * 1024);
            low = reinterpret_cast<uintptr_t>(addr) + margin;
        }
    }
    // The stack grows downwards and pthread_attr_getstack reports its lowest address, so a frame
    // address below low means that the reserve has been entered.
    auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (here < low)
        nxErrMsgTxt("Maximum recursion depth reached: the interpreter's native stack is nearly exhausted.");
}

// ==== search path =================================================================================

std::string Interpreter::findFileOnPath(const std::string& name) const {
    // An empty result means "not found" throughout this function, so an empty name needs no error.
    if (name.empty()) return "";
    if (name[0] == '/') return isRegularFile(name) ? name : "";
    // A relative name with a slash is resolved against the current directory alone; the search
    // path is not consulted for it.
    if (name.find('/') != std::string::npos) {
        std::string p = currentDirectory() + "/" + name;
        return isRegularFile(p) ? p : "";
    }
    // For a plain name the current directory comes before the search path, and the path's
    // directories are then tried in order, the first hit winning.
    std::string p = currentDirectory() + "/" + name;
    if (isRegularFile(p)) return p;
    for (const std::string& dir : path) {
        std::string q = dir + "/" + name;
        if (isRegularFile(q)) return q;
    }
    return "";
}

std::string Interpreter::findFunctionFile(const std::string& name) const {
    // Function names have to be identifiers, so text such as "../x" or "a.b" cannot reach the file
    // system through a function lookup.
    if (!isIdentifier(name)) return "";
    return findFileOnPath(name + ".n");
}

// ==== parse caches ==================================================================================

ProgramPtr Interpreter::parseFile(const std::string& file) {
    char resolved[PATH_MAX];
    // Resolving the path lets different spellings and links to one file share a cache entry. If
    // realpath fails, the given name is kept and the stat below decides whether it can be used.
    std::string key = ::realpath(file.c_str(), resolved) ? std::string(resolved) : file;
    struct stat st;
    if (::stat(key.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        nxErrMsgTxt("Cannot open file '%s'.", file.c_str());
    // Modification time in nanoseconds: 5 s and 7 ns become 5000000007. The sub-second part tells
    // apart two saves made within the same second.
    long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    long long size = static_cast<long long>(st.st_size);
    auto it = fileCache_.find(key);
    // Both time and size must match, so an edited file is parsed again the next time it is asked
    // for, with no explicit clearing.
    if (it != fileCache_.end() && it->second.mtime == mtime && it->second.size == size)
        return it->second.program;
    std::ifstream in(key, std::ios::binary);
    if (!in) nxErrMsgTxt("Cannot open file '%s'.", file.c_str());
    std::ostringstream ss;
    ss << in.rdbuf();
    auto prog = parseProgram(ss.str(), baseName(key));
    // runningFile, which and noteErrorSite recognise file code by this field. Text programs leave
    // it empty, so it has to be set before the program is handed out.
    prog->file = key;
    // Counts real parses; cache hits return earlier and leave it unchanged.
    ++parses_;
    // Replacing an entry does not disturb a program that is still running, because running_ and
    // function handles hold their own ProgramPtr.
    fileCache_[key] = FileEntry{mtime, size, prog};
    return prog;
}

// Caches by the full text, so code evaluated repeatedly, in a loop or a callback, is parsed once.
// The program gets no file and therefore no error site.
ProgramPtr Interpreter::parseText(const std::string& code) {
    auto it = textCache_.find(code);
    if (it != textCache_.end()) return it->second;
    auto prog = parseProgram(code, "");
    ++parses_;
    // Bounds the memory used by generated text: on reaching 4096 entries the whole cache is
    // dropped rather than single entries being aged out. Programs in use survive through their
    // other references.
    if (textCache_.size() >= 4096) textCache_.clear();
    textCache_[code] = prog;
    return prog;
}

void Interpreter::clearCaches() {
    fileCache_.clear();
    textCache_.clear();
}

// ==== running programs and reporting errors ===========================================================

std::string Interpreter::runningFile() const {
    // Searches from the innermost program outwards and skips those without a file, so text
    // evaluated from a file still reports that file.
    for (auto it = running_.rbegin(); it != running_.rend(); ++it)
        if (*it && !(*it)->file.empty()) return (*it)->file;
    return "";
}

std::string Interpreter::runningName() const {
    std::string f = runningFile();
    return f.empty() ? "" : stemOf(f);
}

// Pushes no frame: the statements work on the variables of the current frame, which is how a
// script shares its caller's variables. The flow result is dropped, so a return statement ends
// this program and not the code that started it.
void Interpreter::runProgram(const ProgramPtr& prog) {
    running_.push_back(prog);
    try {
        execBlock(prog->statements);
    } catch (...) {
        running_.pop_back();
        throw;
    }
    running_.pop_back();
}

void Interpreter::runText(const std::string& code) { runProgram(parseText(code)); }

std::vector<nxArray*> Interpreter::evalText(const std::string& code, int nargout) {
    ProgramPtr prog = parseText(code);
    // With no value asked for, the text may hold any number of statements, and they run as a
    // script would.
    if (nargout <= 0) {
        runProgram(prog);
        return {};
    }
    // A value can come from a single expression statement only. The expression is evaluated
    // directly instead of through exec, so "ans" is not set and nothing is printed here.
    if (prog->statements.size() != 1 || prog->statements[0]->kind != StmtKind::Expr)
        nxErrMsgTxt("The text to evaluate must be one expression when a value is asked for.");
    running_.push_back(prog);
    try {
        std::vector<nxArray*> values = evalMulti(*prog->statements[0]->expr, nargout);
        running_.pop_back();
        return values;
    } catch (...) {
        running_.pop_back();
        throw;
    }
}

void Interpreter::runTextInBase(const std::string& code) {
    // The text is parsed and run inside the lambda, so its variables are those of the base frame
    // whatever function is running at the time.
    inBase([&] { runText(code); });
}

void Interpreter::runFile(const std::string& file) {
    ProgramPtr prog = parseFile(file);
    // A function file is entered through its first function, with no arguments and a frame of its
    // own. A script runs in the current frame and leaves its variables there.
    if (prog->isFunctionFile) {
        callUser(prog, *prog->functions.front(), {}, 0);
    } else {
        runProgram(prog);
    }
}

void Interpreter::noteErrorSite(int line, const std::string& message) {
    if (site_.set && site_.message == message) return;
    // Only a statement of a file has a site; text run by eval or a callback has none.
    if (running_.empty() || !running_.back() || running_.back()->file.empty()) return;
    std::string f = running_.back()->file;
    site_.set = true;
    site_.file = f;
    site_.line = line;
    site_.message = message;
}

std::string Interpreter::describeError(const std::string& message) {
    std::string s;
    if (site_.set && site_.message == message)
        s = "Error in " + baseName(site_.file) + " at line " + std::to_string(site_.line) + ": " + message;
    else
        s = "Error: " + message;
    site_ = ErrorSite{};
    return s;
}

// Runs fn in its own array-list context; an error is printed, never raised.
template <typename Fn>
bool Interpreter::runReporting(Fn fn) {
    // An ExitRequest is not caught here and carries on to the caller, since a request to leave is
    // not an error to print.
    try {
        nxCallContext ctx;
        fn();
        return true;
    } catch (const nxError& e) {
        err(describeError(e.message()) + "\n");
    } catch (const std::bad_alloc&) {
        // Memory failure inside a statement is re-raised by exec as a numbered message. This
        // handler is for failures outside any statement, for instance while a file is read or
        // parsed.
        err("Error: Out of memory.\n");
    }
    return false;
}

bool Interpreter::runTextReporting(const std::string& code) {
    return runReporting([&] { runText(code); });
}

bool Interpreter::runFileReporting(const std::string& file) {
    return runReporting([&] { runFile(file); });
}

// ==== statements =======================================================================================

Interpreter::Flow Interpreter::execBlock(const StmtList& list) {
    for (const auto& s : list) {
        Flow f = exec(*s);
        // Break, Continue and Return stop the block and travel upwards until a loop or a call
        // consumes them.
        if (f != Flow::Normal) return f;
    }
    return Flow::Normal;
}

namespace {

bool switchMatches(const nxArray* value, const nxArray* label) {
    // A cell label matches when any of its elements does, so {'a', 'b'} accepts either text.
    // Elements may be cells themselves, and unset ones are skipped.
    if (nxGetClassID(label) == nxCELL_CLASS) {
        size_t n = nxGetNumberOfElements(label);
        for (size_t i = 0; i < n; ++i) {
            const nxArray* e = nxGetCell(label, i);
            if (e && switchMatches(value, e)) return true;
        }
        return false;
    }
    // Text matches only text, with exact case: the value 97 does not match the label 'a', although
    // their codes are equal.
    if (nxGetClassID(value) == nxCHAR_CLASS || nxGetClassID(label) == nxCHAR_CLASS) {
        return nxGetClassID(value) == nxCHAR_CLASS && nxGetClassID(label) == nxCHAR_CLASS &&
               nxToStdString(value) == nxToStdString(label);
    }
    if (!isNumericLike(value) || !isNumericLike(label)) return false;
    // An empty value or label matches nothing, which also guards the element reads below. For
    // larger arrays the first elements decide: [3 4] matches the label 3.
    if (nxGetNumberOfElements(value) == 0 || nxGetNumberOfElements(label) == 0) return false;
    return elementAt(value, 0) == elementAt(label, 0);
}

nxArray* errorStruct(const nxError& e) {
    // The order of the names fixes the field numbers used below: 0 is message and 1 is identifier.
    const char* names[] = {"message", "identifier"};
    nxArray* s = nxCreateStructMatrix(1, 1, 2, names);
    nxSetFieldByNumber(s, 0, 0, mkString(e.message()));
    nxSetFieldByNumber(s, 0, 1, mkString(e.identifier()));
    return s;
}

}  // namespace

// Runs one statement and tells the caller how to go on. Compound statements evaluate their
// conditions in short-lived contexts and run their bodies through execBlock; the others get one
// context each. Errors pass through the handlers at the end, which record the line before raising
// them again.
Interpreter::Flow Interpreter::exec(const Stmt& s) {
    checkDepth();
    // An exit requested inside a callback could not unwind through the library that made the call,
    // so it was stored and is raised here at the next statement. The flag is cleared first so that
    // the request is thrown once.
    if (exitPending_) {
        exitPending_ = false;
        throw ExitRequest{exitStatus_};
    }
    try {
#if NUMORA_HAVE_UT
        utLongjmpIfInterruptPending();
#endif
        switch (s.kind) {
        case StmtKind::If:
            for (const IfClause& c : s.clauses) {
                bool take = true;
                if (c.cond) {
                    // The context ends before the chosen body runs, so temporaries of the
                    // condition are not held for the length of that body. A clause without a
                    // condition is the else branch.
                    nxCallContext ctx;
                    take = isTrue(eval(*c.cond));
                }
                if (take) return execBlock(c.body);
            }
            return Flow::Normal;
        case StmtKind::For: {
            // Holds the range for the whole loop, while each pass has its own inner context, so
            // temporaries do not pile up over many passes.
            nxCallContext outer;
            nxArray* range = eval(*s.expr);
            Dims d = dimsOf(range);
            size_t m = d[0], total = nxGetNumberOfElements(range);
            // The loop goes over columns, with further dimensions laid out side by side: a
            // 2-by-3-by-4 range has m = 2 and 24 elements, giving 12 passes. With zero rows there
            // are no passes, and the test also avoids dividing by zero.
            size_t cols = m ? total / m : 0;
            const std::string& var = s.lhs[0]->text;
            for (size_t j = 0; j < cols; ++j) {
#if NUMORA_HAVE_UT
                utLongjmpIfInterruptPending();   // also when the body is empty
#endif
                {
                    nxCallContext it;
                    Subscript col;
                    col.idx = {j};
                    col.shape = {1, 1};
                    nxArray* value;
                    // For a single row, column j is simply linear element j, so no reshaping is
                    // needed.
                    if (m == 1) {
                        value = indexParen(range, {col});
                    } else {
                        Dims two{m, cols};
                        // The two-dimensional view is set on a shared copy, so the range keeps its
                        // own dimensions. In a 2-by-3-by-4 range, zero-based column 3 of the view
                        // is the first column of the second page.
                        nxArray* flat = nxCreateSharedCopy(range);
                        nxSetDimensions(flat, two.data(), two.size());
                        value = indexParen(flat, {colonSubscript(), col});
                    }
                    // The variable gets its own copy, so it outlives the context of this pass.
                    // Assigning to it in the body does not change the number of passes, because
                    // the next value comes from range again.
                    setVariable(var, value);
                }
                Flow f = execBlock(s.body);
                // Break is consumed here, Return is passed on to end the enclosing call, and
                // Continue needs no test: like Normal, it leads to the next pass.
                if (f == Flow::Break) break;
                if (f == Flow::Return) return f;
            }
            return Flow::Normal;
        }
        case StmtKind::While:
            for (;;) {
#if NUMORA_HAVE_UT
                utLongjmpIfInterruptPending();   // also when the body is empty
#endif
                {
                    nxCallContext ctx;
                    // This break leaves the for (;;) loop rather than the C++ switch, and the
                    // context is released on the way.
                    if (!isTrue(eval(*s.expr))) break;
                }
                Flow f = execBlock(s.body);
                if (f == Flow::Break) break;
                if (f == Flow::Return) return f;
            }
            return Flow::Normal;
        case StmtKind::Switch: {
            // The first matching case wins; otherwise runs when none matches.
            const StmtList* chosen = nullptr;
            // Both pointers refer to the parsed statement, not to evaluated arrays, so they remain
            // valid after the context below ends and its temporaries are gone.
            const StmtList* fallback = nullptr;
            {
                nxCallContext ctx;
                nxArray* value = eval(*s.expr);
                for (const SwitchCase& c : s.cases) {
                    // A case without a value is the otherwise branch. It is only remembered,
                    // because a case written after it may still match.
                    if (!c.value) {
                        if (!fallback) fallback = &c.body;
                        continue;
                    }
                    if (switchMatches(value, eval(*c.value))) {
                        chosen = &c.body;
                        break;
                    }
                }
            }
            if (!chosen) chosen = fallback;
            // The flow is returned unchanged, so a break inside a switch body ends the loop around
            // the switch.
            return chosen ? execBlock(*chosen) : Flow::Normal;
        }
        case StmtKind::Try:
            try {
                // Only nxError is caught. A memory failure in a statement of the body has already
                // become one, while an ExitRequest passes through, so a script cannot catch an
                // exit.
                return execBlock(s.body);
            } catch (const nxError& e) {
                // The error counts as handled. If its site stayed, a later error with the same
                // message would be reported at the old line.
                site_ = ErrorSite{};
                nxSetLastErrMsg(e.message().c_str());
                if (!s.name.empty()) {
                    nxCallContext ctx;
                    setVariable(s.name, errorStruct(e));
                }
                return execBlock(s.catchBody);
            }
        case StmtKind::Break: return Flow::Break;
        case StmtKind::Continue: return Flow::Continue;
        case StmtKind::Return: return Flow::Return;
        case StmtKind::Global:
            for (const std::string& name : s.words) {
                Frame& f = current();
                // A global that does not exist yet starts as a 0-by-0 double owned by globals_; an
                // existing one keeps its value when another function declares it.
                if (!globals_.count(name)) {
                    nxArray* e = nxCreateDoubleMatrix(0, 0);
                    nxSetArrayScope(e, 0);
                    globals_[name] = e;
                }
                auto it = f.vars.find(name);
                // A local of the same name is destroyed, not moved into the global. This keeps a
                // name out of both vars and globals of one frame, which variableNames relies on to
                // list it once.
                if (it != f.vars.end()) {
                    nxDestroyArray(it->second);
                    f.vars.erase(it);
                }
                f.globals.insert(name);
            }
            return Flow::Normal;
        case StmtKind::Function:
            // A definition does nothing when reached; calls find the function through the
            // program's findFunction.
            return Flow::Normal;
        default: {
            nxCallContext ctx;
            execSimple(s);
            return Flow::Normal;
        }
        }
    } catch (const nxError& e) {
        noteErrorSite(s.line, e.message());
        throw;
    } catch (const std::bad_alloc&) {
        // Turns the C++ exception into the host's own numbered error, so that try statements and
        // error reports treat it like any other. The site is noted under the same text that
        // nxErrMsg raises, since describeError compares messages.
        noteErrorSite(s.line, nxGetNumberedMessage(18));
        nxErrMsg(18);
    }
}

void Interpreter::execSimple(const Stmt& s) {
    switch (s.kind) {
    case StmtKind::Expr: execExprStatement(s); break;
    case StmtKind::Assign: execAssign(s); break;
    case StmtKind::Command: execCommand(s); break;
    default: break;
    }
}

void Interpreter::showResult(const std::string& name, const nxArray* value, bool print) {
    if (print) out(displayText(name, value));
}

void Interpreter::execExprStatement(const Stmt& s) {
    const Expr& e = *s.expr;
    // Naming a variable shows it under its own name and leaves "ans" alone.
    if (e.kind == ExprKind::Ident && isVariable(e.text)) {
        showResult(e.text, lookupVariable(e.text), s.print);
        return;
    }
    // A statement that is a plain call asks for zero outputs, so functions returning nothing are
    // allowed. Other expressions ask for one: "f(1)" passes 0 when f is a function, and "x(1)"
    // passes 1 when x is a variable.
    bool call = (e.kind == ExprKind::Ident) ||
                (e.kind == ExprKind::Index && e.brace == '(' && e.a->kind == ExprKind::Ident &&
                 !isVariable(e.a->text));
    std::vector<nxArray*> values = evalMulti(e, call ? 0 : 1);
    // An expression such as c{:} can give several values. Each is shown in turn as "ans", and the
    // last one stays.
    for (nxArray* v : values) {
        setVariable("ans", v);
        showResult("ans", v, s.print);
    }
}

void Interpreter::execCommand(const Stmt& s) {
    // Command words are resolved as functions only, so a variable of that name is reported instead
    // of being silently bypassed.
    if (isVariable(s.name))
        nxErrMsgTxt("'%s' is a variable and cannot be used as a command.", s.name.c_str());
    std::vector<nxArray*> args;
    // Each word reaches the function as text: "hold on" becomes hold('on').
    for (const std::string& w : s.words) args.push_back(mkString(w));
    std::vector<nxArray*> values = callFunction(s.name, args, 0);
    if (!values.empty()) {
        setVariable("ans", values[0]);
        showResult("ans", values[0], s.print);
    }
}

namespace {

// Follows the left operands down to the variable that an assignment changes: for a.b{2} it returns
// the node for a.
const Expr* rootOf(const Expr& e) {
    const Expr* p = &e;
    while (p->kind == ExprKind::Index || p->kind == ExprKind::Field) p = p->a.get();
    return p;
}

}  // namespace

void Interpreter::execAssign(const Stmt& s) {
    if (s.lhs.size() == 1) {
        std::vector<nxArray*> values = evalMulti(*s.expr, 1);
        if (values.empty()) nxErrMsgTxt("The right side of '=' produced no value.");
        assignTo(*s.lhs[0], values[0]);
        // Printing shows the whole variable: after a(2) = 5, all of a appears, not just the new
        // element.
        const std::string& name = rootOf(*s.lhs[0])->text;
        if (s.print) showResult(name, lookupVariable(name), true);
        return;
    }
    std::vector<nxArray*> values = evalMulti(*s.expr, static_cast<int>(s.lhs.size()));
    if (values.size() < s.lhs.size()) {
        // Works out how many values are really required, up to the last target that is not '~'.
        // With one value returned, [a, ~] needs 1 and succeeds, while [~, b] needs 2 and raises.
        // The check comes before any target is changed.
        size_t needed = 0;
        for (size_t i = 0; i < s.lhs.size(); ++i)
            if (s.lhs[i]->kind != ExprKind::Tilde) needed = i + 1;
        if (values.size() < needed) nxErrMsgTxt("Too many output arguments.");
    }
    for (size_t i = 0; i < s.lhs.size() && i < values.size(); ++i) {
        if (s.lhs[i]->kind == ExprKind::Tilde) continue;
        assignTo(*s.lhs[i], values[i]);
    }
    if (s.print)
        for (size_t i = 0; i < s.lhs.size() && i < values.size(); ++i) {
            if (s.lhs[i]->kind == ExprKind::Tilde) continue;
            const std::string& name = rootOf(*s.lhs[i])->text;
            showResult(name, lookupVariable(name), true);
        }
}

// ==== expressions ========================================================================================

bool Interpreter::isVariable(const std::string& name) { return lookupVariable(name) != nullptr; }

// Returns the stored array itself, still owned by the frame or by globals_; assigning or clearing
// the variable destroys it. evalMulti therefore hands out shared copies.
nxArray* Interpreter::lookupVariable(const std::string& name) {
    Frame& f = current();
    // A name declared global in this frame is looked up in globals_ alone; locals are not searched
    // for it.
    if (!f.globals.empty() && f.globals.count(name)) {
        auto g = globals_.find(name);
        return g == globals_.end() ? nullptr : g->second;
    }
    auto it = f.vars.find(name);
    return it == f.vars.end() ? nullptr : it->second;
}

nxArray* Interpreter::variable(const std::string& name) { return lookupVariable(name); }

void Interpreter::setVariable(const std::string& name, const nxArray* value) {
    // The copy is taken before the old value is destroyed, so value may be the very array the
    // variable holds now, as in x = x. It stays off the array lists because the frame or globals_
    // owns it.
    nxArray* copy = nxCreateSharedCopyNotOnArrayList(value);
    nxSetName(copy, "");
    Frame& f = current();
    if (!f.globals.empty() && f.globals.count(name)) {
        nxArray*& slot = globals_[name];
        nxDestroyArray(slot);
        slot = copy;
        return;
    }
    // operator[] creates a null slot for a new variable, so old may be null below; the new value
    // is in place before the old one goes.
    nxArray*& slot = f.vars[name];
    nxArray* old = slot;
    slot = copy;
    nxDestroyArray(old);
}

void Interpreter::clearVariable(const std::string& name) {
    Frame& f = current();
    auto it = f.vars.find(name);
    if (it != f.vars.end()) {
        nxDestroyArray(it->second);
        f.vars.erase(it);
    }
    // For a global this removes just the frame's link to it. The value stays in globals_ and is
    // seen again after another global statement.
    f.globals.erase(name);
}

void Interpreter::clearAllVariables() {
    Frame& f = current();
    for (auto& [name, value] : f.vars) nxDestroyArray(value);
    f.vars.clear();
    f.globals.clear();
}

std::vector<std::string> Interpreter::variableNames() {
    std::vector<std::string> names;
    for (auto& [name, value] : current().vars) names.push_back(name);
    for (const std::string& g : current().globals) names.push_back(g);
    // The containers give no useful combined order, so the merged list is sorted to make the
    // result predictable.
    std::sort(names.begin(), names.end());
    return names;
}

// Makes base_ current by pushing it again on top, leaving the frames beneath untouched. running_
// does not change, so fn can still call local functions of the running program.
void Interpreter::inBase(const std::function<void()>& fn) {
    stack_.push_back(&base_);
    try {
        fn();
    } catch (...) {
        stack_.pop_back();
        throw;
    }
    stack_.pop_back();
}

void Interpreter::inCaller(const std::function<void()>& fn) {
    // The caller is the frame just below the top; with only the base frame on the stack, base_
    // serves as its own caller.
    Frame* caller = stack_.size() >= 2 ? stack_[stack_.size() - 2] : &base_;
    stack_.push_back(caller);
    try {
        fn();
    } catch (...) {
        stack_.pop_back();
        throw;
    }
    stack_.pop_back();
}

// Evaluates an expression that must give exactly one usable value. Names, indexing and field
// access go through evalMulti, whose first value is taken; evalMulti sends other kinds back here,
// so the two functions share the work without looping.
nxArray* Interpreter::eval(const Expr& e) {
    switch (e.kind) {
    case ExprKind::Number:
        return e.imaginary ? mkComplex(0, e.number) : mkDouble(e.number);
    case ExprKind::String:
        return mkString(e.text);
    case ExprKind::Ident: case ExprKind::Index: case ExprKind::Field: {
        std::vector<nxArray*> values = evalMulti(e, 1);
        if (values.empty()) {
            if (e.kind == ExprKind::Ident)
                nxErrMsgTxt("'%s' produced no value to use here.", e.text.c_str());
            if (e.kind == ExprKind::Index && e.a->kind == ExprKind::Ident)
                nxErrMsgTxt("'%s' produced no value to use here.", e.a->text.c_str());
            nxErrMsgTxt("The expression produced no value to use here.");
        }
        return values[0];
    }
    case ExprKind::Colon:
        nxErrMsgTxt("A lone ':' is only valid as a subscript.");
    case ExprKind::End: {
        // 'end' refers to the innermost subscript being evaluated. In A(end, 1) the context holds
        // A with k = 0 and n = 2, so the result is A's row count.
        if (ends_.empty()) nxErrMsgTxt("'end' is only valid inside a subscript.");
        const EndContext& c = ends_.back();
        return mkDouble(static_cast<double>(endValue(c.array, c.k, c.n)));
    }
    case ExprKind::Tilde:
        nxErrMsgTxt("'~' is only valid as an output placeholder.");
    case ExprKind::Unary: {
        checkDepth();
        return unaryOp(e.op, eval(*e.a));
    }
    case ExprKind::Binary: {
        checkDepth();
        // The right side is evaluated only if the left one does not settle the result, so in "n >
        // 0 && x(n) == 1" the element is not read when n is 0. Each side that is evaluated must be
        // a numeric-like scalar.
        if (e.op == Op::AndAnd || e.op == Op::OrOr) {
            nxArray* l = eval(*e.a);
            if (!isNumericLike(l) || nxGetNumberOfElements(l) != 1)
                nxErrMsgTxt("Operands to the || and && operators must be convertible to logical scalar values.");
            bool lv = isTrue(l);
            if (e.op == Op::AndAnd && !lv) return mkBool(false);
            if (e.op == Op::OrOr && lv) return mkBool(true);
            nxArray* r = eval(*e.b);
            if (!isNumericLike(r) || nxGetNumberOfElements(r) != 1)
                nxErrMsgTxt("Operands to the || and && operators must be convertible to logical scalar values.");
            return mkBool(isTrue(r));
        }
        nxArray* l = eval(*e.a);
        nxArray* r = eval(*e.b);
        return binaryOp(e.op, l, r);
    }
    case ExprKind::Postfix:
        return transposeOf(eval(*e.a), e.op == Op::CTranspose);
    case ExprKind::Matrix: case ExprKind::Cell: {
        checkDepth();
        std::vector<std::vector<const nxArray*>> rows;
        for (const auto& row : e.rows) {
            std::vector<const nxArray*> items;
            for (const auto& el : row) {
                // Brace indexing and field access may give any number of values, including none,
                // and each becomes an element of its own: with c = {1, 2}, [c{:}, 3] has three
                // elements. Other elements give exactly one value through eval.
                if ((el->kind == ExprKind::Index && el->brace == '{') || el->kind == ExprKind::Field) {
                    for (nxArray* v : evalMulti(*el, 1)) items.push_back(v);
                } else {
                    items.push_back(eval(*el));
                }
            }
            rows.push_back(std::move(items));
        }
        return matrixLiteral(rows, e.kind == ExprKind::Cell);
    }
    case ExprKind::Range: {
        nxArray* a = eval(*e.a);
        // Evaluated in the order written, start, step, end, which matters when the parts call
        // functions. A null step means that none was written.
        nxArray* step = e.c ? eval(*e.c) : nullptr;
        nxArray* b = eval(*e.b);
        return rangeOf(a, step, b);
    }
    case ExprKind::AnonFcn:
        return evalAnonymous(e);
    case ExprKind::FcnHandle:
        return makeNamedHandle(e.text);
    }
    nxErrMsgTxt("Unknown expression.");
}

std::vector<Subscript> Interpreter::evalSubscripts(const std::vector<ExprPtr>& args, const nxArray* target) {
    std::vector<Subscript> subs;
    size_t n = args.size();
    for (size_t k = 0; k < n; ++k) {
        const Expr& a = *args[k];
        // A bare colon selects a whole dimension and cannot go through eval, which rejects it.
        if (a.kind == ExprKind::Colon) {
            subs.push_back(colonSubscript());
            continue;
        }
        // Tells 'end' which array, position and subscript count it belongs to. Contexts are
        // stacked, so in x(y(end)) the inner one refers to y and x's is back in force afterwards;
        // the pop on an exception keeps that true when an error is caught.
        ends_.push_back({target, k, n});
        nxArray* v;
        try {
            v = eval(a);
        } catch (...) {
            ends_.pop_back();
            throw;
        }
        ends_.pop_back();
        subs.push_back(toSubscript(v));
    }
    return subs;
}

void Interpreter::evalArgs(const std::vector<ExprPtr>& args, std::vector<nxArray*>& out) {
    // No 'end' context is pushed for function arguments, so in x(min(end, 3)) the 'end' still
    // refers to x.
    for (const auto& a : args) {
        if (a->kind == ExprKind::Colon) {
            // A function receives a bare colon as the text ":", since it has no array to select
            // from.
            out.push_back(mkString(":"));
        } else if ((a->kind == ExprKind::Index && a->brace == '{') || a->kind == ExprKind::Field) {
            for (nxArray* v : evalMulti(*a, 1)) out.push_back(v);
        } else {
            out.push_back(eval(*a));
        }
    }
}

// Evaluates an expression that may give several values or none. This is where a name followed by
// parentheses is decided to be a call or an index: variables win over functions, and nargout is
// passed on to calls.
std::vector<nxArray*> Interpreter::evalMulti(const Expr& e, int nargout) {
    checkDepth();
    switch (e.kind) {
    case ExprKind::Ident: {
        if (nxArray* v = lookupVariable(e.text)) return {nxCreateSharedCopy(v)};
        // These names have a special meaning only in the frame of a user function, where function
        // is set, and only while no variable has the same name. In an anonymous function's frame
        // they fall through to callFunction.
        if (current().function && (e.text == "nargin" || e.text == "nargout"))
            return {mkDouble(e.text == "nargin" ? current().nargin : current().nargout)};
        return callFunction(e.text, {}, nargout);
    }
    case ExprKind::Index: {
        const Expr& base = *e.a;
        if (base.kind == ExprKind::Ident && !isVariable(base.text)) {
            if (e.brace == '{')
                nxErrMsgTxt("Undefined variable '%s' (brace indexing needs a cell variable).", base.text.c_str());
            std::vector<nxArray*> args;
            evalArgs(e.args, args);
            return callFunction(base.text, args, nargout);
        }
        nxArray* bv = eval(base);
        if (e.brace == '(') {
            // Parentheses after a variable holding a function handle call it; for other values
            // they index.
            if (nxGetClassID(bv) == nxFUNCTION_CLASS) {
                std::vector<nxArray*> args;
                evalArgs(e.args, args);
                return callValue(bv, args, nargout);
            }
            return {indexParen(bv, evalSubscripts(e.args, bv))};
        }
        // Brace indexing returns the contents of each selected cell, so c{1:3} gives three values.
        return indexBrace(bv, evalSubscripts(e.args, bv));
    }
    case ExprKind::Field: {
        nxArray* bv = eval(*e.a);
        // With e.b set the field name is computed, as in s.(name), and has to evaluate to text.
        std::string name = e.b ? textOf(eval(*e.b), "A dynamic field name") : e.text;
        return fieldValues(bv, name);
    }
    default:
        return {eval(e)};
    }
}

namespace {

// Gathers every name the body mentions, including functions; evalAnonymous then keeps those that
// are variables. For @(x) a*sin(x) the set is a, sin and x.
void collectNames(const Expr& e, std::set<std::string>& names) {
    if (e.kind == ExprKind::Ident) names.insert(e.text);
    if (e.kind == ExprKind::AnonFcn) {
        // Names of a nested anonymous function are captured from here too,
        // except its own parameters.
        std::set<std::string> inner;
        if (e.a) collectNames(*e.a, inner);
        for (const std::string& p : e.params) inner.erase(p);
        names.insert(inner.begin(), inner.end());
        return;
    }
    if (e.a) collectNames(*e.a, names);
    if (e.b) collectNames(*e.b, names);
    if (e.c) collectNames(*e.c, names);
    for (const auto& a : e.args) collectNames(*a, names);
    for (const auto& row : e.rows)
        for (const auto& el : row) collectNames(*el, names);
}

}  // namespace

// Creates the handle and takes a snapshot of the variables its body uses. Until mkFcnHandle
// receives the handle it is owned here, hence the delete on an exception.
nxArray* Interpreter::evalAnonymous(const Expr& e) {
    auto* h = new FcnHandle;
    try {
        h->text = e.text;
        h->params = e.params;
        // This is a plain pointer into the parse tree. The program reference on the next line
        // keeps that tree alive, even after the caches are cleared, so the two fields belong
        // together.
        h->body = e.a.get();
        h->program = runningProgram();
        if (!h->program) nxErrMsgTxt("An anonymous function needs running code.");
        std::set<std::string> names;
        collectNames(*e.a, names);
        for (const std::string& p : e.params) names.erase(p);
        // Values are fixed at creation: after a = 2; f = @(x) a*x; a = 5, the call f(3) gives 6. A
        // name that is not a variable now is not captured and is resolved when the body runs.
        for (const std::string& n : names)
            if (nxArray* v = lookupVariable(n))
                h->captured.emplace_back(n, nxCreateSharedCopyNotOnArrayList(v));
    } catch (...) {
        delete h;
        throw;
    }
    return mkFcnHandle(h);
}

nxArray* Interpreter::makeNamedHandle(const std::string& name) {
    auto* h = new FcnHandle;
    h->name = name;
    h->text = "@" + name;
    // Remembering the program lets the handle reach a local function of its file even when it is
    // called from other code; callHandle looks there first.
    h->program = runningProgram();
    return mkFcnHandle(h);
}

// ==== assignment ===========================================================================================

void Interpreter::assignTo(const Expr& target, const nxArray* value) {
    if (target.kind == ExprKind::Ident) {
        setVariable(target.text, value);
        return;
    }
    // The walk meets the last access first, so the list is reversed to run from the variable
    // outwards: a.b{2} becomes [.b, {2}].
    std::vector<const Expr*> ops;
    const Expr* p = &target;
    while (p->kind == ExprKind::Index || p->kind == ExprKind::Field) {
        ops.push_back(p);
        p = p->a.get();
    }
    std::reverse(ops.begin(), ops.end());
    const std::string& name = p->text;
    nxArray* cur = lookupVariable(name);
    // cur is null for a variable that does not exist yet, and the chain then builds it. The
    // variable is stored only after the whole chain has succeeded, so an error on the way does not
    // store a partial result.
    nxArray* result = assignChain(cur, ops, 0, value);
    setVariable(name, result);
}

namespace {

// Whether the subscripts address existing elements of a.
bool inRange(const nxArray* a, const std::vector<Subscript>& subs) {
    if (!a) return false;
    size_t n = subs.size();
    for (size_t k = 0; k < n; ++k) {
        // Subscripts are zero-based here, so an extent of 3 admits 0 to 2. The extent depends on
        // the number of subscripts, since one subscript addresses the array linearly.
        size_t extent = endValue(a, k, n);
        if (subs[k].colon) {
            // A colon over an empty dimension selects nothing, so there is no existing element to
            // read.
            if (extent == 0) return false;
            continue;
        }
        for (size_t i : subs[k].idx)
            if (i >= extent) return false;
    }
    return true;
}

}  // namespace

// Assigns through nested accesses by reading the part at this level, letting the recursion change
// it, and writing it back. For s.a(2) = 7, level 0 reads s.a, level 1 returns that array with its
// second element set, and level 0 stores the array in s.
nxArray* Interpreter::assignChain(const nxArray* cur, const std::vector<const Expr*>& ops, size_t i,
                                  const nxArray* value) {
    checkDepth();
    const Expr& op = *ops[i];
    bool last = i + 1 == ops.size();
    if (op.kind == ExprKind::Field) {
        std::string name = op.b ? textOf(eval(*op.b), "A dynamic field name") : op.text;
        if (last) return setFieldValue(cur, name, value);
        // sub stays null unless cur is a single struct; the next level then starts from nothing
        // and creates the nested value.
        const nxArray* sub = nullptr;
        if (nxGetClassID(cur) == nxSTRUCT_CLASS && nxGetNumberOfElements(cur) == 1)
            sub = nxGetField(cur, 0, name.c_str());
        nxArray* inner = assignChain(sub, ops, i + 1, value);
        return setFieldValue(cur, name, inner);
    }
    // Evaluated once and used for both the read and the write of this level, so a subscript that
    // calls a function does so a single time. 'end' refers to cur, the part at this level, not to
    // the whole variable.
    std::vector<Subscript> subs = evalSubscripts(op.args, cur);
    if (op.brace == '(') {
        if (last) {
            // x(i) = [] removes elements, but only when the parentheses are the last access. c{i}
            // = [] takes the brace path below and is an ordinary assignment.
            if (isDeletionValue(value) && nxGetClassID(cur) != nxUNKNOWN_CLASS && cur) {
                return deleteElements(cur, subs);
            }
            if (isDeletionValue(value) && !cur) nxErrMsgTxt("Deleting elements of an undefined variable.");
            return assignParen(cur, subs, value);
        }
        // Elements that do not exist yet cannot be read, so the next level gets null and
        // assignParen then adds the result to the array.
        nxArray* sub = inRange(cur, subs) ? indexParen(cur, subs) : nullptr;
        nxArray* inner = assignChain(sub, ops, i + 1, value);
        return assignParen(cur, subs, inner);
    }
    if (last) return assignBrace(cur, subs, value);
    const nxArray* sub = nullptr;
    if (nxGetClassID(cur) == nxCELL_CLASS && inRange(cur, subs)) {
        std::vector<nxArray*> contents = indexBrace(cur, subs);
        // The recursion can change one value, so the existing content is passed on only when the
        // braces select exactly one cell.
        if (contents.size() == 1) sub = contents[0];
    }
    nxArray* inner = assignChain(sub, ops, i + 1, value);
    return assignBrace(cur, subs, inner);
}

// ==== calls ===================================================================================================

std::vector<nxArray*> Interpreter::callUser(const ProgramPtr& prog, const Function& fn,
                                            const std::vector<nxArray*>& args, int nargout) {
    checkDepth();
#if NUMORA_HAVE_NUJ
    // A limit of zero or less switches this check off; checkDepth still guards the native stack.
    // callDepth_ is raised by FrameScope, so calls of anonymous functions count as well.
    int limit = inGetMaxFrameCount();
    if (limit > 0 && callDepth_ >= limit) nxErrMsgTxt("Maximum recursion limit of %d reached.", limit);
#endif
    size_t np = fn.params.size();
    // The name is special only as the last parameter, where it takes any number of further
    // arguments; varargout works likewise for outputs.
    bool varargin = np && fn.params.back() == "varargin";
    if (!varargin && args.size() > np) nxErrMsgTxt("Too many input arguments.");
    size_t no = fn.outputs.size();
    bool varargout = no && fn.outputs.back() == "varargout";
    if (!varargout && static_cast<size_t>(std::max(nargout, 0)) > no)
        nxErrMsgTxt("Too many output arguments.");

    Frame frame;
    frame.function = &fn;
    frame.nargin = static_cast<int>(args.size());
    frame.nargout = nargout;
    for (size_t i = 0; i < np; ++i) {
        const std::string& name = fn.params[i];
        // Collects the remaining arguments in a cell row. For f(a, varargin) called with three
        // arguments, a gets the first and varargin a cell of two; with no arguments left the cell
        // is built from an empty list.
        if (varargin && i == np - 1) {
            std::vector<nxArray*> rest;
            for (size_t j = i; j < args.size(); ++j) rest.push_back(args[j]);
            nxArray* c = mkCellRow(rest);
            frame.vars[name] = nxCreateSharedCopyNotOnArrayList(c);
            break;
        }
        // A parameter without an argument stays undefined, and the function can test nargin for
        // it. An argument for "~" is accepted and dropped.
        if (i < args.size() && name != "~") frame.vars[name] = nxCreateSharedCopyNotOnArrayList(args[i]);
    }
    std::vector<nxArray*> outs;
    {
        // Outputs are collected inside this scope because lookupVariable reads the current frame.
        // The scope ends before frame is destroyed, so the stack does not keep a pointer to a dead
        // frame.
        FrameScope scope(stack_, running_, callDepth_, &frame, prog);
        execBlock(fn.body);
        // Even with nargout 0 the first output is fetched if it was assigned, which lets a call
        // used as a statement set "ans".
        size_t want = static_cast<size_t>(std::max(nargout, 1));
        for (size_t k = 0; k < no && outs.size() < want; ++k) {
            const std::string& name = fn.outputs[k];
            if (varargout && k == no - 1) {
                nxArray* v = lookupVariable(name);
                if (v && nxGetClassID(v) == nxCELL_CLASS) {
                    size_t n = nxGetNumberOfElements(v);
                    // Fills the outputs that are still wanted: for [a, varargout] with nargout 3,
                    // two elements are taken from the cell. Unset elements become empty arrays.
                    for (size_t j = 0; j < n && outs.size() < want; ++j) {
                        nxArray* e = nxGetCell(v, j);
                        outs.push_back(e ? nxCreateSharedCopy(e) : mkEmpty());
                    }
                }
                if (outs.size() < static_cast<size_t>(nargout))
                    nxErrMsgTxt("Output argument 'varargout' of '%s' has too few elements.", fn.name.c_str());
                break;
            }
            nxArray* v = lookupVariable(name);
            if (!v) {
                // An unassigned output is an error only if it was asked for. With nargout 0 the
                // function just returns no value.
                if (k < static_cast<size_t>(nargout))
                    nxErrMsgTxt("Output argument '%s' of '%s' was not assigned.", name.c_str(), fn.name.c_str());
                break;
            }
            // The shared copy lets the result outlive the frame, whose destructor destroys the
            // variable itself.
            outs.push_back(nxCreateSharedCopy(v));
        }
    }
    return outs;
}

std::vector<nxArray*> Interpreter::callHandle(FcnHandle& h, const std::vector<nxArray*>& args, int nargout) {
    // Without a body this is a named handle: the program it was made in is searched first, then
    // the usual lookup applies.
    if (!h.body) {
        if (h.program)
            if (const Function* fn = h.program->findFunction(h.name))
                return callUser(h.program, *fn, args, nargout);
        return callFunction(h.name, args, nargout);
    }
    checkDepth();
    size_t np = h.params.size();
    bool varargin = np && h.params.back() == "varargin";
    if (!varargin && args.size() > np) nxErrMsgTxt("Too many input arguments.");
    Frame frame;
    frame.nargin = static_cast<int>(args.size());
    frame.nargout = nargout;
    // Captured values go in first so that parameters, set next, take precedence. The frame gets
    // copies, so assignments made during the call do not alter the handle.
    for (auto& [name, value] : h.captured) frame.vars[name] = nxCreateSharedCopyNotOnArrayList(value);
    for (size_t i = 0; i < np; ++i) {
        const std::string& name = h.params[i];
        // The reference creates an entry at once. If the parameter gets no value, the entry is
        // erased below, so no null array remains under that name.
        nxArray*& slot = frame.vars[name];
        if (varargin && i == np - 1) {
            // std::min keeps the start within the list when fewer arguments were passed than there
            // are fixed parameters.
            std::vector<nxArray*> rest(args.begin() + static_cast<std::ptrdiff_t>(std::min(i, args.size())),
                                       args.end());
            nxDestroyArray(slot);
            slot = nxCreateSharedCopyNotOnArrayList(mkCellRow(rest));
            break;
        }
        if (i < args.size() && name != "~") {
            nxDestroyArray(slot);
            slot = nxCreateSharedCopyNotOnArrayList(args[i]);
        } else if (!slot) {
            frame.vars.erase(name);
        }
    }
    // The handle's own program becomes the running one, so its body can call the local functions
    // of the file it was written in.
    FrameScope scope(stack_, running_, callDepth_, &frame, h.program);
    return evalMulti(*h.body, nargout);
}

std::vector<nxArray*> Interpreter::callBuiltin(nxGateway gw, const std::string& name,
                                               const std::vector<nxArray*>& args, int nargout) {
    (void)name;
    // There is at least one slot even when nargout is 0, so a gateway can still return a first
    // value for "ans".
    int slots = std::max(nargout, 1);
    std::vector<nxArray*> plhs(static_cast<size_t>(slots), nullptr);
    std::vector<nxArray*> prhs(args.begin(), args.end());
    nxCallGateway(gw, nargout, plhs.data(), static_cast<int>(prhs.size()), prhs.data());
    std::vector<nxArray*> outs;
    // Results end at the first output left null: slots {a, null, c} return just a. Later arrays
    // still pass through nxSetArrayScope like the others, although they are not returned.
    bool gap = false;
    for (nxArray* p : plhs) {
        if (!p) {
            gap = true;
            continue;
        }
        nxSetArrayScope(p, 1);
        if (!gap) outs.push_back(p);
    }
    return outs;
}

std::vector<nxArray*> Interpreter::callFunction(const std::string& name, const std::vector<nxArray*>& args,
                                                int nargout) {
    // The order of lookup is: functions of the running program, the host table, builtins, then
    // files on the path. A local function can thus replace a host function, while a file of the
    // same name cannot. functionExists checks the same places.
    if (ProgramPtr prog = runningProgram())
        if (const Function* fn = prog->findFunction(name)) return callUser(prog, *fn, args, nargout);
    auto& table = hostFunctions();
    auto it = table.find(name);
    if (it != table.end()) {
        std::vector<nxArray*> outs;
        HostCall call{name, args, nargout, outs};
        it->second(*this, call);
        return outs;
    }
    if (nxGateway gw = nxFindBuiltin(name.c_str())) return callBuiltin(gw, name, args, nargout);
    std::string file = findFunctionFile(name);
    if (!file.empty()) {
        ProgramPtr prog = parseFile(file);
        // The file name selects the file, and its first function is called whatever that function
        // is named.
        if (prog->isFunctionFile) return callUser(prog, *prog->functions.front(), args, nargout);
        // A script runs in the caller's frame and has no parameters or outputs, so a call with
        // either is refused before anything runs.
        if (!args.empty() || nargout > 0)
            nxErrMsgTxt("Script '%s' cannot take arguments or return values.", name.c_str());
        runProgram(prog);
        return {};
    }
    nxErrMsgTxt("Undefined function or variable '%s'.", name.c_str());
}

std::vector<nxArray*> Interpreter::callValue(const nxArray* fcn, const std::vector<nxArray*>& args, int nargout) {
    if (FcnHandle* h = fcnHandleOf(fcn)) {
        // Keep the handle alive while it runs (the variable holding it may be reassigned).
        ++h->refs;
        // Undoes the extra reference on return and on an exception alike, and deletes the handle
        // if the call dropped the last other reference.
        struct Release {
            FcnHandle* h;
            ~Release() {
                if (--h->refs <= 0) delete h;
            }
        } release{h};
        return callHandle(*h, args, nargout);
    }
    // Text is taken as a function name and looked up like a call written in code.
    if (nxGetClassID(fcn) == nxCHAR_CLASS) return callFunction(nxToStdString(fcn), args, nargout);
    nxErrMsgTxt("A function handle or a function name is required.");
}

bool Interpreter::functionExists(const std::string& name) const {
    if (running_.size() && running_.back() && running_.back()->findFunction(name)) return true;
    if (hostFunctions().count(name)) return true;
    if (nxFindBuiltin(name.c_str())) return true;
    return !findFunctionFile(name).empty();
}

std::string Interpreter::which(const std::string& name) const {
    // Running files are compared by stem, innermost first, so code asking for its own name gets
    // the file being run rather than another one found on the path.
    for (auto it = running_.rbegin(); it != running_.rend(); ++it)
        if (*it && !(*it)->file.empty() && stemOf((*it)->file) == name) return (*it)->file;
    if (ProgramPtr p = runningProgram())
        if (p->findFunction(name) && !p->file.empty()) return p->file;
    if (hostFunctions().count(name) || nxFindBuiltin(name.c_str())) return "built-in (" + name + ")";
    return findFunctionFile(name);
}

// ==== callbacks and the interpreter-services entry points =======================================================

bool Interpreter::executeCallback(const nxArray* callback, nxArray* object, nxArray* event) {
    // Returns true when the callback failed; the error is printed here and does not reach the
    // caller. A requested exit is not a failure and returns false.
    try {
        nxCallContext ctx;
        std::vector<nxArray*> args{object ? object : mkEmpty(), event ? event : mkEmpty()};
        // Callbacks run in the base frame, so their variables do not depend on which function
        // happened to be running when the event arrived.
        inBase([&] {
            nxClassID c = nxGetClassID(callback);
            if (c == nxCHAR_CLASS) {
                // Text receives no arguments: object and event go only to the function forms.
                runText(nxToStdString(callback));
            } else if (c == nxFUNCTION_CLASS) {
                callValue(callback, args, 0);
            } else if (c == nxCELL_CLASS && nxGetNumberOfElements(callback) >= 1) {
                size_t n = nxGetNumberOfElements(callback);
                // Further cell elements follow the two standard arguments: {f, x, y} leads to
                // f(object, event, x, y). Unset elements are passed as empty arrays.
                for (size_t i = 1; i < n; ++i) {
                    nxArray* e = nxGetCell(callback, i);
                    args.push_back(e ? nxCreateSharedCopy(e) : mkEmpty());
                }
                nxArray* fcn = nxGetCell(callback, 0);
                if (!fcn) nxErrMsgTxt("The callback cell does not start with a function.");
                callValue(fcn, args, 0);
            } else if (nxGetNumberOfElements(callback) == 0) {
                // An empty callback does nothing.
            } else {
                nxErrMsgTxt("A callback must be text, a function handle or a cell array.");
            }
        });
        return false;
    } catch (const nxError& e) {
        err(describeError(e.message()) + "\n");
        return true;
    } catch (const ExitRequest& x) {
        // Keeps the request for the next statement, where exec raises it.
        exitPending_ = true;
        exitStatus_ = x.status;
        return false;
    } catch (const std::bad_alloc&) {
        err("Error: Out of memory.\n");
        return true;
    }
}

#if NUMORA_HAVE_NUJ
namespace {

// Raises instead of returning null, so the hooks that call it can use the result without a test.
Interpreter& activeOrFail() {
    Interpreter* in = Interpreter::active();
    if (!in) nxErrMsgTxt("No interpreter is running.");
    return *in;
}

// Runs fn; an exit asked for inside it cannot unwind through the library, so it
// is kept for the interpreter and reported to the library as an error.
template <typename Fn>
void guarded(Interpreter& in, Fn fn) {
    try {
        fn();
    } catch (const ExitRequest& x) {
        in.deferExit(x.status);
        nxErrMsgTxt("Exit requested.");
    }
}

void hookCallFunction(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    Interpreter& in = activeOrFail();
    // A count of zero or less gives an empty argument list, and prhs is then not read.
    std::vector<nxArray*> args(prhs, prhs + (nrhs > 0 ? nrhs : 0));
    std::vector<nxArray*> outs;
    guarded(in, [&] { outs = in.callFunction(name ? name : "", args, nlhs); });
    // Outputs that the function did not supply are set to null. A value returned although nlhs is
    // 0 is not passed on.
    for (int i = 0; i < nlhs; ++i) plhs[i] = static_cast<size_t>(i) < outs.size() ? outs[i] : nullptr;
}

void hookCallMethod(nxArray* object, const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    Interpreter& in = activeOrFail();
#ifdef NUMORA_HAVE_OX
    // Framework handle objects answer their own methods ("find", ...).
    if (oxCallMethod(object, name, nlhs, plhs, nrhs, prhs)) return;
#endif
    // The object becomes the first argument, so a method call m with argument a on an object is
    // run as m(object, a).
    std::vector<nxArray*> args{object};
    for (int i = 0; i < nrhs; ++i) args.push_back(prhs[i]);
    std::vector<nxArray*> outs;
    guarded(in, [&] { outs = in.callFunction(name ? name : "", args, nlhs); });
    for (int i = 0; i < nlhs; ++i) plhs[i] = static_cast<size_t>(i) < outs.size() ? outs[i] : nullptr;
}

// Callback runs (text and function handles): an error goes on to the caller,
// the graphics library's callback executor, which shows it (the host adds
// nothing, so the message is shown once). An exit the callback asked for ends
// the callback without an error: the interpreter leaves at its next statement.
template <typename Fn>
void reported(Interpreter& in, Fn fn) {
    try {
        fn();
    } catch (const ExitRequest& x) {
        in.deferExit(x.status);
    } catch (const nxError&) {
        // The message is shown elsewhere, so describeError will not run to clear the site; leaving
        // it could attach this line to a later error with the same text.
        in.forgetErrorSite();
        throw;
    }
}

void hookEvalString(const char* code) {
    Interpreter& in = activeOrFail();
    // A null pointer is run as empty text.
    reported(in, [&] { in.runTextInBase(code ? code : ""); });
}

void hookCallFunctionHandle(const nxArray* fcn, int nrhs, nxArray* prhs[]) {
    Interpreter& in = activeOrFail();
    std::vector<nxArray*> args(prhs, prhs + (nrhs > 0 ? nrhs : 0));
    // A handle's body runs in its own frame; entering the base frame first makes it the caller
    // seen by code that works on its caller's variables.
    reported(in, [&] { in.inBase([&] { in.callValue(fcn, args, 0); }); });
}

const char* hookFindFileOnPath(const char* name) {
    // Static so that the returned pointer stays valid after the call. The next call overwrites it,
    // so a caller that needs the path for longer has to copy it.
    static std::string found;
    Interpreter* in = Interpreter::active();
    found = in && name ? in->findFileOnPath(name) : "";
    return found.c_str();
}

bool hookFunctionExists(const char* name) {
    Interpreter* in = Interpreter::active();
    // Without an interpreter or a name the answer is false rather than an error.
    return in && name && in->functionExists(name);
}

}  // namespace
#endif

void Interpreter::installHooks() {
    // Set before the hooks are registered, because they find their interpreter through this
    // pointer. Calling this again on another interpreter redirects the hooks to that one.
    g_active = this;
#if NUMORA_HAVE_NUJ
    nujHostHooks hooks{};
    hooks.callFunction = hookCallFunction;
    hooks.callMethod = hookCallMethod;
    hooks.evalString = hookEvalString;
    hooks.callFunctionHandle = hookCallFunctionHandle;
    hooks.findFileOnPath = hookFindFileOnPath;
    hooks.functionExists = hookFunctionExists;
    nujSetHostHooks(&hooks);
#endif
}

}  // namespace numora
