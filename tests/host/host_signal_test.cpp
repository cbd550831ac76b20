// Ctrl-C in numora: SIGINT sent to a running numora process ends the running
// code (a loop, a for, a waitfor) with the host's interrupt error; a script then
// exits with status 1, while commands read from standard input go on with the
// next one. The first SIGINT never kills the process; a second within a second does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char kInterrupted[] = "Operation terminated by user";
const auto kPatience = 30s;   // generous: the sanitized build starts slowly

// One numora child process with its standard streams on pipes.
class Numora {
public:
    explicit Numora(const std::vector<std::string>& args)
    {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
            return;
        std::vector<std::string> argv{TQPX_BINARY_DIR "/bin/numora"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargv;
        for (std::string& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
                close(fd);
            execv(cargv[0], cargv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        toChild_ = in[1];
        fromOut_ = out[0];
        fromErr_ = err[0];
    }
    ~Numora()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {toChild_, fromOut_, fromErr_})
            if (fd >= 0)
                close(fd);
    }
    Numora(const Numora&) = delete;
    Numora& operator=(const Numora&) = delete;

    bool started() const { return pid_ > 0; }

    void send(const std::string& line)
    {
        ssize_t n = write(toChild_, line.data(), line.size());
        ASSERT_EQ(n, static_cast<ssize_t>(line.size()));
    }
    void closeInput()
    {
        close(toChild_);
        toChild_ = -1;
    }
    void interrupt() { kill(pid_, SIGINT); }

    // Reads until `text` has appeared in the stream (stdout, or stderr when
    // fromError) or the patience runs out.
    bool waitFor(const std::string& text, bool fromError = false)
    {
        const auto end = Clock::now() + kPatience;
        while (Clock::now() < end) {
            if ((fromError ? err : out).find(text) != std::string::npos)
                return true;
            if (!pump(100))
                return (fromError ? err : out).find(text) != std::string::npos;
        }
        return false;
    }

    // Waits for the process to end, reading what it still writes; its wait
    // status, or -1 when it did not end in time.
    int finish()
    {
        const auto end = Clock::now() + kPatience;
        while (Clock::now() < end) {
            pump(50);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                while (pump(0)) {
                }
                return status;
            }
        }
        return -1;
    }

    std::string out, err;

private:
    // One poll of both output pipes; false when both are closed.
    bool pump(int timeoutMs)
    {
        pollfd fds[2] = {{fromOut_, POLLIN, 0}, {fromErr_, POLLIN, 0}};
        if (fromOut_ < 0 && fromErr_ < 0)
            return false;
        if (poll(fds, 2, timeoutMs) <= 0)
            return true;
        int* ends[2] = {&fromOut_, &fromErr_};
        std::string* into[2] = {&out, &err};
        for (int k = 0; k < 2; ++k) {
            if (*ends[k] < 0 || !(fds[k].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            ssize_t n = read(*ends[k], buffer, sizeof buffer);
            if (n > 0) {
                into[k]->append(buffer, static_cast<size_t>(n));
            } else {
                close(*ends[k]);
                *ends[k] = -1;
            }
        }
        return fromOut_ >= 0 || fromErr_ >= 0;
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int toChild_ = -1, fromOut_ = -1, fromErr_ = -1;
};

// What runs when the interrupt comes: each must be cut short by it.
const char* const kRunning[] = {
    "while true, end",
    "for k = 1:100000, for j = 1:100000, end, end",
    "k = 0; while true, k = k + 1; end",
    "f = figure('Visible', 'off'); waitfor(f)",
};

class InterruptRunning : public ::testing::TestWithParam<const char*> {};

TEST_P(InterruptRunning, EndsAScriptWithTheMessageAndStatusOne)
{
    TempDir dir;
    const std::string script = dir.file("spin.n");
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "disp('ready');\n%s\ndisp('not reached');\n", GetParam());
    fclose(f);
    Numora p({script});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.waitFor("ready")) << p.err;
    std::this_thread::sleep_for(200ms);
    p.interrupt();
    const int status = p.finish();
    ASSERT_NE(status, -1) << "numora did not end after the interrupt";
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the first SIGINT";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(p.err.find(kInterrupted), std::string::npos) << p.err;
    EXPECT_EQ(p.out.find("not reached"), std::string::npos);
}

TEST_P(InterruptRunning, AtTheCommandLineTheNextCommandRuns)
{
    Numora p({});
    ASSERT_TRUE(p.started());
    p.send(std::string("disp('ready'); ") + GetParam() + "\n");
    ASSERT_TRUE(p.waitFor("ready")) << p.err;
    std::this_thread::sleep_for(200ms);
    p.interrupt();
    ASSERT_TRUE(p.waitFor(kInterrupted, true)) << p.err;
    p.send("disp('next')\n");
    EXPECT_TRUE(p.waitFor("next")) << p.err;
    p.closeInput();
    const int status = p.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the first SIGINT";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Numora, InterruptRunning, ::testing::ValuesIn(kRunning),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A Ctrl-C while numora waits for a command is no error of the next command.
TEST(NumoraInterrupt, WhileWaitingForInputTheNextCommandStillRuns)
{
    Numora p({});
    ASSERT_TRUE(p.started());
    p.send("disp('ready')\n");
    ASSERT_TRUE(p.waitFor("ready")) << p.err;
    p.interrupt();
    std::this_thread::sleep_for(200ms);
    p.send("x = 1; disp('alive')\n");
    EXPECT_TRUE(p.waitFor("alive")) << p.err;
    p.closeInput();
    const int status = p.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(p.err.find(kInterrupted), std::string::npos) << p.err;
}

// Code that catches the interrupt and goes on cannot keep numora alive: a
// second Ctrl-C within a second ends the process.
TEST(NumoraInterrupt, ASecondInterruptWithinASecondEndsTheProcess)
{
    Numora p({"-e", "while true, try, disp('ready'); while true, end, catch, disp('caught'); end, end"});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.waitFor("ready")) << p.err;
    p.interrupt();
    ASSERT_TRUE(p.waitFor("caught")) << p.err;
    p.interrupt();
    const int status = p.finish();
    ASSERT_NE(status, -1) << "numora did not end after the second interrupt";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

// Presses more than a second apart are two separate interrupts.
TEST(NumoraInterrupt, InterruptsASecondApartAreEachAnError)
{
    Numora p({});
    ASSERT_TRUE(p.started());
    for (int round = 0; round < 2; ++round) {
        const std::string mark = "ready" + std::to_string(round);
        p.send("disp('" + mark + "'); while true, end\n");
        ASSERT_TRUE(p.waitFor(mark)) << p.err;
        if (round > 0)
            std::this_thread::sleep_for(1200ms);
        p.interrupt();
        ASSERT_TRUE(p.waitFor(std::string(kInterrupted) + "\n", true)) << p.err;
        if (round == 0) {
            ASSERT_TRUE(p.err.size() > 0);
            p.err.clear();
        }
    }
    p.send("disp('done')\n");
    EXPECT_TRUE(p.waitFor("done")) << p.err;
    p.closeInput();
    const int status = p.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
