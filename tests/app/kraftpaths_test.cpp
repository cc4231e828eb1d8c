// The kraft mill's effluent plant by every path and numbering: its sheets
// as laid (kraft.unt) and in flow order (kraftflow.unt, the same plant
// renumbered), each through "auto[kraft]", the main window's three imports
// with Update and the overall summary, and "A$" on the set the window
// saved, and the sheets again with each collection unit's start unit drawn
// as the lowest- or the highest-numbered of the units that end at it (the
// window's imports draw the highest, drawing a line the first; the
// sheets leave it empty). Every compound's emitted share prints the same
// digits on every path, chloroform's .84942 (the figure of "auto[kraft]"
// on the laid sheets). Before, the window's imports and the set saved from
// them gave .84957: the air flows read the drawn start units.
#include "kraftmillpaths.h"

#include "support/sheetedits.h"
#include "support/tabtext.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using kraft::Figures;
using tarven::testing::FacilityRun;
using tarven::testing::TempDir;

constexpr int kChloroform = 6;

// The emitted shares of the compounds as a summary prints them: five
// places.
std::vector<std::string> printedshares(const Figures& f) {
    std::vector<std::string> out;
    for (const compoundsumrec& s : f) {
        char text[32];
        std::snprintf(text, sizeof text, "%.5f", static_cast<double>(s.sumEmis));
        out.emplace_back(text);
    }
    return out;
}

// The units sheet `text` with the start unit (field 3) of every
// collection unit (types 1 to 15) set to the lowest- or highest-numbered
// unit that ends at it (left as it is where none does). A sheet's first
// line (start field -999) is no unit.
std::string drawnstarts(const std::string& text, bool highest) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(tarven::testing::tabfields(line));
    auto unitline = [&](std::size_t k) { return lines[k].size() >= 4 && lines[k][2] != "-999"; };
    std::map<int, int> start;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!unitline(k)) continue;
        const int number = std::stoi(lines[k][0]), end = std::stoi(lines[k][3]);
        if (end == number) continue;
        auto [it, fresh] = start.emplace(end, number);
        if (!fresh && (highest ? number > it->second : number < it->second)) it->second = number;
    }
    std::vector<tarven::testing::SheetEdit> edits;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!unitline(k)) continue;
        const int number = std::stoi(lines[k][0]), type = std::stoi(lines[k][1]);
        if (type < 1 || type > 15 || !start.count(number)) continue;
        edits.push_back({static_cast<int>(k) + 1, 3, std::to_string(start[number])});
    }
    EXPECT_GT(edits.size(), 10u);
    return tarven::testing::editedsheet(text, edits);
}

class KraftPaths : public kraft::KraftWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(KraftPaths, EveryPathGivesEachCompoundsEmittedShareToThePrintedDigit) {
    const std::string unt = GetParam();
    TempDir d;
    const std::string folder = kraft::kraftsheets(d, unt);
    std::map<std::string, Figures> paths;

    FacilityRun run("kraft", folder);
    EXPECT_EQ(run.status, 0) << run.file("auto.err");
    paths["auto[kraft]"] = kraft::figuresof(run.s->compoundsums);

    for (const bool highest : {false, true}) {
        TempDir e;
        const std::string drawn = kraft::kraftsheets(e, unt);
        const std::string text = tarven::testing::readFile(drawn + "kraft.unt");
        std::ofstream(drawn + "kraft.unt", std::ios::binary) << drawnstarts(text, highest);
        FacilityRun other("kraft", drawn);
        EXPECT_EQ(other.status, 0) << other.file("auto.err");
        paths[std::string("auto[kraft], start units drawn ") + (highest ? "highest" : "lowest")] =
            kraft::figuresof(other.s->compoundsums);
    }

    windowimport(folder);
    headless.messages.shown.clear();
    clickmenu("mnuview", "cmdoverall");
    paths["the window's imports with Update"] = kraft::figuresof(session->compoundsums);
    const std::string saved = d.file("window.wwd");
    headless.files.answers = {saved};
    headless.messages.answers = {platform::Answer::Ok};
    clickmenu("mnufile", "cmdsave");
    const kraft::Agauto windowset = kraft::agauto(saved);
    EXPECT_EQ(windowset.status, 0) << windowset.errors;
    paths["A$ on the set the window saved"] = windowset.figures;

    const std::vector<std::string> sheets = printedshares(paths["auto[kraft]"]);
    ASSERT_EQ(sheets.size(), static_cast<std::size_t>(kraft::kCompounds));
    EXPECT_EQ(sheets[kChloroform - 1], "0.84942");
    for (const auto& [path, figures] : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(printedshares(figures), sheets) << kraft::shown(figures);
    }
}

INSTANTIATE_TEST_SUITE_P(AsLaidAndRenumbered, KraftPaths, ::testing::Values("kraft.unt", "kraftflow.unt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "kraft.unt" ? std::string("as_laid")
                                                                             : std::string("in_flow_order");
                         });

} // namespace
} // namespace tarven::app
