/*
 * Each query sends one xcb request and blocks on its reply, so calls are slow but answer in order.
 * Window lookups run from the root's children through the viewable filter to the name match, and
 * colour checks run from a grid of points to one-pixel image reads. The constructor sets the
 * connection, root and screen size once. The other methods use the connection without testing it,
 * so a caller must see connected() answer true first.
 */
#include "xprobe.h"

#include <cstdlib>
#include <cstring>

namespace {

// Owns one xcb reply, which the library allocates with malloc and leaves to the caller to free. A
// failed request gives null, and free(nullptr) does nothing, so every return path is covered.
// Copying is deleted because two owners would free the same block.
template <typename T>
struct Reply {
    T* p;
    explicit Reply(T* reply) : p(reply) {}
    ~Reply() { std::free(p); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

} // namespace

XProbe::XProbe()
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect reports failure through an error connection rather than null, and that object
    // still has to be disconnected.
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The display string picks the screen: ":0.1" gives 1, so the iterator advances once. Running
    // out of screens leaves rem at 0.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    // Members are set only after both checks, so a non-null connection_ implies a valid root_.
    connection_ = c;
    root_ = it.data->root;
    width_ = it.data->width_in_pixels;
    height_ = it.data->height_in_pixels;
}

XProbe::~XProbe()
{
    if (connection_)
        xcb_disconnect(connection_);
}

xcb_atom_t XProbe::atom(const char* name)
{
    // The 0 is only_if_exists: an unknown name is interned, so XCB_ATOM_NONE comes back only when
    // the request fails.
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<xcb_window_t> XProbe::children()
{
    std::vector<xcb_window_t> all;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return all;
    const xcb_window_t* w = xcb_query_tree_children(tree.p);
    // The children lie inside the reply's own block, so they are copied out before it is freed.
    all.assign(w, w + xcb_query_tree_children_length(tree.p));
    return all;
}

std::vector<xcb_window_t> XProbe::topLevels()
{
    std::vector<xcb_window_t> shown;
    for (xcb_window_t w : children()) {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr));
        // A window destroyed since the tree query gives a null reply and is skipped.
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
            shown.push_back(w);
    }
    return shown;
}

std::string XProbe::name(xcb_window_t window)
{
    // The length counts 32-bit units, so at most 4096 bytes of the name are read.
    Reply<xcb_get_property_reply_t> p(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    // Format is 0 when the window has no such property, which also ends here.
    if (!p || p->format != 8)
        return "";
    const char* text = static_cast<const char*>(xcb_get_property_value(p.p));
    // The value has no terminating null, so its length must be passed.
    return std::string(text, static_cast<size_t>(xcb_get_property_value_length(p.p)));
}

xcb_window_t XProbe::findByName(const std::string& wanted)
{
    for (xcb_window_t w : topLevels())
        if (name(w) == wanted)
            return w;
    return 0;
}

XRect XProbe::rect(xcb_window_t window)
{
    XRect r;
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // Geometry positions are relative to the parent and include the border; translating the
    // window's own (0, 0) gives the inside corner on the root.
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!g || !t)
        return r;
    r.left = t->dst_x;
    r.top = t->dst_y;
    r.width = g->width;
    r.height = g->height;
    return r;
}

uint32_t XProbe::pixel(int x, int y)
{
    // Colours fill only the low 24 bits, so 0xffffffff cannot be mistaken for one.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0xffffffffu;
    Reply<xcb_get_image_reply_t> img(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      1, 1, ~0u),
        nullptr));
    if (!img || xcb_get_image_data_length(img.p) < 4)
        return 0xffffffffu;
    // 24-bit depth in 32-bit little-endian pixels: B, G, R, pad.
    const uint8_t* d = xcb_get_image_data(img.p);
    return (static_cast<uint32_t>(d[2]) << 16) | (static_cast<uint32_t>(d[1]) << 8) | d[0];
}

bool XProbe::shows(const XRect& r, uint32_t rgb)
{
    if (r.width <= 4 || r.height <= 4)
        return false;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            // Multiplying before dividing makes the last sample land exactly on left + width - 3:
            // with left 0 and width 105, x is 2, 27, 52, 77, 102. At width 5 all five samples
            // coincide.
            int x = r.left + 2 + (r.width - 5) * i / 4;
            int y = r.top + 2 + (r.height - 5) * j / 4;
            if (pixel(x, y) != rgb)
                return false;
        }
    return true;
}

void XProbe::resize(xcb_window_t window, int width, int height)
{
    // Values must follow the order of the mask bits, width before height.
    const uint32_t size[2] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    sync();
}

void XProbe::requestClose(xcb_window_t window)
{
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask sends the event to the client that created the window, whatever it has
    // selected.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    sync();
}

void XProbe::sync()
{
    // The server handles a connection's requests in order, so this reply proves the earlier ones
    // are done. It does not show that another client has reacted to them.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}
