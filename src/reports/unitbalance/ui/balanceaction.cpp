/*
 * Hooks the unit material balance to a menu item whose handler recalculates before it writes the
 * report.
 */
#include "reports/unitbalance/ui/balanceaction.h"

#include "reports/summaries/ui/reportaction.h"
#include "session/session.h"

#include <QAction>
#include <QMenu>

namespace tarven::reports::ui {

void addbalanceaction(QMenu& view, ReportContext context, BalanceRecords& records) {
    // The lambda is mutable because cmdmatbal takes its own copy of the context by non-const
    // reference.
    addreportaction(view, "cmdmatbal", "material balance", context.session.calc,
                    [context, &records]() mutable { cmdmatbal(context, records); });
}

} // namespace tarven::reports::ui
