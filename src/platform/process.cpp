/*
 * Starts a program with fork and execve and follows it with waitpid. start() prepares arguments,
 * environment and output path in the parent, then learns over a pipe how the child fared: end of
 * file means that the program runs, a ChildFailure record that it could not be started. running()
 * and stopgroup() share pid_, ended_ and status_ with it; ended_ turns true once the process is
 * reaped, and start() refuses to begin another before that.
 */
#include "platform/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tarven::platform {

namespace {

// What the child reports through the status pipe before it gives up.
struct ChildFailure {
    int step = 0; // 1 working folder, 2 program, 3 output file
    int error = 0;
};

std::string describe(const ChildFailure& f, const ProcessStart& r) {
    const std::string why = std::strerror(f.error);
    switch (f.step) {
    case 1: return "the folder " + r.workingFolder + " cannot be made the current folder (" + why + ")";
    case 3: return "the output file " + r.outputFile + " cannot be opened (" + why + ")";
    default: return "the program " + r.program + " cannot be started (" + why + ")";
    }
}

// An entry without "=" is its own name, since find() then gives npos and substr() takes the whole
// string.
std::string nameof(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// An exit with 3 gives 3; an end by SIGKILL (signal 9) gives 128 + 9 = 137.
int decode(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

} // namespace

ChildProcess::~ChildProcess() {
    if (!ended_) stopgroup();
}

bool ChildProcess::start(const ProcessStart& r, std::string* error) {
    if (!ended_) {
        if (error) *error = "a process is still running";
        return false;
    }
    // Everything the child needs is built before the fork: after it the
    // child calls only what is safe between fork and exec.
    std::vector<std::string> args{r.program};
    args.insert(args.end(), r.arguments.begin(), r.arguments.end());
    // The pointers lead into the strings of args, so args must not change from here on. execve
    // finds the end of the list by the null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        // An inherited entry gives way to the caller's entry of the same name, so the child does
        // not see both values.
        for (const auto& o : r.environment)
            if (nameof(o) == nameof(entry)) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), r.environment.begin(), r.environment.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = r.outputFile.empty() ? std::string("/dev/null") : r.outputFile;

    int pipefd[2];
    // Close-on-exec makes a successful execve close the child's write end, which ends the parent's
    // read with 0 bytes.
    if (pipe2(pipefd, O_CLOEXEC) != 0) {
        if (error) *error = std::string("no pipe for the start (") + std::strerror(errno) + ")";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        // errno is saved first because close() may overwrite it.
        const int e = errno;
        close(pipefd[0]);
        close(pipefd[1]);
        if (error) *error = std::string("the process cannot be created (") + std::strerror(e) + ")";
        return false;
    }
    if (pid == 0) {
        close(pipefd[0]);
        ChildFailure f;
        setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY);
        if (in >= 0) dup2(in, 0);
        // The output file is opened before chdir, so a relative name counts from the parent's
        // current folder, while a relative program path counts from workingFolder.
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0) {
            f = {3, errno};
        } else {
            dup2(o, 1);
            dup2(o, 2);
            if (chdir(r.workingFolder.c_str()) != 0) {
                f = {1, errno};
            } else {
                execve(argv[0], argv.data(), envp.data());
                f = {2, errno};
            }
        }
        (void)!write(pipefd[1], &f, sizeof f);
        // _exit skips the exit handlers and stream buffers that the child copied from the parent.
        _exit(127);
    }
    // Either side may set the group first; both set the same one.
    setpgid(pid, pid);
    // With the parent's own write end still open, the read below would never reach end of file.
    close(pipefd[1]);
    ChildFailure f;
    ssize_t n;
    do {
        n = read(pipefd[0], &f, sizeof f);
    } while (n < 0 && errno == EINTR);
    close(pipefd[0]);
    pid_ = pid;
    ended_ = false;
    status_ = -1;
    if (n == static_cast<ssize_t>(sizeof f)) {
        // The exec did not happen: the child has ended or is about to.
        int raw = 0;
        waitpid(pid, &raw, 0);
        ended_ = true;
        status_ = decode(raw);
        if (error) *error = describe(f, r);
        return false;
    }
    return true;
}

bool ChildProcess::running() {
    if (ended_) return false;
    int raw = 0;
    const pid_t w = waitpid(pid_, &raw, WNOHANG);
    // ECHILD means that there is no such child left to wait for; its status is then unknown and
    // stays -1.
    if (w == pid_ || (w < 0 && errno == ECHILD)) {
        ended_ = true;
        status_ = w == pid_ ? decode(raw) : -1;
        return false;
    }
    return true;
}

void ChildProcess::stopgroup() {
    // Without this check kill(-0, ...) would signal this program's own group.
    if (pid_ == 0) return;
    if (!ended_) {
        kill(-pid_, SIGTERM);
        using namespace std::chrono;
        // Polls for up to a second in steps of 10 ms; running() reaps the process and sets ended_
        // as soon as it stops.
        const auto until = steady_clock::now() + milliseconds(1000);
        while (running() && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(10));
        if (!ended_) {
            kill(-pid_, SIGKILL);
            int raw = 0;
            if (waitpid(pid_, &raw, 0) == pid_) status_ = decode(raw);
            ended_ = true;
        }
    }
    // Whatever the group's leader left behind goes with it.
    kill(-pid_, SIGKILL);
}

} // namespace tarven::platform
