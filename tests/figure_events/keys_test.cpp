// Keys typed on a figure's canvas: CurrentCharacter, CurrentKey and
// CurrentModifier of each kind of key, HelpFcn after KeyPressFcn for F1, and
// a double-byte character typed as two key events.
#include <QTest>

#include "host_window_fixture.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

namespace {

using hostwindow::HostWindowTest;

class Keys : public HostWindowTest {
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        ok("f = figure('Position',[100 100 200 150]); n = 0; log = '';");
        ok("set(f,'KeyPressFcn','n = n + 1; log = [log ''k''];','HelpFcn','log = [log ''h''];');");
        pump();
        canvas = wmCanvasForTest(window("f"));
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        utSetMultiByteCharSetForTest(false);
        HostWindowTest::TearDown();
    }
    // The key properties as "character codes|key|modifier,modifier,".
    std::string keyFields()
    {
        ok("c = double(get(f,'CurrentCharacter')); k = get(f,'CurrentKey'); m = get(f,'CurrentModifier');"
           "s = [sprintf('%d ', c) '|' k '|']; for i = 1:numel(m) s = [s m{i} ',']; end");
        return text("s");
    }
    QWidget* canvas = nullptr;
};

TEST_F(Keys, EachKeyGivesItsCharacterKeyAndModifiers)
{
    // Letters go as characters (QTest then types their text as given); the
    // modifier keys are pressed first and are key presses of their own.
    struct Case {
        const char* what;
        Qt::Key key;
        char letter;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
        const char* log;   // the callbacks run
    };
    const Case cases[] = {
        {"a", Qt::Key_unknown, 'a', Qt::NoModifier, "97 |a|", "k"},
        {"shift+a", Qt::Key_unknown, 'A', Qt::ShiftModifier, "65 |a|shift,", "kk"},
        {"keypad 5", Qt::Key_5, 0, Qt::KeypadModifier, "53 |numpad5|", "k"},
        {"left arrow", Qt::Key_Left, 0, Qt::NoModifier, "0 |leftarrow|", "k"},
        {"return", Qt::Key_Return, 0, Qt::NoModifier, "13 |return|", "k"},
        {"f1", Qt::Key_F1, 0, Qt::NoModifier, "0 |f1|", "kh"},
        {"ctrl+shift+s", Qt::Key_unknown, 'S', Qt::ControlModifier | Qt::ShiftModifier, "83 |s|shift,control,", "kkk"},
        {"f25 has no name", Qt::Key_F25, 0, Qt::NoModifier, "0 ||", "k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ok("log = '';");
        if (c.letter)
            QTest::keyClick(canvas, c.letter, c.modifiers);
        else
            QTest::keyClick(canvas, c.key, c.modifiers);
        EXPECT_EQ(keyFields(), c.expected);
        EXPECT_EQ(text("log"), c.log);
    }
}

TEST_F(Keys, DoubleByteCharacterRunsKeyPressFcnOnceWithBothBytes)
{
    utSetMultiByteCharSetForTest(true);
    const char16_t lead[] = {0xB1, 0};
    wmPostKeyForTest(window("f"), 0, Qt::NoModifier, lead);
    pump();
    EXPECT_EQ(number("n"), 0) << "no callback for the lead byte";
    wmPostKeyForTest(window("f"), Qt::Key_A, Qt::ShiftModifier, u"A");
    pump();
    EXPECT_EQ(number("n"), 1);
    EXPECT_EQ(keyFields(), "177 65 |a|shift,");
    // The byte that completes a character may lie in the lead range itself.
    const char16_t trail[] = {0xB2, 0};
    wmPostKeyForTest(window("f"), 0, Qt::NoModifier, lead);
    wmPostKeyForTest(window("f"), 0, Qt::NoModifier, trail);
    pump();
    EXPECT_EQ(number("n"), 2);
    EXPECT_EQ(keyFields(), "177 178 ||");
    // A plain byte afterwards is a character of its own.
    QTest::keyClick(canvas, Qt::Key_B);
    EXPECT_EQ(number("n"), 3);
    EXPECT_EQ(keyFields(), "98 |b|");
}

} // namespace
