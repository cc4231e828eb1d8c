// The town plant's manhole MH-2 with a pipe of no size or one its water
// fills. A radius of 0 (typed, left empty, or -0) is no pipe: it is refused
// by name on every way it enters (the units sheet, a load, the property
// sheet). A pipe too narrow for its 48 L/s leaves the air that its opening
// takes in no way out: Update says so, naming the unit, its water and the
// least radius that leaves room for air (8.54 cm, narrowpipe_reference.py),
// at which the plant calculates. (Each stopped with "did not converge ...
// most of it at unit 4".)
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarven::testing {
namespace {

// The town plant's sheets in `folder` with field 20 (the pipe radius, cm) of
// unit 4 (manhole MH-2) set to `radius`.
void townwith(const std::string& folder, const std::string& radius) {
    sheetswith(std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/town", folder, "town", 4, 20, radius);
}

constexpr const char* narrow =
    "The air at unit 4 (manhole MH-2) has no way out: its line runs full (its pipe of radius 1.5 cm is too narrow for "
    "the 48 L/s of water it carries; a radius of at least 8.54 cm leaves room for air), and the flow at its opening "
    "is set. No compound is calculated on them; widen its pipe to a radius of at least 8.54 cm, or give its line a "
    "way for air.";

TEST(NarrowPipes, TheTownsSheetsRefuseAPipeOfNoSizeAndSayHowWideOneItsWaterFillsMustBe) {
    const std::string refused = "town.unt line 5: unit 4 (type 5): field 20 \"pipe radius, cm\" value ";
    const std::string noSize = " is not above 0: a pipe or channel of no size carries no water";
    const struct Case {
        std::string radius;
        std::string told; // in auto.err, "" when the plant calculates
    } cases[] = {
        {"0", refused + "0" + noSize},
        {"", refused + "0" + noSize},
        {"-0", refused + "-0" + noSize},
        {"1e30", refused + "1e+30 is above 1e+09, more than any unit holds"},
        {"1.5", narrow},
        {"8.54", ""},
        {"25.4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("radius \"" + c.radius + "\"");
        TempDir d;
        const std::string sheets = d.folder("sheets");
        townwith(sheets, c.radius);
        FacilityRun run("town", sheets);
        const std::string errors = run.file("auto.err");
        if (c.told.empty()) {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(errors.find(c.told), std::string::npos) << errors;
            EXPECT_EQ(errors.find("most of it at unit 4 (4.e+04 cm3/s). The air at unit 4 (manhole MH-2) has no way "
                                  "out: its line has no headspace"),
                      std::string::npos)
                << errors;
        }
    }
}

} // namespace
} // namespace tarven::testing

namespace tarven::app {
namespace {

// The town's MH-2 on its property sheet, "Edit Properties" of its pop-up: a
// pipe radius of 0 is refused by the row's caption and nothing is stored;
// 8.54 cm is stored.
TEST_F(MainWindowFixture, ThePropertySheetRefusesAPipeOfNoSize) {
    headless.messages.answers = {platform::Answer::Ok};
    loadset("town-plant", "town");
    ASSERT_EQ(session->project.units[9].name.trimmed(), "manhole MH-2");
    const unitrec before = session->project.units[9];
    QGroupBox* popup = popupof(9);
    ASSERT_TRUE(popup);
    QTest::mouseClick(tarven::testing::control<QPushButton>(popup, "Command2"), Qt::LeftButton);
    unitinput::ui::FrmProperty* w = window->propertyWindow();
    ASSERT_TRUE(w && w->isVisible());
    QLineEdit* box = propertyrow(w, QStringLiteral("pipe radius"));
    ASSERT_TRUE(box);
    for (const char* typed : {"0", "-0"}) {
        SCOPED_TRACE(typed);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(typed));
        headless.messages.shown.clear();
        QTest::mouseClick(tarven::testing::control<QPushButton>(w, "Command1"), Qt::LeftButton);
        ASSERT_EQ(headless.messages.shown.size(), 1u);
        EXPECT_EQ(headless.messages.shown[0].text,
                  std::string("unit 9: \"pipe radius, cm\" (rad), row 10: value ") + typed +
                      " is not above 0: a pipe or channel of no size carries no water. Correct it, or Cancel to "
                      "keep the unit as it was.");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(session->project.units[9], before);
    }
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8.54"));
    headless.messages.shown.clear();
    QTest::mouseClick(tarven::testing::control<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_FLOAT_EQ(session->project.units[9].rad, 8.54f);
    EXPECT_FALSE(w->isVisible());
}

// The town's saved set with MH-2 (unit 9 of the set) changed on disk and
// loaded by File > Load project: a radius of 0 refuses the set, naming the
// unit and its row, and no record of it enters the project; 1.5 cm
// loads, and Update says the pipe is too narrow for its
// water.
TEST_F(MainWindowFixture, ALoadRefusesAPipeOfNoSizeAndUpdateSaysHowWideOneItsWaterFillsMustBe) {
    namespace fs = std::filesystem;
    for (const float radius : {0.0f, 1.5f}) {
        SCOPED_TRACE(radius);
        tarven::testing::TempDir d;
        const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "town-plant/town";
        for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
            fs::copy_file(from + ext, d.file(std::string("town") + ext));
        tarven::testing::pokeunit(d.file("town.wwd"), 9, [&](unitrec& u) {
            ASSERT_EQ(u.name.trimmed(), "manhole MH-2");
            u.rad = radius;
        });
        headless.files.answers = {d.file("town.wwd")};
        headless.messages.answers = {platform::Answer::Ok};
        headless.messages.shown.clear();
        tarven::testing::control<QAction>(window.get(), "cmdload")->trigger();
        std::string shown;
        for (const auto& m : headless.messages.shown) shown += m.text + "\n";
        if (radius == 0) {
            EXPECT_NE(shown.find("project not loaded: values of " + d.file("town.wwd") + " are out of their range:\n" +
                                 d.file("town.wwd") + " record 9: unit 9 (manhole MH-2): \"pipe radius, cm\" (rad) "
                                 "value 0 is not above 0: a pipe or channel of no size carries no water"),
                      std::string::npos)
                << shown;
            // No record of the set is taken.
            EXPECT_EQ(session->project.unitcount, 0);
            continue;
        }
        ASSERT_EQ(session->project.units[9].rad, 1.5f) << shown;
        headless.messages.shown.clear();
        update();
        std::string said;
        for (const auto& m : headless.messages.shown) said += m.text + "\n";
        EXPECT_NE(said.find("unit 9 (manhole MH-2) has no way out: its line runs full (its pipe of radius 1.5 cm is "
                            "too narrow for the 48 L/s of water it carries; a radius of at least 8.54 cm leaves room "
                            "for air)"),
                  std::string::npos)
            << said;
    }
}

} // namespace
} // namespace tarven::app
