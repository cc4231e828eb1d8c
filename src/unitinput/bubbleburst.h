// The H2S bubble-burst calculator on the property dialog: the sheet of its
// twelve rows (purpose 48), and the estimate that every Enter runs, whose
// text the dialog shows in its result label Label2(1).
#pragma once

#include "unitinput/propdialog.h"

#include <string>
#include <vector>

namespace tarven::unitinput {

inline constexpr std::int16_t bubbleburstPurpose = 48;
inline constexpr int bubbleburstRows = 12;

// The sheet lines of the twelve rows (element 0 unused): each row's caption
// and, after the semicolon, its initial value.
std::vector<std::string> bubbleburstlines();

// What the sheet adds to the dialog: 25 columns of room for the result text,
// rows enough to show it above the buttons, and the estimate on Enter.
PurposeRule bubbleburstrule();

// The menu command "H2S burst": the caption "H2S burst prediction", purpose
// 48 in calculator mode, and the sheet of the twelve rows built.
void cmddiffusion(PropertyDialog& d);

// Reads rows 1 to 12 whole (an empty row counts as 0; row 5 is entered per
// hour; a row holding anything but one number, "12abc", "1e", "1e-400", is
// named by its caption in the result label and no estimate is made), runs
// the estimate with hydrogen sulfide's Henry's law
// constant from master.ch7, and puts the result text into the result label,
// which reaches down to the bottom of the dialog.
void bubbleburst(PropertyDialog& d);

} // namespace tarven::unitinput
