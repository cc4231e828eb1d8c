// A project set replaced as one: a save that fails, or a run killed, at any
// write, rename or removal of the save leaves the whole old set or the whole
// new one (after the load that finishes what the save left); write-protected
// members, leftovers of earlier runs and other runs holding the folder.
#include "core/projectfiles.h"
#include "core/setjournal.h"

#include "support/projectfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarven {
namespace {

using testing::readFile;
using testing::sampleProject;
using testing::TempDir;

namespace fs = std::filesystem;

const char* const kMembersProjectset[] = {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"};

using SetBytes = std::map<std::string, std::string>;

SetBytes setBytesProjectset(const std::string& base) {
    SetBytes out;
    for (const char* ext : kMembersProjectset) out[ext] = readFile(base + ext);
    return out;
}

// The names in a folder, sorted.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> membersOf(const std::string& name) {
    std::vector<std::string> out;
    for (const char* ext : kMembersProjectset) out.push_back(name + ext);
    std::sort(out.begin(), out.end());
    return out;
}

// The file layer with a fault at operation `at` (counting every write,
// rename, link, removal and folder sync from 0): the operation fails with an
// I/O error (once, or from there on), or the process ends there at once as a
// killed run would, a write leaving half its bytes behind. A killed process
// loses nothing the system already holds, so the double leaves out the syncs
// to the disk (which only a power cut would need) and the cases stay quick.
class FaultyFiles : public platform::FileSystem {
public:
    enum class Mode { None, FailOnce, FailFromThere, Kill };
    FaultyFiles(Mode mode, int at) : mode_(mode), at_(at) {}

    int writenew(const std::string& path, std::span<const std::uint8_t> data) override {
        const int n = step();
        if (mode_ == Mode::Kill && n == at_) {
            unsynced(path, data.first(data.size() / 2));
            ::_exit(0);
        }
        return fails(n) ? EIO : unsynced(path, data);
    }
    int rename(const std::string& from, const std::string& to) override {
        return fault() ? EIO : FileSystem::rename(from, to);
    }
    int link(const std::string& from, const std::string& to) override {
        return fault() ? EIO : FileSystem::link(from, to);
    }
    int remove(const std::string& path) override { return fault() ? EIO : FileSystem::remove(path); }
    int syncfolder(const std::string&) override { return fault() ? EIO : 0; }

    int count() const { return count_; }
    bool struck() const { return struck_; }

private:
    int step() { return count_++; }
    bool fails(int n) {
        const bool f = (mode_ == Mode::FailOnce && n == at_) || (mode_ == Mode::FailFromThere && n >= at_);
        struck_ = struck_ || f;
        return f;
    }
    bool fault() {
        const int n = step();
        if (mode_ == Mode::Kill && n == at_) ::_exit(0);
        return fails(n);
    }
    static int unsynced(const std::string& path, std::span<const std::uint8_t> data) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) return errno;
        const bool whole = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
        ::close(fd);
        return whole ? 0 : EIO;
    }

    Mode mode_;
    int at_;
    int count_ = 0;
    bool struck_ = false;
};

// An old set "plant" in a scratch folder and a changed project to save over
// it; every member of the two sets differs.
class SetReplacement : public ::testing::Test {
protected:
    void SetUp() override {
        auto old = sampleProject(3, true, 5, 100);
        ASSERT_FALSE(writeprojectset(*old, 5, wwd()));
        before = setBytesProjectset(base());
        changed = sampleProject(4, false, 6, 100);
        changed->wastes[1].name = "changed";
        changed->sysdesc.author = "someone else";
        changed->unittemplates[3].name = "changed template";
        changed->commentowners[1] = 2;
        changed->unitcomments[1] = "a new comment";
        // The new set's bytes, written once elsewhere.
        TempDir other;
        EXPECT_FALSE(writeprojectset(*changed, 6, other.file("plant.wwd")));
        after = setBytesProjectset(other.file("plant"));
        for (const auto& [ext, bytes] : after) EXPECT_NE(bytes, before.at(ext)) << ext;
    }

    std::string base() const { return d.file("plant"); }

    // The folder holding the old set and nothing else.
    void reset() {
        for (const auto& name : entries(d.path())) fs::remove(d.file(name));
        for (const auto& [ext, bytes] : before)
            std::ofstream(d.file("plant" + std::string(ext)), std::ios::binary) << bytes;
    }
    std::string wwd() const { return d.file("plant.wwd"); }

    // Saves the changed project through `files`.
    std::optional<FileFault> save(platform::FileSystem& files) {
        SetAccess a;
        a.files = &files;
        return writeprojectset(*changed, 6, wwd(), a);
    }

    // Saves in a child process that ends at step `at`; true when the child
    // did end there (and not after a finished save).
    bool killedsave(int at) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            FaultyFiles files(FaultyFiles::Mode::Kill, at);
            save(files);
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The first step at which a killed save leaves the journal and a mixed
    // set on disk, and leaves them so; -1 when no step of the first 100 does.
    int mixedkill() {
        for (int at = 0; at < 100; ++at) {
            reset();
            if (!killedsave(at)) return -1;
            const SetBytes now = setBytesProjectset(base());
            if (fs::exists(d.file("plant.journal")) && now != before && now != after) return at;
        }
        return -1;
    }

    // Loads the set (which finishes what a save left) and says which set it
    // is; the folder then holds the six members and nothing else.
    enum class Which { Old, New, Mixed };
    Which loaded() {
        auto p = std::make_unique<Project>();
        int n = 0;
        const auto fault = readprojectset(wwd(), *p, n);
        EXPECT_FALSE(fault) << (fault ? fault->fault.description() : "");
        EXPECT_EQ(entries(d.path()), membersOf("plant"));
        const SetBytes now = setBytesProjectset(base());
        if (now == before) return Which::Old;
        if (now == after) return Which::New;
        return Which::Mixed;
    }

    TempDir d;
    SetBytes before, after;
    std::unique_ptr<Project> changed;
};

TEST_F(SetReplacement, ASaveWithoutFaultsReplacesEveryMemberAndLeavesNothingElse) {
    FaultyFiles files(FaultyFiles::Mode::None, 0);
    ASSERT_FALSE(save(files));
    EXPECT_EQ(setBytesProjectset(base()), after);
    EXPECT_EQ(entries(d.path()), membersOf("plant"));
    EXPECT_GT(files.count(), 12); // a write and a rename per member at least
}

TEST_F(SetReplacement, AFaultAtAnyStepLeavesTheWholeOldSetOrTheWholeNewOne) {
    FaultyFiles counting(FaultyFiles::Mode::None, 0);
    {
        TempDir scratch;
        auto old = sampleProject(3, true, 5, 100);
        ASSERT_FALSE(writeprojectset(*old, 5, scratch.file("plant.wwd")));
        SetAccess a;
        a.files = &counting;
        ASSERT_FALSE(writeprojectset(*changed, 6, scratch.file("plant.wwd"), a));
    }
    const int steps = counting.count();
    for (const auto mode : {FaultyFiles::Mode::FailOnce, FaultyFiles::Mode::FailFromThere}) {
        int failures = 0;
        for (int at = 0; at < steps; ++at) {
            SCOPED_TRACE("fault at step " + std::to_string(at) +
                         (mode == FaultyFiles::Mode::FailOnce ? " once" : " and after"));
            reset();
            FaultyFiles files(mode, at);
            const auto fault = save(files);
            ASSERT_TRUE(files.struck());
            if (fault) {
                ++failures;
                // A failure names a file of the set and leaves the old set as it was.
                EXPECT_EQ(fault->file.rfind(d.path(), 0), 0u) << fault->description();
                if (mode == FaultyFiles::Mode::FailOnce) {
                    EXPECT_EQ(setBytesProjectset(base()), before);
                    EXPECT_EQ(entries(d.path()), membersOf("plant"));
                    EXPECT_EQ(loaded(), Which::Old) << fault->description();
                } else {
                    // Where nothing could be put back either, the next load
                    // makes the set whole.
                    EXPECT_NE(loaded(), Which::Mixed) << fault->description();
                }
            } else {
                // A fault while tidying up after the set was in place.
                EXPECT_EQ(setBytesProjectset(base()), after);
                EXPECT_EQ(loaded(), Which::New);
            }
        }
        // Every write and rename up to the commit fails the save.
        EXPECT_GE(failures, 14);
    }
}

TEST_F(SetReplacement, ARunKilledAtAnyStepLeavesASetThatLoadsWhole) {
    int olds = 0, news = 0, step = 0;
    for (;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        reset();
        const bool killed = killedsave(step);
        const Which w = loaded();
        ASSERT_NE(w, Which::Mixed);
        (w == Which::Old ? olds : news) += 1;
        if (!killed) break; // the save ran to its end
    }
    EXPECT_GT(step, 12);
    EXPECT_GT(olds, 6);  // killed before the journal stood
    EXPECT_GT(news, 6);  // killed after it: the load finished the save
}

TEST_F(SetReplacement, ALoadKilledWhileFinishingAnInterruptedSaveIsFinishedByTheNextOne) {
    // Find a kill that leaves the journal and a mixed set on disk.
    const int at = mixedkill();
    ASSERT_GE(at, 0);
    for (int step = 0;; ++step) {
        SCOPED_TRACE("finishing killed at step " + std::to_string(step));
        if (step > 0) {
            // The state the save left, again.
            reset();
            ASSERT_TRUE(killedsave(at));
            ASSERT_TRUE(fs::exists(d.file("plant.journal")));
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            FaultyFiles files(FaultyFiles::Mode::Kill, step);
            SetAccess a;
            a.files = &files;
            finishprojectset(wwd(), a);
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(loaded(), Which::New);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) break;
        ASSERT_LT(step, 100);
    }
}

// A save killed between its renames in a folder that can no longer be
// written (here: a folder where the lock file cannot be made): the load
// finishes nothing and changes nothing, and reads the set the journal stands
// for, never the mix on disk; with neither set whole it refuses, naming the
// journal.
TEST_F(SetReplacement, AnInterruptedSaveInAFolderThatCannotBeWrittenIsReadWholeOrRefused) {
    // A kill that leaves the journal and a mixed set on disk.
    ASSERT_GE(mixedkill(), 0);
    // The killed run's lock file gives way to a folder of that name.
    fs::remove(d.file(platform::FolderLock::filename()));
    ASSERT_TRUE(fs::create_directory(d.file(platform::FolderLock::filename())));
    const std::vector<std::string> left = entries(d.path());
    const SetBytes mixed = setBytesProjectset(base());

    auto p = std::make_unique<Project>();
    int n = 0;
    std::vector<std::string> refused;
    const auto fault = readprojectset(wwd(), *p, n, {}, &refused);
    ASSERT_FALSE(fault) << fault->fault.description();
    EXPECT_TRUE(refused.empty());
    // Every member as the new set has it.
    EXPECT_EQ(p->wastes[1].name, changed->wastes[1].name);
    EXPECT_EQ(p->sysdesc.author, changed->sysdesc.author);
    EXPECT_EQ(p->unittemplates[3].name, changed->unittemplates[3].name);
    EXPECT_EQ(p->unitcomments[1], changed->unitcomments[1]);
    EXPECT_EQ(p->unitcount, changed->unitcount);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(entries(d.path()), left);
    EXPECT_EQ(setBytesProjectset(base()), mixed);

    // The waste and compound members alone, as the waste import reads them.
    auto w = std::make_unique<Project>();
    ASSERT_FALSE(readwasteset(wwd(), *w, n));
    EXPECT_EQ(w->wastes[1].name, changed->wastes[1].name);
    EXPECT_EQ(n, 6);

    // A temporary of the new set lost as well: neither set is whole.
    std::string lost;
    for (const auto& name : left)
        if (name.find(".~") != std::string::npos && name.find(".old") == std::string::npos &&
            name.find("journal") == std::string::npos)
            lost = name;
    ASSERT_FALSE(lost.empty());
    const std::string member = lost.substr(0, lost.find(".~"));
    const std::string oldcopy = lost + ".old";
    fs::remove(d.file(lost));
    if (fs::exists(d.file(oldcopy))) fs::remove(d.file(oldcopy));
    // The member itself still holds its old content: spoil it too.
    std::ofstream(d.file(member), std::ios::binary | std::ios::app) << "torn";
    const auto refusal = readprojectset(wwd(), *p, n);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->fault.description().find(d.file("plant.journal")), std::string::npos)
        << refusal->fault.description();
    EXPECT_NE(refusal->fault.description().find("cannot be written"), std::string::npos);
    fs::remove(d.file(platform::FolderLock::filename()));
}

TEST_F(SetReplacement, AWriteProtectedMemberIsNotReplaced) {
    ::chmod(d.file("plant.www").c_str(), 0444);
    const auto fault = writeprojectset(*changed, 6, wwd());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->number, 75);
    EXPECT_EQ(fault->file, d.file("plant.www"));
    EXPECT_NE(fault->description().find("write-protected"), std::string::npos) << fault->description();
    EXPECT_EQ(setBytesProjectset(base()), before);
    EXPECT_EQ(entries(d.path()), membersOf("plant"));
    ::chmod(d.file("plant.www").c_str(), 0644);
    EXPECT_FALSE(writeprojectset(*changed, 6, wwd()));
}

TEST_F(SetReplacement, LeftoversOfEarlierRunsGoAndOtherFilesStay) {
    const std::string stale[] = {"plant.wwd.new", "plant.www.~0123456789abcdef", "plant.ccc.~0123456789abcdef.old",
                                 "plant.journal.~fedcba9876543210"};
    const std::string kept[] = {"plant.wwd.notes", "plant.www.~draft", "other.wwd.new", "plant.v2.wwd"};
    for (const auto& n : stale) d.write(n, "x");
    for (const auto& n : kept) d.write(n, "x");
    auto p = std::make_unique<Project>();
    int compounds = 0;
    EXPECT_FALSE(readprojectset(wwd(), *p, compounds));
    EXPECT_EQ(setBytesProjectset(base()), before);
    for (const auto& n : stale) EXPECT_FALSE(fs::exists(d.file(n))) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(d.file(n))) << n;
}

// A file of another kind at the journal's name may be a journal whose
// heading a damaged disk changed: the load refuses to read the set as if it
// were whole, and the save refuses, saying what to do; neither removes it.
TEST_F(SetReplacement, AForeignFileWhereTheJournalGoesIsLeftAloneAndStopsLoadAndSave) {
    d.write("plant.journal", "notes of my own");
    auto p = std::make_unique<Project>();
    int n = 0;
    const auto refused = readprojectset(wwd(), *p, n);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->fault.number, 57);
    EXPECT_EQ(refused->fault.file, d.file("plant.journal"));
    const auto fault = writeprojectset(*changed, 6, wwd());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file, d.file("plant.journal"));
    EXPECT_NE(fault->reason.find("keep a copy of it elsewhere if it may be needed, remove it and save again"),
              std::string::npos)
        << fault->reason;
    EXPECT_EQ(readFile(d.file("plant.journal")), "notes of my own");
    EXPECT_EQ(setBytesProjectset(base()), before);
    // Removed by hand, the save goes on.
    fs::remove(d.file("plant.journal"));
    EXPECT_FALSE(writeprojectset(*changed, 6, wwd()));
    EXPECT_EQ(setBytesProjectset(base()), after);
}

// The journal of a killed save damaged by the disk: a figure of a member's
// line (this program's heading and token as written), or one bit flipped in
// its heading or in the word "token" (then it no longer opens as this
// program's journal, and the load read the half-saved set as if it were
// whole). The save it records cannot be finished, so the load refuses,
// naming the journal and saying the set may be part old, part new, in a
// folder that can be written and in one that takes no lock file, and
// changes nothing. A save replaces the set whole over a journal of this
// program; over one that does not open as such it refuses, saying what to
// do, and changes nothing.
TEST_F(SetReplacement, ADamagedJournalStopsTheLoad) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool saved; // whether the save replaces the set
    };
    auto flip = [](std::size_t at) { return [at](std::string& t) { t[at] = static_cast<char>(t[at] ^ 0x04); }; };
    const Case cases[] = {
        {"a figure of a member's line",
         [](std::string& t) {
             const std::size_t size = t.find("\nmember ") + 10; // the first figure of the old size
             t[size] = t[size] == '1' ? '2' : '1';
         },
         true},
        {"byte 0 of the heading", flip(0), false},
        {"byte 20 of the heading", flip(20), false},
        {"byte 34, the blank after \"token\"", flip(34), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(mixedkill(), 0);
        const std::string journal = d.file("plant.journal");
        std::string text = readFile(journal);
        ASSERT_GT(text.size(), 40u);
        c.damage(text);
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << text;
        fs::remove(d.file(platform::FolderLock::filename())); // the killed run's
        const std::vector<std::string> left = entries(d.path());
        const SetBytes mixed = setBytesProjectset(base());
        ASSERT_NE(mixed, before);
        ASSERT_NE(mixed, after);

        auto refused = [&](const char* where) {
            SCOPED_TRACE(where);
            auto p = std::make_unique<Project>();
            int n = 0;
            const auto fault = readprojectset(wwd(), *p, n);
            ASSERT_TRUE(fault);
            EXPECT_EQ(fault->step, loadstep::units);
            EXPECT_EQ(fault->fault.number, 57);
            EXPECT_EQ(fault->fault.file, journal);
            const std::string why = fault->fault.description();
            EXPECT_NE(why.find("damaged"), std::string::npos) << why;
            EXPECT_NE(why.find("cannot be finished"), std::string::npos) << why;
            EXPECT_NE(why.find("part old, part new"), std::string::npos) << why;
            EXPECT_EQ(setBytesProjectset(base()), mixed);
            EXPECT_EQ(readFile(journal), text);
            // The waste import reads no part of it either.
            auto w = std::make_unique<Project>();
            EXPECT_TRUE(readwasteset(wwd(), *w, n));
        };
        refused("a folder that can be written");
        EXPECT_EQ(entries(d.path()), left);
        ASSERT_TRUE(fs::create_directory(d.file(platform::FolderLock::filename())));
        refused("a folder that takes no lock file");
        fs::remove(d.file(platform::FolderLock::filename()));

        const auto fault = writeprojectset(*changed, 6, wwd());
        if (c.saved) {
            ASSERT_FALSE(fault) << fault->description();
            EXPECT_EQ(setBytesProjectset(base()), after);
            EXPECT_EQ(entries(d.path()), membersOf("plant"));
        } else {
            ASSERT_TRUE(fault);
            EXPECT_EQ(fault->file, journal);
            EXPECT_NE(fault->reason.find("remove it and save again"), std::string::npos) << fault->reason;
            EXPECT_EQ(entries(d.path()), left);
            EXPECT_EQ(setBytesProjectset(base()), mixed);
        }
    }
}

TEST_F(SetReplacement, AnotherRunHoldingTheFolderMakesTheSaveAndTheLoadWaitThenStop) {
    platform::FolderLock other;
    ASSERT_EQ(other.acquire(d.path(), std::chrono::milliseconds(0)), 0);
    SetAccess brief;
    brief.lockwait = std::chrono::milliseconds(30);
    auto fault = writeprojectset(*changed, 6, wwd(), brief);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->number, 70);
    EXPECT_NE(fault->description().find("another run"), std::string::npos) << fault->description();
    EXPECT_EQ(setBytesProjectset(base()), before);
    auto p = std::make_unique<Project>();
    int n = 0;
    const auto readfault = readprojectset(wwd(), *p, n, brief);
    ASSERT_TRUE(readfault);
    EXPECT_EQ(readfault->step, loadstep::units);
    EXPECT_EQ(readfault->fault.number, 70);

    // Released while the save waits: the save goes on.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        other.release();
    });
    fault = writeprojectset(*changed, 6, wwd());
    release.join();
    EXPECT_FALSE(fault);
    EXPECT_EQ(setBytesProjectset(base()), after);
    EXPECT_EQ(entries(d.path()), membersOf("plant")); // the lock file went with the lock
}

TEST_F(SetReplacement, TwoProcessesSavingOneSetAtOnceNeverMixOrTearIt) {
    // Each child saves its own project under the same name again and again.
    auto old = sampleProject(3, true, 5, 100);
    pid_t pids[2];
    for (int c = 0; c < 2; ++c) {
        pids[c] = ::fork();
        if (pids[c] == 0) {
            for (int i = 0; i < 15; ++i)
                if (writeprojectset(c == 0 ? *old : *changed, c == 0 ? 5 : 6, wwd())) ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_NE(loaded(), Which::Mixed);
}

TEST(ProjectSetNames, TheBaseNameCutsOnlyAMembersExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/work/plant.v2.wwd", "/work/plant.v2"},
        {"/work/plant.v2", "/work/plant.v2"},
        {"/work/set1.www", "/work/set1"},
        {"/work/PLANT.WWD", "/work/PLANT"},
        {"/work/a.comments", "/work/a"},
        {"/work/my.data/plant", "/work/my.data/plant"},
        {"/work/plant.", "/work/plant."},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(projectbase(path), base) << path;
}

} // namespace
} // namespace tarven
