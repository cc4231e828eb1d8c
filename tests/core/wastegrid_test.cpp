// The waste grid's layout over the wastes: what a waste looks like in its
// column, what the read-back stores, and the spare waste numbers.
#include "core/wastegrid.h"

#include "support/projectfixture.h"
#include "support/temperaturefields.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tarven {
namespace {

using platform::TableGrid;

std::vector<std::string> names(int n) {
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k) out.push_back("compound " + std::to_string(k));
    return out;
}

TEST(WasteGrid, ARebuildLaysOutHeadersLabelsAndTheFirstHundredCompounds) {
    TableGrid g;
    g.setRows(3);
    g.setCols(3);
    g.setText(2, 2, "old");
    refreshgrid(g, names(101));
    EXPECT_EQ(g.rows(), 112);
    EXPECT_EQ(g.cols(), 101);
    EXPECT_EQ(g.row(), 0);
    EXPECT_EQ(g.text(2, 2), "");
    EXPECT_EQ(g.text(0, 0), "All compound concentrations in ppm");
    EXPECT_EQ(g.text(0, 1), "waste  1");
    EXPECT_EQ(g.text(0, 100), "waste  100");
    EXPECT_EQ(g.text(9, 0), "drop (cm)   ");
    EXPECT_EQ(g.text(10, 0), "radius (cm)");
    EXPECT_EQ(g.text(11, 0), "compound 1");
    EXPECT_EQ(g.text(110, 0), "compound 100");
    EXPECT_EQ(g.text(111, 0), "");
    EXPECT_EQ(g.alignment(110, 0), platform::CellAlign::Left);
    EXPECT_EQ(g.colWidth(0), 3400);
    EXPECT_EQ(g.colWidth(57), 1000);

    const auto items = wastelistitems(g);
    ASSERT_EQ(items.size(), 100u);
    EXPECT_EQ(items[0], "waste  1 ");
}

TEST(WasteGrid, AWasteIsShownAsItsFieldsAndNumberTexts) {
    auto p = std::make_unique<Project>();
    wasterec& w = p->wastes[5];
    w.name = "stream";
    w.temp = 0;
    w.flow = 0;
    w.solids = 0.5f;
    w.oil = -2.5f;
    w.code = "GAS 0.3";
    w.conc[1] = 1234567.0f;
    w.conc[100] = 1e-6f;
    TableGrid g;
    refreshgrid(g, {});
    showwaste(*p, g, 5);
    EXPECT_EQ(g.text(1, 5), "stream              "); // all 20 characters
    EXPECT_EQ(g.text(2, 5), " .5");
    EXPECT_EQ(g.text(3, 5), "-2.5");
    EXPECT_EQ(g.text(6, 5), " 0"); // a temperature shows also when zero ...
    EXPECT_EQ(g.text(7, 5), "");   // ... a zero flow does not
    EXPECT_EQ(g.text(8, 5), "GAS 0.3   ");
    EXPECT_EQ(g.text(11, 5), " 1234567");
    EXPECT_EQ(g.text(110, 5), " 1E-06");
    EXPECT_EQ(g.row(), 110);
    EXPECT_EQ(g.col(), 5);

    // Outside wastes 1 to 100 nothing is written.
    TableGrid other;
    refreshgrid(other, {});
    showwaste(*p, other, 0);
    showwaste(*p, other, 101);
    for (int r = 1; r <= 110; ++r) EXPECT_EQ(other.text(r, 1), "") << r;
}

// The read-back takes each number cell whole, judged as the waste record
// would hold it: a number followed by more, a value beyond single
// precision or the field's range, or one too small for single precision is
// named by its waste and row caption (a number single precision cannot
// hold as typed); the cells that are numbers are stored
// as read, and the fields the grid lacks are kept.
TEST(WasteGrid, TheReadBackTakesWholeNumbersAndKeepsTheFieldsTheGridLacks) {
    auto p = std::make_unique<Project>();
    p->wastes[2] = testing::sampleWaste(2);
    TableGrid g;
    // Four compounds listed: a compound's row is named by the name the grid
    // shows beside it, a row of none by its number.
    const std::vector<std::string> listed = {"benzene", "toluene", "phenol", "2-butanone"};
    refreshgrid(g, listed);
    showwaste(*p, g, 2);
    EXPECT_EQ(wastecolumnproblems(g, 2), std::vector<std::string>{});
    g.setText(1, 2, "a name longer than twenty characters");
    g.setText(7, 2, "12abc");
    g.setText(2, 2, "");
    g.setText(3, 2, ".");
    g.setText(4, 2, "1e");
    g.setText(6, 2, "  3.5e1 ");
    g.setText(8, 2, "DIVERT");
    g.setText(9, 2, "1e-400");
    g.setText(10, 2, "1e-320");
    g.setText(13, 2, "1e6");
    g.setText(14, 2, "1000000.1");
    g.setText(15, 2, "1e999");
    EXPECT_EQ(wastecolumnproblems(g, 2),
              (std::vector<std::string>{
                  "waste 2: field dis.sol(ppm) text \"1e\" is not a number",
                  "waste 2: field flow (l/s) text \"12abc\" is not a number",
                  "waste 2: field drop (cm) text \"1e-400\" is too small for single precision, which holds it as 0",
                  "waste 2: field radius (cm) text \"1e-320\" is too small for single precision, which holds it as 0",
                  "waste 2: field 2-butanone value 1000000.1 is above 1000000 ppm (all of the water)",
                  "waste 2: field compound row 5 text \"1e999\" is not a finite number",
              }));
    readwastecolumn(*p, g, 2);
    const wasterec& w = p->wastes[2];
    EXPECT_EQ(w.name.str(), "a name longer than t");
    EXPECT_EQ(w.solids, 0.0f);
    EXPECT_EQ(w.oil, 0.0f);
    EXPECT_EQ(w.temp, 35.0f);
    EXPECT_EQ(w.code.str(), "DIVERT    ");
    EXPECT_EQ(w.conc[3], 1e6f);
    EXPECT_EQ(w.conc[6], testing::sampleWaste(2).conc[6]);
    EXPECT_EQ(w.dropfraction, 0.125f);
    EXPECT_EQ(w.spare, -9.5f);
}

// A waste's temperature typed into the grid is a water temperature, as every
// other path holds it (1e30 C was taken): each neighbour of the table is
// taken or refused naming the waste, the row and the text.
TEST(WasteGrid, ATemperatureTypedIsAWaterTemperature) {
    using testing::TemperatureText;
    for (const testing::TemperatureField& f : testing::temperatureFields) {
        if (f.owner != testing::TemperatureOwner::Waste) continue;
        for (const TemperatureText& t : testing::temperaturetexts(f)) {
            SCOPED_TRACE("typed \"" + t.text + "\"");
            auto p = std::make_unique<Project>();
            p->wastes[2] = testing::sampleWaste(2);
            TableGrid g;
            refreshgrid(g, names(4));
            showwaste(*p, g, 2);
            g.setText(6, 2, t.text);
            const std::vector<std::string> problems = wastecolumnproblems(g, 2);
            if (t.fate == TemperatureText::Taken) {
                EXPECT_EQ(problems, std::vector<std::string>{});
                readwastecolumn(*p, g, 2);
                EXPECT_EQ(p->wastes[2].temp, static_cast<float>(t.value));
                continue;
            }
            const std::string why = t.fate == TemperatureText::Above   ? f.above
                                    : t.fate == TemperatureText::Below ? f.below
                                                                       : t.why;
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].rfind("waste 2: field temp (C) ", 0), 0u) << problems[0];
            EXPECT_TRUE(problems[0].ends_with(" " + why)) << problems[0];
        }
    }
}

TEST(WasteGrid, SpareWasteNumbers) {
    auto named = [](Project& p, int w, const std::string& name, const std::string& code) {
        p.wastes[w].name = name;
        p.wastes[w].code = code;
    };
    struct Case {
        const char* what;
        std::function<void(Project&)> setup;
        int unit;
        int slot;
        std::string name; // of the slot afterwards
    } cases[] = {
        {"the unit's own stream is reused",
         [&](Project& p) {
             named(p, 99, "VOC007", "VOC");
             named(p, 98, "VOC012", "VOC");
         },
         12, 98, "VOC012"},
        {"a new unit takes the highest blank",
         [&](Project& p) {
             named(p, 99, "VOC007", "VOC");
             named(p, 98, "VOC012", "VOC");
         },
         3, 97, "VOC003"},
        {"control characters count as blanks",
         [&](Project& p) {
             named(p, 99, std::string("\t\x01\r\n"), "");
         },
         5, 99, "VOC005"},
        {"the same number under another code is not the unit's",
         [&](Project& p) {
             named(p, 99, "XYZ012", "XYZ");
         },
         12, 98, "VOC012"},
        {"all taken",
         [&](Project& p) {
             for (int w = 80; w <= 99; ++w) named(p, w, "other " + std::to_string(w), "");
         },
         12, 0, ""},
    };
    for (const Case& c : cases) {
        auto p = std::make_unique<Project>();
        c.setup(*p);
        int slot = -1;
        freewasteslot(*p, "VOC", slot, c.unit);
        EXPECT_EQ(slot, c.slot) << c.what;
        if (slot > 0) {
            EXPECT_EQ(p->wastes[slot].name.trimmed(), c.name) << c.what;
            EXPECT_EQ(p->wastes[slot].code.trimmed(), "VOC") << c.what;
        }
    }
}

} // namespace
} // namespace tarven
