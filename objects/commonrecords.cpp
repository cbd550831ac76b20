// The common records' data, naming the getters, setters and conversions of
// objects/commonprops.h. ApplicationData's factory value (an empty 1-by-1
// struct) is made by its factory initialiser and kept for the process.
#include "objects/commonrecords.h"

#include <cstring>

#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/valuetypes.h"
#include "platform/ut.h"

namespace {

// The numbers are the values the BusyAction getter and setter exchange, so an entry's number, not
// its place in the table, ties a name to a stored value. The record's factoryInt of 0 therefore
// means "queue".
constexpr EnumStrsEntry kBusyAction[] = {
    {"queue", 0, utENUM_NORMAL, nullptr},
    {"cancel", 1, utENUM_NORMAL, nullptr},
};
// Factory value 0 makes a new object's handle visibility "on". Changing a number here changes the
// meaning of the values already held in objects and of the record's factoryInt.
constexpr EnumStrsEntry kHandleVisibility[] = {
    {"on", 0, utENUM_NORMAL, nullptr},
    {"callback", 1, utENUM_NORMAL, nullptr},
    {"off", 2, utENUM_NORMAL, nullptr},
};

// Builds the factory value at run time because it is an allocated array, which the static table
// cannot spell out as it does the factoryInt numbers.
void initApplicationData(PropRecord* r)
{
    nxArray* s = nxCreateStructMatrix(1, 1, 0, nullptr);
    // The scope is set before the record takes the pointer, since the record keeps the array long
    // after this call returns.
    nxSetArrayScope(s, 0);
    r->factoryPointer = s;
}

} // namespace

// The count is written by hand and the table has no end marker, so adding or removing an entry
// means changing both.
const EnumStrs goBusyActionEnumStrs = {2, kBusyAction};
const EnumStrs goHandleVisibilityEnumStrs = {3, kHandleVisibility};

using namespace goCommon;

// Not const, because the functions below and the ApplicationData initialiser write into the
// records. BeingDeleted and Type name no setter. Children alone names a release function, as its
// getter hands out a new list on each read. Initialisers must follow the field order of
// PropRecord. With fewer entries than kCommonRecordCount the table still compiles, but the
// trailing records have no name, which the strcmp below relies on.
PropRecord goCommonRecords[kCommonRecordCount] = {
    {.name = "BeingDeleted", .get = get_BeingDeleted, .flags = 0x380, .dataType = pdtEnum,
     .enumStrs = &goOnOffEnumStrs},
    {.name = "ButtonDownFcn", .get = get_ButtonDownFcn, .set = set_ButtonDownFcn, .flags = 0x3ff,
     .dataType = pdtCallback},
    {.name = "Children", .get = get_Children, .getConvert = ChildrenProp_to_Matrix, .set = set_Children,
     .setConvert = Matrix_to_ChildrenProp, .flags = 0x001, .dataType = pdtNReals, .release = releaseNReals},
    {.name = "Clipping", .get = get_Clipping, .set = set_Clipping, .flags = 0x3ff, .dataType = pdtEnum,
     .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
    {.name = "CreateFcn", .get = get_CreateFcn, .set = set_CreateFcn, .flags = 0x3ff, .dataType = pdtCallback},
    {.name = "DeleteFcn", .get = get_DeleteFcn, .set = set_DeleteFcn, .flags = 0x3ff, .dataType = pdtCallback},
    {.name = "BusyAction", .get = get_BusyAction, .set = set_BusyAction, .flags = 0x3ff, .dataType = pdtEnum,
     .factoryInt = 0, .enumStrs = &goBusyActionEnumStrs},
    {.name = "HandleVisibility", .get = get_HandleVisibility, .set = set_HandleVisibility, .flags = 0x3ff,
     .dataType = pdtEnum, .factoryInt = 0, .enumStrs = &goHandleVisibilityEnumStrs},
    {.name = "HelpTopicKey", .get = get_HelpTopicKey, .getConvert = StringProp_to_Matrix, .set = set_HelpTopicKey,
     .setConvert = Matrix_to_StringProp, .flags = 0x3ff, .status = 5, .dataType = pdtString},
    {.name = "HitTest", .get = get_HitTest, .set = set_HitTest, .flags = 0x3ff, .dataType = pdtEnum,
     .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
    {.name = "Interruptible", .get = get_Interruptible, .set = set_Interruptible, .flags = 0x3ff,
     .dataType = pdtEnum, .factoryInt = 1, .enumStrs = &goOnOffAliasEnumStrs},
    {.name = "Parent", .get = get_Parent, .getConvert = HandleOrEmptyProp_to_Matrix, .set = set_Parent,
     .setConvert = Matrix_to_ParentProp, .flags = 0x3c1, .dataType = pdtHandle},
    {.name = "Selected", .get = get_Selected, .set = set_Selected, .flags = 0x1e1, .dataType = pdtEnum,
     .factoryInt = 0, .enumStrs = &goOnOffEnumStrs},
    {.name = "SelectionHighlight", .get = get_SelectionHighlight, .set = set_SelectionHighlight,
     .flags = 0x3ff, .dataType = pdtEnum, .factoryInt = 1, .enumStrs = &goOnOffAliasEnumStrs},
    {.name = "Serializable", .get = get_Serializable, .set = set_Serializable, .flags = 0x3ff, .status = 5,
     .dataType = pdtEnum, .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
    {.name = "Tag", .get = get_Tag, .getConvert = StringProp_to_Matrix, .set = set_Tag,
     .setConvert = Matrix_to_StringProp, .flags = 0x3ff, .dataType = pdtString},
    {.name = "Type", .get = get_Type, .flags = 0x380, .dataType = pdtEnum},
    {.name = "UIContextMenu", .get = get_UIContextMenu, .getConvert = HandleOrEmptyProp_to_Matrix,
     .set = set_UIContextMenu, .setConvert = Matrix_to_UIContextMenuProp, .flags = 0x3e1, .dataType = pdtHandle},
    {.name = "UserData", .get = get_UserData, .getConvert = ArrayProp_to_Matrix, .set = set_UserData,
     .setConvert = Matrix_to_ArrayProp, .flags = 0x3ff, .dataType = pdtArray},
    {.name = "ApplicationData", .get = get_ApplicationData, .getConvert = ArrayProp_to_Matrix,
     .set = set_ApplicationData, .setConvert = Matrix_to_ArrayProp, .flags = 0x3f4, .status = 5,
     .dataType = pdtArray, .factoryInit = initApplicationData},
    {.name = "Visible", .get = get_Visible, .set = set_Visible, .flags = 0x3ff, .dataType = pdtEnum,
     .factoryInt = 1, .enumStrs = &goOnOffEnumStrs},
};

// Marks every record with the common index first, so that registration already sees the mark.
void goRegisterCommonRecords()
{
    // The loop variable must be a reference; a copy would leave the table's own index fields
    // unchanged.
    for (PropRecord& r : goCommonRecords)
        r.index = propINDEX_COMMON_COPY;
    goRegisterCommonPropRecords(goCommonRecords, kCommonRecordCount);
}

// Completes the Type record, whose string table comes from a call and so is absent above. Until
// this has run, Type is an enum record without names for its values.
void goInstallTypeEnumStrs()
{
    // The record is found by exact, case-sensitive name rather than by position, so reordering the
    // table is harmless, but renaming "Type" would leave its enumStrs unset without any error.
    for (PropRecord& r : goCommonRecords)
        if (std::strcmp(r.name, "Type") == 0)
            r.enumStrs = utGetTTQClassesEnumStrs();
}
