// The kraft mill's effluent plant (facilities/kraft-mill) by each path a
// user takes: its sheets in a folder, "A$" on a saved set, and the main
// window's three imports with Update; the all-compound sums each leaves.
#pragma once

#include "facilityrun.h"
#include "reportwindowfixture.h"

#include "support/tempdir.h"
#include "support/windowtest.h"

#include "engine/sums.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarven::app::kraft {

constexpr int kCompounds = 6;

// The all-compound sums of project compounds 1 to 6, as a path left them
// (the load entering in g/s, the rest shares of it).
using Figures = std::vector<compoundsumrec>;
inline Figures figuresof(const CompoundSums& sums) {
    Figures out;
    for (int i = 1; i <= kCompounds; ++i) out.push_back(sums.sums(i));
    return out;
}
inline std::string shown(const Figures& f) {
    std::string out;
    for (const compoundsumrec& s : f)
        out += "load " + std::to_string(s.sumWaste) + " emitted " + std::to_string(s.sumEmis) + " exit " +
               std::to_string(s.sumExit) + " removed " + std::to_string(s.sumRemov) + " control " +
               std::to_string(s.sumcontrol) + "\n";
    return out;
}

// The plant's three sheets in a folder of `d`, with the units sheet `unt`
// of the fixture in place of kraft.unt; the folder.
inline std::string kraftsheets(tarven::testing::TempDir& d, const std::string& unt) {
    namespace fs = std::filesystem;
    const std::string folder = d.folder("sheets");
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "kraft-mill/";
    fs::copy_file(from + unt, folder + "kraft.unt");
    fs::copy_file(from + "kraft.cmp", folder + "kraft.cmp");
    fs::copy_file(from + "kraft.was", folder + "kraft.was");
    return folder;
}

// "A$" on the saved set `wwd` in a program started afresh: its exit
// status and its figures.
struct Agauto {
    int status = -1;
    std::string errors;
    Figures figures;
};
inline Agauto agauto(const std::string& wwd) {
    tarven::testing::FacilityRun run("");
    const std::string out = run.d.folder("out");
    run.rerun({}, "A$" + wwd + "|" + out);
    return {run.status, run.file("auto.err"), figuresof(run.s->compoundsums)};
}

// The main window on a new project.
class KraftWindow : public ReportWindowFixture {
protected:
    // File > the three imports of the sheets of `folder`, and Update on the
    // first compound.
    void windowimport(const std::string& folder) {
        headless.files.answers = {folder + "kraft.unt", folder + "kraft.cmp", folder + "kraft.was"};
        headless.messages.shown.clear();
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            if (QAction* a = tarven::testing::control<QAction>(window.get(), item)) a->trigger();
        if (QPushButton* back = mainbutton("Command6")) QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_EQ(session->project.unitcount, 34);
        EXPECT_EQ(session->mainview().list3().count(), kCompounds);
        update();
    }
};

} // namespace tarven::app::kraft
