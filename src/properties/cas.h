// CAS registry numbers in the 9-character cas field of a compound record.
// Numbers of up to 9 characters are stored as typed; longer ones are packed:
// byte 1 is 226 + the packed length L (byte 1 included), bytes 2 to L code
// the text item by item (digit pairs from the left of each dash-separated
// run, a single last digit, dashes), and blanks fill the field. casconvert is
// the one place that builds or reads the packed form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarven {

inline constexpr std::size_t kCasFieldWidth = 9;
inline constexpr unsigned char kCasDashCode = 227;
inline constexpr unsigned char kCasPackedBase = 226; // a first byte above it marks a packed field

// The stored form of a CAS text: the text trimmed at both ends when it has
// fewer than 10 characters, else its packed form. Nothing when the packed
// form does not fit the 9-character field (no standard CAS number is that
// long; long digit runs or many dashes are).
std::optional<std::string> packCas(std::string_view text);

// The CAS text of a field: a field of 3 characters or fewer gives the empty
// text; a field whose first byte is 226 or less comes back as it is (trailing
// blanks included; zero bytes read as blanks); a packed field is decoded up
// to its stated length but never past the end of the field.
std::string unpackCas(std::string_view field);

// Both directions with the argument convention of the compound windows:
// mode 0 trims `text` (stored back) and packs it into `packed`; any other mode
// blanks the zero bytes of `packed` (stored back) and unpacks it into `text`.
// Returns false only when packing a text whose packed form does not fit the
// field: `packed` is then left blank (no CAS number) rather than cut into a
// field that would read back as another number.
bool casconvert(int mode, std::string& text, std::string& packed);

} // namespace tarven
