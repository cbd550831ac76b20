// Lines in the render buffer: segment clipping (near depth plane z = 0, then
// the clip rectangle shrunk to pixel centres), the one-pixel line core over a
// small pixel policy, wide lines as shifted strokes, and dash patterns with the
// running phase of each buffer kind.
//
// One-pixel line (zbDrawLine): clip; order t0/t1; re-interpolate the end
// values with t0 and t1; draw from the end with the smaller y (untruncated; the
// smaller x when equal), toggling the reversed flag when that exchanges the
// ends; truncate; Bresenham with both end pixels; integer depth step and the
// unsigned depth test; values stepped in doubles. A reversed line starts from
// the second end's values.
//
// A policy describes the pixel colour:
//   struct Policy {
//       static constexpr int kValues;   // doubles per end, re-interpolated by clipping, stepped per pixel
//       static constexpr int kInts;     // integers per end (texture u, v): truncated at the ends, integer steps
//       bool solidOnZeroLength;          // a zero-length segment draws its start pixel
//       void pixel(RenderBuffer*, size_t at, const double* values, const int64_t* ints);
//   };
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/zbuffer/renderbuffer.h"
#include "render/zbuffer/zb_triangle.h"   // the perspective flag

// ---- dash patterns ---------------------------------------------------------------------------------
// Indexed by the LineStyles code: "-", "--", ":", "-.", "none".
extern const DashPattern lineStylePatterns[5];

// ---- clipping ----------------------------------------------------------------------------------------
// 0 when something is left to draw (ends moved in place; t[0], t[1] set for
// the ends the rectangle moved, -1 otherwise: callers start them at -1), 1 when
// nothing is.
int zbClipLine(RenderBuffer* b, RenderVertex* p0, RenderVertex* p1, double t[2]);
int zbClipLineDepth(RenderVertex* p0, RenderVertex* p1, double* t);
bool zbLineTrivialAccept(const RenderBuffer* b, const RenderVertex* p0, const RenderVertex* p1);
bool zbLineTrivialReject(const RenderBuffer* b, const RenderVertex* p0, const RenderVertex* p1);
// Bit 1: the first end is outside the shrunk rectangle; bit 2: the second.
int zbLineClassifyEnds(const RenderBuffer* b, const RenderVertex* p0, const RenderVertex* p1);
// Moves the outside end to the first crossed edge (bottom, left, top, right,
// chosen by where it lies); *t measured from the inside end. 1 when none is crossed.
int zbClipLineOneEnd(const RenderBuffer* b, const RenderVertex* inside, RenderVertex* outside, double* t);
// Both ends outside: the first two crossings (edges bottom, left, top,
// right) become the new ends (the segment may reverse). 1 when fewer than two.
int zbClipLineBothEnds(const RenderBuffer* b, RenderVertex* p0, RenderVertex* p1, double t[2]);
// Closed segments; parallel ones never cross. *t along the segment on its longer coordinate.
bool zbSegmentIntersect(double ex0, double ey0, double ex1, double ey1, const RenderVertex* s0,
                        const RenderVertex* s1, double* x, double* y, double* t);

// ---- the core -----------------------------------------------------------------------------------------

namespace zbline {

// The width from a width argument: its low 16 bits as a signed number.
inline int widthOf(int width) { return static_cast<int16_t>(static_cast<uint16_t>(width & 0xFFFF)); }

inline bool maskBit(const DashPattern* d, int64_t phase)
{
    return phase >= 0 && phase < 32 && ((d->mask >> phase) & 1u) != 0;
}

inline int64_t wrapPhase(int64_t phase, int64_t period)
{
    const int64_t r = phase % period;
    return r < 0 ? r + period : r;
}

inline int periodOf(const DashPattern* d) { return d->period > 0 ? d->period : 32; }

// The clipped, ordered and truncated segment with its end values.
template <int NV, int NI>
struct Prepared {
    RasterPoint start, end;
    double startValues[NV > 0 ? NV : 1], endValues[NV > 0 ? NV : 1];
    int64_t startInts[NI > 0 ? NI : 1], endInts[NI > 0 ? NI : 1];
    bool reversed;
};

// Steps 1 to 5; false when nothing is left to draw.
template <int NV, int NI>
bool prepare(RenderBuffer* b, const RenderVertex& a, const RenderVertex& c, const double* firstValues,
             const double* secondValues, const double* firstInts, const double* secondInts,
             Prepared<NV, NI>* out)
{
    if (!b || !b->colorBuffer || !b->depthBuffer)
        return false;
    RenderVertex p0 = a, p1 = c;
    double t[2] = {-1.0, -1.0};
    if (zbClipLine(b, &p0, &p1, t) != 0)
        return false;
    if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p0.z) || !std::isfinite(p1.x) ||
        !std::isfinite(p1.y) || !std::isfinite(p1.z))
        return false;
    if (t[0] >= 0 && t[1] >= 0 && t[0] > t[1])
        std::swap(t[0], t[1]);
    const double bx = c.x - a.x, by = c.y - a.y, ax = p1.x - p0.x, ay = p1.y - p0.y;
    bool reversed = bx * ax < 0 || by * ay < 0;
    double v0[NV > 0 ? NV : 1], v1[NV > 0 ? NV : 1];
    for (int k = 0; k < NV; ++k) {
        const double va = firstValues[k], vb = secondValues[k];
        v0[k] = t[0] >= 0 ? va + t[0] * (vb - va) : va;
        v1[k] = t[1] >= 0 ? va + t[1] * (vb - va) : vb;
    }
    // Geometric ends p0, p1 carry the values v0, v1 unless reversed.
    const RenderVertex* s = &p0;
    const RenderVertex* e = &p1;
    if (p1.y < p0.y || (p1.y == p0.y && p1.x < p0.x)) {
        std::swap(s, e);
        reversed = !reversed;
    }
    zbVertexToPoint(s, &out->start);
    zbVertexToPoint(e, &out->end);
    const Rect& clip = b->clip;
    for (const RasterPoint* p : {&out->start, &out->end})
        if (p->x < clip.left || p->x >= clip.right || p->y < clip.top || p->y >= clip.bottom)
            return false;   // cannot happen after clipping; never write outside it
    out->reversed = reversed;
    for (int k = 0; k < NV; ++k) {
        out->startValues[k] = reversed ? v1[k] : v0[k];
        out->endValues[k] = reversed ? v0[k] : v1[k];
    }
    for (int k = 0; k < NI; ++k) {
        const int64_t i0 = zbTruncToInt(firstInts[k]), i1 = zbTruncToInt(secondInts[k]);
        out->startInts[k] = reversed ? i1 : i0;
        out->endInts[k] = reversed ? i0 : i1;
    }
    return true;
}

} // namespace zbline

// One stroke of one pixel's width. dash: null for a solid line. The policy's
// pixel() runs for each pixel that passes the depth test and is on a drawn phase.
template <class Policy>
void zbDrawLine(RenderBuffer* b, const RenderVertex& a, const RenderVertex& c, const double* firstValues,
                const double* secondValues, const double* firstInts, const double* secondInts, Policy& policy,
                const DashPattern* dash)
{
    constexpr int NV = Policy::kValues;
    constexpr int NI = Policy::kInts;
    zbline::Prepared<NV, NI> s;
    if (!zbline::prepare<NV, NI>(b, a, c, firstValues, secondValues, firstInts, secondInts, &s))
        return;
    const int width = b->width;
    const int dx = std::abs(s.end.x - s.start.x);
    const int dy = s.end.y - s.start.y;
    const int sx = s.end.x > s.start.x ? 1 : (s.end.x < s.start.x ? -1 : 0);
    const int major = dx < dy ? dy : dx;
    const int minor = dx < dy ? dx : dy;
    const bool steep = dx < dy;
    if (major == 0) {
        // Both ends on one pixel.
        if (dash || !policy.solidOnZeroLength)
            return;
        // The pixel takes the given first end's values.
        const size_t at = static_cast<size_t>(s.start.y) * width + s.start.x;
        const uint32_t z = static_cast<uint32_t>(s.start.z);
        if (b->depthBuffer[at] >= z) {
            b->depthBuffer[at] = z;
            policy.pixel(b, at, s.reversed ? s.endValues : s.startValues, s.reversed ? s.endInts : s.startInts);
        }
        return;
    }
    int* phaseStore = zbDashPhase(b->kind);
    int64_t phase = 0, phaseStep = 1, period = 32;
    const int entryPhase = *phaseStore;
    if (dash) {
        period = zbline::periodOf(dash);
        phase = zbline::wrapPhase(s.reversed ? static_cast<int64_t>(entryPhase) + major : entryPhase, period);
        phaseStep = s.reversed ? -1 : 1;
    }
    double values[NV > 0 ? NV : 1], valueSteps[NV > 0 ? NV : 1];
    for (int k = 0; k < NV; ++k) {
        values[k] = s.startValues[k];
        valueSteps[k] = (s.endValues[k] - s.startValues[k]) / major;
    }
    int64_t ints[NI > 0 ? NI : 1], intSteps[NI > 0 ? NI : 1];
    for (int k = 0; k < NI; ++k) {
        ints[k] = s.startInts[k];
        intSteps[k] = (s.endInts[k] - s.startInts[k]) / major;
    }
    int64_t z = static_cast<uint32_t>(s.start.z);
    const int64_t zStep = (static_cast<int64_t>(static_cast<uint32_t>(s.end.z)) - z) / major;
    int x = s.start.x, y = s.start.y;
    int error = 2 * minor - major;
    for (int k = 0; k <= major; ++k) {
        const bool drawn = !dash || zbline::maskBit(dash, phase);
        if (drawn) {
            const size_t at = static_cast<size_t>(y) * width + x;
            const uint32_t zk = static_cast<uint32_t>(z);
            if (b->depthBuffer[at] >= zk) {
                b->depthBuffer[at] = zk;
                policy.pixel(b, at, values, ints);
            }
        }
        if (dash)
            phase = zbline::wrapPhase(phase + phaseStep, period);
        if (k == major)
            break;
        if (error > 0) {
            x += sx;
            ++y;
            error += 2 * (minor - major);
        } else {
            if (steep)
                ++y;
            else
                x += sx;
            error += 2 * minor;
        }
        z += zStep;
        for (int j = 0; j < NV; ++j)
            values[j] += valueSteps[j];
        for (int j = 0; j < NI; ++j)
            ints[j] += intSteps[j];
    }
    if (dash)
        *phaseStore = static_cast<int>(zbline::wrapPhase(static_cast<int64_t>(entryPhase) + major, period));
}

// A line of the width given (the low 16 bits, signed): the centre stroke, then
// the shifted strokes, each starting at the dash phase of entry. stroke(p0, p1)
// draws one one-pixel stroke.
template <typename Stroke>
void zbWideLine(RenderBuffer* b, const RenderVertex& a, const RenderVertex& c, int widthArgument, Stroke&& stroke)
{
    const int w = zbline::widthOf(widthArgument);
    int* phaseStore = zbDashPhase(b->kind);
    const int entryPhase = *phaseStore;
    stroke(a, c);
    if (w <= 1)
        return;
    auto shifted = [&](double ox, double oy) {
        *phaseStore = entryPhase;
        stroke(RenderVertex{a.x + ox, a.y + oy, a.z}, RenderVertex{c.x + ox, c.y + oy, c.z});
    };
    if (a.y == c.y || a.x == c.x) {
        const bool row = a.y == c.y;
        for (int i = 1; i < w; ++i) {
            const double offset = (i % 2 == 1 ? -1.0 : 1.0) * ((i + 1) / 2);
            row ? shifted(0, offset) : shifted(offset, 0);
        }
        return;
    }
    const double ddx = c.x - a.x, ddy = c.y - a.y;
    const double length = std::sqrt(ddx * ddx + ddy * ddy);
    if (!(length > 0) || !std::isfinite(length))
        return;
    const double targets[2][2] = {{ddy * w / (2 * length), -ddx * w / (2 * length)},
                                  {-ddy * (w - 1) / (2 * length), ddx * (w - 1) / (2 * length)}};
    for (const auto& target : targets) {
        const double DX = target[0], DY = target[1];
        const double sx = DX >= 0 ? 0.5 : -0.5, sy = DY >= 0 ? 0.5 : -0.5;
        double cx = 0, cy = 0;
        for (int guard = 0; guard < 8 * w + 16; ++guard) {
            const double rx = DX - cx, ry = DY - cy;
            if (rx == 0 && ry == 0)
                break;
            const bool moveY =
                rx == 0 || (ry != 0 && std::fabs((rx - sx) * DY - ry * DX) >= std::fabs(rx * DY - DX * (ry - sy)));
            if (moveY) {
                cy += sy;
                if ((sy > 0 && cy > DY) || (sy < 0 && cy < DY))
                    cy = DY;
            } else {
                cx += sx;
                if ((sx > 0 && cx > DX) || (sx < 0 && cx < DX))
                    cx = DX;
            }
            if (cx == DX && cy == DY)
                break;
            shifted(cx, cy);
        }
    }
}
