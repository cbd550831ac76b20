// numora: the stand-in host program. Runs a host-language file
// ("numora demo.n"), a string ("numora -e 'code'"), or commands read from
// standard input; starts the graphics library (pxInitialize registers its
// built-ins) and closes its windows and shuts it down at exit.
//
// Exit status: 0 when everything ran; 1 when a file or string stopped at an
// error (the message is on standard error); the status given to exit().
// Options: -e CODE (may repeat), -p DIR (adds DIR to the search path), --.
//
// Ctrl-C (SIGINT) raises the host interrupt: the running code stops with the
// interrupt error at its next check (a statement, a loop turn, a wait), so a
// script or -e code ends with that message and status 1, while at the command
// line the next command runs as usual (an interrupt that arrives between
// commands is dropped). A second SIGINT within a second of the first ends the
// process at once, as SIGINT does by default.
// The search path also holds NUMORA_PATH (colon-separated) and the library's
// share/ directory.
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/interp.h"
#include "host/numora_savecode.h"
#include "host/parser.h"
#include "include/tqpx_startup.h"
#if NUMORA_HAVE_UT
#include "platform/ut.h"
#endif

namespace {

// ---- Ctrl-C ------------------------------------------------------------------------------------

#if NUMORA_HAVE_UT

std::atomic<long long> lastInterruptNs{-1};   // CLOCK_MONOTONIC of the last SIGINT, -1: none
static_assert(std::atomic<long long>::is_always_lock_free, "used from a signal handler");

// Async-signal-safe: an atomic exchange, clock_gettime, and for the second
// press write, signal, pthread_sigmask and raise.
void onInterruptSignal(int) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long long now = static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    const long long last = lastInterruptNs.exchange(now);
    if (last >= 0 && now - last < 1000000000LL) {
        static const char text[] = "\nnumora: interrupted twice, stopping.\n";
        ssize_t ignored = ::write(2, text, sizeof text - 1);
        (void)ignored;
        // End as an unhandled SIGINT does (the signal is blocked while its handler runs).
        ::signal(SIGINT, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        ::raise(SIGINT);
        ::_exit(130);
    }
    utRaiseInterrupt();
}

void installInterruptSignal() {
    struct sigaction sa {};
    sa.sa_handler = onInterruptSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;   // reads of standard input go on after Ctrl-C
    ::sigaction(SIGINT, &sa, nullptr);
}

void dropPendingInterrupt() { utClearInterrupt(); }
#else
void installInterruptSignal() {}
void dropPendingInterrupt() {}
#endif

// ---- the program ---------------------------------------------------------------------------------

bool isDirectory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string directoryOf(const std::string& p) {
    size_t s = p.find_last_of('/');
    if (s == std::string::npos) return ".";
    return s == 0 ? "/" : p.substr(0, s);
}

std::string executableDirectory() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = '\0';
    return directoryOf(buf);
}

void setUpPath(numora::Interpreter& in, const std::vector<std::string>& extra) {
    for (const std::string& d : extra) in.path.push_back(d);
    if (const char* env = std::getenv("NUMORA_PATH")) {
        std::string s = env;
        size_t i = 0;
        while (i <= s.size()) {
            size_t k = s.find(':', i);
            if (k == std::string::npos) k = s.size();
            if (k > i) in.path.push_back(s.substr(i, k - i));
            i = k + 1;
        }
    }
    std::string exe = executableDirectory();
    if (!exe.empty() && isDirectory(exe + "/../share")) in.path.push_back(exe + "/../share");
#ifdef NUMORA_SOURCE_SHARE_DIR
    if (isDirectory(NUMORA_SOURCE_SHARE_DIR)) in.path.push_back(NUMORA_SOURCE_SHARE_DIR);
#endif
}

// Reads commands from standard input; a construct left open asks for more lines.
int interactive(numora::Interpreter& in) {
    bool tty = ::isatty(0);
    std::string pending, line;
    for (;;) {
        if (in.exitPending()) return in.exitStatus();
        if (tty) {
            std::fputs(pending.empty() ? ">> " : "   ", stdout);
            std::fflush(stdout);
        }
        if (!std::getline(std::cin, line)) break;
        pending += line;
        pending += '\n';
        try {
            numora::parseProgram(pending, "");
        } catch (const nxError& e) {
            if (numora::isIncompleteInputError(e.message())) continue;
        }
        std::string code;
        code.swap(pending);
        dropPendingInterrupt();   // a Ctrl-C while waiting for input is not this command's
        in.runTextReporting(code);
    }
    if (!pending.empty()) in.runTextReporting(pending);
    return 0;
}

void usage() {
    std::fputs("usage: numora [-p DIR]... [FILE.n | -e CODE... | -]\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> code, extraPath;
    std::string file;
    bool stdinMode = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-e" && i + 1 < argc) {
            code.push_back(argv[++i]);
        } else if (a == "-p" && i + 1 < argc) {
            extraPath.push_back(argv[++i]);
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (a == "-") {
            stdinMode = true;
        } else if (a == "--" && i + 1 < argc) {
            file = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else if (file.empty()) {
            file = a;
        } else {
            usage();
            return 2;
        }
    }

    int status = 0;
    installInterruptSignal();
    {
        numora::Interpreter in;
        in.installHooks();
        setUpPath(in, extraPath);
        if (!file.empty()) in.path.insert(in.path.begin(), directoryOf(file));
        try {
            pxInitialize();
            numora::registerSaveAsCode();
        } catch (const nxError& e) {
            in.err("Error: " + std::string(e.message()) + "\n");
            return 1;
        }
        try {
            if (!code.empty()) {
                for (const std::string& c : code)
                    if (!in.runTextReporting(c)) {
                        status = 1;
                        break;
                    }
            } else if (!file.empty()) {
                status = in.runFileReporting(file) ? 0 : 1;
            } else {
                (void)stdinMode;
                status = interactive(in);
            }
            if (in.exitPending()) status = in.exitStatus();
        } catch (const numora::ExitRequest& x) {
            status = x.status;
        }
        // Variables may hold library objects: release them before the library goes.
        // Callbacks of the close-all walk may ask for an exit: its status stands,
        // and the library is shut down all the same.
        auto shutDownStep = [&](auto step) {
            try {
                nxCallContext ctx;
                step();
            } catch (const nxError& e) {
                in.err("Error: " + std::string(e.message()) + "\n");
                if (status == 0) status = 1;
            } catch (const numora::ExitRequest& x) {
                in.deferExit(x.status);
            }
            if (in.exitPending()) status = in.exitStatus();
        };
        shutDownStep([&] {
            in.clearAllVariables();
            pxCloseAllWindows();
        });
        shutDownStep([] { pxTerminate(); });
    }
    return status;
}
