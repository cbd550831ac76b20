// The image class: the record, the class function table and property table
// made once, the image's own copy of the base property operations (whose
// DestroyObject is image_Destroy), creation, registration, destruction, the
// factory picture and the default parent of the `image` built-in.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "include/tqpx_axes.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/image.h"

namespace {

GOClassFcns* gImageClassFcns = nullptr;
ClassPropTable gImageClassTable = {};
HOPropertyOps gImageOps = {};
nxArray* gFactoryCData = nullptr;

// The class's Destroy slot: the record is taken apart by image_Destroy.
void imageClassDestroy(GObject*) {}

void setUpClass()
{
    if (gImageClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, image_Transform);
    sfn_Destroy(t, imageClassDestroy);
    sfn_ObjectInRect(t, image_ObjectInRect);
    sfn_Render(t, image_Render);
    sfn_ZbufferRender(t, image_ZbufferRender);
    sfn_OkToRender(t, image_OkToRender);
    sfn_GetSubobjPoly(t, image_GetSubobjPoly);
    gImageClassFcns = t;
}

ClassPropTable* imageClassTable()
{
    if (!gImageClassTable.records)
        goBuildClassPropertyTable(imageRecords, kImageRecordCount, &gImageClassTable);
    return &gImageClassTable;
}

void freeData(ImageObjectRecord* r)
{
    free_NReals(r->xData);
    free_NReals(r->yData);
    r->xData = r->yData = nullptr;
    nxDestroyArray(r->cData);
    nxDestroyArray(r->alphaData);
    r->cData = r->alphaData = nullptr;
}

} // namespace

// The factory picture, a bowl: with d = (2i - 63)^2 + (2j - 63)^2 for row i
// and column j (0-based), element (i, j) is
//     (L + (H - L) (d - 2) / 7936) x 2^-47   (integer division)
// where L x 2^-47 = 3.6123210726353747 and H x 2^-47 = 31.292252295245547:
// the minimum at the four centre elements, the maximum at the corners. The
// first five elements (rows 0..4 of column 0) then take the five values of
// the first column's top that the class documents.
nxArray* imageFactoryCData()
{
    if (gFactoryCData)
        return gFactoryCData;
    constexpr int64_t kLow = 508388994895727;
    constexpr int64_t kHigh = 4403992993014106;
    constexpr int64_t kFirst[5] = {1580584303165440, 2030147170279424, 1744274147057664, 1744274147319808,
                                   1885011627294720};
    // The values through the host allocator (error 18 when it fails), then
    // handed to the matrix.
    auto* p = static_cast<double*>(nxCalloc(4096, sizeof(double)));
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            const int64_t d = (2 * i - 63) * (2 * i - 63) + (2 * j - 63) * (2 * j - 63);
            const __int128 step = static_cast<__int128>(kHigh - kLow) * (d - 2) / 7936;
            const int64_t n = i + 64 * j < 5 ? kFirst[i] : kLow + static_cast<int64_t>(step);
            p[i + 64 * j] = std::ldexp(static_cast<double>(n), -47);
        }
    nxArray* a = nullptr;
    try {
        a = nxCreateDoubleMatrix(0, 0);
    } catch (...) {
        nxFree(p);
        throw;
    }
    nxSetPr(a, p);
    nxSetM(a, 64);
    nxSetN(a, 64);
    nxSetArrayScope(a, 0);
    gFactoryCData = a;
    return a;
}

ImageObjectRecord* imageRecord(GObject* object)
{
    if (!object || IMAGE_object < 0 || object->header.classNumber != IMAGE_object ||
        object->propOps != &gImageOps)
        return nullptr;
    return reinterpret_cast<ImageObjectRecord*>(object);
}

void* image_Create()
{
    // The factory picture first (the CData record's factory value from the
    // first image on): when it cannot be made nothing else is.
    nxArray* factory = imageFactoryCData();
    for (PropRecord& p : imageRecords)
        if (std::strcmp(p.name, "CData") == 0)
            p.factoryPointer = factory;
    auto* r = static_cast<ImageObjectRecord*>(utMallocWithCheck(sizeof(ImageObjectRecord)));
    std::memset(r, 0, sizeof(ImageObjectRecord));
    GObject* image = &r->object;
    image->propOps = &goHOPropertyOps;
    try {
        goConstructGObject(image);
    } catch (...) {
        utFree(r);
        throw;
    }
    // The framework's table is filled by the first construction: copy it now.
    gImageOps = goHOPropertyOps;
    gImageOps.DestroyObject = image_Destroy;
    image->propOps = &gImageOps;
    try {
        setUpClass();
        goSetClassAndInterface(image, IMAGE_object);
        r->cDataMapping = imDIRECT;
        r->alphaDataMapping = imNONE;
        r->cDataMin = r->cDataMax = NAN;
        image->ownProps = imageRecords;
        image->ownPropCount = kImageRecordCount;
        image->classFcns = gImageClassFcns;
        goAttachClassTable(image, imageClassTable());
        sgo_is2D(image, true);
        sgo_subobjcount(image, 1);   // one piece in the painter's sort
        for (int k = 0; k < 10; ++k)
            image->dataLimits[k] = image->posLimits[k] = NAN;
        image->dataLimits[4] = image->dataLimits[5] = 0.0;
    } catch (...) {
        if (!gImageClassFcns || image->classFcns != gImageClassFcns) {
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            image->classFcns = &quiet;
        }
        image_Destroy(image);
        throw;
    }
    return image;
}

void image_RegisterClass()
{
    pxRegisterOXClass(GObject_class, IMAGE_object, imageClassTable(), get_default_parent_axes, nullptr);
}

void image_Destroy(GObject* image)
{
    auto* r = reinterpret_cast<ImageObjectRecord*>(image);
    freeData(r);
    try {
        goDestroyObject(image);
    } catch (...) {
        utFree(r);
        throw;
    }
    utFree(r);
}

GObject* image_GetParentAxes(void* positionalCount)
{
    if (positionalCount)
        return callNewplot();
    return get_default_parent_axes();
}

GObject* imageFigure(GObject* image)
{
    for (GObject* o = goParentObject(image); o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

GObject* imageAxes(GObject* image)
{
    GObject* p = goParentObject(image);
    return p && goIsA(p, AXES_object) ? p : nullptr;
}

namespace {
int countOf(size_t n) { return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n); }
} // namespace

int imageRows(const ImageObjectRecord* r) { return r && r->cData ? countOf(nxGetM(r->cData)) : 0; }

int imageColumns(const ImageObjectRecord* r)
{
    if (!r || !r->cData)
        return 0;
    return nxGetNumberOfDimensions(r->cData) >= 2 ? countOf(nxGetDimensions(r->cData)[1]) : 1;
}
