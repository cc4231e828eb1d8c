#include "reports/unitbalance/unitbalance.h"

#include "core/idealgas.h"
#include "core/fixedrec.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "engine/divert.h"
#include "engine/driver.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
#include "engine/resultrec.h"
#include "engine/sums.h"
#include "session/session.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarven::reports {

namespace {

// The database number of ammonia, whose report adds the nitrogen sections.
constexpr int ammonia = 75;
// NH3 to N.
constexpr double nitrogenPerAmmonia = 14.0 / 17.0;
// The result slot that holds a livestock unit's nitrogen fixation (g/s as N).
constexpr int nfixSlot = 73;

using Columns = std::array<long, 6>;
constexpr Columns balanceColumns = {1, 10, 25, 40, 55, 65};
constexpr Columns nitrogenColumns = {1, 25, 37, 49, 61, 73};

const FigureMask& value() {
    static const FigureMask mask("#.## E+00");
    return mask;
}
std::string v(double x) { return value().apply(x); }
std::string v(float x) { return value().apply(x); }

// A line of six texts at the six columns.
void cols(Report& r, const Columns& p, std::string_view t1, std::string_view t2, std::string_view t3,
          std::string_view t4, std::string_view t5, std::string_view t6) {
    r.printcols(p[0], t1, p[1], t2, p[2], t3, p[3], t4, p[4], t5, p[5], t6);
}

std::string rule80() { return std::string(80, '_'); }

using Texts = std::array<std::string_view, 6>;
// The two heading lines of a table and its rule.
void tablehead(Report& r, const Columns& p, const Texts& first, const Texts& second) {
    for (const Texts* t : {&first, &second}) cols(r, p, (*t)[0], (*t)[1], (*t)[2], (*t)[3], (*t)[4], (*t)[5]);
    r.printline(rule80());
}
// The "(g/s)" line under four columns.
constexpr Texts gramsPerSecond = {"", "(g/s)", "(g/s)", "(g/s)", "(g/s)", ""};

// A loss line: the text, the value with its mask and " g/s.".
void lossline(Report& r, std::string_view text, double value, std::string_view mask = "#####.#####") {
    r.printline(std::string(text) + maskfigure(value, mask) + " g/s.");
}

struct Work {
    Session& s;
    Report& r;
    const Project& p;
    Calc& calc;
    BalanceRecords& records;
    SystemSums& sums;
    double mw;

    const unitrec& unit(int i) const { return p.units[at(i)]; }
    const resultrec& res(int i) const { return calc.unitresults[at(i)]; }
    static std::size_t at(int i) { return static_cast<std::size_t>(i >= 0 && i <= lastResultUnit ? i : 0); }
    // The gas the vent link that starts at the unit carries on (g/s); 0
    // without a link.
    double linkgas(const resultrec& q) const {
        const resultrec& link = res(q.linkno);
        return mw * link.gmvent * link.yvent;
    }
    // What the unit removes, sends to control or keeps (a land unit's
    // remaining load, a settling impoundment's kept sludge).
    double removal(int i) const { return removedload(res(i)); }
};

void heading(Work& w) {
    Report& r = w.r;
    countedopening(r, "3");
    r.printline("         UNIT MATERIAL BALANCE  " + reportdate(w.s.platform));
    r.printline("  " + fixedText(w.p.sysdesc.maintitle.str(), 40) + "   " + fixedText(w.calc.curcompound.name, 40));
    r.printline("  ");
    // A compound whose calculation stopped has no results: the page says
    // where it stopped instead of balancing what a cleared run left.
    if (stoppedreport(r, w.calc, "No balance is shown: the compound has no results.")) return;
    tablehead(r, balanceColumns, {"No.", "in", " out", "air,remove", "sum", ""}, gramsPerSecond);
}

// Section 1: what entered each unit in the liquid and the gas against what
// left it.
void phasebalance(Work& w) {
    Report& r = w.r;
    const int count = w.p.unitcount;
    double totalair = 0, totalremoval = 0;
    // The water diversions that start at each unit, in number order: found
    // in one walk over the units.
    std::vector<std::vector<int>> diversions(static_cast<std::size_t>(std::max(count, 0)) + 1);
    for (int j = 1; j <= count; ++j) {
        const int start = w.unit(j).startunit;
        if (w.unit(j).type == 47 && start >= 1 && start <= count)
            diversions[static_cast<std::size_t>(start)].push_back(j);
    }
    for (int i = 1; i <= count; ++i) {
        const unitrec& u = w.unit(i);
        const resultrec& q = w.res(i);
        const double air = q.e;
        double lout = q.cout, lin = q.cup, gin = 0, gout = 0;
        const double removal = w.removal(i);
        const int type = u.type;
        if (type == 19) { // steam stripper
            lin = q.cin;
            // The gas vent links bring it joins its vapour, which leaves
            // through its vent link, or as its emission.
            gin = q.vup;
            gout = q.vout + w.linkgas(q);
        } else if (type == 18) { // condenser
            lin = 0;
            gin = q.vup;
            gout = static_cast<double>(q.gmvent) * w.records.node(i).ygas * w.mw + q.vout;
        } else if (type > 16) {
            // What forms in a livestock unit enters in it; the gas its
            // vent links bring enters as gas.
            lin = static_cast<double>(q.cin) + formedload(u, q);
            for (int k = 1; k <= 10; ++k) {
                const int d = q.divslots[static_cast<std::size_t>(k)];
                if (d > 0) lout += w.res(d).cout;
            }
            gin = q.vup;
            // What the gas exit lets out to the air (vout) is part of the
            // unit's emission, counted with the air; its vent link carries
            // the rest of its gas on.
            gout = w.linkgas(q);
        } else if (type == 16) {
            // A vent link hands all it carries to its end unit: its gas goes
            // out where it arrives.
            lin = static_cast<double>(q.cup) + q.cwaste;
            gin = q.vup;
            gout = q.vup;
        } else {
            lin = static_cast<double>(q.cup) + q.cwaste;
            // What vent links bring leaves with the unit's emission or its duct.
            gin = q.vup;
            if (u.vent > 0) gin += q.vvent;
            if (q.eendofline == 0) {
                const double end = lineendload(q, w.mw);
                if (end > 0) gout += end;
                else gin -= end;
            }
            gout += w.records.node(i).ventconduitload;
            // The gas of the lines that end here comes in, and what flows
            // back up them goes out, also where the unit gives some of it
            // to the air at its inlet (that loss is part of its emission).
            gout += static_cast<double>(q.gmtoup) * q.ytoup * w.mw;
            gin += static_cast<double>(q.gmup) * q.yup * w.mw;
        }
        // Water diversions that start at the unit take their inflow from it.
        if (type <= 16 || type == 18 || type == 19)
            for (int j : diversions[static_cast<std::size_t>(i)]) lout += w.res(j).cin;
        const double sum = (lin + gin) - (lout + air + gout + removal);
        cols(r, balanceColumns, numtext(i) + " air:", v(gin), v(gout), v(air), "", "");
        cols(r, balanceColumns, "  water", v(lin), v(lout), v(removal), v(sum), "");
        totalair += air;
        totalremoval += removal;
    }
    r.printline(rule80());
    r.printcols(1, "TOTAL AIR", 25, "", 28, "", 40, v(totalair), 55, " ", 65, "");
    r.printcols(1, "TOTAL REMOVAL", 25, "", 28, "", 40, v(totalremoval), 55, "", 65, "");
    r.printline("@NEW PAGE");
}

// The totals of section 2, g/s of the compound.
struct losstotals {
    double in = 0;         // all that enters: the wastes, gas streams and what units form
    double generation = 0; // what the livestock units form
    double air = 0;
    double remove = 0;     // converted, taken by control devices, sent away with solids
    double out = 0;        // what leaves at the exits
};

// Section 2: the loading of every unit and its losses by path, and their
// totals.
losstotals losses(Work& w) {
    Report& r = w.r;
    tablehead(r, balanceColumns, {"No.", "waste in", " air", "remove", "flow out", ""}, gramsPerSecond);
    double totalin = 0, totalair = 0, totalremove = 0, totalout = 0, totalgeneration = 0;
    for (int i = 1; i <= w.p.unitcount; ++i) {
        const unitrec& u = w.unit(i);
        if (u.type == 0) continue;
        const resultrec& q = w.res(i);
        double air = q.ewaste;
        if (q.ewaste > 0) lossline(r, "Loss from waste drop to hub ", q.ewaste);
        if (q.ehub > 0) {
            air += q.ehub;
            lossline(r, "Loss from gas flow out of hub ", q.ehub, "#.###E+00");
        }
        const std::pair<float, const char*> paths[] = {
            {q.eunit, "Loss from open unit surface "},
            {q.eheadin, "Loss from inlet headspace backflow to atmosphere "},
            {q.eheadout, "Loss from exit line headspace back to open unit surface "},
            {q.eendofline, "Loss from exit line to open "},
            {q.eline, "Loss from open line surface "},
        };
        for (const auto& [loss, text] : paths) {
            air += loss;
            if (loss > 0) lossline(r, text, loss);
        }
        // A covered lift station has no open surface: what its headspace
        // gives off leaves through its vent, whatever path the lines above
        // name (what leaves at the end of its line aside).
        if (u.type == 15 && u.open != 1 && q.eunit + q.eheadin + q.eheadout > 0)
            r.printline("  The lift station is covered: what it loses from its surface and headspace leaves through its vent.");
        double divertload = 0, divertflow = 0;
        w.sums.wastescan(w.p, w.calc, i, divertload, divertflow);
        double wastein = q.cwaste - divertload;
        // What a livestock unit forms; the gas its vent links bring entered
        // where the gas did (a gas stream at its hub, gasmatbal).
        if (u.type > 50) {
            const double formed = formedload(u, q);
            wastein += formed;
            totalgeneration += formed;
        }
        wastein += gasmatbal(w.p, w.calc, i);
        const double flowout = q.exitload;
        const double remove = w.removal(i);
        cols(r, balanceColumns, numtext(i) + ":" + numtext(static_cast<int>(u.type)), v(wastein), v(air), v(remove),
             v(flowout), "");
        totalin += wastein;
        totalair += air;
        totalremove += remove;
        totalout += flowout;
    }
    r.printline(rule80());
    r.printcols(1, "TOTALS", 10, "", 25, v(totalair), 40, v(totalremove), 55, v(totalout) + " *", 70, "");
    r.printline("Total inlet loading of compound from waste " + numtext(static_cast<float>(totalin)) + " g/s.");
    if (totalgeneration > 0)
        r.printline("     Part of loading due to generation....." + numtext(static_cast<float>(totalgeneration)) +
                    " g/s.");
    if (totalin > 0) {
        r.printline("* exit is from entire system, not the individual unit.");
        r.printline("Fraction lost to the air " + maskfigure(totalair / totalin, "#.######"));
        const double error = totalin - totalair - totalout - totalremove;
        r.printline("Error in overall material balance " + maskfigure(error, "#.####e+00") + " g/s");
        r.printline("Fraction error in overall material balance " + maskfigure(error / totalin, "#.######"));
    }
    r.printline("@NEW PAGE");
    return {totalin, totalgeneration, totalair, totalremove, totalout};
}

// The organic nitrogen the balance counts (g/s as N): what the wastes tagged
// "NOC" bring and the units add (A + W), and what is left at the exits (R).
struct organicnitrogen {
    double input = 0;
    double remaining = 0;
};

// The balance of the organic nitrogen over the units.
organicnitrogen nitrogenbalance(Work& w) {
    Report& r = w.r;
    r.printline("NITROGEN BALANCE ");
    tablehead(r, nitrogenColumns, {"Unit", "waste in", " add", "remove", "remaining", ""}, gramsPerSecond);
    const FigureMask n("#.##E+00");
    double wsum = 0, asum = 0, rsum = 0, xsum = 0;
    for (int i = 1; i <= w.p.unitcount; ++i) {
        const unitrec& u = w.unit(i);
        if (u.type == 0) continue;
        const resultrec& q = w.res(i);
        const double wastein = w.records.nocload(w.p, w.calc, i);
        const double remaining = u.endunit == i ? q.nocout : 0.0f;
        float nocout = q.nocout;
        cols(r, nitrogenColumns, numtext(i) + ":" + u.name.str(), n.apply(wastein), n.apply(q.nocadd),
             n.apply(q.nocloss), n.apply(remaining), "(" + fmtnumRef(nocout) + ")");
        wsum += wastein;
        asum += q.nocadd;
        rsum += remaining;
        xsum += q.nocloss;
    }
    r.printline(rule80());
    cols(r, nitrogenColumns, "TOTALS", v(wsum), v(asum), v(xsum), v(rsum), "");
    const double input = asum + wsum;
    r.printline("Total inlet loading and generation of organic N " + v(input) + " g/s.");
    if (input > 0) {
        r.printline("Fraction of organic N converted " + maskfigure(xsum / input, "#.######"));
        const double error = input - rsum - xsum;
        r.printline("Error in overall material balance " + maskfigure(error, "#.####e+00") + " g/s");
        r.printline("Fraction error in overall material balance " + maskfigure(error / input, "#.######"));
    }
    r.printline("@NEW PAGE");
    return {input, rsum};
}

// Writes `text` over `line` from character `at` (from 1), the line widened
// as far as the text needs.
void overwrite(std::string& line, std::size_t at, const std::string& text) {
    if (line.size() < at - 1 + text.size()) line.resize(at - 1 + text.size(), ' ');
    line.replace(at - 1, text.size(), text);
}

// The nitrogen that leaves, g/s as N, against all that enters: the organic
// nitrogen of the balance before and the ammonia the wastes and gas
// streams bring (what livestock units form as ammonia comes from that
// organic nitrogen). Each row is a unit's: the ammonia it emits, the
// nitrogen species a livestock unit releases, the ammonia an exit keeps in
// its water; below the rows, the ammonia the units remove (converted, taken
// by their control devices, sent away with solids) and the organic nitrogen
// the exits keep. What is emitted, removed and kept are shares of the whole.
void nitrogenemissions(Work& w, const organicnitrogen& organic, const losstotals& ammonia) {
    Report& r = w.r;
    r.printline("NITROGEN COMPOUND EMISSIONS g/s as N");
    tablehead(r, nitrogenColumns, {"Unit", "NH3 air", "N2O", "NO", "N2", "NH3 remain  Nfix      N emitted"},
              {"", "(g/s)", "(g/s)", "(g/s)", "(g/s)", "(g/s)       (g/s)     (%) "});
    const double ammoniain = (ammonia.in - ammonia.generation) * nitrogenPerAmmonia;
    const double input = organic.input + ammoniain;
    // The species each livestock unit released (its rows of the table).
    struct species {
        double no = 0, n2o = 0, n2 = 0;
        bool listed = false;
    };
    std::vector<species> released(static_cast<std::size_t>(lastResultUnit) + 1);
    for (std::size_t k = 1; k < w.calc.nitrogentable.size(); ++k) {
        const auto& t = w.calc.nitrogentable[k];
        const int u = static_cast<int>(t[0]);
        if (u <= 0 || u > lastResultUnit) continue;
        species& x = released[static_cast<std::size_t>(u)];
        x.no += t[2];
        x.n2o += t[3];
        x.n2 += t[5];
        x.listed = true;
    }
    double tnh3 = 0, tn2o = 0, tno = 0, tn2 = 0, tremain = 0, tfix = 0;
    for (int u = 1; u <= w.p.unitcount && u <= lastResultUnit; ++u) {
        if (w.unit(u).type == 0) continue;
        const resultrec& q = w.res(u);
        const species& x = released[static_cast<std::size_t>(u)];
        const bool exit = w.unit(u).endunit == u;
        if (!x.listed && !exit && q.e == 0) continue;
        const double remain = exit ? q.cout * nitrogenPerAmmonia : 0.0;
        const double nh3 = q.e * nitrogenPerAmmonia;
        const double nfix = slotvalue(q, nfixSlot);
        tnh3 += nh3;
        tn2o += x.n2o;
        tno += x.no;
        tn2 += x.n2;
        tremain += remain;
        tfix += nfix;
        std::string last = fmtnum(remain) + std::string(23, ' ');
        overwrite(last, 14, fmtnum(nfix));
        if (input > 0) overwrite(last, 24, fmtnum(100 * nh3 / input));
        cols(r, nitrogenColumns, fmtnum(u) + w.unit(u).name.str(), fmtnum(nh3), fmtnum(x.n2o), fmtnum(x.no),
             fmtnum(x.n2), last);
    }
    r.printline(rule80());
    cols(r, nitrogenColumns, "Totals", fmtnum(tnh3), fmtnum(tn2o), fmtnum(tno), fmtnum(tn2),
         fmtnum(tremain) + "   " + fmtnum(tfix));
    if (input > 0) {
        const double emitted = tnh3 + tn2o + tno + tn2;
        const double removed = ammonia.remove * nitrogenPerAmmonia;
        const double remaining = tremain + organic.remaining;
        r.printline("The total nitrogen compound emissions are " + fmtnum(emitted) + " g/s");
        r.printline("The total nitrogen waste loading is " + fmtnum(input) + " g/s: organic N " +
                    fmtnum(organic.input) + " g/s and the ammonia N the wastes bring " + fmtnum(ammoniain) +
                    " g/s");
        r.printline("The nitrogen fixation rate is " + fmtnum(tfix) + " g/s as N");
        r.printline("The ammonia the units remove (converted, to control devices, with solids) is " +
                    fmtnum(removed) + " g N/s");
        r.printline("The residual ammonia in the waste is " + fmtnum(tremain) + " g N/s (" +
                    fmtnum(tremain / nitrogenPerAmmonia) + " g NH3/s)");
        r.printline("The residual organic nitrogen in the waste is " + fmtnum(organic.remaining) + " g N/s");
        r.printline("The fraction of nitrogen as emissions " + fmtnum(emitted / input));
        r.printline("The fraction of nitrogen removed as ammonia " + fmtnum(removed / input));
        r.printline("The fraction of nitrogen remaining in the waste " + fmtnum(remaining / input));
        r.printline("Fraction error in overall nitrogen balance " +
                    maskfigure((input - emitted - removed - remaining) / input, "#.######"));
    }
    r.printline("@NEW PAGE");
}

// A line of the headspace table: number, name, open state and flow sum
// at the columns of the six-column tables. The name takes the room of the
// empty third column, whose tab would stand on its 16th letter.
void headspacecols(Report& r, std::string_view no, std::string_view name, std::string_view open,
                   std::string_view flowsum) {
    const Columns& p = balanceColumns;
    r.printcols(p[0], no, p[1], name, p[3], open, p[4], flowsum);
}

// The flow imbalance of every headspace node.
void headspaceflows(Work& w) {
    Report& r = w.r;
    headspacecols(r, "No.", "name", "open", "flow sum");
    headspacecols(r, "", "", "", "(cc/s)");
    r.printline(rule80());
    const FigureMask digit("#");
    double total = 0;
    for (int i = 1; i <= w.p.unitcount; ++i) {
        const unitrec& u = w.unit(i);
        if (u.type == 0) continue;
        const ventnode node = w.records.node(i);
        total += node.residual;
        headspacecols(r, numtext(i) + ":" + numtext(static_cast<int>(u.type)), u.name.str(),
                      digit.apply(static_cast<double>(u.open)) + ":" + digit.apply(static_cast<double>(node.nodestate)),
                      v(node.residual));
    }
    r.printline(rule80());
    r.printline("Total headspace flow material balance  " + maskfigure(total, "####.### ") + " cc/s.");
    r.printline("@NEW PAGE");
}

// The compound's mole fractions in the headspace gas, with the directions of
// the flows.
void molefractions(Work& w) {
    Report& r = w.r;
    tablehead(r, balanceColumns, {"No.", "y up", " yvent", "yline", "yout", "gas"}, {"", "", "", "", "", "(cc/s)"});
    for (int i = 1; i <= w.p.unitcount; ++i) {
        const unitrec& u = w.unit(i);
        if (u.type == 0) continue;
        const resultrec& q = w.res(i);
        const float gas = u.type == 20 ? u.vent : u.uvent;
        // Compared in single precision, as the fields are held.
        const char* ventmark = u.vent > 2.0f ? "\\/" : u.vent < -2.0f ? "^" : "*";
        const char* upmark = q.gmup > 0.001f ? ">" : q.gmup < -0.001f ? "<" : "*";
        cols(r, balanceColumns, numtext(i) + ">" + numtext(u.endunit), upmark + v(q.yup), ventmark + v(q.yvent),
             v(q.yline), v(q.yout), maskfigure(gas, "######.##"));
    }
    r.printline(rule80());
}

} // namespace

double gasmatbal(const Project& project, const Calc& calc, int unit) {
    if (unit < 0 || unit > maxUnits) return 0;
    const unitrec& u = project.units[static_cast<std::size_t>(unit)];
    const int k = calc.compoundindex >= 0 && calc.compoundindex < static_cast<int>(wasterec::concCount)
                      ? calc.compoundindex
                      : 0;
    double load = 0;
    for (int n : {u.waste, u.waste2, u.waste3}) {
        if (n < 0 || n > lastWaste) continue;
        const wasterec& w = project.wastes[static_cast<std::size_t>(n)];
        if (w.code.str().find("GAS") == std::string::npos) continue;
        const double kelvin = static_cast<double>(w.temp) + gasZeroC;
        if (!(kelvin > 0)) continue; // no gas at or below absolute zero
        const double gasflow = static_cast<double>(w.flow) * 1000;       // cm3/s
        const double molar = gasflow / gasMolarVolume * gasZeroC / kelvin; // mol/s
        load += w.conc[static_cast<std::size_t>(k)] * molar * calc.curcompound.mw / 1000000;
    }
    return load;
}

void unitmaterialbalance(ReportContext& c, BalanceRecords& records) {
    Session& s = c.session;
    Work w{s, s.report, s.project, s.calc, records, c.sums, s.calc.curcompound.mw};
    // The units' neighbours, found once for all the rows that ask for them.
    const GasTableScope lists(s.project, s.calc.gasneighbours);
    heading(w);
    if (s.calc.resultsstopped()) {
        closepages(w.r);
        if (s.window.batchmode != 1) c.host.showreport();
        return;
    }
    phasebalance(w);
    const losstotals totals = losses(w);
    if (s.calc.curcompound.number == ammonia) {
        const organicnitrogen organic = nitrogenbalance(w);
        nitrogenemissions(w, organic, totals);
        if (s.window.batchmode == 1) return;
    }
    headspaceflows(w);
    molefractions(w);
    closepages(w.r);
    if (s.window.batchmode != 1) c.host.showreport();
}

void cmdmatbal(ReportContext& c, BalanceRecords& records) {
    // Index 0 (no compound chosen yet) is project compound 1, the one the
    // list shows first.
    Calc& calc = c.session.calc;
    if (calc.compoundindex < 1 || calc.compoundindex > lastCompound) calc.compoundindex = 1;
    Engine e = c.session.engine();
    totalcalculate(e);
    unitmaterialbalance(c, records);
}

} // namespace tarven::reports
