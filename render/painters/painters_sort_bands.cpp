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

int PaintersBands::bandOf(double y)
{
    const double b = std::floor(y / kBandRows) + kBands / 2;
    return b < 0 ? 0 : b >= kBands ? kBands - 1 : static_cast<int>(b);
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
    if (b1 - b0 >= kTallestSpan) {
        fWide.push_back(item);
        return;
    }
    for (int b = b0; b <= b1; ++b)
        fBands[static_cast<size_t>(b)].push_back(item);
}

int PaintersBands::firstAtOrLeftOf(int after, double xmin) const
{
    const auto from = std::upper_bound(fItems.begin(), fItems.end(), after);
    const size_t p0 = static_cast<size_t>(from - fItems.begin());
    // fXmax falls from p0 on: the first position at or left of xmin.
    const auto at = std::partition_point(fXmax.begin() + static_cast<std::ptrdiff_t>(p0), fXmax.end(),
                                         [xmin](double x) { return !(x <= xmin); });
    return at == fXmax.end() ? -1 : fItems[static_cast<size_t>(at - fXmax.begin())];
}

bool PaintersBands::candidates(int after, int end, double ymin, double ymax, std::vector<int>& out)
{
    const int b0 = bandOf(ymin), b1 = bandOf(ymax);
    if (b1 - b0 >= kTallestSpan)
        return false;
    // Each band's run is in item order: the runs are merged one by one, an
    // item met in two bands kept once.
    const auto run = [&](const std::vector<int32_t>& list, size_t& cursor) {
        while (cursor < list.size() && list[cursor] <= after)
            ++cursor;
        size_t last = cursor;
        while (last < list.size() && list[last] < end)
            ++last;
        if (last == cursor)
            return;
        if (out.empty()) {
            out.assign(list.begin() + static_cast<std::ptrdiff_t>(cursor), list.begin() + static_cast<std::ptrdiff_t>(last));
            return;
        }
        fMerged.clear();
        size_t i = 0, k = cursor;
        while (i < out.size() || k < last) {
            int next;
            if (k == last || (i < out.size() && out[i] <= list[k])) {
                next = out[i++];
                if (k < last && list[k] == next)
                    ++k;
            } else {
                next = list[k++];
            }
            fMerged.push_back(next);
        }
        out.swap(fMerged);
    };
    out.clear();
    for (int b = b0; b <= b1; ++b)
        run(fBands[static_cast<size_t>(b)], fCursor[static_cast<size_t>(b)]);
    run(fWide, fWideCursor);
    return true;
}
