// Every figure the reports print is the figure calculated, whole. On six
// plants every report and listing of the View menu, the unit pop-up's View
// and the balance diagram's material balance are read as a user reaches
// them (offscreen, through the real menus and buttons): no figure of a
// table row runs up to the next column, where that column's tab cuts it
// (the town's primary clarifier printed phenol's fe air 1.147e-12 as
// "1.147e-1") or joins it to its neighbour. At every unit the rows of "all
// compound emissions at selected unit" multiply (loading x fe air =
// EMISS: at the refinery's lift station hexane's loading was the water's
// load, .0016, beside an fe air of 0.65776 and an EMISS of .0021), and the
// fe air of both reports at the selected unit reads back as the unit's
// emitted share worked out from the compound's own Update. The rows of the
// fraction-emitted listing ("waste loss in collection system") are each of
// one unit: what leaves to the air is no more than what enters, and the
// shares emitted at the drops, the unit and the line make up what leaves
// (the town's MH-2 printed "Fe Vent .12219" beside "g/s air .e+00", the
// odour control "g/s in .e+00" with 3.88e-06 g/s to air, the chemical
// plant's steam stripper a mass transfer into its water of -.24 g/s).
#include "viewmenu.h"

#include "support/reportlines.h"
#include "support/windowtest.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/sums.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::cells;
using tarven::testing::control;

struct Plant {
    const char* folder;
    const char* name;
    bool sheets; // brought in by the three File imports of its sheets, not loaded as a set
    const char* units = nullptr; // the units sheet in place of the plant's own
};

const Plant plants[] = {
    {"petrochemical-works", "petro", false}, {"municipal-odour", "plant", false},
    {"town-plant", "town", false},           {"refinery-plant", "refinery", false},
    {"chem-plant", "chem", false},           {"gas-streams", "barn", true},
};

// A figure as printed: its value and half a unit of its last digit.
struct Printed {
    double value = 0;
    double half = 0;
};

// The text as one figure ("0.65776", ".0016", "1.147e-12", "0"); `places`
// the decimals of its mask where the text shows none ("." is 0 to them).
std::optional<Printed> printed(std::string text, int places = 0) {
    text = std::string(trimends(text));
    static const std::regex figure(R"(([-+]?)(\d*)(\.?)(\d*)(?:[eE]([-+]?\d+))?)");
    std::smatch m;
    if (!std::regex_match(text, m, figure)) return std::nullopt;
    if (m[2].length() == 0 && m[4].length() == 0 && m[3].length() == 0) return std::nullopt;
    const int decimals = m[4].length() > 0 ? static_cast<int>(m[4].length()) : (m[3].length() > 0 ? places : 0);
    const int exponent = m[5].matched ? std::stoi(m[5].str()) : 0;
    Printed p;
    p.value = m[2].length() == 0 && m[4].length() == 0 ? 0.0 : leadingnumber(text);
    p.half = 0.5 * std::pow(10.0, exponent - decimals);
    return p;
}

// Where a table row (the texts printcols wrote, each after its tab) has a
// figure that runs up to the next column's tab where the next text does not
// begin with a blank: the tab cut it there, or it reads as one with its
// neighbour. The figure and the text after it; empty when every figure
// stands whole. (Rows whose texts each end in a tab, which the tables of
// the all-unit report write, leave a blank between them by their columns.)
std::string runningfigure(const std::string& raw) {
    if (raw.find_first_not_of(' ') != raw.find('\t')) return {};
    // A number, or what is left of one that a tab cut ("1.147e-", "1.147e").
    static const std::regex endsinfigure(R"((^|[ (=$])[-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d*)?[)\]%]*$)");
    std::vector<std::string> texts;
    for (std::size_t p = raw.find('\t'); p != std::string::npos;) {
        const std::size_t q = raw.find('\t', p + 1);
        texts.push_back(raw.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1));
        p = q;
    }
    for (std::size_t k = 0; k + 1 < texts.size(); ++k) {
        const std::string& t = texts[k];
        if (t.empty() || t.back() == ' ' || texts[k + 1].empty() || texts[k + 1].front() == ' ') continue;
        if (std::regex_search(std::string(trimends(t)), endsinfigure)) return "\"" + t + "|" + texts[k + 1] + "\"";
    }
    return {};
}

class WholeFigures : public ViewMenuFixture {
protected:
    void SetUp() override {
        ViewMenuFixture::SetUp();
        if (HasFatalFailure()) return;
        opensbalancediagram();
    }

    // The plant brought in afresh, its first compound calculated.
    void bringin(const Plant& p) {
        headless.messages.answers = {platform::Answer::Ok};
        if (p.sheets) {
            const std::string fixtures = TARVEN_FACILITY_FIXTURES;
            const std::string base = fixtures + p.folder + "/" + p.name;
            headless.files.answers = {p.units ? fixtures + p.units : base + ".unt", base + ".cmp", base + ".was"};
            for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
                if (QAction* a = control<QAction>(window.get(), item)) a->trigger();
            if (QPushButton* back = mainbutton("Command6")) QTest::mouseClick(back, Qt::LeftButton);
        } else {
            loadset(p.folder, p.name);
        }
        headless.messages.answers = {};
        ASSERT_GT(session->project.unitcount, 3);
        pickposition(1);
    }

    // The compound at list position `i` (from 1) chosen, and Update.
    void pickposition(int i) {
        choose(std::string(trimright(session->project.compounds[static_cast<std::size_t>(i)].name)));
        update();
    }

    int compoundcount() const {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("List3"));
        return list ? list->count() : 0;
    }

    // The report lines as stored, tabs and all.
    std::vector<std::string> rawlines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= session->report.reportcount; ++i)
            out.push_back(session->report.reportlines[static_cast<std::size_t>(i)]);
        return out;
    }

    // Report `name` reached as a user reaches it, with unit `unit` selected
    // by its pop-up; its stored lines.
    std::vector<std::string> reach(const std::string& name, int unit) {
        session->report.clear();
        headless.messages.shown.clear();
        if (name == "pop-up View") {
            viewunitreport(unit);
        } else if (name == "balance diagram") {
            reports::ui::Form1* diagram = balancediagramof(unit);
            if (!diagram) return {};
            QTest::mouseClick(control<QPushButton>(diagram, "Command1"), Qt::LeftButton);
            diagram->close();
        } else {
            // (A unit without a pop-up of its own, a vent link or a diversion
            // drawn as a line from its source, is no unit a user selects:
            // nothing is read. A click where it starts may fall on the empty
            // sheet and lay a new unit there, which every figure read after
            // it would then include.)
            const int type = session->project.units[static_cast<std::size_t>(unit)].type;
            if (type == 16 || (type >= 47 && type <= 50)) return {};
            const int laid = session->project.unitcount;
            QGroupBox* popup = popupof(unit);
            EXPECT_EQ(session->project.unitcount, laid) << "the click on unit " << unit << " laid a unit";
            if (!popup || session->window.selectedunit != unit) return {};
            QTest::mouseClick(control<QPushButton>(popup, "Command13"), Qt::LeftButton);
            clickreport(name);
        }
        return rawlines();
    }

    // Each unit's emitted share of every compound, from the compound's own
    // Update: [list position][unit].
    std::map<int, std::vector<float>> shares() {
        std::map<int, std::vector<float>> out;
        for (int i = 1; i <= compoundcount(); ++i) {
            pickposition(i);
            std::vector<float>& of = out[i];
            for (int u = 0; u <= session->project.unitcount; ++u)
                of.push_back(emittedshare(session->project, session->calc, u));
        }
        return out;
    }

    using Lines = std::vector<std::string>;
    void everyreport(const Plant& p, bool thinned, const std::function<void(const Lines&)>& check,
                     const std::function<void()>& prepare = {});
    void nofigurecut(const Plant& p);
    void nobaremark(const Plant& p);
};

// Every report of a plant read as a user reaches it: every View-menu report
// and listing, the unit pop-up's View and the balance diagram's material
// balance, with the first treatment or livestock unit and the first
// collection unit selected (the reports of no selected unit once). Each
// report's stored lines go to `check`. With TARVEN_THIN_TABLES set, when
// `thinned`, every third report is read.
void WholeFigures::everyreport(const Plant& p, bool thinned, const std::function<void(const Lines&)>& check,
                               const std::function<void()>& prepare) {
    std::ofstream(css) << "6\n";
    SCOPED_TRACE(p.name);
    bringin(p);
    if (HasFatalFailure()) return;
    if (prepare) prepare();
    if (HasFatalFailure()) return;
    std::vector<int> units;
    for (bool treatment : {true, false})
        for (int u = 1; u <= session->project.unitcount; ++u) {
            const int type = session->project.units[static_cast<std::size_t>(u)].type;
            if (treatment ? type > 16 && (type < 46 || type > 50) : type >= 1 && type < 16 && type != 14) {
                units.push_back(u);
                break;
            }
        }
    ASSERT_FALSE(units.empty());
    std::vector<std::string> reports = viewreports();
    ASSERT_GT(reports.size(), 40u);
    reports.insert(reports.begin(), {"pop-up View", "balance diagram"});
    const bool thin = thinned && std::getenv("TARVEN_THIN_TABLES") != nullptr;
    int k = 0;
    for (int unit : units)
        for (const std::string& name : reports) {
            if (unit != units.front() && name != "pop-up View" && name != "balance diagram" &&
                name != "cmdaceasu" && name != "cmdallcmpdload" && name != "cmdcompoundsatunit")
                continue;
            if (thin && k++ % 3 != 0) continue;
            SCOPED_TRACE(name + " at unit " + std::to_string(unit));
            check(reach(name, unit));
        }
}

// No report of a plant cuts a figure of a table row or runs it into the
// next column.
void WholeFigures::nofigurecut(const Plant& p) {
    everyreport(p, false, [](const Lines& lines) {
        for (const std::string& l : lines) {
            const std::string running = runningfigure(l);
            EXPECT_TRUE(running.empty()) << running << " in\n" << tarven::testing::joined({l});
        }
    });
}

TEST_F(WholeFigures, NoReportOfThePetrochemicalWorksCutsAFigure) { nofigurecut(plants[0]); }
TEST_F(WholeFigures, NoReportOfTheMunicipalWorksCutsAFigure) { nofigurecut(plants[1]); }
TEST_F(WholeFigures, NoReportOfTheTownPlantCutsAFigure) { nofigurecut(plants[2]); }
TEST_F(WholeFigures, NoReportOfTheRefineryCutsAFigure) { nofigurecut(plants[3]); }
TEST_F(WholeFigures, NoReportOfTheChemicalPlantCutsAFigure) { nofigurecut(plants[4]); }
TEST_F(WholeFigures, NoReportOfTheBarnCutsAFigure) { nofigurecut(plants[5]); }

// A figure printed as a bare mark: a point without a digit (".", "-.",
// ".e+00"), or a zero with a minus sign ("-0.", "-.0000", "-0"), which a
// value that is not 0 gave under a mask too coarse for it. (A zero is "0"
// or, by fmtnum, "0.": the value is 0.)
bool baremark(const std::string& token) {
    static const std::regex point(R"([-+]?\.([eE][-+]?\d*)?)"), negativezero(R"(-[0.]+([eE][-+]?\d+)?)");
    return std::regex_match(token, point) || std::regex_match(token, negativezero);
}

// The bare marks of a line: its tokens between blanks, tabs and the marks
// that stand before or after a figure in the reports' texts.
std::vector<std::string> baremarks(const std::string& line) {
    std::vector<std::string> out;
    std::string token;
    const auto end = [&] {
        // Brackets around a figure are no part of it ("(.)"); a point after
        // a bracket ends a sentence ("data).").
        std::string_view t = token;
        while (!t.empty() && (t.front() == '(' || t.front() == '[')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ')' || t.back() == ']')) t.remove_suffix(1);
        if (!t.empty() && baremark(std::string(t))) out.push_back(token);
        token.clear();
    };
    for (char ch : line) {
        if (std::string_view(" \t=:;,<>*^/\\$").find(ch) != std::string_view::npos) end();
        else token += ch;
    }
    end();
    return out;
}

// Whether the project holds waste `w`: a unit takes it, or it has a name
// or a flow.
bool holdswaste(const Project& p, int w) {
    if (w < 1 || w > lastWaste) return false;
    const wasterec& waste = p.wastes[static_cast<std::size_t>(w)];
    if (!trimends(waste.name.str()).empty() || waste.flow != 0) return true;
    for (float c : waste.conc)
        if (c != 0) return true;
    for (int u = 1; u <= p.unitcount; ++u) {
        const unitrec& unit = p.units[static_cast<std::size_t>(u)];
        if (unit.type != 0 && (unit.waste == w || unit.waste2 == w || unit.waste3 == w)) return true;
    }
    return false;
}

// No report of a plant prints a figure as a bare mark, with the first
// compound's figures spanning 1e-12 to 1e3 g/s: the first waste a unit
// takes brings 1e3 g/s of it (at most 1e6 ppm), every other waste with
// flow 1e-12 g/s. No row names a waste the project does not hold.
void WholeFigures::nobaremark(const Plant& p) {
    const auto span = [this] {
        Project& project = session->project;
        int first = 0;
        for (int u = 1; u <= project.unitcount && first == 0; ++u) {
            const unitrec& unit = project.units[static_cast<std::size_t>(u)];
            for (int w : {unit.waste, unit.waste2, unit.waste3})
                if (first == 0 && w > 0 && w <= lastWaste && project.wastes[static_cast<std::size_t>(w)].flow > 0)
                    first = w;
        }
        ASSERT_GT(first, 0);
        for (int w = 1; w <= lastWaste; ++w) {
            wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
            if (!(waste.flow > 0)) continue;
            // g/s = L/s x ppm / 1000.
            const double grams = w == first ? 1e3 : 1e-12;
            waste.conc[1] = static_cast<float>(std::min(1e6, grams * 1000 / waste.flow));
        }
        pickposition(1);
    };
    static const std::regex wasterow(R"(^\s*WASTE +(\d+)|^\s*(\d+) not specified)");
    std::size_t read = 0;
    everyreport(
        p, true,
        [&](const Lines& lines) {
            read += lines.size();
            for (const std::string& l : lines) {
                for (const std::string& mark : baremarks(l))
                    ADD_FAILURE() << "\"" << mark << "\" in\n" << tarven::testing::joined({l});
                std::smatch m;
                if (std::regex_search(l, m, wasterow)) {
                    const int w = std::stoi(m[1].matched ? m[1].str() : m[2].str());
                    EXPECT_TRUE(holdswaste(session->project, w)) << "a row of waste " << w << ": " << l;
                }
            }
        },
        span);
    // The reports were read (a third of them at the least).
    EXPECT_GT(read, 1000u);
}

TEST_F(WholeFigures, NoReportOfThePetrochemicalWorksPrintsABareMark) { nobaremark(plants[0]); }
TEST_F(WholeFigures, NoReportOfTheMunicipalWorksPrintsABareMark) { nobaremark(plants[1]); }
TEST_F(WholeFigures, NoReportOfTheTownPlantPrintsABareMark) { nobaremark(plants[2]); }
TEST_F(WholeFigures, NoReportOfTheRefineryPrintsABareMark) { nobaremark(plants[3]); }
TEST_F(WholeFigures, NoReportOfTheChemicalPlantPrintsABareMark) { nobaremark(plants[4]); }
TEST_F(WholeFigures, NoReportOfTheBarnPrintsABareMark) { nobaremark(plants[5]); }

// At every unit of the six plants the rows of both reports at the selected
// unit show the unit's emitted share as calculated, and the rows of "all
// compound emissions at selected unit" multiply within their printed
// precision.
TEST_F(WholeFigures, TheRowsAtTheSelectedUnitMultiply) {
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.name);
        bringin(p);
        if (HasFatalFailure()) return;
        const std::map<int, std::vector<float>> calculated = shares();
        std::map<std::string, int> position;
        for (int i = 1; i <= compoundcount(); ++i)
            position[std::string(trimright(session->project.compounds[static_cast<std::size_t>(i)].name))] = i;
        const bool thin = std::getenv("TARVEN_THIN_TABLES") != nullptr;
        for (int u = 1; u <= session->project.unitcount; ++u) {
            const int type = session->project.units[static_cast<std::size_t>(u)].type;
            if (type == 0 || (thin && u % 3 != 0)) continue;
            SCOPED_TRACE("unit " + std::to_string(u));
            // What the share reads back as: within its printed precision of
            // the share calculated.
            const auto readsback = [&](const std::string& text, int i) {
                const std::optional<Printed> fe = printed(text);
                ASSERT_TRUE(fe) << text;
                const double share = calculated.at(i)[static_cast<std::size_t>(u)];
                EXPECT_NEAR(fe->value, share, fe->half + 1e-6 * share) << "compound " << i << ": " << text;
            };
            int rows = 0;
            const std::vector<std::string> air = reach("cmdaceasu", u);
            if (air.empty()) continue;
            for (const std::string& l : air) {
                const std::vector<std::string> c = cells(l);
                if (c.size() != 6 || !printed(c[0]) || c[1].empty()) continue;
                ++rows;
                const int i = static_cast<int>(leadingnumber(c[0]));
                const std::optional<Printed> L = printed(c[2], 4), fe = printed(c[3]), E = printed(c[5], 4);
                ASSERT_TRUE(L && fe && E) << l;
                readsback(c[3], i);
                const double tolerance = L->half * fe->value + L->value * fe->half + L->half * fe->half + E->half;
                EXPECT_NEAR(L->value * fe->value, E->value, tolerance + 1e-12)
                    << c[1] << ": loading " << c[2] << " x fe air " << c[3] << " against EMISS " << c[5];
            }
            EXPECT_GT(rows, 0);
            if (type < 3 || type > 12)
                for (const std::string& l : reach("cmdcompoundsatunit", u)) {
                    const std::vector<std::string> c = cells(l);
                    if (c.size() < 3 || !position.count(c[0])) continue;
                    readsback(c[2], position.at(c[0]));
                }
        }
    }
}

// Each row of the fraction-emitted listing is one unit's: no more leaves
// to the air than enters, and the shares emitted at the drops, at the unit
// and along the line make up what leaves; a line's mass transfer in
// parentheses is compound its water takes up.
TEST_F(WholeFigures, TheFractionEmittedListingSaysWhatHappensAtEachUnit) {
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.name);
        bringin(p);
        if (HasFatalFailure()) return;
        for (int i = 1; i <= compoundcount(); ++i) {
            pickposition(i);
            SCOPED_TRACE(std::string(trimright(session->calc.curcompound.name)));
            int rows = 0;
            for (const std::string& l : reach("cmdwloss", 1)) {
                const std::vector<std::string> c = cells(l);
                if (c.size() != 6 || c[0].empty() || !std::isdigit(static_cast<unsigned char>(c[0][0]))) continue;
                ++rows;
                const std::optional<Printed> drop = printed(c[1], 5), vent = printed(c[2], 5), in = printed(c[4]),
                                             air = printed(c[5]);
                std::optional<Printed> line;
                if (c[3].starts_with("(")) {
                    const std::optional<Printed> taken = printed(c[3].substr(1, c[3].size() - 2), 3);
                    ASSERT_TRUE(taken) << l;
                    EXPECT_GT(taken->value, 0) << c[0] << ": " << c[3];
                    line = Printed{0, 0};
                } else {
                    line = printed(c[3], 5);
                }
                ASSERT_TRUE(drop && vent && line && in && air) << l;
                EXPECT_LE(air->value, in->value + air->half + in->half) << c[0] << ": in " << c[4] << ", air " << c[5];
                const double fe = drop->value + vent->value + line->value;
                const double halves = drop->half + vent->half + line->half;
                EXPECT_NEAR(fe * in->value, air->value, halves * in->value + fe * in->half + air->half + 1e-15)
                    << c[0] << ": " << c[1] << " + " << c[2] << " + " << c[3] << " of " << c[4] << " against "
                    << c[5];
            }
            EXPECT_GT(rows, 0);
        }
    }
}

// A "(computed)" line of a unit's inputs shows what the model works out.
// The refinery's steam stripper (unit 6) with a loop of vent links through
// it (link 12 from the stripper to the API separator, 13 back): "Detailed
// unit calculations" listed "13 K at the column, y/x (computed) 0", "14
// vapour to feed ratio (computed) 0", "17 exit temperature (computed) 0"
// and "18 column temperature (computed) 0" above the model's own " Henry's
// law (Y/X) 100C 9856.818". By hand from the column's inputs (feed 95 C,
// steam to feed 0.08 at 50 psig, water 38 C before the heater, column
// 18 psia) and the steam tables: Ts = 100 + 10 x 3.3 / 6.1 = 105.4098 C; Hs
// = 1176 + 7 x 7.1 / 20.1 = 1178.473 Btu/lb; hg = 1150 + 7 x 3.3 / 6.1 =
// 1153.787; lam = 1.8 (100 - Ts) + hg - 180.07 = 963.979; f = 0.08 (Hs -
// hg) / lam = 0.0020487; qh = 1.8 (Ts - 95) / lam = 0.0194378; v = 0.08 + f
// - qh = 0.0626109; s = 1 + qh - f = 1.0173891; Texit = Ts - (95 - 38) / s
// = 49.3840 C. The constant at the column is the model's K at 18 psia:
// K x 18 / 14.7.
TEST_F(WholeFigures, AComputedParameterShowsWhatTheModelComputes) {
    const Plant loop{"refinery-plant", "hand", true, "vent-links/refinery-loop-stripper-separator.unt"};
    bringin(loop);
    if (HasFatalFailure()) return;
    ASSERT_EQ(session->project.units[6].type, 19);
    for (int i = 1; i <= compoundcount(); ++i) {
        pickposition(i);
        SCOPED_TRACE(std::string(trimright(session->calc.curcompound.name)));
        for (const char* report : {"cmddetcalc", "pop-up View"}) {
            SCOPED_TRACE(report);
            reach(report, 6);
            const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
            // The stripper's part: from its heading (the pop-up's report is
            // the unit's alone).
            std::size_t from = 0;
            for (std::size_t k = 0; k < lines.size() && std::string(report) == "cmddetcalc"; ++k)
                if (lines[k].starts_with("DETAILED CALCULATIONS at Unit 6 ")) from = k;
            // The figure after `start`: a listed input's from column 50.
            const auto value = [&](const std::string& start, std::size_t column = 50) {
                for (std::size_t k = from; k < lines.size(); ++k)
                    if (lines[k].starts_with(start)) return leadingnumber(lines[k].substr(column - 1));
                ADD_FAILURE() << "no line " << start;
                return -1.0;
            };
            EXPECT_NEAR(value("14 vapour to feed ratio (computed)"), 0.0626109, 2e-6);
            EXPECT_NEAR(value("17 exit temperature, C (computed)"), 49.3840, 2e-3);
            EXPECT_NEAR(value("18 column temperature, C (computed)"), 105.4098, 2e-3);
            const double K = value(" Henry's law (Y/X) 100C ", 25);
            const double henry = value("13 K at the column, y/x (computed)");
            EXPECT_GT(henry, 0);
            EXPECT_NEAR(henry, K * 18 / 14.7, 1e-5 * henry);
        }
    }
}

// The meat-packing plant, loaded from the set its window saved (units in
// flow order: drop structure 1 is unit 4 below MH-1 to MH-4, which take
// the process flow alone; drop structure 2 is unit 11, below the wash-down
// manhole).
const Plant meatpacking{"meat-packing", "meat", false};

// The figure a listed result line gives from column 45 (its caption from
// column 4); nothing when no line of `lines` from `from` on starts so.
std::optional<double> listed(const std::vector<std::string>& lines, std::size_t from, const std::string& caption) {
    for (std::size_t k = from; k < lines.size(); ++k)
        if (lines[k].starts_with("   " + caption) && lines[k].size() > 44) return leadingnumber(lines[k].substr(44));
    return std::nullopt;
}

// A drop structure's listed results stand under their own captions. Its
// fall is 0.6 m wide and 180 cm high: 1.08 m2. What open air would take
// of its water is 1 - exp(-A KL / Q), from the listed KL (m/s) and the
// water it takes, 12 L/s at the first (the process flow) and 18 L/s at the
// second (with the wash-down); it was listed as the g/s in its water
// ("fraction emitted to the open air 0.015516" where the fraction is
// 0.5003).
TEST_F(WholeFigures, ADropStructuresResultsStandUnderTheirOwnCaptions) {
    bringin(meatpacking);
    if (HasFatalFailure()) return;
    const std::pair<int, double> drops[] = {{4, 0.012}, {11, 0.018}};
    for (const auto& [unit, Q] : drops) ASSERT_EQ(session->project.units[static_cast<std::size_t>(unit)].type, 13);
    for (int i = 1; i <= compoundcount(); ++i) {
        pickposition(i);
        SCOPED_TRACE(std::string(trimright(session->calc.curcompound.name)));
        for (const auto& [unit, Q] : drops)
            for (const char* report : {"cmddetcalc", "pop-up View"}) {
                SCOPED_TRACE(std::string(report) + " at unit " + std::to_string(unit));
                reach(report, unit);
                const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
                std::size_t from = 0;
                for (std::size_t k = 0; k < lines.size() && std::string(report) == "cmddetcalc"; ++k)
                    if (lines[k].starts_with("DETAILED CALCULATIONS at Unit " + std::to_string(unit) + " ")) from = k;
                const std::optional<double> area = listed(lines, from, "area of the fall, m2");
                const std::optional<double> KL = listed(lines, from, "overall coefficient KL, m/s");
                const std::optional<double> open = listed(lines, from, "fraction emitted to the open air");
                ASSERT_TRUE(area && KL && open);
                EXPECT_NEAR(*area, 1.08, 1e-6);
                ASSERT_GT(*KL, 0);
                const double expect = -std::expm1(-1.08 * *KL / Q);
                // KL as printed: at least 4 significant digits.
                EXPECT_NEAR(*open, expect, 5e-4 * expect + 1e-6) << "KL " << *KL;
                EXPECT_LE(*open, 1);
            }
    }
}

// The meat-packing plant's ammonia: every nitrogen form that enters and
// leaves is booked and the nitrogen balance closes. By hand from its
// wastes: 12 L/s at 30 mg/L, 6 L/s at 10 mg/L and 2 L/s at 1 mg/L of
// ammonia bring 0.422 g/s, 0.422 x 14 / 17 = 0.347529 g N/s; no waste
// brings organic nitrogen. The sewer and the lagoon emit ammonia: their
// rows are in the table (the balance left them out, and said "Fraction
// error in overall nitrogen balance .013631").
TEST_F(WholeFigures, TheNitrogenBalanceOfTheMeatPackersAmmoniaCloses) {
    bringin(meatpacking);
    if (HasFatalFailure()) return;
    int ammonia = 0;
    for (int i = 1; i <= compoundcount(); ++i)
        if (session->project.compounds[static_cast<std::size_t>(i)].number == 75) ammonia = i;
    ASSERT_GT(ammonia, 0);
    pickposition(ammonia);
    const std::vector<std::string> lines = [&] {
        reach("cmdmatbal", 1);
        return tarven::testing::shownlines(session->report);
    }();
    const auto after = [&](const std::string& start) -> std::optional<double> {
        for (const std::string& l : lines)
            if (l.starts_with(start)) return leadingnumber(l.substr(start.size()));
        return std::nullopt;
    };
    const std::optional<double> loading = after("The total nitrogen waste loading is ");
    const std::optional<double> error = after("Fraction error in overall nitrogen balance ");
    ASSERT_TRUE(loading && error);
    EXPECT_NEAR(*loading, 0.422 * 14 / 17, 1e-6);
    EXPECT_LT(std::fabs(*error), 1e-5);
    // A row for each unit that emits ammonia, each exit among them.
    std::size_t table = 0;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k] == "NITROGEN COMPOUND EMISSIONS g/s as N") table = k;
    ASSERT_GT(table, 0u);
    double listedair = 0;
    int rows = 0;
    for (std::size_t k = table + 4; k < lines.size() && !lines[k].starts_with("____"); ++k) {
        ++rows;
        listedair += leadingnumber(lines[k].substr(24));
    }
    int emitting = 0;
    double air = 0;
    for (int u = 1; u <= session->project.unitcount; ++u) {
        const resultrec& r = session->calc.unitresults[static_cast<std::size_t>(u)];
        if (session->project.units[static_cast<std::size_t>(u)].type == 0) continue;
        if (r.e != 0 || session->project.units[static_cast<std::size_t>(u)].endunit == u) ++emitting;
        air += r.e;
    }
    EXPECT_EQ(rows, emitting);
    EXPECT_NEAR(listedair, air * 14 / 17, 1e-4 * air);
}

// A compound's figures in the municipal works, whose loop of vent links
// the gas goes round, are the same whether it is calculated first, after
// another compound, or in the run over every compound that the reports
// read (on the calling thread and on workers).
TEST_F(WholeFigures, ACompoundsFiguresDoNotDependOnWhatRanBefore) {
    bringin(plants[1]);
    if (HasFatalFailure()) return;
    const int count = std::min(compoundcount(), 4);
    ASSERT_GE(count, 3);
    Engine e = session->engine();
    const int n = session->project.unitcount;
    const auto figures = [&] {
        std::vector<float> out;
        for (int u = 1; u <= n; ++u) out.push_back(emittedshare(session->project, session->calc, u));
        return out;
    };
    std::map<int, std::vector<float>> first;
    for (int i = 1; i <= count; ++i) {
        pickposition(i);
        first[i] = figures();
    }
    const auto same = [&](const std::vector<float>& a, const std::vector<float>& b, const std::string& how) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t u = 0; u < a.size(); ++u) EXPECT_FLOAT_EQ(a[u], b[u]) << how << ", unit " << u + 1;
    };
    for (int i = 1; i <= count; ++i)
        for (int before = 1; before <= count; ++before) {
            calccompounds(e, before);
            calccompounds(e, i);
            same(first[i], figures(), "compound " + std::to_string(i) + " after " + std::to_string(before));
        }
    for (int threads : {1, 4}) {
        CompoundSums table;
        session->project.sumsvalid = 0;
        setsums(e, table, count, SumsThreads{threads});
        for (int i = 1; i <= count; ++i)
            for (int u = 1; u <= n; ++u) {
                const int c = table.columnof(u);
                if (c == 0) continue;
                EXPECT_FLOAT_EQ(table.column(i, c).colfe, first[i][static_cast<std::size_t>(u - 1)])
                    << "compound " << i << " on " << threads << " threads, unit " << u;
            }
    }
}

} // namespace
} // namespace tarven::app
