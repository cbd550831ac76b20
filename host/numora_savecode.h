// The host function that saves a figure as generated code, part of the numora
// program only (it calls the graphics library, which the interpreter library
// and its tests do without).
#pragma once

namespace numora {

// Registers saveascode(h) and saveascode(h, name): writes the tree of object h
// as the function file NAME.n (and NAME.nmf for values that need it); without
// a name the files are no_name.n and no_name.nmf.
void registerSaveAsCode();

}  // namespace numora
