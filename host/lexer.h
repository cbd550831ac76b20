// The lexer of the host language: turns source text into tokens, settling the
// context-dependent rules on the way:
// - '%' starts a comment and "..." continues the line, except inside quoted text;
//   "%{" and "%}" on lines of their own bracket a block comment;
// - a quote after a value with no blank before it is a transpose, else it opens
//   text in which '' stands for one quote;
// - inside [ ] and { } a blank between two values separates elements ("[1 -2]"
//   has two, "[1 - 2]" one, "[name '.nmf']" concatenates) and a line break
//   separates rows;
// - a name at the start of a statement followed by a blank and a word is a
//   command ("hold on", "format long"): its words become text arguments;
// - "end" inside any bracket is the end-of-dimension value, not a keyword.
// Every token carries its line (1-based) and its byte range in the source.
#pragma once

#include <string>
#include <vector>

namespace numora {

enum class Tok {
    Number, String, Ident, Command, Word, EndValue,
    // keywords
    KwIf, KwElseif, KwElse, KwEnd, KwFor, KwWhile, KwSwitch, KwCase, KwOtherwise,
    KwBreak, KwContinue, KwReturn, KwFunction, KwTry, KwCatch, KwGlobal, KwPersistent,
    // punctuation
    LParen, RParen, LBracket, RBracket, LBrace, RBrace,
    Comma, Semi, Newline, Colon, Dot, At, Assign,
    // operators
    Plus, Minus, Star, Slash, Backslash, Caret,
    DotStar, DotSlash, DotBackslash, DotCaret,
    Quote, DotQuote,                    // ' and .' as transposes
    Lt, Le, Gt, Ge, EqEq, NotEq,
    Amp, Pipe, AmpAmp, PipePipe, Not,
    Eof,
};

const char* tokName(Tok t);

struct Token {
    Tok type = Tok::Eof;
    std::string text;        // name, text value, command word
    double number = 0;
    bool imaginary = false;
    bool doubleQuoted = false;
    int line = 1;
    size_t begin = 0;        // byte range in the source
    size_t end = 0;
};

// Lexes the whole text. Raises nxError "Parse error at line N: ..." (with
// "in FILE " after "error" when a file label is given) on a bad character or an
// unterminated string.
std::vector<Token> lex(const std::string& source, const std::string& fileLabel = "");

// The message prefix used by lexer and parser errors.
std::string parseErrorPrefix(const std::string& fileLabel, int line);

}  // namespace numora
