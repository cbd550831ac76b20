// Setters that reach the widget indirectly: FontUnits, a new parent figure,
// changes held pending while a control is inconsistent, a font object given
// from outside, and the CData refresh of a figure's images.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "figure/redraw.h"
#include "platform/wm/font.h"
#include "platform/wm/text_private.h"
#include "uicontrol_support.h"

namespace {

using uicontrols::ControlTest;

// The class adds nothing to ControlTest; its tests use the host variable f and the member canvas
// without making them, so both must come from the base fixture.
class Props : public ControlTest {};

TEST_F(Props, FontUnitsKeepTheFontAndReadTheSizeInTheNewUnits)
{
    ok("h = uicontrol('Style','text','String','abc','FontSize',12);");
    auto* label = widgetAs<QLabel>("h");
    ASSERT_NE(label, nullptr);
    const int pixels = label->font().pixelSize();
    EXPECT_EQ(pixels, 16) << "12 points at 96 pixels per inch";
    ok("set(h,'FontUnits','pixels'); s = get(h,'FontSize'); u = get(h,'FontUnits');");
    EXPECT_DOUBLE_EQ(number("s"), 16.0);
    EXPECT_EQ(text("u"), "pixels");
    EXPECT_EQ(label->font().pixelSize(), pixels) << "the same font in other units";
    ok("set(h,'FontUnits','inches'); s = get(h,'FontSize');");
    // An inch has 72 points, so the 12 points set at the start read back as 12/72, about 0.167,
    // although the units went through pixels in between.
    EXPECT_DOUBLE_EQ(number("s"), 12.0 / 72.0);
}

TEST_F(Props, ANewParentFigureTakesTheWidget)
{
    ok("g = figure('Position',[50 50 200 100]); h = uicontrol(f,'Position',[5 5 40 20]);");
    pump();
    QWidget* first = widget("h");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), canvas);
    ok("set(h,'Parent',g); drawnow;");
    QWidget* moved = widget("h");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->parentWidget(), wmCanvasForTest(window("g")));
    // Position counts from 1 at the bottom left and Qt from 0 at the top left: x is 5 - 1 = 4, and
    // the top is 100 - (5 - 1 + 20) = 76 in the new 100-pixel-high figure.
    EXPECT_EQ(moved->geometry(), QRect(4, 100 - 24, 40, 20));
}

TEST_F(Props, ChangesWhileInconsistentWaitUntilTheWidgetIsBroughtUpToDate)
{
    ok("h = uicontrol('Style','popupmenu','String','a|b|c','Value',1);");
    auto* p = widgetAs<QComboBox>("h");
    ASSERT_NE(p, nullptr);
    // Inconsistent: the widget stays until the next redraw, the changes wait.
    ok("set(h,'Value',7); set(h,'TooltipString','later'); set(h,'CData',ones(2,2,3));");
    // Value 7 is beyond the three strings. No drawnow may come before this check, because a redraw
    // is what takes an inconsistent control's widget down.
    EXPECT_EQ(widget("h"), p);
    EXPECT_EQ(p->toolTip(), "");
    ok("set(h,'Value',2);");
    // Value counts from 1 and currentIndex from 0, so Value 2 is index 1.
    EXPECT_EQ(p->currentIndex(), 1) << "a consistent value goes through at once";
    EXPECT_EQ(p->toolTip(), "") << "the tooltip still waits";
    ok("drawnow;");
    EXPECT_EQ(widget("h"), p);
    EXPECT_EQ(p->toolTip(), "later");
}

TEST_F(Props, AFontGivenFromOutsideReplacesTheControlsFont)
{
    ok("h = uicontrol('Style','text','String','abc');");
    FontPtr font = create_font();
    font_set_name(font, "DejaVu Serif");
    font_set_size(font, 24.0);
    set_control_font(object("h"), font);
    // The test's font is gone before any property is read, so the checks below hold only if the
    // control does not need it any more.
    destroy_font(font);
    ok("n = get(h,'FontName'); s = get(h,'FontSize');");
    EXPECT_EQ(text("n"), "DejaVu Serif");
    EXPECT_EQ(number("s"), 24);
    auto* label = widgetAs<QLabel>("h");
    ASSERT_NE(label, nullptr);
    // 24 points at 96 pixels per inch are 24 * 96 / 72 = 32 pixels.
    EXPECT_EQ(label->font().pixelSize(), 32);
    EXPECT_EQ(label->font().family(), "DejaVu Serif");
}

TEST_F(Props, RefreshingTheFiguresImagesReappliesEveryControlsCData)
{
    ok("h = uicontrol('Style','pushbutton','CData',zeros(3,3,3));");
    auto* b = widgetAs<QPushButton>("h");
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->icon().isNull());
    // Only the widget loses its icon; the CData property is untouched and is what the refresh can
    // rebuild the icon from.
    b->setIcon(QIcon());   // as a palette change would leave it
    figwinRefreshImages(object("f"));
    EXPECT_FALSE(b->icon().isNull());
}

TEST_F(Props, NormalizedFontSizesFollowTheControlsPixelHeight)
{
    // 0.5 of a 60-pixel-high control (a quarter of the 240-pixel figure).
    ok("h = uicontrol('Style','text','String','abc','Units','normalized','Position',[0 0 0.5 0.25],"
       "'FontUnits','normalized','FontSize',0.5);");
    auto* label = widgetAs<QLabel>("h");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry().height(), 60);
    EXPECT_EQ(label->font().pixelSize(), 30);
    // Only Position changes here. The new height is 0.5 * 240 = 120 pixels, and the unchanged
    // FontSize of 0.5 then gives 60.
    ok("set(h,'Position',[0 0 0.5 0.5]);");
    EXPECT_EQ(label->geometry().height(), 120);
    EXPECT_EQ(label->font().pixelSize(), 60);
}

TEST_F(Props, AScreenResolutionChangeRefreshesTheFontAndMovesControlsInPhysicalUnits)
{
    ok("r0 = get(0,'ScreenPixelsPerInch');"
       "a = uicontrol('Style','text','String','abc','Units','inches','Position',[0.5 0.5 1 0.5]);"
       "b = uicontrol('Style','text','String','abc','Units','pixels','Position',[10 10 96 48]);");
    // The resolution belongs to the root object and outlives this test's controls, so a destructor
    // puts it back, even when a failed ASSERT leaves the test early.
    struct Restore {
        std::function<void()> back;
        ~Restore() { back(); }
    } restore{[this] { run("set(0,'ScreenPixelsPerInch',r0);"); }};
    auto* a = widgetAs<QLabel>("a");
    auto* b = widgetAs<QLabel>("b");
    ASSERT_TRUE(a && b);
    // The pixel numbers below are worked out for 96 pixels per inch, so the test stops here on
    // another starting resolution.
    ASSERT_EQ(number("r0"), 96);
    EXPECT_EQ(a->geometry().width(), 96);
    // No FontSize was given, so the factory 8 points apply: 8 * 96 / 72 = 10.67, rounded to 11. At
    // 144 pixels per inch the same size is exactly 16.
    EXPECT_EQ(a->font().pixelSize(), 11);
    ok("set(0,'ScreenPixelsPerInch',144);");
    EXPECT_EQ(a->geometry().width(), 144) << "an inch is more pixels now";
    EXPECT_EQ(a->font().pixelSize(), 16);
    EXPECT_EQ(b->geometry().width(), 96) << "pixels stay";
    // Units governs the box only; the font size of b is still in points, so it grows like that of
    // a while the box keeps its 96 pixels.
    EXPECT_EQ(b->font().pixelSize(), 16);
}

} // namespace
