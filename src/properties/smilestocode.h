// SMILES strings to UNIFAC groups by table-driven pattern substitution (not a
// chemical parser). Every accepted match of a fragment row is overwritten in a
// working copy of the string, so that no atom is counted twice; whatever no
// row consumed is left standing in the working text for the user to see.
//
// Working text: the input with the first "[Na]", "[Li]" and "[K]" removed (in
// that order) and every ring digit 1 to 9 replaced by "^". All later
// replacements keep its length, so a position names the same character of the
// input with its digits (the "digit copy"), which the ring-partner search reads.
//
// Pattern markers (exact characters, case matters):
//   "-)"  head "-)" tail: the tail must stand right after the ")" that closes
//         the branch in which the head ends.
//   "-"   head "-" tail: the tail must stand right after the first branch that
//         opens right after the head, or, across a ring closure, right before
//         the partner of a ring digit right after the head.
//   "2"   as "-", after the second branch.
// Code before: 9 any; 0 the head begins the text; 1 the head follows a
// character other than "=". Any other value is never accepted.
// Code after: 9 any; otherwise the number of bonds leaving the atom where the
// match (or its tail) ends; for a pattern without a marker 0 also accepts the
// end of the text or a following ")".
#pragma once

#include "properties/groupcode.h"
#include "properties/smilesfrags.h"

#include <span>
#include <string>
#include <string_view>

namespace tarven {

struct SmilesCode {
    std::string working;  // the final working text ("^" for ring digits, "x" for consumed atoms)
    std::string workcode; // the 21-character group code built from the slots
    // A match whose group found no free slot (more than eleven distinct
    // groups) was not accepted; its atoms stay in the working text.
    bool tooManyGroups = false;
    // The counts do not fit the code (above 207 in slots 1-7, above 14 in
    // slots 8-11): workcode is then the code of no groups.
    bool codeUnfit = false;
};

// Fills slots 1 to 11 of `row` (cleared first; slot 0 serves as scratch,
// slots 12-15 are not touched) with the groups found, sorted by ascending
// group number, and returns the working text and the code. `frags` is the
// table as read (element 0 holds the row count; rows 1 to count are used).
// The input is not changed. Empty input gives an empty working text and the
// code of no groups: eighteen "0" and three characters of code 0.
SmilesCode smilestocode(std::string_view smiles, std::span<const smilesfragrec> frags, GroupRow& row);

// The scans it is built from, for tests and callers that need them. Positions count from 1;
// a position beyond the text reads as no character.
namespace smiles {
struct Aromatic {
    int n = 0; // aromatic "n"
    int c = 0; // aromatic "c"
    int s = 0; // runs of aliphatic atoms (substituents)
};
// Counts and replaces every "c" and "n" of `text` by "x".
Aromatic aromaticcount(std::string& text);
// Position right after the ")" closing the branch the text at k is in; 0 when none.
int closeparen(std::string_view text, int k);
// Position of the ")" closing the m-th branch that opens at k; 0 when none.
int branchend(std::string_view text, int m, int k);
// Bonds leaving the atom that ends just before k.
int attachcount(std::string_view text, int k);
} // namespace smiles

} // namespace tarven
