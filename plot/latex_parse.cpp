// The markup parser: the frame stack, the tokenizer, the token loop, adding
// characters and flushing the pending text into runs.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "plot/latex_commands.h"
#include "plot/latex_layout.h"
#include "plot/latex_state.h"
#include "plot/text.h"
#include "platform/nuj.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/text.h"

// Zeroed at start, so the stack is empty and the line arrays are null until the first layout.
// While measuring, latexAddChar widens the line metrics; while drawing it gathers bytes in
// pending, and latexFlush turns them into runs.
LatexState gLatex = {};

namespace {

const char kCapSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int16_t cut16(double value)
{
    if (!(value == value))
        return 0;
    if (value > 32767.0)
        return 32767;
    if (value < -32767.0)
        return -32767;
    return static_cast<int16_t>(value);
}

void copyName(char* destination, const char* source)
{
    const char* s = source ? source : "";
    const size_t n = strnlen(s, 80);
    std::memcpy(destination, s, n);
    destination[n] = '\0';
}

void freeRun(TextRun* run)
{
    if (run->owns)
        utFree(run->text);
    destroy_font(run->font);
    utFree(run);
}

enum Token { tEND, tBREAK, tCOMMAND, tSYMBOL, tCHAR, tSUPER, tSUB, tOPEN, tCLOSE, tBAD };

// The length of the character at p (p[0] not NUL): UTF-8 sequences, or under
// the multibyte test switch a lead byte and one following byte; a sequence cut
// short by the end of the text is the bytes present.
int charLength(const char* p)
{
    const auto b = static_cast<unsigned char>(p[0]);
    if (utIsMultiByteCharSet())
        return utIsMultiByteLead(b) && p[1] ? 2 : 1;
    // A stray continuation byte counts as one character. The result is at most 4, which fits
    // latexAddChar's buffer, and the loop stops at the terminator: E2 82 followed by "a" gives 2.
    int need = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC0 && b < 0xE0 ? 1 : 0;
    int len = 1;
    while (need-- > 0 && (static_cast<unsigned char>(p[len]) & 0xC0) == 0x80)
        ++len;
    return len;
}

// fontname: the text after the next "{", white space skipped, up to "}"
// within 80 characters; the cursor past it.
bool scanFontName(const char*& p)
{
    const char* open = inStrchr(p, '{');
    if (!open)
        return false;
    const char* s = open + 1;
    while (*s && ismwspace(static_cast<unsigned char>(*s)))
        ++s;
    // A name of exactly 80 bytes passes, with its "}" at index 80. White space before the closing
    // brace is kept, so "{ ab }" gives "ab ".
    for (int k = 0; k <= 80; ++k) {
        if (s[k] == '}') {
            std::memcpy(gLatex.fontNameArg, s, static_cast<size_t>(k));
            gLatex.fontNameArg[k] = '\0';
            p = s + k + 1;
            return true;
        }
        if (!s[k])
            return false;
    }
    return false;
}

// fontsize: " { <integer> }" with a "}" somewhere after; the cursor past the
// first "}". The integer saturates at the int range.
bool scanFontSize(const char*& p)
{
    const char* s = p;
    while (*s && ismwspace(static_cast<unsigned char>(*s)))
        ++s;
    if (*s != '{')
        return false;
    ++s;
    while (*s && ismwspace(static_cast<unsigned char>(*s)))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    if (*s < '0' || *s > '9')
        return false;
    int64_t value = 0;
    while (*s >= '0' && *s <= '9') {
        // Once the value reaches 2147483648, further digits are read but not added, so a long
        // number cannot overflow 64 bits and still ends clamped.
        if (value < 2147483648LL)
            value = value * 10 + (*s - '0');
        ++s;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        value = 2147483647LL;
    if (value < -2147483647LL - 1)
        value = -2147483647LL - 1;
    // Whatever stands between the digits and the brace is skipped: "{12pt}" gives 12.
    const char* close = std::strchr(p, '}');
    if (!close)
        return false;
    gLatex.fontSizeArg = value;
    p = close + 1;
    return true;
}

// One token at p; p moves past it. A character token leaves its bytes in
// charStart/charLen.
Token nextToken(const char*& p, const char*& charStart, int& charLen)
{
    switch (*p) {
    case '\0': return tEND;
    case '\n': ++p; return tBREAK;
    case '^': ++p; return tSUPER;
    case '_': ++p; return tSUB;
    case '{': ++p; return tOPEN;
    case '}': ++p; return tCLOSE;
    case '\\': {
        const LatexCommand* row = latexLookupCommand(p + 1);
        if (!row)
            return tBAD;
        const char* after = p + 1 + std::strlen(row->name);
        gLatex.charCode = row->code;
        gLatex.commandKind = row->kind;
        if (row->kind <= lcBACKSLASH) {
            p = after;
            // A null charStart tells latexParseLine to take the byte from charCode instead of the
            // input.
            charStart = nullptr;
            return tCHAR;
        }
        if (row->kind == lcSYMBOL) {
            p = after;
            return tSYMBOL;
        }
        if (row->kind == lcFONTNAME && !scanFontName(after))
            return tBAD;
        if (row->kind == lcFONTSIZE && !scanFontSize(after))
            return tBAD;
        p = after;
        return tCOMMAND;
    }
    default:
        charStart = p;
        charLen = charLength(p);
        p += charLen;
        return tCHAR;
    }
}

// Call it right after latexPush, when the frame holds the inherited size and count. The first
// three script levels shrink by integer division, 10 to 8 to 6 to 4; deeper ones keep 4.
void shrink()
{
    LatexFrame* f = gLatex.top;
    if (f->scriptCount++ < 3)
        f->fontSize = (4 * f->fontSize) / 5;
}

void lineBreak()
{
    // Text gathered so far is placed at the old pen position. The step is 1.4 pixel sizes cut to
    // whole pixels, so 12 gives 16. While measuring, the lowered baseline enters the line's
    // descent.
    latexFlush();
    LatexFrame* f = gLatex.top;
    f->penX = f->subEndX = f->superEndX = gLatex.lineStartX;
    const auto down = static_cast<int64_t>(std::trunc(1.4 * static_cast<double>(latexPixelSize(f))));
    f->baseline += down;
    f->subBaseline += down;
    f->superBaseline += down;
}

void fontCommand()
{
    // Pending text still belongs to the old font. The change is made in the top frame alone, so it
    // ends with the enclosing group, and bold and italic combine because each leaves the other
    // field as it is.
    latexFlush();
    LatexFrame* f = gLatex.top;
    switch (gLatex.commandKind) {
    case lcRM: f->fontWeight = 1; f->fontAngle = 0; break;
    case lcBF: f->fontWeight = 3; break;
    case lcIT: f->fontAngle = 1; break;
    case lcSL: f->fontAngle = 2; break;
    case lcFONTNAME:
        if (std::strcmp(f->fontName, gLatex.fontNameArg) != 0)
            copyName(f->fontName, gLatex.fontNameArg);
        break;
    case lcFONTSIZE:
        // A size below 1 would make every measure of the frame 0 or garbage.
        f->fontSize = gLatex.fontSizeArg < 1 ? 1 : gLatex.fontSizeArg;
        break;
    case lcNEWLINE: lineBreak(); break;
    default: break;
    }
    gLatex.fontChanged = true;
}

} // namespace

int64_t latexPixels(double value)
{
    if (!(value == value))
        return 0;
    const double limit = 1099511627776.0;   // 2^40
    if (value > limit)
        return static_cast<int64_t>(limit);
    if (value < -limit)
        return -static_cast<int64_t>(limit);
    return static_cast<int64_t>(value);
}

int64_t latexPixelSize(const LatexFrame* frame)
{
    if (!frame)
        return 0;
    const double ps = wm_PixelsPerPoint(gLatex.window) * static_cast<double>(frame->fontSize);
    return ps > 0 ? latexPixels(std::trunc(ps)) : 0;
}

int64_t latexCapHeight()
{
    Rect extent{};
    wm_SetTextAlignment(gLatex.window, 0, 1);
    wm_GetTextExtent(gLatex.window, kCapSample, &extent);
    wm_SetTextAlignment(gLatex.window, 0, 3);
    return std::llabs(latexPixels(wm_StringHeight(gLatex.window, kCapSample)) + extent.top);
}

void latexPush(int brace, int kind)
{
    latexFlush();
    LatexFrame* parent = gLatex.top;
    LatexFrame* f;
    // Static frames are indexed by depth, so pushes and pops must stay strictly nested; deeper
    // ones come from the heap and are marked for latexPop to free.
    if (gLatex.depth < kLatexStaticFrames) {
        f = &gLatex.frames[gLatex.depth];
        *f = LatexFrame{};
    } else {
        f = static_cast<LatexFrame*>(utMallocWithCheck(sizeof(LatexFrame)));
        *f = LatexFrame{};
        f->allocated = true;
    }
    f->brace = brace;
    f->kind = kind;
    f->parent = parent;
    if (parent) {
        // Sub and superscripts continue from their own columns. In "x^2_3" with x 6 wide and the
        // scripts 4 wide, the superscript runs from 6 to 10, the subscript starts at 6 again, and
        // the next character goes to 10.
        const int64_t start = kind == lfSUB ? parent->subEndX : kind == lfSUPER ? parent->superEndX : parent->penX;
        f->penX = f->subEndX = f->superEndX = start;
        f->baseline = kind == lfSUB ? parent->subBaseline : kind == lfSUPER ? parent->superBaseline : parent->baseline;
        const int64_t ps = latexPixelSize(parent);
        f->subBaseline = f->baseline + ps / 2;
        f->superBaseline = f->baseline - ps / 2;
        std::memcpy(f->fontName, parent->fontName, sizeof f->fontName);
        f->fontSize = parent->fontSize;
        f->fontWeight = parent->fontWeight;
        f->fontAngle = parent->fontAngle;
        f->scriptCount = parent->scriptCount;
    }
    gLatex.top = f;
    ++gLatex.depth;
    // The new frame's size or name may differ from what is measured now.
    gLatex.fontChanged = true;
}

void latexPop()
{
    if (!gLatex.top) {
        WarnLatexString(nullptr);
        return;
    }
    latexFlush();
    LatexFrame* child = gLatex.top;
    LatexFrame* parent = child->parent;
    if (parent) {
        // A group moves both script columns, a script just its own, and the pen goes to the
        // farther end, so text after two stacked scripts clears the wider one.
        if (child->kind == lfSUB || child->kind == lfGROUP)
            parent->subEndX = child->penX;
        if (child->kind == lfSUPER || child->kind == lfGROUP)
            parent->superEndX = child->penX;
        if (child->penX > parent->penX)
            parent->penX = child->penX;
    }
    gLatex.top = parent;
    --gLatex.depth;
    gLatex.fontChanged = true;
    if (child->allocated)
        utFree(child);
}

void latexDropFrames()
{
    // Emptied first, so the flush in latexPop adds no runs for abandoned text.
    gLatex.pendingLength = 0;
    while (gLatex.top)
        latexPop();
}

// With owns set, the text is copied and the run owns the copy; otherwise the run borrows the
// caller's pointer, which must stay valid as long as the run.
void latexAppendRun(const char* text, bool owns)
{
    auto* run = static_cast<TextRun*>(utMallocWithCheck(sizeof(TextRun)));
    *run = TextRun{};
    run->text = const_cast<char*>(text);
    try {
        if (owns) {
            run->text = nullptr;
            run->text = utStrdup(text);
            if (!run->text)
                nxErrMsg(18);
            // Set only once the copy exists, so the cleanup below cannot free the caller's buffer.
            run->owns = 1;
        }
        run->font = create_font();
    } catch (...) {
        freeRun(run);
        throw;
    }
    const LatexFrame* f = gLatex.top;
    font_set_size(run->font, static_cast<double>(f->fontSize));
    font_set_name(run->font, f->fontName);
    font_set_weight(run->font, f->fontWeight);
    font_set_angle(run->font, f->fontAngle);
    const double b = static_cast<double>(f->baseline);
    const double pen = static_cast<double>(f->penX);
    // Turns the block position around the origin. Without rotation x is the pen and y the
    // baseline; at 90 degrees x is the baseline and y is minus the pen, so the text runs upward.
    run->x = cut16(utRound(b * gLatex.sine + pen * gLatex.cosine) + gLatex.originX);
    run->y = cut16(utRound(b * gLatex.cosine - pen * gLatex.sine) + gLatex.originY);
    if (gLatex.tail)
        gLatex.tail->next = run;
    else
        gLatex.head = run;
    gLatex.tail = run;
}

// Must run before the pen, the frame or its font changes. While measuring nothing is pending, so
// it returns at once.
void latexFlush()
{
    if (gLatex.pendingLength == 0 || !gLatex.top)
        return;
    gLatex.pending[gLatex.pendingLength] = '\0';
    latexAppendRun(gLatex.pending, true);
    LatexFrame* f = gLatex.top;
    // The window still has the font of these characters: a changed font is loaded by the next
    // latexAddChar, not at the change.
    f->penX += latexPixels(wm_StringWidth(gLatex.window, gLatex.pending));
    if (f->subEndX < f->penX)
        f->subEndX = f->penX;
    if (f->superEndX < f->penX)
        f->superEndX = f->penX;
    gLatex.pendingLength = 0;
}

void latexAddChar(const char* bytes, int len)
{
    LatexFrame* f = gLatex.top;
    if (gLatex.fontChanged) {
        font_set_size(gLatex.scratch, static_cast<double>(f->fontSize));
        font_set_name(gLatex.scratch, f->fontName);
        font_set_weight(gLatex.scratch, f->fontWeight);
        font_set_angle(gLatex.scratch, f->fontAngle);
        wm_SetWindowFont(gLatex.window, gLatex.scratch);
        gLatex.capHeight = latexCapHeight();
        gLatex.fontChanged = false;
    }
    char c[5] = {};
    std::memcpy(c, bytes, static_cast<size_t>(len));
    // Drawing moves the pen in latexFlush, for the whole run at once; measuring moves it here,
    // character by character.
    if (!gLatex.measuring) {
        if (gLatex.pendingLength + 4 > kLatexPendingSize)
            latexFlush();
        std::memcpy(gLatex.pending + gLatex.pendingLength, c, static_cast<size_t>(len));
        gLatex.pendingLength += len;
        return;
    }
    const int64_t w = latexPixels(wm_StringWidth(gLatex.window, c));
    const int64_t h = latexPixels(wm_StringHeight(gLatex.window, c));
    const int64_t d = latexPixels(wm_StringDescent(gLatex.window, c));
    const int64_t ls = latexPixels(wm_LineSpacing(gLatex.window));
    const int64_t b = f->baseline;
    // y grows downward and the line starts at baseline 0. A superscript at baseline -6 with height
    // 8 gives a top of -14, and with spacing 15 a line spacing of 21, so shifted text pushes the
    // lines apart.
    if (f->penX + w > gLatex.lineWidth)
        gLatex.lineWidth = f->penX + w;
    if (b - h < gLatex.lineTop)
        gLatex.lineTop = b - h;
    if (b - gLatex.capHeight < gLatex.lineCapTop)
        gLatex.lineCapTop = b - gLatex.capHeight;
    if (b + d > gLatex.lineDescent)
        gLatex.lineDescent = b + d;
    if (ls + std::llabs(b) > gLatex.lineSpacing)
        gLatex.lineSpacing = ls + std::llabs(b);
    f->penX += w;
    if (f->subEndX < f->penX)
        f->subEndX = f->penX;
    if (f->superEndX < f->penX)
        f->superEndX = f->penX;
}

// Returns 0 at the end of the line even when frames are open: they carry over to the next line,
// and onePass checks the stack after the last one.
int latexParseLine(const char* line)
{
    const char* p = line ? line : "";
    for (;;) {
        if (!gLatex.top)
            return -1;
        const char* at = p;
        const char* charStart = nullptr;
        int charLen = 0;
        const Token t = nextToken(p, charStart, charLen);
        // A script frame still waiting for its item takes a character, a symbol or an opening
        // brace; "x^_2" fails here without a warning, and onePass gives the reason.
        if ((t == tSUB || t == tSUPER || t == tCOMMAND || t == tCLOSE) && !gLatex.top->brace)
            return -1;
        switch (t) {
        case tEND:
            latexFlush();
            return 0;
        case tBREAK:
            lineBreak();
            break;
        case tBAD:
            WarnLatexString(at);
            return -1;
        case tCHAR:
            if (charStart) {
                latexAddChar(charStart, charLen);
            } else {
                const char c = static_cast<char>(gLatex.charCode);
                latexAddChar(&c, 1);
            }
            // One character completes an unbraced script: in "x^23" the 2 is raised and the 3 is
            // not.
            if (!gLatex.top->brace)
                latexPop();
            break;
        case tSUB:
            latexPush(0, lfSUB);
            shrink();
            break;
        case tSUPER:
            latexPush(0, lfSUPER);
            shrink();
            break;
        case tOPEN:
            // After ^ or _ the brace turns the waiting frame into a group instead of pushing a
            // second one, so one "}" closes it.
            if (gLatex.top->brace)
                latexPush(1, lfGROUP);
            else
                gLatex.top->brace = 1;
            break;
        case tCLOSE: {
            const int brace = gLatex.top->brace;
            latexPop();
            // A surplus "}" has popped the base frame; onePass reads the empty stack as an
            // unmatched brace.
            if (!gLatex.top || !brace)
                return -1;
            break;
        }
        case tSYMBOL: {
            // The temporary frame confines the Symbol font to this character. When drawing, its
            // pop flushes the run; the second pop ends a script that was waiting for one item.
            latexPush(0, lfGROUP);
            copyName(gLatex.top->fontName, "Symbol");
            const char c = static_cast<char>(gLatex.charCode);
            latexAddChar(&c, 1);
            latexPop();
            if (gLatex.top && !gLatex.top->brace)
                latexPop();
            break;
        }
        case tCOMMAND:
            fontCommand();
            break;
        }
    }
}
