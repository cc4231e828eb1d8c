/*
 * Checks start-up from its small parsers to a whole run against files on disk. The first cases
 * feed text straight to the readers of the folder file, the program path and the command line. The
 * rest build a scratch program and data folder, run start-up once on a fresh session, and look at
 * the databases, the current compound and the message boxes it leaves. Files must be put in place,
 * damaged or removed before that run. An empty result from the run means success; a filled one
 * names the file that stopped it.
 */
#include "session/startup.h"

#include "session/session.h"
#include "platform/headless.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>

namespace tarven {
namespace {

using testing::Scratch;

// An item ends at a comma or a line end, whether LF or CR LF, unless quotes enclose the comma. A
// missing second item takes the data folder, while one that is present but empty takes the program
// folder: "/d/\r\n" gives /d/ twice, "/d/\r\n\r\n" gives /d/ and the program folder.
TEST(FolderFile, ReadsItsTwoItems) {
    const std::string app = "/opt/tarven/";
    struct Case {
        const char* what;
        std::string text;
        std::string data, work;
    } cases[] = {
        {"data folder on one line", "/d/\r\n", "/d/", "/d/"},
        {"data folder without a line end", "/d/", "/d/", "/d/"},
        {"data folder then an empty line", "/d/\r\n\r\n", "/d/", app},
        {"empty first line, no second", "\r\n", app, app},
        {"both on one line", "/d/,/w/\r\n", "/d/", "/w/"},
        {"two lines", "/d/\n/w/\n", "/d/", "/w/"},
        {"leading blanks skipped", "  /d/\r\n   /w/\r\n", "/d/", "/w/"},
        {"quoted folder holding a comma", "\"/a,b/\"\r\n\"/w/\"\r\n", "/a,b/", "/w/"},
        {"items after the second ignored", "/d/\r\n/w/\r\n/x/\r\n", "/d/", "/w/"},
        {"no final separator is added", "/d\r\n", "/d", "/d"},
    };
    for (const auto& c : cases) {
        std::string data, work, error;
        ASSERT_TRUE(readfolderfile(c.text, app, data, work, error)) << c.what << ": " << error;
        EXPECT_EQ(data, c.data) << c.what;
        EXPECT_EQ(work, c.work) << c.what;
    }
    // Text with nothing in it is refused with an error, unlike a lone line end, which is accepted
    // above as an empty first item.
    std::string data = "kept", work = "kept", error;
    EXPECT_FALSE(readfolderfile("", app, data, work, error));
    EXPECT_FALSE(error.empty());
}

// Dot segments are resolved, so /opt/tarven/./bin/../bin/tarven gives /opt/tarven/bin/. The
// separator stays on the result because file names are appended to folders as plain text.
TEST(FolderFile, TheProgramFolderEndsWithItsSeparator) {
    struct Case {
        std::string program, folder;
    } cases[] = {
        {"/opt/tarven/bin/tarven", "/opt/tarven/bin/"},
        {"/opt/tarven/./bin/../bin/tarven", "/opt/tarven/bin/"},
        {"/tarven", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(programfolder(c.program), c.folder) << c.program;
    // A relative program path is taken from the current folder. When that is the root it already
    // ends with a separator, and adding another would make the expected value wrong.
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(programfolder("./tarven"), here + (here.ends_with('/') ? "" : "/"));
}

// The mode and the notice are decided separately: "$plant A$" loads like "$plant.wwd" but skips
// the notice, and "x A$" skips it while still waiting. The match on "auto" is case-sensitive and
// looks at the start, so "autox" counts and "Auto" does not.
TEST(CommandLine, PicksTheModeAndWhetherTheNoticeShows) {
    struct Case {
        std::string line;
        CommandMode mode;
        bool skips;
    } cases[] = {
        {"", CommandMode::Wait, false},
        {"auto", CommandMode::Auto, true},
        {"autox", CommandMode::Auto, true},
        {"auto[abc]", CommandMode::AutoNamed, true},
        {"Auto", CommandMode::Wait, false},
        {"$plant.wwd", CommandMode::Load, false},
        {"L$plant|list.txt", CommandMode::Sweep, false},
        {"A$plant|/out/", CommandMode::Agauto, true},
        {"$plant A$", CommandMode::Load, true},
        {"x A$", CommandMode::Wait, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandmode(c.line), c.mode) << c.line;
        EXPECT_EQ(skipsnotice(c.line), c.skips) << c.line;
    }
}

// A program folder with DIRTVRN and a data folder holding the UNIFAC files of
// the build and a small SMILES table.
struct StartupFolders {
    StartupFolders() {
        app = s.folder("app");
        data = s.folder("data");
        work = s.folder("work");
        // Copies let a case delete or damage a file without touching the build's own data.
        for (const char* f : {"UNIFAC.CH7", "fragmentdata.CH7", "fragmentdata2.CH7"})
            std::filesystem::copy_file(std::string(TARVEN_BUILD_DATA_DIR) + f, data + f);
        s.write("data/SMILESRIP.TXT", "1\r\n1\t\tC\tmethyl\t0\t0\r\n");
        // The second line holds a leading 0 and then six pairs, one for each stability class; the
        // sixth pair is 6,1.
        s.write("data/Iscdata.set", "30,3, 25,2.5, 20,2, 10,1, 8,0.8, 6,0.6\r\n0, 1,1, 2,1, 3,1, 4,1, 5,1, 6,1\r\n");
        s.write("app/DIRTVRN", data + "\r\n" + work + "\r\n");
    }

    // Returns nothing on success, which is why the cases assert that the result is false.
    std::optional<StartupFailure> run() {
        return startup(session->databases, app, session->calc.curcompound, session->platform);
    }

    // Declaration order matters here: the session is built from the headless platform, so it must
    // come after it, and being last it is destroyed first, before the platform and the scratch
    // folder.
    Scratch s;
    std::string app, data, work;
    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
};

// The folders are a plain struct joined to the fixture, so that a test body can also build further
// sets of its own.
class StartupTest : public ::testing::Test, public StartupFolders {};

TEST_F(StartupTest, OpensEveryFileAndCreatesTheMissingOnes) {
    // Class defaults: record i of class i.
    RecordFile def;
    ASSERT_TRUE(def.open(data + "defprop.cwp", kCompoundRecLength));
    for (int i = 1; i <= 10; ++i) {
        compoundrec r;
        // The code gets a tail, "Axyz" for record 1, to show that start-up keeps just the first
        // letter of each class.
        r.classcode = std::string(1, "ABCDEFGHIJ"[i - 1]) + "xyz";
        r.name = "class " + std::to_string(i);
        ASSERT_TRUE(def.write(i, packCompound(r)));
    }
    // Closed before the run so that start-up opens the finished file itself.
    def.close();

    const auto failure = run();
    ASSERT_FALSE(failure) << failure->message;
    const Databases& db = session->databases;
    EXPECT_EQ(db.appfolder, app);
    EXPECT_EQ(db.datafolder, data);
    EXPECT_EQ(db.workfolder, work);
    EXPECT_EQ(db.smilesCount(), 1);
    EXPECT_GT(db.unifac.fragrecords, 0);
    // Classes count from 1, so the comparison leaves out element 0.
    EXPECT_EQ(std::string(db.classcodes.begin() + 1, db.classcodes.end()), "ABCDEFGHIJ");
    // The current compound ends up holding the last class default, record 10. Only the eight
    // characters of "class 10" are compared.
    EXPECT_EQ(session->calc.curcompound.name.substr(0, 8), "class 10");
    // None of these four was put in the data folder by the fixture, so their presence shows that
    // start-up made them.
    for (const char* f : {"collect.cwp", "cmpref.cwp", "master.ch7", "masterLKS.ch7"})
        EXPECT_TRUE(std::filesystem::exists(data + f)) << f;
    EXPECT_TRUE(db.params.isOpen());
    EXPECT_TRUE(db.henryrefs.isOpen());
    EXPECT_GE(headless.events.turns, 1);
    EXPECT_TRUE(headless.messages.shown.empty());

    // The report states how many unit types it is handed; 55 equal names are enough to see the
    // count.
    const std::string report = startupreport(db, std::vector<std::string>(55, "x"));
    EXPECT_NE(report.find("SMILESRIP.TXT: 1 SMILES fragments"), std::string::npos) << report;
    EXPECT_NE(report.find("unit types: 55"), std::string::npos) << report;
}

TEST_F(StartupTest, ReadsTheDispersionTable) {
    ASSERT_FALSE(run());
    const DispersionTable& t = session->databases.dispersion;
    ASSERT_TRUE(t.loaded);
    EXPECT_EQ(t.records, 1);
    // Indexed by class, then by record: class 6 of record 1 reads the 6 from the pair 6,1.
    EXPECT_EQ(t.a[6][1], 6);
    EXPECT_TRUE(headless.messages.shown.empty());
    const std::string report = startupreport(session->databases, {});
    EXPECT_NE(report.find("Iscdata.set: 1 distance records of plume spreads in 6 stability classes"), std::string::npos)
        << report;
}

// Without a dispersion table start-up goes on without a box that would
// wait at every start (or end a batch run); the start-up report names the
// file.
TEST_F(StartupTest, AMissingDispersionTableIsInTheStartupReport) {
    std::filesystem::remove(data + "Iscdata.set");
    ASSERT_FALSE(run());
    EXPECT_FALSE(session->databases.dispersion.loaded);
    EXPECT_TRUE(headless.messages.shown.empty());
    // The size is asserted first because the next line indexes element 0.
    ASSERT_EQ(session->databases.dispersionproblems.size(), 1u);
    EXPECT_NE(session->databases.dispersionproblems[0].find(data + "Iscdata.set"), std::string::npos);
    const std::string report = startupreport(session->databases, {});
    EXPECT_NE(report.find(data + "Iscdata.set"), std::string::npos) << report;
    EXPECT_TRUE(session->databases.params.isOpen());
}

// With no class defaults written beforehand, the codes read as blanks and the current compound
// equals a default-built one.
TEST_F(StartupTest, EmptyClassDefaultsGiveBlankCodes) {
    ASSERT_FALSE(run());
    EXPECT_EQ(session->databases.classcodes[1], ' ');
    EXPECT_EQ(session->calc.curcompound, compoundrec{});
}

TEST_F(StartupTest, ReadsTheSmilesFragmentTable) {
    // Long texts are cut (SMILES to 15, name to 12); the second field is never looked at.
    s.write("data/SMILESRIP.TXT",
            "2\tcount\r\n"
            "15\tignored\tC(=O)OCCCCCCCCCCCCCC\ta very long fragment name\t2\t3\r\n"
            "9\t\tC=C\tvinyl\t0\t0\r\n"
            "77\tpast the count\tN\tamine\t0\t0\r\n");
    ASSERT_FALSE(run());
    const auto& t = session->databases.smilesfrags;
    ASSERT_EQ(session->databases.smilesCount(), 2);
    EXPECT_EQ(t[1].group, 15);
    // Six characters of "C(=O)O" and nine of the carbons make up the 15.
    EXPECT_EQ(t[1].smiles, "C(=O)OCCCCCCCCC");
    // The twelfth character is the blank after "long", so the cut name keeps it.
    EXPECT_EQ(t[1].name, "a very long ");
    EXPECT_EQ(t[1].codeafter, 3);
    EXPECT_EQ(t[2].group, 9);

    // N = 0: an empty table.
    StartupFolders empty;
    empty.s.write("data/SMILESRIP.TXT", "0\r\n");
    ASSERT_FALSE(empty.run());
    EXPECT_EQ(empty.session->databases.smilesCount(), 0);
}

// Each case gets new folders, is damaged after they are filled and before the run, and must name
// the full path in both the failure and its message. In the last case the missing separator makes
// the joined path "dataUNIFAC.CH7" instead of "data/UNIFAC.CH7". That the group data is named
// there, and not the SMILES table, shows it is looked for first.
TEST(Startup, StopsNamingTheFileAndWhy) {
    struct Case {
        const char* what;
        std::function<void(StartupFolders&)> damage;
        std::string file; // relative to the scratch folder
        const char* says;
    } cases[] = {
        {"no folder file", [](StartupFolders& t) { std::filesystem::remove(t.app + "DIRTVRN"); }, "app/DIRTVRN",
         "cannot be read"},
        {"empty folder file", [](StartupFolders& t) { t.s.write("app/DIRTVRN", ""); }, "app/DIRTVRN", "empty"},
        {"no SMILES table", [](StartupFolders& t) { std::filesystem::remove(t.data + "SMILESRIP.TXT"); },
         "data/SMILESRIP.TXT", "cannot be read"},
        {"malformed SMILES table", [](StartupFolders& t) { t.s.write("data/SMILESRIP.TXT", "5\r\n"); },
         "data/SMILESRIP.TXT", "count 5"},
        {"no group data", [](StartupFolders& t) { std::filesystem::remove(t.data + "UNIFAC.CH7"); },
         "data/UNIFAC.CH7", "cannot be read"},
        {"data folder without its final separator",
         [](StartupFolders& t) { t.s.write("app/DIRTVRN", t.data.substr(0, t.data.size() - 1) + "\r\n"); },
         "dataUNIFAC.CH7", "does not end with \"/\""},
    };
    for (const auto& c : cases) {
        StartupFolders t;
        c.damage(t);
        const auto failure = t.run();
        // Stops the test here on an unexpected success, since the lines below read through the
        // result.
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->file, t.s.file(c.file)) << c.what;
        EXPECT_NE(failure->message.find(t.s.file(c.file)), std::string::npos) << c.what << ": " << failure->message;
        EXPECT_NE(failure->message.find(c.says), std::string::npos) << c.what << ": " << failure->message;
    }
}

} // namespace
} // namespace tarven
