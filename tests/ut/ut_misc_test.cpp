// Sets, the console printer, protected-region services, time and dynamic
// libraries.
#include <gtest/gtest.h>

#include <cstring>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/ut.h"

namespace {

// Exercises sets, formatted printing, error-region services, clocks and library loading through
// their public calls. Callbacks leave their traces in two file-level variables: the set destructor
// fills this vector and the print sink fills a string. The tests compare the whole content of
// each, so both must be empty when their test starts. Tests that replace the print sink or the
// exception function put the earlier one back before they end.
std::vector<int> destroyed;

// Items must come from new int, since this deletes them. The value is recorded first because it
// cannot be read after the delete.
void destroyInt(void* item)
{
    destroyed.push_back(*static_cast<int*>(item));
    delete static_cast<int*>(item);
}

std::string printed;
// Appends instead of assigning, so text that arrives in several pieces or calls is compared as one
// string.
void capture(const char* text)
{
    printed += text;
}

// Serves only as a second, distinct address to install; the swap test replaces it without calling
// it.
void otherExceptionFcn() {}

} // namespace

TEST(UtSets, KeepOrderAndDestroyEveryItem)
{
    utSet* set = utCreateSet();
    ASSERT_NE(set, nullptr);
    utSetItemDestructor(set, destroyInt);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(utSetAdd(set, new int(k)), 0);
    ASSERT_EQ(utSetCount(set), 4u);
    // Indexes start at 0, so index 2 holds the third item, 3, and index 4 is one past the end and
    // gives null.
    EXPECT_EQ(*static_cast<int*>(utSetItem(set, 2)), 3);
    EXPECT_EQ(utSetItem(set, 4), nullptr);
    utDestroySet(set);
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3, 4}));
}

TEST(UtSets, WithoutDestructorItemsAreLeftToTheCaller)
{
    // The item lives on the stack, so a set that freed items without a destructor would break
    // here.
    int a = 1;
    utSet* set = utCreateSet();
    EXPECT_EQ(utSetAdd(set, &a), 0);
    utDestroySet(set);
    EXPECT_EQ(utSetAdd(nullptr, &a), 1);
    EXPECT_EQ(utSetCount(nullptr), 0u);
    utDestroySet(nullptr);
}

TEST(UtPrintf, FormatsIntoTheInstalledSink)
{
    EXPECT_EQ(utSetPrintSink(capture), nullptr);
    utPrintf("%s %d %.2f\n", "line", 3, 0.5);
    // A long argument shows that the output is not cut at a small fixed buffer size.
    std::string longText(2000, 'x');
    utPrintf("%s", longText.c_str());
    EXPECT_EQ(printed, "line 3 0.50\n" + longText);
    EXPECT_EQ(utSetPrintSink(nullptr), capture);
}

TEST(UtRegions, ExceptionFunctionIsSwappedAndRestored)
{
    utExceptionFcn original = utGetExceptionFcn();
    EXPECT_EQ(original, utLongjmpFcn());
    EXPECT_EQ(utSetExceptionFcn(otherExceptionFcn), original);
    EXPECT_EQ(utGetExceptionFcn(), otherExceptionFcn);
    EXPECT_EQ(utSetExceptionFcn(original), otherExceptionFcn);
}

TEST(UtRegions, LongjmpFunctionRaisesTheLastErrorAgain)
{
    // The raising function takes no argument, so its message has to be in place as the last error
    // before the call.
    nxSetLastErrMsg("Bad property value");
    try {
        utLongjmpFcn()();
        FAIL() << "did not raise";
    } catch (const nxError& e) {
        EXPECT_EQ(e.message(), "Bad property value");
    }
}

TEST(UtRegions, CleanupPreventionNestsAndNeverGoesNegative)
{
    utErrorContext* c = utGetErrorContext();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(utGetErrorContext(), c);
    EXPECT_EQ(utGetCleanupPreventDepth(c), 0);
    ut_prevent_further_cleanup_fcn(c);
    ut_prevent_further_cleanup_fcn(c);
    EXPECT_EQ(utGetCleanupPreventDepth(c), 2);
    ut_allow_further_cleanup_fcn(c);
    ut_allow_further_cleanup_fcn(c);
    // One more allow than prevent: the depth goes 2, 1, 0 and then stays at 0.
    ut_allow_further_cleanup_fcn(c);
    EXPECT_EQ(utGetCleanupPreventDepth(c), 0);
}

TEST(UtRegions, SetjmpDataIsAPerThreadBufferThatCanBeSavedAndRestored)
{
    unsigned char* data = static_cast<unsigned char*>(utGetSetjmpData());
    unsigned char saved[utSETJMP_DATA_SIZE];
    // The buffer belongs to the library, so its bytes are saved before the fill pattern and put
    // back at the end.
    std::memcpy(saved, data, sizeof saved);
    std::memset(data, 0xAB, utSETJMP_DATA_SIZE);
    void* other = nullptr;
    std::thread t([&] { other = utGetSetjmpData(); });
    t.join();
    // Only the addresses are compared. The other thread has ended, so its buffer must not be read.
    EXPECT_NE(other, data);
    std::memcpy(data, saved, sizeof saved);
    EXPECT_EQ(std::memcmp(data, saved, sizeof saved), 0);
}

TEST(UtTime, WallClockAgreesWithTheSystemClock)
{
    // Turns elapsed fields into seconds: 1 day, 2 hours, 3 minutes and 4 seconds give 93784. It
    // uses days, not the calendar field day.
    auto sum = [](const utTimeRecord& r) {
        return r.seconds + 60.0 * r.minutes + 3600.0 * r.hours + 86400.0 * r.days;
    };
    // The date fields are the local date.
    time_t before = std::time(nullptr);
    // Taken between two system readings, so the date may match either one and the test still holds
    // when midnight passes in between.
    utTimeRecord r = utWallClock();
    time_t after = std::time(nullptr);
    tm a{}, b{};
    localtime_r(&before, &a);
    localtime_r(&after, &b);
    const bool first = r.year == a.tm_year + 1900 && r.month == a.tm_mon + 1 && r.day == a.tm_mday;
    const bool second = r.year == b.tm_year + 1900 && r.month == b.tm_mon + 1 && r.day == b.tm_mday;
    EXPECT_TRUE(first || second) << r.year << "-" << r.month << "-" << r.day;
    EXPECT_GE(r.hours, 0);
    EXPECT_LT(r.hours, 24);
    EXPECT_GE(r.minutes, 0);
    EXPECT_LT(r.minutes, 60);
    EXPECT_GE(r.seconds, 0.0);
    EXPECT_LT(r.seconds, 60.0);

    // The pacing sum follows real time and never goes back.
    const auto start = std::chrono::steady_clock::now();
    // The record was read slightly before start, so this difference spans a little more than the
    // real time; the 0.01 second margin below absorbs that.
    const double first_sum = sum(r);
    double last = first_sum;
    for (int i = 0; i < 100000; ++i) {
        const double s = sum(utWallClock());
        ASSERT_GE(s, last);
        last = s;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double end_sum = sum(utWallClock());
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(end_sum - first_sum, 0.02 - 1e-3);
    EXPECT_LE(end_sum - first_sum, real + 0.01);
}

TEST(UtTime, CpuTimeAdvancesWithWork)
{
    double t0 = utCPUtime();
    // Being volatile keeps the compiler from removing the loop, which has to use processor time.
    volatile double sink = 0;
    for (int i = 0; i < 20000000; ++i)
        sink = sink + i * 0.5;
    double t1 = utCPUtime();
    EXPECT_GE(t0, 0.0);
    EXPECT_GT(t1, t0);
}

TEST(UtLibraries, MissingFileFailsWithItsReason)
{
    EXPECT_STREQ(utLastLibraryError(), "");
    EXPECT_EQ(utLoadLibrary("/nonexistent/libnothing.so"), nullptr);
    EXPECT_NE(std::string(utLastLibraryError()).find("libnothing.so"), std::string::npos)
        << utLastLibraryError();
    EXPECT_EQ(utLoadLibrary(""), nullptr);
    EXPECT_STRNE(utLastLibraryError(), "");
    EXPECT_EQ(utLoadLibrary(nullptr), nullptr);
}

TEST(UtLibraries, LoadsFindsAndUnloads)
{
    void* lib = utLoadLibrary(UT_TEST_PLUGIN);
    ASSERT_NE(lib, nullptr) << utLastLibraryError();
    // The plug-in declares its function extern "C", so the plain name finds it.
    auto answer = reinterpret_cast<int (*)()>(utFindSymbolInLibrary(lib, "utTestPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(utFindSymbolInLibrary(lib, "GLRenderEngineRegister"), nullptr);
    EXPECT_NE(std::string(utLastLibraryError()).find("GLRenderEngineRegister"), std::string::npos)
        << utLastLibraryError();
    EXPECT_EQ(utFindSymbolInLibrary(nullptr, "x"), nullptr);
    // The function pointer is invalid from here on, so the call has to come before the unload.
    utUnloadLibrary(lib);
    utUnloadLibrary(nullptr);
}
