// The figure object and the `figure` built-in: creation and integer handles,
// making a figure current, the protected creation, the colour lists with their
// checks, positions and units, the key and pointer properties, and the erase
// colour's lifetime.
#include <cmath>
#include <cstring>

#include "builtin_children.h"
#include "test_errors.h"
#include "figure_support.h"
#include "objects/classproptable.h"
#include "objects/forward_calls.h"
#include "objects/units.h"
#include "platform/sv.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"

namespace {

// Checks hand-picked rows against the hue formula, then sweeps the whole map for the two
// properties that full saturation and full brightness give each row. The picked rows pin the
// direction and speed of the hue walk, which the sweep alone would not notice.
TEST_F(FigureTest, NewFigureHasTheDefaultColormap)
{
    GObject* f = callFigure();
    ASSERT_NE(f, nullptr);
    nxArray* map = GO_Get(f, "Colormap");
    ASSERT_EQ(nxGetM(map), 64u);
    ASSERT_EQ(nxGetN(map), 3u);
    const double* p = nxGetPr(map);
    // Matrices are stored column by column, so with 64 rows a colour's red, green and blue lie 64
    // elements apart. Row 11, for example, is p[11], p[75] and p[139].
    auto row = [&](int i) { return std::vector<double>{p[i], p[64 + i], p[128 + i]}; };
    // Hue i/64 on the circle, in 32nds: red, then towards yellow, green, cyan, blue, magenta.
    expectNear(row(0), {1, 0, 0});
    // Six sectors over 64 steps make each row advance 6/64 = 3/32 of a sector, so green has risen
    // to 3/32 here while red stays at 1.
    expectNear(row(1), {1, 3 / 32.0, 0});
    expectNear(row(11), {31 / 32.0, 1, 0});   // 3*11 = 33: sector 1, one 32nd in
    // 3*21 = 63 thirty-seconds is 1 + 31/32, the end of the yellow-to-green sector, so red has
    // fallen to 1 - 31/32 = 1/32.
    expectNear(row(21), {1 / 32.0, 1, 0});
    expectNear(row(32), {0, 1, 1});           // hue 1/2: cyan
    expectNear(row(43), {1 / 32.0, 0, 1});    // 129/32 = 4 + 1/32: just past blue
    // 3*63 = 189 thirty-seconds is 5 + 29/32, in the last sector, where blue falls from 1 back
    // towards red: 1 - 29/32 = 3/32. The map stops one step short of repeating red.
    expectNear(row(63), {1, 0, 3 / 32.0});
    for (int i = 0; i < 64; ++i) {
        std::vector<double> c = row(i);
        // The comparisons below are exact, not within a tolerance: in each row one component has
        // to be precisely 1 and another precisely 0.
        const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
        EXPECT_EQ(hi, 1.0) << "row " << i << " is fully bright";
        EXPECT_EQ(lo, 0.0) << "row " << i << " is fully saturated";
    }
}

// A framework client converts with the property's own data type, so the
// colour lists take the figure's colormap rules: an M-by-3 map (or an empty
// one) is stored, anything else is refused before it reaches the figure.
TEST_F(FigureTest, FrameworkClientSetsColourListsThroughTheirInfos)
{
    GObject* f = callFigure();
    struct Row {
        const char* property;
        std::vector<double> values;
        size_t rows;
        const char* refusal;   // null: stored
    };
    // Values are listed column by column. The first map has two rows, (0, 1, 0.75) and (0.5, 0.25,
    // 0). The five sevens form a 1-by-5 matrix that breaks both the shape and the range rule, so
    // the expected message also fixes that the shape is judged first. The Dithermap refusal names
    // Colormap as well.
    const Row rows[] = {
        {"Colormap", {0, 0.5, 1, 0.25, 0.75, 0}, 2, nullptr},
        {"Dithermap", {1, 0, 0.5}, 1, nullptr},
        {"Colormap", {7, 7, 7, 7, 7}, 1, "Colormap must be an M-by-3 array of RGB color intensities"},
        {"Dithermap", {7, 7, 7, 7, 7}, 1, "Colormap must be an M-by-3 array of RGB color intensities"},
        {"Colormap", {0, 2, 0}, 1, "All colormap intensities must be between 0 and 1"},
        {"Colormap", {}, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        OXPropInfo* info = f->oxi->getProperty(row.property);
        ASSERT_NE(info, nullptr);
        NumoraConversion* c = info->getDataType()->getNumoraConversion();
        ASSERT_NE(c, nullptr);
        // Taken before the conversion, so that a refused value can be shown to have left the
        // property as it was.
        const std::vector<double> before = getNumbers(f, row.property);
        nxArray* a = row.values.empty() ? nxCreateDoubleMatrix(0, 0) : num(row.values, row.rows);
        std::string refused = "(none)";
        // Stays null when the conversion throws, because the assignment in the try block is then
        // never completed. The refusal branch relies on this and has nothing to destroy.
        void* v = nullptr;
        try {
            v = c->convertFromNumora(a);
        } catch (const GenericException& e) {
            refused = e.getMessage();
        }
        // The input array is released on both paths, after a refusal as well as after a success.
        // From here on the converted value has to stand on its own.
        nxDestroyArray(a);
        if (row.refusal) {
            EXPECT_EQ(refused, row.refusal);
            EXPECT_EQ(v, nullptr);
            EXPECT_EQ(getNumbers(f, row.property), before);
            continue;
        }
        ASSERT_EQ(refused, "(none)");
        oxiSet(f->oxi, info, v, nullptr, nullptr);
        // The converted value belongs to the caller and is destroyed before the property is read
        // back. The comparison that follows therefore also shows that the figure does not depend
        // on this value after the set.
        info->getDataType()->destroyValue(v);
        EXPECT_EQ(getNumbers(f, row.property), row.values);
    }
}

// The tables are read as flat column-major lists: a 64-by-3 map has 192 elements, with row r at r,
// 64 + r and 128 + r, and the 16-by-16 pointer shape has 256.
TEST_F(FigureTest, FactoryTablesOfDithermapAlphamapAndPointer)
{
    GObject* f = callFigure();
    std::vector<double> d = getNumbers(f, "Dithermap");
    ASSERT_EQ(d.size(), 192u);
    expectNear({d[0], d[64], d[128]}, {14 / 42.0, 14 / 42.0, 0});
    expectNear({d[9], d[73], d[137]}, {0, 14 / 42.0, 21 / 42.0});     // the first 21 in B
    expectNear({d[24], d[88], d[152]}, {0, 14 / 42.0, 42 / 42.0});    // the first 42 in B
    expectNear({d[63], d[127], d[191]}, {1, 1, 1});
    std::vector<double> a = getNumbers(f, "Alphamap");
    ASSERT_EQ(a.size(), 64u);
    EXPECT_EQ(a[0], 0.0);
    // The ramp has 64 entries but 63 steps, so entry i is i/63. That is what lets the first be
    // exactly 0 and the last exactly 1.
    EXPECT_NEAR(a[1], 1 / 63.0, 1e-15);
    EXPECT_EQ(a[63], 1.0);
    std::vector<double> shape = getNumbers(f, "PointerShapeCData");
    ASSERT_EQ(shape.size(), 256u);
    EXPECT_TRUE(std::isnan(shape[0]));                 // row 1, column 1 is transparent
    // Column 7 starts after six full columns of 16, so its first row is element 96. Swapping row
    // and column would read element 6 instead.
    EXPECT_EQ(shape[6 * 16 + 0], 2.0);                 // row 1, column 7
    EXPECT_EQ(shape[3 * 16 + 2], 1.0);                 // row 3, column 4
    EXPECT_TRUE(std::isnan(shape[15 * 16 + 15]));      // row 16 is empty
    expectNear(getNumbers(f, "PointerShapeHotSpot"), {1, 1});
}

// Follows the handles through the sequence 1, 5, 2 and then 5 again, checking after the later
// calls that the figure just named or made is the current one.
TEST_F(FigureTest, IntegerHandlesAndCurrentFigure)
{
    GObject* first = callFigure();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->header.handle, 1.0) << "the lowest free whole number";
    EXPECT_EQ(getNumbers(first, "CurrentMenu"), std::vector<double>{-1.0});

    GObject* five = callFigure({num({5})});
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->header.handle, 5.0);
    EXPECT_EQ(handle2pointer(5.0), five);
    EXPECT_EQ(handle2pointer(2.0), nullptr) << "the lowest-free handle it had first is given back";
    EXPECT_EQ(get_root_CurrentFigureDontCreate(get_root_object()), five);

    // Handle 2 is the lowest free number although 5 was the last one given out: a new figure fills
    // the gap instead of counting on from the highest.
    GObject* next = callFigure();
    EXPECT_EQ(next->header.handle, 2.0);
    EXPECT_EQ(get_root_CurrentFigureDontCreate(get_root_object()), next);

    EXPECT_EQ(callFigure({num({5})}), five) << "an existing figure is not made again";
    EXPECT_EQ(get_root_CurrentFigureDontCreate(get_root_object()), five);
    // Four calls have left three figures, with handles 1, 2 and 5, since the second call for 5
    // only made the existing figure current.
    EXPECT_EQ(figureCount(), 3);
}

// One figure exists from the start, so a refused call can be seen to add none. The root has a
// valid handle, 0, but is still refused because it is not a figure.
TEST_F(FigureTest, PositionalArgumentsThatAreRefused)
{
    callFigure();
    struct Case {
        const char* what;
        // Each case holds a function rather than ready arrays, so its arguments are built when
        // that case runs. The last case is a whole number just one past the limit, which is why it
        // gets a message of its own instead of the general one.
        std::function<std::vector<nxArray*>()> args;
        std::string message;
    } cases[] = {
        {"not whole", [] { return std::vector<nxArray*>{num({7.5})}; }, "Argument must be a valid figure handle"},
        {"text", [] { return std::vector<nxArray*>{str("x")}; }, "Argument must be a valid figure handle"},
        {"two elements", [] { return std::vector<nxArray*>{num({1, 2})}; }, "Argument must be a valid figure handle"},
        {"the root", [] { return std::vector<nxArray*>{num({0})}; }, "Argument must be a valid figure handle"},
        {"negative", [] { return std::vector<nxArray*>{num({-3})}; }, "Argument must be a valid figure handle"},
        {"NaN", [] { return std::vector<nxArray*>{num({std::nan("")})}; }, "Argument must be a valid figure handle"},
        {"beyond the limit", [] { return std::vector<nxArray*>{num({2147483647.0})}; },
         "Figure integer handles can not exceed 2147483646"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { callFigure(c.args()); }), c.message);
        EXPECT_EQ(figureCount(), 1);
    }
    // figure(h) takes no pairs: the argument check refuses them.
    EXPECT_NE(errorOf([] { callFigure({num({1}), str("Color"), str("r")}); }), "(no error)");
    EXPECT_EQ(figureCount(), 1);
}

// Creation with a bad property value has to undo itself completely. No figure exists before the
// loop, so a count of 0 and a free handle 1 after each case prove that the attempt left nothing
// behind.
TEST_F(FigureTest, FailedCreationLeavesNoFigure)
{
    const size_t arraysBefore = nxGetLiveArrayCount();
    // The first case has 12 values in 3 rows, a 3-by-4 matrix: the element count divides by 3, yet
    // it is refused because the number of columns is what matters. The NaN case shows that a value
    // which compares false with everything is also caught by the range check.
    struct Case {
        const char* property;
        std::function<nxArray*()> value;
        std::string message;
    } cases[] = {
        {"Colormap", [] { return num(std::vector<double>(12, 0.5), 3); },
         "Colormap must be an M-by-3 array of RGB color intensities"},
        {"Colormap", [] { return num({0.5, 0.5, 1.5}); }, "All colormap intensities must be between 0 and 1"},
        {"Colormap", [] { return num({0.5, std::nan(""), 0.5}); }, "All colormap intensities must be between 0 and 1"},
        {"Colormap", [] { return str("abc"); }, "Colormap must be an array of type double, float or sparse"},
        {"Dithermap", [] { return num({1, 1}); }, "Colormap must be an M-by-3 array of RGB color intensities"},
        {"PointerShapeCData", [] { return num({1, 2}); }, "PointerShapeCData must be 16-by-16"},
        {"PointerShapeHotSpot", [] { return num({1, 2, 3}); }, "PointerShapeHotSpot must be 1-by-2"},
        {"PaperSize", [] { return num({0, 5}); }, "Width and height must be > 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(errorOf([&] { callFigure({str(c.property), c.value()}); }), c.message);
        EXPECT_EQ(figureCount(), 0) << "the half-made figure is deleted";
        EXPECT_EQ(handle2pointer(1.0), nullptr) << "its integer handle is free again";
    }
    GObject* f = callFigure();
    // After all the refused attempts the next figure still gets 1, so no failed creation used up a
    // number for good.
    EXPECT_EQ(f->header.handle, 1.0);
    (void)arraysBefore;
}

TEST_F(FigureTest, ColormapValuesAndEmptyMap)
{
    // Listed column by column, the two colours are (0, 1, 0.25) and (0.5, 1, 0).
    GObject* f = callFigure({str("Colormap"), num({0, 0.5, 1, 1, 0.25, 0}, 2)});
    ASSERT_NE(f, nullptr);
    nxArray* m = GO_Get(f, "Colormap");
    EXPECT_EQ(nxGetM(m), 2u);
    expectNear(values(m), {0, 0.5, 1, 1, 0.25, 0});
    // Single precision is converted to double.
    nxArray* single = nxCreateNumericMatrix(1, 3, nxSINGLE_CLASS);
    // Only the first of the three elements is written. The expected 0.5, 0, 0 relies on the new
    // matrix starting out filled with zeros.
    static_cast<float*>(nxGetData(single))[0] = 0.5f;
    GO_Set(f, "Colormap", single);
    expectNear(getNumbers(f, "Colormap"), {0.5, 0, 0});
    // An empty colormap is accepted and has no colours.
    GO_Set(f, "Colormap", nxCreateDoubleMatrix(0, 0));
    EXPECT_TRUE(getNumbers(f, "Colormap").empty());
    EXPECT_EQ(getNumbers(f, "FixedColors").size() % 3, 0u) << "the window's fixed colours, as an M-by-3 list";
    EXPECT_NE(errorOf([&] { GO_Set(f, "FixedColors", num({1, 1, 1})); }), "(no error)") << "read-only";
}

// Pixel positions count from 1 while inches count from 0, so the left and bottom edges shift by
// one pixel in a conversion and the width and height are only scaled.
TEST_F(FigureTest, UnitsChangeConvertsPosition)
{
    GObject* f = callFigure();
    expectNear(getNumbers(f, "Position"), {100, 100, 660, 520});
    EXPECT_EQ(getText(f, "Units"), "pixels");
    // The resolution is read from the running system, so the expected numbers hold on any screen.
    // Both axes are fetched because they may differ.
    const double ppi = units_CurrentMetrics(false).pixelsPerInchX;
    const double ppiY = units_CurrentMetrics(false).pixelsPerInchY;
    ASSERT_GT(ppi, 0);
    GO_Set(f, "Units", str("inches"));
    EXPECT_EQ(getText(f, "Units"), "inches");
    // At 96 pixels per inch, for example, the left edge 100 becomes 99/96 = 1.03125 inches and the
    // width 660 becomes 6.875 inches.
    expectNear(getNumbers(f, "Position"), {99 / ppi, 99 / ppiY, 660 / ppi, 520 / ppiY}, 1e-9);
    // Stored in inches now; back to pixels gives the same numbers.
    GO_Set(f, "Position", num({1, 1, 5, 4}));
    GO_Set(f, "Units", str("pixels"));
    // The way back adds the pixel again. At 96 pixels per inch, 1, 1, 5, 4 inches gives 97, 97,
    // 480, 384.
    expectNear(getNumbers(f, "Position"), {1 + ppi, 1 + ppiY, 5 * ppi, 4 * ppiY}, 1e-9);
    // The rectangle holds whole pixels, so its width is compared with the rounded product, whereas
    // Position itself keeps the fraction.
    Rect px = gf_PixelPositionFast(f);
    EXPECT_EQ(px.right - px.left, static_cast<int32_t>(std::lround(5 * ppi)));
    EXPECT_EQ(getText(f, "ActivePositionProperty"), "position");
    // Setting either position property makes it the active one. The earlier set of Position left
    // "position" here, and this one has to change it.
    GO_Set(f, "OuterPosition", num({10, 10, 700, 600}));
    EXPECT_EQ(getText(f, "ActivePositionProperty"), "outerposition");
}

TEST_F(FigureTest, ColorSetAndEraseColourLifetime)
{
    GObject* f = callFigure({str("Color"), num({0.25, 0.5, 1})});
    expectNear(getNumbers(f, "Color"), {0.25, 0.5, 1});
    // Fetched before Color changes and examined only afterwards; that order is what tests the
    // lifetime of the answer.
    ColorPtr first = gf_BackgroundColorPtr(f);
    GO_Set(f, "Color", str("none"));
    EXPECT_EQ(getText(f, "Color"), "none");
    ColorPtr second = gf_BackgroundColorPtr(f);
    // gf_BackgroundColorPtr answers a copy of its own: the earlier answer keeps
    // the colour it had when the figure's Color changes after it.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(get_ColorPtr_red(first), 0.25);
    EXPECT_EQ(get_ColorPtr_blue(first), 1.0);
    // Without a colour of its own: the factory figure colour, black.
    EXPECT_EQ(get_ColorPtr_red(second) + get_ColorPtr_green(second) + get_ColorPtr_blue(second), 0.0);
    // Every answer of gf_BackgroundColorPtr is owned by the caller and needs its own destroy call,
    // whatever the figure does in the meantime.
    destroy_ColorPtr(first);
    destroy_ColorPtr(second);
    // A new Color after a move is the erase colour from then on.
    GO_Set(f, "Position", num({20, 30, 400, 300}));
    GO_Set(f, "Color", num({1, 1, 1}));
    expectNear(getNumbers(f, "Color"), {1, 1, 1});
    expectNear(getNumbers(f, "Position"), {20, 30, 400, 300});
    ColorPtr third = gf_BackgroundColorPtr(f);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(get_ColorPtr_red(third) + get_ColorPtr_green(third) + get_ColorPtr_blue(third), 3.0);
    destroy_ColorPtr(third);
    oxdDeleteObject(f);
    EXPECT_EQ(figureCount(), 0);
}

TEST_F(FigureTest, KeyPropertiesReadAsTheKeyEventLeftThem)
{
    GObject* f = callFigure();
    EXPECT_EQ(getText(f, "CurrentKey"), "") << "no key yet";
    // Stands in for a key event by storing the character code, the key code and the modifier bits
    // directly. The character 0x8241 is split into its high byte 0x82 and low byte 0x41, and key
    // code 85 is looked up as "pageup".
    sf_CurrentKeyFields(f, 0x8241, 85, 2 | 4);
    EXPECT_EQ(getText(f, "CurrentKey"), "pageup");
    nxArray* ch = GO_Get(f, "CurrentCharacter");
    ASSERT_EQ(nxGetNumberOfElements(ch), 2u) << "a double-byte character reads as two characters";
    EXPECT_EQ(nxGetChars(ch)[0], 0x82);
    EXPECT_EQ(nxGetChars(ch)[1], 0x41);
    nxArray* mods = GO_Get(f, "CurrentModifier");
    ASSERT_TRUE(nxIsCell(mods));
    // Two modifier bits were set, so the cell has two entries, in the fixed order shift, then alt.
    ASSERT_EQ(nxGetNumberOfElements(mods), 2u);
    EXPECT_EQ(nxToStdString(nxGetCell(mods, 0)), "shift");
    EXPECT_EQ(nxToStdString(nxGetCell(mods, 1)), "alt");
    // Text of one character can be stored from outside, but two separate characters are refused,
    // even though a double-byte character from a key event reads back as two.
    GO_Set(f, "CurrentCharacter", str("q"));
    EXPECT_EQ(getText(f, "CurrentCharacter"), "q");
    EXPECT_NE(errorOf([&] { GO_Set(f, "CurrentCharacter", str("qq")); }), "(no error)");
    EXPECT_NE(errorOf([&] { GO_Set(f, "CurrentKey", str("a")); }), "(no error)") << "read-only";

    // The key-name table: 119 names, by name and by code.
    EXPECT_EQ(figureKeyEnumStrs.count, 119);
    const struct {
        const char* name;
        int code;
    } keys[] = {{"0", 0}, {"z", 35}, {"escape", 36}, {"f24", 60}, {"numpad9", 71}, {"pageup", 85},
                {"home", 82}, {"delete", 84}, {"return", 95}, {"slash", 118}};
    for (const auto& k : keys) {
        // A name missing from the table leaves -1, which matches none of the expected codes, so a
        // lost entry fails here instead of passing unnoticed.
        int found = -1;
        for (int i = 0; i < figureKeyEnumStrs.count; ++i)
            if (std::strcmp(figureKeyEnumStrs.entries[i].name, k.name) == 0)
                found = figureKeyEnumStrs.entries[i].value;
        EXPECT_EQ(found, k.code) << k.name;
    }
}

TEST_F(FigureTest, DisplaySwitchForcesVisibleAndBackingStoreOff)
{
    // The switch has to be off before the figure is made, because the creation itself is expected
    // to come out with both properties off.
    svSetDisplayFigure(false);
    GObject* f = callFigure();
    EXPECT_EQ(getText(f, "Visible"), "off");
    EXPECT_EQ(getText(f, "BackingStore"), "off");
    // With the switch off these sets raise no error. The values are accepted and then held at off,
    // so scripts that turn a figure visible keep running.
    GO_Set(f, "Visible", str("on"));
    GO_Set(f, "BackingStore", str("on"));
    EXPECT_EQ(getText(f, "Visible"), "off");
    EXPECT_EQ(getText(f, "BackingStore"), "off");
    svSetDisplayFigure(true);
    GO_Set(f, "Visible", str("on"));
    EXPECT_EQ(getText(f, "Visible"), "on");
    // The switch is not part of the figure and would outlast it, so it is put back for the tests
    // that follow.
    svResetDisplayFigure();
}

TEST_F(FigureTest, EnumeratedValuesAndTheirCodes)
{
    GObject* f = callFigure();
    // Each row gives the value a new figure starts with and a different legal one. Both are
    // needed: the first checks the factory setting, the second that a set really changes what is
    // read.
    const struct {
        const char* property;
        const char* factory;
        const char* other;
    } rows[] = {
        {"Pointer", "arrow", "fullcrosshair"},  {"Renderer", "painters", "zbuffer"},
        {"ToolBar", "auto", "none"},
        {"MenuBar", "figure", "none"},          {"NextPlot", "add", "replacechildren"},
        {"PaperType", "usletter", "A4"},        {"PaperOrientation", "portrait", "rotated"},
        {"SelectionType", "normal", "extend"},  {"WindowStyle", "normal", "modal"},
        {"IntegerHandle", "on", "off"},         {"DoubleBuffer", "off", "on"},
        {"DithermapMode", "manual", "auto"},    {"PaperPositionMode", "manual", "auto"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.property);
        EXPECT_EQ(getText(f, r.property), r.factory);
        GO_Set(f, r.property, str(r.other));
        EXPECT_EQ(getText(f, r.property), r.other);
    }
    // These codes belong to the values the loop has just stored: "fullcrosshair" is 18, "extend"
    // is 3 and "replacechildren" is 3. They must stay in step with the name tables, since the
    // figure stores the code and not the text.
    EXPECT_EQ(figureData(f)->pointer, 18);
    EXPECT_EQ(figureData(f)->selectionType, 3);
    EXPECT_EQ(figureData(f)->nextPlot, 3);
    EXPECT_EQ(getText(f, "CloseRequestFcn"), "closereq");
    EXPECT_EQ(getNumbers(f, "MinColormap"), std::vector<double>{40});
}

TEST_F(FigureTest, ModeCompanionsSwitchToManual)
{
    GObject* f = callFigure();
    EXPECT_EQ(getText(f, "RendererMode"), "auto");
    GO_Set(f, "Renderer", str("zbuffer"));
    EXPECT_EQ(getText(f, "RendererMode"), "manual");
    // PaperPositionMode starts out as manual, so it is first set to auto. Otherwise the switch
    // caused by setting PaperPosition could not be seen.
    GO_Set(f, "PaperPositionMode", str("auto"));
    GO_Set(f, "PaperPosition", num({1, 1, 4, 3}));
    EXPECT_EQ(getText(f, "PaperPositionMode"), "manual");
    // The store used by the automatic renderer choice leaves the mode alone.
    GO_Set(f, "RendererMode", str("auto"));
    set_figure_RendererData(f, 0);
    EXPECT_EQ(get_figure_Renderer(f), 0);
    // Mode code 1 is the "auto" set just above. Going through GO_Set for the renderer would have
    // turned it to manual.
    EXPECT_EQ(get_figure_RendererMode(f), 1);
}

TEST_F(FigureTest, CurrentAxesRefusesWhatIsNotItsAxes)
{
    GObject* f = callFigure();
    GObject* g = callFigure();
    EXPECT_TRUE(values(GO_Get(f, "CurrentAxes")).empty()) << "no axes: empty";
    // No object has this handle, so the lookup itself fails. The next case passes a handle that
    // does exist but belongs to a figure, and gets a message that names the wrong class.
    EXPECT_EQ(errorOf([&] { GO_Set(f, "CurrentAxes", num({12345.5})); }),
              "Argument specifed must be a valid axes handle");
    EXPECT_EQ(errorOf([&] { GO_Set(f, "CurrentAxes", num({g->header.handle})); }),
              "figure handle passed to 'CurrentAxes' property - valid axes handle required");
    // Asked through the call that does not create: get_figure_CurrentAxis would make an axes and
    // hide whether a refused value had been stored.
    EXPECT_EQ(get_figure_CurrentAxisDontCreate(f), nullptr);
}

} // namespace

namespace {

TEST_F(FigureTest, CurrentAxisIsMadeOnceAndFollowsDeletion)
{
    GObject* f = callFigure();
    GObject* a = get_figure_CurrentAxis(f);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(goIsA(a, AXES_object));
    EXPECT_EQ(goParentObject(a), f);
    EXPECT_EQ(get_figure_CurrentAxis(f), a) << "an existing current axes is not made again";
    expectNear(getNumbers(f, "CurrentAxes"), {a->header.handle});

    // A second axes made current by handle, then deleted: the first one is found again.
    GObject* b = get_figure_CurrentAxis(callFigure());   // an axes of another figure
    EXPECT_EQ(errorOf([&] { GO_Set(f, "CurrentAxes", num({b->header.handle})); }),
              "Axes must be an existing child of figure");
    // -1 stands for no stored axes. The lookup that follows has to search the children, and
    // finding the existing axes there keeps it from making a second one.
    set_figure_CurrentAxes(f, -1);
    GObject* c = get_figure_CurrentAxis(f);
    EXPECT_EQ(c, a) << "the first handle-visible axes child is taken when none is stored";
    oxdDeleteObject(a);
    EXPECT_TRUE(getNumbers(f, "CurrentAxes").empty()) << "a deleted axes is not current";
    EXPECT_EQ(get_figure_CurrentAxisDontCreate(f), nullptr);
}

} // namespace

namespace {

TEST_F(FigureTest, RecordTableAndClassTable)
{
    // The array is sized by kFigureRecordCount: a longer list does not compile, and a shorter one
    // leaves null entries that the string comparison reports. Adding or moving a record means
    // changing this list too.
    const char* order[kFigureRecordCount] = {
        "CurrentKey", "CurrentModifier", "HelpFcn", "HelpTopicMap", "Alphamap", "BackingStore",
        "CloseRequestFcn", "Color", "Colormap", "CurrentAxes", "CurrentCharacter", "CurrentMenu",
        "CurrentObject", "CurrentPoint", "Dithermap", "DithermapMode", "DoubleBuffer", "FixedColors",
        "IntegerHandle", "InvertHardcopy", "KeyPressFcn", "MenuBar", "ToolBar", "MinColormap", "Name",
        "FileName", "NextPlot", "NumberTitle", "PaperUnits", "PaperOrientation", "PaperPosition",
        "PaperPositionMode", "PaperSize", "PaperType", "Parent", "Pointer", "PointerShapeCData",
        "PointerShapeHotSpot", "Position", "OuterPosition", "ActivePositionProperty", "PrintTemplate",
        "Renderer", "RendererMode", "Resize", "ResizeFcn", "SelectionType", "ShareColors", "Units",
        "Visible", "WaitStatus", "WindowButtonDownFcn", "WindowButtonMotionFcn", "WindowButtonUpFcn",
        "WindowStyle"};
    for (int i = 0; i < kFigureRecordCount; ++i)
        EXPECT_STREQ(figureRecords[i].name, order[i]) << "record " << i;
    const struct {
        const char* name;
        int flags;
        int status;
    } access[] = {
        {"CurrentKey", 0x380, 5},     {"FixedColors", 0x380, 0},     {"CurrentAxes", 0x3c1, 0},
        {"CurrentMenu", 0x3c1, 2},    {"OuterPosition", 0x3c1, 5},   {"CurrentCharacter", 0x3e1, 0},
        {"WaitStatus", 0x3e1, 5},     {"Units", 0x3f7, 0},           {"PaperUnits", 0x3f7, 0},
        {"PaperPosition", 0x3f7, 0},  {"Position", 0x3b7, 0},        {"PaperType", 0x3bf, 0},
        {"Visible", 0x3bf, 1},        {"Parent", 0x3c1, 1},          {"Colormap", 0x1ff, 0},
        {"DithermapMode", 0x1ff, 0},  {"ToolBar", 0x3ff, 5},         {"Color", 0x3ff, 0},
    };
    // Flags and status are compared as whole numbers, so a change of any single bit in one of
    // these records shows up here.
    for (const auto& a : access) {
        SCOPED_TRACE(a.name);
        const PropRecord* r = figureRecord(a.name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->flags, a.flags);
        EXPECT_EQ(r->status, a.status);
    }
    GObject* f = callFigure();
    ClassPropTable* t = f->classTable;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(goClassPropTableIsValid(t));
    // The class table joins the figure's records with 21 common ones. Parent and Visible occur in
    // both sets and must be counted once, hence the 2 taken off.
    EXPECT_EQ(t->count, kFigureRecordCount + 21 - 2) << "own Parent and Visible replace the common ones";
    EXPECT_EQ(goClassPropTableFind(t, "Visible"), figureRecord("Visible"));
    EXPECT_EQ(goClassPropTableFind(t, "Parent"), figureRecord("Parent"));
    const struct {
        const char* property;
        const char* mode;
    } links[] = {{"Renderer", "RendererMode"}, {"Dithermap", "DithermapMode"}, {"PaperPosition", "PaperPositionMode"}};
    // The link is checked in both directions: from a property to its mode, and from the mode back
    // to the property it belongs to. A record changed on one side only would fail.
    for (const auto& l : links) {
        EXPECT_EQ(figureRecord(l.property)->mode, figureRecord(l.mode));
        EXPECT_EQ(figureRecord(l.mode)->modeOf, figureRecord(l.property));
    }
    expectNear(getNumbers(f, "Parent"), {0});
}

TEST_F(FigureTest, DeprecatedAndObsoleteValuesWarn)
{
    GObject* f = callFigure();
    {
        // Each block has its own log, so the count of one warning refers to the set inside that
        // block and not to earlier ones.
        WarningLog log;
        GO_Set(f, "NextPlot", str("new"));
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0],
                  "NextPlot 'new' has been superseded by the new\nHandleVisibility property.  NextPlot 'new' "
                  "still works in this Numora\nversion, but will stop being supported in a future version.\n"
                  "Type \"help hidegui\" for more information");
        // The warning does not stop the set: "new" is still stored, as code 0.
        EXPECT_EQ(figureData(f)->nextPlot, 0);
    }
    {
        WarningLog log;
        GO_Set(f, "ShareColors", str("no"));
        EXPECT_EQ(log.texts.size(), 1u) << "the yes/no aliases warn";
        EXPECT_EQ(getText(f, "ShareColors"), "off");
    }
    {
        WarningLog log;
        GO_Set(f, "CurrentMenu", num({f->header.handle}));
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_NE(log.texts[0].find("CurrentMenu has been superseded by the function gcbo"), std::string::npos);
        expectNear(getNumbers(f, "CurrentMenu"), {f->header.handle});
    }
    // A second figure is needed because the figure's own handle was accepted just before, with a
    // warning. The handle of a different figure is an error instead.
    GObject* g = callFigure();
    EXPECT_NE(errorOf([&] { GO_Set(f, "CurrentMenu", num({g->header.handle})); }), "(no error)")
        << "another figure is a bad value";
    WarningLog log;
    useJavaFigures();
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "The Numora command line switch '-useJavaFigures' is not supported\non this "
                            "platform.  Figures will revert to using native windows here.");
}

TEST_F(FigureTest, HostArrayPropertiesAreChecked)
{
    GObject* f = callFigure();
    // All 256 elements start at the allowed value 1. A single 2 and a single NaN are then added,
    // which covers the three values the shape accepts.
    std::vector<double> shape(256, 1.0);
    shape[5] = 2.0;
    shape[6] = std::nan("");
    GO_Set(f, "PointerShapeCData", num(shape, 16));
    std::vector<double> back = getNumbers(f, "PointerShapeCData");
    EXPECT_EQ(back[5], 2.0);
    EXPECT_TRUE(std::isnan(back[6]));
    // One wrong element among 256 is enough to refuse the whole array.
    shape[7] = 3.0;
    EXPECT_NE(errorOf([&] { GO_Set(f, "PointerShapeCData", num(shape, 16)); }), "(no error)");
    EXPECT_EQ(errorOf([&] { GO_Set(f, "PointerShapeCData", str("x")); }), "Value must be numeric");
    // Both coordinates must lie between 1 and 16, the size of the shape. 16 and 1 sit on the two
    // limits, while the 0 and the 17 tried next are each just outside.
    GO_Set(f, "PointerShapeHotSpot", num({16, 1}));
    expectNear(getNumbers(f, "PointerShapeHotSpot"), {16, 1});
    EXPECT_NE(errorOf([&] { GO_Set(f, "PointerShapeHotSpot", num({0, 5})); }), "(no error)");
    EXPECT_NE(errorOf([&] { GO_Set(f, "PointerShapeHotSpot", num({1, 17})); }), "(no error)");
    expectNear(getNumbers(f, "PointerShapeHotSpot"), {16, 1}) << "refused values change nothing";

    // A struct without any fields is enough for PrintTemplate. An empty matrix is accepted too,
    // but a plain number is not.
    nxArray* s = nxCreateStructMatrix(1, 1, 0, nullptr);
    GO_Set(f, "PrintTemplate", s);
    EXPECT_TRUE(nxIsStruct(GO_Get(f, "PrintTemplate")));
    GO_Set(f, "PrintTemplate", nxCreateDoubleMatrix(0, 0));
    EXPECT_NE(errorOf([&] { GO_Set(f, "PrintTemplate", num({1})); }), "(no error)");
    GO_Set(f, "WaitStatus", str("waiting"));
    EXPECT_EQ(getText(f, "WaitStatus"), "waiting");
    GO_Set(f, "Name", str("Results"));
    EXPECT_EQ(getText(f, "Name"), "Results");
    GO_Set(f, "Name", str(""));
    EXPECT_EQ(figureData(f)->name, nullptr) << "empty is kept as none";
}

TEST_F(FigureTest, CurrentPointAndCurrentObject)
{
    GObject* f = callFigure();
    sf_CurrentPointPixels(f, Point{10, 20});   // row 10, column 20 of the 660-by-520 figure
    // The pixel on row 10 is row 520 - 10 = 510 counted 1-based from the bottom.
    expectNear(getNumbers(f, "CurrentPoint"), {21, 510});
    Point p = gf_CurrentPointPixels(f);
    EXPECT_EQ(p.v, 10);
    EXPECT_EQ(p.h, 20);
    // The stored point is converted on reading. Normalized units count from 0, so the pixel point
    // 21, 510 becomes 20/660 and 509/520.
    GO_Set(f, "Units", str("normalized"));
    expectNear(getNumbers(f, "CurrentPoint"), {20 / 660.0, 509 / 520.0}, 1e-9);

    EXPECT_TRUE(getNumbers(f, "CurrentObject").empty());
    GObject* a = get_figure_CurrentAxis(f);
    // Refers to the axes by handle. Once the axes is deleted below, the property has to read as
    // empty and not give back the dead handle.
    GO_Set(f, "CurrentObject", num({a->header.handle}));
    expectNear(getNumbers(f, "CurrentObject"), {a->header.handle});
    oxdDeleteObject(a);
    EXPECT_TRUE(getNumbers(f, "CurrentObject").empty()) << "a deleted object is not current";
    sf_ButtonDownObject(f, 7.0);
    EXPECT_EQ(gf_ButtonDownObject(f), 7.0);
}

} // namespace

namespace {

TEST_F(FigureTest, TransformRunsOnChildrenFromTheLastToTheFirst)
{
    GObject* f = callFigure();
    // The expected list has to contain exactly the two children made below, so no built-in toolbar
    // may be among them.
    testhelpers::noBuiltinToolbar(f);
    GObject* contextMenu = static_cast<GObject*>(uicontextmenu_Create());   // a class without a Transform yet
    goSetParent(contextMenu, f);
    oxiActivate(contextMenu->oxi);
    GObject* menu = static_cast<GObject*>(uimenu_Create());   // nor this one
    goSetParent(menu, f);
    oxiActivate(menu->oxi);
    std::vector<std::string> expected;
    for (OXInterface* c = oxiGetChildren(f->oxi); c; c = oxiGetNextSibling(c))
        expected.insert(expected.begin(), std::string("Transform fcn not set for ") + goClassName(oxiGetObject(c)) +
                                              " object");
    ASSERT_EQ(expected.size(), 2u);
    // If both messages were the same, the comparison of the logs could not tell one order from the
    // other.
    ASSERT_NE(expected[0], expected[1]);
    // Started after the children are set up, so it holds just what GO_Transform reports.
    WarningLog log;
    EXPECT_EQ(GO_Transform(f, 0, nullptr), nullptr);
    EXPECT_EQ(log.texts, expected);
    EXPECT_TRUE(GO_ObjectInRect(f, nullptr)) << "a figure is always in the rectangle";
}

} // namespace

namespace {

TEST_F(FigureTest, OpenGLRendererValueIsHiddenUntilShown)
{
    // Looks an entry up by its code and not by its place in the table. The -1 for an unknown code
    // makes a missing entry fail the comparisons.
    auto flagsOf = [](int code) {
        for (int i = 0; i < figureRendererEnumStrs.count; ++i)
            if (figureRendererEnumStrs.entries[i].value == code)
                return figureRendererEnumStrs.entries[i].flags;
        return -1;
    };
    EXPECT_EQ(flagsOf(2), utENUM_HIDDEN);
    EXPECT_EQ(flagsOf(0), utENUM_NORMAL);
    figureSetRendererValueFlags(2, utENUM_NORMAL);
    EXPECT_EQ(flagsOf(2), utENUM_NORMAL);
    EXPECT_EQ(flagsOf(1), utENUM_NORMAL) << "only the value named changes";
    // The value table is shared by all figures, so the entry is hidden again before the test ends.
    figureSetRendererValueFlags(2, utENUM_HIDDEN);
    EXPECT_EQ(flagsOf(2), utENUM_HIDDEN);
}

} // namespace

namespace {

TEST_F(FigureTest, CreationPairsApplyInOrderAndParentMustBeTheRoot)
{
    // The order of the pairs matters. With Units first, 1, 1, 5, 4 is taken as inches. With
    // Position first it would be taken as pixels and then converted, giving 0, 0 and a size of a
    // few hundredths of an inch.
    GObject* f = callFigure({str("Units"), str("inches"), str("Position"), num({1, 1, 5, 4}), str("Name"), str("A")});
    EXPECT_EQ(getText(f, "Units"), "inches");
    expectNear(getNumbers(f, "Position"), {1, 1, 5, 4});
    EXPECT_EQ(getText(f, "Name"), "A");
    EXPECT_EQ(goParentObject(f), get_root_object());

    GObject* g = callFigure({str("Parent"), num({0})});
    EXPECT_EQ(goParentObject(g), get_root_object()) << "the root named as Parent";
    EXPECT_NE(errorOf([&] { callFigure({str("Parent"), num({f->header.handle})}); }), "(no error)")
        << "a figure cannot hold a figure";
    EXPECT_NE(errorOf([] { callFigure({str("NoSuchProperty"), num({1})}); }), "(no error)");
    // The two figures counted are f and g; the creations with a bad parent and with an unknown
    // property must both have been undone.
    EXPECT_EQ(figureCount(), 2) << "refused creations leave nothing behind";
}

} // namespace

namespace {

TEST_F(FigureTest, IntegerHandleFigureKeepsItsWindowUnderTheNewHandle)
{
    GObject* five = callFigure({num({5})});
    // The figure first had the lowest free handle and was then given 5, so the window title has to
    // show the new number and not the first one.
    WindowRecord* w = gf_window(five);
    if (!w)
        GTEST_SKIP() << "no figure windows in this build";
    EXPECT_STREQ(wm_GetWindowTitle(w), "Figure No. 5");
    GO_Set(five, "Name", str("Data"));
    // The same window pointer is read again, so the name has to reach the existing window. It is
    // added after the number and does not replace it.
    EXPECT_STREQ(wm_GetWindowTitle(w), "Figure No. 5: Data");
    oxdDeleteObject(five);
    EXPECT_EQ(figureCount(), 0);
}

} // namespace
