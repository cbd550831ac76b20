// Saving a tree of objects as generated code, and the short printed form of a
// property value.
//
// numo_gs_write writes NAME.n, a host-language function file whose call
// re-creates the object and its serializable descendants and answers the top
// object's new handle, and, when some value cannot be written as a literal,
// NAME.nmf beside it, a data file the generated code loads. Host text is
// written as UTF-8.
#pragma once

#include "platform/nx.h"

struct GObject;

// Writes the object's tree as generated code. The name (null: "no_name") is
// cleaned first: a trailing ".n" or ".N" goes and every other dot of its last
// path part becomes "_" ("my.fig.n" gives my_fig.n, my_fig.nmf and the
// function my_fig). When the code file cannot be opened the services warn
// and nothing is written. Host errors of the walk (a getter, a value the data
// file cannot hold, "Could not open <name>.nmf for writing") propagate, with
// both files closed.
void numo_gs_write(GObject* object, const char* name);

// Prints a property value in its short form through utPrintf, as listings
// show it: "[1 2 3]", the rows of a small char array, or "[ (64 by 3) double
// array]".
void gs_ioprint_mat(const nxArray* value);
