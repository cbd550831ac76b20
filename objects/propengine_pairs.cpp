// Property/value pairs: counting and parsing them from the arguments of a call
// (names and values, cells of names with cells of values, structs), the set
// path with its redraw flags and held interfaces, the application of pairs at
// creation (Parent pairs last, defaults of the parent chain, the uicontrol
// Units/Position swap), and reset.
//
// Counting walks from the last argument backwards: a cell of names followed by
// a cell of values gives as many pairs as values when the element counts
// agree, else as many as the value cell has columns when that equals the
// names' count (else "Size mismatch in Param Cell / Value Cell pair"); a
// struct gives elements x fields pairs plus half (rounded up) the run of
// character arguments right before it; a character argument followed by a
// value gives one pair; the walk stops at the first argument that fits none.
//
// Held interfaces: a setter may run a callback that deletes any object. The
// object records are freed at deletion, but their framework interfaces stay in
// memory while held, so every loop holds the interfaces of its objects and
// asks the interface's state before touching an object again.
#include "objects/propengine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/forward_calls.h"
#include "objects/valuetypes.h"
#include "platform/ox.h"
#include "platform/ut.h"
#include "platform/wm/window.h"

uint8_t goInsideSet = 0;

// ---- redraw flags -------------------------------------------------------------------------------

unsigned goSaveRedrawFlags()
{
    const unsigned saved = (goEraseNowIsOn() ? 1u : 0u) | (goDrawNowIsOn() ? 2u : 0u);
    goSetEraseNow(true);
    goSetDrawNow(true);
    return saved;
}

void goRestoreRedrawFlags(unsigned saved)
{
    goSetEraseNow((saved & 1u) != 0);
    goSetDrawNow((saved & 2u) != 0);
}

void goBeginEraseUpdate(GObject*)
{
    goSetEraseNow(true);
    goSetDrawNow(false);
}

void goEndEraseUpdate(GObject* object)
{
    if (!goEraseNowIsOn()) {
        goSetDrawNow(true);
        try {
            GO_MarkDirty(object, 1);
        } catch (...) {
            goSetDrawNow(false);
            throw;
        }
        goSetDrawNow(false);
    }
    goSetEraseNow(false);
}

// ---- counting --------------------------------------------------------------------------------------

int goCountPairArgs(int argc, const nxArray* const* args, int* consumed, int* first)
{
    int pairs = 0;
    int i = argc - 1;
    while (i >= 0) {
        const nxArray* a = args[i];
        if (i >= 1 && nxIsCell(a) && nxIsCell(args[i - 1])) {
            const size_t names = nxGetNumberOfElements(args[i - 1]);
            const size_t values = nxGetNumberOfElements(a);
            if (names == values)
                pairs += static_cast<int>(values);
            else if (nxGetN(a) == names)
                pairs += static_cast<int>(names);
            else
                nxErrMsgTxt("Size mismatch in Param Cell / Value Cell pair");
            i -= 2;
        } else if (nxIsStruct(a)) {
            pairs += static_cast<int>(nxGetNumberOfElements(a)) * nxGetNumberOfFields(a);
            int j = i - 1;
            int run = 0;
            while (j >= 0 && nxIsChar(args[j])) {
                ++run;
                --j;
            }
            pairs += (run + 1) / 2;
            i = j;
        } else if (i >= 1 && nxIsChar(args[i - 1])) {
            pairs += 1;
            i -= 2;
        } else {
            break;
        }
    }
    if (consumed)
        *consumed = argc - 1 - i;
    if (first)
        *first = i + 1;
    return pairs;
}

int goSplitPairArgs(int argc, const nxArray* const* args)
{
    int first = argc;
    goCountPairArgs(argc, args, nullptr, &first);
    return first;
}

// ---- parsing -------------------------------------------------------------------------------------------

namespace {

// One pair before the lookup: its name and where each object's value comes from.
struct PairSource {
    std::string name;
    const nxArray* value = nullptr;    // the same for every object, or
    const nxArray* valueCell = nullptr;  // a value cell: row i (or the only row), column `column`
    size_t column = 0;
};

const nxArray* emptyIfNull(const nxArray* a) { return a ? a : nxCreateDoubleMatrix(0, 0); }

std::vector<PairSource> collectSources(int objectCount, const nxArray* const* args, int argc)
{
    std::vector<PairSource> out;
    int k = 0;
    while (k < argc) {
        const nxArray* a = args[k];
        if (nxIsChar(a)) {
            if (k + 1 >= argc)
                nxErrMsgTxt("Bad param/value pairs");
            out.push_back(PairSource{nxToStdString(a), args[k + 1], nullptr, 0});
            k += 2;
        } else if (nxIsStruct(a)) {
            const size_t elements = nxGetNumberOfElements(a);
            const int fields = nxGetNumberOfFields(a);
            for (size_t e = 0; e < elements; ++e)
                for (int f = 0; f < fields; ++f)
                    out.push_back(PairSource{nxGetFieldNameByNumber(a, f),
                                             emptyIfNull(nxGetFieldByNumber(a, e, f)), nullptr, 0});
            k += 1;
        } else if (nxIsCell(a)) {
            if (k + 1 >= argc)
                nxErrMsgTxt("Bad param/value pairs");
            const nxArray* values = args[k + 1];
            if (!nxIsCell(values))
                nxErrMsgTxt("Invalid parameter/value pair arguments");
            const size_t names = nxGetNumberOfElements(a);
            for (size_t n = 0; n < names; ++n) {
                const nxArray* name = nxGetCell(a, n);
                if (!name || !nxIsChar(name) || nxIsEmpty(name))
                    nxErrMsgTxt("Empty cells not allowed in cell array of parameter names");
            }
            const size_t rows = nxGetM(values);
            if (rows != 1 && rows != static_cast<size_t>(objectCount))
                nxErrMsgTxt("Value cell array handle dimension must match handle vector length");
            if (nxGetN(values) != names)
                nxErrMsgTxt("Value cell array must have one value for each property specified");
            for (size_t n = 0; n < names; ++n)
                out.push_back(PairSource{nxToStdString(nxGetCell(a, n)), nullptr, values, n});
            k += 2;
        } else {
            nxErrMsgTxt("Invalid parameter/value pair arguments");
        }
    }
    return out;
}

const nxArray* valueFor(const PairSource& s, int objectIndex)
{
    if (!s.valueCell)
        return s.value;
    const size_t rows = nxGetM(s.valueCell);
    const size_t row = rows == 1 ? 0 : static_cast<size_t>(objectIndex);
    return emptyIfNull(nxGetCell(s.valueCell, row + s.column * rows));
}

} // namespace

void goFreeParsedPairs(goParsedPairs* pairs)
{
    if (!pairs)
        return;
    if (pairs->refs) {
        const size_t n = static_cast<size_t>(pairs->objectCount) * static_cast<size_t>(pairs->pairCount);
        for (size_t i = 0; i < n; ++i)
            propRefRelease(pairs->refs[i]);
    }
    nxFree(pairs->refs);
    nxFree(const_cast<nxArray**>(pairs->values));
    *pairs = goParsedPairs{0, 0, nullptr, nullptr};
}

goParsedPairs goParsePairArgs(GObject* const* objects, int objectCount, const nxArray* const* args, int argc)
{
    int consumed = 0;
    goCountPairArgs(argc, args, &consumed, nullptr);
    if (consumed != argc)
        nxErrMsgTxt("Invalid parameter/value pair arguments");
    const std::vector<PairSource> sources = collectSources(objectCount, args, argc);
    goParsedPairs out{objectCount, static_cast<int>(sources.size()), nullptr, nullptr};
    const size_t n = static_cast<size_t>(objectCount) * sources.size();
    out.refs = static_cast<PropRef**>(nxCalloc(n ? n : 1, sizeof(PropRef*)));
    try {
        out.values = static_cast<const nxArray**>(nxCalloc(n ? n : 1, sizeof(nxArray*)));
        for (int o = 0; o < objectCount; ++o) {
            for (size_t p = 0; p < sources.size(); ++p) {
                const size_t at = static_cast<size_t>(o) * sources.size() + p;
                out.values[at] = valueFor(sources[p], o);
                goFindPropertyOp(objects[o], sources[p].name.c_str(), &out.refs[at]);
            }
        }
    } catch (...) {
        goFreeParsedPairs(&out);
        throw;
    }
    return out;
}

// ---- the set path ------------------------------------------------------------------------------------------

namespace {

// Holds interfaces for the length of a scope.
class HeldInterfaces {
public:
    HeldInterfaces() = default;
    ~HeldInterfaces()
    {
        for (OXInterface* i : held_)
            oxiReleaseReference(i);
    }
    HeldInterfaces(const HeldInterfaces&) = delete;
    HeldInterfaces& operator=(const HeldInterfaces&) = delete;
    OXInterface* hold(GObject* object)
    {
        OXInterface* i = object ? object->oxi : nullptr;
        oxiGetReference(i);
        held_.push_back(i);
        return i;
    }

private:
    std::vector<OXInterface*> held_;
};

// A null interface stands for an object without one (never deleted under us).
bool gone(OXInterface* iface) { return iface && oxiIsDestroyed(iface); }

void makeParentFigureWindowCurrent(GObject* object)
{
    if (GObject* figure = get_parent_figure(object))
        if (WindowRecord* w = gf_window(figure))
            set_current_Window(w);
}

} // namespace

void goSetPairsProtected(GObject* object, PropRef* const* refs, const nxArray* const* values, int count)
{
    HeldInterfaces held;
    OXInterface* iface = held.hold(object);
    for (int p = 0; p < count; ++p) {
        if (gone(iface)) {
            if (goGetPropertyErrorMode() == 1)
                nxErrMsgTxt("Invalid handle");
            return;
        }
        if (!refs[p]) {
            if (goGetPropertyErrorMode() == 1)
                nxErrMsgTxt("Invalid property name");
            continue;
        }
        object->propOps->SetProperty(object, refs[p], values[p]);
    }
}

void goSetPropertiesOp(GObject* object, PropRef* const* refs, const nxArray* const* values, int count)
{
    HeldInterfaces held;
    OXInterface* iface = held.hold(object);
    makeParentFigureWindowCurrent(object);
    if (goInsideSet) {
        goSetEraseNow(true);
        goSetDrawNow(false);
    }
    goSetPairsProtected(object, refs, values, count);
    if (goInsideSet && !goEraseNowIsOn() && !gone(iface)) {
        goSetDrawNow(true);
        try {
            GO_MarkDirty(object, 1);
        } catch (...) {
            goSetDrawNow(false);
            throw;
        }
        goSetDrawNow(false);
    }
}

void goSetObjectsPairs(GObject* const* objects, const goParsedPairs* pairs)
{
    try {
        HeldInterfaces held;
        std::vector<OXInterface*> ifaces;
        ifaces.reserve(static_cast<size_t>(pairs->objectCount));
        for (int o = 0; o < pairs->objectCount; ++o)
            ifaces.push_back(held.hold(objects[o]));
        const size_t n = static_cast<size_t>(pairs->pairCount);
        for (int o = 0; o < pairs->objectCount; ++o) {
            if (gone(ifaces[static_cast<size_t>(o)])) {
                if (goGetPropertyErrorMode() == 1)
                    nxErrMsgTxt("Invalid handle");
                continue;
            }
            GObject* object = objects[o];
            object->propOps->SetProperties(object, pairs->refs + static_cast<size_t>(o) * n,
                                           pairs->values + static_cast<size_t>(o) * n, pairs->pairCount);
        }
    } catch (...) {
        goSetEraseNow(false);
        goSetDrawNow(false);
        throw;
    }
    goSetEraseNow(false);
    goSetDrawNow(false);
}

void goSetObjectsFromArgs(GObject* const* objects, int objectCount, const nxArray* const* args, int argc)
{
    goParsedPairs pairs = goParsePairArgs(objects, objectCount, args, argc);
    goInsideSet = 1;
    try {
        goSetObjectsPairs(objects, &pairs);
    } catch (...) {
        goInsideSet = 0;
        goFreeParsedPairs(&pairs);
        throw;
    }
    goInsideSet = 0;
    goFreeParsedPairs(&pairs);
}

// ---- creation --------------------------------------------------------------------------------------------------

namespace {

// Per-class cached "parent" records (the reference's record), kept for the
// process; a class without one caches nothing and is looked up again.
std::vector<PropRecord*>& parentRecords()
{
    static std::vector<PropRecord*> records;
    return records;
}

PropRecord* parentRecordOf(GObject* object)
{
    const int32_t cls = object->header.classNumber;
    if (cls < 0)
        return nullptr;
    std::vector<PropRecord*>& records = parentRecords();
    if (static_cast<size_t>(cls) >= records.size())
        records.resize(static_cast<size_t>(cls) + 1, nullptr);
    if (!records[static_cast<size_t>(cls)]) {
        PropRecord* r = nullptr;
        if (goLookupProperty(object->classTable, "parent", &r, nullptr) == goLOOKUP_FOUND)
            records[static_cast<size_t>(cls)] = r;
    }
    return records[static_cast<size_t>(cls)];
}

// A cached record of a class by exact name (null when the class has none).
PropRecord* cachedRecord(PropRecord** cache, bool* looked, int32_t cls, const char* name)
{
    if (!*looked && cls >= 0) {
        *looked = true;
        PropRecord* r = nullptr;
        if (goLookupProperty(goClassPropTableOf(cls), name, &r, nullptr) == goLOOKUP_FOUND)
            *cache = r;
    }
    return *cache;
}

bool gUnitsWarned = false;

bool isPairOf(const goParsedPairs& pairs, int p, const PropRecord* record)
{
    if (!record)
        return false;
    for (int o = 0; o < pairs.objectCount; ++o) {
        const PropRef* r = pairs.refs[static_cast<size_t>(o) * static_cast<size_t>(pairs.pairCount) +
                                      static_cast<size_t>(p)];
        if (r && r->kind == propRefCLASS && r->record == record)
            return true;
    }
    return false;
}

void swapPairs(goParsedPairs& pairs, int a, int b)
{
    const size_t n = static_cast<size_t>(pairs.pairCount);
    for (int o = 0; o < pairs.objectCount; ++o) {
        const size_t base = static_cast<size_t>(o) * n;
        std::swap(pairs.refs[base + static_cast<size_t>(a)], pairs.refs[base + static_cast<size_t>(b)]);
        std::swap(pairs.values[base + static_cast<size_t>(a)], pairs.values[base + static_cast<size_t>(b)]);
    }
}

// Swaps the first `later` pair that follows an `earlier` pair with the last
// such `earlier` pair before it; true when swapped.
bool swapLaterBeforeEarlier(goParsedPairs& pairs, const PropRecord* earlier, const PropRecord* later)
{
    if (!earlier || !later)
        return false;
    int lastEarlier = -1;
    for (int p = 0; p < pairs.pairCount; ++p) {
        if (isPairOf(pairs, p, earlier)) {
            lastEarlier = p;
        } else if (isPairOf(pairs, p, later) && lastEarlier >= 0) {
            swapPairs(pairs, lastEarlier, p);
            return true;
        }
    }
    return false;
}

// Moves the Parent pairs to the end, keeping their order; the number moved.
int moveParentPairsLast(goParsedPairs& pairs, const PropRecord* parentRecord)
{
    if (!parentRecord || pairs.pairCount == 0)
        return 0;
    std::vector<int> order;
    order.reserve(static_cast<size_t>(pairs.pairCount));
    int moved = 0;
    for (int p = 0; p < pairs.pairCount; ++p)
        if (!isPairOf(pairs, p, parentRecord))
            order.push_back(p);
    for (int p = 0; p < pairs.pairCount; ++p)
        if (isPairOf(pairs, p, parentRecord)) {
            order.push_back(p);
            ++moved;
        }
    if (!moved)
        return 0;
    const size_t n = static_cast<size_t>(pairs.pairCount);
    std::vector<PropRef*> refs(n);
    std::vector<const nxArray*> values(n);
    for (int o = 0; o < pairs.objectCount; ++o) {
        const size_t base = static_cast<size_t>(o) * n;
        for (size_t p = 0; p < n; ++p) {
            refs[p] = pairs.refs[base + static_cast<size_t>(order[p])];
            values[p] = pairs.values[base + static_cast<size_t>(order[p])];
        }
        std::copy(refs.begin(), refs.end(), pairs.refs + base);
        std::copy(values.begin(), values.end(), pairs.values + base);
    }
    return moved;
}

// The value of the object's last Parent pair, or null.
const nxArray* lastParentValue(const goParsedPairs& pairs, int o, const PropRecord* parentRecord)
{
    const size_t base = static_cast<size_t>(o) * static_cast<size_t>(pairs.pairCount);
    for (int p = pairs.pairCount - 1; p >= 0; --p) {
        const PropRef* r = pairs.refs[base + static_cast<size_t>(p)];
        if (r && r->kind == propRefCLASS && r->record == parentRecord)
            return pairs.values[base + static_cast<size_t>(p)];
    }
    return nullptr;
}

// An object whose UIContextMenu is set must lie in the menu's figure.
void checkContextMenuFigure(GObject* object)
{
    if (object->uiContextMenu < 0)
        return;
    GObject* menu = handle2pointer(object->uiContextMenu);
    if (!menu)
        return;
    GObject* figure = get_parent_figure(object);
    if (figure && get_parent_figure(menu) != figure)
        nxErrMsgTxt("An object and its uicontextmenu must be in the same figure");
}

} // namespace

void goClearCachedParentRef(int32_t classNumber)
{
    std::vector<PropRecord*>& records = parentRecords();
    if (classNumber >= 0 && static_cast<size_t>(classNumber) < records.size())
        records[static_cast<size_t>(classNumber)] = nullptr;
}

void goResetUnitsWarningForTest() { gUnitsWarned = false; }

bool goSetCreationPairsEx(GObject* const* objects, int count, int argc, const nxArray* const* args,
                          goDefaultParentFcn defaultParentFcn, void* defaultParentArg, goCreationPostFcn post,
                          void* postData, bool activate)
{
    if (count <= 0)
        return false;
    goParsedPairs pairs = goParsePairArgs(objects, count, args, argc);
    int parentPairs = 0;
    try {
        // Every step below may run callbacks (defaults, listeners, the window a
        // figure gets with its parent, the CreateFcns of what that window makes)
        // that delete any of the objects: a deleted object is not touched again.
        HeldInterfaces held;
        std::vector<OXInterface*> ifaces;
        ifaces.reserve(static_cast<size_t>(count));
        for (int o = 0; o < count; ++o)
            ifaces.push_back(held.hold(objects[o]));
        auto deleted = [&ifaces](int o) { return gone(ifaces[static_cast<size_t>(o)]); };
        const int32_t classNumber = objects[0]->header.classNumber;

        // 1-2. Parent pairs last; without them, the default parent.
        PropRecord* parentRecord = parentRecordOf(objects[0]);
        parentPairs = moveParentPairsLast(pairs, parentRecord);
        GObject* defaultParent = nullptr;
        if (!parentPairs && defaultParentFcn)
            defaultParent = defaultParentFcn(defaultParentArg);
        OXInterface* defaultParentInterface = held.hold(defaultParent);

        // 3. The parent step: defaults of the parent chain, or the creation factory values.
        for (int o = 0; o < count; ++o) {
            GObject* object = objects[o];
            if (deleted(o) || oxdIsWrapperObject(object) || goIsBeanFromJava(object))
                continue;
            GObject* parent = defaultParent;
            if (const nxArray* v = parentPairs ? lastParentValue(pairs, o, parentRecord) : nullptr) {
                parent = nullptr;
                try {
                    parent = Matrix_to_GObject(v);
                } catch (const nxError&) {
                    parent = nullptr;
                }
                if (!parent)
                    nxErrMsgTxt("Invalid parent");
            }
            goApplyCreationDefaults(object, parent);
            if (post && !deleted(o))
                post(object, postData);
        }

        // 4. Live in the framework.
        if (activate)
            for (int o = 0; o < count; ++o)
                if (!deleted(o))
                    oxiActivate(objects[o]->oxi);

        // 5. The uicontrol Units/Position and figure PaperUnits/PaperPosition swaps.
        if (count == 1 && !deleted(0)) {
            static PropRecord *position = nullptr, *units = nullptr, *paperPosition = nullptr, *paperUnits = nullptr;
            static bool lookedPosition = false, lookedUnits = false, lookedPaperPosition = false,
                        lookedPaperUnits = false;
            GObject* object = objects[0];
            if (UICONTROL_object >= 0 && goIsA(object, UICONTROL_object)) {
                PropRecord* p = cachedRecord(&position, &lookedPosition, UICONTROL_object, "Position");
                PropRecord* u = cachedRecord(&units, &lookedUnits, UICONTROL_object, "Units");
                if (swapLaterBeforeEarlier(pairs, p, u) && !gUnitsWarned && nxGetWarningFrequency() == 1) {
                    gUnitsWarned = true;
                    nxWarningMsgTxt(
                        "UICONTROL received a property/value pair for 'Units' after 'Position':\n"
                        "         For backwards compatibility, the position will be interpreted in the\n"
                        "         new units.  In the next Numora release, UICONTROL will interpret\n"
                        "         a 'position' value in the default units and any subsequent 'units'\n"
                        "         property/value pair will cause the initial position to be translated\n"
                        "         into the specified units");
                }
            } else if (FIGURE_object >= 0 && goIsA(object, FIGURE_object)) {
                PropRecord* p = cachedRecord(&paperPosition, &lookedPaperPosition, FIGURE_object, "PaperPosition");
                PropRecord* u = cachedRecord(&paperUnits, &lookedPaperUnits, FIGURE_object, "PaperUnits");
                swapLaterBeforeEarlier(pairs, p, u);
            }
        }

        // 6. The pairs, Parent pairs last.
        goSetObjectsPairs(objects, &pairs);

        // 7. The default parent; the UIContextMenu check.
        if (!parentPairs && defaultParent && parentRecord && gone(defaultParentInterface))
            nxErrMsgTxt("Invalid parent");   // a callback deleted it: the caller deletes what it made
        if (!parentPairs && defaultParent && parentRecord) {
            nxArray* handle = nxCreateDoubleScalar(defaultParent->header.handle);
            nxSetArrayScope(handle, 0);
            try {
                PropRef ref{parentRecord->index, false, PropRefOps{nullptr, nullptr}, parentRecord, propRefCLASS,
                            classNumber};
                for (int o = 0; o < count; ++o)
                    if (!deleted(o))
                        objects[o]->propOps->SetProperty(objects[o], &ref, handle);
            } catch (...) {
                nxDestroyArray(handle);
                throw;
            }
            nxDestroyArray(handle);
        }
        for (int o = 0; o < count; ++o)
            if (!deleted(o))
                checkContextMenuFigure(objects[o]);
    } catch (...) {
        goFreeParsedPairs(&pairs);
        throw;
    }
    // 8.
    goFreeParsedPairs(&pairs);
    return parentPairs > 0;
}

bool goSetCreationPairs(GObject* const* objects, int count, int argc, const nxArray* const* args,
                        goDefaultParentFcn defaultParent, void* defaultParentArg, goCreationPostFcn post,
                        void* postData)
{
    return goSetCreationPairsEx(objects, count, argc, args, defaultParent, defaultParentArg, post, postData, true);
}

// ---- reset ------------------------------------------------------------------------------------------------------

void goResetOp(GObject* object)
{
    utInterruptsOff interrupts;
    const bool eraseBefore = goEraseNowIsOn();
    goSetEraseNow(true);
    try {
        GO_InvalObject(object);
    } catch (...) {
        goSetEraseNow(eraseBefore);
        throw;
    }
    goSetEraseNow(eraseBefore);
    goApplyResetDefaults(object);
    goSetDrawNow(true);
    try {
        GO_MarkDirty(object, 1);
    } catch (...) {
        goSetDrawNow(false);
        throw;
    }
    goSetDrawNow(false);
}
