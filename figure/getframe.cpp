// The `getframe` built-in: a figure's or an axes' pixels as a movie frame, in
// the new form (a structure with "cdata" and "colormap") or in the old form
// (a column of packed pixel values, or an image matrix and its colormap).
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/movie_frame.h"
#include "include/tqpx_axes.h"
#include "include/tqpx_figure.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/builtins.h"
#include "objects/objservices.h"
#include "objects/valuetypes.h"
#include "platform/sv.h"
#include "platform/ut.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/window_pixels.h"
#include "platform/ws.h"

// Captures the pixels of a figure or an axes and packs them as a movie frame in one of two
// layouts. The entry point picks the layout from a feature switch and the number of outputs. Both
// layouts share one preparation step, which finds the target, lets pending events run, checks that
// the target survived them and fixes the rectangle. The new layout then reads pixels straight into
// its arrays, while the old one renumbers the pixel values so that they fit in a byte along with
// their colours. Without a native window both give empty results.
void pxGetframeNew(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);
void pxGetframeOld(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);

namespace {

// The order matters: the fields are filled by number (0 and 1), and checkMovieStruct rejects a
// movie whose fields are swapped.
const char* const kFieldNames[] = {"cdata", "colormap"};
const char* const kDestroyed = "Figure destroyed during getframe";
const char* const kBadHandle = "A valid figure or axes handle must be specified";

// More pixels than one frame may hold: its allocation is taken as failed.
constexpr unsigned long long kMaxFramePixels = 1ull << 31;

// What prepareCapture hands to the two capture functions; use it after a true result. The
// rectangle is in window coordinates, and width and height are its extents, never negative.
struct Capture {
    GObject* figure = nullptr;
    WindowRecord* window = nullptr;
    Rect rect{0, 0, 0, 0};
    size_t width = 0, height = 0;
};

GObject* captureTarget(int nrhs, nxArray* prhs[])
{
    // With no argument the target is the current axes, not the whole figure.
    if (nrhs == 0) {
        GObject* figure = get_root_CurrentFigure(get_root_object());
        return get_figure_CurrentAxis(figure);
    }
    const nxArray* h = prhs[0];
    GObject* target = h && (nxIsNumeric(h) || nxIsLogical(h)) && !nxIsComplex(h) && nxGetNumberOfElements(h) == 1
                          ? handle2pointer(nxGetScalar(h))
                          : nullptr;
    if (!target || !(goIsA(target, FIGURE_object) || goIsA(target, AXES_object)))
        nxErrMsgTxt("%s", kBadHandle);
    return target;
}

WindowRecord* nativeWindow(GObject* figure)
{
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    return w && wr_HasSystemWindow(w) ? w : nullptr;
}

// Finds the target, brings its figure up to date and sets the capture
// rectangle. False when the figure has no native window (empty results).
bool prepareCapture(int nrhs, nxArray* prhs[], bool newForm, Capture& c)
{
    GObject* target = captureTarget(nrhs, prhs);
    GObject* figure = goIsA(target, FIGURE_object) ? target : get_parent_figure(target);
    if (!nativeWindow(figure))
        return false;
    // Event handling below may delete either object. The handles are copied now so that the later
    // checks can look them up without reading through a stale pointer.
    const double figureHandle = figure->header.handle, targetHandle = target->header.handle;

    // Bring the figure up: current (a hidden one is shown), its events handled.
    // An error raised meanwhile is told apart from an older one.
    const std::string earlier = nxGetLastErrMsg();
    // Cleared so that a non-empty message after the events can have come from nowhere but them.
    // The earlier message is put back if they raised nothing.
    nxSetLastErrMsg("");
    set_root_CurrentFigure(get_root_object(), figure);
    ws_ProcessPendingEvents(-1);
    ws_ProcessPendingEvents(-1);
    const std::string raised = nxGetLastErrMsg();
    if (raised.empty())
        nxSetLastErrMsg(earlier.c_str());
    // Both the lookup and the comparison are needed: the handle must still lead to the same
    // object. The old form prefers the message raised during the events, the new form reports the
    // destruction.
    if (handle2pointer(figureHandle) != figure) {
        if (!newForm && !raised.empty())
            nxErrMsgTxt("%s", raised.c_str());
        nxErrMsgTxt("%s", kDestroyed);
    }
    if (handle2pointer(targetHandle) != target)
        nxErrMsgTxt("%s", kBadHandle);
    c.figure = figure;
    // Fetched again because the events may have closed or replaced the window seen at the start.
    c.window = nativeWindow(figure);
    if (!c.window)
        return false;

    Rect base;
    if (target == figure) {
        const Rect d = wm_GetDrawableRect(c.window);
        // A figure's rectangle starts at its own origin, so only the extents are kept: a drawable
        // area with top 10, bottom 410, left 5 and right 565 gives bottom 400 and right 560.
        base = Rect{0, 0, d.bottom - d.top, d.right - d.left};
    } else {
        base = get_axis_PixelPosition(target);
    }
    c.rect = base;
    if (nrhs >= 2) {
        RealRect* r = Matrix_to_RealRect(prhs[1]);
        // Copied and released before the size check, because an error raised there would leave the
        // allocation behind.
        const RealRect given = *r;
        utFree(r);
        // Written as a negated test so that a NaN width or height is refused too.
        if (!(given.width >= 1.0 && given.height >= 1.0))
            nxErrMsgTxt("Rectangle width and height must be at least 1 pixel");
        c.rect = RealRect_to_Rect(given, base);
    }
    if (newForm) {
        // The screen in window coordinates.
        const Point topLeft = ws_GlobalToLocal(c.window, Point{0, 0});
        const Point bottomRight = ws_GlobalToLocal(
            c.window, Point{static_cast<int16_t>(std::min(ws_ScreenHeight(), 32767)),
                            static_cast<int16_t>(std::min(ws_ScreenWidth(), 32767))});
        // Intersects the rectangle with the screen. With the screen's left edge at -20, a left of
        // -50 becomes -20 while a left of 30 stays. A rectangle wholly outside ends up with right
        // <= left or bottom <= top and is refused.
        c.rect.left = std::max<int32_t>(c.rect.left, topLeft.h);
        c.rect.top = std::max<int32_t>(c.rect.top, topLeft.v);
        c.rect.right = std::min<int32_t>(c.rect.right, bottomRight.h);
        c.rect.bottom = std::min<int32_t>(c.rect.bottom, bottomRight.v);
        if (c.rect.right <= c.rect.left || c.rect.bottom <= c.rect.top)
            nxErrMsgTxt("The rectangle passed to getframe must be at least partially on screen");
    }
    // Widened before subtracting so that distant edges can't overflow. The old form skips the
    // screen clipping, so an inverted rectangle can arrive here and becomes a size of 0.
    const long long width = std::max<long long>(0, static_cast<long long>(c.rect.right) - c.rect.left);
    const long long height = std::max<long long>(0, static_cast<long long>(c.rect.bottom) - c.rect.top);
    // The limit itself is allowed: 65536 x 32768 is exactly 2^31 and passes, one more row does
    // not.
    if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) > kMaxFramePixels)
        nxErrMsg(18);
    c.width = static_cast<size_t>(width);
    c.height = static_cast<size_t>(height);
    return true;
}

// Black and white kept as fixed colours of the window while a capture runs.
class FixedColorsHeld {
public:
    // The colours are borrowed from the process-wide pair; this object owns just their allocation
    // in the window.
    explicit FixedColorsHeld(WindowRecord* window) : window_(window), colors_{movieBlack(), movieWhite()}
    {
        wm_AllocateFixedColors(window_, colors_, 2);
    }
    // Releasing in the destructor covers the early return and the errors raised in the middle of a
    // capture.
    ~FixedColorsHeld() { wm_DeallocateFixedColors(window_, colors_, 2); }
    FixedColorsHeld(const FixedColorsHeld&) = delete;
    FixedColorsHeld& operator=(const FixedColorsHeld&) = delete;

private:
    WindowRecord* window_;
    ColorPtr colors_[2];
};

// Entry v of the table as the capture counts it (the system part has S entries).
void tableColor(ColortablePtr table, int systemCount, int v, double rgb[3])
{
    // Shifts v from the capture's numbering to the table's. With 10 system entries in the table, a
    // true colour window counts 0 of them, so v = 3 reads entry 13; when both counts are 10, v = 3
    // reads entry 3. An entry that can't be read becomes black.
    if (!wmColortableEntry(table, v - systemCount + get_ColortablePtr_system_length(table), rgb))
        rgb[0] = rgb[1] = rgb[2] = 0.0;
}

} // namespace

void pxGetframe(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 2, nrhs, 0, 2);
    try {
        // The new form has a single result, so a call with two outputs takes the old form whatever
        // the switch says.
        if (svIsFeatureEnabled("NewMovieFormat") && nlhs <= 1)
            pxGetframeNew(nlhs, plhs, nrhs, prhs);
        else
            pxGetframeOld(nlhs, plhs, nrhs, prhs);
    } catch (const std::bad_alloc&) {
        nxErrMsg(18);
    }
}

void pxGetframeNew(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 1, nrhs, 0, 2);
    nxArray* frame = nxCreateStructMatrix(1, 1, 2, const_cast<const char**>(kFieldNames));
    Capture c;
    if (!prepareCapture(nrhs, prhs, true, c)) {
        // Both fields are set to 0-by-0, so the caller still gets a structure. Playback refuses
        // such a frame as uninitialized.
        nxSetFieldByNumber(frame, 0, 0, nxCreateDoubleMatrix(0, 0));
        nxSetFieldByNumber(frame, 0, 1, nxCreateDoubleMatrix(0, 0));
        plhs[0] = frame;
        return;
    }
    nxArray* cdata = nullptr;
    nxArray* map = nullptr;
    if (wm_IsWindowTrueColor(c.window)) {
        // Height comes first because the arrays are column-major, M-by-N-by-3.
        const size_t dims[3] = {c.height, c.width, 3};
        cdata = nxCreateNumericArray(3, dims, nxUINT8_CLASS);
        wm_GetImageTrueColor(c.window, &c.rect, static_cast<uint8_t*>(nxGetData(cdata)));
        map = nxCreateDoubleMatrix(0, 0);
    } else {
        cdata = nxCreateNumericMatrix(c.height, c.width, nxUINT8_CLASS);
        int count = 0;
        uint32_t colors[kMovieMaxColors] = {};
        wm_GetImageIndexed(c.window, &c.rect, static_cast<uint8_t*>(nxGetData(cdata)), &count, colors);
        // Keeps the loop below inside the colors array whatever count comes back.
        count = std::clamp(count, 0, kMovieMaxColors);
        map = nxCreateDoubleMatrix(static_cast<size_t>(count), 3);
        double* m = nxGetPr(map);
        for (int k = 0; k < count; ++k) {
            // Colours arrive packed as 0xRRGGBB and go out as three columns. 0xFF8000 gives 1.0,
            // 128/255 (about 0.502) and 0.0.
            m[k] = ((colors[k] >> 16) & 255) / 255.0;
            m[k + count] = ((colors[k] >> 8) & 255) / 255.0;
            m[k + 2 * count] = (colors[k] & 255) / 255.0;
        }
    }
    nxSetFieldByNumber(frame, 0, 0, cdata);
    nxSetFieldByNumber(frame, 0, 1, map);
    plhs[0] = frame;
}

void pxGetframeOld(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 2, nrhs, 0, 2);
    Capture c;
    if (!prepareCapture(nrhs, prhs, false, c)) {
        plhs[0] = nxCreateDoubleMatrix(0, 1);
        if (nlhs >= 2)
            plhs[1] = nxCreateDoubleMatrix(0, 1);
        return;
    }
    ColortablePtr table = figure_get_ColortablePtr(c.figure);
    if (!table)
        table = wm_GetColortable(c.window);
    // Must be in place before the pixels are read, and lasts until the function returns.
    FixedColorsHeld held(c.window);
    const size_t count = c.width * c.height;
    // Owned through nxFree, so that errors and early returns release it. At least one byte is
    // requested even for an empty rectangle.
    std::unique_ptr<uint8_t[], void (*)(void*)> pixels(static_cast<uint8_t*>(nxMalloc(std::max<size_t>(count, 1))),
                                                       nxFree);
    wm_TilbTib(c.window, &c.rect, pixels.get(), table);

    // In a true colour window no pixel value counts as a system colour, so numbering starts
    // directly at the colormap part.
    const int s = wm_IsWindowTrueColor(c.window) ? 0 : get_ColortablePtr_system_length(table);
    const int l = get_ColortablePtr_colormap_length(table);
    const int f = get_ColortablePtr_fixed_length(table);
    // System colours are left out of this test because they can be squeezed below; the colormap
    // and fixed parts can't.
    if (l > kMovieMaxColors || l + f > kMovieMaxColors)
        nxErrMsgTxt("Can't record movie data with more than 256 colors yet");
    const int total = s + l + f;
    for (size_t i = 0; i < count; ++i)
        if (pixels[i] >= total) {
            nxWarningMsgTxt("Movie pixel value out of range");
            plhs[0] = nxCreateDoubleMatrix(0, 1);
            if (nlhs >= 2)
                plhs[1] = nxCreateDoubleMatrix(0, 1);
            return;
        }

    // Leading values scaled onto the first A' colours, the others numbered
    // from A' in the order they are first seen.
    const int leading = total <= kMovieMaxColors ? s : kMovieMaxColors - f - l;
    int number[kMovieMaxColors];
    std::fill(std::begin(number), std::end(number), -1);
    std::vector<double> recorded;   // r, g, b of each newly seen value
    int stored = 0;
    for (size_t i = 0; i < count; ++i) {
        const int v = pixels[i];
        if (v < s) {
            // Squeezes s values onto the leading ones: with s = 20 and leading = 6, v = 19 becomes
            // 114 / 20 = 5. When leading equals s the value is unchanged. The test above implies s
            // > 0, so the division is defined.
            pixels[i] = static_cast<uint8_t>(static_cast<long long>(v) * leading / s);
            continue;
        }
        // With leading = 0, pixels 7, 3, 7 become 0, 1, 0, and recorded holds the colour of 7
        // followed by that of 3. Its order must match the numbers given out.
        if (number[v] < 0) {
            number[v] = leading + stored++;
            double rgb[3];
            tableColor(table, s, v, rgb);
            recorded.insert(recorded.end(), rgb, rgb + 3);
        }
        pixels[i] = static_cast<uint8_t>(number[v]);
    }

    if (nlhs <= 1) {
        std::vector<float> colors(recorded.begin(), recorded.end());
        plhs[0] = movieFrameCreateColumn(static_cast<int>(c.width), static_cast<int>(c.height), leading, stored,
                                         colors.data(), pixels.get());
        return;
    }
    nxArray* x = nxCreateDoubleMatrix(c.height, c.width);
    double* xd = nxGetPr(x);
    // Turns row-major bytes into a column-major matrix of one-based indices. For a 2-by-3 image,
    // row 0, column 2 is byte 2 and lands in element 4.
    for (size_t r = 0; r < c.height; ++r)
        for (size_t col = 0; col < c.width; ++col)
            xd[r + c.height * col] = pixels[r * c.width + col] + 1.0;
    const size_t rows = static_cast<size_t>(leading + stored);
    nxArray* map = nxCreateDoubleMatrix(rows, 3);
    double* m = nxGetPr(map);
    for (int k = 0; k < leading; ++k) {
        double rgb[3];
        tableColor(table, s, k, rgb);
        for (int ch = 0; ch < 3; ++ch)
            m[k + rows * ch] = rgb[ch];
    }
    // Recorded colours are interleaved r, g, b while the map is stored by column: recorded[4], the
    // green of the second new colour, goes to row leading + 1 of the second column.
    for (int k = 0; k < stored; ++k)
        for (int ch = 0; ch < 3; ++ch)
            m[leading + k + rows * ch] = recorded[3 * static_cast<size_t>(k) + ch];
    plhs[0] = x;
    plhs[1] = map;
}
