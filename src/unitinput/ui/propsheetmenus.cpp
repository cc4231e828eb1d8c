/*
 * Puts property sheets on the property window: a settings item, when triggered, gets the window,
 * has its own function make a SheetRequest from the session and passes that to showsheet().
 */
#include "unitinput/ui/propsheetmenus.h"

#include <QAction>
#include <QMenu>

namespace tarven::unitinput::ui {

void showsheet(FrmProperty& window, SheetRequest& sheet) {
    // Set first, because buildsheet() redraws the window and takes the title from the caption.
    window.dialog().caption = sheet.caption;
    window.buildsheet(sheet.lines, sheet.count, sheet.values);
}

void addsettingsactions(QMenu& file, QMenu& units, Session& session, std::function<FrmProperty*()> dialog) {
    auto item = [&session, dialog](QMenu& menu, const char* name, const char* caption, SheetRequest (*open)(Session&)) {
        QAction* a = menu.addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Runs long after this function has returned, so `dialog` and `open` are copied; the
        // session is a reference and must outlive the menu.
        QObject::connect(a, &QAction::triggered, &menu, [&session, dialog, open] {
            FrmProperty* window = dialog();
            // Without a window, no request is made.
            if (!window) return;
            SheetRequest sheet = open(session);
            showsheet(*window, sheet);
        });
    };
    item(file, "cmdconvg", "specify convergence parameters", cmdconvg);
    item(file, "cmdfileloc", "program file location", cmdfileloc);
    item(file, "cmdprojinfo", "project information", cmdprojinfo);
    QMenu* general = units.addMenu(QStringLiteral("Edit general defaults"));
    general->setObjectName(QStringLiteral("mnugendefaults"));
    item(*general, "cmdgd1", "general default set 1", cmdgd1);
    item(*general, "cmdgd2", "general default set 2", cmdgd2);
}

} // namespace tarven::unitinput::ui
