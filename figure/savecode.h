// The saved-code writer's parts: the walk over the tree (savecode.cpp), the
// value literals and the data file (savecode_values.cpp), and the state of the
// save in progress that both share.
//
// A save is one call of numo_gs_write. Its state (depth, variable counter,
// data file and the two file names) is reset when a save starts and its files
// are closed whenever it ends, normally or by a host error; a save started
// while another runs keeps the outer one's state aside and gives it back.
#pragma once

#include <cstdio>
#include <string>

#include "include/tqpx_savecode.h"
#include "platform/nmf.h"
#include "platform/nx.h"

struct SaveCodeState {
    int depth = 0;               // of the object being written; the saved top object is 0
    int varCounter = 0;          // the next data-file variable's number; -1 once exhausted
    nmfFile* dataFile = nullptr; // opened at the first stored value
    std::string codeFileName;    // NAME.n
    std::string dataFileName;    // NAME.nmf
    char varName[32] = {};       // the last name gs_next_var_name gave
};

// The state of the save in progress (a save that is not running has a state
// too: writing a value that needs the data file then fails to open "").
SaveCodeState& gsSaveState();

// Writes the object's statement, runs its write callback and writes its
// children from the last to the first one level deeper; an object whose
// Serializable is off is left out with all its descendants.
void gs_write_object(GObject* object, FILE* file);

// One property/value pair: "'<name>'," and the value's literal, or the name
// of the data-file variable that holds it.
void gs_write_prop(FILE* file, const char* name, const nxArray* value);
// Writes the literal of a value and answers null, or stores the value in the
// data file, writes nothing and answers its variable name (valid until the
// next stored value).
const char* gs_write_value(FILE* file, const nxArray* value);
// Stores the array (null: an empty double) in the data file as the next
// variable and answers its name. "Maximum number of matrices added to saved
// Plotix N-file" once the counter is exhausted; "Could not open <data file>
// for writing"; the services' file error 2 when the data file refuses or
// fails to write it.
const char* gs_put_var(const nxArray* array);
// True when some finite element of the double array does not print with the
// format and read back (%lf) equal within the utilities' eps test.
bool gs_needs_var(const nxArray* array, const char* format);
// True when the char array holds a line feed or a carriage return.
bool gs_has_newline(const nxArray* array);
// "nmf<counter>" in the state's buffer.
const char* gs_next_var_name();

// Cleans a file name in place: from the end back to the last "/" or "\", a dot
// at which the rest is ".n" or ".N" ends the name, every other dot becomes "_".
void gs_fix_nfile_name(char* name);
// The part of the path after its last "/" or "\".
const char* gs_base_name(const char* path);
