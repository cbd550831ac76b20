// The text object's record and class: creation with its fonts and Units (the
// class tables built at the first creation), registration, destruction, and
// the String and field stores.
#include <cstring>

#include "include/tqpx_axes.h"
#include "include/tqpx_objects.h"
#include "objects/bridge/pxbridge.h"
#include "objects/classproptable.h"
#include "platform/wm/window.h"
#include "objects/forward_calls.h"
#include "plot/text.h"
#include "platform/nx.h"
#include "platform/ut.h"

namespace {

GOClassFcns* gTextClassFcns = nullptr;
// Shared by all texts. A non-null records pointer marks it as built, so registration and the first
// creation can come in either order.
ClassPropTable gTextClassTable = {};

ClassPropTable* textClassTable()
{
    if (!gTextClassTable.records)
        goBuildClassPropertyTable(textRecords, kTextRecordCount, &gTextClassTable);
    return &gTextClassTable;
}

// The class function table and the property table, built at the first creation.
void setUpClass()
{
    if (gTextClassFcns)
        return;
    GOClassFcns* t = newClassFcnTable();
    sfn_Transform(t, text_Transform);
    sfn_Destroy(t, text_Destroy);
    sfn_ObjectInRect(t, text_ObjectInRect);
    sfn_Render(t, text_Render);
    sfn_ZbufferRender(t, text_ZbufferRender);
    sfn_OkToRender(t, text_OkToRender);
    sfn_GetSubobjPoly(t, text_GetSubobjPoly);
    textClassTable();
    textInstallEditCalls();
    // Assigned last, because a non-null pointer means that setup is complete. If an earlier step
    // throws, it stays null and the next creation tries again.
    gTextClassFcns = t;
}

void freeData(TextClassData* d)
{
    if (!d)
        return;
    destroy_ColorPtr(d->color);
    destroy_font(d->font);
    destroy_font(d->secondFont);
    free_NStrings(d->string);
    utFree(d);
}

TextClassData* newData()
{
    auto* d = static_cast<TextClassData*>(utMallocWithCheck(sizeof(TextClassData)));
    // Zeroing comes before the fonts are created, so that freeData finds null and not garbage in
    // the fields not yet filled if one of those calls throws.
    std::memset(static_cast<void*>(d), 0, sizeof(TextClassData));
    try {
        d->font = create_font();
        d->secondFont = create_font();
    } catch (...) {
        freeData(d);
        throw;
    }
    // Code 6 is data units, so a new text is placed in the coordinates of its axes.
    d->position.units = 6;
    d->texFailed = 0;
    return d;
}

} // namespace

TextClassData* textData(GObject* object)
{
    // The class number is checked before the cast, so other kinds of object give null. A text can
    // give null as well, once text_Destroy has detached its record, so callers test the result.
    if (!object || TEXT_object < 0 || object->header.classNumber != TEXT_object)
        return nullptr;
    return static_cast<TextClassData*>(object->classData);
}

void* text_Create()
{
    GObject* text = newGObject();
    try {
        setUpClass();
        goSetClassAndInterface(text, TEXT_object);
        text->classData = newData();
        text->ownProps = textRecords;
        text->ownPropCount = kTextRecordCount;
        text->classFcns = gTextClassFcns;
        goAttachClassTable(text, textClassTable());
    } catch (...) {
        // True when the failure came before the text's own function table was installed; the
        // second test covers both pointers being null. The record is then freed here, and the
        // object gets a table whose Destroy does nothing. After a later failure the real table is
        // in place, and text_Destroy releases the record.
        if (text->classFcns != gTextClassFcns || !gTextClassFcns) {
            // Static because the object keeps a pointer to it, which has to stay valid beyond this
            // block.
            static const GOClassFcns quiet = [] {
                GOClassFcns t = *goFallbackClassFcns();
                t.Destroy = [](GObject*) {};
                return t;
            }();
            freeData(static_cast<TextClassData*>(text->classData));
            text->classData = nullptr;
            text->classFcns = &quiet;
        }
        goDestroyOp(text);
        throw;
    }
    text->flags |= goFLAG_IS2D;
    return text;
}

void text_RegisterClass()
{
    pxRegisterOXClass(GObject_class, TEXT_object, textClassTable(), get_default_parent_axes, nullptr);
}

void text_Destroy(GObject* text)
{
    TextClassData* d = textData(text);
    if (!d)
        return;
    // The edit is finished while the record still exists, since the finish call reads and changes
    // it. That call can run other code, so the record is fetched again afterwards.
    text_FinishOwnEdit(text);
    d = textData(text);
    if (!d)
        return;
    // The colour table entry is given back before freeData destroys the colour that names it.
    if (WindowRecord* w = textWindowOf(text))
        if (d->color && wm_GetColortable(w))
            wm_DeallocateFixedColors(w, &d->color, 1);
    // Detached before it is freed, so that textData answers null from here on and no longer hands
    // out the dying record.
    text->classData = nullptr;
    freeData(d);
}

void text_StoreString(GObject* text, const NStrings* string)
{
    TextClassData* d = textData(text);
    if (!d)
        return;
    // The new list is completed before the old one is freed. A throw while copying or splitting
    // leaves the text unchanged, and the argument may even be the text's own list. An entry "a\nb"
    // becomes two entries.
    NStrings* copy = copy_NStrings(string);
    try {
        split_NStrings(copy, '\n');
    } catch (...) {
        free_NStrings(copy);
        throw;
    }
    free_NStrings(d->string);
    d->string = copy;
    // A failure recorded for the old markup says nothing about the new string, so markup layout
    // gets another chance.
    d->texFailed = 0;
}

void set_text_String_cstr(GObject* text, const char* string)
{
    // text_StoreString keeps its own copy, so this temporary list is freed on both the normal and
    // the failing path.
    NStrings* list = string_to_NStrings(string ? string : "");
    try {
        text_StoreString(text, list);
    } catch (...) {
        free_NStrings(list);
        throw;
    }
    free_NStrings(list);
}

int get_text_TexFailed(GObject* text)
{
    TextClassData* d = textData(text);
    return d ? d->texFailed : 0;
}

void set_text_TexFailed(GObject* text, int failed)
{
    if (TextClassData* d = textData(text))
        d->texFailed = failed ? 1 : 0;
}

// The record goes on owning the returned font, so callers must not destroy it.
FontPtr get_text_font(GObject* text)
{
    TextClassData* d = textData(text);
    return d ? d->font : nullptr;
}

void text_store_HorizontalAlignment(GObject* text, int code)
{
    if (TextClassData* d = textData(text))
        d->horizontalAlignment = code;
}

void text_store_VerticalAlignment(GObject* text, int code)
{
    if (TextClassData* d = textData(text))
        d->verticalAlignment = code;
}

void text_store_Rotation(GObject* text, double degrees)
{
    if (TextClassData* d = textData(text))
        d->rotation = degrees;
}

void text_store_Interpreter(GObject* text, int code)
{
    if (TextClassData* d = textData(text))
        d->interpreter = code;
}
