/*
 * Connects two File menu actions to the MOSKET commands, which work on one log object that their
 * handlers keep alive.
 */
#include "exchange/ui/mosketactions.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace tarven::exchange::ui {

void addmosketactions(QMenu& file, Session& session, std::function<void()> showsheet1, QWidget* parent) {
    auto log = std::make_shared<MosketLogState>();
    QAction* import = file.addAction(QStringLiteral("Import MOSKET file"));
    import->setObjectName(QStringLiteral("cmdmosketimp"));
    QObject::connect(import, &QAction::triggered, parent,
                     [&session, showsheet1, log] { cmdmosketimp(session, *log, showsheet1); });
    // The item is found by its object name, so it must be in the menu before this call, or only
    // the import is connected.
    for (QAction* a : file.actions())
        if (a->objectName() == QLatin1String("cmdprocessmoskettab"))
            QObject::connect(a, &QAction::triggered, parent,
                             [&session, showsheet1, log] { cmdprocessmoskettab(session, *log, showsheet1); });
}

} // namespace tarven::exchange::ui
