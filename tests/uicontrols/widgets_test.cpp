// The widget of every style: its Qt class and geometry, and how its text,
// items, state, enabled, inactive and visible states, colours, font,
// alignment, tooltip and icon follow set.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "platform/ws.h"
#include "uicontrol_support.h"

namespace {

using uicontrols::ControlTest;

class Widgets : public ControlTest {};

TEST_F(Widgets, EachStyleMakesItsWidgetAtItsPosition)
{
    struct Case {
        const char* style;
        const char* extra;       // further pairs
        const char* className;   // the Qt class of the widget
    };
    const Case cases[] = {
        {"pushbutton", "", "QPushButton"},
        {"togglebutton", "", "QPushButton"},
        {"radiobutton", "", "QRadioButton"},
        {"checkbox", "", "QCheckBox"},
        {"edit", "", "QLineEdit"},
        {"edit", ",'Max',2", "QPlainTextEdit"},
        {"text", "", "QLabel"},
        {"frame", "", "QFrame"},
        {"slider", "", "QScrollBar"},
        {"listbox", ",'String','a|b'", "QListWidget"},
        {"popupmenu", ",'String','a|b','Value',1", "QComboBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + c.extra);
        ok(std::string("h = uicontrol('Style','") + c.style + "','Position',[10 20 80 30]" + c.extra + ");");
        QWidget* w = widget("h");
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        EXPECT_EQ(w->parentWidget(), canvas);
        // Position [x y w h] in 1-based bottom-up pixels of a 240-pixel-high figure.
        EXPECT_EQ(w->geometry(), QRect(9, 240 - (30 + 20 - 1), 80, 30));
        EXPECT_FALSE(w->isHidden());
        ok("delete(h);");
        pump();
        EXPECT_EQ(widget("h"), nullptr);
    }
}

TEST_F(Widgets, TogglesRadiosAndCheckboxesAreCheckableAndNotExclusive)
{
    for (const char* style : {"togglebutton", "radiobutton", "checkbox"}) {
        SCOPED_TRACE(style);
        ok(std::string("h = uicontrol('Style','") + style + "','Value',1);");
        auto* b = widgetAs<QAbstractButton>("h");
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isCheckable());
        EXPECT_FALSE(b->autoExclusive());
        EXPECT_TRUE(b->isChecked()) << "Value = Max";
        ok("set(h,'Value',0);");
        EXPECT_FALSE(b->isChecked());
    }
}

TEST_F(Widgets, SliderIsOrientedByItsAspectRatio)
{
    ok("a = uicontrol('Style','slider','Position',[10 10 120 20]);"
       "b = uicontrol('Style','slider','Position',[150 10 20 120]);");
    EXPECT_EQ(widgetAs<QScrollBar>("a")->orientation(), Qt::Horizontal);
    EXPECT_EQ(widgetAs<QScrollBar>("b")->orientation(), Qt::Vertical);
    ok("set(a,'Position',[10 10 20 120]);");
    EXPECT_EQ(widgetAs<QScrollBar>("a")->orientation(), Qt::Vertical);
}

TEST_F(Widgets, TextItemsAndStateFollowSet)
{
    ok("b = uicontrol('Style','pushbutton','String','Go');"
       "t = uicontrol('Style','text','String','one');"
       "e = uicontrol('Style','edit','String','x');"
       "l = uicontrol('Style','listbox','String','a|b|c','Max',3,'Value',[1 3]);"
       "p = uicontrol('Style','popupmenu','String','a|b|c','Value',2);"
       "s = uicontrol('Style','slider','Min',0,'Max',10,'Value',5);");
    EXPECT_EQ(widgetAs<QPushButton>("b")->text(), "Go");
    EXPECT_EQ(widgetAs<QLabel>("t")->text(), "one");
    EXPECT_EQ(widgetAs<QLineEdit>("e")->text(), "x");
    auto* list = widgetAs<QListWidget>("l");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    EXPECT_TRUE(list->item(2)->isSelected());
    EXPECT_EQ(widgetAs<QComboBox>("p")->currentIndex(), 1);
    auto* slider = widgetAs<QScrollBar>("s");
    EXPECT_EQ(slider->value(), (slider->maximum() - slider->minimum()) / 2);

    ok("set(b,'String','Stop'); set(t,'String',{'two';'lines'}); set(e,'String','y');"
       "set(l,'String','d|e','Value',2); set(p,'Value',3); set(s,'Value',10); drawnow;");
    EXPECT_EQ(widgetAs<QPushButton>("b")->text(), "Stop");
    EXPECT_EQ(widgetAs<QLabel>("t")->text(), "two\nlines");
    EXPECT_EQ(widgetAs<QLineEdit>("e")->text(), "y");
    list = widgetAs<QListWidget>("l");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "e");
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_FALSE(list->item(0)->isSelected());
    EXPECT_EQ(widgetAs<QComboBox>("p")->currentIndex(), 2);
    EXPECT_EQ(slider->value(), slider->maximum());
}

TEST_F(Widgets, EnableInactiveAndVisibleFollowSet)
{
    ok("h = uicontrol('Style','pushbutton','String','Go');");
    QWidget* w = widget("h");
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* code;
        bool enabled, mouseTransparent, hidden;
    };
    const Case cases[] = {
        {"set(h,'Enable','off');", false, false, false},
        {"set(h,'Enable','inactive');", true, true, false},   // looks enabled, ignores input
        {"set(h,'Enable','on');", true, false, false},
        {"set(h,'Visible','off');", true, false, true},
        {"set(h,'Visible','on');", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ok(c.code);
        EXPECT_EQ(widget("h"), w);
        EXPECT_EQ(w->isEnabled(), c.enabled);
        EXPECT_EQ(w->testAttribute(Qt::WA_TransparentForMouseEvents), c.mouseTransparent);
        EXPECT_EQ(w->isHidden(), c.hidden);
    }
    // An inactive button does not run its Callback when clicked.
    ok("n = 0; set(h,'Callback','n = n + 1;','Enable','inactive');");
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, w->geometry().center());
    EXPECT_EQ(number("n"), 0);
    ok("set(h,'Enable','on');");
    QTest::mouseClick(w, Qt::LeftButton);
    EXPECT_EQ(number("n"), 1);
}

TEST_F(Widgets, ColoursFontAlignmentTooltipAndIconFollowSet)
{
    ok("t = uicontrol('Style','text','String','abc');"
       "b = uicontrol('Style','pushbutton','String','Go');");
    auto* label = widgetAs<QLabel>("t");
    auto* button = widgetAs<QPushButton>("b");
    ASSERT_TRUE(label && button);
    // Factory colours: the system's control colours.
    double bg[3], fg[3];
    ws_GetSystemControlColor(bg);
    ws_GetSystemControlFGColor(fg);
    EXPECT_EQ(label->palette().color(QPalette::Window),
              QColor::fromRgbF(float(bg[0]), float(bg[1]), float(bg[2])));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor::fromRgbF(float(fg[0]), float(fg[1]), float(fg[2])));

    // (The first control took the built-in toolbar away: the window's expose
    // that follows brings the colours set meanwhile.)
    ok("set(t,'BackgroundColor',[1 0 0],'ForegroundColor',[0 0 1]);");
    pump();
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    const int before = label->font().pixelSize();
    ok("set(t,'FontSize',16,'FontWeight','bold','FontAngle','italic');");
    EXPECT_GT(label->font().pixelSize(), before);
    EXPECT_EQ(label->font().pixelSize(), 21) << "16 points at 96 pixels per inch";
    EXPECT_EQ(label->font().weight(), QFont::Bold);
    EXPECT_EQ(label->font().style(), QFont::StyleItalic);
    ok("set(t,'FontUnits','pixels'); set(t,'FontSize',30);");
    EXPECT_EQ(label->font().pixelSize(), 30);

    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    ok("set(t,'HorizontalAlignment','left');");
    EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
    ok("set(t,'HorizontalAlignment','right');");
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);

    ok("set(b,'TooltipString','press me');");
    EXPECT_EQ(button->toolTip(), "press me");

    EXPECT_TRUE(button->icon().isNull());
    ok("c = zeros(4,6,3); c(:,:,1) = 1; set(b,'CData',c);");
    ASSERT_FALSE(button->icon().isNull());
    const QImage icon = button->icon().pixmap(QSize(6, 4)).toImage();
    EXPECT_EQ(QColor(icon.pixel(2, 2)), QColor(255, 0, 0));
    ok("set(b,'CData',[]);");
    EXPECT_TRUE(button->icon().isNull());
}

TEST_F(Widgets, EachWidgetComesAndGoesWithItsControl)
{
    const int widgetsBefore = wsControlWidgetCountForTest();
    ok("a = uicontrol; b = uicontrol('Style','text');");
    pump();
    EXPECT_EQ(wsControlWidgetCountForTest(), widgetsBefore + 2);
    ok("delete(a);");
    pump();
    EXPECT_EQ(wsControlWidgetCountForTest(), widgetsBefore + 1);
    EXPECT_NE(widget("b"), nullptr);
    ok("delete(f);");
    pump();
    EXPECT_EQ(wsControlWidgetCountForTest(), widgetsBefore) << "the figure takes its controls' widgets along";
}

} // namespace
