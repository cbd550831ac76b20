// A hold on an object across code that may delete it (user callbacks, window
// events): the object's framework interface is kept referenced, so that after
// the call the object's end is seen from the interface's state without
// touching freed memory. Every "callback, then use the object" step asks
// object() again instead of keeping the pointer it had before the callback.
#pragma once

#include "include/tqpx_framework.h"
#include "objects/bridge/pxbridge.h"
#include "objects/gobject.h"
#include "platform/ox.h"

class ObjectHold {
public:
    explicit ObjectHold(GObject* object) : fObject(object), fInterface(object ? object->oxi : nullptr)
    {
        oxiGetReference(fInterface);
    }
    ~ObjectHold() { oxiReleaseReference(fInterface); }
    ObjectHold(const ObjectHold&) = delete;
    ObjectHold& operator=(const ObjectHold&) = delete;

    // The object while it exists; null once it was deleted (or when there was
    // none, or it has no framework interface to follow).
    GObject* object() const
    {
        if (!fInterface || oxiIsDestroyed(fInterface))
            return nullptr;
        return oxiGetObject(fInterface) == fObject ? fObject : nullptr;
    }

    // Deletes the object if it still exists, swallowing an error of that
    // deletion: clean-up while another error is on its way out, which is the
    // one reported.
    void deleteQuietly() const
    {
        if (GObject* still = object()) {
            try {
                oxdDeleteObject(still);
            } catch (...) {
                // The first error is the one reported.
            }
        }
    }

private:
    GObject* fObject;
    OXInterface* fInterface;   // held
};
