// Function-handle values (host class 15): "@name" handles, which name a
// function looked up when called (a local function of the file that made the
// handle first), and anonymous functions "@(x) expr" with the variables their
// body used, captured when the handle was made. A handle is an item of a class-15
// array, reference-counted through the item operations.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/ast.h"
#include "platform/nx.h"

namespace numora {

struct FcnHandle {
    int refs = 0;
    std::string name;                  // function name; "" for an anonymous function
    std::string text;                  // "@name" or "@(x) body"
    ProgramPtr program;                // keeps the tree alive; the file that made it
    const Expr* body = nullptr;        // anonymous: the body expression
    std::vector<std::string> params;   // anonymous: parameter names
    std::vector<std::pair<std::string, nxArray*>> captured;   // persistent arrays, owned

    ~FcnHandle();
};

const nxItemOps* fcnHandleOps();
// A 1-by-1 class-15 array holding h (h's count starts at 0; the array retains it).
nxArray* mkFcnHandle(FcnHandle* h);
// The handle held by a 1-by-1 function-handle array, or null.
FcnHandle* fcnHandleOf(const nxArray* a);
std::string fcnHandleText(const nxArray* a);

}  // namespace numora
