// The services library: the feature-switch registry, the host's modes (runtime,
// standalone, engine evaluation, whether figures are displayed), sleeping, and
// the file services the saved-code writer uses.
//
// Feature switches hold an int value (on when non-zero). Names are matched
// ignoring case. A set hook sees a new value before it is stored and refuses it
// by raising a host error (the value then stays as it was); a query hook
// supplies the value of a query as a host array.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/nx.h"

// ---- feature switches -------------------------------------------------------

typedef void (*svFeatureSetHook)(int value);
// Supplies the answer of a query into *value (a temporary host array).
// `argument` is the query's optional argument (0 when none).
typedef void (*svFeatureQueryHook)(int argument, nxArray** value);

// Registers (or re-registers, replacing hooks and value) one switch. The value
// starts at the default; registration order is kept for listing.
void svRegisterFeature(const char* name, int defaultValue, svFeatureSetHook setHook,
                       svFeatureQueryHook queryHook);
bool svIsFeatureRegistered(const char* name);
bool svIsFeatureEnabled(const char* name);          // false for an unknown switch
// The stored value (0 for an unknown switch).
int svGetFeatureValue(const char* name);
// Sets a switch: false for an unknown name; the set hook may raise (refusal).
bool svSetFeatureValue(const char* name, int value);
// The host's query: the query hook's array when the switch has one, else a
// 1-by-1 double of the value; null for an unknown switch.
nxArray* svQueryFeature(const char* name, int argument = 0);
size_t svGetFeatureCount();
const char* svGetFeatureName(size_t index);         // registration order; null past the end
void svUnregisterFeature(const char* name);
void svUnregisterAllFeatures();

// ---- host modes ---------------------------------------------------------------

bool svIsRuntimeMode();
void svSetRuntimeMode(bool on);
bool svIsStandaloneMode();
void svSetStandaloneMode(bool on);
bool svIsEngineEvalMode();
void svSetEngineEvalMode(bool on);

// Whether the host displays figures: true (also under the offscreen window
// platform) unless the environment variable TQPX_NO_FIGURES is "1" or the host
// or a test said otherwise with svSetDisplayFigure.
bool DisplayFigure();
void svSetDisplayFigure(bool on);
void svResetDisplayFigure();                        // back to the environment's answer

// ---- time and files -------------------------------------------------------------

// Sleeps; NaN, infinite or non-positive seconds return at once; at most one day.
void svSleep(double seconds);
// name + extension in a new block (free with utFree); null arguments count as "".
// Raises the host's error 18 when memory runs out.
char* ioAddFilenameExt(const char* name, const char* extension);
// Opens a file; on failure issues the host warning
// "Could not open file \"%s\" (%s)." with the name and the system's reason and
// returns null.
FILE* ioFopenErrorChk(const char* name, const char* mode);
// Raises the services' file error: 1 "Could not open the file.", 2 "An error
// occurred while writing the file.", 3 "An error occurred while reading the
// file.", any other "File input or output failed.".
[[noreturn]] void ioErrorMsg(int number);
const char* ioGetErrorMessageText(int number);
