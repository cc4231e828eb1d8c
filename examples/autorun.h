// What the example programs share: a session started without any window
// over a data folder and a work folder, and the unattended "auto[name]" mode
// run on the sheets name.unt, name.cmp and name.was of a work folder, as
// `tarven "auto[name]"` runs it.
#pragma once

#include "app/batch/automodes.h"
#include "engine/driver.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace tarven::examples {

// The folder as an absolute path ending in "/": a run that changes its
// folder (the sewer models run in the work folder) still finds it.
inline std::string folder(const std::string& f) {
    std::string full = std::filesystem::absolute(f).lexically_normal().string();
    if (full.empty() || full.back() != '/') full += '/';
    return full;
}

// A session over the data folder `data` with the work folder `work` (both
// ending in "/"), the folder file DIRTVRN written into the work folder and
// start-up run; none when start-up failed, which it says on standard error,
// naming `program`.
inline std::unique_ptr<Session> startsession(const char* program, const std::string& data, const std::string& work,
                                             platform::Platform platform) {
    {
        std::ofstream dir(work + "DIRTVRN");
        dir << data << '\n' << work << '\n';
    }
    auto s = std::make_unique<Session>(platform);
    if (const auto failure = startup(s->databases, work, s->calc.curcompound, s->platform)) {
        std::fprintf(stderr, "%s: start-up failed: %s\n", program, failure->message.c_str());
        return nullptr;
    }
    s->loadunittypes();
    return s;
}

struct AutoRun {
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    std::unique_ptr<Session> s;
    // The mode and what the caller calculates after it on the same project
    // are one action: a message the mode wrote to auto.err (and standard
    // error) is not written again when the caller calculates the compound
    // again.
    std::optional<UserAction> action;
    int status = 1; // the mode's status; 1 also when start-up failed
    bool took = false; // the mode took the sheets and calculated them

    // `program` names the caller in its progress lines (standard error).
    // The folders end in "/".
    AutoRun(const char* program, const std::string& data, const std::string& work, const std::string& name) {
        s = startsession(program, data, work, headless.platform(errors));
        if (!s) return;
        action.emplace(s->calc);
        s->commandline = "auto[" + name + "]";
        std::fprintf(stderr, "%s: running tarven \"%s\" in %s\n", program, s->commandline.c_str(), work.c_str());
        status = runbatchmode(*s, errors, nullptr, &took);
    }
};

} // namespace tarven::examples
