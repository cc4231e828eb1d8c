// The unit-type codes the sheet editor tells apart.
#pragma once

namespace tarven::sheet::unittype {

inline constexpr int ventLink = 16;
inline constexpr int storageTank = 34;
inline constexpr int containerLoading = 41; // drawn with the icons 410 to 414
inline constexpr int exit = 46;
inline constexpr int waterDiversion = 47;
inline constexpr int oilDiversion = 48;
inline constexpr int solidsDiversion = 49;
inline constexpr int diversion50 = 50; // counted with the diversions where a range 47 to 50 is tested
inline constexpr int type51 = 51;
inline constexpr int receptor = 57;
inline constexpr int fence = 63;

// Water, oil and solids diversions.
inline constexpr bool isDiversion(int t) { return t >= waterDiversion && t <= solidsDiversion; }
// The diversions with type 50, the range that linking skips.
inline constexpr bool inDiversionRange(int t) { return t >= waterDiversion && t <= diversion50; }

} // namespace tarven::sheet::unittype
