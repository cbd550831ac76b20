// Version data of the graphics-object library.
#pragma once

extern "C" {
extern const char libtqpx_version[];
extern const char libtqpx_build_date[];
}
