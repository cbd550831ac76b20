// The host's data files (".nmf"): reading and writing named variables through
// the data-file stand-in (platform/nmf.h). Without it, both raise a host error.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/nx.h"

namespace numora {

// Every variable of the file, in file order: (name, temporary array).
std::vector<std::pair<std::string, nxArray*>> readDataFile(const std::string& path);
// Writes the variables, replacing the file only once all of them are written: a
// failed write leaves an existing file as it was.
void writeDataFile(const std::string& path, const std::vector<std::pair<std::string, const nxArray*>>& vars);

}  // namespace numora
