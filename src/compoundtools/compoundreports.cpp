#include "compoundtools/compoundreports.h"

#include "compoundtools/dbscan.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "engine/keptresults.h"
#include "session/compoundestimates.h"
#include "session/session.h"
#include "unifac/groupdata.h"

#include <algorithm>
#include <cmath>

namespace tarven::compoundtools {

namespace {

constexpr int kShownGroups = 110;
constexpr const char* kUnderline = "________________________________________________________";

int projectcount(Session& s) { return std::clamp(s.mainview().list3().count(), 0, lastCompound); }

// A name of three characters or fewer, trimmed at both ends, is left out.
bool listedname(const compoundrec& c) {
    std::string name = c.name;
    return trimtext(name).size() > 3;
}

// Character k (from 1) of a group code as a number: its code minus 48, a
// character past the end counting as "0".
int codevalue(const std::string& code, std::size_t k) {
    return k <= code.size() ? static_cast<unsigned char>(code[k - 1]) - 48 : 0;
}

// Calls each(compound, line) for every listed project compound, the line
// 90 blanks with the name at column 1.
template <class Each>
void eachlisted(Session& s, Each&& each) {
    const int n = projectcount(s);
    for (int i = 1; i <= n; ++i) {
        const compoundrec& c = s.project.compounds[static_cast<std::size_t>(i)];
        if (!listedname(c)) continue;
        std::string line(90, ' ');
        writecolumn(line, 1, trimmedName(c));
        each(c, line);
    }
}

// The heading of the structure and biorate reports: the title with the
// date and a blank line repeat on every page; the column heading follows.
void pairsheading(Session& s, const std::string& title) {
    Report& r = s.report;
    r.clear();
    r.reportcount = 2;
    r.setline(1, title + reportdate(s));
    r.setline(2, "  ");
    r.pagetable() = "2";
    r.printline("Compound name                          No. type");
}

void closewithfragments(Session& s);

} // namespace

void fragmentshow(Session& s) {
    Report& r = s.report;
    const auto& frags = s.databases.unifac.fragdata;
    r.printline(" number   fragment  biorate    MWT");
    const FigureMask number("000");
    for (int g = 1; g <= kShownGroups; ++g) {
        std::string line(90, ' ');
        writecolumn(line, 2, number.apply(static_cast<double>(g)));
        if (g < unifac::kFragSlots) {
            const unifac::fragrec& f = frags[static_cast<std::size_t>(g)];
            writecolumn(line, 10, fixedText(f.gnam, 12));
            writecolumn(line, 20, numtext(f.biorate));
            writecolumn(line, 30, numtext(f.fmwt));
        }
        r.printline(line);
    }
    r.printline(kUnderline);
}

namespace {
// The closing lines of the structure and biorate reports, then the
// fragment table on pages of its own.
void closewithfragments(Session& s) {
    Report& r = s.report;
    r.printline(kUnderline);
    r.printline("* molecular structure only approximate.");
    r.printline("#");
    fragmentshow(s);
    r.printline("#");
}
} // namespace

bool cmdstructures(Session& s) {
    BusyScan busy(s);
    pairsheading(s, "         SELECTED COMPOUND STRUCTURES     ");
    Report& r = s.report;
    eachlisted(s, [&](const compoundrec& c, std::string& line) {
        std::string code = trimtail(c.code1);
        if (code.empty()) code = "00000000000000";
        for (std::size_t k = 2; k <= 12; k += 2) {
            writecolumn(line, static_cast<long>(36 + 3 * k), numtext(codevalue(code, k)));
            writecolumn(line, static_cast<long>(39 + 3 * k), numtext(codevalue(code, k + 1)));
        }
        r.printline(line);
    });
    closewithfragments(s);
    return true;
}

bool cmdautocomp(Session& s) {
    BusyScan busy(s);
    Report& r = s.report;
    r.clear();
    r.reportcount = 3;
    r.setline(1, "         COMPOUND PROPERTIES");
    r.setline(2, "  " + s.listfile + "   " + reportdate(s));
    r.setline(3, "  ");
    r.pagetable() = "3";
    s.compoundestimates.estimatereport = 1;
    const int n = projectcount(s);
    const ProjectCompounds before = s.project.compounds;
    bool reported = false;
    // Each compound is reported as the current compound in turn; the
    // compound chosen (with the estimates stored in it), the editor's slot
    // and the label are as before afterwards.
    const KeptChoice kept(s.project, s.calc, *s.calcwindow);
    for (int i = 1; i <= n; ++i) {
        const compoundrec& c = s.project.compounds[static_cast<std::size_t>(i)];
        if (c.number <= 0) continue;
        reported = true;
        s.calc.curcompound = c;
        s.calc.editslot = static_cast<std::int16_t>(i);
        propreport(s, 25.0);
    }
    s.compoundestimates.estimatereport = 0;
    // The estimates are stored in the project's compounds: the report ends
    // with what it stored, and the results of the last calculation are of
    // the compounds as they were. A report of no compound stored none.
    if (reported) {
        for (const std::string& line :
             storedestimatesnote("The compound property report", storedestimates(before, s.project, n)))
            r.printwrapped(line);
        r.newpage(r.reportcount);
    }
    s.project.needupdate = 1;
    s.project.sumsvalid = 0;
    return true;
}

bool cmdshowbioestimation(Session& s) {
    BusyScan busy(s);
    pairsheading(s, "         SELECTED BIORATE ESTIMATION     ");
    Report& r = s.report;
    const auto& frags = s.databases.unifac.fragdata;
    const FigureMask sum("##.####");
    eachlisted(s, [&](const compoundrec& c, std::string& line) {
        std::string code = fixedText(c.code1, compoundfield::code1Width);
        const bool coded = !trimtail(code).empty();
        if (!coded) code = "00000000000000";
        double S = 0.0;
        long o = 0;
        // The groups the compound has whose contribution the fragment table
        // cannot give: none there, or no biorate there.
        std::string lacking;
        for (std::size_t j = 2; j <= 12; j += 2) {
            const int count = codevalue(code, j);
            const int group = codevalue(code, j + 1);
            const long at = o + 6 * static_cast<long>(j);
            // A group outside the fragment table contributes nothing.
            const bool known = group >= 0 && group < unifac::kFragSlots;
            const double rate = known ? static_cast<double>(frags[static_cast<std::size_t>(group)].biorate) : 0.0;
            const double contribution = count * rate;
            if (count > 0 && group > 0) {
                S += contribution;
                if (rate == 0) lacking += (lacking.empty() ? "" : ", ") + std::to_string(group);
            }
            // The count and the group at their columns; the contribution
            // after the group and a blank (from column at + 32 on), whole
            // in the room before the next group's count.
            const std::string g = numtext(group);
            writecolumn(line, at + 26, numtext(count) + ">");
            writecolumn(line, at + 29, g);
            const long from = std::max(at + 32, at + 30 + static_cast<long>(g.size()));
            const auto room = static_cast<std::size_t>(std::max(1L, at + 38 - from));
            writecolumn(line, from, fittedfigure(maskfigure(contribution, "##.###"), room));
            if (j == 6) {
                r.printline(line);
                line.assign(90, ' ');
                o = -36;
            }
        }
        r.printline(line);
        line.assign(90, ' ');
        const bool negative = !(S >= 0.0);
        if (negative) S = 0.0;
        writecolumn(line, 70, masked(sum, S));
        r.printline(line);
        // An estimate of 0 says what it lacked.
        if (S == 0.0) {
            std::string why;
            if (!coded) why = "the compound has no group code";
            else if (negative) why = "its groups' contributions add up to less than 0";
            else if (!lacking.empty())
                why = "the fragment table holds no biorate for group" +
                      std::string(lacking.find(',') != std::string::npos ? "s " : " ") + lacking;
            else why = "its group code names no group";
            r.printline("   estimate 0: " + why);
        }
    });
    closewithfragments(s);
    return true;
}

} // namespace tarven::compoundtools
