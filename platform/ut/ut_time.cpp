// Utilities: time (process CPU seconds, the local wall clock) and dynamic
// libraries (dlopen), with the text of the last library failure per thread.
#include <dlfcn.h>

#include <chrono>
#include <ctime>
#include <string>

#include "platform/ut.h"

namespace {

thread_local std::string lastLibraryError;

void setLibraryError(const char* text)
{
    lastLibraryError = text ? text : "unknown dynamic library error";
}

} // namespace

double utCPUtime()
{
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0)
        return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

utTimeRecord utWallClock()
{
    // The date is the local one; days, hours, minutes and seconds split a
    // monotonic count, so that their pacing sum follows real time and never
    // steps back (a clock change or a daylight-saving switch leaves it alone).
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    time_t seconds = now.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    utTimeRecord r{};
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    const long long whole = static_cast<long long>(mono.tv_sec);
    r.days = static_cast<int>(whole / 86400);
    r.hours = static_cast<int>(whole % 86400 / 3600);
    r.minutes = static_cast<int>(whole % 3600 / 60);
    r.seconds = static_cast<double>(whole % 60) + static_cast<double>(mono.tv_nsec) * 1e-9;
    return r;
}

void* utLoadLibrary(const char* fileName)
{
    if (!fileName || !*fileName) {
        setLibraryError("no library file name given");
        return nullptr;
    }
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        setLibraryError(dlerror());
    return library;
}

void* utFindSymbolInLibrary(void* library, const char* symbol)
{
    if (!library || !symbol) {
        setLibraryError("no library or no symbol name given");
        return nullptr;
    }
    dlerror();
    void* address = dlsym(library, symbol);
    if (!address) {
        const char* text = dlerror();
        setLibraryError(text ? text : "symbol has a null address");
    }
    return address;
}

void utUnloadLibrary(void* library)
{
    if (library && dlclose(library) != 0)
        setLibraryError(dlerror());
}

const char* utLastLibraryError()
{
    return lastLibraryError.c_str();
}
