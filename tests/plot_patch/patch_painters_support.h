// Helpers of the painters and scene tests of patches: a figure of a given
// renderer whose axes maps data (x, y) onto pixel column 20 + x, row 130 - y
// (PatchTest's), drawn with drawnow and read back from its back buffer, and a
// PNG of the back buffer when TQPX_DUMP_DIR is set.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "back_buffer_helpers.h"
#include "figure/redraw.h"
#include "objects/builtins.h"
#include "patch_support.h"

constexpr long kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
               kYellow = 0xFFFF00;

class PatchFigureTest : public PatchTest {
protected:
    // The fixture's figure and axes in white, with the renderer given, the
    // colormap red, green, blue, yellow, and the axes holding its children.
    void useRenderer(const char* renderer)
    {
        setArray(figure, "Renderer", str(renderer));
        setArray(figure, "Color", num({1, 1, 1}));
        setArray(figure, "Colormap", num({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0}, 4));
        setArray(axes, "Color", num({1, 1, 1}));
        setArray(axes, "NextPlot", str("add"));
        setArray(axes, "XColor", num({1, 1, 1}));
        setArray(axes, "YColor", num({1, 1, 1}));
    }
    void drawnow() { backbuffer::drawnow(figure); }
    // The back buffer's pixel at data (x, y).
    long at(double x, double y) const
    {
        return redrawSurfacePixel(gf_window(figure), static_cast<int>(20 + x), static_cast<int>(130 - y));
    }
    long pixel(int px, int py) const { return redrawSurfacePixel(gf_window(figure), px, py); }
    void dump(const std::string& file) const { backbuffer::dump(gf_window(figure), 200, 150, file); }
    // A patch from its Faces and Vertices, in an explicit colour with the given edges.
    GObject* quads(nxArray* faces, nxArray* vertices, std::vector<double> face, nxArray* edge)
    {
        GObject* p = make(faces, vertices);
        setArray(p, "FaceColor", num(std::move(face)));
        setArray(p, "EdgeColor", edge);
        return p;
    }
};
