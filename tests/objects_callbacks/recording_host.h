// A fake host for the callback tests: host hooks that record every call the
// drawing library's callbacks make (evaluated text, function-handle calls and
// named calls with their arguments) and can be told to fail, plus helpers that
// make function-handle values.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/nuj.h"
#include "platform/nx.h"

namespace testhost {

// One call that reached the host.
struct Call {
    std::string how;                  // "eval", "handle" or "named"
    std::string target;               // the text, the handle's tag, or the function name
    std::vector<std::string> args;    // every argument rendered by describe()
};

// The recorded calls, in order.
std::vector<Call>& calls();
// Called inside every host call after it is recorded (may raise nxError, run
// other callbacks, ...). Reset by install().
std::function<void(const Call&)>& onCall();

// Installs the recording hooks and clears the record.
void install();

// A 1-by-n row of function handles whose tag (what describe() shows) is `tag`.
nxArray* makeHandle(const char* tag, size_t n = 1);

// A short text of a host value: 'text' for char rows, numbers for real double
// rows ("[]" for empty, "3", "[1 2]"), @tag for function handles, <class> else.
std::string describe(const nxArray* value);

}  // namespace testhost
