// The group-code editor's logic: loading a compound's code into tagged
// fragments and counts, counts that stay with their fragments while the
// selection changes, the two molecular weights, the weight question, and
// what "&OK" and "update all" store or refuse. Group g weighs 10 + g here.
#include "editorfixture.h"

#include "compoundtools/groupeditor.h"
#include "core/numtext.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::compoundtools;
using tarven::testing::workcodeOf;

namespace {

// The tests drive the editor's logic without a window. Two ways of counting meet here: list rows
// and count boxes start at 0, while groups and fragslots start at 1, so group g is row g - 1 and
// slot k belongs to count box k - 1.
class GroupEditor : public tarven::testing::EditorSession {
protected:
    GroupCodeEditor& load() {
        editor.load();
        return editor;
    }
    // Tags the fragments of the groups, in this order.
    void tag(std::initializer_list<int> groups) {
        // A click toggles, so naming a group that is already tagged untags it.
        for (int g : groups) editor.click(g - 1);
    }
    std::vector<int> slotGroups() const {
        std::vector<int> v;
        for (int k = 1; k <= editor.slotcount(); ++k) v.push_back(editor.fragslots()[static_cast<std::size_t>(k)]);
        return v;
    }
    std::vector<std::string> counts() const {
        std::vector<std::string> v;
        for (int k = 0; k < kSlots; ++k) v.push_back(editor.text2(k));
        return v;
    }
    const std::vector<platform::MessageRequest>& messages() const { return headless.messages.shown; }

    // The editor works on the fixture's own fragslots and boxes: a test can preset them before
    // load() and read them afterwards.
    GroupCodeEditor editor{session, fragslots, boxes};
};

TEST_F(GroupEditor, ListsGroupsOneTo105ByNumberAndName) {
    load();
    ASSERT_EQ(editor.list1().size(), 105u);
    EXPECT_EQ(editor.list1()[0], entry(1));
    // The literal pins the format independently of entry(): number, point and name, filled with
    // blanks.
    EXPECT_EQ(editor.list1()[0], "1.G1          ");
    EXPECT_EQ(editor.list1()[9], entry(10));
    EXPECT_EQ(editor.list1()[104], entry(105));
}

TEST_F(GroupEditor, BlankCodeLoadsNoSlotAndClearsSlotsKeptFromBefore) {
    // Slots left over from another compound; the blank code must clear them, or they would pass
    // for this compound's fragments.
    fragslots = {0, 5, 6, 7, 8};
    cur().mw = 78.11f;
    load();
    EXPECT_EQ(editor.selectedcount(), 0);
    EXPECT_EQ(editor.slotcount(), 0);
    for (int k = 1; k <= kSlots; ++k) EXPECT_EQ(fragslots[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_EQ(counts(), std::vector<std::string>(kSlots));
    // After load() the weight is a plain number with a leading blank. Once the selection or a
    // count changes it is formatted with the mask instead, as in "158." further down, and OK
    // brings the plain form back.
    EXPECT_EQ(editor.label4(), "MWt. UNIFAC:  0");
    EXPECT_EQ(editor.label5(), "MWt. Data base:  78.11");
    EXPECT_EQ(editor.text1, fixedText("test compound", 40));
    EXPECT_TRUE(messages().empty());
}

TEST_F(GroupEditor, EachLoadedCountStaysWithItsGroup) {
    // Groups 15 and 1 in that order with counts 2 and 3: "2", then "2" + "?"
    // (48 + 15 = 63), then "3" + "1".
    storeCode(workcodeOf("22?31"));
    load();
    // The slots are in ascending group order, whatever the order in the code, so the counts 2 and
    // 3 change places. Label1 still shows the code as stored.
    EXPECT_EQ(slotGroups(), (std::vector<int>{1, 15}));
    EXPECT_EQ(editor.label8(0), entry(1));
    EXPECT_EQ(editor.label8(1), entry(15));
    EXPECT_EQ(editor.text2(0), " 3");
    EXPECT_EQ(editor.text2(1), " 2");
    EXPECT_TRUE(editor.selected(0) && editor.selected(14));
    // 3 x 11 + 2 x 25 = 83.
    EXPECT_EQ(editor.label4(), "MWt. UNIFAC:  83");
    EXPECT_EQ(editor.label1(), workcodeOf("22?31"));
}

TEST_F(GroupEditor, GroupNamedTwiceGetsBothCounts) {
    // Two entries, 2 of group 1 and 3 of group 1: one slot holds 2 + 3 = 5.
    storeCode(workcodeOf("22131"));
    load();
    EXPECT_EQ(slotGroups(), (std::vector<int>{1}));
    EXPECT_EQ(editor.text2(0), " 5");
}

TEST_F(GroupEditor, DamagedCodesLoadNoFragment) {
    struct Case {
        const char* what;
        std::string code;
    };
    // "<" is 60 - 48 = 12 slots, one more than the 11 there are. In the second code the character
    // at index 2, the group of the first slot, becomes 48 + 116, a group past the fragment
    // records.
    const Case cases[] = {
        {"twelve slots claimed", workcodeOf("<1112131415161")},
        {"a group beyond the tables", workcodeOf("11") .replace(2, 1, 1, static_cast<char>(48 + 116))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless.messages.shown.clear();
        fragslots = {0, 3, 4};
        storeCode(c.code);
        GroupCodeEditor e{session, fragslots, boxes};
        e.load();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0].text.find("damaged"), std::string::npos) << messages()[0].text;
        EXPECT_EQ(e.selectedcount(), 0);
        EXPECT_EQ(e.slotcount(), 0);
        EXPECT_EQ(fragslots[1], 0);
        EXPECT_EQ(e.label4(), "MWt. UNIFAC:  0");
    }
}

TEST_F(GroupEditor, GroupOutsideTheListIsLeftOutAndNamed) {
    // Group 110 (within the fragment records, not in the list) with count 2,
    // then group 1 with count 4.
    std::string code = workcodeOf("22n41");
    // The "n" just holds the place; read as it stands it would be 110 - 48 = group 62. Unlike a
    // damaged code, this one still loads its other group.
    code[2] = static_cast<char>(48 + 110);
    storeCode(code);
    load();
    EXPECT_EQ(slotGroups(), (std::vector<int>{1}));
    EXPECT_EQ(editor.text2(0), " 4");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].text.find("group 110,"), std::string::npos) << messages()[0].text;
}

TEST_F(GroupEditor, CountsFollowTheirFragmentsWhenTheSelectionChanges) {
    load();
    tag({15, 1, 2});
    EXPECT_EQ(slotGroups(), (std::vector<int>{1, 2, 15}));
    editor.settext2(0, "3");
    editor.settext2(1, "4");
    editor.settext2(2, "5");
    // A newly tagged fragment between them gets an empty box.
    tag({10});
    EXPECT_EQ(slotGroups(), (std::vector<int>{1, 2, 10, 15}));
    EXPECT_EQ(counts()[0], "3");
    EXPECT_EQ(counts()[1], "4");
    EXPECT_EQ(counts()[2], "");
    EXPECT_EQ(counts()[3], "5");
    // Untagging the second and the new one: the third keeps its own count
    // and the slots above are cleared.
    tag({2, 10});
    EXPECT_EQ(slotGroups(), (std::vector<int>{1, 15}));
    EXPECT_EQ(counts()[0], "3");
    EXPECT_EQ(counts()[1], "5");
    EXPECT_EQ(counts()[2], "");
    EXPECT_EQ(counts()[3], "");
    EXPECT_EQ(fragslots[3], 0);
    EXPECT_EQ(fragslots[4], 0);
    EXPECT_EQ(editor.label8(2), "");
    // 3 x 11 + 5 x 25 = 158.
    EXPECT_EQ(editor.label4(), "MWt. UNIFAC: 158.");

    cur().mw = 158;
    ASSERT_TRUE(editor.ok());
    EXPECT_TRUE(messages().empty());
    // Two slots: "2", then "3" + "1", then "5" + "?".
    EXPECT_EQ(storedCode(), workcodeOf("2315?"));
    EXPECT_EQ(session.calc.mixture.workcode, workcodeOf("2315?"));
}

TEST_F(GroupEditor, CountBoxesBeyondTheTaggedFragmentsAreNeverWritten) {
    load();
    tag({1});
    editor.settext2(0, "2");
    editor.settext2(4, "7"); // a box without a fragment
    cur().mw = 22;
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(storedCode(), workcodeOf("121"));
}

TEST_F(GroupEditor, UnifacWeightOfTheTaggedFragmentsUsesTheMask) {
    load();
    tag({1});
    // No positive count: the mask "###.##" on 0 is a lone point.
    EXPECT_EQ(editor.label4(), "MWt. UNIFAC: .");
    struct Case {
        const char* count;
        const char* shown;
    };
    // Group 1 weighs 11.
    const Case cases[] = {{"0", "."}, {"-3", "."}, {"x", "."}, {"1", "11."}, {"1.5", "16.5"}, {"2 fragments", "22."}};
    for (const Case& c : cases) {
        editor.settext2(0, c.count);
        EXPECT_EQ(editor.label4(), std::string("MWt. UNIFAC: ") + c.shown) << c.count;
    }
    // Group 90 weighs 100.
    tag({90});
    editor.settext2(1, "1");
    editor.settext2(0, "");
    EXPECT_EQ(editor.label4(), "MWt. UNIFAC: 100.");
}

TEST_F(GroupEditor, WeightQuestionOutsideTheBandOnly) {
    struct Case {
        float unifac;   // the weight of group 1, counted once
        float database; // the compound's weight
        bool asks;
    };
    // The ratio is the UNIFAC weight over the database weight. No question comes from 0.97 up to
    // 1.05; a database weight of 0 counts as ratio 0 and asks.
    const Case cases[] = {
        {105, 100, false},  // ratio 1.05: the bound is excluded
        {97, 100, false},   // ratio 0.97
        {100, 100, false},
        {105.5f, 100, true}, // 1.055
        {96.5f, 100, true},  // 0.965
        {50, 0, true},       // no database weight: ratio 0
        {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.unifac << " over " << c.database);
        headless.messages.shown.clear();
        session.databases.unifac.fragdata[1].fmwt = c.unifac;
        cur().mw = c.database;
        storeCode(workcodeOf("0")); // no fragment stored yet
        GroupCodeEditor e{session, fragslots, boxes};
        e.load();
        e.click(0);
        e.settext2(0, "1");
        // OK succeeds whatever the answer: the question decides about the weight, not about
        // storing the code.
        ASSERT_TRUE(e.ok());
        EXPECT_EQ(messages().size(), c.asks ? 1u : 0u);
        EXPECT_EQ(cur().mw, c.database); // the default answer, Cancel, keeps it
    }
}

TEST_F(GroupEditor, NoPositiveCountAsksAndCancelStoresNameAndCodeOnly) {
    cur().mw = 50;
    load();
    tag({1});
    editor.text1 = "renamed";
    // The fragment is tagged but its box is empty, so the UNIFAC weight and the ratio are 0 and
    // the question is asked. With no positive count the code stored is "0", no slots.
    ASSERT_TRUE(editor.ok());
    ASSERT_EQ(messages().size(), 1u);
    const auto& q = messages()[0];
    EXPECT_EQ(q.text, "You may update the Molecular Weight in the data base if you continue.");
    EXPECT_EQ(q.title, "Update Molecular Weight");
    EXPECT_EQ(q.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(q.defaultButton, platform::Answer::Cancel);
    EXPECT_EQ(q.icon, platform::Icon::Question);
    EXPECT_EQ(cur().mw, 50);
    EXPECT_EQ(cur().name, fixedText("renamed", 40));
    EXPECT_EQ(storedCode(), workcodeOf("0"));
    EXPECT_TRUE(boxes.text2.empty());
    EXPECT_EQ(boxes.text1, (std::vector<std::string>{"renamed"}));
    EXPECT_EQ(boxes.command6, (std::vector<std::string>{workcodeOf("0")}));
}

TEST_F(GroupEditor, AnsweringOkStoresTheWeightInTheProjectCompoundToo) {
    // With editslot at 3 the compound under edit is also compound 3 of the project, and the answer
    // Ok has to bring both to the same name and weight.
    session.calc.editslot = 3;
    session.project.compounds[3].mw = 60;
    session.project.compounds[3].name = fixedText("old", 40);
    cur().mw = 60;
    headless.messages.answers.push_back(platform::Answer::Ok);
    load();
    tag({1, 2});
    editor.settext2(0, "2");
    editor.settext2(1, "3.25");
    editor.text1 = "new name";
    ASSERT_TRUE(editor.ok());
    // 2 x 11 + 3 x 12 = 58 (3.25 is written as 3): ratio 0.967 asks.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(cur().mw, 58);
    EXPECT_EQ(session.project.compounds[3].mw, 58);
    EXPECT_EQ(session.project.compounds[3].name, fixedText("new name", 40));
    EXPECT_EQ(boxes.text2, (std::vector<std::string>{"58."}));
    EXPECT_EQ(storedCode(), workcodeOf("22132"));
}

TEST_F(GroupEditor, UpdateAllStoresTheWeightWithoutAsking) {
    struct Case {
        std::int16_t editslot;
        bool projectWeight; // the project compound takes the weight, not curcompound
    };
    // The name and code go to curcompound in both cases; editslot decides where the weight goes,
    // and -1 stands for no project compound.
    for (const Case c : {Case{4, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.editslot);
        session.calc.editslot = c.editslot;
        session.project.compounds[4].mw = 7;
        cur().mw = 9;
        // The first round has stored "131"; without this reset group 1 would load as tagged and
        // the click would untag it.
        storeCode(workcodeOf("0"));
        boxes = {};
        GroupCodeEditor e{session, fragslots, boxes};
        e.load();
        e.click(0);
        e.settext2(0, "3");
        e.text1 = "named";
        ASSERT_TRUE(e.updateall());
        EXPECT_TRUE(messages().empty());
        // 3 x 11 = 33.
        EXPECT_EQ(session.project.compounds[4].mw, c.projectWeight ? 33.0f : 7.0f);
        EXPECT_EQ(cur().mw, c.projectWeight ? 9.0f : 33.0f);
        EXPECT_EQ(boxes.text2, (std::vector<std::string>{"33."}));
        EXPECT_EQ(boxes.text1, (std::vector<std::string>{"named"}));
        EXPECT_EQ(cur().name, fixedText("named", 40));
        EXPECT_EQ(session.project.compounds[4].name, compoundrec{}.name); // update all renames no project compound
        EXPECT_EQ(storedCode(), workcodeOf("131"));
        EXPECT_EQ(boxes.command6, (std::vector<std::string>{workcodeOf("131")}));
    }
}

TEST_F(GroupEditor, HalfCountsAreWrittenToTheEvenNeighbour) {
    load();
    tag({1, 15});
    // Halves go to the even number: 2.5 is written as 2 and 3.5 as 4.
    editor.settext2(0, "2.5");
    editor.settext2(1, "3.5");
    // This is 27.5 + 87.5 = 115 for the counts as typed; the label at the end shows 122 because it
    // follows the rounded counts.
    cur().mw = 2.5f * 11 + 3.5f * 25;
    ASSERT_TRUE(editor.ok());
    // "2", then "2" + "1", then "4" + "?".
    EXPECT_EQ(storedCode(), workcodeOf("2214?"));
    // The weight of what was written: 2 x 11 + 4 x 25 = 122.
    EXPECT_EQ(editor.label4(), "MWt. UNIFAC:  122");
}

TEST_F(GroupEditor, CountsTheCodeCannotHoldAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::vector<std::string> counts; // of groups 1, 2, ... in their slots
        const char* fragment;            // the fragment the message names
    };
    // The limits follow from the code's layout. A count of slots 1 to 7 is one character, 48 +
    // count, so 208 would need 256. Slots 8 and 9, and 10 and 11, share a byte as 15 x first +
    // second: 15 x 18 = 270 is too large, and a second count of 15 would read as one more of the
    // first. -0.6 rounds to -1.
    const Case cases[] = {
        {"15 in slot 9", {"1", "1", "1", "1", "1", "1", "1", "1", "15"}, "9.G9"},
        {"-1 in slot 1", {"-1", "2"}, "1.G1"},
        {"-0.6 in slot 2", {"1", "-0.6"}, "2.G2"},
        {"208 in slot 7", {"1", "1", "1", "1", "1", "1", "208"}, "7.G7"},
        {"18 in slot 8", {"1", "1", "1", "1", "1", "1", "1", "18"}, "8.G8"},
        {"15 in slot 11", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "15"}, "11.G11"},
        // A count is read whole: no count is taken as its leading number.
        {"12abc in slot 2", {"1", "12abc"}, "2.G2"},
        {"1e in slot 1", {"1e", "2"}, "1.G1"},
        {"abc in slot 1", {"abc"}, "1.G1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless.messages.shown.clear();
        boxes = {};
        // The stored code tags group 1 on load, which is why the clicks below start at group 2.
        storeCode(workcodeOf("131"));
        cur().mw = 1;
        const compoundrec before = cur();
        GroupCodeEditor e{session, fragslots, boxes};
        e.load();
        const std::string workcode = session.calc.mixture.workcode;
        for (int g = 2; g <= static_cast<int>(c.counts.size()); ++g) e.click(g - 1);
        for (std::size_t k = 0; k < c.counts.size(); ++k) e.settext2(static_cast<int>(k), c.counts[k]);
        EXPECT_FALSE(e.ok());
        EXPECT_FALSE(e.updateall());
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_NE(messages()[0].text.find(std::string("fragment ") + c.fragment + " "), std::string::npos)
            << messages()[0].text;
        EXPECT_EQ(cur(), before);
        EXPECT_TRUE(boxes.untouched());
        EXPECT_EQ(session.calc.mixture.workcode, workcode);
    }
}

TEST_F(GroupEditor, LargestCountsTheCodeHoldsAreWritten) {
    load();
    tag({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // A 0 among positive counts keeps its slot and its group character, "9" in the code.
    const char* counts[] = {"207", "1", "1", "1", "1", "1", "207", "17", "0", "16", "14"};
    for (int k = 0; k < kSlots; ++k) editor.settext2(k, counts[k]);
    cur().mw = 1;
    ASSERT_TRUE(editor.updateall());
    // Slot 1 count 207 is code 255; slot 7 count 207 at position 19 (255);
    // 15 x 17 + 0 = 255 and 15 x 16 + 14 = 254 packed.
    std::string expect = ";" + std::string(1, '\xFF') + "1" + "1213141516" + "7" + "89:;";
    expect += "\xFF\xFF\xFE";
    EXPECT_EQ(storedCode(), expect);
}

TEST_F(GroupEditor, TwelveTaggedFragmentsFillElevenSlots) {
    load();
    tag({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(editor.selectedcount(), 12);
    EXPECT_EQ(editor.slotcount(), 11);
    EXPECT_EQ(editor.label8(10), entry(11));
    // Untagging one lets the twelfth in, with an empty box.
    editor.settext2(10, "4");
    tag({3});
    EXPECT_EQ(editor.label8(9), entry(11));
    EXPECT_EQ(editor.text2(9), "4");
    EXPECT_EQ(editor.label8(10), entry(12));
    EXPECT_EQ(editor.text2(10), "");
}

TEST_F(GroupEditor, HelpOpensItsContext) {
    // The help file's name is appended to this folder as it stands, so the folder has to end in a
    // slash.
    session.databases.datafolder = "/data/";
    load();
    editor.help();
    EXPECT_EQ(session.helpcontext, 545);
    ASSERT_EQ(headless.help.requests.size(), 1u);
    EXPECT_EQ(headless.help.requests[0].context, 545);
    EXPECT_EQ(headless.help.requests[0].helpFile, "/data/TARVEN.hlp");
}

} // namespace
