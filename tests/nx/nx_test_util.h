// Helpers shared by the host-array tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/nx.h"

// The message of the host error that f raises; "<no error>" when none.
template <class F>
std::string raisedMessage(F&& f)
{
    try {
        f();
    } catch (const nxError& e) {
        return e.message();
    }
    return "<no error>";
}

// Checks on scope exit that no array and no host memory outlived the scope.
class NoLeaks {
public:
    NoLeaks() : arrays_(nxGetLiveArrayCount()), allocations_(nxGetLiveAllocationCount()) {}
    ~NoLeaks()
    {
        EXPECT_EQ(nxGetLiveArrayCount(), arrays_) << "arrays leaked";
        EXPECT_EQ(nxGetLiveAllocationCount(), allocations_) << "allocations leaked";
    }

private:
    size_t arrays_, allocations_;
};
