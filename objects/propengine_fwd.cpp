// Interim stores into defaults lists (see objects/propengine_fwd.h): until the
// defaults module lands no object has a defaults list, so a store raises.
#include "objects/propengine_fwd.h"

#include "platform/nx.h"

[[noreturn]] static void noDefaults()
{
    nxErrMsgTxt("Default values are not available in this build.");
}

void goStoreIntDefault(const char*, int, DefaultsNode*) { noDefaults(); }
void goStoreDoubleDefault(const char*, double, DefaultsNode*) { noDefaults(); }
void goStorePointerDefault(const char*, void*, DefaultsNode*) { noDefaults(); }
