// The axes' label slots: creation on first use, replacement from a handle,
// and the bookkeeping that makes a text a label (hidden handle, the release
// on destruction or re-parenting, the saved-code line).
#include "axes/axes_labels.h"

#include <cstdio>

#include "axes/axes.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxlisteners.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objhold.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "plot/text.h"

namespace {

const char* const kSlotNames[4] = {"XLabel", "YLabel", "ZLabel", "Title"};

LabelTitleListener* gListener = nullptr;   // one for the process, never freed

LabelTitleListener* listener()
{
    if (!gListener)
        gListener = new LabelTitleListener();
    return gListener;
}

// Null means there is no live interface to listen on; makeLabel and releaseLabel then skip the
// listener step.
OXPropInfo* parentInfo(GObject* text)
{
    OXInterface* iface = text ? text->oxi : nullptr;
    return iface && !oxiIsDestroyed(iface) ? iface->getProperty("Parent") : nullptr;
}

AxisRenderData* renderData(GObject* axes)
{
    AxesData* d = axesData(axes);
    return d ? d->renderData : nullptr;
}

// The parent axes of a text when the text sits in one of its slots.
GObject* labelOwner(GObject* text, int* slot)
{
    // The slot is found through the text's current parent, so this works only while the text is
    // still a child of the axes that holds it. Without a match *slot is left untouched.
    GObject* axes = text ? goParentObject(text) : nullptr;
    AxesData* d = axes ? axesData(axes) : nullptr;
    if (!d)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        if (d->labels[i] == text) {
            *slot = i;
            return axes;
        }
    return nullptr;
}

void releaseLabel(GObject* text);

void destroyCallback(GObject* text) { releaseLabel(text); }

// For variable h1 and slot 3 the line is set(get(h1,'Parent'),'Title',h1); and a text that sits in
// no slot writes nothing.
void writeCallback(GObject* text, const char* variable, FILE* file)
{
    int slot = -1;
    if (!file || !variable || !labelOwner(text, &slot))
        return;
    std::fprintf(file, "set(get(%s,'Parent'),'%s',%s);\n", variable, kSlotNames[slot], variable);
}

// Each setting made here is undone in releaseLabel, so the two must change together. The slot
// itself is filled separately, by storeLabel.
void makeLabel(GObject* text)
{
    sgo_HandleVisibility(text, 2);
    sgo_DestroyCallback(text, destroyCallback);
    sgo_WriteCallback(text, writeCallback);
    if (OXPropInfo* info = parentInfo(text))
        text->oxi->addListener(listener(), info, &propertyPreSetEvent);
}

// When the text is a label of its parent axes: the slot cleared and the text
// an ordinary text again.
void releaseLabel(GObject* text)
{
    int slot = -1;
    // A text in no slot ends here, so releasing an ordinary text, or the same label twice, does
    // nothing.
    GObject* axes = labelOwner(text, &slot);
    if (!axes)
        return;
    axesData(axes)->labels[slot] = nullptr;
    sgo_HandleVisibility(text, 0);
    sgo_DestroyCallback(text, nullptr);
    sgo_WriteCallback(text, nullptr);
    if (OXPropInfo* info = parentInfo(text))
        text->oxi->removeListener(gListener, info, &propertyPreSetEvent);
}

GObject* axesAsParent(void* axes) { return static_cast<GObject*>(axes); }

// Puts a text into slot i with a fresh auto-state.
void storeLabel(GObject* axes, int i, GObject* text)
{
    // A null text empties the slot. Clearing the state makes the next axes_label_apply_* calls set
    // their values without looking for user changes.
    axesData(axes)->labels[i] = text;
    if (AxisRenderData* data = renderData(axes))
        axes_label_clear_state(data, i);
}

GObject* createLabel(GObject* axes, int i)
{
    GObject* text = static_cast<GObject*>(text_Create());
    // The hold covers the setup: an exception deletes the half-made text and is passed on, and
    // after the CreateFcn the hold tells whether the text still exists.
    ObjectHold hold(text);
    try {
        goSetCreationPairs(&text, 1, 0, nullptr, axesAsParent, axes, nullptr, nullptr);
        set_text_String_cstr(text, nullptr);
        sgo_clipping(text, false);
        set_text_HorizontalAlignment(text, 1);
        text_RefreshHeightReference(text);
        // The slot is still empty while the CreateFcn runs, so if the text is destroyed there,
        // releaseLabel finds no owner and returns.
        makeLabel(text);
        goCallCreateFcn(text);
    } catch (...) {
        hold.deleteQuietly();
        throw;
    }
    // The CreateFcn may have deleted it, or moved it elsewhere.
    if (!hold.object() || goParentObject(text) != axes)
        return nullptr;
    AxesData* d = axesData(axes);
    // The CreateFcn may have led to this slot being filled already; the label found there is kept
    // and returned.
    if (d->labels[i])
        return d->labels[i];
    storeLabel(axes, i, text);
    axesMarkStale(axes);
    if (AxisRenderData* data = renderData(axes)) {
        // Only slots 0 to 2 have an axis colour; the title, slot 3, takes none.
        if (i < 3)
            axes_label_apply_color(data, i, d->axisColor[i]);
        axes_label_apply_visible(data, i, ggo_visible(axes) ? 1 : 0);
    }
    return d->labels[i];
}

} // namespace

bool LabelTitleListener::eventFired(OXEvent* event)
{
    if (!event || event->getEventKind() != oxEVENT_PROPERTY_PRE_SET)
        return true;
    OXInterface* source = event->getSourceInterface();
    // The release has to happen before Parent changes: labelOwner goes through the current parent,
    // and after the move it would look in the new parent and leave the old slot pointing at the
    // text.
    if (source && !oxiIsDestroyed(source))
        releaseLabel(oxiGetObject(source));
    return true;
}

OXListener* axes_label_title_listener() { return gListener; }

GObject* get_axis_label(GObject* axes, int label)
{
    AxesData* d = label >= 0 && label < 4 ? axesData(axes) : nullptr;
    return d ? d->labels[label] : nullptr;
}

GObject* axes_label_access(GObject* axes, int label)
{
    if (label < 0 || label > 3 || !axesData(axes))
        return nullptr;
    if (!get_axis_label(axes, label))
        createLabel(axes, label);
    // The slot is read after the transform instead of keeping createLabel's result, so the caller
    // gets what the slot holds at the end, or null if no label could be made.
    axesTransformFirst(axes);
    return get_axis_label(axes, label);
}

void axes_create_labels(GObject* axes)
{
    if (!axesData(axes))
        return;
    for (int i = 0; i < 4; ++i)
        if (!get_axis_label(axes, i))
            createLabel(axes, i);
}

void axes_set_label(GObject* axes, int label, GObject* text, const char* propertyName)
{
    AxesData* d = label >= 0 && label < 4 ? axesData(axes) : nullptr;
    if (!d)
        return;
    GObject* previous = d->labels[label];
    if (text == previous)
        return;
    if (text) {
        if (!goIsA(text, TEXT_object) || goParentObject(text) != axes)
            nxErrMsgTxt("%s must be an existing text child of axes", propertyName ? propertyName : "Label");
        // The text may already sit in another slot of these axes. Making the title the XLabel
        // empties slot 3 first; otherwise one text would fill two slots and labelOwner would find
        // only the first.
        releaseLabel(text);
        makeLabel(text);
    }
    previous = d->labels[label];
    if (previous) {
        // Releasing before deleting clears the slot and removes the destroy callback, so the
        // deletion does not come back into releaseLabel.
        releaseLabel(previous);
        oxdDeleteObject(previous);
    }
    // The data is fetched again because it may be gone once the old label has been deleted.
    d = axesData(axes);
    if (!d)
        return;
    storeLabel(axes, label, text);
    axesMarkStale(axes);
}

void axes_labels_set_visible(GObject* axes, int on)
{
    AxisRenderData* data = renderData(axes);
    if (!data)
        return;
    for (int i = 0; i < 4; ++i)
        if (get_axis_label(axes, i))
            axes_label_apply_visible(data, i, on ? 1 : 0);
}

void axes_label_set_color(GObject* axes, int label, ColorPtr color)
{
    AxisRenderData* data = renderData(axes);
    if (data && label >= 0 && label < 3 && get_axis_label(axes, label))
        axes_label_apply_color(data, label, color);
}

int axes_label_index(GObject* axes, GObject* child)
{
    // Null has to be turned away first, since it would match an empty slot and return that slot's
    // index.
    if (!child)
        return -1;
    for (int i = 0; i < 4; ++i)
        if (get_axis_label(axes, i) == child)
            return i;
    return -1;
}

void set_axis_label_of_parent(GObject* axes, int index, GObject* label)
{
    // Unsuitable arguments are dropped silently here, before axes_set_label could report them as
    // an error.
    if (!label || index < 0 || index > 3 || !axesData(axes) || goParentObject(label) != axes ||
        !goIsA(label, TEXT_object))
        return;
    axes_set_label(axes, index, label, kSlotNames[index]);
}
