/*
 * Produces the receptor report by handing receptorreport two bundles: the session's own records
 * with the date, time and caption, and the compounds with an adapter over the system sums. Sums
 * are computed only when the adapter's refresh is called, and the window opens only through the
 * callback passed along.
 */
#include "reports/summaries/receptorview.h"

#include "livestock/receptor.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "session/session.h"
#include "sheet/unittypes.h"

namespace tarven::reports {

namespace {

// The emitting units' rates of every compound, from the system sums.
class SumsColumns final : public EmissionColumns {
public:
    explicit SumsColumns(ReportContext& c) : c_(c) {}
    void refresh(int count) override { calculatesums(c_, count); }
    int columns() const override { return c_.sums.columncount(); }
    int unit(int column) const override { return c_.sums.colunit(column); }
    double rate(int compound, int column) const override { return c_.sums.column(compound, column).colemission; }

private:
    ReportContext& c_;
};

} // namespace

void receptorunitreport(ReportContext& c, int receptor) {
    Session& s = c.session;
    // The range test has to come first: a negative number cast to an unsigned index would read far
    // outside the unit table.
    if (receptor < 1 || receptor > maxUnits || s.project.units[static_cast<std::size_t>(receptor)].type != sheet::unittype::receptor)
        return;
    const DatabaseSpread spread(s.databases);
    ReceptorWork work{s.project,           s.calc, s.report, spread, reportdate(s.platform), reporttime(s.platform),
                      c.host.projectcaption()};
    SumsColumns sums(c);
    OdourWork odour{s.databases.compounds, sums, c.host.compoundlistcount(), [&c] { c.host.showreport(); }};
    receptorreport(work, odour, receptor);
}

} // namespace tarven::reports
