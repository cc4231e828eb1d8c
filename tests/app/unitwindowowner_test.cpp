// The unit windows are modeless: while one is open the user may press the
// main window's Update, open a report from the View menu or open another
// unit's editor, all of which work through the calculation's shared working
// list and record. Each window, driven offscreen through the main window's
// Units menu as a user opens it, stores on Exit (OK) what its boxes showed
// when it opened into the unit it was opened on, judged by that unit's
// rules, whatever ran between: the stored unit equals the one that an Exit
// right after opening stores, field by field. Before, the steam stripper
// stored the land farm's parameters (the last unit the Update loaded), the
// condenser its exit temperature 0, and the equalization tank's sheet
// refused OK by the land farm's rules.
//
// A window calculates only with values it would store: while a number box
// holds "12abc" it shows no figure (not those of the 12 it held a key
// before), and a window of a unit not calculated shows none of a
// calculation the unit has not had.
#include "plantwindowsfixture.h"

#include "core/numtext.h"
#include "core/projectfiles.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/ui/windowreporthost.h"
#include "support/windowtest.h"
#include "unitinput/airstripform.h"
#include "unitinput/condenserform.h"
#include "unitinput/stripperform.h"
#include "unitinput/ui/frmairstrip.h"
#include "unitinput/ui/frmcondenser.h"
#include "unitinput/ui/frmproperty.h"
#include "unitinput/ui/frmstripper.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;
using tarven::testing::grabWindow;

class UnitWindowOwner : public PlantWindowsFixture {
protected:
    // What runs while a window is open: the main window's Update, View >
    // "overall summary" (its report window left by its Exit), and another
    // unit's property sheet opened through the Units menu and cancelled.
    void meanwhile(int other) {
        update();
        clickmenu("mnuview", "cmdoverall");
        QWidget* report = window->reportHost()->reportwindow();
        ASSERT_TRUE(report && report->isVisible());
        QTest::mouseClick(control<QPushButton>(report, "Command1"), Qt::LeftButton);
        openunit(other);
        unitinput::ui::FrmProperty* sheet = window->propertyWindow();
        ASSERT_TRUE(sheet && sheet->isVisible());
        QTest::mouseClick(control<QPushButton>(sheet, "Command2"), Qt::LeftButton);
        QApplication::processEvents();
    }

    static void backspaces(QWidget* w, int index, int n) {
        auto* b = control<QLineEdit>(w, "Text1", index);
        b->setFocus();
        b->end(false);
        for (int k = 0; k < n; ++k) QTest::keyClick(b, Qt::Key_Backspace);
    }
    std::string boxes() const {
        std::string out;
        for (const platform::MessageRequest& m : headless.messages.shown) out += m.text + "\n";
        return out;
    }

    // The fields in which two unit records differ, by their names in the
    // sheets (the numbers of the layout of types 17 and above, and of the
    // collection layout), with both values; and "others" when the records
    // differ elsewhere.
    static std::string differences(unitrec a, unitrec b) {
        std::string out;
        std::vector<std::string_view> fields;
        for (int type : {1, 21})
            for (std::string_view f : unitsheetfields(type))
                if (std::find(fields.begin(), fields.end(), f) == fields.end()) fields.push_back(f);
        for (std::string_view f : fields) {
            float* x = unitsinglevalue(a, f);
            float* y = unitsinglevalue(b, f);
            if (x && y && !(*x == *y)) out += std::string(f) + " " + numtext(*x) + " /" + numtext(*y) + "; ";
        }
        if (a.name != b.name) out += "name " + a.name.str() + " / " + b.name.str() + "; ";
        if (out.empty() && !(a == b)) out = "others";
        return out;
    }
};

// Each window opened on a calculated plant and left by its Exit (OK) at
// once, then again with an Update, a report and another unit's sheet
// between: the unit stored is the same, and holds the values its boxes
// showed at opening.
TEST_F(UnitWindowOwner, EachWindowStoresWhatItShowedIntoItsOwnUnitWhateverRanMeanwhile) {
    struct Case {
        const char* window;
        std::function<void()> plant; // loaded and calculated
        int unit;
        int other; // the unit whose sheet opens meanwhile (the last the Update loads)
        // The unit's fields against the boxes the window showed at opening.
        std::map<int, float unitrec::*> boxes;
    };
    const Case cases[] = {
        {"frmStripper",
         [this] { loadplant("refinery-plant", "refinery"); },
         6,
         10,
         {{3, &unitrec::rad},
          {4, &unitrec::cmr},
          {5, &unitrec::cmdrop},
          {6, &unitrec::cmarea},
          {7, &unitrec::vent},
          {8, &unitrec::uvent},
          {9, &unitrec::csecth},
          {10, &unitrec::csectl},
          {11, &unitrec::depth},
          {19, &unitrec::pH}}},
        {"frmcondenser",
         [this] { loadplant("pharma-plant", "pharma"); },
         10,
         12,
         {{2, &unitrec::leng},
          {3, &unitrec::rad},
          {6, &unitrec::cmarea},
          {8, &unitrec::uvent},
          {12, &unitrec::dp},
          {13, &unitrec::rsv5}}},
        {"frmAirStrip",
         [this] { importpharmasheets(); },
         4,
         12,
         {{2, &unitrec::leng},
          {3, &unitrec::rad},
          {4, &unitrec::cmr},
          {5, &unitrec::cmdrop},
          {6, &unitrec::cmarea},
          {7, &unitrec::vent},
          {9, &unitrec::csecth},
          {10, &unitrec::csectl},
          {11, &unitrec::depth},
          {12, &unitrec::dp},
          {14, &unitrec::rsv6},
          {15, &unitrec::rsv1},
          {16, &unitrec::rsv2},
          {19, &unitrec::pH}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        unitrec stored[2];
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "Exit at once" : "Update, report and a sheet between");
            c.plant();
            updated();
            const unitrec before = session->project.units[static_cast<std::size_t>(c.unit)];
            openunit(c.unit);
            QWidget* w = shown<QWidget>(c.window);
            ASSERT_TRUE(w);
            std::map<int, std::string> atopening;
            for (const auto& [index, field] : c.boxes) atopening[index] = box(w, index);
            const std::string name = box(w, 1);
            if (pass == 1) {
                meanwhile(c.other);
                grabWindow(w, (std::string(c.window) + "-after-update-and-report").c_str());
                for (const auto& [index, field] : c.boxes) EXPECT_EQ(box(w, index), atopening[index]) << index;
            }
            headless.messages.shown.clear();
            exitwindow(w);
            EXPECT_EQ(boxes(), "");
            EXPECT_FALSE(window->findChild<QWidget*>(QString::fromLatin1(c.window)));
            const unitrec& u = session->project.units[static_cast<std::size_t>(c.unit)];
            stored[pass] = u;
            EXPECT_EQ(u.type, before.type);
            EXPECT_EQ(u.name.trimmed(), name);
            // (The boxes the parameter list of the unit's type leaves empty hold nothing.)
            for (const auto& [index, field] : c.boxes) {
                if (atopening[index].empty()) continue;
                EXPECT_FLOAT_EQ(u.*field, static_cast<float>(leadingnumber(atopening[index]))) << "box " << index;
            }
        }
        EXPECT_EQ(differences(stored[1], stored[0]), "");
    }
}

// The steam stripper's values as the refinery holds them (Feed T 95, Steam
// Rate .08, Stages 10, psig 50, C 50), and what the next Update makes of
// them: the same figures as before the window.
TEST_F(UnitWindowOwner, TheStripperKeepsItsDesignThroughAnUpdateAndTheNextUpdateGivesTheSameFigures) {
    constexpr int kStripper = 6;
    loadplant("refinery-plant", "refinery");
    choose("phenol");
    updated();
    const std::vector<float> before = figures();
    openunit(kStripper);
    QWidget* w = shown<QWidget>("frmStripper");
    ASSERT_TRUE(w);
    meanwhile(10);
    exitwindow(w);
    const unitrec& u = session->project.units[kStripper];
    EXPECT_FLOAT_EQ(u.rad, 95.0f);
    EXPECT_FLOAT_EQ(u.cmr, 0.08f);
    EXPECT_FLOAT_EQ(u.cmarea, 10.0f);
    EXPECT_FLOAT_EQ(u.vent, 50.0f);
    EXPECT_FLOAT_EQ(u.depth, 50.0f);
    updated();
    EXPECT_EQ(figures(), before);
}

// The refinery's equalization tank (unit 7): its property sheet opened
// through the Units menu; an Update, a report, and the land farm selected
// by a click on its icon while it is open; OK stores what the sheet showed,
// judged by the tank's rules (it refused: "width of the tank, m (cmr), row
// 4: value 10 is not a fraction from 0 to 1", the land farm's).
TEST_F(UnitWindowOwner, ThePropertySheetStoresIntoItsUnitByItsRulesWhateverRanMeanwhile) {
    constexpr int kTank = 7;
    unitrec stored[2];
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        loadplant("refinery-plant", "refinery");
        updated();
        const int type = session->project.units[kTank].type;
        openunit(kTank);
        unitinput::ui::FrmProperty* sheet = window->propertyWindow();
        ASSERT_TRUE(sheet && sheet->isVisible());
        std::vector<std::string> rows;
        for (int r = 1; r <= 19; ++r) rows.push_back(sheet->dialog().text1[static_cast<std::size_t>(r)].text);
        if (pass == 1) {
            update();
            clickmenu("mnuview", "cmdoverall");
            QTest::mouseClick(control<QPushButton>(window->reportHost()->reportwindow(), "Command1"), Qt::LeftButton);
            // The land farm selected (its pop-up).
            ASSERT_TRUE(popupof(10));
            ASSERT_EQ(session->window.selectedunit, 10);
            ASSERT_EQ(window->propertyWindow(), sheet);
            ASSERT_TRUE(sheet->isVisible());
            for (int r = 1; r <= 19; ++r)
                EXPECT_EQ(sheet->dialog().text1[static_cast<std::size_t>(r)].text, rows[static_cast<std::size_t>(r - 1)]);
            grabWindow(sheet, "tank-sheet-after-update-and-stripper");
        }
        headless.messages.shown.clear();
        QTest::mouseClick(control<QPushButton>(sheet, "Command1"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(boxes(), "");
        EXPECT_FALSE(sheet->isVisible());
        stored[pass] = session->project.units[kTank];
        EXPECT_EQ(stored[pass].type, type) << "the tank's sheet stores a tank";
        EXPECT_EQ(stored[pass].name.trimmed(), rows[0]);
    }
    EXPECT_EQ(differences(stored[1], stored[0]), "");
}

// "12abc" typed into a number box, key by key: from the "a" on the window
// shows no figure (before, "theo. trays=12" and "Gas 268.8 L/s", of the 12
// the box held a key before); the text erased back to "12", the figures
// are those of 12 typed alone.
TEST_F(UnitWindowOwner, AWindowShowsNoFigureOfATextItWouldNotStore) {
    // The stripper's stages and the condenser's gas flow.
    {
        SCOPED_TRACE("steam stripper");
        loadplant("refinery-plant", "refinery");
        updated();
        openunit(6);
        QWidget* w = shown<QWidget>("frmStripper");
        ASSERT_TRUE(w);
        const char* results[] = {"Label21", "Label13", "Label10", "Label6", "Label4", "Label11", "Label22", "Label27"};
        type(w, 6, "12");
        std::map<std::string, std::string> twelve;
        for (const char* l : results) twelve[l] = label(w, l);
        ASSERT_NE(twelve["Label21"], "");
        type(w, 6, "12abc");
        grabWindow(w, "stripper-stages-12abc");
        for (const char* l : results) EXPECT_EQ(label(w, l), "") << l;
        EXPECT_EQ(label(w, "Label15"), "");
        EXPECT_NE(label(w, "refused").find("\"Stages\": text \"12abc\" is not a number"), std::string::npos)
            << label(w, "refused");
        EXPECT_NE(label(w, "helpline").find("No results"), std::string::npos) << label(w, "helpline");
        backspaces(w, 6, 3);
        ASSERT_EQ(box(w, 6), "12");
        for (const char* l : results) EXPECT_EQ(label(w, l), twelve[l]) << l;
        EXPECT_EQ(label(w, "refused"), "");
        w->close();
    }
    {
        SCOPED_TRACE("condenser");
        loadplant("pharma-plant", "pharma");
        updated();
        openunit(10);
        QWidget* w = shown<QWidget>("frmcondenser");
        ASSERT_TRUE(w);
        type(w, 10, "12");
        const std::string gas = label(w, "Label4");
        const std::string exitgas = label(w, "Label2", 0);
        const std::string condensate = label(w, "Label2", 1);
        ASSERT_NE(gas.find("Gas (L/s) ="), std::string::npos) << gas;
        type(w, 10, "12abc");
        grabWindow(w, "condenser-gas-12abc");
        EXPECT_EQ(label(w, "Label4"), unitinput::CondenserForm::kGasCaption);
        EXPECT_EQ(label(w, "Label2", 0), unitinput::CondenserForm::kGasResultCaption);
        EXPECT_EQ(label(w, "Label2", 1), unitinput::CondenserForm::kCondensateResultCaption);
        EXPECT_NE(label(w, "refused").find("text \"12abc\" is not a number"), std::string::npos) << label(w, "refused");
        backspaces(w, 10, 3);
        EXPECT_EQ(label(w, "Label4"), gas);
        EXPECT_EQ(label(w, "Label2", 0), exitgas);
        EXPECT_EQ(label(w, "Label2", 1), condensate);
        w->close();
    }
    {
        SCOPED_TRACE("air stripper");
        importpharmasheets();
        updated();
        openunit(4);
        QWidget* w = shown<QWidget>("frmAirStrip");
        ASSERT_TRUE(w);
        auto press = [&] { QTest::mouseClick(control<QPushButton>(w, "Command2"), Qt::LeftButton); };
        // No vent link brings it air: a gas flow typed as a trial.
        type(w, unitinput::AirStripForm::gasflowBox, "0.5");
        type(w, 7, "12");
        press();
        const std::string exitwater = label(w, "Label4"), removed = label(w, "Label13"), calc = label(w, "Label15");
        ASSERT_NE(exitwater, "") << label(w, "Label9");
        type(w, 7, "12abc");
        press();
        grabWindow(w, "air-stripper-depth-12abc");
        EXPECT_EQ(label(w, "Label4"), "");
        EXPECT_EQ(label(w, "Label13"), "");
        EXPECT_EQ(label(w, "Label6"), "");
        EXPECT_EQ(label(w, "Label15"), "");
        EXPECT_NE(label(w, "Label9").find("text \"12abc\" is not a number"), std::string::npos) << label(w, "Label9");
        backspaces(w, 7, 3);
        press();
        EXPECT_EQ(label(w, "Label4"), exitwater);
        EXPECT_EQ(label(w, "Label13"), removed);
        EXPECT_EQ(label(w, "Label15"), calc);
        w->close();
    }
}

} // namespace
} // namespace tarven::app
