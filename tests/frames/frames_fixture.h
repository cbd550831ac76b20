// Frames tests: the host fixture with the movie format switch restored after
// every case, and readers of frame values from the workspace.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "host_window_fixture.h"
#include "platform/sv.h"
#include "platform/wm/window.h"

namespace frames {

class FramesTest : public hostwindow::HostWindowTest {
protected:
    void TearDown() override
    {
        svSetFeatureValue("NewMovieFormat", 1);
        wmSetScreenDepthForTest(0);
        hostwindow::HostWindowTest::TearDown();
    }
    static void oldFormat() { svSetFeatureValue("NewMovieFormat", 0); }

    // The bytes of a uint8 workspace variable (column order).
    std::vector<uint8_t> bytes(const std::string& name)
    {
        nxArray* a = in.variable(name);
        std::vector<uint8_t> v;
        if (!a || nxGetClassID(a) != nxUINT8_CLASS)
            return v;
        const auto* p = static_cast<const uint8_t*>(nxGetData(a));
        v.assign(p, p + nxGetNumberOfElements(a));
        return v;
    }
    // The raw bytes of a double workspace variable.
    std::vector<unsigned char> rawBytes(const std::string& name)
    {
        nxArray* a = in.variable(name);
        std::vector<unsigned char> v;
        if (!a || !nxIsDouble(a))
            return v;
        const auto* p = reinterpret_cast<const unsigned char*>(nxGetPr(a));
        v.assign(p, p + 8 * nxGetNumberOfElements(a));
        return v;
    }
    std::vector<size_t> dims(const std::string& name)
    {
        nxArray* a = in.variable(name);
        if (!a)
            return {};
        return std::vector<size_t>(nxGetDimensions(a), nxGetDimensions(a) + nxGetNumberOfDimensions(a));
    }
};

} // namespace frames
