// Services: the feature-switch registry. Switches keep registration order; a
// set goes through the switch's set hook before the value is stored (prepare,
// then commit), so a hook that raises leaves the old value in place.
#include <mutex>
#include <string>
#include <vector>

#include "platform/sv.h"
#include "platform/ut.h"

namespace {

// One registered switch. Entries live in a single vector guarded by featuresMutex and are looked
// up by name through find. Hooks are copied out under the lock and called after it is released, so
// a hook may call back into the registry or take its time.
struct Feature {
    std::string name;
    int value;
    svFeatureSetHook setHook;
    svFeatureQueryHook queryHook;
};

std::recursive_mutex featuresMutex;
std::vector<Feature> features;

// Call with featuresMutex held. The result points into the vector, so it must not be used once the
// lock is released or an entry is added or erased.
Feature* find(const char* name)
{
    if (!name)
        return nullptr;
    for (Feature& f : features) {
        if (utStrcmpi(f.name.c_str(), name) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace

void svRegisterFeature(const char* name, int defaultValue, svFeatureSetHook setHook,
                       svFeatureQueryHook queryHook)
{
    if (!name || !*name)
        return;
    std::lock_guard<std::recursive_mutex> lock(featuresMutex);
    // Replacing in place keeps the switch's position in the listing and avoids a second entry
    // whose name differs only in case; the new spelling is the one kept.
    if (Feature* f = find(name)) {
        *f = Feature{name, defaultValue, setHook, queryHook};
        return;
    }
    features.push_back(Feature{name, defaultValue, setHook, queryHook});
}

bool svIsFeatureRegistered(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(featuresMutex);
    return find(name) != nullptr;
}

bool svIsFeatureEnabled(const char* name)
{
    return svGetFeatureValue(name) != 0;
}

int svGetFeatureValue(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(featuresMutex);
    const Feature* f = find(name);
    return f ? f->value : 0;
}

bool svSetFeatureValue(const char* name, int value)
{
    svFeatureSetHook hook;
    {
        std::lock_guard<std::recursive_mutex> lock(featuresMutex);
        const Feature* f = find(name);
        if (!f)
            return false;
        // Only the hook is taken out of this block, since f may dangle once the lock is released.
        hook = f->setHook;
    }
    if (hook)
        hook(value);   // may raise: nothing stored then
    std::lock_guard<std::recursive_mutex> lock(featuresMutex);
    if (Feature* f = find(name))   // the hook may have unregistered it
        f->value = value;
    // Also true when the second lookup found nothing, because the name was known when the call
    // began.
    return true;
}

nxArray* svQueryFeature(const char* name, int argument)
{
    svFeatureQueryHook hook;
    int value;
    {
        std::lock_guard<std::recursive_mutex> lock(featuresMutex);
        const Feature* f = find(name);
        if (!f)
            return nullptr;
        hook = f->queryHook;
        // Hook and value are read under one lock, so they belong to the same registration.
        value = f->value;
    }
    if (!hook)
        return nxCreateDoubleScalar(value);
    nxArray* out = nullptr;
    hook(argument, &out);
    // A hook that supplies no array gives an empty 0-by-0 one, so its silence is not mistaken for
    // an unknown switch.
    return out ? out : nxCreateDoubleMatrix(0, 0);
}

size_t svGetFeatureCount()
{
    std::lock_guard<std::recursive_mutex> lock(featuresMutex);
    return features.size();
}

const char* svGetFeatureName(size_t index)
{
    std::lock_guard<std::recursive_mutex> lock(featuresMutex);
    // The text belongs to the registry; copy it if it must outlast a change of the registry.
    return index < features.size() ? features[index].name.c_str() : nullptr;
}

void svUnregisterFeature(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(featuresMutex);
    for (auto it = features.begin(); it != features.end(); ++it) {
        if (utStrcmpi(it->name.c_str(), name ? name : "") == 0) {
            // Erasing invalidates the iterator, so the loop must end here; names are unique, so no
            // second match is missed.
            features.erase(it);
            return;
        }
    }
}

void svUnregisterAllFeatures()
{
    std::lock_guard<std::recursive_mutex> lock(featuresMutex);
    features.clear();
}
