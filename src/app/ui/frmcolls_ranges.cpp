// The main window's unit-range commands (the range dialog Frame2 and the
// Units and File menu items that set it up), and the View menu's flowsheet
// printing and sheet pictures.
#include "app/ui/frmcolls.h"

#include "sheet/printing.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace tarven::app {

void frmcolls::buildRangeMenus(QWidget* central, QMenu* file, QMenu* units, QMenu* view) {
    sheet::RangeDialogHooks hooks;
    hooks.redraw = [this] { sheet_->displayupdate(); };
    hooks.setwaterspecs = [this] { setwaterspecs(); };
    hooks.canvassize = [this] { return std::pair{picture1_->widthTwips(), picture1_->heightTwips()}; };
    hooks.unitsdeleted = [this] { commands_->forgetdeleted(); };
    hooks.unitsmoved = [this] { followeditors(); };
    hooks.showtypelist = [this] {
        list1_->show();
        list1_->raise();
    };
    rangedialog_ = std::make_unique<sheet::RangeDialog>(session_, std::move(hooks));
    // Over the canvas beside the readout label, so that it can stand above
    // the label; placed in canvas twips.
    frame2_ = new sheet::RangeFrame(*rangedialog_, central);
    frame2_->applyScale(scale_);
    frame2_->move(frame2_->pos() + picture1_->pos());
    rangedialog_->changed = [this] { frame2_->refresh(); };
    frame2_->refresh();

    auto item = [this](QMenu* menu, const char* name, const char* caption, auto run) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    sheet::RangeDialog& d = *rangedialog_;
    item(units, "cmdaddline", "Add a line", [&d] { d.cmdaddline(); });
    item(units, "cmdcopyset", "copy a set of units to a unit", [&d] { d.cmdcopyset(); });
    item(units, "cmddeleteline", "Delete a line", [&d] { d.cmddeleteline(); });
    item(units, "cmdeditunitline", "Unit property edit", [&d] { d.cmdeditunitline(); });
    item(units, "cmdrenumber", "Renumber a line", [&d] { d.cmdrenumber(0); })->setProperty("index", 0);
    item(units, "cmdrenumber", "shrink the flow sheet", [&d] { d.cmdrenumber(1); })->setProperty("index", 1);
    item(units, "cmdglobbuttons", "global input buttons", [&d] { d.cmdglobbuttons(); });
    item(units, "cmdglobval", "Global unit value sets", [&d] { d.cmdglobval(); });
    item(file, "cmdcrpmress", "compress line set", [this] {
        editor_->endline(); // the units take other numbers
        Engine e = session_.engine();
        sheet::compresslineset(e);
        followeditors();
    });
    item(view, "cmdflowsheet", "print flowsheets", [this] { sheet::cmdflowsheet(session_, *sheet_, *drawing_); });
    item(view, "cmdsavegraph", "save graphics file", [this] { sheet::cmdsavegraph(session_, *sheet_, *drawing_); });
}

} // namespace tarven::app
