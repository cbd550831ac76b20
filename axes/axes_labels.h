// The axes' four label texts (XLabel, YLabel, ZLabel, Title: slots 0 to 3):
// the slots, creation on first use, replacement through the properties, the
// bookkeeping that ties a text to its slot (axes_labels.cpp), and the
// auto-states through which the axes places them (axes_labels_place.cpp).
// The slot calls the axes' property code uses (axes_label_access,
// axes_set_label, ...) are declared in objects/forward_calls.h.
#pragma once

#include "objects/gobject.h"
#include "platform/wm/color.h"

class OXListener;
struct AxisRenderData;

// The label in slot i, or null (no creation).
GObject* get_axis_label(GObject* axes, int label);

// The one listener of the process on the pre-set event of a label's "Parent"
// (null until the first label was made).
OXListener* axes_label_title_listener();

// Forgets what the axes last applied to label i.
void axes_label_clear_state(AxisRenderData* data, int label);

// The auto-state rule: each sets the value unless the user changed the one
// the axes applied last.
void axes_label_apply_visible(AxisRenderData* data, int label, int visible);
void axes_label_apply_rotation(AxisRenderData* data, int label, int degrees);
void axes_label_apply_color(AxisRenderData* data, int label, ColorPtr color);
void axes_label_apply_halign(AxisRenderData* data, int label, int code);
void axes_label_apply_valign(AxisRenderData* data, int label, int code);
// Position in pixels from the plot box's lower-left corner.
void axes_label_apply_position(AxisRenderData* data, int label, const double pixels[3]);
