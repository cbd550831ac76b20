// The markup's command table: the escaped characters, the font commands and
// the symbols of the Symbol font, searched in order.
#pragma once

// Command kinds: 0 to 4 the escaped ^ _ { } and backslash; 5 rm, 6 bf, 7 it,
// 8 sl, 9 fontname, 10 fontsize, 12 newline; 11 a symbol (code: its position
// in the Symbol font).
enum : int {
    lcCARET = 0, lcUNDERSCORE = 1, lcOPEN = 2, lcCLOSE = 3, lcBACKSLASH = 4,
    lcRM = 5, lcBF = 6, lcIT = 7, lcSL = 8, lcFONTNAME = 9, lcFONTSIZE = 10,
    lcSYMBOL = 11, lcNEWLINE = 12
};

struct LatexCommand {
    int kind;
    const char* name;
    int code;
};

constexpr int kLatexCommandCount = 116;
// kLatexCommandCount rows and the terminating row {11, "", 255}.
extern const LatexCommand LatexCommandTable[kLatexCommandCount + 1];

// The first row whose whole name starts text (text: what follows the
// backslash); null when none does.
const LatexCommand* latexLookupCommand(const char* text);
