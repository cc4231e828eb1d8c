/*
 * Serves the unit balance from session state: vent nodes are copied out as stored, while organic
 * nitrogen is recalculated on each call.
 */
#include "app/calcrecords.h"

#include "livestock/datarecords.h"
#include "livestock/nitrogen.h"
#include "session/session.h"

#include <cstddef>

namespace tarven::app {

reports::ventnode CalcBalanceRecords::node(int unit) const {
    // Index 0 is accepted here, though nocload starts at 1.
    if (unit < 0 || unit > lastVentRecord) return {};
    const ventrec& v = session_.calc.ventrec[static_cast<std::size_t>(unit)];
    return reports::ventnode{static_cast<float>(v.conduitload), static_cast<float>(v.gasfraction), v.residual, v.linestate};
}

double CalcBalanceRecords::nocload(const Project& project, Calc& calc, int unit) {
    // Returning here leaves tknadded and tknconc as they were.
    if (unit < 1 || unit > maxUnits) return 0;
    // The nitrogen inflow only reads the project.
    NitrogenWork w{const_cast<Project&>(project), calc, session_.databases.params, session_.report};
    double noc = 0;
    // Unqualified, the name would find this member instead.
    tarven::nocload(w, unit, noc);
    return noc;
}

} // namespace tarven::app
