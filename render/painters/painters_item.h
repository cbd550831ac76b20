// One sub-object in the painter's depth sort: the object it belongs to (an
// index into the sort's object array), its key (for patches and surfaces the
// largest device x of the sub-object) and its sub-object index. Each object's
// Transform fills its items.
#pragma once

#include <cstdint>

struct PaintersItem {
    int32_t object;
    double key;
    int32_t subobject;
};
