// Listener records: the eight kinds of listener other libraries (and the
// figure's deferred update) attach to listener lists, their constructors and
// dispatchers, the access listener's method tables, and the event-data records
// of the input and action listeners.
//
// Every record begins with its Listener header (see objects/listener_list.h).
// Functions in a record may be null; a null function is skipped. What each
// dispatcher calls, by event kind:
//   ChildListener, DestructionListener  0: first, 1: second        fcn(a, b)
//   UpdateListener                       every kind: the function   fcn(a, b)
//   PointerListener, KeyListener         0, 1, 2: first to third    fcn(a, b, data)
//   WindowListener                       0..3: first to fourth      fcn(a, b, data)
//   ActionListener                       every kind: the function   fcn(a, b, data)
//   AccessListener                       0 pre-set, 1 post-set, 2 pre-get, 3 post-get,
//                                        by the accessed property   method(handle, data)
// Any other kind calls nothing. The simple dispatchers answer 0.
//
// Records are allocated with the utilities allocator; constructors answer null
// when memory runs out. Nothing here raises a host error.
#pragma once

#include <cstdint>

#include "objects/listener_list.h"

struct PropertyMap;   // objects' property maps (client index <-> class property number)

typedef void (*ListenerEventFcn)(double a, double b);
typedef void (*ListenerDataFcn)(double a, double b, void* data);

// The event record an access listener is fired with: on entry the class
// property number being accessed; during each method call the listener's own
// client index of it; back to the property number when the dispatch returns.
// The firer may extend it (this member first).
struct AccessListenerData {
    int32_t property;
    void* value;          // the firer's; untouched here
};
// Only a pre-set method's result counts: 1 stops the dispatch (the set is
// vetoed), anything else lets it go on.
typedef int (*AccessListenerMethod)(double handle, AccessListenerData* data);

enum : int {
    kAccessPreSet = 0,
    kAccessPostSet = 1,
    kAccessPreGet = 2,
    kAccessPostGet = 3,
};

struct ChildListener {
    Listener header;
    ListenerEventFcn first;     // kind 0
    ListenerEventFcn second;    // kind 1
};

struct DestructionListener {
    Listener header;
    ListenerEventFcn first;     // kind 0
    ListenerEventFcn second;    // kind 1
};

struct UpdateListener {
    Listener header;
    ListenerEventFcn function;  // every kind
};

struct AccessListener {
    Listener header;
    int32_t classNumber;        // the property map's class
    int32_t count;              // n: client indices of the map when made, >= 0
    const PropertyMap* map;     // borrowed; maps live for the process
    AccessListenerMethod* preSet;    // n entries each, null = none
    AccessListenerMethod* postSet;
    AccessListenerMethod* preGet;
    AccessListenerMethod* postGet;
};

struct PointerListener {
    Listener header;
    ListenerDataFcn functions[3];   // kinds 0, 1, 2
};

struct WindowListener {
    Listener header;
    ListenerDataFcn functions[4];   // kinds 0..3; the fourth set with setWindowListenerFourth
};

struct KeyListener {
    Listener header;
    ListenerDataFcn functions[3];   // kinds 0, 1, 2
};

struct ActionListener {
    Listener header;
    ListenerDataFcn function;       // every kind
};

// ---- constructors and destructors -------------------------------------------------

ChildListener* newChildListener(ListenerEventFcn first, ListenerEventFcn second);
DestructionListener* newDestructionListener(ListenerEventFcn first, ListenerEventFcn second);
UpdateListener* newUpdateListener(ListenerEventFcn function);
PointerListener* newPointerListener(ListenerDataFcn first, ListenerDataFcn second,
                                    ListenerDataFcn third);
WindowListener* newWindowListener(ListenerDataFcn first, ListenerDataFcn second,
                                  ListenerDataFcn third);
KeyListener* newKeyListener(ListenerDataFcn first, ListenerDataFcn second, ListenerDataFcn third);
ActionListener* newActionListener(ListenerDataFcn function);
// Null when the map is null, its class number is negative, or memory runs out
// (everything allocated so far is freed). The four method arrays start empty.
AccessListener* newAccessListener(const PropertyMap* map);

// The window listener's fourth function (kind 3), which its constructor leaves
// empty. 0, or 2 for a null listener.
int setWindowListenerFourth(WindowListener* listener, ListenerDataFcn fourth);

// Free the record (null allowed). A listener must be removed from its lists
// before it is freed.
void deleteChildListener(ChildListener* listener);
void deletePointerListener(PointerListener* listener);
void deleteWindowListener(WindowListener* listener);
void deleteActionListener(ActionListener* listener);
void deleteDestructionListener(DestructionListener* listener);
void deleteKeyListener(KeyListener* listener);
void deleteUpdateListener(UpdateListener* listener);
void deleteAccessListener(AccessListener* listener);   // also its four arrays

// ---- access listener methods ---------------------------------------------------------
// 0 set; 2 null listener; 3 an index outside 0 .. n - 1 (nothing changed).
int setPreSetListenerMethod(AccessListener* listener, AccessListenerMethod method, int32_t index);
int setPostSetListenerMethod(AccessListener* listener, AccessListenerMethod method, int32_t index);
int setPreGetListenerMethod(AccessListener* listener, AccessListenerMethod method, int32_t index);
int setPostGetListenerMethod(AccessListener* listener, AccessListenerMethod method, int32_t index);
// The method at every listed index: 0; 2 null listener; 3 when any index was
// out of range (or indices is null with count > 0); the valid ones are set.
int setPreSetListenerMethods(AccessListener* listener, AccessListenerMethod method, int32_t count,
                             const int32_t* indices);
int setPostSetListenerMethods(AccessListener* listener, AccessListenerMethod method, int32_t count,
                              const int32_t* indices);
int setPreGetListenerMethods(AccessListener* listener, AccessListenerMethod method, int32_t count,
                             const int32_t* indices);
int setPostGetListenerMethods(AccessListener* listener, AccessListenerMethod method, int32_t count,
                              const int32_t* indices);

// ---- dispatchers and lists -------------------------------------------------------------

int dispatchChildListeners(ListenerList* list, double a, double b, int kind, void* data);
int dispatchDestructionListeners(ListenerList* list, double a, double b, int kind, void* data);
int dispatchUpdateListeners(ListenerList* list, double a, double b, int kind, void* data);
int dispatchPointerListeners(ListenerList* list, double a, double b, int kind, void* data);
int dispatchWindowListeners(ListenerList* list, double a, double b, int kind, void* data);
int dispatchKeyListeners(ListenerList* list, double a, double b, int kind, void* data);
int dispatchActionListeners(ListenerList* list, double a, double b, int kind, void* data);
// a: the object's handle; b unused; data: an AccessListenerData (null: nothing
// is called). Walks the listeners while the handle still resolves to the object
// it named at the start (a listener may delete it). Answers 1 when a pre-set
// method answered 1 (later listeners do not hear that event), else 0.
int dispatchAccessListeners(ListenerList* list, double a, double b, int kind, void* data);

// newListenerList with the kind's dispatcher; null when memory runs out.
ListenerList* newPointerListenerList();
ListenerList* newWindowListenerList();
ListenerList* newKeyListenerList();
ListenerList* newActionListenerList();
ListenerList* newUpdateListenerList();

// ---- event data ---------------------------------------------------------------------------
// Zero-filled records of 32-bit fields whose meaning the firing library gives.
// Each is a class of the utilities class registry under its own name, with its
// constructor as the creator and "InputListenerData" or "ActionData" as the
// parent, registered at its first creation. Free them with utFree.

struct PointerListenerData { int32_t fields[6]; };         // parent "InputListenerData"
struct GeometryListenerData { int32_t fields[3]; };        // parent "InputListenerData"
struct ExposeListenerData { int32_t fields[2]; };          // parent "InputListenerData"
struct ToggleButtonListenerData { int32_t fields[10]; };   // parent "ActionData"
struct TextListenerData { int32_t fields[10]; };           // parent "ActionData"
struct ListBoxListenerData { int32_t fields[12]; };        // parent "ActionData"
struct SliderListenerData { int32_t fields[12]; };         // parent "ActionData"

PointerListenerData* newPointerListenerData();
GeometryListenerData* newGeometryListenerData();
ExposeListenerData* newExposeListenerData();
ToggleButtonListenerData* newToggleButtonListenerData();
TextListenerData* newTextListenerData();
ListBoxListenerData* newListBoxListenerData();
SliderListenerData* newSliderListenerData();
// A new record holding a copy of the six fields; null for null or out of memory.
PointerListenerData* CopyPointerListenerData(const PointerListenerData* source);
