// The new-form movie player: a structure array of frames played into a
// figure or an axes area through window bitmaps and a shared palette.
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
#include "platform/wm/window_pixels.h"
#include "platform/ws.h"

namespace {

// Plays a structure array of frames into a figure or an axes, using one process-wide player state.
// Arguments are checked before that state is touched; then the indexed frames' colormaps are
// merged into one palette of at most 256 colours, each listed frame gets a bitmap, and the playing
// loop draws these at the requested rate. Events run during playback and may destroy the figure,
// so a destroy callback frees the bitmaps and the code keeps checking the figure by its handle.
// Errors are held until the cleanup has run and are then raised again.
const char* const kRepetition = "Repetition count and frame order list must be numeric, with finite values";
const char* const kFps = "Frames Per Second must be specified with a double scalar";

// frames is indexed by position in the movie, not in the play list, so a frame listed twice shares
// one bitmap. loaded tells whether the frames still have to be released, and window is the one
// their bitmaps were made for.
struct NewPlayer {
    bool playing = false;
    bool loaded = false;
    WindowRecord* window = nullptr;
    std::vector<MovieNewFrame> frames;
};
NewPlayer player;

bool scalarDouble(const nxArray* a) { return a && nxIsDouble(a) && nxGetNumberOfElements(a) == 1; }

uint32_t packColor(double r, double g, double b)
{
    // Truncates instead of rounding: 0.5 gives 127.5 and so 127. The clamp keeps an out-of-range
    // channel from spilling into its neighbours.
    auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::trunc(v * 255.0), 0.0, 255.0)); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

int xorDistance(uint32_t a, uint32_t b)
{
    // This isn't a numeric distance: channel values 0x10 and 0x0F differ by 1 but count as 0x1F =
    // 31.
    const uint32_t x = a ^ b;
    return static_cast<int>((x >> 16 & 255) + (x >> 8 & 255) + (x & 255));
}

// The palette entry of a packed colour: an exact match, a new entry while
// there is room, else the entry nearest by the exclusive-or measure.
uint8_t paletteEntry(std::vector<uint32_t>& palette, uint32_t color)
{
    for (size_t i = 0; i < palette.size(); ++i)
        if ((palette[i] ^ color) == 0)
            return static_cast<uint8_t>(i);
    // The size never passes 256, so each index fits the returned byte.
    if (palette.size() < 256) {
        palette.push_back(color);
        return static_cast<uint8_t>(palette.size() - 1);
    }
    size_t best = 0;
    // The strict comparison keeps the earliest entry on a tie.
    for (size_t i = 1; i < palette.size(); ++i)
        if (xorDistance(palette[i], color) < xorDistance(palette[best], color))
            best = i;
    return static_cast<uint8_t>(best);
}

bool isTrueColor(const nxArray* cdata) { return nxGetNumberOfDimensions(cdata) == 3; }

WinSysBitData* makeBitmap(WindowRecord* window, ColortablePtr table, const nxArray* cdata, MovieNewFrame& frame)
{
    const size_t h = nxGetM(cdata);
    const size_t w = nxGetNumberOfDimensions(cdata) >= 2 ? nxGetDimensions(cdata)[1] : 0;
    // Checked before the sizes are narrowed to int or anything is allocated; a larger frame is
    // reported as out of memory.
    if (w > 32767 || h > 32767)
        nxErrMsg(18);
    frame.width = static_cast<int>(w);
    frame.height = static_cast<int>(h);
    const auto* c = static_cast<const uint8_t*>(nxGetData(cdata));
    const size_t n = w * h;
    std::vector<uint8_t> bytes(std::max<size_t>(n, 1));
    if (!isTrueColor(cdata)) {
        // Does two things at once: reorders column-major cdata to rows, and replaces each colormap
        // index by its shared palette entry. In a 2-by-3 frame, row 0, column 2 comes from element
        // 4 and goes to byte 2.
        for (size_t r = 0; r < h; ++r)
            for (size_t k = 0; k < w; ++k)
                bytes[r * w + k] = frame.map[c[k * h + r]];
        return movieNewBitmap(wm_CreateWinSysBitData(window, bytes.data(), frame.width, frame.height, table));
    }
    TrueColorPixelInfo info{};
    wm_GetTrueColorPixelInfo(window, &info);
    std::vector<uint32_t> pixels(std::max<size_t>(n, 1));
    for (size_t r = 0; r < h; ++r)
        for (size_t k = 0; k < w; ++k) {
            // The three colour planes lie n elements apart. The mask on the shifts keeps them
            // below 32, as a larger shift of a 32-bit value is undefined.
            const size_t i = k * h + r;
            pixels[r * w + k] = static_cast<uint32_t>(c[i]) << (info.redShift & 31) |
                                static_cast<uint32_t>(c[i + n]) << (info.greenShift & 31) |
                                static_cast<uint32_t>(c[i + 2 * n]) << (info.blueShift & 31);
        }
    // A window without true colour needs bytes that index the table, so the packed pixels are
    // dithered first. Mind the argument order: height precedes width for the dithering and follows
    // it in the next two calls.
    if (!wm_IsWindowTrueColor(window)) {
        dither_wrapper(window, frame.height, frame.width, pixels.data(), bytes.data(), table);
        KIV_Flipud_Pixmap(bytes.data(), frame.width, frame.height);
        return movieNewBitmap(wm_CreateWinSysBitData(window, bytes.data(), frame.width, frame.height, table));
    }
    Rect rect{};
    rect.right = frame.width;
    rect.bottom = frame.height;
    return movieNewBitmap(wm_CreateWinSysBitData32(window, &rect, pixels.data(), 0));
}

void freeFrames()
{
    // Needs player.window, so that pointer must stay set until the frames are released.
    for (MovieNewFrame& f : player.frames)
        movieFreeBitmap(player.window, f.bitmap);
    player.frames.clear();
    player.loaded = false;
}

} // namespace

// Runs either as the figure's destroy callback, in the middle of playback, or at the end of
// pxMovieNew. In the second case the figure is null if it no longer exists.
void movieNewCleanup(GObject* figure)
{
    freeFrames();
    // Removes the callback just when it is still this one, so that another callback set meanwhile
    // is left alone.
    if (figure && figure->destroyCallback == movieNewCleanup)
        sgo_DestroyCallback(figure, nullptr);
}

void movieBlitFrame(GObject* figure, double handle, bool interruptsWereOn, MovieAnchor anchor, double frameTime,
                    const MovieNewFrame& frame)
{
    const double start = movieCPUtime();
    WindowRecord* w = movieCheckFigure(figure, handle);
    movieBlitUnclipped(w, movieDestination(anchor, frame.width, frame.height), frame.bitmap);
    // Drawing time is taken off the frame's share: at 12 frames a second, 0.083 s less 0.020 s of
    // drawing leaves a wait of about 0.063 s. With nothing left, events are still handled, so a
    // slow movie doesn't block them.
    const double rest = frameTime - (movieCPUtime() - start);
    if (rest > 0.0)
        movieSleep(rest);
    else
        movieProcessEvents();
    // Don't use frame from here on: if the figure was destroyed during the wait, its callback has
    // emptied player.frames, which the reference points into.
    movieCheckFigure(figure, handle);
    movieRaisePendingInterrupt(interruptsWereOn);
}

void pxMovieNew(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    (void)plhs;
    // A call made from an event handler while a movie plays returns without doing anything, since
    // there is a single player state.
    if (player.playing)
        return;
    GObject* target = nullptr;
    int first = 0;
    // The movie itself must be a structure, so a leading double scalar can be taken as a handle
    // without ambiguity.
    if (nrhs > 1 && scalarDouble(prhs[0])) {
        nxCheckNumArgs(nlhs, 0, nrhs, 2, 5);
        target = handle2pointer(nxGetScalar(prhs[0]));
        if (!target)
            nxErrMsgTxt("A valid figure, or axes object handle must be specified");
        if (!goIsA(target, FIGURE_object) && !goIsA(target, AXES_object))
            nxErrMsgTxt("Object handle must be a figure or an axes");
        first = 1;
    } else {
        nxCheckNumArgs(nlhs, 0, nrhs, 1, 4);
        target = get_figure_CurrentAxis(get_root_CurrentFigure(get_root_object()));
    }
    GObject* figure = goIsA(target, FIGURE_object) ? target : get_parent_figure(target);
    if (!figure)
        nxErrMsgTxt("A valid figure, or axes object handle must be specified");
    // The anchor is the area's bottom left corner in window coordinates, where y grows downwards:
    // a figure 400 pixels high gives (0, 400).
    MovieAnchor anchor{0, 0};
    if (target == figure) {
        const Rect p = gf_PixelPosition(figure);
        anchor.y = static_cast<long long>(p.bottom) - p.top;
    } else {
        const Rect p = get_axis_PixelPosition(target);
        anchor.x = p.left;
        anchor.y = p.bottom;
    }
    nxArray** args = prhs + first;
    const int count = nrhs - first;
    const nxArray* movie = args[0];
    // Checks the unlisted frames too, and does so before any state changes, so an error here needs
    // no cleanup.
    checkMovieStruct(movie);
    const size_t frames = nxGetNumberOfElements(movie);

    if (count > 3) {
        const nxArray* r = args[3];
        if (!r || !(nxIsNumeric(r) || nxIsLogical(r)) || nxGetNumberOfElements(r) != 4)
            nxErrMsgTxt("Invalid RECT specification");
        Rect* rect = Matrix_to_Rect(r);
        // Only left and top are used. Top counts upwards from the anchor: left 10 and top 20 move
        // (0, 400) to (10, 380).
        anchor.x += rect->left;
        anchor.y -= rect->top;
        utFree(rect);
    }
    double fps = 12.0;
    // An empty argument keeps the default of 12.
    if (count > 2 && !nxIsEmpty(args[2])) {
        if (!scalarDouble(args[2]) || nxIsComplex(args[2]))
            nxErrMsgTxt("%s", kFps);
        fps = nxGetScalar(args[2]);
        if (!std::isfinite(fps) || !(fps > 0.0))
            nxErrMsgTxt("%s", kFps);
    }
    long long repeat = 1;
    std::vector<size_t> list;
    if (count > 1) {
        const nxArray* n = args[1];
        if (!nxIsDouble(n) || nxGetNumberOfDimensions(n) != 2 || nxIsComplex(n))
            nxErrMsgTxt("%s", kRepetition);
        const double* v = nxGetPr(n);
        const size_t k = nxGetNumberOfElements(n);
        for (size_t i = 0; i < k; ++i)
            if (!std::isfinite(v[i]))
                nxErrMsgTxt("%s", kRepetition);
        // The first element is the repetition count and the rest is the frame order: [2 3 1] plays
        // frames 3 and 1 twice. The clamp keeps the cast defined and lets the count be negated
        // later without overflow.
        if (k > 0)
            repeat = static_cast<long long>(std::clamp(std::trunc(v[0]), -1e15, 1e15));
        for (size_t i = 1; i < k; ++i) {
            // Fractions are accepted and cut off: with 3 frames, 3.9 passes and becomes index 2.
            if (!(v[i] >= 1.0 && v[i] < static_cast<double>(frames) + 1.0))
                nxErrMsgTxt("Invalid index (%g) in frame order specification.\nNumbers must be between 1 and "
                            "number of frames (%d)",
                            v[i], static_cast<int>(frames));
            list.push_back(static_cast<size_t>(v[i]) - 1);
        }
    }
    // With no order given, the frames play once each per cycle in movie order.
    if (list.empty())
        for (size_t i = 0; i < frames; ++i)
            list.push_back(i);

    // Kept apart because the figure may be gone later, when its header can no longer be read.
    const double handle = figure->header.handle;
    const bool interruptsWereOn = utSetInterruptEnabled(false);
    bool dithermapWas = false, dithermapSet = false;
    // Holds an error until the window, the callback and the interrupt setting are restored.
    std::exception_ptr raised;
    movieClearPendingError();
    try {
        player.playing = true;
        sgo_DestroyCallback(figure, movieNewCleanup);
        player.loaded = true;
        // One slot for each frame of the movie, listed or not, so that play list indices can be
        // used directly.
        player.frames.assign(frames, MovieNewFrame{});

        // The shared palette of the listed indexed frames.
        std::vector<bool> listed(frames, false);
        // Marking removes duplicates, so a frame listed twice enters its colours once. The palette
        // therefore fills in movie order, whatever the play order.
        for (size_t i : list)
            listed[i] = true;
        std::vector<uint32_t> palette;
        bool trueColor = false;
        for (size_t i = 0; i < frames; ++i) {
            if (!listed[i])
                continue;
            const nxArray* cdata = nxGetField(movie, i, "cdata");
            if (isTrueColor(cdata)) {
                trueColor = true;
                continue;
            }
            const nxArray* map = nxGetField(movie, i, "colormap");
            const size_t rows = std::min<size_t>(nxGetM(map), 256);
            const size_t m = nxGetM(map);
            const double* c = nxGetPr(map);
            // Records for each colormap row where its colour went in the shared palette;
            // makeBitmap translates the pixels through this.
            for (size_t r = 0; r < rows; ++r)
                player.frames[i].map[r] = paletteEntry(palette, packColor(c[r], c[r + m], c[r + 2 * m]));
        }

        movieProcessEvents();
        WindowRecord* window = movieCheckFigure(figure, handle);
        // Set before the first bitmap exists, because an error or a destroyed figure from here on
        // frees bitmaps through it.
        player.window = window;
        ColortablePtr table = figure_get_ColortablePtr(figure);
        if (!table)
            table = wm_GetColortable(window);
        if (!palette.empty() && table) {
            const size_t k = palette.size();
            std::vector<double> data(3 * k);
            for (size_t i = 0; i < k; ++i) {
                // Unpacks the palette into three columns of k values: reds, then greens, then
                // blues.
                data[i] = (palette[i] >> 16 & 255) / 255.0;
                data[i + k] = (palette[i] >> 8 & 255) / 255.0;
                data[i + 2 * k] = (palette[i] & 255) / 255.0;
            }
            set_ColortablePtr_colormap_data(table, data.data(), static_cast<int>(k));
            wm_InstallWindowColormap(window);
        }
        // True colour frames need dithering in a window that can't show them directly. The earlier
        // dithermap state is remembered for the restoring step at the end.
        if (trueColor && !wm_IsWindowTrueColor(window)) {
            sf_MovieTrueColor(figure, true);
            dithermapWas = table && get_ColortablePtr_dithermap_in_use(table);
            dithermapSet = true;
            wm_InstallWindowDithermap(window, table, true);
        }

        // Every listed frame made a bitmap and shown once.
        for (size_t i : list) {
            MovieNewFrame& f = player.frames[i];
            // A frame listed more than once already has its bitmap.
            if (f.bitmap)
                continue;
            // Stored in the player at once, so the cleanup finds it if a later frame fails.
            f.bitmap = makeBitmap(window, table, nxGetField(movie, i, "cdata"), f);
            movieBlitUnclipped(window, movieDestination(anchor, f.width, f.height), f.bitmap);
        }

        const double frameTime = 1.0 / fps;
        // A negative count gives the number of forward and backward cycles: -3 means 3. A count of
        // 0 leaves just the showing done while loading.
        const long long cycles = repeat < 0 ? -repeat : repeat;
        for (long long cycle = 0; cycle < cycles; ++cycle) {
            for (size_t i : list)
                movieBlitFrame(figure, handle, interruptsWereOn, anchor, frameTime, player.frames[i]);
            if (repeat < 0)
                for (size_t j = list.size() - 1; j-- > 0;)
                    movieBlitFrame(figure, handle, interruptsWereOn, anchor, frameTime, player.frames[list[j]]);
        }
    } catch (const std::bad_alloc&) {
        try {
            // Raises the regular out-of-memory error just to capture it, so that it takes the same
            // path as other errors.
            nxErrMsg(18);
        } catch (...) {
            raised = std::current_exception();
        }
    } catch (...) {
        raised = std::current_exception();
    }
    // Compares by handle and never reads through the pointer, which may be stale here.
    const bool alive = handle2pointer(handle) == figure;
    // False if the destroy callback has already released the frames during playback.
    if (player.loaded)
        movieNewCleanup(alive ? figure : nullptr);
    if (alive) {
        movieRestoreColormap(figure);
        sf_MovieTrueColor(figure, false);
        // Undone only if it was changed above and the figure still has a window. The table is
        // looked up again instead of reusing the one from before playback.
        if (dithermapSet && gf_window(figure))
            wm_InstallWindowDithermap(gf_window(figure), figure_get_ColortablePtr(figure) ? figure_get_ColortablePtr(figure) : wm_GetColortable(gf_window(figure)), dithermapWas);
    }
    player.playing = false;
    player.window = nullptr;
    // Restored on the normal and the error path alike, before the held error leaves the function.
    utSetInterruptEnabled(interruptsWereOn);
    if (raised)
        std::rethrow_exception(raised);
}
