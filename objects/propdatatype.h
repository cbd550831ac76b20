// The property data types: the static table of 34 PropDataType records (one
// per PropDataTypeCode, each with its storage kind and ten operations), the
// column accessors through which every caller reaches a record's operation
// (the record's own first where a record may have one, else its type's), the
// get-converts and set-converts that records name, the value printers, and the
// store and check helpers of set-converts.
//
// Raw values by address: see objects/proprecord.h.
#pragma once

#include "objects/proprecord.h"

// ---- the table -----------------------------------------------------------------------------

// Stores a raw value through the typed set primitive (the framework when the
// record is published).
typedef void (*PropTypedSetFcn)(GObject* object, const void* valueAddress, const PropRecord* record);
// The record's setter applied to its getter's value on the source, bypassing the
// framework, the Mode companion and the database-updated mark.
typedef void (*PropCopyBetweenFcn)(GObject* destination, GObject* source, const PropRecord* record);
// The address of the record's factory value of the kind (int, double, pointer;
// the text one for pdtString).
typedef const void* (*PropFactoryAddressFcn)(const PropRecord* record);
// A new copy of a pointer value (null for null).
typedef void* (*PropCopyValueFcn)(const void* value);
// Plain conversion from a host array to a raw value, no storing: writes an int,
// a double or a new pointer (the caller's) at out; false when it gives nothing.
typedef bool (*PropFromMatrixFcn)(const nxArray* value, const PropRecord* record, void* out);

struct PropDataType {
    int code;                               // its PropDataTypeCode
    PropValueKind kind;
    PropGetConvertFcn toMatrix;             // 1
    PropSetConvertFcn setConvert;           // 2
    PropPrinterFcn printer;                 // 3
    PropTypedSetFcn typedSet;               // 4
    PropCopyBetweenFcn copyBetweenObjects;  // 5
    PropFactoryAddressFcn factoryValue;     // 6
    PropCopyValueFcn copyValue;             // 7
    PropReleaseFcn releaseValue;            // 8
    PropCompareFcn equal;                   // 9
    PropFromMatrixFcn fromMatrix;           // 10
};

// The row of a code; null outside 0..33.
const PropDataType* goPropDataType(int code);

// ---- column accessors (each takes a record; null when neither has one) -----------------------

PropGetConvertFcn prop_get_convert(const PropRecord* record);
PropSetConvertFcn prop_set_convert(const PropRecord* record);
PropPrinterFcn prop_print_values(const PropRecord* record);
PropCompareFcn prop_compare(const PropRecord* record);
PropValueKind propValueKind(const PropRecord* record);
PropTypedSetFcn prop_typed_set(const PropRecord* record);
PropCopyBetweenFcn prop_copy_between_objects(const PropRecord* record);
PropFactoryAddressFcn prop_factory_value(const PropRecord* record);
PropCopyValueFcn prop_copy_value(const PropRecord* record);
PropReleaseFcn prop_free_value(const PropRecord* record);
PropFromMatrixFcn prop_from_matrix(const PropRecord* record);

// Equality of two raw values of a record by address (its compare, else its
// type's; a type without equality compares the raw bytes of the kind).
bool goPropValuesEqual(const PropRecord* record, const void* a, const void* b);

// Copy and release of a pointer value of a record: its data type's, and for a
// record that stands for an outside framework property the outside type's.
// goCopyPropValue answers null when the record's values cannot be copied
// (goPropValuesCopyable tells beforehand); goFreePropValue takes null.
bool goPropValuesCopyable(const PropRecord* record);
void* goCopyPropValue(const PropRecord* record, const void* value);
void goFreePropValue(const PropRecord* record, void* value);

// ---- get-converts (PropGetConvertFcn) -----------------------------------------------------------

nxArray* get_EnumValue_as_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* ColorSpecProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* AlphaSpecProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* MCallbackProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* RealProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* IntProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* NStringsProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* StringProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* PointProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* RectProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* PositionRectProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* NRealsProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* ArrayProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* ArrayCopyProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* ColorOrNoneProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* ColorProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* RealPoint3Prop_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* RealPointProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* Vector2Prop_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* ViewProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* XFormProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* NColorPtrProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);
nxArray* LineStylesProp_to_Matrix(const PropRecord*, GObject*, DefaultsNode*, const void*, const EnumStrs*);

// ---- set-converts (PropSetConvertFcn): propCONVERT_OK or propCONVERT_BAD ---------------------------

#define PROP_SET_CONVERT(name)                                                                      \
    int name(const nxArray* value, GObject* object, const PropRecord* record, DefaultsNode* defaults, \
             const char* defaultName, const EnumStrs* table)

PROP_SET_CONVERT(set_EnumValue_property);
PROP_SET_CONVERT(Matrix_to_RealPoint3Prop);
PROP_SET_CONVERT(Matrix_to_ColorSpecProp);
PROP_SET_CONVERT(Matrix_to_AlphaSpecProp);
PROP_SET_CONVERT(Matrix_to_MCallbackProp);
PROP_SET_CONVERT(Matrix_to_HandleProp);
PROP_SET_CONVERT(Matrix_to_PointProp);
PROP_SET_CONVERT(Matrix_to_RectProp);
PROP_SET_CONVERT(Matrix_to_DataVectorProp);
PROP_SET_CONVERT(Matrix_to_NRealsProp);
PROP_SET_CONVERT(Matrix_to_StringProp);
PROP_SET_CONVERT(Matrix_to_CharProp);
PROP_SET_CONVERT(Matrix_to_PositionRectProp);
PROP_SET_CONVERT(Matrix_to_Vector2Prop);
PROP_SET_CONVERT(Matrix_to_LimitsProp);
PROP_SET_CONVERT(Matrix_to_IntProp);
PROP_SET_CONVERT(Matrix_to_NonNegIntProp);
PROP_SET_CONVERT(Matrix_to_RealProp);
PROP_SET_CONVERT(Matrix_to_FiniteRealProp);
PROP_SET_CONVERT(Matrix_to_PositiveRealProp);
PROP_SET_CONVERT(Matrix_to_NonNegRealProp);
PROP_SET_CONVERT(Matrix_to_UnitRealProp);
PROP_SET_CONVERT(Matrix_to_ColorProp);
PROP_SET_CONVERT(Matrix_to_ColorOrNoneProp);
PROP_SET_CONVERT(Matrix_to_ArrayProp);
PROP_SET_CONVERT(Matrix_to_NumericArrayProp);
PROP_SET_CONVERT(Matrix_to_TickProp);
PROP_SET_CONVERT(Matrix_to_NStringsProp);
PROP_SET_CONVERT(Matrix_to_LineStyleProp);
PROP_SET_CONVERT(Matrix_to_ViewProp);
PROP_SET_CONVERT(Matrix_to_XFormProp);
PROP_SET_CONVERT(Matrix_to_ColorOrderProp);
PROP_SET_CONVERT(Matrix_to_LineStyleOrderProp);

// ---- printers (PropPrinterFcn) -------------------------------------------------------------------

void goPrintEnumValues(GObject* object, const PropRecord* record);   // "[ {on} | off ]"
void goPrintColorSpecValues(GObject* object, const PropRecord* record);
void goPrintAlphaSpecValues(GObject* object, const PropRecord* record);
void goPrintCallbackValues(GObject* object, const PropRecord* record);

// ---- store and check helpers ------------------------------------------------------------------------

// A check returns 0 to go on, or a result to answer (it may raise instead).
typedef int (*goArrayCheckFcn)(const nxArray* value);
int goStoreCheckedArray(const nxArray* value, GObject* object, const PropRecord* record,
                        DefaultsNode* defaults, const char* defaultName, goArrayCheckFcn check);
int goStoreCheckedDoubleArray(const nxArray* value, GObject* object, const PropRecord* record,
                              DefaultsNode* defaults, const char* defaultName, goArrayCheckFcn preCheck,
                              goArrayCheckFcn postCheck);
// Stores a converted value in utMallocWithCheck memory: on the object (the
// setter copies it; the value is freed here) or into the defaults list (which
// takes it); the value is freed when either raises. Answers propCONVERT_OK.
int goStoreAllocatedPointer(void* value, GObject* object, const PropRecord* record, DefaultsNode* defaults,
                            const char* defaultName);
int goCheckDoubleOrFloat(const nxArray* value);   // "Value must be double or float"
int goCheckNumeric(const nxArray* value);         // "Value must be numeric"

// Tests: forget that the LineStyle-to-marker warning was issued.
void goResetLineStyleMarkerWarningForTest();
