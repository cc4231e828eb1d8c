// The readout's lines in the display modes that show the unit's links and
// temperature (0), its vent and headspace state (6, 16), fractions lost to
// air (7), waste numbers (8), vent flows and concentrations (9, 10), water
// geometry (11), liquid- and gas-side coefficients (12, 13, 15), its map
// position (14), name and type (17), input values (18) and comment (23).
//
// Every text is built from the unit record, its result and vent records, the
// current compound and the settings; nothing stored changes. The routines
// that write what they work on (the vent-link gas gathering, the correlations
// with their step lines) run on a copy of the calculation with a report of
// its own.
#pragma once

#include "session/session.h"
#include "sheet/readout.h"

#include <optional>

namespace tarven::sheet {

// True for the display modes whose lines are made here.
bool hasmodetexts(int mode);

// The lines of unit n (1 to 400) of type T in display mode `mode`, on a canvas
// of canvasWidth x canvasHeight twips (mode 14 measures the unit there).
// Modes not made here give empty lines. Nothing (no lines at all) in mode 23
// when no comment slot names the unit: the label then stays as it was.
// `calculated`: whether the results are the project's as it stands; when
// not, mode 0 gives the unit's own entries and says, in place of its water
// flow, that the unit is not calculated.
std::optional<ReadoutLines> modetexts(Session& s, int mode, int n, int T, double canvasWidth,
                                      double canvasHeight, bool calculated = true);

// The font the input-values label is written in.
inline constexpr const char* inputLabelFont = "DejaVu Sans Mono";

// Mode 18: the label of unit n's input values, one row per parameter the
// list of its type names (record 400 + type of the parameter database): the
// caption and the value. The label is placed at the canvas's top left, its
// height 250 twips a row and at least five rows. Works on a copy of the unit:
// the working record of the dialogs and the parameter buffer stay as they were.
void inputlabel(const Session& s, int n, ReadoutLabel& label);

} // namespace tarven::sheet
