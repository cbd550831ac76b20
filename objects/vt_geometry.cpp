// Value types, group "geometry": Point, Rect, RealRect, RealPoint (also limit
// pairs), RealPoint3, Vector2, View and XForm, read from and written to host
// arrays, and their copies.
#include <cmath>

#include "objects/propengine_fwd.h"
#include "objects/valuetypes.h"
#include "objects/vt_internal.h"

// ---- from host arrays ------------------------------------------------------------------

Point* Matrix_to_Point(const nxArray* value)
{
    // The vtDoubles reader used throughout these functions raises for non-numeric input and
    // destroys any temporary copy on scope exit. Records are allocated only after the checks, so a
    // refused value leaks nothing.
    vtDoubles d(value);
    if (d.count() != 2)
        nxErrMsgTxt("Value must be a 2 element vector");
    auto* p = vtNew<Point>();
    // Coordinates outside the 16-bit range are clamped instead of wrapping: 40000 is stored as
    // 32767.
    p->h = vtDbl2Short(utDbl2Int(d[0]));
    p->v = vtDbl2Short(utDbl2Int(d[1]));
    return p;
}

RealPoint* Matrix_to_RealPoint(const nxArray* value)
{
    vtDoubles d(value);
    if (d.count() != 2)
        nxErrMsgTxt("Value must be a 2 element vector");
    auto* p = vtNew<RealPoint>();
    p->x = d[0];
    p->y = d[1];
    return p;
}

RealPoint* Matrix_to_Limits(const nxArray* value)
{
    // Unlike its neighbours, this function reports a bad value through goPropertyErrorDetail and
    // returns null. The class is tested first because vtDoubles would otherwise raise its own
    // error.
    if (!vtIsNumericLike(value)) {
        goPropertyErrorDetail("Value must be numeric");
        return nullptr;
    }
    vtDoubles d(value);
    if (d.count() != 2) {
        goPropertyErrorDetail("Value must be a 2 element vector");
        return nullptr;
    }
    // Equal ends are refused as well, so [1 1] fails, while infinite ends such as [-Inf Inf] pass.
    if (!(d[1] > d[0])) {   // false for a NaN at either end
        goPropertyErrorDetail("Values must be increasing and non-NaN");
        return nullptr;
    }
    auto* p = vtNew<RealPoint>();
    p->x = d[0];
    p->y = d[1];
    return p;
}

RealPoint3* Matrix_to_RealPoint3(const nxArray* value)
{
    vtDoubles d(value);
    if (d.count() != 2 && d.count() != 3)
        nxErrMsgTxt("Value must be a 2 or 3 element vector");
    auto* p = vtNew<RealPoint3>();
    p->x = d[0];
    p->y = d[1];
    // The third coordinate is optional: [3 4] is stored as (3, 4, 0).
    p->z = d.count() == 3 ? d[2] : 0.0;
    return p;
}

RealRect* Matrix_to_RealRect(const nxArray* value)
{
    vtDoubles d(value);
    if (d.count() != 4)
        nxErrMsgTxt("Value must be a 4 element vector");
    auto* r = vtNew<RealRect>();
    r->x = d[0];
    r->y = d[1];
    r->width = d[2];
    r->height = d[3];
    return r;
}

Rect* Matrix_to_Rect(const nxArray* value)
{
    vtDoubles d(value);
    if (d.count() != 4)
        nxErrMsgTxt("Value must be a 4 element vector");
    auto* r = vtNew<Rect>();
    // The four elements are edges in the order left, top, right, bottom, not a position and a size
    // as in RealRect. Rect_to_Matrix writes the same order, so a rectangle survives the round
    // trip.
    r->left = utDbl2Int(d[0]);
    r->top = utDbl2Int(d[1]);
    r->right = utDbl2Int(d[2]);
    r->bottom = utDbl2Int(d[3]);
    return r;
}

View* Matrix_to_View(const nxArray* value)
{
    vtDoubles d(value, "View [azimuth elevation] must be numeric");
    if (d.count() != 2)
        nxErrMsgTxt("View [azimuth elevation] must be a two element vector");
    // NaN and infinite angles are refused before the record is made.
    if (!std::isfinite(d[0]) || !std::isfinite(d[1]))
        nxErrMsg(28);
    auto* v = vtNew<View>();
    v->azimuth = d[0];
    v->elevation = d[1];
    return v;
}

XForm* Matrix_to_XForm(const nxArray* value)
{
    vtDoubles d(value);
    // The shape is checked and not just the count, so a vector of 16 elements is refused.
    if (nxGetNumberOfDimensions(value) != 2 || nxGetM(value) != 4 || nxGetN(value) != 4)
        nxErrMsgTxt("A 4x4 matrix is required for the XForm property");
    auto* x = vtNew<XForm>();
    // The elements are copied in the host's storage order without transposing. XForm_to_Matrix
    // copies them back the same way, so the two must change together.
    std::memcpy(x->m, d.data(), sizeof x->m);
    return x;
}

// ---- to host arrays -----------------------------------------------------------------------

static nxArray* row(const double* values, size_t n)
{
    // Builds the 1-by-n result shared by the writers below; values must hold at least n doubles.
    nxArray* a = nxCreateDoubleMatrix(1, n);
    std::memcpy(nxGetPr(a), values, n * sizeof(double));
    return a;
}

static nxArray* emptyDouble() { return nxCreateDoubleMatrix(0, 0); }

nxArray* Point_to_Matrix(const Point* value)
{
    // A null record becomes a 0-by-0 matrix, in this writer and in the others below.
    if (!value)
        return emptyDouble();
    double v[2] = {static_cast<double>(value->h), static_cast<double>(value->v)};
    return row(v, 2);
}

nxArray* Rect_to_Matrix(const Rect* value)
{
    if (!value)
        return emptyDouble();
    double v[4] = {static_cast<double>(value->left), static_cast<double>(value->top),
                   static_cast<double>(value->right), static_cast<double>(value->bottom)};
    return row(v, 4);
}

nxArray* numoraRect_to_Matrix(const RealRect* value)
{
    if (!value)
        return emptyDouble();
    // The order matches what Matrix_to_RealRect reads: position first, then size.
    double v[4] = {value->x, value->y, value->width, value->height};
    return row(v, 4);
}

nxArray* RealPoint_to_Matrix(const RealPoint* value)
{
    if (!value)
        return emptyDouble();
    double v[2] = {value->x, value->y};
    return row(v, 2);
}

nxArray* Vector2_to_Matrix(const Vector2* value)
{
    if (!value)
        return emptyDouble();
    double v[2] = {value->x, value->y};
    return row(v, 2);
}

nxArray* View_to_Matrix(const View* value)
{
    if (!value)
        return emptyDouble();
    double v[2] = {value->azimuth, value->elevation};
    return row(v, 2);
}

nxArray* RealPoint3_to_Matrix(const RealPoint3* value)
{
    if (!value)
        return emptyDouble();
    double v[3] = {value->x, value->y, value->z};
    return row(v, 3);
}

nxArray* XForm_to_Matrix(const XForm* value)
{
    if (!value)
        return emptyDouble();
    nxArray* a = nxCreateDoubleMatrix(4, 4);
    std::memcpy(nxGetPr(a), value->m, sizeof value->m);
    return a;
}

// ---- copies -------------------------------------------------------------------------------

template <class T>
static T* copyOf(const T* value)
{
    // A byte copy suits only types that own no memory. A pointer member would end up shared
    // between the original and the copy, so such a type needs its own copy function.
    if (!value)
        return nullptr;
    T* copy = vtNew<T>();
    std::memcpy(copy, value, sizeof(T));
    return copy;
}

Point* copy_Point(const Point* value) { return copyOf(value); }
Vector2* copy_Vector2(const Vector2* value) { return copyOf(value); }
RealRect* copy_RealRect(const RealRect* value) { return copyOf(value); }
RealPoint3* copy_RealPoint3(const RealPoint3* value) { return copyOf(value); }
XForm* copy_XForm(const XForm* value) { return copyOf(value); }

void* copy_value16(const void* value)
{
    if (!value)
        return nullptr;
    // Exactly 16 bytes are copied whatever the type, so the source must be at least that large,
    // for example a pair of doubles. The caller owns the new block.
    void* copy = utMallocWithCheck(16);
    std::memcpy(copy, value, 16);
    return copy;
}

void set_RealPoint3(RealPoint3* point, double x, double y, double z)
{
    if (!point)
        return;
    point->x = x;
    point->y = y;
    point->z = z;
}
