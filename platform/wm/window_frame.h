// The native figure window: a QMainWindow (wmFrame) whose central widget
// (wmCanvas) shows the record's surface image and turns input into
// WindowEvent records for the record's handlers. Private to platform/wm and
// platform/ws.
#pragma once

#include <QMainWindow>
#include <QWidget>

#include "platform/wm/window_record.h"

class wmCanvas;

class wmFrame : public QMainWindow {
public:
    explicit wmFrame(WindowRecord* record);
    ~wmFrame() override;
    // The record lets go of the frame (it is being destroyed or replaced).
    void detach() { record_ = nullptr; }
    WindowRecord* record() const { return record_; }
    wmCanvas* canvas() const { return canvas_; }
    // Pixels above the canvas inside the client area (menu bar, toolbars).
    int topExtra() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WindowRecord* record_;
    wmCanvas* canvas_;
};

class wmCanvas : public QWidget {
public:
    explicit wmCanvas(wmFrame* frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mouse(QMouseEvent* event, int type, bool doubleClick);
    wmFrame* frame_;
};

// Reallocates the record's surface to the size given, filled with the background.
void wmResizeSurface(WindowRecord* window, int width, int height);
// Hands an event to a handler of the record, counting the handler depth and
// keeping exceptions out of Qt's event delivery. Answers the close handler's
// result (false for the others).
bool wmDispatch(WindowRecord* window, int which, WindowEvent* event);
enum : int { wmH_EXPOSE, wmH_RESIZE, wmH_KEY, wmH_DOWN, wmH_MOTION, wmH_UP, wmH_CLOSE };
double wmEventClock();
// The key-name table code of a Qt key with its Qt modifiers; -1 for none.
int wmKeycodeOf(int key, int modifiers);
