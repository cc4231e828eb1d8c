// Every figure of the summaries read back from their text, on three plants
// (the meat-packing plant, the chem plant and examples/process): summary II
// and summary III (its compound rows, its totals and its two tables by
// unit) for every compound, the emission factors report over the whole
// compound database through the process plant's network, and the short list
// of the whole database as project compounds. Each figure stands whole in
// its slot, a blank before the next field, and reads back as the figure
// calculated to the digits it shows, its exponent whole (summary III
// printed ammonia's collection share 3.99e-6 as "3.99E-0", the short list
// ran a figure into the CAS number as "2.35E-079-06-1"). Each report's rows
// add up to the totals it prints under them.
// A program of its own on the batch modes alone (no window), whose cases
// ctest spreads over its jobs; under TARVEN_THIN_TABLES the database
// listings check every third record they recalculate.
#include "../facilityrun.h"

#include "support/reportlines.h"

#include "compoundtools/dbscan.h"
#include "compoundtools/fractionreports.h"
#include "compoundtools/recovery.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "engine/sums.h"
#include "reports/summaries/databasescans.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/plantbalance.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "reports/summaries/unitcompounds.h"
#include "session/compoundestimates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

struct Plant {
    const char* label;
    const char* name;
    const char* fixture; // the folder of tests/app/facilities/, or nullptr for examples/<name>
};
const Plant plants[] = {{"MeatPacking", "meat", "meat-packing"}, {"ChemPlant", "chem", "chem-plant"},
                        {"Process", "process", nullptr}};

bool thin() { return std::getenv("TARVEN_THIN_TABLES") != nullptr; }

// A figure as printed: its value and half a unit of its last digit.
struct Printed {
    double value = 0;
    double half = 0;
};

// The whole text as one figure ("0.65776", ".0016", "1.147e-12", "3E-05",
// "0", "0.e+0"); nothing when it is not one whole figure ("3.99E-0" is not:
// its exponent lost a digit).
std::optional<Printed> figure(std::string_view text) {
    const std::string t(trimends(text));
    static const std::regex whole(R"((-?)(\d*)\.?(\d*)(?: ?([eE])([-+]?)(\d+))?)");
    std::smatch m;
    if (!std::regex_match(t, m, whole) || m[2].length() + m[3].length() == 0) return std::nullopt;
    // An exponent in capitals has its sign and two digits at least.
    if (m[4].matched && m[4] == "E" && (m[5].length() == 0 || m[6].length() < 2)) return std::nullopt;
    const int exponent = m[4].matched ? std::stoi(m[5].str() + m[6].str()) : 0;
    Printed p;
    std::string joined = t;
    if (const std::size_t blank = joined.find(' '); blank != std::string::npos) joined.erase(blank, 1);
    p.value = leadingnumber(joined);
    p.half = 0.5 * std::pow(10.0, exponent - static_cast<int>(m[3].length()));
    return p;
}

// The figure written from `column` up to the field at `next` (columns from
// 1) of a line: whole, with a blank before the next field.
std::optional<Printed> field(const std::string& line, long column, long next, const std::string& what) {
    const auto from = static_cast<std::size_t>(column - 1);
    const std::string slot = from < line.size() ? line.substr(from, static_cast<std::size_t>(next - column)) : "";
    const std::optional<Printed> p = figure(slot);
    EXPECT_TRUE(p.has_value()) << what << ": \"" << slot << "\" in \"" << line << "\"";
    // A blank after the figure, in its slot or where the next field begins.
    const std::size_t end = from + slot.find_last_not_of(' ') + 1;
    if (p && end < line.size()) {
        EXPECT_EQ(line[end], ' ') << what << ": nothing apart from the field at column " << next << " in \"" << line
                                  << "\"";
    }
    return p;
}

// The figure reads back as `calculated` to the digits it shows (the rounding
// of the single precision it was worked out in aside).
void expectshows(const std::optional<Printed>& p, double calculated, const std::string& what) {
    if (!p) return;
    EXPECT_LE(std::fabs(p->value - calculated), p->half * (1 + 1e-9) + 1e-6 * std::fabs(calculated))
        << what << ": printed " << p->value << ", calculated " << calculated;
}

// The figure at the end of a totals line, after `head` and before `unit`.
std::optional<Printed> totalfigure(const std::vector<std::string>& lines, const std::string& head,
                                   const std::string& unit) {
    for (const std::string& l : lines)
        if (l.starts_with(head) && l.find(unit, head.size()) != std::string::npos) {
            const std::size_t end = unit.empty() ? std::string::npos : l.find(unit, head.size());
            const std::string text = l.substr(head.size(), end == std::string::npos ? std::string::npos : end - head.size());
            const std::optional<Printed> p = figure(text);
            EXPECT_TRUE(p.has_value()) << "\"" << l << "\"";
            return p;
        }
    ADD_FAILURE() << "no line \"" << head << "\"";
    return std::nullopt;
}

// Printed rows add up to the printed total, within the rounding of each.
void expectrowsaddup(const std::vector<Printed>& rows, const std::optional<Printed>& total, const std::string& what) {
    if (!total) return;
    double sum = 0, room = total->half;
    for (const Printed& p : rows) {
        sum += p.value;
        room += p.half;
    }
    EXPECT_LE(std::fabs(sum - total->value), room * (1 + 1e-9) + 1e-6 * std::fabs(sum)) << what;
}

std::vector<std::string> reportlines(const Session& s) {
    std::vector<std::string> out;
    for (long i = 1; i <= s.report.reportcount; ++i) out.push_back(s.report.reportlines[static_cast<std::size_t>(i)]);
    return out;
}

std::string plantfolder(const Plant& p) {
    return p.fixture ? std::string(TARVEN_FACILITY_FIXTURES) + p.fixture + "/" : std::string();
}

// A plant run through the "auto[" mode (a plant whose run gives a message
// still has its figures), with the context of its reports over the sums of
// all its compounds.
struct PlantReports {
    explicit PlantReports(const Plant& p, const std::string& folder = {})
        : run(p.name, folder.empty() ? plantfolder(p) : folder), host(*run.s), sums(run.s->compoundsums) {}
    FacilityRun run;
    reports::RecordingReportHost host;
    reports::EngineSums sums;
    reports::ReportContext c{*run.s, host, sums};
};

// Summary II: every figure of every compound row and of the totals read
// back; the rates add up to their total.
void summarytwo(PlantReports& plant) {
    ASSERT_GE(plant.run.status, 0);
    Session& s = *plant.run.s;
    reports::ReportContext& c = plant.c;
    reports::treatmentsummary2(c);
    const std::vector<std::string> lines = reportlines(s);
    const double flow = reports::totalwaterflow(s.project);
    std::vector<Printed> rates;
    double e = 0, t = 0;
    int rows = 0;
    for (int i : reports::numberedpositions(s, c.host.compoundlistcount())) {
        ASSERT_TRUE(c.sums.stopped(i).empty()) << i;
        const std::string name(trimright(s.project.compounds[static_cast<std::size_t>(i)].name));
        const compoundsumrec sum = c.sums.sums(i);
        const float load = systemload(sum);
        const float rate = load * sum.sumEmis;
        e += rate;
        t += load;
        for (const std::string& l : lines) {
            if (l.size() < 40 || std::string(trimright(l.substr(1, 38))) != name) continue;
            ++rows;
            const std::string what = name + " in summary II";
            const std::optional<Printed> r = field(l, 40, 50, what + ", rate");
            expectshows(r, rate, what + ", rate");
            if (r) rates.push_back(*r);
            if (sum.sumWaste > 0) expectshows(field(l, 50, 60, what + ", fraction"), sum.sumEmis, what + ", fraction");
            expectshows(field(l, 60, 70, what + ", lb/day"), static_cast<double>(rate) * 3600 * 24 / 454, what + ", lb/day");
            if (flow > 0) expectshows(field(l + "  ", 70, 83, what + ", ppmw"), load / flow * 1000, what + ", ppmw");
        }
    }
    EXPECT_GT(rows, 2);
    const std::optional<Printed> total =
        totalfigure(lines, "TOTAL EMISSIONS ALL COMPOUNDS          ", " g/s air emissions");
    expectshows(total, e, "total emissions (g/s)");
    expectrowsaddup(rates, total, "summary II's rates and their total");
    expectshows(totalfigure(lines, "TOTAL EMISSIONS ALL COMPOUNDS          ", " Mg/yr"), reports::megagramsPerYear * e,
                "total emissions (Mg/yr)");
    expectshows(totalfigure(lines, "TOTAL LOADING                          ", " Mg/yr"), reports::megagramsPerYear * t,
                "total loading");
    expectshows(totalfigure(lines, "TOTAL WATER FLOW                       ", " L/s"), flow, "water flow");
}

// Summary III: every figure of every compound row, of the totals and of
// the two tables by unit read back; the annual emissions add up to their
// total, the rows of the emission table to its totals line.
void summarythree(PlantReports& plant) {
    ASSERT_GE(plant.run.status, 0);
    Session& s = *plant.run.s;
    reports::ReportContext& c = plant.c;
    reports::treatmentsummary3(c);
    const std::vector<std::string> lines = reportlines(s);
    const std::vector<int> positions = reports::numberedpositions(s, c.host.compoundlistcount());
    const int n = static_cast<int>(positions.size());
    std::vector<Printed> annual;
    double tm = 0, tc = 0;
    int rows = 0;
    for (int i : positions) {
        const std::string name(trimright(s.project.compounds[static_cast<std::size_t>(i)].name));
        const compoundsumrec sum = c.sums.sums(i);
        const float load = systemload(sum);
        const float rate = load * sum.sumEmis;
        tm += reports::megagramsPerYear * rate;
        tc += reports::megagramsPerYear * load * sum.sumcollect;
        for (const std::string& l : lines) {
            if (l.size() < 36 || std::string(trimright(l.substr(1, 34))) != name) continue;
            if (++rows > n) break;
            const std::string what = name + " in summary III";
            const std::optional<Printed> m = field(l, 36, 46, what + ", Mg/yr");
            expectshows(m, reports::megagramsPerYear * rate, what + ", Mg/yr");
            if (m) annual.push_back(*m);
            if (sum.sumWaste > 0) {
                expectshows(field(l, 46, 56, what + ", fe collection"), sum.sumcollect, what + ", fe collection");
                expectshows(field(l, 56, 66, what + ", fe treatment"),
                            reports::settled(sum.sumEmis - sum.sumcollect, 0.00005), what + ", fe treatment");
                expectshows(field(l + "  ", 66, 76, what + ", fbio"), sum.sumRemov, what + ", fbio");
            }
            break;
        }
    }
    EXPECT_EQ(rows, n);
    const std::optional<Printed> total =
        totalfigure(lines, "  TOTAL AIR EMISSIONS                  ", " Mg/yr");
    expectshows(total, tm, "total air emissions");
    expectrowsaddup(annual, total, "summary III's annual emissions and their total");
    expectshows(totalfigure(lines, "  COLLECTION SYSTEM EMISSIONS          ", " Mg/yr"), tc, "collection emissions");

    // The tables by unit: each figure of a unit row that of the unit's
    // column of the sums; the totals line of the emissions the sum of what
    // its column printed in all blocks, "All " that of every row.
    enum class Table { none, emissions, concentrations } table = Table::none;
    int block = -1;
    std::vector<std::vector<Printed>> printed(static_cast<std::size_t>(n + 1));
    std::vector<double> calculated(static_cast<std::size_t>(n + 1), 0.0);
    int unitrows = 0;
    for (const std::string& l : lines) {
        if (l.starts_with("Summary of compound emissions by unit")) {
            if (table != Table::emissions) block = -1;
            table = Table::emissions;
            ++block;
            continue;
        }
        if (l.starts_with("compound concentrations in unit exit")) {
            if (table != Table::concentrations) block = -1;
            table = Table::concentrations;
            ++block;
            continue;
        }
        if (table == Table::none || l.size() < 45) continue;
        const bool totals = l.substr(4, 15) == "All units Mg/yr";
        const int unit = totals ? 0 : static_cast<int>(leadingnumber(l.substr(0, 3)));
        if (!totals && (unit < 1 || !hasleadingnumber(l.substr(0, 3)))) continue;
        int col = 0;
        for (int k = 1; !totals && k <= c.sums.columncount(); ++k)
            if (c.sums.colunit(k) == unit) col = k;
        ASSERT_TRUE(totals || col > 0) << l;
        ++unitrows;
        for (int k = 0; k < 5; ++k) {
            const int idx = block * 5 + k;
            if (idx > n) break;
            const long at = 45 + 15 * k;
            const std::string what = "\"" + l + "\" column " + std::to_string(at);
            const std::optional<Printed> p = field(l + std::string(16, ' '), at, at + 15, what);
            if (totals) {
                expectshows(p, calculated[static_cast<std::size_t>(idx)], what + " (totals)");
                expectrowsaddup(printed[static_cast<std::size_t>(idx)], p, what + ": the rows above");
                continue;
            }
            auto value = [&](int j) {
                const sumcolumn v = c.sums.column(positions[static_cast<std::size_t>(j)], col);
                return table == Table::emissions ? reports::megagramsPerYear * v.colemission
                                                 : static_cast<double>(v.colcout);
            };
            double v = 0;
            if (idx < n) v = value(idx);
            else
                for (int j = 0; j < n; ++j) v += value(j);
            expectshows(p, v, what);
            if (table == Table::emissions && p) {
                printed[static_cast<std::size_t>(idx)].push_back(*p);
                calculated[static_cast<std::size_t>(idx)] += v;
            }
        }
    }
    EXPECT_GT(unitrows, 2);
}

// The material balance of the current compound: the air, exit and removal
// columns add up to their totals; the fraction table's columns to its
// totals row, its air total to the report's "Total fraction air
// emissions", and the three totals to its "Totals"; the total emission is
// `emitted` (g/s) to the digits it shows.
void materialbalance(Session& s, double emitted, const std::string& compound) {
    const std::vector<std::string> lines = reportlines(s);
    std::vector<std::vector<Printed>> columns(3), fractions(3);
    std::vector<std::optional<Printed>> totals(3), fractiontotals(3);
    int table = 0; // 1 the loads, 2 the fractions
    auto at = [](const std::vector<std::string>& cl, std::size_t k) { return k < cl.size() ? cl[k] : std::string(); };
    for (const std::string& l : lines) {
        const std::vector<std::string> cl = cells(l);
        if (!cl.empty() && cl[0] == "No.") ++table;
        const bool totalsrow = !cl.empty() && cl[0] == "TOTALS FOR ALL UNITS";
        const bool unitrow = cl.size() >= 5 && cl[0].find(':') != std::string::npos;
        if (!totalsrow && !unitrow) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            // The totals row's second text stands out of order: its last four
            // texts are the totals.
            std::string text = totalsrow ? at(cl, cl.size() - (table == 1 ? 3 : 4) + k) : at(cl, (table == 1 ? 3 : 2) + k);
            if (table == 1 && k == 2) text = text.substr(0, 13); // the removal before the annual emission
            const std::optional<Printed> p = figure(text);
            EXPECT_TRUE(p.has_value()) << compound << ": \"" << text << "\" in \"" << l << "\"";
            if (!p) continue;
            if (table == 1) (totalsrow ? totals[k] = p : (columns[k].push_back(*p), totals[k]));
            if (table == 2) (totalsrow ? fractiontotals[k] = p : (fractions[k].push_back(*p), fractiontotals[k]));
        }
    }
    const char* names[] = {"air", "exit", "removal"};
    for (std::size_t k = 0; k < 3; ++k) {
        expectrowsaddup(columns[k], totals[k], compound + ": the " + names[k] + " column");
        expectrowsaddup(fractions[k], fractiontotals[k], compound + ": the fractions " + names[k]);
    }
    expectshows(totals[0], emitted, compound + ": the total emission");
    const std::optional<Printed> air = totalfigure(lines, "Total fraction air emissions   ", "");
    if (air && fractiontotals[0]) {
        EXPECT_LE(std::fabs(air->value - fractiontotals[0]->value), air->half + fractiontotals[0]->half)
            << compound << ": the fraction table's air total and the report's total fraction air emissions";
    }
    const std::optional<Printed> all = totalfigure(lines, "Totals  ", "");
    std::vector<Printed> three;
    for (const std::optional<Printed>& t : fractiontotals)
        if (t) three.push_back(*t);
    // (Totals is written in full: its room is that of the three.)
    if (all) expectrowsaddup(three, Printed{all->value, 0}, compound + ": Totals and the fraction table's totals");
}

// The unit loading summary: on each compound's page the load and the three
// shares of the unit rows add up to the totals row.
void unitloading(Session& s) {
    std::vector<std::vector<Printed>> columns(4);
    int pages = 0;
    for (const std::string& l : reportlines(s)) {
        if (l.starts_with("         WASTEWATER UNIT LOADING")) columns.assign(4, {});
        const std::vector<std::string> cl = cells(l);
        const bool totals = !cl.empty() && cl[0] == "TOTALS FOR ALL UNITS";
        if (!totals && !(cl.size() >= 6 && cl[0].find(':') != std::string::npos)) continue;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string text = cl[totals ? cl.size() - 4 + k : 2 + k];
            const std::optional<Printed> p = figure(text);
            EXPECT_TRUE(p.has_value()) << "unit loading: \"" << text << "\" in \"" << l << "\"";
            if (!p) continue;
            if (totals) expectrowsaddup(columns[k], p, "unit loading, column " + std::to_string(k + 1) + ": " + l);
            else columns[k].push_back(*p);
        }
        pages += totals;
    }
    EXPECT_GT(pages, 2);
}

// The all-unit report: on each unit's page the compounds' emissions add up
// to the unit's total rate.
void allunitreport(Session& s) {
    std::vector<Printed> rows;
    bool table = false;
    int pages = 0;
    for (const std::string& l : reportlines(s)) {
        if (l.starts_with("COMPOUND NAME")) {
            table = true;
            rows.clear();
            continue;
        }
        if (!table || l.size() < 95) continue;
        std::string text = l.substr(94);
        text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
        if (l.starts_with("Total rate for all compounds")) {
            const std::optional<Printed> total = figure(text);
            EXPECT_TRUE(total.has_value()) << l;
            expectrowsaddup(rows, total, "all-unit report: \"" + l + "\"");
            table = false;
            ++pages;
            continue;
        }
        if (!hasleadingnumber(text)) continue;
        const std::optional<Printed> p = figure(text);
        EXPECT_TRUE(p.has_value()) << l;
        if (p) rows.push_back(*p);
    }
    EXPECT_GT(pages, 2);
}

// The meat-packing plant with dimethyl sulfide at 1e-12 mg/L in each of
// its wastes, at the least concentration the reports show, where what the
// units emit of it lies below 1e-15 g/s: every report's rows add up to the
// totals printed under them (the unit summaries printed 0 at the units and
// kept 9.43e-15 g/s in the total, the fraction table's totals made .9067
// beside a total fraction emitted of .786), and the rows show what the
// units emit, whose sum is the compound's emission of summary II.
TEST(FigureTableTrace, EveryReportsRowsAddUpToItsTotalsAtAMillionthOfAMicrogramPerLitre) {
    TempDir t;
    const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "meat-packing/meat";
    const std::string folder = t.folder("trace");
    for (const char* ext : {".unt", ".cmp"}) std::filesystem::copy_file(from + ext, folder + "meat" + ext);
    std::string was = readFile(from + ".was");
    const std::size_t row = was.find("\n0.3\t0.05\t0\n"); // dimethyl sulfide in the three wastes
    ASSERT_NE(row, std::string::npos);
    was.replace(row, 13, "\n1e-12\t1e-12\t1e-12\n");
    t.write("trace/meat.was", was);
    PlantReports plant(plants[0], folder);
    ASSERT_GE(plant.run.status, 0);
    Session& s = *plant.run.s;
    int dms = 0;
    for (int i = 1; i <= s.mainview().list3().count(); ++i)
        if (trimright(s.project.compounds[static_cast<std::size_t>(i)].name) == "dimethyl sulfide") dms = i;
    ASSERT_GT(dms, 0);
    const compoundsumrec dmssums = plant.c.sums.sums(dms);
    const double dmsrate = static_cast<double>(systemload(dmssums)) * dmssums.sumEmis;
    ASSERT_GT(dmsrate, 1e-15);
    ASSERT_LT(dmsrate, 1e-13);

    summarytwo(plant);
    summarythree(plant);
    reports::allunitemissions(plant.c);
    allunitreport(s);
    reports::unitloadingsummary(plant.c);
    unitloading(s);
    Engine e = s.engine();
    for (int i : reports::numberedpositions(s, s.mainview().list3().count())) {
        calccompounds(e, i);
        const compoundsumrec sum = plant.c.sums.sums(i);
        reports::compoundmaterialbalance(plant.c);
        const std::string name(trimright(s.project.compounds[static_cast<std::size_t>(i)].name));
        materialbalance(s, static_cast<double>(systemload(sum)) * sum.sumEmis, name);
        if (i != dms) continue;
        // More units than the lagoon show what they emit of it.
        int emitting = 0;
        for (const std::string& l : reportlines(s)) {
            const std::vector<std::string> cl = cells(l);
            if (cl.size() >= 5 && cl[0].find(':') != std::string::npos && figure(cl[3]) && figure(cl[3])->value > 0)
                ++emitting;
        }
        EXPECT_GT(emitting, 3);
    }
}

// The emission factors report over the whole database through the process
// plant's network: every figure of every row whole, a blank before the next
// field; the rows with a figure in exponent form, and a sample of the
// others, worked out again (the database record estimated, calculated as
// project compound 1) read back as printed.
TEST(FigureTableDatabase, EmissionFactorsReadBackEveryFigure) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    reports::RecordingReportHost host(s);
    reports::EngineSums sums(s.compoundsums);
    reports::ReportContext c{s, host, sums};
    reports::emissionfactors(c);
    const std::vector<std::string> lines = reportlines(s);
    const compoundrec first = s.project.compounds[1];
    Engine e = s.engine();
    int rows = 0, recalculated = 0, exponents = 0;
    for (const std::string& l : lines) {
        if (l.size() < 85 || !hasleadingnumber(l.substr(0, 4))) continue;
        const long n = static_cast<long>(leadingnumber(l.substr(0, 4)));
        ++rows;
        const std::string what = "record " + std::to_string(n);
        const std::optional<Printed> total = field(l, 46, 56, what + ", fe total");
        const std::optional<Printed> collection = field(l, 56, 66, what + ", fe collection");
        const std::optional<Printed> treatment = field(l, 66, 76, what + ", fe treatment");
        const std::optional<Printed> removal = field(l, 76, 85, what + ", fbio");
        const bool exponent = l.substr(45, 39).find_first_of("Ee") != std::string::npos;
        exponents += exponent;
        if (!exponent && rows % (thin() ? 75 : 25) != 0) continue;
        ++recalculated;
        s.databases.compounds.readMaster(n, s.calc.curcompound);
        std::int16_t hascode = 0;
        std::string note;
        autopropsnote(s, hascode, note);
        s.project.compounds[1] = s.calc.curcompound;
        calccompounds(e, 1);
        const compoundsumrec sum = c.sums.findsums(e);
        expectshows(total, sum.sumEmis, what + ", fe total");
        expectshows(collection, sum.sumcollect, what + ", fe collection");
        expectshows(treatment, reports::settled(sum.sumEmis - sum.sumcollect, 0.00005), what + ", fe treatment");
        expectshows(removal, sum.sumRemov, what + ", fbio");
    }
    s.project.compounds[1] = first;
    EXPECT_GT(rows, 500);
    EXPECT_GT(exponents, 0);
    EXPECT_GT(recalculated, 10);
}

// The short list of the whole database as project compounds (400 to a
// list): K at 100 C and H read back as the estimated record holds them,
// fr as the standard stripper gives it (0.99 at most); the two test-method
// fractions whole and apart.
TEST(FigureTableDatabase, ShortListOfTheWholeDatabaseReadsBackEveryFigure) {
    FacilityRun run("process");
    ASSERT_EQ(run.status, 0) << run.file("auto.err");
    Session& s = *run.s;
    const long last = s.databases.compounds.recordCount();
    const compoundtools::StandardStripper stripper = compoundtools::standardstripper();
    int rows = 0, exponents = 0;
    for (long from = 1; from <= last; from += lastCompound) {
        const int count = static_cast<int>(std::min<long>(lastCompound, last - from + 1));
        auto& list = s.mainview().list3();
        list.clear();
        for (int i = 1; i <= count; ++i) {
            s.project.compounds[static_cast<std::size_t>(i)] = s.databases.compounds.master(from + i - 1);
            list.insert(i - 1, trimmedName(s.project.compounds[static_cast<std::size_t>(i)]));
        }
        ASSERT_TRUE(compoundtools::cmdshourtlist(s));
        const std::vector<std::string> lines = reportlines(s);
        for (const std::string& l : lines) {
            if (l.size() < 98 || !hasleadingnumber(l.substr(0, 4)) || l[4] != ' ') continue;
            const int i = static_cast<int>(leadingnumber(l.substr(0, 4)));
            if (i < 1 || i > count) continue;
            ++rows;
            const std::string what = "record " + std::to_string(from + i - 1);
            exponents += l.substr(46, 52).find_first_of("Ee") != std::string::npos;
            const std::optional<Printed> k100 = field(l, 47, 59, what + ", K 100C");
            std::optional<Printed> h;
            if (trimends(l.substr(58, 12)).size() > 0) h = field(l, 59, 71, what + ", H");
            for (const long at : {71L, 79L}) {
                const std::string slot(trimends(l.substr(static_cast<std::size_t>(at - 1), 7)));
                if (hasleadingnumber(slot)) field(l, at, at == 71 ? 79 : 86, what + ", fm");
            }
            std::optional<Printed> fr;
            if (trimends(l.substr(90, 7)).size() > 0) fr = field(l, 91, 98, what + ", fr");
            if (thin() && rows % 3 != 0) continue;
            compoundtools::ReportEstimation est(s, 25.0);
            est.record = s.project.compounds[static_cast<std::size_t>(i)];
            std::string note;
            est.autopropsnote(note);
            expectshows(k100, est.record.k100, what + ", K 100C");
            if (h) expectshows(h, est.record.hl * 55555.0f, what + ", H");
            if (fr) {
                const std::optional<float> f = compoundtools::stripperfraction(stripper, est.record);
                ASSERT_TRUE(f.has_value()) << what;
                expectshows(fr, std::isnan(*f) || *f > 0.99f ? 0.99f : *f, what + ", fr");
            }
        }
    }
    EXPECT_GT(rows, 500);
    EXPECT_GT(exponents, 0);
}

class FigureTable : public ::testing::TestWithParam<Plant> {};

TEST_P(FigureTable, SummaryTwoReadsBackEveryFigure) {
    PlantReports plant(GetParam());
    summarytwo(plant);
}

TEST_P(FigureTable, SummaryThreeReadsBackEveryFigure) {
    PlantReports plant(GetParam());
    summarythree(plant);
}

INSTANTIATE_TEST_SUITE_P(Plants, FigureTable, ::testing::ValuesIn(plants),
                         [](const ::testing::TestParamInfo<Plant>& i) { return std::string(i.param.label); });

} // namespace
} // namespace tarven::testing
