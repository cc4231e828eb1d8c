/*
 * Builds a menu action whose trigger runs a given function inside a UserAction.
 */
#include "reports/summaries/ui/reportaction.h"

#include "engine/driver.h"

#include <utility>

namespace tarven::reports::ui {

QAction* addreportaction(QMenu& menu, const char* name, const char* caption, Calc& calc, std::function<void()> run) {
    QAction* a = menu.addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    // The action keeps a reference to calc, which must therefore outlive the menu's connection.
    QObject::connect(a, &QAction::triggered, &menu, [&calc, run = std::move(run)] {
        // Lives until run returns, so the whole report falls within it.
        const UserAction action(calc);
        run();
    });
    return a;
}

} // namespace tarven::reports::ui
