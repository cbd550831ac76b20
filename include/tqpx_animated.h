// Erase-mode objects drawn in place, without a full redraw of the figure
// (figure/animated.cpp).
#pragma once

struct GObject;
struct wsRegion;

// Draws one object inside the animation bracket: its axes' clip (the plot box
// when it clips; combined with the window's clip unless isolated), its
// handles refreshed afterwards. Nothing without a parent axes, figure or
// window.
void renderAnimatedOne(GObject* object, int isolated);
// renderAnimatedOne, isolated: the erase and draw paths of a property set.
void renderAnimatedObject(GObject* object);
// The walk after a redraw (mode 0: painters, the "xor" objects; mode 1: after
// the Z-buffer blit, every object whose EraseMode is not normal); other
// objects have their selection handles refreshed. Menus, context menus and
// toolbars are never visited. Answers 0.
int renderAnimatedKids(GObject* object, int mode, wsRegion* clip);
// Draws the object's selection handles (visible objects with a set only);
// with add, their rectangle joins the figure's update region and the drawing
// is clipped to it. The object's bounds then cover the handles; its plain
// bounds stay.
void renderAnimatedRefreshHandles(GObject* object, int add);
