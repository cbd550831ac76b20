// Paper geometry: the factory paper, orientation swaps, PaperSize matching a
// standard type or becoming the custom size, PaperUnits conversions, and the
// exported paper queries.
#include "figure_support.h"
#include "platform/hc.h"
#include "platform/wm/window.h"

namespace {

TEST_F(FigureTest, FactoryPaper)
{
    GObject* f = callFigure();
    EXPECT_EQ(getText(f, "PaperType"), "usletter");
    EXPECT_EQ(getText(f, "PaperUnits"), "inches");
    EXPECT_EQ(getText(f, "PaperOrientation"), "portrait");
    expectNear(getNumbers(f, "PaperSize"), {8.5, 11});
    // The factory position is centred: 0.25 + 8 + 0.25 is 8.5, and 2.5 + 6 + 2.5 is 11.
    expectNear(getNumbers(f, "PaperPosition"), {0.25, 2.5, 8, 6});
    // The custom size already holds the factory size, although the type is a standard one.
    double custom[2];
    figureCustomSize(f, custom);
    expectNear({custom[0], custom[1]}, {8.5, 11});
}

TEST_F(FigureTest, OrientationSwapsTheSizeOfTheType)
{
    GObject* f = callFigure({str("PaperType"), str("A4")});
    // The expected size comes from the paper table, so this test checks the swapping and not the
    // A4 figures themselves.
    const double w = hcPaperWidth(hcPAPER_A4, nullptr), h = hcPaperHeight(hcPAPER_A4, nullptr);
    expectNear(getNumbers(f, "PaperSize"), {w, h});
    // Going from landscape to rotated must not swap again, since both show the long side as width.
    // The last step returns to landscape from portrait and leaves the figure there for the check
    // after the loop.
    const struct {
        const char* orientation;
        double width, height;
    } steps[] = {{"landscape", h, w}, {"rotated", h, w}, {"portrait", w, h}, {"landscape", h, w}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.orientation);
        GO_Set(f, "PaperOrientation", str(s.orientation));
        expectNear(getNumbers(f, "PaperSize"), {s.width, s.height});
        EXPECT_EQ(getText(f, "PaperType"), "A4");
    }
    // A type chosen while landscape takes the landscape size.
    GO_Set(f, "PaperType", str("uslegal"));
    // Legal paper is 8.5 by 14 upright.
    expectNear(getNumbers(f, "PaperSize"), {14, 8.5});
}

TEST_F(FigureTest, PaperSizeSelectsAMatchingTypeOrCustom)
{
    GObject* f = callFigure();
    // A4 is 210 by 297 mm, about 8.268 by 11.693 inches. This is that size rounded to hundredths,
    // and it still selects the type.
    GO_Set(f, "PaperSize", num({8.27, 11.69}));
    EXPECT_EQ(getText(f, "PaperType"), "A4");
    expectNear(getNumbers(f, "PaperSize"), {8.27, 11.69}) << "the value given is kept";

    GO_Set(f, "PaperSize", num({7, 9}));
    EXPECT_EQ(getText(f, "PaperType"), "<custom>");
    double custom[2];
    figureCustomSize(f, custom);
    expectNear({custom[0], custom[1]}, {7, 9});
    // The custom size is kept portrait: landscape shows it swapped.
    GO_Set(f, "PaperOrientation", str("landscape"));
    expectNear(getNumbers(f, "PaperSize"), {9, 7});
    // Still landscape, so 10 by 6 is stored turned upright as 6 by 10.
    GO_Set(f, "PaperSize", num({10, 6}));
    figureCustomSize(f, custom);
    expectNear({custom[0], custom[1]}, {6, 10});

    // Zero on either side, a negative and a NaN. NaN fails every ordered comparison, so a test for
    // "<= 0" alone would let it through.
    const struct {
        std::vector<double> size;
    } refused[] = {{{0, 5}}, {{5, 0}}, {{-1, 5}}, {{5, std::nan("")}}};
    for (const auto& r : refused) {
        EXPECT_EQ(errorOf([&] { GO_Set(f, "PaperSize", num(r.size)); }), "Width and height must be > 0");
        // 10 by 6 is the last accepted size, read in landscape.
        expectNear(getNumbers(f, "PaperSize"), {10, 6}) << "a refused size changes nothing";
    }
}

TEST_F(FigureTest, PaperUnitsConvertSizeAndPosition)
{
    GObject* f = callFigure();
    GO_Set(f, "PaperUnits", str("centimeters"));
    // This gives about 2.53807, not 2.54. With 2.54 the width would be 21.59 instead of about
    // 21.574, far outside the 1e-9 tolerance.
    const double cm = 1 / 0.39400016548006955;   // centimetres per inch as the units code converts
    expectNear(getNumbers(f, "PaperSize"), {8.5 * cm, 11 * cm}, 1e-9);
    expectNear(getNumbers(f, "PaperPosition"), {0.25 * cm, 2.5 * cm, 8 * cm, 6 * cm}, 1e-9);
    GO_Set(f, "PaperUnits", str("normalized"));
    expectNear(getNumbers(f, "PaperSize"), {1, 1}, 1e-9);
    // Normalized positions are fractions of the paper: 0.25 / 8.5 is about 0.029 of its width.
    expectNear(getNumbers(f, "PaperPosition"), {0.25 / 8.5, 2.5 / 11, 8 / 8.5, 6 / 11.0}, 1e-3);
    GO_Set(f, "PaperUnits", str("points"));
    // Coming from normalized, where the size reads 1 by 1, the real size must still be recovered:
    // 612 by 792 points.
    expectNear(getNumbers(f, "PaperSize"), {8.5 * 72, 11 * 72}, 1e-6);

    double size[2];
    // The queries take their units as an argument and ignore the figure's own, which are points
    // here: 2 answers normalized and 0 answers inches.
    figurePaperSize(f, 2, size);
    expectNear({size[0], size[1]}, {1, 1});
    figurePaperSize(f, 0, size);
    expectNear({size[0], size[1]}, {8.5, 11}, 1e-9);
    double pos[4];
    figurePaperPos(f, 2, pos);
    // For normalized units this query answers the whole unit rectangle, unlike the property, which
    // gave the fractions checked above.
    expectNear({pos[0], pos[1], pos[2], pos[3]}, {0, 0, 1, 1});
    figurePaperPos(f, 0, pos);
    expectNear({pos[0], pos[1], pos[2], pos[3]}, {0.25, 2.5, 8, 6}, 1e-6);
}

TEST_F(FigureTest, PaperUnitsPairAfterPaperPositionIsAppliedFirst)
{
    // Applied in the order written, the position would be taken as inches and then converted,
    // reading about 2.54, 5.08, 7.61, 10.15.
    GObject* f = callFigure({str("PaperPosition"), num({1, 2, 3, 4}), str("PaperUnits"), str("centimeters")});
    EXPECT_EQ(getText(f, "PaperUnits"), "centimeters");
    expectNear(getNumbers(f, "PaperPosition"), {1, 2, 3, 4}) << "the position is read in the new units";
}

} // namespace

namespace {

TEST_F(FigureTest, AutomaticPaperPositionCentresTheFigureOnThePaper)
{
    GObject* f = callFigure();
    if (!gf_window(f))
        GTEST_SKIP() << "no figure windows in this build";
    GO_Set(f, "PaperPositionMode", str("auto"));
    const Rect px = gf_PixelPosition(f);
    const Rect paper = figurePaperPixelRect(figureData(f));
    // Pixels per inch follow from the paper's pixel width, which holds only because the figure
    // keeps the factory paper, 8.5 inches wide.
    const double ppi = (paper.right - paper.left) / 8.5;
    std::vector<double> p = getNumbers(f, "PaperPosition");
    // Stops the test here, since the lines below index four elements.
    ASSERT_EQ(p.size(), 4u);
    // One and a half pixels expressed in inches: at 96 pixels per inch, about 0.016.
    const double tol = 1.5 / ppi;   // whole pixels and the integer division of the centring
    EXPECT_NEAR(p[2], (px.right - px.left) / ppi, tol);
    EXPECT_NEAR(p[3], (px.bottom - px.top) / ppi, tol);
    // The margins are worked out from the reported size, so a 6 inch wide figure would start at
    // 1.25.
    EXPECT_NEAR(p[0], (8.5 - p[2]) / 2, tol);
    EXPECT_NEAR(p[1], (11 - p[3]) / 2, tol);
    GO_Set(f, "PaperPositionMode", str("manual"));
    GO_Set(f, "PaperPosition", num({1, 1, 2, 2}));
    expectNear(getNumbers(f, "PaperPosition"), {1, 1, 2, 2}) << "manual mode keeps what was set";
}

} // namespace
