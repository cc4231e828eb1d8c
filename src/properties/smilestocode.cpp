/*
 * Turns a SMILES text into group counts by running the fragment rows, last to first, over a
 * working text that is overwritten as matches are accepted. smilestocode makes two texts of equal
 * length, one with ring digits and one with "^" in their place, and gives both to a Fragmenter,
 * which writes straight into the caller's group row. splitRow divides a row's pattern at its
 * marker; runRow searches, checks the surroundings with the scans of the smiles namespace, counts
 * the group and then overwrites the head. Sorting and encoding follow the last row. One position
 * indexes both texts, so replacements must keep the length.
 */
#include "properties/smilestocode.h"
#include "core/textutil.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarven {

namespace smiles {

namespace {
// The character at 1-based position k, or 0 beyond the text.
char at(std::string_view t, int k) {
    return (k >= 1 && k <= static_cast<int>(t.size())) ? t[static_cast<std::size_t>(k - 1)] : '\0';
}
} // namespace

// A run of C, O and N counts once however long it is, until an aromatic atom or the ")" of an
// enclosing branch ends it. "Cl" counts through its C. "Cc^ccccn^" gives n 1, c 5, s 1.
Aromatic aromaticcount(std::string& text) {
    Aromatic a;
    int depth = 0;
    bool inRun = false;
    for (char& ch : text) {
        if (ch == 'c' || ch == 'n') {
            (ch == 'c' ? a.c : a.n) += 1;
            inRun = false;
            depth = 0;
            ch = 'x';
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            if (depth == 0)
                inRun = false;
            else
                --depth;
        } else if ((ch == 'C' || ch == 'O' || ch == 'N') && !inRun) {
            ++a.s;
            inRun = true;
        }
    }
    return a;
}

int closeparen(std::string_view text, int k) {
    const int len = static_cast<int>(text.size());
    // An "l" at k means the match took only the C of a "Cl", so the text did not end at an atom.
    if (k < 1 || k >= len || at(text, k) == 'l') return 0;
    int depth = 0;
    for (int j = k; j <= len; ++j) {
        const char ch = at(text, j);
        if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            // A ")" met at depth 0 was opened before k, so it closes the branch k is in: in
            // "C(CC)O" with k = 4 it stands at 5 and the result is 6.
            if (depth == 0) return j + 1;
            --depth;
        }
    }
    return 0;
}

int branchend(std::string_view text, int m, int k) {
    const int len = static_cast<int>(text.size());
    if (k < 1 || k >= len || at(text, k) != '(') return 0;
    if (m <= 0) return k;
    int depth = 0, count = 0;
    for (int j = k; j <= len; ++j) {
        const char ch = at(text, j);
        if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            // Nested branches only lower the depth; a branch counts when its outermost ")" is
            // reached. "C(C)(O)N" with m = 2 and k = 2 gives 7.
            if (depth == 1) {
                ++count;
                depth = 0;
            } else {
                --depth;
            }
        }
        if (count == m) return j;
    }
    return 0;
}

int attachcount(std::string_view text, int k) {
    const int len = static_cast<int>(text.size());
    if (k < 1 || k > len) return 0;
    // 8 marks a split "Cl": among the codes after, only 8 itself or 9 (any) can accept it.
    if (at(text, k) == 'l') return 8;
    int depth = 0, count = 0;
    for (int j = k; j <= len; ++j) {
        const char ch = at(text, j);
        // A branch opening with "=" counts here and again at its ")", so a double bond weighs 2.
        // "(=O)O" gives 3: two for the branch, one for the O behind it.
        if (ch == '(' && at(text, j + 1) == '=') {
            ++count;
            ++depth;
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            if (depth == 1) {
                ++count;
                depth = 0;
            } else if (depth > 1) {
                --depth;
            } else {
                break;
            }
        } else if (depth == 0) {
            // The first character outside the branches is the last bond counted; a "^" counts here
            // like an atom and hides what follows it.
            ++count;
            break;
        }
    }
    return count;
}

} // namespace smiles

namespace {

using smiles::at;

bool isRingDigit(char c) { return c >= '1' && c <= '9'; }

void removefirst(std::string& text, std::string_view find) {
    const std::size_t p = text.find(find);
    if (p != std::string::npos) text.erase(p, find.size());
}

// Writes `with` over text from 1-based position pos, never past the text.
void overwrite(std::string& text, int pos, std::string_view with) {
    for (std::size_t i = 0; i < with.size(); ++i) {
        const int k = pos + static_cast<int>(i);
        if (k < 1 || k > static_cast<int>(text.size())) break;
        text[static_cast<std::size_t>(k - 1)] = with[i];
    }
}

// `repl` cut or padded with "x" to `width`.
std::string padded(std::string_view repl, std::size_t width) {
    std::string r(repl.substr(0, std::min(repl.size(), width)));
    r.resize(width, 'x');
    return r;
}

bool textAt(std::string_view text, int pos, std::string_view what) {
    if (pos < 1) return false;
    const std::size_t p = static_cast<std::size_t>(pos - 1);
    // The size test comes first because substr throws when it starts beyond the end. An empty text
    // matches at any position up to one past the last character.
    return p <= text.size() && text.substr(p, what.size()) == what;
}

// How a row's pattern is split: not at all, at "-)", or at "-" or "2".
enum class Marker { none, closing, branch };

struct Row {
    Marker marker = Marker::none;
    int branches = 0;
    std::string search; // the text looked for
    std::string tail;
    std::string headRepl;
    std::string tailRepl;
    // Tells a name without the marker from one whose part after the marker is empty; branchTail
    // treats the two differently.
    bool tailHasRepl = false;
    bool tailIsBond = false; // tail begins with "=" or "#"
};

// The tests run from the most specific marker down, since "-)" also contains "-". "C-)O" gives
// search "C" and tail "O"; a name without the same marker replaces the head alone.
Row splitRow(const smilesfragrec& frag) {
    Row r;
    const std::string pattern(trimends(frag.smiles));
    const std::string repl(trimends(frag.name));
    std::string mark;
    if (pattern.find("-)") != std::string::npos) {
        r.marker = Marker::closing;
        mark = "-)";
    } else if (pattern.find('2') != std::string::npos) {
        r.marker = Marker::branch;
        r.branches = 2;
        mark = "2";
    } else if (pattern.find('-') != std::string::npos) {
        r.marker = Marker::branch;
        r.branches = 1;
        mark = "-";
    }
    if (r.marker == Marker::none) {
        r.search = pattern;
        r.headRepl = repl;
        return r;
    }
    const std::size_t at = pattern.find(mark);
    const std::string head = pattern.substr(0, at);
    r.tail = pattern.substr(at + mark.size());
    // A pattern that begins with its marker is searched for whole, as an empty search text would
    // end the row at once.
    r.search = head.empty() ? pattern : head;
    r.tailIsBond = !r.tail.empty() && (r.tail[0] == '=' || r.tail[0] == '#');
    const std::size_t rat = repl.find(mark);
    if (rat == std::string::npos) {
        r.headRepl = repl;
    } else {
        r.headRepl = repl.substr(0, rat);
        r.tailRepl = repl.substr(rat + mark.size());
        r.tailHasRepl = true;
    }
    return r;
}

class Fragmenter {
public:
    Fragmenter(std::string work, std::string digits, GroupRow& row) : work_(std::move(work)), digits_(std::move(digits)), row_(row) {}

    void runRow(const smilesfragrec& frag, bool pyridineRow);
    std::string& working() { return work_; }
    bool tooManyGroups = false;

private:
    // The slot already holding the group, else the first free one; 0 when
    // all eleven hold other groups.
    int slotFor(int group) const;
    bool countGroup(int group);
    bool before(int code, int p) const;
    bool ringTail(const Row& r, int e, int codeAfter, bool beforeOk);
    bool branchTail(const Row& r, int e, int codeAfter, bool beforeOk);

    std::string work_;
    std::string digits_;
    GroupRow& row_;
};

// A free slot holds group 0. Slots are taken in order and not released during a run, so the used
// ones stay without gaps, which the sort in smilestocode relies on.
int Fragmenter::slotFor(int group) const {
    for (int s = 1; s <= kCodeSlots; ++s)
        if (row_.groups[static_cast<std::size_t>(s)] == group) return s;
    for (int s = 1; s <= kCodeSlots; ++s)
        if (row_.groups[static_cast<std::size_t>(s)] == 0) return s;
    return 0;
}

// On failure the slots stay as they were; callers change the working text for good only after a
// slot is certain, so an uncounted match keeps its atoms.
bool Fragmenter::countGroup(int group) {
    const int slot = slotFor(group);
    if (slot == 0) {
        tooManyGroups = true;
        return false;
    }
    row_.groups[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(group);
    row_.counts[static_cast<std::size_t>(slot)] += 1;
    return true;
}

bool Fragmenter::before(int code, int p) const {
    switch (code) {
    case 9: return true;
    case 0: return p == 1;
    // Only one character back is looked at, so "(", "#", "^" and "x" pass as well.
    case 1: return p > 1 && at(work_, p - 1) != '=';
    default: return false; // 2 included: a code with no settled meaning accepts nothing
    }
}

// Accepts a tail that stands before the partner of the ring digit at e. For "C-O" in "C1CCO1" the
// head ends at e = 2, the partner is at 6, the tail O is at 5, and bonds is 1.
bool Fragmenter::ringTail(const Row& r, int e, int codeAfter, bool beforeOk) {
    const char d = at(digits_, e);
    if (r.tailIsBond || !isRingDigit(d)) return false;
    std::string copy = digits_;
    // Blanked so that the search finds the partner and not the digit itself; the partner may lie
    // on either side.
    copy[static_cast<std::size_t>(e - 1)] = ' ';
    const std::size_t found = copy.find(d);
    if (found == std::string::npos) return false;
    const int rpos = static_cast<int>(found) + 1;
    const int tl = static_cast<int>(r.tail.size());
    if (rpos <= tl) return false;
    int tailPos = rpos - tl;
    // When two ring digits follow the tail atom and the partner is the second, the tail stands one
    // place further left.
    if (isRingDigit(at(digits_, rpos - 1)) && rpos - 1 - tl >= 1) tailPos = rpos - 1 - tl;
    if (!textAt(work_, tailPos, r.tail)) return false;
    const bool caretAfter = at(work_, rpos + 1) == '^';
    // The partner digit is one bond, and a second ring digit next to it another; attachcount then
    // starts behind the digits, where a "^" would otherwise end its count.
    int bonds = 1 + (caretAfter ? 1 : 0) + (at(work_, rpos - 1) == '^' ? 1 : 0);
    bonds += smiles::attachcount(work_, caretAfter ? rpos + 2 : rpos + 1);
    if ((codeAfter == 9 || codeAfter == bonds) && beforeOk) {
        overwrite(work_, tailPos, std::string(r.tail.size(), 'x'));
        return true;
    }
    return false;
}

bool Fragmenter::branchTail(const Row& r, int e, int codeAfter, bool beforeOk) {
    const int b = smiles::branchend(work_, r.branches, e);
    if (b <= 0 || !beforeOk) return false;
    const int tl = static_cast<int>(r.tail.size());
    // b is the closing ")", so the tail takes b + 1 to b + tl and the bonds are counted from the
    // place after it.
    const int bonds = smiles::attachcount(work_, b + tl + 1);
    if (!(codeAfter == 9 || codeAfter == bonds) || !textAt(work_, b + 1, r.tail)) return false;
    // The replacement is cut but not padded, so tail characters beyond a shorter one stay. A tail
    // of ")" without a replacement stays too, because the scans need balanced parentheses.
    if (r.tailHasRepl)
        overwrite(work_, b + 1, r.tailRepl.substr(0, std::min(r.tailRepl.size(), r.tail.size())));
    else if (r.tail != ")")
        overwrite(work_, b + 1, std::string(r.tail.size(), 'x'));
    return true;
}

void Fragmenter::runRow(const smilesfragrec& frag, bool pyridineRow) {
    const Row r = splitRow(frag);
    const int codeBefore = frag.codebefore;
    const int codeAfter = frag.codeafter;
    int start = 1;
    while (true) {
        // Tried before each search on the whole text, not on one ring. The count works on a copy,
        // which is kept only if the group found a slot; with its c and n gone, the next pass
        // cannot count them again.
        if (pyridineRow) {
            std::string copy = work_;
            const smiles::Aromatic a = smiles::aromaticcount(copy);
            if (a.n == 1 && a.c == 5) {
                const int g = a.s == 0 ? 38 : (a.s == 1 ? 39 : 40);
                if (countGroup(g)) work_ = std::move(copy);
            }
        }
        if (r.search.empty() || start > static_cast<int>(work_.size())) return;
        const std::size_t found = work_.find(r.search, static_cast<std::size_t>(start - 1));
        if (found == std::string::npos) return;
        const int p = static_cast<int>(found) + 1;
        const int e = p + static_cast<int>(r.search.size());
        // Moves one character past the start of the match, accepted or not, so overlapping matches
        // are tried and the loop ends even if a replacement contains the search text.
        start = p + 1;
        const bool beforeOk = before(codeBefore, p);

        bool accepted = false;
        int closing = 0;
        if (r.marker == Marker::branch) {
            // The tail routes overwrite the tail as they accept it; a match
            // that then finds no group slot gives its tail back.
            const bool slotFree = slotFor(frag.group) != 0;
            const std::string kept = slotFree ? std::string() : work_;
            // The ring route goes first, and the branch route runs only when it fails, so one
            // match overwrites at most one tail.
            accepted = ringTail(r, e, codeAfter, beforeOk) || branchTail(r, e, codeAfter, beforeOk);
            if (accepted && !slotFree) {
                tooManyGroups = true;
                work_ = kept;
                continue;
            }
        } else {
            int afterPos = e;
            bool tailOk = true;
            if (r.marker == Marker::closing) {
                // closing is already the place after the ")", where the tail must begin; when it
                // is 0, tailOk rejects the match whatever afterPos holds.
                closing = smiles::closeparen(work_, e);
                tailOk = closing > 0 && (r.tail.empty() || textAt(work_, closing, r.tail));
                afterPos = closing + static_cast<int>(r.tail.size());
            }
            const bool afterOk = codeAfter == 9 ||
                                 (codeAfter == 0 && (afterPos > static_cast<int>(work_.size()) || at(work_, afterPos) == ')')) ||
                                 codeAfter == smiles::attachcount(work_, afterPos);
            accepted = beforeOk && tailOk && afterOk;
        }
        if (!accepted) continue;
        if (!countGroup(frag.group)) continue;
        // Cut or padded to the searched length, so no matched character survives by chance and
        // none behind the match is touched.
        overwrite(work_, p, padded(r.headRepl, r.search.size()));
        if (r.marker == Marker::closing && !r.tail.empty())
            overwrite(work_, closing, padded(r.tailRepl, r.tail.size()));
    }
}

} // namespace

SmilesCode smilestocode(std::string_view input, std::span<const smilesfragrec> frags, GroupRow& row) {
    std::string digits(input);
    removefirst(digits, "[Na]");
    removefirst(digits, "[Li]");
    removefirst(digits, "[K]");
    // Copied after the removals and changed character for character, which keeps the two texts
    // aligned.
    std::string work = digits;
    for (char& c : work)
        if (isRingDigit(c)) c = '^';

    clearCodeSlots(row);

    Fragmenter f(std::move(work), std::move(digits), row);
    // Rows 1 to the declared count, never past the table handed in.
    const int declared = frags.empty() ? 0 : frags[0].group;
    // Element 0 is no row, so three elements allow at most rows 1 and 2; a negative count runs
    // none.
    const int rows = frags.empty() ? 0 : std::clamp(declared, 0, static_cast<int>(frags.size()) - 1);
    // The aromatic count belongs to the third row tried: row 8 of 10. A table with fewer than
    // three rows skips it.
    for (int i = rows; i >= 1; --i) f.runRow(frags[static_cast<std::size_t>(i)], i == rows - 2);

    // Selection sort of the used slots by group; slot 0 is the scratch slot.
    int used = 0;
    while (used < kCodeSlots && row.groups[static_cast<std::size_t>(used + 1)] != 0) ++used;
    for (int i = 1; i < used; ++i) {
        int m = i;
        for (int j = i + 1; j <= used; ++j)
            if (row.groups[static_cast<std::size_t>(j)] < row.groups[static_cast<std::size_t>(m)]) m = j;
        // Group and count move together through slot 0, which keeps the last pair swapped.
        if (m != i) {
            row.groups[0] = row.groups[static_cast<std::size_t>(i)];
            row.counts[0] = row.counts[static_cast<std::size_t>(i)];
            row.groups[static_cast<std::size_t>(i)] = row.groups[static_cast<std::size_t>(m)];
            row.counts[static_cast<std::size_t>(i)] = row.counts[static_cast<std::size_t>(m)];
            row.groups[static_cast<std::size_t>(m)] = row.groups[0];
            row.counts[static_cast<std::size_t>(m)] = row.counts[0];
        }
    }

    SmilesCode out;
    out.working = std::move(f.working());
    out.tooManyGroups = f.tooManyGroups;
    std::array<int, kCodeSlots> groups{};
    std::array<double, kCodeSlots> counts{};
    for (int s = 1; s <= kCodeSlots; ++s) {
        groups[static_cast<std::size_t>(s - 1)] = row.groups[static_cast<std::size_t>(s)];
        counts[static_cast<std::size_t>(s - 1)] = row.counts[static_cast<std::size_t>(s)];
    }
    BuiltCode built = buildcode(groups, counts);
    if (built.ok) {
        out.workcode = std::move(built.code);
    } else {
        // Only the code falls back to that of no groups; the row keeps the groups and counts
        // found.
        out.codeUnfit = true;
        out.workcode = std::string(18, '0') + std::string(3, '\0');
    }
    return out;
}

} // namespace tarven
