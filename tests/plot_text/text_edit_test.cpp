// In-place editing of texts as a user does it, under the offscreen platform:
// Editing on hides the ink and shows the box over the text, typing and Return
// commit, Escape keeps the String, String changes reach the box, a second edit
// or a click finishes the first, deletion closes the box, a ButtonDownFcn can
// start an edit, a text without a window starts it when the window draws, and
// the box follows the figure.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "figure/redraw.h"
#include "host_window_fixture.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_text.h"
#include "objects/bridge/pxbridge.h"
#include "objects/propengine.h"
#include "platform/wm/window.h"
#include "plot/text.h"

namespace {

using hostwindow::HostWindowTest;

// Used by redCount(): red must exceed green and blue by more than 40, so white, grey and black
// pixels do not count as the text's ink.
bool reddish(long v)
{
    if (v < 0)
        return false;
    const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    return r > g + 40 && r > b + 40;
}

// The tests mix commands run with ok(), keys and clicks sent straight to the Qt widgets, and
// direct reads of the records. box() is null when figure f has no edit box; line() is also null
// when the box is the multi-line kind, so it is checked before use.
class TextEdit : public HostWindowTest {
protected:
    // A shown 240-by-180 figure f with a red text t "Hg" in the middle of its axes.
    void makeText(const char* string = "Hg")
    {
        ok("f = figure('Position',[100 100 240 180],'Color','w'); a = axes('XTick',[],'YTick',[]);");
        // The string is pasted between single quotes, so a quote inside it would have to be
        // doubled by the caller.
        ok(std::string("t = text(0.5, 0.5, '") + string + "', 'Color', [1 0 0]); drawnow;");
        pump();
    }
    int redCount()
    {
        WindowRecord* w = window("f");
        int n = 0;
        // The loops use the size that makeText() gives the figure, so the count covers the whole
        // surface only while the figure is not resized.
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 240; ++x)
                n += reddish(redrawSurfacePixel(w, x, y));
        return n;
    }
    QWidget* box() { return static_cast<QWidget*>(wmCurrentEditWidgetForTest(window("f"))); }
    QLineEdit* line() { return qobject_cast<QLineEdit*>(box()); }
    std::string string(const char* variable)
    {
        // Goes through the workspace variable s__, which each call overwrites.
        ok(std::string("s__ = get(") + variable + ", 'String');");
        return text("s__");
    }
};

// Counts the framework's post-set events of String on one object.
struct StringEvents {
    int count = 0;
    OXInterface* iface;
    PXPropertySetListener* listener;
    explicit StringEvents(GObject* o) : iface(o->oxi)
    {
        // The interface keeps this object's address and hands it to the callback as d, so the
        // counter must stay where it is while the listener exists.
        oxdSetListenerData(iface, this);
        listener = oxdAddPostSetListener(iface, "String",
                                         [](PXInterface*, void* d, void*, int) { ++static_cast<StringEvents*>(d)->count; });
    }
    ~StringEvents()
    {
        oxdDeleteListener(listener);
        // A test may have destroyed the object by now. Only a live interface has its data pointer
        // cleared, so that it does not keep the address of a counter that is gone.
        if (!oxiIsDestroyed(iface))
            oxdSetListenerData(iface, nullptr);
    }
};

TEST_F(TextEdit, EditingShowsTheBoxInsteadOfTheInkAndReturnCommits)
{
    makeText();
    // Proves that the ink is there before the edit; without it the zero count below would mean
    // nothing.
    ASSERT_GT(redCount(), 10);
    ok("set(t, 'Editing', 'on'); drawnow;");
    pump();
    EXPECT_EQ(redCount(), 0) << "no ink while the box stands over the text";
    QLineEdit* e = line();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->text().toStdString(), "Hg");
    // Because everything is selected, the first key replaces the old text: typing "xyz" gives
    // "xyz" and not "Hgxyz".
    EXPECT_TRUE(e->hasSelectedText()) << "all selected";
    Rect plain{0, 0, 0, 0};
    text_ComputeBounds(object("t"), "Hg", &plain);
    // The box must cover the whole area that the plain string takes, not merely overlap it.
    EXPECT_TRUE(e->geometry().contains(QRect(plain.left, plain.top, plain.right - plain.left,
                                             plain.bottom - plain.top)));
    ok("e = get(t, 'Editing');");
    EXPECT_EQ(text("e"), "on");
    StringEvents heard(object("t"));
    QTest::keyClicks(e, "xyz");
    QTest::keyClick(e, Qt::Key_Return);
    pump();
    EXPECT_EQ(string("t"), "xyz");
    // Three keys and a Return make one event: the String is stored at the commit, not at each key.
    EXPECT_EQ(heard.count, 1);
    ok("e = get(t, 'Editing'); drawnow;");
    EXPECT_EQ(text("e"), "off");
    EXPECT_EQ(box(), nullptr);
    pump();
    EXPECT_GT(redCount(), 10) << "the ink is back";
}

TEST_F(TextEdit, EscapeLeavesTheStringAsItWas)
{
    makeText();
    ok("set(t, 'Editing', 'on');");
    QLineEdit* e = line();
    ASSERT_NE(e, nullptr);
    // Typed before the Escape so that there is a change to throw away.
    QTest::keyClicks(e, "gone");
    QTest::keyClick(e, Qt::Key_Escape);
    pump();
    EXPECT_EQ(string("t"), "Hg");
    ok("e = get(t, 'Editing');");
    EXPECT_EQ(text("e"), "off");
    EXPECT_EQ(box(), nullptr);
}

TEST_F(TextEdit, MultiLineStringsCommitWithControlReturn)
{
    makeText();
    ok("set(t, 'String', {'one'; 'two'}); set(t, 'Editing', 'on');");
    // A String of more than one line opens a QPlainTextEdit instead of a QLineEdit, so line()
    // would be null here.
    auto* m = qobject_cast<QPlainTextEdit*>(box());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->toPlainText().toStdString(), "one\ntwo");
    // Control+End drops any selection and puts the cursor after "two", so that the new line is
    // added at the end instead of replacing the text.
    QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(m, Qt::Key_Return);
    QTest::keyClicks(m, "three");
    EXPECT_NE(box(), nullptr) << "Return alone adds a line";
    QTest::keyClick(m, Qt::Key_Return, Qt::ControlModifier);
    pump();
    EXPECT_EQ(box(), nullptr);
    // s3 is first the whole cell array and then its third entry.
    ok("n = numel(get(t, 'String')); s3 = get(t, 'String'); s3 = s3{3};");
    EXPECT_EQ(number("n"), 3);
    EXPECT_EQ(text("s3"), "three");
}

TEST_F(TextEdit, StringChangesReachTheBoxAndASecondEditFinishesTheFirst)
{
    makeText();
    ok("u = text(0.2, 0.2, 'other'); set(t, 'Editing', 'on'); set(t, 'String', 'new');");
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->text().toStdString(), "new");
    // The result checked below is "typed" and not "newtyped", so the box's text is selected again
    // after the String change.
    QTest::keyClicks(line(), "typed");
    // No Return is sent: starting the edit of u is what commits t. From here on line() finds the
    // box of u, as the window shows one edit at a time.
    ok("set(u, 'Editing', 'on');");
    pump();
    EXPECT_EQ(string("t"), "typed") << "the first edit was committed";
    ok("et = get(t, 'Editing'); eu = get(u, 'Editing');");
    EXPECT_EQ(text("et"), "off");
    EXPECT_EQ(text("eu"), "on");
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->text().toStdString(), "other");
}

TEST_F(TextEdit, EditingOffAndAClickOnTheFigureCommit)
{
    makeText();
    ok("set(t, 'Editing', 'on');");
    ASSERT_NE(line(), nullptr);
    QTest::keyClicks(line(), "one");
    ok("set(t, 'Editing', 'off');");
    pump();
    EXPECT_EQ(string("t"), "one");
    EXPECT_EQ(box(), nullptr);
    ok("set(t, 'Editing', 'on');");
    ASSERT_NE(line(), nullptr);
    QTest::keyClicks(line(), "two");
    QWidget* canvas = wmCanvasForTest(window("f"));
    ASSERT_NE(canvas, nullptr);
    // The point (5, 5) is in the corner of the canvas, away from the box in the middle, so the
    // click lands on the figure.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    pump();
    EXPECT_EQ(string("t"), "two");
    EXPECT_EQ(box(), nullptr);
}

TEST_F(TextEdit, FocusLeavingTheBoxCommits)
{
    makeText();
    ok("set(t, 'Editing', 'on');");
    ASSERT_NE(line(), nullptr);
    QTest::keyClicks(line(), "left");
    QWidget* canvas = wmCanvasForTest(window("f"));
    ASSERT_NE(canvas, nullptr);
    // A second widget on the same canvas takes the focus without any mouse click, which leaves the
    // focus change as the only reason to commit.
    auto* other = new QLineEdit(canvas);
    other->show();
    other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    pump();
    EXPECT_EQ(string("t"), "left");
    EXPECT_EQ(box(), nullptr);
    delete other;
}

TEST_F(TextEdit, DeletingTheTextOrItsFigureClosesTheBox)
{
    makeText();
    ok("set(t, 'Editing', 'on');");
    // A QPointer turns null when Qt deletes the widget, so it can still be asked after the
    // deletions below, where a plain pointer might dangle.
    QPointer<QWidget> b = box();
    ASSERT_FALSE(b.isNull());
    ok("delete(t);");
    pump();
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(b.isNull() || !b->isVisible());
    ok("t = text(0.5, 0.5, 'again'); set(t, 'Editing', 'on');");
    b = box();
    ASSERT_FALSE(b.isNull());
    QTest::keyClicks(b, "late");
    ok("delete(f);");
    pump();
    // Only the widget is checked this time: box() looks up the window of f, and f has been
    // deleted. Either a deleted or a hidden widget counts as closed.
    EXPECT_TRUE(b.isNull() || !b->isVisible());
}

TEST_F(TextEdit, AButtonDownFcnStartsTheEdit)
{
    makeText("A wide text");
    // The doubled quotes become single ones in the callback, which turns on Editing for the object
    // that was clicked.
    ok("set(t, 'ButtonDownFcn', 'set(gcbo, ''Editing'', ''on'')');");
    Rect e{0, 0, 0, 0};
    text_ComputePixelExtent(object("t"), &e);
    QWidget* canvas = wmCanvasForTest(window("f"));
    ASSERT_NE(canvas, nullptr);
    // The click goes to the middle of the text's pixel extent, so it hits the text and not the
    // axes around it.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint((e.left + e.right) / 2, (e.top + e.bottom) / 2));
    pump();
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->text().toStdString(), "A wide text");
    ok("e = get(t, 'Editing');");
    EXPECT_EQ(text("e"), "on");
}

TEST_F(TextEdit, ATextWithoutAWindowStartsItsEditWhenTheWindowDraws)
{
    makeText();
    // Made outside any figure, editing asked for: pending until it is drawn.
    auto* loose = static_cast<GObject*>(text_Create());
    set_text_String_cstr(loose, "later");
    set_text_Editing(loose, 1);
    // Editing already reads as on although there is no box yet; the request is held in
    // editPending.
    EXPECT_EQ(get_text_Editing(loose), 1);
    EXPECT_EQ(textData(loose)->editPending, 1);
    nxArray* parent = nxCreateDoubleScalar(number("a"));
    GO_Set(loose, "Parent", parent);
    // The test made the handle value passed as Parent, so it also destroys it.
    nxDestroyArray(parent);
    EXPECT_EQ(get_text_Editing(loose), 1);
    ok("drawnow;");
    pump();
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->text().toStdString(), "later");
    // Drawing has turned the request into a real edit: editPending is cleared and editing is set,
    // so a later draw does not start it again.
    EXPECT_EQ(textData(loose)->editPending, 0);
    EXPECT_EQ(textData(loose)->editing, 1);
}

TEST_F(TextEdit, TheBoxFollowsTheFigure)
{
    makeText();
    ok("set(t, 'Editing', 'on');");
    ASSERT_NE(line(), nullptr);
    // Measures the text and looks up the box anew at each call, so it compares their places after
    // the latest change of the figure.
    auto over = [&] {
        Rect plain{0, 0, 0, 0};
        text_ComputeBounds(object("t"), "Hg", &plain);
        return line()->geometry().contains(
            QRect(plain.left, plain.top, plain.right - plain.left, plain.bottom - plain.top));
    };
    EXPECT_TRUE(over());
    // Changes the size, which moves the text inside the figure; the second change below keeps the
    // size and moves only the window.
    ok("set(f, 'Position', [150 120 320 260]); drawnow;");
    pump();
    // The edit must outlast the change: a box that was committed and closed by the resize would
    // fail here.
    ASSERT_NE(line(), nullptr);
    EXPECT_TRUE(over()) << "resized";
    ok("set(f, 'Position', [60 60 320 260]); drawnow;");
    pump();
    ASSERT_NE(line(), nullptr);
    EXPECT_TRUE(over()) << "moved";
}

} // namespace
