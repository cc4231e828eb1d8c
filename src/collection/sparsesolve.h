// A square linear system whose equations each hold a few unknowns, solved
// by elimination in an order that keeps the equations short: the unknown
// of the fewest entries first. For the air-flow network, whose nodes are
// joined along lines and to a few feeders, that order eliminates a line
// from its ends and adds no entries: the work grows with the number of
// entries, not with its square.
#pragma once

#include <cstddef>
#include <vector>

namespace tarven {

class SparseSystem {
public:
    explicit SparseSystem(std::size_t m) : rows_(m), columns_(m) {}

    std::size_t size() const { return rows_.size(); }
    // Adds v to the entry of equation `row` at unknown `col`.
    void add(std::size_t row, std::size_t col, double v);
    // The entry of equation `row` at unknown `col` (0 where there is none).
    double at(std::size_t row, std::size_t col) const;
    // The largest magnitude of the entries of equation `row`.
    double largest(std::size_t row) const;

    // Solves for the right-hand side b, which holds the solution on return.
    // An unknown whose pivot comes out no larger than `smallest` in magnitude
    // moves nothing that the other equations need: it gets 0, and the
    // others are solved without it. The system is consumed.
    void solve(std::vector<double>& b, double smallest);

private:
    struct Entry {
        std::size_t col;
        double value;
    };
    Entry* find(std::size_t row, std::size_t col);
    void drop(std::size_t row, std::size_t col);

    std::vector<std::vector<Entry>> rows_;
    // The equations that hold (or held) an entry at each unknown.
    std::vector<std::vector<std::size_t>> columns_;
};

} // namespace tarven
