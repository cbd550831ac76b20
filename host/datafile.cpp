// The host's data files through the data-file stand-in (see datafile.h).
#include "host/datafile.h"

#if NUMORA_HAVE_NMF
#include "platform/nmf.h"
#endif

namespace numora {

#if NUMORA_HAVE_NMF

namespace {

struct OpenFile {
    nmfFile* f;
    ~OpenFile() { nmfClose(f); }
};

}  // namespace

std::vector<std::pair<std::string, nxArray*>> readDataFile(const std::string& path) {
    nmfFile* f = nmfOpen(path.c_str(), "r");
    if (!f) nxErrMsgTxt("Unable to read file '%s': %s", path.c_str(), nmfGetError(nullptr));
    OpenFile guard{f};
    std::vector<std::pair<std::string, nxArray*>> vars;
    while (nxArray* a = nmfGetNextArray(f)) vars.emplace_back(nxGetName(a), a);
    return vars;
}

void writeDataFile(const std::string& path, const std::vector<std::pair<std::string, const nxArray*>>& vars) {
    nmfFile* f = nmfOpen(path.c_str(), "w");
    if (!f) nxErrMsgTxt("Unable to write file '%s': %s", path.c_str(), nmfGetError(nullptr));
    {
        OpenFile guard{f};
        for (const auto& [name, value] : vars) {
            nxArray* copy = nxCreateSharedCopy(value);
            nxSetName(copy, name.c_str());
            int status = nmfPutArray(f, copy);
            nxDestroyArray(copy);
            if (status != 0)
                nxErrMsgTxt("Unable to write variable '%s' to file '%s': %s", name.c_str(), path.c_str(),
                            nmfGetError(f));
        }
        guard.f = nullptr;
        if (nmfClose(f) != 0) nxErrMsgTxt("Unable to write file '%s': the data could not be flushed.", path.c_str());
    }
}

#else

std::vector<std::pair<std::string, nxArray*>> readDataFile(const std::string& path) {
    nxErrMsgTxt("Unable to read file '%s': data files are not available in this build.", path.c_str());
}

void writeDataFile(const std::string& path, const std::vector<std::pair<std::string, const nxArray*>>&) {
    nxErrMsgTxt("Unable to write file '%s': data files are not available in this build.", path.c_str());
}

#endif

}  // namespace numora
