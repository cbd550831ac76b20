// Tests of the interpreter-services stand-in: the settings the root object
// reads and writes, the diary file, the command-window size, the callback queue,
// the host hooks (absent and installed), the UTF-8 character helpers and the
// Java bridge of a build without Java.

#include <filesystem>
#include "platform/nuj.h"
#include "temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs fn and checks that it raises nxError with exactly this message. A call that returns
// normally is recorded as a non-fatal failure, so the remaining checks of the test still run. Any
// other exception type passes through the handler and fails the test in the framework.
void expectError(const std::function<void()>& fn, const std::string& message) {
    try {
        fn();
        ADD_FAILURE() << "no error; expected \"" << message << "\"";
    } catch (const nxError& e) {
        EXPECT_EQ(e.message(), message);
    }
}

// Reads the whole file byte for byte. A file that cannot be opened gives "<missing>", so a test
// can tell an absent file from an empty one.
std::string contents(const std::string& path) {
    std::string s;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    // Kept as int because EOF lies outside the range of byte values; in a char, a 0xFF byte could
    // be taken for the end of the file.
    int c;
    while ((c = std::fgetc(f)) != EOF) s.push_back(static_cast<char>(c));
    std::fclose(f);
    return s;
}

// ---- settings ---------------------------------------------------------------

TEST(NujSettings, InitialValues) {
    // These settings outlive a single test, and later tests leave some of them changed: the frame
    // limit ends at 250 and the diary name ends empty. The defaults can therefore be seen only
    // before those tests run, so this test has to stay first.
    EXPECT_FALSE(inGetEcho());
    EXPECT_FALSE(ioIsMoreOn());
    EXPECT_FALSE(nmIsDiaryEnabled());
    EXPECT_STREQ(nmGetDiaryFile(), "diary");
    EXPECT_STREQ(ioGetLanguage(), "");
    EXPECT_EQ(inGetMaxFrameCount(), 500);
    EXPECT_FALSE(inIsDbquitSet());
    EXPECT_FALSE(ioStopPrinting());
}

TEST(NujSettings, FlagsFollowTheirSetters) {
    struct Flag {
        const char* id;
        std::function<void(bool)> set;
        std::function<bool()> get;
    };
    // Wraps each setter and getter pair in one bool interface, so a single loop can drive them
    // all. The id appears only in failure messages.
    const std::vector<Flag> flags = {
        {"echo", [](bool on) { inEcho(on); }, [] { return inGetEcho(); }},
        {"dbquit", [](bool on) { inSetDbquit(on); }, [] { return inIsDbquitSet(); }},
        {"stop printing", [](bool on) { ioSetStopPrinting(on); }, [] { return ioStopPrinting(); }},
        // More is inverted: 0 turns paging on, 1 off.
        {"more", [](bool on) { ioMoreControl(on ? 0 : 1); }, [] { return ioIsMoreOn(); }},
    };
    for (const Flag& f : flags) {
        // The repeated true shows that a setter assigns the value and does not toggle it. Ending
        // on false puts each flag back to its initial value for the tests that follow.
        for (bool on : {true, true, false, true, false}) {
            f.set(on);
            EXPECT_EQ(f.get(), on) << f.id;
        }
    }
}

// Tries the unknown codes from both states. After 0 turns paging on, 2, -1 and 100 must leave it
// on; after 1 turns it off, 7 must leave it off. Starting from one state only would miss a code
// that is treated as that state.
TEST(NujSettings, MoreControlIgnoresOtherCodes) {
    ioMoreControl(0);
    for (int k : {2, -1, 100}) {
        ioMoreControl(k);
        EXPECT_TRUE(ioIsMoreOn()) << k;
    }
    ioMoreControl(1);
    ioMoreControl(7);
    EXPECT_FALSE(ioIsMoreOn());
}

TEST(NujSettings, RecursionLimitKeepsAnyInt) {
    // Zero and negative limits come back unchanged, so the setter neither clamps nor rejects them.
    // Code that uses the limit cannot assume it is positive.
    for (int n : {INT_MAX, 1, 0, -3, 250}) {
        inSetMaxFrameCount(n);
        EXPECT_EQ(inGetMaxFrameCount(), n);
    }
}

// The language text is data: stored byte for byte, never interpreted (no file of
// that name is made, nothing is run).
TEST(NujSettings, LanguageIsStoredVerbatim) {
    TempDir dir;
    // Two of the texts below are shell commands that would create this file if anything ran them.
    // Its absence at the end shows that the text was only stored. The temporary directory starts
    // without it.
    std::string marker = dir.file("ran");
    const std::vector<std::string> texts = {
        "C", "English", "de_DE.UTF-8", "../../etc/passwd", "$(touch " + marker + ")",
        "`touch " + marker + "`; rm -rf /", "%s%n%s", std::string(10000, 'x'), "", "\xc3\xa9t\xc3\xa9"};
    // The values cover a path, format directives, 10000 characters, an empty text and non-ASCII
    // bytes, so truncation at a fixed length or use as a format string would show as a difference.
    for (const std::string& t : texts) {
        ioLanguageSwitcher(t.c_str());
        EXPECT_EQ(ioGetLanguage(), t);
    }
    // Null is accepted and resets the language to the empty string, so the getter still returns a
    // usable pointer.
    ioLanguageSwitcher(nullptr);
    EXPECT_STREQ(ioGetLanguage(), "");
    EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

// EXPECT_EQ on two char pointers compares addresses, not text. The caller must get back the very
// pointer it passed, including null, and not a copy.
TEST(NujSettings, XlateIsTheIdentityOnThePointer) {
    const char* text = "Figure No. ";
    EXPECT_EQ(ioXlate(text), text);
    EXPECT_EQ(ioXlate(nullptr), nullptr);
}

// ---- command window ---------------------------------------------------------------

// With no terminal on the standard streams the size is 24 by 80.
TEST(NujWindow, SizeWithoutATerminalIsTwentyFourByEighty) {
    int saved[3];
    int null = open("/dev/null", O_RDWR);
    ASSERT_GE(null, 0);
    // Points standard input, output and error at /dev/null, which is not a terminal, and keeps
    // duplicates of the originals. The outcome then does not depend on how the test program was
    // started.
    for (int fd = 0; fd < 3; ++fd) {
        saved[fd] = dup(fd);
        dup2(null, fd);
    }
    // Zero by zero drops any fixed size, so the size is worked out from the streams again. The
    // values are read into locals while the redirection holds.
    ioSetCommandWindowSize(0, 0);
    int rows = ioGetNumWindowRows();
    int columns = ioGetNumWindowColumns();
    // The streams are restored before the expectations run; otherwise a failure message would be
    // written to /dev/null and lost.
    for (int fd = 0; fd < 3; ++fd) {
        dup2(saved[fd], fd);
        close(saved[fd]);
    }
    close(null);
    EXPECT_EQ(rows, 24);
    EXPECT_EQ(columns, 80);
}

TEST(NujWindow, FixedSizeIsClampedToSixteenBits) {
    struct Row {
        int rows, columns, wantRows, wantColumns;
    };
    // 32767 is the largest signed 16-bit value. Each dimension is clamped on its own: 40000 rows
    // become 32767 while the single column stays 1, and INT_MAX columns become 32767 while the 5
    // rows stay.
    for (Row r : {Row{30, 100, 30, 100}, Row{40000, 1, 32767, 1}, Row{5, INT_MAX, 5, 32767}}) {
        ioSetCommandWindowSize(r.rows, r.columns);
        EXPECT_EQ(ioGetNumWindowRows(), r.wantRows);
        EXPECT_EQ(ioGetNumWindowColumns(), r.wantColumns);
    }
    ioSetCommandWindowSize(0, 0);   // back to the terminal: some positive size
    EXPECT_GT(ioGetNumWindowRows(), 0);
    EXPECT_GT(ioGetNumWindowColumns(), 0);
}

// ---- diary ---------------------------------------------------------------------------

TEST(NujDiary, RecordsOutputOnlyWhileOnAndAppends) {
    TempDir dir;
    std::string path = dir.file("log.txt");
    nmSetDiaryFile(path.c_str());
    EXPECT_EQ(nmGetDiaryFile(), path);
    // The diary is still off, so this text is dropped rather than held back until it is turned on.
    nmDiaryWrite("before\n");
    nmDiaryFcn("on");
    EXPECT_TRUE(nmIsDiaryEnabled());
    nmDiaryWrite("one\n");
    nmDiaryFcn("on");   // already on: nothing changes
    nmDiaryFcn("off");
    EXPECT_FALSE(nmIsDiaryEnabled());
    nmDiaryWrite("while off\n");
    // Turning the diary on a second time must open the file for appending. Truncating it here
    // would lose "one" and leave only "two" in the final comparison.
    nmDiaryFcn("on");
    nmDiaryWrite("two\n");
    nmDiaryFcn("off");
    EXPECT_EQ(contents(path), "one\ntwo\n");
}

TEST(NujDiary, ChangingTheFileWhileOnSwitchesFiles) {
    TempDir dir;
    std::string first = dir.file("a.txt");
    std::string second = dir.file("b.txt");
    nmSetDiaryFile(first.c_str());
    nmDiaryFcn("on");
    nmDiaryWrite("A");
    // While the diary is on, setting a name also moves the recording at once, without an off and
    // on in between. "A" stays in the first file and "B" goes only to the second.
    nmSetDiaryFile(second.c_str());
    EXPECT_TRUE(nmIsDiaryEnabled());
    nmDiaryWrite("B");
    nmDiaryFcn("off");
    EXPECT_EQ(contents(first), "A");
    EXPECT_EQ(contents(second), "B");
}

// Prepare, then commit: a file that cannot be opened changes nothing.
TEST(NujDiary, UnopenableFileRaisesAndKeepsTheState) {
    TempDir dir;
    std::string good = dir.file("good.txt");
    // The parent directories do not exist, so opening fails with the "No such file or directory"
    // text that both messages below end with.
    std::string bad = dir.file("no/such/dir/diary");
    nmSetDiaryFile(bad.c_str());   // off: only the name is stored
    EXPECT_EQ(nmGetDiaryFile(), bad);
    expectError([] { nmDiaryFcn("on"); },
                "Cannot open the diary file '" + bad + "': No such file or directory.");
    EXPECT_FALSE(nmIsDiaryEnabled());

    nmSetDiaryFile(good.c_str());
    nmDiaryFcn("on");
    // With the diary on, the new file is opened as part of the call, so the failure surfaces here
    // and not at a later write. The old name, the on state and the open file must all survive,
    // which the write of "still here" confirms.
    expectError([&] { nmSetDiaryFile(bad.c_str()); },
                "Cannot open the diary file '" + bad + "': No such file or directory.");
    EXPECT_EQ(nmGetDiaryFile(), good);
    EXPECT_TRUE(nmIsDiaryEnabled());
    nmDiaryWrite("still here");
    nmDiaryFcn("off");
    EXPECT_EQ(contents(good), "still here");

    // An empty name is accepted while the diary is off, like any other name. It is refused only
    // when the diary is turned on, with a reason of its own in the message.
    nmSetDiaryFile("");
    expectError([] { nmDiaryFcn("on"); }, "Cannot open the diary file '': no file name.");
}

// The words are matched exactly, including case, and a file name is not taken as a shorthand. Null
// raises the same error as a wrong word, and none of the refused calls turns the diary on.
TEST(NujDiary, OnlyOnAndOffAreAccepted) {
    for (const char* word : {"ON", "Off", "", "yes", "diary.txt"})
        expectError([&] { nmDiaryFcn(word); }, "The diary can only be turned \"on\" or \"off\".");
    expectError([] { nmDiaryFcn(nullptr); }, "The diary can only be turned \"on\" or \"off\".");
    EXPECT_FALSE(nmIsDiaryEnabled());
}

// ---- callback queue -------------------------------------------------------------------

struct Record {
    // The link is embedded in the record and must stay its first member. The tests enqueue a
    // Record pointer and cast the dequeued pointer straight back to Record, which works only if
    // link and record share one address; the assertion below guards that.
    mnQLink link;
    int id;
};
static_assert(offsetof(Record, link) == 0);

TEST(NujQueue, FirstInFirstOut) {
    mnQHeader q;
    mnQInitHeader(&q);
    EXPECT_TRUE(mnQIsEmpty(&q));
    // Dequeuing from an empty queue gives null and is not an error, so a draining loop can use
    // null as its end condition.
    EXPECT_EQ(mnQDequeue(&q), nullptr);
    Record r[5];
    for (int i = 0; i < 5; ++i) {
        r[i].id = i;
        mnQEnqueue(&q, &r[i]);
    }
    EXPECT_FALSE(mnQIsEmpty(&q));
    for (int i = 0; i < 5; ++i) {
        auto* got = static_cast<Record*>(mnQDequeue(&q));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->id, i);
    }
    EXPECT_TRUE(mnQIsEmpty(&q));
    EXPECT_EQ(mnQDequeue(&q), nullptr);
}

// Interleaved use, as the executor drains while callbacks queue more.
TEST(NujQueue, InterleavedEnqueueAndDequeueKeepOrder) {
    mnQHeader q;
    mnQInitHeader(&q);
    Record r[6];
    for (int i = 0; i < 6; ++i) r[i].id = i;
    std::vector<int> order;
    mnQEnqueue(&q, &r[0]);
    mnQEnqueue(&q, &r[1]);
    // The steps trace as follows: 0 and 1 go in, 0 comes out, 2 goes in, then 1 and 2 come out.
    // Record 2 must wait behind 1 although it arrived after the draining began.
    order.push_back(static_cast<Record*>(mnQDequeue(&q))->id);
    mnQEnqueue(&q, &r[2]);
    order.push_back(static_cast<Record*>(mnQDequeue(&q))->id);
    order.push_back(static_cast<Record*>(mnQDequeue(&q))->id);
    EXPECT_EQ(mnQDequeue(&q), nullptr);
    // Emptied, the queue takes new records (and a dequeued record again).
    mnQEnqueue(&q, &r[3]);
    mnQEnqueue(&q, &r[0]);
    // Had the null been linked in, it would disturb the two dequeues below, which must give 3 and
    // then 0, followed by an empty queue.
    mnQEnqueue(&q, nullptr);   // ignored
    order.push_back(static_cast<Record*>(mnQDequeue(&q))->id);
    order.push_back(static_cast<Record*>(mnQDequeue(&q))->id);
    EXPECT_EQ(mnQDequeue(&q), nullptr);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0}));
    mnQEnqueue(&q, &r[4]);
    // Record 4 is still queued here. Initialising only resets the header, so whoever owns the
    // records keeps responsibility for them.
    mnQInitHeader(&q);   // re-initialising empties it
    EXPECT_TRUE(mnQIsEmpty(&q));
}

// ---- host hooks ----------------------------------------------------------------------

struct Recorded {
    std::string name;
    int nlhs = -1, nrhs = -1;
    nxArray* object = nullptr;
    nxArray** prhs = nullptr;
    std::string searched;
};
// Shared by all the hook functions and kept from one test to the next. A test that checks that the
// host was not called must clear it first.
Recorded recorded;

// Stands in for the host's function call. It notes the arguments before it can raise, so even a
// failing call leaves its trace. Output i is the scalar 42 + i, so a second output of 43 proves
// that each slot was filled in order.
void recordCall(const char* name, int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]) {
    recorded.name = name;
    recorded.nlhs = nlhs;
    recorded.nrhs = nrhs;
    recorded.prhs = prhs;
    // The name "fails" selects the error path. nxErrMsgTxt does not return, so no output is
    // created in that case.
    if (std::strcmp(name, "fails") == 0) nxErrMsgTxt("Undefined function '%s'.", name);
    for (int i = 0; i < nlhs; ++i) plhs[i] = nxCreateDoubleScalar(42 + i);
}

void recordMethod(nxArray* object, const char* name, int nlhs, nxArray* plhs[], int nrhs,
                  nxArray* prhs[]) {
    // Only the object is recorded here; the rest goes through recordCall, so methods share its
    // outputs and its "fails" behaviour.
    recorded.object = object;
    recordCall(name, nlhs, plhs, nrhs, prhs);
}

// Stands in for the host's path search. An empty string, not null, reports that nothing was found.
// The result lives in a static string, so the pointer is good only until the next call.
const char* findOnPath(const char* name) {
    recorded.searched = name;
    static std::string found;
    found = std::string("/share/") + name;
    return std::strcmp(name, "missing.fig") == 0 ? "" : found.c_str();
}

class NujHooks : public ::testing::Test {
protected:
    // The hooks are process-wide, so each test puts the defaults back. TearDown also runs when a
    // fatal assertion leaves the test body early, so no host function leaks into the next test.
    void TearDown() override { nujSetHostHooks(nullptr); }
};

TEST_F(NujHooks, WithoutAHostCallsRaiseAndSearchesFail) {
    nxCallContext context;
    nxArray* out[1] = {nullptr};
    expectError([&] { inCallFcn("newplot", 1, out, 0, nullptr); },
                "No interpreter is available to call 'newplot'.");
    nxArray* start = nxCreateDoubleScalar(0);
    expectError([&] { inCallMethod(start, "find", 1, out, 0, nullptr); },
                "No interpreter is available to call 'find'.");
    expectError([] { nujGetHostHooks()->evalString("x = 1"); },
                "No interpreter is available to evaluate host code.");
    expectError([&] { nujGetHostHooks()->callFunctionHandle(start, 0, nullptr); },
                "No interpreter is available to call a function handle.");
    // Asking whether a function exists has a sensible answer without a host, so it returns false
    // where the calls above raise.
    EXPECT_FALSE(nujGetHostHooks()->functionExists("newplot"));
    // Filled beforehand to show that a failed search overwrites the buffer with an empty string
    // and does not leave old text for the caller to mistake for a path.
    char buffer[16] = "garbage";
    EXPECT_FALSE(inFindFirstFileName("FigureMenuBar.fig", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

TEST_F(NujHooks, CallsAreForwardedWithTheirArguments) {
    nujHostHooks h = {};
    h.callFunction = recordCall;
    h.callMethod = recordMethod;
    nujSetHostHooks(&h);
    nxCallContext context;
    nxArray* in[2] = {nxCreateDoubleScalar(1), nxCreateString("-depth")};
    nxArray* out[2] = {nullptr, nullptr};
    // Only one of the two inputs is announced, and the host must see that count and the same array
    // pointer. Both outputs are requested, so out[1] must hold 42 + 1 = 43.
    EXPECT_EQ(inCallFcn("newplot", 2, out, 1, in), 0);
    EXPECT_EQ(recorded.name, "newplot");
    EXPECT_EQ(recorded.nlhs, 2);
    EXPECT_EQ(recorded.nrhs, 1);
    EXPECT_EQ(recorded.prhs, in);
    ASSERT_NE(out[1], nullptr);
    EXPECT_EQ(nxGetScalar(out[1]), 43);

    nxArray* start = nxCreateDoubleScalar(0);
    nxArray* found[1] = {nullptr};
    EXPECT_EQ(inCallMethod(start, "find", 1, found, 2, in), 0);
    EXPECT_EQ(recorded.object, start);
    EXPECT_EQ(recorded.name, "find");
    EXPECT_EQ(recorded.nrhs, 2);
    ASSERT_NE(found[0], nullptr);

    // Hooks not given keep their defaults.
    expectError([] { nujGetHostHooks()->evalString("1"); },
                "No interpreter is available to evaluate host code.");
}

// An error raised inside a hook must reach the caller with its text unchanged, for functions and
// methods alike. The null object and null lists are acceptable here because both counts are zero.
TEST_F(NujHooks, HostErrorsPropagate) {
    nujHostHooks h = {};
    h.callFunction = recordCall;
    h.callMethod = recordMethod;
    nujSetHostHooks(&h);
    expectError([] { inCallFcn("fails", 0, nullptr, 0, nullptr); }, "Undefined function 'fails'.");
    expectError([] { inCallMethod(nullptr, "fails", 0, nullptr, 0, nullptr); },
                "Undefined function 'fails'.");
}

TEST_F(NujHooks, BadArgumentListsRaiseBeforeReachingTheHost) {
    nujHostHooks h = {};
    h.callFunction = recordCall;
    nujSetHostHooks(&h);
    // Earlier tests leave a name in the shared record. Clearing it makes the empty name at the end
    // proof that no bad call got through.
    recorded = {};
    nxArray* out[1];
    expectError([] { inCallFcn(nullptr, 0, nullptr, 0, nullptr); }, "A function name is required.");
    expectError([] { inCallFcn("", 0, nullptr, 0, nullptr); }, "A function name is required.");
    expectError([&] { inCallFcn("f", -1, out, 0, nullptr); }, "Bad argument list in the call of 'f'.");
    expectError([&] { inCallFcn("f", 0, out, -2, nullptr); }, "Bad argument list in the call of 'f'.");
    // A null list is refused only when its count is positive; the earlier tests pass null with a
    // count of zero and succeed. Inputs and outputs are checked separately.
    expectError([] { inCallFcn("f", 1, nullptr, 0, nullptr); }, "Bad argument list in the call of 'f'.");
    expectError([] { inCallFcn("f", 0, nullptr, 1, nullptr); }, "Bad argument list in the call of 'f'.");
    EXPECT_EQ(recorded.name, "") << "the host was not called";
}

TEST_F(NujHooks, FileSearchCopiesOnlyWhatFits) {
    nujHostHooks h = {};
    h.findFileOnPath = findOnPath;
    nujSetHostHooks(&h);
    // "/share/FigureMenuBar.fig" is 24 bytes: it needs a 25-byte buffer.
    struct Row {
        const char* name;
        size_t size;
        bool found;
        const char* text;
    };
    const std::vector<Row> rows = {
        {"FigureMenuBar.fig", 1284, true, "/share/FigureMenuBar.fig"},
        {"FigureMenuBar.fig", 25, true, "/share/FigureMenuBar.fig"},
        {"FigureMenuBar.fig", 24, false, ""},
        {"FigureMenuBar.fig", 1, false, ""},
        {"missing.fig", 1284, false, ""},
        {"", 1284, false, ""},
    };
    for (const Row& r : rows) {
        // The buffer holds no terminator at first, so the string comparison below depends on the
        // search writing one in every case. With size 1 there is room for the terminator alone.
        std::vector<char> buffer(r.size, 'x');
        EXPECT_EQ(inFindFirstFileName(r.name, buffer.data(), r.size), r.found) << r.name << " " << r.size;
        EXPECT_STREQ(buffer.data(), r.text) << r.name << " " << r.size;
    }
    // The last row searched for an empty name, yet the hook last saw "missing.fig". An empty name
    // is therefore refused before the host is asked.
    EXPECT_EQ(recorded.searched, "missing.fig");
    EXPECT_FALSE(inFindFirstFileName("FigureMenuBar.fig", nullptr, 10));
    char one = 'x';
    EXPECT_FALSE(inFindFirstFileName(nullptr, &one, 1));
    EXPECT_EQ(one, '\0');
}

// ---- character helpers -----------------------------------------------------------------

TEST(NujChars, StrchrFindsWholeCharactersOnly) {
    struct Row {
        const char* text;
        int c;
        long at;   // byte offset, -1 for not found
    };
    const std::vector<Row> rows = {
        {"abc", 'b', 1},
        {"abc", 'z', -1},
        {"abc", 0, 3},                           // the terminator, as strchr
        {"h\xc3\xa9llo", 0xE9, 1},               // é
        {"h\xc3\xa9llo", 'l', 3},
        {"\xc3\xa9", 0xA9, -1},                  // © is not the continuation byte
        {"\xc3\xa9", 0xC3, -1},                  // Ã is not the lead byte
        {"a\xe2\x88\x91" "b", 0x2211, 1},        // ∑
        {"x\xf0\x9f\x98\x80y", 0x1F600, 1},      // 😀
        {"x\xf0\x9f\x98\x80y", 'y', 5},
        {"\xff" "a", 0xFF, -1},                  // an invalid byte matches nothing
        {"\xff" "a", 'a', 1},
        {"\xc3" "a", 'a', 1},                    // a cut sequence does not swallow 'a'
        {"\xc0\xa0 ", ' ', 2},                   // overlong form of a blank is no blank
        {"\xed\xa0\x80z", 0xD800, -1},           // encoded surrogates are invalid
        {"", 'a', -1},
    };
    for (const Row& r : rows) {
        const char* p = inStrchr(r.text, r.c);
        // Turns the pointer into a byte offset, not a character count: in "h\xc3\xa9llo" the first
        // 'l' is at 3 because the accented letter takes bytes 1 and 2.
        long at = p ? static_cast<long>(p - r.text) : -1;
        EXPECT_EQ(at, r.at) << "\"" << r.text << "\" " << r.c;
    }
    // The cast picks the const overload, since a bare nullptr would fit both. The mutable overload
    // used below returns a pointer the caller can write through, here to cut "key=value" at the
    // equals sign.
    EXPECT_EQ(inStrchr(static_cast<const char*>(nullptr), 'a'), nullptr);
    char mutableText[] = "key=value";
    char* eq = inStrchr(mutableText, '=');
    ASSERT_NE(eq, nullptr);
    *eq = '\0';
    EXPECT_STREQ(mutableText, "key");
}

TEST(NujChars, WhiteSpace) {
    for (int c : std::initializer_list<int>{' ', '\t', '\n', '\v', '\f', '\r', 0x85, 0xA0, 0x1680, 0x2000, 0x2005, 0x200A,
                  0x2028, 0x2029, 0x202F, 0x205F, 0x3000})
        EXPECT_TRUE(ismwspace(c)) << c;
    // Several values sit just outside an accepted range: 0x1FFF and 0x200B border 0x2000 to
    // 0x200A. The negative ones are bytes widened from a signed char: 0xA0 arrives as -96 and must
    // not match, although the code point 0xA0 is a space.
    for (int c : std::initializer_list<int>{'a', '0', '_', 0, 0x1F, 0x7F, 0x200B, 0x1FFF, 0x200C, 0xFEFF, -1, -32, -96,
                  static_cast<int>(static_cast<char>('\xa0'))})
        EXPECT_FALSE(ismwspace(c)) << c;
}

// ---- Java bridge ------------------------------------------------------------------------

TEST(NujJava, EveryJavaOperationRaisesTheSameMessage) {
    EXPECT_FALSE(nujIsJavaAvailable());
    const std::string message = "Java is not available in this build.";
    EXPECT_EQ(nujNoJavaMessage, message);
    // A non-null object is needed because nujReleaseObject and JString2nxArray accept null without
    // raising, as the next test shows. Any address will do.
    nujObject some = reinterpret_cast<nujObject>(&recorded);   // never dereferenced
    nxCallContext context;
    // Each operation is wrapped in a function without arguments so one loop can check them all.
    // Null classes, methods and objects are enough, because the missing Java must be reported
    // before any argument matters.
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"nujInit", [] { nujInit(); }},
        {"nujFindClass", [] { nujFindClass("java/lang/Integer"); }},
        {"nujGetMethod", [] { nujGetMethod(nullptr, "intValue", "()I"); }},
        {"nujGetStaticMethod", [] { nujGetStaticMethod(nullptr, "getBeanIndex", "()I"); }},
        {"nujGetField", [] { nujGetField(nullptr, "x", "I"); }},
        {"nujGetConstructor", [] { nujGetConstructor(nullptr, "(II)V"); }},
        {"nujCreateObject", [] { nujCreateObject(nullptr, nullptr, 1, 2); }},
        {"nujCallIntMethod", [] { nujCallIntMethod(nullptr, nullptr); }},
        {"nujCallDoubleMethod", [] { nujCallDoubleMethod(nullptr, nullptr); }},
        {"nujCallObjectMethod", [] { nujCallObjectMethod(nullptr, nullptr); }},
        {"nujCallVoidMethod", [] { nujCallVoidMethod(nullptr, nullptr, 1.0); }},
        {"nujCallBooleanMethod", [] { nujCallBooleanMethod(nullptr, nullptr); }},
        {"nujCallCharMethod", [] { nujCallCharMethod(nullptr, nullptr); }},
        {"nujCallLongMethod", [] { nujCallLongMethod(nullptr, nullptr); }},
        {"nujCallStaticObjectMethod", [] { nujCallStaticObjectMethod(nullptr, nullptr); }},
        {"nujCallStaticIntMethod", [] { nujCallStaticIntMethod(nullptr, nullptr); }},
        {"nujCallStaticBooleanMethod", [] { nujCallStaticBooleanMethod(nullptr, nullptr, 3); }},
        {"nujGetIntField", [] { nujGetIntField(nullptr, nullptr); }},
        {"nujGetObjectField", [] { nujGetObjectField(nullptr, nullptr); }},
        {"nujCreateString", [] { nujCreateString("x"); }},
        {"nujGetString", [] { nujGetString(nullptr); }},
        {"nujNewGlobalRef", [] { nujNewGlobalRef(nullptr); }},
        {"nujReleaseObject (non-null)", [&] { nujReleaseObject(some); }},
        {"nujGetArrayLength", [] { nujGetArrayLength(nullptr); }},
        {"nujNewDoubleArray", [] { nujNewDoubleArray(3); }},
        {"nujGetObjectArrayElement", [] { nujGetObjectArrayElement(nullptr, 0); }},
        {"JString2nxArray (non-null)", [&] { JString2nxArray(some); }},
        {"javaConvertNumoraToClosestJavaObject",
         [] { javaConvertNumoraToClosestJavaObject(nxCreateDoubleScalar(1)); }},
        {"javaConvertJavaObjectToClosestNumoraArray",
         [] { javaConvertJavaObjectToClosestNumoraArray(nullptr, 1); }},
        {"nxArray2NujDoubleArray", [] { nxArray2NujDoubleArray(nxCreateDoubleScalar(1)); }},
        {"nujRegisterNativeCallback", [] { nujRegisterNativeCallback(); }},
    };
    for (const auto& [id, op] : ops) {
        // The failures are reported from inside expectError, where all operations look the same.
        // The trace adds the name of the one that failed.
        SCOPED_TRACE(id);
        expectError(op, message);
    }
}

// The bracket around Java calls, releases of nothing and primitive conversions
// need no Java and must not raise: start-up and cleanup paths run them.
TEST(NujJava, WhatNeedsNoJavaWorks) {
    nxCallContext context;
    nujClearExceptionError();
    nujSaveExceptionError();
    nujErrorIfException();
    nujReleaseObject(nullptr);
    nujDeleteGlobalRef(nullptr);
    nujReleaseString(nullptr, nullptr);

    nxArray* b = JByte2nxArray(-5);
    EXPECT_EQ(nxGetClassID(b), nxINT8_CLASS);
    EXPECT_EQ(nxGetScalar(b), -5);
    // One UTF-16 unit becomes a char array; read back as UTF-8, U+00E9 takes the two bytes C3 A9.
    nxArray* c = JChar2nxArray(u'\u00e9');
    EXPECT_EQ(nxGetClassID(c), nxCHAR_CLASS);
    EXPECT_EQ(nxToStdString(c), "\xc3\xa9");
    struct Row {
        nxArray* a;
        double want;
    };
    // The inputs are extremes that a double holds exactly, so equality can be tested without a
    // tolerance. INT64_MIN is -2^63, a power of two, and therefore loses nothing in the
    // conversion.
    for (Row r : {Row{JShort2nxDoubleArray(-32768), -32768.0}, Row{JInt2nxDoubleArray(INT32_MAX), 2147483647.0},
                  Row{JLong2nxDoubleArray(INT64_MIN), -9223372036854775808.0},
                  Row{JFloat2nxDoubleArray(0.5f), 0.5}, Row{JDouble2nxArray(-1e300), -1e300}}) {
        EXPECT_EQ(nxGetClassID(r.a), nxDOUBLE_CLASS);
        EXPECT_EQ(nxGetScalar(r.a), r.want);
    }
    // A null Java string becomes an empty char array rather than an error or a null pointer, so
    // callers can use the result directly.
    nxArray* s = JString2nxArray(nullptr);
    EXPECT_TRUE(nxIsChar(s));
    EXPECT_TRUE(nxIsEmpty(s));
}

// Serves, like the function below it, only as an address to store and compare; the test never
// calls either of them.
double toHandle(nujObject, const char*) { return 1.5; }
void released(double) {}

TEST(NujJava, ExternalHooksAreStored) {
    // Both hooks are null until set, so code that uses them has to allow for null. The two are
    // stored independently of each other.
    EXPECT_EQ(ojGetExternalDoubleConverter(), nullptr);
    EXPECT_EQ(ojGetExternalDoubleDestroyListener(), nullptr);
    ojSetExternalDoubleConverter(toHandle);
    ojSetExternalDoubleDestroyListener(released);
    EXPECT_EQ(ojGetExternalDoubleConverter(), &toHandle);
    EXPECT_EQ(ojGetExternalDoubleDestroyListener(), &released);
}

}  // namespace
