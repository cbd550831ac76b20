// The host's data files through the data-file stand-in (see datafile.h).
#include "host/datafile.h"

#if NUMORA_HAVE_NMF
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/nmf.h"
#endif

namespace numora {

#if NUMORA_HAVE_NMF

namespace {

struct OpenFile {
    nmfFile* f;
    ~OpenFile() { nmfClose(f); }
};

// The file that saving to `path` replaces: a symbolic link is followed, so that
// the file it names is replaced and the link stays.
std::string replacedFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string r = real;
            std::free(real);
            return r;
        }
    }
    return path;
}

// A new, empty file beside `target` (same folder, so that a rename replaces the
// target in one step), removed when it goes out of scope unless committed.
struct TemporaryFile {
    std::string target, path;

    explicit TemporaryFile(const std::string& t) : target(t) {
        size_t slash = target.find_last_of('/');
        std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        static unsigned counter = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = dir + "." + base + ".tmp" + std::to_string(::getpid()) + "-" +
                                    std::to_string(++counter);
            int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                path = candidate;
                return;
            }
            if (errno != EEXIST) break;
        }
        nxErrMsgTxt("Unable to write file '%s': %s.", target.c_str(), std::strerror(errno));
    }
    ~TemporaryFile() {
        if (!path.empty()) ::unlink(path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Puts the complete file in the target's place, with the target's permissions
    // when it existed; `shown` is the name the user gave, for messages.
    void commit(const std::string& shown) {
        struct stat old;
        if (::stat(target.c_str(), &old) == 0) ::chmod(path.c_str(), old.st_mode & 07777);
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!synced || ::rename(path.c_str(), target.c_str()) != 0)
            nxErrMsgTxt("Unable to write file '%s': %s.", shown.c_str(), std::strerror(errno));
        path.clear();
    }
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
    // The old file stays as it was until the new one is complete: write a
    // temporary file in the same folder, then rename it over the old one.
    std::string target = replacedFile(path);
    TemporaryFile temp(target);
    nmfFile* f = nmfOpen(temp.path.c_str(), "w");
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
    temp.commit(path);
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
