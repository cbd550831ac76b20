// Syntax trees of the host language: expressions, statements, functions and
// whole programs (a script or a function file), as the parser builds them and
// the evaluator walks them. Trees are immutable once parsed and are shared
// (std::shared_ptr) between the parse cache, running frames and function
// handles, so a tree stays alive while anything that runs it does.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace numora {

struct Expr;
struct Stmt;
struct Function;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

enum class ExprKind {
    Number,      // number (imag: a literal like 2i)
    String,      // quoted text
    Ident,       // a name: variable or function
    Colon,       // a lone ':' subscript
    End,         // 'end' inside a subscript
    Tilde,       // '~' placeholder in [~, b] = ...
    Unary,       // op a
    Binary,      // a op b
    Postfix,     // a' or a.'
    Index,       // base(args) or base{args}
    Field,       // base.name or base.(expr)
    Matrix,      // [a b; c d]
    Cell,        // {a b; c d}
    Range,       // a:b or a:step:b
    AnonFcn,     // @(params) body
    FcnHandle,   // @name
};

enum class Op {
    Plus, Minus, Not,                          // unary (Plus, Minus also binary)
    Mul, Div, LeftDiv, Pow,                    // matrix forms
    EMul, EDiv, ELeftDiv, EPow,                // element-wise forms
    Lt, Le, Gt, Ge, Eq, Ne,
    And, Or,                                   // element-wise & |
    AndAnd, OrOr,                              // short-circuit
    Transpose, CTranspose,                     // .' and '
};

const char* opText(Op op);

struct Expr {
    ExprKind kind;
    int line = 0;

    // Number
    double number = 0;
    bool imaginary = false;
    // String, Ident, Field name, FcnHandle name, AnonFcn text
    std::string text;
    bool doubleQuoted = false;
    // Unary, Binary, Postfix
    Op op = Op::Plus;
    // Unary/Postfix operand, Binary left, Index/Field base, Range start, AnonFcn body
    ExprPtr a;
    // Binary right, Range stop, dynamic Field name expression
    ExprPtr b;
    // Range step (null for a:b)
    ExprPtr c;
    // Index: '(' or '{'
    char brace = '(';
    std::vector<ExprPtr> args;               // Index arguments
    std::vector<std::vector<ExprPtr>> rows;  // Matrix, Cell
    // AnonFcn
    std::vector<std::string> params;

    // Levels of the tree below and including this node (1 for a leaf), as the
    // parser measured it; the parser refuses trees higher than its limit.
    int height = 1;

    explicit Expr(ExprKind k, int l) : kind(k), line(l) {}
    // Frees the subtree with a work list, not recursion: however high a tree is,
    // freeing it takes no more native stack than freeing one node.
    ~Expr();
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
};

inline Expr::~Expr() {
    std::vector<ExprPtr> work;
    auto detach = [&work](Expr& e) {
        for (ExprPtr* p : {&e.a, &e.b, &e.c})
            if (*p) work.push_back(std::move(*p));
        for (ExprPtr& x : e.args)
            if (x) work.push_back(std::move(x));
        for (auto& row : e.rows)
            for (ExprPtr& x : row)
                if (x) work.push_back(std::move(x));
    };
    detach(*this);
    while (!work.empty()) {
        ExprPtr e = std::move(work.back());
        work.pop_back();
        detach(*e);
    }   // each node is freed here with no children left
}

enum class StmtKind {
    Expr,        // expression statement (display result unless ';')
    Assign,      // lhs = rhs, or [a, b] = rhs
    Command,     // name word word ...
    If,
    For,
    While,
    Switch,
    Break,
    Continue,
    Return,
    Try,
    Global,      // global a b  (names shared across frames)
    Function,    // a nested function definition seen in a script (ignored when run)
};

struct IfClause {
    ExprPtr cond;   // null for else
    StmtList body;
};

struct SwitchCase {
    ExprPtr value;  // null for otherwise
    StmtList body;
};

struct Stmt {
    StmtKind kind;
    int line = 0;
    bool print = false;                 // no closing semicolon

    ExprPtr expr;                       // Expr, Assign rhs, For range, While cond, Switch value
    std::vector<ExprPtr> lhs;           // Assign targets; For variable (one)
    std::string name;                   // Command name, Try catch identifier
    std::vector<std::string> words;     // Command arguments, Global names
    std::vector<IfClause> clauses;      // If
    std::vector<SwitchCase> cases;      // Switch
    StmtList body;                      // For, While, Try body
    StmtList catchBody;                 // Try

    explicit Stmt(StmtKind k, int l) : kind(k), line(l) {}
};

struct Function {
    std::string name;
    std::vector<std::string> params;    // "varargin" last collects the rest
    std::vector<std::string> outputs;   // "varargout" last spreads the rest
    StmtList body;
    int line = 0;
};

// One parsed unit: a script (statements, maybe followed by local functions) or a
// function file (functions only; the first is the file's main function).
struct Program {
    std::string file;                   // full path, "" for text
    bool isFunctionFile = false;
    StmtList statements;
    std::vector<std::unique_ptr<Function>> functions;

    const Function* findFunction(const std::string& name) const {
        for (const auto& f : functions)
            if (f->name == name) return f.get();
        return nullptr;
    }
};

using ProgramPtr = std::shared_ptr<const Program>;

}  // namespace numora
