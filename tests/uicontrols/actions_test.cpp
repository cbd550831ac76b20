// User actions with QTest on the real widgets, each checked from inside the
// control's Callback; keys a focused control does not use reach the figure;
// callbacks that delete their control or figure, or make it inconsistent.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "platform/ws.h"
#include "uicontrol_support.h"

namespace {

using uicontrols::ControlTest;

class Actions : public ControlTest {};

TEST_F(Actions, PushButtonClickRunsCallbackOnceAsCurrentObjectWithNormalSelection)
{
    // g is made after f and is therefore the current figure until the click, so cf can equal f
    // only if the click changed it. The doubled quotes are single ones inside the callback's text.
    ok("g = figure; n = 0; co = -1; st = '';"
       "h = uicontrol(f,'String','Go','Callback','n = n + 1; co = get(f,''CurrentObject''); st = get(f,''SelectionType''); cf = get(0,''CurrentFigure'');');");
    auto* b = widgetAs<QPushButton>("h");
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(number("n"), 1);
    EXPECT_EQ(number("co"), number("h"));
    EXPECT_EQ(text("st"), "normal");
    EXPECT_EQ(number("cf"), number("f")) << "the control's figure is made current";
}

TEST_F(Actions, CheckboxClicksGiveMaxThenMin)
{
    // Value starts at Min, so the first click gives Max, 5, and the second brings back 2.
    ok("vs = []; h = uicontrol('Style','checkbox','Min',2,'Max',5,'Value',2,'Callback','vs = [vs get(h,''Value'')];');");
    auto* c = widgetAs<QCheckBox>("h");
    ASSERT_NE(c, nullptr);
    // Aimed at the box near the left edge: Qt takes clicks on a check box only over its indicator
    // and label, which the middle of a wide widget can miss.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(6, c->height() / 2));
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(6, c->height() / 2));
    EXPECT_EQ(numbers("vs"), (std::vector<double>{5, 2}));
}

TEST_F(Actions, SliderStepsStayWithinMinAndMaxBySliderStep)
{
    ok("vs = []; h = uicontrol('Style','slider','Position',[10 10 150 20],'Min',0,'Max',10,'Value',0,"
       "'SliderStep',[0.1 0.25],'Callback','vs = [vs get(h,''Value'')];');");
    auto* s = widgetAs<QScrollBar>("h");
    ASSERT_NE(s, nullptr);
    // The scroll bar's own actions, as its arrows, its trough and the keys trigger them.
    s->triggerAction(QAbstractSlider::SliderSingleStepAdd);   // one line step: a tenth of the range
    s->triggerAction(QAbstractSlider::SliderPageStepAdd);     // one page step
    s->triggerAction(QAbstractSlider::SliderToMaximum);
    s->triggerAction(QAbstractSlider::SliderSingleStepAdd);   // at Max: nothing moves, nothing runs
    s->triggerAction(QAbstractSlider::SliderToMinimum);
    s->triggerAction(QAbstractSlider::SliderSingleStepSub);   // at Min: the same
    const std::vector<double> vs = numbers("vs");
    // Six actions but four calls, as the two at the ends move nothing. With a range of 10, the
    // line step is 0.1 * 10 = 1 and the page step 0.25 * 10 = 2.5, hence 1 and then 3.5.
    ASSERT_EQ(vs.size(), 4u) << ::testing::PrintToString(vs);
    EXPECT_DOUBLE_EQ(vs[0], 1.0);
    EXPECT_DOUBLE_EQ(vs[1], 3.5);
    EXPECT_DOUBLE_EQ(vs[2], 10.0);
    EXPECT_DOUBLE_EQ(vs[3], 0.0);
}

// The same steps from real input: keys on the focused scroll bar and clicks on
// its arrow and trough. The Callback itself records each Value, the step it
// moved by since the last call, and whether it left [Min, Max].
TEST_F(Actions, SliderKeysAndClicksStepByLineAndPageWithinMinAndMax)
{
    // last starts at the initial Value, 2, so the first recorded difference is a true step. The
    // range is again 10, which keeps the line step at 1 and the page step at 2.5.
    ok("vs = []; ds = []; out = 0; last = 2;"
       "h = uicontrol('Style','slider','Position',[10 10 150 20],'Min',2,'Max',12,'Value',2,"
       "'SliderStep',[0.1 0.25],'Callback',"
       "'v = get(h,''Value''); vs = [vs v]; ds = [ds v - last]; last = v; out = out + (v < 2 || v > 12);');");
    auto* s = widgetAs<QScrollBar>("h");
    ASSERT_NE(s, nullptr);
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Right);      // a line step up
    QTest::keyClick(s, Qt::Key_PageUp);     // a page step up
    QTest::keyClick(s, Qt::Key_PageDown);   // a page step down
    QTest::keyClick(s, Qt::Key_End);        // to Max
    QTest::keyClick(s, Qt::Key_Right);      // at Max: nothing moves, nothing runs
    QTest::keyClick(s, Qt::Key_PageUp);
    QTest::keyClick(s, Qt::Key_Home);       // to Min
    QTest::keyClick(s, Qt::Key_Left);       // at Min: the same
    QTest::keyClick(s, Qt::Key_PageDown);
    // Nine keys give five calls: the two pressed at Max and the two pressed at Min must not call
    // back.
    EXPECT_EQ(numbers("vs"), (std::vector<double>{3, 5.5, 3, 12, 2}));
    const std::vector<double> ds = numbers("ds");
    const std::vector<double> want{1, 2.5, -2.5, 9, -10};
    ASSERT_EQ(ds.size(), want.size()) << ::testing::PrintToString(ds);
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(ds[i], want[i], 1e-9) << "step " << i;
    EXPECT_EQ(number("out"), 0) << "no Value outside [Min, Max]";

    // The mouse: the add arrow is a line step, the trough beyond the thumb a page step.
    ok("vs = []; ds = []; set(h,'Value',11); last = 11;");
    // Filled by hand because the scroll bar's initStyleOption is protected. The style computes the
    // arrow and trough from these numbers, so they must be the widget's own for the clicks to land
    // on the right parts.
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.subControls = QStyle::SC_All;
    const QRect addLine = s->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, s);
    const QRect subPage = s->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSubPage, s);
    // A style without arrows would give an empty rectangle, and a click at its centre would prove
    // nothing.
    ASSERT_FALSE(addLine.isEmpty());
    ASSERT_FALSE(subPage.isEmpty());
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, addLine.center());   // 11 -> 12
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, addLine.center());   // at Max: nothing
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, subPage.center());   // 12 -> 9.5
    EXPECT_EQ(numbers("vs"), (std::vector<double>{12, 9.5}));
    EXPECT_EQ(numbers("ds"), (std::vector<double>{1, -2.5}));
    EXPECT_EQ(number("out"), 0);

    // Upright, with Max at the top: Up and Page Up raise Value too.
    ok("vv = []; v = uicontrol('Style','slider','Position',[200 10 20 150],'Min',0,'Max',10,'Value',5,"
       "'SliderStep',[0.1 0.25],'Callback','vv = [vv get(v,''Value'')];');");
    auto* u = widgetAs<QScrollBar>("v");
    ASSERT_NE(u, nullptr);
    // The size of 20 by 150 in Position makes the slider upright. A Qt scroll bar has its minimum
    // at the top, so the control must turn the direction round to have Max there.
    ASSERT_EQ(u->orientation(), Qt::Vertical);
    u->setFocus();
    QTest::keyClick(u, Qt::Key_Up);
    QTest::keyClick(u, Qt::Key_PageUp);
    QTest::keyClick(u, Qt::Key_Down);
    // From 5, up a line to 6, up a page to 8.5 and down a line to 7.5.
    EXPECT_EQ(numbers("vv"), (std::vector<double>{6, 8.5, 7.5}));
}

TEST_F(Actions, TypedEditTextIsTheStringInsideTheCallback)
{
    ok("s = ''; n = 0; h = uicontrol('Style','edit','Callback','n = n + 1; s = get(h,''String'');');");
    auto* e = widgetAs<QLineEdit>("h");
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, "hello");
    EXPECT_EQ(number("n"), 0) << "typing alone does not call back";
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(number("n"), 1);
    // s was read inside the Callback, so the typed text must reach String before the Callback
    // runs.
    EXPECT_EQ(text("s"), "hello");
}

TEST_F(Actions, MultiLineEditWritesOnFocusOut)
{
    ok("rows = 0; h = uicontrol('Style','edit','Max',2,'Callback','rows = size(get(h,''String''),1); s = get(h,''String'');');");
    auto* e = widgetAs<QPlainTextEdit>("h");
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, "ab");
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, "cd");
    EXPECT_EQ(number("rows"), 0) << "Return is a new line here";
    // Sent straight to the widget, so the test does not depend on which window is active.
    // sendEvent returns after the event is handled, and the rows can be checked at once.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(e, &out);
    EXPECT_EQ(number("rows"), 2);
    // Both lines have two characters, so the first row needs no padding and reads back as ab.
    ok("first = s(1,:);");
    EXPECT_EQ(text("first"), "ab");
}

TEST_F(Actions, ListboxCtrlClicksSelectRowsAndDoubleClickIsOpen)
{
    ok("v = []; st = ''; h = uicontrol('Style','listbox','Position',[10 10 120 120],'String','a|b|c|d','Max',2,"
       "'Value',[],'Callback','v = get(h,''Value''); st = get(f,''SelectionType'');');");
    auto* l = widgetAs<QListWidget>("h");
    ASSERT_NE(l, nullptr);
    // Clicks go to the viewport, because the list takes its mouse events there and visualItemRect
    // answers in the viewport's coordinates.
    QWidget* view = l->viewport();
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, l->visualItemRect(l->item(0)).center());
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, l->visualItemRect(l->item(2)).center());
    // Ctrl adds the second row to the first. Rows 0 and 2 of the widget are 1 and 3 in Value,
    // which counts from one.
    EXPECT_EQ(numbers("v"), (std::vector<double>{1, 3}));
    // A double click: the first click, then the second press as a double click.
    const QPoint row2 = l->visualItemRect(l->item(1)).center();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, row2);
    EXPECT_EQ(text("st"), "normal");
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, row2);
    EXPECT_EQ(text("st"), "open");
    // The plain click replaced the two rows picked with Ctrl, and the double click on the same row
    // leaves that selection as it is.
    EXPECT_EQ(numbers("v"), (std::vector<double>{2}));
}

TEST_F(Actions, ChoosingThePopupsThirdEntryGivesValueThree)
{
    ok("v = 0; h = uicontrol('Style','popupmenu','String','a|b|c','Value',1,'Callback','v = get(h,''Value'');');");
    auto* p = widgetAs<QComboBox>("h");
    ASSERT_NE(p, nullptr);
    // Down on the closed popup moves on by one entry, and each move runs the Callback, so v can be
    // checked after every key.
    QTest::keyClick(p, Qt::Key_Down);
    EXPECT_EQ(number("v"), 2);
    QTest::keyClick(p, Qt::Key_Down);
    EXPECT_EQ(number("v"), 3);
}

TEST_F(Actions, ListboxTopIsTheListsTopLineAfterScrolling)
{
    ok("s = cell(30,1); for i = 1:30 s{i} = sprintf('line %d', i); end;"
       "h = uicontrol('Style','listbox','Position',[10 10 100 60],'String',s,'Value',1);");
    auto* l = widgetAs<QListWidget>("h");
    ASSERT_NE(l, nullptr);
    pump();
    ok("t = get(h,'ListboxTop');");
    EXPECT_EQ(number("t"), 1);
    l->verticalScrollBar()->setValue(l->verticalScrollBar()->value() + 7);   // as the wheel would
    ok("t = get(h,'ListboxTop');");
    // Compared with the row really found at the top of the widget, not with a fixed number, since
    // how far 7 units scroll depends on the list. Rows count from zero and ListboxTop from one.
    EXPECT_EQ(number("t"), l->indexAt(QPoint(1, 1)).row() + 1);
    EXPECT_GT(number("t"), 1);
    ok("set(h,'ListboxTop',20); t = get(h,'ListboxTop');");
    EXPECT_EQ(number("t"), 20);
    // The other direction: setting 20 must scroll the widget until row 19 is at the top.
    EXPECT_EQ(l->indexAt(QPoint(1, 1)).row(), 19);
}

TEST_F(Actions, KeysAFocusedButtonDoesNotUseReachTheFigureAndSpaceClicksIt)
{
    ok("k = 0; n = 0; set(f,'KeyPressFcn','k = k + 1;');"
       "h = uicontrol('String','Go','Callback','n = n + 1;');");
    auto* b = widgetAs<QPushButton>("h");
    ASSERT_NE(b, nullptr);
    // The button has no use for a letter, so the key goes on to the figure's KeyPressFcn. Space
    // presses the button and must stop there: n goes up and k stays at 1.
    QTest::keyClick(b, Qt::Key_A);
    EXPECT_EQ(number("k"), 1);
    EXPECT_EQ(number("n"), 0);
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(number("n"), 1);
    EXPECT_EQ(number("k"), 1);
}

TEST_F(Actions, CallbacksThatDeleteTheirControlOrFigureOrMakeItInconsistent)
{
    struct Case {
        const char* callback;
        bool figureGone;
    };
    const Case cases[] = {{"delete(h);", false}, {"delete(f);", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        ok(std::string("h = uicontrol(f,'String','x','Callback','") + c.callback + "');");
        // Counted once the new control exists, so live - 1 below means that exactly its widget has
        // gone.
        const int live = wsControlWidgetCountForTest();
        auto* b = widgetAs<QPushButton>("h");
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        // The callback deletes the control while the button's own click is still being handled, so
        // the widgets are counted only after the event loop has had a turn.
        pump();
        ok("alive = ishandle(h); fig = ishandle(f);");
        EXPECT_EQ(number("alive"), 0);
        EXPECT_EQ(number("fig"), c.figureGone ? 0 : 1);
        EXPECT_EQ(wsControlWidgetCountForTest(), live - 1);
        // The next part needs a living figure, so f is made anew and the fixture's canvas, which
        // belonged to the deleted window, is pointed at the new one.
        if (c.figureGone) {
            ok("f = figure('Position',[100 100 300 240]);");
            pump();
            canvas = wmCanvasForTest(window("f"));
        }
    }
    // A slider made inconsistent from inside its own callback loses its widget.
    ok("h = uicontrol(f,'Style','slider','Position',[10 10 150 20],'Callback','set(h,''Max'',-1);');");
    auto* s = widgetAs<QScrollBar>("h");
    ASSERT_NE(s, nullptr);
    const int live = wsControlWidgetCountForTest();
    s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    pump();
    // Looked up afresh: s may point to a destroyed widget by now and must not be used again.
    EXPECT_EQ(widget("h"), nullptr);
    EXPECT_EQ(wsControlWidgetCountForTest(), live - 1);
    // Only the widget went away. The control h is still a valid object, so its properties can be
    // repaired, and the redraw then gives it a widget again.
    ok("set(h,'Max',1,'Value',0); drawnow;");
    EXPECT_NE(widget("h"), nullptr) << "consistent again: shown again";
}

} // namespace
