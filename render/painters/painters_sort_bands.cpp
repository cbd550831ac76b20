// The depth sort's candidate lists by bands of rows (painters_sort_bands.h).
#include "render/painters/painters_sort_bands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBandRows = 8.0;
constexpr int kBands = 8192;        // rows -32768 .. 32767; beyond, the end bands
constexpr int kTallestSpan = 64;    // bands an item may list itself in

} // namespace

PaintersBands::PaintersBands() : fBands(kBands), fCursor(kBands, 0) {}

void PaintersBands::reset()
{
    fItems.clear();
    fXmax.clear();
    for (std::vector<Entry>& band : fBands)
        band.clear();
    std::fill(fCursor.begin(), fCursor.end(), 0);
    fWide.clear();
    fWideCursor = 0;
    fAfter = 0;
    fOrdered = true;
}

int PaintersBands::bandOf(double y)
{
    // floor(y / kBandRows) + kBands / 2, clamped; the division by a power of
    // two is exact, and the floor is taken on the integer conversion.
    const double q = y * (1.0 / kBandRows);
    if (!(q > -kBands && q < kBands))
        return q > 0 ? kBands - 1 : 0;
    int f = static_cast<int>(q);
    f -= static_cast<double>(f) > q;
    const int b = f + kBands / 2;
    return b < 0 ? 0 : b >= kBands ? kBands - 1 : b;
}

void PaintersBands::add(int item, double xmax, double ymin, double ymax)
{
    if (std::isnan(xmax) || std::isnan(ymin) || std::isnan(ymax) || (!fXmax.empty() && xmax > fXmax.back()))
        fOrdered = false;
    if (!fOrdered)
        return;   // the pair loop walks every item from now on
    fItems.push_back(item);
    fXmax.push_back(xmax);
    const int b0 = bandOf(ymin), b1 = bandOf(ymax);
    const Entry entry{item, b0, ymin, ymax};
    if (b1 - b0 >= kTallestSpan) {
        fWide.push_back(entry);
        return;
    }
    for (int b = b0; b <= b1; ++b)
        fBands[static_cast<size_t>(b)].push_back(entry);
}

int PaintersBands::firstAtOrLeftOf(int after, double xmin)
{
    while (fAfter < fItems.size() && fItems[fAfter] <= after)
        ++fAfter;
    const size_t p0 = fAfter;   // the first item added after `after`
    // fXmax falls from p0 on: the first position at or left of xmin.
    const auto at = std::partition_point(fXmax.begin() + static_cast<std::ptrdiff_t>(p0), fXmax.end(),
                                         [xmin](double x) { return !(x <= xmin); });
    return at == fXmax.end() ? -1 : fItems[static_cast<size_t>(at - fXmax.begin())];
}

int32_t* PaintersBands::takeRun(const std::vector<Entry>& list, std::size_t& cursor, int after, int end, double ymin,
                                double ymax, int band, bool every, int32_t* out)
{
    const size_t size = list.size();
    size_t k = cursor;
    while (k < size && list[k].item <= after)
        ++k;
    cursor = k;
    // Written always, kept when it counts: an item shared with the range's
    // first band is taken there, else in its own first band.
    for (; k < size; ++k) {
        const Entry& e = list[k];
        if (e.item >= end)
            break;
        *out = e.item;
        out += (every | (e.firstBand == band)) & !(ymax <= e.ymin) & !(ymin >= e.ymax);
    }
    return out;
}

int PaintersBands::candidates(int after, int end, double ymin, double ymax)
{
    const int b0 = bandOf(ymin), b1 = bandOf(ymax);
    if (b1 - b0 >= kTallestSpan)
        return -1;
    if (fOut.size() <= fItems.size())
        fOut.resize(2 * fItems.size() + 64);
    // Each run is in item order and holds each item once: several runs are
    // sorted together.
    int32_t* const first = fOut.data();
    int32_t* last = first;
    int runs = 0;
    for (int b = b0; b <= b1; ++b) {
        int32_t* const before = last;
        last = takeRun(fBands[static_cast<size_t>(b)], fCursor[static_cast<size_t>(b)], after, end, ymin, ymax, b,
                       b == b0, last);
        runs += last != before;
    }
    int32_t* const before = last;
    last = takeRun(fWide, fWideCursor, after, end, ymin, ymax, 0, true, last);
    runs += last != before;
    if (runs > 1)
        std::sort(first, last);
    return static_cast<int>(last - first);
}
