/*
 * Fills the View menu from two parallel tables, one of object names and captions and one of report
 * functions, handing each pair to addreportaction.
 */
#include "reports/summaries/ui/listingactions.h"

#include "reports/summaries/unitlistings.h"
#include "reports/summaries/wastelistings.h"
#include "reports/summaries/ui/reportaction.h"
#include "session/session.h"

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
    // Entry k must be the report for entry k of items: "cmdwloss" stands third there and
    // collectionfe third here. The loop is bounded by items, so a row added there needs its
    // function at the same place here.
    void (*const reports[])(ReportContext&) = {unitwaterflows,   unitconcentrations, collectionfe, pipepartitioning,
                                                       linewasteflows,   ventpatterns,       wastelisting, wasteconcentrations};
    for (std::size_t k = 0; k < std::size(items); ++k) {
        addreportaction(view, items[k].first, items[k].second, context.session.calc,
                        [context, run = reports[k]]() mutable { run(context); });
    }
}

} // namespace tarven::reports::ui
