// The display tests' own X client: a connection of its own to the X server the
// tests run on, through which they read what the screen shows and act on
// windows as a window manager or a user would. Nothing here goes through Qt.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

struct XRect {
    int left = 0, top = 0, width = 0, height = 0;   // top-down root pixels
};

class XProbe {
public:
    XProbe();                       // connects to $DISPLAY
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    bool connected() const { return connection_ != nullptr; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // The root's viewable children (top-level windows without a window manager).
    std::vector<xcb_window_t> topLevels();
    // Every child of the root, mapped or not.
    std::vector<xcb_window_t> children();
    // The first viewable top-level whose WM_NAME is this text (0 for none).
    xcb_window_t findByName(const std::string& name);
    std::string name(xcb_window_t window);
    // The window's inside (no border) in root pixels.
    XRect rect(xcb_window_t window);
    // The screen's pixel at a root point, as 0xRRGGBB (read from the server's
    // frame buffer through the root window).
    uint32_t pixel(int x, int y);
    // True when every pixel of a sample grid inside the rectangle (inset by
    // 2 pixels) is the colour.
    bool shows(const XRect& r, uint32_t rgb);

    // As a window manager would: resizes the window (top left kept).
    void resize(xcb_window_t window, int width, int height);
    // As a window manager's close button would: a WM_DELETE_WINDOW request.
    void requestClose(xcb_window_t window);
    // Waits until the server has handled every request of this connection.
    void sync();

private:
    xcb_atom_t atom(const char* name);
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int width_ = 0, height_ = 0;
};
