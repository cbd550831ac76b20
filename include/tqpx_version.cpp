// Version data of the graphics-object library, fixed at build time.
#include "tqpx_version.h"

extern "C" {
const char libtqpx_version[] = TQPX_VERSION_TEXT;
const char libtqpx_build_date[] = __DATE__;
}
