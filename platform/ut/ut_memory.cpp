// Utilities: memory, strings, the console printer and regular expressions.
//
// The allocators sit on the C heap so that utFree can release blocks of the
// host array library too (it first takes them off any allocation list). The
// failure-injection countdown lets tests walk every allocation of a caller.
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ut.h"

namespace {

std::atomic<long> failureCountdown{-1};   // < 0: no injection
bool multiByteForTest = false;
utPrintSink printSink = nullptr;

// True when the next request must fail (injection only).
bool injectFailure()
{
    long n = failureCountdown.load();
    while (n >= 0) {
        if (n == 0)
            return true;
        if (failureCountdown.compare_exchange_weak(n, n - 1))
            return false;
    }
    return false;
}

int lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

} // namespace

void utSetAllocationFailureForTest(long successes)
{
    failureCountdown.store(successes < 0 ? -1 : successes);
}

void* utMalloc(size_t size)
{
    if (injectFailure())
        return nullptr;
    return std::malloc(size ? size : 1);
}

void* utCalloc(size_t count, size_t size)
{
    if (injectFailure())
        return nullptr;
    if (count == 0 || size == 0)
        return std::calloc(1, 1);
    if (count > SIZE_MAX / size)
        return nullptr;
    return std::calloc(count, size);
}

void* utRealloc(void* p, size_t size)
{
    if (injectFailure())
        return nullptr;
    return std::realloc(p, size ? size : 1);
}

void* utMallocWithCheck(size_t size)
{
    void* p = utMalloc(size);
    if (!p)
        nxErrMsg(18);
    return p;
}

void utFree(void* p)
{
    if (!p)
        return;
    nxForgetAllocation(p);
    std::free(p);
}

char* utStrdup(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(utMallocWithCheck(n));
    std::memcpy(copy, text, n);
    return copy;
}

// Null pointers compare as empty strings.
int utStrcmp(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "");
}

int utStrcmpi(const char* a, const char* b)
{
    return utStrncmpi(a, b, SIZE_MAX);
}

int utStrncmpi(const char* a, const char* b, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (size_t i = 0; i < n; ++i) {
        int d = lowerAscii(p[i]) - lowerAscii(q[i]);
        if (d != 0)
            return d;
        if (p[i] == 0)
            return 0;
    }
    return 0;
}

bool utIsMultiByteCharSet()
{
    return multiByteForTest;
}

void utSetMultiByteCharSetForTest(bool on)
{
    multiByteForTest = on;
}

// In the test's double-byte mode, lead bytes are 0x81..0xFE (as in the common
// double-byte code pages); UTF-8 text has none.
bool utIsMultiByteLead(unsigned char byte)
{
    return multiByteForTest && byte >= 0x81 && byte <= 0xFE;
}

utPrintSink utSetPrintSink(utPrintSink sink)
{
    utPrintSink old = printSink;
    printSink = sink;
    return old;
}

namespace {

std::string formatted(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    return text;
}

utPrintSink errorPrintSink = nullptr;

} // namespace

void utPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    if (printSink) {
        printSink(text.c_str());
    } else {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
}

utPrintSink utSetErrorPrintSink(utPrintSink sink)
{
    utPrintSink old = errorPrintSink;
    errorPrintSink = sink;
    return old;
}

void utPrintfErr(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    if (errorPrintSink) {
        errorPrintSink(text.c_str());
    } else {
        std::fflush(stdout);   // keep the order of what both consoles show
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    }
}
