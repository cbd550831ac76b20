// Immediate drawing into a window's surface (the erase modes): see
// platform/wm/drawing.h.
#include "platform/wm/bitmap.h"
#include "platform/wm/drawing.h"
#include "platform/wm/drawing_private.h"
#include "platform/wm/window.h"
#include "platform/wm/window_record.h"

// Switches a window to drawing straight on its surface between a begin and its matching end. Pairs
// may nest: the outermost begin saves the offscreen flag, and only the outermost end restores it
// and shows the whole surface.
void KIV_BeginAnimate(WindowRecord* window)
{
    if (wmRecordingForTest())
        wmRecordCall("KIV_BeginAnimate");
    if (!window)
        return;
    if (window->animateDepth++ == 0)
        window->animateSavedOffscreen = window->drawOffscreen;
    window->drawOffscreen = false;
}

void KIV_EndAnimate(WindowRecord* window)
{
    if (wmRecordingForTest())
        wmRecordCall("KIV_EndAnimate");
    // An end without a begin is ignored, so the depth stays at zero.
    if (!window || window->animateDepth <= 0)
        return;
    if (--window->animateDepth > 0)
        return;
    window->drawOffscreen = window->animateSavedOffscreen;
    if (!window->surface.isNull())
        wmShowDrawn(window, window->surface.rect());
}

void KIV_InstallPalette(WindowRecord* window)
{
    if (window && wm_GetVisualType(window) == 1)
        wm_InstallWindowColormap(window);
}
