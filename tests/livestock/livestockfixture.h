// A calculation world with a parameter database of its own in a scratch
// folder, and the nitrogen work over it.
#pragma once

#include "engine/enginefixture.h"
#include "livestock/datarecords.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarven::testing {

struct Farm {
    TempDir dir;
    std::unique_ptr<EngineWorld> w = makeWorld();
    NitrogenWork work{w->project, w->calc, w->databases.params, w->report};

    Farm() {
        std::string error;
        EXPECT_TRUE(w->databases.params.open(dir.path(), &error)) << error;
    }
    // Data record n: caption, three values and the second text.
    void record(long n, const std::string& caption, float low, float def = 0, float high = 0,
                const std::string& numbers = "", const std::string& text1 = "") {
        paramrec r;
        r.caption = caption;
        r.low = low;
        r.defaultvalue = def;
        r.high = high;
        r.text1 = text1;
        r.text2 = numbers;
        std::string error;
        EXPECT_TRUE(w->databases.params.write(n, r, &error)) << error;
    }
    NitrogenState& state() { return w->calc.nitrogenstate; }
    double& parm(int k) { return w->calc.parmlist[static_cast<std::size_t>(k)]; }
    float& site(int waste, int compound) {
        return w->project.wastes[static_cast<std::size_t>(waste)].conc[static_cast<std::size_t>(compound)];
    }
    void details() { w->report.printdetails = 1; }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (long i = 1; i <= w->report.reportcount; ++i) out.push_back(w->report.line(i));
        return out;
    }
    bool hasline(const std::string& text) const {
        for (const std::string& l : lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// The six numbers of a second text, each right-aligned in 10 characters.
inline std::string columns(std::initializer_list<double> v) {
    std::string s;
    for (double x : v) {
        std::string f = std::to_string(x);
        f.erase(f.find_last_not_of('0') + 1);
        if (f.back() == '.') f.pop_back();
        s += std::string(10 - f.size(), ' ') + f;
    }
    return s;
}

} // namespace tarven::testing
