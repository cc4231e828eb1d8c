/*
 * Opens the selection or the editing window and ties the second to the first through hooks, so
 * that the editor needs no knowledge of the selection window.
 */
#include "compoundtools/ui/compoundwindows.h"

namespace tarven::compoundtools::ui {

bool opencompoundwindow(SubWindow which, Session& session, CompoundWindows& w, QWidget* parent) {
    if (which == SubWindow::CompoundSelection) {
        FrmTagForm::open(w.tagform, session, parent);
        return true;
    }
    if (which != SubWindow::CompoundEditor) return false;
    CompoundEditor::Hooks hooks;
    // The hooks keep a reference to w, which must outlive the editing window, and test tagform at
    // each call because its QPointer turns null once that window is destroyed.
    hooks.databaselistcount = [&w]() -> long {
        return w.tagform ? static_cast<long>(w.tagform->selection().entries().size()) : 0;
    };
    hooks.renamedatabaseentry = [&w](long k, const std::string& name) {
        if (w.tagform) w.tagform->renameEntry(k, name);
    };
    hooks.showreport = [&w] {
        if (w.showreport) w.showreport();
    };
    FrmEdit::open(w.edit, session, w.fragslots, std::move(hooks), parent);
    return true;
}

} // namespace tarven::compoundtools::ui
