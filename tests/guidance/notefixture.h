// Note files for the help-note cases.
#pragma once

#include "guidance/notefile.h"

#include <string>
#include <vector>

namespace tarven::testing {

// A .note file's content: the pages, each followed by the separator, then
// the codes, then CR LF.
inline std::string noteFile(const std::vector<std::string>& pages, const std::vector<std::string>& codes) {
    std::string s;
    for (const auto& p : pages) s += p + std::string(guidance::pageSeparator);
    for (const auto& c : codes) s += c;
    return s + "\r\n";
}

// n codes of "{{}}".
inline std::vector<std::string> noCodes(int n) { return std::vector<std::string>(static_cast<std::size_t>(n), "{{}}"); }

// The three-page note: codes "{{}}", "{{528}}" and 18 more "{{}}".
inline std::string threePageNote() {
    std::vector<std::string> codes{"{{}}", "{{528}}"};
    for (const auto& c : noCodes(18)) codes.push_back(c);
    return noteFile({"<p>The first page of the note.</p>", "<p>The second page, with\r\nits help.</p>",
                     "<p>The third and last page.</p>"},
                    codes);
}

} // namespace tarven::testing
