// Damaged copies of valid trnk.in files: every run ends with a report or one
// message line, never a crash, a hang or a read outside the tables (the
// sanitizer build runs the same cases).
#include "trnkfixture.h"

#include <random>
#include <vector>

namespace trnk::testing {
namespace {

std::vector<std::string> splitlines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string joinlines(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

// One random damage: a line lost, doubled or swapped, a character changed,
// a number replaced by an extreme or negative one, or the file cut short.
std::string damage(const std::string& text, std::mt19937& rng) {
    if (text.empty()) return "\n";
    std::vector<std::string> lines = splitlines(text);
    if (lines.empty()) return text + "1\n";
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    static const char* numbers[] = {"0", "-1", "198", "199", "100", "101", "2147483647", "-2147483648", "1e308",
                                    "-1e308", "1e-308", "0.0", "1.0", "2.0", "5", "3,2", ",", ""};
    static const std::string chars = "0123456789-+.,eEdD \t/x\r";
    std::string t;
    switch (pick(7)) {
    case 0: lines.erase(lines.begin() + static_cast<long>(pick(lines.size()))); return joinlines(lines);
    case 1: {
        std::size_t i = pick(lines.size());
        lines.insert(lines.begin() + static_cast<long>(i), lines[i]);
        return joinlines(lines);
    }
    case 2: std::swap(lines[pick(lines.size())], lines[pick(lines.size())]); return joinlines(lines);
    case 3:
        t = text;
        t[pick(t.size())] = chars[pick(chars.size())];
        return t;
    case 4: {
        std::size_t i = pick(lines.size());
        lines[i] = numbers[pick(std::size(numbers))] + std::string(pick(2) ? "" : ",1,1,1");
        return joinlines(lines);
    }
    case 5: return text.substr(0, pick(text.size()));
    default: {
        // Two damages at once.
        return damage(damage(text, rng), rng);
    }
    }
}

TEST(TrnkMutation, DamagedFilesEndWithAReportOrOneMessageLine) {
    const std::string sources[] = {fixture("three_branch.in"), fixture("tree20.in"), chain(4),
                                   tarven::testing::readFile(std::string(TRNK_EXAMPLE_DIR) + "trnk.in")};
    std::mt19937 rng(20240611);
    int reports = 0, stops = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string& source = sources[static_cast<std::size_t>(i) % std::size(sources)];
        const std::string text = damage(source, rng);
        RunOutcome run = runtrnk(text);
        ASSERT_FALSE(run.out.empty()) << text;
        ASSERT_EQ(run.out.back(), '\n') << text;
        if (run.status == exitReport) {
            ASSERT_EQ(run.out.find("nan"), std::string::npos) << text;
            ASSERT_EQ(run.out.find("inf"), std::string::npos) << text;
            ++reports;
        } else {
            ++stops;
            ASSERT_GE(run.status, exitInputError);
            ASSERT_LE(run.status, exitBalanceOpen);
            ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
        }
    }
    // Both ends are reached: the damage is neither always harmless nor
    // always fatal.
    EXPECT_GT(reports, 100);
    EXPECT_GT(stops, 100);
}

} // namespace
} // namespace trnk::testing
