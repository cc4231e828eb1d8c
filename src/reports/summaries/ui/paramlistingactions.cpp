/*
 * Adds three reports to two menus through one local helper, which passes each on to
 * addreportaction.
 */
#include "reports/summaries/ui/paramlistingactions.h"

#include "reports/summaries/paramlistings.h"
#include "reports/summaries/ui/reportaction.h"
#include "session/session.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace tarven::reports::ui {

void addparamlistingactions(QMenu& units, QMenu& view, ReportContext context) {
    // The helper may hold context by reference because it is used only during this call. The
    // report lambdas stay with the menu actions, so they copy it.
    auto add = [&context](QMenu& menu, const char* name, const char* caption, std::function<void()> run) {
        addreportaction(menu, name, caption, context.session.calc, std::move(run));
    };
    add(units, "cmddefdatabase", "show default data base", [context]() mutable { defaultdatabaselisting(context); });
    add(view, "cmdblankform", "Blank unit forms", [context]() mutable { blankunitforms(context); });
    add(view, "cmddetailed", "Unit description forms", [context]() mutable { unitdescriptionforms(context); });
}

} // namespace tarven::reports::ui
