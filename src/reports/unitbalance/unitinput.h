// The input listing of a unit (its parameters under their captions from the
// parameter database), the listings of the two general-setting sets, and the
// vent and line flow estimate of a drain hub. Each appends lines to the
// report buffer; the caller opens the report and shows it.
#pragma once

namespace tarven {
class Session;
}

namespace tarven::reports {

// What an input listing lists.
enum class ListingOf {
    Unit,             // unit 1 to 400
    GeneralDefaults,  // the general settings of list record 400
    GeneralDefaults2, // the general settings of list record 399 (from position 8)
};

// The type line, one line of 80 columns per listed position (position and
// caption from column 1, the value text from column 50), an empty line and
// "#". A unit listing copies the unit into workunit first; the settings
// listings copy the general-settings template into it. A unit number outside
// 1 to 400 writes nothing and changes nothing.
void unitinputlisting(Session& s, ListingOf what, int unit = 0);

// The vent flow and line flow estimate of unit n from what the air-flow
// network left in its node: the pressures across the drain drop, the flow
// through the opening and the flow the drop wall's friction allows, the
// smaller of the two, and the line's pressures and stored air flow. A unit
// number outside 1 to 400 writes nothing.
void ventflowestimate(Session& s, int unit);

} // namespace tarven::reports
