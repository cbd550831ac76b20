// The accessor families of include/tqpx_access.h, as the library's own modules
// see them: the exported header plus the pieces the go/h and pmo/pm sources
// share (the client the accessors act for, the held-interface guard of the
// list forms, and applying a list value in a record's storage kind), and the
// default uicontrol font source that the character-units cache reads.
//
// Sources:
//   accessors.cpp       go and h families, their list forms
//   accessors_map.cpp   pmo and pm families, their list forms
//   accessors_font.cpp  the default uicontrol font from the root's defaults
#pragma once

#include "include/tqpx_access.h"
#include "objects/gobject.h"
#include "objects/proprecord.h"

class OXClient;
class OXInterface;
struct UnitsFontDescription;

// The client every accessor passes to the typed primitives (the framework's
// internal client).
OXClient* goAccessClient();

// A list value in the width of a storage kind: an Int or Double value for an
// int or double kind (widened, or truncated with saturation), a Pointer value
// for a pointer kind. False when the kinds cannot meet (the entry is skipped).
bool goAccessValueInKind(const AccessValue& value, PropValueKind kind, int32_t* i, double* d, void** p);

// Applies a value of the record's own kind with the typed set primitive of that
// kind (through the framework when the record is published).
void goAccessSetRecord(const PropRecord* record, GObject* object, PropValueKind kind, int32_t i, double d,
                       void* p);

// The erase bracket of a list form with the object's interface held: begins
// the erase update; end() draws an erase-mode object that erased itself in
// place, unless the object was deleted meanwhile. Leaving the scope without
// end() (an error) only turns erase-now off again.
class goAccessListBracket {
public:
    explicit goAccessListBracket(GObject* object);
    ~goAccessListBracket();
    goAccessListBracket(const goAccessListBracket&) = delete;
    goAccessListBracket& operator=(const goAccessListBracket&) = delete;
    // Whether the object has been deleted since the bracket began.
    bool objectGone() const;
    void end();

private:
    GObject* object_;
    OXInterface* iface_;
    bool ended_ = false;
};

// The font of the root's defaults for uicontrols (DefaultUicontrolFontName,
// ...FontSize, ...FontUnits, ...FontWeight, ...FontAngle), each read with the
// go accessors; a value that does not resolve keeps the uicontrol factory font
// ("MS Sans Serif", 8 points, normal weight and angle).
void goDefaultUicontrolFont(UnitsFontDescription* font);
