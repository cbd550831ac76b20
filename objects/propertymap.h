// Property maps: the record that translates a client's own numbering of the
// properties it uses (client indices) into the property numbers of one class
// (positions in the class's sorted ClassPropTable) and back. The exported
// constructors are in include/tqpx_access.h; the lookups here are the
// library's own (the pmo accessors and the access listeners).
//
// Invariants: 0 <= clientCount <= clientCapacity and 0 <= propertyCount <=
// propertyCapacity; every cell of either array that no entry has set holds -1.
// The counts are the valid lengths: a lookup at or beyond a count answers -1,
// whatever the cell holds. Maps are allocated with the utilities allocator and
// are kept for the process.
#pragma once

#include <cstdint>

#include "include/tqpx_access.h"

struct PropertyMap {
    int32_t classNumber;          // the utilities class registry's number, >= 0
    int32_t clientCount;          // valid length of clientToProperty
    int32_t clientCapacity;       // cells of clientToProperty (8 at first)
    int32_t propertyCount;        // valid length of propertyToClient
    int32_t propertyCapacity;     // cells of propertyToClient (8 at first)
    int32_t* clientToProperty;    // class property number of each client index, -1 unmapped
    int32_t* propertyToClient;    // client index of each class property number, -1 unmapped
};

inline constexpr int32_t kPropertyMapInitialCells = 8;

// The class property number of a client index; -1 when the index is negative
// or not below the number of client indices (or the map is null).
int32_t propertyMapToProperty(const PropertyMap* map, int32_t index);
// The client index of a class property number; -1 when the number is negative
// or not below the number of property numbers (or the map is null).
int32_t propertyMapToIndex(const PropertyMap* map, int32_t property);
int32_t propertyMapCount(const PropertyMap* map);   // number of client indices; 0 for null
int32_t propertyMapClass(const PropertyMap* map);   // class number; -1 for null

// Makes room for clientCells client cells and propertyCells property cells: an
// array whose capacity is short is reallocated to exactly the requested size
// (a failure answers false and leaves that array as it was); then every cell
// from the array's count up to the requested size is set to -1. Negative sizes
// answer false.
bool growPropertyMap(PropertyMap* map, int32_t clientCells, int32_t propertyCells);

// The map's invariants (used in asserts and tests).
bool propertyMapIsValid(const PropertyMap* map);
