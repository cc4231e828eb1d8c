// The hover readout and summary I after an Update that stopped, on two
// causes that lie in the flows, which every compound's calculation meets:
// the refinery plant set to vent design mode 2, where unit 1, whose opening
// takes the air its waste's water displaces, cannot be the air-flow
// network's free node; and the refinery with its solids diversion made a
// water diversion sending 0.99 of the clarifier's water back to the lift
// station, a recycle without a steady state. Every display mode that shows
// figures of a calculation says what the message and the reports say,
// whole: whose calculation stopped, where, why and what to change (the
// readout and summary I kept the first sentence only, without the remedy);
// the modes of the unit's own entries read as before. Another compound
// chosen after the stop is not promised to Update ("hexane is not calculated
// yet: Update will calculate it.", which Update could not do): the readout
// says in every mode with figures, of the flows as of the compound, that
// Update stops it on the same cause, as it does, until the project
// changes. Offscreen, through the main window's menus, Update button, compound
// list and pointer.
#include "reportwindowfixture.h"
#include "support/reportlines.h"
#include "support/spoilparm.h"
#include "support/tabtext.h"
#include "support/windowtest.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

// The display modes with figures of a calculation: of the compound, or of
// the water and air flows.
const char* const figuremodes[] = {"cmdinout",     "cmdfloww",       "cmdosppm",    "cmdcmdppm",
                                   "cmdcompoundpartitioning",        "cmdcomptbiomass", "cmdconcm",
                                   "cmdfraair",    "cmdheadspace",   "cmdventp",    "cmdvents",
                                   "cmdventflows", "cmdventcon",     "cmdkgmasstrans", "cmdmasstransf",
                                   "cmdkloverall", "cmdshowwater"};
constexpr int kStation = 3, kSeparator = 5, kClarifier = 8;

class ReadoutStopped : public ReportWindowFixture {
protected:
    // The readout of unit `unit`, the pointer resting on its start; its
    // lines joined by blanks.
    std::string reston(int unit) {
        QLabel* label = restonunit(unit);
        EXPECT_TRUE(label->isVisible());
        // Every line the label holds stands inside it, and the label inside
        // the canvas.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        EXPECT_GE(label->x(), 0) << label->text().toStdString();
        EXPECT_LE(label->x() + label->width(), window->canvas()->width()) << label->text().toStdString();
        return label->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
    }
    // Every mode of `modes` over the station and the separator shows `text`.
    void everymodeshows(const std::string& text, const std::vector<const char*>& modes) {
        for (const char* mode : modes) {
            SCOPED_TRACE(mode);
            control<QAction>(window.get(), mode)->trigger();
            for (int unit : {kStation, kSeparator}) EXPECT_EQ(reston(unit), text) << "unit " << unit;
        }
    }
    // View > "overall summary"; for each compound row of summary I that says
    // the compound stopped, the compound's name and the note under it,
    // its lines joined by blanks.
    std::vector<std::pair<std::string, std::string>> summaryonenotes() {
        clickmenu("mnuview", "cmdoverall");
        EXPECT_TRUE(reportwindow() && reportwindow()->isVisible());
        const std::vector<std::string> lines = tarven::testing::shownlines(session->report);
        std::vector<std::pair<std::string, std::string>> notes;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t at = lines[i].find("calculation stopped: no figures");
            if (at == std::string::npos || lines[i].starts_with(" ")) continue;
            std::string note;
            for (std::size_t k = i + 1; k < lines.size() && lines[k].starts_with("   "); ++k)
                note += (note.empty() ? "" : " ") + lines[k].substr(lines[k].find_first_not_of(' '));
            notes.emplace_back(std::string(trimright(lines[i].substr(0, at))), note);
        }
        return notes;
    }
    // The note of a stop of `compound` on the cause of the stop note now
    // held: the same after the compound's name.
    std::string samestop(const std::string& compound) const {
        const std::string& note = session->calc.stopnote;
        return "The calculation of " + compound + note.substr(note.find(" stopped at"));
    }
    // Update with `compound` chosen: it stops on the same cause.
    void updatestops(const std::string& compound) {
        const std::string expected = samestop(compound);
        choose(compound);
        update();
        ASSERT_EQ(session->calc.resultstate, Calc::Results::Stopped);
        EXPECT_EQ(session->calc.stopnote, expected);
    }
};

TEST_F(ReadoutStopped, AfterAStopOfTheAirFlowsEveryPlaceShowsTheWholeNoteAndNoCompoundIsPromised) {
    loadset("refinery-plant", "refinery");
    ASSERT_EQ(session->project.unitcount, 13);
    setdesignmode("2");
    headless.messages.shown.clear();
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    const std::string stop = session->calc.stopnote;
    ASSERT_TRUE(stop.starts_with("The calculation of phenol stopped at unit 1 (drain hub A): the air flows")) << stop;
    ASSERT_NE(stop.find("did not converge"), std::string::npos) << stop;
    // What to change, as the message of the vent flow step says it.
    const std::size_t told = stop.find(". No compound is calculated on them; ");
    ASSERT_NE(told, std::string::npos) << stop;
    const std::string remedy = stop.substr(told + 2);
    // (The drain hubs' line air, which stops it, is no free node's to take
    // up: the remedy ends with what to change about that.)
    EXPECT_TRUE(remedy.ends_with("close that unit to the air (\"open to the air\" 0) or choose another vent design "
                                 "mode."))
        << remedy;
    ASSERT_FALSE(headless.messages.shown.empty());
    EXPECT_TRUE(headless.messages.shown.back().text.ends_with(remedy)) << headless.messages.shown.back().text;

    everymodeshows(stop, std::vector<const char*>(std::begin(figuremodes), std::end(figuremodes)));
    control<QAction>(window.get(), "cmdinout")->trigger();
    reston(kSeparator);
    tarven::testing::grabWindow(window.get(), "readout-after-stop-inlet-and-outlet");

    // The unit's own entries need no calculation.
    control<QAction>(window.get(), "cmdnameandtype")->trigger();
    const std::string named = reston(kSeparator);
    EXPECT_TRUE(named.starts_with("API separator")) << named;
    EXPECT_EQ(named.find("stopped"), std::string::npos) << named;

    // Summary I calculates every compound: each stops on the air flows, and
    // its note is the whole one.
    const auto notes = summaryonenotes();
    ASSERT_EQ(notes.size(), 3u);
    for (const auto& [compound, note] : notes) EXPECT_EQ(note, samestop(compound)) << compound;
    EXPECT_EQ(session->calc.stopnote, stop);

    // Another compound chosen: Update stops it as well, and every mode with
    // figures says so, those of the flows as those of the compound (before,
    // seven of them showed the stopped compound's note alone).
    choose("hexane");
    const std::string aswell = "hexane is not calculated: Update stops every compound as it stopped phenol. " + stop;
    everymodeshows(aswell, std::vector<const char*>(std::begin(figuremodes), std::end(figuremodes)));
    tarven::testing::grabWindow(window.get(), "readout-after-stop-another-compound");
    updatestops("hexane");

    // Design mode 0 again: the stop no longer holds for the project as it
    // stands. The compound chosen waits for Update, which calculates it.
    setdesignmode("0");
    choose("2-butanone");
    control<QAction>(window.get(), "cmdfraair")->trigger();
    const std::string waiting = reston(kSeparator);
    EXPECT_NE(waiting.find("2-butanone is not calculated yet: Update will calculate it."), std::string::npos)
        << waiting;
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Complete);
    control<QAction>(window.get(), "cmdshowwater")->trigger();
    const std::string water = reston(kSeparator);
    EXPECT_TRUE(water.starts_with("water flow (L/s)")) << water;
}

// The refinery's sheets, its solids diversion made a water diversion that
// sends 0.99 of the clarifier's water back to the lift station, imported
// through the File menu.
TEST_F(ReadoutStopped, AfterARecycleWithoutSteadyStateEveryPlaceShowsTheRemedy) {
    const std::string fixtures = std::string(TARVEN_FACILITY_FIXTURES);
    std::string units;
    for (const std::string& line : tarven::testing::crlflines(
             tarven::testing::readFile(fixtures + "collection-lines/refinery-water-diversion-recycle-0.9.unt"))) {
        std::string l = line;
        if (l.starts_with("11\t47\t")) {
            const std::size_t at = l.find("\t1\t0.9\t");
            ASSERT_NE(at, std::string::npos) << l;
            l.replace(at, 7, "\t1\t0.99\t");
        }
        units += l + "\r\n";
    }
    sets.write("hand.unt", units);
    headless.files.answers = {sets.file("hand.unt"), fixtures + "refinery-plant/hand.cmp",
                              fixtures + "refinery-plant/hand.was"};
    for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
        control<QAction>(window.get(), item)->trigger();
    QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
    ASSERT_EQ(session->project.unitcount, 13);
    ASSERT_EQ(session->project.units[11].type, 47);

    choose("hexane");
    headless.messages.shown.clear();
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    const std::string stop = session->calc.stopnote;
    EXPECT_TRUE(stop.starts_with("The calculation of hexane stopped at unit 8 (clarifier): its flow diversion unit 11 "
                                 "(sludge to land) sends water round a recycle that has no steady state"))
        << stop;
    EXPECT_TRUE(stop.ends_with(". No number of routing passes mends this: lower the diversion's fraction (below "
                               "0.98291 here), or lead it to another unit."))
        << stop;
    // Update's message is the note.
    ASSERT_FALSE(headless.messages.shown.empty());
    EXPECT_EQ(headless.messages.shown.back().text, stop);

    everymodeshows(stop, std::vector<const char*>(std::begin(figuremodes), std::end(figuremodes)));
    for (int unit : {kStation, kClarifier}) EXPECT_EQ(reston(unit), stop);
    tarven::testing::grabWindow(window.get(), "readout-after-recycle-stop");

    const auto notes = summaryonenotes();
    ASSERT_EQ(notes.size(), 3u);
    for (const auto& [compound, note] : notes) EXPECT_EQ(note, samestop(compound)) << compound;

    choose("phenol");
    everymodeshows("phenol is not calculated: Update stops every compound as it stopped hexane. " + stop,
                   std::vector<const char*>(std::begin(figuremodes), std::end(figuremodes)));
    updatestops("phenol");
}

// A stop on one compound's own figures (the API separator's oil film at
// -0.5 while hexane is calculated: its emission comes out below nothing)
// holds for that compound alone: another compound chosen waits for Update,
// which calculates it.
TEST_F(ReadoutStopped, AfterAStopOfOneCompoundAnotherWaitsForUpdate) {
    constexpr int kOilFilm = 9;
    loadset("refinery-plant", "refinery");
    tarven::testing::spoilparm(*session, kSeparator, kOilFilm, -0.5f, "hexane");
    choose("hexane");
    update();
    ASSERT_EQ(session->calc.resultstate, Calc::Results::Stopped);
    const std::string stop = session->calc.stopnote;
    EXPECT_TRUE(stop.starts_with("The calculation of hexane stopped at unit 5 (API separator): ")) << stop;
    EXPECT_TRUE(stop.ends_with("; check the values of the unit and of what enters it.")) << stop;
    control<QAction>(window.get(), "cmdfraair")->trigger();
    EXPECT_EQ(reston(kSeparator), stop);

    choose("phenol");
    const std::string waiting = reston(kSeparator);
    EXPECT_TRUE(waiting.starts_with("phenol is not calculated yet: Update will calculate it.")) << waiting;
    update();
    EXPECT_EQ(session->calc.resultstate, Calc::Results::Complete) << session->calc.stopnote;
}

} // namespace
} // namespace tarven::app
