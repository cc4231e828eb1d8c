// The main window's parameter database editor item and its unit comment box.
#include "app/ui/frmcolls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tarven::app {

// Without a menu named mnuunits the item is left out, but the comment box is made in either case.
void frmcolls::addParamTools() {
    if (QMenu* units = menuBar()->findChild<QMenu*>(QStringLiteral("mnuunits"))) {
        QAction* edit = units->addAction(QStringLiteral("Edit default data base"));
        edit->setObjectName(QStringLiteral("cmdedit3"));
        connect(edit, &QAction::triggered, this, [this] {
            unitinput::ui::FrmDefau::open(defau_, session_.databases.params, session_.platform.messages, this);
        });
    }
    // The box is a child of the central widget if there is one, otherwise of the window.
    // openComments() uses it unchecked, so this must run first.
    richtextbox1_ = new unitinput::ui::CommentBox(session_, centralWidget() ? centralWidget() : this);
    place(richtextbox1_, 120, 120, 4800, 2400);
}

void frmcolls::openComments() { richtextbox1_->open(); }

} // namespace tarven::app
