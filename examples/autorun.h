// What the example programs share: the unattended "auto[name]" mode run on
// the sheets name.unt, name.cmp and name.was of a work folder, without any
// window, as `tarven "auto[name]"` runs it.
#pragma once

#include "app/batch/automodes.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace tarven::examples {

struct AutoRun {
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    std::unique_ptr<Session> s;
    int status = 1; // the mode's status; 1 also when start-up failed

    // `program` names the caller in its progress lines (standard error).
    // The folders end in "/".
    AutoRun(const char* program, const std::string& data, const std::string& work, const std::string& name) {
        {
            // The folder file of the run: the data folder and the work folder.
            std::ofstream dir(work + "DIRTVRN");
            dir << data << '\n' << work << '\n';
        }
        s = std::make_unique<Session>(headless.platform(errors));
        if (const auto failure = startup(s->databases, work, s->calc.curcompound, s->platform)) {
            std::fprintf(stderr, "%s: start-up failed: %s\n", program, failure->message.c_str());
            s.reset();
            return;
        }
        s->loadunittypes();
        s->commandline = "auto[" + name + "]";
        std::fprintf(stderr, "%s: running tarven \"%s\" in %s\n", program, s->commandline.c_str(), work.c_str());
        status = runbatchmode(*s, errors);
    }
};

} // namespace tarven::examples
