// A session over a parameter database the walk-through cases write: records
// 1 to 40 are parameters whose default is their own number (record 1 the
// name, default 0), every unit type 1 to 49 lists records 1 to 19 under the
// caption "type <t> caption", and records 399 and 400 list the general
// settings. The walk-through's hooks record what they were asked.
#pragma once

#include "guidance/walkthrough.h"
#include "support/tempdir.h"

#include "core/paramdb.h"
#include "platform/headless.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarven::testing {

inline std::string positions(int from, int to) {
    std::string s;
    for (int r = from; r <= to; ++r) s += std::string(3 - std::to_string(r).size(), ' ') + std::to_string(r);
    return s;
}

inline std::string typecaption(int t) { return "type " + std::to_string(t) + " caption"; }

class WalkSession : public ::testing::Test {
protected:
    void SetUp() override {
        session.databases.datafolder = dir.path();
        session.databases.workfolder = dir.folder("work");
        ParamDatabase& db = session.databases.params;
        ASSERT_TRUE(db.open(dir.path()));
        auto rec = [](const std::string& caption, const std::string& list, float def) {
            paramrec r;
            r.caption = caption;
            r.text1 = list;
            r.defaultvalue = def;
            return r;
        };
        db.write(1, rec("unit name", "", 0));
        for (int r = 2; r <= 40; ++r) db.write(r, rec("parameter " + std::to_string(r), "", float(r)));
        db.write(399, rec("general list 2", positions(2, 21), 0));
        db.write(400, rec("general list 1", positions(2, 21), 0));
        for (int t = 1; t <= 49; ++t) db.write(400 + t, rec(typecaption(t), positions(1, 19), 0));
        session.loadunittypes();
        headlessview().available = {SubWindow::CompoundSelection, SubWindow::WalkThrough};
    }

    HeadlessMainView& headlessview() { return session.headlessview; }
    unitrec& unit(int k) { return session.project.units[static_cast<std::size_t>(k)]; }

    // The hooks, recording.
    guidance::WalkThrough::Hooks recording() {
        guidance::WalkThrough::Hooks h;
        h.showsheet = [this](unitinput::SheetRequest& s) {
            sheets.push_back(s);
            return true;
        };
        h.showunitwindow = [this](unitinput::UnitEditor e, int u) {
            unitwindows.emplace_back(e, u);
            return true;
        };
        h.showmain = [this] { ++mainshown; };
        h.close = [this] { ++closed; };
        return h;
    }

    TempDir dir;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    std::vector<unitinput::SheetRequest> sheets;
    std::vector<std::pair<unitinput::UnitEditor, int>> unitwindows;
    int mainshown = 0, closed = 0;
};

} // namespace tarven::testing
