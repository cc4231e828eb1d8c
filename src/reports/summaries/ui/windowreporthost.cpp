/*
 * Connects the reports to the main window and puts the summaries into its menus. The host looks up
 * labels and the compound list by object name on each call and falls back to empty text, a count
 * of 0 or a row of -1 when a control or the window is gone. Sheet and list clicks go to the hooks
 * if set, otherwise to a built-in action. The menu functions below it wrap each report in a lambda
 * with its own copy of the context.
 */
#include "reports/summaries/ui/windowreporthost.h"

#include "platform/qt/qtplatform.h"
#include "reports/summaries/emissionsummaries.h"
#include "reports/summaries/treatment.h"
#include "reports/summaries/unitcompounds.h"
#include "reports/summaries/ui/reportaction.h"
#include "session/session.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace tarven::reports::ui {

WindowReportHost::WindowReportHost(QWidget& window, Session& session, tarven::ui::FrmDisplay::Context display,
                                   Hooks hooks)
    : window_(&window), session_(session), display_(display), hooks_(std::move(hooks)) {}

// Qt stacks override cursors, so each one this host still has set is taken off; otherwise the wait
// cursor would outlive the host.
WindowReportHost::~WindowReportHost() {
    while (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

// A negative index takes the first label of that name; otherwise several labels may share the name
// and the "index" property tells them apart.
QLabel* WindowReportHost::label(const char* name, int index) const {
    if (!window_) return nullptr;
    for (QLabel* l : window_->findChildren<QLabel*>(QString::fromLatin1(name))) {
        if (index < 0) return l;
        const QVariant v = l->property("index");
        // The isValid test matters for index 0: a label without the property would convert to 0
        // and be taken for it.
        if (v.isValid() && v.toInt() == index) return l;
    }
    return nullptr;
}

QListWidget* WindowReportHost::compoundlist() const {
    // The window pointer is a QPointer and turns null when the window is destroyed, hence the
    // test.
    return window_ ? window_->findChild<QListWidget*>(QStringLiteral("List3")) : nullptr;
}

void WindowReportHost::showsheet(int index) {
    if (hooks_.showsheet) {
        hooks_.showsheet(index);
        return;
    }
    // Without a hook the index is not used; the current sheet is just redrawn.
    displayupdate();
}

void WindowReportHost::displayupdate() { session_.calcwindow->displayupdate(); }

std::string WindowReportHost::activeunitcaption() const {
    const QLabel* l = label("Label2", 0);
    return l ? platform::fromQString(l->text()) : std::string();
}

std::string WindowReportHost::projectcaption() const {
    const QLabel* l = label("Label8");
    return l ? platform::fromQString(l->text()) : std::string();
}

int WindowReportHost::compoundlistcount() const {
    const QListWidget* l = compoundlist();
    // A count of 0 makes the summaries' compound loops end without a row.
    return l ? l->count() : 0;
}

int WindowReportHost::compoundlistindex() const {
    const QListWidget* l = compoundlist();
    return l ? l->currentRow() : -1;
}

void WindowReportHost::setcompoundlistindex(int index) {
    if (QListWidget* l = compoundlist()) l->setCurrentRow(index);
}

void WindowReportHost::compoundlistclick() {
    if (hooks_.compoundlistclick) {
        hooks_.compoundlistclick();
        return;
    }
    const int row = compoundlistindex();
    // Rows count from 0 and compounds from 1, so row 0 selects compound 1. With no row selected
    // the current compound stays as it is.
    if (row >= 0) selectlistcompound(session_, row + 1);
}

// Calls may nest: the pointer stays busy until each call with true has been matched by one with
// false. A surplus false does nothing, so a cursor set elsewhere in the application is not
// removed.
void WindowReportHost::setbusypointer(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

void WindowReportHost::repaint() { session_.platform.events.giveTurn(); }

void WindowReportHost::showreport() {
    // Passes the top-level window that contains this host's widget, or null once that widget is
    // gone.
    tarven::ui::FrmDisplay::showReport(report_, display_, window_ ? window_->window() : nullptr);
}

QMenu& compoundoptionsmenu(QMenu& view) {
    if (auto* menu = view.findChild<QMenu*>(QString::fromLatin1(compoundOptionsMenuName))) return *menu;
    QMenu* menu = view.addMenu(QStringLiteral("All selected compound options"));
    // Without this name the lookup above would miss the menu, and each call would add another
    // submenu.
    menu->setObjectName(QString::fromLatin1(compoundOptionsMenuName));
    return *menu;
}

void addsummaryactions(QMenu& view, ReportContext context) {
    // Both helpers hold references to locals and serve only during this call, whereas the lambdas
    // handed to them outlive it and copy the context. They are mutable because the reports take
    // the context by non-const reference.
    auto addto = [&context](QMenu& menu, const char* name, const char* caption, std::function<void()> run) {
        addreportaction(menu, name, caption, context.session.calc, std::move(run));
    };
    auto add = [&view, &addto](const char* name, const char* caption, std::function<void()> run) {
        addto(view, name, caption, std::move(run));
    };
    add("cmdoverall", "overall summary", [context]() mutable { treatmentsummary1(context); });
    add("cmdemissumII", "emission summary II", [context]() mutable { treatmentsummary2(context); });
    add("cmdemissum3", "emission summary III", [context]() mutable { treatmentsummary3(context); });
    add("cmdsumm4", "Emission summary IV", [context]() mutable { treatmentsummary4(context); });
    add("cmdspecial3", "All unit All compound fe,fbio", [context]() mutable { allunitemissions(context); });
    add("cmdcompoundsatunit", "compound summary at one unit",
        [context]() mutable { unitconcentrationsummary(context); });
    QMenu& options = compoundoptionsmenu(view);
    addto(options, "cmdaceasu", "all compound emissions at selected unit",
          [context]() mutable { unitairemissions(context); });
    addto(options, "cmdallcmpdload", "all compound loading at selected unit",
          [context]() mutable { unitcompoundloading(context); });
    addto(options, "cmdallunitsum", "compound at each unit", [context]() mutable { unitloadingsummary(context); });
}

} // namespace tarven::reports::ui
