// Movie playback on the fake clock: the frames each player shows and in which
// order, the times it paces by, its messages, the palette of indexed frames,
// and what happens when the figure goes away or movie is called again while
// one plays.
#include <cmath>
#include <string>
#include <vector>

#include "figure/displaymgr.h"
#include "include/tqpx_axes.h"
#include "figure/movie_frame.h"
#include "figure/movie_play.h"
#include "host_window_fixture.h"
#include "platform/sv.h"
#include "platform/ut.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/color.h"
#include "platform/wm/window.h"

namespace {

// Frame k of the test movies shows colour kColors[k - 1].
const long kColors[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

// Runs movies against a fake clock and reads back what was blitted. The clock's hook fires at each
// blit; by default it notes the frame number in shown, and cases that need something else replace
// it.
class MovieTest : public hostwindow::HostWindowTest {
protected:
    // Records the requested sleeps and moves its own time by them, so no case waits in real time.
    MovieFakeClock clock;
    std::vector<int> shown;   // the frame number of each blit, in order
    std::vector<std::string> warnings;
    nxWarningHandler previousHandler;

    // The base class comes first because it starts the library. Blits left by an earlier case are
    // dropped before the hook is set.
    void SetUp() override
    {
        hostwindow::HostWindowTest::SetUp();
        movieClearBlitsForTest();
        // Relies on the blit being in the list already when the hook runs, since frameOfLastBlit
        // reads the last entry.
        clock.atBlit = [this](int) { shown.push_back(frameOfLastBlit()); };
        movieSetClockForTest(&clock);
        previousHandler = nxSetWarningHandler([this](const char* text) { warnings.push_back(text); });
    }
    // The clock and the warning handler refer to this object, so both are detached before it goes.
    // The movie format and the screen depth belong to the process and would otherwise carry over
    // into the next case.
    void TearDown() override
    {
        movieSetClockForTest(nullptr);
        nxSetWarningHandler(previousHandler);
        movieClearBlitsForTest();
        svSetFeatureValue("NewMovieFormat", 1);
        wmSetScreenDepthForTest(0);
        hostwindow::HostWindowTest::TearDown();
    }

    // Names the frame by its top left pixel, which is enough because each test frame has a single
    // colour.
    static int frameOfLastBlit()
    {
        const long c = wmBitDataPixel(movieBlitsForTest().back().bitmap, 0, 0);
        for (int k = 0; k < 4; ++k)
            if (kColors[k] == c)
                return k + 1;
        // An unknown colour comes back negated, so it cannot pass for a frame number: 0x810000
        // gives -8454144, and black gives 0.
        return -static_cast<int>(c);
    }

    // f, and M: a movie of count 3-by-2 frames of one colour each (old form
    // when old is set).
    void makeMovie(int count, bool old)
    {
        // The rows of map follow kColors, so a frame filled with index k shows colour k.
        ok("f = figure('Position', [100 100 8 6]); map = [1 0 0; 0 1 0; 0 0 1; 1 1 0];");
        // Set before im2frame runs, because the setting decides which form it makes. It stays at 0
        // for the playback; this method does not set it back to 1, so callers do that before they
        // make a new-form movie.
        if (old)
            svSetFeatureValue("NewMovieFormat", 0);
        // New-form frames are assigned one by one, so M(4) of an earlier four-frame movie would
        // survive a later one of three.
        ok("clear M");
        std::string code = "M = [";
        for (int k = 1; k <= count; ++k) {
            const std::string frame = "im2frame(" + std::to_string(k) + " * ones(3, 2), map)";
            // Old-form frames are joined in one bracket, each a column of M. For two frames the
            // code is M = [im2frame(1 * ones(3, 2), map) im2frame(2 * ones(3, 2), map) ];
            code += old ? frame + " " : "";
            if (!old)
                ok("M(" + std::to_string(k) + ") = " + frame + ";");
        }
        if (old)
            ok(code + "];");
    }
    // args is appended as it stands and so begins with a comma: ", 1, 4" runs movie(f, M, 1, 4).
    // An empty string leaves the defaults in force.
    std::string play(const std::string& args) { return run("movie(f, M" + args + ");"); }
};

// ---- order ------------------------------------------------------------------------------

TEST_F(MovieTest, PlayOrderOfBothPlayers)
{
    struct Case {
        bool old;
        int frames;
        const char* args;
        std::vector<int> shown;   // loading first, then playback
    };
    // The first number is the repeat count, any others the frame order. For -2, the new player
    // shows the turning frame once, 1 2 3 2 1, and the old one twice, 1 2 3 3 2 1. A count of 1.5
    // gives one cycle in the new player and two in the old. With a list, the new player loads the
    // frames in the order of first use, 3 1 2, while the old one loads all in their stored order.
    const Case cases[] = {
        {false, 3, ", -2", {1, 2, 3, 1, 2, 3, 2, 1, 1, 2, 3, 2, 1}},
        {true, 3, ", -2", {1, 2, 3, 1, 2, 3, 3, 2, 1, 1, 2, 3, 3, 2, 1}},
        {false, 3, ", 0", {1, 2, 3}},
        {true, 3, ", 0", {1, 2, 3}},
        {true, 3, ", 1.5", {1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {false, 3, ", 1.5", {1, 2, 3, 1, 2, 3}},
        {false, 3, ", [1 3 1 2]", {3, 1, 2, 3, 1, 2}},
        {true, 3, ", [1 3 1 2]", {1, 2, 3, 3, 1, 2}},
        {true, 3, ", [1 2.7]", {1, 2, 3, 2}},
        {false, 4, "", {1, 2, 3, 4, 1, 2, 3, 4}},
        {false, 3, ", [-1 1 2]", {1, 2, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old ? "old" : "new") + c.args);
        makeMovie(c.frames, c.old);
        // Drops the list of the previous round, so that loading and playback of this one stand
        // alone.
        shown.clear();
        EXPECT_EQ(play(c.args), "");
        EXPECT_EQ(shown, c.shown);
        ok("delete(f);");
        svSetFeatureValue("NewMovieFormat", 1);
    }
}

TEST_F(MovieTest, FramesPlayAtTheAnchorOfFiguresAndAxes)
{
    makeMovie(1, false);
    ok("a = axes('Parent', f, 'Units', 'pixels', 'Position', [3 2 4 3]);");
    movieClearBlitsForTest();
    ASSERT_EQ(play(", 1"), "");
    // One blit for loading the frame and one for playing it.
    ASSERT_EQ(movieBlitsForTest().size(), 2u);
    // 6 rows: a 2-wide, 3-high frame whose lower-left corner is at (0, 6).
    Rect r = movieBlitsForTest().back().destination;
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 3, 2, 6}));
    movieClearBlitsForTest();
    ASSERT_EQ(run("movie(a, M, 1, 12, [2 1 0 0]);"), "");
    const Rect p = get_axis_PixelPosition(object("a"));
    r = movieBlitsForTest().back().destination;
    // The offset [2 1] moves the frame 2 pixels right of the axes' left edge and 1 up from the
    // bottom edge. The frame is 2 wide and 3 high, so its top lies at bottom - 1 - 3.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{p.left + 2, p.bottom - 1 - 3, p.left + 4, p.bottom - 1}));
    // The old player's figure anchor is one row lower.
    svSetFeatureValue("NewMovieFormat", 0);
    // M is made again under the changed setting, since the old player takes its movie as a matrix.
    ok("M = im2frame(ones(3, 2), map);");
    movieClearBlitsForTest();
    ASSERT_EQ(play(", 1"), "");
    r = movieBlitsForTest().back().destination;
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 4, 2, 7}));
}

// ---- pacing --------------------------------------------------------------------------------

TEST_F(MovieTest, DefaultPacingOfBothPlayers)
{
    makeMovie(3, false);
    ASSERT_EQ(play(", 2"), "");
    // Two cycles of three frames; the loading pass adds no sleep.
    ASSERT_EQ(clock.sleeps.size(), 6u);
    for (double s : clock.sleeps)
        EXPECT_DOUBLE_EQ(s, 1.0 / 12.0);
    clock.sleeps.clear();
    ASSERT_EQ(play(", 1, 4"), "");
    ASSERT_EQ(clock.sleeps.size(), 3u);
    // Four frames a second make 0.25 s for each.
    EXPECT_DOUBLE_EQ(clock.sleeps[0], 0.25);

    // The old player waits for a deadline that moves by 0.05 s a frame, also
    // across midnight.
    ok("delete(f);");
    makeMovie(3, true);
    clock.sleeps.clear();
    // Time is in seconds: 20000 whole days less 0.07 s. The first wait ends 0.02 s before midnight
    // and the second 0.03 s after it.
    clock.now = 86400.0 * 20000 - 0.07;
    const double start = clock.now;
    ASSERT_EQ(play(", 2"), "");
    ASSERT_EQ(clock.sleeps.size(), 6u);
    // Near 1.7e9 seconds neighbouring doubles lie about 2.4e-7 apart, so differences of clock
    // times cannot be exact to the last bit.
    for (double s : clock.sleeps)
        EXPECT_NEAR(s, 0.05, 1e-6);
    EXPECT_NEAR(clock.now - start, 0.3, 1e-6);
}

TEST_F(MovieTest, RefusedFpsAndRepeatValues)
{
    struct Case {
        const char* args;
        const char* newMessage;
        const char* oldMessage;
    };
    const char* fpsNew = "Frames Per Second must be specified with a double scalar";
    const char* fpsOld = "Invalid FPS specification";
    const char* rep = "Repetition count and frame order list must be numeric, with finite values";
    // An empty text means that the call succeeds: the old player accepts an infinite rate, the new
    // one refuses it. A bad repeat value gets the same message from both.
    const Case cases[] = {
        {", 1, 0", fpsNew, fpsOld},     {", 1, -1", fpsNew, fpsOld},       {", 1, NaN", fpsNew, fpsOld},
        {", 1, Inf", fpsNew, ""},       {", 1, [12 12]", fpsNew, fpsOld},  {", 1, 'a'", fpsNew, fpsOld},
        {", Inf", rep, rep},            {", NaN", rep, rep},               {", [1 NaN]", rep, rep},
        {", [1 Inf]", rep, rep},
    };
    for (bool old : {false, true}) {
        makeMovie(2, old);
        // One movie serves all the rows, so a refused call must also leave the figure and M fit
        // for the next.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(old ? "old" : "new") + c.args);
            EXPECT_EQ(play(c.args), old ? c.oldMessage : c.newMessage);
        }
        ok("delete(f);");
        svSetFeatureValue("NewMovieFormat", 1);
    }
}

// ---- messages ------------------------------------------------------------------------------

TEST_F(MovieTest, MessagesOfTheNewPlayer)
{
    makeMovie(3, false);
    // Two rows hold two bad arguments each and fix the order of the checks: the rectangle is
    // reported before the rate, and the rate before the repeat count.
    const std::pair<const char*, const char*> cases[] = {
        {"movie(12345, M)", "A valid figure, or axes object handle must be specified"},
        {"movie(0, M)", "Object handle must be a figure or an axes"},
        {"movie(f, struct('cdata', {}))", ""},
        {"movie(f, M, 1, 12, [1 2])", "Invalid RECT specification"},
        {"movie(f, M, 1, [12 12], [1 2])", "Invalid RECT specification"},
        {"movie(f, M, 'a', [12 12])", "Frames Per Second must be specified with a double scalar"},
        {"movie(f, M, 'a')", "Repetition count and frame order list must be numeric, with finite values"},
        {"movie(f, M, ones(1, 2, 2))", "Repetition count and frame order list must be numeric, with finite values"},
        {"movie(f, M, [1 5])",
         "Invalid index (5) in frame order specification.\nNumbers must be between 1 and number of frames (3)"},
        {"movie(f, M, [1 0.5])",
         "Invalid index (0.5) in frame order specification.\nNumbers must be between 1 and number of frames (3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const std::string got = run(std::string(c.first) + ";");
        // An empty text here stands for some error whose wording is left open, not for success.
        if (*c.second)
            EXPECT_EQ(got, c.second);
        else
            EXPECT_NE(got, "");   // checkMovieStruct's own message
    }
}

TEST_F(MovieTest, MessagesOfTheOldPlayer)
{
    makeMovie(3, true);
    // Here an empty text does mean success. The index is checked before its fraction is dropped:
    // 3.5 is refused for three frames, although 2.7 plays frame 2. The message for a uicontrol
    // differs from that for an invalid handle by a comma, so the two strings must not be merged.
    const std::pair<const char*, const char*> cases[] = {
        {"movie(12345, M)", "A valid figure, or axes object handle must be specified"},
        {"movie(f, [])", "Argument must be a valid movie matrix from GETFRAME"},
        {"movie(f, M, 'a')", "Repetition count and frame order list must be numeric, with finite values"},
        {"movie(f, M, 1i)", "Invalid repeat count specification"},
        {"movie(f, M, [1; 2])", "Invalid playlist specification"},
        {"movie(f, M, [1 0])",
         "Invalid index (0) in frame order specification.\nNumbers must be between 1 and number of frames (3)"},
        {"movie(f, M, [1 3.5])",
         "Invalid index (3.5) in frame order specification.\nNumbers must be between 1 and number of frames (3)"},
        {"movie(f, M, 1, 'a')", "Invalid FPS specification"},
        {"movie(f, M, 1, 20, [1 2])", "Invalid RECT specification"},
        {"movie(uicontrol('Parent', f), M)", "A valid figure or axes object handle must be specified"},
        {"movie(0, M, 0)", ""},   // the root stands for the current figure
        {"movie(f, zeros(400, 1))", "Argument must be a valid movie matrix from GETFRAME"},
        {"movie(f, M(1:end - 1, :))", "Argument must be a valid movie matrix from GETFRAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(run(std::string(c.first) + ";"), c.second);
    }
}

TEST_F(MovieTest, OldPlayerSkipsCorruptedColumns)
{
    makeMovie(3, true);
    // Points into the workspace variable itself, so the writes below change the movie that the
    // next play call gets. The pointer must not be used after M is assigned anew.
    double* m = nxGetPr(in.variable("M"));
    // Each frame is one column, so frame k starts at m + (k - 1) * rows.
    const size_t rows = nxGetM(in.variable("M"));
    movieFramePutPair(m + rows, 3, 200, 100);   // column 2: A + B > 256
    ASSERT_EQ(play(", 1"), "");
    EXPECT_EQ(warnings, (std::vector<std::string>{"Skipping corrupted movie frame #2"}));
    // Loading shows frames 1 and 3. Playback keeps three places, and the second repeats frame 1,
    // the valid one before it.
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 1, 1, 3}));

    // Without a valid column before it, a frame takes the next later one's.
    movieFramePutPair(m, 3, 300, 0);
    shown.clear();
    ASSERT_EQ(play(", 1"), "");
    // Just frame 3 is left: one blit for loading it, then three places that all show it.
    EXPECT_EQ(shown, (std::vector<int>{3, 3, 3, 3}));

    // 256 + 1 is one above the limit, which spoils the last valid column.
    movieFramePutPair(m + 2 * rows, 3, 256, 1);
    EXPECT_EQ(play(", 1"), "There are no valid frames in this movie");
    // The failed call must have released all the bitmaps and fixed colours it took, those of the
    // earlier plays included.
    EXPECT_EQ(movieLiveBitmapsForTest(), 0);
    EXPECT_EQ(movieLiveFixedColorsForTest(), 0);
}

TEST_F(MovieTest, OldPlayerSkipsStoredColoursPastTheLastPixelValue)
{
    wmSetScreenDepthForTest(8);
    ok("f = figure('Position', [100 100 8 6]);");
    ColortablePtr t = figure_get_ColortablePtr(object("f"));
    // The colormap fills the pixel values up to the last one that black, white
    // and the first frame's one stored colour still reach; the second frame's
    // six stored colours pass 255.
    const int rows = 256 - get_ColortablePtr_system_length(t) - get_ColortablePtr_fixed_length(t) - 3;
    ok("set(f, 'Colormap', repmat([0.5 0.5 0.5], " + std::to_string(rows) + ", 1));");
    svSetFeatureValue("NewMovieFormat", 0);
    // The second frame uses each of its six colours once, so all six have to be stored.
    ok("M = [im2frame(ones(3, 2), [1 0 0]), im2frame(reshape(1:6, 3, 2), [0 1 0; 0 0 1; 1 1 0; 0 1 1; 1 0 1; "
       "0.2 0.3 0.4])];");
    ASSERT_EQ(play(", 1"), "");
    EXPECT_EQ(warnings, (std::vector<std::string>{"Skipping corrupted movie frame #2"}));
    // Frame 1 is loaded, then played in its own place and in that of the skipped frame.
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 1}));
}

// ---- the palette -------------------------------------------------------------------------

TEST_F(MovieTest, IndexedFramesShareOnePalette)
{
    // The depth is set before the figure is made, so its window starts out with 8-bit colour.
    wmSetScreenDepthForTest(8);
    ok("f = figure('Position', [100 100 8 6]);");
    // Green occurs in both maps, at index 2 in the first and 1 in the second, so a shared palette
    // needs three entries, not four.
    ok("M(1) = im2frame([1 2; 1 2], [1 0 0; 0 1 0]); M(2) = im2frame([1 2; 2 1], [0 1 0; 0 0 1]);");
    int length = -1;
    std::vector<double> data;
    // Samples the table during the movie, because afterwards it holds the figure's own colormap
    // again. The sample from the last blit is the one that stays.
    clock.atBlit = [&](int) {
        ColortablePtr t = figure_get_ColortablePtr(object("f"));
        length = get_ColortablePtr_colormap_length(t);
        data.assign(get_ColortablePtr_colormap_data(t), get_ColortablePtr_colormap_data(t) + 3 * length);
    };
    ASSERT_EQ(play(", 0"), "");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(data, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    // After the movie the figure's Colormap is back in the table.
    ColortablePtr t = figure_get_ColortablePtr(object("f"));
    ok("cm = get(f, 'Colormap');");
    const std::vector<double> cm = numbers("cm");
    // Must hold before the next check, which reads cm.size() values through a bare pointer.
    ASSERT_EQ(static_cast<size_t>(get_ColortablePtr_colormap_length(t)) * 3, cm.size());
    EXPECT_EQ(std::vector<double>(get_ColortablePtr_colormap_data(t), get_ColortablePtr_colormap_data(t) + cm.size()),
              cm);
}

TEST_F(MovieTest, The257thColourTakesTheNearestEntry)
{
    ok("f = figure('Position', [100 100 8 6]);");
    // 256 reds (k + 0.5) / 255, then 0x810001, nearest to red 0x81 by the
    // exclusive-or measure.
    ok("reds = [min(1, ((0:255)' + 0.25) / 255), zeros(256, 2)];"
       "M(1) = im2frame(reshape(1:256, 16, 16), reds); M(2) = im2frame(1, [129.25 / 255, 0, 1.25 / 255]);");
    // The first frame alone uses 256 colours, so the second frame's single colour finds no free
    // entry.
    std::vector<long> pixels;
    clock.atBlit = [&](int) { pixels.push_back(wmBitDataPixel(movieBlitsForTest().back().bitmap, 0, 0)); };
    ASSERT_EQ(play(", 0"), "");
    ASSERT_EQ(pixels.size(), 2u);
    // Index 1 lies at the top left of the first frame, and its red rounds down to 0.
    EXPECT_EQ(pixels[0], 0x000000);
    // 0x810001 and 0x810000 differ by an exclusive-or of 1, so the entry with red 0x81 is taken
    // and the blue is lost.
    EXPECT_EQ(pixels[1], 0x810000);
}

TEST_F(MovieTest, TrueColourFramesOnAPaletteWindowAreDitheredUprightAndTheColormapComesBack)
{
    wmSetScreenDepthForTest(8);
    ok("f = figure('Position', [100 100 8 6], 'Colormap', [1 0 0; 0 0 1; 0 1 0]);");
    // Two rows: red on top, blue below.
    ok("X = zeros(2, 1, 3); X(1, 1, 1) = 1; X(2, 1, 3) = 1; M = im2frame(X);");
    std::vector<long> top, bottom;
    bool marked = false;
    // Both rows are sampled to show that the picture is not upside down, and the true colour mark
    // is read while the movie runs, since it is cleared at the end.
    clock.atBlit = [&](int) {
        const WinSysBitData* b = movieBlitsForTest().back().bitmap;
        top.push_back(wmBitDataPixel(b, 0, 0));
        bottom.push_back(wmBitDataPixel(b, 0, 1));
        marked = gf_MovieTrueColor(object("f"));
    };
    ASSERT_EQ(play(", 1"), "");
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], 0xFF0000);
    EXPECT_EQ(bottom[0], 0x0000FF);
    EXPECT_TRUE(marked);
    EXPECT_FALSE(gf_MovieTrueColor(object("f")));
    // The window's index surface shows the frame through the table.
    WindowRecord* w = window("f");
    const Rect d = movieBlitsForTest().back().destination;
    // The frame is 1 wide and 2 high, so d.top is its red row and d.top + 1 its blue one. The two
    // must map to different table entries.
    EXPECT_GE(wmIndexSurfacePixel(w, d.left, d.top), 0);
    EXPECT_NE(wmIndexSurfacePixel(w, d.left, d.top), wmIndexSurfacePixel(w, d.left, d.top + 1));

    // An error during the movie also puts the Colormap back.
    ok("M(1) = im2frame([1 2], [0.1 0.2 0.3; 0.4 0.5 0.6]); M(2) = M(1);");
    // Raising the interrupt needs it enabled; the former setting is kept and put back once the
    // movie has ended.
    const bool was = utSetInterruptEnabled(true);
    // The blit count was not reset after the two blits of the first movie, so 3 falls within the
    // second.
    clock.atBlit = [&](int n) {
        if (n == 3)
            utRaiseInterrupt();
    };
    EXPECT_EQ(play(", 1"), utInterruptMessage());
    utSetInterruptEnabled(was);
    ColortablePtr t = figure_get_ColortablePtr(object("f"));
    // Guards the read of nine values below: the three rows of the figure's own Colormap.
    ASSERT_EQ(get_ColortablePtr_colormap_length(t), 3);
    EXPECT_EQ(std::vector<double>(get_ColortablePtr_colormap_data(t), get_ColortablePtr_colormap_data(t) + 9),
              (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(movieLiveBitmapsForTest(), 0);
}

// ---- deletion and re-entry -------------------------------------------------------------

TEST_F(MovieTest, ClosingTheFigureEndsEitherMovieAndTheNextOnePlays)
{
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "old" : "new");
        makeMovie(3, old);
        // Counts from before the movie, so the check below asks that playing leaks nothing,
        // whatever was alive already.
        const int bitmaps = movieLiveBitmapsForTest(), colors = movieLiveFixedColorsForTest();
        WindowRecord* w = window("f");
        clock.step = 1.0;   // every frame overruns its time: the new player processes events
        // The hook's argument is counted from here, so that 2 means this movie's second blit.
        clock.blits = 0;
        // The close request is posted while frames are still being loaded; it takes effect when
        // the player processes events.
        clock.atBlit = [&](int n) {
            if (n == 2)
                wmPostCloseRequestForTest(w);
        };
        EXPECT_EQ(play(", 5"), "Figure destroyed during movie");
        ok("alive = ishandle(f);");
        EXPECT_EQ(number("alive"), 0);
        EXPECT_EQ(movieLiveBitmapsForTest(), bitmaps);
        EXPECT_EQ(movieLiveFixedColorsForTest(), colors);

        // The playing flag was cleared: the next movie plays.
        svSetFeatureValue("NewMovieFormat", 1);
        // Makes f again as well, because the close destroyed the figure.
        makeMovie(2, old);
        // Without the hook the second movie runs undisturbed. Its four blits are two for loading
        // and two for playing.
        clock.atBlit = nullptr;
        movieClearBlitsForTest();
        EXPECT_EQ(play(", 1"), "");
        EXPECT_EQ(movieBlitsForTest().size(), 4u);
        ok("delete(f);");
        svSetFeatureValue("NewMovieFormat", 1);
        clock.step = 0.0;
    }
}

TEST_F(MovieTest, MovieCalledWhileOnePlaysReturnsAtOnce)
{
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "old" : "new");
        makeMovie(3, old);
        // A close request now calls movie from within the running one and leaves the figure open.
        // calls goes up after that inner call, so it also shows that the call came back without an
        // error.
        ok("set(f, 'CloseRequestFcn', 'movie(f, M, 3); calls = calls + 1;'); calls = 0;");
        WindowRecord* w = window("f");
        clock.step = 1.0;
        clock.blits = 0;
        clock.atBlit = [&](int n) {
            if (n == 2)
                wmPostCloseRequestForTest(w);
        };
        movieClearBlitsForTest();
        // The outer movie must finish without an error. Had the inner call played, its own blits
        // would have raised the count of nine.
        EXPECT_EQ(play(", 2"), "");
        EXPECT_EQ(number("calls"), 1);
        // Three frames loaded, then two cycles of three.
        EXPECT_EQ(movieBlitsForTest().size(), 9u);
        // The usual close function goes back before the figure is deleted, so no later close can
        // start a movie.
        ok("set(f, 'CloseRequestFcn', 'closereq'); delete(f);");
        svSetFeatureValue("NewMovieFormat", 1);
        clock.step = 0.0;
    }
}

} // namespace
