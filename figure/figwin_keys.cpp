// The key-down handler of a figure window: the key record, the lead byte of a
// double-byte character, KeyPressFcn with the key store as its pre-function,
// and HelpFcn for the keys "f1" and "help".
#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/figwin_events.h"
#include "include/tqpx_handles.h"
#include "objects/callback_executor.h"
#include "platform/ut.h"
#include "platform/wm/callback.h"

namespace {

constexpr int kKeyF1 = 37;
constexpr int kKeyHelp = 103;

// A lead byte starts a double-byte character unless one is already open: the
// byte that completes a character may itself lie in the lead range.
bool startsCharacter(const FigureData* d, uint8_t byte)
{
    return !d->pendingLeadByte && utIsMultiByteLead(byte);
}

} // namespace

FigwinKeyRecord* figwinNewKeyRecord(const WindowEvent* event)
{
    auto* r = static_cast<FigwinKeyRecord*>(utCalloc(1, sizeof(FigwinKeyRecord)));
    if (!r)
        nxErrMsg(18);
    r->character = get_event_char(event);
    r->modifiers = get_event_modifier_keys(event);
    r->keycode = get_event_keycode(event);
    return r;
}

void figwinStoreKey(GObject* figure, void* data)
{
    const auto* r = static_cast<const FigwinKeyRecord*>(data);
    FigureData* d = figureData(figure);
    if (!d || !r)
        return;
    int character;
    if (startsCharacter(d, r->character)) {
        d->pendingLeadByte = 1;
        character = r->character * 256;
    } else if (d->pendingLeadByte) {
        character = (d->currentCharacter & 0xFF00) | r->character;
        d->pendingLeadByte = 0;
    } else {
        character = r->character;
    }
    sf_CurrentKeyFields(figure, character, r->keycode, r->modifiers);
}

void figwinKeyDown(WindowRecord* window, WindowEvent* event)
{
    GObject* figure = win_to_figure(window);
    FigureData* d = figureData(figure);
    if (!d)
        return;
    FigwinKeyRecord* record = figwinNewKeyRecord(event);
    if (startsCharacter(d, record->character)) {
        figwinStoreKey(figure, record);   // no callback for the first byte
        utFree(record);
        return;
    }
    const int keycode = record->keycode;
    const double handle = figure->header.handle;
    goCallCallback(figure, d->keyPressFcn, "KeyPressFcn", figwinStoreKey, record, nullptr);
    if (keycode != kKeyF1 && keycode != kKeyHelp)
        return;
    if (handle2pointer(handle) != figure)
        return;   // KeyPressFcn deleted the figure
    goCallCallback(figure, figureData(figure)->helpFcn, "HelpFcn", nullptr, nullptr, nullptr);
}
