// Interim definitions of the calls listed in objects/forward_calls.h (and of
// the built-in gateways whose modules are not built). A module that lands
// deletes its entries here.
#include "objects/forward_calls.h"

#include <cmath>
#include <vector>

#include "axes/axes.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/classproptable.h"
#include "objects/defaults.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "objects/root.h"
#include "platform/nuj.h"
#include "platform/wm/callback.h"
#include "render/painters/painters_item.h"

// ---- built-in gateways ------------------------------------------------------------

#define PX_NOT_BUILT(gateway, command)                                                   \
    void gateway(int, nxArray*[], int, nxArray*[])                                       \
    {                                                                                    \
        nxErrMsgTxt("The built-in '%s' is not available in this build.", command);       \
    }

// Each use expands to a whole function definition, so no semicolon follows. The first argument is
// the C++ gateway name and the second the command name put into the error text.
PX_NOT_BUILT(pxContourc, "contourc")
PX_NOT_BUILT(pxUigetfile, "uigetfile")
PX_NOT_BUILT(pxUiputfile, "uiputfile")
PX_NOT_BUILT(pxUisetcolor, "uisetcolor")
PX_NOT_BUILT(pxUisetfont, "uisetfont")
PX_NOT_BUILT(pxTrmginput, "trmginput")
PX_NOT_BUILT(pxHcreate, "hcreate")
PX_NOT_BUILT(pxHregister, "hregister")
PX_NOT_BUILT(pxDragrect, "dragrect")
PX_NOT_BUILT(pxHittest, "hittest")
PX_NOT_BUILT(pxRbbox, "rbbox")
PX_NOT_BUILT(pxGsGetButtonmotion, "gs_get_buttonmotion")
PX_NOT_BUILT(pxWaitforbuttonpress, "waitforbuttonpress")
PX_NOT_BUILT(pxSelectmoveresize, "selectmoveresize")
PX_NOT_BUILT(pxUConvertToGobject, "u_convert_to_gobject")
PX_NOT_BUILT(pxUicontextmenu, "uicontextmenu")
PX_NOT_BUILT(pxUimenu, "uimenu")
PX_NOT_BUILT(pxUimenufcn, "uimenufcn")

#undef PX_NOT_BUILT

// ---- Java ----------------------------------------------------------------------------------

void install_java_handle_converter() {}

// ---- class creators and registrations ----------------------------------------------------------

namespace {

void bareDestroy(GObject*) {}

// One table serves every bare class. It starts from the defaults of newClassFcnTable, so only
// Destroy is silenced here; drawing a bare object still reaches the stubs that warn.
const GOClassFcns* bareClassFcns()
{
    static GOClassFcns* table = [] {
        GOClassFcns* t = newClassFcnTable();
        sfn_Destroy(t, bareDestroy);
        return t;
    }();
    return table;
}

// The table of a bare class: the common records only, built on first use.
ClassPropTable* bareClassTable(int32_t classNumber)
{
    // Kept for the process (never destroyed, so the tables stay reachable).
    static auto* const tablesOf = new std::vector<ClassPropTable*>();
    std::vector<ClassPropTable*>& tables = *tablesOf;
    // A class that is not registered yet still has the number -1, which cannot index the vector;
    // it gets no table.
    if (classNumber < 0)
        return nullptr;
    const auto at = static_cast<size_t>(classNumber);
    // Slots are indexed by class number. With an empty vector and class number 5 the size becomes
    // 6, and slots 0 to 4 stay null, meaning not built yet.
    if (at >= tables.size())
        tables.resize(at + 1, nullptr);
    if (!tables[at]) {
        auto* t = static_cast<ClassPropTable*>(utMallocWithCheck(sizeof(ClassPropTable)));
        *t = ClassPropTable{};
        // The slot is filled only after the build has succeeded. When it raises, the block is
        // freed and the slot stays null, so the next creation of this class builds again.
        try {
            goBuildClassPropertyTable(nullptr, 0, t);
        } catch (...) {
            utFree(t);
            throw;
        }
        tables[at] = t;
    }
    return tables[at];
}

} // namespace

// newGObject yields a plain GObject; the class number, the function table and the property table
// are then put on it in turn. The caller gets a finished object or an exception, not a
// half-dressed one.
GObject* goBareCreate(int32_t classNumber)
{
    GObject* object = newGObject();
    try {
        goSetClassAndInterface(object, classNumber);
        sgo_classfcns(object, bareClassFcns());
        goAttachClassTable(object, bareClassTable(classNumber));
    } catch (...) {
        // By now the object has a handle and an interface, so it goes through the framework's
        // deletion instead of a plain free of its memory.
        oxdDeleteObject(object);
        throw;
    }
    return object;
}

// The class number is read at the time of the call, because registration assigns it at run time; a
// copy taken during static initialisation would hold -1.
void* uimenu_Create() { return goBareCreate(UIMENU_object); }
void* uicontextmenu_Create() { return goBareCreate(UICONTEXTMENU_object); }

// GObject_class is named as the parent, so this may run only after GObject itself has been
// registered with the framework; registerAllClasses keeps that order.
void uimenu_RegisterClass() { pxRegisterOXClass(GObject_class, UIMENU_object, nullptr, nullptr, nullptr); }
void uicontextmenu_RegisterClass() { pxRegisterOXClass(GObject_class, UICONTEXTMENU_object, nullptr, nullptr, nullptr); }

// ---- axes and update regions -------------------------------------------------------------------


// ---- figure window events -----------------------------------------------------------------------

const MCallback* uicontextmenu_Callback(GObject*) { return nullptr; }

// ---- the figure's built-in menus --------------------------------------------------------

namespace {
bool gToolClassesForced = false;
}

void builtinToolClassesForceForTest(bool on) { gToolClassesForced = on; }
bool uimenu_ClassBuilt() { return gToolClassesForced; }

// ---- wrappers and beans -------------------------------------------------------------------------------------------------

bool oxdIsWrapperObject(GObject*) { return false; }
bool goIsBeanFromJava(GObject*) { return false; }
