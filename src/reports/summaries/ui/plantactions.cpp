#include "reports/summaries/ui/plantactions.h"

#include "reports/summaries/databasescans.h"
#include "reports/summaries/plantbalance.h"
#include "reports/summaries/ui/reportaction.h"
#include "session/session.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <functional>

namespace tarven::reports::ui {

namespace {

} // namespace

void addplantactions(QMenu& view, ReportContext context, InputListing listing) {
    auto addaction = [&context](QMenu& menu, const char* name, const char* caption, std::function<void()> run) {
        return addreportaction(menu, name, caption, context.session.calc, std::move(run));
    };
    // Must run before the actions are added: the lambdas below copy listing as it is at that
    // moment, so a default set later would not reach them.
    if (!listing) {
        listing = [](Session& s, const InputListingRequest&) {
            s.report.printline("");
            s.report.printline("#");
        };
    }
    addaction(view, "cmdactslusum", "activated sludge summary", [context]() mutable { activatedsludgesummary(context); });
    QAction* balance =
        addaction(view, "cmdus", "a compound unit summaries", [context]() mutable { compoundmaterialbalance(context); });
    balance->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    addaction(view, "cmddetcalc", "Detailed unit calculations",
              [context, listing]() mutable { detailedunitcalcs(context, listing); });
    addaction(view, "cmdoilandsol", "Oil and solids in line", [context]() mutable { lineoilsolids(context); });
    addaction(view, "cmdunitcon", "line unit connections", [context]() mutable { unitconnections(context); });
    addaction(view, "cmdunitinputspecs", "unit input values",
              [context, listing]() mutable { unitinputspecs(context, listing); });
    addaction(view, "cmdscanlist", "Scan list of compounds", [context]() mutable { compoundlistscan(context); });
    // The submenu is found by its object name, not its caption, so the name set below is what lets
    // a later lookup reuse the menu instead of adding a second one.
    QMenu* database = view.findChild<QMenu*>(QString::fromLatin1(databaseOptionsMenuName));
    if (!database) {
        database = view.addMenu(QStringLiteral("All compound data base options"));
        database->setObjectName(QString::fromLatin1(databaseOptionsMenuName));
    }
    addaction(*database, "cmdyyyemis", "YYY emission report", [context]() mutable { emissionfactors(context); });
}

} // namespace tarven::reports::ui
