// The database listings and scans of the main window's menus on the
// shipped compound database, offscreen: no box per compound without groups,
// no blank record listed, a wait whose Cancel stops a listing, and no second
// listing started in the turns of a running one.
#include "mainwindowfixture.h"

#include "core/compoundrec.h"
#include "session/scanrun.h"
#include "support/fieldcolumns.h"
#include "support/storedsums.h"
#include "support/windowtest.h"

#include "core/ui/frmdisplay.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using Lines = std::vector<std::string>;

class ShippedDatabaseScans : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        window->addReports(printer, &sums);
        headless.clock.fixed = platform::DateTime{2026, 3, 4, 5, 6, 7};
        // The maintenance items, as the maintenance build offers them.
        for (const char* name : {"cmduniface", "cmdthreementhods", "cmdallHldatabase", "cmdyyy"}) {
            QAction* a = action(name);
            ASSERT_TRUE(a) << name;
            a->setVisible(true);
            a->setEnabled(true);
        }
        // A project of its own, which no listing may change.
        Project& p = session->project;
        for (int i = 1; i <= 3; ++i)
            p.compounds[static_cast<std::size_t>(i)] = session->databases.compounds.master(8 + i);
        p.sysdesc.sheettitle[1] = "first sheet";
        // The names of the records that hold a compound, and the numbers of
        // those whose name is blank.
        const long count = session->databases.compounds.recordCount();
        ASSERT_GT(count, 900);
        for (long n = 1; n <= count; ++n) {
            const compoundrec rec = session->databases.compounds.master(n);
            if (trimmedName(rec).empty()) blanknumbers.insert(n);
        }
        ASSERT_FALSE(blanknumbers.empty());
    }

    QAction* action(const char* name) const {
        return window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    Lines lines() const {
        Lines out;
        for (long i = 1; i <= session->report.reportcount; ++i) out.push_back(session->report.line(i));
        return out;
    }
    // Chooses the menu item and returns the report it leaves.
    Lines choose(const char* name) {
        QAction* a = action(name);
        EXPECT_TRUE(a && a->isEnabled()) << name;
        if (a) a->trigger();
        QApplication::processEvents();
        return lines();
    }
    // Waste 1 into an open quiescent surface that is the network's exit, so
    // that the scans that calculate every compound run.
    void exitnetwork() {
        Project& p = session->project;
        processwater(1);
        quiescentsurface(p.units[1], 1);
        p.units[1].waste = 1;
        p.unitcount = 1;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : headless.messages.shown) out.push_back(m.text);
        return out;
    }

    tarven::testing::StoredSums sums;
    std::set<long> blanknumbers;
};

// The record number a line begins with, if any.
long leadingnumber(const std::string& line) {
    std::size_t k = 0;
    while (k < line.size() && line[k] == ' ') ++k;
    long n = 0;
    bool any = false;
    while (k < line.size() && std::isdigit(static_cast<unsigned char>(line[k]))) {
        n = n * 10 + (line[k++] - '0');
        any = true;
    }
    return any ? n : -1;
}

TEST_F(ShippedDatabaseScans, AqueousValidationNamesCompoundsWithoutGroupsAndRaisesNoBox) {
    const auto before = session->project.compounds;
    const Lines l = choose("cmdunifacaqueous");
    EXPECT_TRUE(texts().empty()) << texts().front();
    ASSERT_GT(l.size(), 500u);
    EXPECT_EQ(l.back(), "* molecular structure only approximate.");
    int without = 0, with = 0;
    for (std::size_t i = 5; i + 2 < l.size(); ++i) {
        const std::string& line = l[i];
        // The pairs an estimate's mixture lacks stand under its line.
        if (line.rfind("      no UNIFAC parameters for ", 0) == 0) continue;
        ASSERT_GT(line.size(), 57u) << line;
        const std::string name = line.substr(0, line.find("  "));
        // The record of that name: its group code decides the column.
        long n = 0;
        for (long k = 1; k <= session->databases.compounds.recordCount() && n == 0; ++k)
            if (trimmedName(session->databases.compounds.master(k)) == name) n = k;
        ASSERT_GT(n, 0) << line;
        const std::string code = session->databases.compounds.master(n).code1;
        const std::string usable = code.substr(0, code.find_last_not_of(' ') + 1);
        const bool coded = usable.size() > 4 && usable[0] >= '1' && usable[0] <= '9';
        const std::string estimate = line.substr(56, 18);
        if (coded) {
            ++with;
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(estimate[0])) || estimate[0] == '.' ||
                        estimate[0] == '-')
                << line;
        } else {
            ++without;
            EXPECT_EQ(estimate, "no UNIFAC groups  ") << line;
        }
    }
    EXPECT_GT(with, 300);
    EXPECT_GT(without, 100);
    EXPECT_EQ(session->project.compounds, before);
    EXPECT_EQ(trimright(session->project.sysdesc.sheettitle[1]), "first sheet");
    ASSERT_TRUE(window->reportHost()->reportwindow());
    EXPECT_TRUE(window->reportHost()->reportwindow()->isVisible());
}

// The three-method table, chosen from its menu, in the report window: its
// tab-separated fields stand in columns, each under its heading and apart
// from the one before.
TEST_F(ShippedDatabaseScans, ThreeMethodTableShowsItsFieldsInColumns) {
    choose("cmdthreementhods");
    tarven::ui::FrmDisplay* report = window->reportHost()->reportwindow();
    ASSERT_TRUE(report && report->isVisible());
    tarven::testing::grabWindow(report, "threemethods");
    std::vector<std::string> shown;
    for (const DrawnLine& line : report->drawnLines()) {
        std::string text;
        for (const DrawnRun& run : line) text += run.text;
        // The one tab left before the last field stands in heading and rows alike.
        for (char& c : text)
            if (c == '\t') c = ' ';
        shown.push_back(text);
    }
    ASSERT_GT(shown.size(), 10u);
    const std::string& heading = shown[3];
    std::vector<tarven::testing::ListingColumn> columns;
    for (const auto& h : tarven::testing::headingtexts(heading)) columns.push_back({h.column, h.text});
    ASSERT_EQ(columns.size(), 8u) << heading;
    EXPECT_EQ(columns[1].heading, "TARVEN no.");
    EXPECT_EQ(columns[2].heading, "Compound name");
    const std::vector<std::string> rows(shown.begin() + 7, shown.end());
    for (const std::string& fault : tarven::testing::listingfaults(heading, columns, rows)) ADD_FAILURE() << fault;
    // The first record's number and name under their headings.
    const std::string& first = rows.front();
    const auto column = [&](std::size_t k) {
        const std::size_t from = static_cast<std::size_t>(columns[k].column - 1);
        return std::string(trimends(first.substr(from, static_cast<std::size_t>(columns[k + 1].column) - 1 - from)));
    };
    long n = 1;
    while (blankrecord(session->databases.compounds.master(n))) ++n;
    EXPECT_EQ(column(1), std::to_string(n)) << first;
    EXPECT_EQ(column(2), trimmedName(session->databases.compounds.master(n))) << first;
}

TEST_F(ShippedDatabaseScans, BlankRecordsAreLeftOutOfEveryListing) {
    exitnetwork();
    // Where a line tells its record: the number first, the name first, or
    // the number as the second tab-separated field.
    enum Form { NumberFirst, NameFirst, TabbedNumber };
    const struct {
        const char* item;
        Form form;
    } listings[] = {
        {"cmdcompdCAS", NumberFirst},      {"cmdkahlref", NumberFirst},     {"cmdallHldatabase", NumberFirst},
        {"cmdmwtdens", NumberFirst},       {"cmdtreatment", NumberFirst},   {"cmdallcfmfr", NumberFirst},
        {"cmdyyy", NumberFirst},           {"cmdyyyemis", NumberFirst},     {"cmdunifacaqueous", NameFirst},
        {"cmduniface", NameFirst},         {"cmdall", NameFirst},           {"cmdallhaplist", NameFirst},
        {"cmdk100list", NameFirst},        {"cmdthreementhods", TabbedNumber},
    };
    for (const auto& listing : listings) {
        headless.messages.shown.clear();
        const Lines l = choose(listing.item);
        ASSERT_GE(l.size(), 6u) << listing.item;
        EXPECT_TRUE(texts().empty()) << listing.item << ": " << texts().front();
        for (const std::string& line : l) {
            // The template records hold nothing but a name.
            EXPECT_EQ(line.find("new compound template"), std::string::npos) << listing.item << ": " << line;
            EXPECT_EQ(line.find("compound not in the database"), std::string::npos) << listing.item << ": " << line;
        }
        for (std::size_t i = 5; i < l.size(); ++i) {
            const std::string& line = l[i];
            switch (listing.form) {
            case NumberFirst:
                EXPECT_FALSE(blanknumbers.count(leadingnumber(line))) << listing.item << ": " << line;
                break;
            case NameFirst:
                EXPECT_FALSE(line.size() > 40 && line.find_first_not_of(' ') >= 40) << listing.item << ": " << line;
                break;
            case TabbedNumber: {
                const std::size_t tab = line.find('\t');
                if (tab != std::string::npos) {
                    EXPECT_FALSE(blanknumbers.count(leadingnumber(line.substr(tab + 1)))) << listing.item << ": " << line;
                }
                break;
            }
            }
        }
    }
}

TEST_F(ShippedDatabaseScans, CancelEndsAListingAndLeavesTheProject) {
    const auto before = session->project.compounds;
    const std::string count = std::to_string(session->databases.compounds.recordCount());
    QDialog* wait = window->findChild<QDialog*>(QStringLiteral("frmscanwait"));
    ASSERT_TRUE(wait);
    EXPECT_FALSE(wait->isVisible());
    bool pressed = false;
    std::string shown;
    headless.events.hook = [&] {
        if (pressed || !wait->isVisible()) return;
        pressed = true;
        shown = wait->findChild<QLabel*>(QStringLiteral("lblrecord"))->text().toStdString();
        EXPECT_TRUE(wait->isModal());
        wait->grab().save(QStringLiteral("/tmp/dbscan-wait.png"));
        QTest::mouseClick(wait->findChild<QPushButton*>(QStringLiteral("cmdcancel")), Qt::LeftButton);
    };
    const Lines l = choose("cmdunifacaqueous");
    headless.events.hook = nullptr;
    ASSERT_TRUE(pressed);
    EXPECT_EQ(shown, "record 25 of " + count);
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[l.size() - 3],
              "The listing was stopped at record 25 of " + count + ": the records after it are not listed.");
    // Records 9 to 24 were listed, nothing after them.
    EXPECT_EQ(l[5].substr(0, 8), "acrolein");
    EXPECT_EQ(l.size(), 5u + 16u + 1u + 2u);
    // The window is as before the listing; a calculation may start again.
    EXPECT_FALSE(wait->isVisible());
    EXPECT_EQ(session->calc.stopflag, 0);
    EXPECT_EQ(session->calc.running, 0);
    EXPECT_EQ(session->project.compounds, before);
    EXPECT_EQ(trimright(session->project.sysdesc.sheettitle[1]), "first sheet");
    EXPECT_TRUE(window->reportHost()->reportwindow()->isVisible());
    // The next listing runs whole.
    const Lines again = choose("cmdunifacaqueous");
    EXPECT_GT(again.size(), 500u);
    EXPECT_EQ(again.back(), "* molecular structure only approximate.");
}

// A scan that calculates the network for every compound stops as well, and
// says its figures are incomplete.
TEST_F(ShippedDatabaseScans, CancelEndsAScanThatCalculates) {
    exitnetwork();
    const auto before = session->project.compounds;
    QDialog* wait = window->findChild<QDialog*>(QStringLiteral("frmscanwait"));
    ASSERT_TRUE(wait);
    int turns = 0;
    headless.events.hook = [&] {
        if (wait->isVisible() && ++turns == 3) wait->reject(); // Esc
    };
    const Lines l = choose("cmdyyyemis");
    headless.events.hook = nullptr;
    ASSERT_GE(turns, 3);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 1], "The calculation was stopped before it ended: the figures of this report are incomplete.");
    EXPECT_LT(l.size(), 20u);
    EXPECT_FALSE(wait->isVisible());
    EXPECT_EQ(session->calc.stopflag, 0);
    EXPECT_EQ(session->project.compounds, before);
}

TEST_F(ShippedDatabaseScans, AListingChosenWhileAnotherRunsIsRefusedAndEachReportIsWhole) {
    exitnetwork();
    // Each report as it is when nothing comes between.
    const Lines treatment = choose("cmdtreatment");
    const Lines sources = choose("cmdcompdCAS");
    const Lines factors = choose("cmdyyyemis");
    ASSERT_GT(treatment.size(), 500u);
    ASSERT_GT(sources.size(), 500u);
    ASSERT_GT(factors.size(), 500u);
    ASSERT_TRUE(texts().empty()) << texts().front();

    // The second is chosen in a turn of the first: it is refused with a
    // message, the first runs to its end alone, and the second, chosen
    // again afterwards, gives its whole report.
    const struct {
        const char* first;
        const char* second;
        const Lines& firstreport;
        const Lines& secondreport;
    } pairs[] = {{"cmdtreatment", "cmdcompdCAS", treatment, sources},
                 {"cmdcompdCAS", "cmdyyyemis", sources, factors},
                 {"cmdyyyemis", "cmdcompdCAS", factors, sources}};
    for (const auto& pair : pairs) {
        headless.messages.shown.clear();
        bool asked = false;
        headless.events.hook = [&] {
            if (asked || session->report.reportcount < 10) return;
            asked = true;
            action(pair.second)->trigger();
        };
        EXPECT_EQ(choose(pair.first), pair.firstreport) << pair.first << " then " << pair.second;
        headless.events.hook = nullptr;
        ASSERT_TRUE(asked) << pair.first;
        EXPECT_EQ(texts(), std::vector<std::string>{kRunBusyText}) << pair.first << " then " << pair.second;
        EXPECT_EQ(choose(pair.second), pair.secondreport) << pair.second;
    }
}

} // namespace
} // namespace tarven::app
