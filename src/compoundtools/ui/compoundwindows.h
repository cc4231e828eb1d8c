// The compound windows the main window opens without waiting for them: the
// selection window and the editing window, which renames the selection
// window's entry of a database record it stores.
#pragma once

#include "compoundtools/ui/frmedit.h"
#include "compoundtools/ui/frmtagform.h"
#include "session/mainview.h"

#include <QPointer>

#include <functional>

namespace tarven::compoundtools::ui {

struct CompoundWindows {
    QPointer<FrmTagForm> tagform;
    QPointer<FrmEdit> edit;
    FragSlots fragslots{}; // the group-code editor's slot table, kept for the run
    std::function<void()> showreport; // the report window
};

// Opens `which` (the selection or the editing window); false for a window
// that is not one of these.
bool opencompoundwindow(SubWindow which, Session& session, CompoundWindows& windows, QWidget* parent);

} // namespace tarven::compoundtools::ui
