// handle2struct and struct2handle through their gateways, and the worker
// directly, over figures and the bare classes (uicontextmenu, uimenu, axes)
// that no creation built-in makes yet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "test_errors.h"
#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "include/tqpx_framework.h"
#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "include/tqpx_startup.h"
#include "objects/bridge/pxbridge.h"
#include "objects/builtins.h"
#include "objects/classproptable.h"
#include "objects/commonprops.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "objects/propengine.h"
#include "objects/treestruct.h"
#include "objects/valuetypes.h"
#include "platform/nx.h"
#include "platform/ox.h"
#include "platform/sv.h"
#include "platform/ut.h"
#include "platform/wm/window.h"
#include "object_tree_helpers.h"

namespace {

using treetest::objectCount;
using treetest::childrenOf;

class TreeStruct : public ::testing::Test {
protected:
    void SetUp() override
    {
        nxEnterNewArrayListContext();
        pxInitialize();
        previous_ = nxSetWarningHandler([this](const char* text) { warnings_.push_back(text); });
    }
    void TearDown() override
    {
        nxSetWarningHandler(previous_);
        svSetFeatureValue("DoubleHandles", 1);
        pxTerminate();
        nxExitArrayListContext();
    }
    std::vector<std::string> warnings_;

private:
    nxWarningHandler previous_;
};

// A gateway call as the host makes it: one output, a temporary of the test's
// array list.
nxArray* call(nxGateway gateway, std::vector<nxArray*> args)
{
    nxArray* out[1] = {nullptr};
    nxCallGateway(gateway, 1, out, static_cast<int>(args.size()), args.data());
    if (out[0])
        nxSetArrayScope(out[0], 1);
    return out[0];
}
std::string callError(nxGateway gateway, std::vector<nxArray*> args)
{
    return errorOf([&] { nxDestroyArray(call(gateway, std::move(args))); });
}

nxArray* num(double v) { return nxCreateDoubleScalar(v); }
nxArray* str(const char* s) { return nxCreateString(s); }

// Without the window's built-in toolbar (ToolBar none, which the saved
// figure keeps), so that the children are the test's own.
GObject* makeFigure()
{
    nxArray* args[4] = {str("Visible"), str("off"), str("ToolBar"), str("none")};
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 4, args);
    GObject* f = handle2pointer(nxGetScalar(out[0]));
    nxDestroyArray(out[0]);
    return f;
}

// A bare object of the class under the parent, made as a creation built-in would.
GObject* makeBare(int32_t cls, GObject* parent)
{
    auto* o = static_cast<GObject*>(utCreateTQObject(cls));
    oxiSetParent(o->oxi, parent->oxi);
    oxiActivate(o->oxi);
    return o;
}

void setProp(GObject* o, const char* name, nxArray* value) { GO_Set(o, name, value); }

const nxArray* field(const nxArray* s, size_t e, const char* name) { return nxGetField(s, e, name); }

nxArray* handle2struct(GObject* o) { return call(pxHandle2struct, {num(o->header.handle)}); }

std::vector<GObject*> struct2handle(const nxArray* s, std::vector<nxArray*> more = {})
{
    std::vector<nxArray*> args = {nxCreateSharedCopy(s), num(0)};
    args.insert(args.end(), more.begin(), more.end());
    nxArray* out = call(pxStruct2handle, args);
    std::vector<GObject*> made;
    for (size_t i = 0; i < nxGetNumberOfElements(out); ++i)
        made.push_back(oxIsHandleObject(out) ? oxiGetObject(oxHandleObjectGetInterface(out, i))
                                             : handle2pointer(nxGetPr(out)[i]));
    nxDestroyArray(out);
    return made;
}

} // namespace

// A figure whose context menu is a bare uicontextmenu child: the menu's
// "special" lists the figure, and after re-creation the new figure uses the
// new menu.
TEST_F(TreeStruct, ContextMenuUsersAreLinked)
{
    GObject* f = makeFigure();
    GObject* menu = makeBare(UICONTEXTMENU_object, f);
    GObject* item = makeBare(UIMENU_object, menu);
    GObject* other = makeBare(UICONTEXTMENU_object, f);
    setProp(f, "UIContextMenu", num(menu->header.handle));
    nxArray* s = handle2struct(f);
    const nxArray* kids = field(s, 0, "children");
    ASSERT_EQ(nxGetNumberOfElements(kids), 2u);
    EXPECT_EQ(nxToStdString(field(kids, 0, "type")), "uicontextmenu");
    EXPECT_EQ(nxGetScalar(field(kids, 0, "handle")), menu->header.handle);
    EXPECT_EQ(nxGetScalar(field(kids, 1, "handle")), other->header.handle);
    const nxArray* users = field(kids, 0, "special");
    ASSERT_EQ(nxGetM(users), 1u);
    ASSERT_EQ(nxGetN(users), 1u);
    EXPECT_EQ(nxGetPr(users)[0], f->header.handle);
    const nxArray* none = field(kids, 1, "special");
    EXPECT_EQ(nxGetM(none), 0u);
    EXPECT_EQ(nxGetN(none), 1u);
    const nxArray* items = field(kids, 0, "children");
    ASSERT_EQ(nxGetNumberOfElements(items), 1u);
    EXPECT_EQ(nxGetScalar(field(items, 0, "handle")), item->header.handle);

    oxdDeleteObject(f);
    std::vector<GObject*> made = struct2handle(s);
    ASSERT_EQ(made.size(), 1u);
    GObject* g = made[0];
    std::vector<GObject*> gk = childrenOf(g);
    ASSERT_EQ(gk.size(), 2u);
    EXPECT_TRUE(goIsA(gk[0], UICONTEXTMENU_object));
    EXPECT_EQ(ggo_UIContextMenu(g), gk[0]->header.handle);
    ASSERT_EQ(childrenOf(gk[0]).size(), 1u);
    EXPECT_TRUE(goIsA(childrenOf(gk[0])[0], UIMENU_object));
}

// Users of a menu that are not re-created are skipped: a crafted user list
// naming objects outside the structure changes nothing.
TEST_F(TreeStruct, MenuUsersNotRecreatedAreSkipped)
{
    GObject* f = makeFigure();
    GObject* menu = makeBare(UICONTEXTMENU_object, f);
    GObject* outsider = makeFigure();
    nxArray* s = handle2struct(f);
    nxArray* kids = nxGetField(s, 0, "children");
    nxArray* users = nxCreateDoubleMatrix(3, 1);
    nxGetPr(users)[0] = outsider->header.handle;
    nxGetPr(users)[1] = 12345.5;
    nxGetPr(users)[2] = NAN;
    nxSetField(kids, 0, "special", users);
    oxdDeleteObject(f);
    (void)menu;
    std::vector<GObject*> made = struct2handle(s);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_LT(ggo_UIContextMenu(outsider), 0.0);
    EXPECT_LT(ggo_UIContextMenu(made[0]), 0.0);
}

// An instance property on a figure's interface is written under "i_" and
// comes back as an instance property of type "NUMORA array".
TEST_F(TreeStruct, InstancePropertiesTravel)
{
    GObject* f = makeFigure();
    oxiAddInstanceProperty(f->oxi, new OXInstancePropInfo("Notes", "NUMORA array"));
    OXPropInfo* info = f->oxi->getProperty("Notes");
    ASSERT_NE(info, nullptr);
    nxArray* value = nxCreateDoubleMatrix(1, 3);
    nxGetPr(value)[0] = 1;
    nxGetPr(value)[1] = 2;
    nxGetPr(value)[2] = 3;
    oxdSetFromHostArray(f->oxi, info, value, OXClient::internal());
    nxArray* s = handle2struct(f);
    const nxArray* props = field(s, 0, "properties");
    ASSERT_NE(props, nullptr);
    const nxArray* saved = nxGetField(props, 0, "i_Notes");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(saved, value, 0));

    oxdDeleteObject(f);
    std::vector<GObject*> made = struct2handle(s);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_TRUE(oxiHasInstanceProperty(made[0]->oxi, "Notes"));
    OXPropInfo* back = made[0]->oxi->getProperty("Notes");
    ASSERT_TRUE(back && back->isRuntime());
    EXPECT_STREQ(back->getDataType()->getName(), "NUMORA array");
    void* raw = made[0]->oxi->getE(back, OXClient::internal());
    nxArray* got = oxdtConvertToNumora(back->getDataType(), raw);
    oxiRelease(made[0]->oxi, back, raw);
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(got, value, 0));
}

// With "DoubleHandles" off, handle objects in values are written as marked
// complex doubles and, with 'convert', come back as handle objects of the new
// objects.
TEST_F(TreeStruct, HandleObjectsAreEncoded)
{
    GObject* f = makeFigure();
    GObject* menu = makeBare(UICONTEXTMENU_object, f);
    svSetFeatureValue("DoubleHandles", 0);
    setProp(f, "UserData", GObject_to_Matrix(menu));
    nxArray* s = handle2struct(f);
    const nxArray* saved = nxGetField(field(s, 0, "properties"), 0, "UserData");
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(nxIsDouble(saved) && nxIsComplex(saved));
    EXPECT_EQ(nxGetPr(saved)[0], menu->header.handle);
    EXPECT_EQ(nxGetPi(saved)[0], oxdHandleMark());
    EXPECT_TRUE(oxdIsEncodedHandleArray(saved));

    // A handle object names the objects to write as well as a double does.
    nxArray* again = call(pxHandle2struct, {GObject_to_Matrix(f)});
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(again, s, 1));
    oxdDeleteObject(f);
    std::vector<GObject*> made = struct2handle(s, {str("convert")});
    ASSERT_EQ(made.size(), 1u);
    GObject* newMenu = childrenOf(made[0]).at(0);
    nxArray* back = GO_Get(made[0], "UserData");
    ASSERT_TRUE(oxIsHandleObject(back));
    EXPECT_EQ(oxdHandleObjectToGObject(back), newMenu);
}

// An axes' "special" is a 4-by-1 column of label positions; no object is a
// label yet, so every row is 0, and label rows on load pick nothing.
TEST_F(TreeStruct, AxesSpecialRows)
{
    GObject* f = makeFigure();
    GObject* axes = makeBare(AXES_object, f);
    makeBare(TEXT_object, axes);
    nxArray* s = handle2struct(f);
    const nxArray* a = field(field(s, 0, "children"), 0, "special");
    ASSERT_TRUE(nxIsDouble(a));
    ASSERT_EQ(nxGetM(a), 4u);
    ASSERT_EQ(nxGetN(a), 1u);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(nxGetPr(a)[r], 0.0);
    nxArray* kids = nxGetField(s, 0, "children");
    nxArray* rows = nxCreateDoubleMatrix(4, 1);
    nxGetPr(rows)[0] = 1;
    nxGetPr(rows)[1] = 7;
    nxGetPr(rows)[2] = NAN;
    nxGetPr(rows)[3] = -1e300;
    nxSetField(kids, 0, "special", rows);
    oxdDeleteObject(f);
    std::vector<GObject*> made = struct2handle(s);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(childrenOf(made[0]).size(), 1u);
    EXPECT_EQ(childrenOf(childrenOf(made[0])[0]).size(), 1u);
}

// Children come back in their order; a child whose Serializable is off is
// left out unless 'all'.
TEST_F(TreeStruct, ChildrenInOrderAndSerializable)
{
    GObject* f = makeFigure();
    const char* tags[] = {"first", "second", "third"};
    for (const char* t : tags)
        setProp(makeBare(UIMENU_object, f), "Tag", str(t));
    GObject* hidden = makeBare(UIMENU_object, f);
    setProp(hidden, "Serializable", str("off"));
    nxArray* s = handle2struct(f);
    EXPECT_EQ(nxGetNumberOfElements(field(s, 0, "children")), 3u);
    nxArray* everything = call(pxHandle2struct, {num(f->header.handle), str("all")});
    EXPECT_EQ(nxGetNumberOfElements(field(everything, 0, "children")), 4u);
    oxdDeleteObject(f);
    std::vector<GObject*> made = struct2handle(s);
    ASSERT_EQ(made.size(), 1u);
    std::vector<GObject*> back = childrenOf(made[0]);
    ASSERT_EQ(back.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_STREQ(ggo_Tag(back[k]), tags[k]);
    EXPECT_EQ(childrenOf(struct2handle(everything).at(0)).size(), 3u) << "the hidden menu is skipped on load";
    EXPECT_EQ(childrenOf(struct2handle(everything, {str("all")}).at(0)).size(), 4u);
}

// A figure and one of its children are not unrelated.
TEST_F(TreeStruct, RelatedHandlesRefused)
{
    GObject* f = makeFigure();
    GObject* menu = makeBare(UICONTEXTMENU_object, f);
    nxArray* both = nxCreateDoubleMatrix(1, 2);
    nxGetPr(both)[0] = menu->header.handle;
    nxGetPr(both)[1] = f->header.handle;
    EXPECT_EQ(callError(pxHandle2struct, {both}), "Handles must belong to unrelated objects");
}

// An error partway deletes every object the call made and leaves the given
// structure as it was.
TEST_F(TreeStruct, ErrorPartwayUndoesEverything)
{
    GObject* f = makeFigure();
    makeBare(UIMENU_object, makeBare(UICONTEXTMENU_object, f));
    nxArray* s = handle2struct(f);
    // A figure element inside the figure cannot be made: its parent is refused.
    nxArray* kids = nxGetField(s, 0, "children");
    nxArray* grown = nxCreateStructMatrix(2, 1, 5, const_cast<const char**>(kTreeStructFields));
    for (int fld = 0; fld < 5; ++fld) {
        nxSetFieldByNumber(grown, 0, fld, nxDuplicateArray(nxGetFieldByNumber(kids, 0, fld)));
        nxSetFieldByNumber(grown, 1, fld, nxDuplicateArray(nxGetFieldByNumber(s, 0, fld)));
    }
    nxSetField(s, 0, "children", grown);
    nxArray* before = nxDuplicateArray(s);
    const int count = objectCount(get_root_object());
    EXPECT_EQ(callError(pxStruct2handle, {nxCreateSharedCopy(s), num(0)}), "Invalid parent handle");
    EXPECT_EQ(objectCount(get_root_object()), count);
    EXPECT_TRUE(nxAreMatricesEqualNanOptional(s, before, 1));
}

// An unknown type warns with its name; the other elements come back.
TEST_F(TreeStruct, UnknownTypeWarns)
{
    GObject* f = makeFigure();
    nxArray* one = handle2struct(f);
    nxArray* s = nxCreateStructMatrix(3, 1, 5, const_cast<const char**>(kTreeStructFields));
    for (size_t e = 0; e < 3; ++e)
        for (int fld = 0; fld < 5; ++fld)
            nxSetFieldByNumber(s, e, fld, nxDuplicateArray(nxGetFieldByNumber(one, 0, fld)));
    nxSetField(s, 0, "type", str("gadget"));
    nxSetField(s, 2, "type", str("pkg.Gadget"));
    warnings_.clear();
    std::vector<GObject*> made = struct2handle(s);
    EXPECT_EQ(made.size(), 1u);
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_EQ(warnings_[0], "Unrecognized object type: pkg.Gadget");
    EXPECT_EQ(warnings_[1], "Unrecognized object type: gadget");
}

// The window is shown or hidden by Visible, and the ResizeFcn-active byte is
// clear once the figure is made.
TEST_F(TreeStruct, WindowFollowsVisible)
{
    GObject* f = makeFigure();
    nxArray* hidden = handle2struct(f);
    setProp(f, "Visible", str("on"));
    nxArray* shown = handle2struct(f);
    oxdDeleteObject(f);
    GObject* a = struct2handle(hidden).at(0);
    GObject* b = struct2handle(shown).at(0);
    ASSERT_TRUE(gf_window(a) && gf_window(b));
    EXPECT_FALSE(wm_IsWindowVisible(gf_window(a)));
    EXPECT_TRUE(wm_IsWindowVisible(gf_window(b)));
    EXPECT_FALSE(gwcd_ResizeFcnActive(gf_window(a)));
    EXPECT_FALSE(gwcd_ResizeFcnActive(gf_window(b)));
}

// "Default" + class + property names are cut to 31 characters; of two that
// collide the first is kept.
namespace {
double gAlpha[2];
double getAlpha(GObject*, const PropRecord* r) { return gAlpha[std::strcmp(r->name, "AlphaOne") == 0 ? 0 : 1]; }
void setAlpha(GObject*, double v, const PropRecord* r) { gAlpha[std::strcmp(r->name, "AlphaOne") == 0 ? 0 : 1] = v; }
PropRecord gLongRecords[2];
ClassPropTable gLongTable{};
int32_t gLongClass = -1;
GOClassFcns* gLongFcns = nullptr;
void* longCreate()
{
    GObject* o = newGObject();
    goSetClassAndInterface(o, gLongClass);
    sgo_classfcns(o, gLongFcns);
    sgo_classprops(o, gLongRecords);
    sgo_classpropcount(o, 2);
    goAttachClassTable(o, &gLongTable);
    return o;
}
void registerLongClass()
{
    for (int k = 0; k < 2; ++k)
        gLongRecords[k] = PropRecord{.name = k == 0 ? "AlphaOne" : "AlphaTwo", .get = getAlpha,
                                     .getConvert = RealProp_to_Matrix, .set = setAlpha,
                                     .setConvert = Matrix_to_RealProp, .flags = propALL, .dataType = pdtReal};
    gLongFcns = newClassFcnTable();
    gLongClass = utRegisterObjectClass("treestructlongclass", GObject_class, longCreate);
    goBuildClassPropertyTable(gLongRecords, 2, &gLongTable);
    pxRegisterOXClass(GObject_class, gLongClass, &gLongTable, nullptr, nullptr);
}
} // namespace

TEST_F(TreeStruct, DefaultNamesCutAndCollisionsKeepTheFirst)
{
    registerLongClass();
    GObject* root = get_root_object();
    setProp(root, "DefaultTreestructlongclassAlphaTwo", num(2));
    setProp(root, "DefaultTreestructlongclassAlphaOne", num(1));
    GObject* f = makeFigure();
    setProp(f, "DefaultTextTag", str("x"));
    nxArray* s = handle2struct(f);
    EXPECT_EQ(nxToStdString(nxGetField(field(s, 0, "properties"), 0, "DefaultTextTag")), "x");
    nxArray* r = call(pxHandle2struct, {num(0)});
    const nxArray* props = field(r, 0, "properties");
    const char* cut = "DefaultTreestructlongclassAlpha";
    ASSERT_EQ(std::strlen(cut), 31u);
    const nxArray* kept = nxGetField(props, 0, cut);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(nxGetScalar(kept), 2.0) << "the first default in list order";
    int named = 0;
    for (int k = 0; k < nxGetNumberOfFields(props); ++k)
        named += std::strncmp(nxGetFieldNameByNumber(props, k), cut, 26) == 0;
    EXPECT_EQ(named, 1);
}
