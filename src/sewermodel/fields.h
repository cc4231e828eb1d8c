// The fields of trnk.out's fixed-format lines and its free-format lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trnk {

// Aw: a text shorter than w is preceded by blanks, a longer one is cut to
// its first w characters.
std::string afield(std::string_view text, int w);
// Iw: the number right-aligned in w columns; w asterisks when it does not fit.
std::string ifield(std::int64_t v, int w);
// Fw.d: fixed point with d decimals (halves rounded away from zero),
// right-aligned in w columns, with a zero before the point when the field
// has room for it; w asterisks when the value does not fit or is not finite.
// A value that rounds to zero is written without a sign.
std::string ffield(double v, int w, int d);
// nX: n blanks.
inline std::string xfield(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// A free-format line: one blank, then the text as it stands.
inline std::string freeline(std::string_view text) { return " " + std::string(text); }

} // namespace trnk
