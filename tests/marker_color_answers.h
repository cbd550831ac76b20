// The answers of the Z-buffer's marker colour resolvers as text, for the
// tables of the line and surface marker colour tests.
#pragma once

#include <string>

#include "platform/wm/color.h"

namespace markertest {

// What a resolver answered: "r g b", "vertex" or "none" (the colour given
// back; "both?" for a colour and per-vertex colours at once).
inline std::string answer(ColorPtr c, int perVertex)
{
    if (c) {
        const double* rgb = get_ColorPtr_rgb(c);
        std::string s = std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
        destroy_ColorPtr(c);
        return perVertex ? "both?" : s;
    }
    return perVertex ? "vertex" : "none";
}
inline std::string rgbText(double r, double g, double b)
{
    return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
}

} // namespace markertest
