// Property listings and the values saving writes (see objects/proplistings.h):
// the printed listings of get and set, the structures of all properties, the
// gathering of several structures into one array, the short printed form of a
// value, and the non-default test of saved values.
#include "objects/proplistings.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "include/tqpx_handles.h"
#include "include/tqpx_objects.h"
#include "objects/classproptable.h"
#include "objects/commonrecords.h"
#include "objects/defaults.h"
#include "objects/propdatatype.h"
#include "objects/propengine.h"
#include "objects/propengine_fwd.h"
#include "platform/nuj.h"
#include "platform/ut.h"

namespace {

bool isShownInListing(const PropRecord* r, bool hide)
{
    // With hide off, statuses 0, 2, 3, 4 and 5 pass; with it on, only 0 does. Status 1 fails
    // either way, since the same property comes up again when the common records are listed.
    return r->status == propNORMAL || (!hide && r->status != propREPLACES_COMMON);
}

bool isLeftOutOfStruct(const PropRecord* r, bool hide)
{
    // Unlike the listing test, status 1 is kept here: a structure is built in one pass over the
    // class table, with no separate common part that would supply the replaced property.
    return hide && r->status != propNORMAL && r->status != propREPLACES_COMMON;
}

// Both halves are needed: a record may carry the flag with an empty setter, or have a setter
// without the flag, and neither counts as settable.
bool isSettable(const PropRecord* r) { return r->set && (r->flags & propSETTABLE); }

// Destroys a temporary host array on every exit.
struct TempArray {
    nxArray* a = nullptr;
    explicit TempArray(nxArray* v) : a(v) {}
    ~TempArray() { nxDestroyArray(a); }
    // A copy would destroy the same host array a second time, so copying is ruled out.
    TempArray(const TempArray&) = delete;
    TempArray& operator=(const TempArray&) = delete;
};

// The record whose value a listing prints: the object's table record of that
// name when it is the common copy, else the common record itself (an own
// record of status 1 stands in the table, but the common part lists the
// common record's value).
PropRecord* recordForValue(GObject* object, const PropRecord* record)
{
    const ClassPropTable* table = object->classTable;
    PropRecord* found = table ? goClassPropTableFind(table, record->name) : nullptr;
    // commonCopy runs parallel to the table and is read at the found record's index. While own
    // records are printed the lookup normally meets the record itself. While common ones are
    // printed it meets either their copy, which is used, or an own replacement, which is passed
    // over in favour of the common record.
    if (found && (found == record || (table->commonCopy && table->commonCopy[found->index])))
        return found;
    return const_cast<PropRecord*>(record);
}

void printNumber(double v)
{
    // Non-finite values are spelled out because the text %g gives for them varies between C
    // libraries.
    if (std::isnan(v))
        utPrintf("NaN");
    else if (std::isinf(v))
        utPrintf(v < 0 ? "-Inf" : "Inf");
    else
        utPrintf("%g", v);
}

// Row r of a char matrix as UTF-8.
std::string charRow(const nxArray* value, size_t row)
{
    const size_t m = nxGetM(value), n = nxGetN(value);
    const nxChar* chars = nxGetChars(value);
    std::u16string text;
    for (size_t j = 0; j < n; ++j)
        text.push_back(chars[row + j * m]);
    nxArray* piece = nxCreateStringFromUtf16(text.data(), text.size());
    std::string out = nxToStdString(piece);
    nxDestroyArray(piece);
    return out;
}

} // namespace

// ---- printed values --------------------------------------------------------------------------

void goPrintShortValue(const nxArray* value)
{
    if (!value) {
        utPrintf("[]");
        return;
    }
    const size_t ndim = nxGetNumberOfDimensions(value);
    const size_t* dims = nxGetDimensions(value);
    // Zero rows or columns also pass and print as "[]". A 1-by-6 row is written out, while a
    // 1-by-7 row or a 3-by-1 column falls through to the size form, the latter as "[ (3 by 1)
    // double array]".
    if (nxIsDouble(value) && !nxIsComplex(value) && ndim == 2 && dims[0] <= 1 && dims[1] <= 6) {
        const double* pr = nxGetPr(value);
        const size_t n = dims[0] * dims[1];
        utPrintf("[");
        for (size_t i = 0; i < n; ++i) {
            if (i)
                utPrintf(" ");
            printNumber(pr[i]);
        }
        utPrintf("]");
        return;
    }
    if (nxIsChar(value) && ndim == 2 && dims[0] <= 10 && dims[1] <= 79) {
        // A 0-row text is the empty string: one empty row.
        const size_t rows = dims[0] == 0 ? 1 : dims[0];
        for (size_t r = 0; r < rows; ++r) {
            // Only a text of several rows starts on fresh lines; a single row stays on the line of
            // the property's name.
            if (rows > 1)
                utPrintf("\n\t\t");
            const std::string row = dims[0] == 0 ? std::string() : charRow(value, r);
            utPrintf("%s", row.empty() ? "''" : row.c_str());
        }
        return;
    }
    utPrintf("[ (%zu", dims[0]);
    for (size_t d = 1; d < ndim; ++d)
        utPrintf(" by %zu", dims[d]);
    utPrintf(") %s array]", nxGetClassName(value));
}

// ---- printed listings --------------------------------------------------------------------------

namespace {

// The listing loop. The object is touched only after its handle was seen to
// resolve: a getter or callback may delete it between two records.
void printRecords(const PropRecord* records, int count, int mode, GObject* object, double handle)
{
    // Read once, so a getter that changes the setting during the loop cannot alter which records
    // this list shows.
    const bool hide = goHideUndocumented();
    (void)ioStopPrinting();
    for (int i = 0; i < count; ++i) {
        const PropRecord* r = &records[i];
        if (!isShownInListing(r, hide) || (mode == goLIST_SETTABLE && !isSettable(r)))
            continue;
        // Asked only for records about to be printed. Leaving by break still reaches the closing
        // newline below.
        if (ioStopPrinting())
            break;
        // The test uses the handle passed by value; reading it from the object here could touch
        // freed memory.
        if (!handle2pointer(handle))   // a deleted handle never resolves again
            nxErrMsgTxt("Unable to continue printing properties of object which has been deleted");
        utPrintf("\t%s", r->name);
        if (mode == goLIST_VALUES) {
            utPrintf(" = ");
            TempArray value(goGetClassProperty(object, recordForValue(object, r)));
            goPrintShortValue(value.a);
        } else if (PropPrinterFcn printer = prop_print_values(r)) {
            utPrintf(": ");
            printer(nullptr, r);
        }
        utPrintf("\n");
    }
    utPrintf("\n");
}

} // namespace

void goPrintProperties(const PropRecord* records, int count, int mode, GObject* object)
{
    // The object must still exist at this call, since its handle is read before any check is made.
    printRecords(records, count, mode, object, object->header.handle);
}

namespace {

void printBothLists(GObject* object, int mode)
{
    // Taken once before the first list: a getter run there may delete the object, and the second
    // call must then detect that from the handle alone, without reading the object's header again.
    const double handle = object->header.handle;
    printRecords(object->ownProps, object->ownPropCount, mode, object, handle);
    printRecords(goCommonRecords, kCommonRecordCount, mode, object, handle);
}

} // namespace

void goPrintPropertiesOp(GObject* object) { printBothLists(object, goLIST_VALUES); }

void goPrintSetInfo(GObject* object, const char* name)
{
    if (name) {
        PropRef* ref = nullptr;
        object->propOps->FindProperty(object, name, &ref);
        if (ref) {
            try {
                switch (ref->kind) {
                case propRefCLASS:
                    // The null value asks for the possible values to be shown; nothing is stored.
                    goSetClassProperty(object, ref, nullptr);
                    break;
                case propRefDEFAULT:
                    goDefaultsListing(object->defaults, ref->classNumber, nullptr, 0);
                    break;
                default:
                    nxErrMsgTxt("Factory properties can only be queried, not set");
                }
            } catch (...) {
                // Errors from the listing calls, and the factory refusal above, leave through
                // here, so the reference is released before the error travels on.
                propRefRelease(ref);
                throw;
            }
            propRefRelease(ref);
            return;
        }
    }
    printBothLists(object, goLIST_SETTABLE);
}

// ---- structures ------------------------------------------------------------------------------------

nxArray* goEnumValuesCell(const PropRecord* record)
{
    const EnumStrs* table = record ? record->enumStrs : nullptr;
    const bool hide = goHideUndocumented();
    std::vector<const char*> names;
    for (int i = 0; table && i < table->count; ++i)
        if (!hide || table->entries[i].flags == utENUM_NORMAL)
            names.push_back(table->entries[i].name);
    // Also reached when hiding has filtered out every entry, so the answer is 0-by-0 and not
    // 0-by-1.
    if (names.empty())
        return nxCreateCellMatrix(0, 0);
    nxArray* cell = nxCreateCellMatrix(names.size(), 1);
    for (size_t i = 0; i < names.size(); ++i)
        nxSetCell(cell, i, nxCreateString(names[i]));
    return cell;
}

nxArray* goGetAllProperties(GObject* object, bool settableOnly)
{
    const ClassPropTable* table = object->classTable;
    const bool hide = goHideUndocumented();
    std::vector<const char*> names;
    std::vector<nxArray*> values;
    // A class without a table gives a count of 0 and so a struct with no fields.
    const int count = table ? table->count : 0;
    names.reserve(static_cast<size_t>(count));
    values.reserve(static_cast<size_t>(count));
    // The values are temporaries on the current list until the struct takes
    // them, so an error part-way leaves nothing behind.
    for (int i = 0; i < count; ++i) {
        PropRecord* r = table->records[i];
        if (isLeftOutOfStruct(r, hide) || (settableOnly && !isSettable(r)))
            continue;
        nxArray* v = settableOnly ? goEnumValuesCell(r) : goGetClassProperty(object, r);
        names.push_back(r->name);
        // A null value is replaced by an empty matrix, so names and values stay the same length
        // and pair up by position.
        values.push_back(v ? v : nxCreateDoubleMatrix(0, 0));
    }
    return goStructFromSet(names.data(), values.data(), static_cast<int>(names.size()));
}

void goAppendPropertyStruct(nxArray* one, size_t index, nxArray* array)
{
    const int fields = nxGetNumberOfFields(one);
    bool same = fields == nxGetNumberOfFields(array);
    for (int f = 0; same && f < fields; ++f)
        same = std::strcmp(nxGetFieldNameByNumber(one, f), nxGetFieldNameByNumber(array, f)) == 0;
    // The comparison is complete before any value is moved, so a mismatch leaves the array
    // untouched.
    if (!same) {
        nxDestroyArray(one);
        nxErrMsgTxt("Objects must all be of same type");
    }
    for (int f = 0; f < fields; ++f)
        nxSetFieldByNumber(array, index, f, nxTakeFieldByNumber(one, 0, f));
    nxDestroyArray(one);
}

// ---- values saving writes -----------------------------------------------------------------------

nxArray* goNonDefaultValue(GObject* object, PropRecord* record)
{
    nxArray* value = goGetClassProperty(object, record);
    // A record that cannot have defaults gets no comparison: its value is always reported, even
    // when it equals the factory value.
    if (!value || !(record->flags & propDEFAULTABLE))
        return value;
    const int32_t cls = object->header.classNumber;
    // The search starts past the object's own entries; the null list in the next call leaves only
    // the factory value.
    TempArray inherited(goGetDefaultValue(cls, record, goDefaultsAfterOwn(object->defaults)));
    TempArray factory(goGetDefaultValue(cls, record, nullptr));
    // NaN matches NaN here: an unchanged value with NaN elements (the figure's
    // pointer shape, NaN where it is transparent) is the value the object
    // gets anyway, and re-creating it from the factory loses nothing.
    if (inherited.a && !nxAreMatricesEqualNanOptional(value, inherited.a, 1))
        return value;
    if (factory.a && nxAreMatricesEqualNanOptional(value, factory.a, 1)) {
        // The value has no guard object, since the other paths hand it to the caller; this path
        // must free it by hand.
        nxDestroyArray(value);
        return nullptr;
    }
    return value;
}

namespace {
goPropertyPairWriterFcn gPairWriter = nullptr;
goAxisPropIsManualFcn gAxisPropIsManual = nullptr;

// The null test matters because a class may lack Units or FontUnits, and the lookup result is
// passed in unchecked.
bool isWrittenWhenSaved(const PropRecord* r) { return r && (r->flags & propSAVED); }
} // namespace

goPropertyPairWriterFcn goSetPropertyPairWriter(goPropertyPairWriterFcn fcn)
{
    // The previous writer is handed back so that a caller can install its own for a while and then
    // restore it.
    const goPropertyPairWriterFcn previous = gPairWriter;
    gPairWriter = fcn;
    return previous;
}

goAxisPropIsManualFcn goSetAxisPropIsManualQuery(goAxisPropIsManualFcn fcn)
{
    const goAxisPropIsManualFcn previous = gAxisPropIsManual;
    gAxisPropIsManual = fcn;
    return previous;
}

int goWriteProperties(FILE* file, GObject* object, int n, const char* prefix)
{
    if (!gPairWriter)
        nxErrMsgTxt("Saving properties as code is not available in this build.");
    goPropertyErrorModeScope silent(0);
    const ClassPropTable* table = object->classTable;
    if (!table)
        return n;
    PropRecord* units = goClassPropTableFind(table, "Units");
    PropRecord* fontUnits = goClassPropTableFind(table, "FontUnits");
    PropRecord* view = goClassPropTableFind(table, "View");
    // n is captured by reference, so the separator choice carries across calls. Starting from 0,
    // the first pair gets the prefix and the next the comma; starting from 3, the comma comes at
    // once and the prefix is never used. A skipped value leaves n alone, so the prefix still waits
    // for the first pair really written.
    auto writeOne = [&](PropRecord* r) {
        nxArray* value = goNonDefaultValue(object, r);
        if (!value)
            return;
        TempArray owned(value);
        std::fputs(n > 0 ? ", ...\n\t" : (prefix ? prefix : ""), file);
        gPairWriter(file, r->name, value);
        ++n;
    };
    // Pairs appear in the generated code in this order, so Units comes ahead of values that are
    // measured in it.
    if (isWrittenWhenSaved(units))
        writeOne(units);
    if (isWrittenWhenSaved(fontUnits))
        writeOne(fontUnits);
    if (view)
        writeOne(view);
    const bool isAxes = AXES_object >= 0 && object->header.classNumber == AXES_object;
    for (int i = 0; i < table->count; ++i) {
        PropRecord* r = table->records[i];
        // The three records handled above are skipped by identity, whether or not they produced a
        // pair, so none can be written twice.
        if (r == units || r == fontUnits || r == view || !isWrittenWhenSaved(r) || !isSettable(r))
            continue;
        // The question is put only for records in this loop; Units, FontUnits and View of an axes
        // are written without it.
        if (isAxes && gAxisPropIsManual && !gAxisPropIsManual(object, r->name))
            continue;
        writeOne(r);
    }
    return n;
}

int goWriteDefaults(FILE* file, int count, const char* prefix, const DefaultsNode* head)
{
    if (!gPairWriter)
        nxErrMsgTxt("Saving properties as code is not available in this build.");
    // The head node is stepped over, and the first node with a negative class number ends the
    // object's own entries.
    for (const DefaultsNode* e = head ? head->next : nullptr; e && e->classNumber >= 0; e = e->next) {
        if (!isWrittenWhenSaved(e->record))
            continue;
        nxArray* value = goGetDefaultValue(e->classNumber, e->record, e);
        // Skipping before the separator is written keeps the output free of a comma with no pair
        // behind it.
        if (!value)
            continue;
        TempArray owned(value);
        // The string is held in a local so that its characters outlive the writer call; an entry
        // without a name gives plain "Default".
        const std::string name = std::string("Default") + (e->name ? e->name : "");
        std::fputs(count > 0 ? ", ...\n\t" : (prefix ? prefix : ""), file);
        gPairWriter(file, name.c_str(), value);
        ++count;
    }
    return count;
}
