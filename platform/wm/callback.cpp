// The drawing stand-in's callbacks: the reference-counted MCallback record, its
// host-form checks and conversions, and ExecuteMCallback, which hands the
// callback to the host interpreter through the hooks of platform/nuj.h.
//
// Divisions: record; making and converting; lifetime; queries; running.
//
// One thread (the host's). A record's value never changes after it is made.

#include "platform/wm/callback.h"

#include <climits>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/nuj.h"
#include "platform/ut.h"

// ---- record -------------------------------------------------------------------

namespace {

enum class CallbackKind {
    Empty,     // '' or [] or {}: set, never executed
    String,    // host code
    Handle,    // a 1-by-1 function handle
    Cell,      // {fcn, args...}: fcn a function handle or a function name
};

}  // namespace

struct MCallback {
    mutable long refs;     // 1..LONG_MAX; the record is freed when it reaches 0
    CallbackKind kind;
    nxArray* value;        // persistent; the host form as given
};

struct MCallbackReference {
    MCallback* callback;   // holds one reference
};

namespace {

MCallbackGetCallbackObjectFcn getCallbackObject = nullptr;
MCallbackSetCallbackObjectFcn setCallbackObject = nullptr;

bool isCharRow(const nxArray* a) {
    return a && nxIsChar(a) && nxGetNumberOfDimensions(a) == 2 && nxGetM(a) == 1 &&
           nxGetN(a) > 0;
}

bool isScalarHandle(const nxArray* a) {
    return a && nxIsFunctionHandle(a) && nxGetNumberOfElements(a) == 1;
}

// The kind of a host form, or false when the value is not a callback.
bool classify(const nxArray* value, CallbackKind* kind) {
    if (!value) return false;
    if (nxIsChar(value)) {
        if (nxGetNumberOfDimensions(value) != 2) return false;
        *kind = nxIsEmpty(value) ? CallbackKind::Empty : CallbackKind::String;
        return true;
    }
    if (nxIsFunctionHandle(value)) {
        if (!isScalarHandle(value)) return false;
        *kind = CallbackKind::Handle;
        return true;
    }
    if (nxIsCell(value)) {
        if (nxIsEmpty(value)) {
            *kind = CallbackKind::Empty;
            return true;
        }
        if (nxGetNumberOfDimensions(value) != 2 || (nxGetM(value) != 1 && nxGetN(value) != 1))
            return false;
        const nxArray* first = nxGetCell(value, 0);
        if (!isScalarHandle(first) && !isCharRow(first)) return false;
        *kind = CallbackKind::Cell;
        return true;
    }
    if (nxIsEmpty(value)) {
        *kind = CallbackKind::Empty;
        return true;
    }
    return false;
}

MCallback* makeRecord(CallbackKind kind, const nxArray* value) {
    auto* record = new (std::nothrow) MCallback;
    if (!record) nxErrMsg(18);
    record->refs = 1;
    record->kind = kind;
    try {
        record->value = nxDuplicateArray(value);
    } catch (...) {
        delete record;
        throw;
    }
    nxSetArrayScope(record->value, 0);
    return record;
}

}  // namespace

// ---- making and converting -------------------------------------------------------

MCallback* MatrixToMCallback(const nxArray* value) {
    CallbackKind kind;
    if (!classify(value, &kind)) return nullptr;
    return makeRecord(kind, value);
}

MCallback* StringToMCallback(const char* text) {
    if (!text) return nullptr;
    nxArray* value = nxCreateString(text);
    MCallback* record = nullptr;
    try {
        record = MatrixToMCallback(value);
    } catch (...) {
        nxDestroyArray(value);
        throw;
    }
    nxDestroyArray(value);
    return record;
}

nxArray* MCallbackToMatrix(const MCallback* callback) {
    if (!callback) return nxCreateString("");
    return nxCreateSharedCopy(callback->value);
}

// ---- lifetime ------------------------------------------------------------------------

MCallback* CopyMCallback(const MCallback* callback) {
    if (!callback) return nullptr;
    if (callback->refs == LONG_MAX) return nullptr;
    ++callback->refs;
    // The record is immutable apart from its count: sharing it is a copy.
    return const_cast<MCallback*>(callback);
}

void DestroyMCallback(MCallback* callback) {
    if (!callback) return;
    if (--callback->refs > 0) return;
    nxDestroyArray(callback->value);
    delete callback;
}

long MCallbackReferenceCount(const MCallback* callback) { return callback ? callback->refs : 0; }

// ---- queries ---------------------------------------------------------------------------

bool CompareMCallback(const MCallback* a, const MCallback* b) {
    if (a == b) return true;
    // Every empty callback means "no callback", whatever its host form.
    if (IsMCallbackEmpty(a) || IsMCallbackEmpty(b)) return IsMCallbackEmpty(a) && IsMCallbackEmpty(b);
    return a->kind == b->kind && nxAreMatricesEqualNanOptional(a->value, b->value, 0);
}

bool IsMCallbackEmpty(const MCallback* callback) {
    return !callback || callback->kind == CallbackKind::Empty;
}

bool IsMCallbackExecutable(const MCallback* callback) { return !IsMCallbackEmpty(callback); }

// ---- running -----------------------------------------------------------------------------

void MCallbackRegisterGetCallbackObjectFcn(MCallbackGetCallbackObjectFcn fcn) {
    getCallbackObject = fcn;
}

void MCallbackRegisterSetCallbackObjectFcn(MCallbackSetCallbackObjectFcn fcn) {
    setCallbackObject = fcn;
}

MCallbackGetCallbackObjectFcn MCallbackGetCallbackObjectFcnRegistered() { return getCallbackObject; }

MCallbackSetCallbackObjectFcn MCallbackSetCallbackObjectFcnRegistered() { return setCallbackObject; }

MCallbackReference* GetMCallbackReference(const MCallback* callback) {
    if (!callback) return nullptr;
    auto* reference = new (std::nothrow) MCallbackReference;
    if (!reference) return nullptr;
    reference->callback = CopyMCallback(callback);
    if (!reference->callback) {
        delete reference;
        return nullptr;
    }
    return reference;
}

void DestroyMCallbackReference(MCallbackReference* reference) {
    if (!reference) return;
    DestroyMCallback(reference->callback);
    delete reference;
}

const MCallback* MCallbackOfReference(const MCallbackReference* reference) {
    return reference ? reference->callback : nullptr;
}

namespace {

// The text of a character array: its rows joined by newlines.
std::string codeText(const nxArray* value) {
    const size_t rows = nxGetM(value);
    const size_t columns = nxGetN(value);
    if (rows == 1) return nxToStdString(value);
    const nxChar* chars = nxGetChars(value);
    std::string text;
    std::vector<nxChar> row(columns);
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns; ++c) row[c] = chars[c * rows + r];
        nxArray* line = nxCreateStringFromUtf16(row.data(), columns);
        if (r > 0) text += '\n';
        text += nxToStdString(line);
        nxDestroyArray(line);
    }
    return text;
}

// Runs the callback's value; host errors propagate. Called inside a fresh
// array-list context, so everything made here is freed by the caller's context.
void run(const MCallback* callback, const nxArray* objectValue, const nxArray* eventValue) {
    const nujHostHooks* hooks = nujGetHostHooks();
    // The host's calls take inputs as borrowed non-const arrays: pass shared
    // copies, so that the caller's arrays are never touched.
    nxArray* object = objectValue ? nxCreateSharedCopy(objectValue) : nxCreateDoubleMatrix(0, 0);
    nxArray* event = eventValue ? nxCreateSharedCopy(eventValue) : nxCreateDoubleMatrix(0, 0);
    switch (callback->kind) {
    case CallbackKind::Empty:
        return;
    case CallbackKind::String: {
        std::string code = codeText(callback->value);
        hooks->evalString(code.c_str());
        return;
    }
    case CallbackKind::Handle: {
        nxArray* args[2] = {object, event};
        hooks->callFunctionHandle(callback->value, 2, args);
        return;
    }
    case CallbackKind::Cell: {
        const size_t count = nxGetNumberOfElements(callback->value);
        if (count - 1 > static_cast<size_t>(INT_MAX) - 2)
            nxErrMsgTxt("Too many arguments in a callback.");
        std::vector<nxArray*> args;
        args.reserve(count + 1);
        args.push_back(object);
        args.push_back(event);
        for (size_t i = 1; i < count; ++i) {
            nxArray* element = nxGetCell(callback->value, i);
            args.push_back(element ? element : nxCreateDoubleMatrix(0, 0));
        }
        const nxArray* fcn = nxGetCell(callback->value, 0);
        const int nrhs = static_cast<int>(args.size());
        if (nxIsFunctionHandle(fcn)) {
            hooks->callFunctionHandle(fcn, nrhs, args.data());
        } else {
            std::string name = nxToStdString(fcn);
            inCallFcn(name.c_str(), 0, nullptr, nrhs, args.data());
        }
        return;
    }
    }
}

void recordFailure(const char* message) {
    nxSetLastErrMsg(message);
    // An interrupt raised inside the callback is an interrupt handled during
    // the run, as the executor sees it.
    if (std::string(message) == utInterruptMessage()) utSetInterruptHandled(1);
}

// Runs `body`; true (and the last error set) when it raised.
template <class Body>
bool guarded(Body body) {
    try {
        body();
        return false;
    } catch (const nxError& e) {
        recordFailure(e.what());
    } catch (const std::bad_alloc&) {
        recordFailure(nxGetNumberedMessage(18));
    } catch (const std::exception& e) {
        recordFailure(e.what());
    } catch (...) {
        recordFailure("Unknown error in a callback.");
    }
    return true;
}

}  // namespace

bool ExecuteMCallback(MCallbackReference* reference, const nxArray* object,
                      const nxArray* event) {
    if (!reference || !IsMCallbackExecutable(reference->callback)) return false;
    // The reference keeps the callback alive for the run, whatever the callback
    // does to the property that held it.
    const MCallback* held = reference->callback;

    nxArray* savedObject = nullptr;
    bool failed = false;
    bool objectSet = false;
    if (getCallbackObject && setCallbackObject) {
        failed = guarded([&] {
            savedObject = getCallbackObject();
            if (savedObject) nxSetArrayScope(savedObject, 0);
            nxCallContext context;
            setCallbackObject(object ? object : nxCreateDoubleMatrix(0, 0));
            objectSet = true;
        });
    }
    if (!failed) {
        failed = guarded([&] {
            nxCallContext context;
            run(held, object, event);
        });
    }
    if (objectSet) {
        // The callback's own failure stays the last error.
        std::string lastError = nxGetLastErrMsg();
        bool restoreFailed = guarded([&] {
            nxCallContext context;
            nxArray* none = savedObject ? savedObject : nxCreateDoubleMatrix(0, 0);
            setCallbackObject(none);
        });
        if (failed || !restoreFailed) nxSetLastErrMsg(lastError.c_str());
        failed = failed || restoreFailed;
    }
    nxDestroyArray(savedObject);
    return failed;
}
