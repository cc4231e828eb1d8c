// The notice that another project took the place of the one open: each
// window listening is told once, for as long as its handle lives, and a
// handle may outlive the session (a window deleted after it).
#include "session/session.h"

#include "platform/headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace tarven {
namespace {

TEST(ProjectReplaced, EachListenerIsToldWhileItsHandleLives) {
    platform::HeadlessPlatform headless;
    auto s = std::make_unique<Session>(headless.platform());
    std::vector<int> told;
    std::optional<ProjectReplaced::Handle> second;
    ProjectReplaced::Handle first = s->projectreplaced.listen([&] {
        told.push_back(1);
        second.reset(); // a listener that ends another's listening
    });
    second = s->projectreplaced.listen([&] { told.push_back(2); });
    ProjectReplaced::Handle third = s->projectreplaced.listen([&] { told.push_back(3); });
    s->projectreplaced.notify();
    EXPECT_EQ(told, (std::vector<int>{1, 3}));
    {
        ProjectReplaced::Handle gone = std::move(third);
    }
    told.clear();
    s->projectreplaced.notify();
    EXPECT_EQ(told, (std::vector<int>{1}));
    // The session goes first: the handle lets go of nothing.
    s.reset();
}

} // namespace
} // namespace tarven
