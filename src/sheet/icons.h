// The icons of the unit types: one shape of the icon language per type code,
// with the scale it is drawn at unless the caller gives a size. Shapes are
// commands of seven characters each (see drawing.h); blanks are significant.
#pragma once

#include <span>
#include <string_view>

namespace tarven::sheet {

struct IconRow {
    int type;   // unit type code; 410 to 414 are the container-loading kinds, 555 the north arrow
    int scale;  // twips per unit of the shape's numbers
    std::string_view shape;
};

// Every row, in type order. Types 413 and 414 share one shape.
std::span<const IconRow> icontable();
// The row of a type code; nothing for a type without an icon.
const IconRow* findicon(int type);

// The circles around a unit's waste number and around it while the waste
// loading is shown, both drawn with size 0 and scale 60.
inline constexpr std::string_view wasteCircleShape = "M  0 -7C  2  0";
inline constexpr std::string_view wasteLoadingCircleShape = "M  0 -7C2.5  0";
inline constexpr int wasteCircleScale = 60;

// The north arrow stands on sheets that hold a receptor.
inline constexpr int northArrowType = 555;

} // namespace tarven::sheet
