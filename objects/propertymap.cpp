// Property maps (objects/propertymap.h): construction, the two ways of adding
// properties, growth and the lookups.
//
// A name is resolved with the property engine's class lookup
// (goLookupClassProperty: case-insensitive unique abbreviation, a Mode
// companion losing a tie to its property). Growth never doubles: an array is
// reallocated to exactly the size asked for. Both adding functions set the
// counts to one more than the index and property number they add, also when
// that is smaller than before; lookups past a count answer -1.
#include "objects/propertymap.h"

#include <algorithm>
#include <cstring>

#include "objects/propengine.h"
#include "platform/ut.h"

namespace {

void fillUnmapped(int32_t* cells, int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i)
        cells[i] = -1;
}

// Reallocates one array to exactly `cells` cells when its capacity is short;
// the new cells are unmapped. False (array untouched) when memory runs out.
bool reserveCells(int32_t** array, int32_t* capacity, int32_t cells)
{
    if (cells <= *capacity)
        return true;
    auto* grown = static_cast<int32_t*>(utRealloc(*array, static_cast<size_t>(cells) * sizeof(int32_t)));
    if (!grown)
        return false;
    fillUnmapped(grown, *capacity, cells);
    *array = grown;
    *capacity = cells;
    return true;
}

// The class property number the name names, or -1 (no name, none or several).
int32_t lookup(const PropertyMap* map, const char* name)
{
    if (!name)
        return -1;
    int index = -1;
    if (goLookupClassProperty(map->classNumber, name, &index) != goLOOKUP_FOUND || index < 0)
        return -1;
    return index;
}

// The largest client index that can still be counted (index + 1 must fit).
constexpr int32_t kMaxClientIndex = INT32_MAX - 1;

} // namespace

PropertyMap* newPropertyMap(const char* className)
{
    const int classNumber = className ? utGetClassNum(className) : -1;
    if (classNumber < 0)
        return nullptr;
    auto* map = static_cast<PropertyMap*>(utCalloc(1, sizeof(PropertyMap)));
    if (!map)
        return nullptr;
    map->clientToProperty = static_cast<int32_t*>(utMalloc(kPropertyMapInitialCells * sizeof(int32_t)));
    map->propertyToClient = static_cast<int32_t*>(utMalloc(kPropertyMapInitialCells * sizeof(int32_t)));
    if (!map->clientToProperty || !map->propertyToClient) {
        utFree(map->clientToProperty);
        utFree(map->propertyToClient);
        utFree(map);
        return nullptr;
    }
    map->classNumber = classNumber;
    map->clientCapacity = kPropertyMapInitialCells;
    map->propertyCapacity = kPropertyMapInitialCells;
    fillUnmapped(map->clientToProperty, 0, kPropertyMapInitialCells);
    fillUnmapped(map->propertyToClient, 0, kPropertyMapInitialCells);
    return map;
}

bool growPropertyMap(PropertyMap* map, int32_t clientCells, int32_t propertyCells)
{
    if (!map || clientCells < 0 || propertyCells < 0)
        return false;
    if (!reserveCells(&map->clientToProperty, &map->clientCapacity, clientCells))
        return false;
    if (!reserveCells(&map->propertyToClient, &map->propertyCapacity, propertyCells))
        return false;
    fillUnmapped(map->clientToProperty, map->clientCount, clientCells);
    fillUnmapped(map->propertyToClient, map->propertyCount, propertyCells);
    return true;
}

void addPropertyToPropertyMap(PropertyMap* map, const char* name, int32_t clientIndex)
{
    if (!map || clientIndex < 0 || clientIndex > kMaxClientIndex)
        return;
    const int32_t property = lookup(map, name);
    if (property < 0)
        return;
    if (!growPropertyMap(map, clientIndex + 1, property + 1))
        return;
    map->clientCount = clientIndex + 1;
    map->propertyCount = property + 1;
    map->clientToProperty[clientIndex] = property;
    map->propertyToClient[property] = clientIndex;
}

void addPropertiesToPropertyMap(PropertyMap* map, int32_t n, const char* const* names,
                                const int32_t* clientIndices)
{
    if (!map || n < 0 || (n > 0 && (!names || !clientIndices)))
        return;
    // Pass 1: the sizes over the names that resolve.
    int32_t largestIndex = 0;
    int32_t largestProperty = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = clientIndices[i];
        if (index < 0 || index > kMaxClientIndex)
            continue;
        const int32_t property = lookup(map, names[i]);
        if (property < 0)
            continue;
        largestIndex = std::max(largestIndex, index);
        largestProperty = std::max(largestProperty, property);
    }
    if (!growPropertyMap(map, largestIndex + 1, largestProperty + 1))
        return;
    map->clientCount = largestIndex + 1;
    map->propertyCount = largestProperty + 1;
    // Pass 2: both directions of every name that resolves.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = clientIndices[i];
        if (index < 0 || index > kMaxClientIndex)
            continue;
        const int32_t property = lookup(map, names[i]);
        if (property < 0)
            continue;
        map->clientToProperty[index] = property;
        map->propertyToClient[property] = index;
    }
}

int32_t propertyMapToProperty(const PropertyMap* map, int32_t index)
{
    if (!map || index < 0 || index >= map->clientCount)
        return -1;
    return map->clientToProperty[index];
}

int32_t propertyMapToIndex(const PropertyMap* map, int32_t property)
{
    if (!map || property < 0 || property >= map->propertyCount)
        return -1;
    return map->propertyToClient[property];
}

int32_t propertyMapCount(const PropertyMap* map) { return map ? map->clientCount : 0; }
int32_t propertyMapClass(const PropertyMap* map) { return map ? map->classNumber : -1; }

bool propertyMapIsValid(const PropertyMap* map)
{
    if (!map || map->classNumber < 0 || !map->clientToProperty || !map->propertyToClient)
        return false;
    if (map->clientCount < 0 || map->clientCount > map->clientCapacity)
        return false;
    if (map->propertyCount < 0 || map->propertyCount > map->propertyCapacity)
        return false;
    return true;
}
