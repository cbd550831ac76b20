// The markup layout's passes: measuring (markup and plain), drawing, the
// alignment offsets, the failure fallback, and the exported entry points.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "figure/displaymgr.h"
#include "include/tqpx_objects.h"
#include "plot/latex_layout.h"
#include "plot/latex_state.h"
#include "plot/text.h"
#include "platform/nuj.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/text.h"

namespace {

// Set while one of the guarded entry points runs. The internal layout and measure do not take the
// guard, so PrepareLatexStringForDrawing can measure and then draw under a single one.
bool gBusy = false;

// Layout works on one static record: a nested call would corrupt it.
struct BusyGuard {
    BusyGuard()
    {
        if (gBusy) {
            std::fputs("text layout entered again while running\n", stderr);
            std::abort();
        }
        gBusy = true;
    }
    // Runs during exception unwinding too, so an error raised in the middle of a layout does not
    // block the next call.
    ~BusyGuard() { gBusy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

WindowRecord* textWindow(GObject* text)
{
    for (GObject* o = goParentObject(text); o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return gf_window(o);
    return nullptr;
}

int32_t cut32(int64_t value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < -INT_MAX)
        return -INT_MAX;
    return static_cast<int32_t>(value);
}

void freeChain(TextRun* run)
{
    while (run) {
        // The link is read before the run is freed. Text is released only for runs that own it;
        // the others borrow their bytes.
        TextRun* next = run->next;
        if (run->owns)
            utFree(run->text);
        destroy_font(run->font);
        utFree(run);
        run = next;
    }
}

void freeLineArrays()
{
    // The widths pointer stands for all three arrays, so they must switch between static and heap
    // storage together. It is null before the first layout, because gLatex starts zeroed.
    if (gLatex.widths && gLatex.widths != gLatex.staticWidths) {
        utFree(gLatex.widths);
        utFree(gLatex.spacings);
        utFree(gLatex.baselines);
    }
    gLatex.widths = gLatex.staticWidths;
    gLatex.spacings = gLatex.staticSpacings;
    gLatex.baselines = gLatex.staticBaselines;
    gLatex.lineCapacity = kLatexStaticLines;
}

// Per-line arrays for count lines (the static ones up to 25).
void reserveLines(int count)
{
    if (count <= kLatexStaticLines) {
        freeLineArrays();
        return;
    }
    // The drawing pass comes through here again with the same count and needs the widths and
    // baselines that measuring stored, so a large enough heap block is kept. The static branch
    // above resets pointers and leaves the contents alone.
    if (gLatex.widths && gLatex.widths != gLatex.staticWidths && count <= gLatex.lineCapacity)
        return;
    freeLineArrays();
    const size_t bytes = static_cast<size_t>(count) * sizeof(int64_t);
    auto* w = static_cast<int64_t*>(utMalloc(bytes));
    auto* s = static_cast<int64_t*>(utMalloc(bytes));
    auto* b = static_cast<int64_t*>(utMalloc(bytes));
    if (!w || !s || !b) {
        utFree(w);
        utFree(s);
        utFree(b);
        nxErrMsg(18);
    }
    gLatex.widths = w;
    gLatex.spacings = s;
    gLatex.baselines = b;
    gLatex.lineCapacity = count;
}

void resetBlockMetrics()
{
    gLatex.maxWidth = 0;
    // Tops are minimums, as y grows downward, so they start at the largest value and the first
    // measured line replaces them.
    gLatex.top_ = INT_MAX;
    gLatex.capTop = INT_MAX;
    gLatex.maxDescent = 0;
    gLatex.maxSpacing = 0;
    gLatex.firstTop = 0;
    gLatex.totalHeight = 0;
    gLatex.lineCount = 0;
}

// Places the top frame at the start of a line, with its script baselines half a pixel size away:
// at 12 pixels and baseline 0, subscripts sit at 6 and superscripts at -6. A group left open on an
// earlier line is still the top frame and is moved too.
void startLine(int64_t x, int64_t baseline)
{
    LatexFrame* f = gLatex.top;
    if (!f)
        return;
    f->penX = f->subEndX = f->superEndX = x;
    f->baseline = baseline;
    const int64_t ps = latexPixelSize(f);
    f->subBaseline = baseline + ps / 2;
    f->superBaseline = baseline - ps / 2;
}

int measureTex(const TextClassData* d)
{
    const int n = d->string ? d->string->count : 0;
    bool seen = false;
    bool first = true;
    for (int i = 0; i < n; ++i) {
        const char* line = d->string->strings[i] ? d->string->strings[i] : "";
        // Empty lines before the first text take no height. A later empty line skips the reset
        // below and so repeats the metrics of the line above it.
        if (!*line && !seen) {
            gLatex.widths[i] = gLatex.spacings[i] = gLatex.baselines[i] = 0;
            continue;
        }
        seen = true;
        gLatex.lineStartX = 0;
        startLine(0, 0);
        if (*line) {
            gLatex.lineTop = gLatex.lineCapTop = INT_MAX;
            gLatex.lineDescent = gLatex.lineWidth = gLatex.lineSpacing = 0;
        }
        const int result = latexParseLine(line);
        if (result < 0)
            return -1;
        if (first) {
            gLatex.firstTop = gLatex.lineTop;
            first = false;
        }
        gLatex.widths[i] = gLatex.lineWidth;
        // Row 0 takes its own height, later rows the line spacing. With top -10 and descent 3, row
        // 0 gets spacing 13 and baseline 10; a next row with spacing 15 and descent 3 brings the
        // total to 28 and its baseline to 25, both counted from the top of the block.
        gLatex.spacings[i] = i == 0 ? gLatex.lineDescent - gLatex.lineTop : gLatex.lineSpacing;
        gLatex.totalHeight += gLatex.spacings[i];
        gLatex.baselines[i] = gLatex.totalHeight - gLatex.lineDescent;
        if (gLatex.lineWidth > gLatex.maxWidth)
            gLatex.maxWidth = gLatex.lineWidth;
        if (gLatex.lineTop < gLatex.top_)
            gLatex.top_ = gLatex.lineTop;
        if (gLatex.lineCapTop < gLatex.capTop)
            gLatex.capTop = gLatex.lineCapTop;
        if (gLatex.lineDescent > gLatex.maxDescent)
            gLatex.maxDescent = gLatex.lineDescent;
        if (gLatex.lineSpacing > gLatex.maxSpacing)
            gLatex.maxSpacing = gLatex.lineSpacing;
        if (!gLatex.top)
            break;
    }
    return 0;
}

void measurePlain(const TextClassData* d)
{
    // Plain text has a single font, so height, descent and spacing are taken once, from an empty
    // string, and just the width is asked for per line.
    wm_SetWindowFont(gLatex.window, d->font);
    const int64_t descent = latexPixels(wm_StringDescent(gLatex.window, ""));
    const int64_t ls = latexPixels(wm_LineSpacing(gLatex.window));
    const int64_t h = latexPixels(wm_StringHeight(gLatex.window, ""));
    gLatex.top_ = gLatex.firstTop = -h;
    gLatex.maxDescent = descent;
    const int n = d->string ? d->string->count : 0;
    for (int i = 0; i < n; ++i) {
        const char* shown = ioXlate(d->string->strings[i] ? d->string->strings[i] : "");
        gLatex.widths[i] = shown ? latexPixels(wm_StringWidth(gLatex.window, shown)) : 0;
        gLatex.spacings[i] = i == 0 ? descent + h : ls;
        gLatex.totalHeight += gLatex.spacings[i];
        gLatex.baselines[i] = gLatex.totalHeight - descent;
        if (gLatex.widths[i] > gLatex.maxWidth)
            gLatex.maxWidth = gLatex.widths[i];
    }
    gLatex.capTop = -latexCapHeight();
}

int drawLines(const TextClassData* d, bool tex)
{
    const int n = d->string ? d->string->count : 0;
    for (int i = 0; i < n; ++i) {
        char* line = d->string->strings[i] ? d->string->strings[i] : nullptr;
        int64_t start = 0;
        if (d->horizontalAlignment == 1)
            start = (gLatex.maxWidth + 1) / 2 - (gLatex.widths[i] + 1) / 2;
        else if (d->horizontalAlignment == 2)
            start = gLatex.maxWidth - gLatex.widths[i];
        gLatex.lineStartX = start;
        startLine(start, gLatex.top_ + gLatex.baselines[i]);
        if (tex) {
            if (latexParseLine(line) < 0)
                return -1;
            if (!gLatex.top)
                break;
        } else if (line) {
            const char* shown = ioXlate(line);
            // An untranslated line is borrowed from the text object, so the run must not outlive
            // that string; a translated one is copied into the run.
            if (shown)
                latexAppendRun(shown, shown != line);
        }
    }
    return 0;
}

// One pass; the reason of a markup error in reason (null when none).
int onePass(TextClassData* d, bool tex, const char*& reason)
{
    reason = nullptr;
    freeChain(gLatex.head);
    gLatex.head = gLatex.tail = nullptr;
    gLatex.pendingLength = 0;
    // The base frame counts as braced, so single characters do not close it and commands are
    // accepted at the outer level.
    latexPush(1, lfGROUP);
    LatexFrame* base = gLatex.top;
    const double points = font_get_pointsize(d->font);
    base->fontSize = points > 0 ? latexPixels(std::trunc(points)) : 0;
    base->fontAngle = font_get_angle(d->font);
    base->fontWeight = font_get_weight(d->font);
    const char* name = font_get_name(d->font);
    const size_t length = strnlen(name, 80);
    std::memcpy(base->fontName, name, length);
    base->fontName[length] = '\0';
    startLine(0, 0);
    gLatex.fontChanged = true;
    gLatex.scratch = create_font();
    int result = 0;
    if (gLatex.measuring) {
        if (tex)
            result = measureTex(d);
        else
            measurePlain(d);
    } else {
        result = drawLines(d, tex);
    }
    destroy_font(gLatex.scratch);
    gLatex.scratch = nullptr;
    if (!gLatex.top) {
        reason = "unmatched '}'";
        return -1;
    }
    // latexPop flushes, so the pending text of a failed line is dropped first, or it would become
    // a stray run.
    if (result < 0)
        gLatex.pendingLength = 0;
    latexPop();
    // One pop empties a balanced stack; frames still there mean an open brace or script, as in
    // "a^{b". A bad command at the outer level leaves none, and reason stays null because the
    // parser has already warned.
    if (gLatex.top) {
        latexDropFrames();
        reason = "uncompleted command";
        return -1;
    }
    return result;
}

void warnReason(const TextClassData* d, const char* reason)
{
    std::string quote;
    const int n = d->string ? d->string->count : 0;
    for (int i = 0; i < n && quote.size() < 200; ++i) {
        if (i > 0)
            quote += '\n';
        quote += d->string->strings[i] ? d->string->strings[i] : "";
    }
    if (quote.size() > 200) {
        // A byte of the form 10xxxxxx at the cut belongs to a character begun earlier. If a
        // two-byte character occupies bytes 199 and 200, the cut moves back to 199 and drops both.
        size_t cut = 200;
        // Never end the quote inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(quote[cut]) & 0xC0) == 0x80)
            --cut;
        quote.resize(cut);
    }
    nxWarningMsgTxt("%s in TeX text string: \n'%s'", reason, quote.c_str());
}

int layout(GObject* text)
{
    TextClassData* d = textData(text);
    if (!d)
        return -1;
    gLatex.text = text;
    gLatex.window = textWindow(text);
    reserveLines(d->string ? d->string->count : 0);
    try {
        const bool tex = d->interpreter == 0 && !d->texFailed;
        const char* reason = nullptr;
        int result = onePass(d, tex, reason);
        if (result < 0 && tex) {
            if (reason)
                warnReason(d, reason);
            // The flag stays on the object, so the drawing pass after a failed measuring pass goes
            // straight to plain text and agrees with the stored metrics.
            d->texFailed = 1;
            if (gLatex.measuring)
                resetBlockMetrics();
            result = onePass(d, false, reason);
        }
        return result;
    } catch (...) {
        // The frames go first and without flushing, so the cleanup creates no new runs before the
        // chain is freed.
        latexDropFrames();
        destroy_font(gLatex.scratch);
        gLatex.scratch = nullptr;
        freeChain(gLatex.head);
        gLatex.head = gLatex.tail = nullptr;
        throw;
    }
}

int measure(GObject* text)
{
    gLatex.measuring = true;
    resetBlockMetrics();
    int result;
    try {
        result = layout(text);
    } catch (...) {
        gLatex.measuring = false;
        throw;
    }
    gLatex.measuring = false;
    if (result < 0)
        return -1;
    const TextClassData* d = textData(text);
    // The offset is added to the first line's baseline. With firstTop -10 and totalHeight 28, case
    // 0 gives 10, case 2 gives -4 and case 4 gives -18, which put the position at the top, the
    // middle and the bottom of the block.
    switch (d->verticalAlignment) {
    case 0: gLatex.vOffset = -gLatex.firstTop; break;
    case 1: gLatex.vOffset = -gLatex.capTop; break;
    case 2: gLatex.vOffset = -gLatex.firstTop - gLatex.totalHeight / 2; break;
    case 4: gLatex.vOffset = -gLatex.firstTop - gLatex.totalHeight; break;
    default: gLatex.vOffset = 0; break;
    }
    gLatex.hOffset = d->horizontalAlignment == 1 ? (gLatex.maxWidth + 1) / -2
                     : d->horizontalAlignment == 2 ? -gLatex.maxWidth
                                                   : 0;
    gLatex.lineCount = d->string ? d->string->count : 0;
    return 0;
}

void setRotation(const TextClassData* d)
{
    const double angle = d->rotation * utGetPI() / 180.0;
    gLatex.sine = static_cast<float>(std::sin(angle));
    gLatex.cosine = static_cast<float>(std::cos(angle));
}

} // namespace

void WarnLatexString(const char* rest)
{
    if (rest)
        nxWarningMsgTxt("Unable to interpret TeX string \"%s\"", rest);
    else
        nxWarningMsgTxt("Unable to interpret TeX string");
}

int LayoutLatexString(GObject* text)
{
    BusyGuard guard;
    return layout(text);
}

int MeasureLatexString(GObject* text)
{
    BusyGuard guard;
    return measure(text);
}

int PrepareLatexStringForDrawing(GObject* text, double x, double y, TextRun** out)
{
    BusyGuard guard;
    gLatex.pendingLength = 0;
    if (out)
        *out = nullptr;
    if (measure(text) < 0)
        return -1;
    const TextClassData* d = textData(text);
    setRotation(d);
    const double h = static_cast<double>(gLatex.hOffset);
    const double v = static_cast<double>(gLatex.vOffset);
    // The alignment offset turns with the text, the position does not. At 90 degrees sine is 1 and
    // cosine 0, so the origin is (v + x, y - h).
    gLatex.originX = utRound(h * gLatex.cosine + v * gLatex.sine) + std::trunc(x);
    gLatex.originY = utRound(v * gLatex.cosine - h * gLatex.sine) + std::trunc(y);
    layout(text);
    TextRun* chain = gLatex.head;
    // Detaching hands the runs to the caller, who releases them through destroyStringPackage; left
    // in gLatex they would be freed by the next pass.
    gLatex.head = gLatex.tail = nullptr;
    gLatex.originX = gLatex.originY = 0;
    if (out)
        *out = chain;
    else
        freeChain(chain);
    return 0;
}

void destroyStringPackage(TextRun* chain) { freeChain(chain); }

void ComputeLatexStringBounds(GObject* text, Rect* out)
{
    BusyGuard guard;
    if (!out)
        return;
    if (measure(text) < 0) {
        *out = Rect{-1, -1, -1, -1};
        return;
    }
    const TextClassData* d = textData(text);
    const int64_t left = gLatex.hOffset;
    const int64_t right = gLatex.hOffset + gLatex.maxWidth;
    const int64_t top = gLatex.vOffset + gLatex.firstTop;
    const int64_t bottom = top + gLatex.totalHeight;
    if (d->rotation == 0) {
        *out = Rect{cut32(top), cut32(left), cut32(bottom), cut32(right)};
        return;
    }
    setRotation(d);
    // The box is widened by a pixel before turning, and by another at each further corner, which
    // leaves room for rounding. A block 10 wide and 5 high with its top left at the position
    // gives, at 90 degrees, x from -3 to 9 and y from -14 to 4.
    const double corners[4][2] = {{double(left - 1), double(bottom + 1)},
                                  {double(right + 1), double(bottom + 1)},
                                  {double(right + 1), double(top - 1)},
                                  {double(left - 1), double(top - 1)}};
    int64_t l = 0, r = 0, t = 0, b = 0;
    for (int k = 0; k < 4; ++k) {
        const double cx = corners[k][0], cy = corners[k][1];
        const int64_t xr = latexPixels(utRound(gLatex.sine * cy + gLatex.cosine * cx));
        const int64_t yr = latexPixels(utRound(gLatex.cosine * cy - gLatex.sine * cx));
        if (k == 0) {
            l = r = xr;
            t = b = yr;
            continue;
        }
        r = std::max(r, xr) + 1;
        l = std::min(l, xr) - 1;
        t = std::min(t, yr) - 1;
        b = std::max(b, yr) + 1;
    }
    *out = Rect{cut32(t), cut32(l), cut32(b), cut32(r)};
}

int latexFrameDepthForTest() { return gLatex.depth; }
