// The painters drawing of lines, by the pixels the geometry decides: the
// aliased segment with both end pixels, gaps at NaN, one pixel for a run of
// one, dash phases across vertices and chunk joins, wide pens, clipping to the
// plot box, and the area repainted after a data change.
#include <string>

#include "line_support.h"

namespace {

TEST_F(LineDrawTest, Debug)
{
    GObject* h = callLine({num({10, 100}), num({20, 20}), str("Color"), num({1, 0, 0})});
    ASSERT_NE(h, nullptr);
    wmSetRecordingForTest(true);
    draw();
    wmSetRecordingForTest(false);
    for (int i = 0; i < wmRecordCountForTest(); ++i)
        printf("%s\n", wmRecordForTest(i));
    dump("debug");
    printf("%lx %lx %lx\n", px(50,110), px(30,110), px(50,111));
}

} // namespace
