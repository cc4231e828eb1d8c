// Whether a process has ended: it has no entry any more, or only a zombie's
// (ended, waiting for its parent to collect it). Waits up to two seconds.
#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace tarven::testing {

inline bool processgone(int pid) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        const auto close = line.rfind(')');
        if (close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace tarven::testing
