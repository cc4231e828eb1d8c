// A compound's Henry's law constant through every way a user or a file
// brings one in: the compound editing window's K box (y/x), the compounds
// spreadsheet import and the Henry's law import into the compound database
// (both atm-m3/mol). A constant within the range is taken; one above the
// largest the treatment models take (1000 atm-m3/mol) is refused with a
// message naming the value, and the compound keeps the constant it had.
#include "mainwindowfixture.h"
#include "support/windowtest.h"

#include "compoundtools/ui/compoundwindows.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "properties/dbfixture.h"
#include "support/storedsums.h"
#include "support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace tarven::app {
namespace {

using tarven::testing::control;

constexpr float kHad = 0.005f; // atm-m3/mol, what the compound holds before
const std::string kAbove =
    "is above 1000 atm-m3/mol (55555000 y/x), the largest Henry's law constant the treatment models take";

class HenryEntry : public MainWindowFixture {
protected:
    compoundtools::ui::CompoundWindows windows;
    tarven::testing::TempFolder db;
    tarven::testing::TempDir d;
    tarven::testing::StoredSums sums;

    void SetUp() override {
        MainWindowFixture::SetUp();
        window->addReports(printer, &sums); // with the database tools of the File menu
        window->openSubWindow = [this](SubWindow w) {
            return compoundtools::ui::opencompoundwindow(w, *session, windows, window.get());
        };
        // A database of the test's own: the Henry's law import writes into it.
        compoundrec five = tarven::testing::namedCompound(5, "solvent five");
        five.hl = kHad;
        tarven::testing::writeDatabase(db.folder() + "master.ch7", 6, {{5, five}});
        tarven::testing::writeDatabase(db.folder() + "masterLKS.ch7", 6);
        ASSERT_TRUE(session->databases.compounds.openFiles(db.folder()));
        Project& p = session->project;
        for (int k : {1, 2}) {
            p.compounds[k] = tarven::testing::namedCompound(10 + k, k == 1 ? "benzene" : "toluene");
            p.compounds[k].hl = kHad;
            session->mainview().list3().append(p.compounds[k].name);
        }
    }
    void TearDown() override {
        delete windows.edit.data();
        MainWindowFixture::TearDown();
    }
    void choose(const char* name) {
        QAction* a = window->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        a->trigger();
        QApplication::processEvents();
    }

    // The compound list's right button on toluene opens the editing window;
    // the constant typed as y/x into its K box, then "&OK".
    void typeintoeditor(double atm) {
        rightclickcompound(1);
        ASSERT_FALSE(windows.edit.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.edit));
        auto* text8 = control<QLineEdit>(windows.edit, "Text8");
        text8->selectAll();
        QTest::keyClicks(text8, QString::number(atm * henryRatioPerAtm, 'g', 12));
        QTest::mouseClick(control<QPushButton>(windows.edit, "Command1"), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // File > "import compounds spreadsheet .txt file": toluene's own line.
    void importsheet(double atm) {
        d.write("h.cmp", "2\ttoluene\t0\t108883\t" + QString::number(atm, 'g', 12).toStdString() +
                             "\t28.4\t6.95\t1344.8\t219.5\t0.087\t8.6e-06\t0.87\t92.14\t0\t1\t2.7\t110.6\t526\r\n");
        headless.files.answers = {d.file("h.cmp")};
        choose("cmdcompdimporttxt");
    }
    // File > "import HL values": record 5 from source 1.
    void importhenry(double atm) {
        std::string line = fixedText("5", 10) + fixedText(QString::number(atm, 'g', 12).toStdString(), 15);
        line = fixedText(line, 55) + "1";
        d.write("h.prn", "record    H         source\r\n" + line + "\r\n");
        headless.files.answers = {d.file("h.prn")};
        headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
        choose("cmdimporthlvalues");
    }
};

TEST_F(HenryEntry, EveryPathTakesAConstantWithinTheRangeAndRefusesOneAbove) {
    struct Path {
        const char* name;
        std::function<void(double)> enter;
        std::function<float()> stored;
        // The refusal of 2000 atm-m3/mol as the path words it.
        std::function<std::string()> refusal;
    } paths[] = {
        {"compound editing window", [this](double atm) { typeintoeditor(atm); },
         [this] { return session->project.compounds[2].hl; },
         [] {
             return "Compound Properties Editing Form: field K, (y/x) 25C value 111110000 (2e+03 atm-m3/mol) " +
                    kAbove + "; nothing was stored";
         }},
        {"compounds spreadsheet", [this](double atm) { importsheet(atm); },
         [this] { return session->project.compounds[2].hl; },
         [this] {
             return "Nothing was imported from " + d.file("h.cmp") + ": the project is as it was.\n" +
                    d.file("h.cmp") + " line 1: compound 2 (toluene): field 5 (hl) value 2000 " + kAbove + "\n";
         }},
        {"Henry's law import", [this](double atm) { importhenry(atm); },
         [this] { return session->databases.compounds.master(5).hl; },
         [this] {
             return "0 Henry's law constants stored, 1 refused.\n" + d.file("h.prn") +
                    " line 2 (record 5, solvent five): field Henry's law constant value 2000 " + kAbove;
         }},
    };
    for (const Path& path : paths) {
        session->project.compounds[2].hl = kHad;
        for (const double atm : {500.0, 2000.0}) {
            SCOPED_TRACE(std::string(path.name) + " " + std::to_string(atm));
            headless.messages.shown.clear();
            path.enter(atm);
            const bool within = atm <= largestHenryConstant;
            std::string said;
            for (const auto& m : headless.messages.shown) said += m.text + "|";
            if (within) {
                EXPECT_FLOAT_EQ(path.stored(), static_cast<float>(atm)) << said;
                EXPECT_EQ(said.find("atm-m3/mol"), std::string::npos) << said;
                EXPECT_TRUE(windows.edit.isNull()) << "the editing window closes on a value it took";
            } else {
                EXPECT_FLOAT_EQ(path.stored(), 500.0f) << "the constant taken before stays";
                EXPECT_EQ(headless.messages.shown.empty() ? std::string() : headless.messages.shown.back().text,
                          path.refusal());
                if (!windows.edit.isNull()) {
                    // The window stays open on the value typed, to be mended.
                    tarven::testing::grabWindow(windows.edit, "frmEdit-henry-refused");
                    EXPECT_EQ(control<QLineEdit>(windows.edit, "Text8")->text(), "111110000");
                    windows.edit->close();
                    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            }
        }
    }
}

} // namespace
} // namespace tarven::app
