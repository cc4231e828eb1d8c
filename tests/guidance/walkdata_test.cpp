// The shipped data that the ready-made trains rely on: a type record with a
// parameter list for every type they use, and the compounds the by-product
// waste reads from the shipped compound database.
#include "guidance/walkthrough.h"

#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/textutil.h"
#include "core/wastegrid.h"
#include "platform/headless.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tarven;
using namespace tarven::guidance;

// Gathers the distinct types from the templates first, then looks up each type's record once, so a
// type shared by several trains is checked a single time.
TEST(WalkData, EveryTypeOfTheTemplatesHasItsParameterList) {
    ParamDatabase db;
    ASSERT_TRUE(db.open(TARVEN_BUILD_DATA_DIR));
    std::set<int> types;
    // A template packs its types in fields three characters wide: " 21 22 16" gives 21, 22 and 16.
    for (const TrainTemplate& t : traintemplates())
        for (std::size_t at = 0; at < t.types.size(); at += 3)
            types.insert(static_cast<int>(leadingnumber(t.types.substr(at, 3))));
    EXPECT_EQ(types, (std::set<int>{3, 5, 7, 14, 16, 18, 19, 21, 22, 25, 26, 27, 28, 30, 31, 32, 34, 35, 36, 43, 44, 45}));
    for (int t : types) {
        SCOPED_TRACE(t);
        // The record of a type is 400 plus its number, so type 21 is read from record 421.
        const paramrec r = db.record(400 + t);
        EXPECT_FALSE(trimright(r.caption.str()).empty());
        if (t == 16) continue; // a vent link takes no defaults
        const std::string list = r.text1.str();
        int named = 0;
        // Position 1 is not checked. A position giving zero or less is a gap and is skipped, so
        // the count below is what fails a list of nothing but gaps.
        for (int j = 2; j <= 19; ++j) {
            const int k = listposition(list, j);
            if (k <= 0) continue;
            ++named;
            EXPECT_FALSE(trimright(db.record(k).caption.str()).empty()) << "position " << j;
        }
        EXPECT_GT(named, 0);
    }
}

TEST(WalkData, ByproductWasteOnTheShippedDatabaseNamesItsBlankRecords) {
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    session.databases.datafolder = TARVEN_BUILD_DATA_DIR;
    ASSERT_TRUE(session.databases.params.open(TARVEN_BUILD_DATA_DIR));
    ASSERT_TRUE(session.databases.compounds.openFiles(TARVEN_BUILD_DATA_DIR));
    // The type captions come from the parameter records, so that database has to be open by now.
    session.loadunittypes();
    refreshgrid(session.headlessview.wastegrid, {});
    WalkThrough walk(session);
    walk.load();
    // Queued ahead of the calls, because a headless run has nobody to answer a question.
    headless.messages.answers = {platform::Answer::Yes};
    walk.autoconfigure();
    walk.templateclick(byproductTemplate);

    // Record 500 (40 ppm) comes before record 499 (30 ppm).
    ASSERT_EQ(session.headlessview.compoundlist.count(), 2);
    EXPECT_EQ(std::string(trimright(session.project.compounds[1].name)), "diethyl sulfide");
    EXPECT_EQ(std::string(trimright(session.project.compounds[2].name)), "dimethyl sulfide");
    // Concentrations share the compounds' index, counted from 1: 40 belongs to diethyl sulfide, 30
    // to dimethyl sulfide.
    EXPECT_FLOAT_EQ(session.project.wastes[6].conc[1], 40);
    EXPECT_FLOAT_EQ(session.project.wastes[6].conc[2], 30);
    const std::string said = headless.messages.shown.back().text;
    EXPECT_NE(said.find("634"), std::string::npos);
    EXPECT_NE(said.find("637"), std::string::npos);
}
