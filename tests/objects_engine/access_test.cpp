// Reading and writing through the engine: round trips of every storage kind
// and several data types, Mode companions, the database-updated mark, the
// keywords "default", "factory" and "\default", read-only and read-access
// errors, obsolete-name warnings, the property-error mode, default-value
// writes, and the by-name exports.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_class.h"
#include "objects/root.h"

using namespace enginetest;

namespace {

// Makes a 1-by-n array of doubles. Callers here do not destroy it; they open an nxCallContext
// before making one.
nxArray* row(std::initializer_list<double> v)
{
    nxArray* a = nxCreateDoubleMatrix(1, v.size());
    size_t i = 0;
    for (double x : v)
        nxGetPr(a)[i++] = x;
    return a;
}

// value is a function rather than an array, so that each array is made inside the nxCallContext of
// its own trip and not when the table is built.
struct RoundTrip {
    const char* name;
    std::function<nxArray*()> value;
    std::function<void(const nxArray*)> check;
};

TEST(Access, RoundTripsOfEveryKind)
{
    setUp();
    GObject* o = make(gadget());
    // Shape is set by the abbreviation "sq" and must come back as the full word. Parent is set to
    // handle 0, which moves the gadget, made with no parent, under the root.
    const RoundTrip trips[] = {
        {"Width", [] { return nxCreateDoubleScalar(2.5); },
         [](const nxArray* a) { EXPECT_EQ(nxGetScalar(a), 2.5); }},
        {"Count", [] { return nxCreateDoubleScalar(4); },
         [](const nxArray* a) { EXPECT_EQ(nxGetScalar(a), 4); }},
        {"Shape", [] { return nxCreateString("sq"); },
         [](const nxArray* a) { EXPECT_EQ(nxToStdString(a), "square"); }},
        {"Label", [] { return nxCreateString("hello"); },
         [](const nxArray* a) { EXPECT_EQ(nxToStdString(a), "hello"); }},
        {"XLim", [] { return row({-1, 3}); },
         [](const nxArray* a) {
             ASSERT_EQ(nxGetNumberOfElements(a), 2u);
             EXPECT_EQ(nxGetPr(a)[0], -1);
             EXPECT_EQ(nxGetPr(a)[1], 3);
         }},
        {"Points", [] { return row({1, 2, 3}); },
         [](const nxArray* a) {
             ASSERT_EQ(nxGetNumberOfElements(a), 3u);
             EXPECT_EQ(nxGetPr(a)[2], 3);
         }},
        {"Data", [] { return nxCreateString("any array"); },
         [](const nxArray* a) { EXPECT_EQ(nxToStdString(a), "any array"); }},
        {"Parent", [] { return nxCreateDoubleScalar(0); },   // the root
         [](const nxArray* a) { EXPECT_EQ(nxGetScalar(a), 0); }},
    };
    for (const RoundTrip& t : trips) {
        SCOPED_TRACE(t.name);
        nxCallContext context;
        GO_Set(o, t.name, t.value());
        nxArray* got = GO_Get(o, t.name);
        ASSERT_NE(got, nullptr);
        t.check(got);
    }
    EXPECT_EQ(goParentObject(o), get_root_object());
    HO_Delete(o);
}

TEST(Access, ModeCompanionGoesManualAndBackIsLeftAlone)
{
    setUp();
    GObject* o = make(gadget());
    nxCallContext context;
    EXPECT_EQ(dataOf(o)->xlimMode, 1);
    // The Mode value is 1 for auto and 0 for manual, as modeEnum lists them. The switch comes from
    // the mode link in the XLim record, since set_xlim itself touches no Mode.
    GO_Set(o, "XLim", row({0, 10}));
    EXPECT_EQ(dataOf(o)->xlimMode, 0) << "setting XLim switches XLimMode to manual";
    GO_Set(o, "XLimMode", nxCreateString("auto"));
    EXPECT_EQ(dataOf(o)->xlimMode, 1);
    EXPECT_EQ(dataOf(o)->xlim.y, 10) << "setting the Mode does not touch XLim";
    // While this flag is on, the limit itself is still stored, so 5 replaces 10; the side effect
    // on the companion is what is held back.
    goCopyingValues = true;
    GO_Set(o, "XLim", row({0, 5}));
    goCopyingValues = false;
    EXPECT_EQ(dataOf(o)->xlimMode, 1) << "while values are copied the Mode is left alone";
    EXPECT_EQ(dataOf(o)->xlim.y, 5);
    HO_Delete(o);
}

TEST(Access, EverySetMarksTheDatabaseUpdatedBeforeTheSetter)
{
    setUp();
    GObject* o = make(gadget());
    RootData* d = rootData(get_root_object());
    // Cleared after the gadget is made, so that its creation cannot account for the mark.
    d->databaseUpdated = 0;
    bool markedBeforeSetter = false;
    // set_trigger calls this hook from inside the setter, which makes the state at that moment
    // visible. The lambda holds locals by reference, so the hook must be emptied before the test
    // returns.
    triggerHook() = [&](GObject*, int) { markedBeforeSetter = d->databaseUpdated != 0; };
    nxCallContext context;
    GO_Set(o, "Trigger", nxCreateDoubleScalar(1));
    triggerHook() = nullptr;
    EXPECT_TRUE(markedBeforeSetter);
    HO_Delete(o);
}

TEST(Access, KeywordsSelectReplacements)
{
    setUp();
    GObject* o = make(gadget(), get_root_object());
    nxCallContext context;
    // The 9 differs from the factory value 0.5, which fillRecords gives the Width record, so the
    // keyword has something to replace.
    GO_Set(o, "Width", nxCreateDoubleScalar(9));
    GO_Set(o, "Width", nxCreateString("factory"));
    EXPECT_EQ(dataOf(o)->width, 0.5);
    GO_Set(o, "Width", nxCreateDoubleScalar(9));
    GO_Set(o, "Width", nxCreateString("default"));   // nobody set a default: the factory value
    EXPECT_EQ(dataOf(o)->width, 0.5);
    // The C++ literal holds one backslash. It is taken off and the rest is stored as text; without
    // it the word would select a replacement, as "factory" does below by bringing back "untitled".
    GO_Set(o, "Label", nxCreateString("\\default"));
    EXPECT_STREQ(dataOf(o)->label, "default") << "the backslash passes the word itself";
    GO_Set(o, "Label", nxCreateString("\\remove"));
    EXPECT_STREQ(dataOf(o)->label, "remove");
    GO_Set(o, "Label", nxCreateString("Default"));    // keywords are case-sensitive
    EXPECT_STREQ(dataOf(o)->label, "Default");
    GO_Set(o, "Label", nxCreateString("factory"));
    EXPECT_STREQ(dataOf(o)->label, "untitled");
    HO_Delete(o);
}

TEST(Access, PropertyErrorsInModeOneAndSilenceInModeZero)
{
    setUp();
    GObject* o = make(gadget());
    nxCallContext context;
    struct Row {
        const char* name;
        std::function<void()> op;
        const char* error;
    };
    // Each row pairs an operation with the exact text it raises in mode 1. Type is not among the
    // gadget's own records, so that row reaches a common property. WriteOnly has no getter. The
    // Label row shows a converter's own message taking the place of the general "Bad value" text.
    const Row rows[] = {
        {"read-only", [&] { GO_Set(o, "ReadOnly", nxCreateDoubleScalar(1)); },
         "Attempt to modify read-only gadget property: 'ReadOnly'"},
        {"common without setter", [&] { GO_Set(o, "Type", nxCreateString("x")); },
         "Attempt to modify read-only gadget property: 'Type'"},
        {"read access", [&] { GO_Get(o, "WriteOnly"); }, "Read access denied for gadget property: 'WriteOnly'"},
        {"bad value", [&] { GO_Set(o, "Shape", nxCreateString("triangle")); },
         "Bad value for gadget property: 'Shape'"},
        {"bad value with detail", [&] { GO_Set(o, "Label", nxCreateDoubleScalar(1)); }, "Value must be a string"},
        {"invalid name", [&] { GO_Set(o, "Nosuch", nxCreateDoubleScalar(1)); },
         "Invalid gadget property: 'Nosuch'"},
        {"factory set", [&] { GO_Set(get_root_object(), "FactoryWidgetWidth", nxCreateDoubleScalar(1)); },
         "Factory properties can only be queried, not set"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(errorOf(r.op), r.error);
    }
    const double widthBefore = dataOf(o)->width;
    {
        // The scope sets mode 0, and mode 1 is back when the block ends. The rows run again on the
        // same object, and their refused operations now pass without a message.
        goPropertyErrorModeScope quiet(0);
        EXPECT_EQ(goGetPropertyErrorMode(), 0);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            if (std::string(r.error) == "Value must be a string" ||
                std::string(r.error) == "Factory properties can only be queried, not set")
                continue;   // raised by the converter itself / not a property error
            EXPECT_EQ(errorOf(r.op), "(no error)");
        }
        // Data starts readOnly at 7, and the first row tried to store 1.
        EXPECT_EQ(dataOf(o)->readOnly, 7) << "a read-only record is never stored";
        EXPECT_EQ(dataOf(o)->shape, 0) << "a refused value leaves the object unchanged";
    }
    EXPECT_EQ(goGetPropertyErrorMode(), 1);
    EXPECT_EQ(dataOf(o)->width, widthBefore);
    HO_Delete(o);
}

TEST(Access, ObsoleteNameWarnsOnceAtFrequencyZero)
{
    setUp();
    GObject* o = make(gadget());
    WarningLog log;
    nxCallContext context;
    const int frequency = nxGetWarningFrequency();
    // At frequency 0 the first use warns and changes the record's status, after which the second
    // use keeps silent. gadget() is one static for the process, so a use of OldName at frequency 0
    // in an earlier test would leave no warning for this one to count.
    nxSetWarningFrequency(0);
    GO_Set(o, "OldName", nxCreateDoubleScalar(1));
    GO_Get(o, "OldName");
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "The gadget property 'OldName' is obsolete");
    EXPECT_EQ(gadget().table.records[gadget().records[iOldName].index]->status, propOBSOLETE_WARNED);
    nxSetWarningFrequency(1);
    GO_Get(o, "OldName");
    EXPECT_EQ(log.texts.size(), 2u) << "warned again while warnings repeat";
    nxSetWarningFrequency(frequency);
    HO_Delete(o);
}

TEST(Access, SetWithoutValuePrintsThePossibleValues)
{
    setUp();
    GObject* o = make(gadget());
    // Static because the sink lambda has no captures and so can reach only variables of static
    // storage. It is cleared since text from an earlier run in the same process would still be
    // there.
    static std::string printed;
    printed.clear();
    utPrintSink old = utSetPrintSink([](const char* t) { printed += t; });
    nxCallContext context;
    PropRef* ref = nullptr;
    goFindPropertyOp(o, "Shape", &ref);
    EXPECT_EQ(goSetClassProperty(o, ref, nullptr), 0);
    EXPECT_NE(printed.find("circle"), std::string::npos);
    printed.clear();
    // The reference is given back before goFindPropertyOp writes the next one into the same
    // pointer.
    propRefRelease(ref);
    goFindPropertyOp(o, "Width", &ref);
    goSetClassProperty(o, ref, nullptr);
    propRefRelease(ref);
    utSetPrintSink(old);
    EXPECT_EQ(printed, "A gadget's \"Width\" property does not have a fixed set of property values.\n");
    HO_Delete(o);
}

TEST(Access, SetInfoAnswersPossibleValues)
{
    setUp();
    GObject* o = make(gadget());
    nxCallContext context;
    // The words come in the order of shapeEnum, counted from 0, so element 1 is "square". Width,
    // which has no enum table, gives an empty cell array and not null.
    nxArray* shapes = GO_SetInfo(o, "Shape");
    ASSERT_TRUE(nxIsCell(shapes));
    ASSERT_EQ(nxGetNumberOfElements(shapes), 2u);
    EXPECT_EQ(nxToStdString(nxGetCell(shapes, 1)), "square");
    nxArray* none = GO_SetInfo(o, "Width");
    EXPECT_TRUE(nxIsCell(none));
    EXPECT_EQ(nxGetNumberOfElements(none), 0u);
    EXPECT_EQ(errorOf([&] { GO_SetInfo(o, "ReadOnly"); }), "Attempt to modify read-only gadget property: 'ReadOnly'");
    // Read-only is told before the Factory refusal: the record names the problem.
    EXPECT_EQ(errorOf([&] { GO_SetInfo(get_root_object(), "FactoryFigureBeingDeleted"); }),
              "Attempt to modify read-only figure property: 'BeingDeleted'");
    EXPECT_EQ(errorOf([&] { GO_SetInfo(get_root_object(), "FactoryGadgetReadOnly"); }),
              "Attempt to modify read-only gadget property: 'ReadOnly'");
    EXPECT_EQ(errorOf([&] { GO_SetInfo(get_root_object(), "FactoryGadgetWidth"); }),
              "Factory properties can only be queried, not set");
    // A null name asks about the whole object: the struct has a field for a settable property such
    // as Shape and none for ReadOnly, whose field number is therefore negative.
    nxArray* all = GO_SetInfo(o, nullptr);
    ASSERT_TRUE(nxIsStruct(all));
    EXPECT_GE(nxGetFieldNumber(all, "Shape"), 0);
    EXPECT_LT(nxGetFieldNumber(all, "ReadOnly"), 0);
    HO_Delete(o);
}

TEST(Access, FactoryAndDefaultQueries)
{
    setUp();
    nxCallContext context;
    GObject* root = get_root_object();
    // The name is read as Factory or Default, then the class, then the property. The root answers
    // for widget though this test makes none itself; 0.5 and "untitled" are the values set in
    // fillRecords.
    nxArray* w = GO_Get(root, "FactoryWidgetWidth");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(nxGetScalar(w), 0.5);
    nxArray* d = GO_Get(root, "DefaultWidgetLabel");   // no default set: the factory value
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(nxToStdString(d), "untitled");
    // The widget's record decides the refusal, so the message names the widget and not the root,
    // on which the default was to be set.
    EXPECT_EQ(errorOf([&] { GO_Set(root, "DefaultWidgetReadOnly", nxCreateDoubleScalar(1)); }),
              "Attempt to modify read-only widget property: 'ReadOnly'");
}

TEST(Access, ExportsByHandle)
{
    setUp();
    GObject* o = make(gadget());
    nxCallContext context;
    // A handle that resolves to nothing gives status 1 from the set and null from the get, with no
    // error raised.
    EXPECT_EQ(gsDoNexSet(12345.678, "Width", nxCreateDoubleScalar(1)), 1);
    EXPECT_EQ(gsDoNexGet(12345.678, "Width"), nullptr);
    // Both flags start off, so that the hook can tell whether gsDoNexSet switched them on for the
    // setter. Afterwards they must be off again, as the caller left them.
    goSetEraseNow(false);
    goSetDrawNow(false);
    bool flagsOnInSetter = false;
    triggerHook() = [&](GObject*, int) { flagsOnInSetter = goEraseNowIsOn() && goDrawNowIsOn(); };
    EXPECT_EQ(gsDoNexSet(o->header.handle, "Trigger", nxCreateDoubleScalar(3)), 0);
    triggerHook() = nullptr;
    EXPECT_TRUE(flagsOnInSetter);
    EXPECT_FALSE(goEraseNowIsOn());
    EXPECT_FALSE(goDrawNowIsOn());
    // "Trig" is enough, as Trigger is the only gadget record that starts with "Tr".
    nxArray* v = gsDoNexGet(o->header.handle, "Trig");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(nxGetScalar(v), 3);
    HO_Delete(o);
}

TEST(Access, CompareValuesAndFrameworkValues)
{
    setUp();
    GObject* o = make(gadget());
    GObject* root = get_root_object();
    nxCallContext context;
    goFrameworkReleaseFcn release = nullptr;
    bool error = true;
    // A class property with flag bit 8 and a plain conversion: the raw double.
    PropRef* ref = nullptr;
    goFindPropertyOp(o, "Width", &ref);
    GO_Set(o, "Width", nxCreateDoubleScalar(4));
    // A native result lies in the member that matches kind, here d. One that is not native is a
    // host array in p and comes with a release function, which the caller must run when done.
    goFrameworkValue v = goGetForFramework(o, ref, &release, &error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(v.native);
    EXPECT_EQ(v.kind, pvkDouble);
    EXPECT_EQ(v.d, 4);
    // The raw doubles are NaN and 3 and still compare equal. Two host arrays that both hold NaN
    // compare unequal further down, so the answer depends on the form of the values too.
    double a = std::nan(""), b = 3;
    EXPECT_TRUE(goCompareValuesOp(o, ref, &a, &b)) << "a NaN double equals every value";
    goFrameworkValue c = goConvertFromFramework(o, ref, nxCreateDoubleScalar(7), &release, &error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(c.native);
    EXPECT_EQ(c.d, 7);
    propRefRelease(ref);
    // A default reference: the host array, persistent, with its release.
    goFindPropertyOp(root, "DefaultWidgetWidth", &ref);
    v = goGetForFramework(root, ref, &release, &error);
    EXPECT_FALSE(error);
    EXPECT_FALSE(v.native);
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(nxGetScalar(static_cast<nxArray*>(v.p)), 0.5);
    release(ref->record, root, v.p);
    nxArray* x = nxCreateDoubleScalar(std::nan(""));
    nxArray* y = nxCreateDoubleScalar(std::nan(""));
    EXPECT_FALSE(goCompareValuesOp(root, ref, x, y)) << "host arrays: NaN never equal";
    propRefRelease(ref);
    // An error sets the flag instead of propagating.
    goFindPropertyOp(root, "DefaultWidgetReadOnly", &ref);
    // release still holds the function from the earlier call, so finding null shows that a failing
    // call clears it. The reason is left in the last-error text.
    v = goGetForFramework(root, ref, &release, &error);
    EXPECT_TRUE(error);
    EXPECT_EQ(release, nullptr);
    EXPECT_STREQ(nxGetLastErrMsg(), "Default can not be queried for widget property: 'ReadOnly'");
    propRefRelease(ref);
    HO_Delete(o);
}

TEST(Access, ResetAppliesTheResetFactoryValues)
{
    setUp();
    GObject* o = make(gadget());
    nxCallContext context;
    // Both values are moved off the factory ones, 3 against 0.5 and square (1) against circle (0),
    // so that the reset has something to change. It also leaves the object flagged dirty.
    GO_Set(o, "Width", nxCreateDoubleScalar(3));
    GO_Set(o, "Shape", nxCreateString("square"));
    HO_Reset(o);
    EXPECT_EQ(dataOf(o)->width, 0.5);
    EXPECT_EQ(dataOf(o)->shape, 0);
    EXPECT_TRUE(o->flags & goFLAG_DIRTY);
    HO_Delete(o);
}

} // namespace
