// Context menus popped up at a screen point. The native menu comes with the
// menus module; until then each call is recorded (for tests) and nothing is
// shown.
#include <vector>

#include "platform/ws.h"

namespace {

std::vector<wsContextMenuCall>& calls()
{
    static auto* recorded = new std::vector<wsContextMenuCall>();
    return *recorded;
}

} // namespace

void ws_ShowContextMenu(GObject* menu, int h, int v) { calls().push_back(wsContextMenuCall{menu, h, v}); }

int wsContextMenuCallCountForTest() { return static_cast<int>(calls().size()); }

wsContextMenuCall wsContextMenuCallForTest(int index)
{
    if (index < 0 || index >= wsContextMenuCallCountForTest())
        return wsContextMenuCall{nullptr, 0, 0};
    return calls()[static_cast<size_t>(index)];
}

void wsClearContextMenuCallsForTest() { calls().clear(); }
