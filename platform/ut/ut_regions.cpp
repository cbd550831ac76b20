// Utilities: the protected-region services. Host errors are C++ exceptions, so
// these keep only the bookkeeping the system performs on entering and leaving
// a region: the installed exception function, a per-thread error context with
// a count of regions that stop further cleanup, and a per-thread 64-byte buffer
// that regions save and restore (nothing ever jumps to it).
#include <atomic>

#include "platform/ut.h"

struct utErrorContext {
    int preventDepth = 0;
};

namespace {

// Raises the last host error again: what a failure inside a region turns into.
[[noreturn]] void raiseLastError()
{
    nxErrorReturn(nullptr);   // null: raise the last error again
}

std::atomic<utExceptionFcn> exceptionFcn{raiseLastError};
thread_local utErrorContext errorContext;
alignas(16) thread_local unsigned char setjmpData[utSETJMP_DATA_SIZE];

} // namespace

utExceptionFcn utSetExceptionFcn(utExceptionFcn fcn)
{
    return exceptionFcn.exchange(fcn);
}

utExceptionFcn utGetExceptionFcn()
{
    return exceptionFcn.load();
}

utExceptionFcn utLongjmpFcn()
{
    return raiseLastError;
}

utErrorContext* utGetErrorContext()
{
    return &errorContext;
}

void ut_prevent_further_cleanup_fcn(utErrorContext* context)
{
    if (context)
        ++context->preventDepth;
}

void ut_allow_further_cleanup_fcn(utErrorContext* context)
{
    if (context && context->preventDepth > 0)
        --context->preventDepth;
}

int utGetCleanupPreventDepth(const utErrorContext* context)
{
    return context ? context->preventDepth : 0;
}

void* utGetSetjmpData()
{
    return setjmpData;
}
