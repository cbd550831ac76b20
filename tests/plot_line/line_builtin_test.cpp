// The `line` built-in through the shared worker: the parent, the forms of its
// data, the automatic colours and line styles, the pairs-only form, the
// checks and messages, and the clean-up of an error (every line of the call
// deleted, the caller's arrays unchanged).
#include <string>

#include "include/tqpx_figure.h"
#include "line_support.h"
#include "platform/ut.h"

namespace {

std::vector<double> colorOf(GObject* h) { return values(GO_Get(h, "Color")); }

// A rows-by-cols matrix whose column k holds k + 1 + 10 i in row i.
nxArray* columns(size_t rows, size_t cols)
{
    // Storage runs column by column, so element (i, j) sits at i + j * rows. The first column of
    // columns(5, 3) is 1, 11, 21, 31, 41, the data the tests below expect of the first line.
    nxArray* a = nxCreateDoubleMatrix(rows, cols);
    for (size_t j = 0; j < cols; ++j)
        for (size_t i = 0; i < rows; ++i)
            nxGetPr(a)[i + j * rows] = static_cast<double>(j + 1 + 10 * i);
    return a;
}

TEST_F(LineTest, ALineWithoutAFigureMakesTheFigureAndAxes)
{
    // Without this precondition, the count of 1 below would not prove that the line call made the
    // figure.
    ASSERT_EQ(figureCount(), 0);
    GObject* h = callLine({num({1, 2, 3}), num({4, 5, 6})});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(figureCount(), 1);
    // Asked for only after the figure count is checked, so that count can come from the line call
    // alone.
    GObject* axes = get_default_parent_axes();
    EXPECT_EQ(goParentObject(h), axes);
    EXPECT_EQ(lineCount(axes), 1);
    EXPECT_EQ(values(GO_Get(axes, "XLim")), (std::vector<double>{1, 3}));
    EXPECT_EQ(values(GO_Get(axes, "YLim")), (std::vector<double>{4, 6}));
    // The first line has to go before the limits are read again, since its X data starts at 1. A
    // single value gets limits one to each side: 5 gives 4 to 6.
    oxdDeleteObject(h);
    callLine({num({5}), num({5})});
    EXPECT_EQ(values(GO_Get(axes, "XLim")), (std::vector<double>{4, 6}));
}

TEST_F(LineTest, DataFormsGiveTheirLines)
{
    const struct {
        const char* what;
        // A function rather than ready arrays, so a row's matrices are built only when that row
        // runs.
        std::function<std::vector<nxArray*>()> args;
        size_t lines;
        // Only the first line's data is compared. For 5-by-3 that is the first of three columns,
        // and for a row against a scalar it is the single point (1, 2).
        std::vector<double> firstX;
        std::vector<double> firstY;
    } rows[] = {
        {"two rows", [] { return std::vector<nxArray*>{num({1, 2}), num({3, 4})}; }, 1, {1, 2}, {3, 4}},
        {"row and column", [] { return std::vector<nxArray*>{num({1, 2, 3}), col({4, 5, 6})}; }, 1, {1, 2, 3},
         {4, 5, 6}},
        {"5-by-3", [] { return std::vector<nxArray*>{columns(5, 3), columns(5, 3)}; }, 3, {1, 11, 21, 31, 41},
         {1, 11, 21, 31, 41}},
        {"vector against matrix", [] { return std::vector<nxArray*>{col({1, 2, 3, 4, 5}), columns(5, 2)}; }, 2,
         {1, 2, 3, 4, 5}, {1, 11, 21, 31, 41}},
        {"row against scalar: one point each", [] { return std::vector<nxArray*>{num({1, 2, 3}), num({2})}; }, 3,
         {1}, {2}},
        {"logical data", [] { return std::vector<nxArray*>{nxCreateLogicalScalar(true), num({2})}; }, 1, {1}, {2}},
    };
    for (const auto& r : rows) {
        std::vector<GObject*> lines = callLines(r.args());
        // An assertion that ends the test, because lines[0] is read next and must exist.
        ASSERT_EQ(lines.size(), r.lines) << r.what;
        EXPECT_EQ(values(GO_Get(lines[0], "XData")), r.firstX) << r.what;
        EXPECT_EQ(values(GO_Get(lines[0], "YData")), r.firstY) << r.what;
        EXPECT_TRUE(ggo_is2D(lines[0])) << r.what;
    }
    // The third vector becomes ZData, which also makes the line count as not 2-D, unlike the
    // two-argument forms above.
    std::vector<GObject*> three = callLines({num({1, 2}), num({3, 4}), num({5, 6})});
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(values(GO_Get(three[0], "ZData")), (std::vector<double>{5, 6}));
    EXPECT_FALSE(ggo_is2D(three[0]));
}

TEST_F(LineTest, ColoursFollowColorOrderAndStylesAdvanceAfterTheLastColour)
{
    GObject* axes = get_default_parent_axes();
    std::vector<double> order;   // 7 colours, column by column in a 7-by-3 matrix
    // Colour k takes the bits of k + 1 as its red, green and blue: k = 0 gives 1 0 0, k = 2 gives
    // 1 1 0 and k = 6 gives 1 1 1. All seven differ, so a wrong index shows up as a wrong colour.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 7; ++k)
            order.push_back(((k + 1) >> c) & 1);
    setProp(axes, "ColorOrder", num(order, 7));
    setProp(axes, "LineStyleOrder", str("-|--"));
    std::vector<GObject*> lines = callLines({columns(5, 9), columns(5, 9)});
    ASSERT_EQ(lines.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        const int c = k % 7;
        // The three components of one colour lie 7 apart, as the matrix is stored by column.
        EXPECT_EQ(colorOf(lines[k]), (std::vector<double>{order[c], order[7 + c], order[14 + c]})) << k;
        EXPECT_EQ(getText(lines[k], "LineStyle"), k < 7 ? "-" : "--") << k;
        EXPECT_EQ(getText(lines[k], "Marker"), "none") << k;
    }
    // The indices start again with every call.
    std::vector<GObject*> again = callLines({columns(2, 2), columns(2, 2)});
    // Had the index run on after nine lines, this line would have colour 9 % 7 = 2 instead of
    // colour 0.
    EXPECT_EQ(colorOf(again[0]), colorOf(lines[0]));
    // A marker in LineStyleOrder gives marker lines without a line.
    setProp(axes, "LineStyleOrder", str("o"));
    GObject* m = callLine({num({1, 2}), num({1, 2})});
    EXPECT_EQ(getText(m, "Marker"), "o");
    EXPECT_EQ(getText(m, "LineStyle"), "none");
}

TEST_F(LineTest, PairsOnlyAndParentPairs)
{
    GObject* h = callLine({str("XData"), num({1, 2}), str("YData"), num({3, 4})});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(values(GO_Get(h, "YData")), (std::vector<double>{3, 4}));
    GObject* first = goParentObject(h);
    GObject* second = callAxes();
    // The two axes must differ, or the parent checks below would also hold for a call that ignored
    // the Parent pair.
    ASSERT_NE(first, second);
    // A Parent pair places the lines there (also before the data pairs).
    std::vector<GObject*> lines =
        callLines({columns(2, 2), columns(2, 2), str("Parent"), GObject_to_Matrix(first), str("LineWidth"), num({2})});
    ASSERT_EQ(lines.size(), 2u);
    for (GObject* l : lines) {
        EXPECT_EQ(goParentObject(l), first);
        EXPECT_EQ(values(GO_Get(l, "LineWidth")), (std::vector<double>{2}));
    }
    EXPECT_EQ(lineCount(second), 0);
    // A Parent that is no axes.
    GObject* figure = goParentObject(first);
    // The axes already holds three lines by now, so the count is compared with this value and not
    // with 0.
    const int before = lineCount(first);
    EXPECT_EQ(errorOf([&] { callLines({num({1, 2}), num({1, 2}), str("Parent"), GObject_to_Matrix(figure)}); }),
              "Bad value for line property: 'Parent'");
    EXPECT_EQ(lineCount(first), before);
}

TEST_F(LineTest, ErrorsDeleteEveryLineOfTheCallAndLeaveTheArgumentsAlone)
{
    GObject* axes = get_default_parent_axes();
    // Three columns against one vector call for three lines, so the bad colour has several lines
    // to clean up.
    nxArray* x = columns(4, 3);
    nxArray* y = num({1, 2, 3, 4});   // a row: the worker takes it as a column
    EXPECT_EQ(errorOf([&] { callLines({x, y, str("Color"), str("bogus")}); }), "Bad value for line property: 'Color'");
    EXPECT_EQ(lineCount(axes), 0);
    // Still 1-by-4: taking y as a column must not reshape the caller's own array.
    EXPECT_EQ(nxGetM(y), 1u);
    EXPECT_EQ(nxGetN(y), 4u);
    EXPECT_EQ(nxGetM(x), 4u);
    nxArray* empty = nxCreateDoubleMatrix(0, 3);
    EXPECT_EQ(errorOf([&] { callLines({empty, empty, str("LineWidth"), num({-1})}); }),
              "(no error)");   // no data: no line gets the pair
    EXPECT_EQ(nxGetM(empty), 0u);
    EXPECT_EQ(nxGetN(empty), 3u);
    EXPECT_EQ(lineCount(axes), 0);

    const struct {
        const char* what;
        std::function<std::vector<nxArray*>()> args;
        // An empty message accepts any error; only a filled one is compared word for word.
        std::string message;
    } rows[] = {
        {"3-D data", [] {
             const size_t dims[3] = {2, 2, 2};
             return std::vector<nxArray*>{nxCreateNumericArray(3, dims, nxDOUBLE_CLASS), num({1, 2})};
         },
         "Data may not have more than 2 dimensions"},
        {"character data", [] { return std::vector<nxArray*>{str("ab"), num({1, 2})}; }, ""},
        {"one argument", [] { return std::vector<nxArray*>{num({1, 2})}; }, ""},
        {"four arguments", [] { return std::vector<nxArray*>{num({1}), num({1}), num({1}), num({1})}; }, ""},
        {"sizes disagree", [] { return std::vector<nxArray*>{columns(3, 2), columns(4, 2)}; }, ""},
    };
    for (const auto& r : rows) {
        const std::string m = errorOf([&] { callLines(r.args()); });
        if (!r.message.empty())
            EXPECT_EQ(m, r.message) << r.what;
        else
            EXPECT_NE(m, "(no error)") << r.what;
        EXPECT_EQ(lineCount(axes), 0) << r.what;
    }
    // Calls the worker directly, since a function number such as 999 cannot be given through the
    // data arguments.
    EXPECT_EQ(errorOf([&] { gsPlotFcn(0, nullptr, 999, 0, nullptr); }),
              "Internal error in gsPlotFcn (should be an assertion):\nUnknown function number in gsPlotFcn");
}

TEST_F(LineTest, ComplexDataWarnsOnceAndUsesTheRealParts)
{
    nxArray* x = nxCreateDoubleMatrix(1, 2, nxCOMPLEX);
    nxGetPr(x)[0] = 1;
    nxGetPr(x)[1] = 2;
    nxGetPi(x)[0] = 5;
    WarningLog log;
    GObject* h = callLine({x, num({3, 4})});
    // Comparing the whole list checks the number of warnings as well as the text.
    EXPECT_EQ(log.texts, std::vector<std::string>{"Imaginary parts of complex X and/or Y arguments ignored"});
    EXPECT_EQ(values(GO_Get(h, "XData")), (std::vector<double>{1, 2}));
    // A fresh log keeps the first call's warning out of this comparison. The complex array is now
    // the third argument, and the message names Z too.
    WarningLog log3;
    callLine({num({1, 2}), num({3, 4}), x});
    EXPECT_EQ(log3.texts, std::vector<std::string>{"Imaginary parts of complex X, Y, and/or Z arguments ignored"});
}

TEST_F(LineTest, APendingInterruptStopsTheCallWithoutLines)
{
    // Fetched before the interrupt is raised, so that the interrupt is still pending when the line
    // call starts.
    GObject* axes = get_default_parent_axes();
    utRaiseInterrupt();
    EXPECT_NE(errorOf([&] { callLines({columns(3, 4), columns(3, 4)}); }), "(no error)");
    // Cleared so that the interrupt cannot reach the code that follows.
    utClearInterrupt();
    EXPECT_EQ(lineCount(axes), 0);
}

} // namespace

namespace {

// Memory running out at any allocation of a call: the call raises, and either
// every line of it exists or none does; nothing is left half made (the
// sanitizer build checks for leaks).
TEST_F(LineTest, RunningOutOfMemoryAnywhereLeavesNoHalfMadeLines)
{
    GObject* axes = get_default_parent_axes();
    // The nx and ut allocators have separate failure switches, so the whole sweep runs once for
    // each.
    for (int which = 0; which < 2; ++which) {
        bool completed = false;
        // The allowance grows by one each round until the call gets through without an error; 4000
        // only bounds the loop.
        for (long successes = 0; successes < 4000 && !completed; ++successes) {
            const int before = lineCount(axes);
            if (which == 0)
                nxSetAllocationFailureForTest(successes);
            else
                utSetAllocationFailureForTest(successes);
            // The arguments are built inside the guarded call too, so a failure while making them
            // is caught like one in the worker.
            const std::string m = errorOf([&] {
                callLines({columns(3, 2), columns(3, 2), str("LineWidth"), num({2}), str("Marker"), str("o")});
            });
            // Both switches are turned off before anything is counted or compared, so the checks
            // do not meet the forced failure.
            nxSetAllocationFailureForTest(-1);
            utSetAllocationFailureForTest(-1);
            const int made = lineCount(axes) - before;
            if (m == "(no error)") {
                // One line for each of the two columns.
                EXPECT_EQ(made, 2) << successes;
                completed = true;
            } else {
                EXPECT_EQ(made, 0) << successes << ": " << m;
            }
        }
        // Fails if every round ended in an error, since the sweep would then never have covered a
        // whole call.
        EXPECT_TRUE(completed) << which;
    }
}

} // namespace
