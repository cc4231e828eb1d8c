// The system keeps its texts in the single-byte Windows-1252 code page, as
// they stand in the record files. Windows convert them to and from UTF-8 at
// the edge of the user interface, and nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace tarven {

std::string cp1252ToUtf8(std::string_view text);
// Characters that the code page cannot hold become "?".
std::string utf8ToCp1252(std::string_view text);

} // namespace tarven
