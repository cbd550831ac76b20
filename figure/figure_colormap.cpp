// The figure's colour lists: Colormap, Dithermap and FixedColors (each an
// M-by-3 matrix kept as a 3M-value list, R column first), Alphamap, the checks
// of a colour-list value, and the factory tables (the hue circle, the fixed
// dither table and the alpha ramp), built once per process.
//
// An empty colour list is accepted (0 colours): every reader that indexes into
// a colormap must treat length 0 as "no colour".
#include <cmath>
#include <cstring>

#include "figure/figure.h"
#include "figure/figure_records.h"
#include "objects/forward_calls.h"
#include "objects/propdatatype.h"
#include "objects/propengine_fwd.h"
#include "platform/ut.h"

namespace {

NReals* listFromValues(const double* values, int count)
{
    NReals* list = create_NReals(count);
    if (count > 0)
        std::memcpy(list->values, values, sizeof(double) * static_cast<size_t>(count));
    return list;
}

// Hue i/64 on the red, yellow, green, cyan, blue, magenta circle, in 32nds.
NReals* buildHueCircle()
{
    double values[192];
    for (int i = 0; i < 64; ++i) {
        const int sector = (3 * i) / 32;      // floor(6 * i / 64)
        const int t = (3 * i) % 32;           // fraction within the sector, in 32nds
        const int q = 32 - t;
        int r = 0, g = 0, b = 0;
        switch (sector) {
        case 0: r = 32; g = t; b = 0; break;
        case 1: r = q; g = 32; b = 0; break;
        case 2: r = 0; g = 32; b = t; break;
        case 3: r = 0; g = q; b = 32; break;
        case 4: r = t; g = 0; b = 32; break;
        default: r = 32; g = 0; b = q; break;
        }
        values[i] = r / 32.0;
        values[64 + i] = g / 32.0;
        values[128 + i] = b / 32.0;
    }
    return listFromValues(values, 192);
}

// The fixed dither table in 42nds.
constexpr int kDitherR[64] = {14, 14, 14, 28, 28, 28, 42, 42, 42, 0,  0,  0,  14, 14, 14, 14,
                              28, 28, 28, 28, 42, 42, 42, 42, 0,  0,  0,  14, 14, 14, 14, 28,
                              28, 28, 28, 42, 42, 42, 7,  14, 21, 28, 35, 42, 0,  0,  0,  0,
                              0,  0,  0,  0,  0,  0,  0,  0,  0,  6,  12, 18, 24, 30, 36, 42};
constexpr int kDitherG[64] = {14, 28, 42, 14, 28, 42, 14, 28, 42, 14, 28, 42, 0,  14, 28, 42,
                              0,  14, 28, 42, 0,  14, 28, 42, 14, 28, 42, 0,  14, 28, 42, 0,
                              14, 28, 42, 0,  14, 28, 0,  0,  0,  0,  0,  0,  7,  14, 21, 28,
                              35, 42, 0,  0,  0,  0,  0,  0,  0,  6,  12, 18, 24, 30, 36, 42};
constexpr int kDitherB[64] = {0,  0,  0,  0,  0,  0,  0,  0,  0,                            // nine 0
                              21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,   // fifteen 21
                              42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42,       // fourteen 42
                              0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                              7,  14, 21, 28, 35, 42,
                              0,
                              6,  12, 18, 24, 30, 36, 42};

NReals* buildDithermap()
{
    double values[192];
    for (int i = 0; i < 64; ++i) {
        values[i] = kDitherR[i] / 42.0;
        values[64 + i] = kDitherG[i] / 42.0;
        values[128 + i] = kDitherB[i] / 42.0;
    }
    return listFromValues(values, 192);
}

NReals* buildAlphamap()
{
    double values[64];
    for (int i = 0; i < 64; ++i)
        values[i] = i / 63.0;
    return listFromValues(values, 64);
}

// Replaces a stored list with a copy of the new one (null stays null).
void replaceList(NReals*& slot, const void* value)
{
    NReals* copy = value ? copy_NReals(static_cast<const NReals*>(value)) : nullptr;
    free_NReals(slot);
    slot = copy;
}

} // namespace

const NReals* figureFactoryColormap()
{
    static NReals* table = buildHueCircle();
    return table;
}

const NReals* figureFactoryDithermap()
{
    static NReals* table = buildDithermap();
    return table;
}

const NReals* figureFactoryAlphamap()
{
    static NReals* table = buildAlphamap();
    return table;
}

void validateColormapMatrix(const nxArray* value)
{
    const nxClassID id = nxGetClassID(value);
    if (id != nxDOUBLE_CLASS && id != nxSINGLE_CLASS && id != nxSPARSE_CLASS &&
        !(id == nxUNKNOWN_CLASS && nxIsEmpty(value)))
        nxErrMsgTxt("Colormap must be an array of type double, float or sparse");
    if (!nxIsEmpty(value) && (nxGetNumberOfDimensions(value) != 2 || nxGetN(value) != 3))
        nxErrMsgTxt("Colormap must be an M-by-3 array of RGB color intensities");
}

nxArray* figureColorListToMatrix(const NReals* list)
{
    const int count = list ? list->count : 0;
    const size_t rows = static_cast<size_t>(count / 3);
    nxArray* m = nxCreateDoubleMatrix(rows, 3);
    if (rows > 0)
        std::memcpy(nxGetPr(m), list->values, sizeof(double) * rows * 3);
    return m;
}

// ---- record functions -----------------------------------------------------------------------

// Get-convert of a colour list: an M-by-3 matrix.
nxArray* figureColorList_to_Matrix(const PropRecord* record, GObject* object, DefaultsNode*,
                                   const void* valueAddress, const EnumStrs*)
{
    if (!object) {
        const void* p = nullptr;
        if (valueAddress)
            std::memcpy(&p, valueAddress, sizeof p);
        return figureColorListToMatrix(static_cast<const NReals*>(p));
    }
    void* value = goGetPointerProp(record, object);
    nxArray* m = nullptr;
    try {
        m = figureColorListToMatrix(static_cast<const NReals*>(value));
    } catch (...) {
        goReleasePointerProp(record, object, value);
        throw;
    }
    goReleasePointerProp(record, object, value);
    return m;
}

// Set-convert of a colour list: validateColormapMatrix, every intensity in
// 0..1 (NaN fails), then the 3M values are stored.
int Matrix_to_figureColorList(const nxArray* value, GObject* object, const PropRecord* record,
                              DefaultsNode* defaults, const char* defaultName, const EnumStrs*)
{
    validateColormapMatrix(value);
    nxArray* converted = (nxIsDouble(value) && !nxIsSparse(value)) || nxIsEmpty(value)
                             ? nullptr
                             : nxMustBe(value, nxDOUBLE_CLASS);
    NReals* list = nullptr;
    try {
        const nxArray* source = converted ? converted : value;
        const size_t count = nxIsEmpty(source) ? 0 : nxGetNumberOfElements(source);
        const double* pr = count ? nxGetPr(source) : nullptr;
        for (size_t i = 0; i < count; ++i)
            if (!(pr[i] >= 0.0 && pr[i] <= 1.0))
                nxErrMsgTxt("All colormap intensities must be between 0 and 1");
        if (count > 2147483646u)
            nxErrMsg(18);
        list = listFromValues(pr, static_cast<int>(count));
        nxDestroyArray(converted);
        converted = nullptr;
        if (object) {
            goSetPointerProp(record, object, list);
            free_NReals(list);
        } else {
            NReals* kept = list;
            list = nullptr;
            goStorePointerDefault(defaultName, kept, defaults);
        }
    } catch (...) {
        nxDestroyArray(converted);
        free_NReals(list);
        throw;
    }
    return propCONVERT_OK;
}

void* figure_get_Colormap(GObject* o, const PropRecord*) { return figureData(o)->colormap; }
void figure_set_Colormap(GObject* o, void* v, const PropRecord*)
{
    if (NReals_equal(figureData(o)->colormap, static_cast<const NReals*>(v)))
        return;
    replaceList(figureData(o)->colormap, v);
    GO_InvalObject(o);
}

void* figure_get_Dithermap(GObject* o, const PropRecord*) { return figureData(o)->dithermap; }
void figure_set_Dithermap(GObject* o, void* v, const PropRecord*)
{
    if (NReals_equal(figureData(o)->dithermap, static_cast<const NReals*>(v)))
        return;
    replaceList(figureData(o)->dithermap, v);
    GO_InvalObject(o);
}

int figure_get_DithermapMode(GObject* o, const PropRecord*) { return figureData(o)->dithermapMode; }
void figure_set_DithermapMode(GObject* o, int v, const PropRecord*)
{
    // Dithering shows only on a palette window drawn from a true-colour
    // Z-buffer: only then does going to auto ask for a redraw.
    FigureData* d = figureData(o);
    const bool toAuto = v == 1 && d->dithermapMode != 1;
    d->dithermapMode = v ? 1 : 0;
    if (toAuto && figurePaletteWindowWithTrueColorBuffer(o))
        GO_InvalObject(o);
}

// FixedColors is refreshed from the window's colour table by the display
// manager before every read; without a window it stays as stored.
void* figure_get_FixedColors(GObject* o, const PropRecord*) { return figureData(o)->fixedColors; }

void* figure_get_Alphamap(GObject* o, const PropRecord*) { return figureData(o)->alphamap; }
void figure_set_Alphamap(GObject* o, void* v, const PropRecord*)
{
    replaceList(figureData(o)->alphamap, v);
    GO_InvalObject(o);
}

void figure_init_Colormap(PropRecord* r) { r->factoryPointer = const_cast<NReals*>(figureFactoryColormap()); }
void figure_init_Dithermap(PropRecord* r) { r->factoryPointer = const_cast<NReals*>(figureFactoryDithermap()); }
void figure_init_Alphamap(PropRecord* r) { r->factoryPointer = const_cast<NReals*>(figureFactoryAlphamap()); }
