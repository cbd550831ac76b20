// Alt clicks (right button) on the empty space of a figure whose UIContextMenu
// is a bare uicontextmenu: the menu is shown once at the event's screen point;
// a menu deleted by WindowButtonUpFcn or moved to another figure is not
// shown and the figure's UIContextMenu reads empty afterwards.
#include <QTest>

#include "host_window_fixture.h"
#include "include/tqpx_objects.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"

namespace {

using hostwindow::HostWindowTest;

class ContextMenu : public HostWindowTest {
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        wsClearContextMenuCallsForTest();
        ok("f = figure('Position',[100 100 200 150]); g = figure('Position',[400 100 100 100]);");
        pump();
        attachFreshMenu();
        canvas = wmCanvasForTest(window("f"));
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        wsClearContextMenuCallsForTest();
        HostWindowTest::TearDown();
    }
    // A new bare, hidden uicontextmenu of f, as m and as f's UIContextMenu.
    void attachFreshMenu()
    {
        menu = goBareCreate(UICONTEXTMENU_object);
        goSetParent(menu, object("f"));
        nxArray* h = nxCreateDoubleScalar(menu->header.handle);
        in.setVariable("m", h);
        nxDestroyArray(h);
        ok("set(m,'Visible','off'); set(f,'UIContextMenu',m);");
    }
    void rightClick() { QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, QPoint(60, 40)); }
    GObject* menu = nullptr;
    QWidget* canvas = nullptr;
};

TEST_F(ContextMenu, AnAltClickShowsTheMenuAtTheScreenPoint)
{
    rightClick();
    ASSERT_EQ(wsContextMenuCallCountForTest(), 1);
    const wsContextMenuCall call = wsContextMenuCallForTest(0);
    const QPoint screen = canvas->mapToGlobal(QPoint(60, 40));
    EXPECT_EQ(call.menu, menu);
    EXPECT_EQ(call.h, screen.x());
    EXPECT_EQ(call.v, screen.y());
    ok("u = get(f,'UIContextMenu');");
    EXPECT_EQ(number("u"), menu->header.handle);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 40));
    EXPECT_EQ(wsContextMenuCallCountForTest(), 1) << "normal and extend clicks show no menu";
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, QPoint(61, 41));
    EXPECT_EQ(wsContextMenuCallCountForTest(), 2) << "ctrl+left is an alt click too";
}

TEST_F(ContextMenu, AMenuThatIsGoneOrElsewhereIsForgotten)
{
    struct Case {
        const char* what;
        const char* upFcn;
    };
    const Case cases[] = {
        {"deleted by WindowButtonUpFcn", "delete(m);"},
        {"moved to another figure", "set(m,''Parent'',g);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ok(std::string("set(f,'WindowButtonUpFcn','") + c.upFcn + "');");
        rightClick();
        EXPECT_EQ(wsContextMenuCallCountForTest(), 0);
        ok("u = get(f,'UIContextMenu');");
        EXPECT_TRUE(numbers("u").empty());
        // The next case starts from a fresh menu of this figure.
        ok("set(f,'WindowButtonUpFcn','');");
        attachFreshMenu();
    }
}

} // namespace
