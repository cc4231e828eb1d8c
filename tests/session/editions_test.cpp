// The constants of the build and the states of the main window's menu items
// that follow from them.
#include "session/session.h"

#include "platform/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tarven {
namespace {

// A run starts with the constants the build was configured with (the
// options TARVEN_MAINTENANCE and TARVEN_EDITION, which CMake hands to this
// test program as well).
TEST(BuildConstants, ARunHasTheConstantsTheBuildWasConfiguredWith) {
    platform::HeadlessPlatform headless;
    const Session session(headless.platform());
    EXPECT_EQ(session.build.maintflag, TARVEN_CONFIGURED_MAINTFLAG);
    EXPECT_EQ(session.build.edition, TARVEN_CONFIGURED_EDITION);
    EXPECT_EQ(BuildConstants{}.maintflag, TARVEN_CONFIGURED_MAINTFLAG);
    EXPECT_EQ(BuildConstants{}.edition, TARVEN_CONFIGURED_EDITION);
}

// Each item's state in the builds: the standard edition 3 (D), 3 with
// maintenance (M), editions 1 and 5 (E1, E5), and maintenance with editions 1,
// 5 and 4 (M1, M5, M4). A letter per build: v visible and enabled, d visible
// and disabled, h hidden, x hidden and disabled.
TEST(MenuStates, FollowTheBuildConstants) {
    const BuildConstants builds[] = {{0, 3}, {1, 3}, {0, 1}, {0, 5}, {1, 1}, {1, 5}, {1, 4}};
    const char* names[] = {"D", "M", "E1", "E5", "M1", "M5", "M4"};
    struct Row {
        const char* item;
        const char* states; // D M E1 E5 M1 M5 M4
    } rows[] = {
        // Offered in maintenance.
        {"cmdyyy", "hvhhvvv"},
        {"cmdwastereport", "hvhhvvv"},
        {"cmdgenproperties", "hvhhvvv"},
        {"cmdthreementhods", "hvhhvvv"},
        {"cmdallHldatabase", "xvxxvvv"},
        {"cmduniface", "xvxxvvv"},
        {"cmdtankdisp", "dvddvvv"},
        // In maintenance or edition 1.
        {"cmdwalk", "hvvhvvv"},
        {"cmddetailedfr", "hvvhvvv"},
        {"cmdcompoundstructures", "hvvhvvv"},
        // In maintenance or edition 5.
        {"cmdoptimize", "hvhvvvv"},
        // In edition 1, and in maintenance for editions other than 3 and 4.
        {"cmdprocessmoskettab", "hhvhvvh"},
        // In no build.
        {"cmdupdatedatabase", "hhhhhhh"},
        {"cmdshowmap", "xxxxxxx"},
        {"cmddispinput", "xxxxxxx"},
        {"cmddiffusion", "hhhhhhh"},
        {"cmdevaporation", "ddddddd"},
        {"cmdproctank", "ddddddd"},
        {"cmdemisspotential", "ddddddd"},
        {"cmdstorage", "ddddddd"},
    };
    for (std::size_t b = 0; b < std::size(builds); ++b) {
        SCOPED_TRACE(names[b]);
        const auto states = menustates(builds[b]);
        ASSERT_EQ(states.size(), std::size(rows));
        for (const Row& row : rows) {
            const MenuItemState* found = nullptr;
            for (const MenuItemState& m : states)
                if (std::string_view(m.name) == row.item) found = &m;
            ASSERT_TRUE(found) << row.item;
            const char want = row.states[b];
            EXPECT_EQ(found->visible, want == 'v' || want == 'd') << row.item;
            EXPECT_EQ(found->enabled, want == 'v' || want == 'h') << row.item;
        }
    }
    // The standard build's states are the edition-3 table, item for item.
    const auto standard = menustates(BuildConstants{0, 3});
    const auto table = edition3menus();
    ASSERT_EQ(table.size(), standard.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(std::string_view(table[i].name), standard[i].name);
        EXPECT_EQ(std::string_view(table[i].caption), standard[i].caption);
        EXPECT_EQ(table[i].visible, standard[i].visible) << table[i].name;
        EXPECT_EQ(table[i].enabled, standard[i].enabled) << table[i].name;
    }
}

} // namespace
} // namespace tarven
