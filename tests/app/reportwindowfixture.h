// The main window shown with its report menus, on the program's own sums,
// for the cases that read a report as the report window draws it.
#pragma once

#include "mainwindowfixture.h"

#include "core/ui/frmdisplay.h"
#include "reports/summaries/autosummary.h"
#include "reports/summaries/reporthost.h"
#include "support/windowtest.h"

#include <QPushButton>
#include <QTest>

#include <string>

namespace tarven::app {

class ReportWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->addReports(printer, &sums);
        window->show();
    }
    tarven::ui::FrmDisplay* reportwindow() const { return window->reportHost()->reportwindow(); }
    // The report window's "Page DOWN" pressed until the page it draws holds
    // `text`; false when no page does.
    bool pageto(const std::string& text) {
        tarven::ui::FrmDisplay* w = reportwindow();
        for (long k = 0; w && k <= w->pagecount(); ++k) {
            for (const std::string& line : tarven::testing::drawnpage(w->drawnLines()))
                if (line.find(text) != std::string::npos) return true;
            QTest::mouseClick(tarven::testing::control<QPushButton>(w, "Command3"), Qt::LeftButton);
        }
        return false;
    }

    reports::EngineSums sums{session->compoundsums};
};

} // namespace tarven::app
