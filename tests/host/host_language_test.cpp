// The host language: expressions to values, statements to workspace states,
// display text, and malformed input to exact error messages (with file and
// line for files).
#include "host_test_util.h"
#include "platform/nuj.h"

#include <unistd.h>

namespace {

using hosttest::describe;
using hosttest::HostTest;

// A row of the expression table: source text in the host language and the exact description its
// value must have.
struct ValueCase {
    // A bare expression with no assignment or semicolon, since the test wraps it as r__ = code;
    // before running it. It may span lines.
    const char* code;
    // Class, size, then the elements column by column. The transpose of [1 2; 3 4] is therefore
    // written [1 2 3 4], because its first column is 1 2.
    const char* expected;
};

// Turns source text into something GoogleTest accepts as a test name by replacing every
// non-alphanumeric character with an underscore. Different rows can give the same result: [] and
// {} both become two underscores, so callers must add something unique.
std::string caseName(const char* code) {
    std::string s;
    // Stops at 40 characters to keep long rows readable in test listings. The cast below matters
    // because isalnum is undefined for negative char values.
    for (const char* p = code; *p && s.size() < 40; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

// ---- expressions to values -------------------------------------------------------------

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.code; }

// The fixture supplies a fresh interpreter environment, and the parameter interface supplies the
// row, which is what TEST_P needs to run once per table entry.
class Expressions : public HostTest, public ::testing::WithParamInterface<ValueCase> {};

// Variables the table rows may use. The semicolons keep these assignments from displaying
// anything. Changing a value here changes the expected text of rows such as a(end), c{end} and
// fieldnames(s).
const char* kPrelude = "a = [1 2 3]; name = 'fig'; s.a = 5; c = {1, 'two'}; ";

// Prelude and expression run as one piece of text. An empty string from run means no error was
// raised; the first check is an ASSERT because r__ would have no meaningful value after a failure.
TEST_P(Expressions, EvaluateToValue) {
    const ValueCase& p = GetParam();
    ASSERT_EQ(run(std::string(kPrelude) + "r__ = " + p.code + ";"), "") << p.code;
    EXPECT_EQ(describeVar("r__"), p.expected) << p.code;
}

// Rows worth tracing: [a (2)] splits at the blank into two elements and gives 1 2 3 2, while the
// closed-up a(1) in [a(1) (2)] is an index. Powers group from the left, so 2^3^2 is 8^2 = 64, and
// bind tighter than minus, so -2^2 is -4. int8 sums saturate, 200 becoming 127, and -3.5 rounds
// away from zero to -4. sprintf reuses its format while data remains and stops at the first
// conversion without any, hence '3 and '.
const ValueCase kExpressions[] = {
    // blanks, minus and quotes inside brackets
    {"[1 -2]", "double 1x2 [1 -2]"},
    {"[1 - 2]", "double 1x1 [-1]"},
    {"[1 -2 + 3]", "double 1x2 [1 1]"},
    {"[a' a']", "double 3x2 [1 2 3 1 2 3]"},
    {"[a ' ']", "char 1x4 ['\x01\x02\x03 ']"},
    {"[name '.nmf']", "char 1x7 ['fig.nmf']"},
    {"['ab';'cd']", "char 2x2 ['ab';'cd']"},
    {"'it''s'", "char 1x4 ['it's']"},
    {"'100% sure'", "char 1x9 ['100% sure']"},
    {"'a...b'", "char 1x5 ['a...b']"},
    {"[1 2 ...\n 3]", "double 1x3 [1 2 3]"},
    {"[1 2 % a comment\n 3 4]", "double 2x2 [1 3 2 4]"},
    {"[1, 2\n3, 4]", "double 2x2 [1 3 2 4]"},
    {"{1 'x'; [] {}}", "cell 2x2 {double 1x1 [1], double 0x0 [], char 1x1 ['x'], cell 0x0 {}}"},
    {"[a(1) (2)]", "double 1x2 [1 2]"},
    {"[a (2)]", "double 1x4 [1 2 3 2]"},
    // indexing and end
    {"a(end)", "double 1x1 [3]"},
    {"a(end-1:end)", "double 1x2 [2 3]"},
    {"a([true false true])", "double 1x2 [1 3]"},
    {"a(:)", "double 3x1 [1 2 3]"},
    {"c{end}", "char 1x3 ['two']"},
    {"s.a", "double 1x1 [5]"},
    {"s.('a')", "double 1x1 [5]"},
    // operators and precedence
    {"2^-1", "double 1x1 [0.5]"},
    {"-2^2", "double 1x1 [-4]"},
    {"2^3^2", "double 1x1 [64]"},
    {"1 + 2 * 3 - 4 / 2", "double 1x1 [5]"},
    {"[1 2; 3 4] * [5; 6]", "double 2x1 [17 39]"},
    {"[1 2; 3 4]'", "double 2x2 [1 2 3 4]"},
    {"[2 1; 1 3] \\ [3; 4]", "double 2x1 [1 1]"},
    {"[1 2] .* [3 4]", "double 1x2 [3 8]"},
    {"[1 2; 3 4] ^ 2", "double 2x2 [7 15 10 22]"},
    {"3 == 3", "logical 1x1 [1]"},
    {"~[1 0 2]", "logical 1x3 [0 1 0]"},
    {"1 && 0 || 1", "logical 1x1 [1]"},
    {"[1 2 3] > 1 & [1 1 0]", "logical 1x3 [0 1 0]"},
    {"1:0", "double 1x0 []"},
    {"10:-3:1", "double 1x4 [10 7 4 1]"},
    {"0:0.1:0.3", "double 1x4 [0 0.10000000000000001 0.20000000000000001 0.30000000000000004]"},
    // classes
    {"int8(100) + int8(100)", "int8 1x1 [127]"},
    {"int8(-7) / int8(2)", "int8 1x1 [-4]"},
    {"uint8(3.5)", "uint8 1x1 [4]"},
    {"'a' + 1", "double 1x1 [98]"},
    {"['a' 66]", "char 1x2 ['aB']"},
    {"true + true", "double 1x1 [2]"},
    {"single(1) + 1", "single 1x1 [2]"},
    {"sqrt(-4)", "double 1x1 [0+2i]"},
    {"(1+2i)*(1-2i)", "double 1x1 [5]"},
    {"abs(3+4i)", "double 1x1 [5]"},
    {"zeros(2, 2, 'int16')", "int16 2x2 [0 0 0 0]"},
    {"cat(3, 1, 2)", "double 1x1x2 [1 2]"},
    {"[]", "double 0x0 []"},
    {"{}", "cell 0x0 {}"},
    // host functions
    {"size(zeros(3, 0))", "double 1x2 [3 0]"},
    {"numel({1 2 3})", "double 1x1 [3]"},
    {"mod(-1, 3)", "double 1x1 [2]"},
    {"rem(-1, 3)", "double 1x1 [-1]"},
    {"max([3 1 4 1 5])", "double 1x1 [5]"},
    {"sum([1 2; 3 4])", "double 1x2 [4 6]"},
    {"sum([1 2; 3 4], 2)", "double 2x1 [3 7]"},
    {"find([0 1 0 1])", "double 1x2 [2 4]"},
    {"sort([3 1 2], 'descend')", "double 1x3 [3 2 1]"},
    {"repmat([1 2], 2, 2)", "double 2x4 [1 1 2 2 1 1 2 2]"},
    {"reshape(1:6, 2, 3)", "double 2x3 [1 2 3 4 5 6]"},
    {"linspace(0, 1, 3)", "double 1x3 [0 0.5 1]"},
    {"fliplr('abc')", "char 1x3 ['cba']"},
    {"upper('abc')", "char 1x3 ['ABC']"},
    {"strcmp('a', {'a', 'b'})", "logical 1x2 [1 0]"},
    {"strcmpi('ABC', 'abc')", "logical 1x1 [1]"},
    {"sprintf('%5.2f|%d|%s', pi, 42, 'x')", "char 1x10 [' 3.14|42|x']"},
    {"sprintf('%d,', [1 2 3])", "char 1x6 ['1,2,3,']"},
    {"sprintf('%d and %d;', 1, 2, 3)", "char 1x14 ['1 and 2;3 and ']"},
    {"sprintf('a\\tb\\n')", "char 1x4 ['a\tb\n']"},
    {"num2str(pi)", "char 1x6 ['3.1416']"},
    {"num2str(42)", "char 1x2 ['42']"},
    {"mat2str([1 2;3 4])", "char 1x9 ['[1 2;3 4]']"},
    {"strrep('a-b-c', '-', '+')", "char 1x5 ['a+b+c']"},
    {"strtrim('  x y  ')", "char 1x3 ['x y']"},
    {"blanks(3)", "char 1x3 ['   ']"},
    {"isequal([1 2], [1 2], [1 2])", "logical 1x1 [1]"},
    {"isequal(1, true)", "logical 1x1 [1]"},
    {"class(@sin)", "char 1x15 ['function_handle']"},
    {"func2str(@(x) x + 1)", "char 1x10 ['@(x) x + 1']"},
    {"fileparts('/a/b/c.nmf')", "char 1x4 ['/a/b']"},
    {"fullfile('/a', 'b', 'c.n')", "char 1x8 ['/a/b/c.n']"},
    {"fieldnames(s)", "cell 1x1 {char 1x1 ['a']}"},
    {"isfield(s, {'a', 'b'})", "logical 1x2 [1 0]"},
    {"struct('a', {1, 2})", "struct 1x2 {a: double 1x1 [1]; a: double 1x1 [2]}"},
    {"char('a', 'bcd')", "char 2x3 ['a  ';'bcd']"},
    {"str2double('2.5e3')", "double 1x1 [2500]"},
    {"int2str(2.7)", "char 1x1 ['3']"},
    {"feval(@(x, y) x * y, 3, 4)", "double 1x1 [12]"},
    {"eval('1 + 2')", "double 1x1 [3]"},
    {"cellfun(@isempty, {1, [], 'a'})", "logical 1x3 [0 1 0]"},
};

// The row index in front of the cleaned-up code keeps names unique, which GoogleTest demands.
// Inserting a row in the middle renumbers the tests after it, so a filter that uses the old names
// no longer matches.
INSTANTIATE_TEST_SUITE_P(Table, Expressions, ::testing::ValuesIn(kExpressions),
                         [](const auto& info) { return std::to_string(info.index) + "_" + caseName(info.param.code); });

// ---- statements to workspace states ------------------------------------------------------------

struct StateCase {
    // One or more complete statements. No prelude is added, so a row has to create the variables
    // it reads.
    const char* code;
    // The variable inspected after the run; other variables the statements leave behind are not
    // checked.
    const char* var;
    // Same description format as in the expression table. Elements that were created by growth but
    // never assigned appear as null.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StateCase. Without it a failure would show the raw bytes of the struct instead of the source
// text.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.code; }

class Statements : public HostTest, public ::testing::WithParamInterface<StateCase> {};

// Stops at the first check if the statements raise an error, since the workspace would then be
// only partly built and the comparison would mislead.
TEST_P(Statements, LeaveWorkspace) {
    const StateCase& p = GetParam();
    ASSERT_EQ(run(p.code), "") << p.code;
    EXPECT_EQ(describeVar(p.var), p.expected) << p.code;
}

// A for loop walks columns: over [1 2; 3 4] k is first [1;3], then [2;4], so t is 13 + 24 = 37.
// With fewer outputs than dimensions, the last output of size takes the product of the rest, 3 * 4
// = 12. A function handle captures x when it is created, so f(1) is 1 + 3 even after x becomes 10.
// A matching case wins even when otherwise is written before it.
const StateCase kStatements[] = {
    {"x = 1:3; x(5) = 9;", "x", "double 1x5 [1 2 3 0 9]"},
    {"x = []; x(2, 3) = 1;", "x", "double 2x3 [0 0 0 0 0 1]"},
    {"x = [1 2 3 4]; x([1 3]) = [];", "x", "double 1x2 [2 4]"},
    {"x = [1 2; 3 4]; x(:, 1) = [];", "x", "double 2x1 [2 4]"},
    {"x = zeros(2); x(:) = 1:4;", "x", "double 2x2 [1 2 3 4]"},
    {"x = 'abc'; x(2) = 'X';", "x", "char 1x3 ['aXc']"},
    {"x = [1 2 3]; x(2) = int8(7);", "x", "int8 1x3 [1 7 3]"},
    {"c = {}; c{3} = 'z';", "c", "cell 1x3 {null, null, char 1x1 ['z']}"},
    {"s.a.b(2) = 5;", "s", "struct 1x1 {a: struct 1x1 {b: double 1x2 [0 5]}}"},
    {"s(2).name = 'x';", "s", "struct 1x2 {name: null; name: char 1x1 ['x']}"},
    {"a.b = {1, 2}; a.b{2} = 'x';", "a", "struct 1x1 {b: cell 1x2 {double 1x1 [1], char 1x1 ['x']}}"},
    {"[q, r] = deal(1, 2);", "r", "double 1x1 [2]"},
    {"[~, i] = max([3 9 2]);", "i", "double 1x1 [2]"},
    {"[m, n] = size(zeros(2, 3, 4));", "n", "double 1x1 [12]"},
    {"t = 0; for k = 1:4, t = t + k; end", "t", "double 1x1 [10]"},
    {"t = 0; for k = [1 2; 3 4], t = t + k(1)*10 + k(2); end", "t", "double 1x1 [37]"},
    {"t = {}; for k = {1, 'b'}, t{end+1} = class(k); end", "t", "cell 1x2 {char 1x4 ['cell'], char 1x4 ['cell']}"},
    {"t = 0; while t < 5, t = t + 2; end", "t", "double 1x1 [6]"},
    {"t = 0; for k = 1:10, if k > 3, break; end, t = k; end", "t", "double 1x1 [3]"},
    {"t = 0; for k = 1:5, if mod(k, 2), continue, end, t = t + k; end", "t", "double 1x1 [6]"},
    {"try, error('my:id', 'bad %d', 3); catch e, m = e.message; end", "m", "char 1x5 ['bad 3']"},
    {"try, error('my:id', 'bad %d', 3); catch e, m = e.identifier; end", "m", "char 1x5 ['my:id']"},
    {"v = [1 2]; try, v(3), catch, m = lasterr; end", "m", "char 1x32 ['Index exceeds matrix dimensions.']"},
    {"switch 'abc', case {'x', 'abc'}, r = 1; otherwise, r = 2; end", "r", "double 1x1 [1]"},
    {"switch 3, case 1, r = 1; otherwise, r = 0; case 3, r = 3; end", "r", "double 1x1 [3]"},
    {"switch 'q', case 'x', r = 1; otherwise, r = 2; end", "r", "double 1x1 [2]"},
    {"x = 3; f = @(t) t + x; x = 10; r = f(1);", "r", "double 1x1 [4]"},
    {"g = @(v) @(w) v + w; h = g(2); r = h(3);", "r", "double 1x1 [5]"},
    {"if (1), r = 'a'; else r = 'b'; end", "r", "char 1x1 ['a']"},
    {"if 0, r = 1; elseif [], r = 2; elseif [1 1], r = 3; else, r = 4; end", "r", "double 1x1 [3]"},
    {"path = 'p'; name = 'n'; r = [path name];", "r", "char 1x2 ['pn']"},
    {"eval('r = 5;');", "r", "double 1x1 [5]"},
    {"eval('error(''x'')', 'r = 7;');", "r", "double 1x1 [7]"},
    {"r = feval('max', [1 5 2]);", "r", "double 1x1 [5]"},
    {"global G; G = 4; r = G;", "r", "double 1x1 [4]"},
    {"x = 5; clear x; r = exist('x');", "r", "double 1x1 [0]"},
    {"r = exist('sin');", "r", "double 1x1 [5]"},
    {"s = struct('a', 1); s = setfield(s, 'b', 2); r = fieldnames(s);", "r",
     "cell 2x1 {char 1x1 ['a'], char 1x1 ['b']}"},
    {"c = {1, 'a', [1 2]}; r = [c{[1 3]}];", "r", "double 1x3 [1 1 2]"},
    {"c = {3, 4}; r = max(c{:});", "r", "double 1x1 [4]"},
    {"x = 1; x(3) = 2;", "x", "double 1x3 [1 0 2]"},
    {"r = 0; if [], r = 1; end", "r", "double 1x1 [0]"},
    {"x = 1;   % comment with 'quote'\ny = x + 1; ...\n", "y", "double 1x1 [2]"},
    {"%{\nx = 1;\n%}\nx = 2;", "x", "double 1x1 [2]"},
    {"r = 1; r(end+1) = 2; r(end+1) = 3;", "r", "double 1x3 [1 2 3]"},
    {"m = eye(3); m(2, :) = [];", "m", "double 2x3 [1 0 0 0 0 1]"},
};

INSTANTIATE_TEST_SUITE_P(Table, Statements, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::to_string(info.index) + "_" + caseName(info.param.code); });

// ---- what unterminated statements display -----------------------------------------------------------

struct OutputCase {
    // Statements whose missing semicolon is the point of the row; rows that end in a semicolon
    // expect no output.
    const char* code;
    // The complete printed text including the final newline, or an empty string where nothing may
    // be printed.
    const char* expected;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.code; }

class Display : public HostTest, public ::testing::WithParamInterface<OutputCase> {};

// The fixture's out collects what the statements print. It is compared as a whole, so a stray
// blank line or a changed column width fails the row.
TEST_P(Display, PrintsExactly) {
    const OutputCase& p = GetParam();
    ASSERT_EQ(run(p.code), "") << p.code;
    EXPECT_EQ(out, p.expected) << p.code;
}

// A comma ends a statement but does not silence it, so x = NaN, y = -Inf prints both. A bare
// expression is shown as ans, whereas a bare variable keeps its own name. Scalars and text rows
// print on the line of the name; larger matrices start on the next line, and empty arrays show
// just their size.
const OutputCase kDisplay[] = {
    {"x = 5", "x = 5\n"},
    {"x = [1 2; 3 4]", "x =\n   1   2\n   3   4\n"},
    {"x = [1.5 -2]", "x =\n   1.5    -2\n"},
    {"x = 'abc'", "x = abc\n"},
    {"x = ['ab';'cd']", "x =\nab\ncd\n"},
    {"x = []", "x = [](0x0)\n"},
    {"x = 1:0", "x = [](1x0)\n"},
    {"x = 0.5", "x = 0.5\n"},
    {"x = 1/3", "x = 0.33333\n"},
    {"x = 1e10", "x = 10000000000\n"},
    {"x = NaN, y = -Inf", "x = NaN\ny = -Inf\n"},
    {"z = 1 + 2i", "z = 1+2i\n"},
    {"x = true", "x = 1\n"},
    {"x = int8(-5)", "x = -5\n"},
    {"s.a = 1", "s =\n  a = 1\n"},
    {"c = {1, 'a'}", "c =\n{\n  [1,1] = 1\n  [1,2] = a\n}\n"},
    {"f = @(x) x+1", "f = @(x) x+1\n"},
    {"1 + 1", "ans = 2\n"},
    {"x = 3; x", "x = 3\n"},
    {"x = 3; x;", ""},
    {"disp([1 2])", "   1   2\n"},
    {"disp('hi')", "hi\n"},
    {"disp hello", "hello\n"},
    {"disp 'two words'", "two words\n"},
    {"format long", ""},
    {"if (1), r = 'a', else r = 'b', end", "r = a\n"},
    {"if (0), r = 'a', else r = 'b', end", "r = b\n"},
    {"fprintf('%d\\n', 1:3)", "1\n2\n3\n"},
    {"fprintf('%s=%g\\n', 'v', 0.25)", "v=0.25\n"},
    {"[a, b] = deal(1, 2)", "a = 1\nb = 2\n"},
    {"x = 1 % trailing comment", "x = 1\n"},
    {"x = 'a%b'", "x = a%b\n"},
    {"% only a comment", ""},
    {"x = 1; x(2) = 5", "x =\n   1   5\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, Display, ::testing::ValuesIn(kDisplay),
                         [](const auto& info) { return std::to_string(info.index) + "_" + caseName(info.param.code); });

// ---- malformed input to exact error messages ------------------------------------------------------------

struct ErrorCase {
    // Text that must fail, either while it is parsed or while it is evaluated.
    const char* code;
    // The whole message as run returns it. Parse errors start with a line number; evaluation
    // errors in text run directly carry no location.
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.code; }

class Errors : public HostTest, public ::testing::WithParamInterface<ErrorCase> {};

// Since run returns an empty string on success, a row whose code wrongly succeeds fails here too.
TEST_P(Errors, RaiseExactMessage) {
    const ErrorCase& p = GetParam();
    EXPECT_EQ(run(p.code), p.message) << p.code;
}

const ErrorCase kErrors[] = {
    {"undefined_fn(1)", "Undefined function or variable 'undefined_fn'."},
    {"x = [1 2 3]; x(4)", "Index exceeds matrix dimensions."},
    {"x = [1 2 3]; x(0)", "Subscript indices must either be real positive integers or logicals."},
    {"x = [1 2 3]; x(1.5)", "Subscript indices must either be real positive integers or logicals."},
    {"[1 2] + [1 2 3]", "Matrix dimensions must agree."},
    {"[1 2] * [3 4]", "Inner matrix dimensions must agree."},
    {"[1 2; 3]", "Dimensions of arrays being concatenated are not consistent."},
    {"x = {1} + 1", "Undefined operator '+' for input arguments of type 'cell'."},
    {"s = 5; s.a", "Attempt to reference field of non-structure array."},
    {"s.a = 1; s.b", "Reference to non-existent field 'b'."},
    {"c = {1}; c{2}", "Index exceeds matrix dimensions."},
    {"x = 1; x{1}", "Cell contents reference from a non-cell array object."},
    {"f = @(a) a; f(1, 2)", "Too many input arguments."},
    {"q = 1; q(2, :) = [1 2];", "Subscripted assignment dimension mismatch."},
    {"x = [1 2 3]; x([1 2]) = [4 5 6];",
     "In an assignment A(I) = B, the number of elements in B and I must be the same."},
    {"error('Custom %d', 5)", "Custom 5"},
    {"error('plain %d')", "plain %d"},
    {"x = (1 + 2", "Parse error at line 1: Unexpected end of input: expected ')'."},
    {"x = 1 +* 2", "Parse error at line 1: Unexpected '*'."},
    {"x = 1 )", "Parse error at line 1: Unbalanced or unexpected ')'."},
    {"y = 'abc", "Parse error at line 1: String is not terminated properly."},
    {"x = 1;\nif x\n  y = 2;\n", "Parse error at line 4: Unexpected end of input: 'if' is missing its 'end'."},
    {"x = 1;\nend", "Parse error at line 2: Unexpected 'end'."},
    {"for = 3", "Parse error at line 1: Unexpected '='."},
    {"x = 2x", "Parse error at line 1: Unexpected text 'x' after a number."},
    {"3 = x", "Parse error at line 1: The left side of '=' is not a variable."},
    {"x = 1 $ 2", "Parse error at line 1: Unexpected character '$'."},
    {"a = 5; a hold", "'a' is a variable and cannot be used as a command."},
    {"x = 1; x(2).f = 3;", "Conversion to double from struct is not possible."},
    {"end + 1", "Parse error at line 1: Unexpected 'end'."},
};

INSTANTIATE_TEST_SUITE_P(Table, Errors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::to_string(info.index) + "_" + caseName(info.param.code); });

TEST_F(HostTest, DeepNestingIsAParseErrorNotAStackOverflow) {
    // The parentheses balance, so depth is the one reason this text can be refused.
    std::string code = "x = " + std::string(5000, '(') + "1" + std::string(5000, ')') + ";";
    EXPECT_EQ(run(code), "Parse error at line 1: The expression or block nesting is too deep.");
    std::string blocks;
    for (int i = 0; i < 3000; ++i) blocks += "if 1\n";
    EXPECT_EQ(run(blocks), "Parse error at line 100: The expression or block nesting is too deep.");
}

// Regression: a 200 000-term sum built a tree whose recursive destructors
// overflowed the native stack after the evaluator had refused it. Every chain
// the parser builds in a loop is measured and refused at the same limit.
TEST_F(HostTest, LongOperatorChainsAreRefusedAndTheInterpreterLives) {
    // The wording matches the evaluator's native stack error, with the parser's line prefix added
    // in front.
    const std::string refused =
        "Parse error at line 1: Maximum recursion depth reached: the interpreter's native stack is nearly exhausted.";
    // Returns first followed by n copies of link: chain("1", " + 1", 2) is 1 + 1 + 1. n must not
    // be negative, because the cast in reserve would turn it into a huge size.
    auto chain = [](const std::string& first, const std::string& link, int n) {
        std::string s = first;
        s.reserve(first.size() + link.size() * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) s += link;
        return s;
    };
    // Covers binary and short-circuit operators, the postfix transpose, indexing, field access and
    // brace access, then chains on the left of an assignment, inside brackets and in an anonymous
    // function body. s is never defined; that does not matter, as parsing fails before anything is
    // evaluated.
    const std::string chains[] = {
        "x = " + chain("1", " + 1", 200000),  "x = " + chain("1", "*1", 200000),
        "x = " + chain("1", "^1", 200000),    "x = " + chain("1", "<1", 200000),
        "x = " + chain("1", "&1", 200000),    "x = " + chain("1", "||1", 200000),
        "x = " + chain("1", "'", 200000),     "x = " + chain("s", "(1)", 200000),
        "x = " + chain("s", ".f", 200000),    "x = " + chain("s", "{1}", 200000),
        chain("s", ".f", 200000) + " = 1",    "x = [" + chain("1", " + 1", 200000) + "]",
        "x = @() " + chain("1", "-1", 200000),
    };
    // The same interpreter runs every chain, so each later run also shows that it survived the
    // earlier refusals. The message is cut to 12 characters to avoid printing a huge string on
    // failure.
    for (const std::string& code : chains) EXPECT_EQ(run(code), refused) << code.substr(0, 12);
    // Just under the limit, a chain evaluates (the tree is as high as its terms).
    ASSERT_EQ(run("x = " + chain("1", " + 1", 999) + ";"), "");
    // 999 links after the first 1 make 1000 terms, so the sum is 1000.
    EXPECT_EQ(describeVar("x"), "double 1x1 [1000]");
    // One more link gives 1001 terms and crosses the limit, which pins the boundary exactly.
    EXPECT_EQ(run("x = " + chain("1", " + 1", 1000) + ";"), refused);
}

// Regression: c = {c} repeated 200 000 times crashed when the cell was freed,
// copied or compared. The nesting stops at its limit with an error; what was
// built stays usable.
TEST_F(HostTest, NestingCellsWithoutEndStopsAtTheLimit) {
    // Both loops must stop with this same message, whether the levels are cells or structs.
    const std::string refused = "Cells and structs cannot be nested more than 1000 levels deep.";
    EXPECT_EQ(run("c = {}; for k = 1:200000, c = {c}; end"), refused);
    // The braces around s make struct store s itself as the value of field a, so each pass adds
    // one struct level.
    EXPECT_EQ(run("s = 1; for k = 1:200000, s = struct('a', {s}); end"), refused);
    // Uses the c left by the failed loop above. Assigning d{1} must not change c, the two isequal
    // calls walk the deep value, and clear frees it, so copy, compare and release are all
    // exercised.
    EXPECT_EQ(run("d = c; d{1} = 2; same = isequal(c, c) && ~isequal(c, d); clear c d s"), "");
    // True only if c equals itself and differs from the altered copy.
    EXPECT_EQ(describeVar("same"), "logical 1x1 [1]");
}

// Freeing a tree takes no native stack per level, whoever built it.
TEST(HostSyntaxTree, FreeingAMillionLevelTreeDoesNotRecurse) {
    // Built directly from nodes, without the parser, because the parser's limit would refuse a
    // tree this deep.
    auto root = std::make_unique<numora::Expr>(numora::ExprKind::Number, 1);
    for (int i = 0; i < 1000000; ++i) {
        // Alternates between the two ways a node owns children, the single pointer a and the args
        // list, so that freeing has to cope with both in one tree.
        auto up = std::make_unique<numora::Expr>(i % 2 ? numora::ExprKind::Unary : numora::ExprKind::Index, 1);
        if (i % 2) up->a = std::move(root);
        else up->args.push_back(std::move(root));
        // root was emptied by the move above, so this assignment frees nothing; the new parent
        // already owns the old tree.
        root = std::move(up);
    }
    // Releases the whole tree through its top node. A destructor that recursed per level would
    // exhaust the stack here and kill the process, so reaching the next line is the test.
    root.reset();
    SUCCEED();
}

// ---- errors in files carry the file and line -----------------------------------------------------------------

TEST_F(HostTest, FileErrorsNameTheInnermostFileAndLine) {
    // The files written below are found through this directory once it is on the interpreter's
    // path.
    std::string dir = tempDir();
    in.path.push_back(dir);
    writeFile("callee.n", "function r = callee(a)\n  r = a;\n\n  r = r + missing_v;\n");
    std::string script = writeFile("caller.n", "x = 1;\n% a comment\ny = callee(x);\n");
    EXPECT_FALSE(in.runFileReporting(script));
    EXPECT_EQ(err, "Error in callee.n at line 4: Undefined function or variable 'missing_v'.\n");

    // err accumulates, so it is cleared before each further run to keep the exact comparisons
    // independent.
    err.clear();
    std::string bad = writeFile("bad.n", "x = 1;\ny = (2;\n");
    EXPECT_FALSE(in.runFileReporting(bad));
    // A parse error carries its file and line inside the message, so the prefix is a plain Error:
    // and the location is not repeated.
    EXPECT_EQ(err, "Error: Parse error in bad.n at line 2: Expected ')' but found ';'.\n");

    err.clear();
    // This script also leaves b in the workspace with three elements. The command-line check at
    // the end relies on that: without b, b(9) would report an undefined variable instead of an
    // index error.
    std::string direct = writeFile("direct.n", "a = 1;\nb = [1 2 3];\nb(7)\n");
    EXPECT_FALSE(in.runFileReporting(direct));
    EXPECT_EQ(err, "Error in direct.n at line 3: Index exceeds matrix dimensions.\n");

    // Text run from the command line has no file: the message stands alone.
    err.clear();
    EXPECT_FALSE(in.runTextReporting("b(9)"));
    EXPECT_EQ(err, "Error: Index exceeds matrix dimensions.\n");
}

TEST_F(HostTest, CaughtErrorsLeaveNoStaleLocation) {
    std::string dir = tempDir();
    std::string f = writeFile("trier.n", "try\n  q = undefined_a;\ncatch\nend\n\nz = undefined_b;\n");
    EXPECT_FALSE(in.runFileReporting(f));
    EXPECT_EQ(err, "Error in trier.n at line 6: Undefined function or variable 'undefined_b'.\n");
}

// ---- functions, nargin/nargout, varargin, command syntax --------------------------------------------------------

TEST_F(HostTest, FunctionFilesOnThePath) {
    std::string dir = tempDir();
    in.path.push_back(dir);
    writeFile("twoout.n",
              "function [a, b] = twoout(x, y)\n"
              "% Returns the count of inputs and outputs.\n"
              "a = nargin;\n"
              "b = nargout;\n"
              "if nargin > 1, a = a + y; end\n");
    // These functions are closed with end, while the one in twoout.n is not; both styles must
    // load. helper is a local function of this file.
    writeFile("withlocal.n",
              "function r = withlocal(v)\n"
              "  r = helper(v) * 2;\n"
              "end\n"
              "function r = helper(v)\n"
              "  r = v + 1;\n"
              "end\n");
    // The single end closes the for loop. varargout grows by one cell per input, so the number of
    // outputs available equals the number of inputs.
    writeFile("spread.n",
              "function varargout = spread(varargin)\n"
              "for k = 1:nargin, varargout{k} = varargin{k} * 10; end\n");
    writeFile("early.n", "function r = early()\nr = 1;\nreturn\nr = 2;\n");
    // twoout sees two inputs and adds y, so p is 2 + 7 = 9, and q is the two outputs requested.
    // withlocal gives (3 + 1) * 2 = 8. early returns before r = 2 is reached.
    ASSERT_EQ(run("[p, q] = twoout(5, 7); u = withlocal(3); [s1, s2] = spread(1, 2); e = early();"), "");
    EXPECT_EQ(describeVar("p"), "double 1x1 [9]");
    EXPECT_EQ(describeVar("q"), "double 1x1 [2]");
    EXPECT_EQ(describeVar("u"), "double 1x1 [8]");
    EXPECT_EQ(describeVar("s2"), "double 1x1 [20]");
    EXPECT_EQ(describeVar("e"), "double 1x1 [1]");
    // The function declares two outputs, so asking for a third is an error.
    EXPECT_EQ(run("[a, b, c] = twoout(1);"), "Too many output arguments.");
    // helper stays private to withlocal.n even though that file has already been loaded and
    // called.
    EXPECT_EQ(run("helper(1)"), "Undefined function or variable 'helper'.");
}

TEST_F(HostTest, CommandSyntaxPassesWordsAsText) {
    std::string dir = tempDir();
    in.path.push_back(dir);
    // Storing the arguments in a global lets the test look at them after the call has returned.
    writeFile("hold.n", "function hold(varargin)\nglobal HOLDARGS\nHOLDARGS = varargin;\n");
    // r1 is taken before the second hold overwrites the global. The quoted 'x y' arrives as one
    // word without its quotes, and the comma ends the command, so r2 = HOLDARGS runs as a separate
    // statement.
    ASSERT_EQ(run("hold on\nglobal HOLDARGS\nr1 = HOLDARGS;\nhold all 'x y', r2 = HOLDARGS;"), "");
    EXPECT_EQ(describeVar("r1"), "cell 1x1 {char 1x2 ['on']}");
    EXPECT_EQ(describeVar("r2"), "cell 1x2 {char 1x3 ['all'], char 1x3 ['x y']}");
}

// ---- the native-depth guard --------------------------------------------------------------------------------------

TEST_F(HostTest, RunawayRecursionRaisesInsteadOfOverflowing) {
    // Start-up sets the recursion limit to the largest int: only the native guard stops this.
    inSetMaxFrameCount(2147483647);
    std::string dir = tempDir();
    in.path.push_back(dir);
    // There is no base case, so the calls continue until something stops them.
    writeFile("deep.n", "function r = deep(n)\n  r = deep(n + 1);\n");
    std::string m = run("deep(1)");
    EXPECT_EQ(m, "Maximum recursion depth reached: the interpreter's native stack is nearly exhausted.");
    // The interpreter is still usable and the stack is unwound.
    EXPECT_EQ(in.callDepth(), 0);
    EXPECT_EQ(run("ok = 1;"), "");
}

TEST_F(HostTest, TheRecursionLimitStopsDeepCalls) {
    // Low enough to trip long before the native stack guard, so the message tested is the one for
    // the configured limit.
    inSetMaxFrameCount(50);
    std::string dir = tempDir();
    in.path.push_back(dir);
    writeFile("deep.n", "function r = deep(n)\n  r = deep(n + 1);\n");
    writeFile("fine.n", "function r = fine(n)\n  if n > 0, r = fine(n - 1) + 1; else r = 0; end\n");
    EXPECT_EQ(run("deep(1)"), "Maximum recursion limit of 50 reached.");
    // n runs from 40 down to 0, which is 41 nested calls and under the limit of 50. It also shows
    // that calls work again after the failure above.
    EXPECT_EQ(run("r = fine(40);"), "");
    // The innermost call returns 0 and each of the 40 above it adds 1.
    EXPECT_EQ(describeVar("r"), "double 1x1 [40]");
}

// ---- the parse cache -----------------------------------------------------------------------------------------------

TEST_F(HostTest, FilesAndTextsAreParsedOnce) {
    std::string dir = tempDir();
    in.path.push_back(dir);
    writeFile("once.n", "function r = once()\nr = 1;\n");
    ASSERT_EQ(run("a = once();"), "");
    // Taken after the first run, when both the command text and once.n have been parsed.
    size_t n = in.parseCount();
    ASSERT_EQ(run("a = once();"), "");
    EXPECT_EQ(in.parseCount(), n) << "neither the text nor the file is parsed again";
    ASSERT_EQ(run("b = once();"), "");
    EXPECT_EQ(in.parseCount(), n + 1) << "only the new text is parsed, not the file";
    // The new body differs from the old one in length as well as in content.
    writeFile("once.n", "function r = once()\nr = 22;\n");
    ASSERT_EQ(run("a = once();"), "");
    // One parse was for the text b = once(); and one is for the rewritten file. The text a =
    // once(); is still cached and adds none.
    EXPECT_EQ(in.parseCount(), n + 2) << "a changed file is parsed again";
    // Confirms that the new body was actually run, not just parsed.
    EXPECT_EQ(describeVar("a"), "double 1x1 [22]");
}

// ---- temporaries are freed with their statement --------------------------------------------------------------------

TEST_F(HostTest, StatementsLeaveNoTemporaries) {
    // x is created before the count is taken and is never cleared, so it is part of the baseline.
    ASSERT_EQ(run("x = 1;"), "");
    size_t before = nxGetLiveArrayCount();
    // Each pass creates intermediate matrices, a cell and a struct field, and replaces the
    // previous values of y, z and s.f, so anything not released would add up over 50 passes.
    ASSERT_EQ(run("for k = 1:50, y = [k k+1; 2 3] * 2; z = {y, 'a'}; s.f = z; end"), "");
    // Named variables are legitimately alive, so they are removed first; whatever exceeds the
    // baseline after that is a leftover temporary.
    ASSERT_EQ(run("clear y z s k"), "");
    EXPECT_EQ(nxGetLiveArrayCount(), before);
    // The error path: the first pass raises before w is assigned, so k is the one new variable to
    // clear. Temporaries of the interrupted statement must be gone as well.
    EXPECT_NE(run("for k = 1:5, w = undefined_z(k); end"), "");
    ASSERT_EQ(run("clear k"), "");
    EXPECT_EQ(nxGetLiveArrayCount(), before);
}

}  // namespace
