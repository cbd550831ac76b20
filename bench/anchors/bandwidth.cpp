// Bandwidth anchor: the fastest plain clear of a colour and a depth buffer.
// Two 64-byte-aligned buffers of 800 x 600; each frame one loop writes a colour
// and 2147483647 to every pixel, the colour changing each frame so that no pass
// can be skipped. The second form writes a 1-byte index buffer and the depth
// buffer. Prints pixels per second of each form.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "frame_timing.h"

namespace {

constexpr size_t kPixels = static_cast<size_t>(anchor::kWidth) * anchor::kHeight;

template <typename T>
T* alignedBuffer()
{
    const size_t bytes = (kPixels * sizeof(T) + 63) / 64 * 64;
    void* p = std::aligned_alloc(64, bytes);
    if (!p)
        throw std::bad_alloc();
    return static_cast<T*>(p);
}

// Keeps the stores: the buffers escape to code the compiler cannot see.
inline void escape(void* p) { asm volatile("" : : "g"(p) : "memory"); }

template <typename Pixel>
__attribute__((noinline)) void clearFrame(Pixel* __restrict color, uint32_t* __restrict depth, Pixel value)
{
    for (size_t i = 0; i < kPixels; ++i) {
        color[i] = value;
        depth[i] = 2147483647u;
    }
    escape(color);
    escape(depth);
}

}   // namespace

int main()
{
    uint32_t* rgb = alignedBuffer<uint32_t>();
    uint8_t* index = alignedBuffer<uint8_t>();
    uint32_t* depth = alignedBuffer<uint32_t>();

    uint32_t frame = 0;
    const double rgbSeconds = anchor::medianFrameSeconds([&] { clearFrame<uint32_t>(rgb, depth, 0xFF000000u | ++frame); });
    const double indexSeconds =
        anchor::medianFrameSeconds([&] { clearFrame<uint8_t>(index, depth, static_cast<uint8_t>(++frame)); });

    anchor::printFigure("rgb.frame_s", rgbSeconds);
    anchor::printFigure("rgb.px_per_s", kPixels / rgbSeconds);
    anchor::printFigure("index.frame_s", indexSeconds);
    anchor::printFigure("index.px_per_s", kPixels / indexSeconds);

    std::free(rgb);
    std::free(index);
    std::free(depth);
    return 0;
}
