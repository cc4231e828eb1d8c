// A file chosen in the file dialog, as the commands take it: a name that
// still holds a wildcard (the pattern of the dialog's name box, taken over
// unchanged) is no file, and counts as a cancel.
#pragma once

#include "platform/platform.h"

#include <optional>
#include <string>

namespace tarven::platform {

inline std::optional<std::string> choosefile(FileDialogs& files, const FileDialogRequest& request) {
    std::optional<std::string> chosen = files.choose(request);
    if (chosen && chosen->find('*') != std::string::npos) return std::nullopt;
    return chosen;
}

} // namespace tarven::platform
