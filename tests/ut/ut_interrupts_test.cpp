// Interrupts: recording, raising only where the caller allows it, the RAII
// guard's restore-then-raise, and the handled mark.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "platform/ut.h"
#include "test_errors.h"

TEST(UtInterrupts, EnabledStateReturnsPrevious)
{
    EXPECT_TRUE(utIsInterruptEnabled());
    EXPECT_TRUE(utSetInterruptEnabled(false));
    EXPECT_FALSE(utIsInterruptEnabled());
    EXPECT_FALSE(utSetInterruptEnabled(true));
    EXPECT_TRUE(utIsInterruptEnabled());
}

TEST(UtInterrupts, PendingIsRecordedWhileDisabledAndRaisedOnce)
{
    utSetInterruptEnabled(false);
    EXPECT_FALSE(utIsInterruptPending());
    EXPECT_EQ(raisedMessage([] { utLongjmpIfInterruptPending(); }), "");
    utRaiseInterrupt();
    // Creation loops run with interrupts off and must still see the interrupt.
    EXPECT_TRUE(utIsInterruptPending());
    EXPECT_EQ(raisedMessage([] { utLongjmpIfInterruptPending(); }), "Operation terminated by user");
    EXPECT_STREQ(nxGetLastErrMsg(), "Operation terminated by user");
    EXPECT_FALSE(utIsInterruptPending());
    EXPECT_EQ(raisedMessage([] { utLongjmpIfInterruptPending(); }), "");
}

TEST(UtInterrupts, RaisedFromAnotherThreadIsSeen)
{
    std::thread t([] { utRaiseInterrupt(); });
    t.join();
    EXPECT_TRUE(utIsInterruptPending());
}

TEST(UtInterrupts, GuardRestoresStateThenRaisesWhenEnabledBefore)
{
    std::string message = raisedMessage([] {
        utInterruptsOff off;
        EXPECT_FALSE(utIsInterruptEnabled());
        utRaiseInterrupt();
    });
    EXPECT_EQ(message, "Operation terminated by user");
    EXPECT_TRUE(utIsInterruptEnabled());
    EXPECT_FALSE(utIsInterruptPending());
}

TEST(UtInterrupts, NestedGuardLeavesTheInterruptToTheOuterOne)
{
    bool innerRaised = false;
    std::string message = raisedMessage([&] {
        utInterruptsOff outer;
        try {
            utInterruptsOff inner;
            utRaiseInterrupt();
        } catch (const nxError&) {
            innerRaised = true;
        }
        EXPECT_FALSE(utIsInterruptEnabled());
        EXPECT_TRUE(utIsInterruptPending());
    });
    EXPECT_FALSE(innerRaised);
    EXPECT_EQ(message, "Operation terminated by user");
    EXPECT_TRUE(utIsInterruptEnabled());
}

TEST(UtInterrupts, GuardDoesNotRaiseWhileAnErrorUnwinds)
{
    std::string message = raisedMessage([] {
        utInterruptsOff off;
        utRaiseInterrupt();
        nxErrMsgTxt("first error");
    });
    EXPECT_EQ(message, "first error");
    EXPECT_TRUE(utIsInterruptEnabled());
    EXPECT_TRUE(utIsInterruptPending());   // still there for the next poll
}

TEST(UtInterrupts, GuardDoesNotRaiseWhenDisabledBefore)
{
    utSetInterruptEnabled(false);
    EXPECT_EQ(raisedMessage([] {
                  utInterruptsOff off;
                  utRaiseInterrupt();
              }),
              "");
    EXPECT_FALSE(utIsInterruptEnabled());
    EXPECT_TRUE(utIsInterruptPending());
}

TEST(UtInterrupts, HandlingConsumesMarksAndMakesTheLastError)
{
    EXPECT_FALSE(utHandlePendingInterrupt());
    EXPECT_FALSE(utGetInterruptHandled());
    nxSetLastErrMsg("older error");
    utRaiseInterrupt();
    EXPECT_TRUE(utHandlePendingInterrupt());
    EXPECT_TRUE(utGetInterruptHandled());
    EXPECT_FALSE(utIsInterruptPending());
    EXPECT_FALSE(utHandlePendingInterrupt());
    // Callers that stop on a handled interrupt re-raise the last error.
    EXPECT_EQ(raisedMessage([] { nxErrorReturn(nullptr); }), "Operation terminated by user");
    utSetInterruptHandled(0);
    EXPECT_FALSE(utGetInterruptHandled());
}

TEST(UtInterrupts, ClearForgetsPendingAndHandled)
{
    utRaiseInterrupt();
    utSetInterruptHandled(1);
    utClearInterrupt();
    EXPECT_FALSE(utIsInterruptPending());
    EXPECT_FALSE(utGetInterruptHandled());
}
