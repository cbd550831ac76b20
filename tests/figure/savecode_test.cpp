// Saving a tree of objects as generated code: the file layout against a
// fixture, the value literals and the data file, the file names, trees with
// objects left out, write callbacks, errors in the middle of a save and the
// state the next save starts from, the FIG-file set and the short printed form.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figure/saved_figures.h"
#include "figure/savecode.h"
#include "include/tqpx_savecode.h"
#include "objects_builtins/builtins_support.h"
#include "platform/nmf.h"
#include "platform/sv.h"
#include "temp_dir.h"

using namespace bitest;

namespace {

// Drives the code generator through real object trees and compares the text and data files it
// leaves on disk. Most tests follow one path: the fixture builds a figure, numo_gs_write saves it
// under a temporary folder, and helpers cut the statements out of the .n file and list the
// variables of the .nmf file. Values that have no inline literal go to the data file as nmf0, nmf1
// and so on, and objects are named h0, h1 by depth in the tree. The save state behind
// gsSaveState() is shared by the whole process, so tests that touch it directly put a default
// state back afterwards.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Follows symbolic links and answers true for folders as well as files, since it asks only whether
// stat succeeds.
bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Open file descriptors of the process: a save that ends must leave none open.
int openDescriptors()
{
    // The count includes the entries "." and ".." and the descriptor opendir itself uses, so the
    // number is good only for comparing two calls. Where /proc cannot be read both calls give 0
    // and the comparison says nothing.
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
}

// The statements of a generated file: the lines after the load line's two
// line breaks, up to the closing line.
std::string statementsOf(const std::string& text)
{
    // This must match the generator's load line character for character: 72 characters and then
    // two line breaks.
    const std::string load = "if (exist(nmfname,'file')), load(nmfname), else load([name '.nmf']), end\n\n";
    // A save that needs no data file overwrites the load line with as many spaces, here size() - 2
    // = 72, and leaves the two line breaks alone. The blank form therefore has the same length as
    // the load line.
    const std::string blank = std::string(load.size() - 2, ' ') + "\n\n";
    size_t at = text.find(load);
    size_t len = load.size();
    // The real load line is tried first and the blanked one second. The texts in parentheses stand
    // in for a result, so a malformed file shows up as a readable mismatch in the calling test.
    if (at == std::string::npos) {
        at = text.find(blank);
        len = blank.size();
    }
    if (at == std::string::npos)
        return "(no load line)";
    // Searches from the end, so that the last closing line bounds the statements even if a saved
    // text were to contain the same words.
    const size_t end = text.rfind("if nargout > 0, fig = h0; end\n");
    return end == std::string::npos ? "(no closing line)" : text.substr(at + len, end - at - len);
}

// The variables of a data file, by name, in order.
std::vector<std::pair<std::string, nxArray*>> readDataFile(const std::string& path)
{
    // A file that cannot be opened gives an empty list, the same as a file without variables;
    // callers tell them apart by checking the expected size. The file is closed before the arrays
    // are used.
    std::vector<std::pair<std::string, nxArray*>> vars;
    nmfFile* f = nmfOpen(path.c_str(), "r");
    if (!f)
        return vars;
    while (nxArray* a = nmfGetNextArray(f))
        vars.emplace_back(nxGetName(a), a);
    nmfClose(f);
    return vars;
}

// Fills in storage order, which is column by column: matrix(2, 2) has the columns (0, 1) and (2,
// 3), and matrix(1, 6, 1) is the row 1 to 6. With more than one row, matrix(2, 2) has no inline
// form, so the tests use it to force a data file.
nxArray* matrix(size_t rows, size_t cols, double start = 0)
{
    nxArray* a = nxCreateDoubleMatrix(rows, cols);
    for (size_t i = 0; i < rows * cols; ++i)
        nxGetPr(a)[i] = start + static_cast<double>(i);
    return a;
}

// Sizes only, no text: used where the number of rows or columns decides the outcome.
nxArray* charMatrix(size_t rows, size_t cols)
{
    const size_t dims[2] = {rows, cols};
    return nxCreateCharArray(2, dims);
}

// A char array from UTF-16 rows of equal length.
nxArray* chars(const std::vector<std::u16string>& rows)
{
    // The width comes from the first row alone, so a shorter later row would be read past its end.
    // No rows gives a 0-by-0 array.
    const size_t m = rows.size(), n = m ? rows[0].size() : 0;
    nxArray* a = charMatrix(m, n);
    // Characters are stored by column, hence k * m + r: the rows "ab" and "cd" with m = 2 are laid
    // out as a, c, b, d.
    for (size_t r = 0; r < m; ++r)
        for (size_t k = 0; k < n; ++k)
            nxGetChars(a)[k * m + r] = rows[r][k];
    return a;
}

// Each test gets its own object system and temporary folder. Tests don't destroy the arrays they
// create; the array list context opened in SetUp brackets them.
class SaveAsCode : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context is entered before the object system starts and left after it ends, so arrays
        // made during start-up and shutdown fall inside it too. TearDown must keep the reverse
        // order.
        nxEnterNewArrayListContext();
        bitest::setUp();
    }
    void TearDown() override
    {
        // The hook is a process-wide setting, so it is cleared before objects are torn down and
        // cannot carry over into the next test.
        doomHook() = nullptr;
        pxTerminate();
        nxExitArrayListContext();
    }

    // Goes through the public figure function with name and value pairs, so creation takes the
    // same path as a user's call, and then turns the returned handle back into the object pointer
    // the save functions take.
    GObject* figure(std::vector<nxArray*> pairs = {})
    {
        Call c(pxFigure, 1, std::move(pairs));
        return handle2pointer(nxGetScalar(c.out()));
    }
    // Sets through the public function rather than by writing fields, so side effects of a set
    // happen as well, such as XLimMode turning manual when XLim is given.
    void set(GObject* o, const char* name, nxArray* value) { Call c(pxSet, 0, {hrow({o}), str(name), value}); }

    // Saves under the temporary folder; answers the code file's text.
    std::string save(GObject* o, const std::string& name)
    {
        // The name is passed without an extension and ".n" is added for reading, so it has to be
        // one the generator leaves unchanged. A dot in it would become an underscore and the read
        // would find no file and answer an empty text.
        numo_gs_write(o, dir.file(name).c_str());
        return readFile(dir.file(name + ".n"));
    }

    TempDir dir{"savecode"};
};

// ---- the layout ---------------------------------------------------------------------------------

TEST_F(SaveAsCode, FigureWithOneAxesMatchesTheFixtureByteForByte)
{
    GObject* f = figure({str("Color"), row({1, 0, 0}), str("Name"), str("inline")});
    // The axes is created bare and attached by hand, without going through the axes function and
    // its arguments.
    GObject* axes = goBareCreate(AXES_object);
    goSetParent(axes, f);
    const std::string text = save(f, "inlinefig");
    EXPECT_EQ(text, readFile(TQPX_SOURCE_DIR "/tests/host/fixtures/inlinefig.n"));
    // The 72 spaces are the length of the load line; a different count would mean that text after
    // it had moved.
    EXPECT_NE(text.find("\n\n" + std::string(72, ' ') + "\n\nh0 = figure("), std::string::npos)
        << "the load line is blanked in place, its line breaks kept";
    EXPECT_FALSE(exists(dir.file("inlinefig.nmf"))) << "nothing needed the data file";
}

TEST_F(SaveAsCode, UnchangedFigureIsABareStatement)
{
    const std::string text = save(figure(), "plain");
    // rfind with position 0 can match only at the very start, so comparing with 0 is a "starts
    // with" test. The same idiom recurs below.
    EXPECT_EQ(text.rfind("function fig = plain()\n", 0), 0u);
    EXPECT_EQ(statementsOf(text), "h0 = figure;\n");
    EXPECT_FALSE(exists(dir.file("plain.nmf")));
}

TEST_F(SaveAsCode, DataFileValuesKeepTheLoadLine)
{
    GObject* f = figure();
    set(f, "UserData", matrix(2, 2));
    const std::string text = save(f, "withdata");
    EXPECT_NE(text.find("\n\nif (exist(nmfname,'file')), load(nmfname), else load([name '.nmf']), end\n\nh0 = "),
              std::string::npos);
    // The statement refers to the variable by name, and the checks that follow make sure that the
    // data file holds exactly that variable with the same content.
    EXPECT_EQ(statementsOf(text), "h0 = figure('UserData',nmf0);\n");
    auto vars = readDataFile(dir.file("withdata.nmf"));
    ASSERT_EQ(vars.size(), 1u);
    EXPECT_EQ(vars[0].first, "nmf0");
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(vars[0].second, matrix(2, 2), 0));
}

// Pairs: Units first, then the class table's order, then the defaults stored
// on the object, each after ", ...\n\t".
TEST_F(SaveAsCode, PairsComeUnitsFirstThenTableOrderThenDefaults)
{
    // Name and Tag are given before Units, so Units at the front of the statement comes from the
    // writer's order and not from the order of setting.
    GObject* f = figure({str("Name"), str("n"), str("Tag"), str("t")});
    set(f, "Units", str("normalized"));
    set(f, "DefaultTextTag", str("label"));
    const std::string statement = statementsOf(save(f, "order"));
    // Position follows Units into normalized units, in its place in the table.
    EXPECT_EQ(statement.rfind("h0 = figure('Units','normalized', ...\n\t'Name','n', ...\n\t'Position',[", 0), 0u)
        << statement;
    // The numbers of the normalized Position are left unchecked: the test compares the text before
    // the opening bracket and the text after the closing one. The default is set as DefaultTextTag
    // but written with the class name in lower case.
    const std::string tail = "], ...\n\t'Tag','t', ...\n\t'DefaulttextTag','label');\n";
    ASSERT_GE(statement.size(), tail.size());
    EXPECT_EQ(statement.substr(statement.size() - tail.size()), tail) << statement;
}

// ---- value literals -----------------------------------------------------------------------------

TEST_F(SaveAsCode, ValueLiteralsAndDataFileVariablesInTheOrderMet)
{
    struct Row {
        const char* what;
        nxArray* value;
        const char* written;   // after "'V',"
    };
    // The literal is split before b because b is a hexadecimal digit and would otherwise be read
    // as part of the escape. The high surrogate has no partner, so it has no UTF-8 form and the
    // text must go to the data file.
    nxArray* lonely = chars({u"a\xD800" "b"});
    // The order of the rows matters: each value without a literal takes the next number, so 1-by-7
    // is nmf0 and 2-by-2 is nmf1, and a row inserted between them shifts every later name. Rows
    // come in pairs around the limits: 6 elements stay inline and 7 do not, 79 columns stay inline
    // and 80 do not. A null literal marks the one whose long text is built in the loop.
    const Row rows[] = {
        {"pi", nxCreateDoubleScalar(M_PI), "3.141592653589793"},
        {"a row with a negative element", row({1, -2}), "[1 -2]"},
        {"NaN", nxCreateDoubleScalar(NAN), "NaN"},
        {"-Inf", nxCreateDoubleScalar(-INFINITY), "-Inf"},
        {"non-finite among finite", row({INFINITY, 0.5, NAN}), "[Inf 0.5 NaN]"},
        {"1-by-6 is the widest inline row", matrix(1, 6, 1), "[1 2 3 4 5 6]"},
        {"1-by-7", matrix(1, 7, 1), "nmf0"},
        {"2-by-2", matrix(2, 2), "nmf1"},
        {"a line feed", nxCreateString("a\nb"), "nmf2"},
        {"two rows", chars({u"ab", u"cd"}), "['ab';'cd']"},
        {"a quote", nxCreateString("t's"), "'t''s'"},
        {"11 rows", charMatrix(11, 1), "nmf3"},
        {"80 columns", chars({std::u16string(80, u'x')}), "nmf4"},
        {"79 columns", chars({std::u16string(79, u'x')}), nullptr},
        {"a character 0", chars({std::u16string(u"a\0b", 3)}), "['a',0,'b']"},
        {"a character 0 in two rows", chars({std::u16string(u"a\0b", 3), u"cde"}), "['a',0,'b';'cde']"},
        {"empty double", nxCreateDoubleMatrix(0, 0), "[]"},
        {"1-by-0 double", nxCreateDoubleMatrix(1, 0), "[]"},
        {"empty char", nxCreateString(""), "''"},
        {"3-by-0 char", charMatrix(3, 0), "''"},
        {"a carriage return", nxCreateString("a\rb"), "nmf5"},
        {"needs 17 digits", nxCreateDoubleScalar(1.1338766440125325), "nmf6"},
        {"logical", nxCreateLogicalScalar(true), "nmf7"},
        {"int32", nxCreateNumericMatrix(1, 1, nxINT32_CLASS, nxREAL), "nmf8"},
        {"complex", nxCreateNumericMatrix(1, 1, nxDOUBLE_CLASS, nxCOMPLEX), "nmf9"},
        {"cell", nxCreateCellMatrix(1, 1), "nmf10"},
        {"U+0127 is two bytes, no quote", chars({u"\u0127"}), "'\xC4\xA7'"},
        {"U+010A is two bytes, no line feed", chars({u"\u010A"}), "'\xC4\x8A'"},
        {"accents and CJK", nxCreateString("\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD"), "'\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD'"},
        {"a surrogate pair", chars({u"\U0001F600"}), "'\xF0\x9F\x98\x80'"},
        {"a lone surrogate", lonely, "nmf11"},
    };
    std::string expected, stored;
    FILE* file = std::fopen(dir.file("values.txt").c_str(), "w+");
    ASSERT_NE(file, nullptr);
    // gs_write_prop is called outside a save here, so the test supplies the state a save would: a
    // zero counter, no open data file and the name to open when the first value needs it.
    gsSaveState() = SaveCodeState{};
    gsSaveState().dataFileName = dir.file("values.nmf");
    for (const Row& r : rows) {
        gs_write_prop(file, "V", r.value);
        std::fputc('\n', file);
        std::string literal = r.written ? r.written : "'" + std::string(79, 'x') + "'";
        expected += "'V'," + literal + "\n";
    }
    // Closing completes the data file before it is read back. The state is then reset so that no
    // later save finds the closed file in it; the text file is likewise closed before reading,
    // since its output is buffered.
    nmfClose(gsSaveState().dataFile);
    gsSaveState() = SaveCodeState{};
    std::fclose(file);
    const std::string text = readFile(dir.file("values.txt"));
    std::istringstream got(text), want(expected);
    // Comparing line by line lets a failure name its row. It works because no inline literal
    // contains a line break: the text with a line feed is one of those sent to the data file.
    for (const Row& r : rows) {
        std::string g, w;
        std::getline(got, g);
        std::getline(want, w);
        EXPECT_EQ(g, w) << r.what;
    }
    // The stored values read back exactly, under their names.
    auto vars = readDataFile(dir.file("values.nmf"));
    // Picks the rows whose expected literal is a variable name, in table order, which is also the
    // order in which they were written to the file.
    std::vector<const Row*> storedRows;
    for (const Row& r : rows)
        if (r.written && std::string(r.written).rfind("nmf", 0) == 0)
            storedRows.push_back(&r);
    ASSERT_EQ(vars.size(), storedRows.size());
    for (size_t i = 0; i < vars.size(); ++i) {
        EXPECT_EQ(vars[i].first, storedRows[i]->written);
        EXPECT_TRUE(nxAreMatricesEqualNanOptional(vars[i].second, storedRows[i]->value, 1)) << storedRows[i]->what;
    }
}

TEST_F(SaveAsCode, NumbersThatSurvivePrintingStayInline)
{
    struct Row {
        double x;
        bool needsVariable;
    };
    // A number stays inline if its 16 digits read back as the same double. 0.1 prints as 0.1 and
    // survives, while 1.1338766440125325 has 17 digits and comes back as a neighbour. NaN differs
    // from itself under comparison but still needs no variable, because it has a literal of its
    // own, as Inf has.
    const Row rows[] = {{0.1, false}, {1e308, false}, {-0.0, false}, {5e-324, false},
                        {1.1338766440125325, true}, {NAN, false}, {INFINITY, false}};
    for (const Row& r : rows) {
        nxArray* a = nxCreateDoubleScalar(r.x);
        EXPECT_EQ(gs_needs_var(a, "%.16g"), r.needsVariable) << r.x;
    }
}

// ---- names --------------------------------------------------------------------------------------

TEST_F(SaveAsCode, NamesAreCleanedInPlace)
{
    struct Row {
        const char* given;
        const char* cleaned;
        const char* base;
    };
    // A final ".n" in either case is dropped, repeatedly, so "x.n.n" becomes "x"; ".nn" is not
    // that extension and only loses its dot. The other dots of the file name become underscores,
    // while dots in folders before a slash stay, or the path would lead elsewhere. The base name
    // starts after the last slash or backslash.
    const Row rows[] = {
        {"my.fig.n", "my_fig", "my_fig"},
        {"my.fig.N", "my_fig", "my_fig"},
        {"x.nn", "x_nn", "x_nn"},
        {"x.n.n", "x", "x"},
        {"/home/u/.cache/a.b", "/home/u/.cache/a_b", "a_b"},
        {"a\\b.c.n", "a\\b_c", "b_c"},
        {"d.e/f\\g.h", "d.e/f\\g_h", "g_h"},
        {"plain", "plain", "plain"},
    };
    for (const Row& r : rows) {
        std::string s = r.given;
        gs_fix_nfile_name(s.data());
        // The function shortens the text inside the buffer by moving its terminator, which the
        // string's own size doesn't notice. Without the resize the comparison would include the
        // leftover characters.
        s.resize(std::strlen(s.c_str()));
        EXPECT_EQ(s, r.cleaned) << r.given;
        EXPECT_STREQ(gs_base_name(s.c_str()), r.base) << r.given;
    }
}

TEST_F(SaveAsCode, FileNamesAndFunctionName)
{
    // The folder has a dot in its name and must exist under exactly that name: if the folder part
    // were cleaned too, the save would look for "a_b" and fail.
    ASSERT_EQ(::mkdir(dir.file("a.b").c_str(), 0700), 0);
    struct Row {
        std::string given;    // under the temporary folder
        std::string written;  // the code file, under the temporary folder
        std::string function;
    };
    // In the last row the backslash is an ordinary character for the file system, so the file is
    // called "a\b_c.n" in the temporary folder, yet the function name starts after the backslash.
    const Row rows[] = {
        {"my.fig.n", "my_fig", "my_fig"},
        {"a.b/my.fig", "a.b/my_fig", "my_fig"},
        {"a\\b.c.n", "a\\b_c", "b_c"},
    };
    for (const Row& r : rows) {
        GObject* f = figure();
        set(f, "UserData", matrix(2, 2));
        numo_gs_write(f, dir.file(r.given).c_str());
        const std::string text = readFile(dir.file(r.written + ".n"));
        EXPECT_EQ(text.rfind("function fig = " + r.function + "()\n", 0), 0u) << r.given;
        EXPECT_TRUE(exists(dir.file(r.written + ".nmf"))) << r.given;
    }
    // Without a name: no_name in the current folder.
    char here[4096];
    // The current folder belongs to the whole process, so it is remembered here and restored right
    // after the save, before the checks.
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    GObject* f = figure();
    set(f, "UserData", matrix(2, 2));
    numo_gs_write(f, nullptr);
    ASSERT_EQ(::chdir(here), 0);
    EXPECT_EQ(readFile(dir.file("no_name.n")).rfind("function fig = no_name()\n", 0), 0u);
    EXPECT_TRUE(exists(dir.file("no_name.nmf")));
}

// ---- trees --------------------------------------------------------------------------------------

TEST_F(SaveAsCode, SerializableOffLeavesTheObjectAndItsSubtreeOut)
{
    // f: a (b (c)), hidden (x), d: children are written the oldest first.
    GObject* f = figure();
    // The expected text shows that hN stands for depth, not for a count of objects: d is written
    // as h1 again once the subtree of a is finished. x carries a label of its own and is
    // serializable, but is left out because its parent is.
    GObject* a = makeGizmo(f);
    GObject* hidden = makeGizmo(f);
    GObject* d = makeGizmo(f);
    GObject* b = makeGizmo(a);
    GObject* c = makeGizmo(b);
    GObject* x = makeGizmo(hidden);
    set(a, "Label", str("a"));
    set(b, "Label", str("b"));
    set(c, "Label", str("c"));
    set(d, "Label", str("d"));
    set(x, "Label", str("x"));
    set(hidden, "Serializable", str("off"));
    EXPECT_EQ(statementsOf(save(f, "tree")),
              "h0 = figure;\n"
              "h1 = gizmo('Parent',h0, ...\n\t'Label','a');\n"
              "h2 = gizmo('Parent',h1, ...\n\t'Label','b');\n"
              "h3 = gizmo('Parent',h2, ...\n\t'Label','c');\n"
              "h1 = gizmo('Parent',h0, ...\n\t'Label','d');\n");
}

// For an axes only the properties it reports as set by hand are written: a
// limit set by hand, not one the axes would choose itself. CameraUpVector is
// not among the values the axes reports as computed, so its computed value is
// written too.
TEST_F(SaveAsCode, AxesWriteWhatWasSetByHand)
{
    GObject* f = figure();
    // Only XLim is passed, yet XLimMode is expected in the statement: setting a limit turns its
    // mode manual. Setting the mode back to auto further down removes both from the output.
    Call made(pxAxes, 1, {str("Parent"), hrow({f}), str("XLim"), row({0, 5}), str("Tag"), str("a")});
    GObject* axes = handle2pointer(nxGetScalar(made.out()));
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(statementsOf(save(f, "axesmanual")),
              "h0 = figure;\n"
              "h1 = axes('Parent',h0, ...\n\t'CameraUpVector',[0 1 0], ...\n\t'Tag','a', ...\n\t'XLim',[0 5], ...\n\t'XLimMode','manual');\n");
    set(axes, "XLimMode", str("auto"));
    EXPECT_EQ(statementsOf(save(f, "axesauto")),
              "h0 = figure;\nh1 = axes('Parent',h0, ...\n\t'CameraUpVector',[0 1 0], ...\n\t'Tag','a');\n");
}

// A write callback is a plain function pointer without user data, so its calls are recorded in
// static storage. The list outlives a test and must be cleared before use.
struct CallbackLog {
    static std::vector<std::string>& calls()
    {
        static std::vector<std::string> c;
        return c;
    }
};

// Receives the object, the name of its variable in the generated code and the open code file; what
// it prints lands at the current position in that file.
void appendStatement(GObject* object, const char* variable, FILE* file)
{
    CallbackLog::calls().push_back(std::string(variable) + " " + utGetClassName(object->header.classNumber));
    std::fprintf(file, "set(%s, 'Tag', 'after');\n", variable);
}

TEST_F(SaveAsCode, WriteCallbackAppendsAfterTheObjectsStatement)
{
    CallbackLog::calls().clear();
    GObject* f = figure();
    GObject* g = makeGizmo(f);
    makeGizmo(g);
    // The callback is set on the outer gizmo only. Its line has to appear before the child's
    // statement, and the log must hold one call, which shows that children don't inherit it.
    sgo_WriteCallback(g, appendStatement);
    EXPECT_EQ(statementsOf(save(f, "callback")),
              "h0 = figure;\n"
              "h1 = gizmo('Parent',h0);\n"
              "set(h1, 'Tag', 'after');\n"
              "h2 = gizmo('Parent',h1);\n");
    EXPECT_EQ(CallbackLog::calls(), std::vector<std::string>{"h1 gizmo"});
}

// A save started from inside another (here by a write callback) leaves the
// outer save's depth, counter and data file as they were.
TEST_F(SaveAsCode, NestedSaveGivesTheOuterStateBack)
{
    // The callback below must convert to a plain function pointer, so its lambda can't capture
    // anything; static variables are the way to hand it the folder and the second figure. Both
    // pointers are valid only during this test.
    static TempDir* folder = nullptr;
    static GObject* other = nullptr;
    folder = &dir;
    GObject* f = figure();
    set(f, "UserData", matrix(2, 2));
    other = figure();
    set(other, "UserData", matrix(3, 3));
    GObject* g = makeGizmo(f);
    set(g, "Label", str("g"));
    GObject* k = makeGizmo(g);
    set(k, "UserData", row({1, 2, 3, 4, 5, 6, 7}));
    // The inner save runs between the statements of g and k, while the outer data file already
    // holds nmf0. k must then still be h2 and its data nmf1, in outer.nmf; the inner save counts
    // from h0 and nmf0 in its own file.
    sgo_WriteCallback(g, [](GObject*, const char*, FILE*) { numo_gs_write(other, folder->file("inner").c_str()); });
    EXPECT_EQ(statementsOf(save(f, "outer")),
              "h0 = figure('UserData',nmf0);\n"
              "h1 = gizmo('Parent',h0, ...\n\t'Label','g');\n"
              "h2 = gizmo('Parent',h1, ...\n\t'UserData',nmf1);\n");
    EXPECT_EQ(readDataFile(dir.file("outer.nmf")).size(), 2u);
    EXPECT_EQ(statementsOf(readFile(dir.file("inner.n"))), "h0 = figure('UserData',nmf0);\n");
    EXPECT_EQ(readDataFile(dir.file("inner.nmf")).size(), 1u);
}

// ---- errors -------------------------------------------------------------------------------------

// A class of the tests kept out of the framework, so that its getter runs
// directly: "brittle", with one saved real, Fragile, whose getter raises
// while fragileFails is set.
bool fragileFails = false;
// Raising leaves the getter at once, in the middle of the save. The normal answer, 1, equals the
// factory value, so a successful save writes the object without the property.
double getFragile(GObject*, const PropRecord*)
{
    if (fragileFails)
        nxErrMsgTxt("Fragile getter failed");
    return 1;
}
void setFragile(GObject*, double, const PropRecord*) {}

// The class is registered on the first call, guarded by the number still being -1; the records,
// the table and the functions are static so that later objects share them. The count of 1 given to
// the table and to the object must match the size of records.
GObject* makeBrittle(GObject* parent)
{
    static PropRecord records[1];
    static ClassPropTable table{};
    static int32_t number = -1;
    static GOClassFcns* fcns = nullptr;
    if (number < 0) {
        records[0] = PropRecord{.name = "Fragile", .get = getFragile, .getConvert = RealProp_to_Matrix,
                                .set = setFragile, .setConvert = Matrix_to_RealProp, .flags = propALL,
                                .dataType = pdtReal, .factoryDouble = 1};
        number = utRegisterObjectClass("brittle", GObject_class, nullptr);
        goBuildClassPropertyTable(records, 1, &table);
        fcns = newClassFcnTable();
    }
    GObject* o = newGObject();
    goSetClassAndInterface(o, number);
    sgo_classfcns(o, fcns);
    sgo_classprops(o, records);
    sgo_classpropcount(o, 1);
    goAttachClassTable(o, &table);
    // The parent is set before the object is activated, so it is in the tree by the time it
    // becomes live.
    oxiSetParent(o->oxi, parent->oxi);
    oxiActivate(o->oxi);
    return o;
}

TEST_F(SaveAsCode, GetterErrorPropagatesAndTheNextSaveStartsFresh)
{
    GObject* f = figure();
    set(f, "UserData", matrix(2, 2));   // opens the data file before the error
    GObject* g = makeGizmo(f);
    makeBrittle(g);
    // A successful save first: it proves that the class can be written at all, so the error below
    // comes from the flag alone.
    EXPECT_EQ(statementsOf(save(f, "whole")),
              "h0 = figure('UserData',nmf0);\nh1 = gizmo('Parent',h0);\nh2 = brittle('Parent',h1);\n");
    fragileFails = true;
    const int before = openDescriptors();
    EXPECT_EQ(errorOf([&] { numo_gs_write(f, dir.file("broken").c_str()); }), "Fragile getter failed");
    // The flag is global and is cleared before the checks, so later reads of the brittle object
    // don't raise.
    fragileFails = false;
    EXPECT_EQ(openDescriptors(), before) << "both files are closed";
    EXPECT_EQ(readDataFile(dir.file("broken.nmf")).size(), 1u) << "written so far, and readable";
    EXPECT_NE(readFile(dir.file("broken.n")).find("h2 = brittle('Parent',h1"), std::string::npos)
        << "the code file is left as written so far";

    // Starts from the state the failed save left behind. A counter not reset would give nmf1 here,
    // and a data file not forgotten would add a second variable to broken.nmf.
    GObject* next = figure();
    set(next, "UserData", row({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(statementsOf(save(next, "next")), "h0 = figure('UserData',nmf0);\n");
    auto vars = readDataFile(dir.file("next.nmf"));
    ASSERT_EQ(vars.size(), 1u);
    EXPECT_EQ(vars[0].first, "nmf0");
    EXPECT_EQ(readDataFile(dir.file("broken.nmf")).size(), 1u) << "the old data file is not written into";
}

TEST_F(SaveAsCode, FunctionHandleEndsTheSaveWithTheWriteError)
{
    GObject* f = figure();
    // The operations must outlive the array that points to them, hence static. Beyond the class
    // name they are null, so the item offers nothing that could be written as a value.
    static const nxItemOps ops = {"function_handle", nullptr, nullptr, nullptr};
    nxArray* handle = nxCreateItemArray(nxFUNCTION_CLASS, 1, 1, &ops);
    set(f, "CloseRequestFcn", handle);
    const int before = openDescriptors();
    EXPECT_EQ(errorOf([&] { numo_gs_write(f, dir.file("handle").c_str()); }),
              "An error occurred while writing the file.");
    EXPECT_EQ(openDescriptors(), before);
    set(f, "CloseRequestFcn", str("closereq"));
    set(f, "UserData", matrix(2, 2));
    // The same name is saved again after the property is back to plain text: the result holds only
    // the new statement, with the counter at nmf0.
    EXPECT_EQ(statementsOf(save(f, "handle")), "h0 = figure('UserData',nmf0);\n");
}

TEST_F(SaveAsCode, DataFileThatCannotBeOpenedRaisesItsMessage)
{
    // A folder with the data file's name makes opening it for writing fail, even for a user whom
    // file permissions would not stop.
    ASSERT_EQ(::mkdir(dir.file("blocked.nmf").c_str(), 0700), 0);
    GObject* f = figure();
    set(f, "UserData", matrix(2, 2));
    const int before = openDescriptors();
    EXPECT_EQ(errorOf([&] { numo_gs_write(f, dir.file("blocked").c_str()); }),
              "Could not open " + dir.file("blocked.nmf") + " for writing");
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(SaveAsCode, CodeFileThatCannotBeOpenedWritesNothing)
{
    GObject* f = figure();
    set(f, "UserData", matrix(2, 2));
    // Must exist before the save to catch its warning. A code file that cannot be opened is
    // reported this way and numo_gs_write returns normally, unlike a data file that cannot be
    // opened, which raises.
    WarningLog log;
    EXPECT_EQ(errorOf([&] { numo_gs_write(f, dir.file("missing/x").c_str()); }), "(no error)");
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0].rfind("Could not open file \"" + dir.file("missing/x.n") + "\"", 0), 0u) << log.texts[0];
    EXPECT_FALSE(exists(dir.file("missing/x.nmf")));
}

// A full device: the buffered writes fail when the file is closed, and the
// save reports it instead of succeeding.
TEST_F(SaveAsCode, FailedWriteOfTheCodeFileRaises)
{
    if (!exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // The save picks the name "full.n" itself, so a link under that name leads its output to the
    // device. Opening succeeds and only the writing fails.
    ASSERT_EQ(::symlink("/dev/full", dir.file("full.n").c_str()), 0);
    GObject* f = figure({str("Name"), str("full")});
    const int before = openDescriptors();
    EXPECT_EQ(errorOf([&] { numo_gs_write(f, dir.file("full").c_str()); }),
              "An error occurred while writing the file.");
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(SaveAsCode, ExhaustedCounterRaises)
{
    GObject* f = figure();
    set(f, "UserData", matrix(2, 2));
    // A negative counter stands for one that has run out. The save must ignore it and name its
    // variable nmf0.
    gsSaveState().varCounter = -1;   // a save starts with its own counter
    EXPECT_EQ(statementsOf(save(f, "counter")), "h0 = figure('UserData',nmf0);\n");
    gsSaveState() = SaveCodeState{};
    gsSaveState().varCounter = -1;
    // gs_put_var is called directly, so the exhausted counter is the one it sees. It must raise
    // before opening the data file, which is why no file may exist afterwards.
    gsSaveState().dataFileName = dir.file("exhausted.nmf");
    EXPECT_EQ(errorOf([&] { gs_put_var(matrix(2, 2)); }), "Maximum number of matrices added to saved Plotix N-file");
    EXPECT_FALSE(exists(dir.file("exhausted.nmf")));
    gsSaveState() = SaveCodeState{};
}

// ---- the FIG-file set and the short form --------------------------------------------------------

TEST_F(SaveAsCode, FigFileSetAddsRemovesAndForgetsDestroyedFigures)
{
    GObject* f = figure();
    GObject* g = figure();
    EXPECT_FALSE(isFigureSavedAsFigFile(f));
    setFigureSavedAsFigFile(f, true);
    EXPECT_TRUE(isFigureSavedAsFigFile(f));
    EXPECT_FALSE(isFigureSavedAsFigFile(g));
    setFigureSavedAsFigFile(f, false);
    EXPECT_FALSE(isFigureSavedAsFigFile(f));
    setFigureSavedAsFigFile(g, true);
    // Kept as an address only: the object is destroyed on the next line, so the lookup must not
    // read through it. If the entry stayed, a new figure placed at the same address would appear
    // to be saved as a FIG-file.
    const GObject* gone = g;
    oxdDeleteObject(g);
    EXPECT_FALSE(isFigureSavedAsFigFile(gone)) << "destruction takes the figure out";
}

TEST_F(SaveAsCode, ShortPrintedForm)
{
    struct Row {
        nxArray* value;
        const char* printed;
    };
    // A large matrix is replaced by its size and class, a short row is printed in brackets, and
    // text appears without the quotes that a saved literal has.
    const Row rows[] = {
        {matrix(64, 3), "[ (64 by 3) double array]"},
        {row({1, 2.5}), "[1 2.5]"},
        {nxCreateString("on"), "on"},
    };
    for (const Row& r : rows) {
        Console console;
        gs_ioprint_mat(r.value);
        EXPECT_EQ(Console::text(), r.printed);
    }
}

} // namespace
