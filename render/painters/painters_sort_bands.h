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
    // Lists in order the items j with after < j < end whose y ranges overlap
    // (ymin, ymax) (neither ymax <= ymin_j nor ymin >= ymax_j) and answers
    // their number, the list in candidateItems() until the next call; -1 when
    // that range is too tall for the bands. `after` must not decrease from
    // call to call.
    int candidates(int after, int end, double ymin, double ymax);
    const int32_t* candidateItems() const { return fOut.data(); }

private:
    struct Entry {
        int32_t item;
        int32_t firstBand;   // the item's first band: an item is taken in the first band it shares
        double ymin, ymax;
    };
    static int bandOf(double y);
    // Writes from out on the items of list past its cursor that are before
    // end and overlap (ymin, ymax), an item of band `band` only when that is
    // its first band or `every`; answers the end of what it wrote. out has
    // room for one more than the items added.
    static int32_t* takeRun(const std::vector<Entry>& list, std::size_t& cursor, int after, int end, double ymin,
                            double ymax, int band, bool every, int32_t* out);
    std::vector<int32_t> fItems;   // the items added
    std::vector<double> fXmax;     // theirs
    std::vector<std::vector<Entry>> fBands;
    std::vector<std::size_t> fCursor;   // per band: the first entry after the last `after`
    std::vector<Entry> fWide;      // items too tall for the bands
    std::size_t fWideCursor = 0;
    std::size_t fAfter = 0;         // the first position in fItems after the last `after`
    std::vector<int32_t> fOut;      // the candidates
    bool fOrdered = true;
};
