// Compound records that hold values no compound can have, as a project set
// of the process example brings them in: a Henry's law constant above its
// bound, a negative molecular weight, diffusivity or Kmax, a molecular
// weight that is no number. A load in the window estimates such a value as
// a missing property is estimated, or names it and leaves the compound to
// be refused by the calculation, which names the compound's field; the
// unattended "A$" mode loads no such set.
#include "facilityrun.h"
#include "mainwindowfixture.h"

#include "core/compoundrec.h"
#include "core/fieldranges.h"
#include "core/projectfiles.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "session/compoundcommands.h"
#include "session/projectcommands.h"
#include "compoundtools/ui/compoundwindows.h"
#include "compoundtools/ui/frmedit.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <span>
#include <filesystem>
#include <limits>
#include <string>

namespace tarven::app {
namespace {

namespace fs = std::filesystem;
using tarven::testing::FacilityRun;
using tarven::testing::readFile;

// The process example run by "auto[process]", which saves its set in the
// work folder; compound 1 is benzene.
struct SpoiledSet {
    FacilityRun run{"process"};
    std::string wwd = run.work + "process.wwd";
    std::string ccc = run.work + "process.ccc";

    // Compound record `n` (from 1) of the set's compound file.
    compoundrec record(int n) const {
        const std::string bytes = readFile(ccc);
        const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.data()) + (n - 1) * kCompoundRecLength;
        return unpackCompound(std::span<const std::uint8_t>(at, kCompoundRecLength));
    }
    // Field `field` of compound record 1 set to `value` in the file.
    void spoil(const char* field, float value) const {
        compoundrec c = record(1);
        *compoundvalue(c, field) = value;
        std::string bytes = readFile(ccc);
        const Bytes b = packCompound(c);
        bytes.replace(0, b.size(), reinterpret_cast<const char*>(b.data()), b.size());
        std::ofstream(ccc, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// The program started on an empty project, its boxes kept (as the window
// shows them) in `headless.messages`.
struct ProgramShown {
    tarven::testing::TempDir d;
    std::string work = d.folder("work");
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> s = std::make_unique<Session>(headless.platform());
    ProgramShown() {
        d.write("work/DIRTVRN", std::string(TARVEN_BUILD_DATA_DIR) + "\n" + work + "\n");
        EXPECT_FALSE(startup(s->databases, work, s->calc.curcompound, s->platform));
        s->loadunittypes();
    }
};

// The set `wwd` loaded by name, as the window loads it.
bool loadwindowset(ProgramShown& window, const std::string& wwd) {
    Session& s = *window.s;
    // Edits not saved are let go.
    window.headless.messages.answers = {projectchanged(s) ? platform::Answer::No : platform::Answer::Ok};
    s.project.loadname = wwd;
    s.project.loadbyname = 1;
    return cmdload(s);
}

// Values no compound can have, as the load names them (after the record
// and compound) and as the calculation's stop names them.
struct SpoiledValue {
    const char* field;
    float value;
    const char* said;
    const char* stopped;
};
const SpoiledValue spoiledvalues[] = {
    {"hl", 1001, "field hl value 1001 is above 1000 atm-m3/mol",
     "its Henry's law constant (hl) value 1001 is above 1000 atm-m3/mol"},
    {"mw", -78, "field mw value -78 is not above 0", "its molecular weight (mw) value -78 is not above 0"},
    {"mw", std::numeric_limits<float>::quiet_NaN(), "field mw value nan is not a finite number",
     "its molecular weight (mw) value nan is not a finite number"},
    {"dl", -1, "field dl value -1 is not above 0", "its liquid diffusivity (dl) value -1 is not above 0"},
    {"kmax", -1, "field kmax value -1 is negative", "its Kmax (kmax) value -1 is negative"},
    {"kmax", 5e30f, "field kmax value 4.99999992e+30 is above 1e+09, beyond any biorate the models take", "its Kmax (kmax) value 4.99999992e+30 is above 1e+09, beyond any biorate the models take"},
    {"vp25", -1, "field vp25 value -1 is negative", "its vapour pressure at 25 C (vp25) value -1 is negative"},
};

// What benzene emits in all, g/s, after Update with it.
double benzeneemitted(Session& s) {
    tarven::testing::updatewith(s, 1);
    double sum = 0;
    for (int u = 1; u <= s.project.unitcount; ++u) sum += s.calc.unitresults[static_cast<std::size_t>(u)].e;
    return sum;
}

// A Henry's law constant of 1001 atm-m3/mol in the set: the load said the
// compound was kept without its constant, benzene was then calculated with
// 0 (3.87e-25 g/s emitted instead of 0.0271) and a save wrote the 0 for
// good. Now the load estimates the constant as a missing one is estimated
// (the same value "Automatic property estimation" gives benzene with its
// constant missing, from its UNIFAC groups) and says so; no other property
// changes; the calculation emits what the set with the database's constant
// emits, within the two constants' difference; a save writes the estimate.
TEST(CompoundLoad, AHenrysLawConstantOutOfRangeIsEstimatedAsAMissingOneIs) {
    SpoiledSet set;
    ASSERT_EQ(set.run.status, 0) << set.run.file("auto.err");
    ProgramShown window;
    Session& s = *window.s;
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
        if (fs::exists(set.run.work + "process" + ext))
            fs::copy_file(set.run.work + "process" + ext, window.work + "sound" + ext);
    ASSERT_TRUE(loadwindowset(window, window.work + "sound.wwd"));
    const compoundrec benzene = s.project.compounds[1];
    ASSERT_EQ(trimright(benzene.name), "benzene");
    const double sound = benzeneemitted(s);
    ASSERT_GT(sound, 0.01);
    // The estimate of the constant as the estimation command makes it.
    s.project.compounds[1].hl = 0;
    cmdfix(s);
    const float fixed = s.project.compounds[1].hl;
    ASSERT_GT(fixed, 0);
    ASSERT_NE(fixed, benzene.hl);
    set.spoil("hl", 1001);

    window.headless.messages.shown.clear();
    ASSERT_TRUE(loadwindowset(window, set.wwd));
    std::string boxes;
    for (const auto& m : window.headless.messages.shown) boxes += m.text + "\n";
    EXPECT_NE(boxes.find(set.ccc + " record 1 (compound benzene): field hl value 1001 is above 1000 atm-m3/mol"),
              std::string::npos)
        << boxes;
    EXPECT_NE(boxes.find("; the compound's Henry's law constant (hl) is estimated as " + refusednumber(fixed) +
                         ", as a missing property is"),
              std::string::npos)
        << boxes;
    EXPECT_EQ(boxes.find("kept"), std::string::npos) << boxes;
    EXPECT_EQ(s.project.compounds[1].hl, fixed);
    compoundrec others = s.project.compounds[1];
    others.hl = benzene.hl;
    EXPECT_EQ(others, benzene) << "a property other than the constant changed";

    const double estimated = benzeneemitted(s);
    EXPECT_EQ(s.calc.resultstate, Calc::Results::Complete) << s.calc.stopnote;
    EXPECT_NEAR(estimated, sound, sound * std::fabs(fixed - benzene.hl) / benzene.hl + sound * 0.01)
        << "benzene's emission with the estimated constant";

    ASSERT_TRUE(saveproject(s, set.wwd));
    EXPECT_EQ(set.record(1).hl, fixed);
}

// "A$" on the set with a value no compound can have: the set is not
// loaded, nothing is calculated or written, exit 1, and auto.err names the
// record, the compound, the field and the value, without saying that the
// compound was kept or estimated (it said both "project not loaded" and
// "kept").
TEST(CompoundLoad, TheAgautoModeLoadsNoSetWithSuchAValue) {
    for (const SpoiledValue& c : spoiledvalues) {
        SCOPED_TRACE(c.said);
        SpoiledSet set;
        ASSERT_EQ(set.run.status, 0) << set.run.file("auto.err");
        set.spoil(c.field, c.value);
        const std::string out = set.run.d.folder("out");
        set.run.rerun({}, "A$" + set.wwd + "|" + out);
        EXPECT_EQ(set.run.status, 1);
        const std::string err = set.run.file("auto.err");
        EXPECT_NE(err.find("project not loaded"), std::string::npos) << err;
        EXPECT_NE(err.find(set.ccc + " record 1 (compound benzene): " + c.said), std::string::npos) << err;
        for (const char* word : {"kept", "estimated", "left as"}) EXPECT_EQ(err.find(word), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(out + "agauto.txt"));
    }
}

// A compound that holds such a value when it is calculated (one the load
// could not estimate, or one put in by another path) is not calculated:
// its stop names the compound's field, not a unit ("stopped at unit 1
// (drain hub A) ... check the values of the unit"); with its values back
// it is calculated again.
TEST(CompoundLoad, TheCalculationRefusesACompoundNamingItsField) {
    SpoiledSet set;
    ASSERT_EQ(set.run.status, 0) << set.run.file("auto.err");
    ProgramShown window;
    ASSERT_TRUE(loadwindowset(window, set.wwd));
    Session& s = *window.s;
    const compoundrec sound = s.project.compounds[1];
    for (const SpoiledValue& c : spoiledvalues) {
        SCOPED_TRACE(c.stopped);
        s.project.compounds[1] = sound;
        *compoundvalue(s.project.compounds[1], c.field) = c.value;
        window.headless.messages.shown.clear();
        benzeneemitted(s);
        EXPECT_EQ(s.calc.resultstate, Calc::Results::Stopped);
        EXPECT_EQ(s.calc.stopnote.rfind(std::string("The calculation of benzene stopped: ") + c.stopped, 0), 0u)
            << s.calc.stopnote;
        EXPECT_EQ(s.calc.stopnote.find(" at unit"), std::string::npos) << s.calc.stopnote;
        for (int u = 1; u <= s.project.unitcount; ++u) EXPECT_EQ(s.calc.unitresults[static_cast<std::size_t>(u)].e, 0);
        ASSERT_EQ(window.headless.messages.shown.size(), 1u);
        EXPECT_NE(window.headless.messages.shown[0].text.find("its editing window"), std::string::npos);
    }
    s.project.compounds[1] = sound;
    EXPECT_GT(benzeneemitted(s), 0.01);
    EXPECT_EQ(s.calc.resultstate, Calc::Results::Complete);
}

using CompoundLoadWindow = MainWindowFixture;

// File > "Load project" in the window on the set whose benzene holds a
// Henry's law constant of 1001, a liquid diffusivity of -1 and a Kmax of
// -1: one box names each value with the compound's field and says what
// became of it (the constant and the diffusivity are estimated; no Kmax is
// estimated for benzene's class). Update then refuses benzene naming its
// Kmax, not a unit.
TEST_F(CompoundLoadWindow, FileLoadNamesEachValueAndWhatBecameOfIt) {
    SpoiledSet set;
    ASSERT_EQ(set.run.status, 0) << set.run.file("auto.err");
    set.spoil("hl", 1001);
    set.spoil("kmax", -1);
    set.spoil("dl", -1);
    click(3000, 3000); // the start screen gives way to an empty project
    headless.files.answers = {set.wwd};
    headless.messages.shown.clear();
    headless.messages.answers = {platform::Answer::Ok};
    QMenu* file = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnufile"));
    ASSERT_TRUE(file);
    QAction* load = file->findChild<QAction*>(QStringLiteral("cmdload"));
    ASSERT_TRUE(load);
    load->trigger();
    QApplication::processEvents();
    ASSERT_EQ(headless.files.answers.size(), 0u) << "the file dialog was not asked";
    std::string box;
    for (const auto& m : headless.messages.shown)
        if (m.text.find("out of their range") != std::string::npos) box = m.text;
    const std::string at = set.ccc + " record 1 (compound benzene): field ";
    const compoundrec& benzene = session->project.compounds[1];
    EXPECT_EQ(box, "Values that are out of their range (each line says what became of it):\n" + at +
                       "hl value 1001 is above 1000 atm-m3/mol (55555000 y/x), the largest Henry's law constant the "
                       "treatment models take; the compound's Henry's law constant (hl) is estimated as " +
                       refusednumber(benzene.hl) + ", as a missing property is\n" + at +
                       "dl value -1 is not above 0; the compound's liquid diffusivity (dl) is estimated as " +
                       refusednumber(benzene.dl) + ", as a missing property is\n" + at +
                       "kmax value -1 is negative; no estimate of its Kmax (kmax) is at hand: the compound is not "
                       "calculated until its editing window gives it a value");
    EXPECT_TRUE(compoundvalueproblem("hl", benzene.hl).empty());
    EXPECT_GT(benzene.hl, 0);
    EXPECT_GT(benzene.dl, 0);
    EXPECT_EQ(benzene.kmax, -1);
    window->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/compound-load.png"));

    headless.messages.shown.clear();
    update();
    EXPECT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    EXPECT_EQ(session->calc.stopnote, "The calculation of benzene stopped: its Kmax (kmax) value -1 is negative. Give "
                                      "the compound a value its models can take (its editing window) and calculate "
                                      "again.");
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, session->calc.stopnote);
    window->grab().save(QString::fromStdString(std::string(TARVEN_BINARY_DIR) + "/compound-load-update.png"));
}

// After that load benzene's Kmax of -1 waits for its editing window. Opened
// from the compound list, the window shows the Kmax as refused (its box on
// the refused colour, the reason as its tooltip) though nobody typed it, and
// "&OK" does not keep it: the window stays open, naming the box, and the
// compound is as it was. Typed over with 0, the value is stored, the window
// closes and Update calculates benzene.
TEST_F(CompoundLoadWindow, TheEditorShowsALoadedValueAsRefusedAndOkDoesNotKeepIt) {
    using tarven::testing::control;
    compoundtools::ui::CompoundWindows windows;
    window->openSubWindow = [&](SubWindow w) {
        return compoundtools::ui::opencompoundwindow(w, *session, windows, window.get());
    };
    SpoiledSet set;
    ASSERT_EQ(set.run.status, 0) << set.run.file("auto.err");
    set.spoil("kmax", -1);
    click(3000, 3000); // the start screen gives way to an empty project
    headless.files.answers = {set.wwd};
    headless.messages.answers = {platform::Answer::Ok};
    QAction* load = window->menuBar()->findChild<QAction*>(QStringLiteral("cmdload"));
    ASSERT_TRUE(load);
    load->trigger();
    QApplication::processEvents();
    ASSERT_EQ(session->project.compounds[1].kmax, -1);
    const compoundrec loaded = session->project.compounds[1];

    rightclickcompound(0);
    ASSERT_FALSE(windows.edit.isNull());
    compoundtools::ui::FrmEdit* w = windows.edit;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QLineEdit* kmax = control<QLineEdit>(w, "Text14");
    QLineEdit* mw = control<QLineEdit>(w, "Text2");
    ASSERT_TRUE(kmax && mw);
    EXPECT_EQ(kmax->text(), "-1."); // as the report number text writes it
    const std::string why = "Compound Properties Editing Form: field Kmax (mg/g-hr) value -1 is negative, as the "
                            "compound holds it";
    EXPECT_TRUE(kmax->property("refused").toBool());
    EXPECT_NE(kmax->palette().color(QPalette::Base), mw->palette().color(QPalette::Base));
    EXPECT_EQ(kmax->toolTip().toStdString(), why);
    EXPECT_FALSE(mw->property("refused").toBool());
    tarven::testing::grabWindow(w, "frmEdit-loaded-refused");

    headless.messages.shown.clear();
    QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(windows.edit.isNull());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(headless.messages.shown.size(), 1u);
    EXPECT_EQ(headless.messages.shown[0].text, why + "; nothing was stored");
    EXPECT_TRUE(session->project.compounds[1] == loaded);

    kmax->selectAll();
    QTest::keyClicks(kmax, QStringLiteral("0"));
    EXPECT_FALSE(kmax->property("refused").toBool());
    EXPECT_EQ(kmax->palette().color(QPalette::Base), mw->palette().color(QPalette::Base));
    headless.messages.shown.clear();
    QTest::mouseClick(control<QPushButton>(w, "Command1"), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows.edit.isNull());
    EXPECT_TRUE(headless.messages.shown.empty());
    EXPECT_EQ(session->project.compounds[1].kmax, 0);
    update();
    EXPECT_EQ(session->calc.resultstate, Calc::Results::Complete);
}

} // namespace
} // namespace tarven::app
