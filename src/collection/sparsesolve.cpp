/*
 * Eliminates one unknown at a time, using its own equation as the pivot row, then substitutes back
 * in reverse order. Each equation is an unsorted list of entries, while a second list per unknown
 * names the equations to visit when it goes. Fill the system through add, then call solve once,
 * since elimination overwrites the entries. Row and column numbers are not checked and must lie
 * below the size.
 */
#include "collection/sparsesolve.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace tarven {

SparseSystem::Entry* SparseSystem::find(std::size_t row, std::size_t col) {
    for (Entry& e : rows_[row])
        if (e.col == col) return &e;
    return nullptr;
}

double SparseSystem::at(std::size_t row, std::size_t col) const {
    for (const Entry& e : rows_[row])
        if (e.col == col) return e.value;
    return 0.0;
}

double SparseSystem::largest(std::size_t row) const {
    double most = 0;
    for (const Entry& e : rows_[row]) most = std::max(most, std::abs(e.value));
    return most;
}

void SparseSystem::add(std::size_t row, std::size_t col, double v) {
    if (Entry* e = find(row, col)) {
        e->value += v;
        return;
    }
    rows_[row].push_back({col, v});
    // An entry dropped and later added again lists its row here twice; solve copes by looking the
    // entry up.
    columns_[col].push_back(row);
}

// The last entry fills the gap, so the order within a row changes; columns_ still names the row.
void SparseSystem::drop(std::size_t row, std::size_t col) {
    std::vector<Entry>& r = rows_[row];
    for (std::size_t k = 0; k < r.size(); ++k)
        if (r[k].col == col) {
            r[k] = r.back();
            r.pop_back();
            return;
        }
}

void SparseSystem::solve(std::vector<double>& b, double smallest) {
    const std::size_t m = rows_.size();
    std::vector<char> done(m, 0), dropped(m, 0);
    std::vector<std::size_t> order;
    order.reserve(m);
    std::vector<double> pivot(m, 0.0);
    // The unknowns by their entries (in their equation and at them in the
    // others), fewest first; an elimination changes the counts of the
    // equations it reaches.
    std::vector<std::size_t> key(m);
    std::set<std::pair<std::size_t, std::size_t>> queue;
    auto degree = [&](std::size_t k) { return rows_[k].size() + columns_[k].size(); };
    for (std::size_t k = 0; k < m; ++k) {
        key[k] = degree(k);
        queue.insert({key[k], k});
    }
    auto rekey = [&](std::size_t k) {
        if (done[k]) return;
        // The set is ordered by key, so the pair must be erased under its stored key before the
        // new count replaces it.
        queue.erase({key[k], k});
        key[k] = degree(k);
        queue.insert({key[k], k});
    };
    std::vector<std::size_t> reached;
    while (!queue.empty()) {
        const std::size_t p = queue.begin()->second;
        queue.erase(queue.begin());
        done[p] = 1;
        order.push_back(p);
        const Entry* d = find(p, p);
        pivot[p] = d ? d->value : 0.0;
        reached.clear();
        // The negated comparison also drops a NaN pivot.
        if (!(std::abs(pivot[p]) > smallest)) {
            // No usable pivot: the unknown keeps 0 and leaves the others.
            dropped[p] = 1;
            for (std::size_t k : columns_[p])
                if (!done[k]) {
                    drop(k, p);
                    reached.push_back(k);
                }
        } else {
            for (std::size_t k : columns_[p]) {
                if (done[k]) continue;
                const Entry* e = find(k, p);
                if (!e) continue; // listed twice, or its entry gone
                // With 2x + y = 5 and x + 3y = 10, eliminating x takes f = 0.5 and leaves 2.5y =
                // 7.5; going back gives y = 3, then x = 1.
                const double f = e->value / pivot[p];
                drop(k, p);
                // Both k and q.col differ from p, so add never changes the two lists being looped
                // over.
                for (const Entry& q : rows_[p])
                    if (q.col != p && !done[q.col]) add(k, q.col, -f * q.value);
                b[k] -= f * b[p];
                reached.push_back(k);
            }
            for (const Entry& q : rows_[p])
                if (!done[q.col]) reached.push_back(q.col);
        }
        for (std::size_t k : reached) rekey(k);
    }
    // Back from the last unknown eliminated: each equation holds, besides
    // its own unknown, only unknowns eliminated after it.
    for (std::size_t i = order.size(); i-- > 0;) {
        const std::size_t p = order[i];
        if (dropped[p]) {
            b[p] = 0;
            continue;
        }
        double s = b[p];
        for (const Entry& q : rows_[p])
            if (q.col != p && !dropped[q.col]) s -= q.value * b[q.col];
        b[p] = s / pivot[p];
    }
}

} // namespace tarven
