// The drawing counters of the window-system library (platform/ws.h): plain
// numbers that the redraw and the axes keep and tests read.
#include <climits>

#include "platform/wm/drawing.h"   // the recording of calls
#include "platform/ws.h"

namespace {
int gCurrentAxis = 0;
int gAxisTotal = 0;
int gRenderTotal = -1;
int gRenderIncrements = 0;
} // namespace

void ws_SetCurrentAxis(int n)
{
    gCurrentAxis = n;
    wmRecordCall("ws_SetCurrentAxis %d", n);
}

void KIV_SetAxisTotal(int n)
{
    gAxisTotal = n;
    wmRecordCall("KIV_SetAxisTotal %d", n);
}

void KIV_IncAxisTotal()
{
    if (gAxisTotal < INT_MAX)
        ++gAxisTotal;
    wmRecordCall("KIV_IncAxisTotal");
}

void KIV_SetRenderTotal(int total, int flag)
{
    gRenderTotal = total;
    gRenderIncrements = 0;
    wmRecordCall("KIV_SetRenderTotal %d %d", total, flag);
}

void KIV_SetRenderIncrement()
{
    if (gRenderIncrements < INT_MAX)
        ++gRenderIncrements;
    wmRecordCall("KIV_SetRenderIncrement");
}

int wsCurrentAxisForTest() { return gCurrentAxis; }
int wsAxisTotalForTest() { return gAxisTotal; }
int wsRenderTotalForTest() { return gRenderTotal; }
int wsRenderIncrementsForTest() { return gRenderIncrements; }
