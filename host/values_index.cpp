// Host-language values: concatenation, indexing, indexed assignment, deletion,
// struct fields and equality (see values.h).
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "host/values.h"

namespace numora {

namespace {

// True for 0-by-0 arrays with exactly two dimensions. A 1-by-0 or 0-by-3 array also has no
// elements but returns false, so concatenation still checks its extents and assignment does not
// read it as a deletion.
bool isPlainEmpty(const nxArray* a) {
    if (nxGetNumberOfElements(a) != 0) return false;
    Dims d = dimsOf(a);
    return d.size() == 2 && d[0] == 0 && d[1] == 0;
}

// These classes carry an nxGetItemOps table. toClass refuses to convert other non-empty values to
// them, and catArrays and assignParen compare the tables before mixing two such arrays.
bool isItemClassId(nxClassID c) {
    return c == nxOBJECT_CLASS || c == nxFUNCTION_CLASS || c == nxHANDLE_CLASS || c == nxJAVA_CLASS;
}

// The dimensions an array shows to n subscripts: the trailing ones folded into the last.
Dims effectiveDims(const Dims& d, size_t n) {
    // For a 2-by-3-by-4 array, n = 1 gives {24}, n = 2 gives {2, 12} and n = 4 gives {2, 3, 4, 1}.
    // The product of the extents is the same in each case, so linear positions computed against
    // the result are valid in the original array.
    Dims e(n, 1);
    if (n == 1) {
        e[0] = countOf(d);
        return e;
    }
    for (size_t k = 0; k < n; ++k) {
        if (k < n - 1) {
            e[k] = k < d.size() ? d[k] : 1;
        } else {
            size_t p = 1;
            for (size_t j = k; j < d.size(); ++j) p *= d[j];
            e[k] = p;
        }
    }
    return e;
}

// Column-major step per dimension: {2, 3, 4} gives {1, 2, 6}, so moving one along the third
// dimension skips six elements.
std::vector<size_t> stridesOf(const Dims& d) {
    std::vector<size_t> s(d.size());
    size_t acc = 1;
    for (size_t k = 0; k < d.size(); ++k) {
        s[k] = acc;
        acc *= d[k];
    }
    return s;
}

// A colon keeps its idx empty, so lengths and positions must be read through these two helpers,
// with the extent supplied by the caller.
size_t subLength(const Subscript& s, size_t extent) { return s.colon ? extent : s.idx.size(); }
size_t subAt(const Subscript& s, size_t j) { return s.colon ? j : s.idx[j]; }

// Calls fn(position, linear index in `space`) for every combination of subscripts.
void forEachPosition(const std::vector<Subscript>& subs, const Dims& space,
                     const std::function<void(size_t, size_t)>& fn) {
    // No bounds are checked here: callers test the subscripts against `space`, or grow `space` to
    // fit them, beforehand. With no subscripts at all the loop would call fn once for element 0,
    // which is why callers handle an empty list before coming here.
    size_t n = subs.size();
    std::vector<size_t> lens(n), stride = stridesOf(space);
    size_t total = 1;
    for (size_t k = 0; k < n; ++k) {
        lens[k] = subLength(subs[k], space[k]);
        total *= lens[k];
    }
    if (total == 0) return;
    // The counters work like an odometer whose first subscript turns fastest, so position p runs
    // in column-major order of the selection. Subscripts {0, 2} and {1} over a 3-by-2 space give
    // (0, 3) and then (1, 5).
    std::vector<size_t> ctr(n, 0);
    for (size_t p = 0; p < total; ++p) {
        size_t lin = 0;
        for (size_t k = 0; k < n; ++k) lin += subAt(subs[k], ctr[k]) * stride[k];
        fn(p, lin);
        for (size_t k = 0; k < n; ++k) {
            if (++ctr[k] < lens[k]) break;
            ctr[k] = 0;
        }
    }
}

// nxErrMsgTxt does not return, so code after an error call may rely on the tested condition.
[[noreturn]] void indexExceeds() { nxErrMsgTxt("Index exceeds matrix dimensions."); }

// Converts a part of a concatenation or assignment to the target class.
nxArray* toClass(const nxArray* a, nxClassID target) {
    nxClassID c = nxGetClassID(a);
    if (c == target) return nxCreateSharedCopy(a);
    // The whole value becomes the content of one cell, whatever its size: a 1-by-3 double joins a
    // cell row as a single element.
    if (target == nxCELL_CLASS) {
        nxArray* w = nxCreateCellMatrix(1, 1);
        nxSetCell(w, 0, nxCreateSharedCopy(a));
        return w;
    }
    // A 0-by-0 value of another class is accepted and turns into an empty struct array without
    // fields; anything else is an error.
    if (target == nxSTRUCT_CLASS) {
        if (isPlainEmpty(a)) return nxCreateStructMatrix(0, 0, 0, nullptr);
        nxErrMsgTxt("Concatenation of a struct with a %s array is not possible.", nxGetClassName(a));
    }
    if (isItemClassId(target)) {
        if (isPlainEmpty(a)) {
            nxArray* e = nxCreateItemArray(target, 0, 0, nullptr);
            return e;
        }
        nxErrMsgTxt("Concatenation of %s values with %s values is not possible.",
                    target == nxFUNCTION_CLASS ? "function_handle" : "handle", nxGetClassName(a));
    }
    return convertClass(a, target);
}

// Field order does not matter. Equal counts plus every name of `a` being found in `b` are enough,
// since names within one struct are distinct.
bool sameFieldSet(const nxArray* a, const nxArray* b) {
    int na = nxGetNumberOfFields(a), nb = nxGetNumberOfFields(b);
    if (na != nb) return false;
    for (int f = 0; f < na; ++f)
        if (nxGetFieldNumber(b, nxGetFieldNameByNumber(a, f)) < 0) return false;
    return true;
}

}  // namespace

// ==== concatenation ==========================================================================

nxArray* catArrays(size_t dim, const std::vector<const nxArray*>& parts) {
    // `dim` is zero-based: 0 stacks rows, 1 joins columns. The class is worked out from all parts,
    // including the 0-by-0 ones dropped next, so those still take part in choosing the result
    // class although they add no elements.
    nxClassID target = combinedClass(parts);
    std::vector<const nxArray*> kept;
    for (const nxArray* p : parts)
        if (!isPlainEmpty(p)) kept.push_back(p);
    if (target == nxUNKNOWN_CLASS) target = nxDOUBLE_CLASS;
    if (kept.empty()) {
        if (target == nxDOUBLE_CLASS) return mkEmpty();
        // An item array is returned as a shared copy of an existing part rather than built anew,
        // which keeps its own item operations; a new one made from the class id alone would have
        // none to take over.
        if (isItemClassId(target)) {
            for (const nxArray* p : parts)
                if (nxGetClassID(p) == target) return nxCreateSharedCopy(p);
        }
        nxArray* proto = nullptr;
        for (const nxArray* p : parts)
            if (nxGetClassID(p) == target) proto = const_cast<nxArray*>(p);
        if (proto) return makeLike(proto, {0, 0});
        nxArray* e = mkEmpty();
        return convertClass(e, target);
    }
    // With one part left of the right class there is nothing to join, so its data is shared and
    // the extent checks are skipped.
    if (kept.size() == 1 && nxGetClassID(kept[0]) == target) return nxCreateSharedCopy(kept[0]);

    std::vector<nxArray*> conv;
    for (const nxArray* p : kept) conv.push_back(toClass(p, target));
    if (target == nxSTRUCT_CLASS)
        for (nxArray* p : conv)
            if (!sameFieldSet(p, conv[0]))
                nxErrMsgTxt("Concatenation of structs needs the same field names.");
    if (isItemClassId(target))
        for (nxArray* p : conv)
            if (nxGetItemOps(p) != nxGetItemOps(conv[0]))
                nxErrMsgTxt("Concatenation of %s values of different kinds is not possible.",
                            nxGetClassName(conv[0]));

    // At least dim + 1 dimensions are needed so that out[dim] exists. Joining two 2-by-2 arrays
    // along dim 2 pads both to {2, 2, 1} and yields {2, 2, 2}.
    size_t nd = dim + 1;
    for (nxArray* p : conv) nd = std::max(nd, nxGetNumberOfDimensions(p));
    auto padded = [nd](const nxArray* a) {
        Dims d = dimsOf(a);
        d.resize(nd, 1);
        return d;
    };
    Dims out = padded(conv[0]);
    size_t total = 0;
    for (nxArray* p : conv) {
        Dims d = padded(p);
        // Extents must agree everywhere except along the joined dimension, whose lengths are
        // summed. The copy loops depend on this, because they use the same `pre` and `post` for
        // every part.
        for (size_t k = 0; k < nd; ++k)
            if (k != dim && d[k] != out[k])
                nxErrMsgTxt("Dimensions of arrays being concatenated are not consistent.");
        total += d[dim];
    }
    out[dim] = total;
    bool complex = false;
    for (nxArray* p : conv) complex = complex || nxIsComplex(p);
    nxArray* r = makeLike(conv[0], out, complex);
    // `pre` counts the elements before one step along the joined dimension and `post` the
    // repetitions after it. Stacking two 1-by-2 rows gives pre = 1, post = 2, total = 2; for the
    // second row off = 1, so its second element (q = 1) goes from index 1 to 1 + 2 * 1 = 3.
    size_t pre = 1, post = 1;
    for (size_t k = 0; k < dim; ++k) pre *= out[k];
    for (size_t k = dim + 1; k < nd; ++k) post *= out[k];
    size_t off = 0;
    for (nxArray* p : conv) {
        size_t len = padded(p)[dim];
        for (size_t q = 0; q < post; ++q)
            for (size_t j = 0; j < len; ++j)
                for (size_t i = 0; i < pre; ++i)
                    copyElement(r, i + pre * (off + j + total * q), p, i + pre * (j + len * q));
        off += len;
    }
    return r;
}

// Each row is joined along dimension 1 first, then the row results along dimension 0. For a cell
// literal every element is wrapped in a 1-by-1 cell beforehand, so an element that is itself a
// cell ends up nested instead of being merged.
nxArray* matrixLiteral(const std::vector<std::vector<const nxArray*>>& rows, bool cell) {
    std::vector<nxArray*> rowValues;
    for (const auto& row : rows) {
        std::vector<const nxArray*> items;
        for (const nxArray* e : row) {
            if (cell) {
                nxArray* w = nxCreateCellMatrix(1, 1);
                nxSetCell(w, 0, nxCreateSharedCopy(e));
                items.push_back(w);
            } else {
                items.push_back(e);
            }
        }
        rowValues.push_back(catArrays(1, items));
    }
    // Without rows there is no cell part from which catArrays could take the class, so the empty
    // cell is made directly.
    if (cell && rowValues.empty()) return nxCreateCellMatrix(0, 0);
    std::vector<const nxArray*> rv(rowValues.begin(), rowValues.end());
    return catArrays(0, rv);
}

// ==== subscripts ================================================================================

Subscript colonSubscript() {
    Subscript s;
    s.colon = true;
    return s;
}

// Turns one-based host subscripts into zero-based indices and keeps the shape of the subscript,
// which indexParen uses to shape its result.
Subscript toSubscript(const nxArray* v) {
    Subscript s;
    nxClassID c = nxGetClassID(v);
    if (c == nxCHAR_CLASS && nxToStdString(v) == ":") return colonSubscript();
    s.shape = dimsOf(v);
    size_t n = nxGetNumberOfElements(v);
    // A mask becomes the list of its true positions: the 1-by-4 mask 1 0 1 0 gives idx {0, 2} and
    // shape {1, 2}. Masks that are not rows, matrices included, get a column shape. The mask
    // length itself is not compared here; a true position past the end fails in the later bounds
    // check.
    if (c == nxLOGICAL_CLASS) {
        const nxLogical* l = nxGetLogicals(v);
        for (size_t i = 0; i < n; ++i)
            if (l[i]) s.idx.push_back(i);
        s.fromLogical = true;
        bool row = s.shape.size() == 2 && s.shape[0] == 1;
        s.shape = row ? Dims{1, s.idx.size()} : Dims{s.idx.size(), 1};
        return s;
    }
    if (!isNumericLike(v) || nxIsComplex(v))
        nxErrMsgTxt("Subscript indices must either be real positive integers or logicals.");
    s.idx.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        double x = elementAt(v, i);
        // Written as !(x >= 1) so that NaN is rejected too. The upper limit turns away infinity,
        // which equals its own floor, and keeps the cast to size_t within range.
        if (!(x >= 1) || x != std::floor(x) || x > 9.0e15)
            nxErrMsgTxt("Subscript indices must either be real positive integers or logicals.");
        s.idx.push_back(static_cast<size_t>(x) - 1);
    }
    return s;
}

// The value of `end` as subscript k (zero-based) of n. For a 2-by-3 array it is 6 for a lone
// subscript and 3 for the second of two. A null array counts as 0-by-0, giving 0.
size_t endValue(const nxArray* a, size_t k, size_t n) {
    Dims d = a ? dimsOf(a) : Dims{0, 0};
    return effectiveDims(d, n)[k];
}

// ==== indexing ====================================================================================

nxArray* indexParen(const nxArray* a, const std::vector<Subscript>& subs) {
    if (subs.empty()) return nxCreateSharedCopy(a);
    Dims d = dimsOf(a);
    size_t n = subs.size();
    // The checks and the copy below both use the folded extents, so A(2, 7) on a 2-by-3-by-4 array
    // is valid: its second extent is 12.
    Dims ed = effectiveDims(d, n);
    for (size_t k = 0; k < n; ++k)
        if (!subs[k].colon)
            for (size_t i : subs[k].idx)
                if (i >= ed[k]) indexExceeds();
    Dims rd;
    if (n == 1) {
        const Subscript& s = subs[0];
        size_t len = subLength(s, ed[0]);
        // A colon gives a column. When source and index are both vectors, the source decides the
        // orientation: a 1-by-5 row indexed by a 3-by-1 column gives 1-by-3. A scalar source is
        // exempt and takes the shape of the index, so a 2-by-2 index of ones gives a 2-by-2
        // result.
        if (s.colon) rd = {len, 1};
        else if (s.fromLogical) rd = (d.size() == 2 && d[0] == 1) ? Dims{1, len} : s.shape;
        else if (isVectorShape(s.shape) && isVectorShape(d) && countOf(d) != 1)
            rd = d[0] == 1 ? Dims{1, len} : Dims{len, 1};
        else rd = s.shape;
        if (rd.size() < 2) rd.resize(2, 1);
    } else {
        for (size_t k = 0; k < n; ++k) rd.push_back(subLength(subs[k], ed[k]));
    }
    nxArray* r = makeLike(a, rd, nxIsComplex(a));
    // Position p of the selection is also the linear index in the result, because both run
    // column-major. Repeated subscripts simply copy the same element again.
    forEachPosition(subs, ed, [&](size_t p, size_t lin) { copyElement(r, p, a, lin); });
    return r;
}

// Returns one value per selected cell, in column-major order of the selection. A cell that was
// never filled holds null and is answered as a new empty double.
std::vector<nxArray*> indexBrace(const nxArray* a, const std::vector<Subscript>& subs) {
    if (nxGetClassID(a) != nxCELL_CLASS) {
        nxErrMsgTxt("Cell contents reference from a non-cell array object.");
    }
    std::vector<nxArray*> out;
    if (subs.empty()) {
        size_t n = nxGetNumberOfElements(a);
        for (size_t i = 0; i < n; ++i) {
            nxArray* v = nxGetCell(a, i);
            out.push_back(v ? nxCreateSharedCopy(v) : mkEmpty());
        }
        return out;
    }
    Dims ed = effectiveDims(dimsOf(a), subs.size());
    for (size_t k = 0; k < subs.size(); ++k)
        if (!subs[k].colon)
            for (size_t i : subs[k].idx)
                if (i >= ed[k]) indexExceeds();
    forEachPosition(subs, ed, [&](size_t, size_t lin) {
        nxArray* v = nxGetCell(a, lin);
        out.push_back(v ? nxCreateSharedCopy(v) : mkEmpty());
    });
    return out;
}

// ==== assignment ===================================================================================

bool isDeletionValue(const nxArray* rhs) {
    // Both class and shape count: a 0-by-0 double requests deletion, while an empty char, an empty
    // cell or a 1-by-0 double is an ordinary value.
    nxClassID c = nxGetClassID(rhs);
    return (c == nxUNKNOWN_CLASS || c == nxDOUBLE_CLASS) && isPlainEmpty(rhs) && !nxIsComplex(rhs);
}

// Builds a new array and leaves `a` untouched: settle the class, work out the grown extents, copy
// the old elements, then write the new ones. All size errors are raised before the result is
// allocated.
nxArray* assignParen(const nxArray* a, const std::vector<Subscript>& subs, const nxArray* rhs) {
    if (subs.empty()) return nxCreateSharedCopy(rhs);
    nxClassID ac = nxGetClassID(a), rc = nxGetClassID(rhs);
    // Such a target has no content to preserve, so the result takes its class from the value and
    // the class conflict checks are skipped. An empty array of another class, such as a 0-by-0
    // cell, does not qualify and keeps its class.
    bool emptyish = !a || ac == nxUNKNOWN_CLASS || (ac == nxDOUBLE_CLASS && nxGetNumberOfElements(a) == 0);
    nxClassID target;
    if (emptyish) {
        target = rc == nxUNKNOWN_CLASS ? nxDOUBLE_CLASS : rc;
    } else {
        if (ac == nxCELL_CLASS && rc != nxCELL_CLASS)
            nxErrMsgTxt("Conversion to cell from %s is not possible.", nxGetClassName(rhs));
        if (ac != nxCELL_CLASS && rc == nxCELL_CLASS)
            nxErrMsgTxt("Conversion to %s from cell is not possible.", nxGetClassName(a));
        if ((ac == nxSTRUCT_CLASS) != (rc == nxSTRUCT_CLASS))
            nxErrMsgTxt("Conversion to %s from %s is not possible.", nxGetClassName(a), nxGetClassName(rhs));
        // Equal class ids are not enough for item arrays; their operations must match too, since
        // one array holds a single kind.
        if ((isItemClassId(ac) || isItemClassId(rc)) &&
            (ac != rc || nxGetItemOps(a) != nxGetItemOps(rhs)))
            nxErrMsgTxt("Conversion to %s from %s is not possible.", nxGetClassName(a), nxGetClassName(rhs));
        target = combinedClass({a, rhs});
        // Assigning into logical or char arrays keeps numbers numeric.
    }
    Dims d = a ? dimsOf(a) : Dims{0, 0};
    nxArray* base = emptyish ? makeLike(rhs, d) : toClass(a, target);
    nxArray* value = toClass(rhs, target);
    size_t rn = nxGetNumberOfElements(value);

    size_t n = subs.size();
    // `ed` holds the extents as the subscripts see them now and `newEd` those after growth.
    // Comparing the two later tells whether old elements have to move.
    Dims newDims, ed = effectiveDims(d, n), newEd = ed;
    if (n == 1) {
        const Subscript& s = subs[0];
        size_t count = countOf(d);
        newDims = d;
        if (!s.colon) {
            // maxI is the needed length, not an index; it stays 0 for an empty subscript, which
            // therefore grows nothing. Writing element 3 of a 0-by-0 array gives 1-by-3, and of a
            // 0-by-1 array 3-by-1. Rows and columns grow along their length.
            size_t maxI = 0;
            for (size_t i : s.idx) maxI = std::max(maxI, i + 1);
            if (maxI > count) {
                if (count == 0)
                    newDims = (d.size() == 2 && d[1] == 1) ? Dims{maxI, 1} : Dims{1, maxI};
                else if (d.size() == 2 && d[0] == 1) newDims = {1, maxI};
                else if (d.size() == 2 && d[1] == 1) newDims = {maxI, 1};
                else nxErrMsgTxt("In an assignment A(I) = B, a matrix A cannot be resized.");
            }
        }
        newEd = {countOf(newDims)};
        size_t len = subLength(s, newEd[0]);
        if (rn != 1 && rn != len)
            nxErrMsgTxt("In an assignment A(I) = B, the number of elements in B and I must be the same.");
    } else {
        // Extents of colons over an empty array come from the value's own extents.
        std::vector<size_t> rhsExtents;
        // Extents of 1 are dropped so that the rest can be handed to the colons in turn. Assigning
        // a 3-by-1 value to A(:, 2) with A empty leaves {3}: the colon takes 3, the index needs 2,
        // and the result is 3-by-2.
        for (size_t x : dimsOf(value))
            if (x != 1) rhsExtents.push_back(x);
        size_t nextExtent = 0;
        for (size_t k = 0; k < n; ++k) {
            const Subscript& s = subs[k];
            if (s.colon) {
                if (ed[k] == 0 || (emptyish && countOf(d) == 0))
                    newEd[k] = rn == 1 ? 1 : (nextExtent < rhsExtents.size() ? rhsExtents[nextExtent++] : 1);
            } else {
                size_t maxI = 0;
                for (size_t i : s.idx) maxI = std::max(maxI, i + 1);
                // Taking the maximum means an assignment can extend a dimension but not shrink it.
                newEd[k] = std::max(ed[k], maxI);
            }
        }
        // A folded last extent is a product of several real ones, so a larger value would not say
        // which of them should grow.
        if (newEd != ed && n < d.size() && countOf(d) != 0)
            nxErrMsgTxt("Attempt to grow an array along a folded dimension.");
        // If nothing grew under folding, the original dimensions are kept; otherwise a 2-by-3-by-4
        // array would come out as 2-by-12 after A(1, 5) = x.
        newDims = (newEd == ed && n < d.size()) ? d : newEd;
        size_t total = 1;
        for (size_t k = 0; k < n; ++k) total *= subLength(subs[k], newEd[k]);
        if (rn != 1 && rn != total) nxErrMsgTxt("Subscripted assignment dimension mismatch.");
    }

    bool complex = nxIsComplex(base) || nxIsComplex(value);
    nxArray* r = makeLike(base, newDims, complex);
    // The value may bring fields that the base does not have, and they must exist in the result
    // before elements are copied into it.
    if (target == nxSTRUCT_CLASS) {
        int nf = nxGetNumberOfFields(value);
        for (int f = 0; f < nf; ++f) nxAddField(r, nxGetFieldNameByNumber(value, f));
    }
    // Old elements keep their subscripts.
    size_t oldCount = countOf(d);
    if (oldCount && !emptyish) {
        // Linear positions stay valid when the extents are unchanged, and also with one subscript,
        // because only vectors or empty arrays can grow there.
        if (newEd == ed || n == 1) {
            for (size_t i = 0; i < oldCount; ++i) copyElement(r, i, base, i);
        } else {
            std::vector<size_t> ns = stridesOf(newEd);
            // Splits the old linear index into subscripts and recombines them with the new
            // strides. Growing 2-by-2 to 3-by-2 gives strides {1, 3}: old index 3 is subscripts
            // (1, 1) and moves to 1 + 3 = 4.
            for (size_t i = 0; i < oldCount; ++i) {
                size_t rem = i, lin = 0;
                for (size_t k = 0; k < n; ++k) {
                    size_t s = rem % ed[k];
                    rem /= ed[k];
                    lin += s * ns[k];
                }
                copyElement(r, lin, base, i);
            }
        }
    }
    // A single value is spread over all selected positions. With repeated subscripts the last
    // write stays. This must follow the copy of the old elements, which would otherwise overwrite
    // the new ones.
    forEachPosition(subs, newEd, [&](size_t p, size_t lin) { copyElement(r, lin, value, rn == 1 ? 0 : p); });
    return r;
}

// Wraps the value in a 1-by-1 cell and leaves growth and copying to assignParen.
nxArray* assignBrace(const nxArray* a, const std::vector<Subscript>& subs, const nxArray* rhs) {
    nxClassID ac = nxGetClassID(a);
    bool emptyish = !a || ac == nxUNKNOWN_CLASS || (ac == nxDOUBLE_CLASS && nxGetNumberOfElements(a) == 0);
    if (!emptyish && ac != nxCELL_CLASS)
        nxErrMsgTxt("Cell contents assignment to a non-cell array object.");
    Dims ed = effectiveDims(a ? dimsOf(a) : Dims{0, 0}, std::max<size_t>(subs.size(), 1));
    for (size_t k = 0; k < subs.size(); ++k) {
        // Exactly one position must be selected, since there is one value to store. A colon passes
        // only where its extent is 1, while a single index may lie past the end and grow the cell.
        size_t len = subs[k].colon ? ed[k] : subs[k].idx.size();
        if (len != 1) nxErrMsgTxt("Cell contents assignment needs exactly one element.");
    }
    nxArray* w = nxCreateCellMatrix(1, 1);
    nxSetCell(w, 0, nxCreateSharedCopy(rhs));
    return assignParen(emptyish ? nullptr : a, subs, w);
}

nxArray* deleteElements(const nxArray* a, const std::vector<Subscript>& subs) {
    Dims d = dimsOf(a);
    size_t n = subs.size();
    if (n == 0) return nxCreateSharedCopy(a);
    Dims ed = effectiveDims(d, n);
    for (size_t k = 0; k < n; ++k)
        if (!subs[k].colon)
            for (size_t i : subs[k].idx)
                if (i >= ed[k]) indexExceeds();
    // A set is used because subscripts may repeat: {0, 0, 1} covers an extent of 2. Comparing
    // sizes is sufficient since the bounds check above has already excluded indices outside the
    // extent.
    auto covers = [&](size_t k) {
        if (subs[k].colon) return true;
        std::set<size_t> s(subs[k].idx.begin(), subs[k].idx.end());
        return s.size() == ed[k];
    };
    if (n == 1) {
        if (subs[0].colon) return makeLike(a, {0, 0});
        // Flags make repeated subscripts harmless: deleting {1, 1} removes one element.
        std::vector<bool> gone(ed[0], false);
        for (size_t i : subs[0].idx) gone[i] = true;
        std::vector<size_t> keep;
        for (size_t i = 0; i < ed[0]; ++i)
            if (!gone[i]) keep.push_back(i);
        // A column stays a column; everything else becomes a row, so removing one element of a
        // 2-by-2 matrix leaves 1-by-3.
        bool column = d.size() == 2 && d[1] == 1 && d[0] != 1;
        nxArray* r = makeLike(a, column ? Dims{keep.size(), 1} : Dims{1, keep.size()}, nxIsComplex(a));
        for (size_t j = 0; j < keep.size(); ++j) copyElement(r, j, a, keep[j]);
        return r;
    }
    size_t which = n, partial = 0;
    for (size_t k = 0; k < n; ++k)
        if (!covers(k)) {
            which = k;
            ++partial;
        }
    if (partial > 1) nxErrMsgTxt("A null assignment can have only one non-colon index.");
    // Everything is selected, so the first extent is set to 0 and the others are kept: 3-by-4
    // becomes 0-by-4.
    if (partial == 0) {
        Dims z = ed;
        z[0] = 0;
        return makeLike(a, z);
    }
    std::vector<bool> gone(ed[which], false);
    for (size_t i : subs[which].idx) gone[i] = true;
    // Deletion is carried out as indexing with the complement. Removing column 2 of a 3-by-4 array
    // keeps columns {0, 2, 3} and all rows, giving 3-by-3. The result has n dimensions, so folded
    // trailing dimensions stay folded.
    std::vector<Subscript> keepSubs(n, colonSubscript());
    Subscript ks;
    for (size_t i = 0; i < ed[which]; ++i)
        if (!gone[i]) ks.idx.push_back(i);
    keepSubs[which] = ks;
    Dims rd = ed;
    rd[which] = ks.idx.size();
    nxArray* r = makeLike(a, rd, nxIsComplex(a));
    forEachPosition(keepSubs, ed, [&](size_t p, size_t lin) { copyElement(r, p, a, lin); });
    return r;
}

// ==== fields =========================================================================================

std::vector<nxArray*> fieldValues(const nxArray* s, const std::string& name) {
    if (nxGetClassID(s) != nxSTRUCT_CLASS) nxErrMsgTxt("Attempt to reference field of non-structure array.");
    int f = nxGetFieldNumber(s, name.c_str());
    if (f < 0) nxErrMsgTxt("Reference to non-existent field '%s'.", name.c_str());
    std::vector<nxArray*> out;
    size_t n = nxGetNumberOfElements(s);
    for (size_t i = 0; i < n; ++i) {
        nxArray* v = nxGetFieldByNumber(s, i, f);
        out.push_back(v ? nxCreateSharedCopy(v) : mkEmpty());
    }
    return out;
}

nxArray* setFieldValue(const nxArray* s, const std::string& name, const nxArray* v) {
    nxClassID c = nxGetClassID(s);
    // An empty double or unknown value turns into a 1-by-1 struct holding just this field.
    bool emptyish = !s || c == nxUNKNOWN_CLASS || (c == nxDOUBLE_CLASS && nxGetNumberOfElements(s) == 0);
    nxArray* r;
    if (emptyish) {
        const char* names[] = {name.c_str()};
        r = nxCreateStructMatrix(1, 1, 1, names);
    } else {
        if (c != nxSTRUCT_CLASS) nxErrMsgTxt("Field assignment to a non-structure array object.");
        size_t n = nxGetNumberOfElements(s);
        if (n > 1)
            nxErrMsgTxt("Field assignment to a struct array needs an element index, as in s(2).%s.", name.c_str());
        // The result has one element even when `s` has none, in which case there is nothing to
        // copy first. `s` itself is not changed.
        r = makeLike(s, {1, 1});
        if (n == 1) copyElement(r, 0, s, 0);
    }
    nxSetField(r, 0, name.c_str(), nxCreateSharedCopy(v));
    return r;
}

// ==== equality ============================================================================================

bool valuesEqual(const nxArray* a, const nxArray* b) {
    if (dimsOf(a) != dimsOf(b)) return false;
    size_t n = nxGetNumberOfElements(a);
    if (isNumericLike(a) && isNumericLike(b)) {
        const void* ai = nxGetImagData(a);
        const void* bi = nxGetImagData(b);
        for (size_t i = 0; i < n; ++i) {
            // NaN differs from itself, so a numeric array containing NaN is not equal even to its
            // own copy.
            if (elementAt(a, i) != elementAt(b, i)) return false;
            // A missing imaginary part counts as zero, making a real 3 equal to a complex 3 + 0i.
            // The cast follows the class because single data is stored as float.
            double x = 0, y = 0;
            if (ai) x = nxGetClassID(a) == nxSINGLE_CLASS ? static_cast<const float*>(ai)[i]
                                                           : static_cast<const double*>(ai)[i];
            if (bi) y = nxGetClassID(b) == nxSINGLE_CLASS ? static_cast<const float*>(bi)[i]
                                                           : static_cast<const double*>(bi)[i];
            if (x != y) return false;
        }
        return true;
    }
    nxClassID ca = nxGetClassID(a), cb = nxGetClassID(b);
    if (ca != cb) return false;
    if (ca == nxCELL_CLASS) {
        for (size_t i = 0; i < n; ++i) {
            const nxArray* x = nxGetCell(a, i);
            const nxArray* y = nxGetCell(b, i);
            nxArray* ex = x ? nullptr : mkEmpty();
            nxArray* ey = y ? nullptr : mkEmpty();
            bool same = valuesEqual(x ? x : ex, y ? y : ey);
            nxDestroyArray(ex);
            nxDestroyArray(ey);
            if (!same) return false;
        }
        return true;
    }
    if (ca == nxSTRUCT_CLASS) {
        if (!sameFieldSet(a, b)) return false;
        int nf = nxGetNumberOfFields(a);
        for (size_t i = 0; i < n; ++i)
            for (int f = 0; f < nf; ++f) {
                const nxArray* x = nxGetFieldByNumber(a, i, f);
                // Looked up by name, since the same field may have a different number in `b`.
                const nxArray* y = nxGetField(b, i, nxGetFieldNameByNumber(a, f));
                nxArray* ex = x ? nullptr : mkEmpty();
                nxArray* ey = y ? nullptr : mkEmpty();
                bool same = valuesEqual(x ? x : ex, y ? y : ey);
                nxDestroyArray(ex);
                nxDestroyArray(ey);
                if (!same) return false;
            }
        return true;
    }
    return nxAreMatricesEqualNanOptional(a, b, 0);
}

}  // namespace numora
