// Helpers of the transform and pixel tests: an axes whose render data the
// test lays out itself (render limits and a pixel position), then the chain
// of transforms computed on it.
#pragma once

#include <array>
#include <cmath>

#include "axes/axes_pixels.h"
#include "axes/axes_transforms.h"
#include "axes_support.h"
#include "test_errors.h"

class AxesTransformFixture : public AxesTest {
protected:
    GObject* figure = nullptr;
    GObject* axes = nullptr;

    void SetUp() override
    {
        AxesTest::SetUp();
        figure = callFigure();
        axes = callAxes();
    }

    AxesData* data() { return axesDataChecked(axes); }
    AxisRenderData* ard() { return get_axis_ard(axes); }
    AxisTransforms* xf() { return ard()->transforms; }

    // Render limits X, Y, Z (C and A [0 1]) in a pixel position, then the
    // transforms; the record is left valid so that nothing recomputes it.
    void layout(std::array<double, 6> limits = {0, 1, 0, 1, 0, 1}, Rect position = Rect{0, 0, 300, 400})
    {
        AxisRenderData* rd = ard();
        rd->renderable = 1;
        rd->position = position;
        rd->plotBox = position;
        for (int k = 0; k < 3; ++k) {
            rd->renderLimits[k][0] = limits[2 * k];
            rd->renderLimits[k][1] = limits[2 * k + 1];
        }
        for (int k = 3; k < 5; ++k) {
            rd->renderLimits[k][0] = 0.0;
            rd->renderLimits[k][1] = 1.0;
        }
        compute_axis_transforms(rd->transforms);
        rd->valid = 1;
    }

    PixelPoint pixel(double x, double y, double z = 0.0)
    {
        PixelPoint p;
        gs_data_to_pixel(&x, &y, &z, axes, &p, 1);
        return p;
    }
};
