/*
 * Writes the optimization report line by line from the window's texts and the results already
 * stored for the units. The variables come first, then one line for each target row that names a
 * unit, then the objective form and the results line. Project and results are only read, so the
 * figures are those of the last calculation, even if a box was changed since.
 */
#include "analysis/optimizationreport.h"

#include "analysis/reportnumbers.h"
#include "core/numtext.h"
#include "core/textutil.h"

namespace tarven::analysis {

namespace {

// A text of blanks only gives an empty string; without the test, substr would be called with npos
// and throw.
std::string trimmed(std::string_view t) {
    const std::size_t p = t.find_first_not_of(' ');
    return p == std::string_view::npos ? std::string() : std::string(trimright(t.substr(p)));
}

} // namespace

void optimizationreport(const OptimizeForm& form, const Project& project, const Calc& calc, Report& report,
                        const std::string& date) {
    report.reportcount = 0;
    report.pagetable().assign(1, '0');
    report.printline("  An Optimization Report");
    report.printline(project.sysdesc.maintitle.str() + "  " + date);
    report.printline(" optimizes the sum of squares of the ratio of the resutlts to the objective.");
    report.printline("     Waste transfers from one unit to another is not included.");
    report.printline("  ");
    report.printcols(1, "variable", 25, "value", 50, "checked", 60, "", 62, "", 63, "");
    report.printline("  ");
    for (int k = 0; k < optimizeVariableCount; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        report.printcols(1, variableCaptions[kk], 25, form.text1[kk], 50, numtext(form.check1[kk] ? 1.0 : 0.0), 60, "",
                         62, "", 63, "");
    }
    report.printline("#");
    report.printcols(1, "No.", 5, "Name", 30, "conc ppmw", 45, "target ppmw", 60, "fbio", 75, "fair");
    for (int i = 0; i < targetRowCount; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // Rows without a unit, numbers past the unit array and texts that
        // are no whole number are left out.
        const int u = rowtextunit(form.text3[r]);
        if (u == 0) continue;
        const unitrec& unit = project.units[static_cast<std::size_t>(u)];
        const resultrec& res = calc.unitresults[static_cast<std::size_t>(u)];
        // The flow test also keeps the division from a zero flow. A cout of 0.5 in a flow of 100
        // gives 1000 * 0.5 / 100 = 5 ppmw.
        const std::string predicted = unit.wflow > 0 ? widenum(1000.0 * res.cout / unit.wflow, 15) : "not run";
        const double fair = res.cin > 0 ? static_cast<double>(res.e) / res.cin : 0.0;
        // The target is printed as its box shows it, so a box without a typed number prints its
        // caption.
        report.printcols(1, form.text3[r], 5, trimmed(unit.name.str()), 30, predicted, 45, form.text2[r], 60,
                         widenum(res.fbio, 15), 75, widenum(fair, 15));
    }
    report.printline(form.ratio ? "Optimization for  (ratio - 1) squared." : "Optimization for  difference squared.");
    report.printline(form.label7);
    report.newpage(report.reportcount);
}

} // namespace tarven::analysis
