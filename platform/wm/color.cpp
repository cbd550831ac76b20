// Colour objects of the drawing library: allocation, reference counting and
// component access (see platform/wm/color.h for the contract).
#include "platform/wm/color.h"

#include <atomic>
#include <new>

#include "platform/nx.h"

// Colours are plain heap objects with a hand-kept reference count. Every new object comes from
// newColor with a count of 1; retain_ColorPtr raises the count, and destroy_ColorPtr lowers it and
// deletes at zero. The accessors check for null themselves, so callers may pass a null colour
// straight through. A separate atomic counter follows how many objects exist, for tests.
struct ColorObject {
    double rgb[3];     // red, green, blue, in [0, 1]
    bool gotten;       // allocated as a fixed colour of a window
    long references;   // >= 1 while alive
};

static std::atomic<long> liveColors{0};

static ColorPtr newColor(double r, double g, double b)
{
    auto* color = new (std::nothrow) ColorObject{{r, g, b}, false, 1};
    if (!color)
        nxErrMsg(18);
    // Paired with the decrement beside the delete in destroy_ColorPtr; a new path that creates or
    // frees colours has to keep both in step.
    ++liveColors;
    return color;
}

ColorPtr create_ColorPtr() { return newColor(0.0, 0.0, 0.0); }

ColorPtr copy_ColorPtr(ColorPtr color)
{
    if (!color)
        return nullptr;
    return newColor(color->rgb[0], color->rgb[1], color->rgb[2]);
}

ColorPtr retain_ColorPtr(ColorPtr color)
{
    if (color)
        ++color->references;
    return color;
}

void destroy_ColorPtr(ColorPtr color)
{
    if (!color)
        return;
    // After create and one retain the count is 2: the first destroy leaves 1 and returns, the
    // second reaches 0 and frees.
    if (--color->references > 0)
        return;
    delete color;
    --liveColors;
}

void set_ColorPtr_red(ColorPtr color, double value)
{
    if (color)
        color->rgb[0] = value;
}

void set_ColorPtr_green(ColorPtr color, double value)
{
    if (color)
        color->rgb[1] = value;
}

void set_ColorPtr_blue(ColorPtr color, double value)
{
    if (color)
        color->rgb[2] = value;
}

void set_ColorPtr_rgb(ColorPtr color, double red, double green, double blue)
{
    if (!color)
        return;
    color->rgb[0] = red;
    color->rgb[1] = green;
    color->rgb[2] = blue;
}

double get_ColorPtr_red(ColorPtr color) { return color ? color->rgb[0] : 0.0; }
double get_ColorPtr_green(ColorPtr color) { return color ? color->rgb[1] : 0.0; }
double get_ColorPtr_blue(ColorPtr color) { return color ? color->rgb[2] : 0.0; }
// Points into the object itself: it shows later component changes and dangles once the last
// reference is given back.
const double* get_ColorPtr_rgb(ColorPtr color) { return color ? color->rgb : nullptr; }

bool get_ColorPtr_gotten(ColorPtr color) { return color && color->gotten; }

void set_ColorPtr_gotten(ColorPtr color, bool gotten)
{
    if (color)
        color->gotten = gotten;
}

bool suIsSameColor(ColorPtr a, ColorPtr b)
{
    if (!a || !b)
        return a == b;
    // A NaN component equals nothing, so a colour holding one does not match even itself.
    return a->rgb[0] == b->rgb[0] && a->rgb[1] == b->rgb[1] && a->rgb[2] == b->rgb[2];
}

long wm_ColorPtrLiveCountForTest() { return liveColors.load(); }
long wm_ColorPtrReferenceCount(ColorPtr color) { return color ? color->references : 0; }
