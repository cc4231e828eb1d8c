// The summary results of a unit type under their captions: the label list of
// the type (the result-caption list of its type record, then the four
// standard results) and one line of 80 columns per label.
#pragma once

#include <string>
#include <vector>

namespace tarven {
class ParamDatabase;
class Report;
} // namespace tarven

namespace tarven::reports {

// The first 54 characters of the type record's second text (blank-padded),
// then "153154155160": 22 fields of three characters; field k labels
// resultlist element 170 + k.
std::string resultlabellist(ParamDatabase& db, int type);

// For k from `first` to 22: when field k of the label list names a record
// above 0, one line stored directly as the next report line, 80 columns
// long with its trailing blanks: the record's caption (trailing blanks cut)
// from column 4 and fmtnum of resultlist(170 + k) from column 45.
void resultlines(Report& report, ParamDatabase& db, const std::vector<double>& resultlist, int type, int first);

} // namespace tarven::reports
