// The drawing library's callbacks: which host values are callbacks, what each
// form passes to the host, failures, the CallbackObject bracket and the
// lifetime of shared and referenced callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wm/callback.h"
#include "platform/ut.h"
#include "recording_host.h"

using testhost::calls;

namespace {

// Shared state lives in testhost and in the registered CallbackObject functions, so SetUp resets
// both before a test body runs. The call context opened here owns the temporaries the body makes,
// which is why the tests rarely destroy an nxArray themselves.
class CallbacksMCallback : public ::testing::Test {
protected:
    void SetUp() override {
        testhost::install();
        // One test registers readObject and writeObject; unless cleared here, they would stay in
        // place for the runs of later tests.
        MCallbackRegisterGetCallbackObjectFcn(nullptr);
        MCallbackRegisterSetCallbackObjectFcn(nullptr);
        context_ = new nxCallContext;
    }
    void TearDown() override {
        delete context_;
        // An interrupt raised by a hook must not stay pending into the next test.
        utClearInterrupt();
    }
    // Makes, runs with (object 7, event []) and destroys a callback.
    bool runValue(nxArray* value) {
        MCallback* cb = MatrixToMCallback(value);
        EXPECT_NE(cb, nullptr);
        // The run takes a reference, not the callback itself. Reference and callback hold one
        // count each, so both are destroyed below.
        MCallbackReference* ref = GetMCallbackReference(cb);
        // A true result means the run failed. The null event is what reaches the host as "[]".
        bool failed = ExecuteMCallback(ref, nxCreateDoubleScalar(7), nullptr);
        DestroyMCallbackReference(ref);
        DestroyMCallback(cb);
        return failed;
    }

private:
    nxCallContext* context_ = nullptr;
};

// Builds a 1-by-n cell in the given order: the first element decides what is called, and the later
// ones become trailing arguments.
nxArray* cellOf(std::vector<nxArray*> elements) {
    nxArray* c = nxCreateCellMatrix(1, elements.size());
    for (size_t i = 0; i < elements.size(); ++i) nxSetCell(c, i, elements[i]);
    return c;
}

// A single row, because describe() writes out numbers only for arrays of at most one row; {1, 2}
// becomes "[1 2]".
nxArray* doubleRow(std::vector<double> values) {
    nxArray* a = nxCreateDoubleMatrix(1, values.size());
    for (size_t i = 0; i < values.size(); ++i) nxGetPr(a)[i] = values[i];
    return a;
}

}  // namespace

TEST_F(CallbacksMCallback, StringIsEvaluatedAsItsText) {
    EXPECT_FALSE(runValue(nxCreateString("disp(1); x = 2;")));
    // ASSERT stops the test here when nothing was recorded; calls()[0] would otherwise index an
    // empty vector.
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].how, "eval");
    EXPECT_EQ(calls()[0].target, "disp(1); x = 2;");
}

TEST_F(CallbacksMCallback, CharacterMatrixRowsAreLines) {
    // Both rows are five characters long, so no padding blanks enter the expected text.
    const char* rows[] = {"a = 1", "b = 2"};
    EXPECT_FALSE(runValue(nxCreateCharMatrixFromStrings(2, rows)));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].target, "a = 1\nb = 2");
}

TEST_F(CallbacksMCallback, FunctionHandleGetsObjectAndEvent) {
    EXPECT_FALSE(runValue(testhost::makeHandle("onClick")));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].how, "handle");
    EXPECT_EQ(calls()[0].target, "@onClick");
    // describe() renders a null array as "<null>", so "[]" shows that the null event was turned
    // into an empty double before the host saw it.
    EXPECT_EQ(calls()[0].args, (std::vector<std::string>{"7", "[]"}));
}

TEST_F(CallbacksMCallback, CellGetsObjectEventThenItsArguments) {
    EXPECT_FALSE(runValue(cellOf({testhost::makeHandle("f"), nxCreateString("tag"),
                                  doubleRow({1, 2})})));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].how, "handle");
    EXPECT_EQ(calls()[0].target, "@f");
    EXPECT_EQ(calls()[0].args, (std::vector<std::string>{"7", "[]", "'tag'", "[1 2]"}));
}

TEST_F(CallbacksMCallback, CellWithFunctionNameCallsItByName) {
    // The same text as a bare string would be evaluated; as the first element of a cell it is a
    // function name, so "named" is expected and not "eval".
    EXPECT_FALSE(runValue(cellOf({nxCreateString("myfcn"), nxCreateDoubleScalar(5)})));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].how, "named");
    EXPECT_EQ(calls()[0].target, "myfcn");
    EXPECT_EQ(calls()[0].args, (std::vector<std::string>{"7", "[]", "5"}));
}

TEST_F(CallbacksMCallback, CellOfOneHandleIsLikeTheHandle) {
    EXPECT_FALSE(runValue(cellOf({testhost::makeHandle("g")})));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].args, (std::vector<std::string>{"7", "[]"}));
}

TEST_F(CallbacksMCallback, EventDataIsPassedThrough) {
    MCallback* cb = MatrixToMCallback(testhost::makeHandle("h"));
    MCallbackReference* ref = GetMCallbackReference(cb);
    // Run by hand because runValue() fixes the object at 7 and the event at null.
    EXPECT_FALSE(ExecuteMCallback(ref, nxCreateDoubleScalar(3), nxCreateString("ev")));
    DestroyMCallbackReference(ref);
    DestroyMCallback(cb);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].args, (std::vector<std::string>{"3", "'ev'"}));
}

// Which host values are callbacks, and which of those can run.
struct FormCase {
    // Doubles as the test name suffix, so it must be unique and made of letters and digits only.
    const char* name;
    // A maker and not a finished array: the table is built before a test body has opened its call
    // context, so the value is created inside the body.
    nxArray* (*make)();
    bool valid;
    // Checked only when valid is true, since a refused value yields no callback to ask.
    bool executable;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// Stands apart from the fixture above: values are converted and classified but not run, so no
// recording hooks are needed and the body opens its own context.
class CallbacksMCallbackForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(CallbacksMCallbackForms, ClassifiesHostValue) {
    nxCallContext context;
    const FormCase& c = GetParam();
    MCallback* cb = MatrixToMCallback(c.make());
    EXPECT_EQ(cb != nullptr, c.valid);
    if (cb) {
        EXPECT_EQ(IsMCallbackExecutable(cb), c.executable);
        EXPECT_EQ(IsMCallbackEmpty(cb), !c.executable);
    }
    // For refused values cb is null here, so DestroyMCallback has to accept null.
    DestroyMCallback(cb);
}

// The table separates three outcomes. Empty values, whether char, double, cell or without class,
// are valid callbacks that run nothing. Text, a single handle, or a cell vector led by a handle or
// a non-empty name can run. The rest convert to null.
INSTANTIATE_TEST_SUITE_P(
    Values, CallbacksMCallbackForms,
    ::testing::Values(
        FormCase{"String", [] { return nxCreateString("x"); }, true, true},
        FormCase{"EmptyString", [] { return nxCreateString(""); }, true, false},
        FormCase{"EmptyDouble", [] { return nxCreateDoubleMatrix(0, 0); }, true, false},
        FormCase{"EmptyOfNoClass", [] { return nxCreateEmpty(); }, true, false},
        FormCase{"EmptyCell", [] { return nxCreateCellMatrix(0, 0); }, true, false},
        FormCase{"Handle", [] { return testhost::makeHandle("f"); }, true, true},
        FormCase{"CellHandleFirst",
                 [] { return cellOf({testhost::makeHandle("f"), nxCreateDoubleScalar(1)}); }, true,
                 true},
        FormCase{"CellNameFirst", [] { return cellOf({nxCreateString("f")}); }, true, true},
        FormCase{"CellColumn",
                 [] {
                     // Only the first of the two cells is filled: a column is accepted like a row,
                     // and the unset second cell does not matter.
                     nxArray* c = nxCreateCellMatrix(2, 1);
                     nxSetCell(c, 0, testhost::makeHandle("f"));
                     return c;
                 },
                 true, true},
        FormCase{"Number", [] { return nxCreateDoubleScalar(1); }, false, false},
        FormCase{"Logical", [] { return nxCreateLogicalScalar(true); }, false, false},
        FormCase{"Struct", [] { return nxCreateStructMatrix(1, 1, 0, nullptr); }, false, false},
        FormCase{"TwoHandles", [] { return testhost::makeHandle("f", 2); }, false, false},
        FormCase{"CellNumberFirst", [] { return cellOf({nxCreateDoubleScalar(1)}); }, false,
                 false},
        FormCase{"CellEmptyNameFirst", [] { return cellOf({nxCreateString("")}); }, false, false},
        FormCase{"CellMatrix",
                 [] {
                     // Starts with a handle just as the accepted cells do, so the 2-by-2 shape is
                     // the only ground for refusal.
                     nxArray* c = nxCreateCellMatrix(2, 2);
                     nxSetCell(c, 0, testhost::makeHandle("f"));
                     return c;
                 },
                 false, false},
        FormCase{"Char3D",
                 [] {
                     // With one row, this would pass for a plain string if only the row count were
                     // looked at; the third dimension is what rules it out.
                     size_t dims[3] = {1, 2, 2};
                     return nxCreateCharArray(3, dims);
                 },
                 false, false}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST_F(CallbacksMCallback, EmptyCallbackRunsNothingAndDoesNotFail) {
    EXPECT_FALSE(runValue(nxCreateString("")));
    // A null reference counts as nothing to run, the same as an empty value, and not as a failure.
    EXPECT_FALSE(ExecuteMCallback(nullptr, nullptr, nullptr));
    EXPECT_TRUE(calls().empty());
}

TEST_F(CallbacksMCallback, HostErrorIsCaughtAsFailureWithItsMessage) {
    testhost::onCall() = [](const testhost::Call&) { nxErrMsgTxt("Undefined function 'zz'."); };
    // Cleared first so that the comparison below cannot pass on a message left from earlier.
    nxSetLastErrMsg("");
    EXPECT_TRUE(runValue(nxCreateString("zz")));
    EXPECT_STREQ(nxGetLastErrMsg(), "Undefined function 'zz'.");
    // The caller goes on: the next callback runs normally.
    testhost::onCall() = nullptr;
    EXPECT_FALSE(runValue(nxCreateString("ok")));
    // The failed call counts too: record() stores it before the hook raises the error, giving "zz"
    // and then "ok".
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(CallbacksMCallback, InterruptInsideRunMarksItHandled) {
    testhost::onCall() = [](const testhost::Call&) {
        // Raising only marks the interrupt as pending; the next call is what breaks out of the
        // run.
        utRaiseInterrupt();
        utLongjmpIfInterruptPending();
    };
    // Reset so that a true value afterwards can only come from this run.
    utSetInterruptHandled(0);
    EXPECT_TRUE(runValue(nxCreateString("loop")));
    EXPECT_TRUE(utGetInterruptHandled());
    EXPECT_STREQ(nxGetLastErrMsg(), utInterruptMessage());
}

TEST_F(CallbacksMCallback, NoInterpreterIsAFailure) {
    // Undoes the install() of SetUp for this test alone; the next SetUp puts the hooks back.
    nujSetHostHooks(nullptr);
    EXPECT_TRUE(runValue(nxCreateString("x")));
    EXPECT_NE(std::string(nxGetLastErrMsg()), "");
}

TEST_F(CallbacksMCallback, TemporariesOfTheRunAreFreed) {
    // The hook drops its array without destroying it, so the run itself has to clean up.
    testhost::onCall() = [](const testhost::Call&) { nxCreateDoubleMatrix(10, 10); };
    MCallback* cb = MatrixToMCallback(nxCreateString("x"));
    MCallbackReference* ref = GetMCallbackReference(cb);
    // Counted after callback and reference exist, so that only arrays made during the run can
    // change the number.
    const size_t before = nxGetLiveArrayCount();
    ExecuteMCallback(ref, nullptr, nullptr);
    EXPECT_EQ(nxGetLiveArrayCount(), before);
    DestroyMCallbackReference(ref);
    DestroyMCallback(cb);
}

// ---- CallbackObject ---------------------------------------------------------------

namespace {
// Stands in for the CallbackObject property. It is kept off the array list, so writeObject and the
// test have to destroy it by hand.
nxArray* storedObject = nullptr;
std::vector<std::string> objectWrites;

// Hands out a copy, so the value saved before a run survives when writeObject destroys
// storedObject.
nxArray* readObject() { return storedObject ? nxCreateSharedCopy(storedObject) : nullptr; }

void writeObject(const nxArray* value) {
    objectWrites.push_back(testhost::describe(value));
    // The old value goes before the new one is copied, so value must not be storedObject itself.
    nxDestroyArray(storedObject);
    storedObject = nxCreateSharedCopyNotOnArrayList(value);
}
}  // namespace

TEST_F(CallbacksMCallback, CallbackObjectIsTheObjectDuringTheRunAndRestoredAfter) {
    storedObject = nxCreateSharedCopyNotOnArrayList(nxCreateDoubleScalar(1));
    objectWrites.clear();
    MCallbackRegisterGetCallbackObjectFcn(readObject);
    MCallbackRegisterSetCallbackObjectFcn(writeObject);
    std::string seen;
    // The hook looks at the property in mid-run and then fails, so the test covers restoring on
    // the error path: 1 is saved, 7 is written, the hook sees "7", and 1 is written back.
    testhost::onCall() = [&](const testhost::Call&) {
        seen = testhost::describe(storedObject);
        nxErrMsgTxt("boom");
    };
    EXPECT_TRUE(runValue(testhost::makeHandle("f")));
    EXPECT_EQ(seen, "7");
    EXPECT_EQ(objectWrites, (std::vector<std::string>{"7", "1"}));
    EXPECT_EQ(testhost::describe(storedObject), "1");
    EXPECT_STREQ(nxGetLastErrMsg(), "boom");   // the callback's error, not the bracket's
    nxDestroyArray(storedObject);
    storedObject = nullptr;
}

// ---- lifetime and comparison ----------------------------------------------------------

TEST_F(CallbacksMCallback, ReferenceOutlivesTheCallbackItCameFrom) {
    MCallback* cb = MatrixToMCallback(nxCreateString("keep"));
    MCallbackReference* ref = GetMCallbackReference(cb);
    // One count for cb and one for ref; after the destroy below, ref is the only holder.
    EXPECT_EQ(MCallbackReferenceCount(cb), 2);
    DestroyMCallback(cb);   // the property replaced its value meanwhile
    EXPECT_FALSE(ExecuteMCallback(ref, nullptr, nullptr));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].target, "keep");
    DestroyMCallbackReference(ref);
}

TEST_F(CallbacksMCallback, CopySharesAndEachCopyIsDestroyedOnce) {
    MCallback* cb = MatrixToMCallback(nxCreateString("x"));
    MCallback* copy = CopyMCallback(cb);
    EXPECT_EQ(MCallbackReferenceCount(cb), 2);
    EXPECT_TRUE(CompareMCallback(cb, copy));
    DestroyMCallback(cb);
    // Copying raised the count to 2 and destroying cb took one away. The value must still be
    // readable through copy.
    EXPECT_EQ(MCallbackReferenceCount(copy), 1);
    nxArray* back = MCallbackToMatrix(copy);
    EXPECT_EQ(testhost::describe(back), "'x'");
    DestroyMCallback(copy);
    EXPECT_EQ(CopyMCallback(nullptr), nullptr);
    EXPECT_EQ(GetMCallbackReference(nullptr), nullptr);
}

TEST_F(CallbacksMCallback, ValueIsCopiedNotBorrowed) {
    nxArray* value = nxCreateString("abc");
    MCallback* cb = MatrixToMCallback(value);
    // Had the callback kept value itself, its text would now read 'zbc'.
    nxGetChars(value)[0] = u'z';
    EXPECT_EQ(testhost::describe(MCallbackToMatrix(cb)), "'abc'");
    DestroyMCallback(cb);
}

// Null reads back as empty text, in line with the comparison rule that null equals an empty
// callback.
TEST_F(CallbacksMCallback, ToMatrixOfNullIsEmptyString) {
    nxArray* a = MCallbackToMatrix(nullptr);
    EXPECT_TRUE(nxIsChar(a));
    EXPECT_TRUE(nxIsEmpty(a));
}

TEST_F(CallbacksMCallback, Comparison) {
    MCallback* a = MatrixToMCallback(nxCreateString("x"));
    MCallback* a2 = MatrixToMCallback(nxCreateString("x"));
    MCallback* b = MatrixToMCallback(nxCreateString("y"));
    MCallback* empty = MatrixToMCallback(nxCreateString(""));
    MCallback* emptyDouble = MatrixToMCallback(nxCreateDoubleMatrix(0, 0));
    // Holds the same text as a, but is called by name and not evaluated, so the two must differ.
    MCallback* named = MatrixToMCallback(cellOf({nxCreateString("x")}));
    EXPECT_TRUE(CompareMCallback(a, a2));
    EXPECT_FALSE(CompareMCallback(a, b));
    EXPECT_FALSE(CompareMCallback(a, named));
    EXPECT_FALSE(CompareMCallback(a, nullptr));
    // Empties are equal whatever their class, and equal to no callback at all.
    EXPECT_TRUE(CompareMCallback(nullptr, empty));
    EXPECT_TRUE(CompareMCallback(empty, emptyDouble));
    EXPECT_TRUE(CompareMCallback(nullptr, nullptr));
    for (MCallback* cb : {a, a2, b, empty, emptyDouble, named}) DestroyMCallback(cb);
}

TEST_F(CallbacksMCallback, StringToMCallback) {
    // Null text gives no callback, not an empty one.
    EXPECT_EQ(StringToMCallback(nullptr), nullptr);
    MCallback* cb = StringToMCallback("closereq");
    EXPECT_TRUE(IsMCallbackExecutable(cb));
    EXPECT_EQ(testhost::describe(MCallbackToMatrix(cb)), "'closereq'");
    DestroyMCallback(cb);
}

TEST_F(CallbacksMCallback, CallbackReplacedDuringItsOwnRunStaysAlive) {
    // The property holding the callback is replaced by the callback itself.
    MCallback* held = MatrixToMCallback(nxCreateString("replace me"));
    MCallbackReference* ref = GetMCallbackReference(held);
    // Captures held by reference, so the final DestroyMCallback(held) releases the "new" callback
    // and not the one that ran.
    testhost::onCall() = [&](const testhost::Call&) {
        // Gives up the property's count while the text is still being run; from here ref alone
        // keeps the callback alive.
        DestroyMCallback(held);
        held = MatrixToMCallback(nxCreateString("new"));
    };
    EXPECT_FALSE(ExecuteMCallback(ref, nullptr, nullptr));
    // Read after the run, when held already points to the new callback, so the old text can only
    // come through ref.
    EXPECT_EQ(testhost::describe(MCallbackToMatrix(MCallbackOfReference(ref))), "'replace me'");
    DestroyMCallbackReference(ref);
    DestroyMCallback(held);
}
