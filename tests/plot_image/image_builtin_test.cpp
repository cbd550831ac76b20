// The `image` built-in: the argument errors with their messages (no image
// left, the interrupt state as it was), the axes set-up of the high-level
// form under NextPlot replace and add, "newplot" called with the image when a
// Parent came with data, a "newplot" that deletes the image, and the interrupt
// state kept through that and through a factory out of memory.
#include <string>
#include <vector>

#include "axes/axes_accessors.h"
#include "image_support.h"
#include "platform/ut.h"

namespace {

// Adds nothing to ImageTest. It gives the built-in's tests a suite name of their own, with that
// fixture's set-up and tear-down.
class ImageBuiltin : public ImageTest {};

// Walks two levels down from the root, the figures and then their children, and adds up imageCount
// for what it finds there. Starting at the root means an image left in a figure or axes the test
// did not expect still shows up.
int imagesUnderRoot()
{
    int n = 0;
    for (OXInterface* f = oxiGetChildren(get_root_object()->oxi); f; f = oxiGetNextSibling(f))
        for (OXInterface* a = oxiGetChildren(f); a; a = oxiGetNextSibling(a))
            n += imageCount(oxiGetObject(a));
    return n;
}

} // namespace

TEST_F(ImageBuiltin, ArgumentErrorsLeaveNoImageAndTheInterruptStateAsItWas)
{
    const size_t d222[3] = {2, 2, 2};
    struct Case {
        const char* name;
        std::vector<nxArray*> args;
        // Left empty where the text does not matter; the test then asks just that some error was
        // raised.
        const char* message;
    };
    std::vector<Case> cases = {
        {"image(1, 2)", {num({1}), num({2})}, "Incorrect number of arguments specified"},
        {"image(1, 2, 3, 4)", {num({1}), num({2}), num({3}), num({4})}, "Too many input arguments."},
        {"matrix X", {matrix(2, 2, {1, 2, 3, 4}), num({1, 2}), num({1})}, "Image X and Y must be vectors"},
        {"matrix Y", {num({1, 2}), matrix(2, 2, {1, 2, 3, 4}), num({1})}, "Image X and Y must be vectors"},
        {"text CData", {str("CData"), str("abc")}, "Numeric Matrix required for image CData"},
        {"2x2x2", {nxCreateNumericArray(3, d222, nxDOUBLE_CLASS)},
         "Indexed CData must be size [MxN], TrueColor CData must be size [MxNx3]"},
        {"complex", {nxCreateDoubleMatrix(1, 2, nxCOMPLEX)}, "Image CData can not be complex"},
        {"true colour 1.5", {rgb(1, 1, {1.5}, {0}, {0})},
         "TrueColor CData contains element out of range 0.0 <= value <= 1.0"},
        {"bad pair", {num({1}), str("NoSuchProperty"), num({1})}, ""},
    };
    // Runs the whole table with interrupts enabled and again with them disabled, so code that
    // simply switched them on (or off) at the end would fail in one of the two rounds.
    for (bool enabled : {true, false}) {
        for (Case& c : cases) {
            // This first call checks the message. Interrupts are forced on right after it, which
            // overwrites the state the call left behind, so the state needs the second call below.
            utSetInterruptEnabled(enabled);
            const std::string message = errorOf([&] { callImage(c.args); });
            utSetInterruptEnabled(true);
            if (*c.message)
                EXPECT_EQ(message, c.message) << c.name;
            else
                EXPECT_NE(message, "(no error)") << c.name;
            EXPECT_EQ(imagesUnderRoot(), 0) << c.name;
            utSetInterruptEnabled(enabled);
            // Same call again, this time with nothing between it and the reading of the state. The
            // arrays of a case serve four calls in total, two per interrupt state, so they have to
            // outlive each call.
            errorOf([&] { callImage(c.args); });
            EXPECT_EQ(utIsInterruptEnabled(), enabled) << c.name;
            // Restored before the next case, so the test ends with interrupts on even though its
            // last round ran with them off.
            utSetInterruptEnabled(true);
        }
    }
}

TEST_F(ImageBuiltin, CreationFailuresLeaveTheInterruptStateAsItWas)
{
    // Fetched while allocations still succeed, so that the parent exists before the failures are
    // switched on.
    GObject* axes = get_default_parent_axes();
    // The factory finds no memory: the host allocator (the factory picture,
    // made with the process's first image: before any image is made here)
    // and then the utilities' (the image's record and what it holds).
    for (void (*fail)(long) : {nxSetAllocationFailureForTest, utSetAllocationFailureForTest})
        for (bool enabled : {true, false}) {
            const char* which = fail == nxSetAllocationFailureForTest ? "host" : "utilities";
            // Built before fail(0) because making the handle matrix needs memory too.
            nxArray* parent = GObject_to_Matrix(axes);
            utSetInterruptEnabled(enabled);
            fail(0);
            const std::string memory = errorOf([&] { callImage({str("Parent"), parent}); });
            // A count of -1 switches the failure off again. Without it the next round could not
            // build its parent matrix.
            fail(-1);
            // The state is copied before interrupts are forced on; reading it in the expectation
            // below would just see the forced value.
            const bool after = utIsInterruptEnabled();
            utSetInterruptEnabled(true);
            EXPECT_EQ(memory, "Out of memory.") << which << ", " << enabled;
            EXPECT_EQ(after, enabled) << "out of memory, " << which << ", " << enabled;
            EXPECT_EQ(imagesUnderRoot(), 0) << which << ", " << enabled;
        }
    // A "newplot" that deletes the image it was called with.
    newplotHook() = [&](int, nxArray**, int nrhs, nxArray** prhs) {
        // The hook is handed the new image's handle as its single argument and deletes that
        // object, so the built-in comes back from "newplot" with its image gone. It gives no
        // answer.
        if (nrhs == 1)
            if (GObject* o = handle2pointer(nxGetScalar(prhs[0])))
                oxdDeleteObject(o);
    };
    // The hook stays installed for both rounds. Each round makes a new image, so there is
    // something to delete each time.
    for (bool enabled : {true, false}) {
        utSetInterruptEnabled(enabled);
        const std::string destroyed =
            errorOf([&] { callImage({matrix(1, 2, {1, 2}), str("Parent"), GObject_to_Matrix(axes)}); });
        const bool after = utIsInterruptEnabled();
        utSetInterruptEnabled(true);
        EXPECT_EQ(destroyed, "image destroyed during creation") << enabled;
        EXPECT_EQ(after, enabled) << "destroyed during creation, " << enabled;
        EXPECT_EQ(imagesUnderRoot(), 0) << enabled;
    }
}

TEST_F(ImageBuiltin, DataUnderNextPlotReplaceSetsTheAxesUpForAPicture)
{
    // Neither XData nor a Parent is given: 3 rows and 4 columns lie on centres 1..3 and 1..4.
    GObject* image = callImage({matrix(3, 4, std::vector<double>(12, 2))});
    ASSERT_NE(image, nullptr);
    GObject* axes = imageAxes(image);
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(getText(axes, "YDir"), "reverse");
    EXPECT_EQ(getText(axes, "XDir"), "normal");
    // The limits reach half a pixel past the outer centres: 1 - 0.5 = 0.5 and 4 + 0.5 = 4.5
    // across, 0.5 and 3.5 down. The limit modes therefore read manual further below.
    EXPECT_EQ(getNumbers(axes, "XLim"), (std::vector<double>{0.5, 4.5}));
    EXPECT_EQ(getNumbers(axes, "YLim"), (std::vector<double>{0.5, 3.5}));
    EXPECT_EQ(getText(axes, "Layer"), "top");
    EXPECT_EQ(getText(axes, "Box"), "on");
    EXPECT_EQ(getNumbers(axes, "View"), (std::vector<double>{0, 90}));
    EXPECT_EQ(getText(axes, "XLimMode"), "manual");
    EXPECT_EQ(getText(axes, "YLimMode"), "manual");
}

TEST_F(ImageBuiltin, NextPlotAddSetsNothingUpAndTheDefaultFormNeverAsksNewplot)
{
    int calls = 0;
    // Counts its calls and answers the current axes, as a "newplot" that clears nothing would.
    newplotHook() = [&](int nlhs, nxArray** plhs, int, nxArray**) {
        ++calls;
        if (nlhs >= 1)
            plhs[0] = GObject_to_Matrix(get_default_parent_axes());
    };
    GObject* plain = callImage();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(calls, 0) << "no data: the current axes, no newplot";
    GObject* axes = imageAxes(plain);
    EXPECT_EQ(getText(axes, "YDir"), "normal");
    // Set after the plain image was made, so that the next call, which does carry data, meets an
    // axes under "add".
    setProp(axes, "NextPlot", str("add"));
    GObject* added = callImage({matrix(2, 2, {1, 2, 3, 4})});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(imageAxes(added), axes);
    EXPECT_EQ(getText(axes, "YDir"), "normal");
    // Still auto: under "add" the second image wrote no limits, although "newplot" was asked once
    // for it.
    EXPECT_EQ(getText(axes, "XLimMode"), "auto");
    EXPECT_EQ(imageCount(axes), 2);
}

TEST_F(ImageBuiltin, AParentWithDataCallsNewplotWithTheImage)
{
    GObject* axes = get_default_parent_axes();
    // Stays -1 if the hook is not called with exactly one argument, and the handle comparison then
    // fails.
    double seen = -1;
    newplotHook() = [&](int, nxArray**, int nrhs, nxArray** prhs) {
        if (nrhs == 1)
            seen = nxGetScalar(prhs[0]);
    };
    GObject* image = callImage({matrix(1, 2, {1, 2}), str("Parent"), GObject_to_Matrix(axes)});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(seen, image->header.handle);
    // Two columns give 0.5 to 2.5, so the axes set-up also runs when the parent was named and the
    // hook answered nothing.
    EXPECT_EQ(getNumbers(axes, "XLim"), (std::vector<double>{0.5, 2.5}));
}

TEST_F(ImageBuiltin, ANewplotThatDeletesTheImageRaisesAndLeavesNothing)
{
    GObject* axes = get_default_parent_axes();
    newplotHook() = [&](int, nxArray**, int nrhs, nxArray** prhs) {
        if (nrhs == 1)
            if (GObject* o = handle2pointer(nxGetScalar(prhs[0])))
                oxdDeleteObject(o);
    };
    EXPECT_EQ(errorOf([&] { callImage({matrix(1, 2, {1, 2}), str("Parent"), GObject_to_Matrix(axes)}); }),
              "image destroyed during creation");
    // Only the image was deleted by the hook; the parent axes is still there to be counted under.
    EXPECT_EQ(imageCount(axes), 0);
    // A "newplot" answering something other than an axes.
    newplotHook() = [&](int nlhs, nxArray** plhs, int, nxArray**) {
        // A plain number instead of an axes handle. No Parent is named in this call, so the answer
        // decides where the image would go.
        if (nlhs >= 1)
            plhs[0] = nxCreateDoubleScalar(0);
    };
    EXPECT_EQ(errorOf([&] { callImage({matrix(1, 2, {1, 2})}); }), "newplot did not return axis handle");
    // Counted from the root, because without a Parent the test has no particular axes to look
    // under.
    EXPECT_EQ(imagesUnderRoot(), 0);
}
