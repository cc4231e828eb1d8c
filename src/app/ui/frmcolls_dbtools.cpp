// The main window's commands over the compound database and the recovery
// fractions: the database listings of the View menu, the duplicate CAS scan
// and the Henry's law import of the File menu, the fraction reports and the
// reports on the project's compounds.
#include "app/ui/frmcolls.h"
#include "reports/summaries/ui/plantactions.h"

#include "compoundtools/compoundreports.h"
#include "compoundtools/dblistings.h"
#include "compoundtools/fractionreports.h"
#include "compoundtools/henryreports.h"
#include "reports/summaries/ui/windowreporthost.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace tarven::app {

namespace {
QMenu& submenu(QMenu& parent, const char* name, const char* caption) {
    if (auto* m = parent.findChild<QMenu*>(QString::fromLatin1(name))) return *m;
    QMenu* m = parent.addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    return *m;
}
} // namespace

void frmcolls::addDatabaseTools() {
    QMenuBar* bar = menuBar();
    QMenu* view = bar->findChild<QMenu*>(QStringLiteral("mnuview"));
    QMenu* file = bar->findChild<QMenu*>(QStringLiteral("mnufile"));
    if (!view || !file) return;
    // A command builds its report in the session's buffer; the report window
    // shows it when the command says it is ready.
    auto wire = [this](QAction* a, bool (*run)(Session&)) {
        connect(a, &QAction::triggered, this, [this, run] {
            if (run(session_) && reporthost_) reporthost_->showreport();
        });
    };
    auto add = [&](QMenu& menu, const char* name, const char* caption, bool (*run)(Session&)) {
        QAction* a = menu.addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        wire(a, run);
    };
    // Items the menus already hold (their edition states are set at load).
    auto existing = [&](const char* name, bool (*run)(Session&)) {
        if (auto* a = bar->findChild<QAction*>(QString::fromLatin1(name))) wire(a, run);
    };
    using namespace compoundtools;
    // The same submenu as the emission factors report's.
    QMenu& db = submenu(*view, reports::ui::databaseOptionsMenuName, "All compound data base options");
    add(db, "cmdall", "All compound H<.1,fm", cmdall);
    add(db, "cmdallcfmfr", "All compound fm fr fe ", cmdallcfmfr);
    add(db, "cmdcompdCAS", "All compound Hl, CAS", cmdcompdCAS);
    add(db, "cmdk100list", "All compound K100 listed", cmdk100list);
    add(db, "cmdkahlref", "Ka values, Hl reference", cmdkahlref);
    add(db, "cmdmwtdens", "All compound mwt,dens", cmdmwtdens);
    add(db, "cmdhmevaluation", "All compound HM evaluation", cmdhmevaluation);
    add(db, "cmdtreatment", "All compound fr from treatment", cmdtreatment);
    add(db, "cmdunifacaqueous", "UNIFAC aqueous evaluation", cmdunifacaqueous);
    QMenu& selected = reports::ui::compoundoptionsmenu(*view);
    add(selected, "cmdallhaplist", "all HAP compounds list", cmdallhaplist);
    add(selected, "cmdshourtlist", "short list H, fm, fr", cmdshourtlist);
    add(selected, "cmprunset", "compound Hl, k1", cmprunset);
    add(selected, "cmdstructures", "selected compound structure", cmdstructures);
    add(selected, "cmdshowbioestimation", "biorate estimation", cmdshowbioestimation);
    add(*view, "cmdcompdfr", "compound fr, fm", cmdcompdfr);
    add(*view, "cmdautocomp", "compound property report", cmdautocomp);
    existing("cmdallHldatabase", cmdallHldatabase);
    existing("cmddetailedfr", cmddetailedfr);
    existing("cmdyyy", cmdyyy);
    existing("cmdwastereport", cmdwastereport);
    existing("cmduniface", cmduniface);
    existing("cmdthreementhods", cmdthreementhods);
    existing("cmdgenproperties", cmdgenproperties);
    existing("cmdcompoundstructures", cmdcompoundstructures);
    add(*file, "cmdscan", "scan compound data base", cmdscan);
    QAction* import = file->addAction(QStringLiteral("import HL values"));
    import->setObjectName(QStringLiteral("cmdimporthlvalues"));
    connect(import, &QAction::triggered, this, [this] { compoundtools::cmdimporthlvalues(session_); });
}

} // namespace tarven::app
