// The shipped collect.cwp names a captioned record at every position that
// the condenser and packed air system windows show a label for.
#include "recordsfixture.h"

#include "core/paramdb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven {
namespace {

using UnitWindowRecords = testing::ParamRecords;

TEST_F(UnitWindowRecords, EveryShownPositionNamesACaptionedRecord) {
    struct Case {
        int type;
        std::vector<int> positions;
    };
    const std::vector<int> packed = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19};
    const Case cases[] = {{18, {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}}, {17, packed}, {37, packed}};
    for (const Case& c : cases) {
        const std::string list(db.record(400 + c.type).text1);
        for (int i : c.positions) {
            const int n = listposition(list, i);
            SCOPED_TRACE("type " + std::to_string(c.type) + " position " + std::to_string(i));
            ASSERT_GT(n, 0);
            const std::string caption(db.record(n).caption.trimmed());
            EXPECT_FALSE(caption.empty());
            EXPECT_NE(caption, "new data");
        }
    }
}

} // namespace
} // namespace tarven
