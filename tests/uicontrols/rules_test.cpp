// The consistency rule (warnings and withheld widgets), the Style change of
// Value, frames forced to the bottom, Extent and the factory font.
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QTest>
#include <algorithm>

#include "figure/ui/uicontrol.h"
#include "platform/wm/text_private.h"
#include "test_errors.h"
#include "uicontrol_support.h"

namespace {

using uicontrols::ControlTest;

class Rules : public ControlTest {};

// Builds the two-line warning shared by most styles. The multi-line edit and ListboxTop cases have
// wording of their own and are spelled out in the table.
std::string general(const std::string& name, const std::string& requirement)
{
    return name + " control " + requirement +
           "\nControl will not be rendered until all of its parameter values are valid";
}

TEST_F(Rules, InconsistentControlsAreWithheldWithTheirWarning)
{
    struct Case {
        const char* make;
        std::string warning;   // "" for none
        bool shown;
    };
    // Max 2 turns an edit into a multi-line one and a listbox into a multi-selection one, which is
    // why the same String or an empty Value can pass in one row and a similar row fails. A listbox
    // without strings is shown, unlike a popupmenu, and a frame's Value is not checked.
    const Case cases[] = {
        {"uicontrol('Style','popupmenu')", general("popupmenu", "requires a non-empty String"), false},
        {"uicontrol('Style','popupmenu','String','a|b','Value',3)",
         general("popupmenu", "requires that Value be an integer within String range"), false},
        {"uicontrol('Style','slider','Value',2,'Min',0,'Max',1)",
         general("slider", "can not have a Value outside of Min/Max range"), false},
        {"uicontrol('Style','slider','Min',1,'Max',1,'Value',1)", general("slider", "requires that Min be less than Max"),
         false},
        {"uicontrol('Style','slider','Value',[])", general("slider", "requires a scalar Value"), false},
        {"uicontrol('Style','radiobutton','Value',0.5)",
         general("radiobutton", "requires that Value be equal to either Min or Max"), false},
        {"uicontrol('Style','checkbox','Value',[0 1])", general("checkbox", "requires a scalar Value"), false},
        {"uicontrol('Style','edit','String',{'a';'b'})", "Single line Edit Controls can not have multi-line text", false},
        {"uicontrol('Style','edit','String',{'a';'b'},'Max',2)", "", true},
        {"uicontrol('Style','listbox','String','a|b','Value',[1 2])",
         general("single-selection listbox", "requires a scalar Value"), false},
        {"uicontrol('Style','listbox','String','a|b','Max',2,'Value',[1 3])",
         general("multi-selection listbox", "requires that Value be an integer within String range"), false},
        {"uicontrol('Style','listbox','String','a|b|c','Max',2,'Value',[])", "", true},
        {"uicontrol('Style','listbox','String','a|b','ListboxTop',5)",
         "This uicontrol's ListboxTop value (5) must be within the String range (1:2)", false},
        {"uicontrol('Style','listbox','Value',[])", "", true},
        {"uicontrol('Style','text','String',{'a';'b'})", "", true},
        {"uicontrol('Style','frame','Value',7)", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        WarningLog log;
        // The second drawnow would log the warning again if it were given at each redraw; the
        // comparison with a one-element vector below would then fail.
        ok(std::string("h = ") + c.make + "; drawnow; drawnow;");
        // The message after EXPECT_TRUE is evaluated only on failure, when texts has at least one
        // entry, so front() is not called on an empty vector.
        if (c.warning.empty())
            EXPECT_TRUE(log.texts.empty()) << log.texts.front();
        else
            EXPECT_EQ(log.texts, std::vector<std::string>{c.warning}) << "exactly one warning";
        EXPECT_EQ(widget("h") != nullptr, c.shown);
        // The variable h is reused by the next case, so this control must go first or it would
        // stay in the figure and be redrawn with the later ones.
        ok("delete(h);");
    }
}

TEST_F(Rules, PopupmenuAppearsOnceItHasStrings)
{
    WarningLog log;
    ok("h = uicontrol('Style','popupmenu'); drawnow;");
    EXPECT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(widget("h"), nullptr);
    // Value is not set here, yet it reads 1, which lies in the new range 1 to 3; the String alone
    // is therefore enough to make the control consistent.
    ok("set(h,'String','a|b|c'); drawnow; v = get(h,'Value');");
    auto* p = widgetAs<QComboBox>("h");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count(), 3);
    EXPECT_EQ(p->itemText(2), "c");
    EXPECT_EQ(number("v"), 1);
    EXPECT_EQ(log.texts.size(), 1u);
}

TEST_F(Rules, SliderWithheldUntilValueOrMaxChangesAndWarnedOncePerSpell)
{
    WarningLog log;
    ok("h = uicontrol('Style','slider','Value',2,'Min',0,'Max',1); drawnow;");
    EXPECT_EQ(widget("h"), nullptr);
    // Neither change helps: Value 2 is still above Max 1. The redraws after them must not add a
    // second warning.
    ok("set(h,'Min',0.5); drawnow; set(h,'Position',[20 20 100 20]); drawnow;");
    EXPECT_EQ(widget("h"), nullptr);
    EXPECT_EQ(log.texts.size(), 1u) << "once until consistent";
    // The range is now 0.5 to 3 and holds Value 2, so the widget appears. This also ends the
    // spell, and the next inconsistency is warned about afresh.
    ok("set(h,'Max',3); drawnow;");
    EXPECT_NE(widget("h"), nullptr);
    ok("set(h,'Value',5); drawnow;");
    EXPECT_EQ(widget("h"), nullptr) << "inconsistent again: taken down";
    EXPECT_EQ(log.texts.size(), 2u) << "warned again after it was consistent";
    ok("set(h,'Value',1); drawnow;");
    EXPECT_NE(widget("h"), nullptr);
    // Invisible controls are withheld silently.
    ok("set(h,'Visible','off'); set(h,'Value',9); drawnow;");
    // Value 9 is above Max 3 and would be a third spell, but the control is invisible, so the
    // count stays at 2.
    EXPECT_EQ(log.texts.size(), 2u);
}

TEST_F(Rules, StyleChangeToListOrPopupMakesValueZeroOne)
{
    const char* styles[] = {"listbox", "popupmenu"};
    for (const char* style : styles) {
        SCOPED_TRACE(style);
        // The control starts in the default style with Value 0. As a list index 0 is outside the
        // range 1 to 2, so without the change to 1 the widget checked below would be withheld.
        ok(std::string("h = uicontrol('String','a|b'); v0 = get(h,'Value'); set(h,'Style','") + style +
           "'); v = get(h,'Value'); drawnow;");
        EXPECT_EQ(number("v0"), 0);
        EXPECT_EQ(number("v"), 1);
        ASSERT_NE(widget("h"), nullptr);
        EXPECT_STREQ(widget("h")->metaObject()->className(), std::string(style) == "listbox" ? "QListWidget" : "QComboBox");
    }
    ok("h = uicontrol('Value',0); set(h,'Style','checkbox'); v = get(h,'Value');");
    EXPECT_EQ(number("v"), 0) << "other styles keep their Value";
}

TEST_F(Rules, FramesForcedToTheBottomMoveBehindAndTheirPredecessorsAreRemade)
{
    {
        // The log lives in its own block, so it captures only the warning given when the setting
        // is switched on.
        WarningLog log;
        pxSetForceFramesOnBottom(true);
        EXPECT_EQ(log.texts, std::vector<std::string>{"enabling the forced restacking of frame uicontrols to bottom\n"
                                                       "for backwards compatibility with a bug in previous versions"});
    }
    // The setting is global, not part of a figure, so a destructor switches it off even if an
    // ASSERT ends the test early; otherwise later tests would have their frames moved too.
    struct Off {
        ~Off() { pxSetForceFramesOnBottom(false); }
    } off;
    ok("a = uicontrol; b = uicontrol; fr = uicontrol('Style','frame'); k = get(f,'Children');");
    const std::vector<double> kids = numbers("k");
    ASSERT_EQ(kids.size(), 3u);
    // Children lists the newest control first, so the frame, made last, would normally be at index
    // 0. Index 2 is the back of the stack.
    EXPECT_EQ(kids[2], number("fr")) << "the frame is behind both buttons";
    // Qt keeps child widgets in the order they were added, later ones on top. The frame's widget
    // can come before those of a and b only if theirs were made again after it.
    const QObjectList order = canvas->children();
    const auto at = [&order](QWidget* w) { return order.indexOf(w); };
    ASSERT_TRUE(widget("a") && widget("b") && widget("fr"));
    EXPECT_LT(at(widget("fr")), at(widget("a"))) << "the buttons' widgets are made after the frame's";
    EXPECT_LT(at(widget("fr")), at(widget("b")));

    // A figure that holds only frames moves nothing.
    ok("g = figure; x = uicontrol(g,'Style','frame'); y = uicontrol(g,'Style','frame'); k = get(g,'Children');");
    // This is the plain newest-first order, y before x, even though the setting is still on.
    EXPECT_EQ(numbers("k"), (std::vector<double>{number("y"), number("x")}));
}

TEST_F(Rules, ExtentOfThreeLinesInTheDeviceFont)
{
    ok("h = uicontrol('Style','edit','Max',2,'String',{'a';'wide line';'b'}); e = get(h,'Extent');");
    // The expected sizes are measured with the control's own device font, so they hold whichever
    // font family is installed.
    const wmDeviceFont* font = get_control_device_font(object("h"));
    ASSERT_NE(font, nullptr);
    const QFontMetrics m(font->font);
    const int line = m.ascent() + m.descent();
    const int width = m.horizontalAdvance("wide line");
    // The width is that of the widest line plus 4 and the height is three lines plus 4. A line
    // counts as ascent plus descent, without leading.
    EXPECT_EQ(numbers("e"), (std::vector<double>{0, 0, double(width + 4), double(3 * line + 4)}));
    // A single-line style measures the first line only.
    ok("set(h,'Max',1); e = get(h,'Extent');");
    const int first = m.horizontalAdvance("a");
    EXPECT_EQ(numbers("e"), (std::vector<double>{0, 0, double(first + 4), double(line + 4)}));
    ok("set(h,'String',''); e = get(h,'Extent');");
    // An empty String gives a zero extent; the 4 pixels of padding are left out as well.
    EXPECT_EQ(numbers("e"), (std::vector<double>{0, 0, 0, 0}));
}

// This holds only while nothing in the same process has recorded another factory font before the
// uicontrol class table was built.
TEST_F(Rules, FactoryFontIsMsSansSerifAtEight)
{
    ok("h = uicontrol; n = get(h,'FontName'); s = get(h,'FontSize'); fn = get(0,'FactoryUicontrolFontName');");
    EXPECT_EQ(text("n"), "MS Sans Serif");
    EXPECT_EQ(number("s"), 8);
    EXPECT_EQ(text("fn"), "MS Sans Serif");
    // The name is kept while the device font falls back to an installed family.
    const wmDeviceFont* font = get_control_device_font(object("h"));
    ASSERT_NE(font, nullptr);
    // 8 * 96 / 72 is 10.67, which is rounded to 11, not cut to 10.
    EXPECT_EQ(font->pixelSize, 11) << "8 points at 96 pixels per inch";
}

} // namespace
