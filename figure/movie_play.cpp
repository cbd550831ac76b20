// The movie players' shared services: clocks, events, figure checks, blits
// and the records tests read.
#include "figure/movie_play.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "include/tqpx_handles.h"
#include "platform/nx.h"
#include "platform/sv.h"
#include "platform/ws.h"

namespace {

// Gives the players their time, events, figure checks and blits, and counts the bitmaps they hold.
// With a fake clock installed, readings and sleeps work on its numbers instead of real time. An
// error met during event processing is parked in pendingError, and movieCheckFigure raises it if
// the figure turns out to be gone. The state is shared by the whole process, so a movie clears the
// pending error before it starts.
MovieFakeClock* fakeClock = nullptr;
std::string pendingError;
std::vector<MovieBlitRecord> blits;
int liveBitmaps = 0;

// Time advances before it is returned: now = 1 and step = 0.25 read as 1.25.
double fakeReading()
{
    fakeClock->now += fakeClock->step;
    return fakeClock->now;
}

// Limits to 2^30 either way before narrowing, so 5000000000 becomes 1073741824 instead of
// wrapping.
int32_t clampCoordinate(long long v)
{
    return static_cast<int32_t>(std::clamp<long long>(v, -(1ll << 30), 1ll << 30));
}

} // namespace

int movieFixedColorsHeld = 0;

void movieSetClockForTest(MovieFakeClock* clock) { fakeClock = clock; }

double movieCPUtime() { return fakeClock ? fakeReading() : utCPUtime(); }

double movieWallSeconds()
{
    utTimeRecord r{};
    if (fakeClock) {
        // The fake time read as the wall clock's fields.
        const double t = fakeReading();
        // t = 90061.5 splits into 1 day, 1 hour, 1 minute and 1.5 seconds, which the sum below
        // turns back into 90061.5. Rounding down keeps rest from going negative when t is.
        const double days = std::floor(t / 86400.0);
        double rest = t - days * 86400.0;
        r.days = static_cast<int>(days);
        r.hours = static_cast<int>(rest / 3600.0);
        rest -= r.hours * 3600.0;
        r.minutes = static_cast<int>(rest / 60.0);
        r.seconds = rest - r.minutes * 60.0;
    } else {
        r = utWallClock();
    }
    return r.seconds + 60.0 * r.minutes + 3600.0 * r.hours + 86400.0 * r.days;
}

void movieSleep(double seconds)
{
    if (!fakeClock) {
        svSleep(seconds);
        return;
    }
    fakeClock->sleeps.push_back(seconds);
    // An infinite or NaN sleep is recorded but must not reach now, which could never recover from
    // it.
    if (std::isfinite(seconds) && seconds > 0.0)
        fakeClock->now += seconds;
}

void movieClearPendingError() { pendingError.clear(); }

void movieProcessEvents()
{
    const std::string earlier = nxGetLastErrMsg();
    // Emptied first, so that any text found afterwards must come from the events. An error here
    // doesn't stop the movie by itself while the figure lives.
    nxSetLastErrMsg("");
    ws_ProcessPendingEvents(-1);
    const std::string raised = nxGetLastErrMsg();
    if (raised.empty())
        nxSetLastErrMsg(earlier.c_str());
    else
        pendingError = raised;
}

WindowRecord* movieCheckFigure(GObject* figure, double handle)
{
    // The handle is compared first, so that gf_window is never called with a deleted figure.
    WindowRecord* w = handle2pointer(handle) == figure && figure ? gf_window(figure) : nullptr;
    if (!w || !wr_HasSystemWindow(w)) {
        const std::string text = pendingError.empty() ? "Figure destroyed during movie" : pendingError;
        // Passed through %s, since the text may itself contain percent signs.
        nxErrMsgTxt("%s", text.c_str());
    }
    return w;
}

// With y down, bottom is the larger number: anchor (10, 300) and a 200 x 100 frame give left 10,
// right 210, top 200, bottom 300. Sums are made in 64 bits and clamped afterwards.
Rect movieDestination(MovieAnchor anchor, int width, int height)
{
    Rect r{};
    r.left = clampCoordinate(anchor.x);
    r.right = clampCoordinate(anchor.x + width);
    r.bottom = clampCoordinate(anchor.y);
    r.top = clampCoordinate(anchor.y - height);
    return r;
}

void movieBlitUnclipped(WindowRecord* window, const Rect& destination, const WinSysBitData* bitmap)
{
    const Rect* clip = wm_GetClipRect(window);
    const bool clipped = clip != nullptr;
    // Copied before the clip is lifted, as the rectangle behind the pointer may not outlast that
    // call.
    const Rect saved = clipped ? *clip : Rect{};
    wm_SetClipRect(window, nullptr);
    wm_WinSysBitBlit(window, &destination, bitmap);
    wm_SetClipRect(window, clipped ? &saved : nullptr);
    ws_SyncWithWindowSystem();   // on the screen before the player sleeps
    // Keeps just the bitmap's address, which may be freed by the time the record is read.
    blits.push_back(MovieBlitRecord{destination, bitmap});
    if (fakeClock && fakeClock->atBlit) {
        const int count = ++fakeClock->blits;
        fakeClock->atBlit(count);
    } else if (fakeClock) {
        ++fakeClock->blits;
    }
}

const std::vector<MovieBlitRecord>& movieBlitsForTest() { return blits; }
void movieClearBlitsForTest() { blits.clear(); }

// Wraps a creation call so that a null result raises before it is counted. Pair it with
// movieFreeBitmap to keep the count right.
WinSysBitData* movieNewBitmap(WinSysBitData* made)
{
    if (!made)
        nxErrMsg(18);
    ++liveBitmaps;
    return made;
}

void movieFreeBitmap(WindowRecord* window, WinSysBitData* bitmap)
{
    if (!bitmap)
        return;
    wm_FreeWinSysBitData(window, bitmap);
    --liveBitmaps;
}

int movieLiveBitmapsForTest() { return liveBitmaps; }
int movieLiveFixedColorsForTest() { return movieFixedColorsHeld; }

void movieRaisePendingInterrupt(bool interruptsWereOn)
{
    // A caller that had interrupts off isn't interrupted here.
    if (interruptsWereOn && utIsInterruptPending())
        utLongjmpIfInterruptPending();
}

void movieRestoreColormap(GObject* figure)
{
    WindowRecord* w = gf_window(figure);
    ColortablePtr t = figure_get_ColortablePtr(figure);
    FigureData* d = figureData(figure);
    if (!w || !t || !d)
        return;
    // The values come three to a colour, so a count of 192 means 64 colours. With none, the table
    // gets a null pointer and length 0.
    const int n = d->colormap ? d->colormap->count / 3 : 0;
    set_ColortablePtr_colormap_data(t, n > 0 ? d->colormap->values : nullptr, n);
    wm_InstallWindowColormap(w);
}
