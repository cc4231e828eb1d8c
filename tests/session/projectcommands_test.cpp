// Loading, saving, clearing and backing up a project as the main window's
// commands do it, with the headless window and platform.
#include "session/projectcommands.h"

#include "core/textutil.h"
#include "core/wastegrid.h"
#include "session/calcstate.h"
#include "sessionfixture.h"
#include "support/recordpoke.h"

#include <chrono>
#include <filesystem>

namespace tarven {
namespace {

using platform::Answer;
using testing::readFile;
using testing::sampleProject;
using testing::setBytes;

namespace fs = std::filesystem;

// The tests share one session s whose set files live in the work folder, with work(name) giving a
// path there. A typical test writes a set to disk, loads it by name, acts, and then compares the
// session, the headless view and the files' bytes. Answers to dialogs are queued in headless
// before the command runs, so a queue has to match the order in which the command asks.
class ProjectCommands : public testing::SessionTest {
protected:
    // A project of 3 units, an optimization record, 4 compounds and 5 wastes, as the set "name".
    std::string sampleSet(const std::string& name) {
        // The 4 appears twice because the compound count goes to writeSet as an argument of its
        // own; it has to agree with the count given to sampleProject.
        auto p = sampleProject(3, true, 4, 5);
        // The set's name goes into unit 1 so that a test can tell which set the session holds:
        // after loading "alpha" the unit is called "alpha unit".
        p->units[1].name = name + " unit";
        return writeSet(name, *p, 4);
    }
    // Sets the path and the by-name flag, so that cmdload needs no queued file answer. A question
    // about unsaved edits can still come up, and its answer must be queued beforehand unless the
    // default is wanted. The result is cmdload's own: false when the load was declined or failed.
    bool loadByName(const std::string& path) {
        s->project.loadname = path;
        s->project.loadbyname = 1;
        return cmdload(*s);
    }
    // What the user sees of the project: units, wastes, compounds, list, grid and captions.
    struct Snapshot {
        // The arrays are copied by value, so a snapshot keeps the old state while the session goes
        // on changing. One grid cell, the flow of waste 2, stands for the whole waste grid.
        std::vector<unitrec> units;
        std::vector<wasterec> wastes;
        std::vector<compoundrec> compounds;
        std::vector<std::string> list;
        std::string cell, projectcaption, compoundcaption;
        // The defaulted comparison goes member by member, so a member added to the struct is
        // compared without further work, provided its type has an equality of its own.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        const Project& p = s->project;
        return Snapshot{std::vector<unitrec>(p.units.begin(), p.units.end()),
                        std::vector<wasterec>(p.wastes.begin(), p.wastes.end()),
                        std::vector<compoundrec>(p.compounds.begin(), p.compounds.end()),
                        view().compoundlist.entries,
                        view().wastegrid.text(7, 2),
                        s->window.projectcaption,
                        s->window.compoundcaption};
    }
};

TEST_F(ProjectCommands, ALoadShowsTheProjectAndBacksItUp) {
    const std::string a = sampleSet("alpha");
    ASSERT_TRUE(loadByName(a));
    const Project& p = s->project;
    EXPECT_EQ(p.unitcount, 3);
    EXPECT_TRUE(p.hasOptimizeRecord());
    EXPECT_EQ(p.units[1].name.trimmed(), "alpha unit");
    EXPECT_EQ(p.wastecount, 5);
    EXPECT_EQ(p.projectname, work("alpha"));
    EXPECT_EQ(p.projectopen, 1);
    EXPECT_EQ(p.needupdate, 1);
    EXPECT_EQ(p.compoundchanged, 1);
    // The caption carries the unit file's date and time.
    const auto when = platform::localdatetime(*filetime(work("alpha.wwd")));
    EXPECT_EQ(s->window.projectcaption, "Project " + work("alpha") + " " + platform::datetext(when) + " " +
                                            platform::timetext(when));

    // The view's lists count from 0 while the project's records count from 1: item(1) is
    // compounds[2], and the selected entry 0 belongs to compoundindex 1.
    ASSERT_EQ(view().compoundlist.count(), 4);
    EXPECT_EQ(view().compoundlist.item(1), p.compounds[2].name);
    EXPECT_EQ(view().compoundlist.selected, 0);
    EXPECT_EQ(s->calc.compoundindex, 1);
    EXPECT_EQ(s->calc.curcompound, p.compounds[1]);
    EXPECT_EQ(s->window.compoundcaption, p.compounds[1].name);

    // Row 0 of the grid is the heading, so row numbers equal waste numbers. The text " 3" has a
    // blank in front where a negative number has its minus sign.
    EXPECT_EQ(view().wastegrid.text(11, 0), p.compounds[1].name);
    EXPECT_EQ(view().wastegrid.text(7, 2), " 3"); // flow of waste 2
    // The list has 100 entries although the project has 5 wastes, so its length does not tell the
    // waste count. Its item(1) is waste 2, again one less than the record number.
    EXPECT_EQ(view().wastelist.count(), 100);
    EXPECT_EQ(view().wastelist.item(1), "waste  2 " + p.wastes[2].name.str());

    EXPECT_EQ(s->window.recentfiles[1], a);
    EXPECT_TRUE(fs::exists(work("Timedbackup.wwd")));
    EXPECT_EQ(readFile(work("Timedbackup.www")), readFile(work("alpha.www")));
}

TEST_F(ProjectCommands, SavingAndLoadingGivesBackEveryByte) {
    ASSERT_TRUE(loadByName(sampleSet("alpha")));
    // The comma and the line break are there on purpose: a comment file that split its text at
    // either one would not give this comment back whole.
    s->project.unitcomments[2] = "valve, east\nsecond line";
    s->project.commentowners[2] = 3;
    headless.files.answers = {work("beta.wwd")};
    headless.messages.answers = {Answer::Ok};
    ASSERT_TRUE(cmdsave(*s));
    // After a save the caption is the bare name, without the date and time that a load adds.
    EXPECT_EQ(s->window.projectcaption, "Project " + work("beta"));
    EXPECT_EQ(s->window.recentfiles[1], work("beta.wwd"));

    headless.messages.answers = {Answer::Ok};
    ASSERT_TRUE(loadByName(work("beta.wwd")));
    EXPECT_EQ(s->project.unitcomments[2], "valve, east\nsecond line");
    // The dialog hands over a name with its extension, while saveproject takes the base name.
    // Writing the project just loaded from beta as gamma and comparing the two sets' bytes also
    // catches a field that the load drops or the save alters.
    ASSERT_TRUE(saveproject(*s, work("gamma")));
    EXPECT_EQ(setBytes(work("gamma")), setBytes(work("beta")));
}

TEST_F(ProjectCommands, TheSaveDialogProposesTheProjectLoadedLast) {
    ASSERT_TRUE(loadByName(sampleSet("alpha")));
    headless.files.answers = {work("beta.wwd"), std::nullopt};
    headless.messages.answers = {Answer::Ok};
    ASSERT_TRUE(cmdsave(*s));
    EXPECT_FALSE(cmdsave(*s)); // cancelled
    ASSERT_EQ(headless.files.asked.size(), 2u);
    // The save as beta changed the caption but not the proposed name, which still comes from the
    // project loaded, alpha.
    EXPECT_EQ(headless.files.asked[1].initialName, work("alpha") + ".wwd");
    EXPECT_EQ(headless.files.asked[1].title, "Save TARVEN project file set");
    EXPECT_EQ(s->window.projectcaption, "Project " + work("beta"));
}

TEST_F(ProjectCommands, DecliningTheLoadQuestionChangesNothing) {
    ASSERT_TRUE(loadByName(sampleSet("alpha")));
    s->project.units[1].name = "renamed"; // work not saved: the load asks
    const std::string other = sampleSet("other");
    const Snapshot before = snapshot();
    const auto recent = s->window.recentfiles;
    // Loading alpha may have shown messages of its own; clearing them makes index 0 the question
    // and index 1 the refusal.
    headless.messages.shown.clear();
    // The question's default saves the edits first: the save dialog
    // cancelled, nothing is loaded.
    EXPECT_FALSE(loadByName(other));
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0], unsavedquestion(*s, "loading " + other, "loses them"));
    EXPECT_NE(messages()[0].find(" holds edits that are not saved: unit 1.\n"), std::string::npos) << messages()[0];
    EXPECT_EQ(messages()[1], "file not loaded... ");
    // Cancel: the same.
    headless.messages.shown.clear();
    headless.messages.answers = {Answer::Cancel};
    EXPECT_FALSE(loadByName(other));
    EXPECT_EQ(messages()[1], "file not loaded... ");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(s->window.recentfiles, recent);
    // The by-name flag falls back to 0 even when the load is declined, so it does not carry over
    // to the next load command.
    EXPECT_EQ(s->project.loadbyname, 0);
}

TEST_F(ProjectCommands, AFailedLoadKeepsTheProjectAndTheBackup) {
    ASSERT_TRUE(loadByName(sampleSet("alpha")));
    const Snapshot before = snapshot();
    const auto backup = setBytes(work("Timedbackup"));

    // A compound file of 401 records.
    const std::string z = sampleSet("zeta");
    // The content does not matter here, just the length: 401 whole records, one more than the load
    // accepts. The unit file of the same set is good, so the snapshot below also shows that
    // nothing of it reached the project.
    d.write("work/zeta.ccc", Bytes(401 * kCompoundRecLength, 0x20));
    headless.messages.shown.clear();
    // (The project is as loaded: no question before the load.)
    EXPECT_FALSE(loadByName(z));
    ASSERT_EQ(messages().size(), 1u);
    // A search that may match at position 0 alone tests how the message begins; the text after the
    // two blanks is left open. File 3 is the compound file here, and file 1 in the later message
    // is the unit file.
    EXPECT_EQ(messages()[0].rfind("project not loaded. Reference opening project file 3 error number 9  ", 0), 0u)
        << messages()[0];
    EXPECT_NE(messages()[0].find(work("zeta.ccc")), std::string::npos);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(s->window.recentfiles[1], work("alpha.wwd")); // only a project that loaded heads the list
    EXPECT_EQ(setBytes(work("Timedbackup")), backup);

    // A missing unit file: reported, and nothing is created.
    headless.messages.shown.clear();
    EXPECT_FALSE(loadByName(work("missing.wwd")));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("project not loaded. Reference opening project file 1 error number 53  ", 0), 0u)
        << messages()[0];
    // Opening a set for loading must not create files, or a mistyped name would leave an empty
    // project behind.
    EXPECT_FALSE(fs::exists(work("missing.wwd")));
    EXPECT_FALSE(fs::exists(work("missing.www")));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(setBytes(work("Timedbackup")), backup);
}

TEST_F(ProjectCommands, ASaveWithoutDialogWritesTheBaseNameWithTheOptimizationRecord) {
    auto p = sampleProject(2, true, 1, 1);
    s->project = *p;
    // The session's project was assigned directly, which does not fill the view's compound list;
    // the name is added by hand so that list and project agree on one compound, as the one-record
    // file below expects.
    view().compoundlist.append(p->compounds[1].name);
    const auto recent = s->window.recentfiles;
    ASSERT_TRUE(saveproject(*s, work("my.project")));
    // Two units and the optimization record make 3 records.
    EXPECT_EQ(readFile(work("my.project.wwd")).size(), 3 * unitrec::recordLength);
    EXPECT_EQ(readFile(work("my.project.ccc")).size(), kCompoundRecLength);
    // A my.wwd would mean that ".project" had been cut off as if it were the extension. The
    // caption and the recent list stay as they were, since updating them belongs to the save
    // command with the dialog.
    EXPECT_FALSE(fs::exists(work("my.wwd")));
    EXPECT_EQ(s->window.recentfiles, recent);
    EXPECT_TRUE(s->window.projectcaption.empty());
    EXPECT_TRUE(headless.messages.shown.empty());
}

TEST_F(ProjectCommands, AFailedSaveSaysWhichFileAndKeepsTheLastGoodSet) {
    auto p = sampleProject(2, false, 1, 3);
    s->project = *p;
    ASSERT_TRUE(saveproject(*s, work("kept")));
    const auto good = setBytes(work("kept"));
    s->project.wastes[1].name = "changed";

    // A write-protected waste file: an access error that names it.
    fs::permissions(work("kept.www"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(saveproject(*s, work("kept")));
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].rfind("Problem with saving. Can you write to a CD?\n", 0), 0u);
    EXPECT_NE(messages()[0].find("write-protected"), std::string::npos) << messages()[0];
    EXPECT_NE(messages()[0].find(work("kept.www")), std::string::npos);
    EXPECT_EQ(messages()[1], "Save this project later using the file menu.");
    // The comparison covers the set and not just the protected waste file: one file that cannot be
    // written must leave the others at their old bytes too, or the set would mix two states.
    EXPECT_EQ(setBytes(work("kept")), good);

    // A folder that does not exist: any other error.
    headless.messages.shown.clear();
    EXPECT_FALSE(saveproject(*s, work("nowhere/kept")));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find(work("nowhere/kept.wwd")), std::string::npos);
    EXPECT_TRUE(messages()[0].ends_with("  Saving failed due to drive error.")) << messages()[0];

    // The dialog save reports the same and keeps its caption.
    s->setprojectcaption("Project kept");
    headless.messages.shown.clear();
    headless.files.answers = {work("kept.wwd")};
    headless.messages.answers = {Answer::Ok};
    EXPECT_FALSE(cmdsave(*s));
    EXPECT_EQ(s->window.projectcaption, "Project kept");
    EXPECT_EQ(setBytes(work("kept")), good);
    EXPECT_GE(messages().size(), 2u);
    // Gives back the write permission taken above, because on some platforms a read-only file
    // cannot be deleted when the folder is cleaned up.
    fs::permissions(work("kept.www"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ProjectCommands, ASaveWaitsBrieflyForAnotherRunThenSaysItDidNotSave) {
    auto p = sampleProject(2, false, 1, 3);
    s->project = *p;
    ASSERT_TRUE(saveproject(*s, work("kept")));
    const auto good = setBytes(work("kept"));
    s->project.wastes[1].name = "changed";

    // A second lock on the work folder plays the other run. It is taken with no waiting time, and
    // the result 0 means it was obtained. The short lockwait below keeps the test from sitting
    // through the usual wait.
    platform::FolderLock other;
    ASSERT_EQ(other.acquire(work(""), std::chrono::milliseconds(0)), 0);
    s->setfiles.lockwait = std::chrono::milliseconds(20);
    EXPECT_FALSE(saveproject(*s, work("kept")));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("another run"), std::string::npos) << messages()[0];
    EXPECT_TRUE(messages()[0].ends_with("  The project was not saved.")) << messages()[0];
    EXPECT_EQ(setBytes(work("kept")), good);
    other.release();
    // The same save goes through once the lock is released, so the refusal left nothing behind
    // that blocks later saves.
    EXPECT_TRUE(saveproject(*s, work("kept")));
}

TEST_F(ProjectCommands, ADottedNameIsAProjectOfItsOwn) {
    const std::string plant = sampleSet("plant");
    const auto good = setBytes(work("plant"));
    auto p = sampleProject(1, false, 1, 1);
    s->project = *p;
    view().compoundlist.append(p->compounds[1].name);
    headless.files.answers = {work("plant.v2.wwd")};
    headless.messages.answers = {Answer::Ok};
    ASSERT_TRUE(cmdsave(*s));
    EXPECT_EQ(s->window.projectcaption, "Project " + work("plant.v2"));
    ASSERT_TRUE(saveproject(*s, work("plant.v3")));
    // Had either name been cut at its first dot, plant.v2 and plant.v3 would both have been
    // written over plant.
    EXPECT_EQ(setBytes(work("plant")), good);
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"}) {
        EXPECT_TRUE(fs::exists(work("plant.v2") + ext)) << ext;
        EXPECT_TRUE(fs::exists(work("plant.v3") + ext)) << ext;
    }
    headless.messages.answers = {Answer::Ok};
    ASSERT_TRUE(loadByName(work("plant.v2.wwd")));
    EXPECT_EQ(s->project.projectname, work("plant.v2"));
    EXPECT_EQ(s->project.unitcount, 1);
}

TEST_F(ProjectCommands, ANewProjectClearsTheRecordsAndKeepsWhatTheClearingLeaves) {
    ASSERT_TRUE(loadByName(sampleSet("alpha")));
    // Slot 150 lies far beyond the 4 compounds of the set. It is filled to show that the clearing
    // leaves such a slot alone, while compounds[1] is cleared.
    s->project.compounds[150] = testing::sampleCompound(150, 7);
    s->project.unitcomments[4] = "kept comment";
    s->calc.unitresults[3].cvent = 1.5f;
    s->calc.receptors[2].receptorowner = 7;
    s->calc.nitrogentable[1][0] = 9;
    headless.messages.shown.clear();
    // The question's default saves the edits first: with the save dialog
    // cancelled, no new project, and a word that says so.
    cmdnew(*s);
    EXPECT_EQ(s->project.unitcount, 3);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0], unsavedquestion(*s, "the new project", "erases them"));
    EXPECT_EQ(messages()[1], notnewtext);

    // No declines saving the edits and lets the clearing go on; Ok then answers the next box. In
    // the opposite order the first question would get the wrong answer.
    headless.messages.answers = {Answer::No, Answer::Ok};
    cmdnew(*s);
    const Project& p = s->project;
    EXPECT_EQ(p.unitcount, 0);
    // Cleared slots are compared with slot 0, which serves as the blank record. This proves a
    // clearing only as long as slot 0 is itself blank, hence the check of the name of wastes[0]
    // below.
    EXPECT_EQ(p.units[1], p.units[0]);
    EXPECT_FALSE(p.hasOptimizeRecord());
    EXPECT_EQ(p.compounds[1], p.compounds[0]);
    EXPECT_EQ(p.compounds[150], testing::sampleCompound(150, 7));
    EXPECT_EQ(p.wastes[3], p.wastes[0]);
    EXPECT_EQ(p.wastes[0].name.trimmed(), "");
    EXPECT_EQ(p.wastecount, 5); // the clearing leaves the count
    EXPECT_EQ(p.unitcomments[4], "kept comment");
    EXPECT_EQ(p.sysdesc.maintitle.trimmed(), "");
    EXPECT_EQ(p.unittemplates[generalSettingsTemplate].stat1, 1); // the defaults came back
    EXPECT_EQ(s->calc.unitresults[3].cvent, 0.0f);
    EXPECT_EQ(s->calc.receptors[2].receptorowner, 0);
    // The test asks only that the old 9 is gone, not that the entry is 0 as for the two results
    // above.
    EXPECT_NE(s->calc.nitrogentable[1][0], 9);
    EXPECT_EQ(p.needupdate, 1);
    EXPECT_EQ(p.sumsvalid, 0);
    EXPECT_EQ(view().compoundlist.count(), 0);
    EXPECT_EQ(view().wastegrid.text(7, 2), "");
    EXPECT_EQ(view().wastegrid.text(11, 0), "");
    EXPECT_EQ(s->window.projectcaption, "no project");
    EXPECT_EQ(s->window.compoundcaption, "no compound selected");
    EXPECT_EQ(view().sheetclicks, std::vector<int>{0});
    // The help note is not in this build: the user is told so.
    EXPECT_EQ(messages().back(), "The help notes are not available yet.");
}

TEST_F(ProjectCommands, LoadingAWasteSetTakesItsCompoundsAndWastesOnly) {
    ASSERT_TRUE(loadByName(sampleSet("alpha")));
    auto w = sampleProject(0, false, 2, 7);
    w->compounds[1].name = fixedText("set compound", compoundfield::nameWidth);
    w->compounds[2].factorflag = 0;
    w->compounds[2].tempfactor = 1.2f;
    w->wastes[7].name = "seventh";
    writeSet("set1", *w, 2);
    const unitrec unit1 = s->project.units[1];

    // The first call has its dialog cancelled: the list keeps alpha's 4 compounds, so the 2 found
    // later come from the second call.
    headless.files.answers = {std::nullopt};
    cmdloadwasteset(*s);
    EXPECT_EQ(view().compoundlist.count(), 4);

    headless.files.answers = {work("set1.www")};
    cmdloadwasteset(*s);
    const Project& p = s->project;
    ASSERT_EQ(view().compoundlist.count(), 2);
    EXPECT_EQ(view().compoundlist.item(0), w->compounds[1].name);
    EXPECT_EQ(p.compounds[2].tempfactor, 1.2f); // no factor rule here
    EXPECT_EQ(p.compounds[3].number, 103);     // beyond the set's compounds: as before
    EXPECT_EQ(p.wastecount, 7);
    EXPECT_EQ(p.wastes[7].name.trimmed(), "seventh");
    EXPECT_EQ(view().wastegrid.text(1, 7), p.wastes[7].name.str());
    EXPECT_EQ(p.units[1], unit1);
    EXPECT_EQ(s->calc.compoundindex, 1);
    EXPECT_EQ(p.needupdate, 1);

    // A set whose waste file is missing changes nothing.
    fs::remove(work("set1.www"));
    // The set's compound file is still there and readable. The snapshot shows that its compounds
    // are not taken over when the waste file cannot be read.
    const Snapshot before = snapshot();
    headless.files.answers = {work("set1.www")};
    headless.messages.shown.clear();
    cmdloadwasteset(*s);
    EXPECT_EQ(snapshot(), before);
    EXPECT_NE(messages().back().find(work("set1.www")), std::string::npos);
}

TEST_F(ProjectCommands, TheRecentListKeepsTenNamesNewestFirst) {
    grlist(*s, "A");
    grlist(*s, "B");
    // Adding A again moves it to the front instead of listing it twice, which is why the third
    // place is still empty. Names are compared with their case, so "a" below is a new entry beside
    // "A".
    grlist(*s, "A");
    EXPECT_EQ(s->window.recentfiles[1], "A");
    EXPECT_EQ(s->window.recentfiles[2], "B");
    EXPECT_EQ(s->window.recentfiles[3], "");

    grlist(*s, "a"); // another name
    EXPECT_EQ(s->window.recentfiles[1], "a");
    EXPECT_EQ(s->window.recentfiles[2], "A");

    for (int i = 1; i <= 11; ++i) grlist(*s, "p" + std::to_string(i));
    // After 11 names, place i holds p(12 - i): place 1 is p11 and place 10 is p2, while p1 and the
    // letters have dropped out. The captions count from 0, so caption 9 shows place 10.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(s->window.recentfiles[i], "p" + std::to_string(12 - i)) << i;
    EXPECT_EQ(view().recentcaptions[0], "p11");
    EXPECT_EQ(view().recentcaptions[9], "p2");

    // The backup's own name is not taken into the list, and p11 stays in front.
    grlist(*s, work("Timedbackup.wwd"));
    EXPECT_EQ(s->window.recentfiles[1], "p11");

    // The file holds one quoted entry per line and a new run reads it back.
    const std::string text = readFile(s->databases.appfolder + "lastvisit.txt");
    EXPECT_EQ(text.rfind("\"p11\"\r\n\"p10\"\r\n", 0), 0u) << text;
    platform::HeadlessPlatform other;
    Session next(other.platform());
    next.databases.appfolder = s->databases.appfolder;
    loadlast(next, 1);
    EXPECT_EQ(next.window.recentfiles, s->window.recentfiles);
    // Caption 4 shows place 5, and 12 - 5 = 7.
    EXPECT_EQ(next.headlessview.recentcaptions[4], "p7");

    // A missing file leaves the list and the captions.
    Session fresh(other.platform());
    fresh.databases.appfolder = work("nofolder/");
    fresh.window.recentfiles[1] = "kept";
    loadlast(fresh, 1);
    EXPECT_EQ(fresh.window.recentfiles[1], "kept");
    EXPECT_EQ(fresh.headlessview.recentcaptions[0], "");
}

TEST_F(ProjectCommands, ARecentEntryLoadsItsProjectAndDotsStandForTheWorkFolder) {
    sampleSet("x");
    s->window.recentfiles[1] = "...x.wwd";
    s->window.recentfiles[2] = "   padded";
    // The argument is the menu entry counted from 0, so 1 means recentfiles[2], the padded name,
    // and 0 below means recentfiles[1].
    cmdlastfile(*s, 1); // blanks in front: nothing
    EXPECT_EQ(s->project.projectopen, 0);
    cmdlastfile(*s, 0);
    EXPECT_EQ(s->project.projectname, work("x"));
    EXPECT_EQ(s->window.recentfiles[1], work("x.wwd"));
}

TEST_F(ProjectCommands, UndoRestoresTheBackupIntoTheProjectAndLeavesItsNameAndTheRecentList) {
    ASSERT_TRUE(loadByName(sampleSet("alpha")));
    // This is a copy from right after the load, which is also when the backup was written; undo
    // has to bring back these units and not the edited name.
    const auto units = s->project.units;
    const auto recent = s->window.recentfiles;
    const std::string name = s->project.projectname, file = s->project.projectfile;
    const std::string caption = s->window.projectcaption;
    s->project.units[2].name = "edited";
    headless.messages.answers = {Answer::No}; // the edit not saved
    undo(*s);
    EXPECT_EQ(s->project.units, units);
    EXPECT_EQ(s->window.recentfiles, recent);
    EXPECT_EQ(s->project.projectname, name);
    EXPECT_EQ(s->project.projectfile, file);
    EXPECT_EQ(s->window.projectcaption, caption);

    // Refused, the project stays as it is.
    s->project.units[2].name = "edited";
    headless.messages.answers = {Answer::Cancel};
    undo(*s);
    EXPECT_EQ(s->project.units[2].name.trimmed(), "edited");
}

// A backup holding a value out of its range is refused whole by Undo, as a
// load refuses such a set: the project open, its name and the recent list
// stay, and the message names the record and the value.
TEST_F(ProjectCommands, UndoRefusesABackupWithAValueOutOfItsRangeWhole) {
    ASSERT_TRUE(loadByName(sampleSet("alpha")));
    const std::string backup = work("Timedbackup.wwd");
    // Infinity is written into the file itself, in record 2, which is unit 2. The session never
    // holds the value, so just the reading of the backup can find it.
    testing::pokerecord<unitrec>(backup, 2, [](unitrec& u) { u.rad = std::numeric_limits<float>::infinity(); });
    // The edit makes undo ask first, and it sits in another unit than the bad value, so a restore
    // that stopped halfway could show up as a lost edit.
    s->project.units[3].name = "edited";
    const Snapshot before = snapshot();
    const auto recent = s->window.recentfiles;
    const std::string name = s->project.projectname, file = s->project.projectfile;
    headless.messages.answers = {Answer::No};
    headless.messages.shown.clear();
    undo(*s);
    ASSERT_EQ(headless.messages.shown.size(), 2u); // the question, then the refusal
    const std::string& told = headless.messages.shown[1].text;
    EXPECT_EQ(told.rfind("project not loaded: values of " + backup + " are out of their range:\n" + backup +
                             " record 2: unit 2",
                         0),
              0u)
        << told;
    EXPECT_NE(told.find("value inf is not a finite number"), std::string::npos) << told;
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(s->window.recentfiles, recent);
    EXPECT_EQ(s->project.projectname, name);
    EXPECT_EQ(s->project.projectfile, file);
}

TEST_F(ProjectCommands, TheTimerBacksUpEveryThirteenthTick) {
    cmdenableundo(*s);
    EXPECT_TRUE(s->window.autobackup);
    EXPECT_TRUE(view().undovisible);
    EXPECT_TRUE(view().timerrunning);
    EXPECT_TRUE(view().checks[MenuCheck::AutomaticBackup]);

    // A fixed clock makes the tooltip's date and time predictable: month, day and year, then the
    // time, each part with its leading zeros.
    headless.clock.fixed = platform::DateTime{2026, 3, 7, 9, 5, 2};
    const std::string file = s->project.projectfile;
    for (int t = 1; t <= 12; ++t) timertick(*s);
    EXPECT_FALSE(fs::exists(work("Timedbackup.wwd")));
    timertick(*s);
    EXPECT_TRUE(fs::exists(work("Timedbackup.wwd")));
    EXPECT_EQ(s->window.backupticks, 0);
    EXPECT_EQ(view().undocaption, "Undo");
    EXPECT_EQ(view().undotooltip, "backup saved 03-07-2026 09:05:02");
    EXPECT_EQ(s->project.projectfile, file) << "the backup is a copy: the project keeps its own file";
    // The file is removed so that its return below can come only from a new backup.
    fs::remove(work("Timedbackup.wwd"));

    // Switched off and on again, the counter goes on where it stood.
    for (int t = 1; t <= 5; ++t) timertick(*s);
    cmdenableundo(*s);
    EXPECT_FALSE(view().undovisible);
    EXPECT_FALSE(view().timerrunning);
    timertick(*s); // a tick that was under way still counts
    cmdenableundo(*s);
    // The count goes 5 ticks before switching off, 1 while off and 6 after switching on, which is
    // 12 and still no backup. The next tick is the 13th and writes it.
    for (int t = 1; t <= 6; ++t) timertick(*s);
    EXPECT_FALSE(fs::exists(work("Timedbackup.wwd")));
    timertick(*s);
    EXPECT_TRUE(fs::exists(work("Timedbackup.wwd")));
}

TEST_F(ProjectCommands, AFailingBackupIsReportedOnceUntilOneSucceedsAgain) {
    headless.clock.fixed = platform::DateTime{2026, 3, 7, 9, 5, 2};
    ASSERT_TRUE(timesave(*s));
    // Protects a single file of the backup set. It needs the file to exist, so the successful
    // timesave comes first.
    const auto protect = [&](bool on) {
        fs::permissions(work("Timedbackup.wwa"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        on ? fs::perm_options::remove : fs::perm_options::add);
    };
    protect(true);
    const auto before = setBytes(work("Timedbackup"));
    s->project.units[1].name = "changed";
    EXPECT_FALSE(timesave(*s));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("The timed backup could not be saved: ", 0), 0u) << messages()[0];
    EXPECT_NE(messages()[0].find(work("Timedbackup.wwa")), std::string::npos) << messages()[0];
    EXPECT_EQ(view().undotooltip, "backup failed 03-07-2026 09:05:02");
    EXPECT_EQ(setBytes(work("Timedbackup")), before);

    // The timer's next failures add no box while the problem lasts ...
    for (int t = 1; t <= backupEveryTicks; ++t) timertick(*s);
    EXPECT_EQ(messages().size(), 1u);
    // ... a backup that works again ends it, and the next failure shows again.
    protect(false);
    // The success is what makes the next failure reportable. Without it the last timesave would
    // fail silently and the count would stay at 1.
    EXPECT_TRUE(timesave(*s));
    EXPECT_EQ(view().undotooltip, "backup saved 03-07-2026 09:05:02");
    protect(true);
    EXPECT_FALSE(timesave(*s));
    EXPECT_EQ(messages().size(), 2u);
    protect(false);
}

TEST_F(ProjectCommands, DisplaySettingsTravelWithTheProject) {
    MainWindowState& w = s->window;
    w.shownumbers = 1;
    w.showarrows = 0;
    w.emissionimage = 1;
    w.showwasteload = 1;
    w.largefont = 1;
    w.displaymode = 17;
    w.currentsheet = 3;
    w.drawmode = 2;
    w.iconscale = 0.5;
    s->calc.compoundindex = 2;
    view().windowstate = 2;
    cmdenableundo(*s);
    // With 1 formsettings stores the window's state in the project's templates; with 0, as below,
    // it reads it back. The settings must therefore be in place before this call.
    formsettings(*s, 1);
    EXPECT_EQ(s->project.displaySettings1().split1, 1);
    EXPECT_EQ(s->project.displaySettings2().yend, 111);

    // Another session restores them from the templates.
    platform::HeadlessPlatform other;
    Session t(other.platform());
    // The templates are the only carrier of the settings. The compound, the sheet title and the
    // list entries set next are not part of them, but the restored compound 2 and sheet 3 refer to
    // them.
    t.project.unittemplates = s->project.unittemplates;
    t.project.compounds[2] = testing::sampleCompound(2, 55);
    t.project.sysdesc.sheettitle[3] = "third";
    t.headlessview.compoundlist.entries = {"one", "two"};
    formsettings(t, 0);
    EXPECT_EQ(t.window.shownumbers, 1);
    EXPECT_EQ(t.window.showarrows, 0);
    EXPECT_TRUE(t.headlessview.checks[MenuCheck::ShowEmissions]);
    EXPECT_FALSE(t.headlessview.checks[MenuCheck::ShowArrows]);
    EXPECT_EQ(t.window.largefont, 1);
    EXPECT_EQ(t.window.displaymode, 17);
    EXPECT_EQ(t.window.currentsheet, 3);
    EXPECT_EQ(t.window.drawmode, 2);
    EXPECT_EQ(t.headlessview.drawmodecaption, "toggle: lines off");
    EXPECT_EQ(t.headlessview.windowstate, 2);
    EXPECT_EQ(t.headlessview.resizes, 1);
    EXPECT_TRUE(t.window.autobackup);
    EXPECT_TRUE(t.headlessview.undovisible);
    // Exact equality works for this value because 0.5 has an exact binary form.
    EXPECT_EQ(t.window.iconscale, 0.5);
    EXPECT_TRUE(t.headlessview.checks[MenuCheck::SmallIcons]);
    EXPECT_EQ(t.calc.compoundindex, 2);
    EXPECT_EQ(t.calc.mixture.mixcompoundindex[1], 2);
    EXPECT_EQ(t.calc.curcompound, t.project.compounds[2]);
    // The stored compound index 2 selects entry 1, as the list counts from 0.
    EXPECT_EQ(t.headlessview.compoundlist.selected, 1);
    EXPECT_EQ(t.window.compoundcaption, t.project.compounds[2].name);
    EXPECT_EQ(trimright(t.headlessview.sheettitle), "third");

    // Settings never stored keep the current ones; only the tabs are drawn.
    platform::HeadlessPlatform third;
    Session u(third.platform());
    u.window.shownumbers = 1;
    u.window.drawmode = 1;
    formsettings(u, 0);
    EXPECT_EQ(u.window.shownumbers, 1);
    EXPECT_EQ(u.window.drawmode, 1);
    EXPECT_EQ(u.headlessview.highlights, 1);
    EXPECT_EQ(u.headlessview.resizes, 0);
}

TEST_F(ProjectCommands, TheDollarCommandLineLoadsFromTheWorkFolder) {
    sampleSet("plant");
    s->commandline = "$plant.wwd";
    commandlineload(*s);
    EXPECT_EQ(s->project.projectname, work("plant"));
    EXPECT_EQ(s->project.unitcount, 3);
    EXPECT_TRUE(headless.messages.shown.empty());

    // A full path after "$" still gets the work folder in front: reported missing.
    platform::HeadlessPlatform other;
    Session t(other.platform());
    t.databases.workfolder = s->databases.workfolder;
    t.databases.appfolder = s->databases.appfolder;
    t.commandline = "$" + work("plant.wwd");
    commandlineload(t);
    ASSERT_EQ(other.messages.shown.size(), 1u);
    EXPECT_NE(other.messages.shown[0].text.find("opening project file 1 error number 53"), std::string::npos);
    // The work folder stands twice in the reported path, once put in front and once from the full
    // path itself. That path does not exist, although the set plant does.
    EXPECT_NE(other.messages.shown[0].text.find(s->databases.workfolder + work("plant.wwd")), std::string::npos);
    EXPECT_EQ(t.project.unitcount, 0);
}

} // namespace
} // namespace tarven
