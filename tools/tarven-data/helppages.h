// The help pages that the data tool writes: every help context that a
// control of the main window opens in the program's help file, the report
// window's, and the unit types whose property sheets open their own context.
#pragma once

#include <array>

namespace tarven::datagen {

inline constexpr std::array<int, 23> mainWindowHelpContexts = {504, 508, 509, 510, 511, 512, 514, 515,
                                                              516, 517, 518, 519, 520, 521, 526, 528,
                                                              529, 530, 531, 533, 541, 543, 555};
// Unit types 2 to 62 have a page at their own number; type 1's property
// sheet opens the page of the unit-type list.
inline constexpr int firstTypeContext = 2;
inline constexpr int lastTypeContext = 62;
inline constexpr int typeOneContext = 520;
// The report window's page: what its buttons do.
inline constexpr int reportWindowContext = 315;
// The upgrade information of "help update.hlp".
inline constexpr int upgradeContext = 105;

} // namespace tarven::datagen
