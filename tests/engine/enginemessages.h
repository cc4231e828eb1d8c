// What the engine's test world showed of its calculation.
#pragma once

#include "enginefixture.h"

#include <gtest/gtest.h>

#include <string>

namespace tarven::testing {

// The calculation showed one message, and it begins with `start`.
inline void expectonemessage(const EngineWorld& w, const std::string& start) {
    const auto& shown = w.headless.messages.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.rfind(start, 0), 0u) << shown[0].text;
}

} // namespace tarven::testing
