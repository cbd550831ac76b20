// Colour tables of figure windows (ColortablePtr): colormap, dithermap, the
// MinColormap and ShareColors settings and the fixed colours, and their
// installation in a window. The display is true colour: installing a colormap
// only records that it is installed.
#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "platform/wm/bitmap.h"
#include "platform/wm/window_record.h"

struct ColortableObject {
    std::vector<double> colormap;    // 3n, R..., G..., B...
    std::vector<double> dithermap;   // 3n
    int minColormap = 64;
    bool shareColors = true;
    std::vector<ColorPtr> fixed;     // one reference each, gotten
    bool colormapInstalled = false;
    bool dithermapInUse = false;
};

ColortablePtr create_ColortablePtr()
{
    auto* t = new (std::nothrow) ColortableObject;
    if (!t)
        nxErrMsg(18);
    return t;
}

void destroy_ColortablePtr(ColortablePtr table)
{
    if (!table)
        return;
    for (ColorPtr c : table->fixed) {
        set_ColorPtr_gotten(c, false);
        destroy_ColorPtr(c);
    }
    delete table;
}

int get_ColortablePtr_colormap_length(ColortablePtr t) { return t ? static_cast<int>(t->colormap.size() / 3) : 0; }
const double* get_ColortablePtr_colormap_data(ColortablePtr t)
{
    return t && !t->colormap.empty() ? t->colormap.data() : nullptr;
}

void set_ColortablePtr_colormap_data(ColortablePtr t, const double* data, int n)
{
    if (!t)
        return;
    t->colormap.assign(data && n > 0 ? data : nullptr, data && n > 0 ? data + 3 * static_cast<size_t>(n) : nullptr);
    t->colormapInstalled = false;
}

int get_ColortablePtr_dithermap_length(ColortablePtr t) { return t ? static_cast<int>(t->dithermap.size() / 3) : 0; }
const double* get_ColortablePtr_dithermap_data(ColortablePtr t)
{
    return t && !t->dithermap.empty() ? t->dithermap.data() : nullptr;
}

void set_ColortablePtr_dithermap_data(ColortablePtr t, const double* data, int n)
{
    if (t)
        t->dithermap.assign(data && n > 0 ? data : nullptr, data && n > 0 ? data + 3 * static_cast<size_t>(n) : nullptr);
}

void set_ColortablePtr_min_colormap_length(ColortablePtr t, int n) { if (t) t->minColormap = std::max(0, n); }
int get_ColortablePtr_min_colormap_length(ColortablePtr t) { return t ? t->minColormap : 0; }
bool get_ColortablePtr_share_colors(ColortablePtr t) { return t && t->shareColors; }
void set_ColortablePtr_share_colors(ColortablePtr t, bool on) { if (t) t->shareColors = on; }
int get_ColortablePtr_fixed_length(ColortablePtr t) { return t ? static_cast<int>(t->fixed.size()) : 0; }

void get_ColortablePtr_fixed_data(ColortablePtr t, double* out)
{
    if (!t || !out)
        return;
    const size_t n = t->fixed.size();
    for (size_t i = 0; i < n; ++i) {
        out[i] = get_ColorPtr_red(t->fixed[i]);
        out[n + i] = get_ColorPtr_green(t->fixed[i]);
        out[2 * n + i] = get_ColorPtr_blue(t->fixed[i]);
    }
}

bool get_ColortablePtr_colormap_installed(ColortablePtr t) { return t && t->colormapInstalled; }
bool get_ColortablePtr_dithermap_in_use(ColortablePtr t) { return t && t->dithermapInUse; }

void wm_InstallColortable(WindowRecord* window, ColortablePtr table) { if (window) window->colortable = table; }
ColortablePtr wm_GetColortable(const WindowRecord* window) { return window ? window->colortable : nullptr; }

void wm_InstallWindowColormap(WindowRecord* window)
{
    if (window && window->colortable)
        window->colortable->colormapInstalled = true;
}

void wm_InstallWindowDithermap(WindowRecord*, ColortablePtr table, bool on)
{
    if (table)
        table->dithermapInUse = on;
}

void wm_AllocateFixedColors(WindowRecord* window, ColorPtr* colors, int count)
{
    ColortablePtr t = window ? window->colortable : nullptr;
    if (!t || !colors)
        return;
    for (int i = 0; i < count; ++i) {
        ColorPtr c = colors[i];
        if (!c || get_ColorPtr_gotten(c))
            continue;
        t->fixed.push_back(retain_ColorPtr(c));
        set_ColorPtr_gotten(c, true);
    }
}

void wm_DeallocateFixedColors(WindowRecord* window, ColorPtr* colors, int count)
{
    ColortablePtr t = window ? window->colortable : nullptr;
    if (!t || !colors)
        return;
    for (int i = 0; i < count; ++i) {
        ColorPtr c = colors[i];
        auto it = c ? std::find(t->fixed.begin(), t->fixed.end(), c) : t->fixed.end();
        if (it == t->fixed.end())
            continue;
        t->fixed.erase(it);
        set_ColorPtr_gotten(c, false);
        destroy_ColorPtr(c);
    }
}

// ---- the table's layout and fixed-colour indices (platform/wm/bitmap.h) ----------------------

namespace {

// The display's system colours: the first entries of every table.
constexpr double kSystemColors[][3] = {
    {0, 0, 0},       {0.5, 0, 0},   {0, 0.5, 0},   {0.5, 0.5, 0}, {0, 0, 0.5}, {0.5, 0, 0.5},
    {0, 0.5, 0.5},   {0.75, 0.75, 0.75}, {0.5, 0.5, 0.5}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
    {0, 0, 1},       {1, 0, 1},     {0, 1, 1},     {1, 1, 1},
};
constexpr int kSystemColorCount = static_cast<int>(std::size(kSystemColors));

} // namespace

int get_ColortablePtr_system_length(ColortablePtr t) { return t ? kSystemColorCount : 0; }

bool wmColortableEntry(ColortablePtr t, int k, double rgb[3])
{
    if (!t || k < 0 || !rgb)
        return false;
    if (k < kSystemColorCount) {
        for (int c = 0; c < 3; ++c)
            rgb[c] = kSystemColors[k][c];
        return true;
    }
    k -= kSystemColorCount;
    const int n = get_ColortablePtr_colormap_length(t);
    if (k < n) {
        for (int c = 0; c < 3; ++c)
            rgb[c] = t->colormap[static_cast<size_t>(c) * n + k];
        return true;
    }
    k -= n;
    if (k < static_cast<int>(t->fixed.size())) {
        const double* v = get_ColorPtr_rgb(t->fixed[static_cast<size_t>(k)]);
        for (int c = 0; c < 3; ++c)
            rgb[c] = v ? v[c] : 0.0;
        return true;
    }
    return false;
}

int fixed_ColorPtr_to_index(ColorPtr color, ColortablePtr t)
{
    const double* want = get_ColorPtr_rgb(color);
    if (!t || !want || t->fixed.empty())
        return 0;
    int best = 0;
    double bestDistance = 0.0;
    bool found = false;
    for (size_t i = 0; i < t->fixed.size(); ++i) {
        const double* v = get_ColorPtr_rgb(t->fixed[i]);
        if (!v)
            continue;
        double d = 0.0;
        for (int c = 0; c < 3; ++c)
            d += (v[c] - want[c]) * (v[c] - want[c]);
        if (d == 0.0)
            return static_cast<int>(i);
        if (!found || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
            found = true;
        }
    }
    return best;
}
