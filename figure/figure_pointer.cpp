// The figure's pointer shape: Pointer (the shape code; the window follows
// through the display manager's listener, which also forgets the crosshair
// point), PointerShapeCData (a 16-by-16 array of 1, 2 or NaN) and
// PointerShapeHotSpot (1-by-2, both values in 1..16), with their factory
// values, built once per process.
#include <cmath>

#include "figure/figure.h"
#include "figure/figure_records.h"
#include "objects/propdatatype.h"
#include "objects/propengine_fwd.h"

namespace {

// Rows 1 to 16, columns left to right; 0 becomes NaN (transparent).
constexpr unsigned char kPointerShape[16][16] = {
    {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0},
    {0, 0, 0, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2, 0, 0},
    {0, 0, 1, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 1, 2, 0},
    {0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0},
    {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {0, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2},
    {0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
    {0, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2},
    {0, 2, 2, 2, 1, 1, 1, 1, 2, 1, 2, 1, 1, 2, 2, 2},
    {0, 0, 2, 2, 2, 2, 2, 1, 2, 1, 2, 1, 2, 2, 2, 0},
    {0, 0, 2, 2, 2, 2, 2, 1, 2, 1, 2, 1, 2, 2, 2, 0},
    {0, 0, 0, 2, 2, 2, 2, 1, 2, 1, 2, 1, 2, 2, 0, 0},
    {0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 2, 2, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The table is row-major while the matrix data is column-major, hence the index col * 16 + row.
// For example row 2, column 3 holds 1 and lands in pr[50]. Writing the table through in its own
// order would transpose the picture.
nxArray* buildShape()
{
    nxArray* m = nxCreateDoubleMatrix(16, 16);
    double* pr = nxGetPr(m);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            const unsigned char v = kPointerShape[row][col];
            pr[col * 16 + row] = v == 0 ? std::nan("") : static_cast<double>(v);
        }
    nxSetArrayScope(m, 0);
    return m;
}

// The factory hot spot is (1, 1), the lowest pair checkHotSpot accepts, so the default satisfies
// the same range as a set value.
nxArray* buildHotSpot()
{
    nxArray* m = nxCreateDoubleMatrix(1, 2);
    nxGetPr(m)[0] = 1.0;
    nxGetPr(m)[1] = 1.0;
    nxSetArrayScope(m, 0);
    return m;
}

void replaceArray(nxArray*& slot, void* value)
{
    // The new shared copy is taken before the old array is destroyed, so a value that is the
    // slot's own array is still alive while it is being copied. A null value skips the copy and
    // leaves the slot null.
    nxArray* copy = value ? nxCreateSharedCopyNotOnArrayList(static_cast<const nxArray*>(value)) : nullptr;
    nxDestroyArray(slot);
    slot = copy;
}

// The numeric view of a value for the element checks (a double copy of a
// non-double array, owned here).
class DoubleView {
public:
    // A double array is viewed in place and copy_ stays null; another class is converted into
    // copy_. The view borrows the caller's array in the first case, so it must not outlive it.
    explicit DoubleView(const nxArray* value)
        : copy_(nxIsDouble(value) ? nullptr : nxMustBe(value, nxDOUBLE_CLASS)), value_(copy_ ? copy_ : value) {}
    ~DoubleView() { nxDestroyArray(copy_); }
    // Copying is deleted because two views would destroy the same copy_.
    DoubleView(const DoubleView&) = delete;
    DoubleView& operator=(const DoubleView&) = delete;
    const double* data() const { return nxGetPr(value_); }

private:
    // copy_ must stay declared before value_: members are initialised in declaration order, and
    // value_ is chosen by reading copy_.
    nxArray* copy_;
    const nxArray* value_;
};

bool isShape2D(const nxArray* value, size_t rows, size_t cols)
{
    // The dimension count is tested as well, because N can fold trailing dimensions together: a
    // 16-by-4-by-4 array has 16 rows and 64 elements, but is no matrix.
    return nxGetNumberOfDimensions(value) == 2 && nxGetM(value) == rows && nxGetN(value) == cols;
}

// There are two ways to fail: a wrong size raises an error with its own text, while a bad element
// returns propCONVERT_BAD to the caller. The size test must come first, since the loop reads 256
// elements without looking at the length again.
int checkShapeCData(const nxArray* value)
{
    goCheckNumeric(value);
    if (!isShape2D(value, 16, 16))
        nxErrMsgTxt("PointerShapeCData must be 16-by-16");
    DoubleView v(value);
    for (size_t i = 0; i < 256; ++i) {
        const double x = v.data()[i];
        // NaN compares unequal to everything, itself included, so it needs the explicit isnan
        // test. A 0 is rejected here although kPointerShape uses 0 for transparent; that coding is
        // internal to the table.
        if (!(std::isnan(x) || x == 1.0 || x == 2.0))
            return propCONVERT_BAD;
    }
    return 0;
}

int checkHotSpot(const nxArray* value)
{
    goCheckNumeric(value);
    if (!isShape2D(value, 1, 2))
        nxErrMsgTxt("PointerShapeHotSpot must be 1-by-2");
    DoubleView v(value);
    for (size_t i = 0; i < 2; ++i) {
        const double x = v.data()[i];
        // The condition is written as a negated range so that NaN, for which both comparisons are
        // false, is rejected too. 1 and 16 both pass, 0 and 17 do not.
        if (!(x >= 1.0 && x <= 16.0))
            return propCONVERT_BAD;
    }
    return 0;
}

} // namespace

// The function static is built on the first call, and later calls return the same array. Callers
// share it and must not destroy or change it.
nxArray* figureFactoryPointerShapeCData()
{
    static nxArray* shape = buildShape();
    return shape;
}

nxArray* figureFactoryPointerShapeHotSpot()
{
    static nxArray* hotSpot = buildHotSpot();
    return hotSpot;
}

int figure_get_Pointer(GObject* o, const PropRecord*) { return figureData(o)->pointer; }
void figure_set_Pointer(GObject* o, int v, const PropRecord*) { figureData(o)->pointer = v; }

// This returns the array the figure owns, not a copy. The pointer goes stale at the next set,
// because replaceArray destroys the old array.
void* figure_get_PointerShapeCData(GObject* o, const PropRecord*) { return figureData(o)->pointerShapeCData; }
void figure_set_PointerShapeCData(GObject* o, void* v, const PropRecord*)
{
    replaceArray(figureData(o)->pointerShapeCData, v);
}

void* figure_get_PointerShapeHotSpot(GObject* o, const PropRecord*) { return figureData(o)->pointerShapeHotSpot; }
void figure_set_PointerShapeHotSpot(GObject* o, void* v, const PropRecord*)
{
    replaceArray(figureData(o)->pointerShapeHotSpot, v);
}

// checkShapeCData is handed on as the element check. The setter itself tests nothing, so a value
// that reaches it by another way is stored as it is.
int Matrix_to_figurePointerShapeCData(const nxArray* value, GObject* object, const PropRecord* record,
                                      DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    return goStoreCheckedArray(value, object, record, defaults, defaultName, checkShapeCData);
}

int Matrix_to_figurePointerShapeHotSpot(const nxArray* value, GObject* object, const PropRecord* record,
                                        DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    return goStoreCheckedArray(value, object, record, defaults, defaultName, checkHotSpot);
}

void figure_init_PointerShapeCData(PropRecord* r) { r->factoryPointer = figureFactoryPointerShapeCData(); }
void figure_init_PointerShapeHotSpot(PropRecord* r) { r->factoryPointer = figureFactoryPointerShapeHotSpot(); }
