// Starting a program as a separate process and waiting for its end without
// blocking: the program and its arguments go to the system as a list (no
// shell reads them), the process starts in a folder of the caller's choice,
// in a process group of its own with no terminal input, so that stopping it
// also stops every process it started.
#pragma once

#include <string>
#include <vector>

namespace tarven::platform {

struct ProcessStart {
    std::string program;                // a path; the search path is not consulted
    std::vector<std::string> arguments; // after the program name
    std::string workingFolder;          // the process's current folder
    // "NAME=value" entries set on top of this program's environment.
    std::vector<std::string> environment;
    // Where standard output and standard error go; empty: nowhere (/dev/null).
    std::string outputFile;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A process still running when its handle goes is stopped with its group.
    ~ChildProcess();

    // Starts the program; false with the reason in *error when the folder,
    // the program or the system refused (the process then never ran).
    bool start(const ProcessStart& request, std::string* error = nullptr);
    // True while the process has not ended; looks without waiting.
    bool running();
    // The exit status once ended (128 + signal number for a process ended
    // by a signal); -1 before.
    int exitstatus() const { return status_; }
    // Ends the process and every process of its group: a termination
    // request, then after a grace time a kill; waits for the process's end.
    void stopgroup();
    // The process id, which is also its group id; 0 when none was started.
    int pid() const { return pid_; }

private:
    int pid_ = 0;
    int status_ = -1;
    bool ended_ = true;
};

} // namespace tarven::platform
