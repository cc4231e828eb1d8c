#include "reports/summaries/ui/listingactions.h"

#include "reports/summaries/unitlistings.h"
#include "reports/summaries/wastelistings.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace tarven::reports::ui {

void addlistingactions(QMenu& view, ReportContext context) {
    const std::pair<const char*, const char*> items[] = {
        {"cmdunitwaterflow", "unit wastewater flows"},
        {"cmdconcunit", "a compound unit concentrations"},
        {"cmdwloss", "waste loss in collection system"},
        {"cmdpartit", "line compound partitioning"},
        {"cmdlinedes", "line waste flows"},
        {"cmdvents2", "flow and ventilation patterns"},
        {"cmdwastedes", "waste descriptions"},
        {"cmdwasteconc", "waste concentrations"},
    };
    void (*const reports[])(ReportContext&) = {unitwaterflows,   unitconcentrations, collectionfe, pipepartitioning,
                                                       linewasteflows,   ventpatterns,       wastelisting, wasteconcentrations};
    for (std::size_t k = 0; k < std::size(items); ++k) {
        QAction* a = view.addAction(QString::fromLatin1(items[k].second));
        a->setObjectName(QString::fromLatin1(items[k].first));
        QObject::connect(a, &QAction::triggered, &view, [context, run = reports[k]]() mutable { run(context); });
    }
}

} // namespace tarven::reports::ui
