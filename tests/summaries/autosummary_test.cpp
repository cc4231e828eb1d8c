// The batch summary file of the "auto" modes.
#include "summaryfixture.h"

#include "reports/summaries/autosummary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

class AutoSummary : public SummaryFixture {
protected:
    AutoSummary() { session->commandline = "auto"; }
};

TEST_F(AutoSummary, OneTabSeparatedLinePerCompoundInPoundsPerYear) {
    ReportContext c = context();
    ASSERT_TRUE(autosummary(c));
    // K = 31557600 / 453.592 = 69572.6556023916 lb/yr per g/s (worked out
    // in double precision, each fraction a single-precision value):
    // benzene: waste 1 g/s: K; emitted x 0.25, removed x 0.5, remaining
    //          x 0.05, control x 0, exit x 0.2;
    // toluene: waste 0.5 g/s: K / 2; x 0.1, x 0.3, x 0, x 0.1, x 0.55;
    // ammonia: formed only (0.2 g/s), no waste brings it: zeros, as the
    // file's loads are the wastes' alone. The compound without a number has
    // no line.
    const std::string expect =
        "benzene\t 4\t 69572.6556023916\t 17393.1639005979\t 34786.3278011958\t 3478.63283195525\t 0\t "
        "13914.531327821\r\n"
        "toluene\t 7\t 34786.3278011958\t 3478.63283195525\t 10435.8987550441\t 0\t 3478.63283195525\t "
        "19132.480705343\r\n"
        "ammonia\t 75\t 0\t 0\t 0\t 0\t 0\t 0\r\n";
    EXPECT_EQ(readFile(work.file("auto.out")), expect);
    for (const auto& entry : std::filesystem::directory_iterator(work.path()))
        EXPECT_EQ(entry.path().filename().string().find("auto.out.~"), std::string::npos) << "a temporary was left";
    // The file writes nothing into the report buffer.
    EXPECT_EQ(session->report.reportcount, 0);
}

TEST_F(AutoSummary, NameEmptyListAndFailure) {
    session->commandline = "auto[plant/east]";
    EXPECT_EQ(autosummarypath(*session), work.path() + "auto[plant_east].out");

    host->compoundcount = 0;
    ReportContext c = context();
    ASSERT_TRUE(autosummary(c));
    EXPECT_TRUE(std::filesystem::exists(work.file("auto[plant_east].out")));
    EXPECT_EQ(readFile(work.file("auto[plant_east].out")), "");

    // A file that cannot be written: the older one stays, auto.err says why.
    // The new file cannot be created: its name fits a folder entry, the name
    // of its temporary (the name and ".~" and 16 digits) does not.
    session->commandline = "auto[" + std::string(240, 'x') + "]";
    const std::string name = session->commandline + ".out";
    std::ofstream(work.file(name), std::ios::binary) << "older";
    host->compoundcount = -1;
    EXPECT_FALSE(autosummary(c));
    EXPECT_EQ(readFile(work.file(name)), "older");
    const std::string err = readFile(work.file("auto.err"));
    EXPECT_EQ(err.rfind("The batch summary file " + work.path() + name + " could not be written: ", 0), 0u) << err;
    EXPECT_EQ(err.substr(err.size() - 2), "\r\n");

    // With a batch log the line goes there.
    std::vector<std::string> logged;
    session->batchlog = [&](const std::string& t) { logged.push_back(t); };
    EXPECT_FALSE(autosummary(c));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(readFile(work.file("auto.err")), err);
}

// Batch runs killed while they wrote their summaries left temporaries: the
// next summary removes those of every batch summary of the work folder that
// no live run holds, and nothing else. They stayed for good.
TEST_F(AutoSummary, TheTemporariesOfKilledBatchRunsGo) {
    const std::string stale[] = {"auto.out.~0123456789abcdef", "auto[east].out.~fedcba9876543210",
                                 "auto[plant].out.~00000000ffffffff"};
    const std::string kept[] = {"auto[east].out.~draft", "plant.wwd.~0123456789abcdef",
                                "auto[east].out.~0123456789abcdef.old", "autounit.txt.~0123456789abcdef"};
    for (const auto& n : stale) std::ofstream(work.file(n)) << "x";
    for (const auto& n : kept) std::ofstream(work.file(n)) << "x";
    // A live run writing its summary holds its temporary.
    const std::string live = work.file("auto[west].out.~00112233445566aa");
    std::ofstream(live) << "x";
    const int fd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    session->commandline = "auto[plant]";
    ReportContext c = context();
    ASSERT_TRUE(autosummary(c));
    EXPECT_TRUE(std::filesystem::exists(work.file("auto[plant].out")));
    for (const auto& n : stale) EXPECT_FALSE(std::filesystem::exists(work.file(n))) << n;
    for (const auto& n : kept) EXPECT_TRUE(std::filesystem::exists(work.file(n))) << n;
    EXPECT_TRUE(std::filesystem::exists(live));
    ::close(fd);
}
