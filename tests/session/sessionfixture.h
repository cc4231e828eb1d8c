// A session over the data files of the build, with the headless platform and
// main window, and its program and work folders in a scratch folder.
#pragma once

#include "core/projectfiles.h"
#include "platform/headless.h"
#include "session/session.h"
#include "support/projectfixture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace tarven::testing {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        s->databases.appfolder = d.folder("app");
        s->databases.workfolder = d.folder("work");
        s->databases.datafolder = TARVEN_BUILD_DATA_DIR;
        ASSERT_TRUE(s->databases.params.open(s->databases.datafolder));
        ASSERT_TRUE(s->databases.compounds.openFiles(s->databases.datafolder));
        s->loadunittypes();
    }

    HeadlessMainView& view() { return s->headlessview; }
    std::string work(const std::string& name) const { return d.path() + "work/" + name; }

    // Writes a sample set into the work folder; returns its .wwd path.
    std::string writeSet(const std::string& name, const Project& p, int compounds) {
        const std::string wwd = work(name + ".wwd");
        EXPECT_FALSE(writeprojectset(p, compounds, wwd));
        return wwd;
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : headless.messages.shown) out.push_back(m.text);
        return out;
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> s = std::make_unique<Session>(headless.platform());
    TempDir d;
};

// Every member of a set, by extension.
inline std::map<std::string, std::string> setBytes(const std::string& base) {
    std::map<std::string, std::string> out;
    for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"}) out[ext] = readFile(base + ext);
    return out;
}

} // namespace tarven::testing
