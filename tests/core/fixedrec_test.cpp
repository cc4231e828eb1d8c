#include "core/fixedrec.h"
#include "core/staletemporaries.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tarven;

TEST(FixedRecord, FieldsAreLittleEndianAtTheirOffsets) {
    Bytes b(16, 0xAA);
    putInt16(b, 0, -2);
    putSingle(b, 2, 1.0f);
    putByte(b, 6, 200);
    putInt32(b, 7, 0x01020304);
    putText(b, 11, 5, "ab");
    const Bytes expect = {0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F, 200, 0x04, 0x03, 0x02, 0x01,
                          'a',  'b',  ' ',  ' ',  ' '};
    EXPECT_EQ(b, expect);
    EXPECT_EQ(getInt16(b, 0), -2);
    EXPECT_EQ(getSingle(b, 2), 1.0f);
    EXPECT_EQ(getByte(b, 6), 200);
    EXPECT_EQ(getInt32(b, 7), 0x01020304);
    EXPECT_EQ(getText(b, 11, 5), "ab   ");
}

TEST(FixedRecord, TextIsCutOrPaddedToItsWidth) {
    struct Case { const char* in; std::size_t width; const char* out; };
    for (auto c : {Case{"", 3, "   "}, Case{"abc", 3, "abc"}, Case{"abcdef", 3, "abc"}, Case{"a b", 5, "a b  "}}) {
        EXPECT_EQ(fixedText(c.in, c.width), c.out);
        Bytes b(c.width);
        putText(b, 0, c.width, c.in);
        EXPECT_EQ(getText(b, 0, c.width), c.out);
    }
}

TEST(FixedRecord, FieldOutsideTheRecordThrows) {
    Bytes b(4);
    EXPECT_THROW(putInt16(b, 3, 1), std::out_of_range);
    EXPECT_THROW(getSingle(b, 1), std::out_of_range);
    EXPECT_THROW(putText(b, 2, 3, "x"), std::out_of_range);
    EXPECT_THROW(getByte(b, std::numeric_limits<std::size_t>::max()), std::out_of_range);
    EXPECT_NO_THROW(putSingle(b, 0, 2.0f));
}

TEST(FixedRecord, RoundToInt16IsHalfEvenAndClamped) {
    struct Case { double in; std::int16_t out; };
    for (auto c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-2.5, -2}, Case{-3.5, -4}, Case{2.4999, 2},
                   Case{40000, 32767}, Case{-40000, -32768}})
        EXPECT_EQ(roundToInt16(c.in), c.out) << c.in;
}

TEST(FixedRecord, SequentialWriterAndReaderKeepTheOffsets) {
    Bytes b(11);
    RecordWriter w(b);
    w.text("xy", 3).i16(7).single(-1.5f).byte(9).byte(1);
    EXPECT_EQ(w.offset(), 11u);
    RecordReader r(b);
    EXPECT_EQ(r.text(3), "xy ");
    EXPECT_EQ(r.i16(), 7);
    EXPECT_EQ(r.single(), -1.5f);
    EXPECT_EQ(r.byte(), 9);
    EXPECT_EQ(r.byte(), 1);
}

class RecordFileTest : public ::testing::Test {
protected:
    tarven::testing::TempDir scratch;
    std::filesystem::path dir = scratch.path();
};

TEST_F(RecordFileTest, OpenCreatesAnEmptyFileAndRecordsLandAtTheirPlace) {
    auto path = (dir / "r.dat").string();
    RecordFile f;
    ASSERT_TRUE(f.open(path, 4));
    EXPECT_EQ(f.count(), 0);
    Bytes rec = {1, 2, 3, 4};
    ASSERT_TRUE(f.write(3, rec));
    EXPECT_EQ(f.count(), 3);
    f.close();
    Bytes all;
    ASSERT_TRUE(readWholeFile(path, all));
    EXPECT_EQ(all, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));
}

TEST_F(RecordFileTest, ReadPastTheEndGivesABlankRecord) {
    auto path = (dir / "r.dat").string();
    RecordFile f;
    ASSERT_TRUE(f.open(path, 4));
    ASSERT_TRUE(f.write(1, Bytes{9, 9, 9, 9}));
    Bytes buf(4, 0x55);
    EXPECT_TRUE(f.read(1, buf));
    EXPECT_EQ(buf, (Bytes{9, 9, 9, 9}));
    EXPECT_FALSE(f.read(2, buf));
    EXPECT_EQ(buf, (Bytes{0, 0, 0, 0}));
    EXPECT_FALSE(f.read(0, buf));
    EXPECT_EQ(f.read(-5), Bytes(4, 0));
}

TEST_F(RecordFileTest, RecordNumbersBeyondAnyFileOffsetAreRefused) {
    // A record number taken from a damaged file can be any value: its byte
    // offset must not overflow, and no write may reach for it.
    auto path = (dir / "far.dat").string();
    RecordFile f;
    ASSERT_TRUE(f.open(path, 166));
    ASSERT_TRUE(f.write(1, Bytes(166, 7)));
    Bytes buf(166, 0x55);
    for (long n : {std::numeric_limits<long>::max(), std::numeric_limits<long>::max() / 166 + 2}) {
        EXPECT_FALSE(f.read(n, buf)) << n;
        EXPECT_EQ(buf, Bytes(166, 0)) << n;
        EXPECT_FALSE(f.write(n, Bytes(166, 1))) << n;
    }
    EXPECT_EQ(f.count(), 1);
    EXPECT_TRUE(f.read(1, buf));
    EXPECT_EQ(buf, Bytes(166, 7));
}

TEST_F(RecordFileTest, PartialLastRecordReadsBlank) {
    auto path = (dir / "short.dat").string();
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3, 4, 5, 6}));
    RecordFile f;
    ASSERT_TRUE(f.openReadOnly(path, 4));
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(f.read(2), Bytes(4, 0));
}

TEST_F(RecordFileTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    auto path = (dir / "p.wwd").string();
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1}));
    ASSERT_TRUE(writeFileAtomically(path, Bytes{2, 3}));
    Bytes all;
    ASSERT_TRUE(readWholeFile(path, all));
    EXPECT_EQ(all, (Bytes{2, 3}));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"p.wwd"});
}

// Two runs writing one file at once (two batch runs of one project write its
// summary file): each write finishes, and the file holds one of them whole.
// A temporary of a fixed name made the later rename of one run fail, the
// other having renamed the shared temporary away.
TEST_F(RecordFileTest, TwoProcessesWritingOneFileAtOnceBothSucceed) {
    const std::string path = (dir / "auto.out").string();
    const Bytes first(4000, 'a'), second(3000, 'b');
    pid_t pids[2];
    for (int c = 0; c < 2; ++c) {
        pids[c] = ::fork();
        if (pids[c] == 0) {
            for (int i = 0; i < 200; ++i)
                if (!writeFileAtomically(path, c == 0 ? first : second)) ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Bytes all;
    ASSERT_TRUE(readWholeFile(path, all));
    EXPECT_TRUE(all == first || all == second);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"auto.out"});
}

// Runs writing one big file again and again, killed or stopped while a
// temporary of theirs stands: what a killed run left goes with the next
// write of the file, what a live (here: stopped) run holds stays, and so do
// names that are no temporary of the file. A killed run's temporary stayed
// for good.
TEST_F(RecordFileTest, TheNextWriteRemovesTheTemporariesOfKilledRunsOnly) {
    const std::string path = (dir / "big.dat").string();
    const Bytes big(4 << 20, 'k');
    // The temporaries of the file (with content only, when asked) that
    // are not in `known`.
    auto temporaries = [&](bool written, const std::vector<std::string>& known = {}) {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            std::error_code gone; // a writer may rename it meanwhile
            const auto size = e.file_size(gone);
            if (istemporaryof(name, "big.dat") && (!written || (!gone && size > 0)) &&
                std::find(known.begin(), known.end(), name) == known.end())
                out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    // A child that writes the file 40 times; it ends 0 when every write
    // succeeded.
    auto writer = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int i = 0; i < 40; ++i)
                if (!writeFileAtomically(path, big)) ::_exit(1);
            ::_exit(0);
        }
        return pid;
    };
    // A writer hit by `sig` while a temporary of its own with content
    // stands, and that temporary.
    auto caught = [&](int sig, const std::vector<std::string>& known) -> std::pair<pid_t, std::vector<std::string>> {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const pid_t pid = writer();
            bool ended = false;
            while (!ended && temporaries(true, known).empty()) ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
            if (ended) continue;
            ::kill(pid, sig);
            if (sig == SIGKILL) ::waitpid(pid, nullptr, 0);
            std::vector<std::string> left = temporaries(true, known);
            if (!left.empty()) return {pid, left};
            if (sig == SIGSTOP) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
        return {0, {}};
    };
    const std::vector<std::string> stale = caught(SIGKILL, {}).second;
    ASSERT_FALSE(stale.empty());
    const auto [stopped, held] = caught(SIGSTOP, stale);
    ASSERT_FALSE(held.empty());
    const std::string others[] = {"big.dat.~draft", "big.dat.~0123456789abcdef.old", "bigger.dat.~0123456789abcdef",
                                  "big.dat.~0123456789ABCDEF"};
    for (const std::string& n : others) std::ofstream((dir / n).string()) << "x";

    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2}));
    EXPECT_EQ(temporaries(false), held);
    for (const std::string& n : others) EXPECT_TRUE(std::filesystem::exists(dir / n)) << n;

    // The stopped run goes on and finishes its writes.
    ::kill(stopped, SIGCONT);
    int status = 0;
    ::waitpid(stopped, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(temporaries(false).empty());
    Bytes all;
    ASSERT_TRUE(readWholeFile(path, all));
    EXPECT_EQ(all, big);
}

TEST(UniqueFileToken, SixteenHexDigitsNeverTheSameTwice) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string t = uniquefiletoken();
        EXPECT_EQ(t.size(), 16u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
        EXPECT_TRUE(seen.insert(t).second) << t;
    }
}

TEST_F(RecordFileTest, AtomicWriteIntoAMissingFolderFailsAndSaysWhy) {
    std::string err;
    EXPECT_FALSE(writeFileAtomically((dir / "no" / "such.wwd").string(), Bytes{1}, &err));
    EXPECT_NE(err.find("such.wwd"), std::string::npos);
}
