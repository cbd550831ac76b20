// The recording of drawing calls for tests (platform/wm/drawing.h).
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/wm/drawing.h"

namespace {
// Formats drawing calls into text lines and keeps them, while recording is on, in one list that
// the test functions switch, count, read and clear.
bool gRecording = false;
std::vector<std::string>& records()
{
    // Allocated on first use and never deleted, so the log outlives the destruction of static
    // objects at exit.
    static auto* log = new std::vector<std::string>();
    return *log;
}
} // namespace

void wmSetRecordingForTest(bool on)
{
    gRecording = on;
    if (on)
        records().clear();
}

bool wmRecordingForTest() { return gRecording; }

int wmRecordCountForTest() { return static_cast<int>(records().size()); }

const char* wmRecordForTest(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= records().size())
        return "";
    return records()[static_cast<size_t>(index)].c_str();
}

void wmClearRecordForTest() { records().clear(); }

void wmRecordCall(const char* format, ...)
{
    if (!gRecording || !format)
        return;
    va_list args;
    va_start(args, format);
    // Measuring the length uses up args, so the formatting pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line;
    if (n > 0) {
        // One extra char holds vsnprintf's terminating null; the resize after it drops that again.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<size_t>(n));
    }
    va_end(again);
    records().push_back(std::move(line));
}
