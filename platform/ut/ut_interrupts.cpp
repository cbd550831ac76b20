// Utilities: host interrupts — the enabled state, the pending flag set by the
// user's interrupt (any thread or a signal handler), and the handled mark that
// the callback executor reads.
//
// Pending is recorded whatever the enabled state; raising is the caller's
// decision (see ut.h). A raised or handled interrupt is consumed.
#include <atomic>
#include <exception>

#include "platform/ut.h"

namespace {

std::atomic<bool> enabled{true};
std::atomic<bool> pending{false};
std::atomic<bool> handled{false};

const char kInterruptMessage[] = "Operation terminated by user";

} // namespace

bool utSetInterruptEnabled(bool on)
{
    return enabled.exchange(on);
}

bool utIsInterruptEnabled()
{
    return enabled.load();
}

void utRaiseInterrupt()
{
    pending.store(true);
}

bool utIsInterruptPending()
{
    return pending.load();
}

const char* utInterruptMessage()
{
    return kInterruptMessage;
}

void utLongjmpIfInterruptPending()
{
    if (pending.exchange(false))
        nxErrMsgTxt("%s", kInterruptMessage);
}

bool utHandlePendingInterrupt()
{
    if (!pending.exchange(false))
        return false;
    handled.store(true);
    nxSetLastErrMsg(kInterruptMessage);
    return true;
}

void utSetInterruptHandled(int h)
{
    handled.store(h != 0);
}

bool utGetInterruptHandled()
{
    return handled.load();
}

void utClearInterrupt()
{
    pending.store(false);
    handled.store(false);
}

utInterruptsOff::utInterruptsOff()
    : previous_(utSetInterruptEnabled(false)), uncaught_(std::uncaught_exceptions())
{
}

utInterruptsOff::~utInterruptsOff() noexcept(false)
{
    utSetInterruptEnabled(previous_);
    if (previous_ && std::uncaught_exceptions() == uncaught_)
        utLongjmpIfInterruptPending();
}
