// Hostile callbacks on the creation paths: a CreateFcn that deletes the object
// being made (or its figure) must leave no use of the freed record and answer
// an empty result. Run under the sanitizer build, a use after free fails the
// case even where the answer happens to look right.
#include "figure/figure_support.h"

#include "figure/displaymgr.h"
#include "figure/redraw.h"
#include "objects/bridge/pxbridge.h"
#include "objects/gobject.h"
#include "platform/nuj.h"
#include "platform/wm/callback.h"
#include "platform/wm/window_record.h"
#include "platform/ws.h"
#include "object_tree_helpers.h"

namespace {

using treetest::callbackObject;

// The string callbacks of these cases: "deleteself" deletes the callback's
// object, "deletefigure" its figure.
void evalString(const char* code)
{
    const std::string text = code ? code : "";
    GObject* object = callbackObject();
    if (!object)
        return;
    if (text == "deletefigure") {
        while (object && !goIsA(object, FIGURE_object))
            object = goParentObject(object);
    }
    if (object && (text == "deleteself" || text == "deletefigure"))
        oxdDeleteObject(object);
}

class CreateFcnDeletes : public FigureTest {
protected:
    void SetUp() override
    {
        nujHostHooks hooks{};
        hooks.evalString = evalString;
        nujSetHostHooks(&hooks);
        FigureTest::SetUp();
    }
    void TearDown() override
    {
        FigureTest::TearDown();
        nujSetHostHooks(nullptr);
    }
    static void setRootDefault(const char* name, const char* code)
    {
        GO_Set(get_root_object(), name, str(code));
    }
};

// figure(...) in each calling form answers an empty value when its CreateFcn
// deleted the new figure.
TEST_F(CreateFcnDeletes, FigureBuiltinAnswersEmpty)
{
    setRootDefault("DefaultFigureCreateFcn", "deleteself");
    const std::vector<std::vector<const char*>> forms = {{}, {"Visible", "off"}, {"Tag", "t"}};
    for (const auto& form : forms) {
        std::vector<nxArray*> args;
        for (const char* a : form)
            args.push_back(str(a));
        nxArray* out[1] = {nullptr};
        pxFigure(1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
        ASSERT_NE(out[0], nullptr);
        EXPECT_TRUE(nxIsEmpty(out[0])) << "form with " << form.size() << " arguments";
        nxDestroyArray(out[0]);
    }
    nxArray* wanted[1] = {num({7})};
    nxArray* out[1] = {nullptr};
    pxFigure(1, out, 1, wanted);
    EXPECT_TRUE(nxIsEmpty(out[0])) << "figure(7)";
    nxDestroyArray(out[0]);
    EXPECT_EQ(figureCount(), 0);
}

// The framework's creation of a figure answers no interface when the figure's
// CreateFcn deleted it, and attaches nothing to the dead one.
TEST_F(CreateFcnDeletes, FrameworkCreationAnswersNoInterface)
{
    setRootDefault("DefaultFigureCreateFcn", "deleteself");
    PXClass* cls = pxGetPXClass(FIGURE_object);
    ASSERT_NE(cls, nullptr);
    const int listeners = FigureConnectedListener::liveCount();
    EXPECT_EQ(cls->createInstance(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(FigureConnectedListener::liveCount(), listeners);
    EXPECT_EQ(figureCount(), 0);

    setRootDefault("DefaultFigureCreateFcn", "");
    OXInterface* made = cls->createInstance(nullptr, nullptr, 0);
    ASSERT_NE(made, nullptr) << "an ordinary creation still answers its interface";
    EXPECT_FALSE(oxiIsDestroyed(made));
    oxiActivate(made);
    oxiReleaseReference(made);
}

// The current axes made on demand: its CreateFcn deleting the axes gives no
// axes; deleting the whole figure gives null without touching the figure.
TEST_F(CreateFcnDeletes, CurrentAxisMadeOnDemand)
{
    GObject* f = callFigure({str("Visible"), str("off")});
    ASSERT_NE(f, nullptr);
    setRootDefault("DefaultAxesCreateFcn", "deleteself");
    EXPECT_EQ(get_figure_CurrentAxis(f), nullptr);
    EXPECT_EQ(get_figure_CurrentAxisDontCreate(f), nullptr);

    setRootDefault("DefaultAxesCreateFcn", "deletefigure");
    const double handle = f->header.handle;
    EXPECT_EQ(get_figure_CurrentAxis(f), nullptr);
    EXPECT_EQ(handle2pointer(handle), nullptr) << "the figure went with its axes";
}

// Deleting a figure with its axes lets the axes' display record go with it
// (found as a leak under the sanitizer build).
TEST_F(CreateFcnDeletes, AxesRecordGoesWithItsFigure)
{
    GObject* f = callFigure({str("Visible"), str("off")});
    ASSERT_NE(f, nullptr);
    GObject* a = get_figure_CurrentAxis(f);
    ASSERT_NE(a, nullptr);
    const double axesHandle = a->header.handle;
    EXPECT_NE(displayMgrLookup(axesHandle), nullptr);
    oxdDeleteObject(f);
    EXPECT_EQ(displayMgrLookup(axesHandle), nullptr);
}

// copyobj of a figure whose copy deletes itself in its CreateFcn shows no
// window of a figure that took the copy's handle meanwhile.
TEST_F(CreateFcnDeletes, CopyobjOfASelfDeletingCopy)
{
    GObject* f = callFigure({str("Visible"), str("off")});
    ASSERT_NE(f, nullptr);
    GO_Set(f, "CreateFcn", str("deleteself"));
    nxArray* in[2] = {num({f->header.handle}), num({0})};
    nxArray* out[1] = {nullptr};
    pxCopyobj(1, out, 2, in);
    ASSERT_NE(out[0], nullptr);
    EXPECT_EQ(nxGetNumberOfElements(out[0]), 1u);
    EXPECT_EQ(handle2pointer(nxGetScalar(out[0])), nullptr);
    nxDestroyArray(out[0]);
    EXPECT_EQ(figureCount(), 1);
}

// ---- the pixel surface of hidden figures -----------------------------------------------------

// A hidden figure holds no pixel surface until it is drawn or shown; hiding
// frees it again, and showing or drawing makes it at the client size.
TEST_F(FigureTest, HiddenFiguresHoldNoSurfaceUntilDrawnOrShown)
{
    std::vector<GObject*> hidden;
    for (int i = 0; i < 20; ++i)
        hidden.push_back(callFigure({str("Visible"), str("off")}));
    for (GObject* f : hidden) {
        ASSERT_NE(gf_window(f), nullptr);
        EXPECT_TRUE(gf_window(f)->surface.isNull());
    }

    GObject* f = hidden.front();
    WindowRecord* w = gf_window(f);
    GO_Set(f, "Visible", str("on"));
    ws_ProcessPendingEvents(0);
    ASSERT_FALSE(w->surface.isNull()) << "shown: made";
    const Rect client = wm_GetDrawableRect(w);
    EXPECT_EQ(w->surface.width(), client.right);
    EXPECT_EQ(w->surface.height(), client.bottom);

    GO_Set(f, "Visible", str("off"));
    ws_ProcessPendingEvents(0);
    EXPECT_TRUE(w->surface.isNull()) << "hidden again: freed";

    GObject* g = hidden.back();
    GO_Set(g, "Color", num({0, 0, 1}));
    figure_Render(g, 0, nullptr, 0);
    ASSERT_FALSE(gf_window(g)->surface.isNull()) << "drawn while hidden: made";
    EXPECT_EQ(redrawSurfacePixel(gf_window(g), 3, 3), 0x0000FF) << "and drawn in the figure's colour";
    for (size_t i = 1; i + 1 < hidden.size(); ++i)
        EXPECT_TRUE(gf_window(hidden[i])->surface.isNull()) << "the others still hold none";
}

} // namespace
