// The readout under the pointer: when the pointer rests on a unit, a small
// label next to it tells up to six lines about the unit in the display mode
// chosen (flows, loads, concentrations, design ventilation values), a
// receptor's air concentration in every mode, or a unit's comment. This is
// the logic; the main window only applies the label it returns. Nothing here
// draws on the canvas, and nothing here changes what a calculation, a report
// or a dialog uses: the routines that work out values run on a copy of the
// calculation state, with a report of their own.
#pragma once

#include "platform/canvas.h"
#include "session/session.h"
#include "sheet/hittest.h"
#include "sheet/sheet.h"

#include <array>
#include <optional>
#include <string>

namespace tarven::sheet {

// The readout label as the window shows it; it keeps its last caption, size
// and place between pointer events. Sizes and places are canvas twips.
struct ReadoutLabel {
    std::string caption;
    std::string fontname; // empty: the window's own face
    double fontsize = 8; // points: 8, or 12 with the larger font
    bool wordwrap = false;
    double width = 0, height = 0, left = 0, top = 0;
    bool visible = false;
    bool operator==(const ReadoutLabel&) const = default;
};

// Readout lines 1 to 6 (element 0 unused).
using ReadoutLines = std::array<std::string, 7>;

// The type a receptor has.
inline constexpr int receptorType = 57;
// receptorbusy while a receptor readout sums its sources.
inline constexpr std::int16_t receptorBusy = 1000;

// The readout part of the pointer routine, after the hit test `hit` with
// `status` the status the pointer routine holds (the hit test's, or the
// caller's when it set none). Text widths are measured by `window`, the
// canvas bounds the label's place. Lets the interface take one turn while it
// sizes the label, so a nested pointer event may run meanwhile. Returns the
// lines made (all empty when the readout did not run). `endedearly`, when
// given, tells whether the readout ended before its frame: the input values
// of mode 18, which make their own label, and mode 23 over a unit that no
// comment names, which leaves the label as it was.
ReadoutLines readout(Session& s, const HitResult& hit, std::optional<int> status, const SheetWindow& window,
                     const platform::Canvas& canvas, ReadoutLabel& label, bool* endedearly = nullptr);

// The lines of unit u (1 to 400) in the session's display mode, as if u had
// type T (modes without lines of their own give six empty lines), on a canvas
// of canvasWidth x canvasHeight twips.
ReadoutLines modelines(Session& s, int u, int T, double canvasWidth = 8775, double canvasHeight = 5895);
// The receptor readout's lines for receptor unit u: the concentration the
// emitting units cause there, from a copy of the calculation.
ReadoutLines receptorlines(Session& s, int u);

} // namespace tarven::sheet
