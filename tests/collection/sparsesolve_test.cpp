// The sparse elimination the air-flow network's Newton steps solve with:
// systems of a line, a ring (whose elimination adds entries), an unsymmetric
// pair and one with an unknown that nothing moves, against solutions worked
// out by hand.
#include "collection/sparsesolve.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

struct Entry {
    std::size_t row, col;
    double value;
};

TEST(SparseSystem, SolvesAsWorkedOutByHand) {
    struct Case {
        const char* what;
        std::size_t m;
        std::vector<Entry> entries;
        std::vector<double> b, x;
    };
    const Case cases[] = {
        // 2 -1 / -1 2 -1 / -1 2 times (1, 1, 1).
        {"a line", 3, {{0, 0, 2}, {0, 1, -1}, {1, 0, -1}, {1, 1, 2}, {1, 2, -1}, {2, 1, -1}, {2, 2, 2}}, {1, 0, 1}, {1, 1, 1}},
        // 3 on the diagonal, -1 to both neighbours round a ring of four,
        // times (1, 2, 3, 4).
        {"a ring",
         4,
         {{0, 0, 3}, {0, 1, -1}, {0, 3, -1}, {1, 0, -1}, {1, 1, 3}, {1, 2, -1},
          {2, 1, -1}, {2, 2, 3}, {2, 3, -1}, {3, 2, -1}, {3, 3, 3}, {3, 0, -1}},
         {-3, 2, 3, 8},
         {1, 2, 3, 4}},
        // 4 1 / 2 3 times (1, 2).
        {"unsymmetric", 2, {{0, 0, 4}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}}, {6, 8}, {1, 2}},
        // The middle unknown has no entry: it gets 0, the others 2 1 / 1 2
        // times (1, 1).
        {"an unknown nothing moves", 3, {{0, 0, 2}, {0, 2, 1}, {2, 0, 1}, {2, 2, 2}}, {3, 5, 3}, {1, 0, 1}},
        // Entries given in parts add up: 1 + 1 on the diagonal.
        {"entries in parts", 1, {{0, 0, 1}, {0, 0, 1}}, {4}, {2}},
    };
    for (const Case& c : cases) {
        tarven::SparseSystem s(c.m);
        for (const Entry& e : c.entries) s.add(e.row, e.col, e.value);
        std::vector<double> b = c.b;
        s.solve(b, 1e-12);
        ASSERT_EQ(b.size(), c.x.size()) << c.what;
        for (std::size_t k = 0; k < c.x.size(); ++k) EXPECT_NEAR(b[k], c.x[k], 1e-12) << c.what << ", unknown " << k;
    }
}

} // namespace
