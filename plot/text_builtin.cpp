// The `text` built-in (pxText): text(x, y, string), text(x, y, z, string),
// each optionally followed by "sc" (normalized units) and property/value
// pairs, or text(pairs...). One text per point; a single string is split at
// "|" across several points. Every text made is deleted when any step fails.
#include <algorithm>
#include <cstring>
#include <vector>

#include "include/tqpx_axes.h"
#include "include/tqpx_framework.h"
#include "objects/builtins.h"
#include "objects/commonprops.h"
#include "objects/objhold.h"
#include "objects/objservices.h"
#include "objects/propengine.h"
#include "platform/nx.h"
#include "platform/ut.h"
#include "plot/text.h"

namespace {

// Carries the parsed arguments from pxText through goSetCreationPairs to storeFromArgs. It owns
// nothing: x, y and z point into the caller's argument arrays, and strings is the list that
// cleanUp frees. A null z means that each point gets z 0.
struct TextArgs {
    const double* x = nullptr;
    const double* y = nullptr;
    const double* z = nullptr;
    size_t count = 0;
    const NStrings* strings = nullptr;
    bool normalized = false;
    std::vector<GObject*>* objects = nullptr;
};

GObject* defaultParent(void*) { return get_default_parent_axes(); }

// Accepts at most two dimensions, one of which is 0 or 1: 1x5, 5x1 and 0x0 pass, 2x2 does not. A
// null array fails.
bool isNumericVector(const nxArray* a)
{
    return a && nxIsNumeric(a) && !nxIsChar(a) && nxGetNumberOfDimensions(a) <= 2 &&
           (nxGetM(a) <= 1 || nxGetN(a) <= 1);
}

// Position and String of object j (after the parent's defaults).
void storeFromArgs(GObject* text, void* data)
{
    const auto* a = static_cast<const TextArgs*>(data);
    // The callback is handed only the object, so its index, which selects the coordinates and the
    // string, is recovered by searching the list of created objects. An object not in that list is
    // left alone.
    const auto at = std::find(a->objects->begin(), a->objects->end(), text);
    if (at == a->objects->end())
        return;
    const size_t j = static_cast<size_t>(at - a->objects->begin());
    TextClassData* d = textData(text);
    if (!d)
        return;
    // pxText makes one object per coordinate, so an object found in the list implies a count of at
    // least 1 and the subtraction cannot wrap below zero.
    const size_t k = std::min(j, a->count - 1);
    // The record has no separate z: it travels in the rectangle's width field, which is where
    // text_to_pixel and text_OkToRender read it back.
    const RealRect point{a->x[k], a->y[k], a->z ? a->z[k] : 0.0, 0.0};
    set_UnitsRect_rect(&d->position, &point);
    // The units code is assigned directly, so the numbers just stored are reinterpreted and not
    // converted: with "sc", an x of 0.5 means half the axes' width.
    if (a->normalized) {
        d->position.units = unNORMALIZED;
        d->position.pending = 0;
    }
    // A lone text takes the whole list, so three strings at one point become three lines. With
    // several texts, object j takes entry j; if there is a single entry, the index is limited to 0
    // and they all share it.
    if (a->objects->size() == 1) {
        text_StoreString(text, a->strings);
    } else {
        const int s = static_cast<int>(std::min<size_t>(j, static_cast<size_t>(a->strings->count - 1)));
        set_text_String_cstr(text, a->strings->strings[s]);
    }
}

} // namespace

void pxText(int nlhs, nxArray* plhs[], int nrhs, nxArray* prhs[])
{
    utInterruptsOff interruptsOff;
    // 1. Leading doubles and the string argument after them.
    int positional = 0;
    // Counts the leading doubles, then adds the argument after them as the string: text(1, 2, 'a')
    // gives 3. If doubles are the only arguments, as in text(1, 2), nothing is added, and the
    // count of 2 fails the check for 3 or 4 below. That check also makes the later reads of
    // prhs[1] and prhs[2] valid.
    while (positional < nrhs && nxIsDouble(prhs[positional]))
        ++positional;
    if (positional > 0 && positional < nrhs)
        ++positional;
    // 2. "sc".
    std::vector<const nxArray*> pairs(prhs + positional, prhs + nrhs);
    bool normalized = false;
    // "sc" is recognised only directly after the string argument. In the form with pairs alone,
    // the first argument is passed on as a property name.
    if (positional > 0 && !pairs.empty() && nxIsChar(pairs[0]) && nxToStdString(pairs[0]) == "sc") {
        normalized = true;
        pairs.erase(pairs.begin());
    }
    if (positional > 0)
        nxCheckNumArgs(nlhs, 1, positional, 3, 4);
    else
        nxCheckNumArgs(nlhs, 1, 0, 0, 0);

    std::vector<GObject*> made;
    // Runs parallel to made. A hold's object() answers null once its text is deleted, so made[j]
    // may be dereferenced only after holds[j] has been asked.
    std::vector<ObjectHold*> holds;
    NStrings* strings = nullptr;
    // Shared by the normal and the failing exit. It releases the holds and the string list but
    // does not delete the texts; the failing exit does that beforehand.
    auto cleanUp = [&] {
        for (ObjectHold* h : holds)
            delete h;
        holds.clear();
        free_NStrings(strings);
        strings = nullptr;
    };
    // 3. Protected region.
    try {
        TextArgs args;
        args.normalized = normalized;
        args.objects = &made;
        if (positional > 0) {
            const nxArray* x = prhs[0];
            const nxArray* y = prhs[1];
            if (!isNumericVector(x) || !isNumericVector(y))
                nxErrMsgTxt("Invalid X or Y argument");
            const nxArray* z = nullptr;
            if (positional == 4) {
                z = prhs[2];
                if (nxIsChar(z) || !isNumericVector(z))
                    nxErrMsgTxt("Invalid Z argument");
            }
            const nxArray* s = prhs[positional - 1];
            if (!nxIsChar(s) && !nxIsCell(s))
                nxErrMsgTxt("String argument expected after 2 or 3 numeric arguments");
            strings = Matrix_to_NStrings(s);
            // 4.
            const size_t n = nxGetNumberOfElements(x);
            if (nxGetNumberOfElements(y) != n)
                nxErrMsgTxt("X and Y must be the same length");
            if (z && nxGetNumberOfElements(z) != n)
                nxErrMsgTxt("X, Y, and Z must be the same length");
            // Guarantees at least one entry when there are points, because the code below and
            // storeFromArgs read strings[0] and count - 1. The pointer is set to null between
            // freeing and replacing it, so that cleanUp does not free the old list again if making
            // the new one throws.
            if (n > 0 && strings->count == 0) {
                free_NStrings(strings);
                strings = nullptr;
                strings = string_to_NStrings("");
            }
            // Splitting needs several points and a single string: two points with "a|b" get "a"
            // and "b", while one point with "a|b" keeps the bar as text. The new list keeps the
            // kind of the old one.
            if (n > 1 && strings->count == 1) {
                NStrings* split = delimited_string_to_NStrings(strings->strings[0], "|");
                split->kind = strings->kind;
                free_NStrings(strings);
                strings = split;
            }
            const size_t count = static_cast<size_t>(strings->count);
            // Three points with two strings are refused; three points with one string share it,
            // and one point with five strings makes five lines.
            if (n != count && n != 1 && count != 1)
                nxErrMsgTxt("Each string specified must have a corresponding set of coordinates");
            args.x = nxGetPr(x);
            args.y = nxGetPr(y);
            args.z = z ? nxGetPr(z) : nullptr;
            args.count = n;
            args.strings = strings;
            // 5.
            for (size_t j = 0; j < n; ++j) {
                made.push_back(static_cast<GObject*>(text_Create()));
                holds.push_back(new ObjectHold(made.back()));
            }
        } else {
            // 6.
            made.push_back(static_cast<GObject*>(text_Create()));
            holds.push_back(new ObjectHold(made.back()));
        }
        // 7.
        if (!made.empty())
            goSetCreationPairs(made.data(), static_cast<int>(made.size()), static_cast<int>(pairs.size()),
                               pairs.data(), defaultParent, nullptr, positional > 0 ? storeFromArgs : nullptr,
                               &args);
        // 8.
        if (nlhs >= 1 && plhs) {
            // Filled before the create callbacks run, so it is provisional: -1 stands for a text
            // that is already gone, and the pass at the end rebuilds the array if some texts did
            // not survive.
            nxArray* out = nxCreateDoubleMatrix(made.size() == 1 ? 1 : made.size(), 1);
            for (size_t j = 0; j < made.size(); ++j)
                nxGetPr(out)[j] = holds[j]->object() ? made[j]->header.handle : -1.0;
            plhs[0] = out;
        }
        // 9.
        for (size_t j = 0; j < made.size(); ++j) {
            // Asked afresh on each turn, because the CreateFcn of an earlier text may have deleted
            // this one.
            GObject* o = holds[j]->object();
            if (!o)
                continue;
            // The flag is raised only while the text is marked dirty, so the create callback runs
            // with it lowered. The catch block lowers it too, in case the marking throws.
            goSetDrawNow(true);
            GO_MarkDirty(o, 1);
            goSetDrawNow(false);
            text_RefreshHeightReference(o);
            goCallCreateFcn(o);
        }
    } catch (...) {
        // 10.
        goSetDrawNow(false);
        if (nlhs >= 1 && plhs) {
            nxDestroyArray(plhs[0]);
            plhs[0] = nullptr;
        }
        // The texts have to be deleted before cleanUp, which destroys the holds that still know
        // which of them exist.
        for (ObjectHold* h : holds)
            h->deleteQuietly();
        cleanUp();
        throw;
    }
    // A callback may have deleted some of them: their handles are not answered.
    if (nlhs >= 1 && plhs && plhs[0]) {
        std::vector<double> alive;
        for (size_t j = 0; j < made.size(); ++j)
            if (holds[j]->object())
                alive.push_back(made[j]->header.handle);
        // If one of three texts was deleted by a callback, the answer shrinks from 3x1 to 2x1; if
        // none is left it becomes 0x0.
        if (alive.size() != made.size()) {
            nxDestroyArray(plhs[0]);
            plhs[0] = nxCreateDoubleMatrix(alive.size(), alive.empty() ? 0 : 1);
            std::copy(alive.begin(), alive.end(), nxGetPr(plhs[0]));
        }
    }
    cleanUp();
}
