/*
 * Translates between the group code, the compound record fields that store it and one row of group
 * numbers and counts. The three decoders differ in how they treat characters below "0" and empty
 * codes, but each gathers its values in a scratch Raw and hands it to store, which tests the
 * groups before any decoded value enters the row. buildcode goes the other way and refuses a slot
 * whose value does not fit its character. Positions and slots count from 1, as in the format.
 */
#include "properties/groupcode.h"

#include "core/numtext.h"
#include "core/textutil.h"

namespace tarven {

namespace {

// The code of the character at position pos (from 1); 0 past the end.
int at(std::string_view code, int pos) {
    // A position of 0 would wrap to a huge index and so also give 0. The unsigned cast below keeps
    // codes above 127 from turning negative where char is signed.
    auto i = static_cast<std::size_t>(pos - 1);
    return i < code.size() ? static_cast<unsigned char>(code[i]) : 0;
}

// Decoded values of slots 1 to 11 before they enter the row; `written`
// marks the slots the decoder stores.
struct Raw {
    // Index 0 stays unused so that slot numbers index the arrays directly.
    std::array<int, kCodeSlots + 1> g{};
    std::array<int, kCodeSlots + 1> c{};
    std::array<bool, kCodeSlots + 1> written{};
};

// The quotient by 15 is the first count and the remainder the second: a character of code 33 gives
// 2 and 3. The `written` flags of these slots are left to the caller.
void unpackCounts(std::string_view code, Raw& r) {
    int v = at(code, 20);
    r.c[8] = v / 15;
    r.c[9] = v % 15;
    v = at(code, 21);
    r.c[10] = v / 15;
    r.c[11] = v % 15;
}

// Moves the decoded slots into the row. A group in use (slot up to n) that
// lies outside 0..maxGroup invalidates the whole code, which then leaves the
// row with no groups; such a group in a slot beyond n is dropped.
CodeDecode store(const Raw& r, int n, GroupRow& row, int maxGroup) {
    // All slots are tested before the first is stored, so a rejected code cannot leave a
    // half-filled row. A first character below "0" makes n negative; then no slot counts as in use
    // and nothing here can reject the code.
    for (int s = 1; s <= kCodeSlots; ++s) {
        if (r.written[s] && (r.g[s] < 0 || r.g[s] > maxGroup) && s <= n) {
            clearCodeSlots(row);
            return {false, 0};
        }
    }
    for (int s = 1; s <= kCodeSlots; ++s) {
        // An unwritten slot keeps the row's old content, which matters for parsecode because it
        // does not clear the row beforehand.
        if (!r.written[s]) continue;
        if (r.g[s] < 0 || r.g[s] > maxGroup) {
            row.groups[s] = row.counts[s] = 0;
        } else {
            row.groups[s] = static_cast<std::int16_t>(r.g[s]);
            row.counts[s] = static_cast<std::int16_t>(r.c[s]);
        }
    }
    return {true, n < 0 ? 0 : n};
}

} // namespace

void clearCodeSlots(GroupRow& row) {
    for (int s = 1; s <= kCodeSlots; ++s) row.groups[s] = row.counts[s] = 0;
}

std::string codefromrecord(const compoundrec& rec) {
    return fixedText(rec.code1, compoundfield::code1Width) + fixedText(rec.code2, compoundfield::code2Width) +
           fixedText(rec.tail, compoundfield::tailWidth).substr(0, 3);
}

void codetorecord(std::string_view workcode, compoundrec& rec) {
    // substr throws when it starts past the end, so a short workcode yields an empty part instead.
    auto part = [&](std::size_t from, std::size_t width) {
        return from < workcode.size() ? workcode.substr(from, width) : std::string_view{};
    };
    rec.code1 = fixedText(part(0, 14), compoundfield::code1Width);
    rec.code2 = fixedText(part(14, 4), compoundfield::code2Width);
    std::string tail = fixedText(rec.tail, compoundfield::tailWidth);
    std::string_view t = part(18, 3);
    // Only the characters present are replaced: a workcode of 20 characters changes two characters
    // of tail and leaves the third.
    tail.replace(0, t.size(), t);
    rec.tail = tail;
}

CodeDecode codetogroups(std::string_view workcode, GroupRow& row, int maxGroup) {
    clearCodeSlots(row);
    if (workcode.empty()) return {true, 0};
    const int n = at(workcode, 1) - 48;
    if (n > kCodeSlots) return {false, 0};
    Raw r;
    // Slots 1 to 6 are decoded whatever n says. "21132" gives n = 2, slot 1 with count 1 of group
    // 1 and slot 2 with count 3 of group 2; the positions past the end become 0.
    for (int k = 1; k <= 6; ++k) {
        int c = at(workcode, 2 * k) - 48;
        int g = at(workcode, 2 * k + 1) - 48;
        r.written[k] = true;
        r.g[k] = g >= 0 ? g : 0;
        r.c[k] = c >= 0 ? c : 0;
    }
    if (n > 6) {
        r.written[7] = true;
        // No clamp here: a code that declares seven groups but ends before position 14 gives group
        // -48, which store rejects because slot 7 is in use.
        r.g[7] = at(workcode, 14) - 48;
        r.c[7] = at(workcode, 19) - 48;
    }
    if (n > 7) {
        for (int k = 8; k <= 11; ++k) {
            r.written[k] = true;
            r.g[k] = at(workcode, k + 7) - 48;
        }
        unpackCounts(workcode, r);
    }
    return store(r, n, row, maxGroup);
}

CodeDecode parsecode(std::string& code, GroupRow& row, int maxGroup) {
    if (trimright(code).empty()) code = "00000000000000";
    const int n = at(code, 1) - 48;
    if (n > kCodeSlots) {
        clearCodeSlots(row);
        return {false, 0};
    }
    Raw r;
    for (int k = 1; k <= 6; ++k) {
        r.written[k] = true;
        r.c[k] = at(code, 2 * k) - 48;
        r.g[k] = at(code, 2 * k + 1) - 48;
    }
    // Appended only after slots 1 to 6 are read, so those still see where a short code ends. Ten
    // characters carry a code of 14 past position 21.
    code += "0000000000";
    if (n > 6) {
        r.written[7] = true;
        r.g[7] = at(code, 14) - 48;
        r.c[7] = at(code, 19) - 48;
    }
    if (n > 7) {
        for (int k = 8; k <= 11; ++k) {
            r.written[k] = true;
            r.g[k] = at(code, k + 7) - 48;
        }
        unpackCounts(code, r);
    }
    return store(r, n, row, maxGroup);
}

CodeDecode parsecode2(std::string& code, GroupRow& row, int maxGroup) {
    clearCodeSlots(row);
    if (trimright(code).empty()) code = "00000000000000";
    const int n = at(code, 1) - 48;
    if (n > kCodeSlots) return {false, 0};
    Raw r;
    for (int k = 1; k <= 6; ++k) {
        int c = at(code, 2 * k) - 48;
        int g = at(code, 2 * k + 1) - 48;
        r.written[k] = true;
        r.c[k] = c > 0 ? c : 0;
        r.g[k] = g > 0 ? g : 0;
    }
    if (n > 6) {
        int g = at(code, 14) - 48;
        int c = at(code, 19) - 48;
        r.written[7] = true;
        // Each value depends on the other, so group 9 with count 0 is stored as 0 and 0.
        r.c[7] = g > 0 ? c : 0;
        r.g[7] = c > 0 ? g : 0;
    }
    if (n > 7) {
        for (int k = 8; k <= 11; ++k) {
            int g = at(code, k + 7) - 48;
            r.written[k] = true;
            r.g[k] = g > 0 ? g : 0;
        }
        unpackCounts(code, r);
    }
    // Groups below 0 have been raised to 0 by now, so only a group above maxGroup in a used slot
    // can make the code invalid.
    return store(r, n, row, maxGroup);
}

BuiltCode buildcode(const std::array<int, kCodeSlots>& groups, const std::array<double, kCodeSlots>& counts) {
    std::string code(18, '0');
    // Positions 19 to 21 start at code 0 because the packed counts carry no offset: code 0 unpacks
    // to two counts of 0.
    code.append(3, '\0');
    int n = 0;
    // A gap counts as in use: counts 1, 0, 2 give n = 3.
    for (int k = 0; k < kCodeSlots; ++k)
        if (counts[k] > 0) n = k + 1;
    code[0] = static_cast<char>(48 + n);

    auto put = [&](int pos, int value) { code[pos - 1] = static_cast<char>(static_cast<unsigned char>(value)); };
    auto fail = [](int slot) { return BuiltCode{{}, false, slot}; };

    for (int i = 1; i <= n; ++i) {
        const int g = groups[i - 1];
        if (g < 0 || g > kCodeGroupMax) return fail(i);
        if (i <= 7) {
            const double rc = roundhalfeven(counts[i - 1]);
            // Written as a negated test so that a NaN count fails as well. The limits are what one
            // character can hold once 48 is added.
            if (!(rc >= -48 && rc <= 255 - 48)) return fail(i);
            const int c = static_cast<int>(rc);
            if (i <= 6) {
                put(2 * i + 1, 48 + g);
                put(2 * i, 48 + c);
            } else {
                put(14, 48 + g);
                put(19, 48 + c);
            }
        } else {
            // Slots 8 to 11 put only their group here; their counts follow in pairs below.
            put(i + 7, 48 + g);
        }
    }
    if (n > 7) {
        // Two counts share one character in base 15: it must read back as
        // the same two whole counts.
        for (int first : {8, 10}) {
            const double a = counts[first - 1], b = counts[first];
            const double sum = roundhalfeven(15.0 * a + b);
            const double ra = roundhalfeven(a), rb = roundhalfeven(b);
            // The second count is a remainder of 15, so 14 is its limit: 2 and 15 would make 45
            // and read back as 3 and 0.
            if (!(rb >= 0 && rb <= 14)) return fail(first + 1);
            if (!(ra >= 0 && sum >= 0 && sum <= 255)) return fail(first);
            const int v = static_cast<int>(sum);
            // Catches fractions that shift the sum: 2.5 and 0 give 37.5, rounded to 38, which
            // reads back as 2 and 8 instead of 2 and 0.
            if (v / 15 != static_cast<int>(ra) || v % 15 != static_cast<int>(rb)) return fail(first);
            put(first == 8 ? 20 : 21, v);
        }
    }
    return {code, true, 0};
}

} // namespace tarven
