// The candidates of the depth sort's pair loop without walking every item of
// the x strip: the usable items fetched so far, listed by bands of screen
// rows, each list in item order.
//
// The pair loop of item i visits, in item order, the usable items j > i up to
// the first one whose xmax is at or left of i's xmin, and compares those whose
// y ranges overlap i's. When the xmax of the usable items never rise in item
// order (the axes orders the items by their largest x) that first item is
// found by bisection, and an item whose y range overlaps i's shares a band
// with it: the lists give the same items in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PaintersBands {
public:
    PaintersBands();
    // Empty again (the lists keep their room).
    void reset();
    // Adds usable item `item` (items come in increasing order).
    void add(int item, double xmax, double ymin, double ymax);
    // True while every item added has a number for xmax, ymin and ymax, and
    // the xmax never rose.
    bool ordered() const { return fOrdered; }
    // The first item after `after` (an item added) whose xmax <= xmin, or -1
    // when no item added is. `after` must not decrease from call to call.
    int firstAtOrLeftOf(int after, double xmin);
    // Into out (emptied first), in order, the items j with after < j < end
    // whose y ranges overlap (ymin, ymax) (neither ymax <= ymin_j nor ymin >=
    // ymax_j); false (out unchanged) when that range is too tall for the
    // bands. `after` must not decrease from call to call.
    bool candidates(int after, int end, double ymin, double ymax, std::vector<int>& out);

private:
    struct Entry {
        int32_t item;
        int32_t firstBand;   // the item's first band: an item is taken in the first band it shares
        double ymin, ymax;
    };
    static int bandOf(double y);
    // Appends the entries of list past its cursor that are before end and
    // overlap (ymin, ymax), taking a banded entry only in its first band
    // shared with the range (firstShared < 0 for the list of tall items).
    static void takeRun(const std::vector<Entry>& list, std::size_t& cursor, int after, int end, double ymin,
                        double ymax, int band, int firstShared, std::vector<int>& out);
    std::vector<int32_t> fItems;   // the items added
    std::vector<double> fXmax;     // theirs
    std::vector<std::vector<Entry>> fBands;
    std::vector<std::size_t> fCursor;   // per band: the first entry after the last `after`
    std::vector<Entry> fWide;      // items too tall for the bands
    std::size_t fWideCursor = 0;
    std::size_t fAfter = 0;         // the first position in fItems after the last `after`
    bool fOrdered = true;
};
