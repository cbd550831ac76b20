// In-place editing of a text: the Editing property (setter and getter), the
// info and finish calls the window system's edit box makes, and finishing a
// running edit when the text goes away. The box itself is the window-system
// library's (platform/ws/textedit.cpp); it knows the text by its handle.
#include <cstring>

#include "figure/displaymgr.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_text.h"
#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/text.h"
#include "platform/ws.h"
#include "plot/text.h"

namespace {

// Turns a handle back into a text, or null if it no longer names one. The code below keeps handles
// and calls this again after each step that can run callbacks, because a saved pointer may be
// stale by then.
GObject* liveText(double handle)
{
    GObject* o = handle2pointer(handle);
    return textData(o) ? o : nullptr;
}

bool infoByHandle(double handle, wsTextEditInfo* info)
{
    GObject* o = liveText(handle);
    if (!o || !info)
        return false;
    TextEditInfoFcn(o, info);
    return true;
}

void finishByHandle(double handle, const char* string)
{
    if (GObject* o = liveText(handle))
        TextEditFinishFcn(o, string);
}

// The window's running edit when it belongs to this text, else null.
void* ownEdit(GObject* o, WindowRecord* w)
{
    void* edit = w ? wm_GetCurrentEdit(w) : nullptr;
    return edit && ws_TextEditHandle(edit) == o->header.handle ? edit : nullptr;
}

// Both redraw flags set for a stretch, restored afterwards.
struct RedrawFlagsOn {
    // These initialisers run before the constructor's body, so they capture the flags as they
    // were; the destructor puts them back even when an exception passes through.
    bool erase = goEraseNowIsOn();
    bool draw = goDrawNowIsOn();
    RedrawFlagsOn()
    {
        goSetEraseNow(true);
        goSetDrawNow(true);
    }
    ~RedrawFlagsOn()
    {
        goSetEraseNow(erase);
        goSetDrawNow(draw);
    }
};

} // namespace

void textInstallEditCalls() { ws_SetTextEditCallbacks(infoByHandle, finishByHandle); }

int get_text_Editing(GObject* o)
{
    const TextClassData* d = textData(o);
    return d && (d->editing || d->editPending) ? 1 : 0;
}

void set_text_Editing(GObject* o, int on)
{
    TextClassData* d = textData(o);
    if (!d)
        return;
    on = on ? 1 : 0;
    // An equal value is normally ignored, but a pending start lets the call go on. Switching on
    // without a window leaves both editing and pending set, and a second call to switch on, once a
    // window exists, then opens the box.
    if (!d->editPending && on == d->editing)
        return;
    GObject* figure = textFigure(o);
    WindowRecord* w = figure ? gf_window(figure) : nullptr;
    if (!figure || !w) {
        d->editing = on;
        if (on)
            d->editPending = 1;
        return;
    }
    if (!on) {
        // The flags are cleared before the box is finished, so Editing already reads off if the
        // finish call comes back through finishByHandle.
        d->editPending = 0;
        d->editing = 0;
        if (void* edit = ownEdit(o, w))
            ws_FinishTextEdit(edit);
        return;
    }
    if (ownEdit(o, w))
        return;
    // Finishing another text's edit and processing events can delete this text or its figure, so
    // only the handles are kept across both, and the pointers are looked up again afterwards.
    const double handle = o->header.handle;
    const double figureHandle = figure->header.handle;
    if (void* running = wm_GetCurrentEdit(w))
        ws_FinishTextEdit(running);
    ws_ProcessPendingEvents(-1);
    o = liveText(handle);
    if (!o)
        return;
    d = textData(o);
    figure = handle2pointer(figureHandle);
    // If the figure has gone in the meantime, w is null: the state is still updated but no box is
    // started.
    w = figure ? gf_window(figure) : nullptr;
    {
        // The inner block limits the raised flags to the invalidation; they are restored before
        // the text is marked dirty.
        RedrawFlagsOn flags;
        GO_InvalObject(o);
    }
    d->editing = 1;
    d->editPending = 0;
    GO_MarkDirty(o, 1);
    if (w)
        ws_StartTextEdit(handle, gf_CallbackDownEvent(figure), gf_CallbackUpEvent(figure));
}

void text_FinishOwnEdit(GObject* o)
{
    if (!textData(o))
        return;
    // Goes through ownEdit, so deleting one text does not end an edit running on another text in
    // the same window.
    if (void* edit = ownEdit(o, textWindowOf(o)))
        ws_FinishTextEdit(edit);
}

void TextEditInfoFcn(GObject* o, wsTextEditInfo* info)
{
    TextClassData* d = textData(o);
    if (!d || !info)
        return;
    WindowRecord* w = textWindowOf(o);
    info->window = w;
    // The string is an allocated buffer in both cases, including the one-byte empty string made
    // when there is nothing to copy, so it can be released in one way, as the catch block below
    // does.
    info->string = d->string ? NStrings_to_string(d->string) : nullptr;
    if (!info->string) {
        info->string = static_cast<char*>(utMallocWithCheck(1));
        info->string[0] = '\0';
    }
    info->font = uiGetDeviceFont(d->font, w);
    info->color = d->color;
    GObject* axes = textAxes(o);
    // An axes without a background colour lets the figure's show through, hence the second lookup.
    ColorPtr background = axes ? GO_BackgroundColor(axes) : nullptr;
    if (!background)
        background = GO_BackgroundColor(textFigure(o));
    info->background = background;
    info->horizontalAlignment = d->horizontalAlignment;
    info->verticalAlignment = d->verticalAlignment;
    info->bounds = Rect{0, 0, 0, 0};
    try {
        text_ComputeBounds(o, info->string, &info->bounds);
    } catch (...) {
        utFree(info->string);
        info->string = nullptr;
        throw;
    }
}

void TextEditFinishFcn(GObject* o, const char* string)
{
    TextClassData* d = textData(o);
    if (!d)
        return;
    const double handle = o->header.handle;
    RedrawFlagsOn flags;
    // With a null string, or on a text that is being deleted, the edit ends without a store and
    // without property events.
    if (string && !oxdIsObjectBeingDeleted(o)) {
        NStrings* list = string_to_NStrings(string);
        // The edited text keeps the kind of the String it replaces; a text that had none gets a
        // character matrix.
        list->kind = d->string ? d->string->kind : nsCHAR_MATRIX;
        try {
            // An unchanged string sends no events and is not stored again, so the TeX-failed flag
            // also stays as it was.
            if (!d->string || !NStrings_equal(d->string, list)) {
                OXInterface* iface = o->oxi;
                OXPropInfo* info = (iface && !oxiIsDestroyed(iface)) ? iface->getProperty("String") : nullptr;
                if (info)
                    oxiSendPropertyPreSetEvent(iface, info, list, 0);
                // A listener to the pre-set event may delete the text. Comparing the live pointer
                // for the saved handle with o detects that before o is used again.
                if (liveText(handle) == o) {
                    text_StoreString(o, list);
                    if (info && !oxiIsDestroyed(iface))
                        oxiSendPropertyPostSetEvent(iface, info, list, 0);
                }
            }
        } catch (...) {
            free_NStrings(list);
            throw;
        }
        free_NStrings(list);
    }
    // Checked once more because post-set listeners can delete the text too. The redraw flags are
    // still raised here, so they apply to this marking.
    if (liveText(handle) == o) {
        textData(o)->editing = 0;
        GO_MarkDirty(o, 1);
    }
}
