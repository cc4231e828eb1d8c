#include "unitinput/bubbleburst.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "livestock/bubbleburst.h"

#include <array>

namespace tarven::unitinput {

namespace {

// Caption and initial value of each row.
constexpr std::array<const char*, bubbleburstRows> kRows{
    " area of surface (m2); 800",
    " depth (m); 1.2",
    " Total sulfur ppmw; 1000",
    " retention time(hr); 100",
    " H2S rate constant (/hr) ; .000015",
    " vent rate m3/hr  ; 9100",
    " solids (cc/cc); .2",
    " wet density (g/cc); 1.015",
    " temperature (C) ; 25",
    " conversion carbon (/hr); .000015",
    " gas entrainment factor (fraction); .5",
    " ratio of C in methane to gas (fraction); .67",
};

// Where the rows stand: row i on screen row i + 1, its box at column 48 and
// 8 characters wide, its caption at column 2. The bindings 481 to 492 keep
// what OK last accepted for the next opening, as on every calculator sheet.
constexpr int kTextColumn = 48;
constexpr int kBindingBase = 480;
// Screen rows added under the sheet, so that the result text (seven lines
// and up to sixteen burst lines) stands above the buttons.
constexpr int kResultRows = 17;
constexpr int kResultColumns = 25;

} // namespace

std::vector<std::string> bubbleburstlines() {
    std::vector<std::string> lines{""};
    for (int i = 1; i <= bubbleburstRows; ++i)
        lines.push_back(padfield(i, 3) + padfield(1, 3) + padfield(i + 1, 3) + padfield(kTextColumn, 3) +
                        padfield(8, 3) + padfield(2, 3) + padfield(kBindingBase + i, 4) +
                        kRows[static_cast<std::size_t>(i - 1)]);
    return lines;
}

PurposeRule bubbleburstrule() { return PurposeRule{kResultRows, kResultColumns, [](PropertyDialog& d) { bubbleburst(d); }}; }

void cmddiffusion(PropertyDialog& d) {
    PropertyDialogState& st = d.session().propdialog;
    st.proppurpose = bubbleburstPurpose;
    st.propmode = 0;
    st.sheetparamlist.clear();
    d.caption = "H2S burst prediction";
    const std::vector<std::string> lines = bubbleburstlines();
    SheetValues values(bubbleburstRows, 1);
    d.buildsheet(lines, bubbleburstRows, values);
}

void bubbleburst(PropertyDialog& d) {
    // Each row is read whole: one holding anything but one number is named,
    // by its caption, in the result label in place of an estimate.
    std::array<double, bubbleburstRows + 1> value{};
    for (int i = 1; i <= bubbleburstRows; ++i) {
        const std::string_view line = kRows[static_cast<std::size_t>(i - 1)];
        const BoxNumber read = readbox(line.substr(0, line.find(';')), d.text1[static_cast<std::size_t>(i)].text);
        if (!read.value) {
            d.helpline.text = read.refusal + "; no estimate was made.";
            d.helpline.height = d.height - d.helpline.top;
            d.helpline.visible = true;
            return;
        }
        value[static_cast<std::size_t>(i)] = *read.value;
    }
    auto row = [&value](int i) { return value[static_cast<std::size_t>(i)]; };
    BubbleBurstInput in;
    in.area = row(1);
    in.depth = row(2);
    in.sulfur = row(3);
    in.retention = row(4);
    in.h2srate = row(5) / 3600;
    in.ventrate = row(6);
    in.solids = row(7);
    in.density = row(8);
    in.temperature = row(9);
    in.carbonrate = row(10);
    in.entrainment = row(11);
    in.methane = row(12);
    const BubbleBurstResult r = bubbleburstcalc(d.session().databases.compounds, in);
    d.helpline.text = bubbleburstreport(in, r);
    d.helpline.height = d.height - d.helpline.top;
    d.helpline.visible = true;
}

} // namespace tarven::unitinput
