// Interim definitions of the calls listed in objects/forward_calls.h (and of
// the built-in gateways whose modules are not built). A module that lands
// deletes its entries here.
#include "objects/forward_calls.h"

#include <cmath>
#include <vector>

#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/classproptable.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "objects/root.h"
#include "platform/wm/callback.h"

// ---- built-in gateways ------------------------------------------------------------

#define PX_NOT_BUILT(gateway, command)                                                   \
    void gateway(int, nxArray*[], int, nxArray*[])                                       \
    {                                                                                    \
        nxErrMsgTxt("The built-in '%s' is not available in this build.", command);       \
    }

PX_NOT_BUILT(pxContourc, "contourc")
PX_NOT_BUILT(pxUigetfile, "uigetfile")
PX_NOT_BUILT(pxUiputfile, "uiputfile")
PX_NOT_BUILT(pxGetframe, "getframe")
PX_NOT_BUILT(pxMovie, "movie")
PX_NOT_BUILT(pxFrame2im, "frame2im")
PX_NOT_BUILT(pxIm2frame, "im2frame")
PX_NOT_BUILT(pxLoglog, "loglog")
PX_NOT_BUILT(pxSemilogx, "semilogx")
PX_NOT_BUILT(pxSemilogy, "semilogy")
PX_NOT_BUILT(pxLine, "line")
PX_NOT_BUILT(pxPlot, "plot")
PX_NOT_BUILT(pxPlot3, "plot3")
PX_NOT_BUILT(pxPatch, "patch")
PX_NOT_BUILT(pxFill, "fill")
PX_NOT_BUILT(pxFill3, "fill3")
PX_NOT_BUILT(pxUisetcolor, "uisetcolor")
PX_NOT_BUILT(pxUisetfont, "uisetfont")
PX_NOT_BUILT(pxTrmginput, "trmginput")
PX_NOT_BUILT(pxAxes, "axes")
PX_NOT_BUILT(pxHcreate, "hcreate")
PX_NOT_BUILT(pxHregister, "hregister")
PX_NOT_BUILT(pxDragrect, "dragrect")
PX_NOT_BUILT(pxHittest, "hittest")
PX_NOT_BUILT(pxRbbox, "rbbox")
PX_NOT_BUILT(pxGsGetButtonmotion, "gs_get_buttonmotion")
PX_NOT_BUILT(pxWaitforbuttonpress, "waitforbuttonpress")
PX_NOT_BUILT(pxDrawnow, "drawnow")
PX_NOT_BUILT(pxImage, "image")
PX_NOT_BUILT(pxLight, "light")
PX_NOT_BUILT(pxRectangle, "rectangle")
PX_NOT_BUILT(pxSelectmoveresize, "selectmoveresize")
PX_NOT_BUILT(pxSurface, "surface")
PX_NOT_BUILT(pxText, "text")
PX_NOT_BUILT(pxUConvertToGobject, "u_convert_to_gobject")
PX_NOT_BUILT(pxUicontextmenu, "uicontextmenu")
PX_NOT_BUILT(pxUicontrol, "uicontrol")
PX_NOT_BUILT(pxUimenu, "uimenu")
PX_NOT_BUILT(pxUimenufcn, "uimenufcn")
PX_NOT_BUILT(pxUipushtool, "uipushtool")
PX_NOT_BUILT(pxUitoggletool, "uitoggletool")
PX_NOT_BUILT(pxUitoolbar, "uitoolbar")
PX_NOT_BUILT(pxHandle2struct, "handle2struct")
PX_NOT_BUILT(pxStruct2handle, "struct2handle")

#undef PX_NOT_BUILT

// ---- render engines -------------------------------------------------------------------

void probeOpenGLRenderer() {}

void pxRenderEngineGetInfo(int, nxArray**)
{
    nxErrMsgTxt("OpenGL information is not available in this build.");
}

void pxRenderEngineGetData(int, nxArray**)
{
    nxErrMsgTxt("OpenGL information is not available in this build.");
}

void pxSetOpenGLMode(int) {}

// ---- display manager and figures --------------------------------------------------------

void displayMgrAttachDisplay(double) {}
WindowRecord* gf_window(GObject*) { return nullptr; }
bool gf_IsKvetaFigure(GObject*) { return false; }
bool figwinCloseRequest(WindowRecord*) { return false; }

// ---- Java ----------------------------------------------------------------------------------

void install_java_handle_converter() {}

// ---- class creators and registrations ----------------------------------------------------------

namespace {

void bareDestroy(GObject*) {}

const GOClassFcns* bareClassFcns()
{
    static GOClassFcns* table = [] {
        GOClassFcns* t = newClassFcnTable();
        sfn_Destroy(t, bareDestroy);
        return t;
    }();
    return table;
}

} // namespace

GObject* goBareCreate(int32_t classNumber)
{
    GObject* object = newGObject();
    goSetClassAndInterface(object, classNumber);
    sgo_classfcns(object, bareClassFcns());
    return object;
}

void* uimenu_Create() { return goBareCreate(UIMENU_object); }
void* uicontrol_Create() { return goBareCreate(UICONTROL_object); }
void* axes_Create() { return goBareCreate(AXES_object); }
void* text_Create() { return goBareCreate(TEXT_object); }
void* curve_Create() { return goBareCreate(LINE_object); }
void* patch_Create() { return goBareCreate(PATCH_object); }
void* surface_Create() { return goBareCreate(SURFACE_object); }
void* rectangle_Create() { return goBareCreate(RECTANGLE_object); }
void* light_Create() { return goBareCreate(LIGHT_object); }
void* image_Create() { return goBareCreate(IMAGE_object); }
void* uicontextmenu_Create() { return goBareCreate(UICONTEXTMENU_object); }
void* uitoolbar_Create() { return goBareCreate(UITOOLBAR_object); }
void* uipushtool_Create() { return goBareCreate(UIPUSHTOOL_object); }
void* uitoggletool_Create() { return goBareCreate(UITOGGLETOOL_object); }

void uimenu_RegisterClass() { pxRegisterOXClass(GObject_class, UIMENU_object, nullptr, nullptr, nullptr); }
void uicontrol_RegisterClass() { pxRegisterOXClass(GObject_class, UICONTROL_object, nullptr, nullptr, nullptr); }
void axes_RegisterClass() { pxRegisterOXClass(GObject_class, AXES_object, nullptr, nullptr, nullptr); }
void text_RegisterClass() { pxRegisterOXClass(GObject_class, TEXT_object, nullptr, nullptr, nullptr); }
void curve_RegisterClass() { pxRegisterOXClass(GObject_class, LINE_object, nullptr, nullptr, nullptr); }
void patch_RegisterClass() { pxRegisterOXClass(GObject_class, PATCH_object, nullptr, nullptr, nullptr); }
void surface_RegisterClass() { pxRegisterOXClass(GObject_class, SURFACE_object, nullptr, nullptr, nullptr); }
void rectangle_RegisterClass() { pxRegisterOXClass(GObject_class, RECTANGLE_object, nullptr, nullptr, nullptr); }
void light_RegisterClass() { pxRegisterOXClass(GObject_class, LIGHT_object, nullptr, nullptr, nullptr); }
void image_RegisterClass() { pxRegisterOXClass(GObject_class, IMAGE_object, nullptr, nullptr, nullptr); }
void uicontextmenu_RegisterClass() { pxRegisterOXClass(GObject_class, UICONTEXTMENU_object, nullptr, nullptr, nullptr); }
void uitoolbar_RegisterClass() { pxRegisterOXClass(GObject_class, UITOOLBAR_object, nullptr, nullptr, nullptr); }
void uipushtool_RegisterClass() { pxRegisterOXClass(GObject_class, UIPUSHTOOL_object, nullptr, nullptr, nullptr); }
void uitoggletool_RegisterClass() { pxRegisterOXClass(GObject_class, UITOGGLETOOL_object, nullptr, nullptr, nullptr); }

// ---- axes and update regions -------------------------------------------------------------------

void recompute_parent_axis_limits(GObject*) {}
void GO_InvalObject(GObject*) {}

// ---- common properties -------------------------------------------------------------------------------

bool goIsHandleVisible(GObject* object)
{
    if (!object)
        return false;
    if (object->handleVisibility == 0)
        return true;
    if (object->handleVisibility == 1 && goCallbackNestingCount > 0)
        return true;
    RootData* d = rootData(get_root_object());
    return d && d->showHiddenHandles;
}

bool goCanBeParentClass(int32_t child, int32_t parent)
{
    if (parent == ROOT_object)
        return child == FIGURE_object;
    if (parent == FIGURE_object)
        return child == UIMENU_object || child == UICONTROL_object || child == AXES_object ||
               child == UICONTEXTMENU_object || child == UITOOLBAR_object;
    if (parent == UIMENU_object || parent == UICONTEXTMENU_object)
        return child == UIMENU_object;
    if (parent == AXES_object)
        return child == TEXT_object || child == LINE_object || child == PATCH_object ||
               child == SURFACE_object || child == RECTANGLE_object || child == LIGHT_object ||
               child == IMAGE_object;
    if (parent == UITOOLBAR_object)
        return child == UIPUSHTOOL_object || child == UITOGGLETOOL_object;
    return false;
}

GObject* goFindVisibleChildOfClass(GObject* object, int32_t classNumber)
{
    if (!object || !object->oxi)
        return nullptr;
    for (OXInterface* c = oxiGetChildren(object->oxi); c; c = oxiGetNextSibling(c))
        if (GObject* o = oxiGetObject(c))
            if (goIsA(o, classNumber) && goIsHandleVisible(o))
                return o;
    return nullptr;
}

void goSetParent(GObject* object, GObject* parent)
{
    if (!object || !object->oxi)
        return;
    oxiSetParent(object->oxi, parent ? parent->oxi : nullptr);
}

// ---- defaults ----------------------------------------------------------------------------------------------

DefaultsNode* goNewDefaultsNode() { return nullptr; }
void goFreeDefaults(GObject*) {}
void goDetachChildDefaults(GObject*) {}

void goAttachClassTable(GObject* object, ClassPropTable* table)
{
    object->classTable = table;
    const int count = table ? table->count : object->ownPropCount;
    for (int i = 0; i < count; ++i) {
        PropRecord& r = table ? *table->records[i] : object->ownProps[i];
        if (r.factoryInit) {
            PropFactoryInitFcn init = r.factoryInit;
            r.factoryInit = nullptr;
            init(&r);
        }
        if (!(r.flags & propSET_AT_CREATE) || !r.set)
            continue;
        switch (r.set.kind) {
        case pvkInt: r.set.asInt(object, r.factoryInt, &r); break;
        case pvkDouble: r.set.asDouble(object, r.factoryDouble, &r); break;
        case pvkPointer:
            r.set.asPointer(object, r.dataType == pdtString ? const_cast<char*>(r.factoryText) : r.factoryPointer, &r);
            break;
        default: break;
        }
    }
}

// ---- object services and common properties ---------------------------------------------------------------------

GObject* get_parent_figure(GObject* object)
{
    for (GObject* o = object; o; o = goParentObject(o))
        if (goIsA(o, FIGURE_object))
            return o;
    return nullptr;
}

void GO_MarkDirty(GObject* object, int on)
{
    if (!object)
        return;
    if (on)
        object->flags |= goFLAG_DIRTY;
    else
        object->flags &= ~goFLAG_DIRTY;
}

bool goCanHoldDefaultsFor(int32_t defaultsClass, int32_t holderClass)
{
    if (defaultsClass == holderClass)
        return holderClass == UIMENU_object;
    if (holderClass == UIMENU_object)
        return defaultsClass == UIMENU_object;
    if (holderClass == ROOT_object)
        return true;
    if (defaultsClass == ROOT_object)
        return false;
    const int32_t plain[] = {UICONTROL_object, TEXT_object, LINE_object, PATCH_object, SURFACE_object,
                             RECTANGLE_object, LIGHT_object, IMAGE_object};
    for (int32_t c : plain)
        if (holderClass == c)
            return false;
    if (holderClass == AXES_object)
        return defaultsClass != FIGURE_object && defaultsClass != UICONTROL_object && defaultsClass != UIMENU_object;
    return true;
}

namespace {
bool gEraseNowFlag = false;
bool gDrawNowFlag = false;
} // namespace

bool goEraseNowIsOn() { return gEraseNowFlag; }
void goSetEraseNow(bool on) { gEraseNowFlag = on; }
bool goDrawNowIsOn() { return gDrawNowFlag; }
void goSetDrawNow(bool on) { gDrawNowFlag = on; }

// ---- defaults: values and application ------------------------------------------------------------------------------

nxArray* goGetDefaultValue(int32_t classNumber, const PropRecord* record, const DefaultsNode*)
{
    if (!record)
        return nullptr;
    if (!(record->flags & propDEFAULTABLE)) {
        goPropertyErrorClass("Default can not be queried for", classNumber, record->name);
        return nullptr;
    }
    PropGetConvertFcn convert = prop_get_convert(record);
    PropFactoryAddressFcn address = prop_factory_value(record);
    if (!convert || !address) {
        utPrintf("default property '%s' not found in list.\n", record->name);
        return nullptr;
    }
    goWarnObsolete(classNumber, const_cast<PropRecord*>(record));
    return convert(record, nullptr, nullptr, address(record), record->enumStrs);
}

DefaultsNode* goDefaultsAfterOwn(DefaultsNode*) { return nullptr; }
void goRemoveDefault(const char*, DefaultsNode*) {}

namespace {

// The factory values of the records open in the mode (flag bit 2 creation, 3 reset).
void applyFactoryValues(GObject* object, int openFlag)
{
    const ClassPropTable* table = object->classTable;
    if (!table)
        return;
    object->flags |= goFLAG_APPLYING_DEFAULTS;
    try {
        for (int i = 0; i < table->count; ++i) {
            const PropRecord* r = table->records[i];
            PropTypedSetFcn set = prop_typed_set(r);
            PropFactoryAddressFcn address = prop_factory_value(r);
            if ((r->flags & openFlag) && r->set && set && address)
                set(object, address(r), r);
        }
    } catch (...) {
        object->flags &= ~goFLAG_APPLYING_DEFAULTS;
        throw;
    }
    object->flags &= ~goFLAG_APPLYING_DEFAULTS;
}

} // namespace

void goApplyCreationDefaults(GObject* object, GObject* parent)
{
    if (!parent)
        applyFactoryValues(object, propSET_AT_CREATE);
}

void goApplyResetDefaults(GObject* object) { applyFactoryValues(object, propSET_AT_RESET); }

nxArray* goDefaultsListing(const DefaultsNode*, int32_t, int) { return nxCreateStructMatrix(0, 0, 0, nullptr); }
nxArray* goFactoryListing(int32_t, int) { return nxCreateStructMatrix(0, 0, 0, nullptr); }

ClassPropTable* goClassPropTableOf(int32_t classNumber)
{
    static std::vector<ClassPropTable*> cache;
    static std::vector<bool> looked;
    if (classNumber < 0)
        return nullptr;
    if (classNumber == ROOT_object)
        return rootClassTable();
    const auto at = static_cast<size_t>(classNumber);
    if (at >= cache.size()) {
        cache.resize(at + 1, nullptr);
        looked.resize(at + 1, false);
    }
    if (!looked[at]) {
        looked[at] = true;
        if (auto* o = static_cast<GObject*>(utCreateTQObject(classNumber))) {
            cache[at] = o->classTable;
            oxdDeleteObject(o);
        }
    }
    return cache[at];
}

// ---- wrappers and beans -------------------------------------------------------------------------------------------------

bool oxdIsWrapperObject(GObject*) { return false; }
bool goIsBeanFromJava(GObject*) { return false; }

// ---- selection handles ------------------------------------------------------------------------------------------

void goFreeSelectionHandles(SelectionHandles*) {}

// ---- units ----------------------------------------------------------------------------------------------------------

double goConvertPixelsToUnits(double pixels, int units)
{
    if (units != 4)
        nxErrMsgTxt("Units other than pixels are not available in this build.");
    return pixels;
}

double goConvertUnitsToPixels(double value, int units)
{
    if (units != 4)
        nxErrMsgTxt("Units other than pixels are not available in this build.");
    return value;
}
