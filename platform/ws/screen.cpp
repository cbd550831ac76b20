// Screen metrics, pointer and event processing on Qt.
#include "platform/ws.h"

#include <algorithm>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Zero here and in the two doubles below means not set, so the getters fall back to Qt's primary
// screen.
int gWidth = 0, gHeight = 0;
double gPpi = 0.0;
double gPixelsPerPoint = 0.0;
wsCommitHook gCommit = nullptr;   // the commit hook (events.cpp runs it)

QScreen* primary()
{
    wmEnsureApplication();
    return QGuiApplication::primaryScreen();
}

} // namespace

int ws_ScreenWidth()
{
    if (gWidth > 0)
        return gWidth;
    QScreen* s = primary();
    return s ? s->geometry().width() : 800;
}

int ws_ScreenHeight()
{
    if (gHeight > 0)
        return gHeight;
    QScreen* s = primary();
    return s ? s->geometry().height() : 800;
}

double ws_DefaultScreenPixelsPerInch()
{
    if (gPpi > 0.0)
        return gPpi;
    QScreen* s = primary();
    return s ? s->logicalDotsPerInch() : 96.0;
}

void ws_SetScreenPixelsPerPoint(double pixelsPerPoint)
{
    // Zero, negative and NaN values are ignored, so a ratio once set can be replaced but not
    // cleared here.
    if (pixelsPerPoint > 0.0)
        gPixelsPerPoint = pixelsPerPoint;
}

double ws_GetScreenPixelsPerPoint()
{
    // A ratio that was set wins over the resolution; otherwise 72 points to the inch turn 96
    // pixels per inch into about 1.33.
    return gPixelsPerPoint > 0.0 ? gPixelsPerPoint : ws_DefaultScreenPixelsPerInch() / 72.0;
}

// Row is the global y and column the global x, counted from the top down; either output may be
// null.
void ws_FindPointer(WindowRecord*, int* row, int* column)
{
    wmEnsureApplication();
    QPoint p = QCursor::pos();
    if (row)
        *row = p.y();
    if (column)
        *column = p.x();
}

void ws_WarpPointer(int column, int row)
{
    wmEnsureApplication();
    // Far off any screen is as far as the pointer goes: Qt's point arithmetic
    // must not overflow.
    constexpr int kLimit = 1 << 24;
    QCursor::setPos(std::clamp(column, -kLimit, kLimit), std::clamp(row, -kLimit, kLimit));
}

WindowRecord* ws_FindWindow()
{
    // Does not create the application as its neighbours do: without one the answer is simply null.
    if (!QCoreApplication::instance())
        return nullptr;
    QPoint p = QCursor::pos();
    return wmWindowAtScreenPoint(p.y(), p.x());
}

void* ws_GetRootWindowData() { return nullptr; }

void wsSetScreenSizeForTest(int width, int height)
{
    // Each dimension is overridden separately, and zero or less returns it to the real screen's.
    gWidth = width > 0 ? width : 0;
    gHeight = height > 0 ? height : 0;
}

void wsSetScreenPixelsPerInchForTest(double pixelsPerInch)
{
    gPpi = pixelsPerInch > 0.0 ? pixelsPerInch : 0.0;
}

// Hands back the previous hook so that a caller can restore it later; null uninstalls, and the
// event pump then skips the commit step.
wsCommitHook ws_SetCommitHook(wsCommitHook hook)
{
    wsCommitHook old = gCommit;
    gCommit = hook;
    return old;
}

wsCommitHook wsCommitHookInstalled() { return gCommit; }
