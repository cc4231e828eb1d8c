/*
 * Turns a typed text into a result caption for the chosen list entry, and such a caption back into
 * the text of a row. The whole input is read first, a negative is replaced by 0 for the entries
 * that refuse it, and then the entry number picks the formula. Nothing is kept between calls.
 */
#include "unitinput/conversion.h"

#include "core/fieldranges.h"
#include "core/numtext.h"
#include "unitinput/sheetbuilder.h"

#include <cmath>

namespace tarven::unitinput {

// Element i is entry i + 1 of the switch in convert, so a name moved here needs its case moved
// too.
const std::array<std::string_view, conversionCount>& conversionnames() {
    static const std::array<std::string_view, conversionCount> names{
        "ft to meters",     "in to cm",         "MGD to m3/s",   "gpm to l/s",       "acre to m2",
        "f2 to m2",         "cfm to m3/s",      "F to C",        "ft2 to m dia.",    "m2 to m dia.",
        "radius to area.",  "cfm/ft2 to m3s/m2", "hr HLife> L/g-hr", "FPM > m/s",     "MPH > m/s",
        "cm/s > ft/min",    "cm/hr > m2"};
    return names;
}

ConversionResult convert(int entry, std::string_view input, double wflow) {
    ConversionResult r;
    // The input is read whole: "12abc" is not converted as 12.
    const BoxNumber read = readbox("", input);
    if (!read.value) {
        r.caption = std::string(conversionnonumber);
        return r;
    }
    double x = *read.value;
    // Entries 9 and 10 take a square root; entry 11 squares its input, which would turn a negative
    // radius into a plausible area.
    if (entry >= 9 && entry <= 11 && x < 0) {
        r.refusedNegative = true;
        x = 0;
    }
    switch (entry) {
    case 1: r.caption = fmtnum(x * 0.3048); break;
    case 2: r.caption = fmtnum(x * 2.54); break;
    case 3: r.caption = fmtnum(x * 0.04381); break;
    case 4: r.caption = fmtnum(x * 0.06309); break;
    case 5: r.caption = fmtnum(x * 4046.9); break;
    case 6: r.caption = fmtnum(x * 0.0929); break;
    case 7: r.caption = fmtnum(x * 0.0004719); break;
    case 8: r.caption = numtext((x - 32) * 5 / 9); break;
    case 9: r.caption = numtext(std::sqrt(x * 0.0929 * 4 / 3.14159)); break;
    case 10: r.caption = numtext(std::sqrt(x * 4 / 3.14159)); break;
    case 11: r.caption = numtext(x * x * 3.14159); break;
    case 12: r.caption = fmtnum(x * (0.00047195 / 0.0929)); break;
    case 13: r.caption = x > 0 ? fmtnum(0.3466 / x) : std::string("0"); break;
    case 14: r.caption = fmtnum(x * 0.00508); break;
    case 15: r.caption = fmtnum(x * 0.44704); break;
    case 16: r.caption = fmtnum(x * (1 / 0.508)); break;
    // L/s times 3.6 is m3/h and cm/h over 100 is m/h, hence 360: 10 L/s at 50 cm/h gives 72 m2. An
    // input of 0 cannot divide, so changes goes false and the caption stays empty.
    case 17:
        if (x == 0) r.changes = false;
        else r.caption = numtext(360 * wflow / x);
        break;
    default: r.caption = fmtnum(x * 1); break;
    }
    return r;
}

std::string copiedresult(std::string_view caption) { return numbertext(leadingnumber(caption)); }

} // namespace tarven::unitinput
