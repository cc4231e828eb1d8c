/*
 * Moves the map settings between the project and the frame's text boxes. Opening turns the stored
 * numbers into box texts; each later edit is read back and stored at once through the same
 * box-to-setting mapping, so box numbers must agree in both directions. The height of the active
 * unit is stored separately, by its own call. The refusal check stores nothing and reads texts
 * with the same reader as the storing calls, so both judge a text alike.
 */
#include "sheet/mapsettings.h"

#include "core/fieldranges.h"
#include "core/fixedrec.h"
#include "core/numtext.h"

#include <cmath>

namespace tarven::sheet {

namespace {

// The setting field that box i shows.
std::int16_t& field(SheetMapSettings<unitrec>& map, int box) {
    switch (box) {
    case 0: return map.xDegrees();
    case 1: return map.xMinutes();
    case 2: return map.xSeconds();
    case 3: return map.screenWidth();
    case 4: return map.yDegrees();
    case 5: return map.yMinutes();
    case 6: return map.ySeconds();
    default: return map.screenHeight();
    }
}

// The unit number the active-unit box names; 0 when it names none of 1 to 400.
int activeUnit(const std::string& caption) {
    // The range is tested before the cast, so a huge number cannot overflow the int. Halves go to
    // even: "2.5" names unit 2, and "0.5" rounds to 0 and names none.
    const double v = leadingnumber(caption);
    if (!std::isfinite(v)) return 0;
    const double n = roundhalfeven(v);
    return n >= 1 && n <= maxUnits ? static_cast<int>(n) : 0;
}

} // namespace

MapFrameView openmapsettings(Project& project, int s, const std::string& activeUnitCaption) {
    SheetMapSettings<unitrec> map = project.sheetMap(s);
    // Both degrees must be 0 for the defaults to apply, so a corner on just one zero line is kept.
    // The accessors return references into the project, so opening alone already stores these
    // values.
    if (map.xDegrees() == 0 && map.yDegrees() == 0) {
        map.xDegrees() = 79;
        map.yDegrees() = 36;
        if (map.screenWidth() == 0) map.screenWidth() = 1000;
        if (map.screenHeight() == 0) map.screenHeight() = 500;
    }
    MapFrameView v;
    v.caption = "Sheet " + numtext(s);
    for (int i = 0; i < mapBoxCount; ++i) v.boxes[static_cast<std::size_t>(i)] = formatmask(field(map, i), i >= 6 ? "######" : "##");
    v.exactDistances = map.exactDistances() == 1;
    const double u = leadingnumber(activeUnitCaption);
    v.label20 = "height for unit " + formatmask(std::isfinite(u) ? u : 0.0, "##") + " (m)";
    // n may be 0 here; units has a record 0, so the lookup below stays in range.
    const int n = activeUnit(activeUnitCaption);
    v.text8 = numtext(static_cast<float>(project.units[static_cast<std::size_t>(n)].height) / 100.0f);
    return v;
}

std::string mapboxcaption(int box) {
    static const char* const rows[] = {"degrees", "min", "sec", "width (m) initial screen"};
    if (box < 0 || box >= mapBoxCount) return {};
    return std::string(box < 4 ? "x values" : "y values") + ", " + rows[box % 4];
}

void storemapsetting(Project& project, int s, int box, const std::string& text) {
    if (box < 0 || box >= mapBoxCount) return;
    // Each key: a text not yet one number ("-", "1e", "3.5m") changes
    // nothing, so that typing goes on; "close" names it.
    const BoxNumber read = readbox(mapboxcaption(box), text);
    if (!read.value) return;
    SheetMapSettings<unitrec> map = project.sheetMap(s);
    field(map, box) = roundToInt16(*read.value);
}

std::string mapsettingsrefusal(const std::array<std::string, mapBoxCount>& boxes, const std::string& label20,
                               const std::string& heightText) {
    for (int i = 0; i < mapBoxCount; ++i)
        if (const BoxNumber read = readbox(mapboxcaption(i), boxes[static_cast<std::size_t>(i)]); !read.value)
            return read.refusal;
    if (const BoxNumber read = readbox(label20, heightText); !read.value) return read.refusal;
    return {};
}

void setexactdistances(Project& project, int s, bool exact) { project.sheetMap(s).exactDistances() = exact ? 1 : 0; }

bool storeunitheight(Project& project, const std::string& activeUnitCaption, const std::string& heightText) {
    const int n = activeUnit(activeUnitCaption);
    // Without this return the height would go into record 0.
    if (n == 0) return false;
    const BoxNumber read = readbox("height", heightText);
    if (!read.value) return false;
    double h = *read.value * 100;
    // A typed 400 m gives 40000 cm and is stored as 32000, which reopens as 320 m.
    if (h > 32000) h = 32000;
    project.units[static_cast<std::size_t>(n)].height = roundToInt16(h);
    return true;
}

} // namespace tarven::sheet
