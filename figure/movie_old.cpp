// The old-form movie player: the columns of a double matrix (frames made by
// the old form of getframe) played into a figure or an axes area.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/movie_frame.h"
#include "figure/movie_play.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/wm/color.h"
#include "platform/wm/window_pixels.h"
#include "platform/ws.h"

namespace {

// Plays a movie matrix in two stages: pxMovieOld checks the arguments and finds the target, then
// loadColumn turns each column into a bitmap, and the list of frame numbers is shown against a
// running deadline. Bitmaps and fixed colours live in the single static player, so one movie can
// run at a time. Cleanup is reachable from two sides, the figure's destroy callback and the end of
// pxMovieOld, and player.loaded keeps it from running twice. Errors raised during play are held
// until the cleanup is done and the interrupt state is back, then raised again.
const char* const kBadMovie = "Argument must be a valid movie matrix from GETFRAME";
const char* const kRepetition = "Repetition count and frame order list must be numeric, with finite values";

// playing guards against re-entry, while loaded says that freeAll still has work to do. window is
// null outside a movie and once the figure is gone.
struct OldPlayer {
    bool playing = false;
    bool loaded = false;
    WindowRecord* window = nullptr;
    std::vector<WinSysBitData*> bitmaps;   // per frame; several frames may share one
    std::vector<ColorPtr> fixed;           // black, white and the stored colours
};
OldPlayer player;

// Releases what the player holds and may run on a half-loaded movie, because colours and bitmaps
// are stored here as soon as they are made.
void freeAll()
{
    // Neighbouring frames can share a bitmap, so duplicates are removed first; otherwise a shared
    // one would be freed twice. Null entries are harmless, since movieFreeBitmap ignores them.
    std::vector<WinSysBitData*> distinct = player.bitmaps;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (WinSysBitData* b : distinct)
        movieFreeBitmap(player.window, b);
    player.bitmaps.clear();
    if (!player.fixed.empty()) {
        // Without a window the colours can't be given back to it, but the ColorPtr objects are
        // still ours to destroy.
        if (player.window)
            wm_DeallocateFixedColors(player.window, player.fixed.data(), static_cast<int>(player.fixed.size()));
        for (ColorPtr c : player.fixed)
            destroy_ColorPtr(c);
        movieFixedColorsHeld -= static_cast<int>(player.fixed.size());
        player.fixed.clear();
    }
    player.loaded = false;
}

// The bitmap of one valid column, or null when it is corrupted (warned).
WinSysBitData* loadColumn(WindowRecord* window, ColortablePtr table, const double* column, size_t k, size_t width,
                          size_t height, int s)
{
    uint32_t a = 0, b = 0;
    movieFrameGetPair(column, 3, &a, &b);
    auto corrupted = [k]() -> WinSysBitData* {
        nxWarningMsgTxt("Skipping corrupted movie frame #%d", static_cast<int>(k + 1));
        return nullptr;
    };
    // The sum is taken in 64 bits because two 32-bit counts could wrap: 4294967295 + 1 would give
    // 0 and pass. The limit also keeps the writes to value[] below inside the array.
    if (static_cast<unsigned long long>(a) + b > kMovieMaxColors)
        return corrupted();
    // Pixel values as table indices counted from the colormap (value v shows
    // as pixel S + v): the leading values scaled onto the first S pixel
    // values, the stored colours to their fixed colours.
    int value[kMovieMaxColors];
    // With a = 64 and s = 32, v = 63 gives trunc(31.5) - 32 = -1 and v = 0 gives -32. When s is 0,
    // as in a true-colour window, all leading values become 0.
    for (uint32_t v = 0; v < a; ++v)
        value[v] = static_cast<int>(std::trunc(static_cast<double>(v) * s / a)) - s;
    const int l = get_ColortablePtr_colormap_length(table);
    for (uint32_t i = 0; i < b; ++i) {
        float rgb[3];
        movieFrameGetColor(column, static_cast<int>(i), rgb);
        ColorPtr c = create_ColorPtr();
        if (!c)
            nxErrMsg(18);
        set_ColorPtr_rgb(c, rgb[0], rgb[1], rgb[2]);
        // Stored in the player before it is allocated, so that freeAll finds the colour if a later
        // step raises.
        player.fixed.push_back(c);
        ++movieFixedColorsHeld;
        wm_AllocateFixedColors(window, &c, 1);
        // Fixed colours are indexed after the colormap's l entries: with l = 64 and a fixed index
        // of 2 the value is 66.
        value[a + i] = l + fixed_ColorPtr_to_index(c, table);
    }
    for (uint32_t v = a + b; v < kMovieMaxColors; ++v)
        value[v] = -1;
    const size_t n = width * height;
    // At least one byte, so that data() points at real storage even for a frame of zero width or
    // height.
    std::vector<uint8_t> bytes(std::max<size_t>(n, 1));
    for (size_t i = 0; i < n; ++i) {
        const int v = value[movieFrameGetPixel(column, i)];
        // A value beyond the stored colours, or one whose pixel value passes
        // the 256 a byte holds, makes the frame unusable.
        if (v < -s || s + v > 255)
            return corrupted();
        bytes[i] = static_cast<uint8_t>(std::max(v, 0));
    }
    return movieNewBitmap(
        wm_CreateWinSysBitData(window, bytes.data(), static_cast<int>(width), static_cast<int>(height), table));
}

} // namespace

// Runs either as the figure's destroy callback or from pxMovieOld. The callback is removed only if
// it is still this one, so that one set by somebody else survives.
void movieOldCleanup(GObject* figure)
{
    freeAll();
    if (figure && figure->destroyCallback == movieOldCleanup)
        sgo_DestroyCallback(figure, nullptr);
}

void pxMovieOld(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    (void)plhs;
    // Events are processed between frames, and a callback run there may call the movie again. A
    // nested call returns quietly, as it would otherwise overwrite the player in use.
    if (player.playing)
        return;
    GObject* given = nullptr;
    int first = 0;
    // A one-element first argument counts as a handle only when more arguments follow; alone it is
    // taken as the movie.
    if (nrhs > 1 && nxGetNumberOfElements(prhs[0]) == 1) {
        nxCheckNumArgs(nlhs, 0, nrhs, 2, 5);
        given = (nxIsNumeric(prhs[0]) || nxIsLogical(prhs[0])) ? handle2pointer(nxGetScalar(prhs[0])) : nullptr;
        if (!given)
            nxErrMsgTxt("A valid figure, or axes object handle must be specified");
        first = 1;
    } else {
        nxCheckNumArgs(nlhs, 0, nrhs, 1, 5);
    }
    nxArray** args = prhs + first;
    const int count = nrhs - first;
    const nxArray* movie = args[0];
    if (!nxIsDouble(movie) || nxIsEmpty(movie))
        nxErrMsgTxt("%s", kBadMovie);
    const size_t frames = nxGetN(movie);

    double repeat = 1.0;
    std::vector<double> list;
    if (count > 1 && !nxIsEmpty(args[1])) {
        const nxArray* n = args[1];
        if (!nxIsDouble(n) || nxGetNumberOfDimensions(n) != 2)
            nxErrMsgTxt("%s", kRepetition);
        if (nxIsComplex(n))
            nxErrMsgTxt("Invalid repeat count specification");
        // A row vector is required: the first element is the repeat count and the rest is the
        // frame order. [2 1 3] shows frames 1, 3, 1, 3.
        if (nxGetM(n) != 1)
            nxErrMsgTxt("Invalid playlist specification");
        const double* v = nxGetPr(n);
        const size_t k = nxGetNumberOfElements(n);
        for (size_t i = 0; i < k; ++i)
            if (!std::isfinite(v[i]))
                nxErrMsgTxt("%s", kRepetition);
        // 1e15 lies below 2^53, so the double that counts the cycles can still advance by 1.
        repeat = std::clamp(v[0], -1e15, 1e15);
        list.assign(v + 1, v + k);
        if (!list.empty()) {
            const double low = *std::min_element(list.begin(), list.end());
            const double high = *std::max_element(list.begin(), list.end());
            const char* format =
                "Invalid index (%g) in frame order specification.\nNumbers must be between 1 and number of frames (%d)";
            if (low < 1.0)
                nxErrMsgTxt(format, low, static_cast<int>(frames));
            // Rounded up, so with 3 frames an entry of 3.2 is refused, though 2.7 passes and is
            // later cut to frame 2.
            if (std::ceil(high) > static_cast<double>(frames))
                nxErrMsgTxt(format, high, static_cast<int>(frames));
        }
    }
    if (list.empty())
        for (size_t i = 0; i < frames; ++i)
            list.push_back(static_cast<double>(i + 1));

    double frameTime = 0.05;
    if (count > 2) {
        const nxArray* f = args[2];
        if (nxIsChar(f) || nxGetNumberOfElements(f) != 1 || !(nxIsNumeric(f) || nxIsLogical(f)))
            nxErrMsgTxt("Invalid FPS specification");
        const double fps = nxGetScalar(f);
        // Written as a negation so that NaN is refused too. An infinite rate passes and gives a
        // frame time of 0, which means no sleeping.
        if (!(fps > 0.0))
            nxErrMsgTxt("Invalid FPS specification");
        frameTime = 1.0 / fps;
    }
    long long dx = 0, dy = 0;
    if (count > 3) {
        const nxArray* r = args[3];
        if (!(nxIsNumeric(r) || nxIsLogical(r)) || nxGetNumberOfElements(r) != 4)
            nxErrMsgTxt("Invalid RECT specification");
        // Only left and top are used, as a shift of the anchor. The Rect is ours to free.
        Rect* rect = Matrix_to_Rect(r);
        dx = rect->left;
        dy = rect->top;
        utFree(rect);
    }

    GObject* target = given ? given : get_figure_CurrentAxis(get_root_CurrentFigure(get_root_object()));
    if (target == get_root_object())
        target = get_root_CurrentFigure(get_root_object());
    if (!target || !(goIsA(target, FIGURE_object) || goIsA(target, AXES_object)))
        nxErrMsgTxt("A valid figure or axes object handle must be specified");
    GObject* figure = goIsA(target, FIGURE_object) ? target : get_parent_figure(target);
    if (!figure)
        nxErrMsgTxt("A valid figure or axes object handle must be specified");
    // The anchor is the frame's lower-left corner in window pixels with y down, so a positive dy
    // is subtracted to move up. A figure with top 1 and bottom 400 gives y = 400, and dy = 10
    // makes it 390.
    MovieAnchor anchor{0, 0};
    if (target == figure) {
        const Rect p = gf_PixelPosition(figure);
        anchor.y = static_cast<long long>(p.bottom) - p.top + 1;
    } else {
        const Rect p = get_axis_PixelPosition(target);
        anchor.x = p.left;
        anchor.y = p.bottom;
    }
    anchor.x += dx;
    anchor.y -= dy;

    // The header of the first column.
    const size_t rows = nxGetM(movie);
    const double* data = nxGetPr(movie);
    // Must come before the header is read, as a shorter column would be read past its end.
    if (rows < kMovieHeaderUnits)
        nxErrMsgTxt("%s", kBadMovie);
    uint32_t zero1 = 1, zero2 = 1;
    movieFrameGetPair(data, 2, &zero1, &zero2);
    const double w = data[0], h = data[1];
    // The range test is negated so that NaN fails, and it precedes the casts to size_t, which need
    // values in range.
    if (zero1 || zero2 || !(w >= 0 && h >= 0 && w <= 32767 && h <= 32767) || w != std::floor(w) ||
        h != std::floor(h))
        nxErrMsgTxt("%s", kBadMovie);
    const size_t width = static_cast<size_t>(w), height = static_cast<size_t>(h);
    // The size in the first column serves for all frames, so the row count must match it exactly
    // before pixels are read from any column.
    if (movieFrameRows(width, height) != rows)
        nxErrMsgTxt("%s", kBadMovie);

    // Kept because the figure may be deleted during play; its pointer can then be compared with
    // what the handle yields but not followed.
    const double handle = figure->header.handle;
    const bool interruptsWereOn = utSetInterruptEnabled(false);
    std::exception_ptr raised;
    movieClearPendingError();
    // From here on nothing may leave the function directly: interrupts are off and the player is
    // in use, so exceptions are caught and kept in raised.
    try {
        player.playing = true;
        sgo_DestroyCallback(figure, movieOldCleanup);
        player.loaded = true;
        WindowRecord* window = movieCheckFigure(figure, handle);
        player.window = window;
        ColortablePtr table = figure_get_ColortablePtr(figure);
        if (!table)
            table = wm_GetColortable(window);
        // Copies, so that freeAll can destroy all entries of fixed alike. They are the first two
        // entries, which the allocation below relies on.
        for (ColorPtr c : {movieBlack(), movieWhite()}) {
            ColorPtr own = copy_ColorPtr(c);
            if (!own)
                nxErrMsg(18);
            player.fixed.push_back(own);
            ++movieFixedColorsHeld;
        }
        wm_AllocateFixedColors(window, player.fixed.data(), 2);
        wm_ShowWindow(window);
        wm_InstallWindowColormap(window);
        const int s = wm_IsWindowTrueColor(window) ? 0 : get_ColortablePtr_system_length(table);

        player.bitmaps.assign(frames, nullptr);
        for (size_t k = 0; k < frames; ++k) {
            WinSysBitData* b = loadColumn(window, table, data + k * rows, k, width, height, s);
            if (!b) {
                // A corrupted frame repeats the one before it. If frames 1 and 3 of 3 are bad,
                // this pass leaves null, B2, B2, and the backward pass below then gives frame 1 B2
                // as well.
                player.bitmaps[k] = k > 0 ? player.bitmaps[k - 1] : nullptr;
                continue;
            }
            player.bitmaps[k] = b;
            // Valid frames are shown while loading, so the movie is seen once even with a repeat
            // count of 0.
            movieBlitUnclipped(window, movieDestination(anchor, static_cast<int>(width), static_cast<int>(height)), b);
        }
        // Frames left without a bitmap take the next later valid one's.
        WinSysBitData* later = nullptr;
        for (size_t k = frames; k-- > 0;) {
            if (player.bitmaps[k])
                later = player.bitmaps[k];
            else
                player.bitmaps[k] = later;
        }
        if (!later)
            nxErrMsgTxt("There are no valid frames in this movie");

        const Rect destination = movieDestination(anchor, static_cast<int>(width), static_cast<int>(height));
        double deadline = movieWallSeconds();
        auto show = [&](double entry) {
            // The deadline advances by a fixed step instead of restarting from the present, so
            // delays don't add up. Starting at 10.00 with 0.05 per frame, a second frame reached
            // at 10.13 is shown at once and the third waits until 10.15.
            deadline += frameTime;
            for (double now = movieWallSeconds(); now < deadline; now = movieWallSeconds())
                movieSleep(deadline - now);
            WindowRecord* wnd = movieCheckFigure(figure, handle);
            const size_t k = std::min(static_cast<size_t>(entry), frames) - 1;
            movieBlitUnclipped(wnd, destination, player.bitmaps[k]);
            movieProcessEvents();
            // An event callback may have deleted the figure, and the cleanup has then emptied
            // player.bitmaps. Raising here stops play before another frame is looked up.
            movieCheckFigure(figure, handle);
            movieRaisePendingInterrupt(interruptsWereOn);
        };
        const double cycles = std::fabs(repeat);
        // A fractional count rounds up: 2.5 gives three cycles. A negative one adds a backward run
        // to each cycle, so [-1 1 2 3] shows 1 2 3 3 2 1.
        for (double c = 0; c < cycles; c += 1.0) {
            for (double entry : list)
                show(entry);
            if (repeat < 0)
                for (size_t j = list.size(); j-- > 0;)
                    show(list[j]);
        }
    } catch (const std::bad_alloc&) {
        // nxErrMsg raises in its turn, so the inner try captures that error and lets the cleanup
        // below go ahead.
        try {
            nxErrMsg(18);
        } catch (...) {
            raised = std::current_exception();
        }
    } catch (...) {
        raised = std::current_exception();
    }
    const bool alive = handle2pointer(handle) == figure;
    // False when the destroy callback has already cleaned up. If the figure is gone but the data
    // is still held, the window is cleared first so that freeAll doesn't return colours to it.
    if (player.loaded) {
        if (!alive)
            player.window = nullptr;
        movieOldCleanup(alive ? figure : nullptr);
    }
    player.playing = false;
    player.window = nullptr;
    utSetInterruptEnabled(interruptsWereOn);
    if (raised)
        std::rethrow_exception(raised);
}
