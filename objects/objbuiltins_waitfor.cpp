// The waitfor built-in: processes window events until its condition holds.
//
// waitfor (h)               until the object is destroyed
// waitfor (h, name)         until the property's value differs from its value now
// waitfor (h, name, value)  until the property's value equals value (converted
//                           with the property's framework data type)
// The wait also ends when the object is destroyed, or once its deletion has
// begun: waiting inside the object's own DeleteFcn (or in a callback that
// deletion runs) for its end would wait for itself, so it returns at once.
// Callbacks may interrupt
// while waiting (the non-interruptible byte is cleared and restored after);
// a pending interrupt is raised after each event. The object's interface is
// held for the whole wait, so a deletion by a callback is seen safely.
#include <string>

#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/callback_executor.h"
#include "objects/gobject.h"
#include "objects/objbuiltins.h"
#include "objects/valuetypes.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/ws.h"

namespace {

// The window system's input mode while waitfor waits (1) and its input-queue
// requests. The window-system library keeps no such state on this platform,
// so the mode is kept here and restoring the requests has nothing to do.
int gInputMode = 0;
int setInputMode(int mode)
{
    const int previous = gInputMode;
    gInputMode = mode;
    return previous;
}
void restoreInputQueueRequests() {}

// Everything waitfor holds, released on every exit.
struct WaitState {
    OXInterface* iface = nullptr;
    OXDataType* type = nullptr;
    void* target = nullptr;
    bool busySaved = false;
    int inputModeSaved = 0;
    bool inputModeSet = false;

    ~WaitState()
    {
        if (inputModeSet) {
            restoreInputQueueRequests();
            setInputMode(inputModeSaved);
        }
        goSetCallbackBusy(busySaved);
        if (type && target)
            type->destroyValue(target);
        oxiReleaseReference(iface);
    }
};

// The property's current value through the internal client (a copy the
// caller destroys with the type); raises the framework's message on failure.
void* currentValue(OXInterface* iface, OXPropInfo* info, OXDataType* type)
{
    void* value = nullptr;
    std::string failure;
    try {
        value = iface->getE(info, OXClient::internal());
    } catch (const GenericException& e) {
        failure = e.getMessage();
    }
    if (!failure.empty())
        nxErrMsgTxt("%s", failure.c_str());
    void* copy = nullptr;
    try {
        copy = type->copyValue(value);
    } catch (...) {
        oxiRelease(iface, info, value);
        throw;
    }
    oxiRelease(iface, info, value);
    return copy;
}

} // namespace

void pxWaitfor(int nlhs, nxArray* /*plhs*/[], int nrhs, nxArray* prhs[])
{
    nxCheckNumArgs(nlhs, 0, nrhs, 1, 3);
    HObject* object = Matrix_to_HObject(prhs[0]);
    WaitState state;
    state.iface = utInstanceOf(object, GObject_class) ? static_cast<OXInterface*>(asGObject(object)->oxi) : nullptr;
    if (!state.iface)
        nxErrMsgTxt("Invalid object handle");
    oxiGetReference(state.iface);
    state.busySaved = goSetCallbackBusy(false);

    OXPropInfo* info = nullptr;
    if (nrhs >= 2) {
        const std::string name = nxIsChar(prhs[1]) ? nxToStdString(prhs[1]) : std::string();
        info = name.empty() ? nullptr : state.iface->getProperty(name.c_str());
        state.type = info ? info->getDataType() : nullptr;
        NumoraConversion* conversion = state.type ? state.type->getNumoraConversion() : nullptr;
        if (!conversion)
            nxErrMsgTxt("Invalid property");
        if (nrhs == 2) {
            state.target = currentValue(state.iface, info, state.type);
        } else {
            std::string failure;
            try {
                state.target = conversion->convertFromNumora(prhs[2]);
            } catch (const GenericException& e) {
                failure = e.getMessage();
            }
            if (!failure.empty())
                nxErrMsgTxt("%s", failure.c_str());
        }
    }
    const bool untilEqual = nrhs == 3;

    state.inputModeSaved = setInputMode(1);
    state.inputModeSet = true;
    while (oxiGetState(state.iface) < oxSTATE_BEING_DELETED) {
        if (info) {
            void* now = currentValue(state.iface, info, state.type);
            bool equal = false;
            try {
                equal = state.type->isEqual(now, state.target);
            } catch (...) {
                state.type->destroyValue(now);
                throw;
            }
            state.type->destroyValue(now);
            if (equal == untilEqual)
                break;
        }
        ws_ProcessOneEventBlocking();
        utLongjmpIfInterruptPending();
    }
}
