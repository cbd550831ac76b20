// The printed property listings of get(h) and set(h), the possible values of
// set(h, name), the short printed form of values, the host's stop request,
// deletion during a listing, and the non-default test of saved values.
#include "builtins_support.h"

#include <cmath>

#include "objects/commonprops.h"
#include "objects/commonrecords.h"
#include "objects/defaults.h"
#include "platform/nuj.h"

using namespace bitest;

namespace {

// Splits at newlines and drops them. A final newline adds no extra line, so "a\n\n" gives "a" and
// "", and an empty last line means that the text ended in two newlines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// A missing line gives lines.size(), so the tests check for presence with "less than size" and for
// absence with "equal to size".
size_t indexOf(const std::vector<std::string>& lines, const std::string& line)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line)
            return i;
    return lines.size();
}

size_t countPrefix(const std::vector<std::string>& lines, const std::string& prefix)
{
    size_t n = 0;
    // Searching backwards from position 0 can only match at the start of the line; the comparison
    // adds 1 or 0.
    for (const auto& l : lines)
        n += l.rfind(prefix, 0) == 0;
    return n;
}

} // namespace

TEST(BuiltinsListings, PrintedValuesOfGet)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    std::string text;
    {
        Console console;
        Call c(pxGet, 0, {hrow({a})});
        // With nlhs 0 the values go to the console and the output slot stays null.
        EXPECT_EQ(c.out(), nullptr);
        text = Console::text();
    }
    const auto lines = linesOf(text);
    // The own records first, in declared order, hidden ones left out.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "\tLabel = untitled");
    EXPECT_EQ(lines[1], "\tShape = circle");
    EXPECT_EQ(lines[2], "\tWidth = [0.5]");
    EXPECT_EQ(lines[3], "\tCount = [0]");
    EXPECT_EQ(lines[4], "\tReadOnly = [7]");
    // Zeta is the sixth declared record but hidden, so Trigger moves up to index 5 and Doom to
    // index 6, which leaves the closing empty line at index 7.
    EXPECT_EQ(lines[5], "\tTrigger = [0]");
    EXPECT_EQ(lines[6], "\tDoom = [0]");
    EXPECT_EQ(lines[7], "") << "the own list ends with an empty line";
    EXPECT_EQ(indexOf(lines, "\tZeta = [0]"), lines.size());
    // Then the common records; both lists end with one more newline.
    EXPECT_LT(indexOf(lines, "\tTag = ''"), lines.size());
    EXPECT_LT(indexOf(lines, "\tVisible = on"), lines.size());
    EXPECT_EQ(lines.back(), "");
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");

    // The switch is global to the library. It is turned back on straight after the capture, so
    // that later tests again see Zeta left out.
    goSetHideUndocumentedForTest(false);
    {
        Console console;
        Call c(pxGet, 0, {hrow({a})});
        text = Console::text();
    }
    goSetHideUndocumentedForTest(true);
    EXPECT_LT(indexOf(linesOf(text), "\tZeta = [0]"), linesOf(text).size());
    oxdDeleteObject(a);
}

TEST(BuiltinsListings, PrintedSettableValuesOfSet)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    std::string text;
    {
        Console console;
        Call c(pxSet, 0, {hrow({a})});
        text = Console::text();
    }
    const auto lines = linesOf(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\tLabel");
    // The braces mark the factory choice, value 0. The hidden "box" is not offered, while records
    // without fixed choices show only their name.
    EXPECT_EQ(lines[1], "\tShape: [ {circle} | square ]");
    EXPECT_EQ(lines[2], "\tWidth");
    EXPECT_EQ(countPrefix(lines, "\tReadOnly"), 0u) << "read-only records are not listed";
    EXPECT_EQ(countPrefix(lines, "\tVisible: [ {on} | off ]"), 1u);
    {
        Console console;
        // "sha" is enough to pick Shape: the name is matched without regard to case and may be
        // shortened. Only that property is then printed, so Label must not appear.
        Call c(pxSet, 0, {hrow({a}), str("sha")});
        text = Console::text();
    }
    EXPECT_NE(text.find("[ {circle} | square ]"), std::string::npos) << text;
    EXPECT_EQ(text.find("Label"), std::string::npos);
    oxdDeleteObject(a);
}

TEST(BuiltinsListings, DefaultNameListsTheOwnDefaults)
{
    setUp();
    nxCallContext context;
    // Defaults set on the root object outlive this test, so the one for Width is removed again at
    // the end.
    GObject* root = get_root_object();
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoWidth"), num(2)}); }
    std::string text;
    {
        Console console;
        // Shape is named although only Width has a default here. The expected text is the Width
        // line, so the name serves to select the class whose defaults are listed, not a single
        // property.
        Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoShape")});
        text = Console::text();
    }
    // The root's own gizmo defaults, not the possible values of Shape.
    EXPECT_EQ(text, "\tdefaultGizmoWidth : [2]\n");
    {
        // With an output the possible values are answered instead.
        Call c(pxSet, 1, {hrow({root}), str("DefaultGizmoShape")});
        ASSERT_TRUE(nxIsCell(c.out()));
        // One row for each visible choice, circle and square; "box" has an entry in the
        // enumeration but is hidden.
        EXPECT_EQ(nxGetM(c.out()), 2u);
    }
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoWidth"), str("remove")}); }
}

TEST(BuiltinsListings, StopRequestEndsTheListingWithANewline)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    // The request is a global state that is already raised when the listing starts. It must be
    // lowered again before other tests print.
    ioSetStopPrinting(true);
    std::string text;
    {
        Console console;
        Call c(pxGet, 0, {hrow({a})});
        text = Console::text();
    }
    ioSetStopPrinting(false);
    // No property line is printed, yet the text ends in the same two newlines as a full listing.
    EXPECT_EQ(text, "\n\n");
    oxdDeleteObject(a);
}

TEST(BuiltinsListings, DeletionDuringTheListingStopsIt)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    // The handle is kept as a plain number because the hook frees the object: afterwards a must
    // not be dereferenced, and only h can still be looked up.
    const double h = a->header.handle;
    // Runs from inside get_doom, while the listing is reading Doom. It unhooks itself first so
    // that a further read of Doom would not delete a second time.
    doomHook() = [&](GObject* o) {
        doomHook() = nullptr;
        oxdDeleteObject(o);
    };
    std::string text, error;
    {
        Console console;
        error = callError(pxGet, 0, {num(h)});
        text = Console::text();
    }
    // Needed if the listing never got as far as Doom, since the hook is shared by all tests of the
    // process.
    doomHook() = nullptr;
    EXPECT_EQ(error, "Unable to continue printing properties of object which has been deleted");
    // Doom's own line is still complete: the getter had saved the value 0 before its hook deleted
    // the object, and the listing stops only after printing it.
    EXPECT_NE(text.find("\tDoom = [0]\n"), std::string::npos) << text;
    EXPECT_EQ(handle2pointer(h), nullptr);
}

TEST(BuiltinsListings, ShortPrintedForms)
{
    nxCallContext context;
    // The temporary vector lives until the end of this full expression, so the pointer array is
    // valid throughout the call.
    nxArray* twoRows = nxCreateCharMatrixFromStrings(2, std::vector<const char*>{"ab", "cd"}.data());
    nxArray* matrix = nxCreateDoubleMatrix(2, 3);
    nxArray* seven = row({1, 2, 3, 4, 5, 6, 7});
    nxArray* special = row({NAN, INFINITY, -INFINITY, 0.25});
    size_t dims[3] = {2, 1, 4};
    nxArray* cube = nxCreateNumericArray(3, dims, nxDOUBLE_CLASS);
    nxArray* complexScalar = nxCreateDoubleMatrix(1, 1, nxCOMPLEX);
    // Small real rows are printed in full and larger or other arrays only by size and class. Four
    // columns still show their values while seven do not, and a complex scalar gives its size
    // although a real one gives its value.
    const struct {
        const char* what;
        nxArray* value;
        const char* text;
    } rows[] = {
        {"scalar", num(2.5), "[2.5]"},
        {"row", row({1, 2, 3}), "[1 2 3]"},
        {"empty double", nxCreateDoubleMatrix(0, 0), "[]"},
        {"non-finite values", special, "[NaN Inf -Inf 0.25]"},
        {"seven columns", seven, "[ (1 by 7) double array]"},
        {"matrix", matrix, "[ (2 by 3) double array]"},
        {"three dimensions", cube, "[ (2 by 1 by 4) double array]"},
        {"complex", complexScalar, "[ (1 by 1) double array]"},
        {"text", str("hello"), "hello"},
        {"empty text", str(""), "''"},
        {"two text rows", twoRows, "\n\t\tab\n\t\tcd"},
        {"cell", nxCreateCellMatrix(1, 2), "[ (1 by 2) cell array]"},
        {"logical", nxCreateLogicalScalar(true), "[ (1 by 1) logical array]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Constructed anew for each row, which clears the shared text, so every comparison sees
        // one value only.
        Console console;
        goPrintShortValue(r.value);
        EXPECT_EQ(Console::text(), r.text);
    }
}

// goNonDefaultValue answers null only if the record may have defaults, the value equals the
// factory value and no ancestor default differs from it. The steps below break these conditions in
// turn by changing the object's width and the root's default.
TEST(BuiltinsListings, NonDefaultValuesForSaving)
{
    setUp();
    nxCallContext context;
    GObject* parent = get_root_object();
    GObject* a = makeGizmo();
    // The parent link makes the root an ancestor of the object, so that defaults set on the root
    // take part in the comparison.
    goSetParent(a, parent);
    PropRecord* width = goClassPropTableFind(a->classTable, "Width");
    PropRecord* readOnly = goClassPropTableFind(a->classTable, "ReadOnly");
    ASSERT_NE(width, nullptr);
    ASSERT_NE(readOnly, nullptr);
    // Equal to the factory value, no ancestor default: not written.
    EXPECT_EQ(goNonDefaultValue(a, width), nullptr);
    // A record that may not have defaults is written whatever its value.
    nxArray* ro = goNonDefaultValue(a, readOnly);
    ASSERT_NE(ro, nullptr);
    EXPECT_EQ(nxGetScalar(ro), 7);
    // Different from the factory value: written.
    dataOf(a)->width = 2;
    nxArray* changed = goNonDefaultValue(a, width);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(nxGetScalar(changed), 2);
    // Equal to an ancestor's default that differs from the factory value: written.
    { Call c(pxSet, 0, {hrow({parent}), str("DefaultGizmoWidth"), num(2)}); }
    // Object and root default are both 2 and the factory value is 0.5: matching the inherited
    // default is not enough to leave the value out.
    EXPECT_NE(goNonDefaultValue(a, width), nullptr);
    // Equal to the factory value while the ancestor's default differs: written.
    dataOf(a)->width = 0.5;
    EXPECT_NE(goNonDefaultValue(a, width), nullptr);
    // NaN differs from a number.
    dataOf(a)->width = NAN;
    { Call c(pxSet, 0, {hrow({parent}), str("DefaultGizmoWidth"), str("remove")}); }
    // The root's default is gone again, so this compares NaN with the factory value 0.5 alone. NaN
    // is unequal to everything, hence the value is written.
    EXPECT_NE(goNonDefaultValue(a, width), nullptr);
    oxdDeleteObject(a);
}

namespace {
// Collects the pairs of all calls to recordPair and is never emptied by itself, so a test that
// runs after other writers has to clear it first.
std::vector<std::string>& writtenPairs()
{
    static std::vector<std::string> pairs;
    return pairs;
}
void recordPair(FILE* file, const char* name, const nxArray* value)
{
    // The file receives the fixed marker "<value>", which lets a test check the punctuation around
    // the pairs, while the real values are compared through writtenPairs.
    std::fprintf(file, "'%s',<value>", name);
    // Numbers pass through std::to_string, which prints six decimals: 2 is recorded as
    // "Width=2.000000".
    writtenPairs().push_back(std::string(name) + "=" +
                             (nxIsChar(value) ? nxToStdString(value) : std::to_string(nxGetScalar(value))));
}
std::string fileText(FILE* file)
{
    // Repositioning is required between writing and reading the same stream. Reading on to the end
    // of the file leaves the position there, so later pairs are appended to the earlier text.
    std::rewind(file);
    std::string text;
    // An int, because EOF must remain distinct from every character value.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}
} // namespace

TEST(BuiltinsListings, WrittenPropertiesAreTheChangedSavedOnes)
{
    setUp();
    nxCallContext context;
    GObject* a = makeGizmo();
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Without a pair writer (the library installs its own at start-up).
    const goPropertyPairWriterFcn installed = goSetPropertyPairWriter(nullptr);
    EXPECT_EQ(errorOf([&] { goWriteProperties(file, a, 0, "("); }),
              "Saving properties as code is not available in this build.");
    goSetPropertyPairWriter(recordPair);
    // Nothing changed: nothing written.
    EXPECT_EQ(goWriteProperties(file, a, 0, "("), 0);
    // The opening "(" is missing too: it is written together with the first pair, not in advance.
    EXPECT_EQ(fileText(file), "");
    dataOf(a)->width = 2;
    // The record argument may be null because set_label ignores it. The text is copied, so the
    // cast literal is never modified or freed.
    set_label(a, const_cast<char*>("x"), nullptr);
    dataOf(a)->zeta = 1;   // hidden records are written too when saved and settable
    const int n = goWriteProperties(file, a, 0, "(");
    goSetPropertyPairWriter(installed);
    // Label, Width and Zeta. ReadOnly is not among them, although goNonDefaultValue gives a value
    // for it, because it cannot be set.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(writtenPairs(), (std::vector<std::string>{"Label=x", "Width=2.000000", "Zeta=1.000000"}));
    // The prefix "(" stands before the first pair only. Each later pair is preceded by a comma,
    // the continuation dots, a newline and a tab, and nothing closes the list.
    EXPECT_EQ(fileText(file), "('Label',<value>, ...\n\t'Width',<value>, ...\n\t'Zeta',<value>");
    std::fclose(file);
    oxdDeleteObject(a);
}

namespace {
// The printer's own text for a record, as the listings must show it.
std::string printerText(const PropRecord* record)
{
    Console console;
    // A record without a printer gives an empty text. The printer is called with a null object, so
    // what it prints comes from the record alone.
    if (PropPrinterFcn printer = prop_print_values(record))
        printer(nullptr, record);
    return Console::text();
}
} // namespace

// Without an output a listing prints one line per entry: the value in its
// short form, or in mode 1 the record's own print of its possible values;
// with an output it answers the struct and prints nothing.
TEST(BuiltinsListings, DefaultsAndFactoryListingsPrintWithoutAnOutput)
{
    setUp();
    nxCallContext context;
    GObject* root = get_root_object();
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoShape"), str("square")}); }
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoWidth"), num(2)}); }
    const int cls = gizmo().number;
    const PropRecord* shape = goClassPropTableFind(&gizmo().table, "Shape");
    const PropRecord* width = goClassPropTableFind(&gizmo().table, "Width");
    struct Row {
        int mode;
        std::string printed;
    };
    // The expected texts are built before the loop because printerText opens its own Console,
    // which would wipe the text of one already capturing.
    const Row rows[] = {
        {0, "\tdefaultGizmoShape : square\n\tdefaultGizmoWidth : [2]\n"},
        {1, "\tdefaultGizmoShape : " + printerText(shape) + "\n\tdefaultGizmoWidth : " + printerText(width) + "\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        std::string text;
        {
            Console console;
            // A null output pointer selects printing; the second call below passes &out and must
            // leave the console empty.
            goDefaultsListing(root->defaults, cls, nullptr, row.mode);
            text = Console::text();
        }
        EXPECT_EQ(text, row.printed);
        nxArray* out = nullptr;
        {
            Console console;
            goDefaultsListing(root->defaults, cls, &out, row.mode);
            EXPECT_EQ(Console::text(), "");
        }
        ASSERT_NE(out, nullptr);
        // One field for each of the two defaults set above, in both modes. The caller receives the
        // struct and destroys it.
        EXPECT_EQ(nxGetNumberOfFields(out), 2);
        nxDestroyArray(out);
    }
    std::string factory;
    {
        Console console;
        goFactoryListing(cls, nullptr, 0);
        factory = Console::text();
    }
    const std::vector<std::string> lines = linesOf(factory);
    // These values come from the records' factoryText and factoryDouble, not from an object, and
    // the square and 2 set as defaults on the root do not affect them.
    EXPECT_LT(indexOf(lines, "\tfactoryGizmoLabel : untitled"), lines.size());
    EXPECT_LT(indexOf(lines, "\tfactoryGizmoWidth : [0.5]"), lines.size());
    EXPECT_EQ(countPrefix(lines, "\tfactoryGizmo"), lines.size()) << "one line per field, nothing else";
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoShape"), str("remove")}); }
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoWidth"), str("remove")}); }
}

// The own defaults that are saved are written as "Default..." pairs after the
// pairs already written; the defaults a child inherits are not its own.
TEST(BuiltinsListings, WrittenDefaultsAreTheOwnSavedOnes)
{
    setUp();
    nxCallContext context;
    GObject* root = get_root_object();
    GObject* a = makeGizmo();
    goSetParent(a, root);
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoLabel"), str("x")}); }
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoWidth"), num(2)}); }
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const goPropertyPairWriterFcn installed = goSetPropertyPairWriter(nullptr);
    EXPECT_EQ(errorOf([&] { goWriteDefaults(file, 0, "(", root->defaults); }),
              "Saving properties as code is not available in this build.");
    // Pairs recorded by an earlier test of the same process would otherwise stand before the ones
    // expected here.
    writtenPairs().clear();
    goSetPropertyPairWriter(recordPair);
    EXPECT_EQ(goWriteDefaults(file, 0, "(", a->defaults), 0) << "inherited defaults are not the child's own";
    EXPECT_EQ(goWriteDefaults(file, 0, "(", root->defaults), 2);
    // The third of the arguments is not a count here but the prefix; the 5 is the number of pairs
    // already written. Two more make 7, and as 5 is not zero the first new pair is preceded by the
    // separator instead of "(".
    EXPECT_EQ(goWriteDefaults(file, 5, "(", root->defaults), 7) << "counting on from the pairs given";
    goSetPropertyPairWriter(installed);
    // The entry's name is the class's own name and the property's.
    EXPECT_EQ(writtenPairs(), (std::vector<std::string>{"DefaultgizmoLabel=x", "DefaultgizmoWidth=2.000000",
                                                         "DefaultgizmoLabel=x", "DefaultgizmoWidth=2.000000"}));
    // Two calls wrote two pairs each and the child's call wrote none. The "(" appears once, from
    // the call that started at 0; the call that started at 5 continues the same list.
    EXPECT_EQ(fileText(file), "('DefaultgizmoLabel',<value>, ...\n\t'DefaultgizmoWidth',<value>, ...\n\t"
                              "'DefaultgizmoLabel',<value>, ...\n\t'DefaultgizmoWidth',<value>");
    std::fclose(file);
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoLabel"), str("remove")}); }
    { Call c(pxSet, 0, {hrow({root}), str("DefaultGizmoWidth"), str("remove")}); }
    oxdDeleteObject(a);
}
