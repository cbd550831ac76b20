// The common records' data. ApplicationData's factory value (an empty 1-by-1
// struct) is made by its factory initialiser and kept for the process.
#include "objects/commonrecords.h"

#include <cstring>

#include "objects/classproptable.h"
#include "objects/valuetypes.h"
#include "platform/ut.h"

namespace {

constexpr EnumStrsEntry kBusyAction[] = {
    {"queue", 0, utENUM_NORMAL, nullptr},
    {"cancel", 1, utENUM_NORMAL, nullptr},
};
constexpr EnumStrsEntry kHandleVisibility[] = {
    {"on", 0, utENUM_NORMAL, nullptr},
    {"callback", 1, utENUM_NORMAL, nullptr},
    {"off", 2, utENUM_NORMAL, nullptr},
};

void initApplicationData(PropRecord* r)
{
    nxArray* s = nxCreateStructMatrix(1, 1, 0, nullptr);
    nxSetArrayScope(s, 0);
    r->factoryPointer = s;
}

} // namespace

const EnumStrs goBusyActionEnumStrs = {2, kBusyAction};
const EnumStrs goHandleVisibilityEnumStrs = {3, kHandleVisibility};

PropRecord goCommonRecords[kCommonRecordCount] = {
    {.name = "BeingDeleted", .flags = 0x380, .dataType = pdtEnum, .enumStrs = &goOnOffEnumStrs},
    {.name = "ButtonDownFcn", .flags = 0x3ff, .dataType = pdtCallback},
    {.name = "Children", .flags = 0x001, .dataType = pdtNReals},
    {.name = "Clipping", .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
    {.name = "CreateFcn", .flags = 0x3ff, .dataType = pdtCallback},
    {.name = "DeleteFcn", .flags = 0x3ff, .dataType = pdtCallback},
    {.name = "BusyAction", .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 0,
     .enumStrs = &goBusyActionEnumStrs},
    {.name = "HandleVisibility", .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 0,
     .enumStrs = &goHandleVisibilityEnumStrs},
    {.name = "HelpTopicKey", .flags = 0x3ff, .status = 5, .dataType = pdtString},
    {.name = "HitTest", .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
    {.name = "Interruptible", .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 1,
     .enumStrs = &goOnOffAliasEnumStrs},
    {.name = "Parent", .flags = 0x3c1, .dataType = pdtHandle},
    {.name = "Selected", .flags = 0x1e1, .dataType = pdtEnum, .factoryInt = 0, .enumStrs = &goOnOffEnumStrs},
    {.name = "SelectionHighlight", .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 1,
     .enumStrs = &goOnOffAliasEnumStrs},
    {.name = "Serializable", .flags = 0x3ff, .status = 5, .dataType = pdtEnum, .factoryInt = 1,
     .enumStrs = &goOnOffEnumStrs},
    {.name = "Tag", .flags = 0x3ff, .dataType = pdtString},
    {.name = "Type", .flags = 0x380, .dataType = pdtEnum},
    {.name = "UIContextMenu", .flags = 0x3e1, .dataType = pdtHandle},
    {.name = "UserData", .flags = 0x3ff, .dataType = pdtArray},
    {.name = "ApplicationData", .flags = 0x3f4, .status = 5, .dataType = pdtArray,
     .factoryInit = initApplicationData},
    {.name = "Visible", .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
};

void goRegisterCommonRecords()
{
    for (PropRecord& r : goCommonRecords)
        r.index = propINDEX_COMMON_COPY;
    goRegisterCommonPropRecords(goCommonRecords, kCommonRecordCount);
}

void goInstallTypeEnumStrs()
{
    for (PropRecord& r : goCommonRecords)
        if (std::strcmp(r.name, "Type") == 0)
            r.enumStrs = utGetTTQClassesEnumStrs();
}
