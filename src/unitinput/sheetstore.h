// The store of the property sheets for the record layouts that the sheet
// imports use: the typed texts of rows 1 to 19 (or 20) go, as numbers read
// from the text's start, into the working unit's fields by the store mode.
//   mode 9:  collection units (types below 16)
//   mode 11: treatment and other units (16 to 46, 50 and above)
//   mode 12: flow diversions (47 to 49)
//   mode 13: the twenty general defaults of set 1 (the general record)
// Every mode marks the record as stored (stat1 = 1). Whole-number fields are
// rounded half to even; the name is cut or padded to 18 characters.
#pragma once

#include "core/records.h"

#include <span>
#include <string>

namespace tarven::unitinput {

inline constexpr int storeCollection = 9;
inline constexpr int storeTreatment = 11;
inline constexpr int storeDiversion = 12;
inline constexpr int storeGeneral = 13;

// The store mode that a unit type selects (9, 11 or 12).
int storemodefortype(int type);

// Row k's text is texts[k - 1] (k = 1 to 20); rows the span lacks count as
// empty. Modes other than the four above change nothing and return false.
bool storesheettexts(unitrec& work, int mode, std::span<const std::string> texts);

} // namespace tarven::unitinput
