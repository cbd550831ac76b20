// Helpers shared by the host-function files: argument checks and conversions.
#pragma once

#include <string>
#include <vector>

#include "host/interp.h"
#include "host/values.h"

namespace numora {

// Size arguments as zeros/ones take them: (n), (m, n, ...), ([m n ...]); a
// trailing class name is returned in *className (when given).
Dims sizeArguments(const std::vector<nxArray*>& args, size_t start, std::string* className);
// The class named by text ("double", "int8", ...); raises for an unknown name.
nxClassID classFromName(const std::string& name);
// Whether a is text (a char row) equal to s, case-insensitively.
bool isOption(const nxArray* a, const char* s);
// A 1-by-n double row of a dimension vector.
nxArray* dimsRow(const Dims& d);
// The first non-singleton dimension (0-based), 0 for scalars.
size_t firstNonSingleton(const Dims& d);
// Elements of a cell array of text (or one text) as strings; raises otherwise.
std::vector<std::string> textList(const nxArray* a, const char* what);
// A cell array of text (1-by-n, or the given shape).
nxArray* textCell(const std::vector<std::string>& items);
// Formats like C printf over the host's argument-recycling rule.
std::string formatText(const std::string& format, const std::vector<nxArray*>& args, size_t start);

}  // namespace numora
