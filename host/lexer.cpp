// The lexer of the host language (see lexer.h for the rules it settles).
#include "host/lexer.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/nx.h"

namespace numora {

const char* tokName(Tok t) {
    switch (t) {
    case Tok::Number: return "number";
    case Tok::String: return "text";
    case Tok::Ident: return "name";
    case Tok::Command: return "command";
    case Tok::Word: return "command word";
    case Tok::EndValue: return "'end'";
    case Tok::KwIf: return "'if'";
    case Tok::KwElseif: return "'elseif'";
    case Tok::KwElse: return "'else'";
    case Tok::KwEnd: return "'end'";
    case Tok::KwFor: return "'for'";
    case Tok::KwWhile: return "'while'";
    case Tok::KwSwitch: return "'switch'";
    case Tok::KwCase: return "'case'";
    case Tok::KwOtherwise: return "'otherwise'";
    case Tok::KwBreak: return "'break'";
    case Tok::KwContinue: return "'continue'";
    case Tok::KwReturn: return "'return'";
    case Tok::KwFunction: return "'function'";
    case Tok::KwTry: return "'try'";
    case Tok::KwCatch: return "'catch'";
    case Tok::KwGlobal: return "'global'";
    case Tok::KwPersistent: return "'persistent'";
    case Tok::LParen: return "'('";
    case Tok::RParen: return "')'";
    case Tok::LBracket: return "'['";
    case Tok::RBracket: return "']'";
    case Tok::LBrace: return "'{'";
    case Tok::RBrace: return "'}'";
    case Tok::Comma: return "','";
    case Tok::Semi: return "';'";
    case Tok::Newline: return "end of line";
    case Tok::Colon: return "':'";
    case Tok::Dot: return "'.'";
    case Tok::At: return "'@'";
    case Tok::Assign: return "'='";
    case Tok::Plus: return "'+'";
    case Tok::Minus: return "'-'";
    case Tok::Star: return "'*'";
    case Tok::Slash: return "'/'";
    case Tok::Backslash: return "'\\'";
    case Tok::Caret: return "'^'";
    case Tok::DotStar: return "'.*'";
    case Tok::DotSlash: return "'./'";
    case Tok::DotBackslash: return "'.\\'";
    case Tok::DotCaret: return "'.^'";
    case Tok::Quote: return "'''";
    case Tok::DotQuote: return "'.''";
    case Tok::Lt: return "'<'";
    case Tok::Le: return "'<='";
    case Tok::Gt: return "'>'";
    case Tok::Ge: return "'>='";
    case Tok::EqEq: return "'=='";
    case Tok::NotEq: return "'~='";
    case Tok::Amp: return "'&'";
    case Tok::Pipe: return "'|'";
    case Tok::AmpAmp: return "'&&'";
    case Tok::PipePipe: return "'||'";
    case Tok::Not: return "'~'";
    case Tok::Eof: return "end of input";
    }
    return "?";
}

std::string parseErrorPrefix(const std::string& fileLabel, int line) {
    std::string s = "Parse error";
    if (!fileLabel.empty()) s += " in " + fileLabel;
    s += " at line " + std::to_string(line) + ": ";
    return s;
}

namespace {

const std::unordered_map<std::string, Tok>& keywords() {
    static const std::unordered_map<std::string, Tok> table = {
        {"if", Tok::KwIf},         {"elseif", Tok::KwElseif},
        {"else", Tok::KwElse},     {"end", Tok::KwEnd},
        {"for", Tok::KwFor},       {"while", Tok::KwWhile},
        {"switch", Tok::KwSwitch}, {"case", Tok::KwCase},
        {"otherwise", Tok::KwOtherwise},
        {"break", Tok::KwBreak},   {"continue", Tok::KwContinue},
        {"return", Tok::KwReturn}, {"function", Tok::KwFunction},
        {"try", Tok::KwTry},       {"catch", Tok::KwCatch},
        {"global", Tok::KwGlobal}, {"persistent", Tok::KwPersistent},
    };
    return table;
}

bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool isValueEnd(Tok t) {
    switch (t) {
    case Tok::Number: case Tok::String: case Tok::Ident: case Tok::EndValue:
    case Tok::RParen: case Tok::RBracket: case Tok::RBrace:
    case Tok::Quote: case Tok::DotQuote:
        return true;
    default:
        return false;
    }
}

class Lexer {
public:
    Lexer(const std::string& src, const std::string& label) : s_(src), label_(label) {}

    std::vector<Token> run() {
        while (pos_ < s_.size()) step();
        Token eof;
        eof.line = line_;
        eof.begin = eof.end = s_.size();
        // Text that ends inside brackets ends there: the parser sees the end of input.
        if (brackets_.empty()) {
            eof.type = Tok::Newline;
            out_.push_back(eof);
        }
        eof.type = Tok::Eof;
        out_.push_back(eof);
        return std::move(out_);
    }

private:
    const std::string& s_;
    const std::string& label_;
    size_t pos_ = 0;
    int line_ = 1;
    std::vector<char> brackets_;   // '(' '[' '{', and 'a' for the parameter list of @(...)
    bool stmtStart_ = true;
    bool sawSpace_ = false;
    bool anonClose_ = false;       // the last token closed an @(...) parameter list
    bool pendingAnon_ = false;     // '@' seen, its '(' comes next
    std::vector<Token> out_;

    [[noreturn]] void fail(const std::string& what) {
        nxErrMsgTxt("%s%s", parseErrorPrefix(label_, line_).c_str(), what.c_str());
    }

    char at(size_t p) const { return p < s_.size() ? s_[p] : '\0'; }
    Tok prevType() const { return out_.empty() ? Tok::Newline : out_.back().type; }
    bool inMatrix() const {
        return !brackets_.empty() && (brackets_.back() == '[' || brackets_.back() == '{');
    }

    void emit(Tok t, size_t begin, size_t end, std::string text = {}) {
        Token k;
        k.type = t;
        k.text = std::move(text);
        k.line = line_;
        k.begin = begin;
        k.end = end;
        out_.push_back(std::move(k));
        sawSpace_ = false;
        anonClose_ = false;
    }

    // Whether a value starts at p (used for blank-separated matrix elements).
    bool startsValue(size_t p) const {
        char c = at(p), d = at(p + 1);
        if (isIdentStart(c) || isDigit(c)) return true;
        if (c == '.' && isDigit(d)) return true;
        if (c == '\'' || c == '"' || c == '(' || c == '[' || c == '{' || c == '@') return true;
        if ((c == '~' || c == '!') && d != '=') return true;
        if ((c == '+' || c == '-') && !isBlank(d) && d != '\n' && d != '=' && d != '\0') return true;
        return false;
    }

    // Whether the text after a statement's first name makes it a command.
    bool looksLikeCommand(size_t p) const {
        if (!isBlank(at(p))) return false;
        while (isBlank(at(p))) ++p;
        char c = at(p), d = at(p + 1);
        if (c == '\0' || c == '\n' || c == ';' || c == ',' || c == '%' || c == '(') return false;
        if (c == '=' && d != '=') return false;
        if (c == '.' && d == '.' && at(p + 2) == '.') return false;
        if (c == '\'' || c == '"') return true;
        if (std::strchr("+-*/\\^<>=~!&|:.", c) != nullptr) {
            if (c == '.' && isDigit(d)) return true;
            size_t len = 1;
            static const char* two[] = {"==", "~=", "!=", "<=", ">=", "&&", "||",
                                        ".*", "./", ".\\", ".^"};
            for (const char* t : two)
                if (c == t[0] && d == t[1]) len = 2;
            char after = at(p + len);
            return !(isBlank(after) || after == '\n' || after == '\0');
        }
        return true;
    }

    void skipLineRest() {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
    }

    // Whether the current line, apart from blanks, is exactly `text`.
    bool lineIs(size_t lineStart, const char* text) const {
        size_t p = lineStart;
        while (isBlank(at(p))) ++p;
        size_t n = std::strlen(text);
        if (s_.compare(p, n, text) != 0) return false;
        p += n;
        while (isBlank(at(p))) ++p;
        return at(p) == '\n' || at(p) == '\0';
    }

    size_t lineStartOf(size_t p) const {
        while (p > 0 && s_[p - 1] != '\n') --p;
        return p;
    }

    void comment() {
        size_t ls = lineStartOf(pos_);
        bool onlyBlanksBefore = true;
        for (size_t p = ls; p < pos_; ++p)
            if (!isBlank(s_[p])) onlyBlanksBefore = false;
        if (onlyBlanksBefore && lineIs(ls, "%{")) {
            // Block comment: up to and including the line "%}".
            int depth = 0;
            size_t p = ls;
            while (p < s_.size()) {
                if (lineIs(p, "%{")) ++depth;
                else if (lineIs(p, "%}")) --depth;
                size_t e = s_.find('\n', p);
                if (depth == 0) {
                    pos_ = (e == std::string::npos) ? s_.size() : e;
                    return;
                }
                if (e == std::string::npos) break;
                p = e + 1;
                ++line_;
            }
            fail("Block comment '%{' is not closed by '%}'.");
        }
        skipLineRest();
    }

    void quotedText(char q) {
        size_t begin = pos_++;
        std::string text;
        for (;;) {
            char c = at(pos_);
            if (c == '\0' || c == '\n') fail("String is not terminated properly.");
            if (c == q) {
                if (at(pos_ + 1) == q) {
                    text += q;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            text += c;
            ++pos_;
        }
        emit(Tok::String, begin, pos_, std::move(text));
        out_.back().doubleQuoted = (q == '"');
    }

    void number() {
        size_t begin = pos_;
        while (isDigit(at(pos_))) ++pos_;
        if (at(pos_) == '.' && std::strchr("*/\\^'", at(pos_ + 1)) == nullptr &&
            !(at(pos_ + 1) == '.' && at(pos_ + 2) == '.')) {
            ++pos_;
            while (isDigit(at(pos_))) ++pos_;
        }
        if (at(pos_) == 'e' || at(pos_) == 'E' || at(pos_) == 'd' || at(pos_) == 'D') {
            size_t p = pos_ + 1;
            if (at(p) == '+' || at(p) == '-') ++p;
            if (isDigit(at(p))) {
                while (isDigit(at(p))) ++p;
                pos_ = p;
            }
        }
        std::string text = s_.substr(begin, pos_ - begin);
        for (char& c : text)
            if (c == 'd' || c == 'D') c = 'e';
        double v = std::strtod(text.c_str(), nullptr);
        bool imag = false;
        char c = at(pos_);
        if ((c == 'i' || c == 'j' || c == 'I' || c == 'J') && !isIdentChar(at(pos_ + 1))) {
            imag = true;
            ++pos_;
        } else if (isIdentChar(c)) {
            fail("Unexpected text '" + std::string(1, c) + "' after a number.");
        }
        emit(Tok::Number, begin, pos_, std::move(text));
        out_.back().number = v;
        out_.back().imaginary = imag;
    }

    void command(size_t nameBegin, std::string name) {
        emit(Tok::Command, nameBegin, pos_, std::move(name));
        for (;;) {
            while (isBlank(at(pos_))) ++pos_;
            char c = at(pos_);
            if (c == '\0' || c == '\n' || c == ';' || c == ',' || c == '%') break;
            size_t begin = pos_;
            std::string word;
            while (true) {
                c = at(pos_);
                if (c == '\0' || c == '\n' || isBlank(c) || c == ';' || c == ',' || c == '%') break;
                if (c == '\'') {
                    ++pos_;
                    for (;;) {
                        char d = at(pos_);
                        if (d == '\0' || d == '\n') fail("String is not terminated properly.");
                        if (d == '\'') {
                            if (at(pos_ + 1) == '\'') {
                                word += '\'';
                                pos_ += 2;
                                continue;
                            }
                            ++pos_;
                            break;
                        }
                        word += d;
                        ++pos_;
                    }
                    continue;
                }
                word += c;
                ++pos_;
            }
            emit(Tok::Word, begin, pos_, std::move(word));
        }
        stmtStart_ = false;
    }

    void step() {
        char c = s_[pos_];
        if (isBlank(c)) {
            sawSpace_ = true;
            ++pos_;
            return;
        }
        if (c == '.' && at(pos_ + 1) == '.' && at(pos_ + 2) == '.') {
            skipLineRest();
            if (pos_ < s_.size()) {
                ++pos_;
                ++line_;
            }
            sawSpace_ = true;
            return;
        }
        if (c == '%') {
            comment();
            return;
        }
        if (c == '\n') {
            if (inMatrix()) {
                bool keep = sawSpace_;
                emit(Tok::Semi, pos_, pos_ + 1);
                out_.back().text = "\n";   // a row break from a line end
                sawSpace_ = keep;
            } else if (brackets_.empty()) {
                emit(Tok::Newline, pos_, pos_ + 1);
                stmtStart_ = true;
            }
            ++pos_;
            ++line_;
            return;
        }

        // A blank between two values inside [ ] or { } separates elements.
        if (inMatrix() && sawSpace_ && isValueEnd(prevType()) && !anonClose_ && startsValue(pos_))
            emit(Tok::Comma, pos_, pos_);

        bool wasStmtStart = stmtStart_;
        stmtStart_ = false;

        if (isIdentStart(c)) {
            size_t begin = pos_;
            while (isIdentChar(at(pos_))) ++pos_;
            std::string name = s_.substr(begin, pos_ - begin);
            if (prevType() == Tok::Dot) {
                emit(Tok::Ident, begin, pos_, std::move(name));
                return;
            }
            auto kw = keywords().find(name);
            if (kw != keywords().end()) {
                if (kw->second == Tok::KwEnd && !brackets_.empty()) {
                    emit(Tok::EndValue, begin, pos_, std::move(name));
                    return;
                }
                emit(kw->second, begin, pos_, std::move(name));
                switch (kw->second) {
                case Tok::KwElse: case Tok::KwTry: case Tok::KwEnd: case Tok::KwOtherwise:
                case Tok::KwBreak: case Tok::KwContinue: case Tok::KwReturn:
                    stmtStart_ = true;
                    break;
                default:
                    break;
                }
                return;
            }
            if (wasStmtStart && brackets_.empty() && looksLikeCommand(pos_)) {
                command(begin, std::move(name));
                return;
            }
            emit(Tok::Ident, begin, pos_, std::move(name));
            return;
        }
        if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)))) {
            number();
            return;
        }
        if (c == '\'') {
            bool transpose = isValueEnd(prevType()) && !anonClose_ && (!sawSpace_ || !inMatrix());
            if (transpose) {
                emit(Tok::Quote, pos_, pos_ + 1);
                ++pos_;
            } else {
                quotedText('\'');
            }
            return;
        }
        if (c == '"') {
            quotedText('"');
            return;
        }

        size_t begin = pos_;
        char d = at(pos_ + 1);
        auto op = [&](Tok t, size_t len) {
            pos_ += len;
            emit(t, begin, pos_);
        };
        switch (c) {
        case '(':
            brackets_.push_back(pendingAnon_ ? 'a' : '(');
            pendingAnon_ = false;
            op(Tok::LParen, 1);
            return;
        case '[':
            brackets_.push_back('[');
            op(Tok::LBracket, 1);
            return;
        case '{':
            brackets_.push_back('{');
            op(Tok::LBrace, 1);
            return;
        case ')': case ']': case '}': {
            char open = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (brackets_.empty() || (brackets_.back() != open && !(open == '(' && brackets_.back() == 'a')))
                fail(std::string("Unbalanced or unexpected '") + c + "'.");
            bool anon = brackets_.back() == 'a';
            brackets_.pop_back();
            op(c == ')' ? Tok::RParen : c == ']' ? Tok::RBracket : Tok::RBrace, 1);
            anonClose_ = anon;
            return;
        }
        case ',':
            op(Tok::Comma, 1);
            if (brackets_.empty()) stmtStart_ = true;
            return;
        case ';':
            op(Tok::Semi, 1);
            if (brackets_.empty()) stmtStart_ = true;
            return;
        case ':': op(Tok::Colon, 1); return;
        case '@': {
            op(Tok::At, 1);
            size_t p = pos_;
            while (isBlank(at(p))) ++p;
            pendingAnon_ = at(p) == '(';
            return;
        }
        case '+': op(Tok::Plus, 1); return;
        case '-': op(Tok::Minus, 1); return;
        case '*': op(Tok::Star, 1); return;
        case '/': op(Tok::Slash, 1); return;
        case '\\': op(Tok::Backslash, 1); return;
        case '^': op(Tok::Caret, 1); return;
        case '<': d == '=' ? op(Tok::Le, 2) : op(Tok::Lt, 1); return;
        case '>': d == '=' ? op(Tok::Ge, 2) : op(Tok::Gt, 1); return;
        case '=': d == '=' ? op(Tok::EqEq, 2) : op(Tok::Assign, 1); return;
        case '~': case '!': d == '=' ? op(Tok::NotEq, 2) : op(Tok::Not, 1); return;
        case '&': d == '&' ? op(Tok::AmpAmp, 2) : op(Tok::Amp, 1); return;
        case '|': d == '|' ? op(Tok::PipePipe, 2) : op(Tok::Pipe, 1); return;
        case '.':
            switch (d) {
            case '*': op(Tok::DotStar, 2); return;
            case '/': op(Tok::DotSlash, 2); return;
            case '\\': op(Tok::DotBackslash, 2); return;
            case '^': op(Tok::DotCaret, 2); return;
            case '\'': op(Tok::DotQuote, 2); return;
            default: op(Tok::Dot, 1); return;
            }
        default:
            break;
        }
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)
            fail("Unexpected character (code " + std::to_string(static_cast<unsigned char>(c)) + ").");
        fail(std::string("Unexpected character '") + c + "'.");
    }
};

}  // namespace

std::vector<Token> lex(const std::string& source, const std::string& fileLabel) {
    Lexer lx(source, fileLabel);
    return lx.run();
}

}  // namespace numora
