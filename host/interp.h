// The interpreter of the host language: workspaces, the search path, the parse
// cache, statement execution and expression evaluation over host arrays, calls
// of host functions, registered built-ins, function files and function handles,
// the callback entry of the drawing library, and the entry points installed into
// the interpreter-services stand-in (nujSetHostHooks).
//
// Memory: workspace variables are persistent arrays owned by their frame. Every
// statement runs inside its own array-list context, so the temporaries it makes
// are freed when it ends, normally or by an error. Values handed between calls
// are temporaries of the caller's current list.
//
// Errors: host errors (nxError) propagate as C++ exceptions. The innermost
// statement of a file that an error passes through records its file and line;
// describeError() turns the message into the text the host prints.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/ast.h"
#include "host/values.h"
#include "platform/nx.h"

namespace numora {

class Interpreter;
struct FcnHandle;

// One call of a host function: the arguments (borrowed), the number of outputs
// asked for (0 for a statement), and the outputs it makes (temporaries).
struct HostCall {
    const std::string& name;
    const std::vector<nxArray*>& args;
    int nargout;
    std::vector<nxArray*>& out;
};
using HostFn = void (*)(Interpreter& in, HostCall& call);

// Thrown by exit/quit; not a host error, so try/catch does not stop it.
struct ExitRequest {
    int status;
};

struct Frame {
    std::map<std::string, nxArray*> vars;   // persistent arrays, owned
    std::set<std::string> globals;          // names bound to the global workspace
    const Function* function = nullptr;     // null for the base workspace
    int nargin = 0;
    int nargout = 0;

    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame();
};

class Interpreter {
public:
    Interpreter();
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // The interpreter whose entry points are installed (the last one made).
    static Interpreter* active();
    // Installs this interpreter's entry points into the interpreter services.
    void installHooks();

    // ---- output ---------------------------------------------------------------
    std::function<void(const std::string&)> out;   // default: stdout
    std::function<void(const std::string&)> err;   // default: stderr
    void print(const std::string& text) { out(text); }

    // ---- search path ----------------------------------------------------------
    // Directories searched, after the current directory, for NAME.n files.
    std::vector<std::string> path;
    // Full path of a NAME.n function file on the path ("" when none).
    std::string findFunctionFile(const std::string& name) const;
    // Full path of a file of exactly this name on the path ("" when none).
    std::string findFileOnPath(const std::string& name) const;

    // ---- running code (raise nxError) -------------------------------------------
    void runText(const std::string& code);               // in the current workspace
    void runTextInBase(const std::string& code);
    // Evaluates text in the current workspace. With nargout > 0 the text must be
    // one expression, whose values are returned; otherwise its statements run.
    std::vector<nxArray*> evalText(const std::string& code, int nargout);
    // Runs a file: a script in the base workspace, or a function file's first
    // function with no arguments.
    void runFile(const std::string& file);
    // The text the host prints for an error (clears the recorded file and line).
    std::string describeError(const std::string& message);
    // Drops the recorded file and line of an error that someone else shows.
    void forgetErrorSite() { site_ = ErrorSite{}; }
    // Runs and reports an error on err(); false when an error occurred.
    bool runTextReporting(const std::string& code);
    bool runFileReporting(const std::string& file);
    template <typename Fn>
    bool runReporting(Fn fn);

    // ---- calls -------------------------------------------------------------------
    // Calls a function by name (local function, host function, built-in, file).
    std::vector<nxArray*> callFunction(const std::string& name, const std::vector<nxArray*>& args,
                                       int nargout);
    // Calls a function handle, or a function named by a text value.
    std::vector<nxArray*> callValue(const nxArray* fcn, const std::vector<nxArray*>& args, int nargout);
    // Whether the name can be called.
    bool functionExists(const std::string& name) const;
    // What `which` answers ("" when unknown).
    std::string which(const std::string& name) const;

    // Runs a callback (text, function handle, or cell {fcn, args...}) with the
    // object and event data. Errors are reported on err(), never raised; answers
    // true when the callback failed.
    bool executeCallback(const nxArray* callback, nxArray* object, nxArray* event);

    // ---- workspaces ---------------------------------------------------------------
    Frame& base() { return base_; }
    Frame& current() { return *stack_.back(); }
    // The variable in the current workspace (borrowed), or null.
    nxArray* variable(const std::string& name);
    // Stores a copy of value under name in the current workspace.
    void setVariable(const std::string& name, const nxArray* value);
    void clearVariable(const std::string& name);
    void clearAllVariables();
    std::vector<std::string> variableNames();
    // Runs fn with the base workspace current (callbacks, evalin('base', ...)).
    void inBase(const std::function<void()>& fn);
    // The caller's workspace (evalin('caller', ...)) made current while fn runs.
    void inCaller(const std::function<void()>& fn);

    // The running file's path and name (no directory or ".n"); "" in text.
    std::string runningFile() const;
    std::string runningName() const;
    ProgramPtr runningProgram() const { return running_.empty() ? nullptr : running_.back(); }

    // Parse caches: files keyed by path, modification time and size; texts by content.
    ProgramPtr parseFile(const std::string& file);
    ProgramPtr parseText(const std::string& code);
    void clearCaches();
    size_t parseCount() const { return parses_; }

    // A fresh function-handle value.
    nxArray* makeNamedHandle(const std::string& name);

    // Depth of nested calls (for tests of the guard).
    int callDepth() const { return callDepth_; }

    // Host functions by name.
    static const std::unordered_map<std::string, HostFn>& hostFunctions();

    // Exit asked for inside a callback (which cannot unwind through the library).
    bool exitPending() const { return exitPending_; }
    int exitStatus() const { return exitStatus_; }
    // Keeps an exit for the next statement boundary.
    void deferExit(int status) {
        exitPending_ = true;
        exitStatus_ = status;
    }

    // tic/toc, warning state, open files: state kept for the host functions.
    double ticTime = -1;
    std::map<int, FILE*> files;

private:
    enum class Flow { Normal, Break, Continue, Return };

    struct ErrorSite {
        bool set = false;
        std::string file;
        int line = 0;
        std::string message;   // the error the site belongs to
    };

    Frame base_;
    std::vector<Frame*> stack_;               // current frame last
    std::vector<ProgramPtr> running_;          // programs whose code is running
    std::map<std::string, nxArray*> globals_;  // persistent
    ErrorSite site_;
    int callDepth_ = 0;
    int nesting_ = 0;
    size_t parses_ = 0;
    bool exitPending_ = false;
    int exitStatus_ = 0;

    struct FileEntry {
        long long mtime = 0;
        long long size = 0;
        ProgramPtr program;
    };
    std::map<std::string, FileEntry> fileCache_;
    std::unordered_map<std::string, ProgramPtr> textCache_;

    // Execution.
    void runProgram(const ProgramPtr& prog);
    Flow execBlock(const StmtList& list);
    Flow exec(const Stmt& s);
    void execSimple(const Stmt& s);
    void execAssign(const Stmt& s);
    void execExprStatement(const Stmt& s);
    void execCommand(const Stmt& s);
    void showResult(const std::string& name, const nxArray* value, bool print);
    void noteErrorSite(int line, const std::string& message);
    void checkDepth();

    // Evaluation.
    nxArray* eval(const Expr& e);
    std::vector<nxArray*> evalMulti(const Expr& e, int nargout);
    void evalArgs(const std::vector<ExprPtr>& args, std::vector<nxArray*>& out);
    std::vector<Subscript> evalSubscripts(const std::vector<ExprPtr>& args, const nxArray* target);
    nxArray* evalAnonymous(const Expr& e);
    bool isVariable(const std::string& name);
    nxArray* lookupVariable(const std::string& name);
    nxArray* assignChain(const nxArray* cur, const std::vector<const Expr*>& ops, size_t i,
                         const nxArray* value);
    void assignTo(const Expr& target, const nxArray* value);

    // Calls.
    std::vector<nxArray*> callUser(const ProgramPtr& prog, const Function& fn,
                                   const std::vector<nxArray*>& args, int nargout);
    std::vector<nxArray*> callHandle(FcnHandle& h, const std::vector<nxArray*>& args, int nargout);
    std::vector<nxArray*> callBuiltin(nxGateway gw, const std::string& name,
                                      const std::vector<nxArray*>& args, int nargout);

    // end-in-subscript context: the array, the subscript position, the count.
    struct EndContext {
        const nxArray* array;
        size_t k, n;
    };
    std::vector<EndContext> ends_;
};

// Host-function helpers.
void checkArgs(const HostCall& c, size_t minIn, size_t maxIn);
void addMathFunctions(std::unordered_map<std::string, HostFn>& table);
void addTextFunctions(std::unordered_map<std::string, HostFn>& table);
void addSystemFunctions(std::unordered_map<std::string, HostFn>& table);
void addGraphicsFunctions(std::unordered_map<std::string, HostFn>& table);
void addImageFunctions(std::unordered_map<std::string, HostFn>& table);

}  // namespace numora
