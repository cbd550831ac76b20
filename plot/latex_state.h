// The markup layout's static state, shared by the parser
// (plot/latex_parse.cpp) and the passes (plot/latex_layout.cpp).
#pragma once

#include <cstdint>

#include "include/tqpx_text.h"
#include "platform/wm/font.h"
#include "platform/wm/window.h"

// Pixel values are kept in 64 bits so that no sum of measures overflows; they
// are cut to 16 bits (saturating) where a run's position is made.
struct LatexFrame {
    int brace;            // 1: base frame or "{" group; 0: takes one token
    int scriptCount;
    int64_t subEndX, superEndX, penX;
    int64_t subBaseline, superBaseline, baseline;   // downward positive
    char fontName[81];
    int64_t fontSize;     // points
    int fontAngle;
    int fontWeight;
    int kind;             // 0 subscript, 1 superscript, 2 group
    LatexFrame* parent;
    bool allocated;
};

enum : int { lfSUB = 0, lfSUPER = 1, lfGROUP = 2 };

constexpr int kLatexStaticFrames = 5;
constexpr int kLatexStaticLines = 25;
constexpr int kLatexPendingSize = 128;

struct LatexState {
    GObject* text;
    WindowRecord* window;
    bool measuring;
    TextRun* head;
    TextRun* tail;
    LatexFrame frames[kLatexStaticFrames];
    LatexFrame* top;
    int depth;
    FontPtr scratch;
    bool fontChanged;
    char pending[kLatexPendingSize + 1];
    int pendingLength;
    int charCode;
    int commandKind;
    char fontNameArg[81];
    int64_t fontSizeArg;
    float sine, cosine;
    double originX, originY;
    int64_t hOffset, vOffset;
    int64_t lineStartX;
    int64_t* widths;
    int64_t* spacings;
    int64_t* baselines;
    int64_t staticWidths[kLatexStaticLines];
    int64_t staticSpacings[kLatexStaticLines];
    int64_t staticBaselines[kLatexStaticLines];
    int lineCapacity;     // entries of the arrays above (allocated beyond 25)
    // the line being measured
    int64_t lineWidth, lineTop, lineCapTop, lineDescent, lineSpacing;
    int64_t capHeight;
    // the block
    int64_t maxWidth, top_, capTop, maxDescent, maxSpacing, firstTop, totalHeight;
    int lineCount;
};

extern LatexState gLatex;

// Pixel size of a frame's font.
int64_t latexPixelSize(const LatexFrame* frame);
void latexPush(int brace, int kind);
void latexPop();
void latexFlush();
// Adds a character of len bytes at the pen.
void latexAddChar(const char* bytes, int len);
// Appends a run with the top frame's font at its pen (text owned when owns).
void latexAppendRun(const char* text, bool owns);
// Parses one line: 0 done, -1 failed.
int latexParseLine(const char* line);
// Pops every frame without drawing what is pending.
void latexDropFrames();
// A measure as a 64-bit pixel value (NaN 0, limited to +-2^40).
int64_t latexPixels(double value);
// The sample's cap height in the window font.
int64_t latexCapHeight();
