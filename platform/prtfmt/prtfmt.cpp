// Display format: the process-wide format code and newline text.
#include "platform/prtfmt.h"

#include <iterator>

namespace {

// Indexed by code minus prtfmtFIRST, so the order must follow the codes: code 7 reads index 6,
// "hex".
constexpr const char* kFormatNames[] = {
    "short",    // 1
    "long",     // 2
    "shortE",   // 3
    "longE",    // 4
    "shortG",   // 5
    "longG",    // 6
    "hex",      // 7
    "bank",     // 8
    "+",        // 9
    "rational", // 10
};
// Stops the build when the code range and the names differ in length: 10 - 1 + 1 = 10 names.
static_assert(std::size(kFormatNames) == prtfmtLAST - prtfmtFIRST + 1);

int formatCode = prtfmtFIRST;
char newlineText[prtfmtNEWLINE_CAPACITY] = "\n";

} // namespace

int GetPrtfmt()
{
    return formatCode;
}

void SetPrtfmt(int code)
{
    if (code >= prtfmtFIRST && code <= prtfmtLAST)
        formatCode = code;
}

// Callers share this one buffer, so text written through the pointer is what later calls return.
char* GetNewline()
{
    newlineText[prtfmtNEWLINE_CAPACITY - 1] = '\0';   // a writer cannot leave it unterminated
    return newlineText;
}

const char* prtfmtFormatName(int code)
{
    if (code < prtfmtFIRST || code > prtfmtLAST)
        return nullptr;
    return kFormatNames[code - prtfmtFIRST];
}
