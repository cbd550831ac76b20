// Services: the host's modes, sleeping and the file services of the saved-code
// writer.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sv.h"
#include "platform/ut.h"

namespace {

// Each mode is an independent atomic flag, so threads read and set them without a lock, but two
// modes read in a row are not one consistent snapshot.
std::atomic<bool> runtimeMode{false};
std::atomic<bool> standaloneMode{false};
std::atomic<bool> engineEvalMode{false};
std::atomic<int> displayOverride{-1};     // -1: follow the environment; 0 or 1

// Only the exact text "1" counts; an unset variable, "0" or "true" leaves figures on.
bool environmentSaysNoFigures()
{
    const char* v = std::getenv("TQPX_NO_FIGURES");
    return v && std::strcmp(v, "1") == 0;
}

} // namespace

bool svIsRuntimeMode() { return runtimeMode.load(); }
void svSetRuntimeMode(bool on) { runtimeMode.store(on); }
bool svIsStandaloneMode() { return standaloneMode.load(); }
void svSetStandaloneMode(bool on) { standaloneMode.store(on); }
bool svIsEngineEvalMode() { return engineEvalMode.load(); }
void svSetEngineEvalMode(bool on) { engineEvalMode.store(on); }

bool DisplayFigure()
{
    // Loaded once, so the test and the answer use the same value even if another thread resets the
    // override in between.
    int o = displayOverride.load();
    if (o >= 0)
        return o != 0;
    return !environmentSaysNoFigures();
}

void svSetDisplayFigure(bool on) { displayOverride.store(on ? 1 : 0); }
void svResetDisplayFigure() { displayOverride.store(-1); }

void svSleep(double seconds)
{
    // Written as a negated comparison because NaN compares false with everything and so returns
    // here too.
    if (!(seconds > 0) || std::isinf(seconds))
        return;
    if (seconds > 86400.0)
        seconds = 86400.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

char* ioAddFilenameExt(const char* name, const char* extension)
{
    const char* a = name ? name : "";
    const char* b = extension ? extension : "";
    size_t na = std::strlen(a);
    size_t nb = std::strlen(b);
    // Room for both texts and one NUL: "plot" and ".m" need 4 + 2 + 1 = 7 bytes.
    char* out = static_cast<char*>(utMallocWithCheck(na + nb + 1));
    std::memcpy(out, a, na);
    // The extra byte copies the extension's NUL, which ends the joined text.
    std::memcpy(out + na, b, nb + 1);
    return out;
}

FILE* ioFopenErrorChk(const char* name, const char* mode)
{
    FILE* f = (name && mode) ? std::fopen(name, mode) : nullptr;
    if (!f) {
        // errno is read before any other call can change it; a null argument never reached fopen,
        // so EINVAL stands in.
        int err = (name && mode) ? errno : EINVAL;
        nxWarningMsgTxt("Could not open file \"%s\" (%s).", name ? name : "", std::strerror(err));
    }
    return f;
}

const char* ioGetErrorMessageText(int number)
{
    switch (number) {
    case 1: return "Could not open the file.";
    case 2: return "An error occurred while writing the file.";
    case 3: return "An error occurred while reading the file.";
    default: return "File input or output failed.";
    }
}

void ioErrorMsg(int number)
{
    // Passed through "%s" so that the message is never read as a format string.
    nxErrMsgTxt("%s", ioGetErrorMessageText(number));
}
