/*
 * Stores new values into the fields of plot objects, with each change announced to the object
 * before and marked on it afterwards. The colour setters all go through replaceColor, which keeps
 * the window's fixed colour table in step with the field and takes ownership of the colour it is
 * given. Arrays are swapped in a similar way, without touching an object. The last two functions
 * build values that the caller then owns.
 */
#include "plot/property_setters.h"

#include <cmath>

#include "objects/commonprops.h"
#include "objects/objservices.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

namespace plotSetters {

void setLineWidth(GObject* o, double* slot, double v)
{
    // The tolerance scales with the new value, so for v = 0 it is 0 and only an exact match is
    // skipped. With a NaN on either side the comparison is false and the value is stored.
    if (std::fabs(*slot - v) <= std::fabs(utGetEps() * v))
        return;
    GO_InvalObject(o);
    *slot = v;
    GO_MarkDirty(o, 1);
}

void setDouble(GObject* o, double* slot, double v)
{
    GO_InvalObject(o);
    *slot = v;
    GO_MarkDirty(o, 1);
}

void setInt(GObject* o, int* slot, int v)
{
    GO_InvalObject(o);
    *slot = v;
    GO_MarkDirty(o, 1);
}

void setIntUnlessSame(GObject* o, int* slot, int v)
{
    if (*slot == v)
        return;
    GO_InvalObject(o);
    *slot = v;
    GO_MarkDirty(o, 1);
}

void setDepthOffset(GObject* o, double* slot, double v)
{
    if (*slot == v)
        return;
    *slot = v;
    GO_MarkDirty(o, 1);
}

void replaceColor(WindowRecord* w, ColorPtr* slot, ColorPtr copy)
{
    // The table entry has to be released while the old colour still exists, since the call reads
    // it through the slot; destroying it first would leave a dangling pointer here.
    if (w && *slot)
        wm_DeallocateFixedColors(w, slot, 1);
    destroy_ColorPtr(*slot);
    *slot = copy;
    if (w && copy)
        wm_AllocateFixedColors(w, slot, 1);
}

void setColor(GObject* o, ColorPtr* slot, ColorPtr copy, ColorWindowFn colorWindow)
{
    GO_InvalObject(o);
    replaceColor(colorWindow(o), slot, copy);
    GO_MarkDirty(o, 1);
}

void setColorOrEnum(GObject* o, ColorOrEnum* slot, const ColorOrEnum* value, int explicitCode,
                    ColorWindowFn colorWindow)
{
    // The copy is made before replaceColor destroys the old colour, so value may refer to the very
    // colour held in slot.
    ColorPtr copy = (value->value == explicitCode && value->color) ? copy_ColorPtr(value->color) : nullptr;
    GO_InvalObject(o);
    slot->value = value->value;
    replaceColor(colorWindow(o), &slot->color, copy);
    GO_MarkDirty(o, 1);
}

void setAlpha(GObject* o, RealOrEnum* slot, const RealOrEnum* value, int numberCode)
{
    GO_InvalObject(o);
    *slot = *value;
    sgo_Transparent(o, !(value->value == numberCode && value->number == 1.0));
    GO_MarkDirty(o, 1);
}

void replaceArray(nxArray** slot, const nxArray* value)
{
    // Copying before the old array is destroyed keeps this correct when value is the array already
    // in the slot.
    nxArray* copy = value ? nxCreateSharedCopyNotOnArrayList(value) : nullptr;
    nxArray* old = *slot;
    *slot = copy;
    nxDestroyArray(old);
}

nxArray* persistentMatrix(size_t m, size_t n, std::initializer_list<double> values)
{
    nxArray* a = nxCreateDoubleMatrix(m, n);
    nxSetArrayScope(a, 0);
    double* p = nxGetPr(a);
    // Nothing checks the length of the list: it must not hold more than m x n values, or the
    // writes run past the matrix.
    for (double v : values)
        *p++ = v;
    return a;
}

ColorPtr rgbColor(double red, double green, double blue)
{
    ColorPtr c = create_ColorPtr();
    set_ColorPtr_rgb(c, red, green, blue);
    return c;
}

} // namespace plotSetters
