// Two unit windows open at once (the condenser's, the air stripper's, the
// steam stripper's) while the Units and File menus and the unit pop-up
// renumber, close the gaps, paste and delete, driven offscreen as a user
// drives them: each window names its unit by the number the unit holds
// now, and what was typed in each lands in its own unit. Before, opening
// the second window gave every unit not yet stored its type's defaults
// anew and with them a record that no longer carried the unit's identity:
// the window opened first then said its unit "was deleted or replaced"
// and what was typed in it was lost.
#include "plantwindowsfixture.h"

#include "core/numtext.h"
#include "core/textutil.h"
#include "support/windowtest.h"
#include "unitinput/windowstore.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace tarven::app::twowindows {
namespace {

using tarven::testing::control;

// The pharma plant's steam stripper (4) and vent condenser (10), and a
// packed air system laid as unit 15 from the exit 11 to the exit 12, as
// loaded: not calculated since.
constexpr int kStripper = 4, kCondenser = 10, kAirStripper = 15;

struct Window {
    const char* object;
    int unit;
    // The box typed into, and the text typed.
    int box;
    const char* typed;
};

const Window kWindows[] = {
    {"frmcondenser", kCondenser, 3, "31"},
    {"frmAirStrip", kAirStripper, 2, "32"},
    {"frmStripper", kStripper, 3, "33"},
};

class TwoUnitWindows : public PlantWindowsFixture {
protected:
    void renumber(int a, int b) { rangedialog("cmdrenumber", 0, {a, b}); }
    // The unit's pop-up, then its button Command15(index): 0 copy, 1 paste.
    void popupbutton(int unit, int index) {
        QGroupBox* popup = popupof(unit);
        ASSERT_TRUE(popup) << "no pop-up of unit " << unit;
        QTest::mouseClick(control<QPushButton>(popup, "Command15", index), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The number of the unit named `name` now (0: none).
    int numbered(const std::string& name) const {
        for (int n = 1; n <= session->project.unitcount; ++n)
            if (session->project.units[static_cast<std::size_t>(n)].name.trimmed() == name) return n;
        return 0;
    }
    // Whether window `w` of kind `k` names unit `n` in its caption.
    static bool names(const QWidget* w, const Window& k, int n) {
        const std::string title = w->windowTitle().toStdString();
        if (std::string(k.object) == "frmAirStrip") return title.starts_with(formatmask(n, "####  "));
        return title.ends_with("unit " + numtext(n));
    }
};

TEST_F(TwoUnitWindows, EachFollowsItsUnitAndStoresWhatWasTypedInIt) {
    const struct Operation {
        const char* what;
        std::function<void(int first, int second)> run;
    } operations[] = {
        {"the two renumbered with each other", [this](int a, int b) { renumber(a, b); }},
        {"the first renumbered with unit 1", [this](int a, int) { renumber(a, 1); }},
        // The exit 9 deleted and the gaps closed: every unit above it moves
        // down one number.
        {"the gaps closed",
         [this](int, int) {
             rangecommand("cmddeleteline", 9);
             clickmenu("mnufile", "cmdcrpmress");
         }},
        {"a unit copied and pasted onto another",
         [this](int, int) {
             popupbutton(2, 0);
             popupbutton(1, 1);
         }},
        {"another unit deleted", [this](int, int) { rangecommand("cmddeleteline", 2); }},
    };
    for (const Window& first : kWindows)
        for (const Window& second : kWindows) {
            if (&first == &second) continue;
            for (const Operation& op : operations) {
                SCOPED_TRACE(std::string(first.object) + " opened before " + second.object + ", " + op.what);
                loadplant("pharma-plant", "pharma");
                rangedialog("cmdaddline", -1, {11, 12, 17});
                ASSERT_EQ(session->project.unitcount, kAirStripper);
                openunit(first.unit);
                const QPointer<QWidget> w1 = shown(first.object);
                ASSERT_TRUE(w1);
                type(w1, first.box, first.typed);
                openunit(second.unit);
                const QPointer<QWidget> w2 = shown(second.object);
                ASSERT_TRUE(w2);
                type(w2, second.box, second.typed);
                // (A unit not stored yet is named after its type's defaults
                // once a window opens.)
                const std::string firstname(session->project.units[static_cast<std::size_t>(first.unit)].name.trimmed());
                const std::string secondname(
                    session->project.units[static_cast<std::size_t>(second.unit)].name.trimmed());
                ASSERT_NE(firstname, secondname);

                op.run(first.unit, second.unit);
                const int now1 = numbered(firstname), now2 = numbered(secondname);
                ASSERT_NE(now1, 0);
                ASSERT_NE(now2, 0);
                ASSERT_TRUE(w1 && w1->isVisible());
                ASSERT_TRUE(w2 && w2->isVisible());
                EXPECT_TRUE(names(w1, first, now1)) << w1->windowTitle().toStdString() << " for unit " << now1;
                EXPECT_TRUE(names(w2, second, now2)) << w2->windowTitle().toStdString() << " for unit " << now2;

                for (const auto& [w, k, now] : {std::tuple{w1, first, now1}, std::tuple{w2, second, now2}}) {
                    exitwindow(w);
                    EXPECT_TRUE(said().empty()) << said()[0];
                    EXPECT_FALSE(w) << k.object << " stayed open";
                    EXPECT_EQ(trimends(unitinput::windowrecordtext(session->project, now, k.box)), k.typed)
                        << k.object << ": unit " << now;
                    if (w) w->close();
                }
                QApplication::processEvents();
            }
        }
}

} // namespace
} // namespace tarven::app::twowindows
