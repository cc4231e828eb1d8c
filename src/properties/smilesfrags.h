// The SMILES fragment table: text patterns, each standing for one UNIFAC group,
// read at start-up from SMILESRIP.TXT in the data folder and used by
// smilestocode. The rows are tried from the last to the first, so their order
// in the file is their priority (later rows first).
//
// SMILESRIP.TXT: text, lines ended by CR LF (a bare LF is accepted too),
// fields separated by one TAB.
//   line 1         field 1 = N, the number of fragment lines that follow (0 to 400)
//   lines 2..N+1   field 1 group number; field 2 ignored; field 3 the SMILES
//                  pattern (first 15 characters kept); field 4 the name, which
//                  smilestocode writes over an accepted match (first 12
//                  characters kept); field 5 code before; field 6 code after
//                  (each a number 0 to 255, rounded to a whole number)
// Lines after line N+1 are not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

inline constexpr int kMaxSmilesFrags = 400;
inline constexpr std::size_t kSmilesFragSmilesWidth = 15;
inline constexpr std::size_t kSmilesFragNameWidth = 12;

struct smilesfragrec {
    std::int16_t group = 0; // UNIFAC group; in element 0 of the table: the row count
    std::string smiles = std::string(kSmilesFragSmilesWidth, ' '); // pattern, blank-padded
    std::string name = std::string(kSmilesFragNameWidth, ' ');     // replacement, blank-padded
    std::uint8_t codebefore = 0;
    std::uint8_t codeafter = 0;

    bool operator==(const smilesfragrec&) const = default;
};

// The table as start-up holds it: element 0 carries the row count R in its
// group field, elements 1 to R are the rows. An empty table is one element.
using SmilesFragTable = std::vector<smilesfragrec>;

// Reads SMILESRIP.TXT from its whole text. On success replaces `table` and
// returns true. A count that is not a whole number from 0 to 400, fewer
// fragment lines than the count, a group that is not a whole number of the
// 16-bit range, or a code that is not a number from 0 to 255 returns false
// with a message naming the line, and leaves `table` as it was.
bool parsesmilesfrags(std::string_view text, SmilesFragTable& table, std::string& error);

// Reads the file at `path` (datafolder + "SMILESRIP.TXT"); a missing or
// unreadable file returns false with a message naming it.
bool readsmilesfrags(const std::string& path, SmilesFragTable& table, std::string& error);

inline constexpr const char* kSmilesFragFileName = "SMILESRIP.TXT";

} // namespace tarven
