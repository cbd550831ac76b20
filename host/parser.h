// The parser of the host language: tokens to syntax trees (ast.h).
//
// Grammar, lowest precedence first: || ; && ; | ; & ; comparisons ; ranges a:b:c ;
// + - ; * / \ .* ./ .\ ; unary + - ~ ; ^ .^ (left-associative, the exponent may
// carry a sign) ; postfix ' .' (args) {args} .name .(expr).
// Statements end at ',' or a line break (the value is displayed) or ';' (quiet).
// A file whose first statement is "function" is a function file; a function body
// runs to its matching "end", to the next "function" line, or to the end of file.
#pragma once

#include <string>

#include "host/ast.h"

namespace numora {

// Parses source text. fileLabel (a file name, or "") goes into error messages,
// which read "Parse error[ in FILE] at line N: ...". Raises nxError.
// Nesting deeper than a fixed bound is a parse error, not a stack overflow.
std::shared_ptr<Program> parseProgram(const std::string& source, const std::string& fileLabel = "");

// True when the error message means the text ended inside an open construct
// (used by the interactive reader to ask for more lines).
bool isIncompleteInputError(const std::string& message);

}  // namespace numora
