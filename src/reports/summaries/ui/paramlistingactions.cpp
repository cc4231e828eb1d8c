#include "reports/summaries/ui/paramlistingactions.h"

#include "reports/summaries/paramlistings.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace tarven::reports::ui {

void addparamlistingactions(QMenu& units, QMenu& view, ReportContext context) {
    auto add = [](QMenu& menu, const char* name, const char* caption, std::function<void()> run) {
        QAction* a = menu.addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, &menu, [run = std::move(run)] { run(); });
    };
    add(units, "cmddefdatabase", "show default data base", [context]() mutable { defaultdatabaselisting(context); });
    add(view, "cmdblankform", "Blank unit forms", [context]() mutable { blankunitforms(context); });
    add(view, "cmddetailed", "Unit description forms", [context]() mutable { unitdescriptionforms(context); });
}

} // namespace tarven::reports::ui
