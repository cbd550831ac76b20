// The parser of the host language (grammar in parser.h).
#include "host/parser.h"

#include <initializer_list>

#include "host/lexer.h"
#include "platform/nx.h"

namespace numora {

// Turns the tokens of one source text into a Program tree of functions and statements by recursive
// descent. parseProgram builds a Parser, whose constructor lexes the text, and run hands each
// top-level item to parseFunction or parseStatement; these use the block and expression methods,
// which call one another down to parsePrimary. All of them share one token cursor, which moves
// forward, and one nesting counter. The first mistake ends the parse with an error that carries
// its line, and isIncompleteInputError recognises by their wording the errors raised at the end of
// the text.
const char* opText(Op op) {
    switch (op) {
    case Op::Plus: return "+";
    case Op::Minus: return "-";
    case Op::Not: return "~";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::LeftDiv: return "\\";
    case Op::Pow: return "^";
    case Op::EMul: return ".*";
    case Op::EDiv: return "./";
    case Op::ELeftDiv: return ".\\";
    case Op::EPow: return ".^";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    case Op::Eq: return "==";
    case Op::Ne: return "~=";
    case Op::And: return "&";
    case Op::Or: return "|";
    case Op::AndAnd: return "&&";
    case Op::OrOr: return "||";
    case Op::Transpose: return ".'";
    case Op::CTranspose: return "'";
    }
    return "?";
}

// The test rests on wording alone: the errors raised below at Tok::Eof contain "end of input", as
// in "Unexpected end of input: 'if' is missing its 'end'." The interactive loop asks for another
// line when this returns true, so a reworded message would make it run a half-typed construct
// instead.
bool isIncompleteInputError(const std::string& message) {
    return message.find("end of input") != std::string::npos;
}

namespace {

// One pair of parentheses costs three levels, as parseExpr, parseUnary and parsePrimary each hold
// a Nest. A plain operand in a top-level statement sits at level 4, so 65 pairs around it reach 4
// + 3*65 = 199 and pass, while 66 reach 202 and are refused.
constexpr int kMaxNesting = 200;   // brackets, operators and blocks, together
// Levels of one expression's tree (a chain like 1+1+...+1 is one level per
// operator): the evaluator walks a tree recursively, so a higher one is refused
// with the message the evaluator gives when its native stack runs short.
constexpr int kMaxExprHeight = 1000;

// One Parser serves one text. A parse method is entered with the cursor on the first token of its
// construct and leaves it on the first token after it, except parseBlock, which stops on its
// terminator. There is no recovery after an error: it leaves as an exception and no Program is
// returned.
class Parser {
public:
    Parser(const std::string& src, const std::string& label)
        : src_(src), label_(label), t_(lex(src, label)) {}

    std::shared_ptr<Program> run() {
        auto prog = std::make_shared<Program>();
        skipSeparators();
        // The first token that is not a separator decides the kind of file. After a leading
        // function, only more functions may follow; otherwise statements and functions may be
        // mixed in any order, and the two lists do not record how they were interleaved.
        if (is(Tok::KwFunction)) {
            prog->isFunctionFile = true;
            while (true) {
                skipSeparators();
                if (is(Tok::Eof)) break;
                if (!is(Tok::KwFunction))
                    fail("Only functions may follow a function in a function file.");
                prog->functions.push_back(parseFunction());
            }
        } else {
            while (true) {
                skipSeparators();
                if (is(Tok::Eof)) break;
                if (is(Tok::KwFunction)) {
                    prog->functions.push_back(parseFunction());
                    continue;
                }
                if (isBlockWord(peek().type))
                    fail(std::string("Unexpected ") + tokName(peek().type) + ".");
                prog->statements.push_back(parseStatement());
            }
        }
        return prog;
    }

private:
    // The source and the label are held by reference, so both strings must outlive the Parser. The
    // source is still needed after lexing, because the text of an anonymous function is cut out of
    // it by byte range.
    const std::string& src_;
    const std::string& label_;
    std::vector<Token> t_;
    // Index of the current token. Nothing moves it back: where a choice needs more than one token,
    // the code looks ahead with peek(k) or, in isMultiAssign, scans with an index of its own.
    size_t i_ = 0;
    int depth_ = 0;

    // Counts one level of recursion for as long as the object lives, so the count is also restored
    // on an early return or an exception. Methods that can recurse hold one, which turns endless
    // brackets or signs into an error before the native stack runs out.
    struct Nest {
        Parser& p;
        explicit Nest(Parser& parser) : p(parser) {
            if (++p.depth_ > kMaxNesting) {
                // A destructor does not run for an object whose constructor throws, so the level
                // is given back here by hand.
                --p.depth_;
                p.fail("The expression or block nesting is too deep.");
            }
        }
        ~Nest() { --p.depth_; }
    };

    // Looking past the end gives the last token, so lookahead needs no bounds check by the caller.
    // This relies on the lexer returning at least one token, with Tok::Eof as the last.
    const Token& peek(size_t k = 0) const {
        size_t j = i_ + k;
        return j < t_.size() ? t_[j] : t_.back();
    }
    bool is(Tok t) const { return peek().type == t; }
    bool isAny(std::initializer_list<Tok> ts) const {
        for (Tok t : ts)
            if (is(t)) return true;
        return false;
    }
    // The cursor stays on the last token, so Tok::Eof can be read again and again. The returned
    // reference remains valid after the move because the token list does not change once the
    // Parser is built; this is what makes next().text and next().line work.
    const Token& next() {
        const Token& k = peek();
        if (i_ < t_.size() - 1) ++i_;
        return k;
    }

    [[noreturn]] void fail(const std::string& what) const { failAt(peek().line, what); }
    [[noreturn]] void failAt(int line, const std::string& what) const {
        // Both texts go in as arguments and not as the format, so a '%' in a file name or a
        // message is printed as it is.
        nxErrMsgTxt("%s%s", parseErrorPrefix(label_, line).c_str(), what.c_str());
    }
    [[noreturn]] void unexpected() const {
        if (is(Tok::Eof)) fail("Unexpected end of input.");
        fail(std::string("Unexpected ") + tokName(peek().type) + ".");
    }
    void expect(Tok t) {
        if (!is(t)) {
            // The end of the text gets its own message, so that input which merely stops too early
            // is told apart from input with a wrong token.
            if (is(Tok::Eof)) fail(std::string("Unexpected end of input: expected ") + tokName(t) + ".");
            fail(std::string("Expected ") + tokName(t) + " but found " + tokName(peek().type) + ".");
        }
        next();
    }

    // Words that can close or divide a block but cannot start a statement. parseBlock refuses one
    // that is not among its terminators, such as a 'case' inside an 'if', and endStatement lets
    // one follow a statement with no separator between.
    static bool isBlockWord(Tok t) {
        return t == Tok::KwEnd || t == Tok::KwElse || t == Tok::KwElseif || t == Tok::KwCase ||
               t == Tok::KwOtherwise || t == Tok::KwCatch;
    }

    void skipSeparators() {
        while (isAny({Tok::Newline, Tok::Semi, Tok::Comma})) next();
    }

    // ---- functions and blocks ---------------------------------------------------

    std::unique_ptr<Function> parseFunction() {
        Nest nest(*this);
        auto fn = std::make_unique<Function>();
        fn->line = peek().line;
        expect(Tok::KwFunction);
        // Three headers are accepted: "function [a, b] = f(x)", "function a = f(x)" and "function
        // f(x)". In the last two a name comes first, so the token after it decides: with '=' it is
        // the output, without it the function's own name.
        if (is(Tok::LBracket)) {
            next();
            while (!is(Tok::RBracket)) {
                if (is(Tok::Comma)) {
                    next();
                    continue;
                }
                if (!is(Tok::Ident)) unexpected();
                fn->outputs.push_back(next().text);
            }
            next();
            expect(Tok::Assign);
        } else if (is(Tok::Ident) && peek(1).type == Tok::Assign) {
            fn->outputs.push_back(next().text);
            next();
        }
        if (!is(Tok::Ident)) {
            if (is(Tok::Command)) fail("A function line needs its parameters in parentheses.");
            unexpected();
        }
        fn->name = next().text;
        if (is(Tok::LParen)) {
            next();
            while (!is(Tok::RParen)) {
                if (is(Tok::Comma)) {
                    next();
                    continue;
                }
                if (is(Tok::Not)) {
                    next();
                    // An ignored parameter keeps its place in the list as "~", so the parameters
                    // after it still match their argument positions.
                    fn->params.push_back("~");
                    continue;
                }
                if (!is(Tok::Ident)) unexpected();
                fn->params.push_back(next().text);
            }
            next();
        }
        // The 'end' of a function is optional, so its body also stops at the next 'function' or at
        // the end of the text. A function without 'end' therefore takes in every statement up to
        // there. The null name is not read, because Tok::Eof is among the terminators and returns
        // first.
        fn->body = parseBlock({Tok::KwEnd, Tok::KwFunction, Tok::Eof}, nullptr);
        if (is(Tok::KwEnd)) {
            next();
            endStatement(nullptr);
        }
        return fn;
    }

    // Statements up to one of the terminators (not consumed). `what` names the
    // construct for the error at end of input (null: end of input allowed).
    StmtList parseBlock(std::initializer_list<Tok> terminators, const char* what) {
        Nest nest(*this);
        StmtList list;
        while (true) {
            skipSeparators();
            // The terminators are tested before the end-of-text and block-word checks, so a caller
            // can allow a token that would otherwise be an error. The terminator stays current,
            // and a caller with several can see which one ended the block.
            for (Tok t : terminators)
                if (is(t)) return list;
            if (is(Tok::Eof))
                fail(std::string("Unexpected end of input: '") + what + "' is missing its 'end'.");
            if (is(Tok::KwFunction)) fail("A function cannot be defined inside a statement.");
            if (isBlockWord(peek().type)) unexpected();
            list.push_back(parseStatement());
        }
    }

    // The separator after a statement; sets its display flag.
    void endStatement(Stmt* s) {
        // Output is displayed unless a semicolon follows: "x = 1;" clears the flag, while a comma,
        // a line break or the end of the text leaves it set. Just one separator is taken here;
        // skipSeparators drops any further ones.
        bool print = true;
        if (is(Tok::Semi)) {
            print = false;
            next();
        } else if (is(Tok::Comma) || is(Tok::Newline)) {
            next();
        } else if (is(Tok::Eof) || isBlockWord(peek().type) || is(Tok::KwFunction)) {
        } else {
            // Whatever the expression parser could not use ends up here, so "x = 1 2" is reported
            // at the 2 and not read as two statements.
            unexpected();
        }
        if (s) s->print = print;
    }

    StmtPtr parseStatement() {
        Nest nest(*this);
        // Taken before anything is consumed, so a statement that spans several lines carries the
        // line it starts on.
        int line = peek().line;
        switch (peek().type) {
        case Tok::KwIf: return parseIf();
        case Tok::KwFor: return parseFor();
        case Tok::KwWhile: return parseWhile();
        case Tok::KwSwitch: return parseSwitch();
        case Tok::KwTry: return parseTry();
        case Tok::KwBreak: case Tok::KwContinue: case Tok::KwReturn: {
            Tok k = next().type;
            auto s = std::make_unique<Stmt>(k == Tok::KwBreak      ? StmtKind::Break
                                            : k == Tok::KwContinue ? StmtKind::Continue
                                                                   : StmtKind::Return,
                                            line);
            endStatement(s.get());
            return s;
        }
        case Tok::KwGlobal: case Tok::KwPersistent: {
            next();
            auto s = std::make_unique<Stmt>(StmtKind::Global, line);
            while (is(Tok::Ident)) s->words.push_back(next().text);
            // At least one name is required; the error is reported at the token found in its
            // place.
            if (s->words.empty()) unexpected();
            endStatement(s.get());
            return s;
        }
        case Tok::Command: {
            auto s = std::make_unique<Stmt>(StmtKind::Command, line);
            s->name = next().text;
            while (is(Tok::Word)) s->words.push_back(next().text);
            endStatement(s.get());
            return s;
        }
        default:
            break;
        }
        // A '[' may open a matrix or a target list, and the two need different parsing, so the
        // choice is made before the bracket is consumed.
        if (is(Tok::LBracket) && isMultiAssign()) {
            auto s = std::make_unique<Stmt>(StmtKind::Assign, line);
            next();
            while (!is(Tok::RBracket)) {
                if (is(Tok::Comma)) {
                    next();
                    continue;
                }
                if (is(Tok::Not)) {
                    s->lhs.push_back(std::make_unique<Expr>(ExprKind::Tilde, peek().line));
                    next();
                    continue;
                }
                // A target is a name with optional indexes and fields, which is as far as
                // parsePostfix reads. It also accepts forms such as a transpose or a number, which
                // checkTarget then refuses.
                auto target = parsePostfix();
                checkTarget(*target);
                s->lhs.push_back(std::move(target));
            }
            next();
            expect(Tok::Assign);
            s->expr = parseExpr();
            endStatement(s.get());
            return s;
        }
        auto e = parseExpr();
        // No operator level takes '=', so parseExpr stops in front of it and what was read so far
        // becomes the target.
        if (is(Tok::Assign)) {
            checkTarget(*e);
            next();
            auto s = std::make_unique<Stmt>(StmtKind::Assign, line);
            s->lhs.push_back(std::move(e));
            s->expr = parseExpr();
            endStatement(s.get());
            return s;
        }
        auto s = std::make_unique<Stmt>(StmtKind::Expr, line);
        s->expr = std::move(e);
        endStatement(s.get());
        return s;
    }

    // Whether the '[' here opens the target list of a multiple assignment.
    bool isMultiAssign() const {
        // Finds the bracket that matches the first one and looks at the token after it. In "[a,
        // b(2)] = f(x)" the depth goes 1, 2, 1, 0, and '=' follows, so the answer is true. "[a b]
        // == c" gives false, since "==" is a token of its own.
        int depth = 0;
        for (size_t j = i_; j < t_.size(); ++j) {
            Tok t = t_[j].type;
            if (t == Tok::LBracket || t == Tok::LParen || t == Tok::LBrace) ++depth;
            else if (t == Tok::RBracket || t == Tok::RParen || t == Tok::RBrace) {
                if (--depth == 0) return j + 1 < t_.size() && t_[j + 1].type == Tok::Assign;
            } else if (t == Tok::Eof || t == Tok::Newline) {
                return false;
            }
        }
        return false;
    }

    void checkTarget(const Expr& e) const {
        // Walks down through indexes and fields to the base, so s.list{3}(2) is judged by s. A
        // call result or any name passes here, because the parser does not know which names are
        // variables.
        const Expr* p = &e;
        while (p->kind == ExprKind::Index || p->kind == ExprKind::Field) p = p->a.get();
        if (p->kind != ExprKind::Ident) failAt(e.line, "The left side of '=' is not a variable.");
    }

    StmtPtr parseIf() {
        auto s = std::make_unique<Stmt>(StmtKind::If, peek().line);
        next();
        IfClause first;
        // The condition ends at the first token the expression cannot use, so no separator is
        // needed before the body: in "if (x) y = 1; end" the body starts at y.
        first.cond = parseExpr();
        first.body = parseBlock({Tok::KwElseif, Tok::KwElse, Tok::KwEnd}, "if");
        s->clauses.push_back(std::move(first));
        while (true) {
            if (is(Tok::KwElseif)) {
                next();
                IfClause c;
                c.cond = parseExpr();
                c.body = parseBlock({Tok::KwElseif, Tok::KwElse, Tok::KwEnd}, "if");
                s->clauses.push_back(std::move(c));
            } else if (is(Tok::KwElse)) {
                next();
                IfClause c;
                // An 'else' clause is stored as a clause with no condition. 'end' is the one
                // terminator of its body, so an 'elseif' or a second 'else' after it is an error,
                // and the next turn of the loop consumes the 'end'.
                c.body = parseBlock({Tok::KwEnd}, "if");
                s->clauses.push_back(std::move(c));
            } else {
                expect(Tok::KwEnd);
                break;
            }
        }
        endStatement(nullptr);
        return s;
    }

    StmtPtr parseFor() {
        auto s = std::make_unique<Stmt>(StmtKind::For, peek().line);
        next();
        // Three tokens are checked so that only the form "for (k = 1:3)" counts as parenthesised.
        // The closing parenthesis is then required after the range and is not taken as part of it.
        bool paren = is(Tok::LParen) && peek(1).type == Tok::Ident && peek(2).type == Tok::Assign;
        if (paren) next();
        if (!is(Tok::Ident)) unexpected();
        auto var = std::make_unique<Expr>(ExprKind::Ident, peek().line);
        var->text = next().text;
        s->lhs.push_back(std::move(var));
        expect(Tok::Assign);
        s->expr = parseExpr();
        if (paren) expect(Tok::RParen);
        s->body = parseBlock({Tok::KwEnd}, "for");
        // parseBlock returns here only with 'end' current, as it raises an error otherwise, so the
        // token can be skipped unchecked. parseWhile and parseTry rely on the same.
        next();
        endStatement(nullptr);
        return s;
    }

    StmtPtr parseWhile() {
        auto s = std::make_unique<Stmt>(StmtKind::While, peek().line);
        next();
        s->expr = parseExpr();
        s->body = parseBlock({Tok::KwEnd}, "while");
        next();
        endStatement(nullptr);
        return s;
    }

    StmtPtr parseSwitch() {
        auto s = std::make_unique<Stmt>(StmtKind::Switch, peek().line);
        next();
        s->expr = parseExpr();
        skipSeparators();
        while (true) {
            if (is(Tok::KwCase)) {
                next();
                SwitchCase c;
                c.value = parseExpr();
                c.body = parseBlock({Tok::KwCase, Tok::KwOtherwise, Tok::KwEnd}, "switch");
                s->cases.push_back(std::move(c));
            } else if (is(Tok::KwOtherwise)) {
                next();
                // 'otherwise' becomes a case whose value stays null, and that is how it differs
                // from a 'case' in the same list.
                SwitchCase c;
                c.body = parseBlock({Tok::KwCase, Tok::KwOtherwise, Tok::KwEnd}, "switch");
                s->cases.push_back(std::move(c));
            } else if (is(Tok::KwEnd)) {
                next();
                break;
            } else if (is(Tok::Eof)) {
                fail("Unexpected end of input: 'switch' is missing its 'end'.");
            } else {
                unexpected();
            }
        }
        endStatement(nullptr);
        return s;
    }

    StmtPtr parseTry() {
        auto s = std::make_unique<Stmt>(StmtKind::Try, peek().line);
        next();
        s->body = parseBlock({Tok::KwCatch, Tok::KwEnd}, "try");
        if (is(Tok::KwCatch)) {
            next();
            // A name after 'catch' is the error variable only if a separator or the end of the
            // text follows it. In "catch disp(x)" the name is followed by '(', so it is left for
            // the body as its first statement.
            if (is(Tok::Ident) && (peek(1).type == Tok::Newline || peek(1).type == Tok::Semi ||
                                   peek(1).type == Tok::Comma || peek(1).type == Tok::Eof)) {
                s->name = next().text;
            }
            s->catchBody = parseBlock({Tok::KwEnd}, "try");
        }
        next();
        endStatement(nullptr);
        return s;
    }

    // ---- expressions ----------------------------------------------------------------

    // Measures a new inner node from its children (already measured) and refuses
    // a tree higher than the limit.
    ExprPtr sized(ExprPtr e) {
        // The height is one more than that of the tallest child, not a sum: in (1+2)*3 the sum is
        // one level above its numbers and the product two. Leaves such as names and numbers do not
        // come through here and keep the height an Expr starts with.
        int h = 0;
        auto see = [&h](const ExprPtr& x) {
            if (x && x->height > h) h = x->height;
        };
        see(e->a);
        see(e->b);
        see(e->c);
        for (const ExprPtr& x : e->args) see(x);
        for (const auto& row : e->rows)
            for (const ExprPtr& x : row) see(x);
        e->height = h + 1;
        // Needed besides the nesting limit, because operator chains and suffix chains are built in
        // loops: they make the tree higher without making the parser recurse deeper.
        if (e->height > kMaxExprHeight)
            failAt(e->line, "Maximum recursion depth reached: the interpreter's native stack is nearly exhausted.");
        return e;
    }

    ExprPtr binary(Op op, ExprPtr a, ExprPtr b, int line) {
        auto e = std::make_unique<Expr>(ExprKind::Binary, line);
        e->op = op;
        e->a = std::move(a);
        e->b = std::move(b);
        return sized(std::move(e));
    }

    // Entry point for a complete expression, also used for the contents of brackets, so the Nest
    // here bounds recursion through them. It stops at the first token that no level can use, and
    // the caller decides whether that token may stand there.
    ExprPtr parseExpr() {
        Nest nest(*this);
        return parseOrOr();
    }

    // One left-associative level: operands of the next level joined by one token.
    ExprPtr leftAssociative(Tok token, Op op, ExprPtr (Parser::*operand)()) {
        auto l = (this->*operand)();
        while (is(token)) {
            // The operator is consumed in a statement of its own, since the order in which the
            // arguments of the call below are evaluated is not fixed and the operand must be read
            // after the operator.
            int line = next().line;
            l = binary(op, std::move(l), (this->*operand)(), line);
        }
        return l;
    }
    // Each method parses its operands with the next tighter one, so the order of the calls is the
    // precedence. From loosest to tightest: ||, &&, |, &, comparison, range, + and -, * and /,
    // sign or not, power, suffix. Thus "a | b & c" groups as a | (b & c).
    ExprPtr parseOrOr() { return leftAssociative(Tok::PipePipe, Op::OrOr, &Parser::parseAndAnd); }
    ExprPtr parseAndAnd() { return leftAssociative(Tok::AmpAmp, Op::AndAnd, &Parser::parseOr); }
    ExprPtr parseOr() { return leftAssociative(Tok::Pipe, Op::Or, &Parser::parseAnd); }
    ExprPtr parseAnd() { return leftAssociative(Tok::Amp, Op::And, &Parser::parseCompare); }
    // Comparisons group from the left, so "a < b < c" becomes (a < b) < c. Ranges bind tighter:
    // "1:3 == 2" compares the whole range with 2.
    ExprPtr parseCompare() {
        auto l = parseRange();
        while (true) {
            Op op;
            switch (peek().type) {
            case Tok::Lt: op = Op::Lt; break;
            case Tok::Le: op = Op::Le; break;
            case Tok::Gt: op = Op::Gt; break;
            case Tok::Ge: op = Op::Ge; break;
            case Tok::EqEq: op = Op::Eq; break;
            case Tok::NotEq: op = Op::Ne; break;
            default: return l;
            }
            int line = next().line;
            l = binary(op, std::move(l), parseRange(), line);
        }
    }
    ExprPtr parseRange() {
        auto a = parseAdditive();
        if (!is(Tok::Colon)) return a;
        int line = next().line;
        auto r = std::make_unique<Expr>(ExprKind::Range, line);
        r->a = std::move(a);
        // Whether this is the stop or the step is known only when a second colon is seen or not.
        // "1:5" gives a=1, b=5 and leaves c null; "1:2:9" gives a=1, c=2, b=9, so b holds the stop
        // in both forms. A third colon is left over for the caller.
        auto b = parseAdditive();
        if (is(Tok::Colon)) {
            next();
            r->c = std::move(b);
            r->b = parseAdditive();
        } else {
            r->b = std::move(b);
        }
        return sized(std::move(r));
    }
    ExprPtr parseAdditive() {
        auto l = parseMultiplicative();
        while (is(Tok::Plus) || is(Tok::Minus)) {
            Op op = is(Tok::Plus) ? Op::Plus : Op::Minus;
            int line = next().line;
            l = binary(op, std::move(l), parseMultiplicative(), line);
        }
        return l;
    }
    ExprPtr parseMultiplicative() {
        auto l = parseUnary();
        while (true) {
            Op op;
            switch (peek().type) {
            case Tok::Star: op = Op::Mul; break;
            case Tok::Slash: op = Op::Div; break;
            case Tok::Backslash: op = Op::LeftDiv; break;
            case Tok::DotStar: op = Op::EMul; break;
            case Tok::DotSlash: op = Op::EDiv; break;
            case Tok::DotBackslash: op = Op::ELeftDiv; break;
            default: return l;
            }
            int line = next().line;
            l = binary(op, std::move(l), parseUnary(), line);
        }
    }
    // A sign applies to a whole power but to one factor only: "-2^2" is -(2^2), and "-a*b" is
    // (-a)*b. It recurses for each further sign, so "- -x" works and a long run of signs is
    // stopped by the Nest.
    ExprPtr parseUnary() {
        Nest nest(*this);
        if (is(Tok::Minus) || is(Tok::Plus) || is(Tok::Not)) {
            Op op = is(Tok::Minus) ? Op::Minus : is(Tok::Plus) ? Op::Plus : Op::Not;
            int line = next().line;
            auto e = std::make_unique<Expr>(ExprKind::Unary, line);
            e->op = op;
            e->a = parseUnary();
            return sized(std::move(e));
        }
        return parsePower();
    }
    // Powers group from the left: "2^3^2" is (2^3)^2 = 64.
    ExprPtr parsePower() {
        auto l = parsePostfix();
        while (is(Tok::Caret) || is(Tok::DotCaret)) {
            Op op = is(Tok::Caret) ? Op::Pow : Op::EPow;
            int line = next().line;
            l = binary(op, std::move(l), parsePowerOperand(), line);
        }
        return l;
    }
    // Lets an exponent carry its own sign without taking in a following '^', as parseUnary would:
    // "2^-1^2" is (2^(-1))^2. The exponent is read as a suffix expression, and the loop in
    // parsePower picks up the next '^'.
    ExprPtr parsePowerOperand() {
        Nest nest(*this);
        if (is(Tok::Minus) || is(Tok::Plus) || is(Tok::Not)) {
            Op op = is(Tok::Minus) ? Op::Minus : is(Tok::Plus) ? Op::Plus : Op::Not;
            int line = next().line;
            auto e = std::make_unique<Expr>(ExprKind::Unary, line);
            e->op = op;
            e->a = parsePowerOperand();
            return sized(std::move(e));
        }
        return parsePostfix();
    }

    // Each suffix wraps what was read so far, so a(1).b' becomes a transpose of field b of the
    // index of a. The outermost node is the last suffix, which is the order checkTarget walks in.
    ExprPtr parsePostfix() {
        auto e = parsePrimary();
        while (true) {
            if (is(Tok::LParen) || is(Tok::LBrace)) {
                Nest nest(*this);
                char brace = is(Tok::LParen) ? '(' : '{';
                auto ix = std::make_unique<Expr>(ExprKind::Index, peek().line);
                next();
                ix->brace = brace;
                ix->a = std::move(e);
                ix->args = parseArgs(brace == '(' ? Tok::RParen : Tok::RBrace);
                e = sized(std::move(ix));
            } else if (is(Tok::Dot)) {
                auto f = std::make_unique<Expr>(ExprKind::Field, peek().line);
                next();
                f->a = std::move(e);
                // A plain field keeps its name in text; a computed one, s.(expr), keeps the
                // expression in b and leaves text unset.
                if (is(Tok::Ident)) {
                    f->text = next().text;
                } else if (is(Tok::LParen)) {
                    next();
                    f->b = parseExpr();
                    expect(Tok::RParen);
                } else {
                    unexpected();
                }
                e = sized(std::move(f));
            } else if (is(Tok::Quote) || is(Tok::DotQuote)) {
                auto p = std::make_unique<Expr>(ExprKind::Postfix, peek().line);
                p->op = is(Tok::Quote) ? Op::CTranspose : Op::Transpose;
                next();
                p->a = std::move(e);
                e = sized(std::move(p));
            } else {
                return e;
            }
        }
    }

    // Called after the opening bracket; consumes the closing one. Empty brackets give an empty
    // list, but after a comma another argument is required, so "f(1,)" is an error at ')'.
    std::vector<ExprPtr> parseArgs(Tok close) {
        std::vector<ExprPtr> args;
        // A line break inside {} indexing is only a blank.
        auto skipRowBreaks = [&] {
            while (close == Tok::RBrace && is(Tok::Semi) && peek().text == "\n") next();
        };
        skipRowBreaks();
        if (is(close)) {
            next();
            return args;
        }
        while (true) {
            skipRowBreaks();
            // A colon that stands alone, as in x(:, 1), selects a whole dimension and gets its own
            // node. The next token must be a comma or the closing bracket; in any other place the
            // colon belongs to a range, which needs a start value before it.
            if (is(Tok::Colon) && (peek(1).type == Tok::Comma || peek(1).type == close)) {
                args.push_back(std::make_unique<Expr>(ExprKind::Colon, peek().line));
                next();
            } else {
                args.push_back(parseExpr());
            }
            skipRowBreaks();
            if (is(Tok::Comma)) {
                next();
                continue;
            }
            if (is(close)) {
                next();
                return args;
            }
            unexpected();
        }
    }

    // Serves both [ ] and { }. Elements collect in row until a semicolon or the closing bracket
    // ends it. Rows are not checked for equal length here.
    ExprPtr parseMatrix(Tok close, ExprKind kind) {
        Nest nest(*this);
        auto m = std::make_unique<Expr>(kind, peek().line);
        next();
        std::vector<ExprPtr> row;
        while (true) {
            if (is(close)) {
                next();
                break;
            }
            if (is(Tok::Semi)) {
                next();
                // Empty rows are dropped, so "[1 2;]" has one row and "[]" has none.
                if (!row.empty()) m->rows.push_back(std::move(row));
                // A moved-from vector has no specified content, so it is cleared before it is used
                // for the next row.
                row.clear();
                continue;
            }
            if (is(Tok::Comma)) {
                next();
                continue;
            }
            if (is(Tok::Eof)) fail(std::string("Unexpected end of input: expected ") + tokName(close) + ".");
            // A '~' with nothing to negate is a placeholder, as in "[a, ~]"; in "[~a]" it is the
            // operator and goes to parseExpr.
            if (is(Tok::Not) && (peek(1).type == Tok::Comma || peek(1).type == close)) {
                row.push_back(std::make_unique<Expr>(ExprKind::Tilde, peek().line));
                next();
            } else {
                row.push_back(parseExpr());
            }
            // The separator is checked but not consumed, as the top of the loop tells a new
            // element from a new row.
            if (!(is(Tok::Comma) || is(Tok::Semi) || is(close))) unexpected();
        }
        if (!row.empty()) m->rows.push_back(std::move(row));
        return sized(std::move(m));
    }

    ExprPtr parsePrimary() {
        Nest nest(*this);
        const Token& k = peek();
        switch (k.type) {
        case Tok::Number: {
            auto e = std::make_unique<Expr>(ExprKind::Number, k.line);
            e->number = k.number;
            e->imaginary = k.imaginary;
            next();
            return e;
        }
        case Tok::String: {
            auto e = std::make_unique<Expr>(ExprKind::String, k.line);
            e->text = k.text;
            e->doubleQuoted = k.doubleQuoted;
            next();
            return e;
        }
        case Tok::Ident: {
            auto e = std::make_unique<Expr>(ExprKind::Ident, k.line);
            e->text = k.text;
            next();
            return e;
        }
        case Tok::EndValue: {
            auto e = std::make_unique<Expr>(ExprKind::End, k.line);
            next();
            return e;
        }
        // Parentheses add no node: the inner expression is returned as it is. They count toward
        // the nesting limit but not toward the height of the tree.
        case Tok::LParen: {
            next();
            auto e = parseExpr();
            expect(Tok::RParen);
            return e;
        }
        case Tok::LBracket: return parseMatrix(Tok::RBracket, ExprKind::Matrix);
        case Tok::LBrace: return parseMatrix(Tok::RBrace, ExprKind::Cell);
        case Tok::At: {
            int line = k.line;
            next();
            if (is(Tok::LParen)) {
                auto e = std::make_unique<Expr>(ExprKind::AnonFcn, line);
                next();
                std::string text = "@(";
                while (!is(Tok::RParen)) {
                    if (is(Tok::Comma)) {
                        next();
                        continue;
                    }
                    std::string name;
                    if (is(Tok::Not)) {
                        next();
                        name = "~";
                    } else if (is(Tok::Ident)) {
                        name = next().text;
                    } else {
                        unexpected();
                    }
                    if (!e->params.empty()) text += ",";
                    text += name;
                    e->params.push_back(name);
                }
                next();
                size_t first = i_;
                e->a = parseExpr();
                // The body's text runs from the start of its first token to the end of the last
                // one consumed, which is the one before the cursor. The parameter list is rebuilt
                // instead of copied, so "@(x, y)  x + y" is stored as "@(x,y) x + y".
                size_t begin = t_[first].begin, end = t_[i_ > first ? i_ - 1 : first].end;
                e->text = text + ") " + src_.substr(begin, end > begin ? end - begin : 0);
                return sized(std::move(e));
            }
            if (!is(Tok::Ident)) unexpected();
            auto e = std::make_unique<Expr>(ExprKind::FcnHandle, line);
            e->text = next().text;
            // A handle may name a dotted path: "@a.b.c" is stored as the single text "a.b.c".
            while (is(Tok::Dot) && peek(1).type == Tok::Ident) {
                next();
                e->text += "." + next().text;
            }
            return e;
        }
        default:
            unexpected();
        }
    }
};

}  // namespace

// Errors from the lexer and the parser pass through to the caller, so it receives a complete
// Program or none. The call has no other effect, which lets the interactive loop use it just to
// test whether its input is complete.
std::shared_ptr<Program> parseProgram(const std::string& source, const std::string& fileLabel) {
    Parser p(source, fileLabel);
    auto prog = p.run();
    return prog;
}

}  // namespace numora
