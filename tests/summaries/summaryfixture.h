// A small project for the summary tests: three units in a line to an exit,
// a plant waste feeding two of them and a "DIVERT" waste feeding the middle
// one, four compounds (one without a database number, ammonia with only a
// generated load), a fixed clock and a recording main window.
#pragma once

#include "support/resultfixture.h"
#include "support/tempdir.h"

#include "core/fixedrec.h"
#include "core/reportoutput.h"
#include "platform/headless.h"
#include "reports/summaries/frame.h"
#include "reports/summaries/reporthost.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {

// The summary tests' world: the engine's own steps only (no unit model
// runs), every unit type's defaults and the general settings marked as
// stored, two passes, the work folder and the project label.
inline void summaryworld(ResultProject& w, const TempDir& work) {
    w.host->project = "Project plant.wwd";
    w.session->databases.workfolder = work.path();
    w.session->road = Road();
    Project& p = w.session->project;
    p.unittemplates[generalSettingsTemplate].stat1 = 1;
    p.generalSettings().systemPasses() = 2;
    for (int t = 1; t < generalSettingsTemplate; ++t) p.unittemplates[static_cast<std::size_t>(t)].stat1 = 1;
}

class SummaryFixture : public ::testing::Test, public ResultProject {
protected:
    TempDir work;

    SummaryFixture() : ResultProject("benzene", 4, 0) {
        summaryworld(*this, work);
        Project& p = session->project;
        p.sysdesc.maintitle = "Plant effluent system";
        unit(1, 3, 2).waste = 1;
        unit(2, 21, 3).waste = 2;
        unit(3, 46, 3).waste = 1;
        waste(1, 2).name = "plant A";
        waste(2, 1.5f, "DIVERT").name = "from unit 5";
        compound(2, "unlisted solvent", 0);
        compound(3, "toluene", 7);
        compound(4, "ammonia", 75);
        session->calc.compoundindex = 0;
        // The sums: rates 0.25, 0.05 and 0.08 g/s, each with a balance error of 0.05.
        setsums(1, {1, 1, 0, 0, 0, 0.25f, 0.2f, 0.5f, 0.01f, 0.05f});
        setsums(3, {0.5f, 0.5f, 0, 0, 0.1f, 0.1f, 0.55f, 0.3f, 0.002f, 0});
        setsums(4, {0.25f, 0, 0.2f, 0, 0, 0.4f, 0.45f, 0.1f, 0, 0});
    }

    void compound(int i, const char* name, int number) {
        compoundrec& c = session->project.compounds[static_cast<std::size_t>(i)];
        c.name = fixedText(name, compoundfield::nameWidth);
        c.number = static_cast<std::int16_t>(number);
    }
    // The sums a calculation finds for position i, also stored as current.
    void setsums(int i, const reports::compoundsumrec& r) {
        sums.found[static_cast<std::size_t>(i)] = r;
        sums.stored[static_cast<std::size_t>(i)] = r;
        session->project.sumsvalid = 2;
    }

    std::vector<std::string> shown() const { return shownlines(session->report); }
};

} // namespace tarven::testing
