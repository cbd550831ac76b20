// The display format of the host's number printing: the format code and the
// newline text written between printed values.
//
// Codes 1..10 in this order: 1 short, 2 long, 3 shortE, 4 longE, 5 shortG,
// 6 longG, 7 hex, 8 bank, 9 +, 10 rational. The code starts at 1 (short).
#pragma once

#include <cstddef>

enum : int { prtfmtFIRST = 1, prtfmtLAST = 10 };
enum : size_t { prtfmtNEWLINE_CAPACITY = 8 };   // bytes of GetNewline's buffer, NUL included

int GetPrtfmt();
// Codes outside 1..10 are ignored (the code stays as it was).
void SetPrtfmt(int code);
// The host's newline text, a writable buffer of prtfmtNEWLINE_CAPACITY bytes:
// "\n" for loose spacing (the start), "" for compact. Writers must keep a NUL
// within the buffer.
char* GetNewline();
// The name of a code ("short" ... "rational"), or null outside 1..10.
const char* prtfmtFormatName(int code);
