// Helpers shared by the framework's source files: event firing over an
// interface and its class chain, and case-insensitive name comparison.
#pragma once

#include "platform/ox.h"

namespace ox_detail {

// Sends an event about iface to its own listeners, then to the listeners of its
// class and each super class. The interface is held across the dispatch. Nothing
// is sent about a destroyed interface.
void fire(OXInterface* iface, OXEvent& event);

// Case-insensitive equality of two names (ASCII letters folded).
bool sameName(const char* a, const char* b);

// Whether a is b or one of b's descendants.
bool isSelfOrDescendant(OXInterface* a, OXInterface* b);

}  // namespace ox_detail

#include <vector>
// A new enumeration over a snapshot of pointers.
Enumeration* oxMakeSnapshotEnumeration(std::vector<void*> items);
