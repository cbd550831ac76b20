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
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t seconds = ts.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    utTimeRecord r{};
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.hours = local.tm_hour;
    r.minutes = local.tm_min;
    r.seconds = local.tm_sec + static_cast<double>(ts.tv_nsec) * 1e-9;
    using namespace std::chrono;
    sys_days date = year{r.year} / month{static_cast<unsigned>(r.month)} / day{static_cast<unsigned>(r.day)};
    r.days = static_cast<int>(date.time_since_epoch().count());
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
