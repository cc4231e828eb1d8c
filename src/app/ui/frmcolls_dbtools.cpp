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
#include "session/scanrun.h"
#include "session/session.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <functional>

namespace tarven::app {

namespace {

// The wait shown while a listing goes over the compound database: the record
// it is at, a bar and a Cancel button. It is application-modal, so no other
// command starts while the listing lasts; Esc and the close box cancel too.
// It is the session's wait for as long as it lives.
class FrmScanWait : public QDialog, public ScanWait {
public:
    FrmScanWait(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
        setObjectName(QStringLiteral("frmscanwait"));
        setWindowTitle(QStringLiteral("TARVEN"));
        auto* layout = new QVBoxLayout(this);
        auto* what = new QLabel(QStringLiteral("Going through the compound database, please wait."), this);
        what->setObjectName(QStringLiteral("lblwhat"));
        text_ = new QLabel(this);
        text_->setObjectName(QStringLiteral("lblrecord"));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("barrecords"));
        bar_->setTextVisible(false);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cmdcancel"));
        layout->addWidget(what);
        layout->addWidget(text_);
        layout->addWidget(bar_);
        layout->addWidget(cancel, 0, Qt::AlignRight);
        connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
        setWindowModality(Qt::ApplicationModal);
        session_.scanwait = this;
    }
    ~FrmScanWait() override {
        if (session_.scanwait == this) session_.scanwait = nullptr;
    }

    void progress(long n, long last) override {
        if (!isVisible()) {
            cancelled_ = false;
            show();
            raise();
        }
        text_->setText(QStringLiteral("record %1").arg(n) +
                       (last > 0 ? QStringLiteral(" of %1").arg(last) : QString()));
        const int top = static_cast<int>(std::clamp<long>(last, 0, INT_MAX));
        bar_->setRange(0, top); // 0 to 0: a busy bar while the count is not known
        bar_->setValue(static_cast<int>(std::clamp<long>(n, 0, top)));
    }
    bool cancelled() const override { return cancelled_; }
    void done() override { hide(); }
    using QDialog::done; // the dialog's done(int) stays as it is

protected:
    void reject() override { cancelled_ = true; }

private:
    Session& session_;
    QLabel* text_;
    QProgressBar* bar_;
    bool cancelled_ = false;
};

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
    // shows it when the command says it is ready. A command chosen while a
    // listing or a calculation runs (in its turns of the interface) is told
    // so and not started, so that each report holds one listing.
    auto wire = [this](QAction* a, bool (*run)(Session&)) {
        connect(a, &QAction::triggered, this, [this, run] {
            if (runfree(session_) && run(session_) && reporthost_) reporthost_->showreport();
        });
    };
    auto add = [&](QMenu& menu, const char* name, const char* caption, bool (*run)(Session&)) {
        QAction* a = menu.addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        wire(a, run);
    };
    // Items the menus already hold (their edition states are set at load);
    // those given a submenu move into it, beside the listings they go with.
    auto existing = [&](QMenu* into, const char* name, bool (*run)(Session&)) {
        QAction* a = bar->findChild<QAction*>(QString::fromLatin1(name));
        if (!a) return;
        wire(a, run);
        if (!into) return;
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o)) m->removeAction(a);
        a->setParent(into);
        into->addAction(a);
    };
    using namespace compoundtools;
    // The wait of every listing over the database (also of the scans that
    // other parts put in these menus).
    new FrmScanWait(session_, this);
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
    existing(&db, "cmdallHldatabase", cmdallHldatabase);
    existing(nullptr, "cmddetailedfr", cmddetailedfr);
    existing(&db, "cmdyyy", cmdyyy);
    existing(&selected, "cmdwastereport", cmdwastereport);
    existing(&db, "cmduniface", cmduniface);
    existing(&selected, "cmdthreementhods", cmdthreementhods);
    existing(&selected, "cmdgenproperties", cmdgenproperties);
    existing(&db, "cmdcompoundstructures", cmdcompoundstructures);
    add(*file, "cmdscan", "scan compound data base", cmdscan);
    QAction* import = file->addAction(QStringLiteral("import HL values"));
    import->setObjectName(QStringLiteral("cmdimporthlvalues"));
    // The import rewrites the database: never under a listing.
    connect(import, &QAction::triggered, this, [this] {
        if (runfree(session_)) compoundtools::cmdimporthlvalues(session_);
    });
}

} // namespace tarven::app
