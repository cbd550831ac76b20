// The smoothing switch taken from the environment: read once, at first use,
// before anything sets it (a program of its own, so that nothing has).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/wm/smoothing.h"

TEST(WmSmoothEnvironment, TheVariableTurnsSmoothingOnUntilTheCallSetsIt)
{
    ASSERT_EQ(setenv("TQPX_WM_SMOOTHING", "on", 1), 0);
    EXPECT_TRUE(wmSmoothing());
    ASSERT_EQ(setenv("TQPX_WM_SMOOTHING", "0", 1), 0);
    EXPECT_TRUE(wmSmoothing()) << "read once";
    wmSetSmoothing(false);
    EXPECT_FALSE(wmSmoothing());
    wmSetSmoothing(true);
    EXPECT_TRUE(wmSmoothing());
}
