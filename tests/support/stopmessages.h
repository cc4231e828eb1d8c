// The message boxes of a headless run that said a calculation stopped.
#pragma once

#include "platform/headless.h"

#include <string>
#include <vector>

namespace tarven::testing {

// The texts of the boxes shown that name the unit a calculation stopped at.
inline std::vector<std::string> stopmessages(const platform::ScriptedMessageBoxes& messages) {
    std::vector<std::string> out;
    for (const platform::MessageRequest& m : messages.shown)
        if (m.text.find("stopped at unit") != std::string::npos) out.push_back(m.text);
    return out;
}

} // namespace tarven::testing
