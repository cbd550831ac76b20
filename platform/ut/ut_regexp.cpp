// Utilities: regular expressions. Patterns and texts may come from anyone (a
// findobj query, a property value of any length), so matching goes through
// PCRE2's interpreter, which keeps its backtracking state on the heap, under a
// match limit, a depth limit and a heap limit: no pattern and no text can
// exhaust the native stack or run without end. A limit reached and an invalid
// pattern are host errors.
//
// The last compiled pattern is kept per thread, so that a search that tests one
// pattern against many values compiles it once.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/ut.h"

namespace {

// Bounds of one match: steps of the matcher, nested backtracking points, and
// the heap its backtracking frames may take (KiB).
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 100'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

struct CodeFree {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchContextFree {
    void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};

struct Compiled {
    std::string pattern;
    std::unique_ptr<pcre2_code, CodeFree> code;
};

thread_local Compiled last;

std::string errorText(int code)
{
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
        return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

// The compiled form of pattern, compiling it when it is not the last one.
pcre2_code* compiled(const char* pattern)
{
    if (last.code && last.pattern == pattern)
        return last.code.get();
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, CodeFree> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                      PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr));
    if (!code)
        nxErrMsgTxt("Invalid regular expression '%s': %s at character %zu.", pattern,
                    errorText(error).c_str(), static_cast<size_t>(offset) + 1);
    last.code = std::move(code);
    last.pattern = pattern;
    return last.code.get();
}

} // namespace

void utRegexpCheck(const char* pattern)
{
    compiled(pattern ? pattern : "");
}

bool utRegexp(const char* pattern, const char* text)
{
    if (!pattern || !text)
        return false;
    pcre2_code* code = compiled(pattern);
    std::unique_ptr<pcre2_match_context, MatchContextFree> context(pcre2_match_context_create(nullptr));
    std::unique_ptr<pcre2_match_data, MatchDataFree> data(pcre2_match_data_create(1, nullptr));
    if (!context || !data)
        nxErrMsg(18);
    pcre2_set_match_limit(context.get(), kMatchLimit);
    pcre2_set_depth_limit(context.get(), kDepthLimit);
    pcre2_set_heap_limit(context.get(), kHeapLimitKiB);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text), std::strlen(text), 0, 0,
                               data.get(), context.get());
    if (rc >= 0)
        return true;
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    if (rc == PCRE2_ERROR_NOMEMORY)
        nxErrMsg(18);
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
        nxErrMsgTxt("The regular expression '%s' needs more work than its limit allows on a text of %zu "
                    "characters.", pattern, std::strlen(text));
    nxErrMsgTxt("The regular expression '%s' could not be matched: %s.", pattern, errorText(rc).c_str());
}
