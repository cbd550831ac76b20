// The factory font recorded before the uicontrol class table is built (at
// start-up) is every control's; a later record changes nothing.
#include "include/tqpx_uicontrol.h"
#include "uicontrol_support.h"

namespace {

class FactoryFont : public hostwindow::HostWindowTest {
protected:
    void SetUp() override
    {
        UpdateFactoryControlFont("DejaVu Serif", 12.0, 0, 0);
        HostWindowTest::SetUp();
    }
};

TEST_F(FactoryFont, RecordedBeforeTheFirstControlChangesBothAfterNothing)
{
    ok("f = figure; h = uicontrol; n = get(h,'FontName'); s = get(h,'FontSize');");
    EXPECT_EQ(text("n"), "DejaVu Serif");
    EXPECT_EQ(number("s"), 12);
    UpdateFactoryControlFont("DejaVu Sans Mono", 20.0, 0, 0);
    ok("g = uicontrol; n = get(g,'FontName'); s = get(g,'FontSize');");
    EXPECT_EQ(text("n"), "DejaVu Serif");
    EXPECT_EQ(number("s"), 12);
    // A size of 0 means the factory 8; the name stays recorded (but is read no more).
    UpdateFactoryControlFont("x", 0.0, 0, 0);
    ok("k = uicontrol; s = get(k,'FontSize');");
    EXPECT_EQ(number("s"), 12);
}

TEST_F(FactoryFont, FactoryControlColourCanBeUpdatedOnceItExists)
{
    ok("f = figure; h = uicontrol; c = get(h,'BackgroundColor');");
    ColorPtr system = DefaultUIControlBGColor();
    const double* rgb = get_ColorPtr_rgb(system);
    EXPECT_EQ(numbers("c"), (std::vector<double>{rgb[0], rgb[1], rgb[2]}));
    UpdateFactoryControlColor(1.0, 0.5, 0.0);
    ok("g = uicontrol; c = get(g,'BackgroundColor'); k = get(h,'BackgroundColor');");
    EXPECT_EQ(numbers("c"), (std::vector<double>{1.0, 0.5, 0.0}));
    EXPECT_EQ(numbers("k"), (std::vector<double>{rgb[0], rgb[1], rgb[2]})) << "made before: unchanged";
    UpdateFactoryControlColor(rgb[0], rgb[1], rgb[2]);
    destroy_ColorPtr(system);
}

} // namespace
