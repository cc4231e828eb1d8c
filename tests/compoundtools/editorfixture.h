// The group-code editor's cases: a session with fragment names and weights
// of their own (group g is named "G<g>" and weighs 10 + g), the slot table
// the run keeps, and a compound editing window that records what the editor
// writes into its boxes.
#pragma once

#include "compoundtools/groupeditor.h"

#include "core/fixedrec.h"
#include "platform/headless.h"
#include "properties/groupcode.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven::testing {

// The boxes of the compound editing window, as the editor set them.
struct RecordedEditBoxes : compoundtools::CompoundEditBoxes {
    std::vector<std::string> text1, text2, command6;
    void setText1(const std::string& t) override { text1.push_back(t); }
    void setText2(const std::string& t) override { text2.push_back(t); }
    void setCommand6Caption(const std::string& t) override { command6.push_back(t); }
    bool untouched() const { return text1.empty() && text2.empty() && command6.empty(); }
};

// A working code from its first characters: "0" up to position 18, then the
// three characters of positions 19 to 21 (code 0 unless given).
inline std::string workcodeOf(const std::string& head, const std::string& tail = std::string(3, '\0')) {
    std::string s = head;
    s.resize(18, '0');
    return s + tail;
}

class EditorSession : public ::testing::Test {
protected:
    EditorSession() {
        auto& frags = session.databases.unifac.fragdata;
        for (int g = 1; g < static_cast<int>(frags.size()); ++g) {
            frags[static_cast<std::size_t>(g)].gnam = fixedText("G" + std::to_string(g), 12);
            frags[static_cast<std::size_t>(g)].fmwt = static_cast<float>(10 + g);
        }
        session.calc.curcompound.name = fixedText("test compound", compoundfield::nameWidth);
        session.calc.editslot = -1;
    }

    compoundrec& cur() { return session.calc.curcompound; }
    void storeCode(const std::string& workcode) { codetorecord(workcode, cur()); }
    std::string storedCode() { return codefromrecord(cur()); }
    // List entry of a group: "<g>." and its name in 12 characters.
    static std::string entry(int g) { return std::to_string(g) + "." + fixedText("G" + std::to_string(g), 12); }

    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
    compoundtools::FragSlots fragslots{};
    RecordedEditBoxes boxes;
};

} // namespace tarven::testing
