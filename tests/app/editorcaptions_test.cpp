// The captions of the open editors as the user reads them: a property sheet
// or unit window names the number its unit holds now, at once after Units >
// "Renumber a line" or File > "compress line set" (it kept the old number
// until the unit was asked for again or typed into); and the air
// stripper's refusal begins with its caption without the blanks that fill
// the compound's name field (some 30 of them stood before the colon).
#include "plantwindowsfixture.h"

#include "core/numtext.h"
#include "support/windowtest.h"
#include "unitinput/ui/frmproperty.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <string>

namespace tarven::app {
namespace {


class EditorCaptions : public PlantWindowsFixture {};

// The refinery's drain hub A (1) and its equalization tank (7) on their
// sheets; the pharma plant's vent condenser (10) in its window.
TEST_F(EditorCaptions, AnOpenEditorNamesTheNumberItsUnitHoldsNow) {
    const struct {
        const char* what;
        const char* plant;
        const char* set;
        int unit;
        std::function<void()> operation;
        int now;
        bool sheet; // the property sheet, else the unit's window
    } cases[] = {
        {"a sheet, renumbered", "refinery-plant", "refinery", 1, [this] { rangedialog("cmdrenumber", 0, {1, 2}); },
         2, true},
        // The API separator (5) deleted and the gaps closed: the tank moves down to 6.
        {"a sheet, the gaps closed", "refinery-plant", "refinery", 7,
         [this] {
             rangecommand("cmddeleteline", 5);
             clickmenu("mnufile", "cmdcrpmress");
         },
         6, true},
        // The exit 9 deleted and the gaps closed: the condenser becomes 9.
        {"a unit window, the gaps closed", "pharma-plant", "pharma", 10,
         [this] {
             rangecommand("cmddeleteline", 9);
             clickmenu("mnufile", "cmdcrpmress");
         },
         9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadplant(c.plant, c.set);
        openunit(c.unit);
        const QPointer<QWidget> w =
            c.sheet ? static_cast<QWidget*>(window->propertyWindow()) : shown("frmcondenser");
        ASSERT_TRUE(w && w->isVisible());
        const std::string was = c.sheet ? "(no. " + numtext(c.unit) + ")" : "unit " + numtext(c.unit);
        ASSERT_TRUE(w->windowTitle().toStdString().ends_with(was)) << w->windowTitle().toStdString();
        c.operation();
        ASSERT_TRUE(w && w->isVisible());
        const std::string now = c.sheet ? "(no. " + numtext(c.now) + ")" : "unit " + numtext(c.now);
        EXPECT_TRUE(w->windowTitle().toStdString().ends_with(now)) << w->windowTitle().toStdString();
        w->close();
        QApplication::processEvents();
    }
}

// The pharma plant's first form: unit 4 a packed air system, its water
// temperature (box 2) typed -1, Exit: the message and its box's title are
// the window's caption without trailing blanks.
TEST_F(EditorCaptions, TheAirStrippersRefusalBeginsWithItsCaptionTrimmed) {
    importpharmasheets();
    choose("aniline");
    updated();
    openunit(4);
    const QPointer<QWidget> w = shown("frmAirStrip");
    ASSERT_TRUE(w);
    const std::string caption = w->windowTitle().toStdString();
    const std::string trimmed(trimright(caption));
    ASSERT_TRUE(trimmed.ends_with("aniline")) << caption;
    type(w, 2, "-1");
    exitwindow(w);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_TRUE(said()[0].starts_with(trimmed + ": \"")) << said()[0];
    EXPECT_EQ(headless.messages.shown[0].title, trimmed);
    ASSERT_TRUE(w && w->isVisible());
    w->close();
    QApplication::processEvents();
}

} // namespace
} // namespace tarven::app
