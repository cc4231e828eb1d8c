// The report side of the main window: the reports read its project label
// (Label8), its active-unit label (Label2, index 0) and its project compound
// list (List3) by their control names, and show the report window. What the
// window does on a sheet-tab click and on a click in the compound list comes
// in as hooks.
#pragma once

#include "reports/summaries/frame.h"
#include "reports/summaries/reporthost.h"

// The meta-object compiler does not read C++20 concepts.
#ifndef Q_MOC_RUN
#include "core/ui/frmdisplay.h"
#endif

#include <QPointer>

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QMenu;
class QWidget;

namespace tarven::reports::ui {

class WindowReportHost : public ReportHost {
public:
    struct Hooks {
        // The click on sheet tab `index` (Label6); unset: the sheet is redrawn.
        std::function<void(int index)> showsheet;
        // The compound list's click handler; unset: the selected entry
        // becomes the current compound.
        std::function<void()> compoundlistclick;
    };

    // `display` is what the report window works on; the caller keeps it alive.
    WindowReportHost(QWidget& window, Session& session, tarven::ui::FrmDisplay::Context display, Hooks hooks = {});
    ~WindowReportHost() override;

    void showsheet(int index) override;
    void displayupdate() override;
    std::string activeunitcaption() const override;
    std::string projectcaption() const override;
    int compoundlistcount() const override;
    int compoundlistindex() const override;
    void setcompoundlistindex(int index) override;
    void compoundlistclick() override;
    void setbusypointer(bool busy) override;
    void repaint() override;
    void showreport() override;

    // The report window once shown.
    tarven::ui::FrmDisplay* reportwindow() const { return report_; }

private:
    QLabel* label(const char* name, int index = -1) const;
    QListWidget* compoundlist() const;

    QPointer<QWidget> window_;
    Session& session_;
    tarven::ui::FrmDisplay::Context display_;
    Hooks hooks_;
    QPointer<tarven::ui::FrmDisplay> report_;
    int busy_ = 0; // override cursors set
};

// The View menu's submenu "All selected compound options", made on first use.
inline constexpr const char* compoundOptionsMenuName = "mnuallcompoundoptions";
QMenu& compoundoptionsmenu(QMenu& view);

// Adds the summaries to the View menu, each action named by its handler and
// running its report: "overall summary" (cmdoverall), "emission summary II"
// (cmdemissumII), "emission summary III" (cmdemissum3), "Emission summary
// IV" (cmdsumm4), "All unit All compound fe,fbio" (cmdspecial3) and
// "compound summary at one unit" (cmdcompoundsatunit); and to its submenu
// "All selected compound options": "all compound emissions at selected unit"
// (cmdaceasu), "all compound loading at selected unit" (cmdallcmpdload) and
// "compound at each unit" (cmdallunitsum).
void addsummaryactions(QMenu& view, ReportContext context);

} // namespace tarven::reports::ui
