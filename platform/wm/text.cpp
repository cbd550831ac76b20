// Device fonts and text metrics (see platform/wm/text.h).
#include "platform/wm/text.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cmath>
#include <deque>
#include <map>
#include <string>

#include "platform/wm/drawing.h"
#include "platform/wm/text_private.h"

// Weak reference: if nothing linked in defines this function its address is null and the program
// still links, so pixelsPerPoint tests the address before calling it.
double ws_GetScreenPixelsPerPoint() __attribute__((weak));

namespace {

// The initial values double as the answer for a window without an entry: no font, left, baseline,
// unrotated. The readers below fall back on a fresh TextState instead of inserting one.
struct TextState {
    const wmDeviceFont* font = nullptr;
    int horizontal = 0;
    int vertical = 3;
    double rotation = 0.0;   // degrees counter-clockwise on the screen
};

// Keyed by record address; an entry is dropped when its window is destroyed
// (wmForgetTextState) so that a later record at the same address starts clean.
std::map<const WindowRecord*, TextState>& states()
{
    // Allocated on first use and not deleted, so the map is still there for a window destroyed
    // during process exit, after static destructors have begun.
    static auto* s = new std::map<const WindowRecord*, TextState>();
    return *s;
}

std::map<std::string, wmDeviceFont*>& cache()
{
    static auto* c = new std::map<std::string, wmDeviceFont*>();
    return *c;
}

double pixelsPerPoint()
{
    // A missing function, zero, a negative value and NaN all fail p > 0.0 and give 96/72, about
    // 1.333: a 12-point font is then 16 pixels.
    const double p = ws_GetScreenPixelsPerPoint ? ws_GetScreenPixelsPerPoint() : 0.0;
    return p > 0.0 ? p : 96.0 / 72.0;
}

void installSubstitutions()
{
    // Initialising the function-local static runs the lambda on the first call; later calls skip
    // it, so deviceFont can call this freely.
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
        return true;
    }();
    (void)done;
}

const wmDeviceFont* deviceFont(FontPtr font)
{
    if (!font)
        return nullptr;
    wmEnsureApplication();
    installSubstitutions();
    // Whole pixels, rounded to nearest: 10 points at 96/72 is 13.33, so 13. The negated test below
    // also catches NaN, and the two limits keep the value in 1..4096 before it is cast to int.
    double pixels = std::round(font_get_pointsize(font) * pixelsPerPoint());
    if (!(pixels >= 1.0))
        pixels = 1.0;
    if (pixels > 4096.0)
        pixels = 4096.0;
    const std::string name = font_get_name(font);
    const int weight = font_get_weight(font);
    const int angle = font_get_angle(font);
    // The key holds the rounded pixel size, not the point size, so 9.8 and 10 points (both 13
    // pixels at 96/72) share one device font. The separator keeps a name ending in digits from
    // running into the size.
    const std::string key = name + '\x1f' + std::to_string(static_cast<int>(pixels)) + '\x1f' +
                            std::to_string(weight) + '\x1f' + std::to_string(angle);
    // A miss inserts a null slot, which is filled through this reference. Finished fonts are not
    // replaced or freed, which is what lets TextState keep bare pointers to them.
    wmDeviceFont*& slot = cache()[key];
    if (!slot) {
        // The Symbol font's characters are shown in DejaVu Sans, which holds
        // every character its encoding maps to.
        const bool symbol = name == "Symbol";
        QFont f(symbol ? QStringLiteral("DejaVu Sans") : QString::fromUtf8(name.c_str()));
        f.setPixelSize(static_cast<int>(pixels));
        f.setWeight(weight == 0 ? QFont::Light : weight == 2 ? QFont::DemiBold : weight == 3 ? QFont::Bold : QFont::Normal);
        f.setStyle(angle == 1 ? QFont::StyleItalic : angle == 2 ? QFont::StyleOblique : QFont::StyleNormal);
        // Hinting follows the machine's settings by default and changes the
        // metrics; unhinted metrics are the same everywhere.
        f.setHintingPreference(QFont::PreferNoHinting);
        slot = new wmDeviceFont{f, static_cast<int>(pixels), symbol};
    }
    return slot;
}

} // namespace

const wmDeviceFont* uiGetDeviceFont(FontPtr font, WindowRecord*) { return deviceFont(font); }
// No separate refresh is needed: deviceFont reads the font object's size, weight and angle at each
// call, so a changed font gives another key. The window argument has no influence on the result.
const wmDeviceFont* uiRefreshDeviceFont(FontPtr font, WindowRecord*) { return deviceFont(font); }
int wmDeviceFontPixelSize(const wmDeviceFont* font) { return font ? font->pixelSize : 0; }

void wm_SetUnadjWindowFont(WindowRecord* window, const wmDeviceFont* font) { states()[window].font = font; }

void wm_SetTextAlignment(WindowRecord* window, int horizontal, int vertical)
{
    wmRecordCall("wm_SetTextAlignment %d %d", horizontal, vertical);
    // Translated after the call is recorded, so a recording shows the codes as the caller passed
    // them.
    if (horizontal == wmTEXT_ORIGIN) {
        horizontal = 0;   // the point is the text origin: the left end of the baseline
        vertical = 3;
    }
    TextState& s = states()[window];
    s.horizontal = horizontal;
    s.vertical = vertical;
}

void wm_SetTextRotation(WindowRecord* window, double degrees)
{
    // fmod keeps the sign, so -450 becomes -90 and 360 becomes 0; an infinite or NaN angle counts
    // as no rotation.
    states()[window].rotation = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
}

void wmWindowTextState(const WindowRecord* window, int* horizontal, int* vertical, double* rotation)
{
    TextState s;
    // Looked up with find, not operator[], so that asking about a window does not leave an entry
    // behind for it.
    if (auto it = states().find(window); it != states().end())
        s = it->second;
    *horizontal = s.horizontal;
    *vertical = s.vertical;
    *rotation = s.rotation;
}

void wm_GetTextExtent(WindowRecord* window, const char* text, Rect* out)
{
    if (!out)
        return;
    *out = Rect{0, 0, 0, 0};
    wmEnsureApplication();
    TextState s;
    if (auto it = states().find(window); it != states().end())
        s = it->second;
    // The casts matter with fixed test metrics, which may be fractional: three characters of 2.5
    // pixels are 7.5, measured here as 7.
    const int width = static_cast<int>(wmTextAdvance(s.font, text));
    const int ascent = static_cast<int>(wmFontAscent(s.font));
    const int descent = static_cast<int>(wmFontDescent(s.font));
    const int cap = static_cast<int>(wmFontCapHeight(s.font));
    const int height = ascent + descent;
    // Integer division truncates toward zero: a centred width of 25 gives left -12 and right 13.
    const int left = s.horizontal == 1 ? -width / 2 : s.horizontal == 2 ? -width : 0;
    int top = 0;
    switch (s.vertical) {
    case 0: top = 0; break;
    // Puts the top of the capitals at the current point: with ascent 12 and cap height 9 the box
    // starts at -3.
    case 1: top = cap - ascent; break;
    case 2: top = -height / 2; break;
    case 4: top = -height; break;
    default: top = -ascent; break;
    }
    out->left = left;
    out->right = left + width;
    out->top = top;
    out->bottom = top + height;
}

void wmForgetTextState(const WindowRecord* window) { states().erase(window); }

const wmDeviceFont* wmWindowDeviceFont(const WindowRecord* window)
{
    auto it = states().find(window);
    return it != states().end() ? it->second.font : nullptr;
}
