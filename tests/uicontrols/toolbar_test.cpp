// Toolbars and tools on their native widgets: the built-in toolbar's rule
// with uicontrols (ToolBar auto and MenuBar figure), the canvas that keeps
// Position while toolbars come and go, the tools' actions following their
// properties, clicks on the actions running ClickedCallback, OnCallback and
// OffCallback, callbacks that delete their tool, toolbar or figure, and the
// images rebuilt after a palette change.
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/ui/uitools.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "uicontrol_support.h"

namespace {

using uicontrols::ControlTest;

class Toolbars : public ControlTest {
protected:
    QMainWindow* frame() const { return canvas ? qobject_cast<QMainWindow*>(canvas->window()) : nullptr; }
    // The toolbars the window shows (or would show with the window).
    std::vector<QToolBar*> shownBars() const
    {
        std::vector<QToolBar*> bars;
        if (QMainWindow* f = frame())
            for (QToolBar* t : f->findChildren<QToolBar*>())
                if (t->isVisibleTo(f))
                    bars.push_back(t);
        return bars;
    }
    static int toolActions(QToolBar* bar)
    {
        int n = 0;
        for (QAction* a : bar->actions())
            n += a->isSeparator() ? 0 : 1;
        return n;
    }
    QAction* action(const std::string& tool)
    {
        ToolDisplayRecord* r = toolDisplayRecord(object(tool));
        return r && r->button ? static_cast<QAction*>(wsToolButtonActionForTest(r->button)) : nullptr;
    }
    QToolBar* barOf(const std::string& toolbar)
    {
        ToolbarDisplayRecord* r = uitoolbarDisplayRecord(object(toolbar));
        return r && r->toolbar ? static_cast<QToolBar*>(wsToolbarWidgetForTest(r->toolbar)) : nullptr;
    }
    // A click on the tool's button in its toolbar.
    void click(const std::string& tool)
    {
        QAction* a = action(tool);
        ASSERT_NE(a, nullptr) << tool;
        auto* bar = qobject_cast<QToolBar*>(a->parent());
        ASSERT_NE(bar, nullptr);
        QWidget* button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr) << "the tool's button is laid out";
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Values of host expressions.
    std::vector<double> values(const std::string& expression)
    {
        ok("tbv_ = " + expression + ";");
        return numbers("tbv_");
    }
    double value(const std::string& expression)
    {
        const std::vector<double> v = values(expression);
        return v.size() == 1 ? v[0] : -1;
    }
    std::string textOf(const std::string& expression)
    {
        ok("tbv_ = " + expression + ";");
        return text("tbv_");
    }
    const FigureHandleList* builtinToolbar() { return figureDisplayRecord(object("f"))->builtinToolbar; }
    QSize canvasSize() const { return canvas->size(); }
};

// The built-in toolbar of a figure with ToolBar auto and MenuBar figure goes
// with the first uicontrol and comes back when the last one is deleted; each
// control's widget comes and goes with it; the canvas keeps Position.
TEST_F(Toolbars, FirstControlRemovesTheBuiltinToolbarAndTheLastBringsItBack)
{
    const std::vector<double> position = {100, 100, 300, 240};
    ASSERT_EQ(values("get(f,'Position')"), position);
    ASSERT_NE(builtinToolbar(), nullptr);
    std::vector<QToolBar*> bars = shownBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(toolActions(bars[0]), 5);
    EXPECT_EQ(canvasSize(), QSize(300, 240)) << "the toolbar sits above the canvas";
    const int widgets = wsControlWidgetCountForTest();

    ok("h1 = uicontrol('String','one'); p1 = get(f,'Position');");
    pump();
    EXPECT_EQ(builtinToolbar(), nullptr);
    EXPECT_TRUE(shownBars().empty());
    EXPECT_NE(widget("h1"), nullptr);
    EXPECT_EQ(wsControlWidgetCountForTest(), widgets + 1);
    EXPECT_EQ(numbers("p1"), position);
    EXPECT_EQ(values("get(f,'Position')"), position);
    EXPECT_EQ(canvasSize(), QSize(300, 240));

    ok("h2 = uicontrol('Style','text','String','two');");
    pump();
    EXPECT_EQ(wsControlWidgetCountForTest(), widgets + 2);
    ok("delete(h1);");
    pump();
    EXPECT_EQ(builtinToolbar(), nullptr) << "one control is left";
    EXPECT_TRUE(shownBars().empty());
    EXPECT_EQ(wsControlWidgetCountForTest(), widgets + 1);

    ok("delete(h2);");
    pump();
    EXPECT_EQ(wsControlWidgetCountForTest(), widgets);
    ASSERT_NE(builtinToolbar(), nullptr);
    bars = shownBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(toolActions(bars[0]), 5);
    EXPECT_EQ(values("get(f,'Position')"), position);
    EXPECT_EQ(canvasSize(), QSize(300, 240));
}

// Which settings show the built-in toolbar, without and with a control.
TEST_F(Toolbars, MenuBarAndToolBarDecideTheBuiltinToolbar)
{
    struct Case {
        const char* menuBar;
        const char* toolBar;
        bool alone, withControl;
    };
    const Case cases[] = {
        {"figure", "auto", true, false}, {"figure", "figure", true, true}, {"none", "auto", false, false},
        {"none", "figure", true, true},  {"figure", "none", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menuBar) + " " + c.toolBar);
        ok(std::string("g = figure('Position',[100 100 300 240],'MenuBar','") + c.menuBar + "','ToolBar','" +
           c.toolBar + "');");
        pump();
        const FigureDisplayRecord* r = figureDisplayRecord(object("g"));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->builtinToolbar != nullptr, c.alone);
        ok("h = uicontrol(g);");
        EXPECT_EQ(r->builtinToolbar != nullptr, c.withControl);
        ok("delete(h);");
        EXPECT_EQ(r->builtinToolbar != nullptr, c.alone);
        ok("delete(g);");
    }
}

// A user's toolbar and its tools: the native objects follow the properties.
TEST_F(Toolbars, ActionsFollowTheToolsProperties)
{
    ok("t = uitoolbar(f);"
       "img = 0.5 * ones(4,6,3); img(1,1,:) = [1 0 0]; img(2,2,:) = NaN;"
       "p = uipushtool(t,'TooltipString','Go','Enable','off','Separator','on','CData',img);"
       "g = uitoggletool(t,'State','on');");
    pump();
    QToolBar* bar = barOf("t");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(shownBars().size(), 2u) << "the built-in toolbar and the user's";
    EXPECT_EQ(values("get(f,'Position')"), (std::vector<double>{100, 100, 300, 240}));
    EXPECT_EQ(canvasSize(), QSize(300, 240));
    QAction* a = action("p");
    QAction* b = action("g");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(bar->actions().indexOf(a) < bar->actions().indexOf(b), true) << "tools in the order they were made";
    EXPECT_EQ(a->toolTip(), "Go");
    EXPECT_FALSE(a->isEnabled());
    const int at = bar->actions().indexOf(a);
    ASSERT_GT(at, 0);
    QAction* separator = bar->actions().at(at - 1);
    EXPECT_TRUE(separator->isSeparator() && separator->isVisible());
    EXPECT_TRUE(b->isCheckable() && b->isChecked());

    // The image: CData pixels, NaN as the factory uicontrol background.
    const QImage icon = a->icon().pixmap(QSize(6, 4)).toImage();
    ASSERT_EQ(icon.size(), QSize(6, 4));
    EXPECT_EQ(icon.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(icon.pixel(5, 3) & 0xFFFFFF, 0x808080u);
    double bg[3];
    ws_GetSystemControlColor(bg);
    const QColor nan = icon.pixelColor(1, 1);
    EXPECT_EQ(nan, QColor::fromRgbF(float(bg[0]), float(bg[1]), float(bg[2])).toRgb());

    struct Step {
        const char* code;
        std::function<bool()> holds;
    };
    const Step steps[] = {
        {"set(p,'Enable','on');", [&] { return a->isEnabled(); }},
        {"set(p,'TooltipString','Again');", [&] { return a->toolTip() == "Again"; }},
        {"set(p,'Separator','off');", [&] { return !separator->isVisible(); }},
        {"set(p,'Visible','off');", [&] { return !a->isVisible(); }},
        {"set(p,'Visible','on');", [&] { return a->isVisible(); }},
        {"set(g,'State','off');", [&] { return !b->isChecked(); }},
        {"set(g,'Enable','off');", [&] { return !b->isEnabled(); }},
        {"set(p,'CData',uint8(200 * ones(4,6,3)));",
         [&] { return a->icon().pixmap(QSize(6, 4)).toImage().pixelColor(2, 2) == QColor(200, 200, 200); }},
        {"set(p,'CData',[]);", [&] { return a->icon().isNull(); }},
        {"set(t,'Visible','off');", [&] { return !bar->isVisibleTo(frame()); }},
        {"set(t,'Visible','on');", [&] { return bar->isVisibleTo(frame()); }},
    };
    for (const Step& s : steps) {
        ok(s.code);
        EXPECT_TRUE(s.holds()) << s.code;
    }
    ok("set(t,'Visible','off');");
    pump();
    EXPECT_EQ(values("get(f,'Position')"), (std::vector<double>{100, 100, 300, 240})) << "a hidden toolbar";
    EXPECT_EQ(canvasSize(), QSize(300, 240));

    // Deleting the toolbar takes its native toolbar and buttons down.
    const int toolbars = wsToolbarCountForTest(), buttons = wsToolButtonCountForTest();
    ok("delete(t);");
    pump();
    EXPECT_EQ(wsToolbarCountForTest(), toolbars - 1);
    EXPECT_EQ(wsToolButtonCountForTest(), buttons - 2);
    EXPECT_EQ(shownBars().size(), 1u);
    EXPECT_EQ(canvasSize(), QSize(300, 240));
}

// Clicks on the actions: a push tool runs ClickedCallback; a toggle tool sets
// State from its button, runs OnCallback or OffCallback, then ClickedCallback;
// a program's State runs only OnCallback or OffCallback.
TEST_F(Toolbars, ClicksRunTheToolsCallbacks)
{
    ok("t = uitoolbar(f); log = ''; who = -1;"
       "p = uipushtool(t,'ClickedCallback','log = [log ''click ''];  who = gcbo;');"
       "g = uitoggletool(t,'OnCallback','log = [log ''on:'' get(g,''State'') '' ''];',"
       "'OffCallback','log = [log ''off:'' get(g,''State'') '' ''];',"
       "'ClickedCallback','log = [log ''clicked:'' get(g,''State'') '' ''];');");
    pump();
    click("p");
    EXPECT_EQ(text("log"), "click ");
    EXPECT_EQ(number("who"), number("p"));

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* log;
        const char* state;
    };
    const Case cases[] = {
        {"a click when off", [&] { click("g"); }, "on:on clicked:on ", "on"},
        {"a click when on", [&] { click("g"); }, "off:off clicked:off ", "off"},
        {"a program's State", [&] { ok("set(g,'State','on');"); }, "on:on ", "on"},
        {"a click after it", [&] { click("g"); }, "off:off clicked:off ", "off"},
    };
    for (const Case& c : cases) {
        ok("log = '';");
        c.act();
        EXPECT_EQ(text("log"), c.log) << c.what;
        EXPECT_EQ(textOf("get(g,'State')"), c.state) << c.what;
        EXPECT_EQ(action("g")->isChecked(), std::string(c.state) == "on") << c.what;
    }

    // A disabled tool is not clicked.
    ok("log = ''; set(p,'Enable','off');");
    click("p");
    EXPECT_EQ(text("log"), "");
}

// Callbacks that delete their tool, its toolbar or its figure, or a toggle
// tool's OnCallback that deletes it (its ClickedCallback then never runs):
// nothing of the deleted objects is used afterwards (the sanitizer build
// checks), and the native objects go with them.
TEST_F(Toolbars, CallbacksThatDeleteTheirToolToolbarOrFigure)
{
    struct Case {
        const char* tool;   // uipushtool or uitoggletool
        const char* property;
        const char* code;
        bool figureGoes;
    };
    const Case cases[] = {
        {"uipushtool", "ClickedCallback", "delete(k);", false},
        {"uipushtool", "ClickedCallback", "delete(t);", false},
        {"uipushtool", "ClickedCallback", "delete(g);", true},
        {"uitoggletool", "OnCallback", "delete(k);", false},
        {"uitoggletool", "OnCallback", "delete(g);", true},
        {"uitoggletool", "ClickedCallback", "delete(t);", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.property + " " + c.code);
        const int toolbars = wsToolbarCountForTest(), buttons = wsToolButtonCountForTest();
        ok(std::string("g = figure('Position',[100 100 300 240],'ToolBar','none'); n = 0; t = uitoolbar(g);"
                       "k = ") +
           c.tool + "(t,'" + c.property + "','" + c.code + "');");
        if (std::string(c.property) != "ClickedCallback")
            ok("set(k,'ClickedCallback','n = n + 1;');");
        pump();
        EXPECT_EQ(wsToolbarCountForTest(), toolbars + 1);
        EXPECT_EQ(wsToolButtonCountForTest(), buttons + 1);
        click("k");
        pump();
        EXPECT_EQ(value("ishandle(k)"), 0);
        EXPECT_EQ(value("ishandle(g)"), c.figureGoes ? 0 : 1);
        EXPECT_EQ(number("n"), 0) << "no callback of a deleted tool";
        EXPECT_EQ(wsToolButtonCountForTest(), buttons);
        if (!c.figureGoes)
            ok("delete(g);");
        pump();
        EXPECT_EQ(wsToolbarCountForTest(), toolbars);
    }
}

// A colormap change rebuilds the images of the tools made through the
// palette, and only theirs.
TEST_F(Toolbars, PaletteChangeRebuildsOnlyPaletteImages)
{
    struct Case {
        int depth;
        bool rebuilt;
    };
    for (const Case c : {Case{0, false}, Case{8, true}}) {
        SCOPED_TRACE(c.depth);
        wmSetScreenDepthForTest(c.depth);
        ok("g = figure('Position',[100 100 300 240],'ToolBar','none','Colormap',[0 0 0; 1 1 1]);"
           "t = uitoolbar(g); k = uipushtool(t,'CData',0.8 * ones(2,2,3));");
        pump();
        ToolDisplayRecord* r = toolDisplayRecord(object("k"));
        ASSERT_TRUE(r && r->image);
        EXPECT_EQ(r->palette, c.rebuilt ? 1 : 0);
        const qint64 before = action("k")->icon().cacheKey();
        if (c.depth == 0)
            EXPECT_EQ(action("k")->icon().pixmap(QSize(2, 2)).toImage().pixelColor(0, 0), QColor(204, 204, 204));
        ok("set(g,'Colormap',[0.75 0.75 0.75; 0 0 1]);");
        pump();
        EXPECT_EQ(action("k")->icon().cacheKey() != before, c.rebuilt) << "a new image was handed to the button";
        ok("delete(g);");
        wmSetScreenDepthForTest(0);
    }
}

} // namespace
