/*
 * Turns a unit's canvas position into latitude and longitude texts or into metres. Both public
 * functions fetch the map settings of the unit's sheet through mapRecord, scale twips to metres by
 * the screen's span, and subtract the result from the corner, since west and north values shrink
 * towards the right and bottom. Their metres per second of arc differ, so results of the two
 * should not be mixed.
 */
#include "core/mapposition.h"

#include "core/numtext.h"

#include <cmath>

namespace tarven {

namespace {

constexpr double piAsWritten = 3.141592;

// The sheet of unit n (or sheet 1 for n = -1), when there is one.
const unitrec* mapRecord(const Project& project, int n) {
    int sheet = 1;
    if (n != -1) {
        // Callers index the units with n after a non-null result, so this range test covers them
        // too.
        if (n < 0 || n > optimizeElement) return nullptr;
        sheet = project.units[static_cast<std::size_t>(n)].sheet;
    }
    if (sheet < 1 || sheet > sheetCount) return nullptr;
    return &project.unittemplates[static_cast<std::size_t>(sheet)];
}

double cornerLatitude(const SheetMapSettings<const unitrec>& map) {
    return map.yDegrees() + map.yMinutes() / 60.0 + map.ySeconds() / 3600.0;
}

// Degrees, minutes and seconds moved back by `offset` seconds of arc, with
// the seconds and minutes kept between 0 and 60.
std::string angleText(double degrees, double minutes, double cornerSeconds, double offset) {
    // For 10 degrees 0' 5" and an offset of 70, s is -65: two minutes are borrowed, leaving 55",
    // then one degree, giving 9 degrees 58' 55".
    float s = static_cast<float>(cornerSeconds - offset);
    if (s < 0) {
        // Borrow whole minutes, as many as the seconds need.
        const double borrowed = std::ceil(-static_cast<double>(s) / 60.0);
        s = static_cast<float>(s + 60.0 * borrowed);
        minutes -= borrowed;
        if (minutes < 0) {
            const double fromDegrees = std::ceil(-minutes / 60.0);
            minutes += 60.0 * fromDegrees;
            degrees -= fromDegrees;
        }
    }
    // Carries corner seconds of 60 or more, and a tiny negative s that single precision rounded up
    // to 60 after borrowing.
    const double carry = std::floor(s / 60.0);
    minutes += carry;
    s = static_cast<float>(s - 60.0 * carry);
    const double hours = std::floor(minutes / 60.0);
    degrees += hours;
    minutes -= 60.0 * hours;
    return formatmask(degrees, "#0") + "\xB0" + formatmask(minutes, " #0'") + formatmask(s, " #0.##") + "\"";
}

} // namespace

void unitlatlong(const Project& project, int n, std::string& latitude, std::string& longitude) {
    latitude.clear();
    longitude.clear();
    const unitrec* settings = mapRecord(project, n);
    if (!settings || n == -1) return;
    const SheetMapSettings<const unitrec> map(*settings);
    const unitrec& u = project.units[static_cast<std::size_t>(n)];
    // Metres to a second of longitude, which shrink with the cosine of the latitude.
    const double m = 29.8 * std::cos(cornerLatitude(map) * piAsWritten / 180);
    const double dx = std::fabs(m) < 1e-6 ? 0 : map.screenWidth() * static_cast<double>(u.xstart) / m / mapScreenWidth;
    // With a screen height of 298 m, a unit at 5895 twips lies 10 seconds below the corner.
    const double dy = map.screenHeight() * static_cast<double>(u.ystart) / 29.8 / mapScreenHeight;
    longitude = angleText(map.xDegrees(), map.xMinutes(), map.xSeconds(), dx);
    latitude = angleText(map.yDegrees(), map.yMinutes(), map.ySeconds(), dy);
}

void unitposition(const Project& project, int n, float& xpos, float& ypos) {
    xpos = ypos = 0;
    const unitrec* settings = mapRecord(project, n);
    if (!settings) return;
    const SheetMapSettings<const unitrec> map(*settings);
    const double c = std::cos(cornerLatitude(map) * piAsWritten / 180);
    double y = 30.922 * (map.ySeconds() + 60.0 * map.yMinutes() + 3600.0 * map.yDegrees());
    double x = 30.922 * c * (map.xSeconds() + 60.0 * map.xMinutes() + 3600.0 * map.xDegrees());
    // The corner itself has no unit record, so -1 must not reach the index below.
    if (n != -1) {
        const unitrec& u = project.units[static_cast<std::size_t>(n)];
        const double H = map.screenHeight() <= 0.1 ? 60 : map.screenHeight();
        const double W = map.screenWidth() <= 0.1 ? 100 : map.screenWidth();
        y -= u.ystart * H / mapScreenHeight;
        x -= u.xstart * W / mapScreenWidth;
    }
    xpos = static_cast<float>(x);
    ypos = static_cast<float>(y);
}

} // namespace tarven
