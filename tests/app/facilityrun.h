// An example facility of examples/ run end to end through the "auto[" name
// "]" mode, without any window, in a scratch work folder.
#pragma once

#include "support/tabtext.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

#include "app/batch/automodes.h"
#include "app/batch/sweep.h"
#include "engine/driver.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/projectcommands.h"
#include "session/session.h"
#include "session/startup.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tarven::testing {

struct FacilityRun {
    TempDir d;
    std::string work = d.folder("work");
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    std::unique_ptr<Session> s;
    int status = -1;

    // An empty name starts the program on an empty project and runs nothing
    // (until rerun is given a command line). The sheets come from the
    // example of that name, or from `folder` (its path with a closing slash)
    // when one is given.
    explicit FacilityRun(const std::string& name, const std::string& folder = {}) : name_(name) {
        if (!name.empty())
            for (const char* ext : {".unt", ".cmp", ".was"})
                std::filesystem::copy_file(
                    (folder.empty() ? std::string(TARVEN_EXAMPLES_DIR) + name + "/" : folder) + name + ext,
                    work + name + ext);
        d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
        rerun();
    }
    // The parameter sweep "L$<set>|<list>" of two files of the work folder,
    // run on a session of its own, which then is `s`; its exit status (-1:
    // start-up failed).
    int sweep(const std::string& set, const std::string& list) {
        s = std::make_unique<Session>(headless.platform(errors));
        if (startup(s->databases, work, s->calc.curcompound, s->platform)) return -1;
        s->loadunittypes();
        s->commandline = "L$" + work + set + "|" + work + list;
        return runsweep(*s, errors);
    }
    // Another run in the same work folder on a session of its own, which
    // `prepare` may change before the mode runs; another command line than
    // the "auto[" name "]" one when `commandline` is given.
    void rerun(const std::function<void(Session&)>& prepare = {}, const std::string& commandline = {}) {
        status = -1;
        s = std::make_unique<Session>(headless.platform(errors));
        if (startup(s->databases, work, s->calc.curcompound, s->platform)) return;
        s->loadunittypes();
        if (name_.empty() && commandline.empty()) {
            status = 0;
            return;
        }
        s->commandline = commandline.empty() ? "auto[" + name_ + "]" : commandline;
        if (prepare) prepare(*s);
        status = runbatchmode(*s, errors);
    }
    std::string file(const std::string& name) const { return readFile(work + name); }

private:
    std::string name_;
};

// A plant laid in the window and saved (a project file set of a fixture
// folder under facilities/, `name`.wwd and the files beside it), loaded by
// name as a user loads it and calculated as Update does, on a program
// started on an empty project.
struct LaidPlant {
    FacilityRun run{""};
    Session& s = *run.s;
    LaidPlant(const std::string& folder, const std::string& name) {
        const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + folder + "/";
        for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
            std::filesystem::copy_file(from + name + ext, run.work + name + ext);
        s.project.loadname = run.work + name + ".wwd";
        s.project.loadbyname = 1;
        run.headless.messages.answers = {platform::Answer::Ok};
    }
    bool load() { return cmdload(s); }
    // Update with project compound `compound`.
    void update(int compound = 1) {
        Engine e = s.engine();
        s.calc.compoundindex = static_cast<std::int16_t>(compound);
        s.calc.curcompound = s.project.compounds[static_cast<std::size_t>(compound)];
        s.project.sumsvalid = 0;
        totalcalculate(e);
    }
};

} // namespace tarven::testing
