// The shared worker of the commands that make lines or patches from columns of
// data (`line` today; `patch`, `plot`, `loglog`, `semilogx`, `semilogy`,
// `plot3`, `fill` and `fill3` through the same worker as they are built).
// Each gateway calls gsPlotFcn with its function code.
//
// Sources:
//   gsplotfcn.cpp           the call: intake, the two passes, the pairs-only form,
//                           the output, CreateFcn, the draw-now marking, clean-up
//   gsplotfcn_args.cpp      the argument table and the first pass (checks, orientation)
//   gsplotfcn_lines.cpp     one line per data column (style, colour, data, pairs, parent)
//   gsplotfcn_patch.cpp     the single patch of `patch`
//   gsplotfcn_gateways.cpp  the gateways
//   gsplot_highlevel.h      the steps of the high-level commands and the fill patches
//
// The worker never changes the caller's arrays: every positional argument is
// held as a copy that shares the caller's data (a double copy for other
// classes), and orientation, transposition and the emptying of arguments that
// are empty in one dimension act on those copies' shapes only.
//
// Errors: any failure inside the call deletes the objects made so far, last
// first, and is raised again unchanged.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "objects/objhold.h"
#include "platform/nx.h"
#include "platform/wm/color.h"

struct GObject;
struct LineStyles;
struct NColorPtr;
struct PropRef;

// Function codes (ORDER gsPlotCodes).
enum GsPlotCode : int {
    gsLINE = 515,
    gsPATCH = 518,
    gsPLOT = 550,
    gsLOGLOG = 551,
    gsSEMILOGX = 552,
    gsSEMILOGY = 553,
    gsPLOT3 = 554,
    gsFILL = 555,
    gsFILL3 = 556
};

void gsPlotFcn(int nlhs, nxArray* plhs[], int code, int nrhs, nxArray* prhs[]);

// ---- the per-call state the services share ---------------------------------------------------

// Line-spec results of a group (style 5 and marker 14: not given).
constexpr int gsSTYLE_NOT_GIVEN = 5;
constexpr int gsMARKER_NOT_GIVEN = 14;

struct GsPlotCall {
    int code = 0;
    bool is3D = false;
    bool isPatch = false;
    bool isLowLevel = false;
    // The positional arguments as the worker's own copies (2 spare slots).
    nxArray** args = nullptr;
    int count = 0;
    int slots = 0;                   // allocated slots of args (count + 2 at intake)
    // Pairs after the positional arguments (borrowed from the caller).
    const nxArray* const* pairs = nullptr;
    int pairCount = 0;               // arguments, not pairs
    // Set by the first object of the call.
    bool parentTaken = false;
    GObject* axes = nullptr;         // the parent axes, followed by axesHold
    std::unique_ptr<ObjectHold> axesHold;
    const nxArray* parentValue = nullptr;
    struct goParsedPairs* parsed = nullptr;
    NColorPtr* colorOrder = nullptr; // copies, freed by the call
    LineStyles* lineStyleOrder = nullptr;
    int ci = 0;                      // ColorOrder index
    int lsi = 0;                     // LineStyleOrder index
    // Whether the implicit-X step used a complex Y (no imaginary-part warning).
    bool implicitComplex = false;
};

// A character array, or, with allowRGB, a 1-by-3 array.
bool gsPlotIsSpecArg(const nxArray* a, bool allowRGB);
// Swaps the row and column counts of the worker's copy (exact for vectors).
void gsPlotTranspose(nxArray* a);
// The parent axes of the low-level forms: the current axes of the root's
// current figure (a figure and an axes are made when there are none).
GObject* gsPlotParentAxes(bool isLowLevel);
// The persisted "parent" reference of a class, found on one of its objects.
PropRef* gsPlotParentRef(GObject* object, int32_t classNumber);
// The first object of the call parses the pairs; the Parent pairs are taken
// out (the last one wins) and the call's parent axes and its orders are set:
// the named axes (prepared by newplot for the high-level forms; a value that
// names no axes raises "Bad value for <class> property: 'Parent'"), else the
// current axes.
void gsPlotTakeParent(GsPlotCall* call, GObject* first, int32_t classNumber, const char* className);
// The parent step of each object of a call that may make several: the first
// takes the parent (gsPlotTakeParent); a later one raises "Parent axes
// destroyed during <class> creation" when the call's axes has gone.
void gsPlotTakeOrCheckParent(GsPlotCall* call, GObject* object, int32_t classNumber, const char* className);
// The parent axes' defaults list applied to a new object under a create mask
// (the mask freed also when a default raises).
void gsPlotApplyAxesDefaults(GsPlotCall* call, GObject* object);
// The orientation of one group's X, Y (and Z): row vectors become columns,
// with the exceptions that keep a row against a longer partner.
void gsPlotNoteOrientation(GsPlotCall* call, nxArray** group, int n);
// The first-pass checks of the group starting at *i: returns its object count
// and moves *i past the group (and its spec).
int gsPlotCheckDataArgs(GsPlotCall* call, int* i);

// Copies the caller's positional arguments into call->args (see the file
// comment); one-dimension-empty arguments become 0-by-0.
void gsPlotTakeArgs(GsPlotCall* call, int count, nxArray* const* prhs);
void gsPlotReleaseArgs(GsPlotCall* call);

// The lines of one group starting at *i (second pass): each made line is
// appended to made; *i moves past the group.
struct GsPlotMade;
void gsPlotGroupLines(GsPlotCall* call, int* i, GsPlotMade* made);
// The single patch of `patch` from the one group starting at *i (its C or
// spec checked, the whole arrays as its data); *i moves past the group.
void gsPlotGroupSinglePatch(GsPlotCall* call, int* i, GsPlotMade* made);

// The objects made by the call in creation order, each followed through a
// hold so that one deleted meanwhile is seen.
struct GsPlotMade {
    std::vector<std::unique_ptr<ObjectHold>> holds;
    void add(GObject* object) { holds.push_back(std::make_unique<ObjectHold>(object)); }
    size_t size() const { return holds.size(); }
    GObject* at(size_t k) const { return holds[k]->object(); }   // null once deleted
    // Deletes every object still alive, last first, swallowing their errors.
    void deleteAllQuietly() const
    {
        for (size_t k = holds.size(); k-- > 0;)
            holds[k]->deleteQuietly();
    }
};

// The last steps of each object of a call, the latest in made: the call's
// pairs set on it; unless a pair deleted it, its Parent value set and, while
// it still lives, the object activated.
void gsPlotFinishObject(GsPlotCall* call, GsPlotMade* made, GObject* object, int32_t classNumber);
