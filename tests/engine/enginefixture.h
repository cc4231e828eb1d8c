// A small network built in code, with every object the calculation road
// works on, and helpers that fill the road's entries with recorders.
#pragma once

#include "core/project.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/calcwindow.h"
#include "engine/road.h"
#include "estimation/databases.h"
#include "platform/headless.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {

struct EngineWorld {
    platform::HeadlessPlatform headless;
    Project project;
    Databases databases;
    Report report;
    Calc calc{databases.unifac};
    RecordingCalcWindow window;
    Road road;
    std::vector<std::string> typenames;
    std::function<void(const std::string&)> batchlog;

    EngineWorld() {
        // The general settings are stored: the defaults loader leaves them.
        unitrec& general = project.unittemplates[generalSettingsTemplate];
        general.stat1 = 1;
        project.generalSettings().systemPasses() = 1;
        // Templates with their defaults stored as well.
        for (int t = 1; t <= 15; ++t) project.unittemplates[static_cast<std::size_t>(t)].stat1 = 1;
        project.compounds[1].number = 4;
        project.compounds[1].name = fixedText("benzene", 40);
        project.compounds[2].number = 7;
        project.compounds[2].name = fixedText("toluene", 40);
        calc.compoundindex = 1;
    }

    Engine engine() {
        return Engine{project, calc, databases, report, headless.platform(), window, road, typenames, batchlog};
    }

    // Unit n of a type, ending at `end` (its own number: an exit). Its
    // parameters count as specified, so the defaults leave them alone.
    unitrec& unit(int n, int type, int end) {
        unitrec& u = project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.endunit = static_cast<std::int16_t>(end);
        u.stat1 = 1;
        if (n > project.unitcount) project.unitcount = static_cast<std::int16_t>(n);
        return u;
    }
    resultrec& results(int n) { return calc.unitresults[static_cast<std::size_t>(n)]; }

    // Fills every entry of the step list with a recorder that writes its
    // name (and the unit of a unit step) into the window's log.
    void recordsteps() {
        auto& log = window.log;
        Steps& s = road.steps;
        auto named = [&log](const char* name) { return [&log, name](Engine&) { log.emplace_back(name); }; };
        auto unitnamed = [&log](const char* name) {
            return [&log, name](Engine&, std::int16_t& u) { log.push_back(std::string(name) + "(" + std::to_string(u) + ")"); };
        };
        s.wasteflows = named("wasteflows");
        s.waterflows = named("waterflows");
        s.oilflows = named("oilflows");
        s.nocflows = named("nocflows");
        s.calcductflow = named("calcductflow");
        s.socflows = named("socflows");
        s.solidsflows = named("solidsflows");
        s.dissolvedflows = named("dissolvedflows");
        s.depthflow = named("depthflow");
        s.ventflow = named("ventflow");
        s.gaslinks = named("gaslinks");
        s.resetnitrogen = named("resetnitrogen");
        s.unitflowprops = named("unitflowprops");
        s.streambalance = [&log](Engine&, std::int16_t& days, std::int16_t&) {
            log.push_back("streambalance(" + std::to_string(days) + ")");
        };
        s.wasteinflow = [&log](Engine&, std::int16_t& u, float&, std::int16_t&) {
            log.push_back("wasteinflow(" + std::to_string(u) + ")");
        };
        s.conduitrun = unitnamed("conduitrun");
        s.collectunitbalance = unitnamed("collectunitbalance");
        s.gasinflow = unitnamed("gasinflow");
        s.loadunitparms = unitnamed("loadunitparms");
        s.saveunitparms = unitnamed("saveunitparms");
    }

    // The log lines that name a step (not the window's own lines).
    std::vector<std::string> steplog() const {
        std::vector<std::string> out;
        for (const std::string& l : window.log)
            if (l.find(':') == std::string::npos && l != "show" && l != "hide" && l != "clear" && l != "display")
                out.push_back(l);
        return out;
    }
};

inline std::unique_ptr<EngineWorld> makeWorld() { return std::make_unique<EngineWorld>(); }

} // namespace tarven::testing
