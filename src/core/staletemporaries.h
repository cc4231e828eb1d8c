// The temporaries of whole-file writes (writeFileAtomically: the file's name,
// ".~" and a token of uniquefiletoken) that runs killed before their rename
// left. A run holds its temporary (an advisory lock on it) from its creation
// until it has been renamed into place, so a temporary that no run holds is a
// leftover, and the next write of the file removes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarven {

// Whether `entry`, a name in a folder, is a temporary of a whole-file write
// of the file named `name`.
bool istemporaryof(std::string_view entry, std::string_view name);

// Removes from `folder` (empty, or ending in "/") the temporaries that no
// live run holds, of the files whose names `owns` accepts.
void removestaletemporaries(const std::string& folder, const std::function<bool(std::string_view name)>& owns);

} // namespace tarven
