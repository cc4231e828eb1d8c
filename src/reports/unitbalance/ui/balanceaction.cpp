#include "reports/unitbalance/ui/balanceaction.h"

#include <QAction>
#include <QMenu>

namespace tarven::reports::ui {

void addbalanceaction(QMenu& view, ReportContext context, BalanceRecords& records) {
    QAction* a = view.addAction(QStringLiteral("material balance"));
    a->setObjectName(QStringLiteral("cmdmatbal"));
    QObject::connect(a, &QAction::triggered, &view,
                     [context, &records]() mutable { cmdmatbal(context, records); });
}

} // namespace tarven::reports::ui
