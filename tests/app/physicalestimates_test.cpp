// The compound estimates a user reads through the windows are physical, or
// are said to be missing with the reason: the sample system of
// examples/auto*.txt imported through the File menu, the compound editing
// window's "view auto" for its new compound acetaldehyde (boiling at
// 20.8 C), and the fraction reports of the View menu, offscreen.
#include "mainwindowfixture.h"

#include "support/reportlines.h"
#include "support/windowtest.h"

#include "compoundtools/ui/compoundwindows.h"
#include "core/numtext.h"
#include "core/ui/frmdisplay.h"
#include "estimation/estimationchain.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/ui/windowreporthost.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

class PhysicalEstimates : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        window->addReports(printer, &sums);
        compoundwindows.showreport = [this] {
            if (auto* host = window->reportHost()) host->showreport();
        };
        window->openSubWindow = [this](SubWindow w) {
            return compoundtools::ui::opencompoundwindow(w, *session, compoundwindows, window.get());
        };
        window->show();
        // File > the imports of the units, compounds and wastes sheets.
        const std::string base = std::string(TARVEN_EXAMPLES_DIR) + "auto";
        headless.files.answers = {base + "unit.txt", base + "comp.txt", base + "wast.txt"};
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"}) trigger(item);
        headless.messages.shown.clear();
    }
    void TearDown() override {
        delete compoundwindows.edit.data();
        delete compoundwindows.tagform.data();
        MainWindowFixture::TearDown();
    }

    void trigger(const char* name) {
        QAction* found = nullptr;
        for (QAction* a : window->menuBar()->findChildren<QAction*>(QString::fromLatin1(name)))
            if (!found || a->isVisible()) found = a;
        ASSERT_TRUE(found) << name;
        found->trigger();
    }
    // A click on entry `row` of the project compound list.
    void pick(int row) {
        auto* list = control<QListWidget>(window.get(), "List3");
        ASSERT_GT(list->count(), row);
        list->show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // The report's lines that start with `start`.
    std::vector<std::string> starting(const std::string& start) const {
        std::vector<std::string> out;
        for (const std::string& l : tarven::testing::shownlines(session->report))
            if (l.starts_with(start)) out.push_back(l);
        return out;
    }

    reports::EngineSums sums{session->compoundsums};
    compoundtools::ui::CompoundWindows compoundwindows;
};

// The number that follows `after` in a line; NaN without one.
double after(const std::string& line, const std::string& text) {
    const std::size_t at = line.find(text);
    return at == std::string::npos ? std::nan("") : leadingnumber(line.substr(at + text.size()));
}

// Acetaldehyde boils at 20.8 C: at 25 C its vapour pressure is above
// 760 mmHg (the boiling-point method gives 879.6 mmHg, Antoine B 1007.7 and
// about 6021 cal/mol, tests/estimation/estimation_reference.py), and the
// view shows no box about UNIFAC for a compound that has no groups.
TEST_F(PhysicalEstimates, ViewAutoOfACompoundBoilingBelow25C) {
    trigger("cmdeditprop");
    pick(2);
    ASSERT_FALSE(compoundwindows.edit.isNull());
    ASSERT_EQ(control<QLineEdit>(compoundwindows.edit, "Text1")->text().trimmed(), "acetaldehyde");
    QTest::mouseClick(control<QPushButton>(compoundwindows.edit, "Command9"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(headless.messages.shown.empty()) << headless.messages.shown.front().text;
    tarven::ui::FrmDisplay* shown = window->reportHost()->reportwindow();
    ASSERT_TRUE(shown && shown->isVisible());
    tarven::testing::grabWindow(shown, "viewauto_acetaldehyde");

    const std::vector<std::string> all = tarven::testing::shownlines(session->report);
    const std::vector<std::string> vp = starting("vapor pressure");
    ASSERT_EQ(vp.size(), 1u) << "one listing at 25 C";
    const double p = leadingnumber(vp[0].substr(vp[0].find_first_of("0123456789")));
    EXPECT_NEAR(p, 879.63, 0.5) << vp[0];
    for (const std::string& l : all) EXPECT_EQ(l.find("from the default value"), std::string::npos) << l;

    const std::vector<std::string> enthalpy = starting("The enthalpy of vaporization");
    ASSERT_EQ(enthalpy.size(), 1u);
    // 6021.5 cal/mol x 0.7744 g/cc / 44.05256 g/mol.
    EXPECT_NEAR(after(enthalpy[0], "vaporization "), 6021.5 * 0.7744 / 44.05256, 0.5) << enthalpy[0];
    const std::vector<std::string> antoine = starting("Antoine");
    ASSERT_EQ(antoine.size(), 1u);
    const std::string constants = antoine[0].substr(antoine[0].find_first_of("0123456789-"));
    EXPECT_NEAR(leadingnumber(constants), 6.8156, 0.001) << antoine[0];
    EXPECT_NEAR(after(constants, "    "), 1007.7, 0.1) << antoine[0];
    // The UNIFAC values are missing for want of groups, not shown as 0.
    for (const std::string& l : starting("the UNIFAC activity coef. in water"))
        EXPECT_NE(l.find("missing: no UNIFAC groups"), std::string::npos) << l;
}

// Columns from..from + width - 1 (from 1) of a line, without the blanks
// at either end.
std::string field(const std::string& line, std::size_t from, std::size_t width) {
    const std::string f = from - 1 < line.size() ? line.substr(from - 1, width) : std::string();
    const std::size_t first = f.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : f.substr(first, f.find_last_not_of(' ') - first + 1);
}

// A fraction column: a number within 0 and 1, or the text that says it is
// none.
void fractionfield(const std::string& line, std::size_t from, std::size_t width) {
    const std::string f = field(line, from, width);
    if (f == kFm25dOver) return;
    ASSERT_FALSE(f.empty()) << line;
    ASSERT_NE(f.find_first_of("0123456789"), std::string::npos) << line;
    const double v = leadingnumber(f);
    EXPECT_GE(v, 0.0) << line;
    EXPECT_LE(v, 1.0) << line;
}

// View > "compound fr, fm": benzene's Method 25D reading is R x F with R
// about 100 % and F = 16/12 x 72.066 / 78.114 (its carbon as methane) =
// 1.2301, no fraction, so it is not shown; fr stands for every compound.
TEST_F(PhysicalEstimates, FractionsOfTheProjectCompounds) {
    pick(0);
    trigger("cmdcompdfr");
    QApplication::processEvents();
    tarven::ui::FrmDisplay* shown = window->reportHost()->reportwindow();
    ASSERT_TRUE(shown && shown->isVisible());
    tarven::testing::grabWindow(shown, "compound_fr_fm");
    const std::vector<std::string> all = tarven::testing::shownlines(session->report);
    ASSERT_GE(all.size(), 8u);
    std::vector<std::string> names;
    for (std::size_t i = 5; i < all.size() && all[i].starts_with(" "); ++i) {
        const std::string& l = all[i];
        names.push_back(field(l, 2, 40));
        fractionfield(l, 45, 10); // fr
        if (l.find("no groups") == std::string::npos) {
            fractionfield(l, 55, 10); // fm25D
            fractionfield(l, 65, 10); // fm305
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"benzene", "toluene", "acetaldehyde"}));
    EXPECT_EQ(field(all[5], 55, 10), kFm25dOver);
    EXPECT_EQ(starting(std::string(kFm25dOverNote)).size(), 1u);
}

// The database listing "All compound fm fr fe": no fraction above 1 (it
// showed 1.0652 for benzotrichloride, 1.1655 for benzyl chloride, 1.1396
// for biphenyl and 1.1843 for 1,3-butadiene), and the footnote says why
// those are not shown.
TEST_F(PhysicalEstimates, FractionsOfTheDatabase) {
    trigger("cmdallcfmfr");
    QApplication::processEvents();
    const std::vector<std::string> all = tarven::testing::shownlines(session->report);
    int listed = 0;
    std::vector<std::string> over;
    for (std::size_t i = 5; i < all.size(); ++i) {
        const std::string& l = all[i];
        if (l.empty() || !std::isdigit(static_cast<unsigned char>(l[0]))) continue;
        ++listed;
        if (field(l, 37, 3) == "(M)") continue; // the molecular-weight correlation
        SCOPED_TRACE(l);
        fractionfield(l, 48, 7);
        fractionfield(l, 56, 7);
        if (field(l, 48, 7) == kFm25dOver) over.push_back(field(l, 1, 37));
    }
    EXPECT_GT(listed, 400);
    for (const char* name : {"benzotrichloride", "benzyl chloride", "biphenyl", "1,3-butadiene"})
        EXPECT_TRUE(std::any_of(over.begin(), over.end(), [&](const std::string& o) { return o.ends_with(name); }))
            << name;
    EXPECT_EQ(starting(std::string(kFm25dOverNote)).size(), 1u);
}

} // namespace
} // namespace tarven::app
