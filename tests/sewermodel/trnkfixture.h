// Fixtures of the sewer-model tests: trnk.in texts from the fixtures folder,
// edits of them, small generated networks, and networks read from them.
#pragma once

#include "sewermodel/trnk.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace trnk::testing {

inline std::string fixture(std::string_view name) {
    std::string text = tarven::testing::readFile(std::string(TARVEN_TEST_SOURCE_DIR) + "/fixtures/" + std::string(name));
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

// The text with its one occurrence of `from` replaced.
inline std::string edit(std::string text, std::string_view from, std::string_view to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" in the fixture";
    if (at == std::string::npos) return text;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "\"" << from << "\" twice in the fixture";
    return text.replace(at, from.size(), to);
}

// The network read from a text (which must be valid).
inline std::unique_ptr<Network> readtext(std::string_view text) {
    auto net = std::make_unique<Network>();
    readnetwork(*net, text);
    return net;
}

// The steps up to and including the given one.
enum class Upto { Read, Mixing, Henry, Air, Equilibrium, Hydraulics, Drops, OpenTrench };
inline std::unique_ptr<Network> runupto(std::string_view text, Upto last) {
    auto net = readtext(text);
    if (last >= Upto::Mixing) {
        routeflows(*net);
        mixsourcefractions(*net);
        mixtemperatures(*net);
    }
    if (last >= Upto::Henry) henryconstants(*net);
    if (last >= Upto::Air) headspaceairflows(*net);
    if (last >= Upto::Equilibrium) equilibriumemissions(*net);
    if (last >= Upto::Hydraulics) pipehydraulics(*net);
    if (last >= Upto::Drops) dropstripping(*net);
    if (last >= Upto::OpenTrench) opentrenchemissions(*net);
    return net;
}

// The stop a callable throws: its kind and message ("" when it returns).
struct Stop {
    bool stopped = false;
    StopKind kind = StopKind::InputError;
    std::string message;
};
template <typename F>
Stop stopof(F&& f) {
    try {
        f();
    } catch (const TrnkStop& s) {
        return {true, s.kind(), s.what()};
    }
    return {};
}

// A chain of n nodes: node k leaves branch k into node k + 1, node n leaves
// the outlet branch n; one source (branch n + 1) enters node 1. Every node
// vented, no drops, Henry's law constant h for every branch.
inline std::string chain(int n, double sw = 3.0, double sourcefraction = 0.0, double h = 0.002) {
    std::string t;
    auto line = [&](const std::string& s) { t += s + "\n"; };
    line("branches");
    line(std::to_string(n + 1));
    line("nodes");
    line(std::to_string(n));
    line("outlet");
    line(std::to_string(n) + "," + std::to_string(n));
    line("vents");
    line(std::to_string(n) + ",4,0.0081");
    line("sealed");
    line("0");
    line("sealed nodes");
    line("wind");
    line("2");
    line("ambient");
    line("20,0.7");
    for (int i = 0; i < 10; ++i) line("henry " + std::to_string(i));
    line("4");
    line(std::to_string(h));
    line("diffusivities");
    line("1e-5,0.09");
    line("phase");
    line("switch");
    line(std::to_string(sw));
    line("phase record");
    if (sw != 1.0) line("1000,800000,30");
    for (int i = 0; i < 5; ++i) line("phase option " + std::to_string(i));
    if (sw != 1.0) {
        line("2");
        line("0.01");
    }
    for (int i = 0; i < 3; ++i) line("geometry " + std::to_string(i));
    line("0");
    line("kl option");
    line("1");
    for (int i = 0; i < 5; ++i) line("nodes " + std::to_string(i));
    for (int k = 1; k <= n; ++k) {
        int entering = k == 1 ? n + 1 : k - 1;
        line("2");
        line(std::to_string(entering) + ",1");
        line(std::to_string(k) + ",-1");
    }
    line("drops");
    line("drop count");
    line("0,1");
    line("sources");
    line("1");
    line("source records");
    line("source records");
    line(std::to_string(n + 1) + ",2,25,10," + std::to_string(sourcefraction));
    return t;
}

} // namespace trnk::testing
