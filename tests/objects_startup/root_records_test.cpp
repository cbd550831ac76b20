// The root's 23 own records: their table, and the host-backed values read and
// written through the records' own functions (the property engine calls the
// same functions).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/propengine.h"
#include "objects/root.h"
#include "platform/nuj.h"
#include "platform/prtfmt.h"
#include "platform/wm/window.h"
#include "platform/ws.h"
#include "test_support.h"

namespace {

// Tests the root's own property records at two levels. The first tests look a record up by name
// and call its get and set functions directly, then compare with what the host functions report,
// so both directions of the link are seen. The last three go through GO_Get and GO_Set, which add
// the conversion to and from host arrays. Every test but the table check runs between pxInitialize
// and pxTerminate, and screen settings that start-up should pick up are made before pxInitialize.
PropRecord& rec(const char* name)
{
    for (PropRecord& r : rootOwnRecords)
        if (std::strcmp(r.name, name) == 0)
            return r;
    // ADD_FAILURE does not leave the function, and a reference has to be returned, so a misspelt
    // name fails the test and carries on with the first record.
    ADD_FAILURE() << "no record " << name;
    return rootOwnRecords[0];
}

// The short accessors bypass the value conversion and pass the record itself as the last argument.
// Enum properties use the int pair as well. The setters need a record that has a set function;
// CallbackObject, CommandWindowSize, PointerWindow and ScreenSize have none.
int getInt(const char* name) { return rec(name).get.asInt(get_root_object(), &rec(name)); }
void setInt(const char* name, int v) { rec(name).set.asInt(get_root_object(), v, &rec(name)); }
double getDouble(const char* name) { return rec(name).get.asDouble(get_root_object(), &rec(name)); }
void setDouble(const char* name, double v) { rec(name).set.asDouble(get_root_object(), v, &rec(name)); }
// Reads a string property. The text is copied into the result before the record's release function
// gets the pointer back, and a null pointer reads as an empty string.
std::string getText(const char* name)
{
    PropRecord& r = rec(name);
    void* p = r.get.asPointer(get_root_object(), &r);
    std::string s = p ? static_cast<const char*>(p) : "";
    if (r.release)
        r.release(p);
    return s;
}
// The cast only fits the setter's parameter type. String literals are passed through here, so a
// setter must not write through the pointer.
void setText(const char* name, const char* v)
{
    rec(name).set.asPointer(get_root_object(), const_cast<char*>(v), &rec(name));
}

// The expected fields of one record; settable says whether the record has a set function at all.
struct RecordRow {
    const char* name;
    int type;
    int flags;
    int status;
    bool settable;
};

// Checked by position, so a record that is added or moved needs the same change here. The four
// rows that cannot be set are exactly the ones with flags 0x380.
TEST(RootRecords, TableInOrder)
{
    const RecordRow rows[kRootOwnRecordCount] = {
        {"RecursionLimit", pdtInt, 0x3ff, 0, true},
        {"FixedWidthFontName", pdtString, 0x3f5, 0, true},
        {"BlackAndWhite", pdtEnum, 0x3f1, 5, true},
        {"CallbackObject", pdtArray, 0x380, 0, false},
        {"CommandWindowSize", pdtPoint, 0x380, 0, false},
        {"Language", pdtString, 0x3f1, 0, true},
        {"CurrentFigure", pdtHandle, 0x381, 0, true},
        {"Diary", pdtEnum, 0x3f1, 0, true},
        {"DiaryFile", pdtString, 0x3f1, 0, true},
        {"Echo", pdtEnum, 0x3f1, 0, true},
        {"ErrorMessage", pdtString, 0x3f1, 0, true},
        {"Format", pdtEnum, 0x3f1, 0, true},
        {"FormatSpacing", pdtEnum, 0x3f1, 0, true},
        {"HideUndocumented", pdtEnum, 0x3ff, 5, true},
        {"More", pdtEnum, 0x3f1, 0, true},
        {"PointerLocation", pdtRealPoint, 0x3e1, 0, true},
        {"PointerWindow", pdtHandle, 0x380, 0, false},
        {"ScreenDepth", pdtInt, 0x3e1, 0, true},
        {"ScreenPixelsPerInch", pdtReal, 0x3ff, 5, true},
        {"ScreenSize", pdtPositionRect, 0x380, 0, false},
        {"ShowHiddenHandles", pdtEnum, 0x3ff, 0, true},
        {"Units", pdtEnum, 0x3f1, 0, true},
        {"AutomaticFileUpdates", pdtEnum, 0x3f1, 4, true},
    };
    for (int i = 0; i < kRootOwnRecordCount; ++i) {
        const PropRecord& r = rootOwnRecords[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(r.name, rows[i].name);
        EXPECT_EQ(r.dataType, rows[i].type);
        EXPECT_EQ(r.flags, rows[i].flags);
        EXPECT_EQ(r.status, rows[i].status);
        EXPECT_EQ(static_cast<bool>(r.set), rows[i].settable);
        EXPECT_TRUE(static_cast<bool>(r.get));
        EXPECT_TRUE(propRecordIsValid(&r));
        // An enum value is converted through its string table, so an enum record without one would
        // be unusable.
        if (r.dataType == pdtEnum) {
            EXPECT_NE(r.enumStrs, nullptr);
        }
    }
}

TEST(RootRecords, CreationFactoryValuesAreApplied)
{
    // Puts a different limit in the host first, so that the 2147483647 read below, the largest
    // 32-bit int, can only have come from start-up applying the factory value.
    inSetMaxFrameCount(500);
    pxInitialize();
    EXPECT_EQ(inGetMaxFrameCount(), 2147483647);
    EXPECT_EQ(getInt("RecursionLimit"), 2147483647);
    EXPECT_EQ(getText("FixedWidthFontName"), "Courier");
    EXPECT_EQ(getInt("HideUndocumented"), 1);
    EXPECT_EQ(getInt("ShowHiddenHandles"), 0);
    EXPECT_EQ(getDouble("ScreenPixelsPerInch"), ws_DefaultScreenPixelsPerInch());
    EXPECT_EQ(getInt("Units"), 4);
    EXPECT_EQ(getInt("AutomaticFileUpdates"), 1);
    pxTerminate();
}

// Most settings are written through the property and read from the host. ErrorMessage also goes
// the other way: text set in the host shows up in the property, so the record keeps no copy of its
// own.
TEST(RootRecords, HostSettingsRoundTrip)
{
    pxInitialize();
    setInt("RecursionLimit", 77);
    EXPECT_EQ(inGetMaxFrameCount(), 77);
    setInt("Echo", 1);
    EXPECT_TRUE(inGetEcho());
    EXPECT_EQ(getInt("Echo"), 1);
    setInt("Echo", 0);
    EXPECT_FALSE(inGetEcho());
    setInt("More", 1);
    EXPECT_TRUE(ioIsMoreOn());
    setInt("More", 0);
    EXPECT_FALSE(ioIsMoreOn());
    setText("ErrorMessage", "oops");
    EXPECT_STREQ(nxGetLastErrMsg(), "oops");
    nxSetLastErrMsg("again");
    EXPECT_EQ(getText("ErrorMessage"), "again");
    // The host takes rows first, 30 and then 100 columns; the record returns them as v = 30 and h
    // = 100.
    ioSetCommandWindowSize(30, 100);
    PropRecord& cws = rec("CommandWindowSize");
    auto* p = static_cast<Point*>(cws.get.asPointer(get_root_object(), &cws));
    EXPECT_EQ(p->v, 30);
    EXPECT_EQ(p->h, 100) << "host form [columns rows]";
    // The getter's result belongs to the caller and goes back through the record's release
    // function, after the last read of p.
    cws.release(p);
    pxTerminate();
}

// Both directions are checked: property 9 becomes host code 10, and host code 3 reads back as 2.
TEST(RootRecords, FormatIsTheHostCodeMinusOne)
{
    pxInitialize();
    setInt("Format", 9);   // rational
    EXPECT_EQ(GetPrtfmt(), 10);
    SetPrtfmt(3);
    EXPECT_EQ(getInt("Format"), 2);   // shortE
    pxTerminate();
}

// The property is worked out from the newline text on each read: an empty text gives 1, a line
// feed gives 0.
TEST(RootRecords, FormatSpacingFollowsTheNewlineText)
{
    pxInitialize();
    setInt("FormatSpacing", 1);
    EXPECT_STREQ(GetNewline(), "");
    EXPECT_EQ(getInt("FormatSpacing"), 1);
    // Writes into the host's buffer without going through the setter. A remembered setting would
    // still read 1 here.
    std::strcpy(GetNewline(), "\n");   // by any means
    EXPECT_EQ(getInt("FormatSpacing"), 0);
    pxTerminate();
}

// The property keeps a lower-case copy, except for "C", while the host gets the original spelling.
TEST(RootRecords, LanguageLowerCasedExceptCAndCaseChangesIgnored)
{
    pxInitialize();
    setText("Language", "C");
    EXPECT_EQ(getText("Language"), "C");
    EXPECT_STREQ(ioGetLanguage(), "C");
    setText("Language", "En_US");
    EXPECT_EQ(getText("Language"), "en_us");
    EXPECT_STREQ(ioGetLanguage(), "En_US") << "the host gets the text as given";
    // In lower case this equals the stored "en_us", so the setter stops before it reaches the
    // host, which keeps the earlier spelling.
    setText("Language", "EN_us");
    EXPECT_STREQ(ioGetLanguage(), "En_US") << "a change of case only does nothing";
    // 40 letters come back as 32: the stored copy is cut at 32 characters.
    std::string longText(40, 'A');
    setText("Language", longText.c_str());
    EXPECT_EQ(getText("Language"), std::string(32, 'a'));
    pxTerminate();
}

// BlackAndWhite has no value of its own; it reads 1 exactly when the depth is 1. Turning it off
// brings back the window's depth, 24, and a depth of 8 reads as 0.
TEST(RootRecords, BlackAndWhiteIsScreenDepthOne)
{
    wmSetScreenDepthForTest(24);
    pxInitialize();
    EXPECT_EQ(getInt("BlackAndWhite"), 0);
    setInt("BlackAndWhite", 1);
    EXPECT_EQ(getInt("ScreenDepth"), 1);
    EXPECT_EQ(getInt("BlackAndWhite"), 1);
    setInt("BlackAndWhite", 0);
    EXPECT_EQ(getInt("ScreenDepth"), 24);
    setInt("ScreenDepth", 8);
    EXPECT_EQ(getInt("BlackAndWhite"), 0);
    setInt("ScreenDepth", 0);
    EXPECT_EQ(getInt("ScreenDepth"), 24) << "0 asks the root window";
    pxTerminate();
}

TEST(RootRecords, ScreenSizeInPixels)
{
    // Set before start-up, so the library already finds this screen size when it initialises.
    wsSetScreenSizeForTest(1024, 768);
    pxInitialize();
    PropRecord& r = rec("ScreenSize");
    auto* s = static_cast<RealRect*>(r.get.asPointer(get_root_object(), &r));
    // Pixel positions count from 1, so the screen's corner is (1, 1) and not (0, 0).
    EXPECT_EQ(s->x, 1);
    EXPECT_EQ(s->y, 1);
    EXPECT_EQ(s->width, 1024);
    EXPECT_EQ(s->height, 768);
    r.release(s);
    pxTerminate();
}

TEST(RootRecords, ScreenPixelsPerInchRebuildsTheFontCache)
{
    pxInitialize();
    // Kept only to compare addresses. The cache is replaced by the next call, so this pointer must
    // not be followed afterwards.
    utSet* before = get_device_font_cache();
    setDouble("ScreenPixelsPerInch", 144);
    EXPECT_EQ(getDouble("ScreenPixelsPerInch"), 144);
    EXPECT_NE(get_device_font_cache(), before);
    // A point is 1/72 inch, so 144 pixels per inch make 144 / 72 = 2 pixels per point.
    EXPECT_DOUBLE_EQ(ws_GetScreenPixelsPerPoint(), 2.0);
    utSet* after = get_device_font_cache();
    setDouble("ScreenPixelsPerInch", 144);   // the same value: nothing rebuilt
    EXPECT_EQ(get_device_font_cache(), after);
    pxTerminate();
}

// The current figure is not stored separately but follows from the order of the root's children.
// Setting it moves a figure to the front, and with no figure at all the property reads -1.
TEST(RootRecords, CurrentFigureIsTheFirstVisibleFigure)
{
    pxInitialize();
    GObject* root = get_root_object();
    EXPECT_EQ(getDouble("CurrentFigure"), -1.0);
    GObject* a = makeObject(FIGURE_object, root);
    GObject* b = makeObject(FIGURE_object, root);   // the newest child is the first
    EXPECT_EQ(getDouble("CurrentFigure"), b->header.handle);
    set_root_CurrentFigureNoRaise(root, a);
    EXPECT_EQ(getDouble("CurrentFigure"), a->header.handle);
    EXPECT_EQ(get_root_CurrentFigureDontCreate(root), a);
    // Hides the front figure a. The property then falls through to b, while the internal getter
    // still returns a.
    a->handleVisibility = 2;
    EXPECT_EQ(getDouble("CurrentFigure"), b->header.handle) << "reading skips hidden handles";
    EXPECT_EQ(get_root_CurrentFigureDontCreate(root), a) << "internal callers get the front-most figure";
    EXPECT_EQ(errorOf([&] { set_root_CurrentFigure(root, root); }), "Object must be a figure");
    pxTerminate();
}

// Three kinds of input go to the converter: a number that is no object's handle, the handle of an
// object of the wrong class, which the message names, and an empty matrix, which is accepted.
TEST(RootRecords, CurrentFigureConversionMessages)
{
    pxInitialize();
    GObject* root = get_root_object();
    GObject* ax = makeObject(AXES_object, root);
    PropRecord& r = rec("CurrentFigure");
    nxCallContext context;
    EXPECT_EQ(errorOf([&] { r.setConvert(nxCreateDoubleScalar(12345.5), root, &r, nullptr, nullptr, nullptr); }),
              "Argument specifed must be a valid figure handle");
    EXPECT_EQ(errorOf([&] { r.setConvert(nxCreateDoubleScalar(ax->header.handle), root, &r, nullptr, nullptr, nullptr); }),
              "axes handle passed to 'CurrentFigure' property - valid figure handle required");
    EXPECT_EQ(r.setConvert(nxCreateDoubleMatrix(0, 0), root, &r, nullptr, nullptr, nullptr), propCONVERT_OK);
    // With an axes but no figure under the root, the property reads back as an empty array and not
    // as -1.
    nxArray* none = r.getConvert(&r, root, nullptr, nullptr, nullptr);
    EXPECT_TRUE(nxIsEmpty(none));
    pxTerminate();
}

} // namespace

// Every root property reads back as a host array through the engine, with no
// "No get_convert_fcn" warning: each record of a type without a converter of its
// own names one.
TEST(RootRecords, EveryPropertyReadsAsAHostArray)
{
    pxInitialize();
    GObject* root = get_root_object();
    // Opened after start-up, so only warnings from the reads below are collected.
    WarningLog log;
    for (const PropRecord& r : rootOwnRecords) {
        // One context per record, so that the arrays of one read do not pile up over the loop.
        nxCallContext context;
        nxArray* value = GO_Get(root, r.name);
        EXPECT_NE(value, nullptr) << r.name;
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.texts.empty()) << log.texts.front();
    pxTerminate();
}

// The settable host-backed text and number properties convert what the user gives.
TEST(RootRecords, SettableRecordsConvertHostValues)
{
    pxInitialize();
    GObject* root = get_root_object();
    {
        nxCallContext context;
        // GO_Set takes a host array, so this also runs the record's converter, which the short
        // accessors above leave out.
        GO_Set(root, "ErrorMessage", nxCreateString("boom"));
        EXPECT_EQ(nxToStdString(GO_Get(root, "ErrorMessage")), "boom");
        GO_Set(root, "RecursionLimit", nxCreateDoubleScalar(250));
        EXPECT_EQ(nxGetScalar(GO_Get(root, "RecursionLimit")), 250.0);
        EXPECT_THROW(GO_Set(root, "ScreenPixelsPerInch", nxCreateDoubleScalar(0)), nxError)
            << "a zero resolution would divide every unit conversion by zero";
    }
    pxTerminate();
}

// The screen's size and the pointer follow the root's Units (here inches at the
// offscreen screen's 96 pixels per inch; pixel positions are 1-based).
TEST(RootRecords, ScreenSizeAndPointerInTheRootsUnits)
{
    pxInitialize();
    GObject* root = get_root_object();
    {
        nxCallContext context;
        // Read before Units changes, so w and h are the pixel sizes that the later results are
        // compared with.
        nxArray* pixels = GO_Get(root, "ScreenSize");
        const double w = nxGetPr(pixels)[2], h = nxGetPr(pixels)[3];
        GO_Set(root, "Units", nxCreateString("inches"));
        nxArray* inches = GO_Get(root, "ScreenSize");
        const double ppi = nxGetScalar(GO_Get(root, "ScreenPixelsPerInch"));
        // The corner at pixel 1 lies 0 pixels from the edge, so it becomes (1 - 1) / ppi = 0
        // inches. Sizes are only divided: 1024 pixels at 96 per inch would be about 10.67 inches.
        EXPECT_DOUBLE_EQ(nxGetPr(inches)[0], 0.0);
        EXPECT_DOUBLE_EQ(nxGetPr(inches)[1], 0.0);
        EXPECT_NEAR(nxGetPr(inches)[2], w / ppi, 1e-9);
        EXPECT_NEAR(nxGetPr(inches)[3], h / ppi, 1e-9);
        nxArray* spot = nxCreateDoubleMatrix(1, 2);
        nxGetPr(spot)[0] = 1.0;
        nxGetPr(spot)[1] = 2.0;
        GO_Set(root, "PointerLocation", spot);
        nxArray* back = GO_Get(root, "PointerLocation");
        // The pointer sits on whole pixels, so the position may come back up to one pixel off,
        // 1/96 inch at 96 pixels per inch.
        EXPECT_NEAR(nxGetPr(back)[0], 1.0, 1.0 / ppi);
        EXPECT_NEAR(nxGetPr(back)[1], 2.0, 1.0 / ppi);
        // In normalized units the screen measures itself, so width and height are both 1, whatever
        // the pixel size.
        GO_Set(root, "Units", nxCreateString("normalized"));
        nxArray* normalized = GO_Get(root, "ScreenSize");
        EXPECT_NEAR(nxGetPr(normalized)[2], 1.0, 1e-12);
        EXPECT_NEAR(nxGetPr(normalized)[3], 1.0, 1e-12);
    }
    pxTerminate();
}
