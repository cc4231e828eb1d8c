// The all-compound sums follow the project as it stands: after every kind of
// edit a user makes on the municipal example (a unit's values, a line or vent
// link laid, moved, broken or deleted, a diversion, a pasted range, Undo,
// the optimizer's compound values, a compound or a waste edited), Update and
// summary I give what summary I gives on a fresh load of the set saved after
// the edit. No edit has to remember to mark the sums stale.
#include "facilityrun.h"

#include "support/reportlines.h"

#include "analysis/optimizer.h"
#include "core/textutil.h"
#include "engine/driver.h"
#include "reports/summaries/reporthost.h"
#include "reports/summaries/systemsums.h"
#include "reports/summaries/treatment.h"
#include "session/projectcommands.h"
#include "sheet/links.h"
#include "sheet/unitranges.h"
#include "sheet/unittypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarven::testing {
namespace {

std::size_t slot(int i) { return static_cast<std::size_t>(i); }

// A session on the municipal example with its reports.
struct Municipal {
    FacilityRun run{"municipal"};
    reports::RecordingReportHost host{*run.s};
    reports::EngineSums sums{run.s->compoundsums};
    reports::ReportContext c{*run.s, host, sums};

    Session& s() { return *run.s; }
    Project& p() { return run.s->project; }

    // The main window's "Update".
    void update() {
        Engine e = s().engine();
        totalcalculate(e);
    }
    // Summary I's rows of the project compounds (name and figures).
    std::vector<std::string> summary1() {
        reports::treatmentsummary1(c);
        std::vector<std::string> rows;
        for (const std::string& line : shownlines(s().report)) {
            for (int i = 1; i <= lastCompound && p().compounds[slot(i)].number != 0; ++i) {
                const std::string name(trimright(p().compounds[slot(i)].name));
                if (!name.empty() && line.starts_with(name + " ")) {
                    rows.push_back(line);
                    break;
                }
            }
        }
        return rows;
    }
    // The link of the lateral to manhole 3 laid, Update and summary I: the
    // sums of a project with the link.
    void withlink() {
        ventlink(8, 3, 5000);
        update();
        summary1();
    }
    // What the optimization window works on, calculating as Update does.
    analysis::OptimizeContext optimizecontext() {
        Session& session = s();
        return analysis::OptimizeContext{session.project, session.calc, session.databases.unifac, session.platform,
                                         [this] { update(); }, session.databases.workfolder, nullptr, nullptr,
                                         nullptr};
    }
    // A vent link, unit 9, from unit `from` to unit `to` carrying `flow` cm3/s.
    void ventlink(int from, int to, float flow) {
        unitrec& l = p().units[9];
        l = p().unittemplates[sheet::unittype::ventLink];
        l.type = sheet::unittype::ventLink;
        l.name = "vent link";
        l.sheet = 1;
        l.startunit = static_cast<std::int16_t>(from);
        l.endunit = static_cast<std::int16_t>(to);
        l.cmr = flow;
        l.stat1 = 1;
        const unitrec& a = p().units[slot(from)];
        const unitrec& b = p().units[slot(to)];
        l.xstart = a.xstart;
        l.ystart = a.ystart;
        l.xend = b.xstart;
        l.yend = b.ystart;
        if (p().unitcount < 9) p().unitcount = 9;
    }
};

struct EditPath {
    const char* what;
    std::function<void(Municipal&)> edit;
    // Whether the project differs from the example afterwards (a deleted
    // link and Undo take it back).
    bool changes = true;
};

// Every kind of edit, each as the command a user gives it runs it, or (for
// the windows that hold their own texts) as the records it writes.
std::vector<EditPath> editpaths() {
    return {
        {"property sheet OK: manhole 1 at 35 C", [](Municipal& m) { m.p().units[1].temp = 35; }},
        {"a vent link laid", [](Municipal& m) { m.ventlink(8, 3, 5000); }},
        {"Units > Unit property edit: a vent link's flow from 5000 to 1000 cm3/s",
         [](Municipal& m) {
             m.withlink();
             m.p().units[9].cmr = 1000;
         }},
        // (Its gas joins the manhole's headspace and goes on down the line
        // with the air: led to manhole 2 instead of 3, it reaches the
        // clarifier alike; led to the air, it is emitted.)
        {"a vent link moved to end in the air",
         [](Municipal& m) {
             m.withlink();
             m.p().units[9].endunit = 9;
         }},
        {"a line broken: the lateral made an exit",
         [](Municipal& m) { m.p().units[8].endunit = 8; }},
        {"a line deleted",
         [](Municipal& m) {
             m.withlink();
             Engine e = m.s().engine();
             ASSERT_TRUE(sheet::deleteunit(e, 9).ok());
         },
         false},
        {"a diversion of a fifth of manhole 1 to manhole 3",
         [](Municipal& m) {
             unitrec& d = m.p().units[9];
             d = m.p().unittemplates[sheet::unittype::waterDiversion];
             d.type = sheet::unittype::waterDiversion;
             d.name = "diversion";
             d.sheet = 1;
             d.startunit = 1;
             d.endunit = 3;
             d.rsv4 = 0.2f;
             d.stat1 = 1;
             m.p().unitcount = 9;
         }},
        {"a range pasted: manhole 3 again after the outfall",
         [](Municipal& m) {
             const Bytes range = sheet::rangefile(m.p(), {3});
             const unitrec& lateral = m.p().units[8];
             ASSERT_TRUE(sheet::placerangefile(m.p(), range, 1, lateral.xstart, lateral.ystart, 8).ok());
         }},
        {"Undo of a laid vent link",
         [](Municipal& m) {
             ASSERT_TRUE(timesave(m.s()));
             m.withlink();
             // Nobody answers the boxes of the example's batch run: the
             // project counts as saved, so that Undo asks nothing.
             markunchanged(m.s());
             m.p().projectopen = 0;
             undo(m.s());
             ASSERT_EQ(m.p().units[9].type, 0) << "Undo took nothing back";
         },
         false},
        {"the optimizer's Evaluate with Henry's law constant 1000",
         [](Municipal& m) {
             analysis::Optimizer o{m.optimizecontext()};
             o.restore();
             o.form.text1[0] = "1000";
             o.form.check1[0] = true;
             o.evaluate();
         }},
        {"the optimizer's Optimize of the aeration basin's exit",
         [](Municipal& m) {
             analysis::Optimizer o{m.optimizecontext()};
             o.restore();
             o.form.text1[0] = "1000";
             o.form.check1[0] = true;
             o.form.text3[0] = "5";
             o.form.text2[0] = ".001";
             o.form.text6 = "2";
             o.optimize();
         }},
        {"a compound edited: toluene's Henry's law constant",
         [](Municipal& m) {
             for (int i = 1; i <= lastCompound; ++i)
                 if (trimright(m.p().compounds[slot(i)].name) == "toluene") m.p().compounds[slot(i)].hl *= 4;
         }},
        {"a waste edited: the lateral's waste twice as strong",
         [](Municipal& m) {
             wasterec& w = m.p().wastes[slot(m.p().units[8].waste)];
             for (float& c : w.conc) c *= 2;
         }},
    };
}

TEST(SumsFollow, SummaryOneAfterEveryEditEqualsAFreshLoadOfTheSavedSet) {
    for (const EditPath& path : editpaths()) {
        SCOPED_TRACE(path.what);
        Municipal m;
        ASSERT_EQ(m.run.status, 0) << m.run.file("auto.err");
        m.update();
        const std::vector<std::string> before = m.summary1();
        ASSERT_FALSE(before.empty());
        path.edit(m);
        if (::testing::Test::HasFatalFailure()) return;
        m.update();
        const std::vector<std::string> edited = m.summary1();
        const std::string saved = m.run.work + "edited.wwd";
        ASSERT_TRUE(saveproject(m.s(), saved));

        Municipal fresh;
        ASSERT_EQ(fresh.run.status, 0);
        fresh.p().loadname = saved;
        fresh.p().loadbyname = 1;
        fresh.run.headless.messages.answers = {platform::Answer::Ok};
        ASSERT_TRUE(cmdload(fresh.s()));
        fresh.update();
        EXPECT_EQ(edited, fresh.summary1());
        if (path.changes) EXPECT_NE(edited, before) << "the edit changed nothing summary I shows";
        else EXPECT_EQ(edited, before);
    }
}

// Calculating one compound after another leaves the records as the sums took
// them: the sums stay current, and a second summary calculates nothing.
TEST(SumsFollow, UpdatesOfAnyCompoundKeepTheSumsCurrent) {
    Municipal m;
    ASSERT_EQ(m.run.status, 0) << m.run.file("auto.err");
    m.update();
    m.summary1();
    const int count = m.host.compoundlistcount();
    ASSERT_TRUE(m.sums.current(m.p(), count));
    for (int i : {2, 1, count}) {
        Engine e = m.s().engine();
        calccompounds(e, i);
        EXPECT_TRUE(m.sums.current(m.p(), count)) << i;
    }
    m.update();
    EXPECT_TRUE(m.sums.current(m.p(), count));
    // Any record that changes makes them stale, and summary I calculates.
    m.p().units[1].temp = 35;
    EXPECT_FALSE(m.sums.current(m.p(), count));
    EXPECT_EQ(m.p().sumsvalid, 0);
}

} // namespace
} // namespace tarven::testing
