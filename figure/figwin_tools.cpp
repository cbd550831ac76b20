// The built-in menu bar and toolbar: finding and reading "FigureMenuBar.fig"
// and "FigureToolBar.fig" (the library's install directory first, then the
// host's search path), keeping the structures for the process, and the
// figure's lists of the objects made from them.
#include <dlfcn.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "figure/displaymgr.h"
#include "figure/figure.h"
#include "figure/figwin.h"
#include "figure/ui/uitools.h"
#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "include/tqpx_handles.h"
#include "objects/forward_calls.h"
#include "objects/objhold.h"
#include "objects/treestruct.h"
#include "platform/nmf.h"
#include "platform/nuj.h"
#include "platform/ws.h"

namespace {

constexpr size_t kPathRoom = 4096;   // a path that does not fit counts as not found

nxArray* gMenuStructure = nullptr;     // persistent, kept for the process
nxArray* gToolBarStructure = nullptr;

bool isRegularFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The directory of the shared object this code is in ("" when unknown).
std::string libraryDirectory()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&figwinReadFigFile), &info) || !info.dli_fname)
        return "";
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Opened and closed on every exit.
struct DataFile {
    explicit DataFile(const std::string& path) : file(nmfOpen(path.c_str(), "r")) {}
    ~DataFile() { nmfClose(file); }
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    nmfFile* file;
};

const nxArray* keptStructure(const char* fileName, nxArray*& slot)
{
    if (slot)
        return slot;
    nxArray* read = figwinReadFigFile(fileName);
    if (!read)
        return nullptr;
    slot = nxCreateSharedCopyNotOnArrayList(read);
    nxDestroyArray(read);
    return slot;
}

void hideList(FigureHandleList*& list)
{
    FigureHandleList* taken = list;
    list = nullptr;
    if (!taken)
        return;
    std::vector<double> handles(taken->handles, taken->handles + taken->count);
    utFree(taken->handles);
    utFree(taken);
    for (double h : handles)
        if (GObject* o = handle2pointer(h))
            oxdDeleteObject(o);
}

using ListSlot = FigureHandleList* FigureDisplayRecord::*;

// The makings in progress, innermost first. A made object's CreateFcn may
// show or hide the same built-ins of the same figure again: a hide marks the
// makings of that slot, and a marked making, or one whose slot was filled
// meanwhile, keeps nothing (the last request wins).
struct Making {
    FigureDisplayRecord* record;
    ListSlot slot;
    bool hidden;
    Making* outer;
};
Making* gMakings = nullptr;

void hide(FigureDisplayRecord* r, ListSlot slot)
{
    for (Making* m = gMakings; m; m = m->outer)
        if (m->record == r && m->slot == slot)
            m->hidden = true;
    hideList(r->*slot);
}

// Makes the objects of a kept structure under the figure (saved handles
// converted, every element made) and stores their list in `slot` of the
// figure's record. When the figure, its record or its window went while they
// were made (a CreateFcn may delete them), or the making was overtaken (see
// Making), the list is not stored and what of it still exists is deleted.
void makeAndKeep(GObject* figure, const nxArray* structure, ListSlot slot)
{
    ObjectHold hold(figure);
    FigureDisplayRecord* r = figureDisplayRecord(figure);
    WindowRecord* w = gf_window(figure);
    struct Parents {
        nxArray* array;
        ~Parents() { nxDestroyArray(array); }
    } parents{nxCreateDoubleScalar(figure->header.handle)};
    Making making{r, slot, false, gMakings};
    struct Pop {
        Making* m;
        ~Pop() { gMakings = m->outer; }
    } pop{&making};
    gMakings = &making;
    FigureHandleList* made = struct2handle_create_all(structure, parents.array, true, true);
    if (!making.hidden && hold.object() && figureDisplayRecord(figure) == r &&
        gf_window(figure) == w && !(r->*slot)) {
        r->*slot = made;
        return;
    }
    hideList(made);
}

} // namespace

std::string figwinLocateFigFile(const char* name)
{
    if (!name || !*name)
        return "";
    const std::string dir = libraryDirectory();
    if (!dir.empty())
        for (const char* sub : {"/../share/tqpx/", "/share/tqpx/", "/../share/"}) {
            std::string candidate = dir + sub + name;
            if (candidate.size() < kPathRoom && isRegularFile(candidate))
                return candidate;
        }
    std::vector<char> buffer(kPathRoom, '\0');
    if (inFindFirstFileName(name, buffer.data(), buffer.size()))
        return std::string(buffer.data());
    return "";
}

nxArray* figwinReadFigFile(const char* name)
{
    const std::string path = figwinLocateFigFile(name);
    if (path.empty())
        return nullptr;
    DataFile f(path);
    if (!f.file)
        return nullptr;
    return nmfGetNextArray(f.file);
}

const nxArray* figwinBuiltinMenuStructure() { return gMenuStructure; }
const nxArray* figwinBuiltinToolBarStructure() { return gToolBarStructure; }

// Showing reads and keeps the structure and, once the classes are built, makes
// the objects from it under the figure; the figure's list holds them. Hiding
// deletes the objects of the list.
void figwinShowBuiltinMenus(GObject* figure, bool show)
{
    FigureDisplayRecord* r = figureDisplayRecord(figure);
    if (!r)
        return;
    if (!show) {
        hide(r, &FigureDisplayRecord::builtinMenus);
        return;
    }
    if (r->builtinMenus)
        return;
    const nxArray* structure = keptStructure("FigureMenuBar.fig", gMenuStructure);
    if (!structure) {
        nxWarningMsgTxt("Unable to find FigureMenuBar.fig on path - not adding built-in menus");
        return;
    }
    if (uimenu_ClassBuilt())
        makeAndKeep(figure, structure, &FigureDisplayRecord::builtinMenus);
}

void figwinShowBuiltinToolBar(GObject* figure, bool show)
{
    FigureDisplayRecord* r = figureDisplayRecord(figure);
    if (!r || !r->window)
        return;
    WindowRecord* w = r->window;
    ObjectHold hold(figure);
    {
        const bool old = wm_SkipResize(w, true);
        struct Restore {
            WindowRecord* w;
            bool old;
            const ObjectHold& hold;
            ~Restore()
            {
                if (GObject* f = hold.object(); f && gf_window(f) == w)
                    wm_SkipResize(w, old);
            }
        } restore{w, old, hold};
        if (!show) {
            hide(r, &FigureDisplayRecord::builtinToolbar);
        } else if (!r->builtinToolbar) {
            const nxArray* structure = keptStructure("FigureToolBar.fig", gToolBarStructure);
            if (!structure)
                nxWarningMsgTxt("Unable to find FigureToolBar.fig on path - not adding built-in toolbar");
            else if (uitoolbar_ClassBuilt())
                makeAndKeep(figure, structure, &FigureDisplayRecord::builtinToolbar);
            // The native toolbar is made now rather than at the next deferred
            // update, so that a new window is first sized with it.
            if (hold.object() && gf_window(figure) == w && r->builtinToolbar)
                figwinRebuildMenus(figure, true);
        }
    }
    if (hold.object() && gf_window(figure) == w)
        wm_ResizeFcn(w);
}
