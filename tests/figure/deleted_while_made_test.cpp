// A figure deleted by a callback while it is still being made, or while its
// window takes a property: the built-in menus' and toolbar's CreateFcns (with
// the classes forced built), property listeners and the figure's ResizeFcn.
// The last two run only in the set cases: a new window's first sizing runs no
// ResizeFcn, and the pairs of a figure being made send no post-set events.
// Nothing may touch the freed figure afterwards (the sanitizer build fails a
// case that does, even where the answer looks right), `figure` answers empty,
// nothing of the figure is left, and the next figure is whole.
#include "figure/figure_support.h"

#include "figure/displaymgr.h"
#include "figure/figwin.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "objects/bridge/pxlisteners.h"
#include "objects/forward_calls.h"
#include "objects/gobject.h"
#include "platform/nuj.h"
#include "platform/wm/callback.h"
#include "platform/wm/window_record.h"
#include "object_tree_helpers.h"

namespace {

using treetest::callbackObject;
using treetest::objectCount;

int gDeletions = 0;

void deleteFigureOf(GObject* object)
{
    while (object && !goIsA(object, FIGURE_object))
        object = goParentObject(object);
    if (object) {
        ++gDeletions;
        oxdDeleteObject(object);
    }
}

// "deletefigure" deletes the figure of the callback's object.
void evalString(const char* code)
{
    if (code && std::string(code) == "deletefigure")
        deleteFigureOf(callbackObject());
}

// A class-level post-set listener that deletes the figure whose property was
// set, while armed.
bool gListenerArmed = false;
void deleteSourceFigure(PXInterface* source, void*, void*, int)
{
    if (!gListenerArmed || !source || oxiIsDestroyed(source))
        return;
    GObject* object = oxiGetObject(source);
    if (object && goIsA(object, FIGURE_object)) {
        gListenerArmed = false;   // once: the deletion sets properties of its own
        deleteFigureOf(object);
    }
}

class DeletedWhileMade : public FigureTest {
protected:
    void SetUp() override
    {
        nujHostHooks hooks{};
        hooks.evalString = evalString;
        nujSetHostHooks(&hooks);
        FigureTest::SetUp();
        builtinToolClassesForceForTest(true);
        gDeletions = 0;
        gListenerArmed = false;
    }
    void TearDown() override
    {
        gListenerArmed = false;
        for (PXPropertySetListener* l : listeners_)
            oxdDeleteListener(l);
        builtinToolClassesForceForTest(false);
        pxCloseAllWindows();
        FigureTest::TearDown();
        nujSetHostHooks(nullptr);
    }
    static void setRootDefault(const char* name, const char* code) { GO_Set(get_root_object(), name, str(code)); }

    // A class-level post-set listener on a figure property (added through a
    // figure made for the purpose, deleted again).
    void listenOn(const char* property)
    {
        GObject* f = callFigure({str("Visible"), str("off")});
        ASSERT_NE(f, nullptr);
        listeners_.push_back(oxdAddPostSetListener(f->oxi, property, deleteSourceFigure));
        oxdDeleteObject(f);
    }

    // `figure(args...)` answering its output as it is (a handle or empty).
    static bool figureAnswersEmpty(std::vector<nxArray*> args)
    {
        nxArray* out[1] = {nullptr};
        pxFigure(1, out, static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
        const bool empty = out[0] && nxIsEmpty(out[0]);
        nxDestroyArray(out[0]);
        return empty;
    }

    // A new hidden figure has its window and both built-in lists.
    static void expectWholeFigure()
    {
        GObject* f = callFigure({str("Visible"), str("off")});
        ASSERT_NE(f, nullptr);
        FigureDisplayRecord* r = figureDisplayRecord(f);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->window, nullptr);
        EXPECT_NE(r->builtinMenus, nullptr);
        EXPECT_NE(r->builtinToolbar, nullptr);
        oxdDeleteObject(f);
    }

private:
    std::vector<PXPropertySetListener*> listeners_;
};

// How a case deletes the figure: a root default callback, or a listener on a
// figure property.
struct Deleter {
    const char* rootDefault;   // set to "deletefigure", or null
    const char* listened;      // the property listened to, or null
    const char* value = nullptr;   // a value for it that every form passes, or null
};

// The callbacks that run while `figure` makes its figure.
const Deleter kWhileMade[] = {
    {"DefaultUimenuCreateFcn", nullptr},
    {"DefaultUitoolbarCreateFcn", nullptr},
    {"DefaultUipushtoolCreateFcn", nullptr},
    {"DefaultUitoggletoolCreateFcn", nullptr},
};

// Every calling form that makes a figure answers empty when a callback deleted
// it on the way, and leaves nothing of it.
TEST_F(DeletedWhileMade, FigureAnswersEmpty)
{
    const int before = objectCount(get_root_object());
    int n = 0;
    for (const Deleter& d : kWhileMade) {
        const std::string name = d.rootDefault ? d.rootDefault : std::string("listener on ") + d.listened;
        SCOPED_TRACE(name);
        if (d.listened)
            listenOn(d.listened);
        // Each form: no arguments, pairs (hidden), and a wanted integer handle.
        std::vector<std::vector<nxArray*>> forms = {
            {},
            {str("Visible"), str("off"), str("Tag"), str("t"), str("MenuBar"), str("figure")},
            {num({40.0 + n})},
        };
        if (d.value) {
            forms.pop_back();   // figure(n) takes no pairs
            for (std::vector<nxArray*>& form : forms) {
                form.push_back(str(d.listened));
                form.push_back(str(d.value));
            }
        }
        for (size_t form = 0; form < forms.size(); ++form) {
            SCOPED_TRACE("form " + std::to_string(form));
            if (d.rootDefault)
                setRootDefault(d.rootDefault, "deletefigure");
            gListenerArmed = d.listened != nullptr;
            const int deletions = gDeletions;
            EXPECT_TRUE(figureAnswersEmpty(forms[form]));
            EXPECT_EQ(gDeletions, deletions + 1);
            EXPECT_EQ(figureCount(), 0);
            EXPECT_EQ(objectCount(get_root_object()), before);
            gListenerArmed = false;
            if (d.rootDefault)
                setRootDefault(d.rootDefault, "");
        }
        ++n;
        expectWholeFigure();
    }
}

// The callbacks that run while an existing figure's window takes a property.
struct SetCase {
    Deleter deleter;
    const char* property;
    const char* from;
    const char* to;
};

const SetCase kWhileSet[] = {
    {{"DefaultUimenuCreateFcn", nullptr}, "MenuBar", "none", "figure"},
    {{"DefaultUitoolbarCreateFcn", nullptr}, "MenuBar", "none", "figure"},
    {{"DefaultUitoolbarCreateFcn", nullptr}, "ToolBar", "none", "figure"},
    {{"DefaultUipushtoolCreateFcn", nullptr}, "ToolBar", "none", "auto"},
    {{"DefaultFigureResizeFcn", nullptr}, "MenuBar", "none", "figure"},
    {{"DefaultFigureResizeFcn", nullptr}, "ToolBar", "none", "figure"},
    {{"DefaultFigureResizeFcn", nullptr}, "MenuBar", "figure", "none"},
    {{nullptr, "MenuBar"}, "MenuBar", "none", "figure"},
    {{nullptr, "ToolBar"}, "ToolBar", "none", "figure"},
    {{"DefaultFigureResizeFcn", nullptr}, "WindowStyle", "normal", "modal"},
    {{"DefaultFigureResizeFcn", nullptr}, "WindowStyle", "modal", "normal"},
};

// set(f, property, value) whose callback deletes f leaves nothing of it; the
// next figure is whole.
TEST_F(DeletedWhileMade, SetLeavesNothing)
{
    const int before = objectCount(get_root_object());
    for (const SetCase& c : kWhileSet) {
        SCOPED_TRACE(std::string(c.property) + " " + c.from + " to " + c.to + " with " +
                     (c.deleter.rootDefault ? c.deleter.rootDefault : c.deleter.listened));
        if (c.deleter.listened)
            listenOn(c.deleter.listened);
        GObject* f = callFigure({str("Visible"), str("off")});
        ASSERT_NE(f, nullptr);
        const double handle = f->header.handle;
        GO_Set(f, c.property, str(c.from));
        ASSERT_EQ(handle2pointer(handle), f);
        if (c.deleter.rootDefault)
            setRootDefault(c.deleter.rootDefault, "deletefigure");
        if (c.deleter.rootDefault && std::string(c.deleter.rootDefault) == "DefaultFigureResizeFcn") {
            // The figure exists already: its own ResizeFcn. A resize not yet
            // handled, as after the window system resized the window: the
            // step's resize delivers it and runs the ResizeFcn.
            GO_Set(f, "ResizeFcn", str("deletefigure"));
            ASSERT_NE(gf_window(f), nullptr);
            gf_window(f)->lastHandledWidth = -1;
            int32_t* last = figureData(f)->lastWindowRect;
            last[0] = last[1] = 1;
            last[2] = last[3] = 2;
        }
        gListenerArmed = c.deleter.listened != nullptr;
        const int deletions = gDeletions;
        GO_Set(f, c.property, str(c.to));
        gListenerArmed = false;
        if (c.deleter.rootDefault)
            setRootDefault(c.deleter.rootDefault, "");
        if (gDeletions == deletions) {
            // The callback did not run on this path: the figure keeps its window.
            ASSERT_EQ(handle2pointer(handle), f);
            oxdDeleteObject(f);
            ADD_FAILURE() << "the callback did not run";
        }
        EXPECT_EQ(handle2pointer(handle), nullptr);
        EXPECT_EQ(objectCount(get_root_object()), before);
        expectWholeFigure();
    }
}

} // namespace

namespace {

// struct2handle of a saved figure whose window's built-in menus delete the new
// figure in their CreateFcn: nothing is answered and nothing is left.
TEST_F(DeletedWhileMade, Struct2handleOfAFigureAnswersNothing)
{
    const int before = objectCount(get_root_object());
    builtinToolClassesForceForTest(false);   // saved without built-ins
    GObject* f = callFigure({str("Visible"), str("off"), str("Tag"), str("saved")});
    ASSERT_NE(f, nullptr);
    nxArray* in[1] = {num({f->header.handle})};
    nxArray* saved[1] = {nullptr};
    pxHandle2struct(1, saved, 1, in);
    ASSERT_NE(saved[0], nullptr);
    oxdDeleteObject(f);
    builtinToolClassesForceForTest(true);

    for (const char* name : {"DefaultUimenuCreateFcn", "DefaultUitoolbarCreateFcn"}) {
        SCOPED_TRACE(name);
        setRootDefault(name, "deletefigure");
        const int deletions = gDeletions;
        nxArray* args[2] = {saved[0], num({0})};
        nxArray* out[1] = {nullptr};
        pxStruct2handle(1, out, 2, args);
        ASSERT_NE(out[0], nullptr);
        EXPECT_TRUE(nxIsEmpty(out[0]));
        nxDestroyArray(out[0]);
        EXPECT_EQ(gDeletions, deletions + 1);
        EXPECT_EQ(objectCount(get_root_object()), before);
        setRootDefault(name, "");
    }
    expectWholeFigure();
}

} // namespace
