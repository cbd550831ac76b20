// Shared by the anchor programs: per-frame timing and the figure lines that
// bench/run-zbuffer reads, and the random walk that every lines scene draws.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace anchor {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The median of the per-frame times in seconds: one warm-up frame, then frames
// until at least five were timed and at least 0.7 s went by.
template <typename Frame>
double medianFrameSeconds(Frame&& frame)
{
    using Clock = std::chrono::steady_clock;
    frame();
    std::vector<double> times;
    const auto start = Clock::now();
    while (times.size() < 5 || std::chrono::duration<double>(Clock::now() - start).count() < 0.7) {
        const auto t0 = Clock::now();
        frame();
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
}

// One figure: "figure KEY VALUE", the form bench/run-zbuffer collects.
inline void printFigure(const char* key, double value)
{
    std::printf("figure %s %.6g\n", key, value);
    std::fflush(stdout);
}

// A random walk of n vertices in pixel coordinates, spread across the frame:
// steps of up to 12 pixels in x and y, reflected at the frame's edges. The
// generator is fixed (64-bit LCG, seed 31), so every program draws the same walk.
inline std::vector<float> randomWalk(size_t n)
{
    uint64_t state = 31;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);   // [0, 1)
    };
    std::vector<float> xy(2 * n);
    double x = kWidth / 2.0, y = kHeight / 2.0;
    for (size_t i = 0; i < n; ++i) {
        x += (next() * 2 - 1) * 12;
        y += (next() * 2 - 1) * 12;
        if (x < 0) x = -x;
        if (x > kWidth - 1) x = 2.0 * (kWidth - 1) - x;
        if (y < 0) y = -y;
        if (y > kHeight - 1) y = 2.0 * (kHeight - 1) - y;
        xy[2 * i] = static_cast<float>(x);
        xy[2 * i + 1] = static_cast<float>(y);
    }
    return xy;
}

}   // namespace anchor
