// Runs a command line through the shell and keeps its exit status and its
// standard output and standard error together.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tarven::testing {

struct ProgramRun {
    int status = -1;
    std::string output; // standard output and standard error
};

inline ProgramRun runprogram(const std::string& command) {
    ProgramRun r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int w = ::pclose(p);
    r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return r;
}

} // namespace tarven::testing
