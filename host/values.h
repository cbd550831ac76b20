// Host-language operations on host arrays: creation of the common kinds, class
// rules, arithmetic, comparison and logical operators, ranges, concatenation,
// indexing and indexed assignment, equality, and the text forms that the
// interpreter displays.
//
// Every array returned is a new temporary on the current array list (the
// interpreter runs each statement inside its own list context), unless a
// function says it returns a borrowed array. Inputs are never modified.
// Errors are host errors (nxError) with the language's messages.
#pragma once

#include <string>
#include <vector>

#include "host/ast.h"
#include "platform/nx.h"

namespace numora {

using Dims = std::vector<size_t>;

// ---- creation and queries ---------------------------------------------------

nxArray* mkDouble(double v);
nxArray* mkComplex(double re, double im);
nxArray* mkBool(bool v);
nxArray* mkString(const std::string& utf8);      // 1-by-n char (0-by-0 for "")
nxArray* mkEmpty();                              // [] : 0-by-0 double
nxArray* mkDoubles(const Dims& dims);            // zeros
nxArray* mkRowVector(const std::vector<double>& v);
nxArray* mkCellRow(const std::vector<nxArray*>& items);   // takes shared copies

Dims dimsOf(const nxArray* a);
size_t countOf(const Dims& d);
std::string sizeText(const nxArray* a);          // "2x3"
bool isIntegerClass(nxClassID c);
bool isNumericLike(const nxArray* a);           // numeric, char, logical or class 0
bool isTextRow(const nxArray* a);               // char with at most one row (or empty)
bool isVectorShape(const Dims& d);
// The element value as a double (numeric, char, logical; 0 for other classes).
double elementAt(const nxArray* a, size_t i);

// Truth of a condition: non-empty and every (real) element non-zero.
bool isTrue(const nxArray* a);
// The first element of a numeric/char/logical array; raises "<what> must be a
// number." for anything else or an empty array.
double scalarOf(const nxArray* a, const char* what);
// A whole number in [lo, hi]; raises "<what> must be an integer." otherwise.
long long integerOf(const nxArray* a, const char* what, long long lo, long long hi);
// The text of a char array (rows read column-major); raises "<what> must be text."
std::string textOf(const nxArray* a, const char* what);
// Text rows of a char matrix (trailing blanks kept).
std::vector<std::string> charRows(const nxArray* a);
// A char matrix from rows, padded with blanks.
nxArray* mkCharMatrix(const std::vector<std::string>& rows);

// ---- class conversion and element copies ----------------------------------------

// A new array of the class (and struct fields, item operations) of `proto`,
// with the given size, zero/empty filled; class 0 gives double.
nxArray* makeLike(const nxArray* proto, const Dims& dims, bool complex = false);
// Copies element si of src to element di of dst; both of the same class.
void copyElement(nxArray* dst, size_t di, const nxArray* src, size_t si);
// A copy converted to the class (numeric/char/logical), or a shared copy when
// already of that class.
nxArray* convertClass(const nxArray* a, nxClassID cls);
// The class that concatenating these arrays gives (cell, struct, item class, or
// numeric by the usual precedence: integer, char, single, double, logical).
nxClassID combinedClass(const std::vector<const nxArray*>& parts);

// ---- operators ----------------------------------------------------------------------

nxArray* unaryOp(Op op, const nxArray* a);
nxArray* binaryOp(Op op, const nxArray* a, const nxArray* b);
nxArray* transposeOf(const nxArray* a, bool conjugate);
nxArray* rangeOf(const nxArray* start, const nxArray* step, const nxArray* stop);

// ---- concatenation ------------------------------------------------------------------

// dim is 0-based (0 vertical, 1 horizontal). Empty 0-by-0 parts are skipped.
nxArray* catArrays(size_t dim, const std::vector<const nxArray*>& parts);
// A matrix or cell literal: rows of elements.
nxArray* matrixLiteral(const std::vector<std::vector<const nxArray*>>& rows, bool cell);

// ---- indexing ---------------------------------------------------------------------

struct Subscript {
    bool colon = false;
    std::vector<size_t> idx;   // 0-based
    Dims shape;                // shape of the index array (for A(I) results)
    bool fromLogical = false;
};

// The subscript given by an index value (numeric, logical, or ':' text).
Subscript toSubscript(const nxArray* v);
Subscript colonSubscript();
// The extent that 'end' stands for in subscript k of n.
size_t endValue(const nxArray* a, size_t k, size_t n);

nxArray* indexParen(const nxArray* a, const std::vector<Subscript>& subs);
// The selected elements of a cell (shared copies; an unset slot gives []).
std::vector<nxArray*> indexBrace(const nxArray* a, const std::vector<Subscript>& subs);
// a(subs) = rhs; a may be null (undefined). Returns the new array.
nxArray* assignParen(const nxArray* a, const std::vector<Subscript>& subs, const nxArray* rhs);
// a{subs} = rhs for one element; a may be null.
nxArray* assignBrace(const nxArray* a, const std::vector<Subscript>& subs, const nxArray* rhs);
// a(subs) = [] : deletion.
nxArray* deleteElements(const nxArray* a, const std::vector<Subscript>& subs);
// Whether rhs is the [] that means deletion in a(...) = [].
bool isDeletionValue(const nxArray* rhs);

// Field values of every element (shared copies; an unset field gives []).
std::vector<nxArray*> fieldValues(const nxArray* s, const std::string& name);
// s.name = v on a scalar (or undefined/empty) struct; returns the new struct.
nxArray* setFieldValue(const nxArray* s, const std::string& name, const nxArray* v);

// ---- equality and text forms ----------------------------------------------------------

// isequal: same size and values; numeric classes compare by value, NaN unequal.
bool valuesEqual(const nxArray* a, const nxArray* b);

// "name = value" as the interpreter displays an unterminated statement.
std::string displayText(const std::string& name, const nxArray* a);
// The value alone, as disp prints it.
std::string dispText(const nxArray* a);
// One number in the display format ("3", "0.5", "1.5e+20", "NaN", "-Inf").
std::string formatNumber(double v);

}  // namespace numora
