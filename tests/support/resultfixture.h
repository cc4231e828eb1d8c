// A project with stored calculation results, built in code, for the tests of
// the reports that read what the last calculation left: units, their result
// records, the vent-network nodes, wastes and the nitrogen table, over a
// session with a fixed clock and a recording main window.
#pragma once

#include "support/reportlines.h"
#include "support/storedsums.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "engine/driver.h"
#include "platform/headless.h"
#include "reports/summaries/frame.h"
#include "reports/summaries/reporthost.h"
#include "reports/unitbalance/unitbalance.h"
#include "session/session.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace tarven::testing {

// The vent-network nodes as a test sets them, and the organic nitrogen of the
// "NOC" wastes: each inlet tagged "NOC" followed by its concentration (mg/L)
// brings flow x concentration / 1000 g/s as N.
class StoredRecords : public reports::BalanceRecords {
public:
    std::array<reports::ventnode, lastResultUnit + 1> nodes{};

    reports::ventnode node(int unit) const override {
        return unit >= 0 && unit <= lastResultUnit ? nodes[static_cast<std::size_t>(unit)] : reports::ventnode{};
    }
    double nocload(const Project& project, Calc& calc, int unit) override {
        if (unit < 1 || unit > maxUnits) return 0;
        const unitrec& u = project.units[static_cast<std::size_t>(unit)];
        double flow = 0, load = 0;
        for (int w : {u.waste, u.waste2, u.waste3}) {
            if (w <= 0 || w > lastWaste) continue;
            const wasterec& waste = project.wastes[static_cast<std::size_t>(w)];
            if (waste.code.str().compare(0, 3, "NOC") != 0) continue;
            flow += waste.flow / 1000.0;
            load += waste.flow * leadingnumber(waste.code.str().substr(3)) / 1000;
        }
        const double nocin = load;
        for (int j = 1; j <= project.unitcount; ++j) {
            const unitrec& up = project.units[static_cast<std::size_t>(j)];
            if (up.endunit != unit || j == unit) continue;
            flow += up.wflow / 1000.0;
            load += calc.unitresults[static_cast<std::size_t>(j)].nocout;
        }
        calc.nitrogenstate.tknconc = flow > 0 ? load / flow : 0;
        calc.nitrogenstate.tknadded = load;
        return nocin;
    }
};

class ResultProject {
public:
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session;
    std::unique_ptr<reports::RecordingReportHost> host;
    StoredSums sums;
    StoredRecords records;

    // The clock stands at 12-31-2005 17:05:09; the current compound is
    // project compound 1.
    explicit ResultProject(const char* compound = "benzene", int number = 4, float mw = 78.11f) {
        headless.clock.fixed = platform::DateTime{2005, 12, 31, 17, 5, 9};
        session = std::make_unique<Session>(headless.platform());
        host = std::make_unique<reports::RecordingReportHost>(*session);
        session->project.sysdesc.maintitle = "Fixture plant";
        compoundrec& c = session->project.compounds[1];
        c.name = fixedText(compound, compoundfield::nameWidth);
        c.number = static_cast<std::int16_t>(number);
        c.mw = mw;
        session->calc.compoundindex = 1;
        session->calc.curcompound = c;
        // The results the cases store are this compound's.
        session->calc.resultcompound = c;
    }

    // Unit n of a type with its end unit (its own number: an exit) and name.
    unitrec& unit(int n, int type, int end, const char* name = "") {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.endunit = static_cast<std::int16_t>(end);
        u.name = name;
        if (n > session->project.unitcount) session->project.unitcount = static_cast<std::int16_t>(n);
        return u;
    }
    resultrec& results(int n) { return session->calc.unitresults[static_cast<std::size_t>(n)]; }
    reports::ventnode& node(int n) { return records.nodes[static_cast<std::size_t>(n)]; }
    // Waste w with its flow (L/s), tag and concentration of compound 1.
    wasterec& waste(int w, float flow, const char* tag = "", float conc = 0, float temp = 25) {
        wasterec& r = session->project.wastes[static_cast<std::size_t>(w)];
        r.name = "waste " + std::to_string(w);
        r.flow = flow;
        r.code = tag;
        r.conc[1] = conc;
        r.temp = temp;
        return r;
    }
    // Row `row` of the nitrogen table: the unit and its NO, N2O and N2 (g/s as N).
    void nitrogenrow(int row, int unit, double no, double n2o, double n2) {
        auto& t = session->calc.nitrogentable[static_cast<std::size_t>(row)];
        t = {static_cast<double>(unit), 0, no, n2o, 0, n2, 0};
    }

    // The results set by hand stand for a calculation of the project as it
    // is when the report's context is taken.
    reports::ReportContext context() {
        markresultsfresh(session->project, session->calc);
        return reports::ReportContext{*session, *host, sums};
    }
    const Report& report() const { return session->report; }
};

} // namespace tarven::testing
