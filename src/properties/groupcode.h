// The UNIFAC group code of a compound: a 21-character text naming up to
// eleven groups and how often each occurs. Every character carries a small
// number as its code (0 to 255):
//
//   position 1          48 + n, the number of groups in use (0 to 11)
//   2k, 2k + 1 (k 1-6)  48 + count, 48 + group number of group k
//   14                  48 + group number of group 7
//   15 to 18            48 + group numbers of groups 8 to 11
//   19                  48 + count of group 7
//   20                  15 x count of group 8 + count of group 9 (no offset)
//   21                  15 x count of group 10 + count of group 11 (no offset)
//
// In a compound record positions 1-14 are code1, 15-18 code2 and 19-21 the
// first three characters of tail. The working copy ("workcode") is a plain
// std::string owned by whoever works on the code; these functions take it
// as an argument.
//
// The decoders fill one row of the group tables. The tables behind them hold
// groups 0 to kFragmentGroupMax (fragment records) or kGroupTableMax (group
// table), while a code can name groups up to 207: a decoded group outside the
// tables makes the code invalid, and an invalid code decodes like a missing
// one, to no groups, so that no reader can index a table with it.
#pragma once

#include "core/compoundrec.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarven {

inline constexpr std::size_t kGroupCodeLength = 21;
inline constexpr int kCodeSlots = 11;         // slots 1 to 11 of a row
inline constexpr int kGroupRowSlots = 16;     // slots 0 to 15 of a row
inline constexpr int kGroupRows = 36;         // rows 0 to 35 of compgroups/compcounts
inline constexpr int kFragmentGroupMax = 115; // fragment records 0 to 115 by group number
inline constexpr int kGroupTableMax = 120;    // group table 0 to 120 by group number
inline constexpr int kCodeGroupMax = 207;     // the largest group number a character can carry

// One row of compgroups/compcounts: slot s is group s of a code (1 to 11).
struct GroupRow {
    std::array<std::int16_t, kGroupRowSlots> groups{};
    std::array<std::int16_t, kGroupRowSlots> counts{};
    bool operator==(const GroupRow&) const = default;
};

// Clears slots 1 to 11 of a row (groups and counts); slot 0 and slots 12-15
// keep what they hold.
void clearCodeSlots(GroupRow& row);

struct CodeDecode {
    bool valid = true; // false: the code named a group outside the tables
    int groupCount = 0; // groups in use (n of position 1); 0 for an invalid code
};

// workcode := code1 & code2 & the first three characters of tail, exactly
// 21 characters (fields read at their widths). The record is not changed.
std::string codefromrecord(const compoundrec& rec);

// Splits workcode into the record: code1 := positions 1-14, code2 := 15-18
// (blank-padded when workcode is shorter), characters 1-3 of tail :=
// positions 19-21, replacing only as many as workcode has there. Characters
// 4-7 of tail and every other field stay.
void codetorecord(std::string_view workcode, compoundrec& rec);

// Decodes workcode into slots 1 to 11 of row (cleared first; slots 0 and
// 12-15 untouched). Slots 1-6 keep 0 where a character lies below "0"; groups
// 7 to 11 are read only when the code declares them; packed counts are split
// by truncation. maxGroup is the last group number of the tables the row
// will index.
CodeDecode codetogroups(std::string_view workcode, GroupRow& row, int maxGroup = kFragmentGroupMax);

// The UNIFAC engine's decoder for mixture components. A code that is empty
// after its trailing blanks becomes "00000000000000" (also for the caller);
// ten "0" are appended to the caller's code. Slots 1-6 are stored without a
// range test (a blank stores -16 as its count), slots a short code does not
// reach keep what the row held. groupCount is the component's number of
// groups.
CodeDecode parsecode(std::string& code, GroupRow& row, int maxGroup = kFragmentGroupMax);

// The decoder of the single-compound estimates: clears slots 1 to 11, then
// stores counts and groups of slots 1-6 only when above 0; slot 7's count is
// kept when its group is above 0 and its group when its count is above 0;
// groups 8-11 when above 0; packed counts without a test. An empty code
// becomes "00000000000000" (also for the caller).
CodeDecode parsecode2(std::string& code, GroupRow& row, int maxGroup = kFragmentGroupMax);

// The encoder of the group-code editor: groups[k] and counts[k] are slot
// k + 1 (a count as typed, whole numbers formed half to even when a character
// is made). n is one past the last slot whose count is above 0; slots below n
// are written whatever their count. Positions not written keep the starting
// text of eighteen "0" and three characters of code 0.
struct BuiltCode {
    std::string code;    // 21 characters when ok
    bool ok = false;
    int badSlot = 0;     // the first slot (1 to 11) whose value the format cannot hold
};
BuiltCode buildcode(const std::array<int, kCodeSlots>& groups, const std::array<double, kCodeSlots>& counts);

} // namespace tarven
