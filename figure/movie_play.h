// What the two movie players share: the clocks they pace by (replaceable by a
// fake clock in tests), event processing that keeps the error raised during
// it, the checks that the figure and its window still exist, the blit of one
// prepared frame, and the records tests read (blits, live bitmaps and fixed
// colours).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "objects/gobject.h"
#include "objects/valuetypes.h"
#include "platform/ut.h"
#include "platform/wm/bitmap.h"
#include "platform/wm/window.h"

// ---- clocks ---------------------------------------------------------------------------

// A clock for tests: it stands for the CPU time, the wall clock and sleeping.
// Time moves only by the sleeps asked for and by step at every reading, so no
// playback test waits. atBlit runs after each blit with the number of blits
// made since the clock was installed (1 for the first).
struct MovieFakeClock {
    double now = 0.0;
    double step = 0.0;
    std::vector<double> sleeps;   // every sleep asked for, in order
    std::function<void(int blit)> atBlit;
    int blits = 0;
};
// Null puts the real clocks back.
void movieSetClockForTest(MovieFakeClock* clock);

double movieCPUtime();
// The wall clock's pacing sum: seconds + 60 minutes + 3600 hours + 86400 days.
double movieWallSeconds();
void movieSleep(double seconds);

// ---- figure checks and events ---------------------------------------------------------------

// Processes pending window events; an error raised while they ran is kept as
// the pending error (an older last error is left as it was).
void movieProcessEvents();
// The figure of handle with its native window, else raises the pending error
// (or "Figure destroyed during movie" when nothing was raised).
WindowRecord* movieCheckFigure(GObject* figure, double handle);
// Clears the pending error (at the start of a movie).
void movieClearPendingError();

// ---- blits --------------------------------------------------------------------------------

// The destination of a width x height frame whose lower-left corner is at the
// anchor (window pixels, y down).
struct MovieAnchor {
    long long x, y;
};
Rect movieDestination(MovieAnchor anchor, int width, int height);
// Blits with the window's clip lifted for the blit, and records it.
void movieBlitUnclipped(WindowRecord* window, const Rect& destination, const WinSysBitData* bitmap);

struct MovieBlitRecord {
    Rect destination;
    const WinSysBitData* bitmap;
};
const std::vector<MovieBlitRecord>& movieBlitsForTest();
void movieClearBlitsForTest();

// Bitmaps made and not yet freed by the players, and fixed colours they hold.
WinSysBitData* movieNewBitmap(WinSysBitData* made);   // counts; raises error 18 on null
void movieFreeBitmap(WindowRecord* window, WinSysBitData* bitmap);
int movieLiveBitmapsForTest();
extern int movieFixedColorsHeld;
int movieLiveFixedColorsForTest();

// The interrupt state of one movie call: off while it runs, restored at the
// end; a pending interrupt raises at each frame when it was on.
void movieRaisePendingInterrupt(bool interruptsWereOn);

// Puts the figure's Colormap back into its colour table and installs it.
void movieRestoreColormap(GObject* figure);

// Exports.
void pxMovieNew(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);
void pxMovieOld(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[]);
void movieNewCleanup(GObject* figure);
void movieOldCleanup(GObject* figure);
// A prepared new-form frame: its bitmap, the map from its colormap rows to
// palette entries, its size.
struct MovieNewFrame {
    WinSysBitData* bitmap = nullptr;
    uint8_t map[256] = {};
    int width = 0, height = 0;
};
// One new-form frame shown and paced: the frame's blit at the anchor, then the
// rest of the frame time slept, or events processed when nothing is left.
void movieBlitFrame(GObject* figure, double handle, bool interruptsWereOn, MovieAnchor anchor, double frameTime,
                    const MovieNewFrame& frame);
